// Daughters of insemination: who is an AI daughter, the line of her first dried-off lactation,
// the three counters (total, alive, registered in the period) and the mean age in months.
#include "lechero_fixture.h"

#include "reports/production/FrmProdHijas.h"

#include <QLineEdit>

using namespace report_test;

namespace {

// The fixture holds two AI daughters of the flock (one of them culled), a natural-mating ewe by
// the same sire, an AI male, two auxiliary ewes and an AI daughter of another flock. Only
// ABAB000001 has a dried-off lactation.
class InseminationDaughters : public lechero_test::MilkTest {
protected:
    void SetUp() override
    {
        MilkTest::SetUp();
        // Builds the fields of an AI daughter: mating "I", the sire, the registration date and the
        // mother.
        auto ia = [](const char* padre, const char* registro, const char* madre) {
            return FieldValues{{"Cubricion", "I"}, {"Padre", padre}, {"FRNac", registro}, {"Madre", madre}};
        };
        genealo("ABAB000001", "H", "01/01/24", ia("IA0001", "15/01/24", "ABAB000050"));
        baja("ABAB000002", "H", "01/05/24", ia("IA0002", "01/02/24", "ABAB000051"));
        // She has the same sire but mating "C", so she is not among the listed AI daughters.
        genealo("ABAB000003", "H", "01/02/24", {{"Cubricion", "C"}, {"Padre", "IA0001"}, {"FRNac", "01/03/24"}});
        // A male, absent from the listed daughters.
        genealo("ABAB000004", "M", "01/02/24", ia("IA0001", "01/03/24", "ABAB000052"));
        auxiliar("ABAB000010", {{"FechaI", "01/01/24"}});
        auxiliar("ABAB000011", {{"FechaI", "01/03/24"}});
        // Another flock's AI daughter, absent from the list.
        genealo("CDCD000001", "H", "01/01/24", ia("IA0001", "15/01/24", "CDCD000050"));
        // 450 days after her birth; an earlier record of hers still open is not her first control.
        lactaciones({{.ewe = "ABAB000001", .parto = "26/03/25", .secado = "01/10/25",
                      .controles = {{"FCTRL1", "10/04/25"}}},
                     {.ewe = "ABAB000001", .parto = "01/03/26", .controles = {{"FCTRL1", "15/03/26"}}}});
    }
    // Opens the form with the registration period typed in; each test prints it through its own
    // helper.
    std::unique_ptr<TFrmProdHijas> form(const QString& desde, const QString& hasta)
    {
        auto f = open<TFrmProdHijas>();
        f->oDesde->setText(desde);
        f->oHasta->setText(hasta);
        return f;
    }
};

TEST_F(InseminationDaughters, TheDaughtersAndTheirCounts)
{
    auto f = form("01/01/24", "31/05/24");
    const QStringList l = lines(*f);
    EXPECT_TRUE(l.contains("Oveja F. Nacim. Padre Madre Baja 1ª Lact. Meses"));
    // The culled daughter's line ends in "Si" and has no first lactation.
    EXPECT_EQ(herdbook_test::linesStarting(l, "ABAB"),
              (QStringList{"ABAB000001 01/01/24 IA0001 ABAB000050 10/04/25 15", "ABAB000002 IA0002 ABAB000051 Si"}))
        << l.join('\n').toStdString();
    // Only ABAB000001 reaches a dried-off lactation, at 15 months.
    EXPECT_TRUE(l.contains("1 ovejas controladas. Media de edad 1er control: 15,00"));
    EXPECT_TRUE(l.contains("Número de ovejas Total Vivas Periodo"));
    EXPECT_TRUE(l.contains("Inscritas en la ganadería: 5 4 4"));
    // Two AI daughters, one of them alive, and both registered in the period.
    EXPECT_TRUE(l.contains("Inscritas hijas de I.A.: 2 1 2"));
    EXPECT_TRUE(l.contains("Controladas hijas de I.A.: 1 1 1"));
}

TEST_F(InseminationDaughters, TheMeanIsOverTheMonthsAsComputed)
{
    // This AI daughter has no mother, so her line shows no mother column.
    genealo("ABAB000005", "H", "01/01/24", {{"Cubricion", "I"}, {"Padre", "IA0003"}, {"FRNac", "20/01/24"}});
    lactaciones({{.ewe = "ABAB000005", .parto = "10/04/25", .secado = "01/10/25", .controles = {{"FCTRL1", "20/04/25"}}}});
    auto f = form("01/01/24", "31/05/24");
    const QStringList l = lines(*f);
    // 465 days are 15,5 months: 16 on her line, 15,5 in the mean.
    EXPECT_EQ(lineWith(l, "ABAB000005"), "ABAB000005 01/01/24 IA0003 20/04/25 16");
    // The mean uses the unrounded ages, (15 + 15,5) / 2 = 15,25, while her own line rounds hers to
    // 16.
    EXPECT_TRUE(l.contains("2 ovejas controladas. Media de edad 1er control: 15,25")) << l.join('\n').toStdString();
    // The new ewe raises each of the three counters by one.
    EXPECT_TRUE(l.contains("Inscritas en la ganadería: 6 5 5"));
    EXPECT_TRUE(l.contains("Inscritas hijas de I.A.: 3 2 3"));
    EXPECT_TRUE(l.contains("Controladas hijas de I.A.: 2 2 2"));
}

TEST_F(InseminationDaughters, RegisteredOutsideThePeriodTheyCountButAreNotListed)
{
    // Only ABAB000002 registered from 01/02/24; the auxiliary ewe of 01/03/24 is inside.
    auto f = form("01/02/24", "31/05/24");
    // With the later start, ABAB000001 leaves the list and the period figure drops to 3. She still
    // counts in the totals.
    const QStringList l = lines(*f);
    EXPECT_EQ(herdbook_test::linesStarting(l, "ABAB"), QStringList{"ABAB000002 IA0002 ABAB000051 Si"});
    // No listed ewe is controlled, so no mean line is printed.
    EXPECT_TRUE(l.filter("ovejas controladas").isEmpty());
    EXPECT_TRUE(l.contains("Inscritas en la ganadería: 5 4 3"));
    EXPECT_TRUE(l.contains("Inscritas hijas de I.A.: 2 1 1"));
    // The controlled counter shows no period figure here.
    EXPECT_TRUE(l.contains("Controladas hijas de I.A.: 1 1")) << l.join('\n').toStdString();
}

TEST_F(InseminationDaughters, NothingAndTheEmptyDates)
{
    // Scripted messages collect the errors into ui.errors instead of showing them.
    kit::ScriptedMessages msgs;
    // A period with no registered ewes yields no page and exactly one error.
    auto f = form("01/01/23", "31/12/23");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay corderos que cumplan la selección"});
    // Each case blanks one end of the period and expects its own message.
    for (auto [desde, hasta, mensaje] :
         {std::tuple{"", "31/05/24", "Ha de indicar la fecha inicial de inscripción de las ovejas"},
          std::tuple{"01/01/24", "", "Ha de indicar la fecha final de inscripción de las ovejas"}}) {
        msgs.expectError(mensaje);
        f->oDesde->setText(desde);
        f->oHasta->setText(hasta);
        EXPECT_TRUE(pdfText(*f).isEmpty());
        // Checks that the expected error was shown before the next case starts.
        msgs.verify();
    }
}

} // namespace
