/*
 * A Qt main window that is also the OperatorUi the reader operations report to. It forwards every
 * dialog request to dialogs_ and draws the grids, the selected row and the busy state itself.
 * Members are built in declaration order and destroyed in reverse, so link exists before
 * operacions and outlives it, which any reference to link kept by operacions relies on.
 */
#pragma once
// The main window: reader commands, the grids of the tables being uploaded, the terminal of
// reply lines and the status bar.
#include "Comunicacions.h"
#include "Operacions.h"
#include "dmLocal.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QListWidget;
class QMenu;
class QProgressBar;
class QPlainTextEdit;
class QSplitter;
class QTableWidget;
class QToolButton;

class TFormPrincipal : public QMainWindow, public OperatorUi {
    Q_OBJECT
public:
    // `dialogs` answers the program's dialogs (the real ones when null).
    TFormPrincipal(TdmLocal& dm, QString settingsFile, Dialogs* dialogs = nullptr);
    ~TFormPrincipal() override;

    void FormCreate();
    void MenuConfiguracioLanguageClick(QAction* sender);
    void ActionList1Update();
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void OpcioMenuTerminarClick();
    void ColumnaMenuConfiguracioPortsClick();
    void FormCloseQuery();
    void FormClose();
    void AcMenuAboutExecute();

    // OperatorUi
    bool ask(const QString& text) override { return dialogs_->ask(text); }
    // Each of these passes its arguments and result through unchanged, so a scripted Dialogs
    // object answers every question and file choice without the operations noticing.
    void error(const QString& text) override { dialogs_->error(text); }
    void information(const QString& text) override { dialogs_->information(text); }
    void message(const QString& text) override { dialogs_->message(text); }
    QString openFileName(const QString& folder) override { return dialogs_->openFileName(folder); }
    QString saveFileName(const QString& folder) override { return dialogs_->saveFileName(folder); }
    int chooseLanguage() override { return dialogs_->chooseLanguage(); }
    void configure() override { dialogs_->configure(); }
    // A grid is shown with the rows just read from the chosen file, even when that file could not
    // be opened and the row list is empty.
    void showGrid(Grid grid, const QList<GridRow>& rows) override;
    // Rows count from 1, so the upload passes i + 1 while sending table row i, keeping the
    // highlighted row on the one being sent.
    void selectRow(int row) override;
    // Switched on and off around each operation's whole run by its session frame, on leaving by
    // any path.
    void busy(bool on) override;

    Comunicacions link;
    Operacions operacions;

    QLabel* LTitle;
    QToolButton* BitBtnDescarregar;
    QToolButton* BitBtnDescarregarEquivalencies;
    QToolButton* BitBtnCarregarEquivalencies;
    QToolButton* BitBtnCarregarMissatges;
    QWidget* Panelgrids;
    QListWidget* ListBoxNomsGrups;
    QTableWidget* StringGridMissatges;
    QTableWidget* StringGridEquivalencies;
    QSplitter* splitter;
    QPlainTextEdit* ListBoxTerminal;
    QLabel* BarraEstat[2];
    QProgressBar* BarraEspera;  // the wait for a silent reader
    static constexpr int WaitShownAfterMs = 1000;
    void ShowWait(int silentMs, int percent);

    QAction* AcDownload;
    QAction* AcMenuAbout;
    QMenu* Movitag1;
    QAction* OpcioMenuDownloadLectures;
    QAction* OpcioMenuDownloadEquivalencies;
    QAction* OpcioMenuUploadEquivalencies;
    QAction* OpcioMenuUploadMissatges;
    QAction* OpcioMenuTerminar;
    QMenu* ColumnaMenuOther;
    QAction* OpcioMenuVeureLectures;
    QAction* OpcioMenuVeureEquivalencies;
    QAction* OpcioMenuVeureNumeroSerie;
    QAction* OpcioMenuVersioMovitag;
    QMenu* ColumnaMenuConfiguracio;
    QAction* ColumnaMenuConfiguracioPorts;
    QMenu* ColumnaMenuConfiguracioLanguage;
    QAction* MenuConfiguracioLanguageEs;
    QAction* MenuConfiguracioLanguageEn;
    QAction* MenuConfiguracioLanguageIt;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildBody();
    QToolButton* toolButton(QWidget* parent, QAction* action, int icon);

    // A reference, so the TdmLocal given to the constructor must outlive the window.
    TdmLocal& dm_;
    QString settingsFile_;
    std::unique_ptr<Dialogs> ownDialogs_;
    // Every forwarding call dereferences this pointer, so it must be set before the first prompt;
    // ownDialogs_ keeps alive whatever object the window owns itself.
    Dialogs* dialogs_;
    bool settingsWritten_ = false;
};
