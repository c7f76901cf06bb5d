/*
 * Runs the special restore after a two-step confirmation. The layout comes from the shared
 * bevel-form and password helpers, with a centred warning added. The first Aceptar swaps the text
 * for where the copy is read from, hides the warning and brings up the password through
 * pedirVarClave. Each edit of the password goes to varClaveChange together with lPedirClave. The
 * second Aceptar hides the dialog, sets lRestaurado, runs shell::restoreEspecial on the backup
 * folder and closes with IdOk.
 */
#include "shell/FrmVarRestoreEspecial.h"

#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "shell/FrmVarBackup.h"
#include "shell/VarBackup.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

    const VarClave clave = layoutVarClave(bevel);
    oClaveTexto = clave.oClaveTexto;
    oClave = clave.oClave;
    connect(oClave, &QLineEdit::textChanged, this, &TFrmVarRestoreEspecial::ClaveChange);

    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarRestoreEspecial::AceptarClick);
}

void TFrmVarRestoreEspecial::FormInitialize() { kit::centerOnScreen(this); }

void TFrmVarRestoreEspecial::AceptarClick()
{
    // The first press only switches the dialog to asking for the password; nothing is restored
    // yet.
    if (!lPedirClave) {
        lPedirClave = true;
        // The text depends on whether the backup unit is a device or a folder, and the unit name
        // is HTML-escaped because it sits inside bold tags.
        oTexto->setText((shell::unidadBackupIsDevice() ? QStringLiteral("Inserte el disco con la copia de seguridad en la unidad <b>")
                                                       : QStringLiteral("La copia de seguridad se recupera de la carpeta <b>")) +
                        shell::unidadBackupShown().toHtmlEscaped() + QStringLiteral("</b>"));
        oAviso->hide();
        pedirVarClave({oClaveTexto, oClave}, oAceptar);
        return;
    }
    // The dialog is hidden before the restore runs, so it does not stay on screen during it.
    hide();
    lRestaurado = true;
    shell::restoreEspecial(shell::unidadBackupFolder());
    done(kit::IdOk);
}

void TFrmVarRestoreEspecial::ClaveChange() { varClaveChange({oClaveTexto, oClave}, oAceptar, lPedirClave); }
