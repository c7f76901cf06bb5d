// The main window: languages, start-up, settings on close, the hidden message upload, the
// settings dialog, and commands locked while the port is open.
#include "support_reader.h"

#include "DialegConfiguracioComunicacions.h"
#include "FormPrincipal.h"
#include "IniFile.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QDir>
#include <QMessageBox>
#include <QProgressBar>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Writes the settings file before any window exists, so each test chooses between a first start
// (empty content: no file) and known settings. start() is separate so that a test can script the
// dialogs first.
struct WindowBench {
    explicit WindowBench(const QByteArray& ini)
    {
        QFile f(iniPath());
        if (!ini.isEmpty() && f.open(QIODevice::WriteOnly))
            f.write(ini);
    }
    void start()
    {
        // The window is declared last, so it is destroyed first, before the data module, the
        // scripted dialogs and the temporary folder it refers to.
        window = std::make_unique<TFormPrincipal>(dm, iniPath(), &dialogs);
        window->FormCreate();
    }
    QString iniPath() const { return dir.filePath("movilink.ini"); }
    // Reads the file back from disk, so the result shows what was actually saved, not the settings
    // held in memory.
    Configuracio written() const
    {
        IniFile ini(iniPath());
        ini.load();
        return ReadSettings(ini);
    }

    QTemporaryDir dir;
    TdmLocal dm;
    ScriptedUi dialogs;
    std::unique_ptr<TFormPrincipal> window;
};

const Textos& textsOf(int language)
{
    return TextosIdioma(language);
}

} // namespace

TEST(Languages, EveryTextExistsInEveryLanguage)
{
    // Pointers to members, so a single loop can check every text of every language.
    const QString Textos::*fields[] = {
        &Textos::downloadReadings, &Textos::downloadEquivalences, &Textos::uploadEquivalences,
        &Textos::uploadMessages, &Textos::exit, &Textos::language, &Textos::other, &Textos::viewReadings,
        &Textos::viewEquivalences, &Textos::viewSerialNumber, &Textos::viewVersion, &Textos::configuration,
        &Textos::ports, &Textos::about, &Textos::eraseQuestion, &Textos::emptyFile, &Textos::writeError,
        &Textos::readError, &Textos::replaceQuestion, &Textos::codeHeading, &Textos::textHeading,
        &Textos::uploadComplete, &Textos::downloadComplete, &Textos::uploadEquivalencesQuestion,
        &Textos::uploadMessagesQuestion, &Textos::portStatus, &Textos::downloadFolderStatus,
        &Textos::userCodeLabel, &Textos::portLabel, &Textos::downloadFolderLabel, &Textos::uploadFolderLabel,
        &Textos::okButton, &Textos::cancelButton};
    // With 33 QString members listed, the product equals sizeof(Textos) only while every member is
    // listed. A text added to Textos but not here stops the build.
    static_assert(sizeof(fields) / sizeof(fields[0]) * sizeof(QString) == sizeof(Textos),
                  "every text of the table is checked");
    for (int language : {LanguageSpanish, LanguageEnglish, LanguageItalian})
        for (auto field : fields)
            EXPECT_FALSE((textsOf(language).*field).isEmpty()) << "language " << language;
    // The last entry of each list: a list one entry short would shift everything before it.
    EXPECT_EQ(textsOf(LanguageSpanish).cancelButton, "&Cancelar");
    EXPECT_EQ(textsOf(LanguageEnglish).cancelButton, "&Cancel");
    EXPECT_EQ(textsOf(LanguageItalian).cancelButton, "&Cancelare");
    // Language 0 (unset) yields the very same table as Spanish, not a copy.
    EXPECT_EQ(&textsOf(0), &textsOf(LanguageSpanish));
}

TEST(Languages, MenuItemsSwitchEveryCaptionOfTheWindow)
{
    WindowBench bench("[Users]\nLanguage=1\n[Communications]\nPort=ttyUSB0\n[Directories]\nDownload=/srv/l/\n");
    bench.start();
    TFormPrincipal& w = *bench.window;
    struct Case {
        QAction* item;
        int language;
        QString download, other, version, about, port, folder, code;
    };
    // Each case changes the language from the one before it (3, then 2, then 1). The status bar
    // joins the localised label to the port and folder read from the settings. The equivalence
    // grid's first heading stays "EIC" in every language.
    const Case cases[] = {
        {w.MenuConfiguracioLanguageIt, 3, "Scarica letture...", "Altro", "Vedi versione letore", "Riguardo a",
         " Porta: ttyUSB0", "Scarica directory: /srv/l/", "Codice"},
        {w.MenuConfiguracioLanguageEn, 2, "Download readings...", "Other", "View reader version", "About",
         " Port: ttyUSB0", "Download directory: /srv/l/", "Code"},
        {w.MenuConfiguracioLanguageEs, 1, "Descargar controles...", "Otros", "Ver versión", "Acerca de",
         " Puerto: ttyUSB0", "Directorio de descarga: /srv/l/", "Código"},
    };
    for (const Case& c : cases) {
        c.item->trigger();
        EXPECT_EQ(bench.dm.settings.language, c.language);
        EXPECT_TRUE(c.item->isChecked());
        EXPECT_EQ(w.OpcioMenuDownloadLectures->text(), c.download);
        EXPECT_EQ(w.BitBtnDescarregar->toolTip(), c.download);
        EXPECT_EQ(w.ColumnaMenuOther->title(), c.other);
        EXPECT_EQ(w.OpcioMenuVersioMovitag->text(), c.version);
        EXPECT_EQ(w.AcMenuAbout->text(), c.about);
        EXPECT_EQ(w.BarraEstat[0]->text(), c.port);
        EXPECT_EQ(w.BarraEstat[1]->text(), c.folder);
        EXPECT_EQ(w.StringGridMissatges->horizontalHeaderItem(0)->text(), c.code);
        EXPECT_EQ(w.StringGridEquivalencies->horizontalHeaderItem(0)->text(), "EIC");
    }
    w.close();
    // Closing saves the language chosen last, Spanish (1).
    EXPECT_EQ(bench.written().language, 1);
}

TEST(MainWindow, FirstStartAsksLanguageThenSettingsAndFallsBackToCom1)
{
    WindowBench bench("");
    bench.start();
    // Without a settings file, the language and the communication settings are each asked for
    // once. The scripted choice gives English captions, as "Exit" shows.
    EXPECT_EQ(bench.dialogs.languageAsked, 1);
    EXPECT_EQ(bench.dialogs.configured, 1);
    EXPECT_EQ(bench.window->OpcioMenuTerminar->text(), "Exit");
    EXPECT_EQ(bench.window->windowTitle(), "Movilink  v.3.0");
    EXPECT_EQ(bench.window->LTitle->text(), bench.window->windowTitle());
    // Nothing set a port, so the link falls back to "COM1"; with no time-out set it waits 10000
    // ms.
    EXPECT_EQ(bench.window->link.portName(), "COM1");
    EXPECT_EQ(bench.window->link.timeOut(), 10000);
}

TEST(MainWindow, KnownLanguageAndPortAskNothing)
{
    WindowBench bench("[Users]\nLanguage=3\n[Communications]\nPort=ttyS1\nTimeOut=4\n");
    bench.start();
    EXPECT_EQ(bench.dialogs.languageAsked, 0);
    EXPECT_EQ(bench.dialogs.configured, 0);
    EXPECT_TRUE(bench.window->MenuConfiguracioLanguageIt->isChecked());
    EXPECT_EQ(bench.window->link.portName(), "ttyS1");
    // The time-out is kept in seconds and given to the link in milliseconds: 4 becomes 4000.
    EXPECT_EQ(bench.window->link.timeOut(), 4000);
}

// A hand-edited time-out that no wait can honour (none at all, negative, or beyond what the
// timer holds) would make every command end in "Time out" at once; it counts as unset.
TEST(MainWindow, UnusableTimeOutSettingFallsBackToTenSeconds)
{
    // None, a negative value and one too large for the timer each give the 10-second default.
    for (const char* value : {"0", "-3", "9999999"}) {
        WindowBench bench("[Users]\nLanguage=1\n[Communications]\nPort=ttyS1\nTimeOut=" + QByteArray(value) + "\n");
        bench.start();
        EXPECT_EQ(bench.window->link.timeOut(), 10000) << value;
    }
}

TEST(MainWindow, ClosingWritesTheSettings)
{
    // The hand-written comment line, the user code, the port and the time-out are not touched
    // during the session, yet they must all survive the rewrite on close.
    WindowBench bench("; hand note\n[Users]\nLanguage=2\nUserCode=X1\n[Communications]\nPort=ttyS1\nTimeOut=4\n");
    bench.start();
    bench.window->MenuConfiguracioLanguageIt->trigger();
    bench.window->close();
    const Configuracio c = bench.written();
    EXPECT_EQ(c.language, 3);
    EXPECT_EQ(c.userCode, "X1");
    EXPECT_EQ(c.port, "ttyS1");
    EXPECT_EQ(c.timeOut, 4);
    EXPECT_FALSE(c.maximized);
    // A normal window closes with at least 460 by 540 saved as its size.
    EXPECT_GE(c.width, 460);
    EXPECT_GE(c.height, 540);
    QFile f(bench.iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("; hand note\n"));
}

TEST(MainWindow, SettingsThatCannotBeWrittenAreReported)
{
    WindowBench bench("");
    // A folder where the settings file should be: nothing can be written under its name.
    ASSERT_TRUE(QDir().mkpath(bench.iniPath()));
    bench.start();
    bench.window->close();
    ASSERT_FALSE(bench.dialogs.said.empty());
    EXPECT_EQ(bench.dialogs.said.back().kind, "error");
    EXPECT_EQ(bench.dialogs.said.back().text, "Cannot write the file\n" + bench.iniPath());
}

TEST(MainWindow, CtrlAltShiftF12TogglesTheMessageUpload)
{
    WindowBench bench("[Users]\nLanguage=1\n[Communications]\nPort=ttyS1\n");
    bench.start();
    TFormPrincipal& w = *bench.window;
    auto press = [&](Qt::KeyboardModifiers mods) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_F12, mods);
        // The event goes to the terminal widget; the window is never shown.
        QApplication::sendEvent(w.ListBoxTerminal, &event);
    };
    const auto all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    EXPECT_FALSE(w.OpcioMenuUploadMissatges->isVisible());
    press(Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(w.OpcioMenuUploadMissatges->isVisible()) << "all three modifiers are needed";
    press(all);
    EXPECT_TRUE(w.OpcioMenuUploadMissatges->isVisible());
    // The window is not shown, so isVisible() would be false for any button; isHidden() tells
    // whether the button itself was shown or hidden.
    EXPECT_FALSE(w.BitBtnCarregarMissatges->isHidden());
    press(all);
    EXPECT_FALSE(w.OpcioMenuUploadMissatges->isVisible());
    EXPECT_TRUE(w.BitBtnCarregarMissatges->isHidden());
}

TEST(MainWindow, ReaderCommandsAreLockedWhileThePortIsOpen)
{
    SimReader reader;
    reader.setReadings(makeReadings(3));
    // A real simulated reader; its pseudo-terminal name is written into the settings as the port,
    // with a 2-second time-out.
    WindowBench bench("[Users]\nLanguage=1\n[Communications]\nPort=" + QByteArray::fromStdString(reader.portName())
                      + "\nTimeOut=2\n");
    bench.start();
    TFormPrincipal& w = *bench.window;
    // Set after start so that the readings file lands in the temporary folder.
    bench.dm.settings.download = bench.dir.filePath("lecturas") + "/";
    bool lockedWhileAsking = false;
    // The question is asked while the port is still open, so every reader command must be disabled
    // at that moment. Declining keeps the download going to its end.
    bench.dialogs.onAsk = [&](const QString&) {
        lockedWhileAsking = !w.AcDownload->isEnabled() && !w.Movitag1->isEnabled() && !w.ColumnaMenuOther->isEnabled()
            && !w.BitBtnDescarregarEquivalencies->isEnabled() && !w.BitBtnCarregarEquivalencies->isEnabled();
        return false;
    };
    w.BitBtnDescarregar->click();
    EXPECT_TRUE(lockedWhileAsking);
    EXPECT_TRUE(w.AcDownload->isEnabled());
    EXPECT_TRUE(w.Movitag1->isEnabled());
    EXPECT_EQ(bench.dialogs.said.back().text, "Descarga finalizada");
    EXPECT_EQ(w.ListBoxTerminal->toPlainText().split('\n').last(), "[CSWOK]");
    // Five lines: the command echo, the three readings and the acknowledgement.
    EXPECT_EQ(w.ListBoxTerminal->blockCount(), 5);
}

TEST(MainWindow, PortsMenuAppliesTheChosenPort)
{
    WindowBench bench("[Users]\nLanguage=2\n[Communications]\nPort=ttyS1\n");
    bench.start();
    // Stands in for the settings dialog choosing a new port. Triggering the menu must pass that
    // port to the link and to the status bar, in English (Language=2).
    bench.dialogs.onConfigure = [&] { bench.dm.settings.port = "ttyUSB3"; };
    bench.window->ColumnaMenuConfiguracioPorts->trigger();
    EXPECT_EQ(bench.window->link.portName(), "ttyUSB3");
    EXPECT_EQ(bench.window->BarraEstat[0]->text(), " Port: ttyUSB3");
}

TEST(SettingsDialog, StoresTrimmedFieldsWithFinalSeparators)
{
    TdmLocal dm;
    dm.settings.language = LanguageEnglish;
    dm.settings.port = "ttyUSB0";
    const QStringList ports{"ttyS0", "ttyUSB0"};
    // The dialog starts disabled for OK, selects the stored port among the two listed, and
    // upper-cases typed user codes ("a" becomes "A").
    TDialegConfiguracioComunicacions dialog(dm, nullptr, &ports);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Configuration");
    EXPECT_EQ(dialog.labels[2]->text(), "&Downloading directory:");
    EXPECT_EQ(dialog.EdicioPort->count(), 2);
    EXPECT_EQ(dialog.EdicioPort->currentText(), "ttyUSB0");
    EXPECT_FALSE(dialog.BotoAcceptar->isEnabled());
    dialog.EdicioCodiUsuari->setFocus();
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(dialog.EdicioCodiUsuari, &a);
    EXPECT_EQ(dialog.EdicioCodiUsuari->text(), "A");
    EXPECT_TRUE(dialog.BotoAcceptar->isEnabled());
    dialog.EdicioDirectoriDownload->setText(" /srv/lecturas ");
    dialog.EdicioDirectoriUpload->setText("/srv/cargas/");
    dialog.close();
    // A plain close is refused; only OK or Cancel end the dialog.
    EXPECT_TRUE(dialog.isVisible()) << "closes only through its buttons";
    dialog.BotoAcceptar->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dm.settings.userCode, "A");
    EXPECT_EQ(dm.settings.port, "ttyUSB0");
    EXPECT_EQ(dm.settings.download, "/srv/lecturas/");
    EXPECT_EQ(dm.settings.upload, "/srv/cargas/");
}

TEST(SettingsDialog, OkWaitsForBothFoldersOrAPort)
{
    TdmLocal dm;
    const QStringList ports{"ttyS0"};
    TDialegConfiguracioComunicacions dialog(dm, nullptr, &ports);
    dialog.show();
    // One folder is not enough: OK needs both folders, or a chosen port.
    dialog.EdicioDirectoriDownload->setText("/a");
    EXPECT_FALSE(dialog.BotoAcceptar->isEnabled());
    dialog.EdicioDirectoriUpload->setText("/b");
    EXPECT_TRUE(dialog.BotoAcceptar->isEnabled());

    TDialegConfiguracioComunicacions second(dm, nullptr, &ports);
    second.show();
    EXPECT_FALSE(second.BotoAcceptar->isEnabled());
    second.EdicioPort->setCurrentText("ttyS0");
    EXPECT_TRUE(second.BotoAcceptar->isEnabled());
    second.BotoCancelar->click();
    // The first dialog was never accepted, so after Cancel the port is still the empty default.
    EXPECT_EQ(dm.settings.port, "") << "Cancel keeps the settings";
}

TEST(Window, WaitForASilentReaderShowsInTheStatusBar)
{
    WindowBench bench({});
    bench.start();
    // Shown, so that isVisible() of the bar reflects what the window really displays.
    bench.window->show();
    QProgressBar* bar = bench.window->BarraEspera;
    // A 200 ms silence is too short to show the bar. The next report shows it with the percent
    // given, and (-1, -1) ends the wait and hides it.
    emit bench.window->link.waiting(200, 5);
    EXPECT_FALSE(bar->isVisible()) << "a prompt reply shows nothing";
    emit bench.window->link.waiting(1500, 40);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 40);
    emit bench.window->link.waiting(-1, -1);
    EXPECT_FALSE(bar->isVisible());
}

TEST(Window, QtOwnTextsInSpanish)
{
    // A folder without catalogues gives false. The default folder must hold Qt's Spanish
    // catalogue.
    EXPECT_FALSE(InstalaTextosQt(*qApp, QDir::tempPath() + "/sin-traducciones"));
    ASSERT_TRUE(InstalaTextosQt(*qApp)) << "Qt's Spanish catalogue (qt6-translations-l10n) is missing";
    QMessageBox box(QMessageBox::Question, "Movilink", "¿Eliminar los controles?", QMessageBox::Yes | QMessageBox::No);
    QStringList captions;
    for (const QAbstractButton* b : box.buttons()) captions << b->text();
    // Sorted so that the platform's button order does not matter.
    captions.sort();
    EXPECT_EQ(captions.join('|').toStdString(), "&No|&Sí");
}

// Qt's own boxes and file dialogs speak the language chosen, at the first start, from the
// settings and after a change in the menu, whatever language they spoke before.
TEST(Languages, QtOwnTextsFollowTheLanguageChosen)
{
    for (const char* catalogue : {"qtbase_es.qm", "qtbase_it.qm"})
        ASSERT_TRUE(QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/" + catalogue))
            << catalogue << ": Qt's catalogues (qt6-translations-l10n) are missing";
    auto yes = [] {
        QMessageBox box(QMessageBox::Question, "Movilink", "?", QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text();
    };
    struct Case {
        const char* name;
        QByteArray ini;
        int chosen;        // at the first start, when the settings have no language
        int before;        // the language Qt's texts spoke before
        QString yes;
    };
    const Case cases[] = {
        {"English at the first start", "", LanguageEnglish, LanguageSpanish, "&Yes"},
        {"Spanish at the first start", "", LanguageSpanish, LanguageEnglish, "&Sí"},
        {"English from the settings", "[Users]\nLanguage=2\n", 0, LanguageSpanish, "&Yes"},
        {"Italian from the settings", "[Users]\nLanguage=3\n", 0, LanguageSpanish, "&Sì"},
    };
    for (const Case& c : cases) {
        // Qt's texts are first put in a different language, so the expected caption can only come
        // from the window's start-up.
        ASSERT_TRUE(InstalaTextosQt(*qApp, QString(), c.before));
        WindowBench bench(c.ini + "[Communications]\nPort=ttyS1\n");
        // The scripted answer is used only when the settings hold no language, at a first start.
        bench.dialogs.language = c.chosen;
        bench.start();
        EXPECT_EQ(yes(), c.yes) << c.name;
    }

    WindowBench bench("[Users]\nLanguage=2\n[Communications]\nPort=ttyS1\n");
    bench.start();
    // A language chosen in the menu changes Qt's texts at once, in either direction.
    bench.window->MenuConfiguracioLanguageEs->trigger();
    EXPECT_EQ(yes(), "&Sí") << "changed to Spanish";
    bench.window->MenuConfiguracioLanguageEn->trigger();
    EXPECT_EQ(yes(), "&Yes") << "changed back to English";
}
