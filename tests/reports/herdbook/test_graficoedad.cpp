// The age chart: live registered animals by age in years, for the farm's flock at once, or in
// the association's dialog for a flock, every flock or the flocks of one production, and its
// workbook beside the association's figures.
#include "herdbook_fixture.h"
#include "../chart_seen.h"

#include "kit/AppData.h"
#include "kit/Zip.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtExcel.h"
#include "reports/herdbook/FrmGenLstGraficoEdad.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <numeric>

using namespace herdbook_test;
using report_test::expectChart;

namespace {

class AgeChart : public HerdBookTest {
protected:
    kit::FixedToday today{xbase::Date::fromYmd(2024, 3, 15)};

    static std::string hace(int dias) { return kit::dateToText(kit::today().addDays(-dias)).toStdString(); }
};

TEST_F(AgeChart, ClassOfABirthDate)
{
    const xbase::Date hoy = kit::today();
    struct Case {
        const char* what;
        xbase::Date nacimiento;
        int clase;   // 0: not counted
    } cases[] = {
        {"yesterday", hoy.addDays(-1), 1},
        {"365 days ago", hoy.addDays(-365), 2},
        {"3,650 days ago", hoy.addDays(-3650), 11},
        {"eleven years ago", hoy.addDays(-11 * 365), 12},
        {"twenty years ago", hoy.addDays(-20 * 365), 12},
        {"ten days ahead", hoy.addDays(10), 1},
        {"365 days ahead", hoy.addDays(365), 0},
        {"no date", xbase::Date(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFrmGenLstGraficoEdad::GetIntervalo(c.nacimiento), c.clase) << c.what;
    EXPECT_EQ(TFrmGenLstGraficoEdad::aEdad.size(), 12);
}

TEST_F(AgeChart, FarmDrawsAtOnceAndCloses)
{
    genealo("ABAB000001", "H", hace(1));
    genealo("ABAB000002", "H", hace(400));
    genealo("ABAB000003", "M", hace(400));
    genealo("ABAB000004", "H");                 // no birth date: not counted
    genealo("CDCD000001", "H", hace(400));      // another flock
    // The auxiliary register by the estimated birth date of the code's year digit ("3": 1 January 2023).
    auxiliar("ABAB.30001", {{"FechaI", "10/05/23"}});
    auxiliar("ABAB.30002");                     // no date of entry: not counted
    kit::ScriptedMessages msgs;
    auto chart = expectChart(msgs);
    MNUGENLSTGRAFICOEDAD(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(chart->title, "Gráfico de edades de la ganadería");
    EXPECT_EQ(chart->labels, (QStringList{"<1", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", ">10"}));
    EXPECT_EQ(chart->values, (std::vector<double>{1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    for (kit::TForm* f : kit::TForm::openForms())
        EXPECT_EQ(qobject_cast<TFrmGenLstGraficoEdad*>(f), nullptr) << "the form closes after the chart";
}

class ServerAgeChart : public AgeChart {
protected:
    void SetUp() override
    {
        AgeChart::SetUp();
        serverMode();
        makeCatalogTable("srv/Genealo.dbf", "srv/Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("srv/Fundacio.dbf", "srv/Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        // CD is a meat flock.
        auto gan = xbase::WorkArea::open("srv/Ganaderi.dbf", {true, false, ""});
        gan->openIndex("srv/Ganaderi.ind");
        gan->setOrder("SIGLA");
        ASSERT_TRUE(gan->seek("CD"));
        ASSERT_TRUE(gan->lockRecord());
        gan->putString("PROLIFIC", "S");
        gan->commit();
        gan->unlockAll();
        gan.reset();
        // GH has no animals yet.
        appendRecord("srv/Ganaderi.dbf", "srv/Ganaderi.ind", {{"SIGLA", "GH"}, {"GANADERO", "GINES HERRERO"}});
        // AB: two under a year, one of two; CD: one of three.
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "ABAB000001"}, {"Nacimiento", hace(10)}});
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "ABAB000002"}, {"Nacimiento", hace(20)}});
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "ABAB000003"}, {"Nacimiento", hace(400)}});
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "CDCD000001"}, {"Nacimiento", hace(1000)}});
        // EF left the association: its animals are not counted in the association's figures.
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "EFEF000001"}, {"Nacimiento", hace(10)}});
        kit::AppData().set(QStringLiteral("cEmpresa"), QStringLiteral("ZOLTA"));
        prnEntorno().cEmpresa = QStringLiteral("ZOLTA");
    }
    void TearDown() override
    {
        kit::AppData().set(QStringLiteral("cEmpresa"), QVariant());
        AgeChart::TearDown();
    }
};

TEST_F(ServerAgeChart, FlockAssociationAndProductions)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstGraficoEdad>();
    ASSERT_TRUE(form->oGanaderia->isVisible());
    ASSERT_TRUE(form->oExcel->isVisible());
    struct Case {
        const char* flock;
        const char* produccion;
        std::vector<double> values;
        QString empresa;
    } cases[] = {
        {"AB", "", {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "ANA GRANJA"},
        {"", "", {2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Ganaderías de Zolta"},
        {"", "Leche", {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Ganaderías de Zolta"},
        {"", "Carne", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "Ganaderías de Zolta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flock) + "/" + c.produccion);
        form->oGanaderia->setText(c.flock);
        form->oProduccion->setCurrentText(c.produccion);
        auto chart = expectChart(msgs);
        run(*form, false);
        EXPECT_EQ(chart->values, c.values);
        EXPECT_EQ(chart->empresa, c.empresa);
        EXPECT_EQ(chart->title, "Gráfico de edades de la ganadería");
        EXPECT_EQ(kit::AppData().cEmpresa(), "ZOLTA") << "the company name comes back";
        EXPECT_EQ(prnEntorno().cEmpresa, "ZOLTA");
        EXPECT_TRUE(form->isVisible());
    }
    // A flock without animals.
    form->oProduccion->setCurrentIndex(0);
    form->oGanaderia->setText("GH");
    msgs.expectError("No hay datos con las condiciones indicadas");
    run(*form, false);
    EXPECT_TRUE(form->isVisible());
}

// The dialog's own Ver, Excel and Cancelar, not a second Excel from the report buttons the
// server editions give every report.
TEST_F(ServerAgeChart, OneExcelButton)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstGraficoEdad>();
    QStringList botones;
    for (QPushButton* b : form->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisible()) botones << b->text();
    botones.sort();
    EXPECT_EQ(botones, (QStringList{"&Cancelar", "&Excel", "&Ver"}));
}

TEST_F(ServerAgeChart, WorkbookWithAndWithoutTheTemplate)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstGraficoEdad>();

    // Without the template: the counts, with the flock's column when there is a flock.
    QTest::mouseClick(form->oExcel, Qt::LeftButton);
    ASSERT_EQ(ui.opened.size(), 1);
    // Where the reports' workbooks go (Xml/ of the data folder), named by its window's title as
    // theirs are, not in the temporary folder the program empties at its next start.
    EXPECT_EQ(QFileInfo(ui.opened.back()).absoluteFilePath(),
              QFileInfo(path("Xml/" + form->windowTitle() + ".xlsx")).absoluteFilePath());
    TZtExcel sinFlock;
    ASSERT_TRUE(sinFlock.AbreFichero(ui.opened.back())) << sinFlock.cError.toStdString();
    EXPECT_EQ(sinFlock.DevuelveC("A1"), "Edad");
    EXPECT_EQ(sinFlock.DevuelveC("B1"), "Asociación");
    EXPECT_EQ(sinFlock.DevuelveC("A2"), "<1");
    EXPECT_EQ(sinFlock.DevuelveN("B2"), 2);
    EXPECT_EQ(sinFlock.DevuelveC("A13"), ">10");
    EXPECT_EQ(sinFlock.DevuelveN("B4"), 1);
    EXPECT_TRUE(sinFlock.DevuelveC("C1").isEmpty());

    form->oGanaderia->setText("CD");
    QTest::mouseClick(form->oExcel, Qt::LeftButton);
    ASSERT_EQ(ui.opened.size(), 2);
    TZtExcel conFlock;
    ASSERT_TRUE(conFlock.AbreFichero(ui.opened.back())) << conFlock.cError.toStdString();
    EXPECT_EQ(conFlock.DevuelveC("B1"), "CD");
    EXPECT_EQ(conFlock.DevuelveC("C1"), "Asociación");
    EXPECT_EQ(conFlock.DevuelveN("B4"), 1);
    EXPECT_EQ(conFlock.DevuelveN("B2"), 0);
    EXPECT_EQ(conFlock.DevuelveN("C2"), 2);

    // The template: percentages of each series, a chart over them.
    ASSERT_TRUE(QDir().mkpath(path("Formatos")));
    writeFile("Formatos/gráfico_edades.XLS", "plantilla");
    for (const char* flock : {"CD", ""}) {
        SCOPED_TRACE(flock);
        form->oGanaderia->setText(flock);
        const qsizetype antes = ui.opened.size();
        QTest::mouseClick(form->oExcel, Qt::LeftButton);
        ASSERT_EQ(ui.opened.size(), antes + 1);
        TZtExcel libro;
        ASSERT_TRUE(libro.AbreFichero(ui.opened.back())) << libro.cError.toStdString();
        ASSERT_TRUE(libro.Hoja("Datos"));
        EXPECT_EQ(libro.DevuelveC("B2").trimmed(), *flock ? QString("Ganadería CD") : QString("Asociación"));
        double flockTotal = 0, asociacion = 0;
        for (int fila = 3; fila <= 14; ++fila) {
            flockTotal += libro.DevuelveN("B" + QString::number(fila));
            asociacion += libro.DevuelveN("C" + QString::number(fila));
        }
        EXPECT_NEAR(flockTotal, 100, 1e-9);
        EXPECT_NEAR(asociacion, 100, 1e-9);
        EXPECT_NEAR(libro.DevuelveN("C3"), 50, 1e-9);
        // The first column is the flock's own (CD: its one animal of two years), else the association's.
        EXPECT_NEAR(libro.DevuelveN("B3"), *flock ? 0 : 50, 1e-9);
        EXPECT_NEAR(libro.DevuelveN("B5"), *flock ? 100 : 25, 1e-9);
        kit::ZipReader zip(ui.opened.back());
        QString charts;
        for (const QString& name : zip.names())
            if (name.startsWith("xl/charts/")) charts += QString::fromUtf8(zip.read(name).value_or(QByteArray()));
        EXPECT_EQ(charts.count("<c:ser>"), *flock ? 2 : 1) << charts.toStdString();
    }
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
}

} // namespace
