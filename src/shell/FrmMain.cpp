/*
 * Builds and runs the program's main window: a menu bar and toolbar built from tables, a
 * background with animated pictures, hidden developer buttons and a status bar. Each menu entry,
 * tool button and hot key runs by name through runNamed, which tries ownAction first and then the
 * launcher registry. refreshEntries enables each entry by asking canRun, and it runs again
 * whenever the set of launchers changes. FormInitialize loads the farm identity and settings that
 * construction does not. Every close goes through FormClose and then CERRARALLFORM, and closeEvent
 * and reject cooperate through closing_ so that every close passes through the same question.
 */
#include "shell/FrmMain.h"

#include "common/Cnc.h"
#include "printing/Grafico.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "printing/VelmorPrn.h"
#include "kit/AppData.h"
#include "kit/Help.h"
#include "kit/DateText.h"
#include "kit/FileBeside.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "shell/Aspecto.h"
#include "shell/Calculadora.h"
#include "shell/Config.h"
#include "shell/FrmCnfDebug.h"
#include "shell/Iconos.h"
#include "shell/Launchers.h"
#include "shell/Main.h"
#include "shell/Menus.h"
#include "shell/Modos.h"
#include "shell/ShellUtils.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLibrary>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTime>

#include <optional>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <unistd.h>

namespace shell {

namespace {

// A QPointer, so instance() returns null once the window has been destroyed.
QPointer<FrmMain> g_main;

// Web pages of the program; a developer may point them elsewhere in the settings.
QString webPage(const char* key, const char* fallback)
{
    // Reads the key from the "Update" section; an empty value falls back to the built-in address.
    const QString v = LOADCNFPRG(QLatin1String(key), QStringLiteral("Update"));
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

// Names that ownAction handles itself rather than the launcher registry. canRun treats them as
// always runnable, except for the three it checks first.
const QString kOwn[] = {"MnuReindexar", "MnuVarActualizar", "Salir", "TbProducciones", "MnuLstInsResumen",
                        "MnuCalculadora", "MnuUtilidadesDll"};

// Menu actions carry the address of their MenuEntry as an integer property named "entry". An
// action without it yields 0, and so a null pointer. The entry pointed to must stay alive for as
// long as the action does.
const MenuEntry* entryOf(const QAction* a)
{
    return reinterpret_cast<const MenuEntry*>(a->property("entry").value<quintptr>());
}

// Walks menus depth first: separators are skipped, and a submenu's own action is not passed to fn,
// only the actions inside it.
void forEachAction(const QList<QAction*>& actions, const std::function<void(QAction*)>& fn)
{
    for (QAction* a : actions) {
        if (a->isSeparator())
            continue;
        if (QMenu* m = a->menu())
            forEachAction(m->actions(), fn);
        else
            fn(a);
    }
}

} // namespace

int FrmMain::updateCloseWaitMs = 3000;

// Reads the modifier state at the time of the call rather than from the triggering event.
bool shiftHeld() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }

FrmMain* FrmMain::instance() { return g_main; }

FrmMain::FrmMain(QWidget* parent) : kit::TForm(parent)
{
    // Registered before anything is built, so code reached during construction already finds this
    // window through instance() and mainForm.
    g_main = this;
    kit::setMainForm(this);
    // Reports read the settings and slots when they start, not once here.
    setPrnEntornoSource(leePrnEntorno);
    CreateForm();
    // Screens are registered as they are built: their entries come alive without a restart.
    launchersWatch_ = watchLaunchers([this] { refreshEntries(); });
}

// Undoes each registration made by the constructor. The main form is cleared only if it still
// points here, so a newer main window is not unset.
FrmMain::~FrmMain()
{
    setPrnEntornoSource({});
    unwatchLaunchers(launchersWatch_);
    if (kit::mainForm() == this)
        kit::setMainForm(nullptr);
}

QStringList FrmMain::toolBarPictures()
{
    return {"C",        "N",          "T",       "G",         "A",        "B",        "O",
            "P",        "DeGr",       "Agr",     "Buscar32",  "Calculadora32", "ParteIns", "ResumenIns",
            "Salir32",  "Genealo32",  "CalcDias", "Config",   "C1"};
}

// The background widget gets stretch 1, so it takes all the height left over after the menu bar,
// the 42 px tool strip and the status bar.
void FrmMain::CreateForm()
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Velmor"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowIcon(velmorIcon(QStringLiteral("Velmor")));
    setMinimumSize(600, 400);
    setProperty("helpTopic", QStringLiteral("Introduccion"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    oMenu1 = new QMenuBar(this);
    oMenu1->setObjectName(QStringLiteral("oMenu1"));
    layout->setMenuBar(oMenu1);

    oReBar1 = new QWidget(this);
    oReBar1->setFixedHeight(42);
    auto* rebar = new QHBoxLayout(oReBar1);
    rebar->setContentsMargins(2, 0, 2, 0);
    oToolBar1 = new QToolBar(oReBar1);
    oToolBar1->setObjectName(QStringLiteral("oToolBar1"));
    oToolBar1->setIconSize(QSize(32, 32));
    rebar->addWidget(oToolBar1);
    rebar->addStretch();
    layout->addWidget(oReBar1);

    oFondo = new QWidget(this);
    oFondo->setObjectName(QStringLiteral("oFondo"));
    // The filter on the background's resize events keeps the pictures in the bottom right corner.
    oFondo->installEventFilter(this);
    layout->addWidget(oFondo, 1);

    oStatusBar = new QStatusBar(this);
    oStatusBar->setObjectName(QStringLiteral("oStatusBar"));
    layout->addWidget(oStatusBar);

    // The order matters: createToolBar attaches oPopupEquivalencias, which createMenus builds, and
    // createBackground creates the pictures that later placement moves.
    createMenus();
    createToolBar();
    createBackground();
    // The width is fixed at 708, and the height is 362 px of background plus the menu bar, tool
    // strip and status bar heights.
    resize(708, 362 + oMenu1->sizeHint().height() + 42 + oStatusBar->sizeHint().height());
}

void FrmMain::createMenus()
{
    auto trigger = [this](const MenuEntry& entry) { runEntry(entry); };
    buildMenuBar(oMenu1, menuTable(), trigger);
    // Looks up a submenu by its path text, stores it in the member and names it. A path that is
    // not found leaves the member null.
    const auto member = [this](QMenu*& menu, const char* name, const char* path) {
        QAction* a = findMenuPath(oMenu1, QString::fromUtf8(path));
        menu = a ? a->menu() : nullptr;
        if (menu)
            menu->setObjectName(QLatin1String(name));
    };
    member(oMnuCub, "oMnuCub", "Cubriciones");
    member(oMnuNacProcesos, "oMnuNacProcesos", "Nacimientos\\\\Procesos");
    member(oMnuLst, "oMnuLst", "Listados");
    member(oMnuLstTest, "oMnuLstTest", "Listados\\\\Test de partos");
    member(oMnuLstRes, "oMnuLstRes", "Listados\\\\Resultados");
    member(oMnuLstIns, "oMnuLstIns", "Listados\\\\Inseminación");
    member(oMnuGenealo, "oMnuGenealo", "Genealogías");
    member(oMnuVarImp, "oMnuVarImp", "Varios\\\\Importar datos");
    member(oMnuVarExp, "oMnuVarExp", "Varios\\\\Exportar datos");
    oPopupEquivalencias = new QMenu(this);
    buildMenu(oPopupEquivalencias, equivalenceTable(), trigger);

    oPopupMenu1 = new QMenu(this);
    // Each developer entry passes its own number to MnuDesarrollo; the number is captured by
    // value.
    for (const DevEntry& d : developerTable()) {
        QAction* a = oPopupMenu1->addAction(d.caption);
        const int n = d.number;
        connect(a, &QAction::triggered, this, [this, n] { MnuDesarrollo(n); });
    }
}

void FrmMain::createToolBar()
{
    for (const ToolEntry& t : toolTable()) {
        QAction* a = nullptr;
        // A tool row whose tooltip is "-" becomes a separator, but it can still get an object name
        // below.
        if (t.toolTip == u"-") {
            a = oToolBar1->addSeparator();
        } else {
            a = oToolBar1->addAction(velmorIcon(t.picture), t.toolTip);
            a->setToolTip(t.toolTip);
            // refreshEntries reads this property later. A row with an empty launcher gets no click
            // handler here.
            a->setProperty("launcher", t.launcher);
            const QString launcher = t.launcher, argument = t.argument;
            if (!launcher.isEmpty())
                connect(a, &QAction::triggered, this, [this, launcher, argument] { runNamed(launcher, argument); });
        }
        if (!t.member.isEmpty())
            a->setObjectName(t.member);
    }
    // These lookups rely on the object names set just above. The table must contain oBtnUtilidades
    // and oBtnSalirTb, because both are used without a null check here and in developerMode.
    oBtnOtras = oToolBar1->findChild<QAction*>(QStringLiteral("oBtnOtras"));
    oBtnTbParte = oToolBar1->findChild<QAction*>(QStringLiteral("oBtnTbParte"));
    oBtnTbResumen = oToolBar1->findChild<QAction*>(QStringLiteral("oBtnTbResumen"));
    oBtnUtilidades = oToolBar1->findChild<QAction*>(QStringLiteral("oBtnUtilidades"));
    oBtnSalirTb = oToolBar1->findChild<QAction*>(QStringLiteral("oBtnSalirTb"));
    oBtnUtilidades->setVisible(false);

    // With InstantPopup, any click on the export button opens the equivalences menu.
    if (QAction* exportar = oToolBar1->findChild<QAction*>(QStringLiteral("oBtnExportar"))) {
        exportar->setMenu(oPopupEquivalencias);
        if (auto* b = qobject_cast<QToolButton*>(oToolBar1->widgetForAction(exportar)))
            b->setPopupMode(QToolButton::InstantPopup);
    }
}

void FrmMain::createBackground()
{
    oTitulo = new QLabel(QStringLiteral("Velmor"), oFondo);
    oTitulo->setObjectName(QStringLiteral("oTitulo"));
    QFont big(QStringLiteral("Georgia"), 36, QFont::Bold);
    oTitulo->setFont(big);
    oTitulo->move(10, 50);
    oTitulo->resize(420, 60);

    oTxtVersion = new QLabel(oFondo);
    oTxtVersion->setObjectName(QStringLiteral("oTxtVersion"));
    oTxtVersion->setFont(QFont(QStringLiteral("Georgia"), 10, QFont::Bold));
    oTxtVersion->move(10, 110);
    oTxtVersion->resize(300, 20);

    oImage1 = new QLabel(oFondo);
    oImage1->setPixmap(velmorPixmap(QStringLiteral("Velmorfondo98")));
    oImage1->resize(256, 201);

    // A child of the sheep picture, so the tail moves with it. Its clicks arrive through
    // eventFilter.
    oRabo0 = new QLabel(oImage1);
    oRabo0->setGeometry(135, 75, 64, 64);
    oRabo0->setPixmap(velmorPixmap(QStringLiteral("Rabo1")));
    oRabo0->setCursor(Qt::PointingHandCursor);
    oRabo0->installEventFilter(this);

    // A plain 15 px black square, shown by Ojo and hidden again by TimerOjoTimer.
    oImgOjo = new QLabel(oImage1);
    oImgOjo->setObjectName(QStringLiteral("oImgOjo"));
    oImgOjo->resize(15, 15);
    oImgOjo->setStyleSheet(QStringLiteral("background: black"));
    oImgOjo->hide();

    oImgRisaG = new QLabel(oImage1);
    oImgRisaG->setObjectName(QStringLiteral("oImgRisaG"));
    oImgRisaG->setGeometry(60, 30, 17, 17);
    oImgRisaG->setPixmap(velmorPixmap(QStringLiteral("Risag")));
    oImgRisaG->hide();

    // Hidden buttons of developer mode; "&Actual" is the default button, "&Salir" the cancel.
    oBtnActual = new QPushButton(QStringLiteral("&Actual"), oFondo);
    oBtnActual->setObjectName(QStringLiteral("oBtnActual"));
    oBtnCnf = new QPushButton(QStringLiteral("&Configurar"), oFondo);
    oBtnCnf->setObjectName(QStringLiteral("oBtnCnf"));
    oBtnSalir = new QPushButton(QStringLiteral("&Salir"), oFondo);
    oBtnSalir->setObjectName(QStringLiteral("oBtnSalir"));
    // The three buttons sit 95 px apart, at x = 10, 105 and 200.
    int x = 10;
    for (QPushButton* b : {oBtnActual, oBtnCnf, oBtnSalir}) {
        b->setGeometry(x, 150, 90, 25);
        // No button becomes default through focus; only developerMode makes oBtnActual the
        // default.
        b->setAutoDefault(false);
        b->hide();
        x += 95;
    }
    connect(oBtnActual, &QPushButton::clicked, this, &FrmMain::BtnActualClick);
    connect(oBtnCnf, &QPushButton::clicked, this, &FrmMain::BtnCnfClick);
    connect(oBtnSalir, &QPushButton::clicked, this, [this] { close(); });

    oTimerRabo = new QTimer(this);
    oTimerRabo->setInterval(500);
    connect(oTimerRabo, &QTimer::timeout, this, &FrmMain::TimerRaboTimer);
    oTimerOjo = new QTimer(this);
    oTimerOjo->setInterval(500);
    oTimerOjo->setSingleShot(true);
    connect(oTimerOjo, &QTimer::timeout, this, &FrmMain::TimerOjoTimer);
    // The tail moves on every tick: it takes 50 ticks counting down, and on the 51st tick the
    // timer stops. That is 51 frames at 500 ms, about 25 seconds.
    nTicksRabo = 50;
    oTimerRabo->start();
}

void FrmMain::placePictures()
{
    // The sheep keeps to the bottom right corner, whatever the window's size.
    oImage1->move(oFondo->width() - oImage1->width() - 4, oFondo->height() - oImage1->height() - 4);
    // oGorro may be null. When present, it sits 122 px right of the sheep's left edge and 26 px
    // above its top.
    if (oGorro)
        oGorro->move(oImage1->x() + 122, oImage1->y() - 26);
}

bool FrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == oFondo && event->type() == QEvent::Resize)
        placePictures();
    // The press is consumed, so the label itself never sees it.
    if (watched == oRabo0 && event->type() == QEvent::MouseButtonPress) {
        Rabo0Click();
        return true;
    }
    return kit::TForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- initialisation

namespace {

// Drops the last dot-separated part, so "6.2.1" becomes "6.2". A version with no dot is returned
// whole.
QString versionText()
{
    const QString v = QCoreApplication::applicationVersion();
    const qsizetype dot = v.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? v : v.left(dot);
}

} // namespace

void FrmMain::FormInitialize()
{
    kit::setCenturyDisplay(false);
    // The default locale applies to QLocale objects created after this point.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

    initAppData();
    installEnterAsTab();
    oTxtVersion->setText(QStringLiteral("Versión ") + versionText());

    readFarmIdentity();
    UPDATEMENUS(this);

    auto& app = kit::AppData();
    // With "CncAlt" set to "1", the two connection file names swap places before the print
    // environment is synced.
    if (LOADCNFPRG(QStringLiteral("CncAlt")) == u"1") {
        const QVariant cnc = app.get(QStringLiteral("cCnc"));
        app.set(QStringLiteral("cCnc"), app.get(QStringLiteral("cCnc2")));
        app.set(QStringLiteral("cCnc2"), cnc);
    }
    syncPrnEntorno();

    if (LOADCNFPRG(QStringLiteral("Debug")) == u"1")
        developerMode();

    setHotKeys();
    // placePictures runs after the hat may have been added, so the hat is placed against the
    // sheep.
    if (hatSeason(QDate::currentDate()))
        SHOWGORRO(this);
    placePictures();
    // The data-structure check is optional and runs last, once the window is fully set up.
    if (const auto& check = startupActions().testEstrDatos)
        check();
}

void FrmMain::developerMode()
{
    for (QPushButton* b : {oBtnActual, oBtnCnf, oBtnSalir})
        b->show();
    oBtnActual->setDefault(true);
    kit::setHelpFile(kit::localPath(QStringLiteral(".\\Ayuda\\Velmor.chm")));
    kit::AppData().set(QStringLiteral("lDebug"), true);
    oBtnSalirTb->setMenu(oPopupMenu1);
    if (auto* b = qobject_cast<QToolButton*>(oToolBar1->widgetForAction(oBtnSalirTb)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    // The utilities button is shown only for a library path that trustedUtilitiesLibrary accepts,
    // and the toolbar is widened by 36 px to make room for it.
    if (trustedUtilitiesLibrary(utilitiesLibraryPath())) {
        oBtnUtilidades->setVisible(true);
        oToolBar1->setMinimumWidth(oToolBar1->sizeHint().width() + 36);
    }
}

void FrmMain::setHotKeys()
{
    // A key that runs a launcher carries its name, as menu entries and buttons do.
    auto key = [this](QKeySequence seq, Qt::ShortcutContext context, std::function<void()> fn,
                      const QString& launcher = QString()) {
        auto* s = new QShortcut(seq, this);
        s->setContext(context);
        if (!launcher.isEmpty())
            s->setProperty("launcher", launcher);
        connect(s, &QShortcut::activated, this, std::move(fn));
        return s;
    };
    // Application shortcuts fire from any window of the program; WindowShortcut ones fire only
    // while this window is active.
    const auto app = Qt::ApplicationShortcut;
    // Whichever child holds the focus (after a menu has closed it may be the menu bar), Esc asks to leave.
    key(Qt::Key_Escape, Qt::WindowShortcut, [this] { FormChar(27); });
    key(Qt::Key_F2, app, [this] { CALCULADORA(this); });
    f3_ = key(Qt::Key_F3, app, [this] {
        // The date calculator takes F3 for itself while it is open.
        f3_->setEnabled(false);
        runNamed(QStringLiteral("CALCULADORAFECHAS"));
        f3_->setEnabled(true);
    }, QStringLiteral("CALCULADORAFECHAS"));
    key(Qt::Key_F5, app, [this] { runNamed(QStringLiteral("LEELUCERA"), QStringLiteral("1")); }, QStringLiteral("LEELUCERA"));
    // F6 exists only when USOZOLTA() is true, and F4 and F12 only when ESSERVER() is true, as
    // these checks run once at start-up.
    if (USOZOLTA())
        key(Qt::Key_F6, app, [this] { runNamed(QStringLiteral("CALCULADORACUBRICION")); },
            QStringLiteral("CALCULADORACUBRICION"));
    if (ESSERVER()) {
        key(Qt::Key_F4, app, [this] { runNamed(QStringLiteral("MNUNACPROCDESCENDENCIA")); },
            QStringLiteral("MNUNACPROCDESCENDENCIA"));
        key(Qt::Key_F12, Qt::WindowShortcut, [this] { runNamed(QStringLiteral("MNUHERDESASIGNARPADRES")); },
            QStringLiteral("MNUHERDESASIGNARPADRES"));
    }
    key(QKeySequence(Qt::SHIFT | Qt::Key_F12), app, [] {
        // Copies the active window, or the main form when no window is active.
        QWidget* w = QApplication::activeWindow();
        GRAFICOTOCLIPBOAR(w ? w : kit::mainForm());
        MSGAVISO(QStringLiteral("Copiada ventana al portapapeles"));
    });
}

// ---------------------------------------------------------------- entries

bool FrmMain::canRun(const QString& name) const
{
    // The three special names resolve either to a startup action or to one of two launchers chosen
    // by lCarne or ESSERVER. Other own names are always runnable, and any other name asks the
    // registry.
    if (name == u"MnuReindexar")
        return bool(startupActions().reindexar);
    if (name == u"TbProducciones")
        return hasLauncher(kit::AppData().lCarne() ? QStringLiteral("MNUCARNEPRODUCCION") : QStringLiteral("MNUPRODPRODUCCIONES"));
    if (name == u"MnuLstInsResumen")
        return hasLauncher(ESSERVER() ? QStringLiteral("MNULSTINSRESINS") : QStringLiteral("MNULSTINSRES"));
    for (const QString& own : kOwn)
        if (name == own)
            return true;
    return hasLauncher(name);
}

void FrmMain::refreshEntries()
{
    // Menu actions take their name from their MenuEntry, other actions from the "launcher"
    // property. A true "forcedOff" property keeps an action disabled whatever canRun says.
    auto refresh = [this](QAction* a) {
        const MenuEntry* e = entryOf(a);
        const QString name = e ? entryLauncher(*e) : a->property("launcher").toString();
        a->setEnabled(!a->property("forcedOff").toBool() && canRun(name));
    };
    forEachAction(oMenu1->actions(), refresh);
    forEachAction(oPopupEquivalencias->actions(), refresh);
    // Toolbar actions with no launcher are left as they are, and "forcedOff" is not consulted for
    // them.
    for (QAction* a : oToolBar1->actions()) {
        const QString name = a->property("launcher").toString();
        if (!a->isSeparator() && !name.isEmpty())
            a->setEnabled(canRun(name));
    }
}

void FrmMain::runEntry(const MenuEntry& entry) { runNamed(entryLauncher(entry), entry.argument); }

// Returns false for names it does not handle, so that runNamed falls through to the launcher
// registry.
bool FrmMain::ownAction(const QString& name, const QString& argument)
{
    Q_UNUSED(argument);
    if (name == u"Salir")
        close();
    else if (name == u"MnuReindexar")
        MnuReindexar(shiftHeld());
    else if (name == u"MnuVarActualizar")
        MnuVarActualizar(shiftHeld());
    else if (name == u"TbProducciones")
        TbProducciones();
    else if (name == u"MnuLstInsResumen")
        MnuLstInsResumen();
    else if (name == u"MnuCalculadora")
        MnuCalculadora(shiftHeld());
    else if (name == u"MnuUtilidadesDll")
        MnuUtilidadesDll();
    else
        return false;
    return true;
}

bool FrmMain::runNamed(const QString& name, const QString& argument)
{
    if (ownAction(name, argument))
        return true;
    return runLauncher(name, this, argument);
}

void FrmMain::setOvejasNoInscritas(bool on)
{
    if (oBtnOtras)
        oBtnOtras->setVisible(on);
    QMenu* menu = oMnuGenealo;
    if (!menu)
        return;
    // The entry's presence decides the work, so repeated calls with the same value do nothing.
    QAction* entry = findMenuPath(menu, QStringLiteral("Ovejas no inscritas"));
    if (!on && entry) {
        // Removes the last two items, the separator and the entry, so it relies on them still
        // being the menu's last items.
        deleteLastItemsMenu(menu, 2);
    } else if (on && !entry) {
        menu->addSeparator();
        const auto& table = menuTable();
        for (const MenuEntry& e : table)
            if (e.launcher == u"MNUGENOTRAS") {
                QAction* a = menu->addAction(QStringLiteral("&Ovejas no inscritas"));
                a->setStatusTip(QStringLiteral("Edición de ovejas no inscritas en Zolta"));
                a->setProperty("entry", QVariant::fromValue<quintptr>(quintptr(&e)));
                // The lambda holds a reference into the table returned by menuTable, which must
                // outlive the action. The "entry" property lets refreshEntries find the launcher.
                connect(a, &QAction::triggered, this, [this, &e] { runEntry(e); });
                a->setEnabled(canRun(e.launcher));
            }
    }
}

void FrmMain::setInseminationButtons(bool on)
{
    // Actions not found by name are skipped.
    for (const char* name : {"oBtnTbParte", "oBtnTbResumen", "oSepInseminacion"})
        if (QAction* a = oToolBar1->findChild<QAction*>(QLatin1String(name)))
            a->setVisible(on);
}

// ---------------------------------------------------------------- closing and keys

bool FrmMain::FormClose()
{
    // During an update, closing waits updateCloseWaitMs in a local event loop and then goes ahead
    // without asking. In developer mode it closes without asking.
    if (kit::AppData().lUpdate()) {
        QEventLoop wait;
        QTimer::singleShot(updateCloseWaitMs, &wait, &QEventLoop::quit);
        wait.exec();
        return true;
    }
    if (LOADCNFPRG(QStringLiteral("Debug")) == u"1")
        return true;
    // Toggles the tail animation while the question is up.
    Rabo();
    return MSGNOSI(QStringLiteral("¿Abandonar el programa?"), QStringLiteral("Velmor"));
}

void FrmMain::closeEvent(QCloseEvent* e)
{
    // Every open screen closes as the user would close it (writing or asking about what it
    // holds); one that stays open keeps the program running.
    if (!FormClose() || !CERRARALLFORM(this)) {
        e->ignore();
        return;
    }
    // While closing_ is set, a reject() reached from the base close goes straight to the base, so
    // it does not ask again.
    closing_ = true;
    kit::TForm::closeEvent(e);
    closing_ = false;
    if (e->isAccepted())
        emit closed();
}

void FrmMain::reject()
{
    // Esc and the dialog's own cancel go through the closing question like every close; the
    // close itself ends the dialog through here once the question was answered.
    if (closing_)
        kit::TForm::reject();
    else
        close();
}

// 27 is the Esc character code.
void FrmMain::FormChar(int key)
{
    if (key == 27)
        close();
}

void FrmMain::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape)
        FormChar(27);
}

void FrmMain::keyPressEvent(QKeyEvent* e)
{
    // Esc is routed through FormKeyDown and FormChar to close(), so the base never turns it into a
    // plain reject.
    if (e->key() == Qt::Key_Escape) {
        FormKeyDown(e);
        return;
    }
    kit::TForm::keyPressEvent(e);
}

// ---------------------------------------------------------------- animations

void FrmMain::Rabo()
{
    if (oTimerRabo->isActive())
        oTimerRabo->stop();
    else
        oTimerRabo->start();
}

void FrmMain::TimerRaboTimer()
{
    if (nTicksRabo == 0)
        oTimerRabo->stop();
    else
        --nTicksRabo;
    // nRabo cycles from -4 to 5, giving pictures Rabo4, 3, 2, 1, 0, 1 up to Rabo5 and back: the
    // tail swings over a 10-tick, 5-second period.
    nRabo = nRabo >= 5 ? -4 : nRabo + 1;
    oRabo0->setPixmap(velmorPixmap(QStringLiteral("Rabo") + QString::number(std::abs(nRabo))));
}

void FrmMain::Rabo0Click()
{
    // The tail gets 9 more ticks, then the timer is toggled, so a click while it is moving stops
    // it.
    nTicksRabo = 9;
    Rabo();
}

void FrmMain::Ojo(int secondsDigit)
{
    // A digit of 9 shows the laugh picture. 5 to 8 put the eye at (105, 21), and 0 to 4, or any
    // lower value, at (42, 73). nMarcaOjo records which one the 500 ms single shot must hide.
    if (secondsDigit > 8) {
        oImgRisaG->show();
        nMarcaOjo = 2;
    } else {
        oImgOjo->move(secondsDigit > 4 ? QPoint(105, 21) : QPoint(42, 73));
        oImgOjo->show();
        nMarcaOjo = 1;
    }
    oTimerOjo->start();
}

void FrmMain::TimerOjoTimer()
{
    if (nMarcaOjo == 2)
        oImgRisaG->hide();
    else
        oImgOjo->hide();
    oTimerOjo->stop();
}

// ---------------------------------------------------------------- the window's own entries

void FrmMain::BtnActualClick() { runNamed(QStringLiteral("ZTINFOSYSTEM"), QStringLiteral("P")); }

void FrmMain::BtnCnfClick()
{
    // Accepting in the dialog restarts the program; cancelling just returns here.
    TFrmCnfDebug dlg(this);
    kit::execModal(dlg);
}

void FrmMain::MnuCalculadora(bool shift)
{
    if (!shift) {
        CALCULADORA(this);
        return;
    }
    // With Shift held, the entry toggles Excel printing instead, syncs the print environment and
    // reports the new state.
    auto& app = kit::AppData();
    const bool excel = !app.lExcel();
    app.set(QStringLiteral("lExcel"), excel);
    syncPrnEntorno();
    MSGAVISO(excel ? QStringLiteral("ACTIVADA la impresión en Excel") : QStringLiteral("Desactivada la impresión en Excel"));
}

void FrmMain::MnuLstInsResumen()
{
    runLauncher(ESSERVER() ? QStringLiteral("MNULSTINSRESINS") : QStringLiteral("MNULSTINSRES"), this);
}

void FrmMain::MnuLstResCalificacion()
{
    runLauncher(ESSERVER() ? QStringLiteral("MNULSTRESSERVERCALIFICACIONES") : QStringLiteral("MNULSTRESCALIFICACIONES"), this);
}

void FrmMain::MnuLstMadProd()
{
    runLauncher(kit::AppData().lCarne() ? QStringLiteral("MNULSTMADPRODCARNE") : QStringLiteral("MNULSTMADPRODUCCION"), this);
}

void FrmMain::MnuLstMadresDesvieje()
{
    runLauncher(kit::AppData().lCarne() ? QStringLiteral("MNULSTMADDESVIEJECARNE") : QStringLiteral("MNULSTMADDESVIEJE"), this);
}

void FrmMain::TbProducciones()
{
    runLauncher(kit::AppData().lCarne() ? QStringLiteral("MNUCARNEPRODUCCION") : QStringLiteral("MNUPRODPRODUCCIONES"), this);
}

void FrmMain::MnuReindexar(bool shift)
{
    const auto& act = startupActions();
    // With Shift held, makeFiles runs without closing any screen; otherwise the rebuild stops if a
    // screen refuses to close.
    if (shift) {
        if (act.makeFiles)
            act.makeFiles();
        return;
    }
    // The rebuild needs every table to itself.
    if (!CERRARALLFORM(this))
        return;
    if (act.reindexar)
        act.reindexar(this, false);
}

void FrmMain::MnuVarActualizar(bool shift)
{
    // The entry always tells what it did: a browser opening elsewhere, or nothing at all, leaves
    // the user wondering.
    if (!QFileInfo::exists(kit::localPath(QStringLiteral("VelmorUpdate.cni")))) {
        const QString page = webPage("PaginaActualizar", "https://www.zolta.es/velmor/actualizar");
        if (MNUWEBBROWSER(QStringLiteral("Actualizar Velmor"), page))
            MSGAVISO(QStringLiteral("Abierta en el navegador la página de actualización: ") + page);
        else
            ERROR(QStringLiteral("No se ha podido abrir la página de actualización: ") + page);
        return;
    }
    // lUpdate is set while the launcher runs, so a close during the update waits instead of
    // asking. It is cleared once the launcher returns, whether or not it ran.
    auto& app = kit::AppData();
    app.set(QStringLiteral("lUpdate"), true);
    // Shift chooses the previous-versions launcher; otherwise the argument depends on ESSERVER.
    const bool ran = shift ? runLauncher(QStringLiteral("UPDATEVERPREVIAS"), this, QStringLiteral("Velmor6"))
                           : runLauncher(QStringLiteral("UPDATECOGERVERSION"), this,
                                         ESSERVER() ? QStringLiteral("VelmorServer") : QStringLiteral("Velmor6"));
    app.set(QStringLiteral("lUpdate"), false);
    if (!ran)
        ERROR(QStringLiteral("La actualización desde el servidor aún no está disponible en este programa"));
}

void FrmMain::MnuUtilidadesDll()
{
    const QString path = utilitiesLibraryPath();
    if (!trustedUtilitiesLibrary(path))
        return;
    // Only a path that trustedUtilitiesLibrary accepted gets here. The library is unloaded after
    // the call returns, or after the symbol is not found.
    QLibrary lib(path);
    using Entry = void (*)();
    if (auto fn = reinterpret_cast<Entry>(lib.resolve("MNUDLL_UTILSMAIN")))
        fn();
    else
        ERROR(QStringLiteral("Error abriendo: ") + QFileInfo(path).fileName());
    lib.unload();
}

namespace {

void showCni()
{
    // A file that yields fewer than kCncEntries values shows nothing. The user name is stored
    // encoded and is shown after DECODIFICA.
    const QVariantList cni = CNCLEE(kit::localPath(kit::AppData().cCnc()));
    if (cni.size() < kCncEntries)
        return;
    MSGAVISO(QStringList{QStringLiteral("Servidor: ") + cni[kCncFtpServer].toString().trimmed(),
                         QStringLiteral("Directorio: ") + cni[kCncFtpFolder].toString().trimmed(),
                         QStringLiteral("Usuario: ") + DECODIFICA(cni[kCncFtpUser].toString()).trimmed()});
}

void replaceCni(const QString& source)
{
    // Copies the named file over the connection file in use, then shows what the new one holds.
    const QString from = kit::localPath(source);
    const QString to = kit::localPath(kit::AppData().cCnc());
    if (!QFileInfo::exists(from)) {
        ERROR(QStringLiteral("Falta el fichero: ") + source);
        return;
    }
    // The connection file in use stays as it was unless the new one is in place whole.
    QFile in(from);
    // The source is read whole into memory; an open or read failure stops the copy before anything
    // is written.
    const QByteArray data = in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    if (!in.isOpen() || in.error() != QFileDevice::NoError || !kit::writeWhole(to, data)) {
        ERROR(QStringLiteral("Error al crear el fichero: ") + kit::shownPath(to));
        return;
    }
    showCni();
}

void stampScript(const QString& markerName, const QString& scriptKey)
{
    const QString section = QStringLiteral("MnuDesarrollo");
    // The script path is the "IssPath" setting followed by the value of scriptKey, both from the
    // "MnuDesarrollo" section, resolved by localPath.
    const QString script = LOADCNFPRG(QStringLiteral("IssPath"), section) + LOADCNFPRG(scriptKey, section);
    const QString version = QCoreApplication::applicationVersion();
    const QString path = kit::localPath(script);
    QByteArray before;
    if (!readWholeFile(path, before)) {
        ERROR(QStringLiteral("Error abriendo: ") + script);
        return;
    }
    // Both changes made on the text before anything is written: the script gets both or none.
    std::optional<QByteArray> after = before;
    for (const QString& marker : {QStringLiteral("AppVerName=Velmor "), markerName}) {
        // changeNumVer returns no value when the marker is absent, which stops the whole stamp.
        after = changeNumVer(*after, marker, version);
        if (!after) {
            ERROR(QStringLiteral("No se encuentra \"") + marker.trimmed() + QStringLiteral("\" en ") + script +
                  QStringLiteral(": no se ha cambiado nada."));
            return;
        }
    }
    // The copy kept beside the script is the one from before both changes; it and the changed
    // script are put in place together, or neither is.
    QString kept;
    if (!kit::writeWhole({{numVerBackup(path), before}, {path, *after}}, nullptr, &kept)) {
        // kept comes back non-empty when the writes were left part done, and the message then adds
        // what it says.
        ERROR(kept.isEmpty() ? QStringLiteral("No se ha podido grabar ") + script + QStringLiteral(": se ha dejado como estaba.")
                             : QStringLiteral("No se ha podido grabar ") + script + QStringLiteral(".\n") + kept);
        return;
    }
    // The installer from the settings is started only after both files were written, with the
    // script path as its one argument.
    QProcess::startDetached(LOADCNFPRG(QStringLiteral("Instalador"), section), {path});
}

} // namespace

void FrmMain::MnuDesarrollo(int number)
{
    const QString section = QStringLiteral("MnuDesarrollo");
    // Numbers come from the developer popup; any other number does nothing.
    switch (number) {
    case 1:
        QProcess::startDetached(LOADCNFPRG(QStringLiteral("Ayuda"), section),
                                {LOADCNFPRG(QStringLiteral("AyudaProyecto"), section)});
        break;
    case 2:
        stampScript(QStringLiteral("OutputBaseFilename=Actualizar Velmor Windows "), QStringLiteral("IssActualizar"));
        break;
    case 3:
        stampScript(QStringLiteral("OutputBaseFilename=Instalar Velmor Windows "), QStringLiteral("IssInstalar"));
        break;
    case 4:
        runLauncher(QStringLiteral("PRGWEBUPDATE"), this);
        break;
    case 5:
        showCni();
        break;
    case 6:
        replaceCni(QStringLiteral("Velmor_Ok.cni"));
        break;
    case 7:
        replaceCni(QStringLiteral(".\\Velmor_pruebas.cni"));
        break;
    case 8:
        // Uploading needs the update file. USOZOLTA() chooses the argument passed to the launcher.
        if (!QFileInfo::exists(kit::localPath(QStringLiteral("VelmorUpdate.cni"))))
            ERROR(QStringLiteral("Falta el fichero: VelmorUpdate.cni"));
        else
            runLauncher(QStringLiteral("UPDATESUBIRVERSION"), this,
                        USOZOLTA() ? QStringLiteral("VelmorServer") : QStringLiteral("Velmor6"));
        break;
    case 9:
        MNUWEBBROWSER(QStringLiteral("Velmor"), webPage("PaginaProducto", "https://www.zolta.es/velmor"));
        break;
    case 10:
    case 11:
        // Numbers 10 and 11 open a version text file with the desktop's default program.
        QDesktopServices::openUrl(QUrl::fromLocalFile(kit::localPath(
            number == 10 ? QStringLiteral("./Versión_Velmor6.txt") : QStringLiteral("./Versión_VelmorServer.txt"))));
        break;
    default:
        break;
    }
}

// Loads the farm's identity from the local table into the application data and titles the main
// window with it. A missing file or an empty table sets nothing. A missing field reads as empty
// text. lCarne is true when PROLIFIC starts with 'S'. If the main form is not a FrmMain, the data
// is still stored but the title is not set.
void readFarmIdentity()
{
    auto& app = kit::AppData();
    const QString path = kit::localPath(QStringLiteral("ganaderi.dat"));
    if (!QFileInfo::exists(path))
        return;
    try {
        auto area = xbase::WorkArea::open(path.toStdString(), {true, true, "GANADERI"});
        area->goTop();
        if (area->eof())
            return;
        auto text = [&](const char* field) {
            return area->fieldIndex(field) < 0 ? QString() : SETTEXTO(area->getString(field));
        };
        const QString sigla = text("SIGLA");
        const QString empresa = text("GANADERO").trimmed();
        const QString cea = text("CODEXPLOT");
        // The farm's holdings without the blank item the lists put first.
        const QStringList ceas = shell::GETCODEXPLOT(*area).mid(1);
        app.set(QStringLiteral("cSigla"), sigla);
        app.set(QStringLiteral("cEmpresa"), empresa);
        app.set(QStringLiteral("cCEA"), cea);
        app.set(QStringLiteral("lCarne"), text("PROLIFIC").startsWith(u'S'));
        app.set(QStringLiteral("aCeas"), ceas);
        auto* main = qobject_cast<FrmMain*>(kit::mainForm());
        if (!main)
            return;
        main->cGanaderia = sigla;
        main->setWindowTitle(QStringLiteral("Velmor - Ganadería: ") + sigla + QStringLiteral("  ") + empresa);
    } catch (const std::exception& e) {
        // A damaged identity table must not stop the program: it runs without a farm code.
        ERROR(QStringLiteral("Error abriendo ganaderi.dat: ") + common::tableErrorText(e));
    }
}


} // namespace shell
