#include "shell/FrmVarRestoreEspecial.h"

#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "shell/FrmVarBackup.h"
#include "shell/VarBackup.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kClave = QStringLiteral("KOTCNPLJO");
} // namespace

TFrmVarRestoreEspecial::TFrmVarRestoreEspecial(QWidget* parent) : TForm(parent) { CreateForm(); }

void TFrmVarRestoreEspecial::CreateForm()
{
    const VarBevelForm f = layoutVarBevelForm(this, QStringLiteral("TFrmVarRestoreEspecial"),
                                              QStringLiteral("Recuperar copia de seguridad especial"));
    QFrame* bevel = f.oBevel;
    oTexto = f.oTexto;
    oAceptar = f.oAceptar;
    oCancelar = f.oCancelar;
    oTexto->setText(QStringLiteral("Este proceso recupera los datos de las parideras desde un disco o fichero externo "
                                   "que se ha generado por <b>Zolta</b>."));
    oAviso = new QLabel(bevel);
    oAviso->setObjectName(QStringLiteral("oAviso"));
    oAviso->setTextFormat(Qt::RichText);
    oAviso->setAlignment(Qt::AlignCenter);
    oAviso->setGeometry(20, 160, 624, 40);
    oAviso->setText(QStringLiteral("<b>No usar este proceso si no es por indicación expresa de Zolta.</b>"));

    oClaveTexto = new QLabel(bevel);
    oClaveTexto->setObjectName(QStringLiteral("oClaveTexto"));
    oClaveTexto->setTextFormat(Qt::RichText);
    oClaveTexto->setGeometry(20, 220, 400, 24);
    oClaveTexto->setText(QStringLiteral("Para continuar teclee la palabra <b>") + kClave + QStringLiteral("</b>"));
    oClaveTexto->hide();
    oClave = new QLineEdit(bevel);
    oClave->setObjectName(QStringLiteral("oClave"));
    oClave->setGeometry(430, 220, 150, 24);
    oClave->hide();
    connect(oClave, &QLineEdit::textChanged, this, &TFrmVarRestoreEspecial::ClaveChange);

    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarRestoreEspecial::AceptarClick);
}

void TFrmVarRestoreEspecial::FormInitialize() { kit::centerOnScreen(this); }

void TFrmVarRestoreEspecial::AceptarClick()
{
    if (!lPedirClave) {
        lPedirClave = true;
        oTexto->setText(QStringLiteral("Inserte el disco con la copia de seguridad en la unidad <b>") +
                        shell::unidadBackup().toHtmlEscaped() + QStringLiteral("</b>"));
        oAviso->hide();
        oClaveTexto->show();
        oClave->show();
        oClave->setFocus();
        ClaveChange();
        return;
    }
    hide();
    lRestaurado = true;
    shell::restoreEspecial(shell::unidadBackupFolder());
    done(kit::IdOk);
}

void TFrmVarRestoreEspecial::ClaveChange()
{
    const QString upper = oClave->text().toUpper();
    if (upper != oClave->text()) {
        const int cursor = oClave->cursorPosition();
        oClave->setText(upper); // comes back here once with the upper-case text
        oClave->setCursorPosition(cursor);
        return;
    }
    if (lPedirClave) oAceptar->setEnabled(upper.startsWith(kClave));
}
