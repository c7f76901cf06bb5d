// Animal codes, identifications, code tables and the shared domain checks.

#include "registros_fixture.h"

#include "common/Bolo2Zolta.h"
#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/Pickers.h"
#include "kit/Settings.h"
#include "xbase/workspace.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QMouseEvent>

#include <functional>

using namespace registros_test;

namespace {

// One input and its expected output, used by the table-driven checks of text functions.
struct TextCase {
    QString input;
    QString expected;
};

// A left click as the window system delivers it.
void click(QWidget* w)
{
    // An ASSERT inside a void helper only returns from the helper, so a missing widget fails the
    // test and skips this click, but the calling test keeps running.
    ASSERT_NE(w, nullptr);
    const QPointF at(2, 2);
    // The press carries the left button. The release reports no buttons held, as a real click
    // does, at local point (2,2) and its global equivalent.
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent delivers synchronously, so the click's effects can be checked right after this
    // call returns.
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Codes typed by the user

TEST_F(RegistrosTest, ExpsiglaCompletesWhatTheUserTypes)
{
    // A bare number becomes ABAB followed by at most six characters of it. Two letters and a
    // number become ABAB, the letters and the number. Longer text is upper-cased and cut to 10
    // characters. Blank input gives an empty result.
    const std::vector<TextCase> cases = {
        {"123", "ABAB123"},          // a number: the own farm's animal
        {" 123 ", "ABAB123"},
        {"1234567", "ABAB123456"},   // the number keeps 6 characters
        {"cd123", "ABCD123"},        // origin farm and number
        {"abcd000123", "ABCD000123"}, // a full code stays, upper-cased
        {"ABCDEFGHIJKL", "ABCDEFGHIJ"},
        {"..12", "ABAB..12"},
        {"", ""},
        {"   ", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(EXPSIGLA(c.input), c.expected);
    }
}

TEST_F(RegistrosTest, ExpsiglaPartosPutsTheOriginFlockIntoANumber)
{
    // Before GanOrigen is saved, EXPSIGLAPARTOS behaves like EXPSIGLA. After it is saved, a bare
    // number takes CD as the origin flock, explicitly typed letters still win, and EXPSIGLA itself
    // is unaffected by the setting.
    EXPECT_EQ(EXPSIGLAPARTOS("123"), "ABAB123"); // no setting: as EXPSIGLA
    ASSERT_TRUE(SAVECNFPRG(QStringLiteral("GanOrigen"), QStringLiteral("CD")));
    EXPECT_EQ(EXPSIGLAPARTOS("123"), "ABCD123");
    EXPECT_EQ(EXPSIGLAPARTOS("EF123"), "ABEF123");
    EXPECT_EQ(EXPSIGLA("123"), "ABAB123");
}

// ---------------------------------------------------------------------------------------
// Display forms

TEST(DisplayForms, SaycrotalGroupsTheEarTag)
{
    const std::vector<TextCase> cases = {
        {"ES012345678901", "ES012345678901"}, // 14 characters: as it is
        {"ESP12345678", "ESP 12 3456 78"},    // 11: three letters, then 2 + 4 + 2
        {"ESP12345678   ", "ESP 12 3456 78"}, // trailing blanks do not count
        {"12345678", "12 3456 78"},
        {"123456789012", "12 3456 78"},       // other lengths: the first 8 characters
        {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(SAYCROTAL(c.input), c.expected);
    }
}

TEST(DisplayForms, SayboloSplitsAfterTheSixthCharacter)
{
    // SAYBOLO puts a blank after the sixth character, and an all-blank code gives an empty result.
    // boloCrotalElectronico turns 0724080001234567 into ES plus the last 12 characters,
    // 080001234567, and returns an empty text for the 072400 start.
    EXPECT_EQ(SAYBOLO("0724080001234567"), "072408 0001234567");
    EXPECT_EQ(SAYBOLO("9820001"), "982000 1");
    EXPECT_EQ(SAYBOLO("                "), "");
    EXPECT_EQ(boloCrotalElectronico("0724080001234567"), "ES080001234567");
    EXPECT_EQ(boloCrotalElectronico("0724000001234567"), "");
}

TEST(DisplayForms, TotalsOfAListCountMalesAndFemales)
{
    struct Case {
        int machos, hembras;
        QString ovejas, corderos;
    };
    // Singular or plural follows each count, and "y" joins the two counts only when both are
    // present. With no animals the text ends after the two blanks.
    const std::vector<Case> cases = {
        {1, 0, "Total 1 ovejas.  1 Macho", "Total 1 corderos.  1 Macho"},
        {2, 1, "Total 3 ovejas.  2 Machos y 1 Hembra", "Total 3 corderos.  2 Machos y 1 Hembra"},
        {0, 5, "Total 5 ovejas.  5 Hembras", "Total 5 corderos.  5 Hembras"},
        {0, 0, "Total 0 ovejas.  ", "Total 0 corderos.  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TOTALLSTOVEJAS(c.machos, c.hembras), c.ovejas);
        EXPECT_EQ(TOTALLSTCORD(c.machos, c.hembras), c.corderos);
    }
}

// ---------------------------------------------------------------------------------------
// Code tables

TEST(CodeTables, LettersAndNumbersGiveTheirTexts)
{
    struct Case {
        const char* what;
        std::function<QString()> call;
        QString expected;
    };
    // Unknown codes give an empty text, except SAYIGP, which returns the code unchanged. Numeric
    // tables give an empty text just past their last entry: COMENTARIOS 10, MOTIVOBAJA 7, CUBTIPO
    // 4 and CUBNOTA 7. CUBTIPO and CUBNOTA take both numbers and texts. A second argument of 2 to
    // SAYDEFECTO selects the abbreviated form, and negative codes have texts of their own.
    const std::vector<Case> cases = {
        {"TIPOPARTO S", [] { return TIPOPARTO("S"); }, "Simple"},
        {"TIPOPARTO X", [] { return TIPOPARTO("X"); }, "Sextuple"},
        {"TIPOPARTO Q", [] { return TIPOPARTO("Q"); }, "Quíntuple"},
        {"TIPOPARTO unknown", [] { return TIPOPARTO("Z"); }, ""},
        {"TIPOPARTO empty", [] { return TIPOPARTO(""); }, ""},
        {"SAYIGP A", [] { return SAYIGP("A"); }, "Alta"},
        {"SAYIGP N", [] { return SAYIGP("N"); }, "No incluido"},
        {"SAYIGP other unchanged", [] { return SAYIGP("Z"); }, "Z"},
        {"COMENTARIOS 0", [] { return COMENTARIOS(0); }, ""},
        {"COMENTARIOS 1", [] { return COMENTARIOS(1); }, "MUERTO"},
        {"COMENTARIOS 7", [] { return COMENTARIOS(7); }, "REPOSICION"},
        {"COMENTARIOS 9", [] { return COMENTARIOS(9); }, "VENDIDO CEBO"},
        {"COMENTARIOS 10", [] { return COMENTARIOS(10); }, ""},
        {"MOTIVOBAJA 6", [] { return MOTIVOBAJA(6); }, "VENDIDO CEBO"},
        {"MOTIVOBAJA 7", [] { return MOTIVOBAJA(7); }, ""},
        {"CUBTIPO 3", [] { return CUBTIPO(3); }, "Intrauterina"},
        {"CUBTIPO 4", [] { return CUBTIPO(4); }, ""},
        {"CUBTIPO M", [] { return CUBTIPO("M"); }, "Monta natural"},
        {"CUBTIPO C", [] { return CUBTIPO("C"); }, "Cervical"},
        {"CUBTIPO Z", [] { return CUBTIPO("Z"); }, ""},
        {"CUBNOTA 4", [] { return CUBNOTA(4); }, "Preñada"},
        {"CUBNOTA \"6\"", [] { return CUBNOTA("6"); }, "Diluye"},
        {"CUBNOTA \"7\"", [] { return CUBNOTA("7"); }, ""},
        {"ATXTDESCOTRAS O", [] { return ATXTDESCOTRAS("O"); }, "Otros"},
        {"ATXTDESCOTRAS Z", [] { return ATXTDESCOTRAS("Z"); }, ""},
        {"GETMOTIVOBAJA X", [] { return GETMOTIVOBAJA("X"); }, "Desaparecida"},
        {"GETPATERNIDAD N", [] { return GETPATERNIDAD("N"); }, "Madre no sangrada"},
        {"GETPATERNIDAD X", [] { return GETPATERNIDAD("X"); }, "No concluyente"},
        {"TXTSEXO H", [] { return TXTSEXO("H"); }, "Hembra"},
        {"TXTTURNO M", [] { return TXTTURNO("M"); }, "Mañana"},
        {"TXTTURNO Z", [] { return TXTTURNO("Z"); }, ""},
        {"GETCODCTRLINT 0", [] { return GETCODCTRLINT(0); }, ""},
        {"GETCODCTRLINT 9", [] { return GETCODCTRLINT(9); }, "9"},
        {"GETCODCTRLINT 10", [] { return GETCODCTRLINT(10); }, "A"},
        {"GETCODCTRLINT 11", [] { return GETCODCTRLINT(11); }, ""},
        {"SAYDEFECTO 0", [] { return SAYDEFECTO(0); }, ""},
        {"SAYDEFECTO -1", [] { return SAYDEFECTO(-1); }, "Belfa"},
        {"SAYDEFECTO -2", [] { return SAYDEFECTO(-2); }, "Negra"},
        {"SAYDEFECTO 69", [] { return SAYDEFECTO(69); }, "Aplomos defectuosos"},
        {"SAYDEFECTO 69 short", [] { return SAYDEFECTO(69, 2); }, "Aplomos def."},
        {"SAYDEFECTO 72 short", [] { return SAYDEFECTO(72, 2); }, "Extrem. claros"},
        {"SAYDEFECTO 73", [] { return SAYDEFECTO(73); }, "Marrón"},
        {"SAYDEFECTO 3", [] { return SAYDEFECTO(3); }, "Mala conformación general"},
        {"SAYDEFECTO 74 short", [] { return SAYDEFECTO(74, 2); }, "Mala conform."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.expected);
    }
}

TEST(CodeTables, ListsOfferedToPickers)
{
    // The default list for pickers has 8 entries and leaves out REPOSICION.
    // ListaComentarios::Completa gives one more entry, 9.
    const QStringList corta = COMENTARIOS();
    EXPECT_EQ(corta.size(), 8);
    EXPECT_FALSE(corta.contains("REPOSICION"));
    EXPECT_EQ(corta[6], "BAJA SIN 10 KG");
    EXPECT_EQ(COMENTARIOS(ListaComentarios::Completa).size(), 9);
    EXPECT_EQ(MOTIVOBAJA().size(), 6);
    EXPECT_EQ(CUBNOTA().last(), "Diluye");
    // GETMOTIVOBAJA with no argument lists only the texts, in code order.
    EXPECT_EQ(GETMOTIVOBAJA(), (QStringList{"Venta", "Muerte", "Desaparecida"}));
}

TEST(CodeTables, LeavingTextsAndTreatments)
{
    // Blank texts, free text and leaving comments are accepted. A foster note of the form
    // AMAMANTA: with a code is refused.
    EXPECT_TRUE(TXTBAJAOK(""));
    EXPECT_TRUE(TXTBAJAOK("                    "));
    EXPECT_TRUE(TXTBAJAOK("vendido cebo 3"));
    EXPECT_TRUE(TXTBAJAOK("ABORTO"));
    EXPECT_FALSE(TXTBAJAOK("AMAMANTA:ABAB000001"));
    // Matching ignores case and accepts longer text such as Muerte súbita, while the fragment MUE
    // is not recognised.
    EXPECT_TRUE(TRATAMIENTOBAJA("Muerte súbita"));
    EXPECT_TRUE(TRATAMIENTOBAJA("BAJA"));
    EXPECT_TRUE(TRATAMIENTOBAJA("desaparecida"));
    EXPECT_FALSE(TRATAMIENTOBAJA("VACUNA"));
    EXPECT_FALSE(TRATAMIENTOBAJA("MUE"));
}

// ---------------------------------------------------------------------------------------
// Dates

TEST(Dates, FechaestnacEstimatesTheBirthYearFromTheCodeDigit)
{
    struct Case {
        const char* codigo;
        xbase::Date fecha;
        xbase::Date expected;
    };
    // Each estimated result is 1 January of a year chosen from the digit after the dot. With no
    // dot, or a non-digit after it, the given date comes back unchanged. For example, 7 on
    // 10/03/2024 is above the year's last digit 4, so it falls back to 2017.
    const std::vector<Case> cases = {
        {"ABAB.41234", ymd(2024, 3, 10), ymd(2024, 1, 1)}, // this year's digit
        {"ABAB.31234", ymd(2024, 3, 10), ymd(2023, 1, 1)},
        {"ABAB.71234", ymd(2024, 3, 10), ymd(2017, 1, 1)}, // above this year: previous decade
        {"ABAB.51234", ymd(2024, 3, 10), ymd(2015, 1, 1)}, // next year's digit before July
        {"ABAB.51234", ymd(2024, 7, 1), ymd(2024, 1, 1)},  // ... and from July on
        {"ABAB.01234", ymd(2029, 3, 10), ymd(2020, 1, 1)}, // the wrap stays within ten years
        {"ABAB.01234", ymd(2029, 9, 10), ymd(2029, 1, 1)},
        {"ABAB001234", ymd(2024, 3, 10), ymd(2024, 3, 10)}, // no dot: the date as given
        {"ABAB.X1234", ymd(2024, 3, 10), ymd(2024, 3, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.fecha.toText());
        EXPECT_EQ(FECHAESTNAC(c.codigo, c.fecha), c.expected);
    }
}

TEST_F(RegistrosTest, AnnonumprovokComparesTheYearDigitsAndAsks)
{
    kit::ScriptedMessages msgs;
    // The last argument is how many leading digits to compare with the year. With 0 every number
    // passes. With 1 the first digit must equal the year's last digit (4 for 2024). With 2 the
    // first two digits must equal 24.
    EXPECT_TRUE(ANNONUMPROVOK("999999", ymd(2024, 1, 1), 0));
    EXPECT_TRUE(ANNONUMPROVOK("41234", ymd(2024, 1, 1), 1));
    EXPECT_TRUE(ANNONUMPROVOK("2401", ymd(2024, 1, 1), 2));
    // On a mismatch the user is asked. Modificar makes the call return false so the number can be
    // corrected, while Aceptar keeps the number and returns true.
    msgs.expect("MSGDEFNUM", "No coincide el primer dígito del Nº provisional con el año del parto")
        .withTitle("Velmor")
        .press("Modificar");
    EXPECT_FALSE(ANNONUMPROVOK("31234", ymd(2024, 1, 1), 1));
    msgs.expect("MSGDEFNUM", "No coinciden los dos primeros dígitos del Nº provisional con el año del parto")
        .press("Aceptar");
    EXPECT_TRUE(ANNONUMPROVOK("2301", ymd(2024, 1, 1), 2));
    msgs.verify();
}

// A message service whose boxes are all closed without a choice.
class ClosedBoxes : public kit::MessageService {
public:
    // Every box returns its spec's safeResult, as if it were closed without a choice. The other
    // services show nothing and return empty results.
    int showBox(const kit::BoxSpec& spec) override { return spec.safeResult(); }
    void showPairs(const kit::PairListSpec&) override {}
    std::unique_ptr<kit::Notice> openNotice(const QString&, const QString&, const QString&) override { return {}; }
    std::unique_ptr<kit::Progress> openProgress(const kit::ProgressSpec&) override { return {}; }
    int execDialog(QDialog&, const QString&) override { return 0; }
};

TEST(Dates, AnnonumprovokBoxClosedWithoutAChoiceKeepsTheUserOnTheNumber)
{
    ClosedBoxes closed;
    kit::MessageServiceGuard guard(closed);
    // A box closed without a choice gets the safe result, which leads to false, the same outcome
    // as choosing to correct the number.
    EXPECT_FALSE(ANNONUMPROVOK("2301", ymd(2024, 1, 1), 2));
}

// ---------------------------------------------------------------------------------------
// Lambing interval

class PartoprevTest : public RegistrosTest {
protected:
    void SetUp() override
    {
        RegistrosTest::SetUp();
        // Mother 1: twins on 01/03/24 and a lambing on 01/12/24. Mother 2: a lambing on
        // 01/03/24 and an abortion recorded 100 days later.
        partos_ = open(nacimien(), "oDbfParto",
                       {
                           {{"NUMPROV", "24001"}, {"MADRE", "ABAB000001"}, {"FECHAPARTO", "20240301"}, {"NCRIAS", "2"}},
                           {{"NUMPROV", "24002"}, {"MADRE", "ABAB000001"}, {"FECHAPARTO", "20240301"}, {"NCRIAS", "2"}},
                           {{"NUMPROV", "24090"}, {"MADRE", "ABAB000001"}, {"FECHAPARTO", "20241201"}, {"NCRIAS", "1"}},
                           {{"NUMPROV", "24010"}, {"MADRE", "ABAB000002"}, {"FECHAPARTO", "20240301"}, {"NCRIAS", "1"}},
                           {{"NUMPROV", "24011"}, {"MADRE", "ABAB000002"}, {"FECHAPARTO", "20240609"}, {"NCRIAS", "0"}},
                       });
    }
    kit::TDbfDataSet* partos_ = nullptr;
};

TEST_F(PartoprevTest, NewLambingsKeepTheirDistance)
{
    const xbase::Date parto = ymd(2024, 3, 1);
    struct Case {
        const char* what;
        const char* madre;
        xbase::Date fecha;
        int nCrias;
        bool refused;
        QString message; // empty: no message
    };
    // The limit is 137 days. A lambing 136 days before or after another of the same mother is
    // refused, and one 137 days after passes. An abortion (nCrias 0) within the limit only gets a
    // notice and is accepted. A lambing on a date already recorded is refused, and other mothers
    // are not affected.
    const std::vector<Case> cases = {
        {"136 days after", "ABAB000001", parto.addDays(136), 1, true,
         "Parto producido antes de 5 meses del anterior: 01/03/24"},
        {"137 days after", "ABAB000001", parto.addDays(137), 1, false, ""},
        {"136 days before", "ABAB000001", parto.addDays(-136), 1, true,
         "Parto producido antes de 5 meses del posterior: 01/03/24"},
        {"abortion 100 days after", "ABAB000001", parto.addDays(100), 0, false,
         "Aborto producido antes de 5 meses del parto anterior: 01/03/24"},
        {"abortion 100 days before the next", "ABAB000001", ymd(2024, 12, 1).addDays(-100), 0, false,
         "Aborto producido antes de 5 meses del parto posterior: 01/12/24"},
        {"same date", "ABAB000001", parto, 1, true, "Ya existe un parto indicado en esta fecha: 01/03/24"},
        {"another mother", "ABAB000003", parto, 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::ScriptedMessages msgs;
        if (!c.message.isEmpty()) msgs.expectError(c.message);
        // The result is true when the lambing is refused. Each case scripts exactly the message it
        // expects, or none at all.
        EXPECT_EQ(PARTOPREV(c.madre, c.fecha, c.nCrias, *partos_, true), c.refused);
    }
}

TEST_F(PartoprevTest, AnAbortionNoticeDoesNotHideALambingOnTheSameDate)
{
    kit::ScriptedMessages msgs;
    // Record 24011 of mother 2 lies on 09/06/24. The check therefore gives the abortion notice for
    // the March lambing first and then refuses for the same date.
    msgs.expectError("Aborto producido antes de 5 meses del parto anterior: 01/03/24");
    msgs.expectError("Ya existe un parto indicado en esta fecha: 09/06/24");
    EXPECT_TRUE(PARTOPREV("ABAB000002", ymd(2024, 6, 9), 0, *partos_, true));
}

TEST_F(PartoprevTest, AnEditedLambingPassesOverItsOwnRecordsAndTwins)
{
    partos_->setOrder("NumProv");
    // Positioned on 24001, which with false is the lambing being edited.
    ASSERT_TRUE(partos_->seek(kit::DbfKey("24001")));
    kit::ScriptedMessages msgs;
    // Moved three days: its twin on the old date does not count, nor do records of the new date.
    EXPECT_FALSE(PARTOPREV("ABAB000001", ymd(2024, 3, 4), 2, *partos_, false));
    // Moved next to the December lambing it is refused.
    msgs.expectError("Parto producido antes de 5 meses del posterior: 01/12/24");
    // 01/10/24 is only 61 days before the 01/12/24 lambing, well inside the 137-day limit, so the
    // check refuses.
    EXPECT_TRUE(PARTOPREV("ABAB000001", ymd(2024, 10, 1), 2, *partos_, false));
}

TEST_F(PartoprevTest, TheScreenKeepsItsOrderFilterAndRecord)
{
    partos_->setOrder("NumProv");
    partos_->setFilter("ncrias > 0");
    // Order, filter and record are set before the check so the test can show afterwards that
    // PARTOPREV leaves all three as they were.
    ASSERT_TRUE(partos_->seek(kit::DbfKey("24090")));
    const uint32_t recno = partos_->recNo();
    kit::ScriptedMessages msgs;
    msgs.expectError("Aborto producido antes de 5 meses del parto anterior: 01/03/24");
    msgs.expectError("Ya existe un parto indicado en esta fecha: 09/06/24");
    // The abortion of mother 2 is hidden by the screen's filter but still found.
    EXPECT_TRUE(PARTOPREV("ABAB000002", ymd(2024, 6, 9), 0, *partos_, true));
    EXPECT_EQ(partos_->orderName().toUpper(), "NUMPROV");
    EXPECT_EQ(partos_->recNo(), recno);
    // In NumProv order the visible records are 24001 (1), 24002 (2), 24010 (4) and 24090 (3).
    // Record 5, 24011, stays hidden because its NCRIAS is 0.
    EXPECT_EQ(partos_->visibleRecords(), (std::vector<uint32_t>{1, 2, 4, 3}));
}

TEST_F(PartoprevTest, AnEditInProgressIsNeitherWrittenNorLost)
{
    partos_->setOrder("NumProv");
    ASSERT_TRUE(partos_->seek(kit::DbfKey("24090")));
    // An edit is left open on record 3 with an unsaved new date, and the check runs while that
    // edit is pending.
    ASSERT_TRUE(partos_->edit());
    partos_->putDate("FechaParto", ymd(2024, 12, 5));
    kit::ScriptedMessages msgs;
    EXPECT_FALSE(PARTOPREV("ABAB000001", ymd(2024, 12, 5), 1, *partos_, false));
    // Nothing reached the table while the check read it.
    auto stored = [](uint32_t recno) {
        // A separate area opened on the file itself shows what is stored, not what the dataset
        // holds in its edit buffer.
        auto area = xbase::WorkArea::open("Nacimien.dat", {true, true, ""});
        area->goTo(recno);
        return area->getDate("FECHAPARTO");
    };
    EXPECT_EQ(stored(3), ymd(2024, 12, 1));
    // Only after update does the stored date of record 3 change, and record 1 keeps its own date.
    partos_->update();
    EXPECT_EQ(stored(3), ymd(2024, 12, 5));
    EXPECT_EQ(stored(1), ymd(2024, 3, 1));
}

// ---------------------------------------------------------------------------------------
// Sex and status of a typed animal

TEST_F(RegistrosTest, TestsexoWarnsOfWrongSexLeftAnimalsAndUnknownOnes)
{
    // With lCruce on, the non-registered register Otras is searched too.
    kit::AppData().set("lCruce", true);
    TDbfRegistros r;
    r.oDbfGenealo = open(genealo(), "oDbfGenealo",
                         {{{"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}}, {{"IDENTIFIC", "ABAB000002"}, {"SEXO", "M"}}});
    r.oDbfAuxiliar = open(auxiliar(), "oDbfAuxiliar", {{{"CODIGO", "ABAB000003"}}});
    r.oDbfBajas = open(bajas(), "oDbfBajas",
                       {{{"IDENTIFIC", "ABAB000004"}, {"SEXO", " "}, {"FBAJA", "20240105"}},
                        {{"IDENTIFIC", "ABAB000005"}, {"SEXO", "M"}, {"FBAJA", "20230210"}}});
    r.oDbfOtras = open(otras(), "oDbfOtras", {{{"IDENTIFIC", "ABAB000006"}, {"SEXO", "H"}}});
    struct Case {
        const char* codigo;
        const char* sexo;
        QString message; // empty: nothing to say
    };
    // Registered and non-registered animals are checked against their SEXO, and auxiliary animals
    // count as females. Culled animals get a leaving message, or a wrong-sex one if the sex
    // differs. The wording switches to "El macho indicado" when M is typed and the animal is
    // unknown or culled as male.
    const std::vector<Case> cases = {
        {"ABAB000001", "H", ""},
        {"ABAB000002", "H", "La oveja indicada figura como Macho"},
        {"ABAB000001", "M", "La oveja indicada figura como Hembra"},
        {"ABAB000003", "H", ""},
        {"ABAB000003", "M", "La oveja indicada figura como Hembra"},
        {"ABAB000004", "H", "La oveja indicada figura de baja desde el día 05/01/24"}, // blank sex is female
        {"ABAB000004", "M", "La oveja indicada figura de baja como Hembra"},
        {"ABAB000005", "M", "El macho indicado figura de baja desde el día 10/02/23"},
        {"ABAB000005", "H", "La oveja indicada figura de baja como Macho"},
        {"ABAB000006", "H", ""},
        {"ABAB000006", "M", "La oveja indicada figura como Hembra"},
        {"ABAB000009", "H", "La oveja indicada no figura en los datos de esta ganadería"},
        {"ABAB000009", "M", "El macho indicado no figura en los datos de esta ganadería"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.sexo);
        kit::ScriptedMessages msgs;
        if (!c.message.isEmpty()) msgs.expectError(c.message);
        TESTSEXO(c.codigo, c.sexo, r.oDbfGenealo, r.oDbfAuxiliar, r.oDbfBajas, r.oDbfOtras);
    }
    // Without non-registered ewes Otras is not looked at.
    kit::AppData().set("lCruce", false);
    kit::ScriptedMessages msgs;
    msgs.expectError("La oveja indicada no figura en los datos de esta ganadería");
    TESTSEXO("ABAB000006", "H", r.oDbfGenealo, r.oDbfAuxiliar, r.oDbfBajas, r.oDbfOtras);
}

// The ram fields of the covering and lambing screens: the typed code expanded in the field, then
// a female warned about.
TEST_F(RegistrosTest, ExpandeMachoExpandsTheRamsFieldThenWarnsOfAFemale)
{
    // The typed number is expanded to ABAB plus the number before the sex is checked. So the field
    // ends the same either way, and only the female triggers a message.
    auto* registro = open(genealo(), "oDbfGenealo",
                          {{{"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}}, {{"IDENTIFIC", "ABAB000002"}, {"SEXO", "M"}}});
    const std::pair<const char*, QString> cases[] = {{"000002", ""},
                                                     {"000001", "La oveja indicada figura como Hembra"}};
    for (const auto& [typed, message] : cases) {
        SCOPED_TRACE(typed);
        QLineEdit padre;
        padre.setText(QLatin1String(typed));
        kit::ScriptedMessages msgs;
        if (!message.isEmpty()) msgs.expectError(message);
        expandeMacho(&padre, registro, nullptr, nullptr, nullptr);
        msgs.verify();
        EXPECT_EQ(padre.text(), QStringLiteral("ABAB") + QLatin1String(typed));
    }
}

// ---------------------------------------------------------------------------------------
// Identifications

TEST_F(RegistrosTest, SetcodboloTakesTheHeaderFromEquivalencesThenTheRootTable)
{
    auto* equiv = open(equivale(), "oDbfEquivale",
                       {{{"BOLO", "9820001111111111"}, {"IDENTIFIC", "ABAB000001"}, {"CABECERA", "E123456"}},
                        {{"BOLO", "9820002222222222"}, {"IDENTIFIC", "ABAB000002"}, {"CABECERA", ""}}});
    auto* raices = open(tblBolos(), "oDbfTblBolos",
                        {{{"RAIZ", "982000"}, {"CABECERA", "R982000"}}, {{"RAIZ", "072408"}, {"CABECERA", "R072408"}}});
    // The result is a 7-character header followed by the 16-digit bolus, 23 characters in all. The
    // header is taken from the equivalence record if it is not blank, otherwise from the table row
    // whose RAIZ matches the bolus's first six digits, otherwise A000000.
    const std::vector<TextCase> cases = {
        {"9820001111111111", "E1234569820001111111111"}, // its own header in the equivalences
        {"9820002222222222", "R9820009820002222222222"}, // blank there: the root's
        {"0724080000000001", "R0724080724080000000001"},
        {"1111110000000001", "A0000001111110000000001"}, // no root
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(SETCODBOLO(raices, c.input, equiv), c.expected);
        EXPECT_EQ(SETCODBOLO(raices, c.input, equiv).size(), 23);
    }
    // Without the equivalence table only the root table is searched, so even the first bolus gets
    // its root's header.
    EXPECT_EQ(SETCODBOLO(raices, "9820001111111111"), "R9820009820001111111111");
}

TEST_F(RegistrosTest, EarTagAndIdentificationOfAnAnimal)
{
    kit::AppData().set("lCruce", true);
    TDbfRegistros r;
    r.oDbfSanas = open(sanas(), "oDbfSanas", {{{"IDENTIFIC", "ABAB000001"}, {"CODSANA", "ES 0123 4567"}}});
    r.oDbfGenealo = open(genealo(), "oDbfGenealo",
                         {{{"IDENTIFIC", "ABAB000001"}, {"BOLO", "9820001111111111"}},
                          {{"IDENTIFIC", "ABAB000002"}, {"BOLO", "0724080000000002"}}});
    r.oDbfBajas = open(bajas(), "oDbfBajas", {{{"IDENTIFIC", "ABAB000003"}, {"BOLO", "0724080000000003"}}});
    r.oDbfAuxiliar = open(auxiliar(), "oDbfAuxiliar", {});
    r.oDbfOtras = open(otras(), "oDbfOtras",
                       {{{"IDENTIFIC", "ABAB000007"}, {"CODSANA", "ESP0777"}},
                        {{"IDENTIFIC", "ABAB000008"}, {"BOLO", "0724080000000008"}},
                        {{"IDENTIFIC", "ABAB000009"}}});

    // The stored health code comes back with its blanks removed. An unknown animal, an empty code
    // or a null table each give an empty result.
    EXPECT_EQ(SEEKSAYCROTAL(r.oDbfSanas, "ABAB000001"), "ES01234567");
    EXPECT_EQ(SEEKSAYCROTAL(r.oDbfSanas, "ABAB000002"), "");
    EXPECT_EQ(SEEKSAYCROTAL(r.oDbfSanas, ""), "");
    EXPECT_EQ(SEEKSAYCROTAL(nullptr, "ABAB000001"), "");

    const std::vector<TextCase> crotal = {
        {"ABAB000001", "ES01234567"},     // health ear tag
        {"ABAB000007", "0777"},           // non-registered: its CodSana without "ESP"
        {"ABAB000008", "ES080000000008"}, // ... else the electronic form of its bolus
        {"ABAB000009", "ABAB000009"},     // nothing: the code itself
    };
    for (const TextCase& c : crotal) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(GETCROTALSANEAMIENTO(c.input, r), c.expected);
    }
    // Bolus 9820001111111111 does not start with 072408, so ABAB000001 falls back to its health
    // ear tag. The other animals' boluses are converted to the ES form from the register where
    // each is found.
    const std::vector<TextCase> boloCrotal = {
        {"ABAB000001", "ES01234567"},     // a bolus of another series: the ear tag
        {"ABAB000002", "ES080000000002"}, // genealogy
        {"ABAB000003", "ES080000000003"}, // culled
        {"ABAB000008", "ES080000000008"}, // non-registered
    };
    for (const TextCase& c : boloCrotal) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(GETBOLOCROTAL(c.input, r), c.expected);
    }
}

TEST_F(RegistrosTest, SeekboloserverPrefersSpanishActiveAndNewest)
{
    const Tabla bolos{"Bolos.dat", "Bolos.ind",
                      {{"IDENTIFIC", 'C', 10, 0}, {"BOLO", 'C', 16, 0}, {"FECHA", 'D', 8, 0}, {"FECHABAJA", 'D', 8, 0}},
                      {tag("Identific", "Identific")}};
    TDbfRegistros r;
    r.oDbfBolos = open(bolos, "oDbfBolos",
                       {
                           // one identification only
                           {{"IDENTIFIC", "ABAB000001"}, {"BOLO", "9820001111111111"}, {"FECHA", "20200101"}},
                           // a Spanish one wins over a newer foreign one
                           {{"IDENTIFIC", "ABAB000002"}, {"BOLO", "9820002222222222"}, {"FECHA", "20230101"}},
                           {{"IDENTIFIC", "ABAB000002"}, {"BOLO", "0724080000000002"}, {"FECHA", "20200101"}},
                           // the newest active, not the newest
                           {{"IDENTIFIC", "ABAB000003"}, {"BOLO", "0724080000000031"}, {"FECHA", "20200101"}},
                           {{"IDENTIFIC", "ABAB000003"}, {"BOLO", "0724080000000032"}, {"FECHA", "20220101"}},
                           {{"IDENTIFIC", "ABAB000003"}, {"BOLO", "0724080000000033"}, {"FECHA", "20230101"},
                            {"FECHABAJA", "20230601"}},
                           // all left: the newest
                           {{"IDENTIFIC", "ABAB000004"}, {"BOLO", "0724080000000041"}, {"FECHA", "20200101"},
                            {"FECHABAJA", "20210101"}},
                           {{"IDENTIFIC", "ABAB000004"}, {"BOLO", "0724080000000042"}, {"FECHA", "20220101"},
                            {"FECHABAJA", "20230101"}},
                       });
    // ABAB000003's newest bolus, ...33, has a FECHABAJA, so the newest one without it, ...32,
    // wins. Every bolus of ABAB000004 has left, so ...42, with the later FECHA, is chosen. An
    // unknown or empty code gives an empty result.
    const std::vector<TextCase> cases = {
        {"ABAB000001", "9820001111111111"}, {"ABAB000002", "0724080000000002"}, {"ABAB000003", "0724080000000032"},
        {"ABAB000004", "0724080000000042"}, {"ABAB000005", ""},                 {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(SEEKBOLOSERVER(r, c.input), c.expected);
    }
    // The chosen bolus 0724080000000032 is returned in its ES form, ES080000000032.
    EXPECT_EQ(SEEKBOLOCROTALSERVER(r, "ABAB000003"), "ES080000000032");
    EXPECT_EQ(SEEKBOLOCROTALSERVER(r, "ABAB000005"), "");
}

TEST_F(RegistrosTest, SeeksayboloMarksAnimalsWithSeveralEquivalences)
{
    auto* equiv = open(equivale(), "oDbfEquivale",
                       {{{"BOLO", "9820001111111111"}, {"IDENTIFIC", "ABAB000001"}},
                        {{"BOLO", "9820001111111112"}, {"IDENTIFIC", "ABAB000001"}},
                        {{"BOLO", "9820002222222222"}, {"IDENTIFIC", "ABAB000002"}}});
    // With order 0 and goTop the area is on record 1. The result is the first six digits, two
    // blanks and the rest, followed by a marker.
    equiv->setOrder(0);
    equiv->goTop();
    // With the area on record 1, another record of ABAB000001 follows, giving "+". The call leaves
    // the area on record 1.
    EXPECT_EQ(SEEKSAYBOLO(*equiv, "ABAB000001", "9820001111111111"), "982000  1111111111+");
    EXPECT_EQ(equiv->recNo(), 1u);
    equiv->skip();
    // From record 2 the next record belongs to another animal, so the marker is a blank. An empty
    // code gives an empty result.
    EXPECT_EQ(SEEKSAYBOLO(*equiv, "ABAB000001", "9820001111111112"), "982000  1111111112 ");
    EXPECT_EQ(SEEKSAYBOLO(*equiv, "", "9820001111111112"), "");
}

TEST_F(RegistrosTest, TheTransponderLookupSearchesTheOpenRegistersInOrder)
{
    kit::AppData().set("lCruce", true);
    RESETBOLOS2();
    makeTable(genealo(), {{{"IDENTIFIC", "ABAB000001"}, {"BOLO", "9820000000000001"}}});
    makeTable(bajas(), {{{"IDENTIFIC", "ABAB000002"}, {"BOLO", "9820000000000002"}},
                        {{"IDENTIFIC", "ABAB000099"}, {"BOLO", "9820000000000001"}}});
    makeTable(auxiliar(), {{{"CODIGO", "ABAB000003"}, {"BOLO", "9820000000000003"}}});
    // The second record is a re-identified non-registered ewe's: a header and no animal.
    makeTable(equivale(), {{{"BOLO", "9820000000000004"}, {"IDENTIFIC", "ABAB000004"}},
                           {{"BOLO", "9820000000000005"}, {"CABECERA", "9820000"}}});
    makeTable(otras(), {{{"IDENTIFIC", "ABAB000005"}, {"BOLO", "9820000000000005"}},
                        {{"IDENTIFIC", "ABAB000006"}, {"BOLO", "9820000000000016"}, {"BOLO2", "9820000000000006"}}});
    xbase::Workspace& ws = xbase::Workspace::instance();
    const std::pair<const char*, const Tabla*> areas[] = {{"Genealo", &genealo()}, {"Bajas", &bajas()},
                                                           {"Auxiliar", &auxiliar()}, {"Equivale", &equivale()},
                                                           {"Otras", &otras()}};
    // Each table is opened as a shared-workspace area under its alias with order 1, as the lookup
    // expects to find them. The areas stay open until closeAll at the end.
    for (const auto& [alias, t] : areas) {
        auto area = xbase::WorkArea::open(t->file, {true, false, alias});
        area->openIndex(t->index);
        area->setOrder(1);
        ws.add(std::move(area));
    }
    // Bolus ...01 is in both Genealo and Bajas (ABAB000099), and Genealo comes first. Bolus
    // ...05's Equivale record has a header but no animal, so its code is taken from Otras. Bolus
    // ...06 is found through Otras' BOLO2 field.
    const std::vector<TextCase> cases = {
        {"9820000000000001", "ABAB000001"}, // the genealogy comes before the culled
        {"9820000000000002", "ABAB000002"}, {"9820000000000003", "ABAB000003"},
        {"9820000000000004", "ABAB000004"}, {"9820000000000005", "ABAB000005"},
        {"9820000000000006", "ABAB000006"}, // a second transponder
        {"9820000000000009", ""},           {"", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(PS_BOLO2ZOLTA(c.input), c.expected);
    }
    // The lookup leaves Genealo's index order as it was set.
    EXPECT_EQ(ws.find("Genealo")->orderName(), "IDENTIFIC");
    kit::AppData().set("lCruce", false);
    // With lCruce off Otras is skipped, so the bolus found there above gives an empty result.
    EXPECT_EQ(PS_BOLO2ZOLTA("9820000000000005"), "");
    ws.closeAll();
}

// A non-registered ewe's stored health code as the ear tag printed or exported.
TEST(CrotalOtras, AWholeTagStaysABareNumberTakesThePrefix)
{
    const std::vector<TextCase> cases = {
        {"", ""},
        {"   ", ""},
        {"123456789012", "ESP123456789012"},
        {" 12345 ", "ESP12345"},
        {"ES123456789012", "ES123456789012"}, // as her screen takes it
        {"ESP12345678902", "ESP12345678902"}, // as older files keep it
        {"E12345", "ESPE12345"},
    };
    // Surrounding blanks are trimmed before ESP is prefixed. A text that already starts with ES is
    // kept, so E12345 gets the prefix.
    for (const TextCase& c : cases) EXPECT_EQ(CROTALOTRAS(c.input), c.expected) << c.input.toStdString();
}

// ---------------------------------------------------------------------------------------
// Number search

TEST_F(RegistrosTest, Seek4numFindsTheOwnFarmsAnimalsByPartOfTheNumber)
{
    TDbfRegistros r;
    r.oDbfGenealo = open(genealo(), "oDbfGenealo",
                         {{{"IDENTIFIC", "ABAB001234"}, {"SEXO", "H"}},
                          {{"IDENTIFIC", "ABAB012345"}, {"SEXO", "M"}},
                          {{"IDENTIFIC", "CDCD001234"}, {"SEXO", "H"}},
                          {{"IDENTIFIC", "ABAB000777"}, {"SEXO", "H"}}});
    r.oDbfAuxiliar = open(auxiliar(), "oDbfAuxiliar", {{{"CODIGO", "ABCD001239"}}});
    r.oDbfBajas = open(bajas(), "oDbfBajas",
                       {{{"IDENTIFIC", "ABAB091234"}, {"SEXO", "H"}, {"FBAJA", "20240105"}}});
    QLineEdit edit;

    kit::ScriptedMessages msgs;
    edit.setText("777");
    // 777 matches a single ABAB animal, so the field is completed at once. 5555 and 12 leave the
    // typed text unchanged and open no dialog.
    SEEK4NUM(r, &edit);
    EXPECT_EQ(edit.text(), "ABAB000777");
    edit.setText("5555");
    SEEK4NUM(r, &edit);
    EXPECT_EQ(edit.text(), "5555");
    edit.setText("12");
    SEEK4NUM(r, &edit);
    EXPECT_EQ(edit.text(), "12");

    std::vector<QStringList> rows;
    std::vector<bool> active;
    // The handler copies each row's code and leaving date and whether the row is active. It then
    // selects the second row and presses Aceptar, so the field takes that row's code.
    auto pickSecond = [&](QDialog& d) {
        auto& dlg = static_cast<TFrmArraySelectSeek4&>(d);
        for (int i = 0; i < dlg.oBrowse->rowCount(); ++i) {
            rows.push_back({dlg.oBrowse->item(i, 0)->text(), dlg.oBrowse->item(i, 1)->text()});
            active.push_back(dlg.rowActive(i));
        }
        dlg.oBrowse->setCurrentCell(1, 0);
        dlg.oBtnAceptar->click();
        return 0;
    };
    msgs.expectDialog("TFrmArraySelectSeek4").withTitle("Seleccionar oveja").handle(pickSecond);
    edit.setText("1234");
    SEEK4NUM(r, &edit);
    // ABAB animals are listed from genealogy first, then the culled ones with their leaving date.
    // CDCD001234 belongs to another farm and is left out. The culled row is marked inactive.
    EXPECT_EQ(rows, (std::vector<QStringList>{{"ABAB001234", ""}, {"ABAB012345", ""}, {"ABAB091234", "05/01/24"}}));
    EXPECT_EQ(active, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(edit.text(), "ABAB012345");

    // Females only: the ram drops out, the auxiliary register (all females) stays.
    rows.clear();
    active.clear();
    msgs.expectDialog("TFrmArraySelectSeek4").handle(pickSecond);
    edit.setText("123");
    SEEK4NUMHEMBRA(r, &edit);
    // The ram ABAB012345 drops out. ABCD001239 from the auxiliary register matches 123 and is
    // listed between genealogy and the culled animals.
    EXPECT_EQ(rows, (std::vector<QStringList>{{"ABAB001234", ""}, {"ABCD001239", ""}, {"ABAB091234", "05/01/24"}}));
    EXPECT_EQ(edit.text(), "ABCD001239");

    // Cancelling leaves the number.
    msgs.expectDialog("TFrmArraySelectSeek4").click("oBtnCancelar");
    edit.setText("1234");
    SEEK4NUM(r, &edit);
    EXPECT_EQ(edit.text(), "1234");
}

// ---------------------------------------------------------------------------------------
// Milk recording, udder scores, foster ewes

TEST_F(RegistrosTest, EstasecaAndValormorfoReadTheAnimalsRecords)
{
    const Tabla rcontrol{"RControl.dat", "RControl.ind",
                         {{"IDENTIFIC", 'C', 10, 0}, {"FPARTO", 'D', 8, 0}, {"SECADO", 'D', 8, 0}},
                         {tag("Identific", "Identific")}};
    auto* rc = open(rcontrol, "oDbfRControl",
                    {{{"IDENTIFIC", "ABAB000001"}, {"FPARTO", "20230301"}, {"SECADO", "20231001"}},
                     {{"IDENTIFIC", "ABAB000001"}, {"FPARTO", "20240301"}}});
    // The result is true only when the record for that lambing date has a drying date. The 2024
    // lambing has none, and an unknown animal gives false.
    EXPECT_TRUE(ESTASECA("ABAB000001", ymd(2023, 3, 1), *rc));
    EXPECT_FALSE(ESTASECA("ABAB000001", ymd(2024, 3, 1), *rc));
    EXPECT_FALSE(ESTASECA("ABAB000002", ymd(2023, 3, 1), *rc));

    std::vector<xbase::FieldDef> fields{{"IDENTIFIC", 'C', 10, 0}};
    const char* scores[] = {"PROFUBRE", "INSERCION", "VERTICAL", "TAMANO", "FORMA",
                            "ESTATURA", "ANCHOGRUPA", "APLOMOS", "PROFTALON", "CALGLOBAL"};
    for (const char* s : scores) fields.push_back({s, 'N', 2, 0});
    const Tabla ubresTabla{"Ubres.dat", "Ubres.ind", fields, {tag("Identific", "Identific")}};
    auto good = [&](const std::string& codigo) {
        Row row;
        row.emplace("IDENTIFIC", codigo);
        // Every score is 5, which passes all the limits VALORMORFO checks.
        for (const std::string s : scores) row.emplace(s, std::string(1, '5'));
        return row;
    };
    Row lowTalon = good("ABAB000002");
    lowTalon["PROFTALON"] = "1";
    Row highVertical = good("ABAB000003");
    highVertical["VERTICAL"] = "10";
    Row noUpper = good("ABAB000004");
    noUpper["CALGLOBAL"] = "9";
    noUpper["FORMA"] = "9";
    // ABAB000002 has two records, one passing and one with PROFTALON 1, and the expected result is
    // false. VERTICAL 10 fails as well, while 9 in CALGLOBAL and FORMA still passes.
    auto* ubres = open(ubresTabla, "oDbfUbres", {good("ABAB000001"), good("ABAB000002"), lowTalon, highVertical, noUpper});
    const std::pair<const char*, bool> cases[] = {
        {"ABAB000001", true}, {"ABAB000002", false}, {"ABAB000003", false}, {"ABAB000004", true}};
    for (const auto& [codigo, ok] : cases) {
        SCOPED_TRACE(codigo);
        ASSERT_TRUE(ubres->seek(kit::DbfKey(codigo)));
        const uint32_t recno = ubres->recNo();
        EXPECT_EQ(VALORMORFO(*ubres), ok);
        // The check must leave the area on the record it was given.
        EXPECT_EQ(ubres->recNo(), recno);
    }
    // Both bounds are inclusive. Without an upper bound only the lower one applies, so 99 passes
    // with 3.
    EXPECT_TRUE(VALOROK(3, 3, 8));
    EXPECT_TRUE(VALOROK(8, 3, 8));
    EXPECT_FALSE(VALOROK(9, 3, 8));
    EXPECT_FALSE(VALOROK(2, 3));
    EXPECT_TRUE(VALOROK(99, 3));
}

TEST_F(RegistrosTest, FosterEwesOfLambsBornInARange)
{
    auto* partos = open(nacimien(), "oDbfParto",
                        {
                            {{"NUMPROV", "1"}, {"FECHAPARTO", "20240105"}, {"COMENTARIO", "AMAMANTA:ABAB000001"}},
                            {{"NUMPROV", "2"}, {"FECHAPARTO", "20240110"}, {"COMENTARIO", "amamanta: ABAB000002"}},
                            {{"NUMPROV", "3"}, {"FECHAPARTO", "20240112"}, {"COMENTARIO", "AMAMANTA:ABAB000003"},
                             {"FECHABAJA", "20240301"}},
                            {{"NUMPROV", "4"}, {"FECHAPARTO", "20240115"}, {"COMENTARIO", "MUERTO"}},
                            {{"NUMPROV", "5"}, {"FECHAPARTO", "20240120"}, {"COMENTARIO", "AMAMANTA:"}},
                            {{"NUMPROV", "6"}, {"FECHAPARTO", "20240201"}, {"COMENTARIO", "AMAMANTA:ABAB000006"}},
                            {{"NUMPROV", "7"}, {"FECHAPARTO", "20240111"}, {"COMENTARIO", "AMAMANTA:ABAB000007"},
                             {"FECHABAJA", "20240501"}},
                        });
    partos->setOrder("NumProv");
    partos->goBottom();
    // Of the foster notes between 6 and 31 January, only ABAB000002 has no FECHABAJA. The
    // lower-case note with a blank after the colon still counts.
    EXPECT_EQ(GETNODRIZA(*partos, ymd(2024, 1, 6), ymd(2024, 1, 31)), QStringList{"ABAB000002"});
    // The end date is included, so 01/02/24 brings in ABAB000006. The note "AMAMANTA:" without a
    // code adds nothing.
    EXPECT_EQ(GETNODRIZA(*partos, ymd(2024, 1, 1), ymd(2024, 2, 1)), (QStringList{"ABAB000001", "ABAB000002", "ABAB000006"}));
    // Foster ewes are taken from January lambings. ABAB000007, whose leaving date is after the
    // March range, still counts. ABAB000003, which left on 01/03/24 within the range, goes to
    // aBajas with that date.
    const TNodrizas n = GETAMAMANTA(*partos, ymd(2024, 1, 1), ymd(2024, 1, 31), ymd(2024, 3, 1), ymd(2024, 3, 31));
    EXPECT_EQ(n.aNodrizas, (QStringList{"ABAB000001", "ABAB000002", "ABAB000007"}));
    ASSERT_EQ(n.aBajas.size(), 1u);
    EXPECT_EQ(n.aBajas[0].first, "ABAB000003");
    EXPECT_EQ(n.aBajas[0].second, ymd(2024, 3, 1));
    // goBottom had left the area on record 7 in NumProv order, and both the order and that record
    // survive the two searches.
    EXPECT_EQ(partos->orderName().toUpper(), "NUMPROV");
    EXPECT_EQ(partos->recNo(), 7u);
}

// ---------------------------------------------------------------------------------------
// Comment shortcuts

TEST(ComentarioShortcuts, AClickFillsTheCommentAndMovesOn)
{
    QWidget form;
    QWidget panel(&form);
    QLineEdit comentario(&form);
    QLineEdit siguiente(&form);
    SETBEVELCOMENTARIO(&panel, &comentario);
    // Without the third argument there is no label 7. Label 8 is the row that follows 6, 19 pixels
    // lower.
    EXPECT_EQ(panel.findChild<QLabel*>("oComentariosBaja")->text(), "Comentarios para baja:");
    EXPECT_EQ(panel.findChild<QLabel*>("oComentario7"), nullptr);
    EXPECT_EQ(panel.findChild<QLabel*>("oComentario8")->text(), "8.- BAJA SIN 10 KILOS");
    EXPECT_EQ(panel.findChild<QLabel*>("oComentario8")->y() - panel.findChild<QLabel*>("oComentario6")->y(), 19);
    // Showing and activating the form lets hasFocus report true, since focus only counts inside
    // the active window.
    form.show();
    QApplication::setActiveWindow(&form);

    // Clicking label 3 writes its text into the comment and moves focus on to siguiente, the next
    // field.
    click(panel.findChild<QLabel*>("oComentario3"));
    EXPECT_EQ(comentario.text(), "VENDIDO");
    EXPECT_TRUE(siguiente.hasFocus());
    // After "AMAMANTA:" the foster ewe's code is typed in the same field.
    click(panel.findChild<QLabel*>("oComentario6"));
    EXPECT_EQ(comentario.text(), "AMAMANTA:");
    EXPECT_TRUE(comentario.hasFocus());

    QWidget panel2(&form);
    // With true the panel also shows label 7, and clicking it writes REPOSICION.
    SETBEVELCOMENTARIO(&panel2, &comentario, true);
    click(panel2.findChild<QLabel*>("oComentario7"));
    EXPECT_EQ(comentario.text(), "REPOSICION");
}
