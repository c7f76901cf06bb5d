// The main window as the keyboard drives it: the calculator's Enter, Enter and Esc after a
// menu, every menu's hot letters, and the tool-bar buttons following the launcher registry.

#include "shellwindow_fixture.h"

#include "common/Helpers.h"
#include "shell/Calculadora.h"
#include "shell/Menus.h"
#include "shell/ShellUtils.h"

#include <QAction>
#include <QDesktopServices>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

using namespace shell;

namespace {

void activate(QWidget& w)
{
    // The window must be the active one, with its events processed, before key clicks are sent.
    // Otherwise shortcuts and focus checks would see a window that is not yet active.
    w.show();
    QApplication::setActiveWindow(&w);
    QCoreApplication::processEvents();
}

QAction* toolButton(FrmMain& w, const QString& tip)
{
    // The first action whose tool tip matches exactly is returned; when there is none the result
    // is null, and callers assert on it.
    for (QAction* a : w.oToolBar1->actions())
        if (a->toolTip() == tip) return a;
    return nullptr;
}

// The hot letters of a menu's entries that more than one entry uses, and the same for its submenus.
void clashes(const QWidget* menu, const QString& path, QStringList& out)
{
    QMap<QChar, QStringList> byLetter;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString text = a->text();
        // The hot letter is the character after the first '&' that is not followed by another '&';
        // "&Copia seguridad" gives 'c'. Letters are lowercased, so 'C' and 'c' count as the same
        // letter.
        const qsizetype amp = text.indexOf(QRegularExpression("&[^&]"));
        if (amp >= 0) byLetter[text.at(amp + 1).toLower()] << stripAmpersands(text);
        // Submenus are searched even when their own entry has no hot letter. Their path uses the
        // text without ampersands.
        if (a->menu()) clashes(a->menu(), path + " > " + stripAmpersands(text), out);
    }
    for (auto it = byLetter.begin(); it != byLetter.end(); ++it)
        if (it->size() > 1) out << path + ": '" + it.key() + "' " + it->join(" / ");
}

// The entries that open a submenu without a hot letter: the keyboard cannot reach what is under them.
void submenusSinLetra(const QWidget* menu, const QString& path, QStringList& out)
{
    for (QAction* a : menu->actions()) {
        // Only visible entries that open a submenu are checked. Plain entries may go without a
        // letter.
        if (!a->menu() || !a->isVisible()) continue;
        const QString text = a->text();
        // The raw text, with any '&' left in, is reported so the offending entry is easy to find.
        if (text.indexOf(QRegularExpression("&[^&]")) < 0) out << path + " > " + text;
        submenusSinLetra(a->menu(), path + " > " + stripAmpersands(text), out);
    }
}

} // namespace

TEST_F(ShellFolder, TheCalculatorCalculatesOnEnter)
{
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    activate(w);
    QTest::keyClick(&w, Qt::Key_F2);
    auto* calc = static_cast<TFrmCalculadora*>(GETFORM("TFrmCalculadora"));
    ASSERT_NE(calc, nullptr);
    activate(*calc);
    calc->oExpresion->setFocus();
    // "2+3*4" gives 14, so multiplication binds tighter than addition. "7/2" gives "3,5000", with
    // a decimal comma and four decimals. An incomplete expression shows "Error". After every
    // Enter, focus must stay in the expression box.
    for (const auto& [typed, result] : {std::pair{"2+3*4", "14"}, std::pair{"7/2", "3,5000"}, std::pair{"2+", "Error"}}) {
        calc->oExpresion->clear();
        QTest::keyClicks(calc->oExpresion, typed);
        QTest::keyClick(calc->oExpresion, Qt::Key_Return);
        EXPECT_EQ(calc->oResultado->text().toStdString(), result) << typed;
        EXPECT_EQ(QApplication::focusWidget(), calc->oExpresion) << "Enter stays in the expression";
    }
    calc->close();
}

TEST_F(ShellFolder, EnterOpensTheEntryTheArrowsReached)
{
    kit::ScriptedMessages msgs;
    QStringList ran;
    // Two launchers are registered, but only the one under the entry that the arrows reach may
    // run.
    registerLauncher("VARIOSBACKUP", [&] { ran << "VARIOSBACKUP"; });
    registerLauncher("VARIOSRESTOREESPECIAL", [&] { ran << "VARIOSRESTOREESPECIAL"; });
    FrmMain& w = open();
    activate(w);
    QMenu* varios = findMenuPath(w.oMenu1, "Varios")->menu();
    ASSERT_NE(varios, nullptr);
    varios->popup(w.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::processEvents();
    // The loop stops after 40 presses, so a missing entry ends it and the ASSERT below fails
    // instead of the test hanging.
    for (int i = 0; i < 40 && !(varios->activeAction() && varios->activeAction()->text() == "&Copia seguridad"); ++i)
        QTest::keyClick(varios, Qt::Key_Down);
    ASSERT_EQ(varios->activeAction()->text(), "&Copia seguridad");
    QTest::keyClick(varios, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, QStringList{"VARIOSBACKUP"});
    EXPECT_FALSE(varios->isVisible());
}

TEST_F(ShellFolder, EveryMenuHasItsOwnHotLetters)
{
    struct Case {
        const char* name;
        QString zolta, insemina;
    } cases[] = {{"farmer", "0", ""}, {"server", "1", "I0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mode(c.zolta, c.insemina);
        setting("Cruce", "1");
        kit::ScriptedMessages msgs;
        FrmMain& w = open();
        QStringList found;
        clashes(w.oMenu1, "menu bar", found);
        EXPECT_TRUE(found.isEmpty()) << found.join("\n").toStdString();
        QStringList sinLetra;
        submenusSinLetra(w.oMenu1, "menu bar", sinLetra);
        EXPECT_TRUE(sinLetra.isEmpty()) << sinLetra.join("\n").toStdString();
        // The window and the settings file are dropped at the end of each case, so the next mode
        // starts from nothing.
        window.reset();
        QFile::remove("Velmor.ini");
    }
}

TEST_F(ShellFolder, EscAsksToLeaveAfterAMenuWasUsed)
{
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    activate(w);
    QMenu* varios = findMenuPath(w.oMenu1, "Varios")->menu();
    // Opened from the menu bar with the keyboard and left with Esc, as a user does.
    QTest::keyClick(&w, Qt::Key_V, Qt::AltModifier);
    QCoreApplication::processEvents();
    if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(varios->isVisible());
    varios->popup(w.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::processEvents();
    QTest::keyClick(varios, Qt::Key_Escape);
    QCoreApplication::processEvents();

    // Two rounds show that Esc, once the menus are closed, asks every time. Answering no keeps the
    // window open each time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        msgs.expect("MSGNOSI", "¿Abandonar el programa?").answer(false);
        // Esc is sent to whichever widget holds focus, falling back to the window, since a key
        // press reaches the focused widget first.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::processEvents();
        msgs.verify();
        EXPECT_TRUE(w.isVisible());
    }
}

// A button is live exactly while its screen's launcher is registered, whenever that happens.
TEST_F(ShellFolder, ToolBarButtonsFollowTheLauncherRegistry)
{
    struct Case {
        const char* tip;
        const char* launcher;
    } cases[] = {
        {"Cubriciones", "MNUCUBEDICION"},   {"Nacimientos", "MNUNACEDITAR"},
        {"Tratamientos", "MNUNACTRATAMIENTOS"}, {"Editar ovejas", "MNUGENOVEJAS"},
        {"No inscritas", "MNUGENOTRAS"},    {"Producciones", "MNUPRODPRODUCCIONES"},
        {"Importar Movitag", "MNUVARIMPMT"}, {"Calculadora de días", "CALCULADORAFECHAS"},
    };
    setting("Cruce", "1"); // the non-registered ewes' button shown
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    // Each button is disabled before its launcher is registered, enabled once it is, runs the
    // launcher exactly once when triggered, and is disabled again after unregistering.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tip);
        QAction* button = toolButton(w, QString::fromUtf8(c.tip));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isEnabled());
        int runs = 0;
        registerLauncher(c.launcher, [&runs] { ++runs; });
        EXPECT_TRUE(button->isEnabled());
        button->trigger();
        EXPECT_EQ(runs, 1);
        unregisterLauncher(c.launcher);
        EXPECT_FALSE(button->isEnabled());
    }
    // The menu entries go the same way.
    QAction* entry = findMenuPath(w.oMenu1, "Nacimientos\\\\Edición");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());
    registerLauncher("MNUNACEDITAR", [] {});
    EXPECT_TRUE(entry->isEnabled());
}

namespace {

// Stands in for the desktop's browser.
class Browser : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // QDesktopServices calls the slot named "open" with the URL, so no real browser is started and
    // the test can read what was asked for.
    void open(const QUrl& url) { opened << url.toString(); }
};

} // namespace

TEST_F(ShellFolder, UpdateEntrySaysWhatItDid)
{
    setting("PaginaActualizar", "https://example.invalid/actualizar", "Update");
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    QAction* entry = findMenuPath(w.oMenu1, "Varios\\\\Actualizar Velmor");
    ASSERT_NE(entry, nullptr);

    Browser browser;
    QDesktopServices::setUrlHandler("https", &browser, "open");
    msgs.expect("MSGAVISO", "Abierta en el navegador la página de actualización: https://example.invalid/actualizar");
    entry->trigger();
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_EQ(browser.opened, QStringList{"https://example.invalid/actualizar"});
    msgs.verify();

    // With the update server's connection file the program fetches its new version.
    write("VelmorUpdate.cni", "x");
    msgs.expectError("La actualización desde el servidor aún no está disponible en este programa");
    entry->trigger();
    msgs.verify();
    QStringList ran;
    registerLauncher("UPDATECOGERVERSION", [&](QWidget*, const QString& program) {
        EXPECT_TRUE(kit::AppData().lUpdate());
        ran << program;
    });
    entry->trigger();
    EXPECT_EQ(ran, QStringList{"Velmor6"});
    EXPECT_FALSE(kit::AppData().lUpdate());
}

#include "test_keys.moc"
