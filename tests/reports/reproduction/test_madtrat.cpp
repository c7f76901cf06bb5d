// Ewes with treatment and production: the production, lambing, stars and Maedi filters, the
// detailed and summarised lists, and a meat flock's columns.
#include "ewes_fixture.h"

#include "reports/reproduction/FrmLstMadTrat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace report_test;
using ewes_test::codes;

namespace {

class TreatmentProduction : public ewes_test::EweTest {
protected:
    void SetUp() override
    {
        EweTest::SetUp();
        // Appends one treatment record to tratamie.dat. The treatment file is keyed by the field
        // "Ident", not "Identific" as in the other tables.
        auto trat = [](const char* code, const char* fecha, const char* texto) {
            appendRecord("tratamie.dat", "tratamie.ind", {{"Ident", code}, {"Fecha", fecha}, {"Tratamien", texto}});
        };
        trat("ABAB000001", "01/03/24", "ESPONJA");
        trat("ABAB000002", "02/03/24", "VACUNA");
        trat("ABAB000003", "03/03/24", "ESPONJA");
        trat("ABAB000004", "04/03/24", "ESPONJA");
        trat("ABAB000001", "10/04/24", "VACUNA");   // out of the period
        // ABAB000001 has two lactations, 300 and 500. The default row expects "2 400": two
        // lambings and a mean of (300 + 500) / 2 = 400. That mean passes the 10–500 production
        // range.
        lactacion("ABAB000001", "20/01/23", 300);
        lactacion("ABAB000001", "20/01/24", 500);
        // ABAB000002's single lactation of 800 gives "1 800" and keeps it out of the 10–500 range.
        lactacion("ABAB000002", "15/12/23", 800);
        // ABAB000003 has three lamb records. The two from 10/01/24 put it in the January 2024
        // lambing window. The 10/01/23 one has nCrias 0, so the meat layout expects "2 2": two
        // lambings and two lambs.
        births({{.fechaParto = "10/01/24", .numProv = "000001", .sexo = "M", .madre = "ABAB000003"},
                {.fechaParto = "10/01/24", .numProv = "000002", .sexo = "H", .madre = "ABAB000003", .nCrias = 2},
                {.fechaParto = "10/01/23", .numProv = "000003", .sexo = "H", .madre = "ABAB000003", .nCrias = 0}});
        // Only ABAB000004 has a Maedi record. Maedi "Si" keeps it alone and "No" drops it.
        appendRecord("maedi.dat", "maedi.ind", {{"Identific", "ABAB000004"}, {"Anno", "2023"}, {"Maedi", "S"}});
        // This valuation, with EstrellasR 2, gives ABAB000002 the "**" in its row. It is also the
        // only ewe that meets a minimum of one star.
        appendRecord("VgLeche.dat", "VgLeche.ind",
                     {{"Identific", "ABAB000002"}, {"Fecha", "01/01/24"}, {"Global", "10"}, {"EstrellasR", "2"}});
    }
    // Opens the dialog with March 2024 as the treatment period, so each ewe's first treatment is
    // in range and the 10/04/24 one is not.
    std::unique_ptr<TFrmLstMadTrat> form()
    {
        auto f = open<TFrmLstMadTrat>();
        f->oDesde->setText("01/03/24");
        f->oHasta->setText("31/03/24");
        return f;
    }
    // The lambing-date buttons count back from this fixed day. Six months back is 15/12/23 and
    // three months back is 15/03/24, which are the dates expected after both clicks.
    kit::FixedToday today{kit::textToDate("15/06/24")};
};

TEST_F(TreatmentProduction, TheFiltersOfTheDetailedList)
{
    kit::ScriptedMessages msgs;
    // One filter case: a name, a lambda that sets the criteria on the form, the ewe codes expected
    // in print order, and the header line to look for.
    struct Case {
        const char* nombre;
        std::function<void(TFrmLstMadTrat&)> criterios;
        QStringList ovejas;
        QString cabecera;   // a header line the criteria give; empty: none looked for
    } cases[] = {
        {"defaults", [](TFrmLstMadTrat&) {}, {"ABAB000001", "ABAB000002", "ABAB000003", "ABAB000004"}, {}},
        {"production 10-500",
         [](TFrmLstMadTrat& f) {
             // A range of 10–500 keeps only ABAB000001, whose mean is 400. ABAB000002 averages
             // 800, and the other two have no lactation.
             f.oProdDesde->setText("10");
             f.oProdHasta->setText("500");
         },
         {"ABAB000001"},
         "Producción entre 10 y 500 litros"},
        // A lactation alone meets the lambing dates (ABAB000001), a lamb record too (ABAB000003).
        {"lambing dates",
         [](TFrmLstMadTrat& f) {
             f.oPartoDesde->setText("01/01/24");
             f.oPartoHasta->setText("31/01/24");
         },
         {"ABAB000001", "ABAB000003"},
         "Con parto desde: 01/01/24 hasta: 31/01/24"},
        {"lambed up to", [](TFrmLstMadTrat& f) { f.oPartoHasta->setText("31/12/23"); }, {"ABAB000001", "ABAB000002", "ABAB000003"},
         "Con parto hasta: 31/12/23"},
        {"stars", [](TFrmLstMadTrat& f) { f.oEstrellas->setText("1"); }, {"ABAB000002"}, "Mínimo de estrellas: 1"},
        {"Maedi Si", [](TFrmLstMadTrat& f) { f.oMaedi->setCurrentIndex(1); }, {"ABAB000004"}, "Ovejas con Maedi"},
        {"Maedi No", [](TFrmLstMadTrat& f) { f.oMaedi->setCurrentIndex(2); }, {"ABAB000001", "ABAB000002", "ABAB000003"},
         "Ovejas sin Maedi"},
        {"treatment",
         [](TFrmLstMadTrat& f) {
             f.oTratamiento->addItem("Esponja");
             f.oTratamiento->setCurrentText("Esponja");
         },
         {"ABAB000001", "ABAB000003", "ABAB000004"},
         "Con tratamiento: Esponja"},
    };
    // Each case opens a fresh dialog, so criteria set by one case never reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        auto f = form();
        c.criterios(*f);
        const QStringList lines = pdfText(*f).split('\n');
        EXPECT_EQ(codes(lines.join('\n')), c.ovejas) << lines.join('\n').toStdString();
        // Every listed ewe has exactly one treatment in March, so the treatment total equals the
        // number of ewes listed.
        EXPECT_FALSE(lineWith(lines, "Número total de tratamientos " + QString::number(c.ovejas.size())).isEmpty());
        if (!c.cabecera.isEmpty()) {
            EXPECT_FALSE(lineWith(lines, c.cabecera).isEmpty());
        }
        // With the defaults 0 and 999 there is no production line.
        if (c.cabecera.isEmpty()) {
            EXPECT_TRUE(lineWith(lines, "Producción entre").isEmpty());
            // Two lactations and their mean: (300 + 500) / 2 = 400.
            EXPECT_EQ(lineWith(lines, "ABAB000001"), "ABAB000001 01/03/24 ESPONJA 2 400");
            // One lactation of 800, followed by the two stars of its milk valuation.
            EXPECT_EQ(lineWith(lines, "ABAB000002"), "ABAB000002 02/03/24 VACUNA 1 800 **");
            EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Fecha Tratamiento Partos Media P. Estr.");
        }
    }
}

// Extra treatments are appended out of order. The rows must still come out by date and then by
// code, and only within the dates given.
TEST_F(TreatmentProduction, TheRowsInDateAndCodeOrderWithinTheDates)
{
    kit::ScriptedMessages msgs;
    auto trat = [](const char* code, const char* fecha, const char* texto) {
        appendRecord("tratamie.dat", "tratamie.ind", {{"Ident", code}, {"Fecha", fecha}, {"Tratamien", texto}});
    };
    trat("ABAB000004", "28/02/24", "VACUNA");   // before the period
    trat("ABAB000003", "", "VACUNA");           // without date: in no period
    trat("ABAB000002", "01/03/24", "ESPONJA");  // the first day, after ABAB000001's in the file
    using Fila = std::pair<QString, QString>;
    // The expected March rows. Both treatments of 01/03/24 sort by code, so ABAB000002's comes
    // after ABAB000001's even though it was appended later.
    const std::vector<Fila> marzo = {{"ABAB000001", "01/03/24"}, {"ABAB000002", "01/03/24"}, {"ABAB000002", "02/03/24"},
                                     {"ABAB000003", "03/03/24"}, {"ABAB000004", "04/03/24"}};
    // Builds an expected row list by putting the rows before the period in front of the March rows
    // and the rows after it at the end.
    auto mas = [](std::vector<Fila> filas, std::vector<Fila> antes, std::vector<Fila> despues) {
        filas.insert(filas.begin(), antes.begin(), antes.end());
        filas.insert(filas.end(), despues.begin(), despues.end());
        return filas;
    };
    struct Case {
        const char *desde, *hasta;
        std::vector<Fila> filas;
    } cases[] = {
        {"01/03/24", "31/03/24", marzo},
        {"", "31/03/24", mas(marzo, {{"ABAB000004", "28/02/24"}}, {})},
        {"01/03/24", "", mas(marzo, {}, {{"ABAB000001", "10/04/24"}})},
    };
    // An empty start adds the 28/02/24 row and an empty end adds the 10/04/24 one. The undated row
    // is expected under neither.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desde) + "-" + c.hasta);
        auto f = open<TFrmLstMadTrat>();
        f->oDesde->setText(c.desde);
        f->oHasta->setText(c.hasta);
        pdfText(*f);
        std::vector<Fila> got;
        // Reads the rows the last run left in aFilas, formatted with DTOC2 to match the dd/mm/yy
        // strings above.
        for (const auto& fila : f->aFilas) got.emplace_back(fila.cOveja, DTOC2(fila.dFecha));
        EXPECT_EQ(got, c.filas);
    }
}

TEST_F(TreatmentProduction, StarsAboveThreeAreRefused)
{
    kit::ScriptedMessages msgs;
    auto f = form();
    f->oEstrellas->setText("4");
    // The error is scripted before the run. An empty PDF text shows that the refused value stops
    // the listing.
    msgs.expectError("Indique un valor entre 0 y 3");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_TRUE(msgs.allMet());
}

TEST_F(TreatmentProduction, TheSummaryAndAMeatFlock)
{
    kit::ScriptedMessages msgs;
    {
        auto f = form();
        // Index 0 is the summarised list. It expects the four codes side by side on one line under
        // a header that repeats "Oveja" six times.
        f->oTipo->setCurrentIndex(0);
        const QStringList lines = pdfText(*f).split('\n');
        EXPECT_EQ(lineWith(lines, "ABAB000001"), "ABAB000001 ABAB000002 ABAB000003 ABAB000004");
        EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Oveja Oveja Oveja Oveja Oveja");
    }
    // Sets lCarne before the dialog opens, so the form is built with the meat flock's columns.
    kit::AppData().set("lCarne", true);
    auto f = form();
    // The production range is not a meat flock's.
    EXPECT_FALSE(f->oProdDesde->isEnabled());
    // An upper bound typed into the production range is ignored here. All four ewes are still
    // listed and no production header appears.
    f->oProdHasta->setText("500");
    const QStringList lines = pdfText(*f).split('\n');
    EXPECT_EQ(codes(lines.join('\n')).size(), 4);
    EXPECT_TRUE(lineWith(lines, "Producción entre").isEmpty());
    EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Fecha Tratamiento Partos Crías Estr.");
    // Two lambings, of which one an abortion; two lambs born alive.
    EXPECT_EQ(lineWith(lines, "ABAB000003"), "ABAB000003 03/03/24 ESPONJA 2 2");
    // For a meat flock GetProduc returns (0, 0), even for a ewe with two lactations.
    EXPECT_EQ(f->GetProduc("ABAB000001"), std::make_pair(0.0, 0.0));
}

TEST_F(TreatmentProduction, ASecondRunListsTheSameAndNoFileIsLeft)
{
    kit::ScriptedMessages msgs;
    auto f = form();
    const QString first = pdfText(*f);
    EXPECT_EQ(codes(first).size(), 4);
    // The same dialog is run twice; the second run must print exactly the first one's text.
    EXPECT_EQ(pdfText(*f), first);
    f->close();
    f.reset();
    // After the form is closed and destroyed, no temporary file may remain.
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
}

TEST_F(TreatmentProduction, TheLambingDateButtons)
{
    kit::ScriptedMessages msgs;
    auto f = form();
    // Before any click, the lambing start holds nothing once its '/' separators and spaces are
    // stripped.
    EXPECT_TRUE(f->oPartoDesde->text().trimmed().remove('/').isEmpty());
    f->oSeisMeses->click();
    f->oTresMeses->click();
    EXPECT_EQ(f->oPartoDesde->text(), "15/12/23");
    EXPECT_EQ(f->oPartoHasta->text(), "15/03/24");
}

} // namespace
