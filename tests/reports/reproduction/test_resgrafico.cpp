// The lambing charts: lambings per day of a window of at most a year, the farm's from its
// lambing dates, the association's also from covering dates, for one flock, and as a workbook.
#include "../report_fixture.h"
#include "../chart_seen.h"

#include "reports/base/FrmGraficoParidera.h"
#include "printing/ZtExcel.h"
#include "kit/XlsxBook.h"
#include "kit/Zip.h"
#include "reports/reproduction/FrmLstResGrafico.h"

#include <QLabel>

#include <numeric>

using namespace report_test;

namespace {

class LambingChart : public ReportTest {
protected:
    kit::FixedToday today{xbase::Date::fromYmd(2024, 3, 15)};
};

// Twins count as one lambing. On 01/03, ewe 101's twins (nCrias 2) and ewe 102's single make 2
// lambings, not 3 lambs. The 06/03 lambing falls after the window set below and is never counted.
TEST_F(LambingChart, LambingsPerDayCountTwinsOnce)
{
    births({{"01/03/24", "000001", "H", "ABAB000101", "", 2},
            {"01/03/24", "000002", "M", "ABAB000101", "", 2},
            {"01/03/24", "000003", "H", "ABAB000102"},
            {"03/03/24", "000004", "H", "ABAB000103"},
            {"06/03/24", "000005", "H", "ABAB000104"}});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstResGrafico>();
    // The default window is the year ending on the fixed today: 15/03/23 to 15/03/24.
    EXPECT_EQ(form->oDesde->text(), "15/03/23");
    EXPECT_EQ(form->oHasta->text(), "15/03/24");
    form->oDesde->setText("01/03/24");
    form->oHasta->setText("05/03/24");
    // The chart is armed before the run so that the one the run draws is captured.
    auto chart = expectChart(msgs);
    run(*form, false);
    EXPECT_EQ(chart->title, "Gráfico de paridera de 01/03/24 a 05/03/24");
    // There is one value per day from 01/03 to 05/03 inclusive: 2 lambings on 01/03, one on 03/03,
    // none on the other days.
    EXPECT_EQ(chart->values, (std::vector<double>{2, 0, 1, 0, 0}));
    EXPECT_EQ(chart->labels, (QStringList{"01/03/24", "02/03/24", "03/03/24", "04/03/24", "05/03/24"}));
    // Showing the chart leaves the dialog open for another run.
    EXPECT_TRUE(form->isVisible());

    // Cancelled while counting: no chart.
    msgs.expectProgress("PROCESANDO").cancelAt(2);
    // The progress is cancelled as scripted above. No chart is armed for this run, and the run
    // must end without any ERROR message.
    run(*form, false);
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
}

// The lambing table as another program may have indexed it: the chart counts the same days
// whatever the tags are named, and never walks a tag of another key.
TEST_F(LambingChart, CountsTheSameDaysWhateverTheLambingIndex)
{
    // The records are written out of date order. Ewe 101's twins fall on 01/03, and 28/02 lies
    // before the window.
    births({{"01/03/24", "000001", "H", "ABAB000101", "", 2},
            {"02/03/24", "000009", "H", "ABAB000109"},
            {"01/03/24", "000002", "M", "ABAB000101", "", 2},
            {"04/03/24", "000004", "H", "ABAB000103"},
            {"28/02/24", "000005", "H", "ABAB000104"},
            {"03/03/24", "000003", "H", "ABAB000102"}});
    // One lambing on each day from 01/03 to 04/03: the twins count once and 28/02 is left out.
    const std::vector<double> expected{1, 1, 1, 1};
    // These tags on other keys stay in most cases, so the index always holds tags the chart must
    // not walk.
    const xbase::TagSpec numProv{"NumProv", "numprov", "", false, false}, madre{"Madre", "Madre", "", false, false};
    struct Case {
        const char* what;
        std::vector<xbase::TagSpec> tags;
    } cases[] = {
        {"the program's own", {{"Parto_Madre", "dtos(fechaparto)+madre+numprov", "", false, false}, numProv, madre}},
        {"renamed, not the first", {numProv, {"FECPARTO", "DTOS( FECHAPARTO )+MADRE", "", false, false}, madre}},
        {"missing", {numProv, madre}},
        {"the name on another key", {{"Parto_Madre", "madre+dtos(fechaparto)", "", false, false}, numProv}},
        {"a filtered tag of the key", {{"Parto_Madre", "dtos(fechaparto)+madre", "sexo='M'", false, false}, numProv}},
    };
    // The farm's chart of 01/03/24-04/03/24.
    auto abre = [&] {
        // Each call opens a fresh dialog on the farm's window 01/03/24 to 04/03/24.
        auto form = open<TFrmLstResGrafico>();
        form->oDesde->setText("01/03/24");
        form->oHasta->setText("04/03/24");
        return form;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Scoped so that the work area is released before the dialog reads the table.
            // createIndex writes nacimien.ind with only this case's tags.
            auto area = xbase::WorkArea::open("nacimien.dat", {false, false, ""});
            area->createIndex("nacimien.ind", c.tags);
        }
        kit::ScriptedMessages msgs;
        auto form = abre();
        auto chart = expectChart(msgs);
        run(*form, false);
        // The same four counts are expected whatever the tags are named or keyed.
        EXPECT_EQ(chart->values, expected);
        // The dialog is closed before the next case rewrites the index under it.
        form->done(2);
    }

    // A lambing written after the first run of a dialog that had to order the table itself
    // counts in the next run.
    kit::ScriptedMessages msgs;
    // The index left by the last case has only a filtered tag on the lambing key, so this dialog
    // has no usable tag of that key.
    auto form = abre();
    auto chart = expectChart(msgs);
    run(*form, false);
    EXPECT_EQ(chart->values, expected);
    // The lambing is written while the same dialog stays open. 02/03 rises to 2 on the next run:
    // {1, 2, 1, 1}.
    births({{"02/03/24", "000010", "M", "ABAB000110"}});
    chart = expectChart(msgs);
    run(*form, false);
    EXPECT_EQ(chart->values, (std::vector<double>{1, 2, 1, 1}));
}

TEST_F(LambingChart, WindowOfTheFarmsChart)
{
    // This single lambing lies inside every window that is expected to show a chart, so each of
    // those charts sums to 1.
    births({{"01/03/24", "000001", "H", "ABAB000101"}});
    struct Case {
        const char* desde;
        const char* hasta;
        QString error;   // empty: the chart is shown
    } cases[] = {
        {"01/03/23", "01/03/24", ""},                                       // 366 days
        {"28/02/23", "01/03/24", "El máximo periodo permitido es un año"},  // 367 days
        {"01/03/24", "", "Ha de indicar la fecha final de la paridera"},
        {"", "01/03/24", "Ha de indicar la fecha solicitada"},
        {"15/03/23", "15/03/24", ""},                                       // the default window
        // The lower date changed after the upper one was left: checked again on Aceptar.
        {"10/03/24", "01/03/24", "La fecha final no puede ser anterior a la inicial"},
    };
    // Each case opens a new dialog, so the dates of one case never carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desde) + " - " + c.hasta);
        kit::ScriptedMessages msgs;
        auto form = open<TFrmLstResGrafico>();
        form->oDesde->setText(c.desde);
        form->oHasta->setText(c.hasta);
        // An empty error means a chart: one label per value, and a total of the one lambing.
        if (c.error.isEmpty()) {
            auto chart = expectChart(msgs);
            run(*form, false);
            EXPECT_EQ(chart->values.size(), chart->labels.size());
            EXPECT_EQ(std::accumulate(chart->values.begin(), chart->values.end(), 0.0), 1.0);
        } else {
            // Otherwise the scripted error must come up, and no chart is armed.
            msgs.expectError(c.error);
            run(*form, false);
        }
    }
}

// Server mode with lambings of two flocks, AB and CD, in July and August 2023. The dialogs are
// opened on the covering window 01/03/23 to 10/03/23 with the lambing dates left blank.
class ServerChart : public LambingChart {
protected:
    void SetUp() override
    {
        LambingChart::SetUp();
        serverMode();
        // 20/07 holds two lambings of different CD ewes. 13/08 is one day past the window derived
        // from the coverings.
        births({{"16/07/23", "000001", "H", "ABAB000101"},
                {"20/07/23", "000002", "H", "CDCD000101"},
                {"20/07/23", "000003", "M", "CDCD000102"},
                {"12/08/23", "000004", "H", "ABAB000102"},
                {"13/08/23", "000005", "H", "ABAB000103"}});
    }
    std::unique_ptr<TFrmLstResServerGrafico> coverings()
    {
        auto form = open<TFrmLstResServerGrafico>();
        form->oCubDesde->setText("01/03/23");
        form->oCubHasta->setText("10/03/23");
        return form;
    }
};

TEST_F(ServerChart, WindowFromTheCoveringDatesAndFlock)
{
    kit::ScriptedMessages msgs;
    auto form = coverings();
    EXPECT_TRUE(form->oDesde->text().trimmed().isEmpty()) << "no default dates";
    EXPECT_EQ(form->oAceptar->text(), "&Ver");
    ASSERT_TRUE(form->oExcel->isVisible());
    auto chart = expectChart(msgs);
    run(*form, false);
    // The window comes from the covering dates: 16/07 is 137 days after 01/03, and 12/08 is 155
    // days after 10/03. That gives 16 July days plus 12 August days, 28 labels.
    ASSERT_EQ(chart->labels.size(), 28);
    EXPECT_EQ(chart->labels.first(), "16/07/23");
    EXPECT_EQ(chart->labels.last(), "12/08/23");
    EXPECT_EQ(chart->values[0], 1);
    // Index 4 is 20/07, with the two CD lambings. Index 27 is 12/08. The 13/08 lambing is outside
    // and never counted.
    EXPECT_EQ(chart->values[4], 2);
    EXPECT_EQ(chart->values[27], 1);
    // With no lambing dates typed, the title keeps empty places around " a ".
    EXPECT_EQ(chart->title, "Gráfico de paridera de  a ");

    // Leaving the flock field fills its name label. The next chart then counts only CD's two 20/07
    // lambings.
    type(form->oGanaderia, "CD");
    key(Qt::Key_Tab);
    EXPECT_EQ(form->oTxtGanaderia->text(), "CARLOS DIAZ");
    chart = expectChart(msgs);
    run(*form, false);
    EXPECT_EQ(std::accumulate(chart->values.begin(), chart->values.end(), 0.0), 2.0);

    // Lambing dates without coverings, and the errors of the window.
    struct Case {
        const char* desde;
        const char* hasta;
        const char* cubDesde;
        QString error;
    } cases[] = {
        {"", "", "", "No se han indicado fechas de filtro correctas"},
        {"01/08/23", "", "", "No se han indicado fechas de filtro correctas"},
        {"01/08/24", "01/08/23", "", "La fecha final no puede ser anterior a la inicial"},
        {"01/08/22", "03/08/23", "", "El máximo periodo permitido es un año"},
        {"01/01/23", "01/02/23", "", "No hay datos con las condiciones indicadas"},
    };
    // The flock and the upper covering date are cleared, and each case blanks the lower one, so
    // the cases judge the lambing dates alone.
    form->oGanaderia->clear();
    form->oCubHasta->clear();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desde) + " - " + c.hasta);
        msgs.expectError(c.error);
        form->oDesde->setText(c.desde);
        form->oHasta->setText(c.hasta);
        form->oCubDesde->setText(c.cubDesde);
        // Each run must raise exactly the error scripted for its case. The last window holds no
        // lambings, so nothing is left to chart.
        run(*form, false);
    }
}

// Cancel while the lambings are counted: no chart, no message, the dialog back as it was; the
// next run draws the whole chart.
TEST_F(ServerChart, CancelWhileCountingShowsNothing)
{
    kit::ScriptedMessages msgs;
    auto form = coverings();
    // The cancel comes during the PROCESANDO progress. The dialog must stay shown with no ERROR
    // message.
    msgs.expectProgress("PROCESANDO").cancelAt(3);
    run(*form, false);
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
    EXPECT_TRUE(form->isVisible());

    auto chart = expectChart(msgs);
    run(*form, false);
    // The full chart returns: 16/07, the two 20/07 lambings and 12/08 make 4; 13/08 stays outside.
    EXPECT_EQ(std::accumulate(chart->values.begin(), chart->values.end(), 0.0), 4.0);
}

TEST_F(ServerChart, WorkbookWithAndWithoutTheTemplate)
{
    kit::ScriptedMessages msgs;
    auto form = coverings();
    // The flock is limited to AB, so CD's lambings must stay out of the workbook.
    type(form->oGanaderia, "AB");
    key(Qt::Key_Tab);

    // Without the template: a plain sheet.
    QTest::mouseClick(form->oExcel, Qt::LeftButton);
    // With no template under Formatos, the click writes a plain sheet and opens it once.
    ASSERT_EQ(ui.opened.size(), 1);
    TZtExcel plano;
    ASSERT_TRUE(plano.AbreFichero(ui.opened.back())) << plano.cError.toStdString();
    // Row 1 is the header and data starts in row 2. 16/07 is in A2 and 12/08 in A29, one row for
    // each of the 28 days.
    EXPECT_EQ(plano.DevuelveC("A1"), "Fecha");
    EXPECT_EQ(plano.DevuelveC("B1"), "Partos");
    EXPECT_EQ(plano.DevuelveD("A2"), xbase::Date::fromYmd(2023, 7, 16));
    EXPECT_EQ(plano.DevuelveN("B2"), 1);
    EXPECT_EQ(plano.DevuelveD("A29"), xbase::Date::fromYmd(2023, 8, 12));
    // B6 is 20/07 (row 2 plus 4 days). Its two lambings belong to CD, so with flock AB the cell
    // must be 0.
    EXPECT_EQ(plano.DevuelveN("B6"), 0) << "the flock's lambings only";
    // Its dates whole: the standard width would show them as "###".
    EXPECT_GE(plano.oHoja->colWidths[1], 10.5);

    // The template named in any case: its data sheet and a chart over every row written.
    ASSERT_TRUE(QDir().mkpath(path("Formatos")));
    // The template file name is written in capitals, with an accent.
    writeFile("Formatos/GRÁFICO_PARIDERA.XLS", "plantilla");
    QTest::mouseClick(form->oExcel, Qt::LeftButton);
    ASSERT_EQ(ui.opened.size(), 2);
    // The workbook's data sheet is read as CSV. Exactly one sheet is expected.
    const QStringList csv = sofficeCsv({ui.opened.back()}, path("tmp"));
    ASSERT_EQ(csv.size(), 1);
    const QStringList datos = QString(csv[0]).remove('"').remove('\r').split('\n');
    // Row 1 names the flock, and the data starts in row 4. 16/07 is at index 3 and 12/08 at index
    // 30, with nothing after.
    EXPECT_EQ(datos.value(0), "Ganadería AB ,") << csv[0].toStdString();
    EXPECT_EQ(datos.value(3), "16/07/2023,1");
    EXPECT_EQ(datos.value(30), "12/08/2023,1");
    EXPECT_TRUE(datos.value(31).isEmpty());
    // The workbook is read as a zip archive. Its chart parts under xl/charts/ must span rows 4 to
    // 31, the 28 rows written.
    kit::ZipReader zip(ui.opened.back());
    QString charts;
    for (const QString& name : zip.names())
        if (name.startsWith("xl/charts/")) charts += QString::fromUtf8(zip.read(name).value_or(QByteArray()));
    EXPECT_TRUE(charts.contains("$B$4:$B$31")) << charts.toStdString();
    EXPECT_TRUE(charts.contains("$A$4:$A$31"));
    // The chart title adds the flock after the empty lambing dates.
    EXPECT_TRUE(charts.contains("Gráfico de paridera de  a  ganadería AB"));
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
}

} // namespace
