// The live-lamb list: lambs not gone, of a range of lambing dates, in the order chosen, the
// same in the preview and in both spreadsheet files.
#include "../report_fixture.h"

#include "reports/reproduction/FrmLstNacVivos.h"

#include <QComboBox>

using namespace report_test;

namespace {

// Six lambs of three mothers; with the dates 01/03/24 to 15/03/24 three are listed: the one
// gone, the one born in January and the one without a date stay out. The three orders differ.
class LiveLambs : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Fields by position: date, number, sex, mother, father, litter, comment and, for 000400,
        // the date it left the flock.
        births({{"15/03/24", "000200", "H", "ABAB000101", "ABAB900001", 2, "Gemelo"},
                {"10/03/24", "000100", "M", "ABAB000102", "ABAB900002"},
                {"01/03/24", "000300", "H", "ABAB000101", "ABAB900001"},
                {"05/03/24", "000400", "H", "ABAB000103", "", 1, "", "08/03/24"},
                {"20/01/24", "000500", "M", "ABAB000103"},
                {"", "000600", "H", "ABAB000102"}});
    }
    // Opens the live-lamb dialog for 01/03/24–15/03/24 with the given order index.
    std::unique_ptr<TFrmLstNacVivos> dialog(int orden)
    {
        auto form = open<TFrmLstNacVivos>();
        form->oDesde->setText("01/03/24");
        form->oHasta->setText("15/03/24");
        form->oOrden->setCurrentIndex(orden);
        return form;
    }
    // Ages are counted from this day: 000300 of 01/03 is 14 days old, 000100 of 10/03 is 5, and
    // 000200 of 15/03 prints no age.
    kit::FixedToday today{xbase::Date::fromYmd(2024, 3, 15)};
};

TEST_F(LiveLambs, EachOrderListsTheLiveLambsOfTheRange)
{
    struct Case {
        int orden;
        QStringList numbers;
    } cases[] = {
        {0, {"000300", "000100", "000200"}},   // Fecha
        {1, {"000300", "000200", "000100"}},   // Madre: a mother's lambs in date order
        {2, {"000100", "000200", "000300"}},   // Nº Provisional
    };
    kit::ScriptedMessages msgs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orden);
        auto form = dialog(c.orden);
        const QString text = pdfText(*form);
        // Each expected number must appear after the previous one. A number that is missing gives
        // indexOf −1 and fails the check.
        qsizetype at = -1;
        for (const QString& n : c.numbers) {
            const qsizetype next = text.indexOf(n);
            EXPECT_GT(next, at) << n.toStdString() << "\n" << text.toStdString();
            at = next;
        }
        for (const char* absent : {"000400", "000500", "000600"}) EXPECT_FALSE(text.contains(absent)) << absent;
        // 000100 is a male, and 000200 and 000300 are females.
        EXPECT_TRUE(text.contains("Total 3 corderos. 1 Macho y 2 Hembras"));
    }
    EXPECT_TRUE(ui.errors.isEmpty());

    // The order's hot letters pick it and move on.
    auto form = dialog(0);
    form->oOrden->setFocus();
    QCoreApplication::processEvents();
    // N picks "Nº Provisional", and focus must leave the combo afterwards.
    key(Qt::Key_N);
    EXPECT_EQ(form->oOrden->currentText(), "Nº Provisional");
    EXPECT_NE(QApplication::focusWidget(), form->oOrden);
}

TEST_F(LiveLambs, TheSameValuesInThePreviewAndBothSpreadsheets)
{
    kit::ScriptedMessages msgs;
    auto form = dialog(1);
    const QStringList pdf = pdfText(*form).split('\n');
    // sheetRows yields the rows of both spreadsheet files; exactly two are expected.
    const std::vector<QStringList> sheets = sheetRows(*form);
    ASSERT_EQ(sheets.size(), 2u);

    // {number, date, sex, mother, father, litter, comment, age (blank for a lamb of today)}
    const QStringList rows[] = {
        {"000300", "01/03/24", "Hembra", "ABAB000101", "ABAB900001", "1", "", "14"},
        {"000200", "15/03/24", "Hembra", "ABAB000101", "ABAB900001", "2", "Gemelo", ""},
        {"000100", "10/03/24", "Macho", "ABAB000102", "ABAB900002", "1", "", "5"},
    };
    for (const QStringList& row : rows) {
        SCOPED_TRACE(row.first().toStdString());
        QStringList expected = row;
        // The PDF line prints no text for an empty cell. 000300 has no comment and 000200 no age,
        // so the blanks are dropped before comparing.
        expected.removeAll(QString());
        EXPECT_EQ(lineWith(pdf, row.first()).split(' '), expected);
        for (const QStringList& sheet : sheets) {
            // A spreadsheet row is split on commas and each cell trimmed before comparing.
            QStringList cells = lineWith(sheet, row.first()).split(',');
            for (QString& c : cells) c = c.trimmed();
            // The spreadsheets show the year in full.
            cells[1].remove(6, 2);
            // Only the first row.size() cells are compared.
            EXPECT_EQ(cells.mid(0, row.size()), row);
        }
    }
    EXPECT_TRUE(lineWith(pdf, "Madre").startsWith("Núm. F.Parto Sexo Madre Padre T Comentario Edad"));
    for (const QStringList& sheet : sheets) {
        EXPECT_TRUE(sheet.value(0).startsWith("Listado de lechazos vivos"));
        EXPECT_FALSE(lineWith(sheet, "Desde la fecha 01/03/24 hasta 15/03/24").isEmpty());
        EXPECT_FALSE(lineWith(sheet, "GRANJA DE AB").isEmpty());
        // The spreadsheets have two spaces after "corderos.", where the PDF has one.
        EXPECT_FALSE(lineWith(sheet, "Total 3 corderos.  1 Macho y 2 Hembras").isEmpty()) << sheet.join('\n').toStdString();
    }
}

TEST_F(LiveLambs, ALambAddedElsewhereIsInTheNextRun)
{
    kit::ScriptedMessages msgs;
    auto form = dialog(1);
    EXPECT_FALSE(pdfText(*form).contains("000700"));
    // The form is kept open while a lamb is appended. The next run must include it: mother
    // ABAB000101 of 12/03 falls between 000300 and 000200, and the totals rise to 2 males and 2
    // females.
    births({{"12/03/24", "000700", "M", "ABAB000101"}});
    const QString text = pdfText(*form);
    EXPECT_GT(text.indexOf("000700"), text.indexOf("000300"));
    EXPECT_LT(text.indexOf("000700"), text.indexOf("000200"));
    EXPECT_TRUE(text.contains("Total 4 corderos. 2 Machos y 2 Hembras"));
}

TEST_F(LiveLambs, MothersAsEarTags)
{
    kit::AppData().set("lShowCrotal", true);
    {
        // The block ends the work area's lifetime before the dialog opens. The area appends,
        // commits and unlocks one health tag for ABAB000101.
        auto area = xbase::WorkArea::open("saneadas.dat", {true, false, ""});
        area->openIndex("saneadas.ind");
        ASSERT_TRUE(area->append());
        area->putString("Identific", "ABAB000101");
        area->putString("CodSana", "ES0123456789");
        area->commit();
        area->unlockAll();
    }
    kit::ScriptedMessages msgs;
    auto form = dialog(0);
    ASSERT_TRUE(form->oDbfSanas && form->oDbfSanas->isOpen());
    const QString text = pdfText(*form);
    // A mother with a tag is printed by that tag instead of her code.
    EXPECT_FALSE(lineWith(text.split('\n'), "000300").contains("ABAB000101")) << text.toStdString();
    EXPECT_TRUE(lineWith(text.split('\n'), "000100").contains("ABAB000102")) << "no tag: the code";
}

} // namespace
