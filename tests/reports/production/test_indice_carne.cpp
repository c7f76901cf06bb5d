// The meat productive index: lambs raised, litter slots, the score of the first lamb to reach
// slaughter weight, the three orders and the registers walked.
#include "madres_fixture.h"

#include "reports/production/FrmLstMadIndice.h"

#include <QComboBox>
#include <QLineEdit>

using namespace madres_test;

namespace {

class Indice : public MadresTest {
protected:
    void SetUp() override
    {
        MadresTest::SetUp();
        kit::AppData().set("lCarne", true);
        // Twins raised, a single, and triplets of which one left on its birth date; the
        // earlier slaughter weight stored last.
        genealo("ABAB000001", "H", hace(730));
        const std::string gemelos = hace(500), trillizos = hace(100);
        births({{.fechaParto = gemelos, .numProv = "1", .sexo = "H", .madre = "ABAB000001", .nCrias = 2,
                 .fechaCarne = hace(400), .puntos = 3},
                {.fechaParto = gemelos, .numProv = "2", .sexo = "M", .madre = "ABAB000001", .nCrias = 2,
                 .fechaCarne = hace(420), .puntos = 4},
                {.fechaParto = hace(300), .numProv = "3", .sexo = "M", .madre = "ABAB000001"},
                {.fechaParto = trillizos, .numProv = "4", .sexo = "M", .madre = "ABAB000001", .nCrias = 3},
                {.fechaParto = trillizos, .numProv = "5", .sexo = "M", .madre = "ABAB000001", .nCrias = 3},
                {.fechaParto = trillizos, .numProv = "6", .sexo = "M", .madre = "ABAB000001", .nCrias = 3,
                 .fechaBaja = trillizos}});
        genealo("ABAB000002", "H", hace(449));
        genealo("ABAB000003", "H", hace(450));
        // Quintuplets raised: a lambing and a quarter.
        genealo("ABAB000004", "H", hace(1825));
        for (int i = 0; i < 5; ++i)
            births({{.fechaParto = hace(200), .numProv = std::to_string(10 + i), .sexo = "H", .madre = "ABAB000004", .nCrias = 5}});
        vgCarne("ABAB000004", "12");
        maedi("ABAB000004");
        genealo("ABAB000005", "M", hace(1000));
        // The auxiliary register whatever the age.
        auxiliar("ABAB000006", {{"FechaI", hace(100)}});
    }
    std::unique_ptr<TFrmLstMadIndice> form(int orden)
    {
        auto f = open<TFrmLstMadIndice>();
        f->oMadreHasta->clear();
        f->oOrden->setCurrentIndex(orden);
        return f;
    }
};

TEST_F(Indice, TheRowsAndTheOrders)
{
    kit::ScriptedMessages msgs;
    struct Case {
        int orden;
        QStringList ovejas;
    } cases[] = {
        {0, {"ABAB000001", "ABAB000003", "ABAB000004", "ABAB000006"}},
        {1, {"ABAB000001", "ABAB000004", "ABAB000003", "ABAB000006"}},
        // The unscored first.
        {2, {"ABAB000003", "ABAB000004", "ABAB000006", "ABAB000001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orden);
        auto f = form(c.orden);
        const QStringList lines = pdfText(*f).split('\n');
        EXPECT_EQ(codes(lines.join('\n')).mid(1), c.ovejas) << lines.join('\n').toStdString();
        EXPECT_EQ(lineWith(lines, "ABAB000001 "), "ABAB000001 2,00 5 2,50 4 1,50");
        EXPECT_EQ(lineWith(lines, "ABAB000003 "), "ABAB000003 1,23 0 0,00");
        EXPECT_EQ(lineWith(lines, "ABAB000004 "), "ABAB000004 5,00 5 1,00 12,00 0,20 Maedi");
        EXPECT_EQ(lineWith(lines, "ABAB000006 "), "ABAB000006 0,27 0 0,00");
        EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Edad Crías Indice V.G. Puntos Partos/Año Maedi");
        EXPECT_EQ(lineWith(lines, "Total"), "Total 4 ovejas");
        EXPECT_EQ(tempFiles(), QStringList());
    }
}

// Litter slots: a lamb raised of a litter of three fills a third of one, of four or more a
// quarter; three litters of each make three lambings, a lambing and a half a year at two.
TEST_F(Indice, ALitterOfThreeFillsAThirdOfALambing)
{
    kit::ScriptedMessages msgs;
    const struct {
        const char* oveja;
        int camada;
        const char* linea;
    } cases[] = {
        {"ABAB000011", 2, "ABAB000011 2,00 6 3,00 1,50"},
        {"ABAB000012", 3, "ABAB000012 2,00 9 4,50 1,50"},
        {"ABAB000013", 4, "ABAB000013 2,00 12 6,00 1,50"},
    };
    for (const auto& c : cases) {
        genealo(c.oveja, "H", hace(730));
        camadas(c.oveja, c.camada, {hace(600), hace(400), hace(200)});
    }
    auto f = form(0);
    const QStringList lines = pdfText(*f).split('\n');
    for (const auto& c : cases)
        EXPECT_EQ(lineWith(lines, QString::fromLatin1(c.oveja) + ' '), c.linea) << lines.join('\n').toStdString();
}

TEST_F(Indice, TheRangeStartsOnTheLambingTablesMothers)
{
    kit::ScriptedMessages msgs;
    auto f = open<TFrmLstMadIndice>();
    EXPECT_EQ(f->oMadreDesde->text(), "ABAB000001");
    EXPECT_EQ(f->oMadreHasta->text(), "ABAB000004");
    EXPECT_EQ(codes(pdfText(*f)), (QStringList{"ABAB000001", "ABAB000004", "ABAB000001", "ABAB000003", "ABAB000004"}));
    f->oMadreDesde->setText("ABAB000100");
    f->oMadreHasta->setText("ABAB000200");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay ovejas que cumplan la selección"});
}

} // namespace
