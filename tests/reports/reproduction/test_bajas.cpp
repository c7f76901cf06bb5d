// The lists of lambs that left: the reason filter, the sales of a season with their age, the
// leavings by leaving date and the leavings of a season with the days to the meat date.
#include "../report_fixture.h"

#include "reports/reproduction/LstBajas.h"
#include "common/Tablas.h"

#include <QComboBox>

using namespace report_test;

namespace {

TEST(ReasonFilter, EachReasonAgainstEachChoice)
{
    // The combo's items in order: blank, MUERTO, VENDIDO I.G.P., VENDIDO, REPOSICION, ABORTO,
    // VENDIDO CEBO; a reason's row tells which of them keep it.
    struct Case {
        const char* motivo;
        std::array<bool, 7> keeps;
    } cases[] = {
        {"VENDIDO CEBO", {true, false, false, true, false, false, true}},
        {"VENDIDO IGP", {true, false, true, false, false, false, false}},
        {"VENDIDO I.G.P.", {true, false, true, false, false, false, false}},
        {"VENTA", {true, false, false, false, false, false, false}},
        {"MUERTO", {true, true, false, false, false, false, false}},
        {"vendido", {true, false, false, true, false, false, false}},
        {"", {false, false, false, false, false, false, false}},
    };
    const QStringList items = QStringList{QString()} + MOTIVOBAJA();
    ASSERT_EQ(items.size(), 7);
    for (const Case& c : cases)
        for (int i = 0; i < items.size(); ++i)
            EXPECT_EQ(FiltroMotivo(items[i], c.motivo), c.keeps[size_t(i)]) << c.motivo << " / " << items[i].toStdString();
}

class Leavings : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        births({
            {.fechaParto = "01/03/24", .numProv = "000100", .sexo = "M", .madre = "ABAB000101", .fechaBaja = "31/03/24",
             .motivos = "VENDIDO CEBO", .fechaCarne = "21/03/24"},
            {.fechaParto = "02/03/24", .numProv = "000200", .sexo = "H", .madre = "ABAB000102", .fechaBaja = "22/03/24",
             .motivos = "VENDIDO IGP", .fechaCarne = "02/04/24"},
            {.fechaParto = "03/03/24", .numProv = "000300", .sexo = "H", .madre = "ABAB000103", .fechaBaja = "12/03/24",
             .motivos = "VENTA"},
            {.fechaParto = "04/03/24", .numProv = "000400", .sexo = "M", .madre = "ABAB000104", .fechaBaja = "10/03/24",
             .motivos = "MUERTO"},
            {.fechaParto = "05/03/24", .numProv = "000500", .sexo = "H", .madre = "ABAB000105"},
            {.fechaParto = "06/04/24", .numProv = "000600", .sexo = "M", .madre = "ABAB000106", .fechaBaja = "01/05/24",
             .motivos = "VENDIDO"},
        });
    }
    template <class Form>
    std::unique_ptr<Form> dates(const char* desde, const char* hasta, const char* motivo = "")
    {
        auto form = open<Form>();
        form->oDesde->setText(desde);
        form->oHasta->setText(hasta);
        if (form->oMotivo) form->oMotivo->setCurrentText(motivo);
        return form;
    }
    static QStringList numbers(const QString& text)
    {
        QStringList out;
        for (const QString& l : text.split('\n'))
            if (l.startsWith("000")) out << l.left(6);
        return out;
    }
};

TEST_F(Leavings, TheSalesOfASeasonWithTheirAge)
{
    kit::ScriptedMessages msgs;
    auto form = dates<TFrmLstBajVenta>("01/03/24", "31/03/24");
    const QStringList lines = pdfText(*form).split('\n');
    EXPECT_EQ(numbers(lines.join('\n')), (QStringList{"000100", "000200", "000300"}));
    EXPECT_EQ(lineWith(lines, "000100"), "000100 01/03/24 Macho ABAB000101 1 31/03/24 30");
    EXPECT_EQ(lineWith(lines, "000300"), "000300 03/03/24 Hembra ABAB000103 1 12/03/24 9");
    // Ages 30, 20 and 9: the mean 19,67 as a whole number.
    EXPECT_EQ(lineWith(lines, "Total 3"), "Total 3 corderos. 1 Macho y 2 Hembras 20") << lines.join('\n').toStdString();
    // The spreadsheets carry the mean on the line of the count.
    for (const QStringList& sheet : sheetRows(*form)) {
        const QString total = lineWith(sheet, "Total 3 corderos.");
        EXPECT_TRUE(total.endsWith(",20")) << sheet.join('\n').toStdString();
    }

    form->oDesde->setText("01/06/24");
    form->oHasta->setText("30/06/24");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{reports::kSinCorderos});
}

TEST_F(Leavings, ByLeavingDate)
{
    kit::ScriptedMessages msgs;
    // A reason given and no leaving date: the lamb never left, and no open start lists it.
    births({{.fechaParto = "08/03/24", .numProv = "000800", .sexo = "H", .madre = "ABAB000108", .motivos = "MUERTO"}});
    struct Case {
        const char *desde, *hasta, *motivo;
        QStringList order;
    } cases[] = {
        {"", "", "", {"000400", "000300", "000200", "000100", "000600"}},
        {"", "31/03/24", "", {"000400", "000300", "000200", "000100"}},
        {"", "31/03/24", "MUERTO", {"000400"}},
        {"11/03/24", "31/03/24", "", {"000300", "000200", "000100"}},
        {"", "", "VENDIDO", {"000100", "000600"}},
        {"", "", "VENDIDO I.G.P.", {"000200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desde) + "-" + c.hasta + " " + c.motivo);
        auto form = dates<TFrmLstBajFecha>(c.desde, c.hasta, c.motivo);
        const QString text = pdfText(*form);
        EXPECT_EQ(numbers(text), c.order) << text.toStdString();
        EXPECT_TRUE(text.contains("Núm. F.Parto Sexo Madre Padre T Comentario F.Baja Causa baja Nº Def."));
        // The leaving-date order was for the run: the table is back in lambing order and its
        // temporary index is gone.
        EXPECT_EQ(form->oDbfPartos->orderName().toUpper(), "PARTO_MADR");
        EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    }
    // A lamb that leaves between two runs is in the second.
    auto form = dates<TFrmLstBajFecha>("", "");
    EXPECT_FALSE(pdfText(*form).contains("000700"));
    births({{.fechaParto = "07/03/24", .numProv = "000700", .sexo = "M", .madre = "ABAB000107", .fechaBaja = "11/03/24",
             .motivos = "MUERTO"}});
    EXPECT_EQ(numbers(pdfText(*form)), (QStringList{"000400", "000700", "000300", "000200", "000100", "000600"}));
}

TEST_F(Leavings, TheLeavingsOfASeasonWithTheDaysToMeat)
{
    kit::ScriptedMessages msgs;
    auto form = dates<TFrmLstBajBajas>("01/03/24", "31/03/24");
    const QStringList lines = pdfText(*form).split('\n');
    EXPECT_EQ(numbers(lines.join('\n')), (QStringList{"000100", "000200", "000300", "000400"}));
    EXPECT_EQ(lineWith(lines, "000100"), "000100 01/03/24 M ABAB000101 1 31/03/24 VENDIDO CEBO 20");
    EXPECT_EQ(lineWith(lines, "000200"), "000200 02/03/24 H ABAB000102 1 22/03/24 VENDIDO IGP 31");
    // Without meat date: blank, and out of the mean of 20 and 31.
    EXPECT_EQ(lineWith(lines, "000300"), "000300 03/03/24 H ABAB000103 1 12/03/24 VENTA");
    EXPECT_EQ(lineWith(lines, "Total 4"), "Total 4 corderos. 2 Machos y 2 Hembras 26") << lines.join('\n').toStdString();

    form->oMotivo->setCurrentText("MUERTO");
    EXPECT_EQ(numbers(pdfText(*form)), QStringList{"000400"});
    // The reason combo's hot keys.
    form->oMotivo->setFocus();
    QCoreApplication::processEvents();
    key(Qt::Key_R);
    EXPECT_EQ(form->oMotivo->currentText(), "REPOSICION");
}

} // namespace
