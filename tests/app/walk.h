#pragma once
// The whole-program walk: every launcher of the program run once from its main window over one
// folder in one edition, with the checks of that folder looking at what each launcher does.
// A check is told of each launcher, of every box, notice and dialog it brings up, and of every
// screen it leaves open; the walk answers the boxes and dialogs, presses a screen's Aceptar
// where the folder's walk presses it, and closes what is left. Each fault is reported under
// its check's name and its launcher's.

#include "../printing/support_prn.h"
#include "../shell/workdir_fixture.h"
#include "editions.h"

#include "kit/Form.h"
#include "kit/IniFile.h"
#include "kit/MessageService.h"
#include "kit/SilentMessages.h"
#include "shell/ErrorForm.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/Launchers.h"
#include "shell/Main.h"
#include "xbase/workarea.h"

#ifdef VELMOR_FLOCKFOLDER
#include "../../bench/flockfolder.h"
#endif

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "Lanzadores.h"

namespace walk {

class Walk;

// One check riding on the walk.
class Check {
public:
    explicit Check(const char* name) : name_(QString::fromLatin1(name)) {}
    virtual ~Check() = default;
    Check(const Check&) = delete;
    Check& operator=(const Check&) = delete;

    QString name() const { return name_; }
    const QStringList& faults() const { return faults_; }
    // A fault of the launcher running now.
    void fault(const QString& what);
    // A fault of the walk as a whole (it met too little of what the check looks at).
    void walkFault(const QString& what) { faults_ << what; }

    // With the main window up, before the first launcher.
    virtual void starts(QWidget& /*main*/) {}
    // A launcher is about to run, and has run with everything it opened closed.
    virtual void launcher(const QString& /*name*/) {}
    virtual void launcherEnds() {}
    // A box, a list of pairs or a notice as it comes up, before the walk answers it.
    virtual void box(const kit::BoxSpec&) {}
    virtual void pairs(const kit::PairListSpec&) {}
    virtual void notice(const QString& /*text*/) {}
    // A dialog run modal, as it comes up, before the walk answers it.
    virtual void dialog(QDialog&, const QString& /*name*/) {}
    // A screen the launcher left open. It may close itself on what the check does.
    virtual void screen(kit::TForm&) {}
    // After the last launcher.
    virtual void ends() {}
    // The check runs each launcher itself when it is told of it (in processes of its own, each
    // with a main window of its own): the walk then runs none, and its other checks meet no
    // box, dialog or screen of a launcher.
    virtual bool runsLaunchers() const { return false; }

protected:
    Walk* walk = nullptr;

private:
    friend class Walk;
    QString name_;
    QStringList faults_;
};

// The report engine's windows recorded; while `shown` is on, a preview also comes up for real.
// A file handed to the desktop is recorded and told of as the program tells of it here (the
// desktop's opener takes it and opens nothing).
// While `stepped` is set, the "Imprimiendo" window comes up for real too, its Cancel is the one
// asked, and `stepped` is told of each step of a document written out, the window showing it.
struct WalkPrn : PrnRecorder {
    bool shown = false;
    std::function<void(int done, int total)> stepped;
    void showPreview(std::shared_ptr<kit::PageDoc> d) override
    {
        PrnRecorder::showPreview(d);
        if (shown) ZtPrnUi::showPreview(std::move(d));
    }
    void printingOpen(const QString& caption, const QString& title) override
    {
        PrnRecorder::printingOpen(caption, title);
        if (stepped) ZtPrnUi::printingOpen(caption, title);
    }
    void printingProgress(int done, int total, Steps steps) override
    {
        PrnRecorder::printingProgress(done, total, steps);
        if (!stepped) return;
        ZtPrnUi::printingProgress(done, total, steps);
        stepped(done, total);
    }
    bool printingCancelled() override { return stepped ? ZtPrnUi::printingCancelled() : PrnRecorder::printingCancelled(); }
    void printingClose() override
    {
        PrnRecorder::printingClose();
        ZtPrnUi::printingClose();
    }
    void openFile(const QString& path, QWidget* owner) override;   // walk.cpp
};

// Whether a message names a path under the program's temporary folder, which the program
// empties at its next start.
bool namesTemporaryPath(const QString& text);   // walk.cpp

// The walk is the program's message service while it runs.
class Walk : public kit::MessageService {
public:
    // What the walk does with a screen left open and a dialog run modal: press what its user
    // presses first (its Aceptar, else its default button; a box's default button), or leave
    // it unpressed (a dialog taken as accepted, a box given its safe answer).
    enum class Answer { Pressed, Unpressed };

    explicit Walk(Answer answer) : answer_(answer) {}

    void add(Check& check)
    {
        check.walk = this;
        checks_.push_back(&check);
    }

    // Every registered launcher, once, from `main`.
    void run(QWidget& main)
    {
        this->main = &main;
        const bool here = runsHere();
        if (here) {
            setZtPrnOpenFiles(false);
            setZtPrnUi(&prn);
        }
        for (Check* c : checks_) c->starts(main);
        const QStringList launchers = shell::registeredLaunchers();
        for (const QString& name : launchers) {
            launcher = name;
            for (Check* c : checks_) c->launcher(name);
            if (here) runFor(main, name, 0);
            for (Check* c : checks_) c->launcherEnds();
        }
        launcher.clear();
        for (Check* c : checks_) c->ends();
        if (here) setZtPrnUi(nullptr);
    }

    // One launcher, from `main`, for the checks: as run() runs each.
    void runOne(QWidget& main, const QString& name)
    {
        this->main = &main;
        launcher = name;
        for (Check* c : checks_) c->launcher(name);
        if (runsHere()) runFor(main, name, 0);
        for (Check* c : checks_) c->launcherEnds();
        launcher.clear();
    }

    // Every check's faults, one line each: "check: launcher: fault".
    QStringList faults() const
    {
        QStringList out = ownFaults_;
        for (const Check* c : checks_)
            for (const QString& f : c->faults()) out << c->name() + QStringLiteral(": ") + f;
        out.removeDuplicates();
        return out;
    }

    // What its user presses first in a window: its Aceptar, else its default button.
    void pressDefault(QWidget& window)
    {
        QPushButton* button = window.findChild<QPushButton*>(QStringLiteral("oAceptar"));
        if (!button || !button->isEnabled() || !button->isVisibleTo(&window)) {
            button = nullptr;
            for (QPushButton* b : window.findChildren<QPushButton*>())
                if (b->isDefault() && b->isEnabled() && b->isVisibleTo(&window)) button = b;
        }
        if (!button) return;
        if (asTheProgram) {
            shell::deliverGuarded(button, nullptr, [&] {
                button->click();
                return true;
            });
        } else {
            try {
                button->click();
            } catch (const std::exception& e) {
                walkFault("the run-time error window on " + button->text() + ": " + QString::fromLocal8Bit(e.what()));
            }
        }
        QCoreApplication::processEvents();
    }

    // While it lives, the dialogs that come up are accepted unpressed whatever the walk's answer:
    // a check that opens dialogs only to look at them changes nothing.
    class Unpressed {
    public:
        explicit Unpressed(Walk& w) : walk_(w), was_(w.answer_) { w.answer_ = Answer::Unpressed; }
        ~Unpressed() { walk_.answer_ = was_; }
        Unpressed(const Unpressed&) = delete;
        Unpressed& operator=(const Unpressed&) = delete;

    private:
        Walk& walk_;
        Answer was_;
    };

    // An error that escapes a launcher or a button is taken as the program takes it (see
    // shell::deliverGuarded): a refused or damaged file told in a box, anything else the
    // run-time error window. Off, every escape is a fault of the walk.
    bool asTheProgram = false;

    QWidget* main = nullptr;  // the main window the launchers run from
    QString launcher;     // the launcher running now
    int openWindows = 0;  // notices and progress windows not closed yet
    WalkPrn prn;

    // An answer of the walk's own to a box, where its default would ask again for ever; 0 leaves
    // the box to the walk's answer.
    std::function<int(const kit::BoxSpec&)> answerBox;

    int showBox(const kit::BoxSpec& spec) override
    {
        temporaryPath(spec.text());
        for (Check* c : checks_) c->box(spec);
        if (answerBox)
            if (const int answer = answerBox(spec)) return answer;
        if (answer_ == Answer::Pressed && spec.defaultButton >= 0 && spec.defaultButton < int(spec.buttons.size()))
            return spec.buttons[size_t(spec.defaultButton)].result;
        return spec.safeResult();
    }
    void showPairs(const kit::PairListSpec& spec) override
    {
        for (Check* c : checks_) c->pairs(spec);
    }
    std::unique_ptr<kit::Notice> openNotice(const QString&, const QString& text, const QString&) override
    {
        temporaryPath(text);
        for (Check* c : checks_) c->notice(text);
        return std::make_unique<Tracked<kit::SilentNotice>>(&openWindows);
    }
    std::unique_ptr<kit::Progress> openProgress(const kit::ProgressSpec&) override
    {
        return std::make_unique<Tracked<kit::SilentProgress>>(&openWindows);
    }
    int execDialog(QDialog& dialog, const QString& name) override
    {
        // A dialog that deletes itself when it closes is gone once a check or its button is done.
        const QPointer<QDialog> alive(&dialog);
        for (Check* c : checks_)
            if (alive) c->dialog(dialog, name);
        if (!alive) return QDialog::Rejected;
        if (auto* error = qobject_cast<TErrorForm*>(&dialog)) {
            walkFault("the run-time error window \"" + error->cMessage.simplified() + "\"");
            return answer_ == Answer::Pressed ? int(QDialog::Rejected) : 1;  // 1: "Continuar"
        }
        if (answer_ == Answer::Unpressed) return QDialog::Accepted;
        // A dialog opened from a dialog is left unanswered past a few levels: a walk, not a maze.
        if (depth_ > 2) return QDialog::Rejected;
        ++depth_;
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        QCoreApplication::processEvents();
        pressDefault(dialog);
        const int result = alive ? alive->result() : int(QDialog::Rejected);
        if (alive && alive->isVisible()) alive->hide();
        --depth_;
        return result;
    }

private:
    void walkFault(const QString& what) { ownFaults_ << QStringLiteral("walk: ") + launcher + QStringLiteral(": ") + what; }
    // Whether the walk runs the launchers itself, in this process: no check runs them.
    bool runsHere() const
    {
        return std::none_of(checks_.begin(), checks_.end(), [](const Check* c) { return c->runsLaunchers(); });
    }
    // A message of any walk names no file the program's next start erases.
    void temporaryPath(const QString& text)
    {
        if (namesTemporaryPath(text)) walkFault("a path under the temporary folder in \"" + text.simplified() + "\"");
    }

    // A notice or progress window counted open until it is closed.
    template <class Silent>
    struct Tracked : Silent {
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

    // Runs the launcher for the checks from `first` on. A screen that closes itself on what a
    // check did (a check that closes once run) is opened again for the checks after it, as each
    // check would have met it had it walked alone.
    void runFor(QWidget& main, const QString& name, size_t first)
    {
        const std::vector<kit::TForm*> before = kit::TForm::openForms();
        if (asTheProgram) {
            shell::deliverGuarded(&main, nullptr, [&] { return shell::runLauncher(name, &main, QString()); });
        } else {
            try {
                shell::runLauncher(name, &main, QString());
            } catch (const std::exception& e) {
                walkFault("the run-time error window: " + QString::fromLocal8Bit(e.what()));
            }
        }
        QCoreApplication::processEvents();
        size_t again = checks_.size();
        for (kit::TForm* f : kit::TForm::openForms()) {
            if (std::find(before.begin(), before.end(), f) != before.end()) continue;
            const QPointer<kit::TForm> vivo(f);
            const bool shown = f->isVisible();
            for (size_t i = first; i < checks_.size(); ++i) {
                if (!vivo || (shown && !vivo->isVisible())) {
                    again = std::min(again, i);
                    break;
                }
                checks_[i]->screen(*f);
            }
            if (vivo && answer_ == Answer::Pressed && vivo->isVisible()) pressDefault(*vivo);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->inherits("TZtPreviewWindow")) w->close();
            if (vivo) vivo->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (again < checks_.size() && again > first) runFor(main, name, again);
    }

    Answer answer_;
    int depth_ = 0;
    std::vector<Check*> checks_;
    QStringList ownFaults_;
};

inline void Check::fault(const QString& what) { faults_ << (walk ? walk->launcher : QString()) + QStringLiteral(": ") + what; }

// The walk's faults, each check's under its name, as a test failure.
inline void expectNoFaults(const Walk& w)
{
    const QStringList faults = w.faults();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join('\n').toStdString();
}

// Runs one launcher from the main window; each screen it leaves open is handed to `opened`,
// then closed. Adds the error that escaped it, if one did, to `escaped`. For the tests of a few
// launchers; the whole program is walked by Walk.
using Opened = std::function<void(kit::TForm&, const QString&)>;
inline void runOne(QWidget& main, const QString& name, const QString& argument, const Opened& opened,
                   QStringList& escaped)
{
    const std::vector<kit::TForm*> before = kit::TForm::openForms();
    try {
        shell::runLauncher(name, &main, argument);
    } catch (const std::exception& e) {
        escaped << name + ": " + QString::fromLocal8Bit(e.what());
    }
    QCoreApplication::processEvents();
    for (kit::TForm* f : kit::TForm::openForms()) {
        if (std::find(before.begin(), before.end(), f) != before.end()) continue;
        // A screen may close itself on what was done with it.
        const QPointer<kit::TForm> vivo(f);
        if (opened) opened(*f, name);
        if (vivo) vivo->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every launcher of the program registered afresh, as at a start that shows no version box.
inline void launchersAnew()
{
    shell::clearLaunchers();
    shell::startupActions().showVersion = nullptr;
    registerAllLaunchers();
}

// No pause after handing over to the reader (the user's setting "Esperar la vuelta al programa
// después de llamar al lector" off): no reader runs here, and a walk hands over many times.
inline void noReaderPause(const QString& ini)
{
    ASSERT_TRUE(kit::IniFile::write(ini, "General", "LectorDemora", QStringLiteral("0")));
}

// The farm's identity record, as the association's data import leaves it.
inline void farmIdentity(bool carne)
{
    std::vector<xbase::FieldDef> defs;
    for (const CampoDef& c : ESTRUCTURAASOCIACION("GANADERI")) defs.push_back({c.name, c.type, c.width, c.decimals});
    const std::string ganaderi = QDir::current().filePath(QStringLiteral("ganaderi.dat")).toStdString();
    xbase::WorkArea::create(ganaderi, defs);
    auto area = xbase::WorkArea::open(ganaderi);
    ASSERT_TRUE(area->append());
    area->putString("SIGLA", "AB");
    area->putString("GANADERO", "GRANJA DE PRUEBA");
    area->putString("PROLIFIC", carne ? "S" : "N");
    area->commit();
}

// The checks, each written beside the tests of what it looks at.
std::unique_ptr<Check> dayOneCheck(const QString& folder, bool damaged);   // test_dia_uno.cpp
std::unique_ptr<Check> focusColourCheck();                                // test_dia_uno.cpp
std::unique_ptr<Check> ownTableMadeCheck();                               // test_dia_uno.cpp
std::unique_ptr<Check> captionsCheck();                                   // check_layouts.cpp
std::unique_ptr<Check> emptyTablesLayoutCheck();                          // check_layouts.cpp
// The layout of every window and the record screens (which only look), then the reports run and
// their Ver and Excel.
std::vector<std::unique_ptr<Check>> filledFolderChecks(bool association); // check_layouts.cpp
std::unique_ptr<Check> extremeValuesCheck();                              // check_valores_extremos.cpp
std::unique_ptr<Check> cutTextsCheck();                                   // check_textos_cortados.cpp
// The faults of the pages of a report that start with words carried from a row of the page
// before.
QStringList carriedAtTop(const kit::PageDoc& doc, const QString& where);   // check_textos_cortados.cpp
std::unique_ptr<Check> companyLineCheck();                                // test_empresa_servidor.cpp
// Every date field takes a four-digit year; on the flocks' folder (`filled`) a report and the
// covering entry use it.
std::unique_ptr<Check> fourDigitYearCheck(bool filled);                   // check_fechas.cpp
// Every document a launcher shows, printed and made a PDF from its preview, every report's
// workbook, and each kind of chart printed from its menu and its page written out, show the
// "Imprimiendo" window counting what they write, and cancelled there leave nothing behind.
std::unique_ptr<Check> outputsCancelledCheck();                           // check_salidas.cpp

} // namespace walk

namespace {

// A folder as the program finds it the first time: no tables, no settings; its launchers
// registered and no start-up maintenance.
class BrandNewFolder : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        shell::clearLaunchers();
        auto& a = shell::startupActions();
        a.reindexar = nullptr;
        a.testEstrDatos = nullptr;
        registerAllLaunchers();
    }
    void TearDown() override
    {
        for (kit::TForm* f : kit::TForm::openForms()) f->close();
        shell::clearLaunchers();
        shell::resetStartupActions();
        WorkDirTest::TearDown();
    }

    // The settings of an edition; the association's folder is the working folder itself.
    void setEdition(const Edition& e)
    {
        const QString ini = path(QStringLiteral("Velmor.ini"));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "Zolta", QString::fromLatin1(e.zolta)));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "Insemina", QString::fromLatin1(e.insemina)));
        ASSERT_TRUE(kit::IniFile::write(ini, "Insemina", "PathZolta", dir_.path()));
        walk::noReaderPause(ini);
    }
};

// A folder with the history of small flocks under an edition: the screens that open only on an
// animal and the windows that show what a check found are met on real records.
class FilledFolder : public BrandNewFolder, public ::testing::WithParamInterface<Edition> {
protected:
    // Three flocks of this many ewes over these lambing seasons.
    int ewesPerFlock = 12;
    int seasons = 2;

    void SetUp() override
    {
        BrandNewFolder::SetUp();
        setEdition(GetParam());
#ifdef VELMOR_FLOCKFOLDER
        const Edition& e = GetParam();
        const bench::FolderSpec spec{3, ewesPerFlock, seasons, 2026, 4242};
        const std::string folder = dir_.path().toStdString();
        if (e.association) bench::layOutServerFolder(folder, spec);
        else bench::layOutFarmFolder(folder, e.flock, spec);
#else
        GTEST_SKIP() << "built without the synthetic flocks";
#endif
    }

    // The first record's value of a field of a catalog table, trimmed.
    static QString firstValue(const char* key, const char* field)
    {
        auto area = xbase::WorkArea::open(FILEDAT(key).cFileDat, {true, true, ""});
        area->goTop();
        return area->eof() ? QString() : QString::fromStdString(area->getString(field)).trimmed();
    }
};

} // namespace


