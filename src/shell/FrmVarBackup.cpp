#include "shell/FrmVarBackup.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "shell/VarBackup.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kPorqueCopia = QStringLiteral(
    "Este proceso copia los datos de las parideras realizadas hasta ahora en un dispositivo externo como medida de "
    "seguridad");
} // namespace

TFrmVarBackup::TFrmVarBackup(QWidget* parent) : TForm(parent) { CreateForm(); }

void TFrmVarBackup::CreateForm()
{
    setObjectName(QStringLiteral("TFrmVarBackup"));
    setWindowTitle(QStringLiteral("Realizar copia de seguridad"));
    setFixedSize(684, 362);

    auto* bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::Box);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(10, 10, 664, 300);
    oTexto = new QLabel(kPorqueCopia, bevel);
    oTexto->setObjectName(QStringLiteral("oTexto"));
    oTexto->setWordWrap(true);
    oTexto->setAlignment(Qt::AlignCenter);
    oTexto->setGeometry(20, 20, 624, 260);

    oAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    oAceptar->setObjectName(QStringLiteral("oAceptar"));
    oAceptar->setGeometry(484, 322, 90, 28);
    oAceptar->setDefault(true);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarBackup::AceptarClick);
    oCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    oCancelar->setObjectName(QStringLiteral("oCancelar"));
    oCancelar->setGeometry(584, 322, 90, 28);
    connect(oCancelar, &QPushButton::clicked, this, [this] { done(kit::IdCancel); });
}

void TFrmVarBackup::FormInitialize() { kit::centerOnScreen(this); }

void TFrmVarBackup::AceptarClick()
{
    hide();
    const QString unidad = shell::unidadBackup();
    if (!MSGEXTACEPTARCANCELAR(QStringLiteral("Inserte el disco donde grabar los datos en la unidad ") +
                               STRBOLD(QLatin1Char('&') + unidad + QLatin1Char('&')) + QStringLiteral(" y pulse Aceptar"))) {
        done(kit::IdCancel);
        return;
    }
    NoticeRef notice = AVISO(QStringLiteral("Comprimiendo"), QStringLiteral("Copia de seguridad"));
    const bool ok = shell::writeBackupArchive(shell::unidadBackupFolder());
    ARESTORE(notice);
    if (!ok) ERROR(QStringLiteral("Se han producido errores en el proceso de copia de seguridad"));
    done(kit::IdOk);
}
