// The flock's production means of a year and their five-year chart: runs of one ewe's finished
// lactations of the year, first lambings apart from the rest.
#include "produccion_fixture.h"

#include "reports/production/FrmProdMedias.h"

using namespace report_test;
using namespace produccion_test;

namespace {

// flock(yy) writes each lactation with yy as the year it counts in, and CDCD000001 belongs to
// another flock.
class ProdMedias : public ProduccionTest {
protected:
    // The four ewes of 2024 and a ewe of another flock.
    static void flock(const std::string& yy)
    {
        lactaciones({{"ABAB000001", "01/01/24", 1, 150, 200, 6, 5, 0, 0, 120, yy},
                     {"ABAB000002", "01/01/23", 1, 160, 210, 0, 0, 0, 0, 130, yy},
                     {"ABAB000002", "01/10/23", 1, 180, 250, 0, 0, 0, 0, 150, yy},
                     // Not dried off: ignored, and the next one is not a first lambing.
                     {"ABAB000003", "01/01/23", 1, 50, 60, 0, 0, 0, 0, 0, yy, false},
                     {"ABAB000003", "01/10/23", 1, 140, 180, 0, 0, 0, 0, 0, yy},
                     {"ABAB000004", "01/01/24", 1, 100, 150, 0, 0, 0, 0, 0, yy},
                     {"CDCD000001", "01/01/24", 1, 999, 999, 0, 0, 0, 0, 999, yy}});
    }
};

TEST_F(ProdMedias, FirstLambingsAndTheRestOfTheYear)
{
    // The year of the last control as text or as a number.
    for (const char type : {'C', 'N'}) {
        SCOPED_TRACE(type);
        // The tables are removed and rebuilt on each pass, so the text pass's records do not
        // remain for the numeric one.
        QFile::remove(path("produc.dat"));
        QFile::remove(path("produc.ind"));
        QFile::remove(path("rcontrol.dat"));
        QFile::remove(path("rcontrol.ind"));
        auto produc = ESTRUCTURAASOCIACION("PRODUC");
        // UltimoCtrl is added two wide, as text ('C') or as a number ('N').
        produc.push_back({"UltimoCtrl", type, 2, 0});
        makeCatalogTable("produc.dat", "produc.ind", "PRODUC", produc);
        makeCatalogTable("rcontrol.dat", "rcontrol.ind", "RCONTROL", rcontrol());
        flock("24");
        kit::ScriptedMessages msgs;
        auto f = open<TFrmProdMedias>();
        EXPECT_EQ(f->oAnno->text(), "2024");
        const QStringList lines = pdfText(*f).split('\n');
        EXPECT_FALSE(lineWith(lines, "MEDIAS DEL AÑO 2024").isEmpty());
        EXPECT_EQ(lineWith(lines, "ABAB000001"), "ABAB000001 150 200 120 6,00 5,00");
        // ABAB000002's two finished lactations average (160 + 180) / 2 = 170 days, (210 + 250) / 2
        // = 230 litres and (130 + 150) / 2 = 140, and she counts in the rest.
        EXPECT_EQ(lineWith(lines, "ABAB000002"), "ABAB000002 170 230 140");
        EXPECT_EQ(lineWith(lines, "ABAB000003"), "ABAB000003 140 180");
        EXPECT_EQ(lineWith(lines, "ABAB000004"), "ABAB000004 100 150");
        EXPECT_TRUE(lineWith(lines, "CDCD").isEmpty());
        // ABAB000001 and ABAB000004: (150 + 100) / 2 = 125 days and (200 + 150) / 2 = 175 litres;
        // the 120 comes from ABAB000001 alone, since the zero is not averaged in.
        EXPECT_EQ(lineWith(lines, "Primer parto 2"), "Primer parto 2 125 175 120");
        // ABAB000002 and ABAB000003: (170 + 140) / 2 = 155 days and (230 + 180) / 2 = 205 litres;
        // the 140 comes from ABAB000002 alone.
        EXPECT_EQ(lineWith(lines, "Resto partos 2"), "Resto partos 2 155 205 140");
        // Four ewes: (150 + 170 + 140 + 100) / 4 = 140 days, (200 + 230 + 180 + 150) / 4 = 190
        // litres, and (120 + 140) / 2 = 130.
        EXPECT_EQ(lineWith(lines, "TOTAL"), "TOTAL 4 140 190 130 6,00 5,00");
    }
}

TEST_F(ProdMedias, AYearWithoutRuns)
{
    flock("24");
    kit::ScriptedMessages msgs;
    auto f = open<TFrmProdMedias>();
    f->oAnno->setText("2023");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors.last(), "No hay datos de producciones en el ejercicio indicado");
    // An empty year: back to the field, nothing run.
    f->oAnno->clear();
    EXPECT_TRUE(pdfText(*f).isEmpty());
    // The empty year adds no error, so the count stays at the one from 2023.
    EXPECT_EQ(ui.errors.size(), 1);
}

// produc.dat as the catalog makes it, without UltimoCtrl: a lactation's year is that of the last
// control date of its milk-recording record.
TEST_F(ProdMedias, WithoutTheFieldTheYearOfTheLastControl)
{
    QFile::remove(path("produc.dat"));
    QFile::remove(path("produc.ind"));
    makeCatalogTable("produc.dat", "produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
    struct Lactacion {
        const char *ewe, *parto;
        double dias, litros;
        std::vector<const char*> controles;
        const char* secado;
    };
    const Lactacion lactaciones[] = {
        // The last control decides, not the first nor the order of the fields.
        {"ABAB000001", "01/01/24", 150, 200, {"01/02/24", "15/03/24"}, "01/06/24"},
        {"ABAB000002", "01/01/23", 160, 210, {"01/02/23", "10/01/24", "01/03/23"}, "01/02/24"},
        {"ABAB000002", "01/10/23", 180, 250, {"01/11/23", "01/05/24"}, "01/06/24"},
        {"ABAB000003", "01/03/23", 140, 180, {"01/04/23", "30/11/23"}, "01/12/23"},
        {"ABAB000004", "01/01/24", 100, 150, {"01/02/24"}, ""},   // not dried off
        {"ABAB000005", "01/01/24", 120, 170, {}, "01/06/24"},     // no control
        {"ABAB000006", "01/01/24", 130, 160, {"01/02/24"}, nullptr}, // no milk-recording record
    };
    for (const Lactacion& l : lactaciones) {
        appendRecord("produc.dat", "produc.ind",
                     {{"Ident", l.ewe}, {"Fech_Parto", l.parto}, {"Lac_T_Dias", std::to_string(l.dias)},
                      {"Lact_Real", std::to_string(l.litros)}});
        // A null drying date writes no milk-recording record at all, while an empty one writes a
        // record that is not dried off.
        if (!l.secado) continue;
        FieldValues control{{"Identific", l.ewe}, {"FParto", l.parto}, {"Secado", l.secado}};
        // Controls fill FCtrl1, FCtrl2 and so on in the order given, not in date order.
        for (size_t i = 0; i < l.controles.size(); ++i) control["FCtrl" + std::to_string(i + 1)] = l.controles[i];
        appendRecord("rcontrol.dat", "rcontrol.ind", control);
    }
    const struct {
        const char* anno;
        QStringList lineas;
    } casos[] = {
        {"2024", {"ABAB000001 150 200", "ABAB000002 170 230"}},
        {"2023", {"ABAB000003 140 180"}},
    };
    kit::ScriptedMessages msgs;
    // ABAB000002's first lactation has its latest control, 10/01/24, in FCtrl2, so it counts in
    // 2024 with her second, giving 170 and 230. ABAB000003's 30/11/23 puts her in 2023.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.anno);
        auto f = open<TFrmProdMedias>();
        f->oAnno->setText(c.anno);
        const QStringList lines = pdfText(*f).split('\n');
        QStringList ovejas;
        for (const QString& l : lines)
            if (l.startsWith("ABAB")) ovejas << l;
        EXPECT_EQ(ovejas, c.lineas) << lines.join('\n').toStdString();
    }
    // Both years produced lines, so no error was raised.
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();
}

TEST_F(ProdMedias, FiveYearChartOfMeanLitres)
{
    flock("24");
    lactaciones({{"ABAB000009", "01/01/21", 1, 100, 321, 0, 0, 0, 0, 0, "21"}});
    kit::ScriptedMessages msgs;
    auto f = open<TFrmProdMediasGraf>();
    EXPECT_EQ(f->oAnno->text(), "2024");
    // The chart capture is set up before the run, so the chart the run draws is recorded.
    auto chart = expectLineChart(msgs);
    run(*f, false);
    EXPECT_EQ(chart->title, "Evolución media producción AB");
    EXPECT_EQ(chart->legends, QStringList{"Litros"});
    EXPECT_EQ(chart->labels, (QStringList{"20", "21", "22", "23", "24"}));
    ASSERT_EQ(chart->series.size(), 1u);
    // Five years ending at the chosen year: 2021 holds ABAB000009's 321 litres, 2024 holds the
    // year's mean of 190 from the TOTAL line, and years without runs hold 0.
    EXPECT_EQ(chart->series[0], (std::vector<double>{0, 321, 0, 0, 190}));
    EXPECT_TRUE(f->isVisible());

    chart = expectLineChart(msgs);
    f->oAnno->setText("2022");
    run(*f, false);
    EXPECT_EQ(chart->labels, (QStringList{"18", "19", "20", "21", "22"}));
    // From 2022 the window runs 2018 to 2022, so 321 moves to the fourth place and 2024 falls out.
    EXPECT_EQ(chart->series[0], (std::vector<double>{0, 0, 0, 321, 0}));
}

} // namespace
