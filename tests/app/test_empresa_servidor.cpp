// The lists of the farm's own flock in the association's server edition, run through the
// program's launchers from its main window over a synthetic association folder: the page is
// headed by the name of the flock it lists, never by the association's.

#include "../shell/workdir_fixture.h"
#include "../printing/support_prn.h"

#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/XlsxBook.h"
#include "kit/ScriptedMessagesGTest.h"
#include "dialogs/ReportDialog.h"
#include "reports/production/FrmLstMadDesvieje.h"
#include "reports/production/FrmProdCtrlEmitir.h"
#include "reports/production/FrmProdPrimerParto.h"
#include "shell/FrmMain.h"
#include "shell/Launchers.h"
#include "shell/Main.h"
#include "xbase/workarea.h"
#include "Lanzadores.h"

#ifdef VELMOR_FLOCKFOLDER
#include "../../bench/flockfolder.h"
#endif

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

class EmpresaServidor : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
#ifdef VELMOR_FLOCKFOLDER
        const QString ini = path(QStringLiteral("Velmor.ini"));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "Zolta", QStringLiteral("1")));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "Insemina", QStringLiteral("I0")));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "PathZolta", dir_.path()));
        bench::layOutServerFolder(dir_.path().toStdString(), bench::FolderSpec{3, 12, 2, 2026, 4242});
#else
        GTEST_SKIP() << "built without the synthetic flocks";
#endif
        shell::clearLaunchers();
        auto& a = shell::startupActions();
        a.reindexar = nullptr;
        a.testEstrDatos = nullptr;
        registerAllLaunchers();
        setZtPrnOpenFiles(false);
        setZtPrnUi(&ui);
    }
    void TearDown() override
    {
        setZtPrnUi(nullptr);
        shell::clearLaunchers();
        shell::resetStartupActions();
        WorkDirTest::TearDown();
    }

    // The server table's name of a flock, as the association keeps it.
    static QString flockName(const QString& sigla)
    {
        auto area = xbase::WorkArea::open("Ganaderi.dbf", {true, true, ""});
        for (area->goTop(); !area->eof(); area->skip())
            if (QString::fromStdString(area->getString("SIGLA")).trimmed() == sigla)
                return QString::fromStdString(area->getString("GANADERO")).trimmed();
        return {};
    }
    // The first control date of the flock's milk records.
    static QString controlDate(const QString& sigla)
    {
        auto area = xbase::WorkArea::open("rcontrol.dat", {true, true, ""});
        for (area->goTop(); !area->eof(); area->skip())
            if (QString::fromStdString(area->getString("IDENTIFIC")).startsWith(sigla) && !area->getDate("FCTRL1").empty())
                return kit::dateToText(area->getDate("FCTRL1"));
        return {};
    }

    // The texts of the page the launcher's report showed (its dialog given the criteria and
    // run); empty when it showed none.
    QStringList run(shell::FrmMain& main, const QString& launcher,
                    const std::function<void(reports::ReportDialog&)>& criterios)
    {
        const size_t shown = ui.previews.size();
        const std::vector<kit::TForm*> before = kit::TForm::openForms();
        shell::runLauncher(launcher, &main, QString());
        QCoreApplication::processEvents();
        for (kit::TForm* f : kit::TForm::openForms()) {
            if (std::find(before.begin(), before.end(), f) != before.end()) continue;
            if (auto* report = qobject_cast<reports::ReportDialog*>(f)) {
                if (criterios) criterios(*report);
                report->Imprimir(false);
                QCoreApplication::processEvents();
            }
            f->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList texts;
        if (ui.previews.size() > shown)
            for (const auto& op : textOps(*ui.previews.back(), 0)) texts << op.text.trimmed();
        return texts;
    }

    // The report dialog the launcher leaves open, or null.
    static reports::ReportDialog* openReport(shell::FrmMain& main, const QString& launcher)
    {
        const std::vector<kit::TForm*> before = kit::TForm::openForms();
        shell::runLauncher(launcher, &main, QString());
        QCoreApplication::processEvents();
        for (kit::TForm* f : kit::TForm::openForms())
            if (std::find(before.begin(), before.end(), f) == before.end())
                if (auto* report = qobject_cast<reports::ReportDialog*>(f)) return report;
        return nullptr;
    }

    PrnRecorder ui;
};

// Criteria for the dialog of a known class.
template <class Form>
std::function<void(reports::ReportDialog&)> criteriosDe(std::function<void(Form&)> fill)
{
    return [fill](reports::ReportDialog& f) {
        auto* form = dynamic_cast<Form*>(&f);
        ASSERT_NE(form, nullptr) << f.metaObject()->className();
        fill(*form);
    };
}

TEST_F(EmpresaServidor, TheOwnFlocksListsAreHeadedByItsName)
{
    kit::ScriptedMessages msgs;
    shell::FrmMain main;
    main.show();
    QApplication::setActiveWindow(&main);
    QCoreApplication::processEvents();
    const QString sigla = kit::AppData().cSigla().trimmed();
    ASSERT_EQ(sigla.size(), 2);
    const QString nombre = flockName(sigla);
    ASSERT_FALSE(nombre.isEmpty());
    const QString fechaControl = controlDate(sigla);
    ASSERT_FALSE(fechaControl.isEmpty());

    auto fechas = [](const char* desde, const char* hasta) {
        return [desde, hasta](reports::ReportDialog& f) {
            if (f.oDesde) f.oDesde->setText(QString::fromLatin1(desde));
            if (f.oHasta) f.oHasta->setText(QString::fromLatin1(hasta));
        };
    };
    const struct {
        const char* launcher;
        std::function<void(reports::ReportDialog&)> criterios;
    } listas[] = {
        // The synthetic flocks have no auxiliary register and control every lambing: the
        // auxiliary list and the lambings not controlled are run on the farm of the report tests.
        {"MNUGENLSTGEN", {}},
        {"MNUGENLSTBAJAS", fechas("01/01/20", "31/12/26")},
        {"MNUGENLSTVIVAS", {}},
        {"MNUGENLSTNUM", {}},
        // The short culling list: every ewe, with or without lactations.
        {"MNULSTMADDESVIEJE", criteriosDe<TFrmLstMadDesvieje>([](auto& f) { f.oTipo->setCurrentIndex(1); })},
        {"MNUPRODCTRLEMITIR", criteriosDe<TFrmProdCtrlEmitir>([&](auto& f) { f.oFecha->setText(fechaControl); })},
        {"MNUPRODPRIMERPARTO", criteriosDe<TFrmProdPrimerParto>([&](auto& f) { f.oFecha->setText(fechaControl); })},
    };
    for (const auto& l : listas) {
        SCOPED_TRACE(l.launcher);
        const QStringList page = run(main, QString::fromLatin1(l.launcher), l.criterios);
        if (page.isEmpty()) {
            ADD_FAILURE() << "no page; " << ui.errors.join('\n').toStdString();
            continue;
        }
        EXPECT_TRUE(page.contains(nombre)) << page.join('|').toStdString();
        EXPECT_FALSE(page.contains(QStringLiteral("Zolta"))) << page.join('|').toStdString();
    }
}

// The report's "Excel" button writes a workbook that the spreadsheet programs open as theirs,
// its figures in number cells, and hands it to the desktop.
TEST_F(EmpresaServidor, TheExcelButtonWritesAWorkbookWithNumberCells)
{
    kit::ScriptedMessages msgs;
    shell::FrmMain main;
    main.show();
    QApplication::setActiveWindow(&main);
    QCoreApplication::processEvents();
    reports::ReportDialog* report = openReport(main, QStringLiteral("MNULSTSERVERVENTAS"));
    ASSERT_NE(report, nullptr);
    report->oDesde->setText(QStringLiteral("01/01/20"));
    report->oHasta->setText(QStringLiteral("31/12/26"));
    auto* excel = report->findChild<QPushButton*>(QStringLiteral("oExcel"));
    ASSERT_NE(excel, nullptr);
    excel->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.opened.size(), 1) << ui.errors.join('\n').toStdString();
    const QString file = ui.opened.front();
    EXPECT_TRUE(file.endsWith(QStringLiteral(".xlsx"))) << file.toStdString();
    kit::XlsxBook book;
    QString error;
    ASSERT_TRUE(book.load(file, &error)) << error.toStdString();
    ASSERT_FALSE(book.sheets.empty());
    int numbers = 0;
    QStringList texts;
    for (const auto& [at, cell] : book.sheets.front().cells) {
        numbers += cell.type == kit::XlsxCell::Number;
        if (cell.type == kit::XlsxCell::String) texts << cell.text;
    }
    EXPECT_GT(numbers, 0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Total"))) << texts.join('|').toStdString();
    report->close();
}

// Enter in the empty "Sólo ganadería" field moves to the next field, as everywhere else: it does
// not run the report of every flock at once.
TEST_F(EmpresaServidor, EnterInAnEmptyFlockFieldMovesOn)
{
    kit::ScriptedMessages msgs;
    shell::FrmMain main;
    main.show();
    QApplication::setActiveWindow(&main);
    QCoreApplication::processEvents();
    for (const char* launcher : {"MNULSTSERVERCALIFICACIONES", "MNULSTSERVERVENTAS"}) {
        SCOPED_TRACE(launcher);
        reports::ReportDialog* report = openReport(main, QString::fromLatin1(launcher));
        ASSERT_NE(report, nullptr);
        ASSERT_TRUE(report->oGanaderia && report->oGanaderia->isVisibleTo(report));
        QApplication::setActiveWindow(report);
        report->oGanaderia->clear();
        report->oGanaderia->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), report->oGanaderia);
        const size_t shown = ui.previews.size();
        QTest::keyClick(report->oGanaderia, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(ui.previews.size(), shown) << "Enter ran the report";
        EXPECT_TRUE(report->isVisible());
        EXPECT_NE(QApplication::focusWidget(), report->oGanaderia);
        report->close();
        QCoreApplication::processEvents();
    }
}

} // namespace
