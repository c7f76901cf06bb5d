#include "shell/MakeFiles.h"

#include "common/Dbt.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/FileBeside.h"
#include "kit/Form.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "shell/Areas.h"
#include "shell/FileDat.h"
#include "shell/FrmMakeFiles.h"
#include "xbase/dbf.h"
#include "xbase/error.h"
#include "xbase/filename.h"
#include "xbase/workarea.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

const char kTemporal[] = "MakeFile.tmp";

int integerDigits(const xbase::FieldDef& f) { return f.decimals > 0 ? f.width - f.decimals - 1 : f.width; }

// The field a catalog field becomes in a table that has it as `file`. The catalog gives type,
// width and decimals, but the association's packages may deliver a wider field: that width
// (or that many whole digits) stays, so that no value is cut.
xbase::FieldDef mergedField(const xbase::FieldDef& file, const CampoDef& catalog)
{
    xbase::FieldDef out{file.name, catalog.type, catalog.width, catalog.decimals};
    if (catalog.type == 'C') {
        out.width = std::max(file.width, catalog.width);
    } else if (catalog.type == 'N' && file.type == 'N') {
        const int digits = std::max(integerDigits(file), catalog.decimals > 0 ? catalog.width - catalog.decimals - 1
                                                                              : catalog.width);
        out.width = digits + (catalog.decimals > 0 ? catalog.decimals + 1 : 0);
    }
    return out;
}

bool sameField(const xbase::FieldDef& a, const xbase::FieldDef& b)
{
    return a.type == b.type && a.width == b.width && a.decimals == b.decimals;
}

// The file's fields in their place, each catalog field with the catalog's definition (see
// mergedField), and the catalog fields the file lacks at the end.
std::vector<xbase::FieldDef> mergedStructure(const std::vector<xbase::FieldDef>& file,
                                             const std::vector<CampoDef>& catalog, bool& changed)
{
    std::vector<xbase::FieldDef> out = file;
    for (const CampoDef& c : catalog) {
        const std::string name = shell::upperAscii(c.name);
        auto it = std::find_if(out.begin(), out.end(), [&](const xbase::FieldDef& f) { return f.name == name; });
        if (it == out.end()) {
            out.push_back({name, c.type, c.width, c.decimals});
            changed = true;
            continue;
        }
        const xbase::FieldDef merged = mergedField(*it, c);
        if (!sameField(merged, *it)) {
            *it = merged;
            changed = true;
        }
    }
    return out;
}

std::string bakPath(const std::string& dataPath) { return xbase::resolvePath(xbase::replaceExtension(dataPath, ".BAK")); }

// Beside "MakeFile.tmp" while earlier versions of the program replaced a table: the name of
// that table's file. A "MakeFile.tmp" alone says nothing about which table it belonged to.
const char kMarca[] = "MakeFile.nom";

std::string fileName(const std::string& path) { return fs::path(path).filename().string(); }

bool sameName(const std::string& a, const std::string& b) { return shell::upperAscii(a) == shell::upperAscii(b); }

std::string readMarca()
{
    QFile f(QString::fromStdString(xbase::resolvePath(kMarca)));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toStdString() : std::string();
}

// A run of an earlier version stopped while this table was being replaced left no table, its
// "BAK" copy, "MakeFile.tmp" and the marker naming it: the old table comes back from its copy, and the
// upgrade runs again on it. Any other table's copy stays where it is, so a table emptied on
// purpose (the registers with /L) is not filled again with old data.
void recuperaInterrumpido(const TFileDat& entry)
{
    const std::string data = shell::dataFilePath(entry);
    if (xbase::pathExists(data) || !xbase::pathExists(kTemporal) || !sameName(readMarca(), fileName(data))) return;
    const std::string bak = bakPath(data);
    if (!xbase::pathExists(bak)) return;
    std::error_code ec;
    fs::rename(bak, data, ec);
    // Made again by the upgrade; left behind they would mark the table as interrupted again.
    if (!ec) {
        fs::remove(xbase::resolvePath(kTemporal), ec);
        fs::remove(xbase::resolvePath(kMarca), ec);
    }
}

bool tablaDanada(const std::string& data)
{
    try {
        xbase::DbfTable::open(data, {true, true});
    } catch (const xbase::CorruptFile&) {
        return true;
    } catch (const xbase::Error&) {
    }
    return false;
}

// Creates a table the folder lacks. One cut short (a full disk) is removed again: left in
// place it could not be opened, and every later run would stop at it instead of creating it.
// A sound table, or one another copy of the program holds, is never removed.
void creaTabla(const std::string& data, const std::vector<CampoDef>& estructura)
{
    const bool existia = xbase::pathExists(data);
    try {
        xbase::DbfTable::create(data, shell::fieldDefs(estructura));
    } catch (const xbase::Error&) {
        std::error_code ec;
        if (!existia && tablaDanada(data)) fs::remove(xbase::resolvePath(data), ec);
        throw;
    }
}

class Actualizacion {
public:
    Actualizacion(TFrmMakeFiles& window, const std::string& key)
        : window_(window), entry_(FILEDAT(key)), cMsg_(QString::fromStdString(entry_.cMsg))
    {
    }

    // False when the run must stop.
    bool run()
    {
        window_.SetFichero(cMsg_);
        window_.SetEstado(QStringLiteral("Comprobando"));
        recuperaInterrumpido(entry_);
        const std::string data = shell::dataFilePath(entry_);
        bool changed = false;
        if (!xbase::pathExists(data)) {
            window_.SetEstado(QStringLiteral("Creando fichero"));
            try {
                creaTabla(data, entry_.aEstruct);
            } catch (const xbase::Error& e) {
                return fail(QStringList{QStringLiteral("Error creando ") + cMsg_, common::tableErrorText(e)});
            }
            changed = true;
        } else if (!upgrade(data, changed)) {
            return false;
        }
        return !changed || buildIndex(data);
    }

private:
    bool fail(const QStringList& lines)
    {
        ERROR(lines);
        window_.lCancel = true;
        return false;
    }

    // Compares and copies holding the table alone, so nobody writes to it meanwhile.
    bool upgrade(const std::string& data, bool& changed)
    {
        std::unique_ptr<xbase::DbfTable> old;
        try {
            old = xbase::DbfTable::open(data, {false, true});
        } catch (const xbase::Error& e) {
            return fail(shell::errorAbriendo(cMsg_, e));
        }
        const auto fields = mergedStructure(old->fields(), entry_.aEstruct, changed);
        if (!changed) return true;
        window_.SetEstado(QStringLiteral("Actualizando el fichero"));
        // The new table is written beside the old one and put in its place as every file the
        // program writes whole is: on the disk first, then in one rename, so that at no moment
        // is the folder without the table. A table with memo fields has its texts in a file of
        // its own name beside it: the copied texts sit in other blocks than the old ones, so the
        // new table and its new memo file go in together, or neither.
        kit::FileBeside table(QString::fromStdString(data));
        const bool memo = std::any_of(fields.begin(), fields.end(), [](const xbase::FieldDef& f) { return f.type == 'M'; });
        std::unique_ptr<kit::FileBeside> memoFile;
        if (memo)
            memoFile = std::make_unique<kit::FileBeside>(
                QString::fromStdString(xbase::resolvePath(xbase::replaceExtension(data, ".fpt"))));
        const std::string copyPath = table.path().toStdString();
        // The engine names the copy's memo file after the copy.
        const std::string copyMemo = xbase::replaceExtension(copyPath, ".fpt");
        std::error_code ec;
        fs::remove(copyMemo, ec);
        if (!table.ok() || (memoFile && !memoFile->ok()))
            return fail({QStringLiteral("Error actualizando ") + cMsg_,
                         QStringLiteral("No se puede crear la tabla nueva junto a ") + kit::shownPath(table.target())});
        try {
            auto copy = xbase::DbfTable::create(copyPath, fields, true);
            copy->setWriteBehind(512);
            copy->appendFrom(*old);
            copy->close();
        } catch (const xbase::Error& e) {
            fs::remove(copyMemo, ec);
            return fail({QStringLiteral("Error actualizando ") + cMsg_, table.told(common::tableErrorText(e))});
        }
        std::vector<kit::FileBeside*> files{&table};
        if (memoFile) {
            // The copy's memo file takes the name the writer reserved for it.
            QFile::remove(memoFile->path());
            QString why;
            if (!kit::moveWhole(QString::fromStdString(copyMemo), memoFile->path(), &why)) {
                fs::remove(copyMemo, ec);
                return fail({QStringLiteral("Error actualizando ") + cMsg_, why});
            }
            files.push_back(memoFile.get());
        }
        // The old table stays as "BAK" through a second name.
        const std::string bak = bakPath(data);
        if (xbase::pathExists(bak)) fs::remove(bak, ec);
        const std::string newBak = xbase::replaceExtension(data, ".BAK");
        if (!ec) {
            fs::create_hard_link(data, newBak, ec);
            if (ec) {
                ec.clear();
                fs::copy_file(data, newBak, fs::copy_options::overwrite_existing, ec);
            }
        }
        if (ec) return fail({QStringLiteral("Error actualizando ") + cMsg_, QString::fromStdString(ec.message())});
        QString kept;
        if (!kit::commitTogether(files, &kept)) {
            QStringList lines{QStringLiteral("Error actualizando ") + cMsg_};
            if (!kept.isEmpty()) lines << kept;
            return fail(lines);
        }
        return true;
    }

    bool buildIndex(const std::string& data)
    {
        std::unique_ptr<xbase::WorkArea> area;
        try {
            area = xbase::WorkArea::open(data, {false, true, "MakeIndice"});
        } catch (const xbase::Error& e) {
            return fail(shell::errorAbriendo(cMsg_, e));
        }
        try {
            shell::buildIndexFile(*area, entry_, [&](const TagInfo& tag) {
                window_.SetOrden(shell::tagCaption(tag));
                return true;
            });
        } catch (const xbase::Error& e) {
            shell::errorIndice(cMsg_, e);
            window_.lCancel = true;
            return false;
        }
        return true;
    }

    TFrmMakeFiles& window_;
    const TFileDat entry_;
    const QString cMsg_;
};

} // namespace

void MAKEFILES()
{
    TFrmMakeFiles window(kit::mainForm());
    window.Inicia();
    for (const std::string& key : ARRAYESTRUCTURAS())
        if (!Actualizacion(window, key).run()) break;
    shell::makeMissingNotes();
    window.Termina();
}

void VACIALIBROS()
{
    // Nothing is deleted unless every register can be had alone; they are held until their
    // files are gone, so no other program opens one half-way.
    std::vector<std::unique_ptr<xbase::DbfTable>> held;
    std::vector<TFileDat> entries;
    for (const std::string& key : ARRAYLIBROS()) {
        TFileDat entry = FILEDAT(key);
        const std::string data = shell::dataFilePath(entry);
        if (xbase::pathExists(data)) {
            try {
                held.push_back(xbase::DbfTable::open(data, {false, true}));
            } catch (const xbase::Error& e) {
                ERROR(shell::errorAbriendo(QString::fromStdString(entry.cMsg), e));
                return;
            }
        }
        entries.push_back(std::move(entry));
    }
    for (const TFileDat& entry : entries) {
        std::error_code ec;
        for (const std::string& path : {shell::dataFilePath(entry), shell::indexFilePath(entry)})
            if (xbase::pathExists(path)) fs::remove(path, ec);
    }
    held.clear();
    MAKEFILES();
}

void TESTESTRDATOS()
{
    const std::string data = shell::dataFilePath(FILEDAT("OTRAS"));
    if (!xbase::pathExists(data)) return;
    int width = 0;
    try {
        auto table = xbase::DbfTable::open(data, {true, true});
        for (const auto& f : table->fields())
            if (f.name.starts_with("CODSANA")) {
                width = f.width;
                break;
            }
    } catch (const xbase::Error&) {
        // Unreadable now: the screens that open it will say so.
        return;
    }
    if (width != 14) MAKEFILES();
}

namespace shell {

namespace {

// The keys of the association's registers.
const char* const kRegistrosAsociacion[] = {"GANADERI", "GENEALO", "AUXILIAR", "BAJAS",    "PRODUC",   "EQUIVALE",
                                            "SANAS",    "MAEDI",   "OVIS",     "AGALAXIA", "GENOMICA", "PREMIOS",
                                            "TBLMACHO", "VGLECHE", "VGCARNE",  "UBRES",    "CEAS",     "CMSUSPENSAS"};

QString ficheroRegistro(const char* key)
{
    // The flocks' table has no entry in the catalog.
    if (std::string_view(key) == "GANADERI") return QStringLiteral("ganaderi.dat");
    return QString::fromStdString(FILEDAT(key).cFileDat);
}

// The register's file as the catalog spells it; empty for a file that is no register.
QString registroDeNombre(const QString& file)
{
    const QString name = QFileInfo(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    for (const char* key : kRegistrosAsociacion)
        if (const QString spelt = ficheroRegistro(key); spelt.compare(name, Qt::CaseInsensitive) == 0) return spelt;
    return QString();
}

} // namespace

bool isAssociationRegister(const QString& file) { return !registroDeNombre(file).isEmpty(); }

common::KnownTable knownTableOf(const QString& fileName)
{
    common::KnownTable known;
    known.fileName = registroDeNombre(fileName);
    known.associationRegister = !known.fileName.isEmpty();
    // A file may have more than one catalog entry: the title is the first one's, the maker the
    // one whose structure the program creates it with ("IdentNot.dat" is made as "ANOTAR").
    std::vector<std::string> keys = ARRAYREINDEXAR();
    for (const std::string& key : ARRAYESTRUCTURAS()) keys.push_back(key);
    for (const std::string& key : keys) {
        const TFileDat entry = FILEDAT(key);
        if (QString::fromStdString(entry.cFileDat).compare(fileName, Qt::CaseInsensitive) != 0) continue;
        if (known.title.isEmpty()) known.title = QString::fromStdString(entry.cMsg);
        if (known.fileName.isEmpty()) known.fileName = QString::fromStdString(entry.cFileDat);
        if (known.associationRegister || entry.aEstruct.empty()) continue;
        known.make = [key] { return makeMissingTables({key}); };
        break;
    }
    return known;
}

bool makeMissingNotes()
{
    if (QFileInfo::exists(kit::localPath(QStringLiteral("notas.dat")))) return true;
    QString error;
    if (DBTCREA(QStringLiteral("Notas.dat"), &error)) return true;
    ERROR(QStringLiteral("Error creando el fichero de notas\n") + error);
    return false;
}

bool makeMissingTables(const std::vector<std::string>& keys)
{
    QStringList registros;
    for (const std::string& key : keys)
        if (isAssociationRegister(QString::fromStdString(FILEDAT(key).cFileDat)) || key == "GANADERI")
            registros << ficheroRegistro(key.c_str());
    if (!registros.isEmpty() && !common::associationRegistersPresent(registros)) return false;
    for (const std::string& key : keys) {
        const TFileDat entry = FILEDAT(key);
        if (ESTRUCTURA(key).empty() && isAssociationRegister(QString::fromStdString(entry.cFileDat))) continue;
        const std::string data = dataFilePath(entry);
        if (xbase::pathExists(data)) continue;
        const QString cMsg = QString::fromStdString(entry.cMsg);
        try {
            creaTabla(data, entry.aEstruct);
            auto area = xbase::WorkArea::open(data, {false, true, "MakeIndice"});
            buildIndexFile(*area, entry);
        } catch (const xbase::Error& e) {
            ERROR(QStringList{QStringLiteral("Error creando ") + cMsg, common::tableErrorText(e)});
            return false;
        }
    }
    return true;
}

} // namespace shell
