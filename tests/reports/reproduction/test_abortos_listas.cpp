// An abortion record (litter size 0, no lamb) in the lists that count lambs by sex: counted
// apart at the end, never as a ewe lamb, whatever sex another program left in it.
#include "../report_fixture.h"

#include "common/Codigos.h"
#include "common/CuentaCorderos.h"
#include "reports/reproduction/FrmLstMadres.h"
#include "reports/reproduction/FrmLstNacVivos.h"
#include "reports/reproduction/LstBajas.h"
#include "reports/reproduction/LstCordExt.h"

#include <QComboBox>

using namespace report_test;

namespace {

// The lamb-list total puts two blanks between sentences and the mother total one. Zero counts drop
// out, a count of one takes the singular, and a single male reads "1 cordero macho" in the mother
// line.
TEST(AbortosTotales, CountedApartFromTheLambs)
{
    const struct {
        int machos, hembras, abortos;
        const char *corderos, *madre;
    } casos[] = {
        {172, 173, 5, "Total 345 corderos.  172 Machos y 173 Hembras.  5 abortos",
         "Total 2 Partos. 345 corderos. 172 Machos y 173 Hembras. 5 abortos"},
        {1, 0, 1, "Total 1 corderos.  1 Macho.  1 aborto", "Total 2 Partos. 1 cordero macho. 1 aborto"},
        {0, 0, 2, "Total 0 corderos.  2 abortos", "Total 2 Partos. 2 abortos"},
        {0, 2, 0, "Total 2 corderos.  2 Hembras", "Total 2 Partos. 2 corderos. 2 Hembras"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.corderos);
        EXPECT_EQ(TOTALLSTCORD(c.machos, c.hembras, c.abortos), QString::fromUtf8(c.corderos));
        EXPECT_EQ(TOTALPARTOSMADRE(2, c.machos, c.hembras, c.abortos), QString::fromUtf8(c.madre));
    }
}

// A season of three lambs and two abortions: one entered here ("M", as the lambing screens
// write it) and one from another program with sex "H" and no leaving date.
class AbortosEnListas : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // In this season, 000100 (male, sold) and 000300 (female, dead) leave in March and 000200
        // (female) lives. 24A001 is an abortion written "M" with a leaving date; 24A002 is one
        // written "H" with none.
        births({
            {.fechaParto = "01/03/24", .numProv = "000100", .sexo = "M", .madre = "ABAB000101", .fechaBaja = "20/03/24",
             .motivos = "VENDIDO"},
            {.fechaParto = "02/03/24", .numProv = "000200", .sexo = "H", .madre = "ABAB000102"},
            {.fechaParto = "03/03/24", .numProv = "000300", .sexo = "H", .madre = "ABAB000101", .fechaBaja = "25/03/24",
             .motivos = "MUERTO"},
            {.fechaParto = "04/03/24", .numProv = "24A001", .sexo = "M", .madre = "ABAB000103", .nCrias = 0,
             .fechaBaja = "04/03/24", .motivos = "ABORTO"},
            {.fechaParto = "05/03/24", .numProv = "24A002", .sexo = "H", .madre = "ABAB000102", .nCrias = 0},
        });
    }
    // Opens a list dialog on the whole season, 1 to 31 March 2024.
    template <class Form>
    std::unique_ptr<Form> fechas()
    {
        auto form = open<Form>();
        form->oDesde->setText("01/03/24");
        form->oHasta->setText("31/03/24");
        return form;
    }
    // Today is fixed at 1 April 2024, after the season.
    kit::FixedToday today{xbase::Date::fromYmd(2024, 4, 1)};
};

TEST_F(AbortosEnListas, EveryLambListClosesWithTheAbortionsApart)
{
    kit::ScriptedMessages msgs;
    const struct {
        const char* lista;
        std::function<std::unique_ptr<reports::ReportDialog>()> abre;
        const char* total;
    } casos[] = {
        {"por fecha", [&] { return std::unique_ptr<reports::ReportDialog>(fechas<TFrmLstNacFecha>()); },
         "Total 3 corderos. 1 Macho y 2 Hembras. 2 abortos"},
        {"bajas de una paridera", [&] { return std::unique_ptr<reports::ReportDialog>(fechas<TFrmLstBajBajas>()); },
         "Total 2 corderos. 1 Macho y 1 Hembra. 1 aborto"},
        {"vivos", [&] { return std::unique_ptr<reports::ReportDialog>(fechas<TFrmLstNacVivos>()); },
         "Total 1 corderos. 1 Hembra. 1 aborto"},
    };
    // The date list counts 3 lambs (1 male, 2 females) and both abortions. The leaving list counts
    // 000100 and 000300 plus the abortion with a leaving date. The live list counts 000200 plus
    // the abortion with none.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista);
        auto form = c.abre();
        const QStringList lines = pdfText(*form).split('\n');
        EXPECT_EQ(lineWith(lines, "Total "), QString::fromUtf8(c.total)) << lines.join('\n').toStdString();
    }
    // None of the three runs raised an error.
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();
}

TEST_F(AbortosEnListas, AMotherSummaryCountsHerAbortionAsALambingWithoutLamb)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstMadPartos>();
    // ABAB000102 has a live female and the "H" abortion, two lambings in all; ABAB000103 has only
    // her abortion.
    form->oMadreDesde->setText("ABAB000102");
    form->oMadreHasta->setText("ABAB000103");
    form->oResumen->setCurrentIndex(0);
    const QStringList lines = pdfText(*form).split('\n');
    EXPECT_EQ(lineWith(lines, "Total 2 Partos"), "Total 2 Partos. 1 cordero hembra. 1 aborto") << lines.join('\n').toStdString();
    // A mother with only an abortion still gets her line.
    EXPECT_EQ(lineWith(lines, "Total 1 Parto."), "Total 1 Parto. 1 aborto");
}

} // namespace
