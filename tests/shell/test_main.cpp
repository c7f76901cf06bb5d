/*
 * The shell's start-up and main window are tested here: switch parsing, the fixed order of
 * start-up steps, the farm identity and settings read into AppData, the hat season, leaving the
 * program, crash history, and developer writes under a full drive. Most tests build the window
 * through the fixture's open() or run startUp() as main() would. StartUp swaps every start-up
 * action for a recorder so the order can be compared. FileSizeLimit and TargetSizeLimit cap how
 * many bytes can be written, to act out a full drive.
 */
#include "shellwindow_fixture.h"

#include "kit/Form.h"
#include "kit/Settings.h"
#include "shell/Config.h"
#include "shell/ErrorForm.h"
#include "../kit/file_size_limit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPointer>

#include <optional>


using namespace shell;

TEST(Switches, PrefixRuleAndCase)
{
    struct Case {
        QStringList args;
        // The expected flags are listed in the order of the six checks below, from lIni to
        // lExportarIA.
        Switches expected;
    } cases[] = {
        {{}, {}},
        {{"/U"}, {true, false, false, false, false, false}},
        {{"/u"}, {}},
        {{"/Ulterior"}, {true, false, false, false, false, false}},
        {{"/I", "/A"}, {false, false, true, true, false, false}},
        {{"/L", "/V", "/x"}, {false, true, false, false, true, false}},
        {{"/CARNE_EXPORTAR_RESULTADOS_IA"}, {false, false, false, false, false, true}},
        {{"/CARNE"}, {}},
        {{"U", " /U"}, {}},
    };
    for (const Case& c : cases) {
        const Switches s = parseSwitches(c.args);
        const QString what = c.args.join(' ');
        EXPECT_EQ(s.lIni, c.expected.lIni) << what.toStdString();
        EXPECT_EQ(s.lVaciaLibros, c.expected.lVaciaLibros) << what.toStdString();
        EXPECT_EQ(s.lMakeFiles, c.expected.lMakeFiles) << what.toStdString();
        EXPECT_EQ(s.lReindexar, c.expected.lReindexar) << what.toStdString();
        EXPECT_EQ(s.lVersion, c.expected.lVersion) << what.toStdString();
        EXPECT_EQ(s.lExportarIA, c.expected.lExportarIA) << what.toStdString();
    }
}

namespace {

// Records what start-up ran, in order, and whether the eye was still off then.
class StartUp : public ShellFolder {
protected:
    void record()
    {
        // Every action is replaced. makeIni still calls the real MAKEINI after noting itself,
        // which is why each case ends with the settings file present.
        auto& a = startupActions();
        // Each step notes its name and checks that lOjo is still off, so no step runs after
        // start-up has switched it on.
        auto note = [this](const QString& what) {
            steps << what;
            EXPECT_FALSE(kit::AppData().lOjo()) << what.toStdString();
        };
        a.makeIni = [note] { note("MAKEINI"); return MAKEINI(); };
        a.vaciaLibros = [note] { note("VACIALIBROS"); };
        a.makeFiles = [note] { note("MAKEFILES"); };
        // The reindex step also checks that it gets a parent widget, for its own dialogs.
        a.reindexar = [note](QWidget* owner, bool test) {
            EXPECT_NE(owner, nullptr);
            note(test ? "REINDEXAR test" : "REINDEXAR");
        };
        a.showVersion = [note](const QString& file) { note("version " + file); };
        a.exportarResultadosIA = [note](QWidget*) { note("export"); };
        a.testEstrDatos = [note] { note("TESTESTRDATOS"); };
    }
    QStringList steps;
};

} // namespace

TEST_F(StartUp, SwitchesRunOnceInTheirFixedOrder)
{
    struct Case {
        bool iniExists;
        QString noReindex;
        bool server;
        QStringList args;
        QStringList steps;
        bool runs;
    } cases[] = {
        {false, "", false, {}, {"TESTESTRDATOS", "MAKEINI", "REINDEXAR test"}, true},
        {true, "", false, {}, {"TESTESTRDATOS", "REINDEXAR test"}, true},
        // NoReindex leaves out the dates only: the check of half-written indexes still runs.
        {true, "1", false, {}, {"TESTESTRDATOS", "REINDEXAR test"}, true},
        {true, "", false, {"/u"}, {"TESTESTRDATOS", "REINDEXAR test"}, true},
        {true, "", false, {"/Uno"}, {"TESTESTRDATOS", "MAKEINI", "REINDEXAR test"}, true},
        {true, "1", false, {"/I"}, {"TESTESTRDATOS", "REINDEXAR"}, true},
        {true, "", false, {"/I", "/A", "/L", "/U", "/A"},
         {"TESTESTRDATOS", "MAKEINI", "VACIALIBROS", "MAKEFILES", "REINDEXAR"}, true},
        {true, "1", false, {"/V"}, {"TESTESTRDATOS", "REINDEXAR test", "version Versión_Velmor6.txt"}, true},
        {true, "1", true, {"/V"}, {"TESTESTRDATOS", "REINDEXAR test", "version Versión_VelmorServer.txt"}, true},
        {true, "1", false, {"/CARNE_EXPORTAR_RESULTADOS_IA", "/A"},
         {"TESTESTRDATOS", "MAKEFILES", "REINDEXAR test", "export"}, false},
    };
    for (const Case& c : cases) {
        QFile::remove("Velmor.ini");
        // The setting is written only when the file should exist or a NoReindex value is given, so
        // in the first case the file stays absent and MAKEINI runs.
        if (c.iniExists || !c.noReindex.isEmpty())
            setting("NoReindex", c.noReindex);
        if (c.server)
            mode("1", "I0");
        record();
        steps.clear();
        // AppData is cleared so that lOjo starts off in every case, and the recorder's check means
        // something.
        kit::AppData().clear();
        kit::ScriptedMessages msgs;
        auto main = startUp(c.args);
        EXPECT_EQ(steps, c.steps) << c.args.join(' ').toStdString();
        EXPECT_EQ(main != nullptr, c.runs);
        // lOjo is switched on only once a main window is returned.
        if (main) {
            EXPECT_TRUE(kit::AppData().lOjo());
        }
        EXPECT_TRUE(QFile::exists("Velmor.ini"));
    }
}

TEST_F(ShellFolder, CaptionAndSlotsFromTheFarmIdentity)
{
    {
        kit::ScriptedMessages msgs;
        FrmMain& w = open();
        EXPECT_EQ(w.windowTitle(), "Velmor");
        EXPECT_EQ(kit::AppData().cSigla(), "  ");
        EXPECT_EQ(kit::AppData().cEmpresa(), "");
        window.reset();
    }
    {
        // An empty identity record also leaves the plain title.
        farm({});
        kit::ScriptedMessages msgs;
        EXPECT_EQ(open().windowTitle(), "Velmor");
        window.reset();
        QFile::remove("ganaderi.dat");
    }
    {
        // A damaged identity table is said, and the program runs without a farm code.
        write("ganaderi.dat", QByteArray("no es una tabla"));
        kit::ScriptedMessages msgs;
        msgs.expect("ERROR").containing("Error abriendo ganaderi.dat");
        EXPECT_EQ(open().windowTitle(), "Velmor");
        EXPECT_EQ(kit::AppData().cSigla(), "  ");
        window.reset();
        QFile::remove("ganaderi.dat");
    }
    // The farmer's name is stored in the DOS code page (Ñ is 0xA5 there).
    farm({{"SIGLA", "PE"},
          {"GANADERO", "  JUAN PE\xA5" "A  "},
          {"CODEXPLOT", "ES490000000001"},
          {"OTROSCODEX", std::string("ES490000000002") + std::string(14, ' ') + "ES490000000003"},
          {"PROLIFIC", "S"}});
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    // The caption keeps two spaces between the sigla and the name, while cEmpresa drops the name's
    // leading and trailing spaces. aCeas holds CODEXPLOT first, then the two codes packed in
    // OTROSCODEX. PROLIFIC "S" sets lCarne.
    EXPECT_EQ(w.windowTitle(), "Velmor - Ganadería: PE  JUAN PEÑA");
    const auto& app = kit::AppData();
    EXPECT_EQ(app.cSigla(), "PE");
    EXPECT_EQ(app.cEmpresa(), "JUAN PEÑA");
    EXPECT_EQ(app.cCEA(), "ES490000000001");
    EXPECT_EQ(app.aCeas(), QStringList({"ES490000000001", "ES490000000002", "ES490000000003"}));
    EXPECT_TRUE(app.lCarne());
}

TEST_F(ShellFolder, AlternativeConnectionFileAndSettingSlots)
{
    setting("CncAlt", "1");
    setting("Cruce", "1");
    setting("LeeBtnXp", "10");
    kit::ScriptedMessages msgs;
    open();
    const auto& app = kit::AppData();
    // With CncAlt on, the alternative connection file becomes cCnc and the usual one becomes
    // cCnc2. LeeBtnXp "10" reads as true; ShowCrotal, never set, reads as false.
    EXPECT_EQ(app.cCnc(), ".\\Velmor2.cni");
    EXPECT_EQ(app.cCnc2(), ".\\Velmor.cni");
    EXPECT_TRUE(app.lCruce());
    EXPECT_TRUE(app.lLeeBtnXp());
    EXPECT_FALSE(app.lShowCrotal());
    EXPECT_EQ(app.cIni(), ".\\Velmor.ini");
}

TEST(HatSeason, FromTheTwentySecondOfDecemberToTheSixthOfJanuary)
{
    struct Case {
        QDate date;
        bool hat;
    } cases[] = {
        {{2024, 12, 21}, false}, {{2024, 12, 22}, true}, {{2024, 12, 31}, true}, {{2025, 1, 1}, true},
        {{2025, 1, 6}, true},    {{2025, 1, 7}, false},  {{2025, 6, 22}, false}, {{2024, 11, 25}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hatSeason(c.date), c.hat) << c.date.toString().toStdString();
}

// Leaving the program closes the open screens as their own close would, so none loses what it
// holds; a screen that refuses to close keeps the program running.
TEST_F(ShellFolder, LeavingClosesTheOpenScreensFirst)
{
    // The screen counts how many times it is asked to close, and can refuse by ignoring the event.
    struct Screen : kit::TForm {
        bool refuse = false;
        int closes = 0;
        void closeEvent(QCloseEvent* e) override
        {
            ++closes;
            if (refuse) e->ignore();
            else kit::TForm::closeEvent(e);
        }
    };
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    QPointer<Screen> screen = new Screen;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();

    screen->refuse = true;
    msgs.expect("MSGNOSI", "¿Abandonar el programa?").answer(true);
    // A refusing screen makes the main window's close fail even after the user said yes. The
    // screen was asked once and still exists.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->closes, 1);

    screen->refuse = false;
    msgs.expect("MSGNOSI", "¿Abandonar el programa?").answer(true);
    EXPECT_TRUE(w.close());
    // WA_DeleteOnClose only posts the deletion, so deferred deletes are processed before the
    // QPointer is expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(screen) << "the screen was not closed";
    msgs.verify();
}

TEST_F(ShellFolder, ClosingAsksUnlessInDeveloperModeOrUpdating)
{
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    int closed = 0;
    QObject::connect(&w, &FrmMain::closed, [&closed] { ++closed; });

    // Answering no keeps the window and does not emit `closed`; answering yes emits it exactly
    // once.
    msgs.expect("MSGNOSI", "¿Abandonar el programa?").withTitle("Velmor").answer(false);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(closed, 0);

    // Esc goes the same way.
    msgs.expect("MSGNOSI", "¿Abandonar el programa?").answer(false);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&w, &esc);
    EXPECT_TRUE(w.isVisible());

    msgs.expect("MSGNOSI", "¿Abandonar el programa?").answer(true);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(closed, 1);
    msgs.verify();

    w.show();
    // In debug mode the window closes without asking.
    setting("Debug", "1");
    EXPECT_TRUE(w.close());

    setting("Debug", "0");
    w.show();
    kit::AppData().set("lUpdate", true);
    // While updating it also closes without asking. The wait is cut to 10 ms to keep the test
    // short. The total of three questions shows that neither of these last two closes asked.
    FrmMain::updateCloseWaitMs = 10;
    EXPECT_TRUE(w.close());
    EXPECT_EQ(msgs.count("MSGNOSI"), 3);
}

// The history entry of a crash names the version and the farm, which the next start knows only
// once the main window has read the farm identity.
TEST_F(ShellFolder, ACrashIsRecordedAtTheNextStartWithTheVersionAndTheFarm)
{
    farm({{"SIGLA", "ZQ"}});
    setting("NoReindex", "1");
    // The "fast" death-test style runs the crash in a child process. The parent's files then show
    // what the crash left behind.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            shell::installErrorHandler(*qApp);
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    // Nothing is written at the moment of the crash; the entry appears only at the next start.
    ASSERT_FALSE(QFile::exists("Errores.Hst"));

    // The next start, in main()'s order, with nothing known yet.
    kit::AppData().clear();
    // The version is given with four parts, but the history shows only the first three. The farm
    // ZQ comes from the identity that start-up reads.
    QCoreApplication::setApplicationVersion(QStringLiteral("6.1.0.1"));
    shell::installErrorHandler(*qApp);
    kit::ScriptedMessages msgs;
    std::unique_ptr<FrmMain> main = startUp({});
    ASSERT_TRUE(main);
    const QByteArray history = read("Errores.Hst");
    EXPECT_TRUE(history.startsWith("Velmor 6.1.0   Ganadero: ZQ")) << history.left(60).toStdString();
    EXPECT_TRUE(history.contains("Error fatal: se\xf1" "al SIGSEGV")) << history.left(120).toStdString();
    main.reset();
    // The version is cleared again so later tests do not see it.
    QCoreApplication::setApplicationVersion(QString());
}

TEST_F(ShellFolder, TheResultsExportSwitchSaysSoWhileItsScreenIsMissing)
{
    setting("NoReindex", "1");
    shell::resetStartupActions();
    auto& a = startupActions();
    // Both actions are cleared, so this test runs only the switch handling it is about.
    a.reindexar = nullptr;
    a.testEstrDatos = nullptr;
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", QStringLiteral("Opción no disponible en esta versión"));
    // Without a registered launcher the switch shows a notice, and start-up returns no window.
    EXPECT_EQ(startUp({"/CARNE_EXPORTAR_RESULTADOS_IA"}), nullptr);
    msgs.verify();

    // Once the screen registers its launcher, the switch runs it and says nothing.
    int ran = 0;
    registerLauncher(QStringLiteral("CARNE_EXPORTAR_RESULTADOS_IA"), [&] { ++ran; });
    // With the launcher registered it runs once and no second notice appears. Start-up still ends
    // without a window.
    EXPECT_EQ(startUp({"/CARNE_EXPORTAR_RESULTADOS_IA"}), nullptr);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(msgs.count("MSGAVISO"), 1);
}

TEST_F(ShellFolder, ASettingsFileThatCannotBeWrittenIsSaidAndTheProgramGoesOn)
{
    kit::ScriptedMessages msgs;
    msgs.expect("ERROR").containing("Velmor.ini");
    std::unique_ptr<FrmMain> main;
    {
        // A full disk: the new settings file cannot get a single byte.
        FileSizeLimit full(0);
        main = startUp({});
    }
    EXPECT_NE(main, nullptr);
    EXPECT_FALSE(QFile::exists("Velmor.ini"));
}

// The developer's replacement of the connection file: on a drive that fills, the file in use
// stays as it was and the user reads which file could not be made.
TEST_F(ShellFolder, TheConnectionFileIsReplacedWholeOrNotAtAll)
{
    FrmMain& w = open();
    const QByteArray inUse = "the connection file in use";
    // The replacement source is 300 bytes, and the limit below allows 100, so the copy cannot
    // finish.
    for (const auto& [name, bytes] : {std::pair{"Velmor.cni", inUse}, std::pair{"Velmor_Ok.cni", QByteArray(300, 'n')}}) {
        QFile f(QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    kit::ScriptedMessages msgs;
    msgs.expectError("Error al crear el fichero: Velmor.cni");
    {
        FileSizeLimit full(100);
        w.MnuDesarrollo(6);
    }
    msgs.verify();
    QFile f(QStringLiteral("Velmor.cni"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), inUse);
    // Besides the error, no temporary or partial file beside the connection file may remain.
    EXPECT_EQ(QDir().entryList({QStringLiteral("Velmor.cni*")}, QDir::Files), QStringList{"Velmor.cni"});
}

// The developer's stamp of the version into the update script: both of its places or neither,
// the old script kept as ".seg" with it; what could not be done is said, and the script is as it
// was then.
TEST_F(ShellFolder, TheVersionGoesIntoBothPlacesOfTheScriptOrNeither)
{
    FrmMain& w = open();
    const QString version = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("6.1.2"));
    setting("IssPath", "", "MnuDesarrollo");
    setting("IssActualizar", "script.iss", "MnuDesarrollo");
    const QByteArray both = "AppVerName=Velmor 0.0.0\r\nOutputBaseFilename=Actualizar Velmor Windows 0.0.0\r\n";
    const QByteArray first = "AppVerName=Velmor 0.0.0\r\nOutputBaseFilename=Otro 0.0.0\r\n";
    const struct {
        const char* name;
        QByteArray script;
        bool full;            // the drive takes no byte of the ".seg" copy
        const char* error;    // nullptr: none
        QByteArray after;
    } cases[] = {
        {"both places", both, false, nullptr,
         "AppVerName=Velmor 6.1.2\r\nOutputBaseFilename=Actualizar Velmor Windows 6.1.2\r\n"},
        {"the second place missing", first, false,
         "No se encuentra \"OutputBaseFilename=Actualizar Velmor Windows\" en script.iss: no se ha cambiado nada.", first},
        {"the old script's copy refused", both, true, "No se ha podido grabar script.iss: se ha dejado como estaba.", both},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old copy from the previous case is removed, so each case's ".seg" check sees only
        // what that case wrote.
        QFile::remove("script.seg");
        write("script.iss", c.script);
        kit::ScriptedMessages msgs;
        if (c.error) msgs.expectError(QString::fromUtf8(c.error));
        {
            std::optional<TargetSizeLimit> full;
            // Only writes to the ".seg" path are capped, at zero bytes; the script itself can
            // still be written.
            if (c.full) full.emplace(std::vector<std::string>{QDir::current().canonicalPath().toStdString() + "/script.seg"}, 0);
            w.MnuDesarrollo(2);
        }
        msgs.verify();
        EXPECT_EQ(read("script.iss"), c.after);
        // read() gives "<missing>" for an absent file, so a failed case must leave no ".seg". A
        // successful case keeps the old script there.
        EXPECT_EQ(read("script.seg"), c.error ? QByteArray("<missing>") : c.script);
    }
    QCoreApplication::setApplicationVersion(version);
}
