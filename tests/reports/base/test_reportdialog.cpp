// The report dialog as every report has it, seen through the live-lamb list: the checks of its
// criteria, the header lines, the company line, the launcher, and the temporary files of a run.
#include "../report_fixture.h"

#include "common/FechaCtrl.h"
#include "reports/reproduction/FrmLstNacVivos.h"
#include "reports/reproduction/Launchers.h"
#include "shell/Launchers.h"

#include <QComboBox>
#include <QLabel>

#include <tuple>

using namespace report_test;

namespace {

// Fixture shared by every test below: SetUp adds five births to the tables ReportTest prepares,
// and the member `today` pins the current date to 15 March 2024 while the test runs. Because
// `today` is a member, it is constructed before SetUp runs.
class ReportDialogTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Five lambings: three in March 2024, one in January and one (000500) with no date. Two of
        // them share mother ABAB000101. A lower date of 01/03/24 keeps 000300, 000100 and 000200.
        // With both ends at 01/03/24, only 000300, a female, is left.
        births({{"01/03/24", "000300", "H", "ABAB000101"},
                {"10/03/24", "000100", "M", "ABAB000102"},
                {"15/03/24", "000200", "H", "ABAB000101"},
                {"20/01/24", "000400", "M", "ABAB000103"},
                {"", "000500", "H", "ABAB000102"}});
    }
    kit::FixedToday today{xbase::Date::fromYmd(2024, 3, 15)};
};

// Covers each way the focus can leave the upper date. Only going forward (Tab) checks the range;
// going back with Shift-Tab or moving to Cancelar lets an inverted range pass silently.
TEST_F(ReportDialogTest, CriteriaChecks)
{
    struct Case {
        const char* what;
        const char* desde;
        const char* hasta;
        std::function<void(TFrmLstNacVivos&)> leave;   // how the focus leaves the upper date
        QString error;
        const char* focus;                            // where the focus ends
    } cases[] = {
        {"Tab with the upper date below the lower", "01/03/24", "01/02/24", [](auto&) { key(Qt::Key_Tab); },
         "La fecha final no puede ser anterior a la inicial", "oHasta"},
        {"Shift-Tab back to the lower date", "01/03/24", "01/02/24", [](auto&) { key(Qt::Key_Backtab); }, "", "oDesde"},
        {"to Cancelar", "01/03/24", "01/02/24", [](auto& f) { f.oCancelar->setFocus(Qt::MouseFocusReason); }, "", "oCancelar"},
        {"an impossible upper date", "01/03/24", "31/02/24", [](auto&) { key(Qt::Key_Tab); }, "Fecha incorrecta", "oHasta"},
        {"an empty upper date is an open end", "01/03/24", "", [](auto&) { key(Qt::Key_Tab); }, "", "oOrden"},
    };
    // Each case gets its own ScriptedMessages and its own form, so an expected error or a focus
    // left by one case cannot carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::ScriptedMessages msgs;
        // An error is expected only when the case names one. Otherwise, the check below requires
        // that no ERROR message was shown at all.
        if (!c.error.isEmpty()) msgs.expectError(c.error);
        auto form = open<TFrmLstNacVivos>();
        type(form->oDesde, QString::fromLatin1(c.desde));
        type(form->oHasta, QString::fromLatin1(c.hasta));
        c.leave(*form);
        // Asserted first because the next line dereferences the focus widget.
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
        if (c.error.isEmpty()) {
            EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
        }
    }

    // An impossible lower date keeps the focus; the calendar button of the upper date does
    // not check the range.
    kit::ScriptedMessages msgs;
    // Second part: an impossible lower date, refused on Tab, is expected to hold the focus in
    // oDesde.
    msgs.expectError("Fecha incorrecta");
    auto form = open<TFrmLstNacVivos>();
    type(form->oDesde, "31/02/24");
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->oDesde);
    // setText puts the values in place without moving the focus, so no exit check runs on these
    // two edits.
    form->oDesde->setText("01/03/24");
    form->oHasta->setText("01/02/24");
    QAbstractButton* calendar = dateFieldButton(form->oHasta);
    ASSERT_TRUE(calendar);
    // Moving from the upper date to its own calendar button is listed as a skip. HastaExit then
    // accepts 01/02/24 after 01/03/24, so opening the calendar is never blocked by the range.
    EXPECT_TRUE(form->checks().skips(form->oHasta, calendar));
    EXPECT_TRUE(form->HastaExit(calendar));
}

// Enter in a date field runs the report at once, the focus staying in the field: its checks
// run all the same, and a refused date computes nothing.
TEST_F(ReportDialogTest, EnterInADateFieldChecksItFirst)
{
    // Enter is pressed with the focus in one date field. The report must not run, and the focus
    // ends where the error belongs. In the last case Enter is pressed in the lower date, yet the
    // inverted-range error leaves the focus in oHasta.
    struct Case {
        const char *desde, *hasta;
        bool enDesde; // Enter pressed in the lower date, else in the upper
        QString error;
        const char* focus;
    } cases[] = {
        {"01/03/24", "31/02/24", false, "Fecha incorrecta", "oHasta"},
        {"01/03/24", "01/02/24", false, "La fecha final no puede ser anterior a la inicial", "oHasta"},
        {"31/02/24", "15/03/24", true, "Fecha incorrecta", "oDesde"},
        {"20/03/24", "15/03/24", true, "La fecha final no puede ser anterior a la inicial", "oHasta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desde) + " - " + c.hasta);
        kit::ScriptedMessages msgs;
        msgs.expectError(c.error);
        auto form = open<TFrmLstNacVivos>();
        // Upper date typed first, then the lower one. When Enter belongs to the upper date it is
        // typed again, so the focus is in the field where Enter is pressed.
        type(form->oHasta, QString::fromLatin1(c.hasta));
        type(form->oDesde, QString::fromLatin1(c.desde));
        if (!c.enDesde) type(form->oHasta, QString::fromLatin1(c.hasta));
        // Preview count taken before Enter; equality afterwards shows no report was computed.
        const size_t before = ui.previews.size();
        key(Qt::Key_Return);
        // Reactivating the form and processing events lets the queued focus changes and message
        // dialogs finish before the focus is read.
        QApplication::setActiveWindow(form.get());
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.previews.size(), before) << "a report was computed";
        EXPECT_EQ(msgs.texts("ERROR"), QStringList{c.error});
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
    }
}

// A run that fails on the way (here a lambing table of an older structure, without the comment
// the list prints) reaches the error dialog; the report dialog comes back all the same.
TEST_F(ReportDialogTest, ARunThatFailsShowsTheDialogAgain)
{
    // Replaces the lambing table with one built from the PARTO structure minus its Comentario
    // field (name compared case-insensitively). The list later reads that field and fails.
    QFile::remove(path("nacimien.dat"));
    QFile::remove(path("nacimien.ind"));
    std::vector<CampoDef> estructura;
    for (const CampoDef& c : ESTRUCTURA("PARTO"))
        if (QString::fromStdString(c.name).compare("Comentario", Qt::CaseInsensitive) != 0) estructura.push_back(c);
    makeCatalogTable("nacimien.dat", "nacimien.ind", "PARTO", estructura);
    {
        auto area = xbase::WorkArea::open("nacimien.dat", {true, false, ""});
        // The index is opened before append, so the new record is also entered in nacimien.ind.
        area->openIndex("nacimien.ind");
        ASSERT_TRUE(area->append());
        area->putDate("FechaParto", xbase::Date::fromYmd(2024, 3, 1));
        area->putString("NumProv", "000300");
        area->putString("Madre", "ABAB000101");
        // commit writes the record; unlockAll releases the locks before the form opens the table
        // itself.
        area->commit();
        area->unlockAll();
    }
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstNacVivos>();
    form->oDesde->setText("01/03/24");
    // Imprimir(false) is expected to let a std::exception through. The form must still be visible
    // afterwards.
    EXPECT_THROW(form->Imprimir(false), std::exception);
    EXPECT_TRUE(form->isVisible());
}

// Hiding the flock band outside the server modes moves the panel up; each date field keeps its
// calendar button beside it.
TEST_F(ReportDialogTest, DateButtonsStayBesideTheirFields)
{
    // Farm mode runs first: serverMode is switched on inside the loop and never switched back, so
    // the order of the two values matters.
    for (bool server : {false, true}) {
        SCOPED_TRACE(server ? "server" : "farm");
        if (server) serverMode();
        kit::ScriptedMessages msgs;
        auto form = open<TFrmLstNacVivos>();
        EXPECT_EQ(form->oGanaderia->isVisible(), server);
        for (QLineEdit* edit : {form->oDesde, form->oHasta}) {
            QAbstractButton* button = dateFieldButton(edit);
            ASSERT_TRUE(button);
            // Each calendar button is centred within 2 pixels of its field's vertical centre and
            // starts at or past the field's right edge.
            EXPECT_LE(std::abs(button->geometry().center().y() - edit->geometry().center().y()), 2);
            EXPECT_GE(button->x(), edit->geometry().right());
        }
        EXPECT_TRUE(form->rect().contains(form->oBevel1->geometry()));
    }
}

// Server mode shows the flock band. These checks cover its layout, the checks on its code, the
// company line of the printout and the three server buttons.
TEST_F(ReportDialogTest, FlockBandOfTheServer)
{
    serverMode();
    // A birth of a second flock, so a filter by flock can be seen to drop the first flock's lambs.
    births({{"05/03/24", "000600", "H", "CDCD000101"}});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstNacVivos>();
    ASSERT_TRUE(form->oGanaderia->isVisible());
    // The flock's name is shown beside the field and its lookup button, not under the button.
    const std::vector<QWidget*> buttons = kit::lookupButtons(form->oGanaderia);
    ASSERT_FALSE(buttons.empty());
    for (QWidget* b : buttons) {
        // The button's origin is mapped into oBevel1's coordinates, the frame in which
        // oTxtGanaderia's geometry is compared below.
        const QRect button(b->mapTo(form->oBevel1, QPoint(0, 0)), b->size());
        EXPECT_FALSE(button.intersects(form->oTxtGanaderia->geometry()))
            << button.x() << "+" << button.width() << " / " << form->oTxtGanaderia->x();
    }
    EXPECT_TRUE(form->oBevel1->rect().contains(form->oTxtGanaderia->geometry()));
    form->oDesde->setText("01/03/24");

    msgs.expectError("Código de ganadería erroneo");
    // "A" is refused as a flock code, and the name beside the field is left empty.
    type(form->oGanaderia, "A");
    key(Qt::Key_Tab);
    EXPECT_TRUE(form->oTxtGanaderia->text().isEmpty());

    // Code CD: the list keeps only lamb 000600 and counts 1 lamb, 1 female.
    type(form->oGanaderia, "CD");
    key(Qt::Key_Tab);
    EXPECT_EQ(form->oTxtGanaderia->text(), "CARLOS DIAZ");
    QString text = pdfText(*form);
    EXPECT_TRUE(text.contains("CARLOS DIAZ")) << text.toStdString();
    EXPECT_TRUE(text.contains("000600"));
    EXPECT_FALSE(text.contains("000300"));
    EXPECT_TRUE(text.contains("Total 1 corderos. 1 Hembra"));

    // Enter in the flock field runs the report without leaving it: the company line is the
    // flock typed, not the one named before.
    type(form->oGanaderia, "AB");
    // Enter in the flock field is expected to add exactly one preview and to fill in AB's name as
    // it runs.
    const size_t before = ui.previews.size();
    key(Qt::Key_Return);
    EXPECT_EQ(ui.previews.size(), before + 1);
    EXPECT_EQ(form->oTxtGanaderia->text(), "ANA GRANJA");
    type(form->oGanaderia, "CD");
    key(Qt::Key_Tab);
    // The shown name is CD's but the field now holds AB without leaving it. The printout follows
    // the code in the field, so it carries AB's name and lamb 000300.
    form->oGanaderia->setText("AB");
    text = pdfText(*form);
    EXPECT_TRUE(text.contains("ANA GRANJA")) << text.toStdString();
    EXPECT_FALSE(text.contains("CARLOS DIAZ"));
    EXPECT_TRUE(text.contains("000300"));

    // An unknown flock empties the name; the list filters on the code all the same.
    msgs.expectError("No se ha encontrado la ganadería con el código indicado");
    // An unknown code empties the name but still filters: no lamb matches ZZ, so nothing prints
    // and only the "no lambs" error is recorded.
    type(form->oGanaderia, "ZZ");
    key(Qt::Key_Tab);
    EXPECT_TRUE(form->oTxtGanaderia->text().isEmpty());
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay corderos que cumplan la selección"});

    // Without a flock the company line is the association's.
    form->oGanaderia->clear();
    text = pdfText(*form);
    EXPECT_TRUE(text.contains("Zolta")) << text.toStdString();
    EXPECT_TRUE(text.contains("000600") && text.contains("000300"));

    // The report buttons of the server: Ver, Imprimir (at once) and Excel (a spreadsheet file).
    EXPECT_EQ(form->oAceptar->text(), "&Ver");
    auto* imprimir = form->findChild<QPushButton*>("oImprimir");
    auto* excel = form->findChild<QPushButton*>("oExcel");
    ASSERT_TRUE(imprimir && excel);
    // Imprimir sends to the printer at once. Excel writes a file named after the list and opens
    // it, and that file must not be empty.
    QTest::mouseClick(imprimir, Qt::LeftButton);
    EXPECT_EQ(ui.printed.size(), 1u);
    QTest::mouseClick(excel, Qt::LeftButton);
    ASSERT_EQ(ui.opened.size(), 1);
    EXPECT_TRUE(ui.opened[0].endsWith("Listado de lechazos vivos.xlsx")) << ui.opened[0].toStdString();
    EXPECT_TRUE(QFile(ui.opened[0]).size() > 0);
}

// FiltroProvincia is called directly with a province code and a mother's identifier, so only the
// filter's own answer is checked here, without running the report.
TEST_F(ReportDialogTest, ProvinceOfTheMothersFlock)
{
    serverMode();
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstNacVivos>();
    struct Case {
        const char* prov;
        const char* madre;
        bool kept;
    } cases[] = {
        {"37", "ABAB000101", true},  {"24", "ABAB000101", false}, {"24", "CDCD000001", true},
        {"09", "EFEF000001", true},  {"05", "EFEF000001", false},  // a flock gone: its last record
        {"37", "GHGH000001", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(form->FiltroProvincia(c.prov, c.madre), c.kept) << c.prov << " " << c.madre;
}

// EnFechas bounds the list by dDesde and dHasta, both ends included; an empty date means that end
// is open. For 1–10 March: 29 February false, 1 March true, 10 March true, 11 March false.
TEST_F(ReportDialogTest, DateWindowOfAReportThatDoesNotSeek)
{
    auto form = open<TFrmLstNacVivos>();
    const xbase::Date d1 = xbase::Date::fromYmd(2024, 3, 1), d2 = xbase::Date::fromYmd(2024, 3, 10);
    struct Case {
        xbase::Date desde, hasta;
        std::vector<bool> kept;   // for the day before, the ends, and the day after
    } cases[] = {
        {d1, d2, {false, true, true, false}},
        {d1, {}, {false, true, true, true}},
        {{}, d2, {true, true, true, false}},
        {{}, {}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        // The bounds are set on the form's fields directly, bypassing the date edits and their
        // checks.
        form->dDesde = c.desde;
        form->dHasta = c.hasta;
        const std::vector<bool> kept{form->EnFechas(d1.addDays(-1)), form->EnFechas(d1), form->EnFechas(d2),
                                     form->EnFechas(d2.addDays(1))};
        EXPECT_EQ(kept, c.kept);
        // A record without a date is kept only when no date bounds the list.
        EXPECT_EQ(form->EnFechas(xbase::Date()), c.desde.empty() && c.hasta.empty());
    }
}

// AnimalExit completes a typed identifier and looks it up in the given tables, in order. "000123"
// becomes ABAB000123 and is found in the genealogy; "cd000007" becomes ABCD000007 and is found in
// the removals; "999" becomes ABAB999 and is found nowhere; an empty text stays empty.
TEST_F(ReportDialogTest, AnimalEditCompletesAndSeeksTheRegisters)
{
    makeCatalogTable("genealo.dat", "genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
    makeCatalogTable("Bajas.dat", "Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
    for (const auto& [file, index, code] : {std::tuple{"genealo.dat", "genealo.ind", "ABAB000123"},
                                           std::tuple{"Bajas.dat", "Bajas.ind", "ABCD000007"}}) {
        auto area = xbase::WorkArea::open(file, {true, false, ""});
        area->openIndex(index);
        ASSERT_TRUE(area->append());
        area->putString("Identific", code);
        area->commit();
        area->unlockAll();
    }
    auto form = open<TFrmLstNacVivos>();
    auto* genealo = form->oCdxDataSource1->openTable("oDbfGenealo", "genealo.dat", "genealo.ind", true);
    auto* bajas = form->oCdxDataSource1->openTable("oDbfBajas", "Bajas.dat", "Bajas.ind", true);
    // The test edit is parented to oBevel1, so it is deleted with the form.
    auto* edit = new QLineEdit(form->oBevel1);
    struct Case {
        const char* typed;
        const char* code;
        kit::TDbfDataSet* found;
    } cases[] = {
        {"000123", "ABAB000123", genealo}, {"cd000007", "ABCD000007", bajas},
        {"999", "ABAB999", nullptr},       {"", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->setText(c.typed);
        // With nullptr as the widget the focus goes to, the exit is always checked, so the result
        // holds a value: the table found, or nullptr when none has it.
        const auto found = form->AnimalExit(edit, nullptr, {genealo, bajas});
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, c.found);
        EXPECT_EQ(edit->text(), c.code);
    }
    // Toward the field's lookup button nothing is checked.
    auto* lookup = new QPushButton(form->oBevel1);
    kit::addLookupButton(edit, lookup);
    edit->setText("000123");
    // Toward the field's own lookup button, AnimalExit returns no value and leaves the text as
    // typed.
    EXPECT_FALSE(form->AnimalExit(edit, lookup, {genealo}).has_value());
    EXPECT_EQ(edit->text(), "000123");
}

// A report over the registers, as the later reports of the animals are.
class RegistersReport : public reports::ReportDialog {
public:
    // Order of construction: caption, CreateForm, the tables, RegistrosServidor, then EndLayout.
    // In server mode the test below shows both tables open read-only from the srv folder.
    RegistersReport() : ReportDialog(nullptr)
    {
        SetCaption("Animales");
        CreateForm(true);
        oDbfGenealo = AddTable("oDbfGenealo", "genealo.dat", "genealo.ind");
        oDbfMaedi = AddTable("oDbfMaedi", "Maedi.dat", "Maedi.ind");
        RegistrosServidor({"Maedi"});
        EndLayout();
    }
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;

protected:
    // Calcula and Listado do nothing, so only the opening of the tables is exercised.
    bool Calcula(ZtPrnSection&) override { return false; }
    void Listado(ZtPrnEngine&) override {}
};

TEST_F(ReportDialogTest, ServerRegistersOfEveryFlock)
{
    ASSERT_TRUE(QDir().mkpath("srv"));
    for (const char* folder : {"", "srv/"}) {
        // Builds the same two tables in the working folder and under srv/. In srv the genealogy
        // data file is srv/Genealo.dbf; in the working folder it is genealo.dat. Both use
        // Genealo.ind.
        makeCatalogTable((std::string(folder) + (*folder ? "Genealo.dbf" : "genealo.dat")).c_str(),
                         (std::string(folder) + "Genealo.ind").c_str(), "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable((std::string(folder) + "Maedi.dat").c_str(), (std::string(folder) + "Maedi.ind").c_str(), "MAEDI",
                         ESTRUCTURAASOCIACION("MAEDI"));
    }
    {
        // The farm form lives in its own scope, so it is gone before server mode is switched on.
        auto farm = open<RegistersReport>();
        EXPECT_FALSE(farm->oDbfGenealo->cName.contains("srv"));
    }
    serverMode();
    auto server = open<RegistersReport>();
    for (kit::TDbfDataSet* ds : {server->oDbfGenealo, server->oDbfMaedi}) {
        EXPECT_TRUE(ds->isOpen());
        // cName holds the path, and the slashes make sure srv is matched as a folder.
        EXPECT_TRUE(ds->cName.contains("/srv/")) << ds->cName.toStdString();
        EXPECT_TRUE(ds->lReadOnly);
    }
}

TEST_F(ReportDialogTest, DateLinesOfTheHeader)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstNacVivos>();
    form->oDesde->setText("01/03/24");
    // Both ends on the same day give the single-day header line, and only lamb 000300.
    form->oHasta->setText("01/03/24");
    QString text = pdfText(*form);
    EXPECT_TRUE(text.contains("De la fecha 01/03/24")) << text.toStdString();
    EXPECT_TRUE(text.contains("GRANJA DE AB"));
    EXPECT_TRUE(text.contains("Total 1 corderos. 1 Hembra"));

    form->oHasta->setText("15/03/24");
    text = pdfText(*form);
    EXPECT_TRUE(text.contains("Desde la fecha 01/03/24 hasta 15/03/24")) << text.toStdString();

    // Both open: no date line; every lamb with a date, the one without none.
    form->oDesde->clear();
    form->oHasta->clear();
    text = pdfText(*form);
    EXPECT_FALSE(text.contains("fecha")) << text.toStdString();
    for (const char* num : {"000100", "000200", "000300", "000400"}) EXPECT_TRUE(text.contains(num)) << num;
    EXPECT_FALSE(text.contains("000500"));
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
}

TEST_F(ReportDialogTest, ARunLeavesNoTemporaryFile)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstNacVivos>();
    form->oDesde->setText("01/03/24");
    form->oOrden->setCurrentIndex(1);   // by mother: through a temporary table
    // The check starts from no temporary files, so any file found afterwards comes from this run.
    ASSERT_TRUE(tempFiles().isEmpty());
    EXPECT_FALSE(pdfText(*form).isEmpty());
    EXPECT_EQ(tempFiles(), QStringList());
    EXPECT_TRUE(form->isVisible()) << "the dialog comes back for another selection";

    // Cancelled at the third lamb: nothing printed and nothing said.
    msgs.expectProgress("PROCESANDO").cancelAt(3);
    const size_t previews = ui.previews.size();
    run(*form, false);
    EXPECT_EQ(ui.previews.size(), previews);
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
    EXPECT_EQ(tempFiles(), QStringList());

    // Nothing selected.
    form->oDesde->setText("01/01/25");
    form->oHasta->clear();
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay corderos que cumplan la selección"});
    EXPECT_EQ(tempFiles(), QStringList());
}

TEST_F(ReportDialogTest, LauncherBringsTheOpenDialogUp)
{
    kit::ScriptedMessages msgs;
    // The launcher registry is emptied before registering and again at the end, so other tests do
    // not see these launchers.
    shell::clearLaunchers();
    registerReproductionLaunchers();
    for (const char* name : {"MNULSTNACVIVOS", "MNULSTRESGRAFICO", "MNULSTRESSERVERGRAFICO"})
        EXPECT_TRUE(shell::hasLauncher(name)) << name;
    ASSERT_TRUE(shell::runLauncher("MNULSTNACVIVOS"));
    // Run twice on purpose: the second run must bring the open dialog up rather than open another,
    // as the count of 1 below shows.
    ASSERT_TRUE(shell::runLauncher("MNULSTNACVIVOS"));
    QPointer<kit::TForm> form = GETFORM("TFrmLstNacVivos");
    ASSERT_TRUE(form);
    int count = 0;
    for (kit::TForm* f : kit::TForm::openForms()) count += f->isFormOf("TFrmLstNacVivos");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(form->windowTitle(), "Listado de lechazos vivos");
    form->close();
    // close schedules the form's deletion; sending deferred deletes carries it out now, and the
    // QPointer then reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    shell::clearLaunchers();
}

// A report that says at each run whether its pages go in landscape.
class ListaApaisada : public TFrmLstNacVivos {
public:
    using TFrmLstNacVivos::TFrmLstNacVivos;
    // Read by Apaisado at each run, so a test can switch the orientation between runs of the same
    // form.
    bool lHorizontal = false;

protected:
    bool Apaisado() const override { return lHorizontal; }
};

// The page size of a PDF as pdfinfo reads it, in points ("842 x 595").
QString pdfPageSize(const QString& pdf)
{
    // Runs pdfinfo, waits up to 60 seconds, and keeps the "Page size:" line. It drops the
    // 10-character label, collapses the spaces and keeps the first three words: "842 x 595 pts
    // (A4)" becomes "842 x 595". It returns an empty string when no such line is found.
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdfinfo is missing (scripts/setup installs poppler-utils)";
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (l.startsWith(QLatin1String("Page size:")))
            return l.mid(10).simplified().section(QLatin1Char(' '), 0, 2);
    return {};
}

TEST_F(ReportDialogTest, LandscapePagesForTheRunThatAsksThem)
{
    kit::ScriptedMessages msgs;
    auto form = open<ListaApaisada>();
    form->oDesde->setText("01/01/24");
    const struct {
        bool horizontal;
        const char* size;
    } cases[] = {{true, "842 x 595"}, {false, "595 x 842"}, {true, "842 x 595"}};
    for (const auto& c : cases) {
        form->lHorizontal = c.horizontal;
        const size_t before = ui.previews.size();
        run(*form, false);
        ASSERT_EQ(ui.previews.size(), before + 1);
        const QString pdf = path(QStringLiteral("apaisado.pdf"));
        // The newest preview is written to a PDF so its page size can be read back.
        ASSERT_TRUE(kit::writePdf(pdf, *ui.previews.back()));
        EXPECT_EQ(pdfPageSize(pdf), QString::fromLatin1(c.size)) << c.horizontal;
    }
    // The spreadsheet file carries the print orientation too; a portrait one says nothing of it.
    for (bool horizontal : {true, false}) {
        form->lHorizontal = horizontal;
        const QString xml = path(QStringLiteral("apaisado.xml"));
        // Removed first, so a file left by an earlier pass cannot satisfy the check.
        QFile::remove(xml);
        run(*form, xml);
        QFile f(xml);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().contains("<Layout x:Orientation=\"Landscape\"/>"), horizontal);
    }
}

// Counts the dialogs of a class that reach the screen.
class ShowSpy : public QObject {
public:
    // Filters every event of the application while the spy exists; the destructor removes the
    // filter.
    explicit ShowSpy(const char* cls) : cls_(cls) { qApp->installEventFilter(this); }
    ~ShowSpy() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Counts each Show event of an object whose class inherits cls_. Returning false lets the
        // event go on unchanged.
        if (e->type() == QEvent::Show && o->inherits(cls_)) ++shown;
        return false;
    }

private:
    // Only the pointer is kept, so the string passed in must outlive the spy; the tests pass
    // literals.
    const char* cls_;
};

TEST_F(ReportDialogTest, ReportRunAtOnce)
{
    kit::ScriptedMessages msgs;
    {
        ShowSpy spy("TFrmLstNacVivos");
        // Without a callback, EJECUTAREPORT runs the report at once: the dialog is never shown,
        // one preview is made, and after the deferred deletes no form of that class remains.
        reports::EJECUTAREPORT<TFrmLstNacVivos>(QStringLiteral("TFrmLstNacVivos"), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(spy.shown, 0);
        EXPECT_EQ(ui.previews.size(), 1u);
        EXPECT_EQ(GETFORM("TFrmLstNacVivos"), nullptr);
        EXPECT_TRUE(findText(*ui.previews.back(), 0, QStringLiteral("000200")));
    }
    {
        ShowSpy spy("TFrmLstNacVivos");
        bool asked = false;
        // A callback returning true makes EJECUTAREPORT show the dialog instead of running it. The
        // preview count stays at the 1 from the first block.
        reports::EJECUTAREPORT<TFrmLstNacVivos>(QStringLiteral("TFrmLstNacVivos"), nullptr, [&] {
            asked = true;
            return true;
        });
        EXPECT_TRUE(asked);
        EXPECT_EQ(spy.shown, 1);
        EXPECT_EQ(ui.previews.size(), 1u);   // nothing run: the user gives the criteria
        QPointer<kit::TForm> form = GETFORM("TFrmLstNacVivos");
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isVisible());
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
