// A meat flock's culling list: the lambings limit, the three registers, the code range and
// Cancel.
#include "madres_fixture.h"

#include "reports/production/FrmLstMadDesviejeCarne.h"

#include <QLineEdit>

using namespace madres_test;

namespace {

class DesviejeCarne : public MadresTest {
protected:
    void SetUp() override
    {
        MadresTest::SetUp();
        kit::AppData().set("lCarne", true);
        kit::AppData().set("lCruce", true);
        // The Años column is the days since the date passed over 365, to two decimals: hace(1460)
        // prints 4,00 and hace(800) prints 2,19.
        genealo("ABAB000001", "H", hace(1460));
        genealo("ABAB000002", "H", hace(1000));
        genealo("ABAB000003", "H", hace(800));
        genealo("ABAB000004", "H", hace(200));
        // A male, a ewe of another flock prefix (CDAB000001) and the culled ABAB000008 are never
        // listed under any limit.
        genealo("ABAB000005", "M", hace(1000));
        genealo("CDAB000001", "H", hace(1000));
        auxiliar("ABAB000006", {{"FechaI", hace(1825)}});
        otra("ABAB000007", "H", hace(365));
        otra("ABAB000008", "H", hace(365), {{"FechaBaja", hace(10)}});
        // Two births on one date with nCrias 2 make one lambing of two lambs. ABAB000001 thus has
        // 2 lambings and 3 lambs, an index of 3 / 2 = 1,50.
        births({{.fechaParto = hace(730), .numProv = "1", .sexo = "H", .madre = "ABAB000001", .nCrias = 2},
                {.fechaParto = hace(730), .numProv = "2", .sexo = "M", .madre = "ABAB000001", .nCrias = 2},
                {.fechaParto = hace(365), .numProv = "3", .sexo = "M", .madre = "ABAB000001"},
                {.fechaParto = hace(900), .numProv = "4", .sexo = "M", .madre = "ABAB000002"},
                {.fechaParto = hace(600), .numProv = "5", .sexo = "M", .madre = "ABAB000002"},
                {.fechaParto = hace(300), .numProv = "6", .sexo = "M", .madre = "ABAB000002"},
                {.fechaParto = hace(100), .numProv = "7", .sexo = "H", .madre = "ABAB000003", .nCrias = 0},
                {.fechaParto = hace(100), .numProv = "8", .sexo = "H", .madre = "CDAB000001"}});
    }
};

TEST_F(DesviejeCarne, TheLambingsLimit)
{
    kit::ScriptedMessages msgs;
    // A ewe stays while her lambings do not pass the limit. With 2, ABAB000001 (2) stays and
    // ABAB000002 (3) goes. With 1, ABAB000001 goes as well. Both 0 and empty set no limit and
    // print no limit line.
    struct Case {
        const char* limite;
        QStringList ovejas;
        QString cabecera; // empty: no limit line
    } cases[] = {
        {"2", {"ABAB000001", "ABAB000003", "ABAB000004", "ABAB000006", "ABAB000007"}, "Con menor de 2 partos"},
        {"3", {"ABAB000001", "ABAB000002", "ABAB000003", "ABAB000004", "ABAB000006", "ABAB000007"}, "Con menor de 3 partos"},
        {"1", {"ABAB000003", "ABAB000004", "ABAB000006", "ABAB000007"}, "Con menor de 1 partos"},
        {"0", {"ABAB000001", "ABAB000002", "ABAB000003", "ABAB000004", "ABAB000006", "ABAB000007"}, {}},
        {"", {"ABAB000001", "ABAB000002", "ABAB000003", "ABAB000004", "ABAB000006", "ABAB000007"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limite);
        auto f = open<TFrmLstMadDesviejeCarne>();
        f->oPartos->setText(c.limite);
        const QStringList lines = pdfText(*f).split('\n');
        EXPECT_EQ(codes(lines.join('\n')), c.ovejas) << lines.join('\n').toStdString();
        EXPECT_EQ(lineWith(lines, "Con menor de"), c.cabecera);
        EXPECT_FALSE(lineWith(lines, "Total " + QString::number(c.ovejas.size()) + " Ovejas").isEmpty());
        if (c.ovejas.contains("ABAB000001")) {
            EXPECT_EQ(lineWith(lines, "ABAB000001"), "ABAB000001 4,00 2 3 1,50");
        }
        // An abortion is a lambing without lambs; a young ewe never lambed.
        EXPECT_EQ(lineWith(lines, "ABAB000003"), "ABAB000003 2,19 1");
        // With no lambing, only the age prints. ABAB000006, from the auxiliary register, takes her
        // age from FechaI: 1825 days give 5,00.
        EXPECT_EQ(lineWith(lines, "ABAB000004"), "ABAB000004 0,55");
        EXPECT_EQ(lineWith(lines, "ABAB000006"), "ABAB000006 5,00");
    }
}

TEST_F(DesviejeCarne, RangeCancelAndNothing)
{
    kit::ScriptedMessages msgs;
    auto f = open<TFrmLstMadDesviejeCarne>();
    f->oMadreDesde->setText("ABAB000002");
    f->oMadreHasta->setText("ABAB000004");
    QStringList lines = pdfText(*f).split('\n');
    EXPECT_EQ(codes(lines.join('\n')).mid(2), (QStringList{"ABAB000003", "ABAB000004"})) << lines.join('\n').toStdString();
    EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Años Partos Crías Índice");

    // Cancelled while reading: nothing printed, nothing said, the dialog back.
    msgs.expectProgress("PROCESANDO", "Obteniendo ovejas").cancelAt(1);
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_TRUE(msgs.allMet());
    EXPECT_TRUE(ui.errors.isEmpty());
    EXPECT_TRUE(f->isVisible());

    // A range holding no ewe gives the error in place of an empty list.
    f->oMadreDesde->setText("ABAB000100");
    f->oMadreHasta->setText("ABAB000200");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay ovejas con estas condiciones"});
}

} // namespace
