/*
 * Checks the main window's menu against the menu table and the operating mode: which entries each
 * mode keeps, the title and insemination buttons it shows, the launcher each entry runs once
 * registered, the status-bar hints, how a launcher's missing or damaged table is reported, the
 * spreadsheet toggle, the tail animation and the developer buttons. Most tests write settings and
 * farm data through the ShellFolder fixture, open the window and drive it. Tests that loop over
 * cases reset the window and delete the settings file at the end of each case, so the next case
 * starts from no settings. A ScriptedMessages declared before open() catches the messages raised
 * while the window starts.
 */
#include "shellwindow_fixture.h"

#include "kit/Settings.h"
#include "shell/FrmCnfDebug.h"
#include "shell/Menus.h"
#include "shell/ShellUtils.h"
#include "xbase/error.h"
#include "xbase/workarea.h"
#include "../kit/file_size_limit.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>


using namespace shell;

namespace {

// Looks an entry up by its caption path in the window's menu bar. The paths used here separate
// levels with a doubled backslash and leave out the '&' of the captions. A null result means the
// entry is not in the menu.
QAction* entry(FrmMain& w, const QString& path) { return findMenuPath(w.oMenu1, path); }

// Lists a menu's captions in order, writing '-' for each separator, so a test can compare the end
// of a menu, separators included, with a plain string list.
QStringList captions(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

// Every entry names its launcher and no caption path appears twice (a repeated path would
// fold two entries into one menu item).
TEST(MenuTable, EntriesAreWholeAndUnique)
{
    // Paths seen so far; a second entry with the same path fails the check below.
    QSet<QString> paths;
    for (const MenuEntry& e : menuTable()) {
        // Separator rows end in ' > -' and are left out of both the launcher check and the
        // uniqueness check.
        if (e.path.endsWith(" > -"))
            continue;
        EXPECT_FALSE(e.launcher.isEmpty()) << e.path.toStdString();
        EXPECT_FALSE(paths.contains(e.path)) << e.path.toStdString();
        paths.insert(e.path);
        // An entry with a fixed launcher choice must have no alternative, and any other choice
        // must name one.
        EXPECT_EQ(e.choice == LauncherChoice::Fixed, e.alternative.isEmpty()) << e.path.toStdString();
    }
    // The tool bar is expected to carry exactly 19 pictures.
    EXPECT_EQ(FrmMain::toolBarPictures().size(), 19);
}

// What each operating mode leaves in the menu, the title it shows and its marks.
TEST_F(ShellFolder, OperatingModeShapesTheMenu)
{
    // Ten entries whose presence depends on the mode; every case below is checked against all ten
    // of them.
    const QString conectados = "Cubriciones\\\\Cubriciones rebaños conectados";
    const QString herramientas = "Cubriciones\\\\Herramientas";
    const QString informes = "Listados\\\\Informes";
    const QString sincro = "Listados\\\\Informe sincronización";
    const QString hijas = "Listados\\\\Informes\\\\Hijas IA valoradas 1ª vez";
    const QString estacionalidad = "Listados\\\\Estacionalidad";
    const QString insem = "Varios\\\\Importar datos\\\\Inseminaciones";
    const QString madres = "Nacimientos\\\\Procesos\\\\Madres en distinta ganadería";
    const QString universidad = "Varios\\\\Exportar datos\\\\Datos para la Universidad";
    const QString resumen = "Cubriciones\\\\Resumen de cubriciones";
    // Per mode: the two settings written before opening (both empty means nothing is written), the
    // expected title, which of the ten paths must exist, whether the insemination buttons show,
    // and the pictures expected on the summary and tools entries.
    struct Case {
        const char* name;
        QString zolta, insemina;
        QString title;
        QSet<QString> present; // of the paths above
        bool inseminationButtons;
        int resumenPicture;
        int herramientasPicture;
    } cases[] = {
        {"farmer", "0", "I0", "Velmor", {sincro, resumen}, false, 0, 0},
        {"farmer, no settings", "", "", "Velmor", {sincro, resumen}, false, 0, 0},
        {"dairy server", "1", "I0", "Velmor server",
         {conectados, herramientas, informes, estacionalidad, insem, madres, universidad, resumen}, true, 2, 1},
        {"dairy server, long code", "1", "I0X", "Velmor server",
         {conectados, herramientas, informes, estacionalidad, insem, madres, universidad, resumen}, true, 2, 1},
        {"meat server", "1", "IC", "Velmor carne",
         {conectados, herramientas, informes, hijas, estacionalidad, insem, madres, universidad, resumen}, true, 2, 1},
        {"dairy insemination", "1", "I1", "Velmor insemina leche", {herramientas, sincro, resumen}, true, 0, 0},
        {"meat insemination", "1", "C1", "Velmor insemina carne", {herramientas, sincro, resumen}, true, 0, 0},
        {"meat insemination, other C", "1", "CX", "Velmor insemina carne", {herramientas, sincro, resumen}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 'no settings' case writes nothing. It still starts clean because each earlier case
        // deletes the settings file at its end.
        if (!c.zolta.isEmpty() || !c.insemina.isEmpty())
            mode(c.zolta, c.insemina);
        // Without farm identity the flock is dairy: the meat modes say so once.
        kit::ScriptedMessages msgs;
        // Chosen by expected title, which covers the meat server case and both meat insemination
        // cases.
        if (c.title == "Velmor carne" || c.title == "Velmor insemina carne")
            msgs.expectError("La ganadería cargada es de producción de leche");
        FrmMain& w = open();
        EXPECT_EQ(w.oTitulo->text(), c.title);
        // All ten paths are checked in every case, so an entry present where it should be absent
        // fails as surely as a missing one.
        for (const QString& path : {conectados, herramientas, informes, sincro, hijas, estacionalidad, insem, madres,
                                    universidad, resumen})
            EXPECT_EQ(entry(w, path) != nullptr, c.present.contains(path)) << path.toStdString();
        EXPECT_EQ(w.oBtnTbParte->isVisible(), c.inseminationButtons);
        EXPECT_EQ(w.oBtnTbResumen->isVisible(), c.inseminationButtons);
        // The summary entry is in every case's present set, so it is dereferenced without a check.
        // Its picture is 2 in the server modes and 0 everywhere else.
        EXPECT_EQ(entry(w, resumen)->property("picture").toInt(), c.resumenPicture);
        // The tools entry is absent in farmer mode, so its picture is checked only when the entry
        // is found.
        if (QAction* h = entry(w, herramientas)) {
            EXPECT_EQ(h->property("picture").toInt(), c.herramientasPicture);
        }
        msgs.verify();
        // Closing the window and deleting the settings file lets the next case start from no
        // settings; the 'farmer, no settings' case depends on this.
        window.reset();
        QFile::remove("Velmor.ini");
    }
}

TEST_F(ShellFolder, FarmerMenusEndWhereExpected)
{
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    // Only the last caption of each menu is checked, which is enough to show that nothing follows
    // the expected final entry.
    const QStringList cubriciones = captions(entry(w, "Cubriciones")->menu());
    EXPECT_EQ(cubriciones.constLast(), "&Borrar cubriciones");
    const QStringList importar = captions(entry(w, "Varios\\\\Importar datos")->menu());
    EXPECT_EQ(importar.constLast(), "Datos de &Velmorita");
    // Without non-registered ewes neither their entry nor their button.
    EXPECT_EQ(captions(entry(w, "Genealogías")->menu()).constLast(), "&Árbol genealógico");
    EXPECT_FALSE(w.oBtnOtras->isVisible());
    // The menu bar: eight menus and "&Salir".
    QStringList bar;
    // The bar's own actions: one for each of the eight menus, plus the exit entry.
    for (QAction* a : w.oMenu1->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"&Cubriciones", "&Nacimientos", "&Listados", "&Genealogías", "&Producciones",
                                "Pro&d. carne", "Lib&ros", "&Varios", "&Salir"}));
}

TEST_F(ShellFolder, NonRegisteredEwesComeAndGo)
{
    // With this setting at 1, the non-registered ewes are on when the window opens.
    setting("Cruce", "1");
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    EXPECT_NE(entry(w, "Genealogías\\\\Ovejas no inscritas"), nullptr);
    EXPECT_TRUE(w.oBtnOtras->isVisible());
    // Turning the option off at run time removes both the entry and its tool button.
    w.setOvejasNoInscritas(false);
    EXPECT_EQ(entry(w, "Genealogías\\\\Ovejas no inscritas"), nullptr);
    EXPECT_FALSE(w.oBtnOtras->isVisible());
    // Turned on twice in a row: the menu must still end with exactly one separator and one entry,
    // not two of each.
    w.setOvejasNoInscritas(true);
    w.setOvejasNoInscritas(true);
    const QStringList gen = captions(entry(w, "Genealogías")->menu());
    EXPECT_EQ(gen.mid(gen.size() - 3), QStringList({"&Árbol genealógico", "-", "&Ovejas no inscritas"}));
}

// An entry works once its screen registers its launcher, and runs the launcher its mode and
// flock choose.
TEST_F(ShellFolder, EntriesFollowTheirLaunchers)
{
    // Per case: the mode settings, the farm's PROLIFIC flag (S for a meat flock, N for dairy), the
    // entry's path, the launcher it must run and the argument that launcher receives.
    struct Case {
        const char* name;
        QString zolta, insemina;
        const char* prolific;
        QString path;
        QString runs;
        QString argument;
    } cases[] = {
        {"farmer", "0", "", "N", "Listados\\\\Inseminación\\\\Resumen de inseminaciones", "MNULSTINSRES", ""},
        {"server", "1", "I0", "N", "Listados\\\\Inseminación\\\\Resumen de inseminaciones", "MNULSTINSRESINS", ""},
        {"farmer", "0", "", "N", "Listados\\\\Resultados\\\\Gráfico de calificación", "MNULSTRESCALIFICACIONES", ""},
        {"server", "1", "I0", "N", "Listados\\\\Resultados\\\\Gráfico de calificación", "MNULSTRESSERVERCALIFICACIONES", ""},
        {"dairy flock", "0", "", "N", "Listados\\\\Madres\\\\Madres y producción", "MNULSTMADPRODUCCION", ""},
        {"meat flock", "0", "", "S", "Listados\\\\Madres\\\\Madres y producción", "MNULSTMADPRODCARNE", ""},
        {"meat flock", "0", "", "S", "Listados\\\\Madres\\\\Listado de desvieje", "MNULSTMADDESVIEJECARNE", ""},
        {"farmer", "0", "", "N", "Producciones\\\\Estadísticas\\\\Prolificidad", "ESTADISTICAS", "2"},
        {"farmer", "0", "", "S", "Prod. carne\\\\Estadística prolificidad", "ESTADISTICAS", "3"},
        {"farmer", "0", "", "N", "Nacimientos\\\\Partos por madre", "MNUNACALTAMADRE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.path.toStdString());
        mode(c.zolta, c.insemina);
        // Each case writes a farm with a fixed code and its prolific flag before the window opens.
        farm({{"SIGLA", "AB"}, {"PROLIFIC", c.prolific}});
        kit::ScriptedMessages msgs;
        FrmMain& w = open();
        // Discards whatever was recorded while the window opened.
        msgs.clearRecords();
        QAction* a = entry(w, c.path);
        ASSERT_NE(a, nullptr);
        // No launcher is registered yet, so the entry starts disabled.
        EXPECT_FALSE(a->isEnabled());

        QStringList ran;
        // Registers the expected launcher together with its rivals from the other cases. If the
        // entry picks the wrong one of a pair, the wrong name shows up in ran.
        for (const QString& name : {c.runs, QString("MNULSTINSRES"), QString("MNULSTINSRESINS"),
                                    QString("MNULSTMADPRODUCCION"), QString("MNULSTMADPRODCARNE")})
            registerLauncher(name, [name, &ran, &w](QWidget* owner, const QString& argument) {
                // Every launcher is expected to receive the main window as its owner.
                EXPECT_EQ(owner, &w);
                ran << name + ":" + argument;
            });
        // The entries look for their launchers again here; the action is expected to be enabled
        // only after this call.
        w.refreshEntries();
        EXPECT_TRUE(a->isEnabled());
        a->trigger();
        // Exactly one launcher ran, once, with the table's argument. For the prolificacy
        // statistics that argument is '2' in a dairy flock and '3' in a meat flock.
        EXPECT_EQ(ran, QStringList{c.runs + ":" + c.argument});
        window.reset();
        // Cleared so that no launcher registered by this case is found by the next one.
        clearLaunchers();
        QFile::remove("Velmor.ini");
        QFile::remove("ganaderi.dat");
    }
}

// The consistency tests' entries tell what they check in the status bar; other entries show
// their caption there.
TEST_F(ShellFolder, StatusBarHintsOfTheEntries)
{
    farm({{"SIGLA", "AB"}});
    FrmMain& w = open();
    const struct {
        const char* path;
        const char* hint;
    } cases[] = {
        {"Listados\\\\Test de partos\\\\Test de partos duplicados",
         "Comprueba que cada madre tenga el número de crías indicado en tipo de parto"},
        {"Cubriciones\\\\Test de cubriciones\\\\Test de machos cubiertos", "Comprobar que las ovejas cubiertas sean machos"},
        {"Listados\\\\Tratamientos\\\\Test tratamientos duplicados", "Listado con los tratamientos duplicados"},
        {"Cubriciones\\\\Cubrición", "Cubrición"},
    };
    // Paths and hints hold accented letters, so both are converted from UTF-8 before the lookup
    // and the comparison.
    for (const auto& c : cases) {
        QAction* a = entry(w, QString::fromUtf8(c.path));
        ASSERT_NE(a, nullptr) << c.path;
        EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.hint)) << c.path;
    }
}

// A screen whose table is not there says which in a box and stays closed; other failures
// still reach the error window.
TEST_F(ShellFolder, MissingTableOfAScreenIsSaidInABox)
{
    farm({{"SIGLA", "AB"}});
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    msgs.clearRecords();
    // This launcher opens a table under a folder that is not there.
    registerLauncher("MNULSTNACFECHA", [] { xbase::WorkArea::open("srv/Ganaderi.dbf", {true, true, ""}); });
    w.refreshEntries();
    // The box names the file by the path the launcher asked for.
    msgs.expectError("Falta el fichero srv/Ganaderi.dbf.");
    // Triggered from the menu, the missing table ends in the box and no exception escapes the
    // trigger.
    entry(w, "Listados\\\\Nacimientos\\\\Nacimientos por Fecha")->trigger();
    msgs.verify();

    // Named as the user knows it, never by its path; a register with how it is brought in.
    write("Nacimien.dat", QByteArray("\x03\x7c\x01\x01", 4));
    const struct {
        const char* file;
        const char* said;
    } cases[] = {
        {"Nacimien.dat", "El fichero Nacimien.dat está dañado: la cabecera está incompleta (4 bytes)"},
        {"Genealo.dat", "Faltan los registros de la asociación: Genealo.dat.\nSe traen con Varios > Importar datos > "
                        "Datos de Zolta."},
    };
    // Each case swaps in a launcher that opens one file, then runs it directly rather than through
    // the menu.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        registerLauncher("MNULSTNACFECHA", [file = c.file] { xbase::WorkArea::open(file, {true, true, ""}); });
        msgs.expectError(QString::fromUtf8(c.said));
        // True is expected even though the table failed to open; the failure ends in the box, not
        // in a false result.
        EXPECT_TRUE(runLauncher("MNULSTNACFECHA", &w));
        msgs.verify();
    }

    // A table of the program's own is made as it is opened, and the screen opens on it at once.
    int runs = 0;
    // The counter shows how many times the launcher ran while its table was being made.
    registerLauncher("MNULSTNACFECHA", [&runs] {
        ++runs;
        xbase::WorkArea::open("Cubricio.dat", {true, true, ""});
    });
    EXPECT_TRUE(runLauncher("MNULSTNACFECHA", &w));
    msgs.verify();
    // One run only: the screen was not opened a second time after the table was created.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(QFile::exists("Cubricio.dat"));

    // An expression error is not a table failure, so runLauncher lets it reach the caller.
    registerLauncher("MNULSTNACFECHA", [] { throw xbase::ExpressionError("Error en la expresión"); });
    EXPECT_THROW(runLauncher("MNULSTNACFECHA", &w), xbase::ExpressionError);
}

TEST_F(ShellFolder, ModeAndFlockConflicts)
{
    // Per case: the insemination setting, the farm's prolific flag, the conflict error expected at
    // start (empty for none) and the meat flag expected afterwards.
    struct Case {
        QString insemina;
        const char* prolific;
        QString error;
        bool lCarne;
    } cases[] = {
        {"I0", "S", "La ganadería cargada es de producción de carne", false},
        {"I0", "N", "", false},
        {"IC", "N", "La ganadería cargada es de producción de leche", true},
        {"C1", "N", "La ganadería cargada es de producción de leche", true},
        {"I1", "S", "La ganadería cargada es de producción de carne", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insemina.toStdString() + c.prolific);
        // Every case is a server or insemination-centre mode, since the first setting is 1.
        mode("1", c.insemina);
        farm({{"SIGLA", "AB"}, {"PROLIFIC", c.prolific}});
        kit::ScriptedMessages msgs;
        if (!c.error.isEmpty())
            msgs.expectError(c.error);
        FrmMain& w = open();
        msgs.verify();
        // The meat flag follows the mode, not the farm. IC on a dairy flock still sets it, and I0
        // on a meat flock still clears it.
        EXPECT_EQ(kit::AppData().lCarne(), c.lCarne);
        // A meat flock has no insemination report of its own.
        registerLauncher("MNUGENLSTINS", [] {});
        w.refreshEntries();
        // The launcher is registered in every case, yet the report entry is enabled only when the
        // meat flag is off.
        EXPECT_EQ(entry(w, "Genealogías\\\\Listados e informes\\\\Informe de inseminación")->isEnabled(), !c.lCarne);
        window.reset();
        clearLaunchers();
        QFile::remove("Velmor.ini");
        QFile::remove("ganaderi.dat");
    }
}

TEST_F(ShellFolder, CalculatorButtonWithShiftTogglesExcel)
{
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    msgs.expect("MSGAVISO", "ACTIVADA la impresión en Excel");
    // Each call flips the spreadsheet printing flag and announces the new state: on after the
    // first call, off after the second.
    w.MnuCalculadora(true);
    EXPECT_TRUE(kit::AppData().lExcel());
    msgs.expect("MSGAVISO", "Desactivada la impresión en Excel");
    w.MnuCalculadora(true);
    EXPECT_FALSE(kit::AppData().lExcel());
}

TEST_F(ShellFolder, TailSwingsBackAndForthThenStops)
{
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    // Stopped so that only the direct calls below move the tail.
    w.oTimerRabo->stop();
    // The tail starts at frame 1 with twelve ticks to go.
    w.nRabo = 1;
    w.nTicksRabo = 12;
    QList<int> frames;
    for (int i = 0; i < 12; ++i) {
        w.TimerRaboTimer();
        frames << w.nRabo;
    }
    // Starting at frame 1, the tail counts up to 5, jumps to -4 and counts up again, one frame per
    // tick; after twelve ticks it is at frame 3.
    EXPECT_EQ(frames, QList<int>({2, 3, 4, 5, -4, -3, -2, -1, 0, 1, 2, 3}));
    // Each tick takes one off the count, so twelve ticks bring it to 0.
    EXPECT_EQ(w.nTicksRabo, 0);
    w.oTimerRabo->start();
    // With no ticks left, one more tick stops the timer.
    w.TimerRaboTimer();
    EXPECT_FALSE(w.oTimerRabo->isActive());

    // A click on the tail: nine ticks, and the animation goes on or off.
    w.Rabo0Click();
    EXPECT_TRUE(w.oTimerRabo->isActive());
    EXPECT_EQ(w.nTicksRabo, 9);
    // A second click while the tail is moving stops the timer.
    w.Rabo0Click();
    EXPECT_FALSE(w.oTimerRabo->isActive());
}

TEST_F(ShellFolder, DeveloperModeShowsItsButtons)
{
    for (const char* debug : {"0", "1"}) {
        setting("Debug", debug);
        kit::ScriptedMessages msgs;
        FrmMain& w = open();
        // Developer mode is on only when the setting is exactly "1".
        const bool on = QString(debug) == "1";
        EXPECT_EQ(w.oBtnCnf->isVisible(), on);
        EXPECT_EQ(w.oBtnActual->isVisible(), on);
        EXPECT_EQ(kit::AppData().lDebug(), on);
        // In developer mode the exit button also carries a drop-down menu.
        EXPECT_EQ(w.oBtnSalirTb->menu() != nullptr, on);
        // No utilities library in the folder: its button stays hidden.
        EXPECT_FALSE(w.oBtnUtilidades->isVisible());
        // The window is closed so the next setting is read by a fresh window.
        window.reset();
    }
}

// The hidden "&Configurar" button: the chosen mode is written and the program starts again in it.
TEST_F(ShellFolder, DeveloperSwitchOfTheOperatingMode)
{
    QStringList restarts;
    // The restart hook is static, so it is saved here and put back after the cases.
    const auto previousRestart = TFrmCnfDebug::restart;
    // Replaced so that a restart is only recorded, as program and folder, joined by a bar.
    TFrmCnfDebug::restart = [&](const QString& program, const QStringList&, const QString& folder) {
        restarts << program + u'|' + folder;
    };
    struct Case {
        const char* what;
        QString zolta, insemina; // settings before
        int selected;            // row shown selected
        int choose;              // row to choose; -1: Cancelar
        bool fullDisk;
        QString zoltaAfter, inseminaAfter;
        bool restarted;
    };
    // Going by these cases, the list rows are: 0 dairy server, 2 dairy insemination centre, 3 meat
    // insemination centre, 4 farmer.
    const Case cases[] = {
        {"farmer to dairy server", "0", "", 4, 0, false, "1", "I0", true},
        {"dairy insemination centre to meat insemination centre", "1", "I1", 2, 3, false, "1", "C1", true},
        {"dairy server to farmer", "1", "I0", 0, 4, false, "0", "", true},
        {"cancelled", "1", "I0", 0, -1, false, "1", "I0", false},
        {"settings file cannot be written", "1", "I0", 0, 1, true, "1", "I0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setting("Debug", "1");
        mode(c.zolta, c.insemina);
        restarts.clear();
        kit::ScriptedMessages msgs;
        FrmMain& w = open();
        // The dialog is answered from inside: it checks the list and the row shown selected, then
        // either picks a row and accepts, or cancels.
        msgs.expectDialog("TFrmCnfDebug").handle([&](QDialog& d) {
            auto* list = d.findChild<QListWidget*>("oLista");
            EXPECT_EQ(list->count(), 5);
            EXPECT_EQ(list->item(4)->text(), "Modo ganadero (Velmor)");
            EXPECT_EQ(list->currentRow(), c.selected);
            if (c.choose < 0) {
                d.findChild<QPushButton*>("oCancelar")->click();
                return 0;
            }
            list->setCurrentRow(c.choose);
            d.findChild<QPushButton*>("oAceptar")->click();
            // Told the mode could not be written, the user leaves the dialog.
            if (c.fullDisk)
                d.findChild<QPushButton*>("oCancelar")->click();
            return 0;
        });
        // A zero file size limit makes writing the settings file fail while the button is clicked.
        // The mode stays as it was, an error naming the file is shown and no restart happens.
        if (c.fullDisk) {
            msgs.expect("ERROR").containing("Velmor.ini");
            FileSizeLimit full(0);
            w.oBtnCnf->click();
        } else {
            w.oBtnCnf->click();
        }
        // The settings are read back: a cancelled choice or a failed write leaves the old mode in
        // place.
        EXPECT_EQ(LOADCNFPRG("Zolta", "Insemina"), c.zoltaAfter);
        EXPECT_EQ(LOADCNFPRG("Insemina", "Insemina"), c.inseminaAfter);
        EXPECT_EQ(restarts.size(), c.restarted ? 1 : 0);
        // A restart closes the window; without one, the window stays open.
        EXPECT_EQ(w.isVisible(), !c.restarted);
        window.reset();
    }
    TFrmCnfDebug::restart = previousRestart;
}
