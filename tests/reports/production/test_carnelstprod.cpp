// The production listing of a meat flock: each mother's breeding life, her register state and
// age (a culled one's at her leaving), the lambs sold, the orders and the filters of the dialog.
#include "produccion_fixture.h"

#include "reports/production/FrmCarneLstProd.h"

#include <QComboBox>

using namespace report_test;
using namespace produccion_test;

namespace {

class CarneLstProd : public ProduccionTest {
protected:
    void SetUp() override
    {
        ProduccionTest::SetUp();
        // Culled: born 01/01/17, left 14/06/23; three lambings a year apart.
        baja("ABAB000010", "H", "14/06/23", {{"Nacimiento", "01/01/17"}});
        births({{"01/01/19", "190001", "H", "ABAB000010"},
                {"01/01/20", "200001", "M", "ABAB000010", "", 2, "", "31/01/20", "VENDIDO CEBO"},
                {"01/01/20", "200002", "M", "ABAB000010", "", 2, "", "10/02/20", "vendido"},
                {"31/12/20", "200003", "H", "ABAB000010", "", 1, "", "05/01/21", "MUERTO"}});
        // Alive, twins this year, a meat value with two stars, Maedi.
        genealo("ABAB000020", "H", hace(1000));
        births({{hace(100), "240001", "H", "ABAB000020", "", 2}, {hace(100), "240002", "H", "ABAB000020", "", 2}});
        appendRecord("VgCarne.dat", "VgCarne.ind", {{"Identific", "ABAB000020"}, {"Fecha", "01/01/24"}, {"Global", "105"}, {"EstrellasR", "2"}});
        appendRecord("maedi.dat", "maedi.ind", {{"Identific", "ABAB000020"}, {"Anno", "2023"}});
        // Auxiliary register, an abortion only and a negative value.
        auxiliar("ABAB000030", {{"FechaI", hace(730)}});
        births({{"01/03/23", "", "", "ABAB000030", "", 0}});
        appendRecord("VgCarne.dat", "VgCarne.ind", {{"Identific", "ABAB000030"}, {"Fecha", "01/01/24"}, {"Global", "-5"}});
        // In no register.
        births({{"01/03/23", "230009", "H", "ABAB000090"}});
    }
    QStringList listado(TFrmCarneLstProd& f) { return pdfText(f).split(QLatin1Char('\n')); }
};

TEST_F(CarneLstProd, MothersByStateWithTheirLambsSold)
{
    kit::ScriptedMessages msgs;
    auto f = open<TFrmCarneLstProd>();
    EXPECT_EQ(f->oOrden->currentText(), "Producción");
    EXPECT_TRUE(f->oDesde->text().trimmed().remove('/').isEmpty()) << "the lambing window starts empty";

    QStringList lines = listado(*f);
    EXPECT_EQ(codigos(lines), QStringList{"ABAB000020"}) << "a negative value is out with the defaults";
    EXPECT_EQ(lineWith(lines, "ABAB000020"), "ABAB000020 2,74 2,47 1 2 2,00 105 ** Maedi");
    EXPECT_EQ(lineWith(lines, "Total"), "Total 1 Ovejas");

    f->oMostrar->setCurrentIndex(1);
    lines = listado(*f);
    EXPECT_FALSE(lineWith(lines, "Ovejas Muertas").isEmpty());
    // Her age at leaving, her first lambing from her birth; 30 and 40 days to sale.
    EXPECT_EQ(lineWith(lines, "ABAB000010"), "ABAB000010 6,45 2,00 3 4 1,33 365 35,00");
    EXPECT_EQ(codigos(lines), QStringList{"ABAB000010"});

    f->oMostrar->setCurrentIndex(2);
    f->oVgDesde->setText("-10");
    lines = listado(*f);
    EXPECT_FALSE(lineWith(lines, "Todas las ovejas").isEmpty());
    EXPECT_FALSE(lineWith(lines, "V. G. mayor de -10").isEmpty());
    // Highest lambs per lambing first; the abortion alone last, no age at first lambing.
    EXPECT_EQ(codigos(lines), (QStringList{"ABAB000020", "ABAB000010", "ABAB000030"}));
    EXPECT_EQ(lineWith(lines, "ABAB000030"), "ABAB000030 2,00 1 -5");
    EXPECT_EQ(lineWith(lines, "Total"), "Total 3 Ovejas");
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
}

TEST_F(CarneLstProd, OrdersAndFilters)
{
    kit::ScriptedMessages msgs;
    auto f = open<TFrmCarneLstProd>();
    f->oMostrar->setCurrentIndex(2);
    f->oVgDesde->setText("-10");
    struct Case {
        const char* name;
        std::function<void(TFrmCarneLstProd&)> set;
        QStringList codes;
        QString header;
    } cases[] = {
        {"code order", [](TFrmCarneLstProd& g) { g.oOrden->setCurrentIndex(0); },
         {"ABAB000010", "ABAB000020", "ABAB000030"}, ""},
        // Most lambings first.
        {"lambings", [](TFrmCarneLstProd& g) { g.oOrden->setCurrentIndex(2); },
         {"ABAB000010", "ABAB000020", "ABAB000030"}, ""},
        // Most lambs first, no lambs last.
        {"lambs", [](TFrmCarneLstProd& g) { g.oOrden->setCurrentIndex(3); },
         {"ABAB000010", "ABAB000020", "ABAB000030"}, ""},
        {"lambs per lambing, by index", [](TFrmCarneLstProd& g) {
             g.oOrden->setCurrentIndex(1);
             g.oCriasDesde->setText("1,00");
             g.oCriasHasta->setText("1,50");
         },
         {"ABAB000010"}, "Media crías / parto mayor a 1,00 e inferior a 1,50"},
        {"lambs per lambing, in code order", [](TFrmCarneLstProd& g) { g.oOrden->setCurrentIndex(0); },
         {"ABAB000010"}, "Media crías / parto mayor a 1,00 e inferior a 1,50"},
        {"genetic value", [](TFrmCarneLstProd& g) {
             g.oCriasDesde->setText("0,00");
             g.oCriasHasta->setText("9,99");
             g.oVgDesde->setText("100");
             g.oVgHasta->setText("200");
         },
         {"ABAB000020"}, "V. G. mayor de 100 e inferior a 200"},
        {"with Maedi", [](TFrmCarneLstProd& g) {
             g.oVgDesde->setText("-10");
             g.oVgHasta->setText("999");
             g.oMaedi->setCurrentIndex(1);
         },
         {"ABAB000020"}, "Ovejas con Maedi"},
        {"without Maedi", [](TFrmCarneLstProd& g) { g.oMaedi->setCurrentIndex(2); }, {"ABAB000010", "ABAB000030"},
         "Ovejas sin Maedi"},
        {"code range", [](TFrmCarneLstProd& g) {
             g.oMaedi->setCurrentIndex(0);
             g.oOvejaDesde->setText("ABAB000015");
             g.oOvejaHasta->setText("ABAB000035");
         },
         // The header names the range.
         {"ABAB000015", "ABAB000035", "ABAB000020", "ABAB000030"}, "Desde la oveja"},
        {"lambing window", [](TFrmCarneLstProd& g) {
             g.oOvejaDesde->clear();
             g.oOvejaHasta->clear();
             g.oDesde->setText("01/01/20");
             g.oHasta->setText("31/12/20");
         },
         {"ABAB000010"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(*f);
        const QStringList lines = listado(*f);
        EXPECT_EQ(codigos(lines), c.codes);
        if (!c.header.isEmpty()) {
            EXPECT_FALSE(lineWith(lines, c.header).isEmpty());
        }
    }
    // The Maedi column only with "Todas".
    f->oMaedi->setCurrentIndex(1);
    f->oDesde->clear();
    f->oHasta->clear();
    EXPECT_TRUE(lineWith(listado(*f), "Maedi").startsWith("Ovejas con Maedi"));
    f->oMaedi->setCurrentIndex(2);
    f->oVgDesde->setText("500");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors.last(), "No hay datos de producciones");
}

// A figure too wide for the listing (a birth typed a century early, a lamb's sale typed ten
// years late) leaves that ewe's row out with a word; the listing goes on with the others.
TEST_F(CarneLstProd, AFigureTooWideLeavesOutOnlyItsEwe)
{
    genealo("ABAB000060", "H", "01/01/1910");
    genealo("ABAB000070", "H", "01/01/08");
    births({{hace(100), "250001", "H", "ABAB000060"},
            {"01/01/10", "100001", "M", "ABAB000070", "", 1, "", "01/01/20", "VENDIDO"}});
    kit::ScriptedMessages msgs;
    auto f = open<TFrmCarneLstProd>();
    f->oOrden->setCurrentIndex(0);
    msgs.expectError("Error en datos de la oveja: ABAB000060");
    msgs.expectError("Error en datos de la oveja: ABAB000070");
    const QStringList lines = listado(*f);
    msgs.verify();
    EXPECT_EQ(codigos(lines), QStringList{"ABAB000020"});
    EXPECT_EQ(lineWith(lines, "Total"), "Total 1 Ovejas");
    EXPECT_TRUE(msgs.last("PROCESANDO") == nullptr || msgs.last("PROCESANDO")->closed) << "the progress window closes";
}

TEST_F(CarneLstProd, ANonRegisteredEweGoneIsCulled)
{
    kit::AppData().set(QStringLiteral("lShowCrotal"), true);
    kit::AppData().set(QStringLiteral("lCruce"), true);
    otra("ABAB000040", "H", "01/01/20", {{"FechaBaja", "01/01/24"}, {"CodSana", "ESP123"}});
    otra("ABAB000050", "H", "01/01/20", {{"CodSana", "ESP456"}});
    births({{"01/01/22", "220001", "H", "ABAB000040"}, {"01/01/22", "220002", "H", "ABAB000050"}});
    kit::ScriptedMessages msgs;
    auto f = open<TFrmCarneLstProd>();
    f->oMostrar->setCurrentIndex(1);
    QStringList lines = listado(*f);
    // By her ear tag; her age from birth to leaving.
    EXPECT_EQ(lineWith(lines, "123"), "123 4,00 2,00 1 1 1,00");
    EXPECT_TRUE(lineWith(lines, "456").isEmpty());
    EXPECT_EQ(lineWith(lines, "Total"), "Total 2 Ovejas");
    f->oMostrar->setCurrentIndex(0);
    EXPECT_EQ(lineWith(listado(*f), "456"), "456 4,45 2,00 1 1 1,00");
}

} // namespace
