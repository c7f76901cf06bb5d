#pragma once
// The main window: menu bar, tool bar, background sheep with its tail and eye, status bar,
// the program's hot keys and the developer-mode buttons. Menu entries and buttons run
// launchers by name (Launchers.h); the few that belong to the window itself are its methods.

#include "kit/Form.h"

#include <QPointer>

#include <functional>

class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QShortcut;
class QStatusBar;
class QTimer;
class QToolBar;
class QAction;

namespace shell {

struct MenuEntry;

class FrmMain : public kit::TForm {
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

    // The one main window, or nothing.
    static FrmMain* instance();

    // Menus and buttons
    QMenuBar* oMenu1 = nullptr;
    QToolBar* oToolBar1 = nullptr;
    QWidget* oReBar1 = nullptr;
    QMenu* oPopupEquivalencias = nullptr;
    QMenu* oPopupMenu1 = nullptr;        // developer pop-up
    // The submenus the operating mode prunes and the settings dialog patches.
    QMenu* oMnuCub = nullptr;
    QMenu* oMnuNacProcesos = nullptr;
    QMenu* oMnuLst = nullptr;
    QMenu* oMnuLstTest = nullptr;
    QMenu* oMnuLstRes = nullptr;
    QMenu* oMnuLstIns = nullptr;
    QMenu* oMnuGenealo = nullptr;
    QMenu* oMnuVarImp = nullptr;
    QMenu* oMnuVarExp = nullptr;
    QAction* oBtnOtras = nullptr;
    QAction* oBtnTbParte = nullptr;
    QAction* oBtnTbResumen = nullptr;
    QAction* oBtnUtilidades = nullptr;
    QAction* oBtnSalirTb = nullptr;
    QStatusBar* oStatusBar = nullptr;
    QPushButton* oBtnActual = nullptr;
    QPushButton* oBtnCnf = nullptr;
    QPushButton* oBtnSalir = nullptr;
    // Background, animations and texts
    QWidget* oFondo = nullptr;           // the client area below the tool bar
    QLabel* oImage1 = nullptr;
    QLabel* oRabo0 = nullptr;
    QLabel* oImgOjo = nullptr;
    QLabel* oImgRisaG = nullptr;
    QLabel* oGorro = nullptr;
    QLabel* oTitulo = nullptr;           // "Velmor", or the operating mode's title
    QLabel* oTxtVersion = nullptr;
    QTimer* oTimerRabo = nullptr;
    QTimer* oTimerOjo = nullptr;

    int nRabo = 1;                       // tail frame, -4 to 5
    int nTicksRabo = 0;                  // ticks left of the tail animation
    int nMarcaOjo = 0;                   // 1: the eye is shown, 2: the laugh
    bool lAltaPartos = false;
    QString cGanaderia;

    // Runs the window's own entries and the launchers of every other one.
    void runEntry(const MenuEntry& entry);
    // Runs a registered launcher or one of the window's own methods by name.
    bool runNamed(const QString& name, const QString& argument = QString());
    // Enables each entry and button whose launcher can run now.
    void refreshEntries();
    // The entry "&Ovejas no inscritas" and the button "No inscritas" (settings dialog).
    void setOvejasNoInscritas(bool on);
    // The two insemination buttons and their separator (hidden in the farmer's mode).
    void setInseminationButtons(bool on);

    bool FormClose();
    void FormChar(int key);
    void Rabo();
    void TimerRaboTimer();
    void Rabo0Click();
    // The eye animation for a last digit of the seconds (0-9).
    void Ojo(int secondsDigit);
    void TimerOjoTimer();
    void BtnActualClick();
    void BtnCnfClick();
    void MnuCalculadora(bool shift);
    void MnuLstInsResumen();
    void MnuLstResCalificacion();
    void MnuLstMadProd();
    void MnuLstMadresDesvieje();
    void TbProducciones();
    void MnuVarActualizar(bool shift);
    void MnuReindexar(bool shift);
    void MnuUtilidadesDll();
    void MnuDesarrollo(int number);

    // Where the tool-bar picture list and the hidden buttons of developer mode come from.
    static QStringList toolBarPictures();

    // Wait of the close during a program update (ms); tests shorten it.
    static int updateCloseWaitMs;

signals:
    // The window has closed for good (the close was accepted).
    void closed();

protected:
    void FormInitialize() override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateForm();
    void createMenus();
    void createToolBar();
    void createBackground();
    void setHotKeys();
    void developerMode();
    void placePictures();
    void FormKeyDown(QKeyEvent* e);
    bool ownAction(const QString& name, const QString& argument);
    bool canRun(const QString& name) const;

    QShortcut* f3_ = nullptr;
    bool closing_ = false;
    int launchersWatch_ = 0;
};

// Whether Shift is held now (the entries that do something else with Shift ask it).
bool shiftHeld();

// Reads the farm's identity from ganaderi.dat into the application slots (cSigla, cEmpresa,
// cCEA, lCarne, aCeas) and the caption of the main window, when there is one: at start-up and
// whenever a package brings a new ganaderi.dat.
void readFarmIdentity();

} // namespace shell
