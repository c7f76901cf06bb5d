/*
 * Opens tables in the shared xbase workspace and locks records or whole tables, all through
 * redRetry. An attempt runs up to kTries times with redPause between tries, then the bell rings
 * and the user is asked whether to retry. The notes-store functions build a DbtHandle and later
 * find its work area again by alias through storeArea. Each registers the store's key function
 * before any index is opened or created. Table errors are reported with sayTableError and answered
 * with an empty or false result instead of being thrown further.
 */
#include "common/RedFile.h"

#include "common/Dbt.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/MessageService.h"
#include "kit/Settings.h"
#include "xbase/error.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kTries = 5;
// With the pause only between tries, one round of five tries waits four times, about two seconds,
// before the user is asked.
constexpr int kPauseMs = 500;

void bell()
{
    std::fputc('\a', stdout);
    // The bell character goes to standard output and is flushed so it sounds before the question
    // box opens.
    std::fflush(stdout);
}

xbase::WorkArea* selected() { return xbase::Workspace::instance().selected(); }

QString defaultExtension(const QString& file, const QString& extension)
{
    // "NOTAS" becomes "NOTAS.DBF"; a name that already has any suffix is kept unchanged.
    return QFileInfo(file).suffix().isEmpty() ? file + extension : file;
}

QString withoutExtension(const QString& file)
{
    const QFileInfo fi(file);
    // Drops the suffix and its dot: "NOTAS.DBF" has size 9, suffix size 3, so left(5) gives
    // "NOTAS".
    return fi.suffix().isEmpty() ? file : file.left(file.size() - fi.suffix().size() - 1);
}

xbase::WorkArea* storeArea(const DbtHandle& h)
{
    // Null both for a handle whose cFile is empty and for an alias no longer in the workspace.
    return h.isOpen() ? xbase::Workspace::instance().find(h.cAlias.toStdString()) : nullptr;
}

} // namespace

namespace {

// During a pause the user's clicks go nowhere, and a key press ends the pause.
class PauseInput : public QObject {
public:
    bool keyPressed = false;

protected:
    // Returning true swallows the event, so key presses are recorded but not delivered, and mouse
    // and wheel input reaches no widget during the pause.
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: keyPressed = true; return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel: return true;
        default: return false;
        }
    }
};

} // namespace

void redPause(int ms)
{
    PauseInput input;
    // The filter is application-wide, so it sees input for every window. Without an application
    // object nothing is installed and only the timer ends the wait.
    if (qApp) qApp->installEventFilter(&input);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !input.keyPressed) {
        QCoreApplication::processEvents();
        // The short sleep keeps the loop from spinning; the elapsed time is checked once per
        // round, so the wait can overrun by up to one sleep.
        QThread::msleep(20);
    }
    // The filter must be removed before `input` is destroyed at the end of this function, or the
    // application would keep a pointer to a dead object.
    if (qApp) qApp->removeEventFilter(&input);
}

bool redRetry(const std::function<bool()>& attempt, const QString& message)
{
    // The outer loop repeats once for each Reintentar; it leaves only on a successful attempt
    // (true) or on Cancelar (false).
    for (;;) {
        for (int i = 0; i < kTries; ++i) {
            if (attempt()) return true;
            // No pause after the last try, so the question follows the fifth failure at once.
            if (i + 1 < kTries) redPause(kPauseMs);
        }
        bell();
        if (!MSGREINTENTARCANCELAR(message)) return false;
    }
}

QString redUseMessage(const QString& file, bool exclusive)
{
    // The exclusive message shows the file name in upper case; the shared one shows it as given.
    return exclusive ? QStringLiteral("Se necesita un uso en exclusiva del fichero ") + file.toUpper() +
                           QStringLiteral("\ny está siendo utilizado por algún otro usuario.")
                     : QStringLiteral("El fichero ") + file + QStringLiteral(" está siendo utilizado") +
                           QStringLiteral("\nen modo exlusivo por algún otro usuario.");
}

bool REDUSE(const QString& file, const QString& alias, bool exclusive)
{
    const QString message = redUseMessage(file, exclusive);
    bool failed = false;
    const bool opened = redRetry(
        [&] {
            try {
                xbase::AreaOptions o;
                o.shared = !exclusive;
                o.alias = alias.toUpper().toStdString();
                // The path is mapped with kit::localPath before opening; the new work area is
                // added to the workspace under the upper-case alias.
                xbase::Workspace::instance().add(xbase::WorkArea::open(kit::localPath(file).toStdString(), o));
                return true;
            } catch (const xbase::FileInUse&) {
                // Only a table held by another user counts as a failed try that redRetry repeats.
                return false;
            } catch (const xbase::Error& e) {
                common::sayTableError(e);
                failed = true;
                // Any other table error is told once and stops the retries by answering true;
                // `failed` then makes REDUSE return false.
                return true;
            }
        },
        message);
    return opened && !failed;
}

bool REDAPPEND()
{
    xbase::WorkArea* a = selected();
    if (!a) return false;
    // A refused append is treated like a lock held by another user and goes through the same retry
    // and question.
    return redRetry([a] { return a->append(); },
                    QStringLiteral("No se puede añadir un nuevo registro al estar siendo\n"
                                   "usado el fichero de forma exclusiva por otro usuario."));
}

bool REDREG()
{
    xbase::WorkArea* a = selected();
    // With no selected area or no current record (end of file) there is nothing to lock: false at
    // once, without asking.
    if (!a || a->eof()) return false;
    return redRecord([a] { return a->lockRecord(); });
}

bool redRecord(const std::function<bool()>& attempt)
{
    return redRetry(attempt, QStringLiteral("El registro se está editando"));
}

bool REDFIC()
{
    xbase::WorkArea* a = selected();
    if (!a) return false;
    return redRetry([a] { return a->lockFile(); }, QStringLiteral("El fichero se está editando"));
}

DbtHandle REDDBTCREA(const QString& file, const QString& index, const QString& alias)
{
    const QString table = defaultExtension(file, QStringLiteral(".DBF"));
    // "NOTAS" with no index gives "NOTAS.DBF" and "NOTAS.IND"; an index given without extension
    // gets ".IND".
    const QString idx = index.isEmpty() ? withoutExtension(table) + QStringLiteral(".IND")
                                        : defaultExtension(index, QStringLiteral(".IND"));
    registerDbtKeyFunction();
    try {
        xbase::WorkArea::create(kit::localPath(table).toStdString(), dbt::fields());
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
        // On a failed create the handle is returned empty, so isOpen() is false.
        return {};
    }
    return REDDBTABRE(table, idx, alias);
}

DbtHandle REDDBTABRE(const QString& file, const QString& index, const QString& alias)
{
    registerDbtKeyFunction();
    DbtHandle h;
    const QString table = defaultExtension(file, QStringLiteral(".DBF"));
    h.cIndex = index.isEmpty() ? withoutExtension(table) + QStringLiteral(".IND")
                               : defaultExtension(index, QStringLiteral(".IND"));
    h.cAlias = alias;
    if (h.cAlias.isEmpty()) {
        // Backslashes become slashes so QFileInfo finds the file name on any platform:
        // "C:\DATOS\NOTAS.DBF" gives the alias "NOTAS".
        h.cAlias = withoutExtension(QFileInfo(QString(table).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName());
        h.cAlias.replace(QChar(0x00A5), QLatin1Char('_'));
    }
    h.cAlias = h.cAlias.toUpper();
    h.cTmp = GETTMP();
    // An alias already in the workspace is used as it is: its index is neither opened nor built,
    // and lOpenBefore keeps REDDBTCIERRA from closing it.
    if (xbase::Workspace::instance().find(h.cAlias.toStdString())) {
        h.lOpenBefore = true;
        h.cFile = table;
        return h;
    }
    // A missing table or a failed shared open returns the handle with cFile empty, so callers see
    // a closed store.
    if (!QFile::exists(kit::localPath(table)) || !REDUSE(table, h.cAlias, false)) return h;
    xbase::WorkArea* area = xbase::Workspace::instance().find(h.cAlias.toStdString());
    try {
        const std::string idx = kit::localPath(h.cIndex).toStdString();
        if (QFile::exists(kit::localPath(h.cIndex))) area->openIndex(idx);
        else area->createIndex(idx, {dbt::indexTag()});
        area->setOrder("Indice");
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
        // On an index error the work area just opened is closed again, so no half-ready alias
        // stays in the workspace.
        xbase::Workspace::instance().close(h.cAlias.toStdString());
        return h;
    }
    // cFile is set only here and for an alias already open, so isOpen() means the table and its
    // index are both in use.
    h.cFile = table;
    return h;
}

std::string REDDBTLEE(const DbtHandle& handle, const std::string& key)
{
    xbase::WorkArea* a = storeArea(handle);
    if (!a) return {};
    try {
        return dbt::read(*a, key);
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
        return {};
    }
}

std::string REDDBTGRABA(DbtHandle& handle, const std::string& key, const std::string& text, bool* ok)
{
    xbase::WorkArea* a = storeArea(handle);
    if (!a) {
        if (ok) *ok = false;
        // With no open store the key comes back unchanged and nothing is written.
        ERROR(QStringLiteral("No se ha podido grabar la nota: el fichero de notas no está abierto"));
        return key;
    }
    const std::string result = dbt::lockedWrite(*a, key, text, ok);
    handle.cKey = result;
    // The handle keeps the key both as stored and as a number, converted with STRTOVAL.
    handle.nKey = STRTOVAL(result);
    return result;
}

bool REDDBTCIERRA(DbtHandle& handle) noexcept
{
    // Only a work area this handle opened itself is closed; cFile is cleared in every case, so the
    // handle reads as closed even when the alias stays open.
    const bool closes = handle.isOpen() && !handle.lOpenBefore;
    handle.cFile.clear();
    // The close runs through kit::finishTelling, whose answer becomes the result; with nothing to
    // close the answer is true.
    return !closes || kit::finishTelling([&] { xbase::Workspace::instance().close(handle.cAlias.toStdString()); });
}

bool REDDBTORDENA(const DbtHandle& handle)
{
    xbase::WorkArea* a = storeArea(handle);
    if (!a) return false;
    try {
        // Builds the index again from the table's current records over the index file named in the
        // handle, then selects its tag.
        a->createIndex(kit::localPath(handle.cIndex).toStdString(), {dbt::indexTag()});
        a->setOrder("Indice");
        return true;
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
        return false;
    }
}
