// The seasonality report: the months, quarters or half-years in which the ewes with a minimum
// number of lambings lambed, per ewe or per flock, a ewe followed across flocks by her code
// without its first two characters.
#include "ewes_fixture.h"

#include "reports/reproduction/FrmLstEstacionalidad.h"

#include <QComboBox>
#include <QSpinBox>

using namespace report_test;

namespace {

class Seasonality : public ewes_test::EweTest {
protected:
    kit::FixedToday today{xbase::Date::fromYmd(2025, 1, 1)};
    void SetUp() override
    {
        EweTest::SetUp();
        makeCatalogTable("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
    }
    static void covering(const std::string& madre, const std::string& fecha)
    {
        appendRecord("cubricio.dat", "cubricio.ind", {{"Madre", madre}, {"Padre", "ABAB009999"}, {"Fecha", fecha}, {"Tipo", "M"}});
    }
    static QString body(const QString& text)
    {
        QStringList out;
        for (const QString& l : text.split('\n'))
            if (l.startsWith("ABAB") || l.startsWith("CD") || l.startsWith("AB ") || l.startsWith("Total")) out << l;
        return out.join('\n');
    }
};

// The minimum of lambings is one digit the arrow keys move within 0 to 9.
TEST_F(Seasonality, TheArrowKeysMoveTheMinimumOfLambings)
{
    auto form = open<TFrmLstEstacionalidad>();
    const auto pulsa = [&](Qt::Key k) {
        QTest::keyClick(form->oMinPartos, k);
        QCoreApplication::processEvents();
    };
    form->oMinPartos->setFocus(Qt::TabFocusReason);
    pulsa(Qt::Key_Up);
    EXPECT_EQ(form->oMinPartos->value(), 5);
    for (int i = 0; i < 7; ++i) pulsa(Qt::Key_Down);
    EXPECT_EQ(form->oMinPartos->value(), 0);
    form->oMinPartos->setValue(9);
    pulsa(Qt::Key_Up);
    EXPECT_EQ(form->oMinPartos->value(), 9);
}

TEST_F(Seasonality, EwesOfTheFarmByQuarterAndByMonth)
{
    genealo("ABAB000001", "H", "01/01/19");
    genealo("ABAB000002", "H", "01/01/19");
    births({{"10/01/21", "000001", "H", "ABAB000001"},
            {"15/01/22", "000002", "H", "ABAB000001", "", 2},   // twins: one date
            {"15/01/22", "000003", "M", "ABAB000001", "", 2},
            {"05/04/23", "000004", "H", "ABAB000001"},
            {"20/10/24", "000005", "H", "ABAB000001"},
            // Three dates: under the minimum of 4.
            {"01/02/21", "000006", "H", "ABAB000002"},
            {"01/02/22", "000007", "H", "ABAB000002"},
            {"01/02/23", "000008", "H", "ABAB000002"}});
    covering("ABAB000001", "16/11/22");   // 140 days before the lambing of 05/04/23
    auto form = open<TFrmLstEstacionalidad>();
    EXPECT_EQ(form->oMinPartos->value(), 4);
    EXPECT_FALSE(form->oGanaderia->isVisible());
    form->oAgrupar->setCurrentIndex(1);
    form->oTipo->setCurrentIndex(1);
    QString text = pdfText(*form);
    EXPECT_TRUE(text.contains("Mínimo nº de partos: 4 Incluyendo abortos y muertos")) << text.toStdString();
    EXPECT_TRUE(text.contains("Oveja Primer Tr. % Segundo Tr. % Tercer Tr. % Cuarto Tr. % Total"));
    EXPECT_EQ(body(text), "ABAB000001 2 50,00 1 25,00 0 0,00 1 25,00 4\nAB 2 50,00 1 25,00 0 0,00 1 25,00 4");

    // By month, summary: the flock's line alone.
    form->oAgrupar->setCurrentIndex(0);
    form->oTipo->setCurrentIndex(0);
    EXPECT_TRUE(form->oApaisado->isVisible());
    text = pdfText(*form);
    EXPECT_EQ(body(text), "AB 2 0 0 1 0 0 0 0 0 1 0 0 4") << text.toStdString();

    // Only the lambings that follow a covering, and those that do not.
    struct Case {
        int mostrar;
        const char* line;
    } cases[] = {{1, "AB 1 100,00 0 0,00 1"}, {2, "AB 5 83,33 1 16,67 6"}};
    form->oMinPartos->setValue(1);
    form->oAgrupar->setCurrentIndex(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mostrar);
        form->oMostrar->setCurrentIndex(c.mostrar);
        text = pdfText(*form);
        EXPECT_EQ(body(text), c.line) << text.toStdString();
    }
}

TEST_F(Seasonality, RegisterStateAndNothingToPrint)
{
    genealo("ABAB000001", "H", "01/01/19");
    baja("ABAB000002", "H", "01/01/24");
    births({{"10/01/21", "000001", "H", "ABAB000001"},
            {"10/02/21", "000002", "H", "ABAB000002"},
            {"10/03/21", "000003", "H", "ABAB000003"}});  // in no register: never counted
    auto form = open<TFrmLstEstacionalidad>();
    form->oMinPartos->setValue(1);
    struct Case {
        int estado;
        const char* line;
    } cases[] = {{0, "AB 1 1 0 0 0 0 0 0 0 0 0 0 2"}, {1, "AB 1 0 0 0 0 0 0 0 0 0 0 0 1"}, {2, "AB 0 1 0 0 0 0 0 0 0 0 0 0 1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.estado);
        form->oEstado->setCurrentIndex(c.estado);
        const QString text = pdfText(*form);
        EXPECT_EQ(body(text), c.line) << text.toStdString();
        EXPECT_EQ(text.contains("Estado de los animales Muertos"), c.estado == 2);
    }
    form->oMinPartos->setValue(2);
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors.value(ui.errors.size() - 1), reports::kSinDatos);
}

TEST_F(Seasonality, EveryFlockCountsTheEwesBornInIt)
{
    serverMode();
    makeCatalogTable("srv/Genealo.dbf", "srv/Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
    makeCatalogTable("srv/Fundacio.dbf", "srv/Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
    makeCatalogTable("srv/Bajas.dbf", "srv/Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
    // Born in CD, now in AB: her register record has her current code.
    appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "ABCD000003"}, {"Sexo", "H"}});
    appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "ABAB000001"}, {"Sexo", "H"}});
    births({{"01/02/21", "000001", "H", "CDCD000003"},
            {"01/02/22", "000002", "H", "CDCD000003"},
            {"01/03/23", "000003", "H", "ABCD000003"},
            {"01/03/24", "000004", "H", "ABCD000003"},
            // Below the minimum: the flock's line is empty and not printed.
            {"01/05/22", "000005", "H", "ABAB000001"}});
    auto form = open<TFrmLstEstacionalidad>();
    EXPECT_FALSE(form->oTipo->isVisible()) << "no flock: the summary";
    const QString text = pdfText(*form);
    EXPECT_EQ(body(text), "CD 0 2 2 0 0 0 0 0 0 0 0 0 4\nTotal 0 2 2 0 0 0 0 0 0 0 0 0 4") << text.toStdString();
    EXPECT_TRUE(text.contains("Zolta"));

    // The flock given: her line under the flock she was born in, with her first code.
    type(form->oGanaderia, "CD");
    key(Qt::Key_Tab);
    EXPECT_TRUE(form->oTipo->isVisible());
    form->oTipo->setCurrentIndex(1);
    const QString uno = pdfText(*form);
    EXPECT_TRUE(uno.contains("Sólo ganadería: CD CARLOS DIAZ")) << uno.toStdString();
    EXPECT_TRUE(uno.contains("CDCD000003 0 2 2 0 0 0 0 0 0 0 0 0 4"));
}

// Every flock by month: the totals of the association are the ones that pass 9999, and the
// warning about them sends the user to the landscape page, which is offered there too.
TEST_F(Seasonality, EveryFlockByMonthOffersTheLandscapePage)
{
    serverMode();
    makeCatalogTable("srv/Genealo.dbf", "srv/Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
    makeCatalogTable("srv/Fundacio.dbf", "srv/Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
    makeCatalogTable("srv/Bajas.dbf", "srv/Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
    appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "CDCD000003"}, {"Sexo", "H"}});
    births({{"01/02/21", "000001", "H", "CDCD000003"}, {"01/02/22", "000002", "H", "CDCD000003"}});
    auto form = open<TFrmLstEstacionalidad>();
    form->oMinPartos->setValue(1);
    struct Case {
        int agrupar;
        bool offered;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agrupar);
        form->oAgrupar->setCurrentIndex(c.agrupar);
        EXPECT_EQ(form->oApaisado->isVisible(), c.offered);
        form->oApaisado->setCurrentIndex(0);
        ASSERT_FALSE(pdfText(*form).isEmpty());
        const QSizeF paper = ui.previews.back()->paper;
        EXPECT_EQ(paper.width() > paper.height(), c.offered);
    }
}

} // namespace
