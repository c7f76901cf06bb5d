// Rebuild of the indexes: of every table, of the association's tables, and the start-up check
// that rebuilds only missing or stale ones.

#include "shell/Reindexar.h"

#include "datafiles_fixture.h"
#include "kit/DbfDataSet.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Estructura.h"
#include "shell/MakeFiles.h"
#include "xbase/cdx.h"
#include "xbase/expr.h"

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

namespace {

using namespace datafiles;

constexpr time_t kLongAgo = 1'000'000'000;

const char* const kAssociationTables[] = {"GENEALO", "AUXILIAR", "BAJAS",   "PRODUC",  "EQUIVALE", "SANAS",
                                          "MAEDI",   "OVIS",     "AGALAXIA", "GENOMICA", "PREMIOS", "TBLMACHO",
                                          "VGLECHE", "VGCARNE",  "UBRES",   "CEAS",    "CMSUSPENSAS"};

class ReindexarTest : public DataFilesTest {
protected:
    // A table with its index built.
    static void tableWithIndex(const char* key, const std::vector<CampoDef>& fields, const std::vector<Record>& records)
    {
        createTable(key, fields, records);
        auto area = xbase::WorkArea::open(dataFile(key), {false, false, ""});
        shell::buildIndexFile(*area, FILEDAT(key));
        area->close();
    }

    // Every table of the folder: the program's own and the association's, each with a record.
    static void everyTable()
    {
        MAKEFILES();
        for (const char* key : kAssociationTables) {
            const auto fields = ESTRUCTURAASOCIACION(key);
            Record r{{fields[0].name, text("ZZAB000001")}};
            if (std::any_of(fields.begin(), fields.end(), [](const CampoDef& f) { return f.name == "Anno"; }))
                r["ANNO"] = text("2024");
            tableWithIndex(key, fields, {r});
        }
        addRecordTo("CUB", {{"MADRE", text("ZZAB000001")}, {"PADRE", text("ZZAB000002")}});
        addRecordTo("PARTO", {{"MADRE", text("ZZAB000001")}, {"NUMPROV", text("000001")}});
    }

    static void addRecordTo(const char* key, const Record& record)
    {
        auto area = xbase::WorkArea::open(dataFile(key), {false, false, ""});
        area->openIndex(indexFile(key));
        ASSERT_TRUE(area->append());
        for (const auto& [name, value] : record) area->put(name, value);
        area->commit();
    }

    static void dateIndexesLongAgo(const std::vector<std::string>& keys)
    {
        for (const std::string& key : keys)
            if (xbase::pathExists(indexFile(key.c_str()))) setModified(indexFile(key.c_str()), kLongAgo);
    }

    static bool rebuilt(const std::string& key)
    {
        const time_t second = modified(indexFile(key.c_str())).tv_sec;
        return second != 0 && second != kLongAgo;
    }

    static void expectSound(const std::string& key)
    {
        std::vector<std::string> faults;
        EXPECT_EQ(indexTags(key.c_str(), &faults), catalogTags(key.c_str())) << key;
        EXPECT_TRUE(faults.empty()) << key << ": " << faults.front();
    }
};

TEST_F(ReindexarTest, TheStartUpCheckRebuildsOnlyMissingOrOlderIndexes)
{
    constexpr time_t kTable = 1'600'000'000;
    struct Case {
        const char* what;
        bool table;
        bool index;
        time_t indexSecond;
        long indexNanoseconds;
        bool rebuilt;
    };
    const Case cases[] = {
        {"index a second older", true, true, kTable - 1, 900'000'000, true},
        {"index earlier within the same second", true, true, kTable, 100'000'000, false},
        {"index newer", true, true, kTable + 5, 0, false},
        {"index missing", true, false, 0, 0, true},
        {"table missing", false, true, kTable - 100, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tableWithIndex("CUB", ESTRUCTURA("CUB"), {{{"MADRE", text("ZZAB000001")}}});
        setModified(dataFile("CUB"), kTable, 800'000'000);
        if (c.index) setModified(indexFile("CUB"), c.indexSecond, c.indexNanoseconds);
        else QFile::remove(QString::fromStdString(indexFile("CUB")));
        if (!c.table) QFile::remove(QString::fromStdString(dataFile("CUB")));
        const timespec before = modified(indexFile("CUB"));

        kit::ScriptedMessages msgs;
        ShownWindows windows;
        REINDEXAR(nullptr, false, true);
        EXPECT_TRUE(msgs.records().empty());
        EXPECT_EQ(windows.count("TFrmReindex"), c.rebuilt ? 1 : 0);
        EXPECT_EQ(!(modified(indexFile("CUB")) == before), c.rebuilt);
        if (c.table) expectSound("CUB");
        QFile::remove(QString::fromStdString(dataFile("CUB")));
        QFile::remove(QString::fromStdString(indexFile("CUB")));
    }
}

TEST_F(ReindexarTest, AScreensWriteDoesNotMakeTheIndexLookStale)
{
    tableWithIndex("CUB", ESTRUCTURA("CUB"), {{{"MADRE", text("ZZAB000001")}}});
    setModified(dataFile("CUB"), kLongAgo);
    setModified(indexFile("CUB"), kLongAgo);
    {
        kit::TDbfDataSet ds;
        ds.cName = QStringLiteral("cubricio.dat");
        ds.aIdxFiles = {QStringLiteral("cubricio.ind")};
        ds.open();
        ASSERT_TRUE(ds.edit());
        ds.putString(QStringLiteral("Observa"), QStringLiteral("3")); // in no key
        ds.update();
    }
    ASSERT_GT(modified(dataFile("CUB")).tv_sec, kLongAgo);
    ShownWindows windows;
    REINDEXAR(nullptr, false, true);
    EXPECT_EQ(windows.count("TFrmReindex"), 0);
}

TEST_F(ReindexarTest, AFullRebuildCoversItsListAndLeavesEveryIndexSound)
{
    everyTable();
    struct Case {
        const char* what;
        bool association;
        std::vector<std::string> list;
    };
    const Case cases[] = {
        {"every table", false, ARRAYREINDEXAR()},
        {"the tables of an association package", true, ARRAYREINDEXARZOLTA()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto all = ARRAYREINDEXAR();
        dateIndexesLongAgo(all);
        kit::ScriptedMessages msgs;
        ShownWindows windows;
        REINDEXAR(nullptr, c.association);
        EXPECT_TRUE(msgs.records().empty());
        ASSERT_EQ(windows.count("TFrmReindex"), 1);
        EXPECT_EQ(windows.shown[0].title, QStringLiteral("Generando índices"));
        EXPECT_EQ(windows.shown[0].size, QSize(450, 105));
        for (const std::string& key : all) {
            if (!xbase::pathExists(dataFile(key.c_str()))) continue; // the notes store is not made here
            const bool listed = std::find(c.list.begin(), c.list.end(), key) != c.list.end();
            // IdentNot's index file is IDENTNOT's too: the association list rebuilds neither.
            EXPECT_EQ(rebuilt(key), listed) << key;
            if (listed) expectSound(key);
        }
    }
}

TEST_F(ReindexarTest, ATableAnotherProgramHoldsStopsTheRebuildThere)
{
    everyTable();
    dateIndexesLongAgo(ARRAYREINDEXAR());
    HeldTable other(dataFile("GENEALO"));
    ASSERT_TRUE(other.held());
    kit::ScriptedMessages msgs;
    msgs.expectError("Error abriendo Genealogías\nEl fichero Genealo.dat está en uso por otro usuario");
    REINDEXAR(nullptr);
    // In the list's order: the coverings come before, the non-registered ewes after.
    EXPECT_TRUE(rebuilt("CUB"));
    EXPECT_FALSE(rebuilt("GENEALO"));
    EXPECT_FALSE(rebuilt("OTRAS"));
}

TEST_F(ReindexarTest, AKeyTheEngineCannotBuildIsReportedAndKeepsTheOldIndex)
{
    // The notes store's key function, when nobody has given it to the engine.
    xbase::unregisterFunction("DbtIndice");
    createTable("NOTAS", {{"DBT_INDICE", 'C', 4, 0}, {"DBT_ORDEN", 'C', 1, 0}});
    writeFile("Notas.ind", QByteArray("previous"));
    createTable("OTRAS", ESTRUCTURA("OTRAS"));
    createTable("MAEDI", ESTRUCTURAASOCIACION("MAEDI"));
    kit::ScriptedMessages msgs;
    msgs.expect("ERROR").containing("Error creando índice fichero Notas");
    REINDEXAR(nullptr);
    EXPECT_EQ(readFile("Notas.ind"), QByteArray("previous"));
    expectSound("MAEDI");
    EXPECT_FALSE(xbase::pathExists(indexFile("OTRAS")));
}

TEST_F(ReindexarTest, AnIndexLeftHalfWrittenByAFullDiskIsRebuiltAtTheNextStart)
{
    std::vector<Record> records;
    for (int i = 0; i < 3000; ++i) {
        const std::string code = "ZZAB" + std::to_string(100000 + i);
        records.push_back({{"IDENTIFIC", text(code.c_str())}, {"BOLO", text(("0724" + code).c_str())}});
    }
    tableWithIndex("GENEALO", ESTRUCTURAASOCIACION("GENEALO"), records);
    setModified(dataFile("GENEALO"), kLongAgo);

    // A rebuild on a disk that fills up after the index file's first bytes.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit full{2048, 2048};
        ::setrlimit(RLIMIT_FSIZE, &full);
        try {
            auto area = xbase::WorkArea::open(dataFile("GENEALO"), {false, true, "MakeIndice"});
            shell::buildIndexFile(*area, FILEDAT("GENEALO"));
        } catch (const std::exception&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 1) << "the full disk did not stop the rebuild";

    // Space again: the start-up check must not take what was left for a sound index.
    kit::ScriptedMessages msgs;
    REINDEXAR(nullptr, false, true);
    EXPECT_TRUE(msgs.records().empty());
    expectSound("GENEALO");
}

// An index an update left half written (the mark in its header, which a stopped program leaves)
// is rebuilt at the next start whatever its date; when another station has its table open the
// start says so, names the table, and goes on with the others.
TEST_F(ReindexarTest, AnIndexLeftHalfUpdatedIsRebuiltAtStartOrNamedWhenOthersUseItsTable)
{
    tableWithIndex("GENEALO", ESTRUCTURAASOCIACION("GENEALO"), {{{"IDENTIFIC", text("ZZAB000001")}}});
    tableWithIndex("OTRAS", ESTRUCTURA("OTRAS"), {});
    dateIndexesLongAgo({"OTRAS"});
    const QString indice = QString::fromStdString(indexFile("GENEALO"));
    QByteArray index = readFile(indice);
    index.replace(24, 4, "UPD!");
    writeFile(indice, index);
    ASSERT_TRUE(xbase::CdxFile::needsRebuild(indexFile("GENEALO")));
    // The dates are not looked at: OTRAS stays as it is.
    ASSERT_TRUE(kit::IniFile::write(QDir::current().filePath("Velmor.ini"), "General", "NoReindex", "1"));
    {
        HeldTable other(dataFile("GENEALO"));
        ASSERT_TRUE(other.held());
        kit::ScriptedMessages msgs;
        msgs.expectError("El índice de Genealogías quedó a medio actualizar y no se puede reconstruir mientras otros "
                         "usuarios usan la tabla");
        REINDEXAR(nullptr, false, true);
        msgs.verify();
        EXPECT_TRUE(xbase::CdxFile::needsRebuild(indexFile("GENEALO")));
    }
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "El índice de Genealogías quedó a medio actualizar: se reconstruye a partir de la tabla");
    REINDEXAR(nullptr, false, true);
    msgs.verify();
    EXPECT_FALSE(xbase::CdxFile::needsRebuild(indexFile("GENEALO")));
    expectSound("GENEALO");
    EXPECT_FALSE(rebuilt("OTRAS"));
}

// A table cut short by a copy that did not end, within its header or after half its records
// (the header still counting them all): start-up names it, whether or not its index looks stale,
// so that the user can tell it from a table in use; its index is left as it is, and the tables
// after it are still checked.
TEST_F(ReindexarTest, ADamagedTableIsNamedAtStartAndTheOthersAreStillChecked)
{
    struct Case {
        const char* what;
        bool halfItsRecords; // else four bytes
        bool indexStale;
        const char* reason;
    };
    const Case cases[] = {
        {"four bytes", false, true, "El fichero Genealo.dat está dañado: "},
        {"four bytes, the index as the whole table left it", false, false, "El fichero Genealo.dat está dañado: "},
        {"half its records", true, true, "El fichero Genealo.dat está incompleto"},
        {"half its records, the index as the whole table left it", true, false, "El fichero Genealo.dat está incompleto"},
    };
    std::vector<Record> ewes;
    for (int i = 1; i <= 10; ++i) ewes.push_back({{"IDENTIFIC", text(QStringLiteral("ZZAB%1").arg(i, 6, 10, QLatin1Char('0')).toLatin1().constData())}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* key : {"GENEALO", "OTRAS"}) {
            QFile::remove(QString::fromStdString(dataFile(key)));
            QFile::remove(QString::fromStdString(indexFile(key)));
        }
        tableWithIndex("GENEALO", ESTRUCTURAASOCIACION("GENEALO"), ewes);
        tableWithIndex("OTRAS", ESTRUCTURA("OTRAS"), {});
        QFile file(QString::fromStdString(dataFile("GENEALO")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray head = file.read(12);
        const qint64 header = uchar(head[8]) | uchar(head[9]) << 8, record = uchar(head[10]) | uchar(head[11]) << 8;
        ASSERT_TRUE(file.resize(c.halfItsRecords ? header + 5 * record : 4));
        file.close();
        dateIndexesLongAgo({"GENEALO", "OTRAS"});
        if (!c.indexStale) setModified(dataFile("GENEALO"), kLongAgo - 100);

        kit::ScriptedMessages msgs;
        msgs.expect("ERROR").containing("Error abriendo Genealogías");
        REINDEXAR(nullptr, false, true);
        msgs.verify();
        const QStringList errors = msgs.texts("ERROR");
        ASSERT_EQ(errors.size(), 1) << errors.join("\n").toStdString();
        const QStringList lines = errors[0].split(u'\n');
        ASSERT_EQ(lines.size(), 3) << errors[0].toStdString();
        EXPECT_EQ(lines[0], "Error abriendo Genealogías");
        EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8(c.reason))) << lines[1].toStdString();
        EXPECT_EQ(lines[2], "Se trae de nuevo con Varios > Importar datos > Datos de Zolta.");
        EXPECT_FALSE(rebuilt("GENEALO"));
        // The non-registered ewes come after it in the list.
        EXPECT_TRUE(rebuilt("OTRAS"));
    }
}

} // namespace
