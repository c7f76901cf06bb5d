// What every consistency test shares beyond its rule: the temporary tags built once per open
// form and erased with it, Cancel on the progress window, the date field's refusals, the
// tests that close after running, the remembered day limit, and the server editions.
#include "checks_fixture.h"

#include "kit/Settings.h"
#include "kit/TitleBar.h"

#include <QComboBox>
#include <QLabel>

using namespace checks_test;
using report_test::lineWith;

namespace {

// Adds nothing to ChecksTest; it only gives these tests their own suite name.
class Runs : public ChecksTest {};

TEST_F(Runs, TemporaryTagsAreBuiltOnceAndErasedWhenTheFormCloses)
{
    kit::ScriptedMessages msgs;
    // Each tuple holds a launcher, the form class it must open, and the notice shown while the
    // tags are built; that notice is counted below to prove the build happens once.
    for (const auto& [launcher, className, aviso] :
         {std::tuple{"MNULSTNACTEST", "TFrmLstNacTest", "Creando índices temporales"},
          std::tuple{"MNUCUBTESTNOINSCRITAS", "TFrmCubTestNoInscritas", "Creando índices auxiliares"},
          std::tuple{"MNULSTTESTANIMALESVENDIDOS", "TFrmLstTestAnimalesVendidos", "Ordenando..."}}) {
        SCOPED_TRACE(launcher);
        // Snapshot taken before the form exists, so the last check can show that everything the
        // form built was erased.
        const QStringList before = tempFiles();
        checks::TFrmTest* form = launch(launcher, className);
        ASSERT_NE(form, nullptr);
        // On this fixture's data that form finds nothing to report, so its error is scripted again
        // before each of the two runs.
        if (QString(className) == "TFrmCubTestNoInscritas") msgs.expectError("No se encuentran ovejas no inscritas");
        aceptar(*form);
        const QStringList built = tempFiles();
        EXPECT_GT(built.size(), before.size()) << "the tags live in files of their own";
        if (QString(className) == "TFrmCubTestNoInscritas") msgs.expectError("No se encuentran ovejas no inscritas");
        aceptar(*form);
        // Equal lists mean the second run neither built nor removed any file.
        EXPECT_EQ(tempFiles(), built) << "the second run finds them built";
        // Two runs, but only one matching notice: the tags were built on the first run only.
        int notices = 0;
        for (const auto& r : msgs.records())
            if (r.kind == kit::ScriptedMessages::Kind::Notice && r.text == QString::fromUtf8(aviso)) ++notices;
        EXPECT_EQ(notices, 1);
        // Records are cleared so the next launcher's count starts at zero.
        msgs.clearRecords();
        form->close();
        // Flushing deferred deletions lets a form that deletes itself later be destroyed before
        // the comparison, so the check holds whether the files go on close or on destruction.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(tempFiles(), before);
    }
}

TEST_F(Runs, CancelOnTheProgressPrintsNothingAndTwoTestsThenClose)
{
    // One ESPONJA treatment for ABAB900001 gives the runs something to process; the printed check
    // at the end looks for it.
    trat({{"Ident", "ABAB900001"}, {"Fecha", "01/02/25"}, {"Tratamien", "ESPONJA"}});
    struct Case {
        const char* launcher;
        const char* className;
        // Whether the form must be gone once the run is over, cancelled or not.
        bool closes;
    } cases[] = {{"MNULSTNACTEST5MESES", "TFrmLstNacTest5Meses", false},
                 {"MNULSTTRATTESTDEBAJA", "TFrmLstTratTestDeBaja", true},
                 {"MNULSTTRATTESTMACHOS", "TFrmLstTratTestMachos", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launcher);
        kit::ScriptedMessages msgs;
        // Cancel is pressed on the PROCESANDO progress window at its step 1.
        msgs.expectProgress("PROCESANDO").cancelAt(1);
        // A QPointer becomes null when the form is destroyed, which is how closing is detected
        // without touching a dangling pointer.
        QPointer<checks::TFrmTest> form = launch(c.launcher, c.className);
        ASSERT_TRUE(form);
        // A cancelled run must return no printed lines and show no error.
        EXPECT_TRUE(aceptar(*form).isEmpty());
        EXPECT_TRUE(ui.errors.isEmpty());
        // Pending events run first and deferred deletions are then flushed, so a form closing
        // through deleteLater is gone before isNull is checked.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(form.isNull(), c.closes);
        // Only the five-month test survives; it must be shown again after the cancel.
        if (form) {
            EXPECT_TRUE(form->isVisible()) << "the form shows again";
        }
        // Anything left open is closed so the next case's launch starts clean.
        closeAll();
    }
    // Printed, the treatment test to males closes as well.
    kit::ScriptedMessages msgs;
    QPointer<checks::TFrmTest> form = launch("MNULSTTRATTESTMACHOS", "TFrmLstTratTestMachos");
    ASSERT_TRUE(form);
    EXPECT_TRUE(lineWith(aceptar(*form), "ESPONJA").contains("ABAB900001"));
    // The last preview holds the report; its total ends in ": 1" for the single treatment planted
    // above.
    EXPECT_TRUE(lineWith(lines(*ui.previews.back()), "Total de tratamientos").endsWith(": 1"));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(Runs, TheCheckDateIsRequiredAndMustBeADate)
{
    for (const auto& [launcher, className] : {std::pair{"MNULSTNACTESTBAJAMOTIVO", "TFrmLstNacTestBajaMotivo"},
                                              std::pair{"MNUCUBTESTMACHOSDEBAJA", "TFrmCubTestMachosDeBaja"}}) {
        SCOPED_TRACE(launcher);
        kit::ScriptedMessages msgs;
        checks::TFrmTest* form = launch(launcher, className);
        ASSERT_NE(form, nullptr);
        auto* fecha = form->findChild<QLineEdit*>("oFecha");
        // With the date field empty, the form refuses with this error and prints nothing.
        msgs.expectError("Ha de indicar hasta que fecha se quiere hacer la comprobación");
        EXPECT_TRUE(aceptar(*form).isEmpty());
        // 31/02/25 is not a real day, so leaving the field with Tab must raise "Fecha incorrecta".
        type(fecha, "31/02/25");
        msgs.expectError("Fecha incorrecta");
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), fecha) << "the focus stays in the field";
        // Confirms that both scripted errors were actually shown.
        msgs.verify();
        closeAll();
    }
}

TEST_F(Runs, TheDayLimitTypedIsOfferedNextTimeAndZeroKeepsAHundred)
{
    // This birth's two dates are 52 days apart (30 more in January plus 22 in February), which is
    // more than the 50 typed below.
    parto({{"NumProv", "26A001"}, {"Madre", "ABAB000201"}, {"FechaParto", "01/01/25"}, {"NCrias", "1"},
           {"FechaCarne", "22/02/25"}});
    kit::ScriptedMessages msgs;
    // Saving "0" checks that a stored zero is not offered; the field shows 100 instead.
    SAVECNFPRG("NacTestDiasFechas", "0");
    auto* form = launch("MNULSTNACTESTDIASFECHAS", "TFrmLstNacTestDiasFechas");
    ASSERT_NE(form, nullptr);
    auto* dias = form->findChild<QLineEdit*>("oDias");
    EXPECT_EQ(dias->text(), "100");
    dias->setText("50");
    const QStringList printed = aceptar(*form);
    EXPECT_EQ(datos(printed), (QStringList{"24A001 | 10/01/24 | ABAB000101 | 01/03/24 | 20/02/24 | VENDIDO",
                                           "26A001 | 01/01/25 | ABAB000201 | 22/02/25"}));
    EXPECT_TRUE(printed.contains("Máximo número de días: 50"));
    closeAll();
    // Once the form has closed, the typed limit is stored under the same key it was read from.
    EXPECT_EQ(LOADCNFPRG("NacTestDiasFechas"), "50");
    form = launch("MNULSTNACTESTDIASFECHAS", "TFrmLstNacTestDiasFechas");
    ASSERT_NE(form, nullptr);
    // A second opening offers the stored 50 rather than 100.
    EXPECT_EQ(form->findChild<QLineEdit*>("oDias")->text(), "50");
}

TEST_F(Runs, EveryTestHasTheFamilyForm)
{
    kit::ScriptedMessages msgs;
    // Every registered launcher is walked; only the check family is kept, by prefix plus one named
    // test.
    for (const QString& launcher : shell::registeredLaunchers()) {
        if (!launcher.startsWith("MNULSTNACTEST") && !launcher.startsWith("MNUCUBTEST") &&
            !launcher.startsWith("MNULSTTRATTEST") && launcher != "MNULSTTESTANIMALESVENDIDOS")
            continue;
        SCOPED_TRACE(launcher.toStdString());
        // The launcher opens the form itself, so the form is then looked for among the visible
        // top-level widgets.
        ASSERT_TRUE(shell::runLauncher(launcher));
        QCoreApplication::processEvents();
        checks::TFrmTest* form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<checks::TFrmTest*>(w); t && t->isVisible()) form = t;
        ASSERT_NE(form, nullptr);
        // 500 wide, or as wide as its title needs, the content then in the middle.
        const int ancho = std::max(500, kit::titleWidth(*form));
        // Half the extra width shifts everything right; for a title needing 560, ancho is 560, dx
        // is 30 and the panel starts at x 45.
        const int dx = (ancho - 500) / 2;
        EXPECT_EQ(form->size(), QSize(ancho, 300));
        // A panel 470 wide at x 15 leaves a 15-pixel margin on each side of 500.
        EXPECT_EQ(form->oBevel1->geometry(), QRect(15 + dx, 15, 470, 230));
        EXPECT_EQ(form->findChild<QPushButton*>("oAceptar")->geometry(), QRect(315 + dx, 260, 80, 25));
        EXPECT_EQ(form->findChild<QPushButton*>("oCancelar")->geometry(), QRect(405 + dx, 260, 80, 25));
        // isVisibleTo skips controls hidden on this form, so only the shown ones must fit inside
        // the panel.
        for (QWidget* w : form->oBevel1->findChildren<QWidget*>())
            if (w->isVisibleTo(form)) {
                EXPECT_TRUE(form->oBevel1->rect().contains(w->geometry())) << w->objectName().toStdString();
            }
        closeAll();
    }
}

// The two sold-animal tests print their report under its own title, not the form's caption.
TEST_F(Runs, SoldAnimalTestsPrintTheirReportTitle)
{
    // The birth and the covering each give a report at least one row, so the title is checked on a
    // real print.
    parto({{"NumProv", "26A001"}, {"Madre", "ABAB000201"}, {"Padre", "CDAB900001"}, {"FechaParto", "01/03/25"},
           {"NCrias", "1"}});
    cub({{"Madre", "CDAB000101"}, {"Padre", "ABAB900001"}, {"Fecha", "01/02/24"}, {"Tipo", "M"}});
    for (const auto& [launcher, className, titulo] :
         {std::tuple{"MNULSTTESTANIMALESVENDIDOS", "TFrmLstTestAnimalesVendidos", "Test de animales vendidos en nacimientos"},
          std::tuple{"MNUCUBTESTANIMALESVENDIDOS", "TFrmCubTestAnimalesVendidos",
                     "Test de animales vendidos en cubriciones"}}) {
        SCOPED_TRACE(launcher);
        kit::ScriptedMessages msgs;
        checks::TFrmTest* form = launch(launcher, className);
        ASSERT_NE(form, nullptr);
        const QStringList printed = aceptar(*form);
        ASSERT_FALSE(datos(printed).isEmpty());
        EXPECT_FALSE(lineWith(printed, titulo).isEmpty()) << printed.join('\n').toStdString();
        closeAll();
    }
}

// The association's server edition: the registers of every flock, "Zolta" in the header, the
// flock band of the sires test.
class ServerEdition : public ChecksTest {
protected:
    void SetUp() override
    {
        ChecksTest::SetUp();
        // Server mode is switched on before the srv tables are made, so the forms open in the
        // server edition.
        serverMode();
        makeCatalogTable("srv/Genealo.dbf", "srv/Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("srv/Fundacio.dbf", "srv/Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("srv/Bajas.dbf", "srv/Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        add("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "ABAB000401"}, {"Sexo", "H"}, {"Padre", "ABAB900001"}});
        add("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "CDAB000402"}, {"Sexo", "H"}, {"Padre", "CDAB900001"}});
        // The lamb's final number ABAB000402 is not in the register, but CDAB000402 is, with sire
        // CDAB900001 instead of the birth's ABAB900002.
        parto({{"NumProv", "26A001"}, {"Madre", "ABAB000101"}, {"Padre", "ABAB900002"}, {"FechaParto", "01/03/25"},
               {"NCrias", "1"}, {"NumDef", "ABAB000402"}});
    }
};

TEST_F(ServerEdition, SiresAreCheckedInTheRegistersOfEveryFlock)
{
    kit::ScriptedMessages msgs;
    checks::TFrmTest* form = launch("MNULSTNACTESTPADRES", "TFrmLstNacTestPadres");
    ASSERT_NE(form, nullptr);
    // The flock field only appears in the server edition.
    EXPECT_TRUE(form->oGanaderia->isVisible());
    // The flock's name beside the field's lookup button, inside the panel.
    for (QWidget* b : kit::lookupButtons(form->oGanaderia))
        EXPECT_FALSE(QRect(b->mapTo(form->oBevel1, QPoint(0, 0)), b->size()).intersects(form->oTxtGanaderia->geometry()));
    EXPECT_TRUE(form->oBevel1->rect().contains(form->oTxtGanaderia->geometry()));
    const QStringList printed = aceptar(*form);
    // The association registers the lamb only in flock CD, under another sire.
    EXPECT_EQ(datos(printed), QStringList{"ABAB000402 | 26A001 | ABAB900002 | CDAB900001 | Figura como CDAB000402"});
    EXPECT_FALSE(lineWith(printed, "Zolta").isEmpty()) << printed.join('\n').toStdString();

    // Only the lambs of flock CD's mothers: none.
    form->oGanaderia->setText("CD");
    msgs.expectError("No se han encontrado errores en el test");
    EXPECT_TRUE(aceptar(*form).isEmpty());
}

// In the server editions the test of ewes covered after leaving takes the report dialogs' size.
TEST_F(ServerEdition, EwesCoveredAfterLeavingTakeTheReportDialogSize)
{
    kit::ScriptedMessages msgs;
    checks::TFrmTest* form = launch("MNUCUBTESTOVEJASDEBAJA", "TFrmCubTestOvejasDeBaja");
    ASSERT_NE(form, nullptr);
    // 700 by 400 rather than the family's 500 by 300, with an Excel button added.
    EXPECT_EQ(form->size(), QSize(700, 400));
    EXPECT_NE(form->findChild<QPushButton*>(QStringLiteral("oExcel")), nullptr);
}

} // namespace

namespace {

TEST_F(Runs, EwesCoveredAfterLeavingKeepTheirDatesAsDatesInTheSpreadsheetFile)
{
    // The ewe gets a MUERTE treatment on 01/03/25 and a covering a month later, on 01/04/25.
    trat({{"Ident", "ABAB000102"}, {"Fecha", "01/03/25"}, {"Tratamien", "MUERTE"}});
    cub({{"Madre", "ABAB000102"}, {"Padre", "ABAB900001"}, {"Fecha", "01/04/25"}, {"Tipo", "M"}});
    kit::ScriptedMessages msgs;
    checks::TFrmTest* form = launch("MNUCUBTESTOVEJASDEBAJA", "TFrmCubTestOvejasDeBaja");
    ASSERT_NE(form, nullptr);
    // Writing to an .Xml path must open exactly one more file, which is then read back.
    const qsizetype before = ui.opened.size();
    run(*form, path("ovejas.Xml"));
    ASSERT_EQ(ui.opened.size(), before + 1);
    // Read back by the spreadsheet program with the values as they are, not as shown: a date
    // cell comes out in its own date form, a text as typed.
    QDir().mkpath(path("csv"));
    ASSERT_TRUE(sofficeConvert({ui.opened.back()}, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false",
                               path("csv")))
        << "the spreadsheet program is missing (scripts/setup installs it)";
    QFile csv(path("csv/ovejas.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // Quotes and carriage returns are stripped so cells compare as bare text.
    const QStringList rows = QString::fromUtf8(csv.readAll()).remove('"').remove('\r').split('\n');
    const QStringList cells = lineWith(rows, "ABAB000102").split(',');
    ASSERT_GE(cells.size(), 3) << rows.join('\n').toStdString();
    // The covering typed as 01/04/25 must come out as 04/01/2025, so a cell copied as display text
    // would not match.
    EXPECT_EQ(cells[1], "04/01/2025") << "the covering date is a date cell";
    EXPECT_EQ(cells[2].trimmed(), "(Tr)");
}

} // namespace
