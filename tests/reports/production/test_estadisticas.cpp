// The statistics charts of the flock against the association: the farm's from the delivered
// ResEstad.dat, the association's from its table in the server folder, also as a workbook.
#include "produccion_fixture.h"

#include "kit/Zip.h"
#include "reports/production/Estadisticas.h"
#include "reports/production/Launchers.h"
#include "shell/Launchers.h"

#include <QDir>
#include <QPushButton>

using namespace report_test;
using namespace produccion_test;

namespace {

// Registers the production launchers afresh for each test and clears them again afterwards, so no
// registration carries over into another test.
class Estadisticas : public ProduccionTest {
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        shell::clearLaunchers();
        registerProductionLaunchers();
    }
    void TearDown() override
    {
        shell::clearLaunchers();
        ProduccionTest::TearDown();
    }
    // The mode string picks the chart: 1 milk production, 2 milk prolificacy, 3 meat prolificacy.
    static bool estadisticas(const char* modo) { return shell::runLauncher("ESTADISTICAS", nullptr, modo); }
};

TEST_F(Estadisticas, FarmChartFromTheDeliveredFile)
{
    {
        kit::ScriptedMessages msgs;
        // Named with the folder it is looked for in.
        msgs.expectError("No se dispone del fichero con los datos estadísticos\nFalta el fichero ResEstad.dat en la carpeta "
                         "de trabajo");
        // No ResEstad.dat has been written yet at this point, so the launcher reports the missing
        // file.
        ASSERT_TRUE(estadisticas("1"));
    }
    // Trace per mode. Mode 1: 2020 drops on its 0, 2021 has no Dato3, and 2022 is a three-field
    // row; that leaves 2019 and 2023. Mode 2: 2023's "x" drops as well. Mode 3: 2020's empty meat
    // field drops.
    writeFile("ResEstad.dat", "[Datos]\r\n"
                              "Fecha=31/12/2023\r\n"
                              "Dato1=2019|200|1.5|1.2\r\nAsoc1=A2019|250|1.6|1.3\r\n"
                              "Dato2=2020|0|1.4|\r\nAsoc2=A2020|255|1.65|1.35\r\n"
                              "Asoc3=A2021|258|1.7|1.4\r\n"
                              "Dato4=2022|220|1.7\r\nAsoc4=A2022|259|1.7|1.4\r\n"
                              "Dato5=2023|230.5|x|1.4\r\nAsoc5=A2023|260|1.8|1.5\r\n");
    // Labels from the association's rows; a flock value 0, a missing key or a short row
    // drop the point.
    struct Case {
        const char* modo;
        QString titulo;
        QStringList rotulos;
        std::vector<double> ganadero, asociacion;
    } cases[] = {
        {"1", "Gráfico comparativo de producción lechera", {"A2019", "A2023"}, {200, 230.5}, {250, 260}},
        {"2", "Gráfico comparativo de prolificidad producción lechera", {"A2019", "A2020"}, {1.5, 1.4}, {1.6, 1.65}},
        {"3", "Gráfico comparativo de prolificidad producción carne", {"A2019", "A2023"}, {1.2, 1.4}, {1.3, 1.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modo);
        kit::ScriptedMessages msgs;
        auto chart = expectLineChart(msgs);
        ASSERT_TRUE(estadisticas(c.modo));
        EXPECT_EQ(chart->title, c.titulo);
        EXPECT_EQ(chart->subtitle, "Datos actualizados a fecha 31/12/2023");
        EXPECT_EQ(chart->legends, (QStringList{"Ganadero", "Asociación"}));
        EXPECT_EQ(chart->labels, c.rotulos);
        EXPECT_EQ(chart->series, (std::vector<std::vector<double>>{c.ganadero, c.asociacion}));
        // The chart is always requested at 850 by 600.
        EXPECT_EQ(chart->size, QSize(850, 600));
    }

    // One point is not enough.
    writeFile("ResEstad.dat", "[Datos]\r\nDato1=2019|200|1.5|1.2\r\nAsoc1=A2019|250|1.6|1.3\r\nDato2=2020|0|0|0\r\n"
                              "Asoc2=A2020|1|1|1\r\n");
    kit::ScriptedMessages msgs;
    msgs.expectError("No existen datos suficientes de la ganadería");
    ASSERT_TRUE(estadisticas("1"));
}

// In server mode the association's figures come from an xbase table in srv, picked through a
// dialog.
class ServerEstadisticas : public Estadisticas {
protected:
    void SetUp() override
    {
        Estadisticas::SetUp();
        serverMode();
    }
    struct Fila {
        const char* ganadero;
        int anno;
        double leche, prolLeche, prolCarne;
    };
    // Removes and recreates the table on each call so only the given rows exist. Each appended row
    // is committed before the next one.
    void table(const std::vector<Fila>& filas)
    {
        QFile::remove(path("srv/ResEstad.dat"));
        xbase::WorkArea::create("srv/ResEstad.dat", {{"GANADERO", 'C', 10, 0}, {"ANNO", 'N', 4, 0}, {"LECHE", 'N', 8, 2},
                                                     {"PROLLECHE", 'N', 6, 2}, {"PROLCARNE", 'N', 6, 2}});
        auto area = xbase::WorkArea::open("srv/ResEstad.dat", {false, false, ""});
        for (const Fila& f : filas) {
            ASSERT_TRUE(area->append());
            area->putString("GANADERO", f.ganadero);
            area->putNumber("ANNO", f.anno);
            area->putNumber("LECHE", f.leche);
            area->putNumber("PROLLECHE", f.prolLeche);
            area->putNumber("PROLCARNE", f.prolCarne);
            area->commit();
        }
        area->close();
    }
    // Runs the launcher and finds the dialog it shows. The dialog is made active so typed keys
    // reach it, and it is remembered for TearDown.
    TFrmServerEstadistica* dialog(const char* modo)
    {
        EXPECT_TRUE(estadisticas(modo));
        auto* f = qobject_cast<TFrmServerEstadistica*>(GETFORM("TFrmServerEstadistica"));
        if (f) {
            QApplication::setActiveWindow(f);
            QCoreApplication::processEvents();
            dialogs_.emplace_back(f);
        }
        return f;
    }
    void TearDown() override
    {
        // Closes dialogs still alive; QPointer skips any already deleted. Posted deferred deletes
        // are then run so the dialogs are gone before the base TearDown clears the launchers.
        for (auto& d : dialogs_)
            if (d) d->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ServerEstadisticas::Estadisticas::TearDown();
    }
    std::vector<QPointer<TFrmServerEstadistica>> dialogs_;
};

TEST_F(ServerEstadisticas, YearsPairedWithTheAssociations)
{
    // The association's own rows, written with blanks after the name.
    table({{"ZOLTA ", 2018, 320, 1.8, 1.3}, {"ZOLTA", 2016, 300, 1.6, 1.1}, {"ZOLTA", 2017, 310, 1.7, 1.2},
           {"AB", 2015, 100, 1.5, 1.0},     {"AB", 2016, 110, 1.5, 1.0},    {"AB", 2017, 0, 1.5, 1.0},
           {"AB", 2018, 130, 1.5, 1.0},     {"CD", 2016, 500, 2.5, 2.0}});
    kit::ScriptedMessages msgs;
    TFrmServerEstadistica* f = dialog("1");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Gráfico de paridera");
    EXPECT_EQ(f->size(), QSize(700, 400));
    EXPECT_EQ(f->oAceptar->text(), "&Ver");
    EXPECT_FALSE(f->oExcel->isEnabled()) << "no template";
    EXPECT_TRUE(estadisticas("2"));
    EXPECT_EQ(GETFORM("TFrmServerEstadistica"), f) << "the open dialog comes to the front";

    type(f->oGanaderia, "AB");
    key(Qt::Key_Tab);
    auto chart = expectLineChart(msgs);
    QTest::mouseClick(f->oAceptar, Qt::LeftButton);
    EXPECT_EQ(chart->title, "Gráfico comparativo de producción lechera");
    // 2015 is not the association's; 2017's flock value is 0.
    EXPECT_EQ(chart->labels, (QStringList{"2016", "2018"}));
    EXPECT_EQ(chart->series, (std::vector<std::vector<double>>{{110, 130}, {300, 320}}));
    EXPECT_TRUE(chart->subtitle.startsWith("Datos actualizados a fecha "));
    EXPECT_TRUE(f->isVisible());

    // No flock: the association against itself.
    f->oGanaderia->clear();
    chart = expectLineChart(msgs);
    QTest::mouseClick(f->oAceptar, Qt::LeftButton);
    // With the flock cleared, both series are the association's three years, 300, 310 and 320.
    EXPECT_EQ(chart->series, (std::vector<std::vector<double>>{{300, 310, 320}, {300, 310, 320}}));

    // A flock without figures.
    type(f->oGanaderia, "EF");
    key(Qt::Key_Tab);
    msgs.expectError("No hay datos da la ganadería indicada");
    QTest::mouseClick(f->oAceptar, Qt::LeftButton);

    // Cancelled while reading: nothing.
    f->oGanaderia->clear();
    // The progress is cancelled at its second step; no chart and no message follow.
    msgs.expectProgress("PROCESANDO").cancelAt(2);
    QTest::mouseClick(f->oAceptar, Qt::LeftButton);
    msgs.verify();
}

TEST_F(ServerEstadisticas, TheTenOldestYearsAndTheMissingFile)
{
    std::vector<Fila> filas;
    for (int anno = 2012; anno >= 2001; --anno) {
        // The association's milk prolificacy is 1 + year % 10: 2001 gives 2.0 and 2010 gives 1.0.
        // Only the ten oldest of the twelve years, 2001 to 2010, are drawn.
        filas.push_back({"ZOLTA", anno, 0, 1.0 + anno % 10, 0});
        filas.push_back({"CD", anno, 0, 2.0, 0});
    }
    table(filas);
    kit::ScriptedMessages msgs;
    TFrmServerEstadistica* f = dialog("2");
    ASSERT_TRUE(f);
    type(f->oGanaderia, "CD");
    key(Qt::Key_Tab);
    auto chart = expectLineChart(msgs);
    QTest::mouseClick(f->oAceptar, Qt::LeftButton);
    EXPECT_EQ(chart->title, "Gráfico comparativo de prolificidad producción lechera");
    EXPECT_EQ(chart->labels, (QStringList{"2001", "2002", "2003", "2004", "2005", "2006", "2007", "2008", "2009", "2010"}));
    EXPECT_EQ(chart->series[1].front(), 2.0);
    EXPECT_EQ(chart->series[1].back(), 1.0);

    QFile::remove(path("srv/ResEstad.dat"));
    // The message names the table in capitals and the srv folder it is looked for in.
    msgs.expectError("No se dispone del fichero con los datos estadísticos\nFalta el fichero RESESTAD.DAT en la carpeta srv");
    QTest::mouseClick(f->oAceptar, Qt::LeftButton);
    msgs.verify();
}

TEST_F(ServerEstadisticas, WorkbookOnTheTemplate)
{
    table({{"ZOLTA", 2016, 300, 1.6, 1.1}, {"ZOLTA", 2017, 310, 1.7, 1.2}, {"AB", 2016, 110, 1.5, 1.0},
           {"AB", 2017, 120.5, 1.5, 1.0}});
    ASSERT_TRUE(QDir().mkpath(path("Formatos")));
    // A template in Formatos is what enables oExcel.
    writeFile("Formatos/GRÁFICO_ESTAD_PROD_LECHERA.XLS", "plantilla");
    kit::ScriptedMessages msgs;
    TFrmServerEstadistica* f = dialog("1");
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->oExcel->isEnabled());
    type(f->oGanaderia, "AB");
    key(Qt::Key_Tab);
    QTest::mouseClick(f->oExcel, Qt::LeftButton);
    ASSERT_EQ(ui.opened.size(), 1);
    // The opened workbook is converted to CSV: row 3 holds the headings, rows 4 and 5 the two
    // years, and row 6 is empty. 120.5 is written with a decimal point.
    const QStringList csv = sofficeCsv({ui.opened.back()}, path("tmp"));
    ASSERT_EQ(csv.size(), 1);
    const QStringList datos = QString(csv[0]).remove('"').remove('\r').split('\n');
    EXPECT_EQ(datos.value(2), ",Ganadero,Asociación") << csv[0].toStdString();
    EXPECT_EQ(datos.value(3), "2016,110,300");
    EXPECT_EQ(datos.value(4), "2017,120.5,310");
    EXPECT_TRUE(datos.value(5).isEmpty());
    kit::ZipReader zip(ui.opened.back());
    QString charts;
    for (const QString& name : zip.names())
        if (name.startsWith("xl/charts/")) charts += QString::fromUtf8(zip.read(name).value_or(QByteArray()));
    // The headings of row 3 name the two series over the points written.
    EXPECT_TRUE(charts.contains("<c:v>Ganadero</c:v>")) << charts.toStdString();
    EXPECT_TRUE(charts.contains("<c:v>Asociación</c:v>"));
    // The chart ranges cover exactly rows 4 to 5, the points written.
    EXPECT_TRUE(charts.contains("$B$4:$B$5"));
    EXPECT_TRUE(charts.contains("$C$4:$C$5"));
    EXPECT_TRUE(charts.contains("$A$4:$A$5"));
    EXPECT_TRUE(charts.contains("Gráfico comparativo de producción lechera"));
    EXPECT_TRUE(charts.contains("Datos actualizados a fecha "));
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
    EXPECT_TRUE(f->isVisible());
}

} // namespace
