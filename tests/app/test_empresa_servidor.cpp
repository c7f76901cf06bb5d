// The reports of the association's server edition over a synthetic association folder: the
// lists of the farm's own flock are headed by its name (a check of the walk over the folder),
// the Excel button writes a workbook, and Enter in an empty flock field moves on.

#include "walk.h"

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

// The lists of the farm's own flock in the association's server edition are headed by the name
// of the flock they list, never by the association's: each is run, with its criteria, when the
// walk meets its dialog.
class CompanyLineCheck : public walk::Check {
public:
    CompanyLineCheck() : walk::Check("company line") {}

    void starts(QWidget&) override
    {
        sigla_ = kit::AppData().cSigla().trimmed();
        nombre_ = flockName(sigla_);
        fechaControl_ = controlDate(sigla_);
        if (sigla_.size() != 2 || nombre_.isEmpty() || fechaControl_.isEmpty())
            walkFault("no flock to list: \"" + sigla_ + "\" \"" + nombre_ + "\" " + fechaControl_);
    }
    // A list runs from its launcher straight away, or from the dialog the launcher leaves open
    // or runs modal, with its criteria.
    void launcher(const QString& name) override
    {
        lista_ = std::find_if(std::begin(kListas), std::end(kListas), [&](const Lista& x) { return name == QLatin1String(x.launcher); });
        if (lista_ == std::end(kListas)) {
            lista_ = nullptr;
            return;
        }
        shown_ = walk->prn.previews.size();
        errors_ = walk->prn.errors.size();
        running_ = true;
    }
    void box(const kit::BoxSpec& spec) override
    {
        if (running_) fault("a box while the list runs: " + spec.text());
    }
    void screen(kit::TForm& f) override { list(f); }
    void dialog(QDialog& d, const QString&) override { list(d); }
    void launcherEnds() override
    {
        if (lista_ && running_) page();
        lista_ = nullptr;
    }
    void ends() override
    {
        for (const Lista& l : kListas)
            if (!met_.contains(QLatin1String(l.launcher))) walkFault(QLatin1String(l.launcher) + QStringLiteral(" was not met"));
    }

private:
    void list(QDialog& d)
    {
        auto* report = qobject_cast<reports::ReportDialog*>(&d);
        if (!lista_ || !running_ || !report) return;
        lista_->criterios(*report, fechaControl_);
        report->Imprimir(false);
        QCoreApplication::processEvents();
        page();
    }
    // The page the list showed, if it showed one.
    void page()
    {
        running_ = false;
        met_ << walk->launcher;
        if (walk->prn.previews.size() <= shown_) {
            fault("no page; " + walk->prn.errors.mid(errors_).join('\n'));
            return;
        }
        QStringList texts;
        for (const auto& op : textOps(*walk->prn.previews.back(), 0)) texts << op.text.trimmed();
        walk->prn.previews.resize(shown_);
        if (!texts.contains(nombre_)) fault("the page is not headed by " + nombre_ + ": " + texts.join('|'));
        if (texts.contains(QStringLiteral("Zolta"))) fault("the page is headed by the association: " + texts.join('|'));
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


    // Criteria for the dialog of a known class.
    template <class Form>
    static void as(reports::ReportDialog& f, const std::function<void(Form&)>& fill)
    {
        if (auto* form = dynamic_cast<Form*>(&f)) fill(*form);
    }
    static void fechas(reports::ReportDialog& f, const char* desde, const char* hasta)
    {
        if (f.oDesde) f.oDesde->setText(QString::fromLatin1(desde));
        if (f.oHasta) f.oHasta->setText(QString::fromLatin1(hasta));
    }
    struct Lista {
        const char* launcher;
        void (*criterios)(reports::ReportDialog&, const QString& fechaControl);
    };
    static inline const Lista kListas[] = {
        // The synthetic flocks have no auxiliary register and control every lambing: the
        // auxiliary list and the lambings not controlled are run on the farm of the report tests.
        {"MNUGENLSTGEN", [](reports::ReportDialog&, const QString&) {}},
        {"MNUGENLSTBAJAS", [](reports::ReportDialog& f, const QString&) { fechas(f, "01/01/20", "31/12/26"); }},
        {"MNUGENLSTVIVAS", [](reports::ReportDialog&, const QString&) {}},
        {"MNUGENLSTNUM", [](reports::ReportDialog&, const QString&) {}},
        // The short culling list: every ewe, with or without lactations.
        {"MNULSTMADDESVIEJE", [](reports::ReportDialog& f, const QString&) {
             as<TFrmLstMadDesvieje>(f, [](auto& d) { d.oTipo->setCurrentIndex(1); });
         }},
        {"MNUPRODCTRLEMITIR", [](reports::ReportDialog& f, const QString& fecha) {
             as<TFrmProdCtrlEmitir>(f, [&](auto& d) { d.oFecha->setText(fecha); });
         }},
        {"MNUPRODPRIMERPARTO", [](reports::ReportDialog& f, const QString& fecha) {
             as<TFrmProdPrimerParto>(f, [&](auto& d) { d.oFecha->setText(fecha); });
         }},
    };

    QString sigla_, nombre_, fechaControl_;
    QStringList met_;
    const Lista* lista_ = nullptr;   // the list now running
    size_t shown_ = 0;
    qsizetype errors_ = 0;
    bool running_ = false;
};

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

namespace walk {

std::unique_ptr<Check> companyLineCheck() { return std::make_unique<CompanyLineCheck>(); }

} // namespace walk
