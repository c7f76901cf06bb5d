/*
 * Builds the backup archive SEGDAT.ZIP and brings tables back from it selectively. backupMembers
 * first makes any missing table, then lists the table files that exist followed by two extracts
 * from the reader-import logs and InfoPC.TXT; writeBackupArchive zips that list into the folder
 * and erases InfoPC.TXT. restoreEspecial extracts the chosen members, keeps only those whose local
 * table is empty (RECUPERARFILE) and whose archived copy holds records, replaces them through
 * replaceTables and lists what came back. The unidadBackup functions turn the setting Unidad into
 * the folder used.
 */
#include "shell/VarBackup.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "shell/SysInfo.h"
#include "common/ZipUtil.h"
#include "kit/DateText.h"
#include "kit/Form.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "kit/Zip.h"
#include "shell/Areas.h"
#include "shell/FileDat.h"
#include "shell/FrmVarBackup.h"
#include "shell/FrmVarRestoreEspecial.h"
#include "shell/MakeFiles.h"
#include "shell/Reindexar.h"
#include "shell/ShellUtils.h"
#include "shell/TablaMac.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

const QString kBajasConPartos = QStringLiteral("Bajas con partos.TXT");
const QString kNoEncontradas = QStringLiteral("Ovejas no encontradas.TXT");
const QString kInfoPc = QStringLiteral("InfoPC.TXT");

// Converts so that QDate::daysTo can measure a log's age against today.
QDate toQDate(xbase::Date d) { return QDate(d.year(), d.month(), d.day()); }

// The lines of the reader-import logs of the last 365 days that hold `needle`, each followed by
// the next line unless it names a lamb (". Cordero").
QStringList logExtract(const QString& needle)
{
    const QDir logs(kit::localPath(QStringLiteral(".\\Datos\\Partos\\")));
    const QDate today = toQDate(kit::today());
    QStringList out;
    const QFileInfoList files = logs.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo& fi : files) {
        if (fi.suffix().compare(QLatin1String("LOG"), Qt::CaseInsensitive) != 0) continue;
        // Age is taken from the file's modification date: a log last written 400 days ago is
        // skipped, one written 365 days ago is kept.
        if (fi.lastModified().date().daysTo(today) > 365) continue;
        const QStringList lines = shell::FILE2ARRAY(fi.filePath());
        qsizetype taken = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].contains(needle)) continue;
            if (i > taken) out << lines[i];
            taken = i;
            // A match that names a lamb gets no follower, and neither does the last line of the
            // log.
            if (!lines[i].contains(QLatin1String(". Cordero")) && i + 1 < lines.size()) {
                out << lines[i + 1];
                taken = i + 1;
            }
        }
    }
    return out;
}

void writeExtract(const QString& name, const QString& needle, QStringList& files)
{
    const QStringList lines = logExtract(needle);
    const QString path = kit::localPath(name);
    // The extract of an earlier run is erased first, so a run that finds no lines leaves no old
    // file behind and adds no name to the list.
    QFile::remove(path);
    if (lines.isEmpty()) return;
    shell::writeTextLines(path, lines);
    files << name;
}

// "VolTras.dat" gives "VolTras"; a name without a dot comes back whole.
QString withoutExtension(const std::string& file)
{
    const QString f = QString::fromStdString(file);
    const qsizetype dot = f.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? f : f.left(dot);
}

// The data file of each register in the order ARRAYLIBROS gives its keys.
QStringList registerFiles()
{
    QStringList out;
    for (const std::string& key : ARRAYLIBROS()) out << QString::fromStdString(FILEDAT(key).cFileDat);
    return out;
}

// The notes' owners and the notes store come back together or not at all: owners brought back
// without their notes would hold records, and the notes could then never be restored.
bool replaceNotes(const QString& tmp)
{
    return replaceTablesTogether(
        tmp, {shell::catalogReplacement(QStringLiteral("IdentNot.dat"), QStringLiteral("IdentNot"), "ANOTAR", {},
                                        QStringLiteral("Copiando datos del fichero de anotaciones")),
              shell::catalogReplacement(QStringLiteral("Notas.dat"), QStringLiteral("Notas"), "NOTAS", {},
                                        QStringLiteral("Copiando datos del fichero de notas"))});
}

} // namespace

void MAKEFILEBAJASCONPARTO(QStringList& files) { writeExtract(kBajasConPartos, QStringLiteral("esta de baja"), files); }

void MAKEFILENOENCONTRADAS(QStringList& files) { writeExtract(kNoEncontradas, QStringLiteral("no encontrado"), files); }

void MAKEFILEINFOPC(QStringList& files)
{
    // InfoPC.TXT is always added to the list; writeBackupArchive erases it once the archive has
    // been written.
    ZTINFOSYSTEM(QStringLiteral("G"), kit::localPath(kInfoPc));
    files << kInfoPc;
}

bool RECUPERARFILE(const QString& fileName)
{
    const QString path = kit::localPath(fileName);
    // A missing table counts as empty, so a restore may bring it back.
    if (!QFile::exists(path)) return true;
    try {
        xbase::AreaOptions o;
        o.shared = true;
        o.readOnly = true;
        // Opened shared and read-only; the table is empty when goTop already leaves it at end of
        // file.
        auto area = xbase::WorkArea::open(path.toStdString(), o);
        area->goTop();
        return area->eof();
    } catch (const xbase::Error&) {
        return false;
    }
}

void VARIOSBACKUP(QWidget* owner)
{
    CERRARALLFORM();
    TFrmVarBackup form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}

void VARIOSRESTOREESPECIAL(QWidget* owner)
{
    CERRARALLFORM();
    QWidget* parent = owner ? owner : kit::mainForm();
    bool restored = false;
    {
        TFrmVarRestoreEspecial form(parent);
        kit::execModal(form);
        restored = form.lRestaurado;
    }
    // Data files and indexes are rebuilt only when something was restored.
    if (restored) shell::runMakeFilesAndReindex(kit::mainForm());
}

namespace shell {

QString unidadBackup()
{
    QString unidad = LOADCNFPRG(QStringLiteral("Unidad"));
    // An empty setting means "A:", and a missing separator is added: "C:\Copias" gives
    // "C:\Copias\", empty gives "A:\".
    if (unidad.isEmpty()) unidad = QStringLiteral("A:");
    if (!unidad.endsWith(QLatin1Char('\\')) && !unidad.endsWith(QLatin1Char('/'))) unidad += QLatin1Char('\\');
    return unidad;
}

QString unidadBackupFolder()
{
    // A drive letter names no folder on this system: no unit, or a bare letter ("A:"), stands
    // for the working folder's DATOS; anything else is a folder taken as it is.
    if (!unidadBackupIsDevice()) return kit::localPath(QStringLiteral("DATOS\\"));
    return kit::localPath(unidadBackup());
}

bool unidadBackupIsDevice()
{
    // A letter and a colon, optionally followed by one slash or backslash: "a:" and "C:\" match
    // and mean DATOS, "D:\COPIAS" does not and names a folder; the setting is trimmed here before
    // the test.
    static const QRegularExpression letra(QStringLiteral("^[A-Za-z]:[\\\\/]?$"));
    const QString unidad = LOADCNFPRG(QStringLiteral("Unidad")).trimmed();
    return !unidad.isEmpty() && !letra.match(unidad).hasMatch();
}

QString unidadBackupShown()
{
    QString shown = kit::shownPath(unidadBackupFolder());
    // shownPath may give the folder without a final "/", so one is added.
    if (!shown.endsWith(QLatin1Char('/'))) shown += QLatin1Char('/');
    return shown;
}

QStringList backupMembers()
{
    // Catalog keys of the tables, in the archive's order; the notes store and the rams table
    // after the notes' owners.
    std::vector<std::string> keys{"CUB", "PARTO", "TRAT", "ANOTAR", "OTRAS", "OTRASBOLOS", "VOLTRAS"};
    // The registers follow the fixed tables, in catalog order.
    for (const std::string& key : ARRAYLIBROS()) keys.push_back(key);
    // A backup restores whatever folder it came from: a table the farm never had is made, empty,
    // and goes in as such (one that could not be made has been told, and stays out).
    makeMissingTables(keys);
    makeMissingNotes();
    if (!QFile::exists(tablaMacPath())) writeTablaMac({});
    QStringList tables;
    // Notas.dat and TablaMac.dat go right after the file of ANOTAR, so the archive order is CUB,
    // PARTO, TRAT, the notes' owners, Notas.dat, TablaMac.dat, then the rest.
    for (const std::string& key : keys) {
        tables << QString::fromStdString(FILEDAT(key).cFileDat);
        if (key == "ANOTAR") tables << QStringLiteral("Notas.dat") << QStringLiteral("TablaMac.dat");
    }
    QStringList members;
    for (const QString& t : tables)
        if (QFile::exists(kit::localPath(t))) members << t;
    // The extracts come after the tables, and InfoPC.TXT is last.
    MAKEFILEBAJASCONPARTO(members);
    MAKEFILENOENCONTRADAS(members);
    MAKEFILEINFOPC(members);
    return members;
}

bool writeBackupArchive(const QString& folder)
{
    const QString target = kit::localPath(QDir(folder).filePath(QStringLiteral("SEGDAT.ZIP")));
    // The members are listed, and missing tables and extracts are made, even when the folder turns
    // out not to exist.
    const QStringList members = backupMembers();
    // A folder that is not a directory leaves ok false, and nothing is written.
    bool ok = QFileInfo(folder).isDir();
    // The previous archive stays until the new one is whole (the archive is written beside it).
    if (ok) {
        kit::ZipWriter zip(target, 8);
        for (const QString& m : members)
            if (ok) ok = zip.addFile(kit::localPath(m), m);
        // close runs even after a failed member, and its own failure also makes the result false.
        ok = zip.close() && ok;
    }
    // InfoPC.TXT is erased whatever the outcome; the two extracts stay in the working folder.
    QFile::remove(kit::localPath(kInfoPc));
    return ok;
}

void restoreEspecial(const QString& folder)
{
    const QString archive = kit::localPath(QDir(folder).filePath(QStringLiteral("SEGDAT.ZIP")));
    if (!QFile::exists(archive)) {
        ERROR(QStringLiteral("No se encuentra el fichero comprimido con la copia de seguridad"));
        return;
    }
    // Only these members can come back: the notes' owners and notes, the rams table, the transfer
    // slips and each register's file.
    QStringList candidates{QStringLiteral("IdentNot.dat"), QStringLiteral("Notas.dat"), QStringLiteral("TablaMac.dat"),
                           QStringLiteral("VolTras.dat")};
    candidates += registerFiles();
    const QStringList present = zipMembersPresent(archive, candidates);
    // When extraction fails nothing is replaced and nothing is reported here.
    if (!DESCOMPRIME(archive, present)) return;
    // Prefix that, joined to a member name, gives the path of its extracted copy.
    const QString tmp = GETTMPZIP();
    // A table the archive holds empty (the farm never had it) brings nothing back.
    auto extracted = [&](const QString& name) {
        // True only when the archive holds the member and the extracted copy has at least one
        // record.
        return present.contains(name, Qt::CaseInsensitive) && !RECUPERARFILE(tmp + name);
    };

    // A table that holds records here is never overwritten: the notes need both of theirs empty.
    std::vector<TableReplacement> tables;
    // The notes come back only when both local tables are empty and both archived copies hold
    // records; otherwise neither does.
    if (RECUPERARFILE(QStringLiteral("Notas.dat")) && RECUPERARFILE(QStringLiteral("IdentNot.dat")) &&
        extracted(QStringLiteral("IdentNot.dat")) && extracted(QStringLiteral("Notas.dat"))) {
        TableReplacement notes{QStringLiteral("IdentNot.dat"), QStringLiteral("IdentNot"), QStringLiteral("ANOTAR"),
                               {}, {}};
        // The replacement is done by replaceNotes, so both tables are copied together; the lambda
        // refers to tmp, which lives until this function returns.
        notes.replace = [&tmp](const QString&) { return replaceNotes(tmp); };
        tables.push_back(notes);
    }
    if (RECUPERARFILE(QStringLiteral("Voltras.dat")) && extracted(QStringLiteral("VolTras.dat")))
        tables.push_back(catalogReplacement(QStringLiteral("VolTras.dat"), QStringLiteral("VolTras"), "VOLTRAS", {},
                                            QStringLiteral("Copiando datos de volantes de traslado")));
    const std::optional<QStringList> rams = readTablaMac();
    // Blank means read and every code blank; an empty list counts as blank, a table that could not
    // be read does not, so an unreadable local rams table is never replaced.
    const auto blank = [](const std::optional<QStringList>& codes) {
        return codes && std::all_of(codes->begin(), codes->end(), [](const QString& c) { return c.trimmed().isEmpty(); });
    };
    if (blank(rams) && present.contains(QStringLiteral("TablaMac.dat"), Qt::CaseInsensitive) &&
        !blank(readTablaMac(kit::localPath(tmp + QStringLiteral("TablaMac.dat")))))
        tables.push_back(tablaMacReplacement());
    std::vector<std::pair<QString, QString>> registros;  // file and display name
    for (const std::string& key : ARRAYLIBROS()) {
        const TFileDat e = FILEDAT(key);
        const QString file = QString::fromStdString(e.cFileDat);
        // A register is skipped when its local file holds records or the archive has no copy with
        // records.
        if (!RECUPERARFILE(file) || !extracted(file)) continue;
        const QString msg = QString::fromStdString(e.cMsg);
        tables.push_back(catalogReplacement(file, withoutExtension(e.cFileDat), key.c_str(), {},
                                            QStringLiteral("Copiando datos del ") + msg.toLower()));
        registros.emplace_back(file, msg);
    }

    // The notice stays on screen while tables are replaced and is taken down by ARESTORE.
    NoticeRef notice = AVISO(QStringLiteral("Restaurando datos"));
    QStringList replaced;
    // replaced receives the names of the files actually replaced, which the list below is built
    // from.
    replaceTables(tmp, tables, &replaced);
    // The heading and a blank line come first, so more than two lines means at least one file came
    // back.
    QStringList lista{QStringLiteral("Relación de ficheros recuperados:"), QString()};
    const auto took = [&](const QString& file) { return replaced.contains(file, Qt::CaseInsensitive); };
    if (took(QStringLiteral("IdentNot.dat"))) lista << QStringLiteral("Fichero de anotaciones");
    if (took(QStringLiteral("VolTras.dat"))) lista << QStringLiteral("Volantes de traslado");
    if (took(QStringLiteral("TablaMac.dat"))) lista << QStringLiteral("Tabla de machos");
    for (const auto& [file, msg] : registros)
        if (took(file)) lista << msg;
    ARESTORE(notice);
    if (lista.size() > 2) MSGAVISO(lista);
    else ERROR(QStringLiteral("No se han recuperado ficheros"));
    // Every extracted copy is erased, whether it was used or not.
    for (const QString& m : present) QFile::remove(kit::localPath(tmp + m));
}

void runMakeFilesAndReindex(QWidget* owner)
{
    // The data files are brought up to date before the indexes are rebuilt.
    MAKEFILES();
    REINDEXAR(owner, false, false);
}

} // namespace shell
