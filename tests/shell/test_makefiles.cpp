// Creation and upgrade of the program's tables, emptying of the official registers and the
// start-up structure check.

#include "shell/MakeFiles.h"

#include "datafiles_fixture.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Estructura.h"
#include "shell/FrmMain.h"
#include "shell/Main.h"
#include "../kit/file_size_limit.h"
#include "../kit/refused_renames.h"

#include <QDir>
#include <QRegularExpression>

#include <set>


namespace {

using namespace datafiles;

class MakeFilesTest : public DataFilesTest {
protected:
    // Catalog structure for a key as structure() prints it, with names upper-cased by upperAscii
    // so they compare with the stored names.
    static std::string expectedStructure(const std::string& key)
    {
        auto fields = shell::fieldDefs(ESTRUCTURA(key));
        for (auto& f : fields) f.name = shell::upperAscii(f.name);
        return structureText(fields);
    }

    // Records of a table, each as its fields' stored text joined by "|".
    static std::vector<std::string> rows(const std::string& path)
    {
        std::vector<std::string> out;
        auto area = xbase::WorkArea::open(xbase::resolvePath(path), {true, true, ""});
        for (area->goTop(); !area->eof(); area->skip()) {
            std::string row;
            for (int f = 0; f < int(area->fields().size()); ++f) {
                if (f) row += '|';
                // rawField gives the stored text with its padding, so each field's width shows in
                // the row strings; for example, a blank C1 field appears as one space.
                row += area->table().rawField(area->recordData(), f);
            }
            out.push_back(row);
        }
        return out;
    }

    static void addRecord(const std::string& path, const Record& record)
    {
        auto area = xbase::WorkArea::open(xbase::resolvePath(path), {false, false, ""});
        ASSERT_TRUE(area->append());
        for (const auto& [name, value] : record) area->put(name, value);
        area->commit();
        // Closing releases the table before the code under test opens it.
        area->close();
    }

    // Sorted names of the files in the test folder, used to compare the folder before and after a
    // run.
    QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

    void clearFolder() const
    {
        // Empties the folder, so each case of a table-driven test starts with no tables, BAK
        // copies or leftovers.
        for (const QString& f : files()) QFile::remove(path(f));
    }

    // Where MAKEFILES keeps a replaced table: the data file's name with the extension .BAK.
    static std::string bak(const char* key) { return xbase::replaceExtension(dataFile(key), ".BAK"); }
};

TEST_F(MakeFilesTest, AnEmptyFolderGetsEveryTableWithASoundIndex)
{
    kit::ScriptedMessages msgs;
    ShownWindows windows;
    // On an empty folder, MAKEFILES creates every catalog table and shows its progress window
    // exactly once.
    MAKEFILES();
    EXPECT_TRUE(msgs.records().empty());
    ASSERT_EQ(windows.count("TFrmMakeFiles"), 1);
    EXPECT_EQ(windows.shown[0].title, QStringLiteral("Actualizando ficheros"));
    EXPECT_EQ(windows.shown[0].size, QSize(450, 105));

    const auto keys = ARRAYESTRUCTURAS();
    // ARRAYESTRUCTURAS lists 15 keys, and each table must now exist with the catalog's fields and
    // index tags.
    ASSERT_EQ(keys.size(), 15u);
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(xbase::pathExists(dataFile(key.c_str())));
        EXPECT_EQ(structure(dataFile(key.c_str())), expectedStructure(key));
        std::vector<std::string> faults;
        EXPECT_EQ(indexTags(key.c_str(), &faults), catalogTags(key.c_str()));
        // The streamed message is built only when the check fails, which is when faults has at
        // least one entry, so front() is never called on an empty vector.
        EXPECT_TRUE(faults.empty()) << faults.front();
        // A new table has no previous version to keep.
        EXPECT_FALSE(xbase::pathExists(bak(key.c_str())));
    }
    // New files take the catalog's spelling.
    EXPECT_TRUE(files().contains(QStringLiteral("Cubricio.dat")));
    EXPECT_TRUE(files().contains(QStringLiteral("Cubricio.Ind")));
    // A run's temporary table is gone once the run ends.
    EXPECT_FALSE(xbase::pathExists("MakeFile.tmp"));
    // And the empty notes store with its index, the same as the catalog's NOTAS entry.
    ASSERT_TRUE(files().contains(QStringLiteral("Notas.dat")));
    std::vector<std::string> faults;
    EXPECT_EQ(indexTags("NOTAS", &faults), catalogTags("NOTAS"));
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(MakeFilesTest, AnOutdatedTableKeepsItsDataAndItsOwnFieldsAndItsOldFileAsBak)
{
    // An ear tag of the old width, a field the catalog does not know, a code wider than the
    // catalog's, and most catalog fields missing.
    const std::vector<xbase::FieldDef> old = {
        {"IDENTIFIC", 'C', 12, 0}, {"CODSANA", 'C', 8, 0}, {"NOTA", 'C', 5, 0}, {"SEXO", 'C', 1, 0}};
    createFile(dataFile("OTRAS"), old,
               {{{"IDENTIFIC", text("ZZAB00000123")}, {"CODSANA", text("ES123456")}, {"NOTA", text("roja")},
                 {"SEXO", text("H")}},
                {{"IDENTIFIC", text("ZZAB000002")}, {"CODSANA", text("ES654321")}}});
    kit::ScriptedMessages msgs;
    MAKEFILES();
    EXPECT_TRUE(msgs.records().empty());

    // The old fields keep their order, and their own width where wider, as with IDENTIFIC at 12.
    // CODSANA grows from 8 to the catalog's 14, NOTA stays although the catalog does not know it,
    // and the missing catalog fields follow at the end.
    EXPECT_EQ(structure(dataFile("OTRAS")),
              "IDENTIFIC C12.0, CODSANA C14.0, NOTA C5.0, SEXO C1.0, NACIMIENTO D8.0, TIPO_NAC C1.0, "
              "MOTIVODESC C1.0, MAEDI C1.0, GENOTIPO C7.0, BOLO C16.0, BOLO2 C16.0, FECHABAJA D8.0");
    // Blank text for the eight appended fields, D8, C1, C1, C1, C7, C16, C16 and D8, each after a
    // "|".
    const std::string blanks = "|        | | | |       |                |                |        ";
    // Values carry over padded to their new widths, so ES123456 gets six spaces to fill 14; the
    // second record's NOTA and SEXO stay blank.
    EXPECT_EQ(rows(dataFile("OTRAS")), (std::vector<std::string>{"ZZAB00000123|ES123456      |roja |H" + blanks,
                                                                 "ZZAB000002  |ES654321      |     | " + blanks}));
    std::vector<std::string> faults;
    EXPECT_EQ(indexTags("OTRAS", &faults), catalogTags("OTRAS"));
    EXPECT_TRUE(faults.empty()) << faults.front();

    ASSERT_TRUE(xbase::pathExists(bak("OTRAS")));
    // The BAK keeps the layout from before the upgrade, with both records.
    EXPECT_EQ(structure(bak("OTRAS")), structureText(old));
    EXPECT_EQ(rows(bak("OTRAS")).size(), 2u);

    // A second run finds nothing to do: no file is written again, no index rebuilt.
    const QStringList before = files();
    // Every file's time is set to a fixed value that any write would change, so unchanged times
    // prove the second run wrote nothing.
    for (const QString& f : before) setModified(f.toStdString(), 1'000'000'000);
    MAKEFILES();
    EXPECT_TRUE(msgs.records().empty());
    EXPECT_EQ(files(), before);
    for (const QString& f : before) EXPECT_EQ(modified(f.toStdString()).tv_sec, 1'000'000'000) << f.toStdString();
}

TEST_F(MakeFilesTest, ARunStoppedBetweenTheRenamesIsRecoveredFromTheBakCopy)
{
    const std::vector<xbase::FieldDef> old = {{"IDENTIFIC", 'C', 10, 0}, {"CODSANA", 'C', 8, 0}};
    struct Case {
        const char* what;
        bool temporaryLeft;
        const char* marker; // the table the run was replacing; nullptr: no marker
        std::vector<std::string> records;
    };
    // Only the first case has both a temporary table and a marker naming this table. Its marker
    // spells the name in other case and still counts, so the records come back from the BAK copy;
    // in the other cases the table starts empty.
    const Case cases[] = {
        // The old table was renamed to BAK and the new one not yet into its place.
        {"stopped between the renames", true, "otras.DAT", {"ZZAB000001", "ZZAB000002"}},
        // No trace of a run: the table was removed on purpose and starts empty.
        {"table removed on purpose", false, nullptr, {}},
        // A run stopped on another table says nothing about this one.
        {"marker of another table", true, "Genealo.dat", {}},
        {"temporary file without marker", true, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        createFile("Otras.BAK", old,
                   {{{"IDENTIFIC", text("ZZAB000001")}, {"CODSANA", text("ES000001")}},
                    {{"IDENTIFIC", text("ZZAB000002")}, {"CODSANA", text("ES000002")}}});
        // The temporary table has the catalog's layout but no records.
        if (c.temporaryLeft) createFile("MakeFile.tmp", shell::fieldDefs(ESTRUCTURA("OTRAS")));
        if (c.marker) writeFile("MakeFile.nom", c.marker);
        kit::ScriptedMessages msgs;
        MAKEFILES();
        EXPECT_TRUE(msgs.records().empty());
        // Leftover files are checked only in the recovered case.
        if (!c.records.empty()) {
            EXPECT_FALSE(xbase::pathExists("MakeFile.tmp"));
            EXPECT_FALSE(xbase::pathExists("MakeFile.nom"));
        }

        std::vector<std::string> codes;
        auto area = xbase::WorkArea::open(dataFile("OTRAS"), {true, true, ""});
        for (area->goTop(); !area->eof(); area->skip()) codes.push_back(area->getString("IDENTIFIC"));
        EXPECT_EQ(codes, c.records);
        // Whether recovered or started empty, the table ends with the catalog's 14-wide CODSANA.
        EXPECT_EQ(area->table().field(area->fieldIndex("CODSANA")).width, 14);
        // The BAK copy holds the old table either way.
        EXPECT_EQ(structure(bak("OTRAS")), structureText(old));
        EXPECT_EQ(rows(bak("OTRAS")).size(), 2u);
    }
}

TEST_F(MakeFilesTest, EmptiedRegistersStayEmptyBesideAStrayTemporaryFile)
{
    MAKEFILES();
    const char* key = "LIBROALIMENTACION";
    // One record in the register, so emptying it is visible.
    addRecord(dataFile(key), {{"HOJA", number(7)}});
    // An old copy of the register and a temporary file some earlier run left behind.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(dataFile(key)), QString::fromStdString(bak(key))));
    // A temporary table with no marker, like the case above that is not recovered.
    createFile("MakeFile.tmp", shell::fieldDefs(ESTRUCTURA(key)));

    shell::resetStartupActions();
    auto& act = shell::startupActions();
    // The other start-up steps are switched off, so the run shows only what /L does to the
    // registers.
    act.makeIni = nullptr;
    act.reindexar = nullptr;
    act.testEstrDatos = nullptr;
    kit::ScriptedMessages msgs;
    auto main = shell::startUp({QStringLiteral("/L")});
    ASSERT_TRUE(main);
    // The register is emptied, and the stray temporary table does not lead start-up to restore it
    // from the one-record BAK.
    EXPECT_TRUE(rows(dataFile(key)).empty());
    EXPECT_EQ(rows(bak(key)).size(), 1u);
    // The main window goes first, then the default start-up steps are restored so later tests run
    // with them.
    main.reset();
    shell::resetStartupActions();
}

TEST_F(MakeFilesTest, AnUpgradeLeavesNoMarkerBehind)
{
    // An old layout with no records still goes through the BAK, temporary and marker steps of an
    // upgrade.
    createFile(dataFile("OTRAS"), {{"IDENTIFIC", 'C', 10, 0}, {"CODSANA", 'C', 8, 0}}, {});
    kit::ScriptedMessages msgs;
    MAKEFILES();
    EXPECT_EQ(structure(bak("OTRAS")), structureText({{"IDENTIFIC", 'C', 10, 0}, {"CODSANA", 'C', 8, 0}}));
    EXPECT_FALSE(xbase::pathExists("MakeFile.tmp"));
    EXPECT_FALSE(xbase::pathExists("MakeFile.nom"));
}

TEST_F(MakeFilesTest, ATableAnotherProgramHoldsStopsTheRunThere)
{
    // A full run first, so afterwards only the two removed tables are missing.
    MAKEFILES();
    // IdentNot is checked before the coverings, Voltras after them.
    for (const char* key : {"ANOTAR", "VOLTRAS"}) QFile::remove(QString::fromStdString(dataFile(key)));
    // CUB gets a record, so a wrongful rebuild would show up as a lost row.
    addRecord(dataFile("CUB"), {{"MADRE", text("ZZAB000001")}});
    // HeldTable keeps CUB open, as another program would, for as long as it lives.
    HeldTable other(dataFile("CUB"));
    ASSERT_TRUE(other.held());

    kit::ScriptedMessages msgs;
    msgs.expectError("Error abriendo Cubriciones\nEl fichero Cubricio.dat está en uso por otro usuario");
    MAKEFILES();
    // The run created ANOTAR before reaching CUB and stopped there: VOLTRAS was not created, and
    // CUB kept its record with no BAK written.
    EXPECT_TRUE(xbase::pathExists(dataFile("ANOTAR")));
    EXPECT_FALSE(xbase::pathExists(dataFile("VOLTRAS")));
    EXPECT_EQ(rows(dataFile("CUB")).size(), 1u);
    EXPECT_FALSE(xbase::pathExists(bak("CUB")));
}

TEST_F(MakeFilesTest, EmptyingTheRegistersRecreatesThemAndNothingElse)
{
    MAKEFILES();
    for (const std::string& key : ARRAYLIBROS()) addRecord(dataFile(key.c_str()), {{"HOJA", number(1)}});
    addRecord(dataFile("CUB"), {{"MADRE", text("ZZAB000001")}});

    kit::ScriptedMessages msgs;
    VACIALIBROS();
    EXPECT_TRUE(msgs.records().empty());
    for (const std::string& key : ARRAYLIBROS()) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(rows(dataFile(key.c_str())).empty());
        std::vector<std::string> faults;
        EXPECT_EQ(indexTags(key.c_str(), &faults), catalogTags(key.c_str()));
        EXPECT_TRUE(faults.empty()) << faults.front();
    }
    // CUB is not a register, so its record survives the emptying.
    EXPECT_EQ(rows(dataFile("CUB")).size(), 1u);

    // With one register held by another program, none is touched.
    addRecord(dataFile("LIBROALIMENTACION"), {{"HOJA", number(2)}});
    // Holding one register stops the run before any register is emptied, so LIBROALIMENTACION
    // keeps the record just added.
    HeldTable other(dataFile("LIBROENTREGAS"));
    ASSERT_TRUE(other.held());
    msgs.expectError("Error abriendo Libro entregas de leche\nEl fichero LibroEntregas.dat está en uso por otro usuario");
    VACIALIBROS();
    EXPECT_EQ(rows(dataFile("LIBROALIMENTACION")).size(), 1u);
}

TEST_F(MakeFilesTest, TheStartUpCheckUpgradesOnlyAnEarTagThatIsNot14Wide)
{
    struct Case {
        const char* what;
        int codSanaWidth; // 0: no table
        bool upgraded;
    };
    // Only an existing OTRAS whose CODSANA is not 14 wide leads to a full MAKEFILES run; the
    // progress window and a newly created CUB are the signs of that run.
    const Case cases[] = {
        {"no table of non-registered ewes", 0, false},
        {"ear tag already 14 wide", 14, false},
        {"ear tag 8 wide", 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        if (c.codSanaWidth)
            createFile(dataFile("OTRAS"), {{"IDENTIFIC", 'C', 10, 0}, {"CODSANA", 'C', c.codSanaWidth, 0}});
        kit::ScriptedMessages msgs;
        ShownWindows windows;
        TESTESTRDATOS();
        EXPECT_EQ(windows.count("TFrmMakeFiles"), c.upgraded ? 1 : 0);
        // CUB can exist only if MAKEFILES ran, since the folder was cleared.
        EXPECT_EQ(xbase::pathExists(dataFile("CUB")), c.upgraded);
        if (c.codSanaWidth) {
            auto table = xbase::DbfTable::open(dataFile("OTRAS"), {true, true});
            EXPECT_EQ(table->field(table->fieldIndex("CODSANA")).width, c.upgraded ? 14 : c.codSanaWidth);
        }
    }
}

TEST_F(MakeFilesTest, ATableLeftHalfCreatedByAFullDiskIsCreatedAgainByTheNextRun)
{
    MAKEFILES();
    // Removing RCONTROL and its index makes it the one table the next run creates.
    QFile::remove(QString::fromStdString(dataFile("RCONTROL")));
    QFile::remove(QString::fromStdString(indexFile("RCONTROL")));
    {
        // The disk fills up before the milk-recording table's header is whole.
        kit::ScriptedMessages msgs;
        msgs.expect("ERROR").containing("Error creando Controles");
        // While in scope, FileSizeLimit caps file size at 1024 bytes, and the run reports "Error
        // creando Controles".
        FileSizeLimit full(1024);
        MAKEFILES();
    }
    kit::ScriptedMessages msgs;
    // The next run builds the half-written table again, with the catalog's fields and tags and no
    // message.
    MAKEFILES();
    EXPECT_TRUE(msgs.records().empty());
    EXPECT_EQ(structure(dataFile("RCONTROL")), expectedStructure("RCONTROL"));
    std::vector<std::string> faults;
    EXPECT_EQ(indexTags("RCONTROL", &faults), catalogTags("RCONTROL"));
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(MakeFilesTest, AnUpgradeStoppedByAFullDiskLeavesTheOldTableAsItWas)
{
    const std::vector<xbase::FieldDef> old = {{"IDENTIFIC", 'C', 10, 0}, {"CODSANA", 'C', 8, 0}};
    std::vector<Record> records;
    // 400 records with codes ZZAB100000 to ZZAB100399, ten characters each, fitting IDENTIFIC.
    for (int i = 0; i < 400; ++i) {
        const std::string code = "ZZAB" + std::to_string(100000 + i);
        records.push_back({{"IDENTIFIC", text(code.c_str())}, {"CODSANA", text("ES123456")}});
    }
    createFile(dataFile("OTRAS"), old, records);
    // An older BAK with one record, which a failed run must leave as it is.
    createFile("Otras.BAK", old, {records.front()});
    const std::vector<std::string> before = rows(dataFile("OTRAS"));
    {
        // Room for the old table's size, not for the wider copy.
        kit::ScriptedMessages msgs;
        msgs.expect("ERROR").containing("Error actualizando Ovejas no inscritas");
        // Each old record holds 10 + 8 = 18 bytes of fields, about 7,200 for 400. With CODSANA at
        // 14, the two fields alone take 24 bytes a record, 9,600 for 400, so the wider copy cannot
        // fit.
        FileSizeLimit full(10'000);
        MAKEFILES();
    }
    // The failed upgrade leaves OTRAS, its records and the older BAK as they were, and removes its
    // temporary table.
    EXPECT_EQ(structure(dataFile("OTRAS")), structureText(old));
    EXPECT_EQ(rows(dataFile("OTRAS")), before);
    EXPECT_EQ(rows(bak("OTRAS")).size(), 1u);
    EXPECT_FALSE(xbase::pathExists("MakeFile.tmp"));

    // With room again the upgrade goes through and keeps every record.
    kit::ScriptedMessages msgs;
    MAKEFILES();
    EXPECT_TRUE(msgs.records().empty());
    const std::vector<std::string> after = rows(dataFile("OTRAS"));
    ASSERT_EQ(after.size(), before.size());
    // The first 25 characters are IDENTIFIC (10), the "|" and CODSANA, now 14 wide.
    EXPECT_EQ(after[399].substr(0, 25), "ZZAB100399|ES123456      ");
    // A successful upgrade replaces the older BAK with the table as it was before.
    EXPECT_EQ(rows(bak("OTRAS")), before);
}

TEST_F(MakeFilesTest, AnUpgradedTableKeepsTheTextsOfItsOwnMemoField)
{
    const std::vector<xbase::FieldDef> old = {
        {"IDENTIFIC", 'C', 10, 0}, {"CODSANA", 'C', 8, 0}, {"NOTAS", 'M', 10, 0}};
    createFile(dataFile("OTRAS"), old,
               {{{"IDENTIFIC", text("ZZAB000001")}}, {{"IDENTIFIC", text("ZZAB000002")}}});
    {
        // Texts written in another order than the records', and one rewritten longer: the
        // memo file's blocks do not follow the records.
        auto area = xbase::WorkArea::open(dataFile("OTRAS"), {false, false, ""});
        const int notas = area->fieldIndex("NOTAS");
        area->goTo(2);
        area->putMemo(notas, "cojea de la pata izquierda");
        area->commit();
        area->goTo(1);
        area->putMemo(notas, "corta");
        area->commit();
        area->putMemo(notas, std::string(600, 'x'));
        area->commit();
    }
    kit::ScriptedMessages msgs;
    MAKEFILES();
    EXPECT_TRUE(msgs.records().empty());

    std::vector<std::string> texts;
    auto area = xbase::WorkArea::open(dataFile("OTRAS"), {true, true, ""});
    EXPECT_EQ(area->table().field(area->fieldIndex("CODSANA")).width, 14);
    for (area->goTop(); !area->eof(); area->skip()) texts.push_back(area->getMemo(area->fieldIndex("NOTAS")));
    // Each record still reads its own text, in record order, so the texts were carried per record
    // and not in block order.
    EXPECT_EQ(texts, (std::vector<std::string>{std::string(600, 'x'), "cojea de la pata izquierda"}));
    EXPECT_FALSE(xbase::pathExists("MakeFile.tmp"));
    // Neither the temporary table nor a MakeFile.fpt is left behind.
    EXPECT_FALSE(xbase::pathExists("MakeFile.fpt"));
}

// An upgraded table and its memo file are put in place by the program's whole-file writer,
// together: a rename refused leaves the old table with its texts, and an old table that could
// not be put back is said to be kept, with where.
TEST_F(MakeFilesTest, AnUpgradedTableIsPutInPlaceByTheWholeFileWriter)
{
    const std::vector<xbase::FieldDef> old = {{"IDENTIFIC", 'C', 10, 0}, {"CODSANA", 'C', 8, 0}, {"NOTAS", 'M', 10, 0}};
    struct Case {
        const char* what;
        std::set<int> refused; // the table's rename, the memo's, then putting the table back
        bool upgraded;
        bool oldKept;          // the old table left under a second name
        int renames;           // tried
    };
    // Renames are counted in order: the table's, the memo's, then putting the table back. Refusing
    // the first stops at once. Refusing the second takes a third rename to undo the first.
    // Refusing the third as well leaves the old table under a second name.
    const Case cases[] = {
        {"both put in place", {}, true, false, 2},
        {"the table refused", {1}, false, false, 1},
        {"the memo refused, the table put back", {2}, false, false, 3},
        {"the memo refused and the table not put back", {2, 3}, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFolder();
        createFile(dataFile("OTRAS"), old, {{{"IDENTIFIC", text("ZZAB000001")}}});
        {
            auto area = xbase::WorkArea::open(dataFile("OTRAS"), {false, false, ""});
            area->goTo(1);
            area->putMemo(area->fieldIndex("NOTAS"), "cojea de la pata izquierda");
            area->commit();
        }
        // The old table's bytes, compared later with a copy left under a second name.
        const QByteArray before = readFile(QStringLiteral("Otras.dat"));
        kit::ScriptedMessages msgs;
        if (!c.upgraded) msgs.expect("ERROR").containing("Error actualizando Ovejas no inscritas");
        {
            RefusedRenames renames(c.refused, {QStringLiteral("Otras.dat"), QStringLiteral("Otras.fpt")});
            MAKEFILES();
            EXPECT_EQ(RefusedRenames::tried(), c.renames);
        }
        // Checks that the expected error was shown before the folder is inspected.
        msgs.verify();
        const QStringList shown = QDir(dir_.path()).entryList(QDir::Files);
        // A second name is the table's or memo's file name with more text after a further dot;
        // none may remain unless the old table could not be put back.
        const QStringList left = shown.filter(QRegularExpression(QStringLiteral("^Otras\\.(dat|fpt)\\..")));
        if (c.oldKept) {
            // The old table under the second name the message gives.
            ASSERT_EQ(left.size(), 1) << shown.join(", ").toStdString();
            EXPECT_TRUE(msgs.texts("ERROR").value(0).contains(QStringLiteral("queda guardado como ") + left.first()))
                << msgs.texts("ERROR").value(0).toStdString();
            EXPECT_EQ(readFile(left.first()), before);
            continue;
        }
        EXPECT_EQ(left, QStringList()) << "left beside the table";
        auto area = xbase::WorkArea::open(dataFile("OTRAS"), {true, true, ""});
        // The refused cases keep the old 8-wide CODSANA and the upgrade has 14; in both, the memo
        // text stays readable.
        EXPECT_EQ(area->table().field(area->fieldIndex("CODSANA")).width, c.upgraded ? 14 : 8);
        area->goTo(1);
        EXPECT_EQ(area->getMemo(area->fieldIndex("NOTAS")), "cojea de la pata izquierda");
    }
}

TEST_F(MakeFilesTest, StartingOnAnOldTableOfNonRegisteredEwesUpgradesItBeforeTheIndexCheck)
{
    createFile(dataFile("OTRAS"), {{"IDENTIFIC", 'C', 10, 0}, {"CODSANA", 'C', 8, 0}},
               {{{"IDENTIFIC", text("ZZAB000001")}, {"CODSANA", text("ES000001")}}});
    shell::resetStartupActions();
    kit::ScriptedMessages msgs;
    ShownWindows windows;
    // With the default start-up steps, the structure check upgrades OTRAS before the index check,
    // so the tags match the catalog and no message is shown.
    auto main = shell::startUp({});
    ASSERT_TRUE(main);
    EXPECT_TRUE(msgs.records().empty());
    EXPECT_EQ(windows.count("TFrmMakeFiles"), 1);
    // The first 25 characters: the ID, the "|" and the old code, now padded to 14.
    EXPECT_EQ(rows(dataFile("OTRAS")).front().substr(0, 25), "ZZAB000001|ES000001      ");
    std::vector<std::string> faults;
    EXPECT_EQ(indexTags("OTRAS", &faults), catalogTags("OTRAS"));
    EXPECT_TRUE(faults.empty()) << faults.front();
    // Start-up goes on to show the main window after the upgrade.
    EXPECT_TRUE(main->isVisible());
    main.reset();
    shell::resetStartupActions();
}

} // namespace
