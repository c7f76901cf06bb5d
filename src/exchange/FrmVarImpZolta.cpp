/*
 * Imports the association's data package from the backup unit in two presses of "Aceptar". The
 * first press only names the device or folder and sets lPedirDispositivo. The second press hides
 * the dialog and checks that the folder exists and holds ZOLTADAT.ZIP or Genealo.dat. It then runs
 * UPDATEDATOSGAN and rebuilds the indexes.
 */
#include "exchange/FrmVarImpZolta.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "exchange/UpdateDatosGan.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "shell/Aspecto.h"
#include "shell/FrmVarBackup.h"
#include "shell/Reindexar.h"
#include "shell/VarBackup.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

TFrmVarImpZolta::TFrmVarImpZolta(QWidget* parent) : TForm(parent) { CreateForm(); }

void TFrmVarImpZolta::CreateForm()
{
    const VarBevelForm f =
        layoutVarBevelForm(this, QStringLiteral("TFrmVarImpZolta"), QStringLiteral("Importar datos desde Zolta"));
    setProperty("helpTopic", QStringLiteral("Importar datos de Zolta"));
    oTexto = f.oTexto;
    oAceptar = f.oAceptar;
    oCancelar = f.oCancelar;
    // Escaped because the second text uses <b> markup, so the label treats its text as rich text.
    oTexto->setText(QStringLiteral("Se va a proceder a actualizar los  datos de la ganadería con datos de un "
                                   "dispositivo externo (disquete, CD-ROM, llave USB, etc.)")
                        .toHtmlEscaped());
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarImpZolta::AceptarClick);
}

void TFrmVarImpZolta::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

void TFrmVarImpZolta::AceptarClick()
{
    // Until the first press, nothing is read from the unit.
    if (!lPedirDispositivo) {
        lPedirDispositivo = true;
        oTexto->setText((shell::unidadBackupIsDevice()
                             ? QStringLiteral("Inserte el dispositivo con la actualización de datos en la unidad:  <b>")
                             : QStringLiteral("La actualización de datos se lee de la carpeta:  <b>")) +
                        shell::unidadBackupShown().toHtmlEscaped() + QStringLiteral("</b>"));
        return;
    }
    hide();
    // A unit that is not there, or holds no update, is named: nothing has been touched yet.
    const QString carpeta = shell::unidadBackupFolder();
    if (!QDir(carpeta).exists()) {
        ERROR(QStringLiteral("No existe la carpeta de la actualización de datos: ") + shell::unidadBackupShown());
        done(kit::IdCancel);
        return;
    }
    // Either file is enough to go on; UPDATEDATOSGAN receives only the ZIP's name.
    if (!QFile::exists(kit::localPath(QDir(carpeta).filePath(QStringLiteral("ZOLTADAT.ZIP")))) &&
        !QFile::exists(kit::localPath(QDir(carpeta).filePath(QStringLiteral("Genealo.dat"))))) {
        ERROR(QStringLiteral("No se encuentra la actualización de datos (ZOLTADAT.ZIP) en la unidad: ") +
              shell::unidadBackupShown());
        done(kit::IdCancel);
        return;
    }
    UPDATEDATOSGAN(carpeta, QStringLiteral("ZOLTADAT.ZIP"));
    // Every replaced table lost its index; they are rebuilt whatever the outcome.
    REINDEXAR(parentWidget());
    done(kit::IdOk);
}

void MNUVARIMPZOLTA(QWidget* owner)
{
    // Screens are closed before the dialog exists, so it is not among them.
    CERRARALLFORM();
    TFrmVarImpZolta form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}
