// The score charts (lambs per lambing score, the farm's and the association's with its
// workbook) and the association's comparison of the lambings per day of two years.
#include "../report_fixture.h"
#include "../chart_seen.h"

#include "printing/ZtExcel.h"
#include "reports/reproduction/FrmLstResCalificaciones.h"
#include "reports/reproduction/FrmLstResGraficoComparar.h"

#include <QLabel>

using namespace report_test;

namespace {

class ScoreChart : public ReportTest {
protected:
    kit::FixedToday today{xbase::Date::fromYmd(2025, 3, 15)};
    void SetUp() override
    {
        ReportTest::SetUp();
        Cria a{"10/02/24", "000001", "H", "ABAB000101"};
        a.puntos = 3;
        Cria b{"10/02/24", "000002", "M", "ABAB000101"};
        b.puntos = 3;
        Cria c{"20/12/23", "000003", "H", "ABAB000102"};
        c.puntos = 9;
        Cria d{"05/05/24", "000004", "H", "CDCD000101"};
        d.puntos = 5;
        Cria e{"06/05/24", "000005", "H", "CDCD000102"};  // unscored
        births({a, b, c, d, e});
    }
};

TEST_F(ScoreChart, EveryLambCountsItsScoreWithinTheDates)
{
    struct Case {
        const char* desde;
        const char* hasta;
        const char* title;
        std::vector<double> values;
    } cases[] = {
        {"01/01/24", "31/12/24", "Gráfico de puntuación de 01/01/24 a 31/12/24", {0, 0, 2, 0, 1, 0, 0, 0, 0}},
        {"", "", "Gráfico de puntuación", {0, 0, 2, 0, 1, 0, 0, 0, 1}},
        {"01/01/24", "", "Gráfico de puntuación desde 01/01/24", {0, 0, 2, 0, 1, 0, 0, 0, 0}},
        {"", "31/12/23", "Gráfico de puntuación hasta 31/12/23", {0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstResCalificaciones>();
    EXPECT_EQ(form->windowTitle(), "Gráfico de calificaciones");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        form->oDesde->setText(c.desde);
        form->oHasta->setText(c.hasta);
        auto chart = expectChart(msgs);
        run(*form, false);
        EXPECT_EQ(chart->title, c.title);
        EXPECT_EQ(chart->values, c.values);
        EXPECT_EQ(chart->labels, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    }
    // Cancelled while counting: no chart.
    msgs.expectProgress("PROCESANDO").cancelAt(2);
    run(*form, false);
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
}

TEST_F(ScoreChart, ServerChartOfOneFlockAndItsWorkbook)
{
    serverMode();
    Cria f{"07/05/24", "000006", "H", "EFEF000101"};  // unscored, in a flock of its own
    births({f});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstResServerCalificaciones>();
    EXPECT_EQ(form->oAceptar->text(), "&Ver");
    type(form->oGanaderia, "CD");
    key(Qt::Key_Tab);
    EXPECT_EQ(form->oTxtGanaderia->text(), "CARLOS DIAZ");
    form->oDesde->clear();
    form->oHasta->clear();
    auto chart = expectChart(msgs);
    run(*form, false);
    EXPECT_EQ(chart->values, (std::vector<double>{0, 0, 0, 0, 1, 0, 0, 0, 0})) << "the flock's lambs only";

    // A flock without scored lambs: nine empty bars.
    type(form->oGanaderia, "EF");
    key(Qt::Key_Tab);
    chart = expectChart(msgs);
    run(*form, false);
    EXPECT_EQ(chart->values, std::vector<double>(9, 0.0));

    // The workbook without and with the template, read back by the spreadsheet program. Both
    // are named by the dialog, as the reports' workbooks are: each is kept as it was written
    // before the next run.
    type(form->oGanaderia, "AB");
    key(Qt::Key_Tab);
    form->oDesde->setText("01/01/24");
    form->oHasta->setText("31/12/24");
    QTest::mouseClick(form->oExcel, Qt::LeftButton);
    ASSERT_EQ(ui.opened.size(), 1);
    keepOpened();
    ASSERT_TRUE(QDir().mkpath(path("Formatos")));
    writeFile("Formatos/Gráfico_Calificaciones.xls", "plantilla");
    QTest::mouseClick(form->oExcel, Qt::LeftButton);
    ASSERT_EQ(ui.opened.size(), 2);
    keepOpened();
    const std::vector<QStringList> csv = keptRows();
    ASSERT_EQ(csv.size(), 2u);
    const QStringList& plano = csv[0];
    EXPECT_EQ(plano.value(0), "Puntos,Animales");
    EXPECT_EQ(plano.value(3), "3,2");
    EXPECT_EQ(plano.value(9), "9,0") << "the lamb of 2023 is out of the dates";
    const QStringList& datos = csv[1];
    EXPECT_EQ(datos.value(0), "Ganadería AB ,");
    EXPECT_EQ(datos.value(5), "3,2");
    EXPECT_EQ(datos.value(11), "9,0");
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
}

class Comparison : public ReportTest {
protected:
    kit::FixedToday today{xbase::Date::fromYmd(2025, 6, 1)};
    void SetUp() override
    {
        ReportTest::SetUp();
        serverMode();
        births({{"01/01/23", "000001", "H", "ABAB000101", "", 2},
                {"01/01/23", "000002", "M", "ABAB000101", "", 2},
                {"31/12/23", "000003", "H", "ABAB000102"},
                {"31/12/24", "000004", "H", "ABAB000103"},
                {"29/02/24", "000005", "H", "CDCD000101"},
                {"01/01/25", "000006", "H", "ABAB000104"},
                {"30/12/25", "000007", "H", "ABAB000105"}});
    }
    // Runs the report and keeps the plain workbook it wrote; false when it wrote none.
    bool keepWorkbook(TFrmLstResServerGraficoComparar& form)
    {
        const qsizetype before = ui.opened.size();
        QTest::mouseClick(form.oAceptar, Qt::LeftButton);
        if (ui.opened.size() != before + 1) return false;
        keepOpened();
        return true;
    }
    // The rows of the workbooks kept, read back together, each without its empty rows at the end.
    std::vector<QStringList> workbooks()
    {
        std::vector<QStringList> out = keptRows();
        for (QStringList& rows : out)
            while (!rows.isEmpty() && rows.last().isEmpty()) rows.removeLast();
        return out;
    }
};

TEST_F(Comparison, RowsFollowTheDaysOfTheFirstYear)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstResServerGraficoComparar>();
    EXPECT_EQ(form->oAceptar->text(), "&Excel");
    EXPECT_EQ(form->oAno1->text(), "2024");
    EXPECT_EQ(form->oAno2->text(), "2025");

    // Three runs, their workbooks read back together: the years as they come, two other years,
    // then one flock.
    ASSERT_TRUE(keepWorkbook(*form));
    type(form->oAno1, "2023");
    type(form->oAno2, "2024");
    key(Qt::Key_Tab);
    ASSERT_TRUE(keepWorkbook(*form));
    type(form->oGanaderia, "AB");
    key(Qt::Key_Tab);
    ASSERT_TRUE(keepWorkbook(*form));
    const std::vector<QStringList> books = workbooks();
    ASSERT_EQ(books.size(), 3u);

    // A leap first year, a common second: the last row has 0 for the second year.
    QStringList rows = books[0];
    ASSERT_EQ(rows.size(), 1 + 366);
    EXPECT_EQ(rows[0], "Fecha,Año 2024,Año 2025");
    EXPECT_EQ(rows[1], "01/01/2024,0,1");
    EXPECT_EQ(rows[60], "29/02/2024,1,0");
    EXPECT_EQ(rows[364], "29/12/2024,0,1") << "aligned by day number";
    EXPECT_EQ(rows[366], "31/12/2024,1,0");

    // A common first year, a leap second: 365 rows, the 31 December of the second year out.
    rows = books[1];
    ASSERT_EQ(rows.size(), 1 + 365);
    EXPECT_EQ(rows[1], "01/01/2023,1,0") << "twins count once";
    EXPECT_EQ(rows[60], "01/03/2023,0,1");
    EXPECT_EQ(rows[365], "31/12/2023,1,0");

    // One flock: the other flock's lambing is not counted.
    rows = books[2];
    ASSERT_EQ(rows.size(), 1 + 365);
    EXPECT_EQ(rows[60], "01/03/2023,0,0");
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
}

TEST_F(Comparison, YearsAndYearsWithoutLambings)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstResServerGraficoComparar>();
    // Leaving the first year moves the second along unless the user changed it.
    type(form->oAno1, "2022");
    key(Qt::Key_Tab);
    EXPECT_EQ(form->oAno2->text(), "2023");
    type(form->oAno2, "2025");
    type(form->oAno1, "2023");
    key(Qt::Key_Tab);
    EXPECT_EQ(form->oAno2->text(), "2025");

    msgs.expectError("El año indicado es incorrecto");
    type(form->oAno1, "1999");
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->oAno1);
    msgs.expectError("El año indicado es incorrecto");
    form->oAno1->setText("2026");
    run(*form, false);
    EXPECT_TRUE(ui.opened.isEmpty());

    // A second year without lambings: told, and the workbook written with zeros.
    form->oAno1->setText("2023");
    form->oAno2->setText("2022");
    msgs.expectError(reports::kSinDatos);
    ASSERT_TRUE(keepWorkbook(*form));
    const std::vector<QStringList> books = workbooks();
    ASSERT_EQ(books.size(), 1u);
    ASSERT_EQ(books[0].size(), 1 + 365);
    EXPECT_EQ(books[0][1], "01/01/2023,1,0");
    // A first year without lambings: told, nothing written.
    form->oAno1->setText("2022");
    form->oAno2->setText("2023");
    msgs.expectError(reports::kSinDatos);
    EXPECT_FALSE(keepWorkbook(*form));
}

} // namespace
