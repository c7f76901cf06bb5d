// The Garvenza list in a workbook: ages, counts, the production, the interval and the value
// are number cells in the list's format; the stars and the Maedi mark stay texts.
#include "madres_fixture.h"

#include "../../printing/xlsx_cells.h"
#include "kit/Settings.h"
#include "reports/production/FrmCarneLstMadGarvenza.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

using namespace madres_test;

namespace {

// Builds one ewe born 2000 days ago with single lambings 800, 400 and 10 days ago, a carcass value
// of 5 with two stars and a Maedi mark. Of the Garvenza settings only the Maedi one is set, to
// "C", which is the setting under which the Garvenza rule tests list just the marked ewe.
class GarvenzaHoja : public MadresTest {
protected:
    void SetUp() override
    {
        MadresTest::SetUp();
        kit::AppData().set("lCarne", true);
        genealo("ABAB000014", "H", hace(2000));
        // Pre-incremented, so the three lambs get the provisional numbers 100001 to 100003, one
        // each.
        int numero = 100000;
        std::vector<report_test::Cria> crias;
        for (int dias : {800, 400, 10})
            crias.push_back({.fechaParto = hace(dias), .numProv = std::to_string(++numero), .sexo = "H",
                             .madre = "ABAB000014", .nCrias = 1});
        births(crias);
        vgCarne("ABAB000014", "5", "2");
        maedi("ABAB000014");
        SAVECNFPRG("GarvenzaMaedi", QStringLiteral("C"));
        SAVECNFPRG("GarvenzaVg", QString());
        SAVECNFPRG("GarvenzaPartos", QString());
        SAVECNFPRG("GarvenzaEstrellas", QString());
    }
};

TEST_F(GarvenzaHoja, TheEwesFiguresAreNumberCells)
{
    kit::ScriptedMessages msgs;
    auto f = open<TFrmCarneLstMadGarvenza>();
    f->oDesde->setText(QString::fromStdString(hace(1000)));
    f->oOrden->setCurrentIndex(0);
    // Worked figures of the expected row: age 2000/365 = 5,48 years and age at first lambing
    // 1200/365 = 3,29. Three lambings of one lamb each give a mean of 1,00, and the intervals of
    // 400 and 390 days average 395.
    const QString page = pdfText(*f);
    // The page is as it always was.
    EXPECT_TRUE(page.split('\n').contains("ABAB000014 5,48 3,29 3 3 1,00 395 5 ** Maedi")) << page.toStdString();

    // One expected cell: its column letter, a type code ("n" for a number, "s" for a text), the
    // stored value and the number format.
    struct Celda {
        const char* name;
        const char* type;
        const char* value;
        const char* format;
    };
    const std::vector<Celda> xlsx{
        {"A", "s", "ABAB000014", "General"}, {"B", "n", "5.48", "#,##0.00"}, {"C", "n", "3.29", "#,##0.00"},
        {"D", "n", "3", "#,##0"},            {"E", "n", "3", "#,##0"},       {"F", "n", "1", "#,##0.00"},
        {"G", "n", "395", "#,##0"},          {"H", "n", "5", "#,##0"},       {"I", "s", "**", "General"},
        {"J", "s", "Maedi", "General"},
    };
    // Finds the ewe's row by her code in column A, then checks each expected column of that row.
    // numberType and textType translate "n" and "s" into the type names of the file being read,
    // and the format is compared only on number cells.
    auto check = [](const std::map<QString, XlsxRawCell>& cells, const std::vector<Celda>& expected,
                    const QString& numberType, const QString& textType) {
        QString row;
        for (const auto& [name, cell] : cells)
            if (name.startsWith(u'A') && cell.value == u"ABAB000014") row = name.mid(1);
        // An ASSERT inside the lambda returns only from the lambda, so the test itself goes on.
        ASSERT_FALSE(row.isEmpty()) << "no row for the ewe";
        for (const Celda& e : expected) {
            SCOPED_TRACE(e.name);
            auto it = cells.find(QString::fromLatin1(e.name) + row);
            ASSERT_TRUE(it != cells.end());
            EXPECT_EQ(it->second.type, QString::fromLatin1(e.type) == u"n" ? numberType : textType);
            EXPECT_EQ(it->second.value, QString::fromUtf8(e.value));
            if (QString::fromLatin1(e.type) == u"n") {
                EXPECT_EQ(it->second.format, QString::fromUtf8(e.format));
            }
        }
    };

    // The Excel switch is on for this one run and off again before the XML run.
    prnEntorno().lExcel = true;
    // Each run must open exactly one more file, so the count is taken before the first run and
    // compared after each one.
    const qsizetype before = ui.opened.size();
    run(*f, false);
    prnEntorno().lExcel = false;
    ASSERT_EQ(ui.opened.size(), before + 1) << ui.errors.join('\n').toStdString();
    {
        SCOPED_TRACE("xlsx");
        check(xlsxRawCells(ui.opened.back()), xlsx, QStringLiteral("n"), QStringLiteral("s"));
    }
    // A target path ending in .Xml gives the XML spreadsheet, which is checked against the same
    // cells using its own "Number" and "String" type names.
    run(*f, path("garvenza.Xml"));
    ASSERT_EQ(ui.opened.size(), before + 2);
    QFile xml(ui.opened.back());
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    SCOPED_TRACE("xml");
    check(xmlSheetCells(xml.readAll()), xlsx, QStringLiteral("Number"), QStringLiteral("String"));
}

} // namespace
