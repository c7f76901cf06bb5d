// The program's launcher registry against the main window: every menu entry, tool-bar button
// and hot key whose screen exists must reach it.

#include "../shell/catalog_tables.h"
#include "../shell/shellwindow_fixture.h"

#include "Lanzadores.h"
#include "register/FrmGenOtras.h"
#include "shell/FileDat.h"
#include "shell/MakeFiles.h"
#include "shell/ShellUtils.h"
#include "shell/Aspecto.h"
#include "shell/Menus.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace shell;

namespace {

// The launchers whose screens or processes are built. A new screen adds its launcher here
// when it registers it in Lanzadores.cpp.
const QStringList kBuilt{
    "MNUGENBOLLST", "MNUGENBOLSIN", "MNUGENBOLDUPL", "MNUGENBOLSINCROTAL", "MNUGENBOLSAN",
    "MNUGENBOLMAEDI", "MNUGENBOLAGALAXIA", "MNUGENBOLOVIS", "MNUGENBOLEVOL", "MNUGENINVENTARIO",
    "LEELUCERA",        "MNUNACALTAMADRE", "MNUNACALTANUMPROV", "MNUNACALTAZOLTA", "MNUNACEDITAR", "MNUNACTRATAMIENTOS",
    "MNUNACTRATORDENO", "MNUNACTRATCONCORD", "MNUNACTRATNOPARE", "MNUNACTRATSECAS", "MNUNACTRATENORDENO", "MNUNACTRATPRODUCCION", "MNUNACTRATCTRLLECHERO", "MNUNACTRATBAJAPARIDERA", "MNUNACTRATMACHOS", "MNUNACTRATHEMBRAS", "MNUNACTRATBORRAR", "MNUNACTRATESPONJA",
    "MNUNACCOMEN", "MNUNACBAJA", "MNUNACSITUACIONSELECCIONAR", "MNUNACAMAMANTADORALOTES", "MNUNACDEF", "MNUNACDATOSCARNE", "MNUVARCNF",
    "MNUVARGANADERIA",  "TBLMACHOS",       "VARIOSBACKUP",      "VARIOSRESTOREESPECIAL", "VERERRORESHST",
    "ZTINFOSYSTEM",     "MNUGENOTRAS", "MNUGENOTROS2BOLO", "MNUGENOTRASREIDENTIFICAR", "MNUGENOTRASLST",      "MNULSTNACVIVOS",   "MNULSTRESGRAFICO", "MNULSTMADMADRES", "MNULSTMADCORDERO", "MNULSTMADPARTOS", "MNULSTMADRESORDENO", "MNULSTMADNOPARIDAS", "MNULSTMADTRAT", "MNULSTSINCRO", "MNULSTSERVERSINCRO", "MNULSTTRATANEXO",
    "MNULSTRESSERVERGRAFICO", "MNUGENOVEJAS",
    "MNUPRODCTRLEMITIR", "MNUPRODSINCTRL", "MNUPRODPRIMERPARTO", "MNUPRODCELULAS", "MNUPRODHIJAS",
    "MNULSTMADDESVIEJE", "MNULSTMADPRODUCCION", "MNULSTMADPRODCARNE", "MNUCARNELSTMADGARVENZA", "MNULSTMADDESVIEJECARNE", "MNULSTMADINDICE",
    "MNULSTRESNUM",     "MNULSTRESFECHA",  "MNULSTNACENTRADA",  "MNULSTNACMADRE",        "MNULSTNACNUM",
    "MNULSTNACFECHA",   "MNULSTBAJVENTA",  "MNULSTBAJFECHA",    "MNULSTBAJBAJAS",
    "MNUNACPROCDESCENDENCIA", "MNULSTIGPVOL",  "MNULSTIGPVOLLST",
    "MNULSTINSPARINS",  "MNULSTINSRES",    "MNULSTINSRESINS",
    "MNULSTRESCALIFICACIONES", "MNULSTRESSERVERCALIFICACIONES", "MNULSTRESSERVERGRAFICOCOMPARAR",
    "MNULSTRESINTERVALO", "MNULSTSERVERVENTAS", "MNULSTSERVERCALIFICACIONES", "MNULSTSERVERINFGENERAL",
    "MNULSTESTACIONALIDAD", "MNULSTSERVERPARIDERAS", "MNULSTINSMACHOSASANGRAR", "MNULSTINSMADRESCONMACHOS", "MNUGENLSTINS", "MNULSTINSRESULTADOS",
    "MNUVARIMPZOLTA",   "MNUVARIMPINET",   "VARIOSRESTORE", "MNUVAREXPINETZOLTA", "MNUVAREXPSEGINETZOL",
    "MNUVAREXPUNIVERSIDAD", "MNULSTINSRESMADREIA", "CARNE_EXPORTAR_RESULTADOS_IA", "MNUVARIMPINSEM", "MNUVARIMPPARTOS", "MNUVAREXPJUNTA", "MNUEXPTOVELMORITA", "MNUVARIMPVELMORITA",
    "MNUVAREXPCONTROLADORES", "MNUVAREXPZOLTA",
    "MNUCUBCUBRICION",  "MNUCUBEDICION", "MNUCUBTRATA", "MNUCUBVUELTA", "MNUCUBASIGNAPADRE", "MNUCUBCAMBIAFECHA", "MNUCUBBORRARFECHA", "MNUCUBBORRARINTERVALO", "MNUCUBLOTESNOPARIDAS",
    "MNUCUBLOTESORDENO", "MNUCUBLOTESENORDENO", "MNUCUBLOTESCONCORD", "MNUCUBLOTESSECAS",   "MNUCUBLSTFECHA", "MNUCUBLSTCORDERO", "MNUCUBLSTOVEJAS", "MNUCUBRESUMEN", "MNUCUBCONECTADOS", "CALCULADORAFECHAS", "CALCULADORACUBRICION", "CALCULADORACUBRICIONGAN",
    "MNULIBROALIMENTOS2013", "MNULIBROALTASYBAJAS2013", "MNULIBROALTASYBAJASLOTES", "MNULIBROENTREGAS",
    "MNULIBROMEDICAMENTOS2013", "MNULIBROPIENSOSMED2013",
    "MNUVARIMPMT", "MNUVARIMPLECTURASIMPLE", "MNUNACPROCNUMDUPLICADOS", "MNUVARHERCORREGIRFECHAPARTOS",
    "MNUVAREQUBASE", "MNUVAREQUPROD", "MNUVAREQUDESV", "MNUVAREQUTRAT", "MNUVAREQUINSEM", "MNUVAREQUCARNE",
    "MNUVAREQUMARCAR", "MNUVAREQUCROTAL", "MNUVAREQUICELULAS", "MNUVAREQUCNF", "MNUVARLSTORDENO", "MNUVARLSTCONCORD",
    "MNUVARLSTNOPARIDAS", "MNUVARLSTTRAT", "MNUVARLSTEDAD",
    "MNUPRODLST", "MNUCARNELSTPROD", "MNUPRODMEDIAS", "MNUPRODMEDIASGRAF", "ESTADISTICAS",
    "MNULSTNACTEST", "MNULSTNACTEST5MESES", "MNULSTNACTESTDESTETE", "MNULSTNACTESTPARTOBAJA",
    "MNULSTNACTESTINSCRITASOK", "MNULSTNACTESTFECHACARNE", "MNULSTNACTESTMACHOS",
    "MNULSTTESTANIMALESVENDIDOS", "MNULSTNACTESTBAJAMOTIVO", "MNULSTNACTESTPADRES",
    "MNULSTNACTESTNUMPROVDUPLICADO", "MNULSTNACTESTBAJACEBO", "MNULSTNACTESTDIASFECHAS",
    "MNUCUBTESTNOINSCRITAS", "MNUCUBTESTMACHOSNOINSCRITOS", "MNUCUBTESTMACHOSCUBIERTOS",
    "MNUCUBTESTDUPLICADAS", "MNUCUBTESTANIMALESVENDIDOS", "MNUCUBTESTMACHOSDEBAJA", "MNUCUBTESTOVEJASDEBAJA",
    "MNUCUBTESTPADRES", "MNULSTTRATTESTDUPLICADOS", "MNULSTTRATTESTDEBAJA", "MNULSTTRATTESTMACHOS",
    "MNULSTTRATTESTANIMALESVENDIDOS", "MNUNACPROCREPOSICION", "MNUNACPROCPADRESMN", "MNUNACPROCCODMADRES",
    "MNUNACPROCNUMDEFDUPLICADO",
    "MNUPRODPRODUCCIONES", "MNUPRODCONTROLES", "MNUCARNEPRODUCCION", "MNUPRODFICHA", "MNUCARNEFICHA",
    "MNUGENLSTGEN", "MNUGENLSTFUN", "MNUGENLSTBAJAS", "MNUGENLSTMACHOS", "MNUGENLSTDESC",
    "MNUGENLSTNUM", "MNUGENLSTVIVAS", "MNUGENLSTNOTAS", "MNUGENLSTDEFECTO", "MNUGENARBOL", "MNUGENLSTGRAFICOEDAD",
    "MNULSTTRAT", "MNULSTMADCTRLLECHERO",
    "MNUVARCAMBIARCODIGO", "MNUVARCNFNORMALIZAR", "MNUVARHERDELPRODUC",
    "MNUNACPROCREP10K", "MNUNACPROCCAMBIARBAJA", "MNUNACPROCDUPLICADOS", "MNUHERDESASIGNARPADRES",
    "MNULSTGENO", "MNUGENBOLLSTSANGRARGENOMICA", "MNULSTNACRECRIA", "MNULSTRECMACHOS", "MNULSTRECHEMBRAS",
    "MNULSTRECZOLTA",
    "MNUPRODLSTVG", "MNUPRODVGCARNE", "MNUPRODDESC", "MNUCARBEDESC", "MNULSTSERVERHIJASVALORADAS", "MNULSTRESVALORACION",
};

// One way to run a launcher from the main window: a menu leaf, a tool-bar button or a shortcut,
// with the launcher name it carries.
struct Reach {
    QString where; // "menu Genealogías > ...", "tool bar Buscar oveja", "key F5"
    QString launcher;
    // For tool-bar buttons this is also true when the button is hidden, so only shown buttons can
    // fail the enabled check.
    bool enabled;
};

// Walks a menu tree depth first. Each level appends " > " and the action text to the path, so a
// leaf reads like "menu > &Genealogías > Ovejas". Only leaves are recorded; an action that opens a
// submenu is descended into instead.
void walkMenu(const QList<QAction*>& actions, const QString& path, std::vector<Reach>& out)
{
    for (QAction* a : actions) {
        // Separators run nothing and have no text worth a path.
        if (a->isSeparator())
            continue;
        const QString here = path + QStringLiteral(" > ") + a->text();
        // A submenu holder is not a reach of its own. Recording it would add an entry with an
        // empty launcher.
        if (QMenu* m = a->menu()) {
            walkMenu(m->actions(), here, out);
            continue;
        }
        // The "entry" property holds a MenuEntry address stored as an integer. When the property
        // is missing it converts to 0, which gives a null pointer and the plain "launcher"
        // property below.
        const auto* entry = reinterpret_cast<const MenuEntry*>(a->property("entry").value<quintptr>());
        // If neither property is set, the launcher is an empty string. The tests then skip that
        // reach, because it is not in kBuilt.
        out.push_back({here, entry ? entryLauncher(*entry) : a->property("launcher").toString(), a->isEnabled()});
    }
}

// Every entry, button and key of the window with the launcher it runs.
std::vector<Reach> reachesOf(FrmMain& w)
{
    // Reaches come in walk order: main menu, then the equivalences popup, then the tool bar, then
    // the shortcuts.
    std::vector<Reach> out;
    walkMenu(w.oMenu1->actions(), QStringLiteral("menu"), out);
    // The popup's actions are walked on their own, under the root label "Exportar Movitag", so
    // their paths are told apart from the main menu's.
    walkMenu(w.oPopupEquivalencias->actions(), QStringLiteral("Exportar Movitag"), out);
    // A hidden button (a hidden action is disabled too) cannot be pressed: only the shown ones
    // must be enabled.
    for (QAction* a : w.oToolBar1->actions())
        if (!a->isSeparator())
            out.push_back({QStringLiteral("tool bar ") + a->toolTip(), a->property("launcher").toString(),
                           a->isEnabled() || !a->isVisible()});
    // Only shortcuts that carry a "launcher" property are collected. The shortcut's own enabled
    // flag is used, with no visibility exception.
    for (QShortcut* s : w.findChildren<QShortcut*>())
        if (s->property("launcher").isValid())
            out.push_back({QStringLiteral("key ") + s->key().toString(), s->property("launcher").toString(), s->isEnabled()});
    return out;
}

// Free functions declared at the top level of a header of the program, by name.
QSet<QString> declaredFunctions()
{
    // The source path comes from a macro joined with "/src" at compile time. Every header below it
    // is scanned recursively.
    const QString root = QStringLiteral(VELMOR_SOURCE_DIR "/src");
    // A match must start at the beginning of a line with a letter, so indented class members are
    // left out. Then come type characters (words, ::, <>, *, &, spaces), then a space, * or & just
    // before the captured name and its "(". For example, "void LEELUCERA(" yields LEELUCERA and
    // "int* f(" yields f. The pattern is static, so it is compiled once.
    static const QRegularExpression decl(QStringLiteral("^[A-Za-z][\\w:<>*& ]*[\\s*&]([A-Za-z_]\\w*)\\("),
                                         QRegularExpression::MultilineOption);
    QSet<QString> names;
    QDirIterator it(root, {QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        // A header that cannot be opened is skipped without notice. The scan's sanity check in the
        // test below catches an empty result.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        // A name declared in several headers ends up in the set once.
        for (auto m = decl.globalMatch(text); m.hasNext();)
            names.insert(m.next().captured(1));
    }
    return names;
}

// Each test starts in a fresh shell folder with every launcher registered, so hasLauncher reflects
// the real registry.
class Lanzadores : public ShellFolder {
protected:
    void SetUp() override
    {
        ShellFolder::SetUp();
        // Registration runs after the base SetUp, so it works on the folder that SetUp prepared.
        registerAllLaunchers();
    }
};

} // namespace

// For each operating mode, every reachable entry of a built launcher must be registered and
// enabled. Then every built launcher must be registered, even one no mode reached.
TEST_F(Lanzadores, EveryEntryOfABuiltScreenIsRegisteredAndEnabled)
{
    struct Case {
        const char* name;
        QString zolta, insemina, cruce;
    } cases[] = {
        {"farmer", "0", "I0", "0"},
        {"farmer, crossbreeding", "0", "I0", "1"},
        {"dairy server", "1", "I0", "0"},
        {"dairy insemination", "1", "I1", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode and settings are applied before open(), so the window opened reflects this
        // case.
        mode(c.zolta, c.insemina);
        setting("Cruce", c.cruce);
        kit::ScriptedMessages msgs;
        FrmMain& w = open();
        int built = 0;
        for (const Reach& r : reachesOf(w)) {
            // Entries of launchers without a built screen, including those with an empty launcher,
            // are neither counted nor checked.
            if (!kBuilt.contains(r.launcher))
                continue;
            ++built;
            EXPECT_TRUE(hasLauncher(r.launcher)) << r.where.toStdString() << ": " << r.launcher.toStdString()
                                                 << " is built but not registered";
            EXPECT_TRUE(r.enabled) << r.where.toStdString();
        }
        // The walk reached the entries at all (menu, button and key of the known-data search).
        EXPECT_GE(built, 3);
        // The window is dropped so that the next case opens a new one under its own mode.
        window.reset();
    }
    // This catches built launchers that none of the four windows reached.
    for (const QString& name : kBuilt)
        EXPECT_TRUE(hasLauncher(name)) << name.toStdString();
}

// The letters that open an entry with Alt or inside its menu: two visible entries of one menu
// with the same letter would leave one of them out of reach of the keyboard.
void duplicateHotLetters(const QList<QAction*>& actions, const QString& path, QStringList& out)
{
    // The map is local to one call, so a letter is compared only among siblings. The same letter
    // in another menu or level is allowed.
    QMap<QChar, QString> seen;
    for (QAction* a : actions) {
        // Hidden entries cannot be reached with the keyboard, so they cannot clash.
        if (a->isSeparator() || !a->isVisible()) continue;
        const QString text = a->text();
        const qsizetype at = text.indexOf(u'&');
        // A "&&" is a literal ampersand and gives no letter, and neither does a trailing '&'. Only
        // the first '&' of the text is looked at.
        if (at >= 0 && at + 1 < text.size() && text[at + 1] != u'&') {
            // Lower-casing makes "&Lotes" and "&listados" clash, as mnemonics ignore case.
            const QChar letter = text[at + 1].toLower();
            // The first entry with a letter stays in the map. Each later one is reported against
            // it, for example: menu > &Varios: "&Lotes" and "&Listados".
            if (seen.contains(letter)) out << path + QStringLiteral(": \"") + seen[letter] + QStringLiteral("\" and \"") + text + u'"';
            else seen.insert(letter, text);
        }
        // Submenus are checked whether or not their holder has a letter. Their path uses the raw
        // text, ampersands included.
        if (QMenu* m = a->menu()) duplicateHotLetters(m->actions(), path + QStringLiteral(" > ") + text, out);
    }
}

TEST_F(Lanzadores, NoTwoEntriesOfAMenuShareTheirHotLetter)
{
    struct Case {
        const char* name;
        QString zolta, insemina;
    } cases[] = {{"farmer", "0", "I0"}, {"dairy server", "1", "I0"}, {"dairy insemination", "1", "I1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mode(c.zolta, c.insemina);
        kit::ScriptedMessages msgs;
        FrmMain& w = open();
        QStringList duplicates;
        duplicateHotLetters(w.oMenu1->actions(), QStringLiteral("menu"), duplicates);
        EXPECT_TRUE(duplicates.isEmpty()) << duplicates.join('\n').toStdString();
        window.reset();
    }
}

TEST_F(Lanzadores, TheTableOfBuiltLaunchersKnowsEveryDeclaredOne)
{
    // A launcher function declared in a header but missing from the table (and so possibly
    // from the registry) would leave its entry dead without the walk noticing.
    const QSet<QString> declared = declaredFunctions();
    // If the scan found nothing, the loop below would pass vacuously. A launcher known to be
    // declared guards against that.
    ASSERT_TRUE(declared.contains(QStringLiteral("LEELUCERA")))
        << "the header scan found nothing under " VELMOR_SOURCE_DIR "/src";
    kit::ScriptedMessages msgs;
    // Only the dairy server window is walked for undeclared-table launchers.
    mode("1", "I0");
    FrmMain& w = open();
    QSet<QString> reported;
    for (const Reach& r : reachesOf(w))
        if (declared.contains(r.launcher) && !kBuilt.contains(r.launcher) && !reported.contains(r.launcher)) {
            reported.insert(r.launcher);
            ADD_FAILURE() << r.where.toStdString() << ": " << r.launcher.toStdString()
                          << " is declared; register it and add it to the table";
        }
}

TEST_F(Lanzadores, SearchForAnAnimalFromKeyAndButton)
{
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    // Window shortcuts such as F5 fire only in the active window, so the window is activated and
    // the test waits for it.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // Each expected dialog is closed by the handler returning 2. verify() then checks that it
    // appeared.
    msgs.expectDialog("TFrmLeeLucera").handle([](QDialog&) { return 2; });
    QTest::keyClick(&w, Qt::Key_F5);
    msgs.verify();

    QAction* buscar = nullptr;
    // The last button with this tooltip wins; it stays null if there is none.
    for (QAction* a : w.oToolBar1->actions())
        if (a->toolTip() == u"Buscar oveja")
            buscar = a;
    ASSERT_NE(buscar, nullptr);
    msgs.expectDialog("TFrmLeeLucera").handle([](QDialog&) { return 2; });
    buscar->trigger();
    msgs.verify();
}

namespace {

// What of the common look a shown form has: data labels in the data colour, browses with
// alternate rows, edit fields that light up when focused.
struct Look {
    // dataLabels counts labels whose "cargo" property contains 'C'. blueLabels counts how many of
    // those have a pure blue text colour.
    int dataLabels = 0, blueLabels = 0;
    // browses counts table and list views. alternating counts those that alternate rows with the
    // program's alternate colour.
    int browses = 0, alternating = 0;
    // Whether the first shown editable field took the active edit colour once focused. It is
    // meaningful only when hasEdit is true.
    bool editLights = false;
    bool hasEdit = false;
};

// Measures the form as it is. It may also switch stacked pages and move focus, which changes the
// form's state.
Look lookOf(QWidget& form)
{
    Look look;
    for (QLabel* l : form.findChildren<QLabel*>())
        if (l->property("cargo").toString().contains(u'C')) {
            ++look.dataLabels;
            // The comparison adds 1 or 0.
            look.blueLabels += l->palette().color(QPalette::WindowText) == QColor(0, 0, 255);
        }
    for (QAbstractItemView* v : form.findChildren<QAbstractItemView*>()) {
        // Other item views, such as trees, are not browses here.
        if (!qobject_cast<QTableView*>(v) && !qobject_cast<QListView*>(v))
            continue;
        ++look.browses;
        look.alternating += v->alternatingRowColors() && v->palette().color(QPalette::AlternateBase) == colorFilaAlterna();
    }
    for (QLineEdit* e : form.findChildren<QLineEdit*>()) {
        // Disabled or read-only fields do not light up, so they cannot serve as the sample.
        if (!e->isEnabled() || e->isReadOnly())
            continue;
        // A field on a page that is not shown: its page comes to the front.
        for (QWidget* w = e; w && w != &form; w = w->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
                pages->setCurrentWidget(w);
        // A field still not visible, for a reason other than its page, is passed over for the next
        // one.
        if (!e->isVisible())
            continue;
        look.hasEdit = true;
        // The form is made active and events are processed so that the colour change driven by
        // focus has run before the palette is read.
        QApplication::setActiveWindow(&form);
        e->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        look.editLights = e->palette().color(QPalette::Base) == EDITACTIVO();
        // Only one field is sampled: the first that became visible.
        break;
    }
    return look;
}

} // namespace

TEST_F(Lanzadores, TheScreensOpenWithTheCommonLook)
{
    farm({{"SIGLA", "AB"}, {"GANADERO", "GRANJA"}});
    // The lambing screens need the association's registers to open.
    for (const char* key : {"GENEALO", "AUXILIAR", "BAJAS", "SANAS"})
        makeCatalogTable(key, ESTRUCTURAASOCIACION(key));
    struct Case {
        const char* launcher;
        const char* form;
        bool dataLabels, edit;
    } cases[] = {
        {"MNUVARCNF", "TFrmVarCnf", false, true},
        {"MNUVARGANADERIA", "TFrmVarGanaderia", true, false},
        {"LEELUCERA", "TFrmLeeLucera", false, true},
        {"MNUNACALTAMADRE", "TFrmNacFechaAlta", false, true},
        {"VARIOSBACKUP", "TFrmVarBackup", false, false},
    };
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    // The sheep image is switched on, so the check below that it shows at each opening means
    // something.
    kit::AppData().set("lOjo", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launcher);
        w.TimerOjoTimer();
        Look look;
        // The look is measured inside the handler, while the dialog is still open.
        msgs.expectDialog(QLatin1String(c.form)).handle([&](QDialog& d) {
            look = lookOf(d);
            return 2;
        });
        // The assert stops the case if the named launcher does not run, as then no dialog would
        // appear.
        ASSERT_TRUE(w.runNamed(QLatin1String(c.launcher)));
        msgs.verify();
        if (c.dataLabels) {
            EXPECT_GT(look.dataLabels, 0);
            EXPECT_EQ(look.blueLabels, look.dataLabels);
        }
        if (c.edit) {
            EXPECT_TRUE(look.hasEdit);
            EXPECT_TRUE(look.editLights);
        }
        // A form with no browses passes with 0 == 0.
        EXPECT_EQ(look.alternating, look.browses);
        // The sheep looks up at every screen that opens.
        EXPECT_TRUE(w.oImgOjo->isVisible() || w.oImgRisaG->isVisible());
    }

    // The rams table is not modal: its place labels show data.
    w.runNamed(QStringLiteral("TBLMACHOS"));
    QWidget* rams = nullptr;
    for (kit::TForm* f : kit::TForm::openForms())
        if (f->formClassName() == u"TFrmTblMachos")
            rams = f;
    ASSERT_NE(rams, nullptr);
    const Look look = lookOf(*rams);
    // The rams table is expected to show exactly two data labels, both in blue.
    EXPECT_EQ(look.dataLabels, 2);
    EXPECT_EQ(look.blueLabels, 2);
    rams->close();
}

// The notes of an animal in the running program: Genealogías > Ovejas no inscritas, then F12.
TEST_F(Lanzadores, TheNotesOfANonRegisteredEweFromTheMainMenu)
{
    // The crossbreeding setting is set before MAKEFILES so the files are created under it.
    setting("Cruce", "1");
    {
        // The messages shown while the files are created are absorbed by this scope and not
        // checked.
        kit::ScriptedMessages quiet;
        MAKEFILES();
    }
    for (const char* key : {"GENEALO", "AUXILIAR", "BAJAS", "EQUIVALE"})
        makeCatalogTable(key, ESTRUCTURAASOCIACION(key));
    {
        // One non-registered ewe is written straight into OTRAS, and both the search and the menu
        // entry must find her.
        auto otras = xbase::WorkArea::open(FILEDAT("OTRAS").cFileDat, {false, false, ""});
        otras->openIndex(FILEDAT("OTRAS").cFileInd);
        ASSERT_TRUE(otras->append());
        otras->putString("IDENTIFIC", "ABAB000009");
        otras->putString("SEXO", "H");
        otras->commit();
    }
    kit::ScriptedMessages msgs;
    FrmMain& w = open();
    // Returns the last open TFrmGenOtras, or null when none is open. It is used to see that the
    // screen opens and closes.
    const auto shown = [] {
        TFrmGenOtras* screen = nullptr;
        for (kit::TForm* f : kit::TForm::openForms())
            if (auto* s = qobject_cast<TFrmGenOtras*>(f))
                screen = s;
        return screen;
    };

    // F5 finds her among the non-registered ewes and opens her screen.
    QApplication::setActiveWindow(&w);
    // Only the tail of the code is typed; the expected notice names the full identity and the
    // table it was found in.
    msgs.expectDialog("TFrmLeeLucera").fill("oDato", "000009").click("oAceptar");
    msgs.expect("MSGAVISO", QStringLiteral("Encontrada la oveja: ABAB000009 en Otras"));
    QTest::keyClick(&w, Qt::Key_F5);
    msgs.verify();
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->oCodigo->text(), QStringLiteral("ABAB000009"));
    shown()->close();
    // After the close the screen must be gone, so the menu entry below is shown to open a screen
    // of its own.
    ASSERT_EQ(shown(), nullptr);

    // The menu path uses a doubled backslash between levels once the C++ escapes are read.
    QAction* entry = findMenuPath(w.oMenu1, QStringLiteral("Genealogías\\\\Ovejas no inscritas"));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    TFrmGenOtras* screen = shown();
    ASSERT_NE(screen, nullptr);
    // The screen opened from the menu lands on the only ewe in OTRAS.
    EXPECT_EQ(screen->oCodigo->text(), QStringLiteral("ABAB000009"));
    const Look look = lookOf(*screen);
    EXPECT_GT(look.dataLabels, 0);
    EXPECT_EQ(look.blueLabels, look.dataLabels);

    // F12 on the screen opens the notes, titled with the animal's code.
    msgs.expectDialog("TFrmNotas").withTitle(QStringLiteral("Notas ABAB000009")).handle([](QDialog&) { return 2; });
    QTest::keyClick(screen, Qt::Key_F12);
    msgs.verify();
    screen->close();
}
