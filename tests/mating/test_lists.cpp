// The covering lists (by date, by ram, by ewe), the covering summary and the connected flocks:
// what each prints for a small set of coverings, its messages, and that the coverings' own
// index is never touched by the temporary orders they build.
#include "../reports/report_fixture.h"
#include "../common/append_record.h"

#include "mating/FrmCubConectados.h"
#include "mating/FrmCubLstCordero.h"
#include "mating/FrmCubLstFecha.h"
#include "mating/FrmCubLstOvejas.h"
#include "mating/FrmCubResumen.h"
#include "kit/Settings.h"

#include <QComboBox>
#include <QFile>

using namespace report_test;

namespace {

// Tests the covering reports by building small covering tables on disk, opening each report
// dialog, running it and comparing the text read back with the expected lines. SetUp makes the
// catalog and covering tables and puts one ram and one ewe in the register. Tests then append
// coverings with cub and ear tags with sana, and open a dialog with its date range already filled.
// The helper body cuts the rows out of the text between a subheading and a closing line. indice
// takes the index bytes before a run so they can be compared after the dialog closes, and server
// switches to server mode with its own catalog tables.
class CoveringLists : public ReportTest {
protected:
    // Makes the empty tables and registers ram ABAB900001 as M and ewe ABAB000101 as H; the ram
    // checks below find only these two, so every other code is absent from the register.
    void SetUp() override
    {
        ReportTest::SetUp();
        makeCatalogTable("Genealo.dat", "Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("Fundacio.dat", "Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("Bajas.dat", "Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        // The index is named Cubricio.Ind here and in cub, indice and the deleting work area in
        // ConnectedFlocks, so all of them reach the same file.
        makeCatalogTable("Cubricio.dat", "Cubricio.Ind", "CUB", ESTRUCTURA("CUB"));
        appendRecord("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB900001"}, {"Sexo", "M"}});
        appendRecord("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000101"}, {"Sexo", "H"}});
    }

    static void cub(const char* padre, const char* madre, const char* fecha, const char* tipo)
    {
        appendRecord("Cubricio.dat", "Cubricio.Ind", {{"Padre", padre}, {"Madre", madre}, {"Fecha", fecha}, {"Tipo", tipo}});
    }
    // Pairs an animal code with an ear tag; once lShowCrotal is set, the lists print the tag in
    // place of the code.
    static void sana(const char* codigo, const char* crotal)
    {
        appendRecord("saneadas.dat", "saneadas.ind", {{"Identific", codigo}, {"CodSana", crotal}});
    }

    // Fills the range with setText only, while the tests that check what happens on leaving a
    // field use type instead.
    template <class Form>
    std::unique_ptr<Form> dialog(const QString& desde, const QString& hasta)
    {
        auto form = open<Form>();
        form->oDesde->setText(desde);
        form->oHasta->setText(hasta);
        return form;
    }

    // The server folder with the association's registers the summary's ram lookup opens.
    void server()
    {
        // The catalog tables are made again under srv/ with a .dbf extension, on top of the local
        // ones from SetUp.
        serverMode();
        for (const char* t : {"Genealo", "Fundacio", "Bajas"}) {
            const std::string dat = std::string("srv/") + t + ".dbf", ind = std::string("srv/") + t + ".ind";
            // Fundacio is keyed AUXILIAR, as in SetUp; the other two use their own names in
            // capitals.
            const char* key = std::string(t) == "Genealo" ? "GENEALO" : std::string(t) == "Fundacio" ? "AUXILIAR" : "BAJAS";
            makeCatalogTable(dat.c_str(), ind.c_str(), key, ESTRUCTURAASOCIACION(key));
        }
    }

    // Compared byte for byte before and after a dialog, so any rewrite of the index fails the
    // test, even one that keeps the same keys; an unreadable file gives an empty array.
    QByteArray indice() const
    {
        QFile f(path("Cubricio.Ind"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Closes the dialog as its window's close button does.
    static void cierra(std::unique_ptr<reports::ReportDialog> form)
    {
        // Destroying the form and then processing events lets work queued by the close run before
        // the caller looks at the temporary folder.
        form->close();
        form.reset();
        QCoreApplication::processEvents();
    }

    static QStringList lines(const QString& text) { return text.split('\n'); }

    // The lines of the text between the subheading and the closing rule, blank lines left out.
    static QStringList body(const QString& text, const QString& subheading, const QString& closing)
    {
        // The closing check comes before the add and in is set after it, so neither the subheading
        // nor the closing line is kept. For example, the lines "Fecha Padre Madre Tipo", "",
        // "01/09/24 …" and "4 cubriciones" give just the "01/09/24 …" line; with no closing line
        // the rows run to the end of the text.
        QStringList out;
        bool in = false;
        for (const QString& l : lines(text)) {
            if (l.startsWith(closing)) break;
            if (in && !l.isEmpty()) out << l;
            if (l.startsWith(subheading)) in = true;
        }
        return out;
    }

    // A fixed today makes anything the dialogs work out from the current date the same on every
    // run.
    kit::FixedToday today{xbase::Date::fromYmd(2026, 3, 15)};
};

// --- by date

TEST_F(CoveringLists, ByDateOneLinePerCoveringInDateRamEweOrder)
{
    // Four of these six fall in the range. The expected order puts 01/09 first, then on 10/09 ram
    // 900001 before 900002, and that ram's ewe 0101 before 0103.
    cub("ABAB900002", "ABAB000102", "10/09/24", "I");
    cub("ABAB900001", "ABAB000103", "10/09/24", "M");
    cub("ABAB900001", "ABAB000101", "10/09/24", "C");
    cub("ABAB900001", "ABAB000101", "01/09/24", "M");
    cub("ABAB900001", "ABAB000104", "20/09/24", "M");   // after the range
    cub("ABAB900001", "ABAB000105", "31/08/24", "M");   // before it
    kit::ScriptedMessages msgs;
    auto form = dialog<TFrmCubLstFecha>("01/09/24", "15/09/24");
    const QString text = pdfText(*form);
    // Stops at the "4 cubriciones" line, so that count is checked along with the rows.
    EXPECT_EQ(body(text, "Fecha Padre Madre Tipo", "4 cubriciones"),
              (QStringList{"01/09/24 ABAB900001 ABAB000101 Monta natural", "10/09/24 ABAB900001 ABAB000101 Cervical",
                           "10/09/24 ABAB900001 ABAB000103 Monta natural", "10/09/24 ABAB900002 ABAB000102 Intrauterina"}))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Cubriciones por fecha"));
    EXPECT_TRUE(text.contains("Desde la fecha 01/09/24 hasta 15/09/24"));
    EXPECT_EQ(msgs.texts("AVISO"), QStringList{"Ordenando datos"});
    // The temporary order went with the run.
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    // After the run the dialog's covering table is on the PADRE order.
    EXPECT_EQ(form->oDbfCub->orderName().toUpper(), "PADRE");

    // An open start lists from the first dated covering; an empty range says so and shows nothing.
    cub("ABAB900001", "ABAB000106", "", "M");
    form->oDesde->setText("");
    EXPECT_TRUE(pdfText(*form).contains("5 cubriciones")) << "none without a date";
    form->oDesde->setText("01/01/25");
    form->oHasta->setText("31/12/25");
    // A range with no coverings gives no output and exactly one error, since ui.errors holds
    // nothing else.
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No se encontraron cubriciones en las fechas indicadas"});
    cierra(std::move(form));
    EXPECT_TRUE(tempFiles().isEmpty());
}

// Whatever order a dialog builds for itself, the coverings' index file stays as it was and
// nothing is left in the temporary folder once the dialog has closed.
TEST_F(CoveringLists, EveryDialogLeavesTheIndexAsItWas)
{
    // The saved minimum of 1 lets the connected-flocks dialog find flocks. Both coverings fall
    // inside the 01/01/24–31/12/25 range each dialog is given below.
    server();
    SAVECNFPRG("InfEstMinisterioMinInsemina", "1");
    cub("ABAB900001", "ABAB000101", "10/09/24", "I");
    cub("ABAB900002", "CDCD000101", "10/10/25", "M");
    const QByteArray before = indice();
    kit::ScriptedMessages msgs;
    // Dialogs that have an oTipo box are run once for each entry in it, and the others once. Each
    // is then closed, and the index and the temporary folder are checked after every dialog, not
    // just at the end.
    const auto check = [&](std::unique_ptr<reports::ReportDialog> form, const char* what) {
        SCOPED_TRACE(what);
        form->oDesde->setText("01/01/24");
        form->oHasta->setText("31/12/25");
        if (auto* tipo = form->findChild<QComboBox*>("oTipo"))
            for (int i = 0; i < tipo->count(); ++i) {
                tipo->setCurrentIndex(i);
                EXPECT_FALSE(pdfText(*form).isEmpty()) << tipo->currentText().toStdString();
            }
        else
            EXPECT_FALSE(pdfText(*form).isEmpty());
        cierra(std::move(form));
        EXPECT_EQ(indice(), before);
        EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    };
    check(open<TFrmCubLstFecha>(), "by date");
    check(open<TFrmCubLstCordero>(), "by ram");
    check(open<TFrmCubLstOvejas>(), "by ewe");
    check(open<TFrmCubResumen>(), "summary");
    check(open<TFrmCubConectados>(), "connected flocks");
    // Every run of every dialog found coverings, so no error was raised at any point.
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();
}

TEST_F(CoveringLists, ByDateEarTagsInPlaceOfCodes)
{
    // Ram 900001 and ewe 0101 get tags and ewe 0102 has none, so the second line mixes a tag and a
    // code.
    kit::AppData().set("lShowCrotal", true);
    sana("ABAB900001", "ES0000000001");
    sana("ABAB000101", "ES0000000101");
    cub("ABAB900001", "ABAB000101", "10/09/24", "M");
    cub("ABAB900001", "ABAB000102", "11/09/24", "M");
    kit::ScriptedMessages msgs;
    auto form = dialog<TFrmCubLstFecha>("01/09/24", "15/09/24");
    const QStringList text = lines(pdfText(*form));
    EXPECT_EQ(lineWith(text, "10/09/24"), "10/09/24 ES0000000001 ES0000000101 Monta natural");
    EXPECT_EQ(lineWith(text, "11/09/24"), "11/09/24 ES0000000001 ABAB000102 Monta natural") << "no tag: the code";
}

// --- by ram

TEST_F(CoveringLists, ByRamEachEweOnceSixToALine)
{
    // Ewe 0101 three times by ram 1 in the range, once outside it.
    for (const char* fecha : {"01/09/24", "15/09/24", "29/09/24", "01/01/24"}) cub("ABAB900001", "ABAB000101", fecha, "M");
    // Seven ewes for one ram fill a line of six and carry the seventh onto a line of its own.
    for (int i = 1; i <= 7; ++i) cub("ABAB900002", qPrintable(QString("ABAB00020%1").arg(i)), "10/09/24", "M");
    // Sorts before the 9 rams, which lets the code-order check below see a ram that is neither
    // first by entry nor by date.
    cub("ABAB800001", "ABAB000301", "10/09/24", "I");
    cub("ABAB900003", "ABAB000401", "10/12/24", "I");   // only outside the dates: no block
    kit::ScriptedMessages msgs;
    auto form = dialog<TFrmCubLstCordero>("01/09/24", "30/09/24");
    const QString text = pdfText(*form);
    const QStringList l = lines(text);
    EXPECT_EQ(lineWith(l, "ABAB900001"), "Cordero: ABAB900001 1 oveja cubierta") << text.toStdString();
    // Three coverings of one ewe by one ram inside the range still print her once, and the fourth,
    // outside it, adds nothing.
    EXPECT_EQ(text.count("ABAB000101"), 1);
    EXPECT_EQ(lineWith(l, "ABAB900002"), "Cordero: ABAB900002 7 ovejas cubiertas");
    EXPECT_EQ(lineWith(l, "ABAB000201"), "ABAB000201 ABAB000202 ABAB000203 ABAB000204 ABAB000205 ABAB000206");
    EXPECT_EQ(lineWith(l, "ABAB000207"), "ABAB000207");
    EXPECT_TRUE(text.contains("Cordero: ABAB800001 1 oveja cubierta"));
    EXPECT_FALSE(text.contains("ABAB900003"));
    // Rams in code order; the ram in bold.
    EXPECT_LT(text.indexOf("ABAB800001"), text.indexOf("ABAB900001"));
    EXPECT_LT(text.indexOf("ABAB900001"), text.indexOf("ABAB900002"));
    // Reads the first page of the latest preview to check the font of the printed text.
    const auto ram = findText(*ui.previews.back(), 0, "ABAB900001");
    ASSERT_TRUE(ram);
    EXPECT_TRUE(ram->font.bold());
    EXPECT_FALSE(findText(*ui.previews.back(), 0, "ABAB000101")->font.bold());

    // A part of a code: the rams that begin with it.
    form->oMacho->setText("ABAB9");
    const QString nine = pdfText(*form);
    EXPECT_TRUE(nine.contains("ABAB900001") && nine.contains("ABAB900002"));
    EXPECT_FALSE(nine.contains("ABAB800001"));
    form->oMacho->setText("ABAB7");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No se encontraron cubriciones en las fechas indicadas"});
}

TEST_F(CoveringLists, ByRamEweColumnsWidenForEarTags)
{
    cub("ABAB900001", "ABAB000101", "10/09/24", "M");
    cub("ABAB900001", "ABAB000102", "10/09/24", "M");
    kit::ScriptedMessages msgs;
    // Each call opens a new dialog and measures the horizontal step between two ewes on the same
    // line. It returns 0 when either is missing, which the greater-than check then rejects.
    auto step = [&] {
        auto form = dialog<TFrmCubLstCordero>("01/09/24", "30/09/24");
        pdfText(*form);
        const auto a = findText(*ui.previews.back(), 0, "ABAB000101"), b = findText(*ui.previews.back(), 0, "ABAB000102");
        return a && b ? b->rect.left() - a->rect.left() : 0.0;
    };
    const double codes = step();
    kit::AppData().set("lShowCrotal", true);
    const double tags = step();   // no tags on file: the codes again, in the wider columns
    EXPECT_GT(codes, 0);
    // A step 20 units larger, read by the message as two millimetres, even though no tag exists
    // and the same codes are printed.
    EXPECT_NEAR(tags - codes, 20, 0.5) << "two millimetres wider";
}

TEST_F(CoveringLists, ByRamTheSameInBothSpreadsheets)
{
    cub("ABAB900001", "ABAB000101", "10/09/24", "M");
    for (int i = 1; i <= 7; ++i) cub("ABAB900002", qPrintable(QString("ABAB00020%1").arg(i)), "10/09/24", "M");
    kit::ScriptedMessages msgs;
    auto form = dialog<TFrmCubLstCordero>("01/09/24", "30/09/24");
    // One row list for each of the two spreadsheet outputs, with cells separated by commas.
    const std::vector<QStringList> sheets = sheetRows(*form);
    ASSERT_EQ(sheets.size(), 2u);
    // The cells of the row that holds the text, trimmed, without the empty ones at its end.
    const auto cells = [](const QStringList& sheet, const QString& text) {
        QStringList out;
        // Trailing empty cells are dropped so that a short last line of ewes compares as one cell.
        for (const QString& c : lineWith(sheet, text).split(',')) out << c.trimmed();
        while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
        return out;
    };
    for (const QStringList& sheet : sheets) {
        SCOPED_TRACE(sheet.join('\n').toStdString());
        EXPECT_EQ(cells(sheet, "ABAB900002"), (QStringList{"Cordero:", "ABAB900002", "7 ovejas cubiertas"}));
        EXPECT_EQ(cells(sheet, "ABAB000201"),
                  (QStringList{"ABAB000201", "ABAB000202", "ABAB000203", "ABAB000204", "ABAB000205", "ABAB000206"}));
        EXPECT_EQ(cells(sheet, "ABAB000207"), QStringList{"ABAB000207"});
    }
    // The spreadsheet file puts a whole row between a ram and his ewes; the workbook none.
    const auto gap = [](const QStringList& sheet) {
        // The index difference between the ram's row and the row of his first ewe: 1 means
        // adjacent rows, and 2 means one row between them.
        return sheet.indexOf(lineWith(sheet, "ABAB000101")) - sheet.indexOf(lineWith(sheet, "ABAB900001"));
    };
    EXPECT_EQ(gap(sheets[0]), 1);
    EXPECT_EQ(gap(sheets[1]), 2);
}

TEST_F(CoveringLists, ByRamTheRamTypedIsCompletedAndChecked)
{
    kit::ScriptedMessages msgs;
    auto form = dialog<TFrmCubLstCordero>("01/09/24", "30/09/24");
    struct Case {
        const char* typed;
        const char* code;
        QStringList warnings;
    } cases[] = {
        {"ABAB900001", "ABAB900001", {}},
        {"ABAB000101", "ABAB000101", {"La oveja indicada figura como Hembra"}},
        {"ABAB900009", "ABAB900009", {"El macho indicado no figura en los datos de esta ganadería"}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clearing the records keeps each case's messages apart from those of the case before.
        msgs.clearRecords();
        for (const QString& w : c.warnings) msgs.expectError(w);
        type(form->oMacho, c.typed);
        // Typing into oDesde takes the focus out of oMacho, which makes its check run. Focus
        // landing on oDesde afterwards shows the warning did not hold it back.
        type(form->oDesde, form->oDesde->text());
        EXPECT_EQ(form->oMacho->text(), c.code);
        EXPECT_EQ(msgs.texts("ERROR"), c.warnings);
        EXPECT_EQ(QApplication::focusWidget(), form->oDesde) << "a warning only";
    }
}

// --- by ewe

TEST_F(CoveringLists, ByEweSummaryAndDetailed)
{
    cub("ABAB900001", "ABAB000101", "01/09/24", "M");
    cub("ABAB900002", "ABAB000101", "20/09/24", "I");
    cub("ABAB900001", "ABAB000102", "05/09/24", "C");
    cub("ABAB900001", "ABAB000103", "05/12/24", "M");   // outside the dates
    kit::ScriptedMessages msgs;
    auto form = dialog<TFrmCubLstOvejas>("01/09/24", "30/09/24");
    // The dialog opens on the summary form.
    EXPECT_EQ(form->oTipo->currentText(), "Resumido");
    const QString resumen = pdfText(*form);
    EXPECT_TRUE(resumen.contains("Cubriciones por oveja"));
    // The two ewes covered in the range share one line; ewe 0103 is left out because her covering
    // falls outside the dates.
    EXPECT_EQ(lineWith(lines(resumen), "ABAB000101"), "ABAB000101 ABAB000102");
    EXPECT_TRUE(resumen.contains("Total 2 ovejas."));

    form->oTipo->setFocus();
    // With the combo box focused, the initial letter chooses the entry.
    key(Qt::Key_D);
    ASSERT_EQ(form->oTipo->currentText(), "Detallado");
    const QString detalle = pdfText(*form);
    // Rows are grouped by ewe and then by date, so ewe 0101's 20/09 covering comes before ewe
    // 0102's 05/09 one.
    EXPECT_EQ(body(detalle, "Fecha Cordero Oveja Tipo", "3 ovejas"),
              (QStringList{"01/09/24 ABAB900001 ABAB000101 Monta natural", "20/09/24 ABAB900002 ABAB000101 Intrauterina",
                           "05/09/24 ABAB900001 ABAB000102 Cervical"}))
        << detalle.toStdString();
    form->oTipo->setFocus();
    key(Qt::Key_R);
    EXPECT_EQ(form->oTipo->currentText(), "Resumido");

    form->oDesde->setText("01/01/25");
    form->oHasta->setText("");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No se encontraron cubriciones en las fechas indicadas"});
}

// --- summary

class CoveringSummary : public CoveringLists {
protected:
    // Six coverings within the range, on two dates and across the flocks printed as AB, CD and EF.
    // The seventh, in December, lies outside every range used here.
    void SetUp() override
    {
        CoveringLists::SetUp();
        cub("ABAB900001", "ABAB000101", "10/09/24", "M");
        cub("ABAB900002", "ABAB000102", "10/09/24", "I");
        cub("ABAB900002", "ABAB000103", "10/09/24", "C");
        cub("CDCD900001", "CDCD000101", "10/09/24", "I");
        cub("ABAB900001", "ABAB000104", "12/09/24", "M");
        cub("EFEF900001", "EFEF000101", "12/09/24", "I");
        cub("ABAB900001", "ABAB000105", "12/12/24", "M");   // outside the dates
    }
    // Index 0 gives the by-date report and 1 the by-flock one, as the cases below expect.
    static void tipo(TFrmCubResumen& form, int index) { form.oTipo->setCurrentIndex(index); }
};

TEST_F(CoveringSummary, NormalCountsPerDateAndFlock)
{
    const QByteArray before = indice();
    kit::ScriptedMessages msgs;
    auto form = dialog<TFrmCubResumen>("01/09/24", "30/09/24");
    EXPECT_EQ(form->oMacho, nullptr) << "only the dates outside the server editions";
    const QString text = pdfText(*form);
    EXPECT_TRUE(text.contains("Resumen de cubriciones"));
    EXPECT_TRUE(text.contains("GRANJA DE AB"));
    // Empty cells leave nothing in the text, so "CD 1 1 1" is one ram, one insemination and one
    // ewe. The 10/09 AB row holds two rams, one of each type and three ewes.
    EXPECT_EQ(body(text, "Fecha Gan. Machos M.Natural Cervical Intraut. Ovejas", "TOTAL"),
              (QStringList{"10/09/24 AB 2 1 1 1 3", "CD 1 1 1", "12/09/24 AB 1 1 1", "EF 1 1 1"}))
        << text.toStdString();
    // The last four totals are 2 natural, 1 cervical, 3 intrauterine and 6 ewes, counted over the
    // six coverings in range.
    EXPECT_EQ(lineWith(lines(text), "TOTAL"), "TOTAL 4 5 2 1 3 6");
    EXPECT_EQ(msgs.texts("AVISO"), QStringList{"Ordenando datos"});

    // Another run in the same dialog builds no tag; closing it drops them all.
    msgs.clearRecords();
    EXPECT_FALSE(pdfText(*form).isEmpty());
    EXPECT_TRUE(msgs.texts("AVISO").isEmpty());
    EXPECT_FALSE(tempFiles().isEmpty()) << "the tag stays while the dialog is open";
    cierra(std::move(form));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_EQ(indice(), before);

    // A new dialog on an empty range gives no text and the same single error.
    form = dialog<TFrmCubResumen>("01/01/25", "");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No se encontraron cubriciones en las fechas indicadas"});
}

TEST_F(CoveringSummary, ServerFiltersAndTheFlockReport)
{
    server();
    const QByteArray before = indice();
    kit::ScriptedMessages msgs;
    auto form = dialog<TFrmCubResumen>("01/09/24", "30/09/24");
    ASSERT_NE(form->oMacho, nullptr);
    // Server mode adds the ram and province fields that the cases below fill.
    ASSERT_TRUE(form->oProv->isVisible());
    EXPECT_TRUE(pdfText(*form).contains("Zolta"));

    struct Case {
        const char* what;
        const char* ganaderia;
        const char* provincia;
        const char* macho;
        int tipo;
        const char* subheading;
        QStringList rows;
        const char* total;
    } cases[] = {
        {"a ram: no rams column", "", "", "ABAB900002", 0, "Fecha Gan. M.Natural Cervical Intraut. Ovejas",
         {"10/09/24 AB 1 1 2"}, "TOTAL 1 1 1 2"},
        {"by flock, every flock", "", "", "", 1, "Gan. Machos M.Natural Cervical Intraut. Ovejas",
         {"AB 2 2 1 1 4", "CD 1 1 1", "EF 1 1 1"}, "3 4 2 1 3 6"},
        {"by flock, one flock", "CD", "", "", 1, "Gan. Machos", {"CD 1 1 1"}, "1 1 1 1"},
        {"by flock with a ram", "", "", "ABAB900001", 1, "Gan. M.Natural", {"AB 2 2"}, "1 2 2"},
        {"province of an open flock", "", "24", "", 0, "Fecha Gan. Machos", {"10/09/24 CD 1 1 1"}, "TOTAL 1 1 1 1"},
        {"a closed flock: its last record's province", "", "09", "", 0, "Fecha Gan. Machos",
         {"12/09/24 EF 1 1 1"}, "TOTAL 1 1 1 1"},
        {"a closed flock's former province", "", "05", "", 1, "", {}, ""},
        {"by flock, a province", "", "09", "", 1, "Gan. Machos", {"EF 1 1 1"}, "1 1 1 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->oGanaderia->setText(c.ganaderia);
        form->oProv->setText(c.provincia);
        form->oMacho->setText(c.macho);
        tipo(*form, c.tipo);
        ui.errors.clear();
        const QString text = pdfText(*form);
        // A case with no rows expects no output and the no-coverings error instead.
        if (c.rows.isEmpty()) {
            EXPECT_TRUE(text.isEmpty());
            EXPECT_EQ(ui.errors, QStringList{"No se encontraron cubriciones en las fechas indicadas"});
            continue;
        }
        const QString sub = lineWith(lines(text), "Gan.");
        EXPECT_TRUE(sub.startsWith(c.subheading)) << sub.toStdString();
        // Takes the first word of the total as the closing line for the by-flock form: "3 4 2 1 3
        // 6" gives "3 ", so the rows stop at the total line. The by-date form stops at TOTAL
        // instead.
        const QString closing = QString(c.total).section(' ', 0, 0);
        EXPECT_EQ(body(text, sub, c.tipo == 0 ? "TOTAL" : closing + " "), c.rows) << text.toStdString();
        // The total must appear as a whole line exactly once; escaping keeps the dots and spaces
        // literal.
        EXPECT_EQ(lines(text).filter(QRegularExpression("^" + QRegularExpression::escape(c.total) + "$")).size(), 1)
            << text.toStdString();
        // The ram line appears in the header only when a ram is given.
        EXPECT_EQ(text.contains("Sólo del macho: " + QString(c.macho)), *c.macho != 0);
    }
    // The flock named on the company line.
    form->oGanaderia->setText("CD");
    form->oProv->setText("");
    form->oMacho->setText("");
    EXPECT_TRUE(pdfText(*form).contains("CARLOS DIAZ"));
    cierra(std::move(form));
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
    EXPECT_EQ(indice(), before);
}

// --- connected flocks

class ConnectedFlocks : public CoveringLists {
protected:
    void SetUp() override
    {
        CoveringLists::SetUp();
        server();
        // Gives ewes ABAB000100, ABAB000101 and ABAB000102, three inseminations by flock AB in
        // 2024.
        for (int i = 0; i < 3; ++i) cub("ABAB900001", qPrintable(QString("ABAB00010%1").arg(i)), "10/03/24", "I");
        cub("ABAB900001", "ABAB000201", "10/03/25", "C");
        cub("ABAB900001", "ABAB000202", "10/03/25", "M");   // natural: not counted
        cub("CDCD900001", "CDCD000101", "10/03/23", "I");
        cub("CDCD900001", "CDCD000102", "10/03/25", "I");
        cub("EFEF900001", "EFEF000101", "10/03/22", "I");   // before every range below
        // A deleted insemination counts nowhere.
        cub("ABAB900001", "ABAB000199", "10/03/24", "I");
        // Deletes the record just appended by going to the last record number. It locks the record
        // before deleting and commits before unlocking.
        auto area = xbase::WorkArea::open("Cubricio.dat", {true, false, ""});
        area->openIndex("Cubricio.Ind");
        ASSERT_TRUE(area->goTo(area->recCount()));
        ASSERT_TRUE(area->lockRecord());
        area->deleteRecord();
        area->commit();
        area->unlockAll();
        // A minimum of 1 lets every flock with at least one counted covering appear.
        SAVECNFPRG("InfEstMinisterioMinInsemina", "1");
    }
};

TEST_F(ConnectedFlocks, CountsPerFlockInTheTwoColumns)
{
    const QByteArray before = indice();
    kit::ScriptedMessages msgs;
    auto form = open<TFrmCubConectados>();
    EXPECT_EQ(form->oDesde->text(), "01/01/24");
    EXPECT_EQ(form->oHasta->text(), "31/12/25");
    EXPECT_EQ(form->oMinimo->text(), "1");
    struct Case {
        const char* desde;
        const char* hasta;
        const char* minimo;
        const char* subheading;
        QStringList rows;
        int flocks;
    } cases[] = {
        {"01/01/24", "31/12/25", "1", "Ganadería 2024 2025 Total", {"AB 3 1 4", "CD 0 1 1"}, 2},
        {"01/01/23", "31/12/25", "1", "Ganadería 2023 Otros Total", {"AB 0 4 4", "CD 1 1 2"}, 2},
        {"01/01/24", "31/12/25", "2", "Ganadería 2024 2025 Total", {"AB 3 1 4"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desde);
        type(form->oDesde, c.desde);
        type(form->oHasta, c.hasta);
        type(form->oMinimo, c.minimo);
        const QString text = pdfText(*form);
        EXPECT_TRUE(text.contains("Cubriciones rebaños conectados"));
        EXPECT_TRUE(text.contains("Zolta"));
        const QString closing = "Total de ganaderías con cubriciones " + QString::number(c.flocks);
        EXPECT_EQ(body(text, c.subheading, closing), c.rows) << text.toStdString();
        EXPECT_FALSE(lineWith(lines(text), closing).isEmpty());
    }
    // No flock reaches 5, so the run stops with the no-flocks error.
    form->oMinimo->setText("5");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay ganaderías que cumplan la selección"});

    // One flock: its ewes only, its name on the company line.
    form->oMinimo->setText("1");
    // Only CD's 2025 covering is counted, and the count line reads 1.
    form->oGanaderia->setText("CD");
    const QString cd = pdfText(*form);
    EXPECT_EQ(body(cd, "Ganadería", "Total de ganaderías con cubriciones 1"), QStringList{"CD 0 1 1"}) << cd.toStdString();
    EXPECT_TRUE(cd.contains("CARLOS DIAZ"));
    cierra(std::move(form));
    EXPECT_EQ(indice(), before);
    EXPECT_TRUE(tempFiles().isEmpty());
}

TEST_F(ConnectedFlocks, ANewStartTakesTheEndToTheNextYear)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmCubConectados>();
    // Leaving a new start sets the end to 31/12 of the following year, so 15/06/22 gives 31/12/23.
    // Typing the minimum is what moves the focus out of the start field.
    type(form->oDesde, "15/06/22");
    type(form->oMinimo, "1");
    EXPECT_EQ(form->oHasta->text(), "31/12/23");
    // Leaving the start unchanged keeps an end typed.
    type(form->oHasta, "30/06/24");
    type(form->oDesde, "15/06/22");
    type(form->oMinimo, "1");
    EXPECT_EQ(form->oHasta->text(), "30/06/24");
    msgs.expectError("Fecha incorrecta");
    // An impossible date raises one error and keeps the focus in the start field.
    type(form->oDesde, "31/02/24");
    type(form->oMinimo, "1");
    EXPECT_EQ(msgs.texts("ERROR"), QStringList{"Fecha incorrecta"});
    EXPECT_EQ(QApplication::focusWidget(), form->oDesde);
}

TEST_F(ConnectedFlocks, TheMinimumIsSavedAndZeroReadsAs160)
{
    kit::ScriptedMessages msgs;
    {
        auto form = open<TFrmCubConectados>();
        // A minimum of 0 lets every flock through and is saved as "0". When the dialog is opened
        // again, that 0 reads as 160, which no flock reaches here, so the run is empty.
        form->oMinimo->setText("0");
        EXPECT_FALSE(pdfText(*form).isEmpty()) << "every flock met";
        EXPECT_EQ(LOADCNFPRG("InfEstMinisterioMinInsemina"), "0");
    }
    auto form = open<TFrmCubConectados>();
    EXPECT_EQ(form->oMinimo->text(), "160");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    // The minimum is saved without the thousands dot, as "1000".
    form->oMinimo->setText("1.000");
    pdfText(*form);
    EXPECT_EQ(LOADCNFPRG("InfEstMinisterioMinInsemina"), "1000");
}

TEST_F(ConnectedFlocks, ACancelledWalkGivesNoOutput)
{
    kit::ScriptedMessages msgs;
    // Cancelling at the second progress step gives no output and raises no error.
    msgs.expectProgress("PROCESANDO", "Obteniendo rebaños conectados").cancelAt(2);
    auto form = open<TFrmCubConectados>();
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_TRUE(ui.errors.isEmpty());
}

} // namespace
