// The report dialog as every report has it, seen through the live-lamb list: the checks of its
// criteria, the header lines, the company line, the launcher, and the temporary files of a run.
#include "../report_fixture.h"

#include "common/FechaCtrl.h"
#include "reports/reproduction/FrmLstNacVivos.h"
#include "reports/reproduction/Launchers.h"
#include "shell/Launchers.h"

#include <QComboBox>
#include <QLabel>

using namespace report_test;

namespace {

class ReportDialogTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        births({{"01/03/24", "000300", "H", "ABAB000101"},
                {"10/03/24", "000100", "M", "ABAB000102"},
                {"15/03/24", "000200", "H", "ABAB000101"},
                {"20/01/24", "000400", "M", "ABAB000103"},
                {"", "000500", "H", "ABAB000102"}});
    }
    kit::FixedToday today{xbase::Date::fromYmd(2024, 3, 15)};
};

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kit::ScriptedMessages msgs;
        if (!c.error.isEmpty()) msgs.expectError(c.error);
        auto form = open<TFrmLstNacVivos>();
        type(form->oDesde, QString::fromLatin1(c.desde));
        type(form->oHasta, QString::fromLatin1(c.hasta));
        c.leave(*form);
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
        if (c.error.isEmpty()) {
            EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
        }
    }

    // An impossible lower date keeps the focus; the calendar button of the upper date does
    // not check the range.
    kit::ScriptedMessages msgs;
    msgs.expectError("Fecha incorrecta");
    auto form = open<TFrmLstNacVivos>();
    type(form->oDesde, "31/02/24");
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->oDesde);
    form->oDesde->setText("01/03/24");
    form->oHasta->setText("01/02/24");
    QAbstractButton* calendar = dateFieldButton(form->oHasta);
    ASSERT_TRUE(calendar);
    EXPECT_TRUE(form->checks().skips(form->oHasta, calendar));
    EXPECT_TRUE(form->HastaExit(calendar));
}

TEST_F(ReportDialogTest, FlockBandOfTheServer)
{
    serverMode();
    births({{"05/03/24", "000600", "H", "CDCD000101"}});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstNacVivos>();
    ASSERT_TRUE(form->oGanaderia->isVisible());
    form->oDesde->setText("01/03/24");

    msgs.expectError("Código de ganadería erroneo");
    type(form->oGanaderia, "A");
    key(Qt::Key_Tab);
    EXPECT_TRUE(form->oTxtGanaderia->text().isEmpty());

    type(form->oGanaderia, "CD");
    key(Qt::Key_Tab);
    EXPECT_EQ(form->oTxtGanaderia->text(), "CARLOS DIAZ");
    QString text = pdfText(*form);
    EXPECT_TRUE(text.contains("CARLOS DIAZ")) << text.toStdString();
    EXPECT_TRUE(text.contains("000600"));
    EXPECT_FALSE(text.contains("000300"));
    EXPECT_TRUE(text.contains("Total 1 corderos. 1 Hembra"));

    // An unknown flock empties the name; the list filters on the code all the same.
    msgs.expectError("No se ha encontrado la ganadería con el código indicado");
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
}

TEST_F(ReportDialogTest, DateLinesOfTheHeader)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstNacVivos>();
    form->oDesde->setText("01/03/24");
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
    shell::clearLaunchers();
    registerReproductionLaunchers();
    for (const char* name : {"MNULSTNACVIVOS", "MNULSTRESGRAFICO", "MNULSTRESSERVERGRAFICO"})
        EXPECT_TRUE(shell::hasLauncher(name)) << name;
    ASSERT_TRUE(shell::runLauncher("MNULSTNACVIVOS"));
    ASSERT_TRUE(shell::runLauncher("MNULSTNACVIVOS"));
    QPointer<kit::TForm> form = GETFORM("TFrmLstNacVivos");
    ASSERT_TRUE(form);
    int count = 0;
    for (kit::TForm* f : kit::TForm::openForms()) count += f->isFormOf("TFrmLstNacVivos");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(form->windowTitle(), "Listado de lechazos vivos");
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    shell::clearLaunchers();
}

} // namespace
