// First-lambing ewes in milk on a date: which first lactations are in milk, her figures and
// age, and the selection kept for the next run until the date or the tables change.
#include "lechero_fixture.h"

#include "reports/production/FrmProdPrimerParto.h"

#include <QLineEdit>

using namespace report_test;

namespace {

// On 01/05/24, ABAB000001 (dried 30/04/24) and ABAB000002 (dried on the date itself) are out,
// while ABAB000003 (dried a day later) is in. ABAB000005, lambing that very day, shows only on
// 03/05/24. CDCD000001 of another flock is never listed.
class FirstLambing : public lechero_test::MilkTest {
protected:
    void SetUp() override
    {
        MilkTest::SetUp();
        genealo("ABAB000003", "H", "01/07/22");
        genealo("ABAB000004", "H");
        baja("ABAB000007", "H", "01/03/24", {{"Nacimiento", "01/01/22"}});
        auxiliar("ABAB000008", {{"FechaI", "01/01/21"}});
        lactaciones({
            {.ewe = "ABAB000001", .parto = "01/01/24", .secado = "30/04/24"},
            {.ewe = "ABAB000002", .parto = "01/01/24", .secado = "01/05/24"},
            {.ewe = "ABAB000003", .parto = "01/01/24", .dias = 150, .litros = 300, .crias = 2, .secado = "02/05/24",
             .produc = {{"Grasa", "6.5"}, {"Proteinas", "5.25"}, {"Extracto", "12"}}},
            {.ewe = "ABAB000004", .parto = "01/02/24", .dias = 80, .litros = 120, .produc = {{"Celulas", "450"}}},
            {.ewe = "ABAB000005", .parto = "01/05/24"},
            {.ewe = "ABAB000005", .parto = "02/05/24"},
            // Her first lactation is dried off: the later one in milk is not a first lambing.
            {.ewe = "ABAB000006", .parto = "01/01/23", .secado = "01/10/23"},
            {.ewe = "ABAB000006", .parto = "01/01/24"},
            {.ewe = "ABAB000007", .parto = "01/01/24"},
            {.ewe = "ABAB000008", .parto = "01/06/23"},
            {.ewe = "CDCD000001", .parto = "01/01/24"},
        });
    }
    std::unique_ptr<TFrmProdPrimerParto> form(const QString& fecha)
    {
        auto f = open<TFrmProdPrimerParto>();
        f->oFecha->setText(fecha);
        return f;
    }
    // Counts the progress messages announcing the read of the ewes' data, one for each time the
    // form reads the lactations afresh; each bool adds 1 or 0.
    static int lecturas(const kit::ScriptedMessages& msgs)
    {
        int n = 0;
        for (const auto& r : msgs.records()) n += r.kind == kit::ScriptedMessages::Kind::Progress && r.text == "Obteniendo datos de ovejas";
        return n;
    }
    static void seca(const std::string& ewe, const std::string& secado)
    {
        auto area = xbase::WorkArea::open("rcontrol.dat", {true, false, ""});
        area->openIndex("rcontrol.ind");
        // The key is the code padded with spaces to ten characters.
        ASSERT_TRUE(area->seek(ewe + std::string(10 - ewe.size(), ' ')));
        // The record is locked before the write, and every lock is released after the commit.
        ASSERT_TRUE(area->lockRecord());
        area->putDate("Secado", kit::textToDate(QString::fromStdString(secado)));
        area->commit();
        area->unlockAll();
    }
};

TEST_F(FirstLambing, TheFirstLactationsInMilkOnTheDate)
{
    auto f = form("01/05/24");
    const QStringList l = lines(*f);
    EXPECT_TRUE(l.contains("Ovejas en control lechero de primer parto el: 01/05/24"));
    // ABAB000003, born 01/07/22 and lambing 01/01/24: 549 / 365 = 1,50 years.
    EXPECT_TRUE(l.contains("Código Fecha Edad Prod. Acum. % % %"));
    EXPECT_TRUE(l.contains("Oveja Parto Parto Crías Días Litros Grasa Prot. Extracto Células"));
    // Age from the genealogy (549 days), from the culled record (730), from the auxiliary
    // entry (881); no birth date gives 0.
    EXPECT_EQ(herdbook_test::linesStarting(l, "ABAB"),
              (QStringList{"ABAB000003 01/01/24 1,50 2 150 300 6,50 5,25 12,00", "ABAB000004 01/02/24 0,00 1 80 120 450",
                           "ABAB000007 01/01/24 2,00 1", "ABAB000008 01/06/23 2,41 1"}))
        << l.join('\n').toStdString();
    EXPECT_TRUE(l.contains("4 ovejas relacionadas"));
}

TEST_F(FirstLambing, TheSelectionIsKeptUntilTheDateOrTheTablesChange)
{
    kit::ScriptedMessages msgs;
    auto f = form("01/05/24");
    const QString primera = pdfText(*f);
    EXPECT_EQ(lecturas(msgs), 1);
    // A second run on the same date reuses the kept selection without reading again.
    EXPECT_EQ(pdfText(*f), primera);
    EXPECT_EQ(lecturas(msgs), 1) << "the same date read the lactations again";

    // Dried off meanwhile: the next run reads again and leaves her out.
    seca("ABAB000004", "15/04/24");
    const QString despues = pdfText(*f);
    EXPECT_EQ(lecturas(msgs), 2);
    EXPECT_FALSE(despues.contains("ABAB000004"));
    EXPECT_TRUE(despues.contains("3 ovejas relacionadas"));

    // A new date also reads again, and on 03/05/24 ABAB000005 is in milk.
    f->oFecha->setText("03/05/24");
    EXPECT_TRUE(pdfText(*f).contains("ABAB000005"));
    EXPECT_EQ(lecturas(msgs), 3);
}

TEST_F(FirstLambing, NoneAndAnEmptyDate)
{
    kit::ScriptedMessages msgs;
    auto f = form("01/01/20");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay ovejas en primer parto en la fecha indicada"});
    // The empty-date message is scripted, so the next run must raise it as an error.
    msgs.expectError("Ha de indicar la fecha a la que se emiten los datos");
    f->oFecha->clear();
    EXPECT_TRUE(pdfText(*f).isEmpty());
}

} // namespace
