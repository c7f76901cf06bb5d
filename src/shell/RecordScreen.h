#pragma once
// The base of the screens that show one record at a time and step through a table: the animal
// record viewer, the production and card consultations, the non-registered ewes, the lambing,
// treatment and covering browses, the official registers.
//
// What the base gives every such screen:
//  - the menu bar and the tool bar (24-pixel buttons) built from one table of entries
//    (buildBars), with the common form look (ASPECTOFORM) when the screen first shows;
//  - the keys, seen from any control of the form: Esc closes, Page Up / Page Down previous /
//    next, Home / End first / last, F9 / F8 / F7 another animal by code / bolus / ear tag, F12
//    notes. A screen binds more keys (Delete, Insert, Enter, Backspace) or binds one of these
//    otherwise with bindKey; an empty action swallows the key;
//  - the moves with their end messages "Alcanzado el final del fichero" / "Alcanzado el inicio
//    del fichero", the shown record staying;
//  - the jump to another animal through the lookup dialogs (TFrmLeeAnimal with the screen's
//    LEEANIMAL* variant, TFrmLeeBolo, TFrmLeeCrotal);
//  - editing in a form that takes the screen's place (SETFORMEDIT) and deleting after MSGBORRAR,
//    the neighbouring record shown.
//
// How a screen plugs in:
//  1. Derive from TRecordScreen; build the body and call buildBars with the entries in the
//     constructor (or CreateForm). Use navigationEntries for the four move buttons.
//  2. Give the moves: a screen over one data set hands it to setRecordDataSet and its index
//     order is the screen's order; a screen with its own order (several registers) overrides
//     moveRecord, and seekAnimal for the code a lookup returns.
//  3. Override MuestraDatos: the refresh of the shown record (an empty display when there is none).
//  4. Optional: setNotas with the screen's NOTAS call (notes live above this layer);
//     setLeeAnimal for the F9 field variant; newEditForm and deleteQuestion (with deleteShown
//     when deleting is more than removing the record).
//  5. When the screen overrides FormInitialize it calls TRecordScreen::FormInitialize first.
// Everything goes through the message service, so the screens run offscreen in tests.

#include "kit/DbfDataSet.h"
#include "kit/Form.h"

#include <QPointer>
#include <QStyle>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class QAbstractButton;
class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolBar;
class QVBoxLayout;
class XLeeToolBar;

namespace shell {

// One entry of a screen's menu and tool bar. An entry with a caption is a menu item (or, with
// items, a drop-down menu); one with a tip is a tool-bar button; one with both is the same
// action in both places, so disabling it disables both. An entry with neither caption nor
// name is a menu separator.
struct RecordEntry {
    const char* name = nullptr; // the action's object name; the tool bar lists entries by it
    QString caption{};          // menu text with '&'; empty: tool bar only
    QString hint{};             // status-bar text
    QString tip{};              // tool-bar tip
    std::function<void()> action{};
    QStyle::StandardPixmap picture = QStyle::SP_FileIcon;
    std::vector<RecordEntry> items{}; // a drop-down menu's entries
};

enum class RecordMove { First, Previous, Next, Last };

// "Alcanzado el final del fichero" for a step forward, "Alcanzado el inicio del fichero" for a
// step back, through ERROR.
void reportEndOfFile(RecordMove move);

class TRecordScreen : public kit::TForm {
    Q_OBJECT
public:
    using LeeAnimalVariant = std::function<XLeeToolBar*(QLineEdit* edit, QAbstractButton* aceptar)>;
    using Action = std::function<void()>;

    explicit TRecordScreen(QWidget* parent = nullptr);
    ~TRecordScreen() override;

    QMenuBar* oMenu = nullptr;
    QToolBar* oToolBar = nullptr;

    // The refresh of the shown record.
    virtual void MuestraDatos() = 0;

    // The standard commands, for the entries and the keys.
    void MnuInicio();
    void MnuAnterior();
    void MnuSiguiente();
    void MnuFinal();
    void MnuOtraOveja();  // F9
    void MnuOtraBolo();   // F8
    void MnuOtraCrotal(); // F7
    void MnuNotas();      // F12
    void MnuEditar();
    void MnuBorrar();
    void MnuSalir();

    // The four tool-bar buttons "<noun> inicial", "<noun> anterior", "<noun> siguiente",
    // "<noun> final" (named oTbInicio, oTbAnterior, oTbSiguiente, oTbFinal).
    std::vector<RecordEntry> navigationEntries(const QString& noun);
    // The "&Otro" drop-down of a screen that shows one animal: another one by code (F9), by
    // transponder (F8) or by ear tag (F7). Screens differ only in the code entry's tip and, in
    // one, the drop-down's caption.
    RecordEntry otraOvejaEntries(const char* tipCodigo, const char* caption = "&Otro");
    // An entry that runs a command of the screen (the texts as UTF-8).
    template <class Screen>
    RecordEntry entry(const char* name, const char* caption, const char* hint, const char* tip, void (Screen::*run)(),
                      QStyle::StandardPixmap picture = QStyle::SP_FileIcon)
    {
        return RecordEntry{.name = name, .caption = QString::fromUtf8(caption), .hint = QString::fromUtf8(hint),
                           .tip = QString::fromUtf8(tip), .action = [this, run] { (static_cast<Screen*>(this)->*run)(); },
                           .picture = picture};
    }

    // Builds the menu bar from `menu` and the tool bar from the names of its entries in
    // `toolBar` ("|" a separator); returns the layout under the two for the screen's body.
    QVBoxLayout* buildBars(const std::vector<RecordEntry>& menu, const std::vector<const char*>& toolBar);
    // The action of an entry, by its name; nullptr when none.
    QAction* action(const char* name) const;

    // Keys of the form (any of its controls); Enter and Return are one key.
    void bindKey(int key, Action action);
    void unbindKey(int key);
    bool isKeyBound(int key) const;

    void setRecordDataSet(kit::TDbfDataSet* dataSet) { recordDataSet_ = dataSet; }
    kit::TDbfDataSet* recordDataSet() const { return recordDataSet_; }
    void setNotas(Action notas) { notas_ = std::move(notas); }
    void setLeeAnimal(LeeAnimalVariant variant) { leeAnimal_ = std::move(variant); }
    // Off: the F9 dialog hands back whatever code was typed, found in a register or not, and
    // the screen's own seek tells the user (a code may be in the screen's table only).
    void setLeeAnimalErrors(bool show) { leeAnimalErrors_ = show; }

    // Runs an edit form in the screen's place (SETFORMEDIT) and shows the record again; the
    // form's modal result. Takes the form; nullptr does nothing (0).
    int runEditForm(kit::TForm* form);

protected:
    // One step; false when there is no record that way (the shown one stays). Over the record
    // data set by default.
    virtual bool moveRecord(RecordMove move);
    // Shows the animal a lookup returned. By default an exact seek in the record data set's
    // order; the record stays when the code is not there.
    virtual void seekAnimal(const QString& code);
    // Whether a record is shown, for editing and deleting.
    virtual bool hasRecord() const;
    // The edit form of the shown record (its parent the screen), or nullptr: no editing.
    virtual kit::TForm* newEditForm() { return nullptr; }
    // The MSGBORRAR question; empty: the screen deletes nothing.
    virtual QString deleteQuestion() const { return QString(); }
    // Deletes the shown record and leaves the data set on its neighbour (the next one, or the
    // last when it was the last); false when it could not be deleted (the user was told).
    virtual bool deleteShown();

    void FormInitialize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void jumpTo(const QString& code);
    void addEntry(QMenu* menu, const RecordEntry& entry);

    QPointer<kit::TDbfDataSet> recordDataSet_;
    Action notas_;
    LeeAnimalVariant leeAnimal_;
    bool leeAnimalErrors_ = true;
    std::map<int, Action> keys_;
    std::map<QString, QAction*> actions_;
};

// A record screen's data panel ("oPanel") below its bars: captions and their values in the data
// look, a row each.
struct TPanelDatos {
    explicit TPanelDatos(QWidget* screen);
    QWidget* oPanel = nullptr;
    QGridLayout* oGrid = nullptr;
    int nRow = 0;
    // The caption and its value label `name`, at least `ancho` wide, on the next row.
    std::pair<QLabel*, QLabel*> campo(const QString& caption, const char* name, int ancho);
    // The panel in the screen's layout, the space below it, and the data look.
    void coloca(QVBoxLayout* layout);
};

} // namespace shell
