/*
 * Provides the main window. It wires menus and tool buttons to operacions, the operations object
 * built on the link and this window. It reflects the link's signals: received lines go to the
 * terminal view, port state changes re-enable or disable actions, and wait progress drives the
 * status bar. FormCreate must be called after construction; it loads the settings, positions and
 * shows the window, applies the language and sets up the port. User prompts go through a Dialogs
 * object: the one passed in, or an owned QtDialogs.
 */
#include "FormPrincipal.h"

#include "DialegConfiguracioComunicacions.h"
#include "FormAbout.h"
#include "FrmLanguage.h"
#include "IniFile.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Filter shared by the open and save dialogs.
const QString TxtFilter = QStringLiteral("*.txt (*.txt)");

// The dialogs a person sees.
class QtDialogs : public Dialogs {
public:
    // Puts each box on the main window, titled with dm_.title.
    QtDialogs(QWidget* window, TdmLocal& dm)
        : window_(window)
        , dm_(dm)
    {
    }
    bool ask(const QString& text) override
    {
        return QMessageBox::question(window_, dm_.title, text, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
    void error(const QString& text) override { QMessageBox::critical(window_, dm_.title, text); }
    void information(const QString& text) override { QMessageBox::information(window_, dm_.title, text); }
    void message(const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, dm_.title, text, QMessageBox::Ok, window_);
        box.exec();
    }
    QString openFileName(const QString& folder) override
    {
        return QFileDialog::getOpenFileName(window_, QString(), folder, TxtFilter);
    }
    QString saveFileName(const QString& folder) override
    {
        // Replacing an existing file is asked by the operation itself.
        QFileDialog dialog(window_, QString(), folder, TxtFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        // An empty string means the save dialog was cancelled.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
    int chooseLanguage() override
    {
        TFrmLanguage chooser(dm_.title, window_);
        chooser.exec();
        // Shifts the chooser's index by one. FormCreate indexes its three language items with the
        // result minus one.
        return chooser.itemIndex() + 1;
    }
    void configure() override
    {
        // The dialog edits dm_.settings directly, so callers read the new values back from there
        // afterwards.
        TDialegConfiguracioComunicacions dialog(dm_, window_);
        dialog.exec();
    }

private:
    QWidget* window_;
    TdmLocal& dm_;
};

} // namespace

TFormPrincipal::TFormPrincipal(TdmLocal& dm, QString settingsFile, Dialogs* dialogs)
    : operacions(link, dm, *this)
    , dm_(dm)
    , settingsFile_(std::move(settingsFile))
{
    // When no Dialogs is given, the window owns a QtDialogs through ownDialogs_.
    if (!dialogs) {
        ownDialogs_ = std::make_unique<QtDialogs>(this, dm);
        dialogs = ownDialogs_.get();
    }
    dialogs_ = dialogs;
    setMinimumSize(460, 540);
    buildMenus();
    buildBody();
    connect(&link, &Comunicacions::lineAdded, this, [this](const QString& line) {
        ListBoxTerminal->appendPlainText(line);
        // Scrolls to the bottom after each line so the newest reply stays visible.
        ListBoxTerminal->verticalScrollBar()->setValue(ListBoxTerminal->verticalScrollBar()->maximum());
    });
    connect(&link, &Comunicacions::terminalCleared, ListBoxTerminal, &QPlainTextEdit::clear);
    // Opening or closing the port switches actions on or off through ActionList1Update.
    connect(&link, &Comunicacions::portStateChanged, this, &TFormPrincipal::ActionList1Update);
    connect(&link, &Comunicacions::waiting, this, &TFormPrincipal::ShowWait);
    // Installed application-wide so key presses reach FormKeyDown whichever child widget has
    // focus. The destructor removes it.
    qApp->installEventFilter(this);
}

TFormPrincipal::~TFormPrincipal()
{
    qApp->removeEventFilter(this);
}

// `icon` is cast to a style standard pixmap. A click triggers the action, but the button's enabled
// state is not tied to it; ActionList1Update sets both separately.
QToolButton* TFormPrincipal::toolButton(QWidget* parent, QAction* action, int icon)
{
    auto* button = new QToolButton(parent);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    return button;
}

void TFormPrincipal::buildMenus()
{
    // One download action serves both the menu item and the first tool button.
    AcDownload = new QAction(this);
    connect(AcDownload, &QAction::triggered, this, [this] { operacions.AcDownloadExecute(); });
    AcMenuAbout = new QAction(this);
    connect(AcMenuAbout, &QAction::triggered, this, &TFormPrincipal::AcMenuAboutExecute);

    Movitag1 = menuBar()->addMenu(QStringLiteral("&Movitag"));
    // Menu texts start empty; MenuConfiguracioLanguageClick fills them in the chosen language.
    OpcioMenuDownloadLectures = Movitag1->addAction(QString());
    connect(OpcioMenuDownloadLectures, &QAction::triggered, AcDownload, &QAction::trigger);
    OpcioMenuDownloadEquivalencies = Movitag1->addAction(QString());
    connect(OpcioMenuDownloadEquivalencies, &QAction::triggered, this, [this] { operacions.Downloadequivalencies(); });
    Movitag1->addSeparator();
    OpcioMenuUploadEquivalencies = Movitag1->addAction(QString());
    connect(OpcioMenuUploadEquivalencies, &QAction::triggered, this, [this] { operacions.Uploadequivalencies(); });
    OpcioMenuUploadMissatges = Movitag1->addAction(QString());
    // Hidden until FormKeyDown reveals it.
    OpcioMenuUploadMissatges->setVisible(false);
    connect(OpcioMenuUploadMissatges, &QAction::triggered, this, [this] { operacions.Uploadmessages(); });
    Movitag1->addSeparator();
    OpcioMenuTerminar = Movitag1->addAction(QString());
    connect(OpcioMenuTerminar, &QAction::triggered, this, &TFormPrincipal::OpcioMenuTerminarClick);

    ColumnaMenuOther = menuBar()->addMenu(QString());
    OpcioMenuVeureLectures = ColumnaMenuOther->addAction(QString());
    connect(OpcioMenuVeureLectures, &QAction::triggered, this, [this] { operacions.OpcioMenuVeureLecturesClick(); });
    OpcioMenuVeureEquivalencies = ColumnaMenuOther->addAction(QString());
    connect(OpcioMenuVeureEquivalencies, &QAction::triggered, this,
            [this] { operacions.OpcioMenuVeureEquivalenciesClick(); });
    ColumnaMenuOther->addSeparator();
    OpcioMenuVeureNumeroSerie = ColumnaMenuOther->addAction(QString());
    connect(OpcioMenuVeureNumeroSerie, &QAction::triggered, this,
            [this] { operacions.OpcioMenuVeureNumeroSerieClick(); });
    ColumnaMenuOther->addSeparator();
    OpcioMenuVersioMovitag = ColumnaMenuOther->addAction(QString());
    connect(OpcioMenuVersioMovitag, &QAction::triggered, this, [this] { operacions.OpcioMenuVersioMovitagClick(); });

    ColumnaMenuConfiguracio = menuBar()->addMenu(QString());
    ColumnaMenuConfiguracioPorts = ColumnaMenuConfiguracio->addAction(QString());
    connect(ColumnaMenuConfiguracioPorts, &QAction::triggered, this, &TFormPrincipal::ColumnaMenuConfiguracioPortsClick);
    ColumnaMenuConfiguracio->addSeparator();
    ColumnaMenuConfiguracioLanguage = ColumnaMenuConfiguracio->addMenu(QString());
    // The group keeps the three checkable language items exclusive.
    auto* group = new QActionGroup(this);
    MenuConfiguracioLanguageEs = ColumnaMenuConfiguracioLanguage->addAction(QStringLiteral("Castellano"));
    MenuConfiguracioLanguageEn = ColumnaMenuConfiguracioLanguage->addAction(QStringLiteral("English"));
    MenuConfiguracioLanguageIt = ColumnaMenuConfiguracioLanguage->addAction(QStringLiteral("Italiano"));
    const QKeySequence keys[3] = {QKeySequence(Qt::CTRL | Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_F2),
                                  QKeySequence(Qt::CTRL | Qt::Key_F3)};
    QAction* items[3] = {MenuConfiguracioLanguageEs, MenuConfiguracioLanguageEn, MenuConfiguracioLanguageIt};
    for (int i = 0; i < 3; ++i) {
        items[i]->setCheckable(true);
        items[i]->setShortcut(keys[i]);
        group->addAction(items[i]);
        QAction* item = items[i];
        connect(item, &QAction::triggered, this, [this, item] { MenuConfiguracioLanguageClick(item); });
    }
    // About sits directly on the menu bar as an action, not inside a menu.
    menuBar()->addAction(AcMenuAbout);
}

void TFormPrincipal::buildBody()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* strip = new QWidget(central);
    strip->setAutoFillBackground(true);
    strip->setBackgroundRole(QPalette::Base);
    auto* stripLayout = new QHBoxLayout(strip);
    LTitle = new QLabel(strip);
    QFont bold = LTitle->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    LTitle->setFont(bold);
    auto* picture = new QLabel(strip);
    picture->setPixmap(style()->standardPixmap(QStyle::SP_DriveNetIcon));
    stripLayout->addWidget(LTitle);
    stripLayout->addStretch();
    stripLayout->addWidget(picture);
    layout->addWidget(strip);

    auto* tools = new QWidget(central);
    auto* toolsLayout = new QHBoxLayout(tools);
    toolsLayout->setContentsMargins(4, 0, 4, 0);
    BitBtnDescarregar = toolButton(tools, AcDownload, QStyle::SP_ArrowDown);
    BitBtnDescarregarEquivalencies = toolButton(tools, OpcioMenuDownloadEquivalencies, QStyle::SP_DialogSaveButton);
    BitBtnCarregarEquivalencies = toolButton(tools, OpcioMenuUploadEquivalencies, QStyle::SP_ArrowUp);
    BitBtnCarregarMissatges = toolButton(tools, OpcioMenuUploadMissatges, QStyle::SP_MessageBoxInformation);
    BitBtnCarregarMissatges->setVisible(false);
    for (QToolButton* b : {BitBtnDescarregar, BitBtnDescarregarEquivalencies, BitBtnCarregarEquivalencies,
                           BitBtnCarregarMissatges})
        toolsLayout->addWidget(b);
    toolsLayout->addStretch();
    layout->addWidget(tools);

    splitter = new QSplitter(Qt::Horizontal, central);
    Panelgrids = new QWidget(splitter);
    auto* gridsLayout = new QVBoxLayout(Panelgrids);
    gridsLayout->setContentsMargins(0, 0, 0, 0);
    ListBoxNomsGrups = new QListWidget(Panelgrids);
    // Only the messages grid is visible at start; the group list and equivalences grid stay
    // hidden.
    ListBoxNomsGrups->setVisible(false);
    StringGridMissatges = new QTableWidget(0, 2, Panelgrids);
    StringGridMissatges->setColumnWidth(0, 59);
    StringGridMissatges->setColumnWidth(1, 182);
    StringGridEquivalencies = new QTableWidget(0, 2, Panelgrids);
    StringGridEquivalencies->setColumnWidth(0, 148);
    StringGridEquivalencies->setColumnWidth(1, 111);
    StringGridEquivalencies->setHorizontalHeaderLabels({QStringLiteral("EIC"), QStringLiteral("CIC")});
    StringGridEquivalencies->setVisible(false);
    for (QTableWidget* g : {StringGridMissatges, StringGridEquivalencies}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->verticalHeader()->setVisible(false);
    }
    gridsLayout->addWidget(ListBoxNomsGrups);
    gridsLayout->addWidget(StringGridMissatges);
    gridsLayout->addWidget(StringGridEquivalencies);
    ListBoxTerminal = new QPlainTextEdit(splitter);
    ListBoxTerminal->setReadOnly(true);
    ListBoxTerminal->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The view drops its oldest lines at the same limit the link's terminal list uses.
    ListBoxTerminal->setMaximumBlockCount(Comunicacions::TerminalMaxLines);
    ListBoxTerminal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListBoxTerminal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The terminal pane takes any extra width.
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);

    // Label 0 shows the port and label 1 shows the download folder; both are set in
    // ActionList1Update.
    for (int i = 0; i < 2; ++i) {
        BarraEstat[i] = new QLabel(this);
        BarraEstat[i]->setMinimumWidth(i == 0 ? 120 : 50);
        statusBar()->addWidget(BarraEstat[i], i);
    }
    BarraEspera = new QProgressBar(this);
    BarraEspera->setObjectName(QStringLiteral("BarraEspera"));
    BarraEspera->setRange(0, 100);
    BarraEspera->setTextVisible(false);
    BarraEspera->setMaximumWidth(150);
    // Stays hidden until ShowWait reports a long enough silence.
    BarraEspera->hide();
    statusBar()->addPermanentWidget(BarraEspera);
}

void TFormPrincipal::ShowWait(int silentMs, int percent)
{
    // A prompt reply shows nothing; a silent reader shows how much of the wait has gone.
    if (percent < 0) {
        BarraEspera->hide();
        return;
    }
    // Silences shorter than WaitShownAfterMs show nothing, so quick replies never flash the bar.
    if (silentMs < WaitShownAfterMs)
        return;
    // Capped at 100 in case a report passes the bar's range.
    BarraEspera->setValue(std::min(percent, 100));
    BarraEspera->show();
}

void TFormPrincipal::FormCreate()
{
    const QString caption = dm_.title + QLatin1Char(' ') + dm_.version;
    setWindowTitle(caption);
    IniFile ini(settingsFile_);
    ini.load();
    dm_.settings = ReadSettings(ini);
    Configuracio& s = dm_.settings;
    // A left position of 0 means nothing was saved, so the window is centred on the primary
    // screen.
    if (s.left == 0) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    } else {
        move(s.left, s.top);
        if (s.width > 0 && s.height > 0)
            resize(s.width, s.height);
    }
    // The grids pane gets its saved width and the terminal the rest, at least 100. For example, a
    // width of 460 and a panel1 of 400 gives the terminal max(60, 100) = 100.
    splitter->setSizes({s.panel1, std::max(width() - s.panel1, 100)});
    // A language outside Spanish..Italian asks the user to choose one.
    if (s.language < LanguageSpanish || s.language > LanguageItalian)
        s.language = dialogs_->chooseLanguage();
    QAction* items[3] = {MenuConfiguracioLanguageEs, MenuConfiguracioLanguageEn, MenuConfiguracioLanguageIt};
    // The clamp keeps the index within the three items even for an out-of-range language.
    items[std::clamp(s.language, 1, 3) - 1]->setChecked(true);
    // A null sender keeps the stored language and only re-applies the texts.
    MenuConfiguracioLanguageClick(nullptr);
    LTitle->setText(caption);
    // The window is shown before the possible configuration dialog, so that dialog has a visible
    // parent.
    if (s.maximized)
        showMaximized();
    else
        show();
    if (s.port.isEmpty())
        dialogs_->configure();
    // If the port is still empty, setPortName falls back to "COM1".
    link.setPortName(s.port);
    // The setting is in seconds and the link works in milliseconds.
    link.setTimeOut(s.timeOut * 1000);
    ActionList1Update();
}

void TFormPrincipal::MenuConfiguracioLanguageClick(QAction* sender)
{
    // Maps the clicked item to its language, then re-applies every text, the Qt translations and
    // the status bar.
    if (sender == MenuConfiguracioLanguageEs)
        dm_.settings.language = LanguageSpanish;
    else if (sender == MenuConfiguracioLanguageEn)
        dm_.settings.language = LanguageEnglish;
    else if (sender == MenuConfiguracioLanguageIt)
        dm_.settings.language = LanguageItalian;
    if (sender)
        sender->setChecked(true);
    // Qt's own boxes and file dialogs speak the language chosen too.
    InstalaTextosQt(*QCoreApplication::instance(), QString(), dm_.settings.language);
    const Textos& t = dm_.texts();
    AcDownload->setText(t.downloadReadings);
    OpcioMenuDownloadLectures->setText(t.downloadReadings);
    OpcioMenuDownloadEquivalencies->setText(t.downloadEquivalences);
    OpcioMenuUploadEquivalencies->setText(t.uploadEquivalences);
    OpcioMenuUploadMissatges->setText(t.uploadMessages);
    OpcioMenuTerminar->setText(t.exit);
    ColumnaMenuConfiguracioLanguage->setTitle(t.language);
    ColumnaMenuOther->setTitle(t.other);
    OpcioMenuVeureLectures->setText(t.viewReadings);
    OpcioMenuVeureEquivalencies->setText(t.viewEquivalences);
    OpcioMenuVeureNumeroSerie->setText(t.viewSerialNumber);
    OpcioMenuVersioMovitag->setText(t.viewVersion);
    ColumnaMenuConfiguracio->setTitle(t.configuration);
    ColumnaMenuConfiguracioPorts->setText(t.ports);
    AcMenuAbout->setText(t.about);
    // Tool tips copy the menu texts that were just set.
    BitBtnDescarregar->setToolTip(OpcioMenuDownloadLectures->text());
    BitBtnDescarregarEquivalencies->setToolTip(OpcioMenuDownloadEquivalencies->text());
    BitBtnCarregarEquivalencies->setToolTip(OpcioMenuUploadEquivalencies->text());
    BitBtnCarregarMissatges->setToolTip(OpcioMenuUploadMissatges->text());
    // Only the messages grid's headers are translated; the EIC/CIC headings stay fixed.
    StringGridMissatges->setHorizontalHeaderLabels({t.codeHeading, t.textHeading});
    StringGridMissatges->viewport()->update();
    StringGridEquivalencies->viewport()->update();
    ActionList1Update();
}

// Refreshes the status texts and allows the reader operations only while the port is closed. An
// open port means an operation is running, so the Movitag and Other menus and the tool buttons are
// disabled. Configuration and About stay available.
void TFormPrincipal::ActionList1Update()
{
    const Textos& t = dm_.texts();
    BarraEstat[0]->setText(t.portStatus + dm_.settings.port);
    BarraEstat[1]->setText(t.downloadFolderStatus + dm_.settings.download);
    const bool closed = !link.isOpen();
    AcDownload->setEnabled(closed);
    OpcioMenuDownloadLectures->setEnabled(closed);
    Movitag1->setEnabled(closed);
    Movitag1->menuAction()->setEnabled(closed);
    ColumnaMenuOther->setEnabled(closed);
    ColumnaMenuOther->menuAction()->setEnabled(closed);
    BitBtnDescarregar->setEnabled(closed);
    BitBtnDescarregarEquivalencies->setEnabled(closed);
    BitBtnCarregarEquivalencies->setEnabled(closed);
    BitBtnCarregarMissatges->setEnabled(closed);
}

bool TFormPrincipal::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const auto all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    // Ctrl, Alt and Shift must all be held with F12. Extra modifiers are not checked.
    if (key != Qt::Key_F12 || (modifiers & all) != all)
        return false;
    // Each press toggles the hidden upload-messages item and its button together. Returning true
    // consumes the key.
    const bool show = !OpcioMenuUploadMissatges->isVisible();
    OpcioMenuUploadMissatges->setVisible(show);
    BitBtnCarregarMissatges->setVisible(show);
    return true;
}

bool TFormPrincipal::eventFilter(QObject* watched, QEvent* event)
{
    // Limited to widgets in this window, so keys typed into the dialogs it opens are not
    // intercepted.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (FormKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormPrincipal::OpcioMenuTerminarClick()
{
    // The port is closed before the window closes.
    link.ClosePort();
    close();
}

// Runs after the dialog whether or not it was accepted: the link takes the current port name and
// the status bar is refreshed.
void TFormPrincipal::ColumnaMenuConfiguracioPortsClick()
{
    dialogs_->configure();
    link.setPortName(dm_.settings.port);
    ActionList1Update();
}

void TFormPrincipal::FormCloseQuery()
{
    // Ends any running wait so its polling loop does not outlive the window.
    link.StopWaits();
}

void TFormPrincipal::FormClose()
{
    Configuracio& s = dm_.settings;
    s.maximized = isMaximized();
    // Position and size are saved only when not maximized, so the normal geometry is kept for the
    // next start.
    if (!s.maximized) {
        s.left = x();
        s.top = y();
        s.width = width();
        s.height = height();
    }
    s.panel1 = Panelgrids->width();
    // Milliseconds are stored back as rounded seconds; for example, 2500 gives 3.
    s.timeOut = int(std::lround(link.timeOut() / 1000.0));
    IniFile ini(settingsFile_);
    // The existing file is loaded so the settings are written over its current contents.
    ini.load();
    WriteSettings(ini, s);
    // Set before saving, so a failed save reports its error once and is not retried on a later
    // close.
    settingsWritten_ = true;
    if (!ini.save())
        dialogs_->error(dm_.texts().writeError + QLatin1Char('\n') + settingsFile_);
}

void TFormPrincipal::closeEvent(QCloseEvent* event)
{
    FormCloseQuery();
    if (!settingsWritten_)
        FormClose();
    // The close is always accepted.
    event->accept();
}

void TFormPrincipal::AcMenuAboutExecute()
{
    TFormAbout about(dm_, AcMenuAbout->text(), this);
    about.exec();
}

// Grid::None hides both grids and leaves their contents alone. Otherwise the chosen grid is shown
// and its rows are replaced with `rows`. The group list is always hidden.
void TFormPrincipal::showGrid(Grid grid, const QList<GridRow>& rows)
{
    ListBoxNomsGrups->setVisible(false);
    StringGridEquivalencies->setVisible(grid == Grid::Equivalences);
    StringGridMissatges->setVisible(grid == Grid::Messages);
    QTableWidget* target = grid == Grid::Messages ? StringGridMissatges : StringGridEquivalencies;
    if (grid == Grid::None)
        return;
    target->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // The table takes ownership of each new item.
        target->setItem(r, 0, new QTableWidgetItem(rows[r].first));
        target->setItem(r, 1, new QTableWidgetItem(rows[r].second));
    }
}

// `row` counts from 1; for example, 1 selects the first table row. The messages grid is used when
// visible, otherwise the equivalences grid.
void TFormPrincipal::selectRow(int row)
{
    QTableWidget* target = StringGridMissatges->isVisible() ? StringGridMissatges : StringGridEquivalencies;
    target->selectRow(row - 1);
}

void TFormPrincipal::busy(bool on)
{
    // Override cursors stack, so each busy(true) needs a matching busy(false) to restore the
    // cursor.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
