// The lamb lists by order of entry, mother, provisional number and lambing date, in the four
// layouts of their printer.
#include "../report_fixture.h"

#include "reports/reproduction/LstCordExt.h"

#include <QComboBox>

using namespace report_test;

namespace {

// Four lambings entered out of every order. Each dialog's sort, its date or number range, the
// abortion count and the layouts can then be told apart by their provisional numbers.
class LambLists : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Entered out of every order; the first one falls outside the dates of March.
        births({
            {.fechaParto = "20/02/24", .numProv = "000500", .sexo = "M", .madre = "ABAB000105", .padre = "ABAB900001"},
            {.fechaParto = "12/03/24", .numProv = "000300", .sexo = "H", .madre = "ABAB000101", .padre = "IA0001",
             .nCrias = 2, .comentario = "Gemela", .puntos = 3},
            {.fechaParto = "05/03/24", .numProv = "000100", .sexo = "M", .madre = "ABAB000103", .padre = "ABAB900002",
             .fechaBaja = "25/03/24", .motivos = "DESECHO AÑOJO", .fechaCarne = "24/03/24", .numDef = "ABAB001234"},
            {.fechaParto = "08/03/24", .numProv = "000200", .sexo = "H", .madre = "ABAB000102", .padre = "ABAB900001",
             .nCrias = 0},
        });
    }
    // The provisional numbers of the text in the order they are printed.
    static QStringList numbers(const QString& text)
    {
        // Takes the first six characters of each line that begins with "000". Only lamb rows start
        // that way in these lists, so the result is the print order.
        QStringList out;
        for (const QString& l : text.split('\n'))
            if (l.startsWith("000")) out << l.left(6);
        return out;
    }
    // Opens a report dialog with a lambing date range that defaults to March 2024, which leaves
    // out 000500 of 20/02/24.
    template <class Form>
    std::unique_ptr<Form> dates(const char* desde = "01/03/24", const char* hasta = "31/03/24")
    {
        auto form = open<Form>();
        form->oDesde->setText(desde);
        form->oHasta->setText(hasta);
        return form;
    }
    // A fixed today, so the printed output does not depend on the day the tests run.
    kit::FixedToday today{xbase::Date::fromYmd(2024, 4, 1)};
};

// The same three March lambings come out in each dialog's own order. By entry: 000300, 000100,
// 000200. By mother: 101, 102, 103. By date: 05/03, 08/03, 12/03. With both dates empty, 000500
// comes first.
TEST_F(LambLists, EachDialogListsInItsOrder)
{
    kit::ScriptedMessages msgs;
    struct Case {
        const char* what;
        std::function<std::unique_ptr<reports::ReportDialog>()> make;
        QStringList order;
    } cases[] = {
        {"entry", [&] { return std::unique_ptr<reports::ReportDialog>(dates<TFrmLstNacEntrada>()); },
         {"000300", "000100", "000200"}},
        {"mother", [&] { return std::unique_ptr<reports::ReportDialog>(dates<TFrmLstNacMadre>()); },
         {"000300", "000200", "000100"}},
        {"date", [&] { return std::unique_ptr<reports::ReportDialog>(dates<TFrmLstNacFecha>()); },
         {"000100", "000200", "000300"}},
        {"date, both open", [&] { return std::unique_ptr<reports::ReportDialog>(dates<TFrmLstNacFecha>("", "")); },
         {"000500", "000100", "000200", "000300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = c.make();
        const QString text = pdfText(*form);
        EXPECT_EQ(numbers(text), c.order) << text.toStdString();
        // 000200 is an abortion: no lamb, counted apart.
        const bool aborto = c.order.contains("000200");
        EXPECT_TRUE(text.contains("Total " + QString::number(c.order.size() - aborto) + " corderos."))
            << text.toStdString();
        EXPECT_EQ(text.contains("1 aborto"), aborto) << text.toStdString();
    }
    EXPECT_TRUE(ui.errors.isEmpty());
}

TEST_F(LambLists, EntryOrderWithOpenDates)
{
    // A lambing without date, entered last: only a list without any date has it.
    births({{.fechaParto = "", .numProv = "000900", .sexo = "H", .madre = "ABAB000109"}});
    // The start and end dates are inclusive. From 08/03/24 keeps 000300 and 000200 in entry order.
    // 05/03/24–08/03/24 keeps exactly 000100 and 000200.
    kit::ScriptedMessages msgs;
    struct Case {
        const char *desde, *hasta;
        QStringList order;
    } cases[] = {
        {"", "31/03/24", {"000500", "000300", "000100", "000200"}},
        {"08/03/24", "", {"000300", "000200"}},
        {"05/03/24", "08/03/24", {"000100", "000200"}},
        {"", "", {"000500", "000300", "000100", "000200", "000900"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desde) + "-" + c.hasta);
        const QString text = pdfText(*dates<TFrmLstNacEntrada>(c.desde, c.hasta));
        EXPECT_EQ(numbers(text), c.order) << text.toStdString();
    }
}

TEST_F(LambLists, ByProvisionalNumber)
{
    // A lamb without number sorts first in the number order; an open start begins after it.
    births({{.fechaParto = "10/03/24", .numProv = "", .sexo = "M", .madre = "ABAB000109", .comentario = "SIN NUMERO"}});
    kit::ScriptedMessages msgs;
    struct Case {
        const char *desde, *hasta;
        QStringList order;
    } cases[] = {
        {"", "", {"000100", "000200", "000300", "000500"}},
        {"000150", "000300", {"000200", "000300"}},
        {"", "0002", {"000100", "000200"}},
    };
    // Both bounds are inclusive. 000150–000300 keeps 000200 and 000300, and the shorter bound
    // "0002" still takes 000200. In no case is the lamb without a number printed.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desde) + "-" + c.hasta);
        auto form = open<TFrmLstNacNum>();
        form->oNumDesde->setText(c.desde);
        form->oNumHasta->setText(c.hasta);
        const QString text = pdfText(*form);
        EXPECT_EQ(numbers(text), c.order) << text.toStdString();
        EXPECT_FALSE(text.contains("SIN NUMERO"));
        EXPECT_TRUE(text.contains("GRANJA DE AB"));
    }
    // A start past every number leaves nothing to list. The text is empty and the kSinCorderos
    // error is raised.
    auto form = open<TFrmLstNacNum>();
    form->oNumDesde->setText("000900");
    form->oNumHasta->setText("");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{reports::kSinCorderos});
}

// One form is rerun with each layout chosen in oTipo. It checks each layout's header and the
// 000100 row, whose columns include the cull date, reason, meat date and final number.
TEST_F(LambLists, TheFourLayouts)
{
    kit::ScriptedMessages msgs;
    auto form = dates<TFrmLstNacFecha>();
    struct Case {
        const char* tipo;
        QString header;
        QString row;   // the lamb 000100
    } cases[] = {
        {"Normal", "Núm. F.Parto Sexo Madre Padre T Comentario F.Baja Causa baja Nº Def.",
         "000100 05/03/24 Macho ABAB000103 ABAB900002 1 25/03/24 DESECHO AÑOJO ABAB001234"},
        {"Bajas", "Núm. F.Parto Sexo Madre Padre T F.Baja Causa baja Comentario Nº Def.",
         "000100 05/03/24 Macho ABAB000103 ABAB900002 1 25/03/24 DESECHO AÑOJO ABAB001234"},
        {"Paridera", "Núm. F.Parto Sexo Madre Padre Tipo Ptos Comentario",
         "000100 05/03/24 Macho ABAB000103 ABAB900002 1"},
        // The reason as it reads on the screen, accented letters included.
        {"Fecha carne", "Núm. F.Parto Sexo Madre Tipo Ptos F. Carne F. Baja Motivo baja",
         "000100 05/03/24 Macho ABAB000103 1 24/03/24 25/03/24 DESECHO AÑOJO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        form->oTipo->setCurrentText(c.tipo);
        const QStringList lines = pdfText(*form).split('\n');
        EXPECT_TRUE(lines.contains(c.header)) << lines.join('\n').toStdString();
        EXPECT_EQ(lineWith(lines, "000100"), c.row);
        // An abortion prints no litter size.
        EXPECT_FALSE(lineWith(lines, "000200").contains(" 0 0")) << lineWith(lines, "000200").toStdString();
        // 000200 is an abortion, so only 000100 (male) and 000300 (female) count as lambs.
        EXPECT_TRUE(lines.contains("Total 2 corderos. 1 Macho y 1 Hembra. 1 aborto")) << lines.join('\n').toStdString();
    }
}

TEST_F(LambLists, ThePointsOfTheSeasonLayout)
{
    kit::ScriptedMessages msgs;
    auto form = dates<TFrmLstNacFecha>();
    form->oTipo->setCurrentText("Normal");
    // The points choice is hidden in the Normal layout and shown only in the Paridera one.
    EXPECT_FALSE(form->oPuntos->isVisible());
    form->oTipo->setCurrentText("Paridera");
    EXPECT_TRUE(form->oPuntos->isVisible());
    struct Case {
        const char* puntos;
        QStringList order;
    } cases[] = {
        {"Todos", {"000100", "000200", "000300"}},
        {"0 (Sin puntuar)", {"000100", "000200"}},
        {"3", {"000300"}},
    };
    // "0 (Sin puntuar)" keeps the lambings entered without points, 000100 and 000200. "3" keeps
    // 000300, entered with 3 points.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.puntos);
        form->oPuntos->setCurrentText(c.puntos);
        EXPECT_EQ(numbers(pdfText(*form)), c.order);
    }
    // The points choice is the season layout's only.
    form->oPuntos->setCurrentText("3");
    // With "3" still chosen, the Normal layout lists all three March lambs.
    form->oTipo->setCurrentText("Normal");
    EXPECT_EQ(numbers(pdfText(*form)).size(), 3);
    // Its hot keys pick and move on.
    form->oTipo->setCurrentText("Paridera");
    // The combo needs focus and processed events before the T key reaches it.
    form->oPuntos->setFocus();
    QCoreApplication::processEvents();
    key(Qt::Key_T);
    EXPECT_EQ(form->oPuntos->currentText(), "Todos");
}

// In server mode, a lamb of flock CD is added. An empty flock lists both flocks' lambs merged by
// date, placing 000700 of 10/03 between 000200 and 000300. "CD" lists only its own lamb, under
// that flock's name.
TEST_F(LambLists, AFlockInTheServer)
{
    serverMode();
    births({{.fechaParto = "10/03/24", .numProv = "000700", .sexo = "M", .madre = "CDCD000101"}});
    kit::ScriptedMessages msgs;
    auto form = dates<TFrmLstNacFecha>();
    ASSERT_TRUE(form->oGanaderia->isVisible());
    struct Case {
        const char *flock, *company;
        QStringList order;
    } cases[] = {
        {"", "Zolta", {"000100", "000200", "000700", "000300"}},
        {"CD", "CARLOS DIAZ", {"000700"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flock);
        type(form->oGanaderia, c.flock);
        // The focus change and event processing come before each run, as when a user leaves the
        // flock field.
        form->oDesde->setFocus();
        QCoreApplication::processEvents();
        const QString text = pdfText(*form);
        EXPECT_EQ(numbers(text), c.order);
        EXPECT_TRUE(text.contains(c.company)) << text.toStdString();
    }
}

} // namespace
