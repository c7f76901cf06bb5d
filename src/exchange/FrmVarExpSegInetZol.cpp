/*
 * Packs the data folder and sends it for support in two stages. writeDataFolderPackage zips each
 * subfolder of .\datos into its own archive inside a given folder, packs those archives into one
 * package and then deletes them. The form's send button hides the form, builds the package in a
 * fresh temporary folder under a notice, and adds the package path to a RemovedOnExit object. Only
 * when the package was built and the upload succeeds does it send a notice mail naming the farm
 * code.
 */
#include "exchange/FrmVarExpSegInetZol.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "exchange/EnvioZolta.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/Zip.h"
#include "shell/Aspecto.h"
#include "shell/FrmVarBackup.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {


// The files directly in the folder. A link that leads nowhere is listed too: it stands for a
// file that cannot be read, and the folder's archive must then fail rather than leave it out.
QFileInfoList filesOf(const QString& folder)
{
    QFileInfoList out;
    const QFileInfoList all =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // isFile() follows links, so a link to a file counts as a file; a broken link has exists()
    // false and is kept so that adding it fails.
    for (const QFileInfo& fi : all)
        if (fi.isFile() || (fi.isSymLink() && !fi.exists())) out << fi;
    return out;
}

bool zipFolder(const QString& folder, const QString& archive)
{
    kit::ZipWriter zip(archive, 6);
    bool ok = zip.ok();
    // After the first failed add the remaining files are skipped, but the writer is still closed
    // below.
    for (const QFileInfo& fi : filesOf(folder))
        if (ok) ok = zip.addFile(fi.filePath(), fi.fileName());
    // close() comes first in the && so the archive is always closed, even when an add already
    // failed; any failure at open, add or close gives false.
    return zip.close() && ok;
}

} // namespace

namespace exchange {

QString writeDataFolderPackage(const QString& folder, QString& package)
{
    const QDir datos(kit::localPath(QStringLiteral(".\\datos")));
    QStringList archives;
    bool ok = true;
    for (const QString& sub : datos.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // NoDotAndDotDot already drops "." and ".."; this also skips other folder names that begin
        // with a dot.
        if (sub.startsWith(QLatin1Char('.'))) continue;
        const QString archive = QDir(folder).filePath(sub + QStringLiteral(".zip"));
        // The path is recorded before zipping so that a partly written archive is deleted along
        // with the others on failure.
        archives << archive;
        // Every folder must be there: a package without one of them would be sent as complete.
        if (!zipFolder(datos.filePath(sub), archive)) ok = false;
    }
    // On any failure every inner archive is removed and package is left empty, so the caller has
    // no package to register or upload.
    if (!ok) {
        for (const QString& a : archives) QFile::remove(a);
        return QStringLiteral("Se ha producido un error comprimiendo los datos");
    }
    package = QDir(folder).filePath(packageName(QStringLiteral("SEGGAN-"), exchange::farmCode()));
    kit::ZipWriter zip(package, 8);
    ok = zip.ok();
    for (const QString& a : archives)
        if (ok) ok = zip.addFile(a, QFileInfo(a).fileName());
    // Closing first guarantees the package file is closed whatever happened to the adds.
    ok = zip.close() && ok;
    // The inner archives are removed whether or not the package was written.
    for (const QString& a : archives) QFile::remove(a);
    return ok ? QString() : QStringLiteral("Se ha producido un error copiando los datos");
}

} // namespace exchange

TFrmVarExpSegInetZol::TFrmVarExpSegInetZol(QWidget* parent) : TForm(parent) { CreateForm(); }

void TFrmVarExpSegInetZol::CreateForm()
{
    const VarBevelForm f = exchange::layoutEnvioForm(
        this, QStringLiteral("TFrmVarExpSegInetZol"),
        QStringLiteral("Exportar copia de la carpeta datos por internet para  Zolta"),
        QStringLiteral("Este proceso envía por internet los ficheros contenidos en la carpeta <b>Datos</b> para su  "
                       "tratamiento en <b>Zolta</b>"));
    oBevel = f.oBevel;
    oTexto = f.oTexto;
    oEnviar = f.oAceptar;
    oCancelar = f.oCancelar;
    connect(oEnviar, &QPushButton::clicked, this, &TFrmVarExpSegInetZol::EnviarClick);
}

void TFrmVarExpSegInetZol::FormInitialize()
{
    kit::centerOnScreen(this);
    shell::ASPECTOFORM(this);
}

void TFrmVarExpSegInetZol::EnviarClick()
{
    hide();
    exchange::RemovedOnExit made;
    // The XXXXXX is replaced by a unique suffix; QTemporaryDir deletes the folder and its contents
    // when it goes out of scope at the end of this method.
    QTemporaryDir folder(GETTMP() + QStringLiteral("envioXXXXXX"));
    QString package;
    NoticeRef notice = AVISO(QStringLiteral("Copiando datos para Zolta"));
    const QString failure = folder.isValid() ? exchange::writeDataFolderPackage(folder.path(), package)
                                             : QStringLiteral("Se ha producido un error comprimiendo los datos");
    if (!package.isEmpty()) made.add(package);
    ARESTORE(notice);
    const bool ok = failure.isEmpty();
    if (!ok) ERROR(failure);
    // ok reflects only the packaging, so the dialog still ends with IdOk when the upload fails;
    // the mail goes out only after a successful upload.
    if (ok && exchange::uploadPackage(package, QFileInfo(package).fileName())) {
        const QString code = exchange::farmCode();
        exchange::sendNoticeMail(QStringLiteral("Ganadero_") + code,
                                 QStringLiteral("Aviso de envío de DATOS ganadero ") + code,
                                 QStringLiteral("Remitidos datos de carpetas del ganadero ") + code +
                                     QLatin1Char(' ') + exchange::noticeDate() + QStringLiteral("\r\n"));
    }
    done(ok ? kit::IdOk : kit::IdCancel);
}

void MNUVAREXPSEGINETZOL(QWidget* owner)
{
    TFrmVarExpSegInetZol form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}
