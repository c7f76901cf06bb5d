#include "common/ZipUtil.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/RedFile.h"
#include "kit/MessageService.h"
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

bool removeIfThere(const QString& path) { return !QFile::exists(path) || QFile::remove(path); }

// Moves a file into place, the target gone first.
bool replaceWith(const QString& from, const QString& to) { return removeIfThere(to) && QFile::rename(from, to); }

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
    redPause(kNoticeMinimumMs);
    ARESTORE(notice);
    if (!ok) ERROR(QStringLiteral("Se han producido errores en el proceso de descompresión"));
    if (!copy.isEmpty()) QFile::remove(copy);
    return ok;
}

void setReopenArea(std::function<bool(const QString& alias)> reopen) { reopenArea() = std::move(reopen); }

bool COPYFILESEG(const QString& folder, const QString& table, const QString& alias, const QStringList& indexes,
                 const QString& message)
{
    NoticeRef notice = AVISO(message);
    auto fail = [&](const QString& text) {
        ARESTORE(notice);
        if (!text.isEmpty()) ERROR(text);
        return false;
    };

    // The incoming table first: nothing local is touched unless it is a readable table.
    const QString source = kit::localPath(QDir(folder).filePath(table + QStringLiteral(".dat")));
    if (!QFile::exists(source)) return fail(QStringLiteral("No se encuentra el fichero ") + source);
    std::unique_ptr<xbase::DbfTable> in;
    try {
        in = xbase::DbfTable::open(source.toStdString(), {true, true});
    } catch (const xbase::Error& e) {
        return fail(QStringLiteral("El fichero ") + source + QStringLiteral(" no es un fichero de datos válido\n") +
                    common::tableErrorText(e));
    }
    // The copy is written in the working folder: a failure there (a full disk) is told as such.
    const QString notCopied = QStringLiteral("No se ha podido copiar el fichero ") + source;
    QTemporaryDir scratch(QDir::current().filePath(QStringLiteral("copiaXXXXXX")));
    if (!scratch.isValid()) return fail(notCopied + QLatin1Char('\n') + scratch.errorString());
    const QString copy = scratch.filePath(table + QStringLiteral(".dat"));
    const QString copyMemo = scratch.filePath(table + QStringLiteral(".fpt"));
    try {
        auto out = xbase::DbfTable::create(copy.toStdString(), in->fields());
        out->appendFrom(*in);
    } catch (const xbase::Error& e) {
        return fail(notCopied + QLatin1Char('\n') + common::tableErrorText(e));
    }
    in.reset();

    xbase::Workspace& ws = xbase::Workspace::instance();
    const bool wasOpen = ws.find(alias.toStdString()) != nullptr;
    const std::string selected = ws.selected() ? ws.selected()->alias() : std::string();
    if (wasOpen) ws.close(alias.toStdString());
    auto reopen = [&] {
        if (wasOpen && reopenArea()) reopenArea()(alias);
        if (!selected.empty()) ws.select(selected);
    };

    const QString dir = QDir::currentPath() + QLatin1Char('/');
    const QString live = kit::localPath(table + QStringLiteral(".dat"));
    const QString liveMemo = kit::localPath(table + QStringLiteral(".fpt"));
    std::unique_ptr<xbase::DbfTable> hold;
    if (QFile::exists(live)) {
        const bool free = redRetry(
            [&] {
                try {
                    hold = xbase::DbfTable::open(live.toStdString(), {false, false});
                    return true;
                } catch (const xbase::FileInUse&) {
                    return false;
                } catch (const xbase::Error&) {
                    // A damaged local table is replaced all the same.
                    return true;
                }
            },
            redUseMessage(table + QStringLiteral(".dat"), true));
        if (!free) {
            reopen();
            return fail(QString());
        }
    }

    const QString seg = dir + table + QStringLiteral(".seg");
    const QString segMemo = dir + table + QStringLiteral(".fpt.seg");
    const QString newTable = dir + table + QStringLiteral(".dat");
    const QString newMemo = dir + table + QStringLiteral(".fpt");
    const bool hadLive = QFile::exists(live);
    const bool hadMemo = QFile::exists(liveMemo);
    bool ok = removeIfThere(kit::localPath(table + QStringLiteral(".seg")));
    if (ok && hadLive) ok = QFile::rename(live, seg);
    if (ok && hadMemo) ok = replaceWith(liveMemo, segMemo);
    if (ok) ok = QFile::rename(copy, newTable);
    if (ok && QFile::exists(copyMemo)) ok = QFile::rename(copyMemo, newMemo);
    if (!ok) {
        // The local table goes back where it was.
        if (hadLive && QFile::exists(seg) && !QFile::exists(live)) {
            QFile::remove(newTable);
            QFile::rename(seg, live);
        }
        if (hadMemo && QFile::exists(segMemo) && !QFile::exists(liveMemo)) {
            QFile::remove(newMemo);
            QFile::rename(segMemo, liveMemo);
        }
    }
    hold.reset();
    // The new table carries the incoming one's date, so a check of dates sees what came in.
    if (ok) {
        std::error_code ec;
        const auto when = std::filesystem::last_write_time(QFile::encodeName(source).toStdString(), ec);
        if (!ec) std::filesystem::last_write_time(QFile::encodeName(newTable).toStdString(), when, ec);
    }
    for (const QString& index : indexes) QFile::remove(kit::localPath(index + QStringLiteral(".ind")));
    reopen();
    if (!ok) return fail(QStringLiteral("No se ha podido sustituir el fichero ") + table + QStringLiteral(".dat"));
    ARESTORE(notice);
    return true;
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
        const bool ok = t.replace ? t.replace(source) : COPYFILESEG(folder, t.base, t.key, t.indexes, t.notice);
        if (!ok) return false;
        if (replaced) *replaced << t.member;
    }
    return true;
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
