// The production listing of a dairy flock: each ewe's career from her finished lactations, her
// register state and age, the four orders, the bounds of production, the codes-only list, the
// values too large for their column and the association's flocks.
#include "produccion_fixture.h"

#include "reports/production/FrmProdLst.h"

#include <QComboBox>

using namespace report_test;
using namespace produccion_test;
using herdbook_test::linesStarting;

namespace {

class ProdLst : public ProduccionTest {
protected:
    // form() opens the listing, and listado() splits its text into lines.
    std::unique_ptr<TFrmProdLst> form()
    {
        auto f = open<TFrmProdLst>();
        return f;
    }
    QStringList listado(TFrmProdLst& f) { return pdfText(f).split(QLatin1Char('\n')); }
};

TEST_F(ProdLst, CareerOfEachEweByHerRegisterState)
{
    genealo("ABAB000001", "H", hace(1825));
    auxiliar("ABAB000002", {{"FechaI", hace(730)}});
    baja("ABAB000003", "H", "01/01/23", {{"Nacimiento", "01/01/18"}});
    // Fields: code, lambing date, lambs, days, litres, then fat, protein, extract and a ninth
    // figure. The trailing false marks the third lactation of ABAB000001 as not finished, so she
    // has two.
    lactaciones({{"ABAB000001", "01/01/21", 2, 150, 250, 7, 5, 11, 300},
                 {"ABAB000001", "01/01/22", 1, 170, 350, 6, 6, 13, 500},
                 {"ABAB000001", "01/01/23", 1, 90, 400, 5, 5, 10, 100, 0, "", false},
                 {"ABAB000002", "01/01/23", 1, 200, 300},
                 {"ABAB000003", "01/01/21", 1, 100, 200},
                 {"ABAB000004", "01/01/21", 1, 100, 200}});
    kit::ScriptedMessages msgs;
    auto f = form();
    EXPECT_EQ(f->oOrden->currentText(), "Madre");
    EXPECT_EQ(f->oMostrar->currentText(), "Vivas");

    QStringList lines = listado(*f);
    // From the two finished lactations: 3 lambs; 150 + 170 = 320 days; 250 + 350 = 600 litres; fat
    // (7 + 6) / 2 = 6,50; protein 5,50; extract 12,00; (300 + 500) / 2 = 400; mean lactation 300;
    // 600 / 5 years = 120 a year.
    EXPECT_EQ(lineWith(lines, "ABAB000001"), "ABAB000001 5,00 2 3 320 600 6,50 5,50 12,00 400 300 120");
    // An auxiliary ewe's age from her entry.
    EXPECT_EQ(lineWith(lines, "ABAB000002"), "ABAB000002 2,00 1 1 200 300 300 150");
    // Culled ewes are left out under the default "Vivas".
    EXPECT_TRUE(lineWith(lines, "ABAB000003").isEmpty());
    EXPECT_TRUE(lineWith(lines, "ABAB000004").isEmpty()) << "a code in no register is never listed";
    // Days (320 + 200) / 2 = 260 and litres (600 + 300) / 2 = 450. The mean lactation is 300 for
    // both ewes. Fat, protein and extract come from ABAB000001 alone.
    EXPECT_EQ(lineWith(lines, "Total"), "Total 2 ovejas 260 450 6,50 5,50 12,00 400 300");
    EXPECT_TRUE(lineWith(lines, "Ovejas Muertas").isEmpty());

    struct Case {
        int mostrar;
        QStringList codes;
        QString header;
    } cases[] = {{1, {"ABAB000003"}, "Ovejas Muertas"}, {2, {"ABAB000001", "ABAB000002", "ABAB000003"}, "Todas las ovejas"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        // Index 1 lists the culled ewes, and index 2 all three register states.
        f->oMostrar->setCurrentIndex(c.mostrar);
        lines = listado(*f);
        EXPECT_EQ(codigos(lines), c.codes);
        EXPECT_FALSE(lineWith(lines, c.header).isEmpty());
    }
    // Culled: from her birth to her leaving.
    EXPECT_EQ(lineWith(lines, "ABAB000003"), "ABAB000003 5,00 1 1 100 200 200 40");
    EXPECT_TRUE(lineWith(lines, "ABAB000004").isEmpty());
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
}

TEST_F(ProdLst, ValuesTooLargeAreOfferedAfterTheListing)
{
    genealo("ABAB000005", "H", hace(100));
    lactaciones({{"ABAB000005", "01/04/24", 1, 60, 600}});
    kit::ScriptedMessages msgs;
    auto f = form();
    // The error prompt is scripted twice, answered first with "Mostrar" and then with "Salir".
    msgs.expect("MSGDEFNUM", "Existen errores en los datos de producción").press("Mostrar");
    msgs.expect("MSGDEFNUM", "Existen errores en los datos de producción").press("Salir");
    const size_t before = ui.previews.size();
    run(*f, false);
    ASSERT_EQ(ui.previews.size(), before + 2) << "the listing, then the error lines";
    // Litres a year left empty; the litres per lactation still printed.
    EXPECT_EQ(lineWith(previewLines(before), "ABAB000005"), "ABAB000005 0,27 1 1 60 600 600");
    const QStringList errores = previewLines(before + 1);
    EXPECT_FALSE(lineWith(errores, "Errores en los datos de producción").isEmpty());
    EXPECT_EQ(lineWith(errores, "ABAB000005"), "ABAB000005 Litros: 600 Edad: 0,27");
    msgs.verify();
}

TEST_F(ProdLst, OrdersBoundsAndTheCodesOnlyList)
{
    // Code, lambs, litres of each of her lactations.
    struct Oveja {
        const char* code;
        int crias;
        std::vector<double> litros;
    } ovejas[] = {{"ABAB000011", 0, {300}},      {"ABAB000012", 1, {200, 200}}, {"ABAB000013", 1, {250, 250}},
                  {"ABAB000014", 3, {100}},      {"ABAB000015", 1, {5}},        {"ABAB000016", 1, {120, 120, 120}},
                  {"ABAB000017", 1, {600}}};
    for (const Oveja& o : ovejas) {
        genealo(o.code, "H", hace(3650));
        // One lactation a year from 2015, one for each litre figure, each of 100 days with the
        // ewe's lambs.
        int year = 15;
        for (double l : o.litros)
            lactaciones({{o.code, "01/01/" + std::to_string(year++), o.crias, 100, l}});
    }
    kit::ScriptedMessages msgs;
    auto f = form();
    struct Case {
        int orden;
        QStringList codes;
    } cases[] = {
        {0, {"ABAB000011", "ABAB000012", "ABAB000013", "ABAB000014", "ABAB000015", "ABAB000016", "ABAB000017"}},
        {1, {"ABAB000017", "ABAB000011", "ABAB000013", "ABAB000012", "ABAB000016", "ABAB000014", "ABAB000015"}},
        // Most lactations first, then the highest production.
        {2, {"ABAB000016", "ABAB000013", "ABAB000012", "ABAB000017", "ABAB000011", "ABAB000014", "ABAB000015"}},
        // Most lambs first, ewes without lambs last, ties by production.
        {3, {"ABAB000016", "ABAB000014", "ABAB000013", "ABAB000012", "ABAB000017", "ABAB000015", "ABAB000011"}},
    };
    // Order 1 follows the mean lactation: 600, 300, 250, 200, 120, 100, 5. In order 3, ABAB000016
    // (three lactations of one lamb) ties ABAB000014 (one lactation of three lambs) at 3 lambs,
    // and goes first on 120 litres against 100.
    for (const Case& c : cases) {
        f->oOrden->setCurrentIndex(c.orden);
        SCOPED_TRACE(f->oOrden->currentText().toStdString());
        const QStringList lines = listado(*f);
        EXPECT_EQ(codigos(lines), c.codes);
        EXPECT_TRUE(lineWith(lines, "Producción entre").isEmpty());
    }

    // Summary: the same figures without extract and cells.
    f->oOrden->setCurrentIndex(0);
    f->oTipo->setCurrentIndex(1);
    QStringList lines = listado(*f);
    // Ten years, 3 lactations, 3 lambs, 300 days, 360 litres, a mean of 120, and 360 / 10 = 36 a
    // year.
    EXPECT_EQ(lineWith(lines, "ABAB000016"), "ABAB000016 10,00 3 3 300 360 120 36");
    EXPECT_EQ(lineWith(lines, "Extracto"), "");

    // Bounds on the litres per lactation, both included.
    f->oProdDesde->setText("10");
    f->oProdHasta->setText("500");
    lines = listado(*f);
    EXPECT_FALSE(lineWith(lines, "Producción entre 10 y 500 litros").isEmpty());
    // ABAB000015 (5 litres) and ABAB000017 (600 litres) fall outside 10 to 500.
    EXPECT_EQ(codigos(lines), (QStringList{"ABAB000011", "ABAB000012", "ABAB000013", "ABAB000014", "ABAB000016"}));

    // Only the codes, six to a line, in code order whatever the order chosen.
    f->oTipo->setCurrentIndex(2);
    f->oOrden->setCurrentIndex(1);
    f->oProdDesde->setText("0");
    f->oProdHasta->setText("999");
    lines = listado(*f);
    EXPECT_EQ(lineWith(lines, "ABAB000011"), "ABAB000011 ABAB000012 ABAB000013 ABAB000014 ABAB000015 ABAB000016");
    EXPECT_EQ(lineWith(lines, "ABAB000017"), "ABAB000017");
    EXPECT_EQ(lineWith(lines, "Total"), "Total 7 ovejas");
    f->oProdDesde->setText("250");
    // 250 keeps ABAB000013, whose lactations are exactly 250, so the lower bound is included.
    EXPECT_EQ(codigos(listado(*f)), (QStringList{"ABAB000011", "ABAB000013", "ABAB000017"}));

    // Nothing in range.
    f->oProdDesde->setText("700");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    // The codes-only list and the detailed list give the same error when nothing is in range.
    EXPECT_EQ(ui.errors.last(), "No hay datos de producciones");
    f->oTipo->setCurrentIndex(0);
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors.last(), "No hay datos de producciones");
}

class ProdLstServer : public ProdLst {
protected:
    void SetUp() override
    {
        ProdLst::SetUp();
        serverMode();
        // Each server table is made under srv/ with the catalog key of its file name; RControl
        // takes the rcontrol() layout instead of the association one.
        for (const char* f : {"Genealo", "Fundacio", "Bajas", "Produc", "RControl"}) {
            const std::string dbf = std::string("srv/") + f + ".dbf", ind = std::string("srv/") + f + ".ind";
            const char* key = std::string(f) == "Genealo"    ? "GENEALO"
                              : std::string(f) == "Fundacio" ? "AUXILIAR"
                              : std::string(f) == "Bajas"    ? "BAJAS"
                              : std::string(f) == "Produc"   ? "PRODUC"
                                                             : "RCONTROL";
            makeCatalogTable(dbf.c_str(), ind.c_str(), key, std::string(key) == "RCONTROL" ? rcontrol() : ESTRUCTURAASOCIACION(key));
        }
        // Three ewes in two flocks, AB and CD, each with one lactation under srv/.
        for (const char* code : {"ABAB000001", "CDCD000001", "CDCD000002"})
            appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", code}, {"Nacimiento", hace(730)}});
        lactaciones({{"ABAB000001", "01/01/23", 1, 100, 200}, {"CDCD000001", "01/01/23", 1, 100, 300},
                     {"CDCD000002", "01/01/23", 1, 100, 400}},
                    "srv/");
    }
};

TEST_F(ProdLstServer, EveryFlockOrTheOneOfTheBand)
{
    kit::ScriptedMessages msgs;
    auto f = form();
    // The flock field is shown in server mode.
    ASSERT_TRUE(f->oGanaderia->isVisible());
    EXPECT_EQ(codigos(listado(*f)), (QStringList{"ABAB000001", "CDCD000001", "CDCD000002"}));
    type(f->oGanaderia, "CD");
    // Tab leaves the flock field, which fills in the flock's name and narrows the list to codes
    // starting with CD.
    key(Qt::Key_Tab);
    EXPECT_EQ(f->oTxtGanaderia->text(), "CARLOS DIAZ");
    EXPECT_EQ(codigos(listado(*f)), (QStringList{"CDCD000001", "CDCD000002"}));
    f->oTipo->setCurrentIndex(2);
    EXPECT_EQ(codigos(listado(*f)), (QStringList{"CDCD000001", "CDCD000002"}));
}

} // namespace
