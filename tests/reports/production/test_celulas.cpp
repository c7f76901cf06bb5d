// Somatic cells: the threshold and the date range (bounds included, empty bounds open), no
// control without a date, live ewes only, the mean of the dried-off lactations, and the
// ear-tag column and order.
#include "lechero_fixture.h"

#include "reports/production/FrmProdCelulas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace report_test;

namespace {

// Four ewes: 1 live in the herd book, 2 in the auxiliary register, 3 culled on 01/05/24, and 4
// with controls but no register record at all.
class SomaticCells : public lechero_test::MilkTest {
protected:
    void SetUp() override
    {
        MilkTest::SetUp();
        genealo("ABAB000001", "H", "01/01/20");
        auxiliar("ABAB000002", {{"FechaI", "01/01/21"}});
        baja("ABAB000003", "H", "01/05/24");
        // The ear tags are crossed against the codes, so ordering by ear tag puts ABAB000002
        // before ABAB000001 and the two orders can be told apart.
        appendRecord("saneadas.dat", "saneadas.ind", {{"Identific", "ABAB000001"}, {"CodSana", "ES0000000002"}});
        appendRecord("saneadas.dat", "saneadas.ind", {{"Identific", "ABAB000002"}, {"CodSana", "ES0000000001"}});
        lactaciones({
            // Her mean lactation is that of the dried-off one only: 200, not 250.
            {.ewe = "ABAB000001", .parto = "01/12/23", .litros = 300,
             .controles = {{"FCTRL1", "15/01/24"}, {"CELULAS1", "1000"}, {"LITROS1", "2"},
                           {"FCTRL2", "15/02/24"}, {"CELULAS2", "999"}, {"LITROS2", "2"},
                           {"FCTRL3", "31/03/24"}, {"CELULAS3", "1500"}, {"LITROS3", "1"},
                           {"FCTRL4", "01/04/24"}, {"CELULAS4", "3000"}, {"LITROS4", "1"}}},
            {.ewe = "ABAB000001", .parto = "01/12/22", .litros = 200, .secado = "01/07/23",
             .controles = {{"FCTRL1", "01/01/24"}, {"CELULAS1", "5000"}, {"LITROS1", "3"}}},
            {.ewe = "ABAB000002", .parto = "01/01/24", .litros = 150,
             .controles = {{"FCTRL1", "20/02/24"}, {"CELULAS1", "2000"}, {"LITROS1", "3"}}},
            {.ewe = "ABAB000003", .parto = "01/01/24", .litros = 100,
             .controles = {{"FCTRL1", "21/02/24"}, {"CELULAS1", "4000"}, {"LITROS1", "2"}}},
            // Cells in a slot without a date: no control.
            {.ewe = "ABAB000004", .parto = "01/01/24", .controles = {{"CELULAS1", "9000"}}},
        });
    }
    // Only opens the form and types the three fields; nothing is printed until lines(), pdfText()
    // or sheetRows() runs the report.
    std::unique_ptr<TFrmProdCelulas> form(const QString& desde, const QString& hasta, const QString& celulas)
    {
        auto f = open<TFrmProdCelulas>();
        f->oDesde->setText(desde);
        f->oHasta->setText(hasta);
        f->oCelulas->setText(celulas);
        return f;
    }
    // The report's lines from its first ewe to the closing rule's count.
    QStringList filas(TFrmProdCelulas& f)
    {
        QStringList l = lines(f);
        const qsizetype first = l.indexOf(QRegularExpression("^(ABAB|ES)\\d+ .*"));
        // With no ewe row, the whole text is returned so a failed comparison shows everything
        // printed.
        if (first < 0) return l;
        l = l.mid(first);
        // indexOf gives -1 when the count line is missing, so the +1 makes the result empty;
        // otherwise the count line is kept, e.g. found at 4, mid(0, 5) keeps five lines.
        return l.mid(0, l.indexOf(QRegularExpression(".* ovejas relacionadas$")) + 1);
    }
};

TEST_F(SomaticCells, ControlsFromTheThresholdInThePeriod)
{
    // Traced for ewe 1: 01/01/24 (5000) and 31/03/24 (1500) are in as bounds, 15/02/24 (999) is
    // under the threshold, and 01/04/24 falls after the range; ewe 3 is left out as culled, and
    // ewe 4 because her cells have no date.
    auto f = form("01/01/24", "31/03/24", "1000");
    EXPECT_EQ(f->oListar->currentText(), "Vivas");
    const QStringList l = lines(*f);
    EXPECT_TRUE(l.contains("Controles desde: 01/01/24 hasta 31/03/24"));
    EXPECT_TRUE(l.contains("Número de células superior a: 1000"));
    EXPECT_TRUE(l.contains("Oveja F. control Células Litros Lact. Media"));
    // The dried-off lactation's control comes first by date; 999 cells stay out, 1000 in.
    EXPECT_EQ(filas(*f), (QStringList{"ABAB000001 01/01/24 5.000 3 200", "15/01/24 1.000 2", "31/03/24 1.500 1",
                                      "ABAB000002 20/02/24 2.000 3", "2 ovejas relacionadas"}))
        << l.join('\n').toStdString();
}

// listar 0 also takes the culled ewe 3, crotal 0 adds the ear-tag column, and orden 1 sorts by ear
// tag; a threshold of "0" leaves every control in.
TEST_F(SomaticCells, TheChoices)
{
    struct Case {
        const char* nombre;
        QString desde, hasta, celulas;
        int listar, crotal, orden;
        QStringList filas;
        QString cabecera;   // the header's criteria line; empty: none
    } cases[] = {
        {"every ewe, open dates, no threshold", "", "", "0", 0, 1, 0,
         {"ABAB000001 01/01/24 5.000 3 200", "15/01/24 1.000 2", "15/02/24 999 2", "31/03/24 1.500 1", "01/04/24 3.000 1",
          "ABAB000002 20/02/24 2.000 3", "ABAB000003 21/02/24 4.000 2", "3 ovejas relacionadas"},
         {}},
        {"only an upper date", "", "31/01/24", "0", 1, 1, 0,
         {"ABAB000001 01/01/24 5.000 3 200", "15/01/24 1.000 2", "1 ovejas relacionadas"}, "Controles hasta: 31/01/24"},
        {"only a lower date", "01/04/24", "", "2000", 1, 1, 0,
         {"ABAB000001 01/04/24 3.000 1 200", "1 ovejas relacionadas"}, "Controles desde: 01/04/24"},
        {"ear tags in code order", "20/02/24", "31/03/24", "1500", 1, 0, 0,
         {"ABAB000001 ES0000000002 31/03/24 1.500 1 200", "ABAB000002 ES0000000001 20/02/24 2.000 3", "2 ovejas relacionadas"},
         "Controles desde: 20/02/24 hasta 31/03/24"},
        {"ear-tag order", "20/02/24", "31/03/24", "1500", 1, 0, 1,
         {"ABAB000002 ES0000000001 20/02/24 2.000 3", "ABAB000001 ES0000000002 31/03/24 1.500 1 200", "2 ovejas relacionadas"},
         "Controles desde: 20/02/24 hasta 31/03/24"},
    };
    // Each case opens a new form, so no choice carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        auto f = form(c.desde, c.hasta, c.celulas);
        f->oListar->setCurrentIndex(c.listar);
        f->oCrotal->setCurrentIndex(c.crotal);
        f->oOrden->setCurrentIndex(c.orden);
        const QStringList l = lines(*f);
        EXPECT_EQ(filas(*f), c.filas) << l.join('\n').toStdString();
        // value(0) gives an empty string when no criteria line is printed, which is what the
        // open-dates case expects.
        EXPECT_EQ(l.filter("Controles ").value(0), c.cabecera);
        // Checks that the threshold line is printed exactly when the threshold is not "0".
        EXPECT_TRUE(l.filter("Número de células").isEmpty() == (c.celulas == "0"));
        // The column heading with "Crotal" must appear for crotal 0 and only then.
        EXPECT_EQ(l.contains("Oveja Crotal F. control Células Litros Lact. Media"), c.crotal == 0);
    }
}

TEST_F(SomaticCells, WithoutTheEarTagTheOrderIsByCode)
{
    // Order by ear tag is chosen first, so the reset to index 0 further down is the form's own
    // doing.
    auto f = form("", "", "0");
    f->oCrotal->setCurrentIndex(0);
    f->oOrden->setCurrentIndex(1);
    EXPECT_TRUE(f->oOrden->isEnabled());
    // Dropping the ear-tag column disables the order and its label and sets the order back to code
    // order.
    f->oCrotal->setCurrentIndex(1);
    EXPECT_FALSE(f->oOrden->isEnabled());
    EXPECT_FALSE(f->oLabelOrden->isEnabled());
    EXPECT_EQ(f->oOrden->currentIndex(), 0);
}

TEST_F(SomaticCells, TheCountKeepsItsTwoBlanksAndNothingIsTold)
{
    auto f = form("01/01/24", "31/03/24", "1000");
    // Each exported sheet must keep two blanks between the count and its words.
    for (const QStringList& sheet : sheetRows(*f)) EXPECT_FALSE(lineWith(sheet, "2  ovejas relacionadas").isEmpty());
    // With this threshold no control qualifies: no PDF is made, and the one error raised is the
    // only entry in ui.errors.
    f->oCelulas->setText("9.999");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay controles que cumplan la selección"});
}

} // namespace
