/*
 * Runs the machinery shared by the record screens. A table of RecordEntry values becomes menu
 * actions and tool-bar buttons, kept by name in actions_. Keys go into keys_, and an
 * application-wide event filter dispatches them. The move, lookup, edit and delete commands work
 * on the record data set and then call the screen's MuestraDatos. A derived screen changes those
 * steps by overriding the protected virtuals.
 */
#include "shell/RecordScreen.h"

#include "common/FrmLeeAnimal.h"
#include "common/FrmLeeBolo.h"
#include "common/FrmLeeCrotal.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "shell/Aspecto.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Key_Enter is stored and looked up as Key_Return, so binding either one also answers the other.
int normalKey(int key) { return key == Qt::Key_Enter ? Qt::Key_Return : key; }

// Dynamic property name under which addEntry parks the icon of a top-level menu-bar action, so
// that buildBars can draw it on the tool-bar button.
const char* const kButtonPicture = "_recordscreen_button_picture";

} // namespace

void reportEndOfFile(RecordMove move)
{
    // First and Previous both count as backward and get the start-of-file message.
    const bool forward = move == RecordMove::Next || move == RecordMove::Last;
    ERROR(forward ? QStringLiteral("Alcanzado el final del fichero") : QStringLiteral("Alcanzado el inicio del fichero"));
}

// The F9 dialog uses the LEEANIMALBOLO variant until a screen calls setLeeAnimal.
TRecordScreen::TRecordScreen(QWidget* parent) : kit::TForm(parent), leeAnimal_(LEEANIMALBOLO)
{
    bindKey(Qt::Key_Escape, [this] { MnuSalir(); });
    bindKey(Qt::Key_PageUp, [this] { MnuAnterior(); });
    bindKey(Qt::Key_PageDown, [this] { MnuSiguiente(); });
    bindKey(Qt::Key_Home, [this] { MnuInicio(); });
    bindKey(Qt::Key_End, [this] { MnuFinal(); });
    bindKey(Qt::Key_F9, [this] { MnuOtraOveja(); });
    bindKey(Qt::Key_F8, [this] { MnuOtraBolo(); });
    bindKey(Qt::Key_F7, [this] { MnuOtraCrotal(); });
    bindKey(Qt::Key_F12, [this] { MnuNotas(); });
    // The keys belong to the form whichever of its controls has the focus, so they are looked
    // at before any control takes them (a line edit would keep Home and End).
    qApp->installEventFilter(this);
}

// The filter was installed on the application, so it has to be removed before this form is gone.
TRecordScreen::~TRecordScreen() { qApp->removeEventFilter(this); }

void TRecordScreen::FormInitialize() { ASPECTOFORM(this); }

// ---------------------------------------------------------------- menu, tool bar and keys

std::vector<RecordEntry> TRecordScreen::navigationEntries(const QString& noun)
{
    // The tip joins the noun and a suffix, so noun "Oveja" gives "Oveja anterior". With no
    // caption, each entry is a tool-bar button only.
    auto button = [&](const char* name, const char* which, void (TRecordScreen::*command)(), QStyle::StandardPixmap picture) {
        return RecordEntry{.name = name, .tip = noun + QLatin1String(which), .action = [this, command] { (this->*command)(); },
                           .picture = picture};
    };
    return {button("oTbInicio", " inicial", &TRecordScreen::MnuInicio, QStyle::SP_MediaSkipBackward),
            button("oTbAnterior", " anterior", &TRecordScreen::MnuAnterior, QStyle::SP_MediaSeekBackward),
            button("oTbSiguiente", " siguiente", &TRecordScreen::MnuSiguiente, QStyle::SP_MediaSeekForward),
            button("oTbFinal", " final", &TRecordScreen::MnuFinal, QStyle::SP_MediaSkipForward)};
}

RecordEntry TRecordScreen::otraOvejaEntries(const char* tipCodigo, const char* caption)
{
    // Giving the three entries as items makes addEntry build them as a drop-down, not as loose
    // items.
    return RecordEntry{.caption = QString::fromUtf8(caption),
                       .items = {entry("oMnuOtraOveja", "Por &código", "Indicar una nueva oveja por su código", tipCodigo,
                                       &TRecordScreen::MnuOtraOveja, QStyle::SP_FileDialogContentsView),
                                 entry("oMnuOtraBolo", "Por &transponder", "Indicar una nueva oveja por su bolo", "Otro bolo",
                                       &TRecordScreen::MnuOtraBolo, QStyle::SP_DriveHDIcon),
                                 entry("oMnuOtraCrotal", "Por c&rotal", "Indicar una nueva oveja por su crotal", "Otro crotal",
                                       &TRecordScreen::MnuOtraCrotal, QStyle::SP_DriveFDIcon)}};
}

void TRecordScreen::addEntry(QMenu* menu, const RecordEntry& entry)
{
    // An entry with no name and no caption is a separator. At the top level, it goes on the menu
    // bar when there is one.
    if (!entry.name && entry.caption.isEmpty()) {
        if (menu) menu->addSeparator();
        else if (oMenu) oMenu->addSeparator();
        return;
    }
    if (!entry.items.empty()) {
        // The children are added recursively with the submenu as their menu, so they become
        // ordinary items that show their icons.
        QMenu* sub = menu ? menu->addMenu(entry.caption) : oMenu->addMenu(entry.caption);
        if (entry.name) sub->setObjectName(QLatin1String(entry.name));
        sub->menuAction()->setStatusTip(entry.hint);
        for (const RecordEntry& item : entry.items) addEntry(sub, item);
        return;
    }
    // The screen owns the action, so a tool-bar-only entry's action still lives with the screen.
    auto* a = new QAction(entry.caption.isEmpty() ? entry.tip : entry.caption, this);
    if (entry.name) {
        a->setObjectName(QLatin1String(entry.name));
        // A repeated name replaces the earlier one in the map, and action() then returns the later
        // action.
        actions_[QLatin1String(entry.name)] = a;
    }
    a->setStatusTip(entry.hint);
    // When there is no tip, the hint serves as the tooltip.
    a->setToolTip(entry.tip.isEmpty() ? entry.hint : entry.tip);
    // The menu bar shows an action's icon in place of its caption, so an entry of the bar
    // itself keeps its picture for its tool-bar button only (see buildBars).
    const QIcon picture = style()->standardIcon(entry.picture);
    if (!menu && !entry.caption.isEmpty()) a->setProperty(kButtonPicture, picture);
    else a->setIcon(picture);
    // The lambda holds its own copy of the function, so the entry table may go away after
    // building.
    if (entry.action) connect(a, &QAction::triggered, this, [run = entry.action] { run(); });
    // A tool-bar-only action stops here, already registered by name; buildBars puts it on the tool
    // bar.
    if (entry.caption.isEmpty()) return; // a tool-bar button only
    if (menu) menu->addAction(a);
    else oMenu->addAction(a);
}

QVBoxLayout* TRecordScreen::buildBars(const std::vector<RecordEntry>& menu, const std::vector<const char*>& toolBar)
{
    QVBoxLayout* layout = menuLayout(this, oMenu);
    oToolBar = newToolBar(this);
    layout->addWidget(oToolBar);
    // The menu is built first, because the tool-bar loop finds its actions by the names these
    // entries register.
    for (const RecordEntry& entry : menu) addEntry(nullptr, entry);
    for (const char* name : toolBar) {
        if (QLatin1String(name) == QLatin1String("|")) {
            oToolBar->addSeparator();
            continue;
        }
        QAction* a = action(name);
        // A tool-bar name that no entry registered is warned about and skipped; the rest of the
        // bar is still built.
        if (!a) {
            qWarning("buildBars: the tool bar names %s, which no entry has", name);
            continue;
        }
        const QVariant picture = a->property(kButtonPicture);
        // Top-level menu-bar actions carry their picture in the property and get a drawn button.
        // Every other action already has its icon.
        if (picture.isValid()) botonConDibujo(oToolBar, a, picture.value<QIcon>());
        else oToolBar->addAction(a);
    }
    return layout;
}

QAction* TRecordScreen::action(const char* name) const
{
    const auto it = actions_.find(QLatin1String(name));
    return it == actions_.end() ? nullptr : it->second;
}

void TRecordScreen::bindKey(int key, Action action) { keys_[normalKey(key)] = std::move(action); }

void TRecordScreen::unbindKey(int key) { keys_.erase(normalKey(key)); }

bool TRecordScreen::isKeyBound(int key) const { return keys_.count(normalKey(key)) != 0; }

bool TRecordScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return kit::TForm::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    // Only keys typed in this form; a dialog or list opened over it has its own.
    if (!w || w->window() != this) return false;
    const auto* k = static_cast<QKeyEvent*>(event);
    // Any modifier other than keypad lets the key through, so Ctrl+Home reaches the control, while
    // keypad Home counts as plain Home.
    if (k->modifiers() & ~(Qt::KeypadModifier)) return false;
    const auto it = keys_.find(normalKey(k->key()));
    if (it == keys_.end()) return false;
    // Run a copy: the action may rebind its own key, or close the form.
    const Action run = it->second;
    if (run) run();
    // A bound key is always consumed, even when its action is empty.
    return true;
}

// ---------------------------------------------------------------- moves

bool TRecordScreen::moveRecord(RecordMove move)
{
    kit::TDbfDataSet* ds = recordDataSet_;
    if (!ds || !ds->isOpen()) return false;
    switch (move) {
    // First and Last report success even on an empty table, so MnuInicio and MnuFinal never show
    // an end message.
    case RecordMove::First: ds->goTop(); return true;
    case RecordMove::Last: ds->goBottom(); return true;
    case RecordMove::Next:
    case RecordMove::Previous: {
        // At eof there is no current record to step from.
        if (ds->eof()) return false;
        // If a step runs off either end, the saved position is restored. For example, on the last
        // record, Next reaches eof, the record is put back and the result is false.
        const auto at = ds->savePosition();
        ds->skip(move == RecordMove::Next ? 1 : -1);
        if (ds->eof() || ds->bof()) {
            ds->restorePosition(at);
            return false;
        }
        return true;
    }
    }
    return false;
}

void TRecordScreen::MnuInicio()
{
    // The result is ignored; the display is refreshed anyway.
    moveRecord(RecordMove::First);
    MuestraDatos();
}

void TRecordScreen::MnuFinal()
{
    moveRecord(RecordMove::Last);
    MuestraDatos();
}

void TRecordScreen::MnuSiguiente()
{
    // On failure, the message is shown and MuestraDatos is not called, so the display stays as it
    // was.
    if (!moveRecord(RecordMove::Next)) {
        reportEndOfFile(RecordMove::Next);
        return;
    }
    MuestraDatos();
}

void TRecordScreen::MnuAnterior()
{
    if (!moveRecord(RecordMove::Previous)) {
        reportEndOfFile(RecordMove::Previous);
        return;
    }
    MuestraDatos();
}

// ---------------------------------------------------------------- other animals

void TRecordScreen::jumpTo(const QString& code)
{
    // Blank codes are dropped, and seekAnimal gets the code trimmed.
    if (!code.trimmed().isEmpty()) seekAnimal(code.trimmed());
}

void TRecordScreen::seekAnimal(const QString& code)
{
    kit::TDbfDataSet* ds = recordDataSet_;
    if (!ds || !ds->isOpen()) return;
    // The position is saved because a failed seek may leave the cursor elsewhere; restoring it
    // keeps the shown record.
    const auto at = ds->savePosition();
    if (!ds->seek(code)) {
        ds->restorePosition(at);
        return;
    }
    MuestraDatos();
}

void TRecordScreen::MnuOtraOveja()
{
    TFrmLeeAnimal dlg(this);
    dlg.lShowError = leeAnimalErrors_;
    // The variant sets up the dialog's code field and accept button before the dialog is shown.
    if (leeAnimal_) leeAnimal_(dlg.oAnimal, dlg.oAceptar);
    // Cargo holds the code the dialog accepted; the other lookups below return their code the same
    // way.
    if (kit::execModal(dlg) == QDialog::Accepted) jumpTo(dlg.Cargo.toString());
}

void TRecordScreen::MnuOtraBolo()
{
    TFrmLeeBolo dlg(this);
    if (kit::execModal(dlg) == QDialog::Accepted) jumpTo(dlg.Cargo.toString());
}

void TRecordScreen::MnuOtraCrotal()
{
    TFrmLeeCrotal dlg(this);
    if (kit::execModal(dlg) == QDialog::Accepted) jumpTo(dlg.Cargo.toString());
}

void TRecordScreen::MnuNotas()
{
    // F12 does nothing until setNotas gives a call.
    if (notas_) notas_();
}

void TRecordScreen::MnuSalir() { close(); }

// ---------------------------------------------------------------- editing and deleting

bool TRecordScreen::hasRecord() const
{
    kit::TDbfDataSet* ds = recordDataSet_;
    // A screen with no data set counts as always having a record, so its own overrides decide
    // whether editing or deleting happens.
    if (!ds) return true;
    return ds->isOpen() && !ds->eof();
}

int TRecordScreen::runEditForm(kit::TForm* form)
{
    if (!form) return 0;
    // Shown by SETFORMEDIT already; modal from the start so that the screen under it waits.
    form->setWindowModality(Qt::ApplicationModal);
    // SETFORMEDIT brackets the modal run, with 0 before it and 1 after it.
    SETFORMEDIT(form, 0);
    const int result = kit::execModal(*form);
    SETFORMEDIT(form, 1);
    // The form is deleted here, so the caller must not keep it; the record is shown again whatever
    // the result.
    delete form;
    MuestraDatos();
    return result;
}

void TRecordScreen::MnuEditar()
{
    // The default newEditForm returns nullptr, which makes this a no-op.
    if (hasRecord()) runEditForm(newEditForm());
}

bool TRecordScreen::deleteShown()
{
    kit::TDbfDataSet* ds = recordDataSet_;
    if (!ds || !ds->isOpen() || ds->eof()) return false;
    if (!ds->deleteRecord()) {
        ERROR(QStringLiteral("El registro está en uso por otro usuario"));
        return false;
    }
    // The cursor moves to the neighbour. Deleting record 5 of 5 steps to eof, and goBottom then
    // lands on the new last record.
    ds->skip(1);
    if (ds->eof()) ds->goBottom();
    return true;
}

void TRecordScreen::MnuBorrar()
{
    if (!hasRecord()) return;
    const QString question = deleteQuestion();
    // An empty question means the screen deletes nothing, and the user is not asked.
    if (question.isEmpty() || !MSGBORRAR(question)) return;
    // The display is refreshed only after a successful delete; a failure was already reported.
    if (deleteShown()) MuestraDatos();
}

TPanelDatos::TPanelDatos(QWidget* screen) : oPanel(new QWidget(screen)), oGrid(new QGridLayout(oPanel))
{
    oPanel->setObjectName(QStringLiteral("oPanel"));
    oGrid->setContentsMargins(15, 12, 15, 12);
    oGrid->setHorizontalSpacing(12);
}

std::pair<QLabel*, QLabel*> TPanelDatos::campo(const QString& caption, const char* name, int ancho)
{
    auto* label = new QLabel(caption, oPanel);
    auto* data = new QLabel(oPanel);
    data->setObjectName(QLatin1String(name));
    // A dynamic property that tells the value labels apart from their captions.
    data->setProperty("dataField", true);
    data->setMinimumWidth(ancho);
    oGrid->addWidget(label, nRow, 0);
    oGrid->addWidget(data, nRow, 1);
    // Each call takes the next grid row: caption in column 0, value in column 1.
    ++nRow;
    return {label, data};
}

void TPanelDatos::coloca(QVBoxLayout* layout)
{
    layout->addWidget(oPanel);
    // The stretch keeps the panel at the top. ASPECTODATOS runs last, after every campo call has
    // filled the panel.
    layout->addStretch();
    ASPECTODATOS(oPanel);
}

} // namespace shell
