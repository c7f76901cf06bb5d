/*
 * Builds the shared layout of the data-safety forms, and the backup form itself.
 * layoutVarBevelForm makes the fixed window with its bevel, text and buttons. layoutVarClave adds
 * the hidden confirmation word, which pedirVarClave reveals and varClaveChange keeps in capitals
 * while it gates "&Aceptar". TFrmVarBackup uses only the bevel layout: its "&Aceptar" hides the
 * form, checks the backup place, writes the archive and ends the form with kit::IdOk.
 */
#include "shell/FrmVarBackup.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "shell/VarBackup.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kPorqueCopia = QStringLiteral(
    "Este proceso copia los datos de las parideras realizadas hasta ahora en un dispositivo externo como medida de "
    "seguridad");
const QString kClave = QStringLiteral("KOTCNPLJO");
} // namespace

// "&Cancelar" is wired here to end the form with kit::IdCancel; "&Aceptar" is left for each form
// to connect.
VarBevelForm layoutVarBevelForm(kit::TForm* form, const QString& objectName, const QString& caption)
{
    form->setObjectName(objectName);
    form->setWindowTitle(caption);
    form->setFixedSize(684, 362);
    VarBevelForm f;
    f.oBevel = new QFrame(form);
    f.oBevel->setFrameShape(QFrame::Box);
    f.oBevel->setFrameShadow(QFrame::Sunken);
    f.oBevel->setGeometry(10, 10, 664, 300);
    f.oTexto = new QLabel(f.oBevel);
    f.oTexto->setObjectName(QStringLiteral("oTexto"));
    f.oTexto->setTextFormat(Qt::RichText);
    f.oTexto->setWordWrap(true);
    f.oTexto->setAlignment(Qt::AlignCenter);
    f.oTexto->setGeometry(20, 20, 624, 120);
    f.oAceptar = new QPushButton(QStringLiteral("&Aceptar"), form);
    f.oAceptar->setObjectName(QStringLiteral("oAceptar"));
    f.oAceptar->setGeometry(484, 322, 90, 28);
    f.oAceptar->setDefault(true);
    f.oCancelar = new QPushButton(QStringLiteral("&Cancelar"), form);
    f.oCancelar->setObjectName(QStringLiteral("oCancelar"));
    f.oCancelar->setGeometry(584, 322, 90, 28);
    QObject::connect(f.oCancelar, &QPushButton::clicked, form, [form] { form->done(kit::IdCancel); });
    return f;
}

// Both sit at height 220 inside the bevel, below the text's band of 20 to 140.
VarClave layoutVarClave(QFrame* bevel)
{
    VarClave c;
    c.oClaveTexto = new QLabel(bevel);
    c.oClaveTexto->setObjectName(QStringLiteral("oClaveTexto"));
    c.oClaveTexto->setTextFormat(Qt::RichText);
    c.oClaveTexto->setGeometry(20, 220, 400, 24);
    c.oClaveTexto->setText(QStringLiteral("Para continuar teclee la palabra <b>") + kClave + QStringLiteral("</b>"));
    c.oClaveTexto->hide();
    c.oClave = new QLineEdit(bevel);
    c.oClave->setObjectName(QStringLiteral("oClave"));
    c.oClave->setGeometry(430, 220, 150, 24);
    c.oClave->hide();
    return c;
}

// With pedida true the button follows the field's current text, so an empty field leaves
// "&Aceptar" disabled.
void pedirVarClave(const VarClave& clave, QPushButton* aceptar)
{
    clave.oClaveTexto->show();
    clave.oClave->show();
    clave.oClave->setFocus();
    varClaveChange(clave, aceptar, true);
}

// Lower-case text is rewritten in capitals, and this call returns without touching the button. The
// re-entry from the change handler then finds the text unchanged and sets the button. The cursor
// is put back because setText moves it to the end. Since startsWith is used, characters typed
// after the word still enable it.
void varClaveChange(const VarClave& clave, QPushButton* aceptar, bool pedida)
{
    QLineEdit* edit = clave.oClave;
    const QString upper = edit->text().toUpper();
    if (upper != edit->text()) {
        const int cursor = edit->cursorPosition();
        edit->setText(upper); // the field's change handler comes back here with the capitals
        edit->setCursorPosition(cursor);
        return;
    }
    if (pedida) aceptar->setEnabled(upper.startsWith(kClave));
}

TFrmVarBackup::TFrmVarBackup(QWidget* parent) : TForm(parent) { CreateForm(); }

// The backup form has no confirmation word, so its text is plain and takes the bevel's whole
// height.
void TFrmVarBackup::CreateForm()
{
    const VarBevelForm f =
        layoutVarBevelForm(this, QStringLiteral("TFrmVarBackup"), QStringLiteral("Realizar copia de seguridad"));
    oTexto = f.oTexto;
    oTexto->setTextFormat(Qt::PlainText);
    oTexto->setText(kPorqueCopia);
    oTexto->setGeometry(20, 20, 624, 260);
    oAceptar = f.oAceptar;
    oCancelar = f.oCancelar;
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarBackup::AceptarClick);
}

void TFrmVarBackup::FormInitialize() { kit::centerOnScreen(this); }

void TFrmVarBackup::AceptarClick()
{
    // Hidden first and never shown again: every path below ends the form with done().
    hide();
    // Named as it is really used: a disk is asked for only when the setting names one.
    const QString unidad = shell::unidadBackupShown();
    if (shell::unidadBackupIsDevice() &&
        !MSGEXTACEPTARCANCELAR(QStringLiteral("Inserte el disco donde grabar los datos en la unidad ") +
                               STRBOLD(QLatin1Char('&') + unidad + QLatin1Char('&')) + QStringLiteral(" y pulse Aceptar"))) {
        done(kit::IdCancel);
        return;
    }
    const QString folder = shell::unidadBackupFolder();
    // The message names the unit as shown to the user, not the folder checked.
    if (!QFileInfo(folder).isDir()) {
        ERROR(QStringLiteral("No existe la carpeta de la copia de seguridad: ") + unidad);
        done(kit::IdCancel);
        return;
    }
    // The notice stays up only while the archive is written and is removed before the result is
    // told.
    NoticeRef notice = AVISO(QStringLiteral("Comprimiendo"), QStringLiteral("Copia de seguridad"));
    const bool ok = shell::writeBackupArchive(folder);
    ARESTORE(notice);
    if (!ok) ERROR(QStringLiteral("Se han producido errores en el proceso de copia de seguridad"));
    else MSGAVISO(QStringLiteral("Copia de seguridad realizada en ") + unidad + QStringLiteral("SEGDAT.ZIP"));
    // The form ends with kit::IdOk whether or not the archive was written; a failure is told only
    // by the error box.
    done(kit::IdOk);
}
