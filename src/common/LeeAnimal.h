#pragma once
// Animal fields: the small tool bar and keys that attach the lookups to an edit (pick from a
// register with F9, by bolus with F8, by ear tag with F7, by any known part of the code), the
// set-up functions that make an edit an animal field, and the functions that run the lookups.
//
// A lookup writes the animal's code into the edit; with an accept button the form's
// AceptarClick runs at once (a slot or Q_INVOKABLE method AceptarClick(QObject* sender) or
// AceptarClick(), else the button is clicked), otherwise the focus moves on to the next control.
// A cancelled lookup leaves the edit as it was and gives it the focus back. The register data
// sets are the edit form's, found by their member names (oDbfGenealo, oDbfAuxiliar, oDbfBajas,
// oDbfOtras); the lists open their own copy, so the screen's order, filter and record stay.

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QMenu;
class QToolBar;
class QWidget;
namespace kit { class TDbfDataSet; }

// The pictures of the lookup buttons ("DownVerde", "DownBolo", "DownCrotal", "BtnMenu",
// "BtnBuscar", "BtnA", "BtnM", "BtnFecha", "ok"), 16 x 16.
QPixmap lookupPicture(const QString& name);

class XLeeToolBar;

// An entry of a field's context menu; an empty caption is a separator.
struct TLeeMenuItem {
    QString caption;
    QString hint;
    int key = 0; // shown beside the caption
    std::function<void(XLeeToolBar&)> action;
    std::function<bool(XLeeToolBar&)> enabled; // always enabled when empty
};

class XLeeToolBar : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void(XLeeToolBar&)>;

    explicit XLeeToolBar(QObject* parent = nullptr);

    std::vector<QAbstractButton*> aBtns;
    std::vector<std::pair<int, Action>> aKeys; // {Qt key, action}
    bool lSalir = false;
    // Enter in the edit left empty moves to the next field, as in any other field, instead of
    // pressing the accept button: an empty flock field means every flock, and a report over
    // them all is not started by one key.
    bool lVacioSigue = false;
    QPointer<QAbstractButton> oAceptar;
    QPointer<kit::TDbfDataSet> oDbf;
    QPointer<QWidget> oFrm;
    QPointer<QLineEdit> oPadre;
    QToolBar* oToolBar = nullptr;

    // Attaches the helper to the edit (it becomes the edit's oLee and handles its keys).
    void Create(QLineEdit* edit, kit::TDbfDataSet* dataSet = nullptr, QAbstractButton* aceptar = nullptr);
    // Adds a tool-bar button (the tool bar is made on the first call, just right of the edit)
    // and, when a key is given, the key.
    QAbstractButton* SetBtn(const QString& picture, Action action, int key = 0);
    void XA_SetKey(int key, Action action);
    bool EsBtnLee(const QObject* control) const;
    void ActivarLee(bool on = true);
    // Gives the edit a context menu (right click) of these entries followed by the edit menu.
    void SetMenu(std::vector<TLeeMenuItem> items);
    std::vector<TLeeMenuItem> aMenu;
    // Opens the context menu at a point of the edit.
    void PopupMenu(const QPoint& at);
    // The edit's key handler: Enter clicks the accept button when there is one (see
    // lVacioSigue); other keys run the first action bound to them. True when the key was taken.
    bool DefKeys(QLineEdit* edit, int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TLeeAnimal : public XLeeToolBar {
    Q_OBJECT
public:
    explicit TLeeAnimal(QObject* parent = nullptr) : XLeeToolBar(parent) {}
    QPointer<kit::TDbfDataSet> oDbfAux;
    QPointer<kit::TDbfDataSet> oDbfBajas;
    void Create(QLineEdit* edit, kit::TDbfDataSet* dataSet = nullptr, QAbstractButton* aceptar = nullptr);
};

// The older helper: three bitmap buttons right of the edit for F9, F8 and F7.
class XLee : public QObject {
    Q_OBJECT
public:
    explicit XLee(QObject* parent = nullptr) : QObject(parent) {}
    QPointer<QWidget> oFrm;
    QPointer<QLineEdit> oPadre;
    QAbstractButton* oBtnF7 = nullptr;
    QAbstractButton* oBtnF8 = nullptr;
    QAbstractButton* oBtnF9 = nullptr;
    QPointer<kit::TDbfDataSet> oDbf;
    QPointer<QAbstractButton> oAceptar;
    bool lSalir = false;

    void Create(QLineEdit* edit, QWidget* form, kit::TDbfDataSet* dataSet = nullptr, QAbstractButton* aceptar = nullptr);
    void SetBtnF9(const QPixmap& bitmap, std::function<void()> action);
    void SetBtnF8(const QPixmap& bitmap, std::function<void()> action);
    void SetBtnF7(const QPixmap& bitmap, std::function<void()> action);
    bool EsBtnLee(const QObject* control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* button(int offset, const QPixmap& bitmap, std::function<void()> action);
};

// The helper attached to an edit (its oLee), or nullptr.
XLeeToolBar* oLee(const QLineEdit* edit);
// True when the focus went to one of the edit's own lookup buttons: the field's exit check
// then waits.
bool ESBTNLEE(const QLineEdit* edit, const QObject* sender);

// The edit menu (cut, copy, paste, delete) is ZTSETEDITMENU of common/FechaCtrl.h.

// Animal fields.
XLeeToolBar* LEEANIMALMACHOBOLO(QLineEdit* edit, QAbstractButton* aceptar = nullptr);
XLeeToolBar* LEEANIMALHEMBRABOLO(QLineEdit* edit, QAbstractButton* aceptar = nullptr);
XLeeToolBar* LEEANIMALBOLO(QLineEdit* edit, QAbstractButton* aceptar = nullptr);
XLeeToolBar* LEEANIMALOTROSBOLO(QLineEdit* edit, QAbstractButton* aceptar = nullptr);
// The context menu of a field (the caller owns it); nullptr for a field without one.
QMenu* buildFieldMenu(XLeeToolBar& lee);
// Replaces how a field's context menu is shown (tests look at it instead of running it).
void setFieldMenuRunner(std::function<void(QMenu& menu, const QPoint& globalPos)> runner);
// A bolus-prefix field with the list of the prefixes of tblbolos.dat on F9.
XLeeToolBar* LEERAIZBOLO(QLineEdit* edit);

// The lookups the fields run; each writes a found code into the helper's edit.
void lookupRegisterList(XLeeToolBar& lee, kit::TDbfDataSet* registro, const QString& sexo);
void lookupBolo(XLeeToolBar& lee);
void lookupCrotal(XLeeToolBar& lee);
void lookupDatoConocido(XLeeToolBar& lee);
// Puts a code found by a lookup into the field (see the top of this file); an empty code
// only gives the focus back.
void putFoundCode(XLeeToolBar& lee, const QString& code);

// The known-data search; with `abrir` the found animal's record is opened.
QString LEELUCERA(QWidget* form, bool abrir = false);
// The list of the form's females (oDbfGenealo); the pick goes to the edit and the focus to
// `next`. True when an animal was picked.
bool SELECCIONAHEMBRA(QWidget* form, QLineEdit* edit, QWidget* next = nullptr);

// Opens an animal's record: the record viewer for the registers ("Genealogías", "Auxiliar",
// "Bajas"), the non-registered animals screen for "Otras". The program installs it; until then
// nothing is opened.
using AnimalRecordOpener = std::function<void(const QString& code, const QString& fichero, QWidget* form)>;
void setAnimalRecordOpener(AnimalRecordOpener opener);

// The substring search through the registers that the code dialog and the known-data search
// share: {code, register label} per hit, in register order, under the notice "Buscando oveja".
struct AnimalHit {
    QString codigo;
    QString fichero;
};
struct RegisterSearch {
    kit::TDbfDataSet* genealo = nullptr;
    kit::TDbfDataSet* auxiliar = nullptr;
    kit::TDbfDataSet* bajas = nullptr;
    kit::TDbfDataSet* otras = nullptr; // read only with non-registered ewes enabled
    QString otrasLabel = QStringLiteral("No inscritas");
    QString sexo = QStringLiteral(" "); // " " any; "H" or "M"
};
std::vector<AnimalHit> searchRegisters(const RegisterSearch& search, const QString& text);
// The list "Seleccionar oveja" of several hits; the chosen one (0-based), -1 when cancelled.
int pickHit(QWidget* parent, const std::vector<AnimalHit>& hits);
