#include "common/ZipUtil.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/RedFile.h"
#include "kit/FileBeside.h"
#include "kit/MessageService.h"
#include "kit/ShownPath.h"
#include "kit/Settings.h"
#include "kit/Zip.h"
#include "xbase/dbf.h"
#include "xbase/error.h"
#include "xbase/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>

namespace {

constexpr int kNoticeMinimumMs = 2000;

std::function<bool(const QString&)>& reopenArea()
{
    static std::function<bool(const QString&)> reopen;
    return reopen;
}

// A member name that stays inside the target folder: relative, no drive, no "..".
bool safeMember(const QString& name)
{
    const QString n = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.isEmpty() || n.startsWith(QLatin1Char('/'))) return false;
    if (n.size() >= 2 && n[1] == QLatin1Char(':')) return false;
    for (const QString& part : n.split(QLatin1Char('/')))
        if (part == QLatin1String("..")) return false;
    return true;
}

QString uniqueCopyName(const QString& folder)
{
    for (int n = 1;; ++n) {
        QFile f(folder + QStringLiteral("Tmpzip%1.Tmp").arg(n));
        if (f.open(QIODevice::NewOnly)) return f.fileName();
        if (!f.exists()) return {};
    }
}

bool extract(const QString& archive, const QStringList& members, const QString& folder)
{
    kit::ZipReader zip(archive);
    if (!zip.ok()) return false;
    const QStringList stored = zip.names();
    QStringList wanted;
    for (const QString& m : members) {
        QString found;
        for (const QString& s : stored)
            if (s.compare(m, Qt::CaseInsensitive) == 0) found = s;
        if (found.isEmpty() || !safeMember(found)) return false;
        wanted << found;
    }
    for (const QString& name : wanted) {
        const std::optional<QByteArray> data = zip.read(name);
        if (!data) return false;
        const QString target = folder + QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) return false;
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        // The write is buffered: a full disk only shows when the buffer goes out.
        if (out.write(*data) != data->size() || !out.flush()) {
            out.close();
            QFile::remove(target);
            return false;
        }
        // The member keeps the date it was packed with, as unzip leaves it: the imports tell an
        // unchanged table by its date.
        const QDateTime stored = zip.modified(name);
        if (stored.isValid()) out.setFileTime(stored, QFileDevice::FileModificationTime);
    }
    return true;
}

} // namespace

QString GETTMPZIP()
{
    const QString folder = kit::localPath(QStringLiteral("Tmp\\"));
    QDir().mkpath(folder);
    return folder;
}

bool DESCOMPRIME(const QString& zipFile, const QStringList& members)
{
    const QString folder = GETTMPZIP();
    QString source = zipFile;
    QString copy;
    // The read-only mark of the file decides (a backup medium's copy), not who reads it.
    if (QFileInfo::exists(zipFile) && !(QFile::permissions(zipFile) & QFile::WriteOwner)) {
        NoticeRef notice = AVISO(QStringLiteral("Copiando fichero de sólo lectura"));
        copy = uniqueCopyName(folder);
        if (!copy.isEmpty()) {
            QFile::remove(copy);
            if (QFile::copy(zipFile, copy)) {
                QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
                source = copy;
            }
        }
        ARESTORE(notice);
    }
    for (const QString& m : members)
        if (safeMember(m)) QFile::remove(kit::localPath(folder + m));

    NoticeRef notice = AVISO(QStringLiteral("Descomprimiendo datos"));
    const bool ok = extract(source, members, folder);
    // Long enough to be read; a notice that is on no screen needs no time.
    if (notice && notice->widget()) redPause(kNoticeMinimumMs);
    ARESTORE(notice);
    if (!ok) ERROR(QStringLiteral("Se han producido errores en el proceso de descompresión"));
    if (!copy.isEmpty()) QFile::remove(copy);
    return ok;
}

void setReopenArea(std::function<bool(const QString& alias)> reopen) { reopenArea() = std::move(reopen); }

namespace {

// Copies the incoming table `source` through the engine to `copy`: one that does not read as a
// table is refused before anything local is touched. The error to tell about the incoming file,
// or empty. A copy that cannot be written (a full disk) is the working folder's trouble: `why`
// says so, naming the table `live` that was to be replaced, not the scratch copy that goes.
QString copyIncoming(const QString& source, const QString& copy, const QString& live, QString& why)
{
    const QString shown = kit::shownPath(source);
    if (!QFile::exists(source)) return QStringLiteral("No se encuentra el fichero ") + shown;
    std::unique_ptr<xbase::DbfTable> in;
    try {
        in = xbase::DbfTable::open(source.toStdString(), {true, true});
    } catch (const xbase::Error& e) {
        return QStringLiteral("El fichero ") + shown + QStringLiteral(" no es un fichero de datos válido\n") +
               common::tableErrorText(e);
    }
    // The copy is written in the working folder: a failure there (a full disk) is told as such.
    try {
        auto out = xbase::DbfTable::create(copy.toStdString(), in->fields());
        out->appendFrom(*in);
    } catch (const xbase::Error& e) {
        why = common::tableErrorText(e);
        for (const QString& ext : {QStringLiteral(".dat"), QStringLiteral(".fpt")}) {
            const QString scratch = copy.chopped(4) + ext;
            const QString user = kit::shownPath(live.chopped(4) + ext);
            why.replace(scratch, user).replace(kit::shownPath(scratch), user);
        }
    }
    return {};
}

// The work area open under a table's alias, closed while its table is replaced and opened
// again afterwards; the selected area stays selected.
class AreaSetAside {
public:
    explicit AreaSetAside(const QString& alias) : alias_(alias.toStdString())
    {
        xbase::Workspace& ws = xbase::Workspace::instance();
        wasOpen_ = !alias_.empty() && ws.find(alias_) != nullptr;
        selected_ = ws.selected() ? ws.selected()->alias() : std::string();
        if (wasOpen_) ws.close(alias_);
    }
    ~AreaSetAside()
    {
        if (wasOpen_ && reopenArea()) reopenArea()(QString::fromStdString(alias_));
        if (!selected_.empty()) xbase::Workspace::instance().select(selected_);
    }
    AreaSetAside(const AreaSetAside&) = delete;
    AreaSetAside& operator=(const AreaSetAside&) = delete;

private:
    std::string alias_;
    std::string selected_;
    bool wasOpen_ = false;
};

// The local table held for this program alone while it is replaced (the retry rule); a damaged
// one is replaced all the same. False when the user gave up.
bool holdAlone(const QString& table, std::unique_ptr<xbase::DbfTable>& hold)
{
    const QString live = kit::localPath(table + QStringLiteral(".dat"));
    if (!QFile::exists(live)) return true;
    return redRetry(
        [&] {
            try {
                hold = xbase::DbfTable::open(live.toStdString(), {false, false});
                return true;
            } catch (const xbase::FileInUse&) {
                return false;
            } catch (const xbase::Error&) {
                return true;
            }
        },
        redUseMessage(table + QStringLiteral(".dat"), true));
}

void removeIndexes(const QStringList& indexes)
{
    for (const QString& index : indexes) QFile::remove(kit::localPath(index + QStringLiteral(".ind")));
}

// Gives `to` the modification time of `from`.
void sameDate(const QString& from, const QString& to)
{
    std::error_code ec;
    const auto when = std::filesystem::last_write_time(QFile::encodeName(from).toStdString(), ec);
    if (!ec) std::filesystem::last_write_time(QFile::encodeName(to).toStdString(), when, ec);
}

// "No se ha podido <verb> el fichero X" or "No se han podido <verb> los ficheros X, Y".
QString couldNot(const char* verb, const QStringList& files)
{
    return (files.size() == 1 ? QStringLiteral("No se ha podido %1 el fichero ")
                              : QStringLiteral("No se han podido %1 los ficheros "))
               .arg(QLatin1String(verb)) +
           files.join(QStringLiteral(", "));
}

// The files of one delivery, each a copy made beside its place; what could not be made is noted.
class Delivery {
public:
    // A copy of `from` beside `target`, dated as `dated`.
    void add(const QString& from, const QString& target, const QString& dated)
    {
        auto beside = std::make_unique<kit::FileBeside>(target);
        QString why;
        if (kit::copyInto(*beside, from, &why)) {
            sameDate(dated, beside->path());
            files_.push_back(std::move(beside));
            return;
        }
        refused(beside->target(), why);
    }
    // `target` could not be made, for the reason `why`.
    void refused(const QString& target, const QString& why)
    {
        failed_ << kit::shownPath(target);
        if (why_.isEmpty()) why_ = why;
    }
    bool failed() const { return !failed_.isEmpty(); }
    // The files that could not be made, and why: nothing of `tables` was replaced.
    void tellFailure(const QStringList& tables) const
    {
        QStringList lines{couldNot("preparar", failed_) +
                          (tables.size() == 1 ? QStringLiteral(": ") + tables.front() + QStringLiteral(" se ha dejado como estaba.")
                                              : QStringLiteral(": no se ha sustituido ninguno."))};
        if (!why_.isEmpty()) lines << why_;
        ERROR(lines);
    }
    // Every file put in place, or none; `kept` as kit::commitTogether gives it.
    bool commit(QString& kept)
    {
        std::vector<kit::FileBeside*> all;
        for (const auto& f : files_) all.push_back(f.get());
        return kit::commitTogether(all, &kept);
    }

private:
    std::vector<std::unique_ptr<kit::FileBeside>> files_;
    QStringList failed_;
    QString why_;
};

// Puts the tables in place, from their incoming files `sources`, as one delivery: every incoming
// table (read and copied through the engine, or as it is when the table has a `check`) and a
// copy of every local file it replaces (".seg", ".fpt.seg") are made beside their places, and
// then put in place together; nothing here is touched when one of them cannot be. A failure is
// told, saying where each file is.
bool deliverTables(const std::vector<const TableReplacement*>& taken, const QStringList& sources, QStringList* replaced)
{
    QStringList members;
    for (const TableReplacement* t : taken) members << t->member;
    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("copiaXXXXXX")));
    if (!scratch.isValid()) {
        ERROR(QStringList{couldNot("preparar", members), scratch.errorString()});
        return false;
    }
    Delivery delivery;
    QStringList memosGone, stale;
    for (size_t i = 0; i < taken.size() && !delivery.failed(); ++i) {
        const TableReplacement& t = *taken[i];
        NoticeRef notice = t.notice.isEmpty() ? NoticeRef() : AVISO(t.notice);
        const QString live = kit::localPath(t.base + QStringLiteral(".dat"));
        const QString liveMemo = kit::localPath(t.base + QStringLiteral(".fpt"));
        if (t.check) {
            if (!t.check(sources[i])) {
                ARESTORE(notice);
                return false;
            }
            delivery.add(sources[i], live, sources[i]);
        } else {
            const QString copy = scratch.filePath(t.base + QStringLiteral(".dat"));
            const QString copyMemo = scratch.filePath(t.base + QStringLiteral(".fpt"));
            QString why;
            if (const QString error = copyIncoming(sources[i], copy, live, why); !error.isEmpty()) {
                ARESTORE(notice);
                ERROR(error);
                return false;
            }
            if (!why.isEmpty()) {
                delivery.refused(live, why);
            } else {
                delivery.add(copy, live, sources[i]);
                if (QFile::exists(copyMemo)) delivery.add(copyMemo, liveMemo, sources[i]);
                else if (QFile::exists(liveMemo)) memosGone << liveMemo;
            }
        }
        // A ".seg" older than a table that is not here any more is not its previous version.
        if (!QFile::exists(live)) stale << kit::localPath(t.base + QStringLiteral(".seg"));
        if (!QFile::exists(liveMemo)) stale << kit::localPath(t.base + QStringLiteral(".fpt.seg"));
        ARESTORE(notice);
    }
    if (delivery.failed()) {
        delivery.tellFailure(members);
        return false;
    }

    // The work areas on the tables closed, and the tables held, while they are put in place.
    std::vector<std::unique_ptr<AreaSetAside>> areas;
    std::vector<std::unique_ptr<xbase::DbfTable>> held;
    for (const TableReplacement* t : taken) {
        if (t->check) continue;
        areas.push_back(std::make_unique<AreaSetAside>(t->key));
        held.emplace_back();
        if (!holdAlone(t->base, held.back())) return false;
    }
    // The local files kept, copied while held: no other user changes them meanwhile.
    for (const TableReplacement* t : taken) {
        const QString live = kit::localPath(t->base + QStringLiteral(".dat"));
        const QString liveMemo = kit::localPath(t->base + QStringLiteral(".fpt"));
        if (QFile::exists(live)) delivery.add(live, kit::localPath(t->base + QStringLiteral(".seg")), live);
        if (QFile::exists(liveMemo)) delivery.add(liveMemo, kit::localPath(t->base + QStringLiteral(".fpt.seg")), liveMemo);
    }
    if (delivery.failed()) {
        held.clear();
        areas.clear();
        delivery.tellFailure(members);
        return false;
    }
    QString kept;
    const bool ok = delivery.commit(kept);
    held.clear();
    if (ok) {
        for (const QString& file : memosGone + stale) QFile::remove(file);
        if (replaced) *replaced << members;
    }
    // A table that holds its new data when the delivery failed has stale indexes too: every
    // index goes, and is made again from its table.
    if (ok || !kept.isEmpty())
        for (const TableReplacement* t : taken) removeIndexes(t->indexes);
    areas.clear();
    if (ok) return true;
    if (kept.isEmpty())
        ERROR(couldNot("sustituir", members) +
              (members.size() == 1 ? QStringLiteral(": se ha dejado como estaba.") : QStringLiteral(": se han dejado como estaban.")));
    else
        ERROR(QStringList{couldNot("sustituir", members) + QLatin1Char('.')} + kept.split(QLatin1Char('\n')) +
              QStringList{QStringLiteral("Los demás ficheros se han dejado como estaban.")});
    return false;
}

} // namespace

bool COPYFILESEG(const QString& folder, const QString& table, const QString& alias, const QStringList& indexes,
                 const QString& message)
{
    const TableReplacement t{table + QStringLiteral(".dat"), table, alias, indexes, message};
    return deliverTables({&t}, {kit::localPath(QDir(folder).filePath(t.member))}, nullptr);
}

QStringList zipMembersPresent(const QString& zipFile, const QStringList& wanted)
{
    kit::ZipReader zip(zipFile);
    const QStringList stored = zip.names();
    QStringList out;
    for (const QString& w : wanted)
        for (const QString& s : stored)
            if (s.compare(w, Qt::CaseInsensitive) == 0) {
                out << s;
                break;
            }
    return out;
}

bool replaceTables(const QString& folder, const std::vector<TableReplacement>& tables, QStringList* replaced)
{
    for (const TableReplacement& t : tables) {
        const QString source = kit::localPath(QDir(folder).filePath(t.member));
        if (!QFile::exists(source)) continue;
        if (!(t.replace ? t.replace(source) : deliverTables({&t}, {source}, nullptr))) return false;
        if (replaced) *replaced << t.member;
    }
    return true;
}

bool replaceTablesTogether(const QString& folder, const std::vector<TableReplacement>& tables, QStringList* replaced)
{
    std::vector<const TableReplacement*> taken;
    QStringList sources;
    for (const TableReplacement& t : tables) {
        const QString source = kit::localPath(QDir(folder).filePath(t.member));
        if (!QFile::exists(source)) continue;
        taken.push_back(&t);
        sources << source;
    }
    return taken.empty() || deliverTables(taken, sources, replaced);
}

FileStamp fileStamp(const QString& file)
{
    FileStamp stamp;
    std::error_code ec;
    const auto when = std::filesystem::last_write_time(QFile::encodeName(kit::localPath(file)).toStdString(), ec);
    if (!ec) {
        stamp.exists = true;
        stamp.modified = when;
    }
    return stamp;
}

bool updatedSince(const FileStamp& before, const QString& file)
{
    const FileStamp now = fileStamp(file);
    return now.exists && (!before.exists || now.modified != before.modified);
}

QString UPDATEVERPRG()
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    const auto part = [&](int i) { return parts.value(i, QStringLiteral("0")); };
    return part(0) + QLatin1Char('.') + part(1).rightJustified(2, QLatin1Char('0')) + QLatin1Char('.') +
           part(2).rightJustified(2, QLatin1Char('0'));
}

TZtUpdateShowVersion::TZtUpdateShowVersion(const QString& text, QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("TZtUpdateShowVersion"));
    setWindowTitle(QStringLiteral("Novedades de la versión"));
    resize(742, 366);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    oTexto = new QPlainTextEdit(this);
    oTexto->setObjectName(QStringLiteral("oTexto"));
    oTexto->setReadOnly(true);
    oTexto->setFont(QFont(QStringLiteral("Courier New"), 10));
    oTexto->setPlainText(text);
    layout->addWidget(oTexto);
}

void TZtUpdateShowVersion::FormInitialize()
{
    oTexto->moveCursor(QTextCursor::End);
    oTexto->verticalScrollBar()->setValue(oTexto->verticalScrollBar()->maximum());
}

void ZTUPDATESHOWVERSION(const QString& file)
{
    QString name = file;
    if (name.startsWith(QLatin1Char('/')) && !QFile::exists(name)) name = name.mid(1);
    QFile f(kit::localPath(name));
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    // The notes are a Windows text file: any line end shows as one.
    bytes.replace("\r\n", "\n");
    TZtUpdateShowVersion form(fromAnsi(std::string_view(bytes.constData(), size_t(bytes.size()))), kit::mainForm());
    kit::execModal(form);
}
