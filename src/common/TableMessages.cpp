#include "common/TableMessages.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/Settings.h"
#include "xbase/dbf.h"
#include "xbase/error.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <set>

namespace common {

namespace {

std::function<KnownTable(const QString&)>& lookupSlot()
{
    static std::function<KnownTable(const QString&)> lookup;
    return lookup;
}

// The file's name as the user finds it in the working folder; a file outside it (the
// association's folder of the settings) by its name alone.
QString fileNameOf(const std::string& path, bool* inWorkingFolder = nullptr)
{
    const QString local = QString::fromLocal8Bit(path.c_str());
    const QString relative = QDir::current().relativeFilePath(local);
    const bool outside = relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative);
    if (inWorkingFolder) *inWorkingFolder = !outside && !relative.contains(QLatin1Char('/'));
    return outside ? QFileInfo(local).fileName() : relative;
}

KnownTable knownTableOf(const QString& name)
{
    const auto& lookup = lookupSlot();
    return lookup ? lookup(QFileInfo(name).fileName()) : KnownTable{};
}

// The file named as the catalog spells it, in the folder it was named in.
QString spelt(const QString& name, const KnownTable& known)
{
    if (known.fileName.isEmpty()) return name;
    return name.left(name.lastIndexOf(QLatin1Char('/')) + 1) + known.fileName;
}

QString titled(const QString& name, const KnownTable& known)
{
    const QString file = spelt(name, known);
    return known.title.isEmpty() ? file : file + QStringLiteral(" (") + known.title + QLatin1Char(')');
}

// For a missing table of the program's own in the working folder: it is made, empty. Failed
// when it could not be made (the user has been told); NotOwn for any other file.
enum class MadeTable { NotOwn, Made, Failed };

// The tables that could not be made while a screen opened: told once, not tried again.
std::set<std::string>*& failedToMake()
{
    static std::set<std::string>* failed = nullptr;
    return failed;
}

MadeTable makeMissingOwnTable(const std::string& file)
{
    if (file.empty()) return MadeTable::NotOwn;
    bool inWorkingFolder = false;
    const KnownTable known = knownTableOf(fileNameOf(file, &inWorkingFolder));
    // The program's own tables live in the working folder: one looked for elsewhere is a
    // setting to mend, not a table to make.
    if (!known.make || known.associationRegister || !inWorkingFolder) return MadeTable::NotOwn;
    std::set<std::string>* failed = failedToMake();
    if (failed && failed->count(file)) return MadeTable::Failed;
    if (known.make()) return MadeTable::Made;
    if (failed) failed->insert(file);
    return MadeTable::Failed;
}

MadeTable makeMissingOwnTable(const std::exception& error)
{
    const auto* missing = dynamic_cast<const xbase::FileMissing*>(&error);
    return missing ? makeMissingOwnTable(missing->file()) : MadeTable::NotOwn;
}

// While it lives, a table of the program's own that is missing is made, empty, as it is
// opened: the screen opening opens on it, whatever catches the engine's errors on its way.
class OwnTablesMadeOnOpen {
public:
    OwnTablesMadeOnOpen() : outerFailed_(failedToMake())
    {
        if (!outerFailed_) failedToMake() = &failed_;
        outerHook_ = xbase::setMissingTableHook([](const std::string& path) {
            // Making it opens tables of its own: none of them is made on the way.
            xbase::MissingTableHook self = xbase::setMissingTableHook({});
            const bool made = makeMissingOwnTable(path) == MadeTable::Made;
            xbase::setMissingTableHook(std::move(self));
            return made;
        });
    }
    ~OwnTablesMadeOnOpen()
    {
        xbase::setMissingTableHook(std::move(outerHook_));
        failedToMake() = outerFailed_;
    }
    OwnTablesMadeOnOpen(const OwnTablesMadeOnOpen&) = delete;
    OwnTablesMadeOnOpen& operator=(const OwnTablesMadeOnOpen&) = delete;

private:
    std::set<std::string> failed_;
    std::set<std::string>* outerFailed_;
    xbase::MissingTableHook outerHook_;
};

const QString kComoSeTraen = QStringLiteral("Se traen con Varios > Importar datos > Datos de Zolta.");

} // namespace

void setTableLookup(std::function<KnownTable(const QString&)> lookup) { lookupSlot() = std::move(lookup); }

KnownTable knownTable(const QString& fileName) { return knownTableOf(fileName); }

QString missingRegistersText(const QStringList& files)
{
    QStringList names;
    for (const QString& f : files) names << spelt(f, knownTableOf(f));
    names.removeDuplicates();
    return QStringLiteral("Faltan los registros de la asociación: ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(".\n") + kComoSeTraen;
}

QStringList tableErrorLines(const std::exception& error)
{
    const auto* engine = dynamic_cast<const xbase::Error*>(&error);
    if (!engine || engine->file().empty()) return {QString::fromStdString(error.what())};
    bool inWorkingFolder = false;
    const QString name = fileNameOf(engine->file(), &inWorkingFolder);
    const KnownTable known = knownTableOf(name);
    if (dynamic_cast<const xbase::FileMissing*>(engine)) {
        if (known.associationRegister) return {missingRegistersText({QFileInfo(name).fileName()})};
        // The catalog's titles are those of the working folder's tables, not of a file of the
        // same name elsewhere (an import's source).
        if (inWorkingFolder && !known.title.isEmpty())
            return {QStringLiteral("Falta la tabla ") + titled(name, known) + QLatin1Char('.')};
        return {QStringLiteral("Falta el fichero ") + name + QLatin1Char('.')};
    }
    // The engine's own wording (what is wrong with a damaged file, who holds one in use), with
    // the file as the user knows it.
    QString text = QString::fromStdString(error.what());
    const QString local = QString::fromLocal8Bit(engine->file().c_str());
    // A report's work table is nothing the user knows by its name: what went wrong is what counts.
    if (ESTMP(local)) text.replace(QStringLiteral("el fichero ") + local, QStringLiteral("un fichero de trabajo"));
    text.replace(local, name);
    QStringList lines{text};
    if (dynamic_cast<const xbase::CorruptFile*>(engine) && known.associationRegister)
        lines << QStringLiteral("Se trae de nuevo con Varios > Importar datos > Datos de Zolta.");
    return lines;
}

QString tableErrorText(const std::exception& error) { return tableErrorLines(error).join(QLatin1Char('\n')); }

QString tableErrorText(const xbase::FirstFailure& failure)
{
    try {
        failure.rethrow();
    } catch (const xbase::Error& e) {
        return tableErrorText(e);
    }
    return {};
}

void sayTableError(const std::exception& error, const QString& first)
{
    QStringList lines;
    switch (makeMissingOwnTable(error)) {
    case MadeTable::Failed:
        // Said already by what could not make it.
        return;
    case MadeTable::Made:
    {
        // Nothing went wrong that the user must mend: what was missing is there now.
        const QString name = fileNameOf(static_cast<const xbase::Error&>(error).file());
        lines << QStringLiteral("Faltaba la tabla ") + titled(name, knownTable(name)) + QStringLiteral(": se ha creado vacía.");
        if (!first.isEmpty()) lines.prepend(first);
        MSGINFO(lines.join(QLatin1Char('\n')));
        return;
    }
    case MadeTable::NotOwn:
        lines = tableErrorLines(error);
        break;
    }
    if (!first.isEmpty()) lines.prepend(first);
    ERROR(lines);
}

bool sayingTableErrors(const std::function<void()>& work, bool makeOwnTables)
{
    std::optional<OwnTablesMadeOnOpen> making;
    if (makeOwnTables) making.emplace();
    // Each missing table is made once: one that is missing again is not the program's to mend.
    std::set<std::string> made;
    for (;;) {
        try {
            work();
            return true;
        } catch (const xbase::FileMissing& e) {
            if (makeOwnTables && made.insert(e.file()).second) {
                const MadeTable made = makeMissingOwnTable(e);
                if (made == MadeTable::Made) continue;
                if (made == MadeTable::Failed) return false;
            }
            sayTableError(e);
        } catch (const xbase::CorruptFile& e) {
            sayTableError(e);
        } catch (const xbase::FileInUse& e) {
            sayTableError(e);
        }
        return false;
    }
}

bool associationRegistersPresent(const QStringList& files)
{
    QStringList missing;
    for (const QString& f : files)
        if (const QString local = kit::localPath(f); !QFileInfo::exists(local))
            missing << fileNameOf(QFileInfo(local).absoluteFilePath().toStdString());
    if (missing.isEmpty()) return true;
    ERROR(missingRegistersText(missing));
    return false;
}

} // namespace common
