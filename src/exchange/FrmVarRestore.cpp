#include "exchange/FrmVarRestore.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/TableMessages.h"
#include "common/ZipUtil.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Zip.h"
#include "kit/Settings.h"
#include "shell/Areas.h"
#include "shell/Aspecto.h"
#include "shell/Estructura.h"
#include "shell/FrmVarBackup.h"
#include "shell/ShellUtils.h"
#include "shell/TablaMac.h"
#include "shell/VarBackup.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kNacimien = QStringLiteral("nacimien.Dat");

// The tables of a backup in the order they are put back.
std::vector<TableReplacement> restoreTables()
{
    using shell::catalogReplacement;
    std::vector<TableReplacement> tables{
        catalogReplacement("Cubricio.dat", "Cubricio", "CUB", {"Cubric-1", "Cubric-2"},
                           "Copiando datos del fichero de cubriciones"),
        catalogReplacement("Nacimien.dat", "Nacimien", "PARTO", {"Nacim-1", "Nacim-2", "Nacim-3", "Nacim-4"},
                           "Copiando datos del fichero de nacimientos"),
        catalogReplacement("IdentNot.dat", "IdentNot", "ANOTAR", {"IdenNot"},
                           "Copiando datos del fichero de anotaciones"),
        catalogReplacement("Notas.dat", "Notas", "NOTAS", {"Notas"}, "Copiando datos del fichero de notas"),
        catalogReplacement("Tratamie.dat", "Tratamie", "TRAT", {"Tratamie"},
                           "Copiando datos del fichero de tratamientos"),
        shell::tablaMacReplacement(),
        catalogReplacement("Otras.dat", "Otras", "OTRAS", {"Otras", "OtrasB", "OtrasC"},
                           "Copiando datos de ovejas no inscritas"),
        catalogReplacement("OtrasBolos.dat", "OtrasBolos", "OTRASBOLOS", {},
                           "Copiando datos de reidentificación de ovejas no inscritas"),
        catalogReplacement("VolTras.dat", "VolTras", "VOLTRAS", {"VolTras1", "VolTras2"},
                           "Copiando datos de volantes de traslado"),
    };
    for (const std::string& key : ARRAYLIBROS()) {
        const TFileDat e = FILEDAT(key);
        const QString file = QString::fromStdString(e.cFileDat);
        const QString base = QFileInfo(file).completeBaseName();
        tables.push_back(catalogReplacement(file, base, key.c_str(), {base},
                                            QStringLiteral("Copiando datos del ") +
                                                QString::fromStdString(e.cMsg).toLower()));
    }
    return tables;
}

// Puts in place every table the folder holds, or none; `replaced` gets the members, in order.
// False, with the user told why, when none was.
bool copyTables(const QString& folder, QStringList& replaced)
{
    NoticeRef notice = AVISO(QStringLiteral("Restaurando datos"));
    const bool ok = replaceTablesTogether(folder, restoreTables(), &replaced);
    ARESTORE(notice);
    return ok;
}

// The members of a backup that the archive lacks, each named by its file and title.
QStringList missingMembers(const QStringList& present)
{
    QStringList missing;
    for (const QString& m : restoreMembers()) {
        if (present.contains(m, Qt::CaseInsensitive)) continue;
        const QString title = common::knownTable(m).title;
        missing << (title.isEmpty() ? m : m + QStringLiteral(" (") + title + QLatin1Char(')'));
    }
    return missing;
}

} // namespace

QStringList restoreMembers()
{
    QStringList members;
    for (const TableReplacement& t : restoreTables()) members << t.member;
    return members;
}

TFrmVarRestore::TFrmVarRestore(QWidget* parent) : TForm(parent) { CreateForm(); }

void TFrmVarRestore::CreateForm()
{
    const VarBevelForm f = layoutVarBevelForm(this, QStringLiteral("TFrmVarRestore"),
                                              QStringLiteral("Recuperar copia de seguridad"));
    setProperty("helpTopic", QStringLiteral("Recuperar copia de seguridad"));
    oTexto = f.oTexto;
    oAceptar = f.oAceptar;
    oCancelar = f.oCancelar;
    oTexto->setText(shell::SETTEXTEXT(
        QStringLiteral("Este proceso recupera los datos de las parideras desde un disco externo generado previamente "
                       "con la opción \"&Hacer copia de seguridad&\"")));
    const VarClave clave = layoutVarClave(f.oBevel);
    oClaveTexto = clave.oClaveTexto;
    oClave = clave.oClave;
    connect(oClave, &QLineEdit::textChanged, this, &TFrmVarRestore::ClaveChange);
    connect(oAceptar, &QPushButton::clicked, this, &TFrmVarRestore::AceptarClick);
}

void TFrmVarRestore::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

QString TFrmVarRestore::GetUnidad() const { return shell::unidadBackupShown(); }

void TFrmVarRestore::AceptarClick()
{
    if (!lPedirClave) {
        lPedirClave = true;
        oTexto->setText(shell::SETTEXTEXT((shell::unidadBackupIsDevice()
                                               ? QStringLiteral("Inserte el disco con la copia de seguridad en la unidad &")
                                               : QStringLiteral("La copia de seguridad se recupera de la carpeta &")) +
                                          GetUnidad() + QLatin1Char('&')));
        pedirVarClave({oClaveTexto, oClave}, oAceptar);
        return;
    }
    Restore();
}

void TFrmVarRestore::ClaveChange() { varClaveChange({oClaveTexto, oClave}, oAceptar, lPedirClave); }

void TFrmVarRestore::Restore()
{
    hide();
    QStringList replaced;
    bool told = false;
    const QString drive = shell::unidadBackupFolder();
    const QString zip = kit::localPath(QDir(drive).filePath(QStringLiteral("SEGDAT.ZIP")));
    if (QFile::exists(zip)) {
        // A table the archive lacks must not be found in the scratch folder, left there by a run
        // that was cut short.
        for (const QString& m : restoreMembers()) QFile::remove(kit::localPath(GETTMPZIP() + m));
        const QStringList present = zipMembersPresent(zip, restoreMembers());
        // A backup comes back whole or not at all: an archive that lacks a table, or one whose
        // members do not read back as they were packed, leaves every file here as it was.
        // (An archive that cannot be read at all is told as such by the extraction.)
        const QStringList missing = kit::ZipReader(zip).ok() ? missingMembers(present) : QStringList();
        if (!missing.isEmpty()) {
            ERROR(QStringList{QStringLiteral("La copia de seguridad ") + shell::unidadBackupShown() +
                                  QStringLiteral("SEGDAT.ZIP no tiene:")} +
                  missing + QStringList{QStringLiteral("No se ha recuperado ningún fichero: los datos siguen como estaban.")});
            told = true;
        } else if (DESCOMPRIME(zip, present)) {
            told = !copyTables(GETTMPZIP(), replaced);
        } else {
            // The extraction said what went wrong.
            told = true;
        }
        for (const QString& m : present) QFile::remove(kit::localPath(GETTMPZIP() + m));
    } else if (QFile::exists(kit::localPath(QDir(drive).filePath(QStringLiteral("cubricio.dat")))) &&
               QFile::exists(kit::localPath(QDir(drive).filePath(QStringLiteral("nacimien.dat"))))) {
        told = !copyTables(drive, replaced);
    } else {
        ERROR(QStringLiteral("No se encuentran los ficheros con la copia de seguridad"));
    }
    // Judged by what was put in place: the births table carries the backup's own date, so a
    // second restore of the same backup leaves its date as the first one did.
    if (told) {
        // Said already, with what was wrong.
    } else if (!replaced.contains(QStringLiteral("Nacimien.dat"), Qt::CaseInsensitive) ||
               !QFile::exists(kit::localPath(kNacimien))) {
        ERROR(QStringLiteral("Los datos no se han actualizado correctamente"));
    } else if (lResumen) {
        MSGAVISO(QStringList{QStringLiteral("Se han recuperado de la copia de seguridad los ficheros:")} + replaced);
    }
    done(kit::IdOk);
    shell::runMakeFilesAndReindex(parentWidget());
}

void VARIOSRESTORE(QWidget* owner)
{
    TFrmVarRestore form(owner ? owner : kit::mainForm());
    CERRARALLFORM(&form);
    kit::execModal(form);
}

void RESTOREFROMDLL()
{
    TFrmVarRestore form(kit::mainForm());
    CERRARALLFORM(&form);
    form.lResumen = false;
    form.Restore();
}
