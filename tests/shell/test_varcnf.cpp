// The settings dialog: how each setting is shown and written back.

#include "shell/FrmVarCnf.h"

#include "kit/AppData.h"
#include "kit/FieldChecks.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/FrmMain.h"
#include "shell/Launchers.h"
#include "shell/Main.h"
#include "workdir_fixture.h"
#include "../kit/file_size_limit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

namespace {

// Fixture for the settings dialog tests. Each test writes its own Velmor.ini in the working
// directory and opens the dialog through MNUVARCNF under scripted messages. It then checks what
// the dialog shows or what accepting wrote back to the file.
class VarCnfTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        // The settings file and both connection files point at relative paths in the working
        // directory. An empty cTipoServer leaves the server page out of the dialog (see the
        // farmers' mode test), so a test that needs that page sets cTipoServer itself before
        // opening.
        auto& d = kit::AppData();
        d.set(QStringLiteral("cIni"), QStringLiteral(".\\Velmor.ini"));
        d.set(QStringLiteral("cCnc"), QStringLiteral(".\\Velmor.cni"));
        d.set(QStringLiteral("cCnc2"), QStringLiteral(".\\Velmor2.cni"));
        d.set(QStringLiteral("cTipoServer"), QString());
        d.set(QStringLiteral("cTipoInsemina"), QStringLiteral(" "));
    }
    void TearDown() override
    {
        // Launchers, startup actions and the main form are shared by the whole process, so they
        // are reset before the working directory goes. Otherwise a launcher registered or a main
        // window built by one test would reach into the next.
        shell::clearLaunchers();
        shell::resetStartupActions();
        kit::setMainForm(nullptr);
        WorkDirTest::TearDown();
    }

    void writeIni(const QByteArray& text) { writeFile(QStringLiteral("Velmor.ini"), text); }
    QByteArray iniBytes() const { return readFile(QStringLiteral("Velmor.ini")); }
    // Reads one key from the file on disk rather than from the dialog, so assertions see what
    // accepting actually wrote. The section defaults to General.
    QString ini(const QString& key, const QString& section = QStringLiteral("General")) const
    {
        return kit::IniFile::read(dir_.filePath("Velmor.ini"), section, key);
    }

    // Opens the dialog through its launcher, runs `act` on it and accepts (or cancels).
    void visit(const std::function<void(TFrmVarCnf&)>& act, bool accept = true)
    {
        kit::ScriptedMessages msgs;
        visit(msgs, act, accept);
    }
    void visit(kit::ScriptedMessages& msgs, const std::function<void(TFrmVarCnf&)>& act, bool accept = true)
    {
        // The handler runs while MNUVARCNF holds the dialog open, so everything in act happens
        // with the dialog showing. After Aceptar or Cancelar is clicked, it reports 1 when the
        // click left the dialog visible and 0 when it closed.
        msgs.expectDialog("TFrmVarCnf").handle([&](QDialog& d) {
            auto& f = static_cast<TFrmVarCnf&>(d);
            act(f);
            (accept ? f.oAceptar : f.oCancelar)->click();
            return d.isVisible() ? 1 : 0;
        });
        // The expectation is registered before the launcher runs, since the launcher does not
        // return until the dialog has been handled.
        MNUVARCNF();
    }
};

// Stored milliseconds are shown as whole seconds. Empty shows the box checked with 3 seconds; 0
// unchecks it but still shows 3; 5000 shows 5. 2500 shows 2, so the seconds are truncated, not
// rounded. The spin box is enabled only while the check box is checked.
TEST_F(VarCnfTest, TheReaderWaitIsShownFromItsMilliseconds)
{
    struct Case {
        const char* stored;
        bool checked;
        int seconds;
    };
    const Case cases[] = {{"", true, 3}, {"0", false, 3}, {"5000", true, 5}, {"2500", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writeIni(QByteArray("[General]\r\nLectorDemora=") + c.stored + "\r\n");
        visit([&](TFrmVarCnf& f) {
            EXPECT_EQ(f.oLectorDemora->isChecked(), c.checked);
            EXPECT_EQ(f.oDemora->value(), c.seconds);
            // Cancelled, so nothing is written back and only the shown state is checked.
            EXPECT_EQ(f.oDemora->isEnabled(), c.checked);
        }, false);
    }
}

// Accepting writes seconds times 1000 when checked, e.g. 12 seconds gives 12000. It writes 0 when
// the box is unchecked, whatever the spin box holds, and when it is checked with 0 seconds.
TEST_F(VarCnfTest, TheReaderWaitIsWrittenInMillisecondsOrZero)
{
    struct Case {
        bool checked;
        int seconds;
        const char* written;
    };
    const Case cases[] = {{false, 7, "0"}, {true, 0, "0"}, {true, 12, "12000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // Every case starts from 4000, so a written 0 or 12000 cannot be the old value left in
        // place.
        writeIni("[General]\r\nLectorDemora=4000\r\n");
        visit([&](TFrmVarCnf& f) {
            f.oLectorDemora->setChecked(c.checked);
            f.oDemora->setValue(c.seconds);
        });
        EXPECT_EQ(ini("LectorDemora"), QString::fromLatin1(c.written));
    }
}

// With cTipoServer set to L the server page is present. Estrellas is checked when focus leaves it
// for Aceptar: 3 and 0 pass, while 4 shows the error and makes the check return false.
TEST_F(VarCnfTest, MoreThanThreeStarsAreRefusedOnLeavingTheField)
{
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
    writeIni("[Server]\r\nEstrellas=2\r\n");
    struct Case {
        const char* typed;
        bool refused;
    };
    for (const Case& c : {Case{"3", false}, Case{"4", true}, Case{"0", false}}) {
        SCOPED_TRACE(c.typed);
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TFrmVarCnf").handle([&](QDialog& d) {
            auto& f = static_cast<TFrmVarCnf&>(d);
            EXPECT_GE(f.oPages->indexOf(f.oPageServer), 0);
            f.oEstrellas->setText(QString::fromLatin1(c.typed));
            if (c.refused) msgs.expectError(QStringLiteral("Número de estrellas incorrecto, máximo 3"));
            // run reports whether leaving the field for Aceptar is allowed, which is the reverse
            // of whether the value was refused.
            EXPECT_EQ(f.checks().run(f.oEstrellas, f.oAceptar), !c.refused);
            f.oCancelar->click();
            return 0;
        });
        MNUVARCNF();
    }
}

// Without a server type the server page is hidden, yet accepting still writes the Server entries.
// Values present are kept as read (12.50, 2, 0.75), empty ones become 0, and missing ones get
// MinCordero 0 and DiasPartoIA 180. The Garvenza entries of General follow the same rules, and the
// unrecognised Maedi letter X is written as T.
TEST_F(VarCnfTest, TheFarmersModeWritesTheServerEntriesBackAsRead)
{
    writeIni("[General]\r\nGarvenzaVg=120\r\nGarvenzaPartos=\r\nGarvenzaMaedi=X\r\n"
             "[Server]\r\nVgLeche=12.50\r\nIgCarne=\r\nEstrellas=2\r\nMinPartos=\r\nFiabilidad=0.75\r\n");
    visit([](TFrmVarCnf& f) { EXPECT_EQ(f.oPages->indexOf(f.oPageServer), -1); });
    const QString server = QStringLiteral("Server");
    EXPECT_EQ(ini("VgLeche", server), QStringLiteral("12.50"));
    EXPECT_EQ(ini("IgCarne", server), QStringLiteral("0"));
    EXPECT_EQ(ini("Estrellas", server), QStringLiteral("2"));
    EXPECT_EQ(ini("MinPartos", server), QStringLiteral("0"));
    EXPECT_EQ(ini("Fiabilidad", server), QStringLiteral("0.75"));
    EXPECT_EQ(ini("MinCordero", server), QStringLiteral("0"));
    EXPECT_EQ(ini("DiasPartoIA", server), QStringLiteral("180"));
    EXPECT_EQ(ini("GarvenzaVg"), QStringLiteral("120"));
    EXPECT_EQ(ini("GarvenzaPartos"), QStringLiteral("0"));
    EXPECT_EQ(ini("GarvenzaMaedi"), QStringLiteral("T"));
}

// Each row writes one key alone, accepts the dialog without touching it, and reads the key back.
// The rows show the default written for an empty value and how a stored value is normalised:
// LibroEntregasCantidad Kg comes back as K and empty as L, MailIgnorarErr S comes back as 0, and
// NumProv empty becomes 2.
TEST_F(VarCnfTest, EachSettingIsWrittenInItsStoredForm)
{
    struct Case {
        const char* key;
        const char* section;
        const char* stored;
        const char* written;
    };
    const Case cases[] = {
        {"Cruce", "General", "1", "1"},
        {"NoReindex", "General", "", "0"},
        {"VelmoritaInet", "General", "", "1"},
        {"VelmoritaInet", "General", "0", "0"},
        {"MailIgnorarErr", "General", "S", "0"},
        {"MoviDef", "General", "3", "3"},
        {"MoviDef", "General", "", "0"},
        {"NumProv", "General", "", "2"},
        {"NumProv", "General", "0", "0"},
        {"Unidad", "General", "A:", "A:"},
        {"LibroEntregasCantidad", "General", "Kg", "K"},
        {"LibroEntregasCantidad", "General", "", "L"},
        {"LibroAltasBajasSumaRecria", "General", "1", "1"},
        {"CnfEquivMostrar", "General", "1", "1"},
        {"CnfEquivMostrar", "General", "", "0"},
        {"CnfEquivalencias", "General", "ABC", "ABC"},
        {"DemoraIndices", "General", "", "0"},
        {"DemoraIndices", "General", "250", "250"},
        {"CodBolo", "General", "096400", "096400"},
        {"FtpPort", "Internet", "", "21"},
        {"FtpTimeOut", "Internet", "", "3000"},
        {"FtpPassive", "Internet", "", "0"},
        {"FtpPassive", "Internet", "1", "1"},
        {"MailTimeOut", "Internet", "", "500"},
        {"GarvenzaMaedi", "General", "S", "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        // Each row starts from a file holding only its own key under its own section.
        writeIni(QByteArray("[") + c.section + "]\r\n" + c.key + "=" + c.stored + "\r\n");
        visit([](TFrmVarCnf&) {});
        EXPECT_EQ(ini(c.key, c.section), QString::fromLatin1(c.written));
    }
}

// Cancelling after a change must leave the file identical byte for byte, not just equal in values.
TEST_F(VarCnfTest, CancelWritesNothing)
{
    writeIni("[General]\r\nCruce=1\r\n");
    const QByteArray before = iniBytes();
    visit([](TFrmVarCnf& f) { f.oCruce->setChecked(false); }, false);
    EXPECT_EQ(iniBytes(), before);
}

// Another station saves its settings while the dialog is open here: the settings only it changed
// (one it removed, one it set) keep its values, those only this user changed get this user's,
// and where both changed one the user says whose value stays; the file is looked at again once
// the user has answered, so a save made while the question is open is kept too. Each time the
// user is told. A setting is compared as the dialog shows it: an entry the file lacks is its
// default, a number its value, so what the other station's dialog wrote of them is nobody's
// change. Entries the dialog does not show stay as the file has them.
TEST_F(VarCnfTest, AnotherStationsSettingsAreKept)
{
    const QString file = dir_.filePath("Velmor.ini");
    // Writes one entry straight to the file as the other station's save, and expects the write to
    // succeed.
    const auto theirs = [file](const char* key, const char* value, const char* section = "General") {
        EXPECT_TRUE(kit::IniFile::write(file, QLatin1String(section), QLatin1String(key), QLatin1String(value)));
    };
    // The file as the dialog first reads it in every case whose before is empty.
    const QByteArray usual = "[General]\r\nCruce=0\r\nEmail=antes@correo.es\r\nNoReindex=0\r\n[Server]\r\nVgLeche=4.5\r\n";
    // Each case is one save by the other station plus the question and notice it should cause.
    // Only the entries listed in after are checked; the rest of the file is not.
    const struct {
        const char* name;
        QByteArray before;                            // the file when the dialog opens (empty: `usual`)
        std::function<void()> other;                  // the other station's saves while it is open
        bool myEmail;                                 // this user types "mio@correo.es" too (Cruce always)
        const char* answer;                           // whose Email, when both changed it: nullptr for no question
        std::function<void()> whileAsked;             // the other station's save while the question is open
        const char* told;                             // the settings named as kept in a notice, nullptr for none
        std::vector<std::pair<const char*, const char*>> after; // entries of General ("Server/": of Server)
    } cases[] = {
        {"other settings", {}, [&] { theirs("Email", "granja@correo.es"); theirs("NoReindex", "1"); }, false, nullptr, {},
         "NoReindex, Email", {{"NoReindex", "1"}, {"Email", "granja@correo.es"}}},
        {"a setting removed", {}, [&] { writeIni("[General]\r\nCruce=0\r\nNoReindex=0\r\n[Server]\r\nVgLeche=4.5\r\n"); }, false, nullptr, {},
         "Email", {{"Email", ""}, {"NoReindex", "0"}}},
        {"a number in another layout", {}, [&] { theirs("VgLeche", "5.25", "Server"); }, false, nullptr, {}, "VgLeche",
         {{"Server/VgLeche", "5.25"}}},
        {"the same setting, theirs stays", {}, [&] { theirs("Email", "otro@correo.es"); theirs("NoReindex", "1"); }, true,
         "No", {}, nullptr, {{"Email", "otro@correo.es"}, {"NoReindex", "1"}}},
        {"the same setting, this user's wins", {}, [&] { theirs("Email", "otro@correo.es"); theirs("NoReindex", "1"); },
         true, "Si", {}, nullptr, {{"Email", "mio@correo.es"}, {"NoReindex", "1"}}},
        {"saved while asked", {}, [&] { theirs("Email", "otro@correo.es"); }, true, "Si",
         [&] { theirs("NoReindex", "1"); theirs("UltimoParte", "27"); }, nullptr,
         {{"Email", "mio@correo.es"}, {"NoReindex", "1"}, {"UltimoParte", "27"}}},
        {"every setting written by the other's dialog to a file that lacked them", "[General]\r\nCruce=0\r\n",
         [&] {
             // What the other station's dialog writes, accepted unchanged, of the same file.
             for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
                      {"NoReindex", "0"}, {"VelmoritaInet", "1"}, {"NumProv", "2"}, {"LibroEntregasCantidad", "L"}})
                 theirs(key, value);
             // These values equal what accepting writes for a missing entry (FtpPort 21 and
             // DiasPartoIA 180 as in the stored-form rows). They therefore count as no change, so
             // the case expects no question and no notice.
             theirs("FtpPort", "21", "Internet");
             theirs("VgLeche", "0", "Server");
             theirs("DiasPartoIA", "180", "Server");
         },
         false, nullptr, {}, nullptr, {{"NoReindex", "0"}, {"VelmoritaInet", "1"}, {"Server/DiasPartoIA", "180"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty before falls back to the usual file.
        writeIni(c.before.isEmpty() ? usual : c.before);
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TFrmVarCnf").handle([&](QDialog& d) {
            auto& f = static_cast<TFrmVarCnf&>(d);
            // The other station: its own copy of the program writes the file.
            c.other();
            // Cruce is changed in every case, so this user always has a change of their own; it is
            // checked as 1 once the dialog closes.
            f.oCruce->setChecked(true);
            if (c.myEmail) f.oEmail->setText(QStringLiteral("mio@correo.es"));
            f.oAceptar->click();
            return d.isVisible() ? 1 : 0;
        });
        // The question comes only when both sides changed Email: Si keeps this user's address, No
        // keeps the other's. whileAsked is attached through onAnswer, so its save lands while the
        // question is open and before the dialog looks at the file again.
        if (c.answer) {
            auto& question = msgs.expect("MSGSINO").containing(QStringLiteral("Los dos han cambiado: Email")).answer(*c.answer == 'S');
            if (c.whileAsked) question.onAnswer(c.whileAsked);
        }
        // The notice names the kept settings in a fixed order and with a trailing period, e.g.
        // "NoReindex, Email.".
        if (c.told)
            msgs.expect("MSGAVISO").containing(QStringLiteral("Se conservan los cambios del otro usuario en: ") + QLatin1String(c.told) + '.');
        MNUVARCNF();
        // Fails if an expected question or notice never appeared.
        msgs.verify();
        EXPECT_EQ(ini("Cruce"), QStringLiteral("1"));
        for (const auto& [entry, value] : c.after) {
            const QString e = QLatin1String(entry);
            const bool server = e.startsWith(QLatin1String("Server/"));
            // The Server/ prefix is seven characters, so mid(7) leaves the bare key to read from
            // the Server section.
            EXPECT_EQ(server ? ini(e.mid(7), QStringLiteral("Server")) : ini(e), QLatin1String(value)) << entry;
        }
    }
}

// A drive that takes no byte of the settings file: Aceptar tells it once, the file stays as it
// was and the screen stays open, to try again or cancel.
TEST_F(VarCnfTest, SettingsTheDriveRefusesAreToldOnceAndTheFileKept)
{
    writeIni("[General]\r\nCruce=1\r\n");
    const QByteArray before = iniBytes();
    kit::ScriptedMessages msgs;
    bool stayed = false;
    {
        // While full exists, writes to the settings file's canonical path are allowed no bytes.
        // The block ends it before the file is read back for comparison.
        TargetSizeLimit full({QFileInfo(dir_.filePath("Velmor.ini")).canonicalFilePath().toStdString()}, 0);
        msgs.expectDialog("TFrmVarCnf").handle([&](QDialog& d) {
            auto& f = static_cast<TFrmVarCnf&>(d);
            f.oCruce->setChecked(false);
            // Aceptar fails to save, so stayed records that the dialog is still open, and Cancelar
            // then closes it.
            f.oAceptar->click();
            stayed = d.isVisible();
            f.oCancelar->click();
            return 0;
        });
        msgs.expectError("No se ha podido guardar la configuración en").containing();
        MNUVARCNF();
    }
    msgs.verify();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(iniBytes(), before);
}

// RepRecordarUltNum is disabled while RepNextNumDef is unchecked. It becomes enabled as soon as
// the check box changes, without reopening the dialog.
TEST_F(VarCnfTest, RememberingTheLastNumberDependsOnProposingTheNext)
{
    writeIni("[General]\r\nRepNextNumDef=0\r\n");
    visit([](TFrmVarCnf& f) {
        EXPECT_FALSE(f.oRepRecordarUltNum->isEnabled());
        f.oRepNextNumDef->setChecked(true);
        EXPECT_TRUE(f.oRepRecordarUltNum->isEnabled());
    }, false);
}

// Turning Cruce on appends a separator and the non-registered ewes item to the genealogy menu of
// the open main window, and shows the Otras button. The new item runs the MNUGENOTRAS launcher.
// Turning Cruce off removes both and hides the button again.
TEST_F(VarCnfTest, NonRegisteredEwesOnAndOffPatchTheMainWindowsMenu)
{
    writeIni("[General]\r\nCruce=0\r\n");
    shell::startupActions().testEstrDatos = nullptr;
    int launched = 0;
    // Counts launches, to prove the appended item is wired to this launcher.
    shell::registerLauncher(QStringLiteral("MNUGENOTRAS"), [&] { ++launched; });
    kit::ScriptedMessages msgs;
    shell::FrmMain main;
    main.show();
    ASSERT_NE(main.oMnuGenealo, nullptr);
    const auto captions = [&] {
        QStringList out;
        for (QAction* a : main.oMnuGenealo->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    const QStringList start = captions();
    // Before any change, the menu ends with the tree item and the button is hidden.
    ASSERT_EQ(start.constLast(), QStringLiteral("&Árbol genealógico"));
    EXPECT_FALSE(main.oBtnOtras->isVisible());

    visit([](TFrmVarCnf& f) { f.oCruce->setChecked(true); });
    EXPECT_EQ(captions(), (start + QStringList{"-", "&Ovejas no inscritas"}));
    EXPECT_EQ(main.oMnuGenealo->actions().constLast()->statusTip(),
              QStringLiteral("Edición de ovejas no inscritas en Zolta"));
    EXPECT_TRUE(main.oBtnOtras->isVisible());
    EXPECT_TRUE(kit::AppData().lCruce());
    EXPECT_EQ(ini("Cruce"), QStringLiteral("1"));
    main.oMnuGenealo->actions().constLast()->trigger();
    EXPECT_EQ(launched, 1);

    // Accepting again without a change adds nothing.
    visit([](TFrmVarCnf&) {});
    // Accepting again with Cruce already on must not append a second separator and item.
    EXPECT_EQ(captions().size(), start.size() + 2);

    visit([](TFrmVarCnf& f) { f.oCruce->setChecked(false); });
    EXPECT_EQ(captions(), start);
    EXPECT_FALSE(main.oBtnOtras->isVisible());
    EXPECT_FALSE(kit::AppData().lCruce());
}

// Checking CncAlt swaps cCnc and cCnc2 in the application data, and unchecking swaps them back.
// Accepting with CncAlt unchanged leaves them as they are.
TEST_F(VarCnfTest, ChangingTheAlternativeConnectionSwapsTheConnectionFiles)
{
    writeIni("[General]\r\nCncAlt=0\r\n");
    visit([](TFrmVarCnf&) {});
    EXPECT_EQ(kit::AppData().cCnc(), QStringLiteral(".\\Velmor.cni"));
    visit([](TFrmVarCnf& f) { f.oCncAlt->setChecked(true); });
    EXPECT_EQ(kit::AppData().cCnc(), QStringLiteral(".\\Velmor2.cni"));
    EXPECT_EQ(kit::AppData().cCnc2(), QStringLiteral(".\\Velmor.cni"));
    visit([](TFrmVarCnf& f) { f.oCncAlt->setChecked(false); });
    EXPECT_EQ(kit::AppData().cCnc(), QStringLiteral(".\\Velmor.cni"));
}

// A folder chosen through the file dialog goes into Unidad with a trailing slash, and that same
// text is written to the file.
TEST_F(VarCnfTest, TheChosenExchangeFolderIsKeptWithItsSeparator)
{
    writeIni("[General]\r\nUnidad=A:\r\n");
    QDir().mkdir(dir_.filePath("intercambio"));
    kit::ScriptedMessages msgs;
    visit(msgs, [&](TFrmVarCnf& f) {
        // The file dialog's expectation is registered inside the outer handler, before the button
        // that opens it is clicked.
        msgs.expectDialog("QFileDialog").handle([&](QDialog& d) {
            auto& dialog = static_cast<QFileDialog&>(d);
            // Its type column names a folder in Spanish.
            EXPECT_EQ(dialog.iconProvider()->type(QFileInfo(dir_.filePath("intercambio"))), QStringLiteral("Carpeta"));
            dialog.setDirectory(dir_.filePath("intercambio"));
            // Returning Accepted makes the dialog take the directory set just above as the choice.
            return int(QDialog::Accepted);
        });
        f.oBtnUnidad->click();
        EXPECT_EQ(f.oUnidad->text(), dir_.filePath("intercambio") + QStringLiteral("/"));
    });
    EXPECT_EQ(ini("Unidad"), dir_.filePath("intercambio") + QStringLiteral("/"));
}

// The Char handlers take a typed letter. A letter that starts an item, in either case, selects it
// and returns true. Any other letter returns false and keeps the choice, so Kilos and Con Maedi
// are what gets written, as K and C.
TEST_F(VarCnfTest, ComboLettersChooseAndMoveOn)
{
    writeIni("");
    visit([](TFrmVarCnf& f) {
        EXPECT_TRUE(f.LibroEntregasCantidadChar(QLatin1Char('k')));
        EXPECT_EQ(f.oLibroEntregasCantidad->currentText(), QStringLiteral("Kilos"));
        EXPECT_FALSE(f.LibroEntregasCantidadChar(QLatin1Char('x')));
        EXPECT_TRUE(f.GarvenzaMaediChar(QLatin1Char('c')));
        EXPECT_EQ(f.oGarvenzaMaedi->currentText(), QStringLiteral("Con Maedi"));
        EXPECT_FALSE(f.GarvenzaMaediChar(QLatin1Char('k')));
    });
    EXPECT_EQ(ini("LibroEntregasCantidad"), QStringLiteral("K"));
    EXPECT_EQ(ini("GarvenzaMaedi"), QStringLiteral("C"));
}

TEST_F(VarCnfTest, F9OpensTheListOfEveryCombo)
{
    writeIni("");
    visit([](TFrmVarCnf& f) {
        // F9 must open the list of each of these combos.
        for (QComboBox* combo : {f.oMoviDef, f.oNumProv, f.oLibroEntregasCantidad, f.oCnfEquivMostrar, f.oFtpPassive}) {
            SCOPED_TRACE(combo->objectName().toStdString());
            // The combo's parent is made the current page, so the combo is showing when the key
            // arrives.
            f.oPages->setCurrentWidget(combo->parentWidget());
            QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
            QApplication::sendEvent(combo, &f9);
            EXPECT_TRUE(combo->view()->isVisible());
            // Closed before the next combo, so each check sees only its own list.
            combo->hidePopup();
        }
    }, false);
}

// The launcher hides any visible form before showing the dialog; this is checked from inside the
// dialog handler, while the dialog is open.
TEST_F(VarCnfTest, TheLauncherClosesTheOpenScreensFirst)
{
    writeIni("");
    kit::TForm screen;
    screen.show();
    ASSERT_TRUE(screen.isVisible());
    visit([&](TFrmVarCnf&) { EXPECT_FALSE(screen.isVisible()); }, false);
}

} // namespace
