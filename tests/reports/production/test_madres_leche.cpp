// A dairy flock's mothers: the culling list (detailed and as codes) and the mothers with
// production, with their bounds, orders, filters and the means line.
#include "madres_fixture.h"

#include "reports/production/FrmLstMadDesvieje.h"
#include "reports/production/FrmLstMadProduccion.h"

#include <QComboBox>
#include <QLineEdit>

using namespace madres_test;

namespace {

// Data shared by both forms' tests: ABAB000001 and ABAB000002 carry the figures, ABAB000003 sits
// in no register, ABAB000004 is a ram and ABAB000005 a young ewe without lactations; the culling
// cases below list only ABAB000001, ABAB000002 and ABAB000005.
class Leche : public MadresTest {
protected:
    void SetUp() override
    {
        MadresTest::SetUp();
        // Five years old, two lactations: fat only in the first.
        genealo("ABAB000001", "H", hace(1825));
        // Going by the columns the tests expect, the figures are lambs, days, litres, fat and
        // protein.
        lactacion("ABAB000001", "10/01/22", {2, 150, 200, "6.50", "5.50"});
        // The zero fat here is left out of her fat mean, so it stays 6,50, while protein averages
        // (5,50 + 5,70) / 2 = 5,60.
        lactacion("ABAB000001", "10/01/23", {1, 180, 300, "0", "5.70"});
        // Auxiliary ewe without lactations: twins and an abortion.
        auxiliar("ABAB000002", {{"FechaI", hace(1000)}});
        births({{.fechaParto = "01/02/23", .numProv = "000001", .sexo = "M", .madre = "ABAB000002", .nCrias = 2},
                {.fechaParto = "01/02/23", .numProv = "000002", .sexo = "H", .madre = "ABAB000002", .nCrias = 2},
                {.fechaParto = "01/02/24", .numProv = "000003", .sexo = "H", .madre = "ABAB000002", .nCrias = 0}});
        // A code in no register, with a lactation.
        lactacion("ABAB000003", "10/01/23", {1, 100, 100});
        // A ram, and a young genealogy ewe without lactations.
        genealo("ABAB000004", "M", hace(1825));
        genealo("ABAB000005", "H", hace(730));
    }
};

// At 999 no limit line is printed. At 250 ABAB000001 stays, since her mean lactation is exactly
// 500 / 2 = 250. At 249 she drops out. Ewes without lactations pass every limit.
TEST_F(Leche, TheDetailedCullingList)
{
    kit::ScriptedMessages msgs;
    struct Case {
        const char* limite;
        QStringList ovejas;
        QString cabecera; // empty: no limit line
    } cases[] = {
        {"999", {"ABAB000001", "ABAB000002", "ABAB000005"}, {}},
        {"250", {"ABAB000001", "ABAB000002", "ABAB000005"}, "Producción inferior a 250 litros"},
        {"249", {"ABAB000002", "ABAB000005"}, "Producción inferior a 249 litros"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limite);
        auto f = open<TFrmLstMadDesvieje>();
        f->oLimite->setText(c.limite);
        const QStringList lines = pdfText(*f).split('\n');
        EXPECT_EQ(codes(lines.join('\n')), c.ovejas) << lines.join('\n').toStdString();
        EXPECT_EQ(lineWith(lines, "Producción inferior a").isEmpty(), c.cabecera.isEmpty());
        if (!c.cabecera.isEmpty()) {
            EXPECT_FALSE(lineWith(lines, c.cabecera).isEmpty());
        }
        EXPECT_FALSE(lineWith(lines, "Total " + QString::number(c.ovejas.size()) + " Ovejas").isEmpty());
        if (c.ovejas.size() == 3) {
            // Traced: age 1825 / 365 = 5,00; 2 lactations; 2 + 1 = 3 lambs; 150 + 180 = 330 days;
            // 200 + 300 = 500 litres; mean lactation 500 / 2 = 250; litres a year 500 / 5 =
            // 100,00.
            EXPECT_EQ(lineWith(lines, "ABAB000001"), "ABAB000001 5,00 2 3 330 500 6,50 5,60 250 100,00");
            // One lambing of twins; the abortion is neither a lamb nor a lambing.
            EXPECT_EQ(lineWith(lines, "ABAB000002"), "ABAB000002 2,74 1 2");
            // ABAB000005 shows only her age, 730 / 365 = 2,00, with no production columns.
            EXPECT_EQ(lineWith(lines, "ABAB000005"), "ABAB000005 2,00");
            EXPECT_EQ(lineWith(lines, "Código"), "Código Edad Prod. Acum. % % Lact. Litros");
            EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Años Partos Crías Días Litros Grasa Prot. Media año");
        }
    }
}

// Each lamb of a litter above three weighs a quarter of a lambing: seven of seven make 1,75.
TEST_F(Leche, ALargeLitterCountsAQuarterOfALambingPerLamb)
{
    kit::ScriptedMessages msgs;
    auxiliar("ABAB000009", {{"FechaI", hace(1000)}});
    std::vector<report_test::Cria> septima;
    for (int i = 1; i <= 7; ++i)
        septima.push_back({.fechaParto = "01/03/23", .numProv = "00009" + std::to_string(i), .sexo = "H",
                           .madre = "ABAB000009", .nCrias = 7});
    births(septima);
    auto f = open<TFrmLstMadDesvieje>();
    const QStringList lines = pdfText(*f).split('\n');
    // Age 1000 / 365 = 2,74. Seven lambs at a quarter each make 1,75 lambings, printed as 2, while
    // the lamb count stays 7.
    EXPECT_EQ(lineWith(lines, "ABAB000009"), "ABAB000009 2,74 2 7");
}

// A lamb of a litter of three weighs a third of a lambing, one of four or more a quarter: three
// litters of each make three lambings.
TEST_F(Leche, ALitterOfThreeWeighsAThirdOfALambingPerLamb)
{
    kit::ScriptedMessages msgs;
    const struct {
        const char* oveja;
        int camada;
        const char* linea;
    } cases[] = {
        {"ABAB000011", 2, "ABAB000011 2,74 3 6"},
        {"ABAB000012", 3, "ABAB000012 2,74 3 9"},
        {"ABAB000013", 4, "ABAB000013 2,74 3 12"},
    };
    for (const auto& c : cases) {
        auxiliar(c.oveja, {{"FechaI", hace(1000)}});
        // Each ewe gets three litters of the given size: 6 lambs make 3 lambings; 9 lambs at a
        // third each make 3; 12 lambs at a quarter each make 3.
        camadas(c.oveja, c.camada, {"01/03/21", "01/03/22", "01/03/23"});
    }
    auto f = open<TFrmLstMadDesvieje>();
    const QStringList lines = pdfText(*f).split('\n');
    for (const auto& c : cases) EXPECT_EQ(lineWith(lines, c.oveja), c.linea) << lines.join('\n').toStdString();
}

TEST_F(Leche, TheCullingListByCodesAndItsRange)
{
    kit::ScriptedMessages msgs;
    // Thirteen auxiliary codes, ABAB000101 to ABAB000113, zero-padded to six digits, so the
    // auxiliary register holds fourteen ewes counting ABAB000002.
    for (int i = 1; i <= 13; ++i) auxiliar(QString("ABAB%1").arg(100 + i, 6, 10, QChar('0')).toStdString());
    auto f = open<TFrmLstMadDesvieje>();
    // Index 1 switches the list to codes only.
    f->oTipo->setCurrentIndex(1);
    QStringList lines = pdfText(*f).split('\n');
    // The ewe with lactations alone, then the auxiliary register in lines of six, then the
    // genealogies.
    EXPECT_EQ(lineWith(lines, "ABAB000001"), "ABAB000001");
    EXPECT_EQ(lineWith(lines, "ABAB000002"), "ABAB000002 ABAB000101 ABAB000102 ABAB000103 ABAB000104 ABAB000105");
    EXPECT_EQ(lineWith(lines, "ABAB000106"), "ABAB000106 ABAB000107 ABAB000108 ABAB000109 ABAB000110 ABAB000111");
    EXPECT_EQ(lineWith(lines, "ABAB000112"), "ABAB000112 ABAB000113");
    EXPECT_EQ(lineWith(lines, "ABAB000005"), "ABAB000005");
    // 1 + 14 + 1 = 16: the ewe with lactations, the fourteen auxiliary ewes and ABAB000005.
    EXPECT_FALSE(lineWith(lines, "Total 16 ovejas.").isEmpty());

    // A range typed: codes completed with the farm's code; an empty range lists nothing.
    type(f->oMadreDesde, "AB000103");
    type(f->oMadreHasta, "AB000105");
    // Moving the focus away from the range fields lets the short codes be completed before the
    // run; processEvents delivers the focus change.
    f->oTipo->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->oMadreDesde->text(), "ABAB000103");
    lines = pdfText(*f).split('\n');
    // The header names the range.
    EXPECT_EQ(codes(lines.join('\n')), (QStringList{"ABAB000103", "ABAB000105", "ABAB000103", "ABAB000104", "ABAB000105"}));
    f->oMadreDesde->setText("ABAB000200");
    f->oMadreHasta->setText("ABAB000300");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay ovejas con estas condiciones"});
}

// Adds ABAB000006 with a Maedi record, and a genetic value of 10 with two stars for ABAB000001, as
// the "10,00 **" columns show. The lambings are dated so that only ABAB000001 and ABAB000006
// lambed inside the period form() opens.
class Produccion : public Leche {
protected:
    void SetUp() override
    {
        Leche::SetUp();
        genealo("ABAB000006", "H", hace(730));
        lactacion("ABAB000006", "10/01/23", {1, 200, 300, "0", "5.00"});
        vgLeche("ABAB000001", "10", "2");
        maedi("ABAB000006");
        births({{.fechaParto = hace(10), .numProv = "000010", .sexo = "H", .madre = "ABAB000001"},
                {.fechaParto = hace(5), .numProv = "000011", .sexo = "H", .madre = "ABAB000006"},
                // Lambed before the period; and a culled ewe in it.
                {.fechaParto = hace(400), .numProv = "000012", .sexo = "H", .madre = "ABAB000005"},
                {.fechaParto = hace(5), .numProv = "000013", .sexo = "H", .madre = "ABAB000007"}});
        baja("ABAB000007", "H", hace(1), {{"Nacimiento", hace(1000)}});
    }
    // The period starts 30 days back. Lambings 10 and 5 days back fall inside it, while the one
    // 400 days back does not. ABAB000007, culled a day ago, is left out even though she lambed 5
    // days back.
    std::unique_ptr<TFrmLstMadProduccion> form()
    {
        auto f = open<TFrmLstMadProduccion>();
        f->oDesde->setText(QString::fromStdString(hace(30)));
        return f;
    }
};

TEST_F(Produccion, RowsAndTheMeansLine)
{
    kit::ScriptedMessages msgs;
    auto f = form();
    const QStringList lines = pdfText(*f).split('\n');
    // Highest mean lactation first.
    EXPECT_EQ(codes(lines.join('\n')), (QStringList{"ABAB000006", "ABAB000001"})) << lines.join('\n').toStdString();
    // The same figures as in the culling list, plus the value 10,00 and its two stars.
    EXPECT_EQ(lineWith(lines, "ABAB000001"), "ABAB000001 5,00 2 3 330 500 6,50 5,60 250 100,00 10,00 **");
    // ABAB000006: no fat is printed since hers is 0, and a mean of 300 over 2 years gives 150,00 a
    // year.
    EXPECT_EQ(lineWith(lines, "ABAB000006"), "ABAB000006 2,00 1 1 200 300 5,00 300 150,00");
    // Means over the two ewes: days (330 + 200) / 2 = 265; litres (500 + 300) / 2 = 400; fat 6,50
    // from ABAB000001 alone; protein (5,60 + 5,00) / 2 = 5,30; mean lactation (250 + 300) / 2 =
    // 275.
    EXPECT_EQ(lineWith(lines, "Total"), "Total 2 Ovejas 265 400 6,50 5,30 275");
    EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Años Partos Crías Días Litros Grasa Prot. Media año V.G. Est");
    // The defaults print no bound.
    EXPECT_TRUE(lineWith(lines, "Producción").isEmpty());
    EXPECT_TRUE(lineWith(lines, "V. G.").isEmpty());
    EXPECT_EQ(tempFiles(), QStringList());
}

// Each case opens a new form, so no criterion carries over. The mean lactations are 250 for
// ABAB000001 and 300 for ABAB000006.
TEST_F(Produccion, BoundsOrdersAndFilters)
{
    kit::ScriptedMessages msgs;
    const QStringList ambas{"ABAB000006", "ABAB000001"};
    struct Case {
        const char* nombre;
        std::function<void(TFrmLstMadProduccion&)> criterios;
        QStringList ovejas;
        QString cabecera; // empty: no criteria line
    } cases[] = {
        {"by mother", [](auto& f) { f.oOrden->setCurrentIndex(0); }, {"ABAB000001", "ABAB000006"}, {}},
        {"high 300 by production", [](auto& f) { f.oProdInferior->setText("300"); }, ambas, "Producción inferior a 300 litros"},
        {"high 300 by mother",
         [](auto& f) {
             // With the same bound of 300, ABAB000006 stays under the production order but is
             // dropped under the order by mother.
             f.oProdInferior->setText("300");
             f.oOrden->setCurrentIndex(0);
         },
         {"ABAB000001"},
         "Producción inferior a 300 litros"},
        {"low 250 by production", [](auto& f) { f.oProdMayor->setText("250"); }, {"ABAB000006"}, "Producción superior a 250 litros"},
        {"low 249 by mother",
         [](auto& f) {
             f.oProdMayor->setText("249");
             f.oOrden->setCurrentIndex(0);
         },
         {"ABAB000001", "ABAB000006"},
         "Producción superior a 249 litros"},
        {"both bounds",
         [](auto& f) {
             f.oProdMayor->setText("200");
             f.oProdInferior->setText("299");
         },
         {"ABAB000001"},
         "Producción mayor de 200 e inferior a 299 litros"},
        {"value above", [](auto& f) { f.oVgMayor->setText("5"); }, {"ABAB000001"}, "V. G. mayor de 5"},
        {"value below", [](auto& f) { f.oVgInferior->setText("5"); }, {"ABAB000006"}, "V. G. inferior a 5"},
        {"value between",
         [](auto& f) {
             // ABAB000006 has no genetic value record, yet she passes "below 5" and this range.
             // ABAB000001's value of 10 passes the upper bound of 10.
             f.oVgMayor->setText("-5");
             f.oVgInferior->setText("10");
         },
         ambas,
         "V. G. mayor de -5 e inferior a 10"},
        {"stars", [](auto& f) { f.oEstrellas->setText("1"); }, {"ABAB000001"}, "Con al menos 1 estrellas"},
        {"Maedi", [](auto& f) { f.oMaedi->setCurrentIndex(1); }, {"ABAB000006"}, "Ovejas con Maedi"},
        {"no Maedi", [](auto& f) { f.oMaedi->setCurrentIndex(2); }, {"ABAB000001"}, "Ovejas sin Maedi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        auto f = form();
        c.criterios(*f);
        const QStringList lines = pdfText(*f).split('\n');
        EXPECT_EQ(codes(lines.join('\n')), c.ovejas) << lines.join('\n').toStdString();
        if (!c.cabecera.isEmpty()) {
            EXPECT_FALSE(lineWith(lines, c.cabecera).isEmpty()) << lines.join('\n').toStdString();
        }
    }
}

TEST_F(Produccion, AnEmptyPeriodAndARowThatDoesNotFit)
{
    kit::ScriptedMessages msgs;
    auto f = form();
    // With both period dates empty, no ewe has production, and one error is shown.
    f->oDesde->clear();
    f->oHasta->clear();
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay datos de producciones"});

    // Lifetime litres beyond their four places: told, and left out.
    genealo("ABAB000008", "H", hace(1825));
    // Three lactations of 4000 litres make 12000 lifetime litres, which is five digits.
    for (const char* parto : {"10/01/21", "10/01/22", "10/01/23"}) lactacion("ABAB000008", parto, {1, 200, 4000});
    births({{.fechaParto = hace(3), .numProv = "000014", .sexo = "H", .madre = "ABAB000008"}});
    auto g = form();
    // The error is scripted before the run so it is matched when shown; allMet then checks that it
    // came.
    msgs.expectError("Error en datos de la oveja: ABAB000008");
    EXPECT_EQ(codes(pdfText(*g)), (QStringList{"ABAB000006", "ABAB000001"}));
    EXPECT_TRUE(msgs.allMet());
}

} // namespace
