// Every report of the program, from its launcher on the main window, over a flock's folder and
// the association's folder whose tables hold the values years of hand entry and other DBF tools
// leave (flockgen's extreme values), in every edition: no run-time error window, and no report
// ended by one record (an engine's failure about a record told in a box instead of the row left
// out); the progress windows are closed when the report is, and the spreadsheet files are
// well-formed.

#include "../shell/workdir_fixture.h"
#include "../printing/support_prn.h"

#include "Lanzadores.h"
#include "editions.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/MessageService.h"
#include "kit/SilentMessages.h"
#include "dialogs/ReportDialog.h"
#include "shell/ErrorForm.h"
#include "shell/FrmMain.h"
#include "shell/Launchers.h"
#include "shell/Main.h"

#ifdef VELMOR_FLOCKFOLDER
#include "../../bench/flockfolder.h"
#endif

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QXmlStreamReader>

namespace {

// What an engine says when a record's value cannot be handled: shown in a box it means the
// report stopped there.
bool extremosEngineFailure(const QString& text)
{
    static const char* const said[] = {"no cabe en el campo", "Error en la expresión", "está dañado",
                                       "Error escribiendo", "Error leyendo", "no está bloqueado", "La clave "};
    for (const char* s : said)
        if (text.contains(QString::fromUtf8(s))) return true;
    return false;
}

// The message service of the walk: boxes get their safe answer, dialogs are accepted as they
// come, and what matters is kept: the run-time error window, a box telling an engine's
// failure, a notice or progress window left open.
class ExtremosMessages : public kit::MessageService {
public:
    QString launcher;
    QStringList faults;
    int open = 0;  // notices and progress windows not closed yet

    int showBox(const kit::BoxSpec& spec) override
    {
        const QString text = spec.text().simplified();
        if (extremosEngineFailure(text)) faults << launcher + ": " + spec.function + " \"" + text + "\"";
        return spec.safeResult();
    }
    void showPairs(const kit::PairListSpec&) override {}
    std::unique_ptr<kit::Notice> openNotice(const QString&, const QString&, const QString&) override
    {
        struct Tracked : kit::Notice {
            int* open;
            bool closed = false;
            explicit Tracked(int* o) : open(o) { ++*open; }
            ~Tracked() override { Close(); }
            void Msg(const QString&) override {}
            void Close() override
            {
                if (!closed) --*open;
                closed = true;
            }
        };
        return std::make_unique<Tracked>(&open);
    }
    std::unique_ptr<kit::Progress> openProgress(const kit::ProgressSpec&) override
    {
        struct Tracked : kit::SilentProgress {
            int* open;
            bool closed = false;
            explicit Tracked(int* o) : open(o) { ++*open; }
            ~Tracked() override { Close(); }
            void Close() override
            {
                if (!closed) --*open;
                closed = true;
            }
        };
        return std::make_unique<Tracked>(&open);
    }
    int execDialog(QDialog& dialog, const QString&) override
    {
        if (auto* error = qobject_cast<TErrorForm*>(&dialog)) {
            faults << launcher + ": error window \"" + error->cMessage.simplified() + "\"";
            return 1;  // "Continuar"
        }
        return QDialog::Accepted;
    }
};

class ValoresExtremos : public WorkDirTest, public ::testing::WithParamInterface<Edition> {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
#ifdef VELMOR_FLOCKFOLDER
        shell::clearLaunchers();
        auto& a = shell::startupActions();
        a.reindexar = nullptr;
        a.testEstrDatos = nullptr;
        registerAllLaunchers();
        const Edition& e = GetParam();
        const QString ini = path(QStringLiteral("Velmor.ini"));
        // Three flocks of a dozen ewes over two seasons: every table holds records to spread
        // the values into, and the walk stays short.
        const bench::FolderSpec spec{3, 12, 2, 2026, 4242};
        const std::string folder = dir_.path().toStdString();
        if (e.association) bench::layOutServerFolder(folder, spec);
        else bench::layOutFarmFolder(folder, e.flock, spec);
        bench::spreadExtremeValues(folder);
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "Zolta", QString::fromLatin1(e.zolta)));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "Insemina", QString::fromLatin1(e.insemina)));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "PathZolta", dir_.path()));
#else
        GTEST_SKIP() << "built without the synthetic flocks";
#endif
    }
    void TearDown() override
    {
        shell::clearLaunchers();
        shell::resetStartupActions();
        WorkDirTest::TearDown();
    }
};

TEST_P(ValoresExtremos, EveryReportRunsThroughEveryRecord)
{
    ExtremosMessages messages;
    kit::MessageServiceGuard guard(messages);
    PrnRecorder prn;
    setZtPrnOpenFiles(false);
    setZtPrnUi(&prn);
    shell::FrmMain main;
    main.show();
    // Dates with their century (the main window sets them without at its start): the only
    // way to ask for 1900 and 2099.
    kit::setCenturyDisplay(true);
    const auto restore = qScopeGuard([] { kit::setCenturyDisplay(false); });
    int reports = 0, sheets = 0, bracketed = 0;
    // The whole span the values reach, and one season of the flocks.
    const std::pair<xbase::Date, xbase::Date> periods[] = {
        {xbase::Date::fromYmd(1900, 1, 1), xbase::Date::fromYmd(2099, 12, 31)},
        {xbase::Date::fromYmd(2025, 9, 1), xbase::Date::fromYmd(2026, 8, 31)}};
    for (const QString& name : shell::registeredLaunchers()) {
        messages.launcher = name;
        const int openBefore = messages.open;
        const std::vector<kit::TForm*> before = kit::TForm::openForms();
        try {
            shell::runLauncher(name, &main);
        } catch (const std::exception& e) {
            messages.faults << name + ": error window \"" + QString::fromLocal8Bit(e.what()) + "\"";
        }
        QCoreApplication::processEvents();
        for (kit::TForm* f : kit::TForm::openForms()) {
            if (std::find(before.begin(), before.end(), f) != before.end()) continue;
            const QPointer<kit::TForm> vivo(f);
            if (auto* report = qobject_cast<reports::ReportDialog*>(f)) {
                ++reports;
                for (const auto& [desde, hasta] : periods) {
                    if (!vivo) break;
                    if (report->oDesde) report->oDesde->setText(kit::dateToText(desde));
                    if (report->oHasta) report->oHasta->setText(kit::dateToText(hasta));
                    // The preview, then the spreadsheet file, which must be well-formed
                    // whatever the texts hold.
                    const QString xml = QStringLiteral("%1/%2.Xml").arg(dir_.path(), name);
                    QFile::remove(xml);
                    for (const QVariant& salida : {QVariant(false), QVariant(xml)}) {
                        if (!vivo) break;
                        try {
                            report->Imprimir(salida);
                        } catch (const std::exception& e) {
                            messages.faults << name + ": error window \"" + QString::fromLocal8Bit(e.what()) + "\"";
                        }
                        QCoreApplication::processEvents();
                    }
                    QFile file(xml);
                    if (!file.open(QIODevice::ReadOnly)) continue;
                    QXmlStreamReader reader(&file);
                    ++sheets;
                    bool shown = false;
                    while (!reader.atEnd())
                        if (reader.readNext() == QXmlStreamReader::Characters && reader.text().contains(QLatin1String("]]>")))
                            shown = true;
                    if (reader.hasError()) messages.faults << name + ": spreadsheet file: " + reader.errorString();
                    if (shown) ++bracketed;
                }
            }
            if (vivo) vivo->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (messages.open > openBefore)
            messages.faults << name + QStringLiteral(": %1 progress or notice windows left open").arg(messages.open - openBefore);
    }
    setZtPrnUi(nullptr);
    EXPECT_TRUE(messages.faults.isEmpty()) << messages.faults.size() << " faults:\n"
                                           << messages.faults.join("\n").toStdString();
    EXPECT_GT(reports, 10) << "the walk met too few reports to mean anything";
    EXPECT_GT(sheets, 0) << "no report wrote its spreadsheet file";
    EXPECT_GT(bracketed, 0) << "no spreadsheet showed a text of the extreme records";
}

INSTANTIATE_TEST_SUITE_P(Editions, ValoresExtremos, ::testing::ValuesIn(kEditions), editionName);

} // namespace
