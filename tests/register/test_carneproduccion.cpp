// The meat production screen on a small farm: lambings grouped by date, the prolificacy figures
// and the index on screen and on paper, the ear tag of an electronic bolus, and the search of
// the same number in the association's other meat flocks.

#include "production_fixture.h"

#include "kit/ArrayBrowse.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "register/FrmCarneProduccion.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

using namespace register_test;

// One lambing record for the PARTO table: dam code, lambing date, lamb count and points. `nCrias`
// defaults to 1 and `puntos` to 0, and both are written as text through std::to_string.
struct Cordero {
    std::string madre, fecha;
    int nCrias = 1;
    int puntos = 0;
};

// Adds to the production fixture a way to load lambings. Every table the screen reads is already
// made by the fixture's set-up, so tests here only add records.
class CarneTest : public ProductionTest {
protected:
    static void corderos(const std::vector<Cordero>& cs)
    {
        for (const Cordero& c : cs)
            addRecord("PARTO", {{"Madre", c.madre}, {"FechaParto", c.fecha}, {"NCrias", std::to_string(c.nCrias)},
                                {"Puntos", std::to_string(c.puntos)}});
    }
};

TEST_F(CarneTest, LambingsOfOneDateMakeOneRowAndOnlyLambsAboveZeroCount)
{
    // Today is pinned so that ages and the index come out fixed: from 01/01/20 to 01/01/24 is 1461
    // days, because 2020 is a leap year.
    kit::FixedToday today(kit::textToDate(QStringLiteral("01/01/24")));
    addRecord("GENEALO", {{"Identific", "ABAB000001"}, {"Sexo", "H"}, {"Nacimiento", "01/01/20"}});
    addRecord("GENEALO", {{"Identific", "ABAB000002"}, {"Sexo", "H"}});
    addRecord("GENEALO", {{"Identific", "ABAB000003"}, {"Sexo", "H"}, {"Nacimiento", "01/01/20"}});
    // Two records share 10/03/22 with counts 2 and 1, and the 01/02/23 record has count 0. The
    // 10/03/22 row expects 2 and the totals give 2 lambs, so each record with a count above zero
    // adds one lamb. The zero record still makes a row, with an empty lamb cell.
    corderos({{"ABAB000001", "10/03/22", 2, 3}, {"ABAB000001", "10/03/22", 1}, {"ABAB000001", "01/02/23", 0},
              {"ABAB000002", "10/03/22", 1}});
    struct Case {
        const char* code;
        std::vector<QStringList> rows;
        const char *crias, *partos, *media, *indice;
    };
    // Columns are date, lambs, age and points. Worked: at 10/03/22 ABAB000001 is 799 days old,
    // 799/365 = 2,19; at 01/02/23 she is 1127 days old, 3,09. Her 2 lambs over 2 lambings give a
    // mean of 1,00, and 2 lambs in 1461/365 years give an index of 0,50.
    const Case cases[] = {
        // 2 lambs in 1461 days of life
        {"ABAB000001", {{"10/03/22", "2", "2,19", "3"}, {"01/02/23", "", "3,09", ""}}, "2", "2", "1,00", "0,50"},
        // no birth date: no age at lambing and no index
        {"ABAB000002", {{"10/03/22", "1", "", ""}}, "1", "1", "1,00", ""},
        {"ABAB000003", {}, "0", "0", "0,00", "0,00"},
        // in no register: no index
        {"ABAB000009", {}, "0", "0", "0,00", ""},
    };
    TFrmCarneProduccion screen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // One screen is reused for every code, so each search must replace the rows and figures
        // left by the previous code.
        screen.SeekOtra(QLatin1String(c.code));
        EXPECT_EQ(screen.oDBBrowse->rows(), c.rows);
        // The browse cursor is left on the last row, or at -1 when there are no rows.
        EXPECT_EQ(screen.oDBBrowse->currentRow(), int(c.rows.size()) - 1);
        EXPECT_EQ(screen.oCrias->text(), QLatin1String(c.crias));
        EXPECT_EQ(screen.oPartos->text(), QLatin1String(c.partos));
        EXPECT_EQ(screen.oMedia->text(), QLatin1String(c.media));
        EXPECT_EQ(screen.oIndice->text(), QLatin1String(c.indice));
    }
}

TEST_F(CarneTest, ACulledEwesIndexRunsToTodayOnScreenAndToHerCullingOnPaper)
{
    kit::FixedToday today(kit::textToDate(QStringLiteral("01/01/24")));
    // She is only in the culled register: born 01/01/20 and culled 01/01/22, 731 days later.
    addRecord("BAJAS", {{"Identific", "ABAB000004"}, {"Sexo", "H"}, {"Nacimiento", "01/01/20"}, {"FBaja", "01/01/22"},
                        {"Puntos", "65"}});
    addRecord("VGCARNE", {{"Identific", "ABAB000004"}, {"Fecha", "01/06/21"}, {"Rebano", "AB"}, {"Global", "1.5"},
                          {"Estrellas", "2"}, {"Decil", "3"}, {"DecilR", "9"}, {"Partos", "2"}, {"Precision", "0.25"}});
    // Two dates with two records each: 4 lambs in 2 lambings, a mean of 2,00.
    corderos({{"ABAB000004", "10/03/21", 1}, {"ABAB000004", "10/03/21", 1}, {"ABAB000004", "10/02/22", 1},
              {"ABAB000004", "10/02/22", 1}});
    TFrmCarneProduccion screen;
    screen.SeekOtra(QStringLiteral("ABAB000004"));
    // The state line takes its date from the culled register's FBaja.
    EXPECT_EQ(screen.oEstado->text(), QStringLiteral("Baja desde 01/01/22"));
    EXPECT_EQ(screen.oIndice->text(), QStringLiteral("1,00")); // 4 lambs in 1461 days
    // the raw stars and the decile of the evaluation, as stored
    EXPECT_EQ(screen.oEstrellas->text(), QStringLiteral(" * *"));
    EXPECT_EQ(screen.oBrowseVg->rows(),
              (std::vector<QStringList>{{"01/06/21", "AB", "2", "1,50", "2", "3", "0,250"}}));
    // Printing goes to the recorder the fixture installs, so the sheet is read back from its last
    // preview.
    screen.MnuPrint();
    const QStringList lines = previewLines();
    EXPECT_TRUE(lineWith(lines, QStringLiteral("Producción de lechazos de la oveja: ABAB000004")).size());
    // The figures sit on the line after this heading. The age is 731/365 = 2,00 years, then 4
    // lambs and 2 lambings, a mean of 2,00 and an index of 4/2,0027 = 2,00.
    const qsizetype heading = lines.indexOf(lineWith(lines, QStringLiteral("Edad años")));
    ASSERT_GE(heading, 0);
    // 731 days to her culling
    EXPECT_EQ(lines.value(heading + 1), QStringLiteral("2,00 4 2 2,00 2,00"));
    EXPECT_EQ(lineWith(lines, QStringLiteral("Puntos:")).trimmed(), QStringLiteral("Puntos: 65"));
    // On paper the evaluation row keeps the same columns as on screen.
    EXPECT_EQ(lineWith(lines, QStringLiteral("01/06/21")), QStringLiteral("01/06/21 AB 2 1,50 2 3 0,250"));
}

TEST_F(CarneTest, AnElectronicBolusGivesTheEarTagOverTheHealthTable)
{
    // The male's bolus gives the tag shown, ES080012345678, in place of his health-table code. The
    // female's bolus does not, so her health-table code is shown.
    addRecord("GENEALO", {{"Identific", "ABAB000001"}, {"Sexo", "M"}, {"Bolo", "0724080012345678"}});
    addRecord("GENEALO", {{"Identific", "ABAB000002"}, {"Sexo", "H"}, {"Bolo", "0724090012345678"}});
    addRecord("SANAS", {{"Identific", "ABAB000001"}, {"CodSana", "LE1234567"}});
    addRecord("SANAS", {{"Identific", "ABAB000002"}, {"CodSana", "LE7654321"}});
    TFrmCarneProduccion screen;
    screen.SeekOtra(QStringLiteral("ABAB000001"));
    EXPECT_EQ(screen.oCrotal->text(), QStringLiteral("ES080012345678"));
    EXPECT_EQ(screen.oMacho->text(), QStringLiteral("Macho"));
    screen.SeekOtra(QStringLiteral("ABAB000002"));
    EXPECT_EQ(screen.oCrotal->text(), QStringLiteral("LE7654321"));
    // A female gets an empty sex mark rather than a word.
    EXPECT_EQ(screen.oMacho->text(), QString());
}

TEST_F(CarneTest, OutsideTheAssociationsEditionsThereIsNoSearchInOtherFlocks)
{
    TFrmCarneProduccion screen;
    // Shown as its launcher leaves it, so the menu and toolbar state is the one a user would meet.
    show(screen);
    const QMenu* ver = screen.findChild<QMenu*>(QStringLiteral("oMnuVer"));
    ASSERT_NE(ver, nullptr);
    // Outside the association's editions the Ver menu exists as a child but is not on the menu
    // bar, and the toolbar search button is hidden.
    EXPECT_FALSE(screen.oMenu->actions().contains(ver->menuAction()));
    EXPECT_FALSE(screen.action("oTbVentas")->isVisible());
}

TEST_F(CarneTest, TheSearchInAllFlocksMergesLambingsOfOneDateAcrossFlocks)
{
    // The association's flocks: AB and CD breed for meat, EF for milk.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("srv"))));
    // The srv folder is named as the association's folder under Insemina/PathZolta, and it holds
    // the farm tables the search reads.
    ASSERT_TRUE(kit::IniFile::write(path(QStringLiteral("Velmor.ini")), "Insemina", "PathZolta", path(QStringLiteral("srv"))));
    std::vector<xbase::FieldDef> defs;
    for (const CampoDef& c : ESTRUCTURAASOCIACION("GANADERI")) defs.push_back({c.name, c.type, c.width, c.decimals});
    xbase::WorkArea::create(path(QStringLiteral("srv/Ganaderi.dbf")).toStdString(), defs);
    // The culled-farms table gets the same fields and stays empty.
    xbase::WorkArea::create(path(QStringLiteral("srv/GanBaja.dat")).toStdString(), defs);
    {
        auto area = xbase::WorkArea::open(path(QStringLiteral("srv/Ganaderi.dbf")).toStdString(), {false, false, ""});
        // PROLIFIC marks the meat flocks; only AB and CD are marked S.
        for (const auto& [sigla, prolific] : {std::pair{"AB", "S"}, std::pair{"CD", "S"}, std::pair{"EF", "N"}}) {
            ASSERT_TRUE(area->append());
            area->putString("SIGLA", sigla);
            area->putString("PROLIFIC", prolific);
            area->commit();
        }
        area->close();
    }
    addRecord("GENEALO", {{"Identific", "ABAB000001"}, {"Sexo", "H"}});
    // The same animal number AB000001 appears under different flocks' letters. Only the AB lambing
    // belongs to this farm.
    corderos({{"ABAB000001", "10/03/22", 1}, {"CDAB000001", "10/03/22", 1}, {"CDAB000001", "10/03/23", 2},
              {"EFAB000001", "10/04/23", 1}});
    TFrmCarneProduccion screen;
    screen.SeekOtra(QStringLiteral("ABAB000001"));
    // Before the search only the farm's own lambing is listed.
    EXPECT_EQ(screen.oDBBrowse->rowCount(), 1);
    // The search's notice is scripted, so no real box waits for a click.
    kit::ScriptedMessages msgs;
    msgs.expectNotice(QStringLiteral("Buscando en otras ganaderías"));
    screen.VerVentasClick();
    EXPECT_TRUE(screen.action("oMnuVerVentas")->isChecked());
    EXPECT_TRUE(screen.action("oTbVentas")->isChecked());
    // EF is not among the searched flocks, since it is not marked prolific.
    EXPECT_EQ(screen.vEzo, (QStringList{"AB", "CD"}));
    // The AB and CD lambings of 10/03/22 merge into one row of 2 lambs. CD's 10/03/23 record with
    // count 2 gives 1, and EF's lambing is absent, for 3 lambs in all.
    EXPECT_EQ(screen.oDBBrowse->rows(),
              (std::vector<QStringList>{{"10/03/22", "2", "", ""}, {"10/03/23", "1", "", ""}}));
    EXPECT_EQ(screen.oCrias->text(), QStringLiteral("3"));
    msgs.verify();
    // A second click turns the search off and brings the list back to the farm's single row.
    screen.VerVentasClick();
    EXPECT_FALSE(screen.action("oTbVentas")->isChecked());
    EXPECT_EQ(screen.oDBBrowse->rowCount(), 1);
}

} // namespace
