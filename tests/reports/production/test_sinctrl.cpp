// Lambings not controlled: the 100-day limit, one line a lambing, lambings with a lactation,
// ewes gone, males and young ewes, the auxiliary register, the end of the flock's codes.
#include "lechero_fixture.h"

#include "reports/production/FrmProdSinCtrl.h"

#include <QLineEdit>

using namespace report_test;

namespace {

// Every ewe stands for one rule of the listing, judged against the fixed today of 14/06/24.
class NotControlled : public lechero_test::MilkTest {
protected:
    void SetUp() override
    {
        MilkTest::SetUp();
        genealo("ABAB000001", "H", "01/01/20");
        genealo("ABAB000002", "H", "01/01/20");
        genealo("ABAB000003", "H", "01/01/20");
        genealo("ABAB000004", "H", "01/01/20");
        genealo("ABAB000005", "H", "01/01/20");
        genealo("ABAB000006", "M", "01/01/20");
        // Born 16/06/23, she is one day short of a year, so her lambing is left out as a young
        // ewe's.
        genealo("ABAB000007", "H", "16/06/23");   // 364 days old today
        genealo("ABAB000008", "H");               // no birth date: not taken for young
        auxiliar("ABAB000009", {{"FechaI", "01/01/21"}});
        genealo("CDCD000001", "H", "01/01/20");
        // The death and the sale take their ewes out. The vaccination does not, so ABAB000003
        // stays.
        tratamiento("ABAB000004", "MUERTE");
        tratamiento("ABAB000005", "BAJA VENTA");
        tratamiento("ABAB000003", "VACUNA");
        auto parto = [](const char* madre, const char* fecha, const char* num, int crias = 1, std::string baja = {},
                        std::string motivos = {}) {
            return Cria{.fechaParto = fecha, .numProv = num, .sexo = "H", .madre = madre, .nCrias = crias,
                        .fechaBaja = baja, .motivos = motivos};
        };
        // From 06/03/24 to 14/06/24 is 25 + 30 + 31 + 14 = 100 days, which is not enough.
        // ABAB000002's 101 days are, so the limit is strictly more than 100 days.
        births({parto("ABAB000001", "06/03/24", "000001"),                 // 100 days old
                parto("ABAB000002", "05/03/24", "000002", 2),              // 101 days, twins
                parto("ABAB000002", "05/03/24", "000003", 2),
                parto("ABAB000003", "20/12/22", "000004"),                 // before the date
                parto("ABAB000003", "10/01/23", "000005"),
                parto("ABAB000003", "10/01/24", "000006"),                 // has its lactation
                parto("ABAB000004", "01/02/24", "000007"), parto("ABAB000005", "01/02/24", "000008"),
                parto("ABAB000006", "01/02/24", "000009"), parto("ABAB000007", "01/02/24", "000010"),
                parto("ABAB000008", "01/02/24", "000011"),
                parto("ABAB000009", "01/02/24", "000012", 1, "10/02/24", "VENTA"),
                parto("CDCD000001", "01/02/24", "000013")});
        // This lactation covers her 10/01/24 lambing, so only her 10/01/23 lambing is listed.
        lactaciones({{.ewe = "ABAB000003", .parto = "10/01/24", .dias = 150, .litros = 200}});
    }
    std::unique_ptr<TFrmProdSinCtrl> form(const QString& fecha)
    {
        // The date is set on a form that is already open, so each test can choose its own starting
        // date before printing.
        auto f = open<TFrmProdSinCtrl>();
        f->oFecha->setText(fecha);
        return f;
    }
    // A member, so it is set before SetUp runs and the ages and the 100 days are counted from
    // 14/06/24.
    kit::FixedToday today{kit::textToDate("14/06/24")};
};

TEST_F(NotControlled, LambingsWithoutLactationOlderThan100Days)
{
    auto f = form("01/01/23");
    const QStringList l = lines(*f);
    EXPECT_TRUE(l.contains("Ovejas paridas no controladas desde: 01/01/23"));
    EXPECT_TRUE(l.contains("Oveja Tipo F. Parto F. Baja Motivo"));
    const QStringList filas = herdbook_test::linesStarting(l, "ABAB");
    // The lines appear in code order. Only the auxiliary ewe has a leaving date and reason,
    // because the lambing records of the others have none.
    EXPECT_EQ(filas, (QStringList{"ABAB000002 2 05/03/24", "ABAB000003 1 10/01/23", "ABAB000008 1 01/02/24",
                                  "ABAB000009 1 01/02/24 10/02/24 VENTA"}))
        << l.join('\n').toStdString();
    // The same code under another flock's prefix is not this flock's, so it is left out.
    EXPECT_FALSE(l.join(' ').contains("CDCD"));
    EXPECT_TRUE(l.contains("4 partos relacionados"));
}

TEST_F(NotControlled, NothingAndAnEmptyDate)
{
    kit::ScriptedMessages msgs;
    // Every lambing is before 01/04/24, so nothing is selected.
    auto f = form("01/04/24");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    // This error is recorded by the fixture rather than scripted, because printing goes on after
    // it.
    EXPECT_EQ(ui.errors, QStringList{"No hay ovejas que cumplan la selección"});
    // With the date cleared, printing is refused before any selection is made.
    msgs.expectError("Ha de indicar la fecha de parto");
    f->oFecha->clear();
    EXPECT_TRUE(pdfText(*f).isEmpty());
}

} // namespace
