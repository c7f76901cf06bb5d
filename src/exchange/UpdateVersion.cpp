/*
 * Checks the association's update server for a newer version of a program and shows its notes.
 * TUpdateVersion reads the connection file (LeeCnc), opens an FTP session in the "Update" folder
 * (AbreFtp), and downloads the descriptor with Descargar, keeping its lines in aDatosInet
 * (LeeVersion). LoadCnf then reads key=value pairs from those lines, so it must run after
 * LeeVersion. UPDATECOGERVERSION drives that order: it compares the descriptor's Version and
 * VerMin with the running version, downloads the notes file and shows it, and never fetches an
 * executable. UPDATEVERPREVIAS only reports an error.
 */
#include "exchange/UpdateVersion.h"

#include "common/Cnc.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/ZipUtil.h"
#include "common/ZtFtp.h"
#include "kit/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Cuts at the last dot only: "Velmor6.exe" gives "Velmor6", "a.b.c" gives "a.b", and a name
// without a dot is returned unchanged.
QString withoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

} // namespace

namespace exchange {

// Missing parts come from value(i) as empty strings and non-numeric parts fail toLongLong; both
// count as 0. For example, "6.3" against "6.03.1" compares 6=6, then 3=3, then 0<1, and gives -1.
// An empty string against "6" also gives -1.
int compareVersions(const QString& a, const QString& b)
{
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qlonglong x = pa.value(i).trimmed().toLongLong();
        const qlonglong y = pb.value(i).trimmed().toLongLong();
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace exchange

TUpdateVersion::TUpdateVersion(const QString& programa, const QString& cnc) : cPrograma(programa), cCnc(cnc) {}

bool TUpdateVersion::LeeCnc()
{
    const QString path = kit::localPath(cCnc);
    // A missing file also reports size 0, so this one test covers both the absent and the empty
    // connection file without showing any message.
    if (QFileInfo(path).size() <= 0) return false;
    aInet = CNCLEE(path);
    return !aInet.isEmpty();
}

bool TUpdateVersion::AbreFtp()
{
    if (!LeeCnc() || !ZTABREFTP(oFtp, aInet)) return false;
    // On success the session stays open and the caller must disconnect it. On failure it is closed
    // here so no half-set session is left behind.
    if (oFtp.setCurrentDir(QStringLiteral("Update"))) return true;
    ERROR(QStringLiteral("Se ha producido un error al establecer la carpeta de trabajo en el servidor FTP"));
    oFtp.disconnect();
    return false;
}

bool TUpdateVersion::Descargar(const QString& remote, const QString& local, bool* found)
{
    QList<kit::FtpEntry> listing;
    qsizetype files = 0;
    QString name;
    // Counts only non-directory entries and keeps the last name seen, so the name is used only
    // when exactly one file matched. A listing that fails leaves files at 0.
    if (oFtp.list(listing, remote))
        for (const kit::FtpEntry& e : listing)
            if (!e.isDir) {
                ++files;
                name = e.name;
            }
    if (found) *found = files == 1;
    // The descriptor and the notes are small: they come without a progress window.
    return files == 1 && ZTGETFILEFTP(oFtp, name, local, sinProgreso);
}

bool TUpdateVersion::LeeVersion()
{
    const QString name = QStringLiteral("Update_") + cPrograma + QStringLiteral(".txt");
    const QString local = kit::localPath(name);
    // lDescriptor is set even when the download itself fails, which lets the caller tell a server
    // without a descriptor from a failed transfer.
    if (!Descargar(name, local, &lDescriptor)) return false;
    QFile f(local);
    QByteArray bytes;
    // A file that cannot be opened leaves bytes empty. The split then yields a single empty line,
    // so every later LoadCnf returns empty.
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    f.close();
    QFile::remove(local);
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    // Splits on CRLF, LF or a lone CR, so a descriptor written with any of these line endings
    // gives the same list of lines.
    aDatosInet = fromAnsi(std::string_view(bytes.constData(), size_t(bytes.size()))).split(lineEnd);
    return true;
}

QString TUpdateVersion::LoadCnf(const QString& key) const
{
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : aDatosInet)
        if (line.startsWith(prefix, Qt::CaseInsensitive)) return line.mid(prefix.size()).trimmed();
    return {};
}

bool UPDATECOGERVERSION(const QString& programa, const QString& cnc, const QString& exe)
{
    Q_UNUSED(exe); // names the executables this build does not download
    // The extension is dropped because the descriptor and notes file names are built from the bare
    // program name.
    TUpdateVersion update(withoutExtension(programa), cnc);
    NoticeRef notice = AVISO(QStringLiteral("Comprobando si hay nueva versión del programa"));
    if (!update.AbreFtp()) {
        ARESTORE(notice);
        return false;
    }
    const bool read = update.LeeVersion();
    ARESTORE(notice);
    if (!read) {
        // A server without the program's descriptor has no version of it to offer.
        ERROR(update.lDescriptor ? QStringLiteral("Se ha producido un error obteniendo los datos")
                                 : QStringLiteral("No se encuentra una versión más actual del programa"));
        update.oFtp.disconnect();
        return false;
    }
    const QString version = update.LoadCnf(QStringLiteral("Version"));
    // The version checks run only when the descriptor names this same program, compared
    // case-sensitively. Otherwise the code goes straight to the notes.
    if (update.LoadCnf(QStringLiteral("Programa")) == update.cPrograma) {
        const QString running = UPDATEVERPRG();
        // An equal version also stops the update: a running "6.03.07" against a descriptor
        // "6.03.07" compares as 0, so the user hears that nothing newer exists.
        if (exchange::compareVersions(version, running) <= 0) {
            ERROR(QStringLiteral("No se encuentra una versión más actual del programa"));
            return false;
        }
        const QString minimum = update.LoadCnf(QStringLiteral("VerMin"));
        // A descriptor without VerMin gives an empty string, which counts as 0, so this check
        // passes for any running version.
        if (exchange::compareVersions(minimum, running) > 0) {
            ERROR(QStringLiteral("Se necesita al menos la versión ") + minimum +
                  QStringLiteral(" para la actualización automática"));
            return false;
        }
    }
    const QString notes = QStringLiteral("Versión_") + update.cPrograma + QStringLiteral(".txt");
    NoticeRef downloading = AVISO(QStringLiteral("Descargando la versión ") + version);
    const bool got = update.Descargar(notes, kit::localPath(notes));
    // The session is closed before the notice is removed, whether or not the notes arrived.
    update.oFtp.disconnect();
    ARESTORE(downloading);
    if (!got) {
        ERROR(QStringLiteral("Se ha producido un error obteniendo los datos"));
        return false;
    }
    // The notes are shown before the message saying how a new version is installed on this system.
    ZTUPDATESHOWVERSION(notes);
    MSGAVISO(QStringLiteral("Existe la versión ") + version +
             QStringLiteral(" del programa. En este sistema se instala compilando la nueva versión desde su código "
                            "fuente"));
    return true;
}

void UPDATEVERPREVIAS(const QString& programa)
{
    // No work is done for any program name; the only effect is the error message below.
    Q_UNUSED(programa);
    // The earlier executables and the updater that puts one back are Windows programs.
    ERROR(QStringLiteral("Falta el fichero de actualización de programas"));
}
