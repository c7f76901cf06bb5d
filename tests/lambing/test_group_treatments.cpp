// Treatments by groups of animals, the deletion of a treatment of a date and the sponges: the
// shared rule that never treats a dead or gone animal nor twice on a date, each screen's group
// on a small farm whose ewes differ in one record each, and the records read back.

#include "lambing_fixture.h"
#include "../xbase/failing_write.h"

#include "kit/DbfDataSet.h"
#include "kit/CdxDataSource.h"
#include "kit/ScriptedMessagesGTest.h"
#include "lambing/FrmNacTratBajaParidera.h"
#include "lambing/FrmNacTratBorrar.h"
#include "lambing/FrmNacTratConCord.h"
#include "lambing/FrmNacTratCtrlLechero.h"
#include "lambing/FrmNacTratEnOrdeno.h"
#include "lambing/FrmNacTratEsponja.h"
#include "lambing/FrmNacTratHembras.h"
#include "lambing/FrmNacTratMachos.h"
#include "lambing/FrmNacTratNoPare.h"
#include "lambing/FrmNacTratOrdeno.h"
#include "lambing/FrmNacTratProduccion.h"
#include "lambing/FrmNacTratSecas.h"
#include "lambing/TrataOveja.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <climits>
#include <functional>
#include <set>
#include <vector>

namespace {

using namespace lambing_test;

// The fixed today that SetUp gives kit::today(), and the default date of run and treated. Dates
// are compared as this dd/mm/yy text, the form kit::dateToText gives.
const char* kHoy = "01/03/24";

// One treatment record as read back, with trimmed text. operator< orders by ident, then date, then
// text, so a std::set<Trat> compares whole files whatever their record order. Two identical
// records collapse into one entry.
struct Trat {
    std::string ident, fecha, texto; // texto as shown
    bool operator<(const Trat& o) const { return std::tie(ident, fecha, texto) < std::tie(o.ident, o.fecha, o.texto); }
    bool operator==(const Trat&) const = default;
};

// gtest uses this overload to print a Trat, so a failed set comparison shows each record as {ident
// date text}.
void PrintTo(const Trat& t, std::ostream* os) { *os << "{" << t.ident << " " << t.fecha << " " << t.texto << "}"; }

using Codes = std::set<std::string>;

// Each test starts from the LambingTest farm plus this fixture's additions. These are empty
// treatment, milk recording, production and equivalence tables, four more ewes in genealo.dat, the
// DATOS/Leche folder and a T500 list of treatment texts.
class GroupTreatmentTest : public LambingTest {
protected:
    void SetUp() override
    {
        LambingTest::SetUp();
        // The fixed day is held for the whole test, so ago() and every screen see the same today.
        // A date computed at a different moment could cross midnight.
        today_ = std::make_unique<kit::FixedToday>(kit::textToDate(kHoy));
        make("tratamie.dat", "Tratamie.ind", "TRAT", ESTRUCTURA("TRAT"));
        make("rcontrol.dat", "rcontrol.ind", "RCONTROL", ESTRUCTURA("RCONTROL"));
        make("produc.dat", "produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
        make("Equivale.dat", "Equivale.ind", "EQUIVALE", ESTRUCTURAASOCIACION("EQUIVALE"));
        // Each of these ewes is added with sex H. Females, not-lambed and dry-ewe runs count them
        // unless a test gives them a record that excludes them.
        for (const char* ewe : {"ABAB000105", "ABAB000106", "ABAB000107", "ABAB000108"}) animal("genealo.dat", ewe, "H");
        // Milk control reads its reading files from this folder, and MilkControl tests write their
        // file there.
        ASSERT_TRUE(QDir(dir_.path()).mkpath("DATOS/Leche"));
        // The T500 entries fill the treatment list with four texts in the tables' code page, in
        // this order. DateAndListChecks relies on P selecting the second one.
        writeFile("DATOS/TABLAS.TXT", "[T500|01|VACUNA]\r\n[T500|02|PRE\xA5" "ADA]\r\n[T500|03|BAJA]\r\n"
                                      "[T500|04|DESPARASITADA]\r\n");
    }
    void TearDown() override
    {
        // The fixed day is dropped before the base fixture tears down, the reverse of SetUp's
        // order.
        today_.reset();
        LambingTest::TearDown();
    }

    // The date `days` before the fixed today, as text. The year back from 01/03/24 spans 29/02/24,
    // so ago(1) is 29/02/24 and ago(365) is 02/03/23.
    static std::string ago(int days) { return kit::dateToText(kit::today().addDays(-days)).toStdString(); }

    // Appends a raw record with the text exactly as given. This lets tests lay lower-case or
    // mixed-case texts and check that the screens match them in any case.
    static void treatment(const std::string& ident, const std::string& fecha, const std::string& texto)
    {
        append("tratamie.dat", "Tratamie.ind", {{"Ident", ident}, {"Fecha", fecha}, {"Tratamien", texto}});
    }
    // One nacimien.dat record per lamb, so twins are two records that both carry NCrias 2.
    // FechaBaja is written only when given, so an empty `baja` leaves a leaving with no date, as
    // the MUERTO cases need.
    static void lamb(const std::string& madre, const std::string& parto, int crias, const std::string& comentario = "",
                     const std::string& baja = "", const std::string& motivos = "")
    {
        FieldValues v{{"Madre", madre}, {"FechaParto", parto}, {"NCrias", std::to_string(crias)},
                      {"Comentario", comentario}, {"Motivos", motivos}};
        if (!baja.empty()) v["FechaBaja"] = baja;
        append("nacimien.dat", "nacimien.ind", v);
    }
    static void freshTreatments()
    {
        // Removing both files and re-creating them gives each loop case an empty treatment table.
        // Tests then re-lay any earlier treatments a case needs.
        QFile::remove("tratamie.dat");
        QFile::remove("Tratamie.ind");
        make("tratamie.dat", "Tratamie.ind", "TRAT", ESTRUCTURA("TRAT"));
    }

    static std::set<Trat> treatments()
    {
        // The whole file is read top to bottom through a separate work area. It does not use the
        // screens' open datasets, so each check reads what was stored.
        auto area = xbase::WorkArea::open("tratamie.dat", {true, true, ""});
        std::set<Trat> out;
        // Texts pass through SETTEXTO and are trimmed of field padding, and dates go through
        // dateToText. Comparisons against literals such as "PREÑADA" and kHoy therefore work on
        // the shown form.
        for (area->goTop(); !area->eof(); area->skip())
            out.insert({SETTEXTO(area->getString("Ident")).trimmed().toStdString(),
                        kit::dateToText(area->getDate("Fecha")).toStdString(),
                        SETTEXTO(area->getString("Tratamien")).trimmed().toStdString()});
        return out;
    }
    // The animals with that treatment on that date.
    static Codes treated(const std::string& texto, const std::string& fecha = kHoy)
    {
        Codes out;
        for (const Trat& t : treatments())
            if (t.texto == texto && t.fecha == fecha) out.insert(t.ident);
        return out;
    }

    // The screen opened, its treatment date and text and its criteria typed as a user types
    // them (each field's exit check runs), then Aceptar.
    template <class Form>
    std::unique_ptr<Form> run(const std::vector<std::pair<const char*, QString>>& fields,
                              const QString& texto = QStringLiteral("VACUNA"), const char* fecha = kHoy)
    {
        auto f = open<Form>();
        fill(*f, fields, texto, fecha);
        QTest::mouseClick(f->oAceptar, Qt::LeftButton);
        QCoreApplication::processEvents();
        return f;
    }
    template <class Form>
    static void fill(Form& f, const std::vector<std::pair<const char*, QString>>& fields, const QString& texto,
                     const char* fecha)
    {
        // The date goes first, then the treatment, then the criteria. Because each is typed
        // through typeIn, leaving one field runs its exit check before the next is filled.
        typeIn(f, "oFecha", QString::fromLatin1(fecha));
        typeIn(f, "oTratamiento", texto);
        for (const auto& [name, value] : fields) typeIn(f, name, value);
    }
    static void typeIn(QWidget& form, const char* name, const QString& value)
    {
        auto* w = form.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(w, nullptr) << name;
        // Moving the focus is what fires the exit check of the field that had it. If that check
        // holds the focus back, the ASSERT below stops the test at the field that failed.
        if (QApplication::focusWidget() != w) w->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w) << "the focus did not reach " << name;
        // Only line edits and combos are filled. A combo selects the item whose text matches
        // exactly, and an unknown text gives findText -1, which leaves no item current.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(value);
        else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(c->findText(value));
    }

    // Owns the fixed day from SetUp to TearDown. Destroying it ends the override of kit::today().
    std::unique_ptr<kit::FixedToday> today_;
};

// ------------------------------------------------------------------ the shared rule

TEST_F(GroupTreatmentTest, TrataOvejaSkipsTheGoneAndTheAlreadyTreated)
{
    // One ewe with one earlier treatment laid before the call, and whether TRATAOVEJA must write
    // the new one.
    struct Case {
        const char* oveja;
        const char* fecha;
        const char* texto; // the animal's earlier treatment
        bool written;
    };
    // The date matters for leavings: BAJA on 28/02/24 keeps the animal out, but BAJA on 02/03/24,
    // after the treatment date, does not. A text on the same date that begins with the chosen text
    // blocks a second write in any case, as VACUNA ENTERO does against Vacuna.
    const Case cases[] = {
        {"ABAB000101", "28/02/24", "BAJA", false},
        {"ABAB000102", kHoy, "baja venta", false},        // on the date, any case
        {"ABAB000103", "02/03/24", "BAJA", true},         // left after the date
        {"ABAB000104", "01/01/20", "MUERTE", false},
        {"ABAB000105", kHoy, "VACUNA ENTERO", false},     // the same date, the chosen text first
        {"ABAB000106", "29/02/24", "VACUNA", true},       // another date
        {"ABAB000107", kHoy, "DESPARASITADA", true},      // another text
    };
    // All cases are laid before the dataset opens, so every check sees every earlier record.
    for (const Case& c : cases) treatment(c.oveja, c.fecha, c.texto);
    QObject owner;
    // The data source is parented to `owner`, which ends its life at the end of the test.
    kit::TCdxDataSource source(&owner);
    kit::TDbfDataSet* trat = source.openTable(QStringLiteral("oDbfTrat"), QStringLiteral("tratamie.dat"), QStringLiteral("Tratamie.ind"), false);
    // TRATAOVEJA is handed this dataset ordered on the Identific tag and runs its checks through
    // it.
    trat->setOrder(QStringLiteral("Identific"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oveja);
        EXPECT_EQ(TRATAOVEJA(c.oveja, {kit::textToDate(kHoy), QStringLiteral("Vacuna")}, *trat), c.written);
    }
    // The text as chosen, stored in the tables' code page, with no reader hour.
    EXPECT_TRUE(TRATAOVEJA("ABAB000108", {kit::textToDate(kHoy), QStringLiteral("PREÑADA")}, *trat));
    // The dataset is closed before the file is reopened through a separate work area, which then
    // reads it directly.
    trat->close();
    auto area = xbase::WorkArea::open("tratamie.dat", {true, true, ""});
    // The ABAB000108 record was the last one appended, so it is the bottom record.
    area->goBottom();
    // The stored text is the seven bytes of the chosen text in the table's code page, padded with
    // 13 spaces to a 20-byte field.
    EXPECT_EQ(area->getString("Tratamien"), std::string("PRE\xA5" "ADA") + std::string(13, ' '));
    EXPECT_EQ(QString::fromStdString(area->getString("Hora")).trimmed(), QString());
    // Only the three true cases were written, and they keep the chosen case "Vacuna" rather than
    // the T500 list's.
    EXPECT_EQ(treated("Vacuna"), (Codes{"ABAB000103", "ABAB000106", "ABAB000107"}));
}

// ------------------------------------------------------------------ the screens

TEST_F(GroupTreatmentTest, FemalesTwiceOnADateAreTreatedOnce)
{
    // The foundation register adds females of this farm. The XYXY code is another farm's and must
    // be left out.
    append("fundacio.dat", "fundacio.ind", {{"Codigo", "ABAB000201"}});
    append("fundacio.dat", "fundacio.ind", {{"Codigo", "XYXY000201"}}); // another farm's
    // Born after today, so she is not counted. ABAB000302, born on the date typed in oNacidas, is
    // counted, and ABAB000303 with no sex is not.
    append("genealo.dat", "genealo.ind", {{"Identific", "ABAB000301"}, {"Sexo", "H"}, {"Nacimiento", "02/03/24"}});
    append("genealo.dat", "genealo.ind", {{"Identific", "ABAB000302"}, {"Sexo", "H"}, {"Nacimiento", kHoy}});
    append("genealo.dat", "genealo.ind", {{"Identific", "ABAB000303"}, {"Sexo", ""}});
    // An earlier leaving takes ABAB000107 out. That is why the nine treated are 101 to 108 without
    // 107, plus 201 and 302.
    treatment("ABAB000107", "01/02/24", "BAJA");
    {
        kit::ScriptedMessages msgs;
        msgs.expectNotice("Realizando tratamientos");
        msgs.expect("MSGAVISO", "Tratadas 9 ovejas");
        auto f = run<TFrmNacTratHembras>({{"oNacidas", kHoy}});
        msgs.verify();
        // A run that treats animals closes the screen.
        EXPECT_FALSE(f->isVisible());
    }
    EXPECT_EQ(treated("VACUNA"), (Codes{"ABAB000101", "ABAB000102", "ABAB000103", "ABAB000104", "ABAB000105",
                                         "ABAB000106", "ABAB000108", "ABAB000201", "ABAB000302"}));
    kit::ScriptedMessages msgs;
    // A second run on the same date finds every female already treated, and the file still holds 9
    // VACUNA records plus the BAJA.
    msgs.expect("MSGAVISO", "No se ha tratado ninguna oveja");
    run<TFrmNacTratHembras>({{"oNacidas", ""}});
    msgs.verify();
    EXPECT_EQ(treatments().size(), 10u);
}

// Parto 01/12/23 to today, leavings 15/02/24 to today. A mother is treated only when each of her
// lambs has gone, the last inside that leaving period. An abortion record with a leaving in the
// period counts as well.
TEST_F(GroupTreatmentTest, MothersToMilkingHaveEveryLambGoneTheLastInTheLeavingPeriod)
{
    // Twins, one sold inside the leaving period and one given to a foster ewe.
    lamb("ABAB000101", "10/01/24", 2, "", "20/02/24", "VENDIDO");
    // Fostered to ABAB000105, this lamb counts as gone from ABAB000101, so with her twin sold on
    // 20/02/24 she is treated. ABAB000105 still nurses it, so she is not.
    lamb("ABAB000101", "10/01/24", 2, "AMAMANTA:ABAB000105");
    // The foster ewe of a lamb that did not leave, though her own lamb left.
    lamb("ABAB000105", "12/01/24", 1, "", "22/02/24", "VENDIDO");
    // Twins of which only one left.
    lamb("ABAB000102", "10/01/24", 2, "", "20/02/24", "VENDIDO");
    lamb("ABAB000102", "10/01/24", 2);
    // An abortion.
    lamb("ABAB000103", "15/01/24", 0, "", "25/02/24", "ABORTO");
    // Twins, one dead with no date written, the other sold in the period.
    lamb("ABAB000104", "10/01/24", 2, "", "", "MUERTO");
    lamb("ABAB000104", "10/01/24", 2, "", "21/02/24", "VENDIDO");
    // Every lamb gone, the last before the leaving period.
    lamb("ABAB000106", "10/01/24", 1, "", "10/02/24", "VENDIDO");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Tratadas 3 ovejas");
    run<TFrmNacTratOrdeno>({{"oPartoDesde", "01/12/23"}, {"oPartoHasta", kHoy}, {"oBajaDesde", "15/02/24"},
                            {"oBajaHasta", kHoy}});
    msgs.verify();
    EXPECT_EQ(treated("VACUNA"), (Codes{"ABAB000101", "ABAB000103", "ABAB000104"}));
}

// Lambings in 01/12/23 to today, plus foster mothers whatever their own lambing date. Mothers with
// a lamb gone or fostered out are left out, and twins count their mother once.
TEST_F(GroupTreatmentTest, MothersWithLambAreTheOnesNursingOwnOrFosterLambs)
{
    lamb("ABAB000101", "10/01/24", 1);                                       // at foot
    lamb("ABAB000102", "10/01/24", 1, "", "20/02/24", "VENDIDO");            // gone
    lamb("ABAB000103", "10/01/24", 1, "AMAMANTA:ABAB000104");                // fostered out...
    lamb("ABAB000104", "10/10/23", 1);                                       // ...to a ewe of an older lambing
    lamb("ABAB000105", "10/01/24", 2);                                       // twins: one mother, once
    lamb("ABAB000105", "10/01/24", 2);
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Tratadas 3 ovejas");
    run<TFrmNacTratConCord>({{"oPartoDesde", "01/12/23"}, {"oPartoHasta", kHoy}});
    msgs.verify();
    EXPECT_EQ(treated("VACUNA"), (Codes{"ABAB000101", "ABAB000104", "ABAB000105"}));
}

// Females that have not lambed since oNoParen (01/03/22), are at least 365 days old, were born by
// oNacidas when given, and are neither gone nor treated on the date.
TEST_F(GroupTreatmentTest, NotLambedSkipsTheYoungTheGoneAndTheLambed)
{
    append("fundacio.dat", "fundacio.ind", {{"Codigo", "ABAB000201"}});
    const auto born = [](const char* code, const std::string& fecha) {
        append("genealo.dat", "genealo.ind", {{"Identific", code}, {"Sexo", "H"}, {"Nacimiento", fecha}});
    };
    born("ABAB000401", "01/01/20");
    // 364 days old (03/03/23) is too young; 365 days (02/03/23) is old enough.
    born("ABAB000402", ago(364));
    born("ABAB000403", ago(365));
    // With oAbortos "Si" this abortion counts as a lambing and keeps ABAB000101 out. With "No" it
    // does not.
    lamb("ABAB000101", "01/06/23", 0);                                   // an abortion only
    lamb("ABAB000102", "01/06/23", 1);                                   // lambed
    lamb("ABAB000103", "01/06/21", 1);                                   // lambed before the date
    treatment("ABAB000104", "01/01/15", "BAJA");                         // gone long ago
    treatment("ABAB000105", "01/06/23", "baja");                         // any case
    // Production records count as lambings too: ABAB000106's 2023 birth keeps her out, and
    // ABAB000107's 2021 birth, before oNoParen, does not.
    append("produc.dat", "produc.ind", {{"Ident", "ABAB000106"}, {"Fech_Parto", "01/06/23"}});
    append("produc.dat", "produc.ind", {{"Ident", "ABAB000107"}, {"Fech_Parto", "01/06/21"}});
    // The animals treated in every case are ABAB000103 and ABAB000107, whose lambings are before
    // 01/03/22, ABAB000108 with no records, ABAB000201 from the foundation register and
    // ABAB000401, born in 2020.
    const Codes always{"ABAB000103", "ABAB000107", "ABAB000108", "ABAB000201", "ABAB000401"};
    struct Case {
        const char* abortos;
        const char* nacidas;
        Codes more;
    };
    const Case cases[] = {
        {"Si", "", {"ABAB000403"}},
        {"No", "", {"ABAB000101", "ABAB000403"}},
        {"Si", "01/01/23", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.abortos) + " " + c.nacidas);
        freshTreatments();
        // freshTreatments wiped the leavings laid above, so they are laid again for each case.
        treatment("ABAB000104", "01/01/15", "BAJA");
        treatment("ABAB000105", "01/06/23", "baja");
        Codes expected = always;
        expected.insert(c.more.begin(), c.more.end());
        kit::ScriptedMessages msgs;
        msgs.expect("MSGAVISO", "Tratadas " + QString::number(expected.size()) + " ovejas");
        run<TFrmNacTratNoPare>({{"oNoParen", "01/03/22"}, {"oNacidas", c.nacidas}, {"oAbortos", c.abortos}});
        msgs.verify();
        EXPECT_EQ(treated("VACUNA"), expected);
    }
}

TEST_F(GroupTreatmentTest, DryEwesSkipEachSignOfMilkLambOrPregnancy)
{
    // A milk recording record keeps ABAB000101 out, although it shows her dried 10 days ago.
    append("rcontrol.dat", "rcontrol.ind", {{"Identific", "ABAB000101"}, {"FParto", ago(100)}, {"Secado", ago(10)}});
    lamb("ABAB000102", ago(100), 1);
    // ABAB000108's lamb is fostered out, so she has none at foot and is treated. ABAB000103, who
    // nurses it, is left out.
    lamb("ABAB000108", ago(100), 1, "AMAMANTA:ABAB000103");  // 103 nurses it; 108 has no lamb at foot
    // A pregnancy text 119 days old, in any case, keeps the ewe out, but one 120 days old does
    // not. A text that only contains the word, like ABAB000106's, does not count.
    treatment("ABAB000104", ago(119), "Preñada");
    treatment("ABAB000105", ago(120), "PREÑADA");
    treatment("ABAB000106", ago(1), "VACUNA PREÑADA");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Tratadas 4 ovejas");
    run<TFrmNacTratSecas>({});
    msgs.verify();
    EXPECT_EQ(treated("VACUNA"), (Codes{"ABAB000105", "ABAB000106", "ABAB000107", "ABAB000108"}));
}

// ABAB000101's recording has no dried date, so she is in milk. ABAB000104's recording says dried,
// and with no births she is not.
TEST_F(GroupTreatmentTest, InMilkByMilkRecordingOrElseByTheBirths)
{
    append("rcontrol.dat", "rcontrol.ind", {{"Identific", "ABAB000101"}, {"FParto", ago(100)}});
    append("rcontrol.dat", "rcontrol.ind", {{"Identific", "ABAB000102"}, {"FParto", ago(100)}, {"Secado", ago(5)}});
    // ABAB000102's lambing 60 days ago is later than her recorded birth 100 days ago, so the
    // births decide: her lamb left 10 days ago and she is milked. ABAB000103's lamb at foot keeps
    // her out.
    lamb("ABAB000102", ago(60), 1, "", ago(10), "VENDIDO");   // dry by recording, weaned by the births
    lamb("ABAB000103", ago(60), 1);                          // her lamb still at foot
    append("rcontrol.dat", "rcontrol.ind", {{"Identific", "ABAB000104"}, {"FParto", ago(100)}, {"Secado", ago(5)}});
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Tratadas 2 ovejas");
    run<TFrmNacTratEnOrdeno>({});
    msgs.verify();
    EXPECT_EQ(treated("VACUNA"), (Codes{"ABAB000101", "ABAB000102"}));
}

// Lambings in 01/01/24 to today pick the ewes, and each ewe's mean Lact_Real over all her
// production records is compared with the limits. ABAB000101's mean is (150 + 250) / 2 = 200,
// ABAB000102's is 300 and ABAB000103's is 1,200.
TEST_F(GroupTreatmentTest, ProductionComparesTheWholeLitreMeanOfAllLactations)
{
    lamb("ABAB000101", "10/01/24", 1);
    lamb("ABAB000102", "12/01/24", 1);
    lamb("ABAB000103", "14/01/24", 1);
    lamb("ABAB000104", "10/10/23", 1); // outside the period
    lamb("ABAB000999", "10/01/24", 1); // in no register
    auto lactation = [](const char* ewe, int year, int litres) {
        append("produc.dat", "produc.ind",
               {{"Ident", ewe}, {"Fech_Parto", "01/01/" + std::to_string(year % 100)}, {"Lact_Real", std::to_string(litres)}});
    };
    lactation("ABAB000101", 2022, 150);
    lactation("ABAB000101", 2023, 250);
    lactation("ABAB000102", 2023, 300);
    // Ten lactations of 1,200 litres: 12,000 in all, far above what the old table held.
    for (int year = 2014; year < 2024; ++year) lactation("ABAB000103", year, 1200);
    lactation("ABAB000104", 2023, 300);
    struct Case {
        const char* superior;
        const char* inferior;
        Codes expected;
    };
    // A lower limit of 200 drops ABAB000101, whose mean is exactly 200, and an upper limit of 300
    // drops ABAB000102, whose mean is exactly 300, so both bounds exclude equal values. Using only
    // the last lactation would give ABAB000101 250 and keep her in the 200 case.
    const Case cases[] = {
        {"0", "999", {"ABAB000101", "ABAB000102", "ABAB000103"}},
        {"200", "999", {"ABAB000102", "ABAB000103"}},
        {"0", "300", {"ABAB000101"}},
        {"200", "1300", {"ABAB000102", "ABAB000103"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.superior) + "-" + c.inferior);
        freshTreatments();
        kit::ScriptedMessages msgs;
        msgs.expectNotice("Obteniendo datos");
        msgs.expect("MSGAVISO", "Tratadas " + QString::number(c.expected.size()) + " ovejas");
        run<TFrmNacTratProduccion>(
            {{"oDesde", "01/01/24"}, {"oHasta", kHoy}, {"oSuperior", c.superior}, {"oInferior", c.inferior}});
        msgs.verify();
        EXPECT_EQ(treated("VACUNA"), c.expected);
    }
}

TEST_F(GroupTreatmentTest, MilkControlTreatsTheReadingsWithinTheLimitsAndStaysOpen)
{
    kit::AppData().set(QStringLiteral("lCruce"), true);
    // Writes a Bolo value into every record of the table whose trimmed `campo` equals `code`. Each
    // record is locked, written, committed and unlocked in that order.
    auto setBolo = [](const char* dat, const char* ind, const char* campo, const char* code, const char* bolo) {
        auto area = xbase::WorkArea::open(dat, {true, false, ""});
        area->openIndex(ind);
        for (area->goTop(); !area->eof(); area->skip())
            if (QString::fromStdString(area->getString(campo)).trimmed() == code) {
                ASSERT_TRUE(area->lockRecord());
                area->putString("Bolo", bolo);
                area->commit();
                area->unlockAll();
            }
    };
    setBolo("genealo.dat", "genealo.ind", "Identific", "ABAB000101", "0000000000000101");
    // ABAB000102's bolus is known only through the equivalence table, not from genealo.dat.
    append("Equivale.dat", "Equivale.ind", {{"Bolo", "0000000000000102"}, {"Identific", "ABAB000102"}});
    // With lCruce set, the otras.dat animals take part. ABAB000501 starts with no bolus, so her
    // reading is ignored in the first run.
    append("otras.dat", "otras.ind", {{"Identific", "ABAB000501"}, {"Sexo", "H"}});
    setBolo("genealo.dat", "genealo.ind", "Identific", "ABAB000104", "0000000000000104");
    setBolo("genealo.dat", "genealo.ind", "Identific", "ABAB000105", "0000000000000105");
    // Each line is identification|date|time|reading. Readings are kept when 100 to 300 inclusive:
    // 100 and 300 are treated, while 99 and 301 are not. A line without a reading or without an
    // identification matches no animal.
    writeFile("DATOS/Leche/20240301-080000.SEG",
              "9840000000000000101|20240301|0800|100\r\n"   // a 23-character identification
              "0000000000000102|20240301|0800|300\r\n"
              "0000000000000501|20240301|0800|200\r\n"      // a second bolus, not yet known
              "0000000000000104|20240301|0800|301\r\n"
              "0000000000000105|20240301|0800|99\r\n"
              "0000000000000106|20240301\r\n"
              "|20240301|0800|200\r\n");
    const QString fichero = QStringLiteral("DATOS/Leche/20240301-080000.SEG");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Tratadas 2 ovejas");
    auto f = run<TFrmNacTratCtrlLechero>({{"oFichero", fichero}, {"oDesde", "100"}, {"oHasta", "300"}});
    msgs.verify();
    // Unlike the other group screens, milk control stays open after a run, so the same form is
    // filled again below.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(treated("VACUNA"), (Codes{"ABAB000101", "ABAB000102"}));

    // The non-registered ewe gets her second bolus; the next run finds her.
    {
        auto area = xbase::WorkArea::open("otras.dat", {true, false, ""});
        area->goTop();
        ASSERT_TRUE(area->lockRecord());
        area->putString("Bolo2", "0000000000000501");
        area->commit();
        area->unlockAll();
    }
    msgs.expect("MSGAVISO", "Tratadas 3 ovejas");
    // A new date means ABAB000101 and ABAB000102 are not already treated on it, so all three are
    // treated.
    fill(*f, {}, QStringLiteral("VACUNA"), "02/03/24");
    f->AceptarClick();
    msgs.verify();
    EXPECT_EQ(treated("VACUNA", "02/03/24"), (Codes{"ABAB000101", "ABAB000102", "ABAB000501"}));
}

TEST_F(GroupTreatmentTest, MilkControlNeedsAFileThere)
{
    struct Case {
        const char* fichero;
        const char* error;
    };
    // An empty file name and a name with no file behind it each stop the run with its own error
    // before anything is written.
    for (const Case& c : {Case{"", "Ha de seleccionar el fichero a procesar"},
                          Case{"DATOS/Leche/falta.SEG", "El fichero indicado no se encuentra"}}) {
        SCOPED_TRACE(c.error);
        kit::ScriptedMessages msgs;
        auto f = open<TFrmNacTratCtrlLechero>();
        // A treatment is selected first, so the file check is the one that fails. The file name is
        // set directly, without the focus path typeIn uses.
        f->oTratamiento->setCurrentIndex(0);
        f->oCampo.oFichero->setText(c.fichero);
        msgs.expectError(c.error);
        f->AceptarClick();
        msgs.verify();
    }
    EXPECT_TRUE(treatments().empty());
}

// Parto 01/01/24 to today picks the season, and ABAB000106's 10/10/23 lambing is outside it.
// oMotivo "VENDIDO" takes VENDIDO CEBO but neither I.G.P. form, "VENDIDO I.G.P." takes both I.G.P.
// and IGP, MUERTO matches a lower-case reason with no date, and an empty reason takes every
// leaving.
TEST_F(GroupTreatmentTest, LeavingsOfASeasonTreatTheMothersByReason)
{
    lamb("ABAB000101", "10/01/24", 1, "", "20/02/24", "VENDIDO CEBO");
    lamb("ABAB000102", "11/01/24", 1, "", "20/02/24", "VENDIDO I.G.P.");
    lamb("ABAB000103", "12/01/24", 1, "", "20/02/24", "VENDIDO IGP");
    lamb("ABAB000104", "13/01/24", 1, "", "", "muerto");
    // A lamb that never left gives her mother no reason, so ABAB000105 is never treated.
    lamb("ABAB000105", "14/01/24", 1);
    lamb("ABAB000106", "10/10/23", 1, "", "20/11/23", "VENDIDO");  // another season
    struct Case {
        const char* motivo;
        Codes expected;
    };
    const Case cases[] = {
        {"VENDIDO", {"ABAB000101"}},
        {"VENDIDO I.G.P.", {"ABAB000102", "ABAB000103"}},
        {"MUERTO", {"ABAB000104"}},
        {"", {"ABAB000101", "ABAB000102", "ABAB000103", "ABAB000104"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motivo);
        freshTreatments();
        kit::ScriptedMessages msgs;
        msgs.expectProgress("PROCESANDO", "Realizando tratamientos");
        msgs.expect("MSGAVISO", "Tratadas " + QString::number(c.expected.size()) + " ovejas");
        run<TFrmNacTratBajaParidera>({{"oPartoDesde", "01/01/24"}, {"oPartoHasta", kHoy}, {"oMotivo", c.motivo}});
        msgs.verify();
        EXPECT_EQ(treated("VACUNA"), c.expected);
    }
}

// The males of otras.dat count because lCruce is set. One with a FechaBaja, the other farm's XYXY
// code and ABAB900003, dead by MUERTE, are left out.
TEST_F(GroupTreatmentTest, MalesAreCountedAsMales)
{
    kit::AppData().set(QStringLiteral("lCruce"), true);
    append("otras.dat", "otras.ind", {{"Identific", "ABAB000601"}, {"Sexo", "M"}});
    append("otras.dat", "otras.ind", {{"Identific", "ABAB000602"}, {"Sexo", "M"}, {"FechaBaja", "01/02/24"}});
    append("genealo.dat", "genealo.ind", {{"Identific", "XYXY900001"}, {"Sexo", "M"}});
    treatment("ABAB900003", "01/02/24", "MUERTE");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Tratados 3 machos");
    run<TFrmNacTratMachos>({}, QStringLiteral("Vacunada"));
    // The second run on the same date finds each male already treated.
    msgs.expect("MSGAVISO", "No se ha tratado ningun macho");
    run<TFrmNacTratMachos>({}, QStringLiteral("Vacunada"));
    msgs.verify();
    EXPECT_EQ(treated("Vacunada"), (Codes{"ABAB000601", "ABAB900001", "ABAB900002"}));
}

TEST_F(GroupTreatmentTest, DateAndListChecksKeepTheFocus)
{
    kit::ScriptedMessages msgs;
    auto f = open<TFrmNacTratOrdeno>();
    struct Case {
        const char* field;
        const char* value;
        const char* next;
        const char* error;
    };
    // Each case types a bad value, then tries to tab to `next`. The check must report the error
    // and keep the focus on the field. Parto desde is corrected to 01/12/23 before parto hasta is
    // tried, so 01/11/23 is earlier than it and raises the final-before-initial error.
    const Case cases[] = {
        {"oFecha", "", "oTratamiento", "Ha de indicar la fecha del tratamiento"},
        {"oFecha", "31/02/24", "oTratamiento", "Fecha incorrecta"},
        {"oPartoDesde", "", "oPartoHasta", "La fecha no puede quedar en blanco"},
        {"oPartoHasta", "01/11/23", "oBajaDesde", "La fecha final no puede ser anterior a la inicial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        typeIn(*f, c.field, c.value);
        msgs.expectError(c.error);
        f->findChild<QWidget*>(c.next)->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        msgs.verify();
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.field);
        // A valid value is typed before the next case, so later checks do not trip on this field.
        // Parto hasta takes today and the other fields take 01/12/23.
        typeIn(*f, c.field, c.field == std::string("oPartoHasta") ? kHoy : "01/12/23");
    }
    // Aceptar with no treatment selected reports the error and puts the focus on the list.
    msgs.expectError("Ha de indicar el tratamiento");
    f->AceptarClick();
    msgs.verify();
    EXPECT_EQ(QApplication::focusWidget(), f->oTratamiento);
    // P chooses the first text beginning with it and moves on.
    QTest::keyClick(f->oTratamiento, Qt::Key_P);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->oTratamiento->currentText(), "PREÑADA");
    EXPECT_EQ(QApplication::focusWidget(), f->oPartoDesde);
    EXPECT_TRUE(treatments().empty());
}

// ------------------------------------------------------------------ deleting a treatment of a date

TEST_F(GroupTreatmentTest, DeletingTakesTheTextOfTheDateOffEveryAnimal)
{
    treatment("ABAB000101", kHoy, "VACUNA");
    treatment("ABAB000102", kHoy, "VACUNA");
    treatment("ABAB000103", "29/02/24", "VACUNA");
    treatment("ABAB000101", kHoy, "PREÑADA");
    treatment("ABAB000104", kHoy, "VACUNA ENTERO");
    const std::set<Trat> kept{{"ABAB000101", kHoy, "PREÑADA"},
                              {"ABAB000103", "29/02/24", "VACUNA"},
                              {"ABAB000104", kHoy, "VACUNA ENTERO"}};
    kit::ScriptedMessages msgs;
    msgs.expectProgress("PROCESANDO", "Tratamiento :VACUNA de 01/03/24").withTitle("Borrando tratamientos");
    msgs.expect("MSGAVISO", "Borrados 2 tratamientos");
    run<TFrmNacTratBorrar>({});
    msgs.verify();
    EXPECT_EQ(treatments(), kept);
    // Nothing is left to match, so the second run deletes nothing and the file is unchanged.
    msgs.expect("MSGAVISO", "No se ha borrado ningún tratamiento");
    run<TFrmNacTratBorrar>({});
    msgs.verify();
    EXPECT_EQ(treatments(), kept);
}

// ------------------------------------------------------------------ sponges

TEST_F(GroupTreatmentTest, SpongesGoSixteenDaysBeforeInseminationsWithoutOne)
{
    auto cover = [](const char* madre, const char* fecha, const char* tipo) {
        append("cubricio.dat", "cubricio.ind", {{"Madre", madre}, {"Padre", "ABAB900001"}, {"Fecha", fecha}, {"Tipo", tipo}});
    };
    cover("ABAB000101", "20/05/24", "I");
    treatment("ABAB000101", "04/05/24", "Esponja");   // 16 days before
    cover("ABAB000102", "20/05/24", "I");
    // 19 days before is outside 14 to 18, so ABAB000102 gets a new sponge on 04/05/24.
    // ABAB000105's at 17 days is kept.
    treatment("ABAB000102", "01/05/24", "Esponja");   // 19 days before
    cover("ABAB000103", "20/05/24", "M");             // natural mating
    // Each insemination gets its own sponge: 10/05 gives 24/04, which is before oDesde, and 30/05
    // gives 14/05. With ABAB000102 that makes three assignments.
    cover("ABAB000104", "10/05/24", "C");             // two inseminations, each its own
    cover("ABAB000104", "30/05/24", "I");
    cover("ABAB000105", "20/05/24", "I");
    treatment("ABAB000105", "03/05/24", "ESPONJA");   // in capitals
    cover("ABAB000106", "20/04/24", "I");             // before the period
    const auto esponja = [](int day, int month) {
        // Builds the date text the same way treatments() does, so the comparisons match.
        return kit::dateToText(xbase::Date::fromYmd(2024, month, day)).toStdString();
    };
    // The second run finds every sponge in place.
    for (const char* result : {"Asignado tratamiento de esponja a 3 ovejas", " No han realizado asignaciones de tratamiento"}) {
        kit::ScriptedMessages msgs;
        msgs.expectProgress("PROCESANDO", "Tratamiento de esponja").withTitle("Asignando tratamiento");
        msgs.expect("MSGAVISO", result);
        auto f = open<TFrmNacTratEsponja>();
        typeIn(*f, "oDesde", "01/05/24");
        typeIn(*f, "oHasta", "31/05/24");
        f->AceptarClick();
        msgs.verify();
    }
    EXPECT_EQ(treated("Esponja", esponja(4, 5)), (Codes{"ABAB000101", "ABAB000102"}));
    EXPECT_EQ(treated("Esponja", esponja(24, 4)), Codes{"ABAB000104"});
    EXPECT_EQ(treated("Esponja", esponja(14, 5)), Codes{"ABAB000104"});
    // Three laid sponges plus three assigned make six records. The second run added none.
    EXPECT_EQ(treatments().size(), 6u);
}

// A sponge put in 14 to 18 days before the insemination is hers; one day nearer or further is not.
TEST_F(GroupTreatmentTest, ASpongeCountsFrom18To14DaysBeforeTheInsemination)
{
    const xbase::Date inseminacion = xbase::Date::fromYmd(2024, 5, 20);
    // ABAB000101 (13 days) and ABAB000104 (19 days) each get a new sponge on 04/05/24. ABAB000102
    // (14 days) and ABAB000103 (18 days) already count as sponged.
    const std::pair<const char*, int> dias[] = {{"ABAB000101", 13}, {"ABAB000102", 14}, {"ABAB000103", 18}, {"ABAB000104", 19}};
    for (const auto& [madre, antes] : dias) {
        append("cubricio.dat", "cubricio.ind",
               {{"Madre", madre}, {"Padre", "ABAB900001"}, {"Fecha", "20/05/24"}, {"Tipo", "I"}});
        treatment(madre, kit::dateToText(inseminacion.addDays(-antes)).toStdString().c_str(), "Esponja");
    }
    kit::ScriptedMessages msgs;
    msgs.expectProgress("PROCESANDO", "Tratamiento de esponja").withTitle("Asignando tratamiento");
    msgs.expect("MSGAVISO", "Asignado tratamiento de esponja a 2 ovejas");
    auto f = open<TFrmNacTratEsponja>();
    typeIn(*f, "oDesde", "01/05/24");
    typeIn(*f, "oHasta", "31/05/24");
    f->AceptarClick();
    msgs.verify();
    EXPECT_EQ(treated("Esponja", kit::dateToText(inseminacion.addDays(-16)).toStdString()),
              (Codes{"ABAB000101", "ABAB000104"}));
}

TEST_F(GroupTreatmentTest, SpongePeriodChecks)
{
    kit::ScriptedMessages msgs;
    auto f = open<TFrmNacTratEsponja>();
    // Leaving an empty oDesde for oHasta raises the start-date error.
    msgs.expectError("Ha de indicar la fecha de inicio de cubrición");
    f->oHasta->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    msgs.verify();
    typeIn(*f, "oDesde", "10/05/24");
    typeIn(*f, "oHasta", "01/05/24");
    // An end date before the start date is refused when the focus leaves oHasta. After oHasta is
    // cleared, Aceptar refuses the empty end date and nothing is written.
    msgs.expectError("La fecha final no puede ser anterior a la inicial");
    f->oAceptar->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    msgs.verify();
    f->oHasta->clear();
    msgs.expectError("Ha de indicar la fecha final de cubrición");
    f->AceptarClick();
    msgs.verify();
    EXPECT_TRUE(treatments().empty());
}

// ------------------------------------------------------------------ a drive that fills

// The writes of a run to one of the treatments files refused from the first one (nothing is
// written), from the first one of the group's second ewe (one treated), or only the last one:
// each way the failure is told once, with how far the run went, and no count follows it as
// though the run had ended well. The last index write ends the last record's update (its mark
// cleared) and fails after the record and its keys are in: that record's save is the failure,
// so it is not counted, but it stays (the index is rebuilt at the next start), as does
// everything written before a failure.
TEST_F(GroupTreatmentTest, AFullDriveIsToldOnceAndNoCountFollows)
{
    auto cover = [](const char* madre) {
        append("cubricio.dat", "cubricio.ind", {{"Madre", madre}, {"Padre", "ABAB900001"}, {"Fecha", "20/05/24"}, {"Tipo", "I"}});
    };
    // One run per screen. `lay` puts in the records it needs, `file` is the file whose writes
    // FailingWrite refuses, `fallo` is the first line of the error, and `left` is the treatment
    // count after the last write is refused.
    struct Screen {
        const char* name;
        std::function<void()> lay;  // the run's records before it
        std::function<void()> run;
        const char* file;           // the file whose writes are refused
        const char* fallo;
        const char* hecho;          // the count the failure of the last write tells
        size_t left;                // treatments after the last write refused
        int animals = 0;            // animals treated, each by as many writes
        const char* uno = nullptr;  // the count the failure of the second animal's first write tells
    };
    const Screen screens[] = {
        {"group", [] {}, [this] { run<TFrmNacTratHembras>({{"oNacidas", kHoy}}); }, "Tratamie.ind",
         "No se ha podido grabar el tratamiento", "Tratadas 7 ovejas antes del fallo", 8, 8, "Tratadas 1 ovejas antes del fallo"},
        {"deletion",
         [] {
             treatment("ABAB000105", kHoy, "VACUNA");
             treatment("ABAB000106", kHoy, "VACUNA");
             treatment("ABAB000107", kHoy, "PREÑADA");
         },
         [this] { run<TFrmNacTratBorrar>({}); }, "Tratamie.dat", "No se ha podido borrar el tratamiento",
         "Borrados 1 tratamientos antes del fallo", 2},
        {"sponges",
         [&] {
             cover("ABAB000105");
             cover("ABAB000106");
         },
         [this] {
             auto f = open<TFrmNacTratEsponja>();
             typeIn(*f, "oDesde", "01/05/24");
             typeIn(*f, "oHasta", "31/05/24");
             f->AceptarClick();
         },
         "Tratamie.ind", "No se ha podido grabar el tratamiento", "Asignado tratamiento de esponja a 1 ovejas antes del fallo", 2},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        // The writes of the whole run to the file, counted.
        int writes = 0;
        {
            freshTreatments();
            screen.lay();
            kit::ScriptedMessages msgs;
            msgs.expect("MSGAVISO");
            // With INT_MAX no write is refused, so this pass only counts the run's writes to the
            // file. It ends with the normal notice.
            FailingWrite counted(screen.file, INT_MAX);
            screen.run();
            writes = FailingWrite::seen();
            msgs.verify();
        }
        // At least two writes keep the first and the last failure points apart.
        ASSERT_GT(writes, 1);
        enum Point { First, SecondAnimal, Last };
        std::vector<Point> points{First, Last};
        if (screen.uno) {
            ASSERT_EQ(writes % screen.animals, 0) << writes;
            points.push_back(SecondAnimal);
        }
        for (const Point point : points) {
            SCOPED_TRACE(point == Last ? "the last write" : point == First ? "the first write" : "the second animal's first write");
            freshTreatments();
            screen.lay();
            const std::set<Trat> before = treatments();
            {
                kit::ScriptedMessages msgs;
                msgs.expect("ERROR").containing(QString::fromUtf8(screen.fallo));
                // FailingWrite refuses from the nth write on. The first point refuses write 1 and
                // the last refuses write `writes`. For the second animal, 24 writes over 8 ewes
                // would be 3 each, so refusing from write 4 stops the second ewe's first write.
                FailingWrite full(screen.file, point == Last ? writes : point == First ? 1 : writes / screen.animals + 1);
                screen.run();
                msgs.verify();
                // The failure is reported as a single ERROR message, whose later lines may carry
                // the "antes del fallo" count.
                ASSERT_EQ(msgs.count("ERROR"), 1);
                const QStringList lines = msgs.texts("ERROR").front().split(u'\n');
                EXPECT_EQ(lines.front(), QString::fromUtf8(screen.fallo));
                const QStringList cuenta = lines.filter(QStringLiteral(" antes del fallo"));
                // When the first write fails nothing was done, so no count line may follow.
                if (point == First) EXPECT_EQ(cuenta, QStringList()) << lines.join(u'|').toStdString();
                else EXPECT_EQ(cuenta, QStringList{QString::fromUtf8(point == Last ? screen.hecho : screen.uno)});
            }
            if (point == Last) {
                // After the last write fails, earlier work and the failing record remain. After
                // the first fails, the file is just as laid.
                EXPECT_EQ(treatments().size(), screen.left);
            } else if (point == First) {
                EXPECT_EQ(treatments(), before);
            }
        }
    }
}

} // namespace
