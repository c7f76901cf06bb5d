// The university's two files on the association's server: every lambing with the covering that
// gave it (.\datos\DatosPartos.dbf) and the history of the AI results (IA.Dbf), each checked
// byte for byte and through another dBase reader.

#include "exchange/FrmLstInsResMadreIA.h"
#include "exchange/FrmVarExpUniversidad.h"
#include "common/Helpers.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Launchers.h"
#include "shell/Main.h"

#include "dbf_files.h"
#include "exchange_fixture.h"

namespace exchange_test {
namespace {

// Column layout of DatosPartos.dbf as name, dBase type and width. dbfBytes builds the expected
// bytes from it, and the dbfread header check repeats it field by field.
const std::vector<Columna> kDatosPartos{{"GANADERIA", 'C', 2}, {"CORDERO", 'C', 6},  {"SEXO", 'C', 1},
                                        {"MADRE", 'C', 10},    {"PADRE", 'C', 10},   {"FECHACUB", 'D', 8},
                                        {"FECHAPARTO", 'D', 8}, {"TIPOCUB", 'C', 2}};
// Column layout of IA.Dbf: ewe, ram, covering date and a one-character result, which the cases
// below only ever set to "0" or "1".
const std::vector<Columna> kIA{{"MADRE", 'C', 10}, {"PADRE", 'C', 10}, {"CUBRICION", 'D', 8}, {"RESULTADO", 'C', 1}};

// Turns the association switch on before each test, because both exports are driven from the
// association's server and their screens and launchers are checked there.
class UniversidadTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        association(true);
    }
    // A table of the farm with its index built, as the exports read it.
    static void indexedTable(const char* key, const std::vector<Record>& records)
    {
        farmTable(key, records);
        // Reopens the table just written with the options {false, false, "INDEXADA"} and builds
        // its index file under the same FILEDAT key. A failed build fails the test before any
        // export runs against an unindexed table.
        auto area = xbase::WorkArea::open(shell::dataFilePath(FILEDAT(key)), {false, false, "INDEXADA"});
        ASSERT_TRUE(shell::buildIndexFile(*area, FILEDAT(key)));
    }
    // A CUB record. The export matches it to a lambing by ewe (Madre) and ram (Padre), and Tipo is
    // the one-letter covering type the export translates.
    static Record covering(const char* ewe, const char* ram, xbase::Date when, const char* type)
    {
        return {{"Madre", text(ewe)}, {"Padre", text(ram)}, {"Fecha", xbase::Value::ofDate(when)}, {"Tipo", text(type)}};
    }
    // A PARTO record whose sex is always "H". NCrias carries the litter size: the IA results below
    // use 0 for an abortion and 1 or 2 for a lambing.
    static Record birth(const char* ewe, const char* ram, xbase::Date when, const char* lamb, int litter = 1)
    {
        return {{"Madre", text(ewe)},    {"Padre", text(ram)},    {"FechaParto", xbase::Value::ofDate(when)},
                {"NumProv", text(lamb)}, {"Sexo", text("H")}, {"NCrias", number(litter)}};
    }
};

TEST_F(UniversidadTest, EachLambingTakesTheSiresFirstCoveringOfTheWindowAndTheFileIsPlainDBase)
{
    // Today is fixed so that the dates written and the dates expected come from the same calendar.
    kit::FixedToday today(xbase::Date::fromYmd(2023, 5, 15));
    const xbase::Date parto = xbase::Date::fromYmd(2023, 3, 1);
    const std::string dParto = parto.dtos();
    struct Case {
        const char* ewe;
        std::vector<std::pair<int, const char*>> coverings; // days before the lambing, ram and type
        const char* types;
        int takenDays; // 0: none
        const char* wanted;
    };
    const std::vector<Case> cases{
        {"AB00000001", {{136, "P1"}}, "I", 0, ""},
        {"AB00000002", {{137, "P1"}}, "I", 137, "IU"},
        {"AB00000003", {{155, "P1"}}, "C", 155, "IA"},
        {"AB00000004", {{156, "P1"}}, "M", 0, ""},
        {"AB00000005", {{150, "P1"}, {140, "P1"}}, "MI", 150, "MN"},
        {"AB00000006", {{150, "P2"}, {140, "P1"}}, "IC", 140, "IA"},
        {"AB00000007", {{145, "P2"}}, "M", 0, ""},
        {"AB00000008", {{140, "P1"}}, "X", 140, ""},
    };
    std::vector<Record> births, coverings;
    std::vector<std::vector<std::string>> want;
    for (const Case& c : cases) {
        // Every ewe lambs on the same date by P1 with lamb L1, so only the coverings differ
        // between cases.
        births.push_back(birth(c.ewe, "P1", parto, "L1"));
        // The covering date is the lambing date minus the listed days, and the type is the i-th
        // letter of `types`.
        for (size_t i = 0; i < c.coverings.size(); ++i)
            coverings.push_back(covering(c.ewe, c.coverings[i].second, parto.addDays(-c.coverings[i].first),
                                         std::string(1, c.types[i]).c_str()));
        // A case with no covering taken still gives a row, with an empty FECHACUB. dbfread reads
        // that empty date back as None.
        want.push_back({"AB", "L1", "H", c.ewe, "P1", c.takenDays ? parto.addDays(-c.takenDays).dtos() : "",
                        dParto, c.wanted});
    }
    births.push_back(birth("AB00000009", "P1", xbase::Date(), "L9")); // no lambing date: not read
    indexedTable("PARTO", births);
    indexedTable("CUB", coverings);

    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarExpUniversidad").click("oGenerar");
    // Nine births are written, but the one without a date is not read, so the message counts 8.
    msgs.expect("MSGINFO", "Generado el fichero datos/DatosPartos.dbf con 8 animales");
    ASSERT_TRUE(shell::runLauncher("MNUVAREXPUNIVERSIDAD"));
    msgs.verify();
    EXPECT_EQ(read("datos/DatosPartos.dbf"), dbfBytes(kDatosPartos, want, 23));
    // The second reader is optional. Its first three lines are the header, the record count and
    // the first row, where an empty date shows as None and an empty text as ''.
    if (hasDbfread()) {
        EXPECT_EQ(dbfread("datos/DatosPartos.dbf").section('\n', 0, 2),
                  "FIELDS GANADERIA:C:2:0 CORDERO:C:6:0 SEXO:C:1:0 MADRE:C:10:0 PADRE:C:10:0 FECHACUB:D:8:0 "
                  "FECHAPARTO:D:8:0 TIPOCUB:C:2:0\nCOUNT 8\n'AB'|'L1'|'H'|'AB00000001'|'P1'|None|20230301|''");
    }
}

TEST_F(UniversidadTest, WithoutBirthsTheEmptyFileReplacesTheOldOneAndNothingIsSaid)
{
    kit::FixedToday today(xbase::Date::fromYmd(2023, 5, 15));
    // The only birth has no date, so the export finds no rows at all.
    indexedTable("PARTO", {birth("AB00000009", "P1", xbase::Date(), "L9")});
    indexedTable("CUB", {});
    ASSERT_TRUE(QDir().mkpath("datos"));
    // A file that is not dBase at all sits where the output goes, and the run has to overwrite it.
    write("datos/DatosPartos.dbf", "an older file");
    kit::ScriptedMessages msgs; // any box would be unexpected
    TFrmVarExpUniversidad form;
    // GenerarClick is called directly with no dialog in between. Unlike the eight-row run, an
    // empty result shows no information box.
    form.GenerarClick();
    msgs.verify();
    // The replacement is a header-only file with the same layout.
    EXPECT_EQ(read("datos/DatosPartos.dbf"), dbfBytes(kDatosPartos, {}, 23));
}

class ResultadosIATest : public UniversidadTest {
protected:
    void SetUp() override
    {
        UniversidadTest::SetUp();
        // PathZolta sits in the Insemina section. The backslash it ends with shows as a forward
        // slash in the message and in the output paths.
        setting("PathZolta", "zolta\\", "Insemina");
    }
    // `fixed` is declared after `hoy` and members are initialised in declaration order, so the
    // fixed today is built from an already set `hoy`.
    const xbase::Date hoy = xbase::Date::fromYmd(2024, 6, 30);
    kit::FixedToday fixed{hoy};
};

TEST_F(ResultadosIATest, OnlyOldEnoughInseminationsAndTheirResultFromTheEwesLambings)
{
    // The lambing cases are covered on `d`, which is 400 days ago and so well past any age limit.
    const xbase::Date d = hoy.addDays(-400);
    struct Case {
        const char* ewe;
        const char* ram;
        int age;         // days since the covering
        const char* type;
        std::vector<Record> lambings; // of the ewe
        const char* result;           // "": not exported
    };
    // Builds a lambing of the ewe `days` after `d`, by `ram` (empty: no sire). A litter of 0 makes
    // it an abortion.
    auto at = [&](const char* ewe, int days, const char* ram, int litter) {
        return birth(ewe, ram, d.addDays(days), "L1", litter);
    };
    const std::vector<Case> cases{
        {"E01", "IA001", 179, "I", {}, ""},
        {"E02", "IA001", 180, "I", {}, "0"},
        {"E03", "IC002", 200, "C", {}, "0"},
        {"E04", "IA001", 200, "M", {}, ""},
        {"E05", "XA001", 200, "I", {}, ""},
        // Abortions: more than 50 and fewer than 137 days after, by the ram or with no sire.
        {"E10", "IA001", 400, "I", {at("E10", 40, "", 0)}, "0"},
        {"E11", "IA001", 400, "I", {at("E11", 50, "", 0)}, "0"},
        {"E12", "IA001", 400, "I", {at("E12", 51, "", 0)}, "1"},
        {"E13", "IA001", 400, "I", {at("E13", 100, "", 0)}, "1"},
        {"E14", "IA001", 400, "I", {at("E14", 136, "IA001", 0)}, "1"},
        {"E15", "IA001", 400, "I", {at("E15", 100, "IA009", 0)}, "0"},
        // Lambings: from 137 to 155 days after, by the ram.
        {"E20", "IA001", 400, "I", {at("E20", 136, "IA001", 1)}, "0"},
        {"E21", "IA001", 400, "I", {at("E21", 137, "IA001", 1)}, "1"},
        {"E22", "IA001", 400, "I", {at("E22", 155, "IA001", 2)}, "1"},
        {"E23", "IA001", 400, "I", {at("E23", 156, "IA001", 1)}, "0"},
        {"E24", "IA001", 400, "I", {at("E24", 140, "IA009", 1)}, "0"},
    };
    std::vector<Record> births, coverings;
    for (const Case& c : cases) {
        // The covering's date is its age counted back from today, so the 400-day cases land
        // exactly on `d`.
        coverings.push_back(covering(c.ewe, c.ram, hoy.addDays(-c.age), c.type));
        births.insert(births.end(), c.lambings.begin(), c.lambings.end());
    }
    coverings.push_back(covering("", "IA001", d, "I")); // no ewe: not read
    indexedTable("PARTO", births);
    indexedTable("CUB", coverings);

    struct Run {
        const char* setting;
        bool meat;
        const char* folder;
    };
    // The milk run keeps the default age limit. The meat run sets DiasPartoIA to 179, which lets
    // E01 in with "0", and writes under another folder.
    for (const Run& r : {Run{"", false, "Blup leche"}, Run{"179", true, "Blup carne"}}) {
        SCOPED_TRACE(r.setting);
        setting("DiasPartoIA", r.setting, "Server");
        // The second field of the mode picks the edition, I0 or IC, and applyOperatingMode makes
        // it take effect before the export runs.
        mode("1", r.meat ? "IC" : "I0");
        shell::applyOperatingMode();
        std::vector<std::vector<std::string>> want;
        // The expected rows keep the order of the cases. The meat run adds E01 at its place in
        // that order.
        for (const Case& c : cases)
            if (*c.result || (c.age == 179 && r.meat))
                want.push_back({c.ewe, c.ram, hoy.addDays(-c.age).dtos(), *c.result ? c.result : "0"});
        const QString shown = QStringLiteral("zolta/") + r.folder + "/IA.Dbf";
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TFrmLstInsResMadreIA").click("oAceptar");
        // The warning counts the rows written, so it changes between the two runs.
        msgs.expect("MSGAVISO", "Generado el fichero " + shown + " con " + QString::number(want.size()) + " resultados");
        // The start-up switch runs the same screen.
        shell::startupActions().exportarResultadosIA(nullptr);
        msgs.verify();
        const QString file = QStringLiteral("zolta/") + r.folder + "/IA.Dbf";
        EXPECT_EQ(read(file), dbfBytes(kIA, want, 24));
        if (hasDbfread()) {
            // want[0] exists in both runs because E02 is always exported.
            EXPECT_EQ(dbfread(file).section('\n', 0, 2),
                      "FIELDS MADRE:C:10:0 PADRE:C:10:0 CUBRICION:D:8:0 RESULTADO:C:1:0\nCOUNT " +
                          QString::number(want.size()) + "\n'" + QString::fromStdString(want[0][0]) + "'|'" +
                          QString::fromStdString(want[0][1]) + "'|" + QString::fromStdString(want[0][2]) + "|'" +
                          QString::fromStdString(want[0][3]) + "'");
        }
    }
}

TEST_F(ResultadosIATest, NoRowIsAnErrorAndACancelledRunKeepsWhatItWrote)
{
    indexedTable("PARTO", {});
    // A covering only 10 days old is under the age limit, so nothing qualifies and the export
    // reports an error.
    indexedTable("CUB", {covering("E01", "IA001", hoy.addDays(-10), "I")});
    {
        kit::ScriptedMessages msgs;
        msgs.expectError("No existen datos con las condiciones indicadas");
        TFrmLstInsResMadreIA form;
        form.AceptarClick();
        msgs.verify();
        // The output folder is created before the rows are looked for, so it exists even after the
        // error.
        EXPECT_TRUE(exists("zolta/Blup leche")) << "the folder is made";
    }
    // Four coverings that all qualify replace the earlier table.
    indexedTable("CUB", {covering("E01", "IA001", hoy.addDays(-300), "I"), covering("E02", "IA001", hoy.addDays(-300), "I"),
                         covering("E03", "IA001", hoy.addDays(-300), "I"), covering("E04", "IA001", hoy.addDays(-300), "I")});
    kit::ScriptedMessages msgs;
    // Cancelling the progress at step 3 stops the run, and the warning then counts only the rows
    // already written.
    msgs.expectProgress("PROCESANDO", "Exportando resultados de IA").cancelAt(3);
    msgs.expect("MSGAVISO", "Generado el fichero zolta/Blup leche/IA.Dbf con 2 resultados");
    TFrmLstInsResMadreIA form;
    form.AceptarClick();
    msgs.verify();
    const std::string fecha = hoy.addDays(-300).dtos();
    // Only E01 and E02 remain in the file, as a complete dBase file.
    EXPECT_EQ(read("zolta/Blup leche/IA.Dbf"), dbfBytes(kIA, {{"E01", "IA001", fecha, "0"}, {"E02", "IA001", fecha, "0"}}, 24));
}

TEST_F(ResultadosIATest, TheMenuScreenIsOneAndComesToTheFront)
{
    indexedTable("PARTO", {});
    indexedTable("CUB", {});
    kit::ScriptedMessages msgs;
    // Launched from the menu, the screen opens non-modal so the launcher returns while it stays
    // open.
    ASSERT_TRUE(shell::runLauncher("MNULSTINSRESMADREIA"));
    kit::TForm* first = GETFORM("TFrmLstInsResMadreIA");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->windowTitle(), "Exportar a fichero resultado IA");
    ASSERT_TRUE(shell::runLauncher("MNULSTINSRESMADREIA"));
    // A second launch brings the same screen to the front instead of opening another one.
    EXPECT_EQ(kit::TForm::openForms().size(), 1u);
    first->close();
}

} // namespace
} // namespace exchange_test
