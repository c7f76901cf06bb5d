// The milk and the meat sire cards on a small line of animals: the dam's and grandmothers'
// records, the best lactation, the printed card, the farm, the animals of the auxiliary register
// and the non-registered ewes, and the genetic-value windows.

#include "production_fixture.h"

#include "kit/AppData.h"
#include "kit/Cp1252.h"
#include "kit/ArrayBrowse.h"
#include "register/FrmCarneFicha.h"
#include "register/FrmProdFicha.h"
#include "register/Notas.h"
#include "register/FrmNP_Notas.h"
#include "kit/Form.h"
#include "kit/ScriptedMessagesGTest.h"

#include <QGroupBox>
#include <QLabel>

namespace {

using namespace register_test;

// The line: animal 10 (male) by sire 20 out of dam 30; dam 30 out of 40 by 41; sire 20 out of 50.
class FichaTest : public ProductionTest {
protected:
    // Loads the line into the genealogy register and puts animal 60 in the auxiliary register
    // only. It also builds a farm table with CD before AB, so the cards must find AB's name by its
    // letters and not take the first record.
    void SetUp() override
    {
        ProductionTest::SetUp();
        addRecords("GENEALO",
                   {{{"Identific", "ABAB000010"}, {"Sexo", "M"}, {"Padre", "ABAB000020"}, {"Madre", "ABAB000030"},
                     {"Nacimiento", "01/02/23"}, {"Puntos", "72"}, {"RNac", "15"}, {"Tipo_Nac", "D"}},
                    {{"Identific", "ABAB000020"}, {"Sexo", "M"}, {"Madre", "ABAB000050"}},
                    {{"Identific", "ABAB000030"}, {"Sexo", "H"}, {"Madre", "ABAB000040"}, {"Padre", "ABAB000041"}}});
        addRecord("AUXILIAR", {{"Codigo", "ABAB000060"}, {"FechaI", "01/01/19"}});
        std::vector<xbase::FieldDef> defs;
        for (const CampoDef& c : ESTRUCTURAASOCIACION("GANADERI")) defs.push_back({c.name, c.type, c.width, c.decimals});
        // The farm table is a plain table with the association's GANADERI fields. Both farms get
        // postal code 37001 and province 37, which the cards show in one label.
        xbase::WorkArea::create("ganaderi.dat", defs);
        auto area = xbase::WorkArea::open("ganaderi.dat", {false, false, ""});
        for (const auto& [sigla, ganadero] : {std::pair{"CD", "CARLOS DIAZ"}, std::pair{"AB", "ANA GRANJA"}}) {
            ASSERT_TRUE(area->append());
            area->putString("SIGLA", sigla);
            area->putString("GANADERO", ganadero);
            area->putString("CPOSTAL", "37001");
            area->putString("CPROVINCIA", "37");
            area->commit();
        }
        area->close();
    }
};

// Both cards mark the animal's ear tag, prize, notes and maedi, and the dam's maedi, alike.
TEST_F(FichaTest, BothCardsMarkTheEarTagPrizeNotesAndMaediOfTheAnimalAndItsDam)
{
    // Marks for the animal, plus a MAEDI mark for its dam; the sire and the grandmothers get
    // nothing.
    addRecord("SANAS", {{"Identific", "ABAB000010"}, {"CodSana", "LE1234567"}});
    addRecord("MAEDI", {{"Identific", "ABAB000010"}, {"Anno", "2021"}});
    addRecord("MAEDI", {{"Identific", "ABAB000030"}, {"Anno", "2022"}});
    addRecord("PREMIOS", {{"Identific", "ABAB000010"}, {"Premio", "1º Premio Campeón"}});
    addRecord("ANOTAR", {{"Ident", "ABAB000010"}});
    // The dam has only her own maedi mark; the sire has none, nor has his dam.
    const std::pair<const char*, QStringList> cases[] = {
        {"ABAB000010", {"LE1234567", "1º Premio Campeón", "Notas", "Maedi", "Maedi"}},
        {"ABAB000030", {"", "", "", "Maedi", ""}},
        {"ABAB000020", {"", "", "", "", ""}},
    };
    // Takes the method that brings up a code as a member pointer: the meat card uses SeekOtra, the
    // milk card Inicializa. One card is reused across codes, so each search must clear the
    // previous animal's marks.
    auto check = [&](auto& card, auto show) {
        for (const auto& [code, expected] : cases) {
            (card.*show)(QLatin1String(code));
            QStringList marks;
            // Marks are read in a fixed order to match the expected lists: tag, prize, notes, own
            // maedi, dam's maedi.
            for (const char* name : {"oCrotal", "oPremios", "oNotas", "oMaedi", "oMaediMadre"}) marks << card.campo(name)->text();
            EXPECT_EQ(marks, expected) << card.objectName().toStdString() << " " << code;
        }
    };
    TFrmCarneFicha carne;
    check(carne, &TFrmCarneFicha::SeekOtra);
    TFrmProdFicha leche;
    check(leche, &TFrmProdFicha::Inicializa);
}

// A farm whose texts fill their fields to the last character, in capitals with accents as the
// association writes them: both cards show each of them whole, in a Ganadería group as wide as
// the card's widest group.
TEST_F(FichaTest, TheFarmsTextsShowWholeAtTheFullWidthOfTheirFields)
{
    struct Campo {
        const char* field;
        const char* label;
        const char* text;
    };
    // Each text has exactly its field's width, as the loop below checks before writing. A label
    // too narrow for a full field would then fail the width check.
    const Campo farm[] = {
        {"GANADERO", "oGanadero", "SÁNCHEZ PÉREZ DE LA ÑORA, MARÍA REMEDIOS"},
        {"DIRECCION", "oDireccion", "TRAVESÍA DEL MOLINO DE ARRIBA Nº 12, 3ºB"},
        {"POBLACION", "oPoblacion", "VILLANUEVA DE LA CAÑADA REÑÓSA"},
        {"EXPLOTAC", "oExplotacion", "FINCA EL CAÑUELO DE LOS PRÍNCI"},
        {"TELEFONO", "oTelefono", "923 456 789-654"},
    };
    {
        auto area = xbase::WorkArea::open("ganaderi.dat", {false, false, ""});
        ASSERT_TRUE(area->append());
        area->putString("SIGLA", "GH");
        for (const Campo& c : farm) {
            const QString text = QString::fromUtf8(c.text);
            const int width = area->fields().at(size_t(area->fieldIndexOrThrow(c.field))).width;
            ASSERT_EQ(text.size(), width) << c.field << " is not filled to its width";
            // Texts are stored through kit::toOem, so the cards must turn them back into the
            // accented capitals.
            area->putString(c.field, kit::toOem(text));
        }
        area->putString("CPOSTAL", "37999");
        area->putString("CPROVINCIA", "37");
        area->commit();
        area->close();
    }
    auto check = [&](auto& card, auto showCode) {
        SCOPED_TRACE(card.metaObject()->className());
        // GHGH000010 is in no register; the farm comes from the code's first letters, GH, the
        // record added above.
        show(card);
        (card.*showCode)(QStringLiteral("GHGH000010"));
        QCoreApplication::processEvents();
        // The province label shows the postal code and the province code, separated by four
        // blanks.
        std::vector<std::pair<const char*, QString>> shown{{"oProvincia", QStringLiteral("37999    37")}};
        for (const Campo& c : farm) shown.emplace_back(c.label, QString::fromUtf8(c.text));
        for (const auto& [name, text] : shown) {
            const auto* l = card.template findChild<QLabel*>(QLatin1String(name));
            ASSERT_NE(l, nullptr) << name;
            EXPECT_EQ(l->text(), text) << name;
            // The label's inner width must hold the text's advance in the label's own font, so no
            // character is clipped.
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(text)) << name << " is cut";
        }
        const auto* ganaderia = card.template findChild<QGroupBox*>(QStringLiteral("oGrpGanaderia"));
        int widest = 0;
        // Every group box on the card is compared, so the Ganadería group must be the widest of
        // them.
        for (const QGroupBox* g : card.template findChildren<QGroupBox*>()) widest = std::max(widest, g->width());
        EXPECT_EQ(ganaderia->width(), widest);
    };
    TFrmProdFicha leche;
    check(leche, &TFrmProdFicha::Inicializa);
    TFrmCarneFicha carne;
    check(carne, &TFrmCarneFicha::SeekOtra);
}

class FichaLecheTest : public FichaTest {
protected:
    // Adds lactations for the two grandmothers and the dam; ABAB000010 and ABAB000020 have none.
    void SetUp() override
    {
        FichaTest::SetUp();
        // The maternal grandmother: an open first lactation, then two dried-off ones of 2 litres
        // a day, and one of 0 days.
        lactaciones({{"ABAB000040", "01/03/17", 50, 50, 1},
                     {"ABAB000040", "01/03/18", 100, 200, 1, "01/07/18"},
                     {"ABAB000040", "01/03/19", 150, 300, 1, "01/08/19"},
                     {"ABAB000040", "01/03/20", 0, 500, 1, "01/04/20"},
                     {"ABAB000050", "01/03/19", 80, 100, 1}});
        // The dam: ten dried-off lactations.
        std::vector<Lactacion> dam;
        // Dam lactation i calves on 01/03/(10+i) and is dried 01/10 of that year, with 100+i days
        // and 200+i litres. The days sum to 1045 and the litres to 2045, shown with dot separators
        // as 1.045 and 2.045.
        for (int i = 0; i < 10; ++i)
            dam.push_back({"ABAB000030", "01/03/" + std::to_string(10 + i), double(100 + i), double(200 + i), 1,
                           "01/10/" + std::to_string(10 + i)});
        lactaciones(dam);
    }
};

TEST_F(FichaLecheTest, TheDamAndGrandmothersRecordsAndTheBestLactation)
{
    TFrmProdFicha card;
    card.Inicializa(QStringLiteral("ABAB000010"));
    // The maternal grandmother's first-lactation fields show her earliest lambing: the open one of
    // 01/03/17, with 50 days and 50 litres.
    const std::pair<const char*, const char*> expected[] = {
        {"oCodigo", "ABAB000010"}, {"oSexo", "Macho "},       {"oPadre", "ABAB000020"},   {"oMadre", "ABAB000030"},
        {"oMPartos", "10"},        {"oMDias", "1.045"},       {"oMLitros", "2.045"},      {"oM120", ""},
        {"oAM", "ABAB000040"},     {"oAMPartos", "01/03/17"}, {"oAMDias", "50"},          {"oAMLitros", "50"},
        // equal litres a day: the earlier stays; 0 days is never the best
        {"oAMMejParto", "01/03/18"}, {"oAMMejDias", "100"},   {"oAMMejLitros", "200"},
        // none dried off: no best lactation
        {"oAP", "ABAB000050"},     {"oAPPartos", "01/03/19"}, {"oAPMejParto", ""},       {"oAPMejLitros", ""},
        {"oSigla", "AB"},          {"oGanadero", "ANA GRANJA"}, {"oProvincia", "37001    37"},
    };
    for (const auto& [name, text] : expected) {
        const QLabel* l = card.campo(name) ? card.campo(name) : card.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(l, nullptr) << name;
        EXPECT_EQ(l->text(), QString::fromUtf8(text)) << name;
    }
    // For a registered animal the ascendants group stays enabled.
    EXPECT_TRUE(card.oGrpAscendientes->isEnabled());
}

TEST_F(FichaLecheTest, MovesGoOverTheAnimalsWithLactations)
{
    struct Step {
        int key;
        const char* shown;
        const char* message;
    };
    // Moves visit only animals with lactations, in the order 30, 40, 50. Stepping past either end
    // keeps the current animal and shows an error.
    const Step steps[] = {
        {Qt::Key_Home, "ABAB000030", nullptr},
        {Qt::Key_PageDown, "ABAB000040", nullptr},
        {Qt::Key_PageDown, "ABAB000050", nullptr},
        {Qt::Key_PageDown, "ABAB000050", "Alcanzado el final del fichero"},
        {Qt::Key_PageUp, "ABAB000040", nullptr},
        {Qt::Key_Home, "ABAB000030", nullptr},
        {Qt::Key_PageUp, "ABAB000030", "Alcanzado el inicio del fichero"},
        {Qt::Key_End, "ABAB000050", nullptr},
    };
    TFrmProdFicha card;
    show(card);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.shown);
        // Each step gets a fresh message guard, so it expects its own error or none.
        kit::ScriptedMessages msgs;
        if (s.message) msgs.expectError(QLatin1String(s.message));
        // Keys go to the card's focused widget when it has one, otherwise to the card.
        key(&card, s.key);
        EXPECT_EQ(card.campo("oCodigo")->text(), QLatin1String(s.shown));
    }
    // an animal without lactations is shown too; the next is the first code after hers
    card.Inicializa(QStringLiteral("ABAB000010"));
    EXPECT_EQ(card.campo("oCodigo")->text(), QStringLiteral("ABAB000010"));
    key(&card, Qt::Key_PageDown);
    EXPECT_EQ(card.campo("oCodigo")->text(), QStringLiteral("ABAB000030"));
}

TEST_F(FichaLecheTest, ThePrintedCardListsAtMostEightOfTheDamsLactations)
{
    TFrmProdFicha card;
    card.Inicializa(QStringLiteral("ABAB000010"));
    card.MnuPrint();
    const QStringList lines = previewLines();
    // The dam's lactation rows lie between the 120-day litres heading and the maternal
    // grandmother's section.
    const qsizetype from = lines.indexOf(lineWith(lines, QStringLiteral("Litros 120 D.")));
    const qsizetype to = lines.indexOf(lineWith(lines, QStringLiteral("PRODUCCIONES ABUELA MATERNA")));
    ASSERT_GE(from, 0);
    ASSERT_GT(to, from);
    // Of the dam's ten lactations only the first eight are printed: numbered 1 to 8, with days,
    // litres and 120-day litres of 0.
    EXPECT_EQ(lines.mid(from + 1, to - from - 1),
              (QStringList{"1 100 200 0", "2 101 201 0", "3 102 202 0", "4 103 203 0", "5 104 204 0", "6 105 205 0",
                           "7 106 206 0", "8 107 207 0"}));
    EXPECT_EQ(lineWith(lines, QStringLiteral("Ganadero:")), QStringLiteral("Ganadero: ANA GRANJA Sigla: AB"));
    // lineWith returns the first match, which here is the maternal grandmother's best lactation,
    // 01/03/18.
    EXPECT_EQ(lineWith(lines, QStringLiteral("Mejor lactación:")), QStringLiteral("Mejor lactación: 01/03/18"));
    // The morphological score is the animal's own 72 points from the genealogy register.
    EXPECT_TRUE(lineWith(lines, QStringLiteral("Calificación morfológica:"))
                    .startsWith(QStringLiteral("Calificación morfológica: 72 puntos")));
}

TEST_F(FichaLecheTest, AnimalsOutsideTheGenealogyRegisterAndAFarmMissingFromTheTable)
{
    // The crossbreeding flag lets the card look up animals in the OTRAS register; it is set back
    // at the end of the test.
    kit::AppData().set(QStringLiteral("lCruce"), true);
    makeTable("OTRAS");
    addRecord("OTRAS", {{"Identific", "EFAB000070"}, {"Sexo", "H"}, {"Nacimiento", "01/01/21"}, {"Genotipo", "ARQ"}});
    TFrmProdFicha card;
    // ABAB000060 is only in the auxiliary register: a female with no parents and no line records,
    // yet her ascendants group stays enabled.
    card.Inicializa(QStringLiteral("ABAB000060"));
    EXPECT_EQ(card.campo("oSexo")->text(), QStringLiteral("Hembra"));
    EXPECT_EQ(card.campo("oPadre")->text(), QString());
    EXPECT_EQ(card.campo("oMPartos")->text(), QString());
    EXPECT_EQ(card.campo("oAM")->text(), QString());
    EXPECT_TRUE(card.oGrpAscendientes->isEnabled());

    // EFAB000070 is only in OTRAS. She is marked not registered, her birth date and genotype are
    // shown, and the ascendants group is disabled.
    card.Inicializa(QStringLiteral("EFAB000070"));
    EXPECT_TRUE(card.oDat.NoInscrita);
    EXPECT_EQ(card.campo("oNacido")->text(), QStringLiteral("01/01/21"));
    EXPECT_EQ(card.campo("oGenotipo")->text(), QStringLiteral("ARQ"));
    EXPECT_FALSE(card.oGrpAscendientes->isEnabled());
    // farm EF is not in the farm table: its letters and nothing else
    EXPECT_EQ(card.oGrpGanaderia.oSigla->text(), QStringLiteral("EF"));
    EXPECT_EQ(card.oGrpGanaderia.oGanadero->text(), QString());
    EXPECT_EQ(card.oGrpGanaderia.oProvincia->text(), QString());
    kit::AppData().set(QStringLiteral("lCruce"), false);
}

// Closing a notes editor, the plain one or the association's rich-text one (which opens over
// the main window), leaves the card it was opened from on top and active, not the main window.
TEST_F(FichaLecheTest, ClosingTheNotesEditorGivesTheCardBack)
{
    // The Restore guard resets the notes server and the main form when the scope ends, even when
    // an assertion leaves the test early.
    installNotasServer();
    struct Restore {
        ~Restore()
        {
            setNotasServer({});
            kit::setMainForm(nullptr);
        }
    } restore;
    // A shown main window is made the main form, the window that must not end up active after the
    // editor closes.
    QWidget main;
    main.resize(700, 400);
    main.show();
    kit::setMainForm(&main);
    struct Case {
        const char* server;
        const char* editor;
        const char* title;
    };
    for (const Case& c : {Case{"", "TFrmNotas", "Notas ABAB000010"},
                          Case{"L", "TFrmNP_Notas", "Notas de la oveja ABAB000010"}}) {
        SCOPED_TRACE(c.editor);
        // cTipoServer picks the editor: empty gives the plain TFrmNotas and L the rich-text
        // TFrmNP_Notas, each with its own title.
        kit::AppData().set(QStringLiteral("cTipoServer"), QLatin1String(c.server));
        TFrmProdFicha card;
        card.Inicializa(QStringLiteral("ABAB000010"));
        show(card);
        kit::ScriptedMessages msgs;
        // The editor must be the active window while it is open; rejecting it closes it.
        msgs.expectDialog(c.editor).withTitle(QLatin1String(c.title)).handle([](QDialog& d) {
            EXPECT_EQ(QApplication::activeWindow(), &d);
            d.reject();
            return 0;
        });
        // F12 on the card opens its notes editor.
        key(&card, Qt::Key_F12);
        QCoreApplication::processEvents();
        msgs.verify();
        EXPECT_EQ(QApplication::activeWindow(), &card);
    }
}

TEST_F(FichaLecheTest, TheValuesWindowShowsEachAncestorsValueAndPedigreeIndex)
{
    // Milk evaluations for the dam (01/06/22) and the sire (01/06/21); the grandmothers have none.
    addRecord("VGLECHE", {{"Identific", "ABAB000030"}, {"Fecha", "01/06/22"}, {"Global", "12.5"}});
    addRecord("VGLECHE", {{"Identific", "ABAB000020"}, {"Fecha", "01/06/21"}, {"Global", "7.5"}});
    TFrmProdFicha card;
    card.Inicializa(QStringLiteral("ABAB000030"));
    EXPECT_EQ(card.oLblVg->text(), QStringLiteral("Valor Genético:"));
    // The year of the evaluation is shown as two digits in brackets.
    EXPECT_EQ(card.campo("oAnnoVg")->text(), QStringLiteral("(22)"));
    card.Inicializa(QStringLiteral("ABAB000010"));
    kit::ScriptedMessages msgs;
    msgs.expectDialog(QStringLiteral("TFrmValoracion")).handle([](QDialog& d) {
        auto& v = static_cast<TFrmValoracion&>(d);
        // the male without an evaluation gets the mean of his parents as a pedigree index
        EXPECT_EQ(v.celda(0, 0)->text(), QStringLiteral("ABAB000010"));
        EXPECT_EQ(v.celda(0, 2)->text(), QStringLiteral("I.P."));
        EXPECT_EQ(v.celda(1, 1)->text(), QStringLiteral("7,50"));
        EXPECT_EQ(v.celda(1, 3)->text(), QStringLiteral("21"));
        EXPECT_EQ(v.celda(4, 0)->text(), QStringLiteral("ABAB000030"));
        EXPECT_EQ(v.celda(4, 1)->text(), QStringLiteral("12,50"));
        EXPECT_EQ(v.celda(6, 0)->text(), QStringLiteral("ABAB000040"));
        EXPECT_EQ(v.celda(6, 1)->text(), QString());
        return 0;
    }).click(QStringLiteral("oCerrar"));
    // The dialog's checks run inside the scripted handler, and the click on oCerrar closes it so
    // MnuVG returns.
    card.MnuVG();
}

class FichaCarneTest : public FichaTest {
protected:
    static void corderos(const std::vector<std::pair<std::string, std::string>>& cs)
    {
        // Each record stands for one lamb.
        for (const auto& [madre, fecha] : cs)
            addRecord("PARTO", {{"Madre", madre}, {"FechaParto", fecha}, {"NCrias", "1"}});
    }
};

TEST_F(FichaCarneTest, TheLinesProlificacyAndADamWithoutLambings)
{
    // The maternal grandmother has two lambings on 01/03/18 and one on 01/03/19: 3 lambs over 2
    // lambings, a mean of 1,50. The dam has none, so her figures are empty rather than 0.
    corderos({{"ABAB000040", "01/03/18"}, {"ABAB000040", "01/03/18"}, {"ABAB000040", "01/03/19"}});
    addRecord("VGCARNE", {{"Identific", "ABAB000040"}, {"Fecha", "01/06/22"}, {"Rebano", "CD"}, {"Global", "0.75"}});
    TFrmCarneFicha card;
    card.SeekOtra(QStringLiteral("ABAB000010"));
    const std::pair<const char*, const char*> expected[] = {
        {"oSexo", "Macho "},  {"oPadre", "ABAB000020"}, {"oMadre", "ABAB000030"}, {"oMCrias", ""},   {"oMPartos", ""},
        {"oMMedia", ""},      {"oMVg", ""},             {"oAM", "ABAB000040"},    {"oAMCrias", "3"}, {"oAMPartos", "2"},
        {"oAMMedia", "1,50"}, {"oAMVg", "0,75"},        {"oAP", "ABAB000050"},    {"oAPCrias", ""},
    };
    for (const auto& [name, text] : expected) EXPECT_EQ(card.campo(name)->text(), QString::fromUtf8(text)) << name;

    // ABAB000060 is only in the auxiliary register, and bringing her up clears the previous
    // animal's line.
    card.SeekOtra(QStringLiteral("ABAB000060"));
    EXPECT_EQ(card.campo("oSexo")->text(), QStringLiteral("Hembra"));
    EXPECT_EQ(card.campo("oMadre")->text(), QString());
    EXPECT_EQ(card.campo("oAM")->text(), QString());
    EXPECT_EQ(card.campo("oAMPartos")->text(), QString());
}

TEST_F(FichaCarneTest, ThePrintedCardGivesTheDamsAndGrandmothersProlificacy)
{
    // Here the dam has one lambing, so her printed figures are 1, 1 and 1,00, with an empty meat
    // value.
    corderos({{"ABAB000040", "01/03/18"}, {"ABAB000040", "01/03/18"}, {"ABAB000040", "01/03/19"},
              {"ABAB000030", "01/03/21"}});
    addRecord("VGCARNE", {{"Identific", "ABAB000040"}, {"Fecha", "01/06/22"}, {"Rebano", "CD"}, {"Global", "0.75"}});
    TFrmCarneFicha card;
    card.SeekOtra(QStringLiteral("ABAB000010"));
    card.MnuPrint();
    const QStringList lines = previewLines();
    // Returns the n lines after the first line holding the heading, or an empty list when the
    // heading is missing, so the comparison then fails.
    auto block = [&](const QString& heading, int n) {
        const qsizetype at = lines.indexOf(lineWith(lines, heading));
        return at < 0 ? QStringList{} : lines.mid(at + 1, n);
    };
    EXPECT_EQ(block(QStringLiteral("PRODUCCIÓN ASCENDIENTES"), 6),
              (QStringList{"Padre: ABAB000020", "Madre: ABAB000030", "Número de crías: 1", "Número de partos: 1",
                           "Media por parto: 1,00", "Valor genético carne:"}));
    EXPECT_EQ(block(QStringLiteral("PRODUCCIONES ABUELA MATERNA"), 5),
              (QStringList{"Código: ABAB000040", "Número de crías: 3", "Número de partos: 2", "Media por parto: 1,50",
                           "Valor genético carne: 0,75"}));
    // The paternal grandmother has no lambings, so her lamb count is printed empty.
    EXPECT_EQ(block(QStringLiteral("PRODUCCIONES ABUELA PATERNA"), 2),
              (QStringList{"Código: ABAB000050", "Número de crías:"}));
    EXPECT_EQ(lineWith(lines, QStringLiteral("Ganadero:")), QStringLiteral("Ganadero: ANA GRANJA Sigla: AB"));
}

TEST_F(FichaCarneTest, TheValuesWindowGivesTheFlockOnlyForAncestorsWithAMeatEvaluation)
{
    // Two meat evaluations for the maternal grandmother; the window uses the 01/06/22 one, from
    // flock CD.
    addRecord("VGCARNE", {{"Identific", "ABAB000040"}, {"Fecha", "01/06/21"}, {"Rebano", "GH"}, {"Global", "0.5"}});
    addRecord("VGCARNE", {{"Identific", "ABAB000040"}, {"Fecha", "01/06/22"}, {"Rebano", "CD"}, {"Global", "0.75"},
                          {"Partos", "3"}, {"Precision", "0.5"}});
    TFrmCarneFicha card;
    card.SeekOtra(QStringLiteral("ABAB000010"));
    kit::ScriptedMessages msgs;
    msgs.expectDialog(QStringLiteral("TFrmCarneFichaVg")).handle([](QDialog& d) {
        const auto& rows = static_cast<TFrmCarneFichaVg&>(d).oBrowse->rows();
        // Seven rows in all, with the maternal grandmother's in the last.
        EXPECT_EQ(rows.size(), 7u);
        // Her row gives year 22, flock CD, 3 lambings, value 0,75, two empty columns and precision
        // 0,500.
        EXPECT_EQ(rows[6], (QStringList{"Abuela materna", "ABAB000040", "22", "CD", "3", "0,75", "", "", "0,500"}));
        EXPECT_EQ(rows[4].value(3), QString()); // the dam has no meat evaluation
        EXPECT_EQ(rows[4].value(1), QStringLiteral("ABAB000030"));
        return 0;
    }).click(QStringLiteral("oCerrar"));
    card.MnuVG();
}

} // namespace
