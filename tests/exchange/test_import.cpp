// The association's package applied to the farm: the tables it replaces, the records it merges,
// the farm identity and settings it brings, the check of the genealogies' date, and the device
// import screen reached from the main window's menu.

#include "common/ZipUtil.h"
#include "exchange/FrmVarImpZolta.h"
#include "exchange/UpdateDatosGan.h"
#include "kit/AppData.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Areas.h"
#include "shell/ShellUtils.h"
#include "shell/VarBackup.h"
#include "../kit/file_size_limit.h"
#include "../xbase/failing_write.h"

#include "exchange_fixture.h"

#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>

#include <optional>

namespace exchange_test {
namespace {

// Helpers over the shared exchange fixture: a package genealogies table, the drive import, and a
// cleanup of files left by earlier cases.
class ImportTest : public ExchangeTest {
protected:
    // A package's genealogies: a new file, so the import counts as having brought them.
    static void genealo() { driveTable("Genealo.dat", "GENEALO", {{{"Identific", text("G1")}}}); }
    // Imports ZOLTADAT.ZIP from the backup drive folder and returns whether the update succeeded.
    static bool importDrive() { return UPDATEDATOSGAN(shell::unidadBackupFolder(), "ZOLTADAT.ZIP"); }
    // Files that do not exist are skipped, so the same list can be passed on every case.
    static void clean(const QStringList& files)
    {
        for (const QString& f : files)
            if (exists(f)) QFile::remove(kit::localPath(f));
    }
};

// With DelProd "0", a package row for the same ewe and lambing date overwrites the farm's: X on 1
// March 2023 goes from 100 to 150. Farm rows with no match (Y) stay, and new pairs (X on 5
// February 2024) are appended. With "1", the package's table replaces the farm's, and the old rows
// go to Produc.seg. With no Produc.dat in the package, the farm's rows stay as they were.
TEST_F(ImportTest, ProductionIsMergedByEweAndLambingDateOrReplacedAsDelProdSays)
{
    struct Case {
        const char* delProd;
        bool packaged;
        QStringList want;
        // An empty list means no Produc.seg may exist.
        QStringList kept;  // Produc.seg
    };
    const std::vector<Case> cases{
        {"0", true, {"X|20230301|150", "Y|20230101|70", "X|20240205|80"}, {}},
        {"1", true, {"X|20230301|150", "X|20240205|80"}, {"X|20230301|100", "Y|20230101|70"}},
        {"0", false, {"X|20230301|100", "Y|20230101|70"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("DelProd ") + c.delProd + (c.packaged ? " with" : " without") + " Produc.dat");
        // Every file a case can leave is removed first, so one case's result cannot feed the next.
        clean({"Produc.dat", "Produc.seg", "Produc.ind", "genealo.dat", "unidad/Produc.dat"});
        setting("DelProd", c.delProd);
        farmTable("PRODUC", {{{"Ident", text("X")}, {"Fech_Parto", date(2023, 3, 1)}, {"Lact_Real", number(100)}},
                             {{"Ident", text("Y")}, {"Fech_Parto", date(2023, 1, 1)}, {"Lact_Real", number(70)}}});
        // Without genealogies in the package the import fails, as the genealogies date test shows,
        // so every case supplies them.
        genealo();
        if (c.packaged)
            driveTable("Produc.dat", "PRODUC",
                       {{{"Ident", text("X")}, {"Fech_Parto", date(2023, 3, 1)}, {"Lact_Real", number(150)}},
                        {{"Ident", text("X")}, {"Fech_Parto", date(2024, 2, 5)}, {"Lact_Real", number(80)}}});
        kit::ScriptedMessages msgs;
        EXPECT_TRUE(importDrive());
        const std::vector<const char*> fields{"Ident", "Fech_Parto", "Lact_Real"};
        EXPECT_EQ(rows("Produc.dat", fields), c.want);
        if (c.kept.isEmpty()) EXPECT_FALSE(exists("Produc.seg"));
        else EXPECT_EQ(rows("Produc.seg", fields), c.kept);
    }
}

// Production left extracted in the temporary zip folder by an earlier run must not be used when
// the archive has no Produc.dat. Otherwise, with DelProd "1", the farm's X row would be replaced
// by V.
TEST_F(ImportTest, AMemberTheArchiveLacksIsNotTakenFromWhatAnEarlierRunLeftBehind)
{
    setting("DelProd", "1");
    farmTable("PRODUC", {{{"Ident", text("X")}, {"Fech_Parto", date(2023, 3, 1)}, {"Lact_Real", number(100)}}});
    // An earlier import cut short left its extracted production behind.
    table(GETTMPZIP() + "Produc.dat", fieldsOf("PRODUC"),
          {{{"Ident", text("V")}, {"Fech_Parto", date(2020, 1, 1)}, {"Lact_Real", number(1)}}});
    genealo();
    // The archive holds only the genealogies.
    zipFiles("unidad/ZOLTADAT.ZIP", "unidad", {"Genealo.dat"});
    kit::ScriptedMessages msgs;
    EXPECT_TRUE(importDrive());
    EXPECT_EQ(rows("Produc.dat", {"Ident", "Fech_Parto", "Lact_Real"}), QStringList{"X|20230301|100"});
    EXPECT_FALSE(exists("Produc.seg"));
}

// With the ten-control structure, the package merges by ewe and lambing date, like production.
// With the older one-control structure, the package replaces the table, and the farm's rows move
// to RControl.seg. The new table then has FCTRL7, read here on both rows.
TEST_F(ImportTest, ControlsMergeIntoTheTenControlTableButReplaceTheOlderOne)
{
    setting("DelProd", "0");
    // The older structure has a single control: FCTRL1 and LITROS1.
    const std::vector<CampoDef> older{{"Identific", 'C', 10, 0}, {"FPARTO", 'D', 8, 0}, {"NCRIAS", 'N', 1, 0},
                                      {"FCTRL1", 'D', 8, 0},     {"LITROS1", 'N', 4, 0}};
    for (const bool tenControls : {true, false}) {
        SCOPED_TRACE(tenControls ? "ten controls" : "older structure");
        clean({"RControl.dat", "RControl.seg", "RControl.ind", "genealo.dat"});
        const std::vector<Record> farm{{{"Identific", text("X")}, {"FPARTO", date(2023, 3, 1)}, {"LITROS1", number(100)}},
                                       {{"Identific", text("W")}, {"FPARTO", date(2022, 1, 1)}, {"LITROS1", number(50)}}};
        table("RControl.dat", tenControls ? ESTRUCTURA("RCONTROL") : older, farm);
        genealo();
        driveTable("rcontrol.dat", "RCONTROL",
                   {{{"Identific", text("X")}, {"FPARTO", date(2023, 3, 1)}, {"LITROS1", number(200)}},
                    {{"Identific", text("Z")}, {"FPARTO", date(2024, 1, 1)}, {"LITROS1", number(300)}}});
        kit::ScriptedMessages msgs;
        EXPECT_TRUE(importDrive());
        const std::vector<const char*> fields{"Identific", "FPARTO", "LITROS1"};
        if (tenControls) {
            EXPECT_EQ(rows("RControl.dat", fields), (QStringList{"X|20230301|200", "W|20220101|50", "Z|20240101|300"}));
            EXPECT_FALSE(exists("RControl.seg"));
        } else {
            EXPECT_EQ(rows("RControl.dat", fields), (QStringList{"X|20230301|200", "Z|20240101|300"}));
            EXPECT_EQ(rows("RControl.seg", fields), (QStringList{"X|20230301|100", "W|20220101|50"}));
            EXPECT_EQ(rows("RControl.dat", {"FCTRL7"}).size(), 2) << "the new structure came in";
        }
    }
}

// In the farmer's mode, a package covering is added only when its ewe and date are new. P9 on M1
// on 1 October matches the farm's record, so the farm's P1 stays; M2, and M1 on 2 October, are
// appended in package order. In association mode nothing is added.
TEST_F(ImportTest, CoveringsAreAddedForNewEweAndDateOnlyOnAFarm)
{
    for (const bool associationMode : {false, true}) {
        SCOPED_TRACE(associationMode ? "association mode" : "farmer's mode");
        association(associationMode);
        clean({"Cubricio.dat", "Cubricio.ind", "genealo.dat"});
        farmTable("CUB", {{{"Padre", text("P1")}, {"Madre", text("M1")}, {"Fecha", date(2023, 10, 1)}, {"Tipo", text("M")}}});
        genealo();
        driveTable("cubricio.dat", "CUB",
                   {{{"Padre", text("P9")}, {"Madre", text("M1")}, {"Fecha", date(2023, 10, 1)}, {"Tipo", text("I")}},
                    {{"Padre", text("P9")}, {"Madre", text("M2")}, {"Fecha", date(2023, 10, 5)}, {"Tipo", text("I")}},
                    {{"Padre", text("P9")}, {"Madre", text("M1")}, {"Fecha", date(2023, 10, 2)}, {"Tipo", text("I")}}});
        kit::ScriptedMessages msgs;
        EXPECT_TRUE(importDrive());
        const QStringList own{"P1|M1|20231001|M"};
        const QStringList added{"P9|M2|20231005|I", "P9|M1|20231002|I"};
        EXPECT_EQ(rows("Cubricio.dat", {"Padre", "Madre", "Fecha", "Tipo"}), associationMode ? own : own + added);
    }
}

// A write that fails after a package record was appended to the farm's table: "Reintentar"
// writes that same record, and no second one is appended.
TEST_F(ImportTest, RetryingAFailedWriteAfterAnAppendKeepsOneRecord)
{
    setting("DelProd", "0");
    association(false);
    // The farm's tables are made larger than the package's genealogies, which the import copies
    // in before it merges, so that the drive can fill within them.
    std::vector<Record> produc, cub;
    QStringList producRows, cubRows;
    for (int i = 0; i < 12; ++i) {
        const std::string ewe = "X" + std::to_string(i);
        produc.push_back({{"Ident", text(ewe.c_str())}, {"Fech_Parto", date(2023, 3, 1)}, {"Lact_Real", number(100)}});
        producRows << QString::fromStdString(ewe) + "|20230301|100";
    }
    for (int i = 0; i < 40; ++i) {
        const std::string ewe = "M" + std::to_string(i);
        cub.push_back({{"Padre", text("P1")}, {"Madre", text(ewe.c_str())}, {"Fecha", date(2023, 10, 1)}, {"Tipo", text("M")}});
        cubRows << "P1|" + QString::fromStdString(ewe) + "|20231001|M";
    }
    const std::vector<Record> producNew{{{"Ident", text("Z")}, {"Fech_Parto", date(2024, 2, 5)}, {"Lact_Real", number(80)}}};
    const std::vector<Record> cubNew{{{"Padre", text("P9")}, {"Madre", text("M2")}, {"Fecha", date(2023, 10, 5)}, {"Tipo", text("I")}}};
    const std::vector<const char*> producFields{"Ident", "Fech_Parto", "Lact_Real"};
    const std::vector<const char*> cubFields{"Padre", "Madre", "Fecha", "Tipo"};
    struct Case {
        const char* key;
        const char* file;
        // The index's update mark refused, else the new record: a full drive cannot refuse the
        // mark alone, as it lies in the index's first bytes, below the genealogies written before
        // it; and an index page refused later leaves the index to be rebuilt, not to be retried.
        const char* markOf;
        // These are references to the vectors above, which outlive the cases.
        const std::vector<Record>& farm;
        const QStringList& farmRows;
        std::vector<Record> packaged;
        std::vector<const char*> shown;
        QString added;
    };
    const std::vector<Case> cases{
        {"PRODUC", "Produc.dat", nullptr, produc, producRows, producNew, producFields, "Z|20240205|80"},
        {"PRODUC", "Produc.dat", "Produc.ind", produc, producRows, producNew, producFields, "Z|20240205|80"},
        {"CUB", "Cubricio.dat", nullptr, cub, cubRows, cubNew, cubFields, "P9|M2|20231005|I"},
        {"CUB", "Cubricio.dat", "Cubricio.ind", cub, cubRows, cubNew, cubFields, "P9|M2|20231005|I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.markOf ? ", its index's update mark refused" : ", the drive full at its new record"));
        clean({"Produc.dat", "Produc.ind", "Cubricio.dat", "Cubricio.ind", "genealo.dat", "unidad/Produc.dat",
               "unidad/cubricio.dat"});
        farmTable(c.key, c.farm);
        {
            // Its index already there: the failing write is the merge's.
            auto area = xbase::WorkArea::open(shell::dataFilePath(FILEDAT(c.key)), {false, false, "INDICE"});
            ASSERT_TRUE(shell::buildIndexFile(*area, FILEDAT(c.key)));
        }
        genealo();
        driveTable(QString::fromLatin1(c.file).toLower(), c.key, c.packaged);
        kit::ScriptedMessages msgs;
        // The question names the file in upper case and is answered "retry". The handle is kept so
        // the full-drive case can lift the limit when the answer comes.
        auto& retry = msgs.expect("MSGREINTENTARCANCELAR").containing(QString::fromLatin1(c.file).toUpper()).answer(true);
        if (c.markOf) {
            // The write this fails is on the Case's update mark, and only while the import inside
            // this scope runs.
            FailingWrite once(c.markOf, 1, true);
            EXPECT_TRUE(importDrive());
        } else {
            // No byte of the new record fits (it goes over the end mark) until the user makes room
            // and answers.
            std::optional<FileSizeLimit> full;
            retry.onAnswer([&] { full.reset(); });
            // The limit sits one byte below the table's size, at the end mark. The new record
            // starts there, so none of it fits: for a 500-byte table the limit is 499, and the
            // record's first byte at offset 499 is refused. Lifting the limit on the answer lets
            // the retry succeed.
            full.emplace(rlim_t(QFileInfo(kit::localPath(c.file)).size() - 1));
            EXPECT_TRUE(importDrive());
        }
        // The retry question must have been asked exactly as scripted.
        msgs.verify();
        const QStringList got = rows(c.file, c.shown);
        // The farm's rows come first and unchanged; std::min keeps first() in range if rows were
        // lost.
        EXPECT_EQ(got.first(std::min(got.size(), c.farmRows.size())), c.farmRows);
        // Exactly one package row follows, so the retry rewrote the record instead of appending a
        // second copy.
        EXPECT_EQ(got.mid(c.farmRows.size()), QStringList{c.added});
        // The index agrees with the table.
        auto area = xbase::WorkArea::open(kit::localPath(c.file).toStdString(), {true, true, "LEIDA"});
        area->openIndex(shell::indexFilePath(FILEDAT(c.key)));
        // An empty fault list means every key in the index matches a table record after the
        // retried write.
        EXPECT_TRUE(area->verifyIndexes().empty());
    }
}

// A package table the farm merges but whose structure lacks a field the merge matches on (an
// older or damaged copy) asks to retry; giving up leaves the farm's table as it was.
TEST_F(ImportTest, AMergedTableWithoutItsMatchingFieldsIsGivenUpAndTheFarmsStays)
{
    setting("DelProd", "0");
    association(false);
    struct Case {
        const char* member;
        const char* key;
        const char* file; // as the retry question names it
        // Each package structure lacks a field the merge matches on. Production lacks Ident and
        // Fech_Parto, controls lack FPARTO, and coverings lack Madre.
        std::vector<CampoDef> packaged;
        Record farm;
        std::vector<const char*> shown;
        QStringList kept;
    };
    const std::vector<Case> cases{
        {"Produc.dat", "PRODUC", "PRODUC.DAT", {{"Codigo", 'C', 10, 0}, {"Lact_Real", 'N', 5, 0}},
         {{"Ident", text("X")}, {"Fech_Parto", date(2023, 3, 1)}, {"Lact_Real", number(100)}},
         {"Ident", "Fech_Parto", "Lact_Real"}, {"X|20230301|100"}},
        {"rcontrol.dat", "RCONTROL", "RCONTROL.DAT", {{"Identific", 'C', 10, 0}, {"LITROS1", 'N', 4, 0}},
         {{"Identific", text("X")}, {"FPARTO", date(2023, 3, 1)}, {"LITROS1", number(100)}},
         {"Identific", "FPARTO", "LITROS1"}, {"X|20230301|100"}},
        {"cubricio.dat", "CUB", "CUBRICIO.DAT", {{"Padre", 'C', 10, 0}, {"Fecha", 'D', 8, 0}},
         {{"Padre", text("P1")}, {"Madre", text("M1")}, {"Fecha", date(2023, 10, 1)}},
         {"Padre", "Madre", "Fecha"}, {"P1|M1|20231001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const QString farmFile = QString::fromStdString(FILEDAT(c.key).cFileDat);
        clean({farmFile, "genealo.dat", "unidad/" + QString(c.member)});
        farmTable(c.key, {c.farm});
        genealo();
        // The package table holds one record, with its first field set to "Z".
        table("unidad/" + QString(c.member), c.packaged, {{{c.packaged[0].name.c_str(), text("Z")}}});
        kit::ScriptedMessages msgs;
        // Answering "no" gives the table up. The import then reports errors and returns false,
        // with the farm's row untouched.
        msgs.expect("MSGREINTENTARCANCELAR").containing(c.file).answer(false);
        msgs.expectError("Existen errores al pasar los datos");
        EXPECT_FALSE(importDrive());
        EXPECT_EQ(rows(farmFile, c.shown), c.kept);
        clean({"unidad/" + QString(c.member)});
    }
}

// A farm bolus already in the package's equivalences (…001) is not duplicated. One the package
// lacks (…002) is appended with an empty identification and its own header C2. The row with an
// empty bolus adds nothing.
TEST_F(ImportTest, SecondBolusesOfUnregisteredEwesJoinTheDuplicatesTheAssociationLacks)
{
    farmTable("OTRASBOLOS", {{{"Bolo", text("724000000000001")}, {"Cabecera", text("C1")}},
                             {{"Bolo", text("724000000000002")}, {"Cabecera", text("C2")}},
                             {{"Bolo", text("")}, {"Cabecera", text("C3")}}});
    genealo();
    driveTable("equivale.dat", "EQUIVALE",
               {{{"Bolo", text("724000000000001")}, {"Identific", text("A1")}, {"Cabecera", text("H1")}}});
    kit::ScriptedMessages msgs;
    EXPECT_TRUE(importDrive());
    EXPECT_EQ(rows("Equivale.dat", {"Bolo", "Identific", "Cabecera"}),
              (QStringList{"724000000000001|A1|H1", "724000000000002||C2"}));
}

TEST_F(ImportTest, TheFarmIdentityAndTheGarvenzaThresholdsFollowThePackage)
{
    farm({{"SIGLA", "AB"}, {"GANADERO", "ANTERIOR"}});
    setting("GarvenzaMaedi", "9");
    setting("GarvenzaVg", "9");
    // The main window is opened so the title change can be checked.
    open();
    genealo();
    driveTable("Ganaderi.dat", "GANADERI", {{{"SIGLA", text("VZ")}, {"GANADERO", text("PE\xA5" "A")}}});
    // Settings travel in the package's Config.dat under [General]. Keys present there overwrite
    // the farm's (GarvenzaVg 9 → 120), and keys absent keep their value.
    ShellFolder::write("unidad/Config.dat",
                       "[General]\r\nGarvenzaVg=120\r\nGarvenzaPartos=3\r\nGarvenzaEstrellas=2\r\n");
    kit::ScriptedMessages msgs;
    EXPECT_TRUE(importDrive());
    EXPECT_EQ(kit::AppData().cSigla(), "VZ");
    EXPECT_EQ(kit::AppData().text("cEmpresa"), "PEÑA");
    // The title joins the new code and farmer name after "Ganadería:".
    EXPECT_EQ(window->windowTitle(), "Velmor - Ganadería: VZ  PEÑA");
    EXPECT_EQ(LOADCNFPRG("GarvenzaVg"), "120");
    EXPECT_EQ(LOADCNFPRG("GarvenzaPartos"), "3");
    EXPECT_EQ(LOADCNFPRG("GarvenzaEstrellas"), "2");
    EXPECT_EQ(LOADCNFPRG("GarvenzaMaedi"), "9") << "a key the package lacks stays";
}

TEST_F(ImportTest, TheGenealogiesMustComeInNewerThanTheFarmsCopy)
{
    // Three days back, with the current seconds subtracted, so the package time in each case is a
    // known offset from it.
    const QDateTime farmTime = QDateTime::currentDateTime().addDays(-3).addSecs(-(QTime::currentTime().second()));
    struct Case {
        const char* name;
        bool packaged;
        int secondsNewer;
        bool ok;
    };
    // Without the genealogies, or with the same timestamp as the farm's copy, the import fails
    // with the message. Even then Bajas is replaced, and a packaged Genealo.dat still comes in.
    // Only one 60 seconds newer makes the import succeed.
    for (const Case& c : std::vector<Case>{{"no Genealo.dat", false, 0, false},
                                           {"the farm's date and time", true, 0, false},
                                           {"a newer one", true, 60, true}}) {
        SCOPED_TRACE(c.name);
        farmTable("GENEALO", {{{"Identific", text("OLD")}}});
        touch("Genealo.dat", farmTime);
        QFile::remove("Genealo.seg");
        driveTable("Bajas.dat", "BAJAS", {{{"Identific", text("B1")}}});
        QStringList members{"Bajas.dat"};
        if (c.packaged) {
            genealo();
            touch("unidad/Genealo.dat", farmTime.addSecs(c.secondsNewer));
            members << "Genealo.dat";
        }
        zipFiles("unidad/ZOLTADAT.ZIP", "unidad", members);
        kit::ScriptedMessages msgs;
        if (!c.ok) msgs.expectError("Los datos no se han actualizado correctamente");
        EXPECT_EQ(importDrive(), c.ok);
        EXPECT_EQ(rows("Bajas.dat", {"Identific"}), QStringList{"B1"}) << "the other tables were replaced";
        EXPECT_EQ(rows("Genealo.dat", {"Identific"}), QStringList{c.packaged ? "G1" : "OLD"});
        // The extracted members are removed from Tmp whether the import succeeded or not.
        EXPECT_TRUE(QDir("Tmp").entryList(QDir::Files).isEmpty()) << "the extracted members are gone";
    }
}

// A unit that is not there, or holds no update, is named and nothing is touched.
TEST_F(ImportTest, TheDeviceImportNamesAMissingUnitOrUpdate)
{
    farmTable("GENEALO", {{{"Identific", text("G-OLD")}}});
    shell::FrmMain& w = open();
    QAction* entry = shell::findMenuPath(w.oMenu1, "Varios\\\\Importar datos\\\\Datos de Zolta");
    ASSERT_NE(entry, nullptr);
    struct Case {
        const char* unidad;
        bool carpeta;
        QString error;
    } cases[] = {
        {"otra", false, "No existe la carpeta de la actualización de datos: otra/"},
        {"vacia", true, "No se encuentra la actualización de datos (ZOLTADAT.ZIP) en la unidad: vacia/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unidad);
        // The "Unidad" setting names the folder the device is read from. The error text adds a
        // trailing slash.
        setting("Unidad", c.unidad);
        // Only "vacia" is created, so "otra" gives the missing-folder error and "vacia" the
        // missing-archive error.
        if (c.carpeta) {
            ASSERT_TRUE(QDir().mkpath(c.unidad));
        }
        kit::ScriptedMessages msgs;
        // The insert-device dialog is accepted twice before the error appears.
        msgs.expectDialog("TFrmVarImpZolta").click("oAceptar").click("oAceptar");
        msgs.expectError(c.error);
        entry->trigger();
        msgs.verify();
        EXPECT_EQ(rows("Genealo.dat", {"Identific"}), QStringList{"G-OLD"});
    }
}

TEST_F(ImportTest, TheDeviceImportFromTheMenuStopsAtATableHeldElsewhereAndRebuildsTheIndexes)
{
    farmTable("AUXILIAR", {{{"Codigo", text("F-OLD")}}});
    farmTable("GENEALO", {{{"Identific", text("G-OLD")}}});
    farmTable("BAJAS", {{{"Identific", text("B-OLD")}}});
    driveTable("Fundacio.dat", "AUXILIAR", {{{"Codigo", text("F-NEW")}}});
    genealo();
    driveTable("Bajas.dat", "BAJAS", {{{"Identific", text("B-NEW")}}});
    zipFiles("unidad/ZOLTADAT.ZIP", "unidad", {"Fundacio.dat", "Genealo.dat", "Bajas.dat"});
    shell::FrmMain& w = open();
    QAction* entry = shell::findMenuPath(w.oMenu1, "Varios\\\\Importar datos\\\\Datos de Zolta");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());

    // Genealo.dat is held open elsewhere for the rest of the test, so the import cannot replace
    // it.
    datafiles::HeldTable held(kit::localPath("Genealo.dat").toStdString());
    ASSERT_TRUE(held.held());
    kit::ScriptedMessages msgs;
    // Between the two accepts, the dialog's text is checked: it names the unit in bold.
    msgs.expectDialog("TFrmVarImpZolta").click("oAceptar").handle([](QDialog& d) {
        EXPECT_EQ(static_cast<TFrmVarImpZolta&>(d).oTexto->text(),
                  "Inserte el dispositivo con la actualización de datos en la unidad:  <b>unidad/</b>");
        return 0;
    }).click("oAceptar");
    // Answering "no" to the retry stops the import at the genealogies.
    msgs.expect("MSGREINTENTARCANCELAR").containing("GENEALO.DAT").answer(false);
    msgs.expectError("Existen errores al pasar los datos");
    // The rebuild that follows cannot have the held table either.
    msgs.expectError("Error abriendo Genealogías\nEl fichero Genealo.dat está en uso por otro usuario");
    entry->trigger();
    // Fundacio.dat comes before Genealo.dat in the archive, so it was replaced, with its old rows
    // in Fundacio.seg.
    EXPECT_EQ(rows("Fundacio.dat", {"Codigo"}), QStringList{"F-NEW"});
    EXPECT_EQ(rows("Fundacio.seg", {"Codigo"}), QStringList{"F-OLD"});
    EXPECT_EQ(rows("Genealo.dat", {"Identific"}), QStringList{"G-OLD"});
    // Bajas.dat comes after the held table, so it is neither replaced nor backed up.
    EXPECT_EQ(rows("Bajas.dat", {"Identific"}), QStringList{"B-OLD"});
    EXPECT_FALSE(exists("Bajas.seg"));
    std::vector<std::string> faults;
    auto area = xbase::WorkArea::open(shell::dataFilePath(FILEDAT("AUXILIAR")), {true, true, "F"});
    // After the import, the replaced table's index was rebuilt, and a seek on the new code finds
    // it.
    ASSERT_TRUE(exists("Fundacio.ind")) << "the replaced table's index was rebuilt";
    area->openIndex(shell::indexFilePath(FILEDAT("AUXILIAR")));
    EXPECT_TRUE(area->seek(std::string("F-NEW")));
}

} // namespace
} // namespace exchange_test
