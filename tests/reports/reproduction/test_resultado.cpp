// The lambing-season result: the counts of a selection of lamb records and their page, by
// lambing date (with the flock and province bands of the server) and by provisional number.
#include "../report_fixture.h"

#include "reports/reproduction/ResultadoParidera.h"

using namespace report_test;

namespace {

// Each test writes its own lamb records and reads the result page, or its sheet rows, from a
// freshly opened dialog.
class SeasonResult : public ReportTest {
protected:
    // A: a single male of insemination, sold 30 days after birth; B and C twin females of
    // natural mating, B died ten days old, C kept; D an abortion of natural mating.
    static std::vector<Cria> season(const std::string& dia, const std::string& mes, const std::string& num = "0001")
    {
        // Every record of a season shares one lambing date, dd/mm/23. Provisional numbers are the
        // prefix plus 01 to 04, so "0001" gives 000101 to 000104.
        const std::string f = dia + "/" + mes + "/23";
        return {
            {.fechaParto = f, .numProv = num + "01", .sexo = "M", .madre = "ABAB000101", .padre = "IA0001", .nCrias = 1,
             .motivos = "VENDIDO"},
            {.fechaParto = f, .numProv = num + "02", .sexo = "H", .madre = "ABAB000102", .padre = "ABAB900001", .nCrias = 2,
             .motivos = "MUERTO"},
            {.fechaParto = f, .numProv = num + "03", .sexo = "H", .madre = "ABAB000102", .padre = "ABAB900001", .nCrias = 2,
             .motivos = "REPOSICION"},
            {.fechaParto = f, .numProv = num + "04", .sexo = "H", .madre = "ABAB000103", .padre = "ABAB900002", .nCrias = 0},
        };
    }
    // This opens the by-date dialog with the lambing window already typed in.
    std::unique_ptr<TFrmLstResFecha> byDate(const char* desde, const char* hasta)
    {
        auto form = open<TFrmLstResFecha>();
        form->oDesde->setText(desde);
        form->oHasta->setText(hasta);
        return form;
    }
    // Each expected line must equal a whole line of the page, not just appear inside one.
    static void expectLines(const QString& text, const QStringList& lines)
    {
        const QStringList all = text.split('\n');
        for (const QString& l : lines) EXPECT_TRUE(all.contains(l)) << l.toStdString() << "\n" << text.toStdString();
    }
};

TEST_F(SeasonResult, TheCountsOfFourLambRecords)
{
    auto crias = season("10", "03");
    // A left on 09/04, 30 days after its birth on 10/03. That gives the 30 in "Ventas".
    crias[0].fechaBaja = "09/04/23";
    crias[0].fechaCarne = "09/04/23";
    crias[1].fechaBaja = "20/03/23";
    births(crias);
    kit::ScriptedMessages msgs;
    auto form = byDate("01/03/23", "31/03/23");
    const QString text = pdfText(*form);
    EXPECT_TRUE(text.contains("Resumen de nacimientos por fecha de parto"));
    // A is a single by insemination. B and C are natural twins, and D is a natural abortion. That
    // makes 2 lambings and 1 abortion: 1 of 3 is 33,33%. There are 3 born over 2 lambings, so
    // prolificacy is 1,50. In the natural column, 1 abortion in 2 is 50,00%.
    expectLines(text, {
        "Número de partos: 2",
        "Número de abortos: 1 % de abortos: 33,33",
        "Nacimientos: Machos: 1",
        "Simples: 1 Hembras: 2",
        "Dobles: 2",
        "Triples: 0 Total nacidos: 3",
        "Otro tipo: 0 Prolificidad: 1,50",
        "Bajas Machos Hembras Total %",
        "Nac. muertos 0 0 0 0,00",
        "Muertos 0 1 1 33,33",
        "Vendidos 1 0 1 33,33",
        "Vendidos cebo 0 0 0 0,00",
        "Recría 0 1 1 33,33",
        "Total 1 2 3 100,00",
        "Inseminación M. Natural Total",
        "Abortos 0 1 1",
        "% Abortos 0,00 50,00 33,33",
        "Partos simples 1 0 1",
        "Mellizos 0 2 2",
        "Total partos 1 1 2",
        "Suma nacidos 1 2 3",
        "Prolificidad 1,00 2,00 1,50",
        "Medias días carne Simples Dobles Triples",
        "Ventas 30",
        "Reposición",
    });
    EXPECT_TRUE(ui.errors.isEmpty());
    // In a sheet, the numbers sit in their own cells, so the count follows a comma.
    for (const QStringList& sheet : sheetRows(*form)) {
        EXPECT_TRUE(lineWith(sheet, "Número de partos:").contains(",2")) << sheet.join('\n').toStdString();
        // Spaces are removed so that only the order of the cells is compared.
        EXPECT_TRUE(lineWith(sheet, "Mellizos").remove(QLatin1Char(' ')).startsWith("Mellizos,0,2,2")) << sheet.join('\n').toStdString();
    }
}

// Each edge case is placed in its own month, so each window selects that case alone.
TEST_F(SeasonResult, EdgeSelectionsEachInTheirOwnMonth)
{
    births({
        // January: only abortions.
        {.fechaParto = "05/01/23", .numProv = "100001", .sexo = "H", .madre = "ABAB000201", .nCrias = 0},
        {.fechaParto = "06/01/23", .numProv = "100002", .sexo = "H", .madre = "ABAB000202", .nCrias = 0},
        // February: a litter of five.
        {.fechaParto = "05/02/23", .numProv = "200001", .sexo = "M", .madre = "ABAB000301", .nCrias = 5},
        {.fechaParto = "05/02/23", .numProv = "200002", .sexo = "M", .madre = "ABAB000301", .nCrias = 5},
        {.fechaParto = "05/02/23", .numProv = "200003", .sexo = "H", .madre = "ABAB000301", .nCrias = 5},
        {.fechaParto = "05/02/23", .numProv = "200004", .sexo = "H", .madre = "ABAB000301", .nCrias = 5},
        {.fechaParto = "05/02/23", .numProv = "200005", .sexo = "H", .madre = "ABAB000301", .nCrias = 5},
        // April: sold and dead counts as sold; sold for fattening without meat date stays
        // out of the means; a sire "IC" is insemination, an empty one natural mating.
        {.fechaParto = "05/04/23", .numProv = "400001", .sexo = "M", .madre = "ABAB000401", .padre = "IC0001",
         .motivos = "VENDIDO MUERTO"},
        {.fechaParto = "06/04/23", .numProv = "400002", .sexo = "H", .madre = "ABAB000402", .padre = "",
         .motivos = "vendido cebo"},
        // May: born dead (left on the day it was born).
        {.fechaParto = "05/05/23", .numProv = "500001", .sexo = "M", .madre = "ABAB000501", .fechaBaja = "05/05/23",
         .motivos = "MUERTO"},
    });
    struct Case {
        const char* what;
        const char *desde, *hasta;
        QStringList lines;
    } cases[] = {
        {"only abortions", "01/01/23", "31/01/23",
         {"Número de partos: 0", "Número de abortos: 2 % de abortos: 100,00", "Otro tipo: 0 Prolificidad: 0,00",
          "Abortos 0 2 2", "% Abortos 0,00 100,00 100,00"}},
        {"a litter of five", "01/02/23", "28/02/23",
         {"Número de partos: 1", "Otro tipo: 5 Prolificidad: 4,00", "Otros 0 5 5", "Triples: 0 Total nacidos: 5"}},
        {"sold, fattening, sires", "01/04/23", "30/04/23",
         {"Vendidos 1 0 1 50,00", "Muertos 0 0 0 0,00", "Vendidos cebo 0 1 1 50,00", "Partos simples 1 1 2",
          "Cebo"}},
        {"born dead", "01/05/23", "31/05/23", {"Nac. muertos 1 0 1 100,00", "Muertos 0 0 0 0,00"}},
        {"nothing selected", "01/06/23", "30/06/23",
         {"Número de partos: 0", "Número de abortos: 0 % de abortos: 0,00", "Total 0 0 0 0,00",
          "Prolificidad 0,00 0,00 0,00"}},
    };
    kit::ScriptedMessages msgs;
    // A new dialog per case, and all of them must produce a page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = byDate(c.desde, c.hasta);
        const QString text = pdfText(*form);
        ASSERT_FALSE(text.isEmpty()) << "no page";
        expectLines(text, c.lines);
    }
    // No case may raise an error.
    EXPECT_TRUE(ui.errors.isEmpty());
}

TEST_F(SeasonResult, ByProvisionalNumber)
{
    // There are two seasons, 000101–000104 and 000201–000204. Each has 2 lambings and 1 abortion.
    births(season("10", "03", "0001"));
    births(season("10", "03", "0002"));
    struct Case {
        const char *desde, *hasta;
        const char* partos;
    } cases[] = {
        {"000101", "000104", "Número de partos: 2"},
        {"", "", "Número de partos: 4"},
        {"0002", "", "Número de partos: 2"},
        // The upper number as typed: "0001" holds every number beginning so.
        {"", "0001", "Número de partos: 2"},
    };
    kit::ScriptedMessages msgs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desde) + "-" + c.hasta);
        auto form = open<TFrmLstResNum>();
        form->oNumDesde->setText(c.desde);
        form->oNumHasta->setText(c.hasta);
        const QString text = pdfText(*form);
        // The count must be a whole line of the page.
        EXPECT_TRUE(text.split('\n').contains(c.partos)) << text.toStdString();
        EXPECT_TRUE(text.contains("Resumen de nacimientos por número provisional"));
    }
}

TEST_F(SeasonResult, TheServerFlockAndProvinceBands)
{
    // Flock AB and flock CD each get a season, and one lambing of ewe EFEF000101 makes 5 lambings
    // in all.
    serverMode();
    auto ab = season("10", "03", "0001");
    auto cd = season("10", "03", "0002");
    // Changing the first two characters moves the copy's mothers to flock CD.
    for (Cria& c : cd) c.madre = "CD" + c.madre.substr(2);
    births(ab);
    births(cd);
    births({{.fechaParto = "10/03/23", .numProv = "000301", .sexo = "M", .madre = "EFEF000101"}});
    struct Case {
        const char *flock, *prov;
        const char *partos, *company;
    } cases[] = {
        {"", "", "Número de partos: 5", "Zolta"},
        {"CD", "", "Número de partos: 2", "CARLOS DIAZ"},
        {"", "24", "Número de partos: 2", "Zolta"},
        {"", "37", "Número de partos: 2", "Zolta"},
        // A flock that left: its last record's province decides.
        {"", "09", "Número de partos: 1", "Zolta"},
        {"", "05", "Número de partos: 0", "Zolta"},
    };
    kit::ScriptedMessages msgs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flock) + "/" + c.prov);
        auto form = byDate("01/03/23", "31/03/23");
        ASSERT_TRUE(form->oProv->isVisible());
        // Then the focus leaves the fields and the events are processed before the page is made,
        // as when a user moves on.
        type(form->oGanaderia, c.flock);
        type(form->oProv, c.prov);
        form->oDesde->setFocus();
        QCoreApplication::processEvents();
        const QString text = pdfText(*form);
        EXPECT_TRUE(text.split('\n').contains(c.partos)) << text.toStdString();
        // Each case also expects a given header text on the page.
        EXPECT_TRUE(text.contains(c.company)) << c.company;
    }
}

TEST_F(SeasonResult, TheProvinceBandIsOnlyInTheServer)
{
    kit::ScriptedMessages msgs;
    auto form = byDate("01/03/23", "31/03/23");
    // Outside server mode the province and flock bands are hidden, and the date fields remain
    // shown.
    EXPECT_FALSE(form->oProv->isVisible());
    EXPECT_FALSE(form->oGanaderia->isVisible());
    EXPECT_TRUE(form->oDesde->isVisible());
    // The frame must still reach down past the bottom of the upper date field.
    EXPECT_GE(form->oBevel1->height(), form->oHasta->geometry().bottom());
}

} // namespace
