/*
 * Turns a QLineEdit into an animal-code field. A helper object (XLeeToolBar, or the older XLee)
 * becomes the edit's child named "oLee", filters the edit's key presses and owns the lookup
 * buttons placed right of it. Keys, buttons and context-menu entries all end in an Action that
 * receives the helper, so each lookup reads the edit, form and accept button from it. A lookup
 * opens a dialog or a copy of a register and passes the chosen code to putFoundCode, which fills
 * the edit and then either accepts the form or moves the focus on. Create has to run before
 * SetBtn, XA_SetKey or SetMenu, because those read oPadre.
 */
#include "common/LeeAnimal.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/EditUtil.h"
#include "common/FechaCtrl.h"
#include "common/FrmLeeBolo.h"
#include "common/FrmLeeCrotal.h"
#include "common/FrmLeeLucera.h"
#include "common/FrmLeeSelect.h"
#include "common/LeeDialog.h"
#include "common/Pickers.h"
#include "common/Procesando.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/MessageService.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include <memory>

// ---------------------------------------------------------------------------------------
// Pictures

QPixmap lookupPicture(const QString& name)
{
    // Plain drawn pictures: a coloured arrow for the lists, letters for the rest.
    QPixmap pixmap(16, 16);
    // Starts transparent, so a name not listed below gives an empty 16 x 16 icon.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    auto arrow = [&p](const QColor& colour) {
        p.setBrush(colour);
        p.setPen(colour.darker());
        const QPointF points[] = {{3, 5}, {13, 5}, {8, 12}};
        p.drawPolygon(points, 3);
    };
    auto letter = [&p](const QString& text, const QColor& colour) {
        p.setPen(colour);
        QFont f = p.font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
    };
    if (name == u"DownVerde") arrow(QColor(0, 160, 0));
    else if (name == u"DownBolo") arrow(QColor(0, 90, 200));
    else if (name == u"DownCrotal") arrow(QColor(200, 120, 0));
    else if (name == u"BtnMenu") {
        p.setPen(Qt::black);
        // Three horizontal bars at y 4, 8 and 12 make the menu sign.
        for (int y : {4, 8, 12}) p.drawLine(3, y, 13, y);
    } else if (name == u"BtnBuscar") letter(QStringLiteral("?"), Qt::darkBlue);
    else if (name == u"BtnA") letter(QStringLiteral("A"), Qt::darkRed);
    else if (name == u"BtnM") letter(QStringLiteral("M"), Qt::darkRed);
    else if (name == u"BtnFecha") letter(QStringLiteral("F"), Qt::darkBlue);
    else if (name == u"ok") letter(QStringLiteral("✓"), QColor(0, 140, 0));
    return pixmap;
}

// ---------------------------------------------------------------------------------------
// XLeeToolBar

XLeeToolBar::XLeeToolBar(QObject* parent) : QObject(parent) {}

void XLeeToolBar::Create(QLineEdit* edit, kit::TDbfDataSet* dataSet, QAbstractButton* aceptar)
{
    // Parenting to the edit lets oLee() find the helper by name and ties the helper's lifetime to
    // the edit's.
    setParent(edit);
    setObjectName(QStringLiteral("oLee"));
    oPadre = edit;
    // oFrm is the edit's top-level window, whose registers and AceptarClick the lookups use.
    oFrm = edit ? edit->window() : nullptr;
    oDbf = dataSet;
    oAceptar = aceptar;
    lSalir = aceptar != nullptr;
    if (edit)
        edit->installEventFilter(this);
    // Enter in a field with an accept button is that button, never a move to the next control.
    if (edit && aceptar)
        edit->setProperty("usaEnter", true);
}

QAbstractButton* XLeeToolBar::SetBtn(const QString& picture, Action action, int key)
{
    if (!oPadre)
        return nullptr;
    if (!oToolBar) {
        // The tool bar is created once, as a sibling of the edit, and is shared by all of its
        // buttons. Its visibility starts out as the edit's and later follows the Show and Hide
        // events seen in eventFilter.
        oToolBar = new QToolBar(oPadre->parentWidget());
        oToolBar->setObjectName(QStringLiteral("oToolBar"));
        oToolBar->setIconSize(QSize(16, 16));
        oToolBar->setFocusPolicy(Qt::NoFocus);
        oToolBar->setVisible(oPadre->isVisibleTo(oPadre->parentWidget()));
    }
    QAction* a = oToolBar->addAction(QIcon(lookupPicture(picture)), picture);
    // Triggering passes this helper, so the action works on whatever oPadre and oFrm hold when it
    // runs.
    connect(a, &QAction::triggered, this, [this, action] { action(*this); });
    // When widgetForAction gives no button, nothing is recorded in aBtns and the action can only
    // be reached by its key.
    auto* button = qobject_cast<QAbstractButton*>(oToolBar->widgetForAction(a));
    if (button) {
        button->setObjectName(QStringLiteral("oBtn") + picture);
        button->setFixedSize(20, 20);
        aBtns.push_back(button);
        kit::addLookupButton(oPadre, button);
    }
    // The bar widens by 20 per button: with three buttons it is 60 x 20, starting at the edit's
    // right edge and one pixel above it.
    oToolBar->setGeometry(oPadre->x() + oPadre->width(), oPadre->y() - 1, 20 * int(aBtns.size()), 20);
    // Key 0 means no key. DefKeys searches aKeys in insertion order, so the first binding of a key
    // wins.
    if (key)
        aKeys.emplace_back(key, std::move(action));
    return button;
}

// Binds a key without a button. It is appended, so it runs only if no earlier entry has the same
// key.
void XLeeToolBar::XA_SetKey(int key, Action action) { aKeys.emplace_back(key, std::move(action)); }

bool XLeeToolBar::EsBtnLee(const QObject* control) const
{
    // Compares addresses with the buttons added by SetBtn; a null control never matches.
    return control && std::find(aBtns.begin(), aBtns.end(), control) != aBtns.end();
}

void XLeeToolBar::ActivarLee(bool on)
{
    // Switches the edit, each button and the tool bar together.
    if (oPadre) oPadre->setEnabled(on);
    for (QAbstractButton* b : aBtns) b->setEnabled(on);
    if (oToolBar) oToolBar->setEnabled(on);
}

bool XLeeToolBar::DefKeys(QLineEdit* edit, int key)
{
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && oAceptar) {
        // With lVacioSigue and text that is blank after trimming, a Tab key is sent to the edit
        // instead of clicking. The Tab passes through this same filter before the edit's own
        // handling moves the focus.
        if (lVacioSigue && edit && edit->text().trimmed().isEmpty()) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(edit, &tab);
            return true;
        }
        oAceptar->click();
        return true;
    }
    for (const auto& [k, action] : aKeys)
        if (k == key) {
            // A non-null edit replaces oPadre, so the action writes into the edit that got the
            // key.
            if (edit) oPadre = edit;
            const Action run = action; // the action may change the list of keys
            run(*this);
            return true;
        }
    return false;
}

// The helper is its edit's child (Create) and watches that edit alone. The edit is known here as
// the parent, a plain QObject: the last events reach the filter from QWidget's destructor (the
// focus leaving), when the object is no longer a QLineEdit and oPadre cannot be read as one.
bool XLeeToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::KeyPress:
            // A taken key is consumed; any other key goes on to the edit.
            if (DefKeys(oPadre, static_cast<QKeyEvent*>(event)->key())) return true;
            break;
        case QEvent::Show:
        case QEvent::Hide:
            // The tool bar is a separate widget, so it is shown and hidden here together with the
            // edit.
            if (oToolBar) oToolBar->setVisible(event->type() == QEvent::Show);
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TLeeAnimal::Create(QLineEdit* edit, kit::TDbfDataSet* dataSet, QAbstractButton* aceptar)
{
    // The base Create sets oFrm, which the register lookup below reads.
    XLeeToolBar::Create(edit, dataSet, aceptar);
    // Of the form's registers, only the Auxiliar and Bajas data sets are kept on this helper.
    const TDbfRegistros r = registrosDe(oFrm);
    oDbfAux = r.oDbfAuxiliar;
    oDbfBajas = r.oDbfBajas;
}

// ---------------------------------------------------------------------------------------
// XLee

void XLee::Create(QLineEdit* edit, QWidget* form, kit::TDbfDataSet* dataSet, QAbstractButton* aceptar)
{
    setParent(edit);
    setObjectName(QStringLiteral("oLee"));
    oPadre = edit;
    // Unlike XLeeToolBar, the form is passed in rather than taken from the edit's window.
    oFrm = form;
    oDbf = dataSet;
    oAceptar = aceptar;
    lSalir = aceptar != nullptr;
    if (edit) edit->installEventFilter(this);
    // Enter in a field with an accept button is that button, never a move to the next control.
    if (edit && aceptar) edit->setProperty("usaEnter", true);
}

QAbstractButton* XLee::button(int offset, const QPixmap& bitmap, std::function<void()> action)
{
    if (!oPadre) return nullptr;
    // Each button is a loose tool button in the edit's parent widget. Offsets 0, 20 and 40 put F9,
    // F8 and F7 side by side, right of the edit.
    auto* b = new QToolButton(oPadre->parentWidget());
    b->setIcon(QIcon(bitmap));
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(oPadre->x() + oPadre->width() + offset, oPadre->y(), 20, 20);
    // The action runs without arguments, so it has to capture whatever it needs.
    connect(b, &QToolButton::clicked, this, std::move(action));
    kit::addLookupButton(oPadre, b);
    return b;
}

void XLee::SetBtnF9(const QPixmap& bitmap, std::function<void()> action)
{
    oBtnF9 = button(0, bitmap, std::move(action));
    if (oBtnF9) oBtnF9->setObjectName(QStringLiteral("oBtnF9"));
}
void XLee::SetBtnF8(const QPixmap& bitmap, std::function<void()> action)
{
    oBtnF8 = button(20, bitmap, std::move(action));
    if (oBtnF8) oBtnF8->setObjectName(QStringLiteral("oBtnF8"));
}
void XLee::SetBtnF7(const QPixmap& bitmap, std::function<void()> action)
{
    oBtnF7 = button(40, bitmap, std::move(action));
    if (oBtnF7) oBtnF7->setObjectName(QStringLiteral("oBtnF7"));
}

bool XLee::EsBtnLee(const QObject* control) const
{
    // Buttons never set stay null, and a null control is rejected first, so unset buttons never
    // match.
    return control && (control == oBtnF7 || control == oBtnF8 || control == oBtnF9);
}

bool XLee::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::KeyPress) {  // the edit, as in XLeeToolBar's
        const int key = static_cast<QKeyEvent*>(event)->key();
        QAbstractButton* target = nullptr;
        // Enter goes to the accept button before the function keys are checked. A key whose button
        // was never set leaves target null, and the event passes on.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && oAceptar) target = oAceptar;
        else if (key == Qt::Key_F9) target = oBtnF9;
        else if (key == Qt::Key_F8) target = oBtnF8;
        else if (key == Qt::Key_F7) target = oBtnF7;
        if (target) {
            target->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Helpers of an edit

XLeeToolBar* oLee(const QLineEdit* edit)
{
    // Only direct children named "oLee" are searched; a TLeeAnimal also matches as an XLeeToolBar.
    return edit ? edit->findChild<XLeeToolBar*>(QStringLiteral("oLee"), Qt::FindDirectChildrenOnly) : nullptr;
}

bool ESBTNLEE(const QLineEdit* edit, const QObject* sender)
{
    if (const XLeeToolBar* lee = oLee(edit)) return lee->EsBtnLee(sender);
    // XLee does not derive from XLeeToolBar, so an edit with the older helper needs this second
    // search.
    if (const XLee* lee = edit ? edit->findChild<XLee*>(QStringLiteral("oLee"), Qt::FindDirectChildrenOnly) : nullptr)
        return lee->EsBtnLee(sender);
    return false;
}

// ---------------------------------------------------------------------------------------
// Found codes and the lookups

namespace {

AnimalRecordOpener& recordOpener()
{
    // One opener serves the whole program; it stays empty until setAnimalRecordOpener installs
    // one.
    static AnimalRecordOpener opener;
    return opener;
}

// The form's AceptarClick with the field as sender, as the screens name their accept handler.
void runAceptar(XLeeToolBar& lee)
{
    QObject* form = lee.oFrm;
    if (form) {
        const QMetaObject* m = form->metaObject();
        // AceptarClick(QObject*) is tried first, with the edit as sender, then AceptarClick().
        // Only a form with neither method falls back to clicking oAceptar.
        if (m->indexOfMethod("AceptarClick(QObject*)") >= 0) {
            QMetaObject::invokeMethod(form, "AceptarClick", Q_ARG(QObject*, lee.oPadre.data()));
            return;
        }
        if (m->indexOfMethod("AceptarClick()") >= 0) {
            QMetaObject::invokeMethod(form, "AceptarClick");
            return;
        }
    }
    if (lee.oAceptar) lee.oAceptar->click();
}

QString codeField(kit::TDbfDataSet& ds)
{
    // A data set without an Identific field is read by its Codigo field.
    return ds.hasField(QStringLiteral("Identific")) ? QStringLiteral("Identific") : QStringLiteral("Codigo");
}

// A register list 208 wide with one column of codes, on the first code not below the text.
// True when a record was chosen: the data set stands on it.
bool showRegisterList(QWidget* form, kit::TDbfDataSet& lista, const QString& title, const QString& heading,
                      const QString& campo, const QString& desde)
{
    const QString texto = desde.trimmed();
    if (texto.isEmpty()) {
        // Blank text opens the list at its first record.
        lista.goTop();
    } else {
        // An absent code leaves the list on the next one; only past the last code is the end.
        lista.seek(kit::DbfKey(texto), true);
        // Text past the last code leaves the set at eof, so the list opens on the last record
        // instead.
        if (lista.eof()) lista.goBottom();
    }
    TFrmLeeSelect dlg(&lista, form);
    dlg.setWindowTitle(title);
    dlg.SetColumns({{heading, campo, 150}});
    dlg.SetAncho(208);
    // A dialog accepted while the list sits at eof, such as an empty filtered list, counts as no
    // choice.
    return kit::execModal(dlg) == QDialog::Accepted && !lista.eof();
}

} // namespace

void putFoundCode(XLeeToolBar& lee, const QString& code)
{
    // oPadre is a guarded pointer, so an edit that has been destroyed ends the call here.
    QLineEdit* edit = lee.oPadre;
    if (!edit) return;
    // An empty code means a cancelled lookup: the edit keeps its text and only gets the focus
    // back.
    if (code.isEmpty()) {
        edit->setFocus();
        return;
    }
    edit->setText(code);
    // With an accept button the code is accepted at once and the focus is not moved.
    if (lee.oAceptar) {
        runAceptar(lee);
        return;
    }
    edit->setFocus();
    focusNextControl(edit);
}

void lookupRegisterList(XLeeToolBar& lee, kit::TDbfDataSet* registro, const QString& sexo)
{
    QLineEdit* edit = lee.oPadre;
    if (!edit) return;
    // The list reads its own copy of the register: the screen keeps its order, filter and record.
    QObject owner;
    kit::TDbfDataSet* lista = registro ? openCopy(&owner, *registro) : nullptr;
    if (!lista) {
        edit->setFocus();
        return;
    }
    const QString campo = codeField(*lista);
    // A blank sexo (the menus pass " " for any) or a register without a Sexo field lists every
    // record. Otherwise only records whose Sexo equals sexo exactly are listed, for example "M".
    if (!sexo.trimmed().isEmpty() && lista->hasField(QStringLiteral("Sexo")))
        lista->setFilter([sexo](kit::TDbfDataSet& ds) { return ds.getString(QStringLiteral("Sexo")) == sexo; });
    // The edit's current text is the start position: typing "ES12" and pressing F9 opens the list
    // on the first code not below "ES12".
    if (!showRegisterList(lee.oFrm, *lista, QStringLiteral("Seleccionar"), QStringLiteral("Animal"), campo, edit->text()))
        edit->setFocus();
    else
        putFoundCode(lee, lista->getString(campo).trimmed());
}

void lookupBolo(XLeeToolBar& lee)
{
    TFrmLeeBolo dlg(lee.oFrm);
    const bool ok = kit::execModal(dlg) == QDialog::Accepted;
    // Cargo holds the dialog's result. A rejected dialog passes an empty code, so only the focus
    // returns.
    putFoundCode(lee, ok ? dlg.Cargo.toString() : QString());
}

void lookupCrotal(XLeeToolBar& lee)
{
    TFrmLeeCrotal dlg(lee.oFrm);
    const bool ok = kit::execModal(dlg) == QDialog::Accepted;
    putFoundCode(lee, ok ? dlg.Cargo.toString() : QString());
}

// LEELUCERA runs here without abrir, so the found animal is only written into the field.
void lookupDatoConocido(XLeeToolBar& lee) { putFoundCode(lee, LEELUCERA(lee.oFrm)); }

QString LEELUCERA(QWidget* form, bool abrir)
{
    TFrmLeeLucera dlg(form);
    if (kit::execModal(dlg) != QDialog::Accepted) return QString();
    const QString code = dlg.Cargo.toString();
    // The record is opened only when asked for, when a code was found and when an opener has been
    // installed.
    if (abrir && !code.isEmpty() && recordOpener()) recordOpener()(code, dlg.cFile, form);
    return code;
}

// Replaces the single shared opener; an empty function turns opening off again.
void setAnimalRecordOpener(AnimalRecordOpener opener) { recordOpener() = std::move(opener); }

bool SELECCIONAHEMBRA(QWidget* form, QLineEdit* edit, QWidget* next)
{
    // The females come from the form's Genealogías register. With no register or no edit, false is
    // returned without showing a dialog.
    kit::TDbfDataSet* genealo = registrosDe(form).oDbfGenealo;
    if (!genealo || !edit) return false;
    QObject owner;
    kit::TDbfDataSet* lista = openCopy(&owner, *genealo);
    if (!lista) return false;
    // Only records with Sexo "H" are listed. Unlike lookupRegisterList, this does not first check
    // that the field exists.
    lista->setFilter([](kit::TDbfDataSet& ds) { return ds.getString(QStringLiteral("Sexo")) == u"H"; });
    if (!showRegisterList(form, *lista, QStringLiteral("Seleccionar oveja"), QStringLiteral("Oveja"),
                          QStringLiteral("Identific"), edit->text()))
        return false;
    // The picked code is trimmed before it goes into the edit.
    edit->setText(lista->getString(QStringLiteral("Identific")).trimmed());
    if (next) next->setFocus();
    return true;
}

// ---------------------------------------------------------------------------------------
// Animal fields

namespace {

// The kind of animal a field takes. It chooses the menu entries and whether the menu is kept when
// buttons are used.
enum class Tipo { Macho, Hembra, Cualquiera, Otros };

// The context menu of an animal field: its entries, then the edit menu.
std::vector<TLeeMenuItem> menuEntries(Tipo tipo)
{
    // Builds an Action that fetches the register from the helper's form when the entry runs, not
    // when the menu is built.
    auto lista = [](kit::TDbfDataSet* (*pick)(const TDbfRegistros&), const char* sexo) {
        return [pick, sexo](XLeeToolBar& lee) {
            lookupRegisterList(lee, pick(registrosDe(lee.oFrm)), QString::fromLatin1(sexo));
        };
    };
    // Unary plus turns each captureless lambda into a plain function pointer, the type lista
    // takes.
    auto genealo = +[](const TDbfRegistros& r) { return r.oDbfGenealo; };
    auto aux = +[](const TDbfRegistros& r) { return r.oDbfAuxiliar; };
    auto bajas = +[](const TDbfRegistros& r) { return r.oDbfBajas; };
    auto otras = +[](const TDbfRegistros& r) { return r.oDbfOtras; };
    const TLeeMenuItem transponder{QStringLiteral("&Transponder"), QStringLiteral("Buscar oveja por transponder"),
                                   Qt::Key_F8, lookupBolo, {}};
    const TLeeMenuItem crotal{QStringLiteral("&Crotal"), QStringLiteral("Buscar oveja por transponder"), Qt::Key_F7,
                              lookupCrotal, {}};
    // A default item has an empty caption, which buildFieldMenu turns into a separator.
    const TLeeMenuItem sep{};
    const TLeeMenuItem dato{QStringLiteral("&Dato conocido"), QStringLiteral("Buscar oveja por dato conocido"), 0,
                            lookupDatoConocido, {}};
    // The captions and hints contain accented letters, hence fromUtf8.
    auto item = [](const char* caption, const char* hint, int key, XLeeToolBar::Action action) {
        return TLeeMenuItem{QString::fromUtf8(caption), QString::fromUtf8(hint), key, std::move(action), {}};
    };
    switch (tipo) {
    // In every case the first entry is the F9 register list that animalField binds. A sexo of " "
    // trims to blank and lists both sexes.
    case Tipo::Macho:
        return {item("&Genealogías", "Seleccionar macho de Genealogías", Qt::Key_F9, lista(genealo, "M")),
                item("&Bajas", "Seleccionar macho de Bajas", 0, lista(bajas, "M")),
                transponder, crotal, sep, dato, sep};
    case Tipo::Hembra:
        return {item("&Genealogías", "Seleccionar oveja de Genealogías", Qt::Key_F9, lista(genealo, "H")),
                item("&Auxiliar", "Seleccionar oveja de Auxiliar", 0, lista(aux, " ")),
                item("&Bajas", "Seleccionar oveja de Bajas", 0, lista(bajas, "H")),
                transponder, crotal, sep, dato, sep};
    case Tipo::Cualquiera:
        return {item("&Genealogías", "Seleccionar animal de Genealogías", Qt::Key_F9, lista(genealo, " ")),
                item("&Auxiliar", "Seleccionar animal de Auxiliar", 0, lista(aux, " ")),
                item("&Bajas", "Seleccionar animal de Bajas", 0, lista(bajas, " ")),
                transponder, crotal, sep, dato, sep};
    case Tipo::Otros:
        return {item("&No inscritos", "Seleccionar animales no inscritos", Qt::Key_F9, lista(otras, " ")),
                transponder, crotal, sep, dato, sep};
    }
    return {};
}

XLeeToolBar* animalField(QLineEdit* edit, QAbstractButton* aceptar, Tipo tipo)
{
    if (!edit) return nullptr;
    // Every animal field is made 110 pixels wide and takes at most ten characters.
    edit->resize(110, edit->height());
    edit->setMaxLength(10);
    setUpperCase(edit);
    // The application setting chooses between a bar of three lookup buttons and a single menu
    // button, with F9, F8 and F7 then bound as keys only.
    const bool botones = kit::AppData().lLeeBtnXp();
    // The ram and non-registered fields keep their menu with buttons too.
    const bool menuConBotones = tipo == Tipo::Macho || tipo == Tipo::Otros;
    XLeeToolBar* lee = nullptr;
    // This reduces to: a TLeeAnimal in every case except a Hembra or Cualquiera field with buttons
    // on, which gets a plain XLeeToolBar.
    if ((botones && menuConBotones) || !botones) {
        auto* t = new TLeeAnimal;
        t->Create(edit, registrosDe(edit->window()).oDbfGenealo, aceptar);
        lee = t;
    } else {
        lee = new XLeeToolBar;
        lee->Create(edit, registrosDe(edit->window()).oDbfGenealo, aceptar);
    }
    std::vector<TLeeMenuItem> entries = menuEntries(tipo);
    // Copied out before entries is moved into SetMenu below.
    const TLeeMenuItem f9 = entries.front();
    if (botones) {
        // SetBtn binds both the button and its key, so F9, F8 and F7 each enter aKeys once.
        lee->SetBtn(QStringLiteral("DownVerde"), f9.action, Qt::Key_F9);
        lee->SetBtn(QStringLiteral("DownBolo"), lookupBolo, Qt::Key_F8);
        lee->SetBtn(QStringLiteral("DownCrotal"), lookupCrotal, Qt::Key_F7);
    } else {
        lee->XA_SetKey(Qt::Key_F9, f9.action);
        lee->XA_SetKey(Qt::Key_F8, lookupBolo);
        lee->XA_SetKey(Qt::Key_F7, lookupCrotal);
        // F12, or the button, opens the menu at point (20, 10) of the edit.
        lee->SetBtn(QStringLiteral("BtnMenu"), [](XLeeToolBar& l) { l.PopupMenu(QPoint(20, 10)); }, Qt::Key_F12);
    }
    // With buttons on, only Macho and Otros fields get a right-click menu; Hembra and Cualquiera
    // fields rely on the buttons.
    if (!botones || menuConBotones)
        lee->SetMenu(std::move(entries));
    return lee;
}

} // namespace

QMenu* buildFieldMenu(XLeeToolBar& lee)
{
    // With no entries, or an edit that is gone, there is no menu, and PopupMenu shows nothing.
    if (lee.aMenu.empty() || !lee.oPadre) return nullptr;
    // PopupMenu deletes the menu after showing it, so each request builds a fresh menu and
    // evaluates the enabled tests again.
    auto* menu = new QMenu(lee.oPadre);
    XLeeToolBar* helper = &lee;
    for (const TLeeMenuItem& e : lee.aMenu) {
        if (e.caption.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(e.caption);
        a->setStatusTip(e.hint);
        a->setToolTip(e.hint);
        // The key is shown beside the caption; while the menu is closed, DefKeys handles the keys.
        if (e.key) a->setShortcut(QKeySequence(e.key));
        if (e.enabled) a->setEnabled(e.enabled(lee));
        const XLeeToolBar::Action action = e.action;
        // The action is copied out of the item, so the connection does not depend on aMenu, which
        // a later SetMenu replaces.
        QObject::connect(a, &QAction::triggered, helper, [helper, action] { action(*helper); });
    }
    // The edit's cut, copy, paste and delete entries follow the field's own entries.
    ZTSETEDITMENU(menu, lee.oPadre);
    return menu;
}

namespace {

std::function<void(QMenu&, const QPoint&)>& menuRunner()
{
    // The default runner shows the menu modally at the global point.
    static std::function<void(QMenu&, const QPoint&)> runner = [](QMenu& menu, const QPoint& at) { menu.exec(at); };
    return runner;
}

} // namespace

void setFieldMenuRunner(std::function<void(QMenu& menu, const QPoint& globalPos)> runner)
{
    // An empty runner brings back the default instead of leaving nothing to call.
    menuRunner() = runner ? std::move(runner) : [](QMenu& menu, const QPoint& at) { menu.exec(at); };
}

void XLeeToolBar::SetMenu(std::vector<TLeeMenuItem> items)
{
    aMenu = std::move(items);
    if (!oPadre) return;
    // A right click then emits customContextMenuRequested with a point in edit coordinates, which
    // PopupMenu maps to a global point.
    oPadre->setContextMenuPolicy(Qt::CustomContextMenu);
    // UniqueConnection keeps a second SetMenu from connecting again and opening the menu twice.
    connect(oPadre, &QWidget::customContextMenuRequested, this, &XLeeToolBar::PopupMenu, Qt::UniqueConnection);
}

void XLeeToolBar::PopupMenu(const QPoint& at)
{
    std::unique_ptr<QMenu> menu(buildFieldMenu(*this));
    // A non-null menu means oPadre was live when the menu was built. The menu is deleted when this
    // function returns.
    if (menu) menuRunner()(*menu, oPadre->mapToGlobal(at));
}

// The four set-up functions differ only in the Tipo they pass to animalField.
XLeeToolBar* LEEANIMALMACHOBOLO(QLineEdit* edit, QAbstractButton* aceptar) { return animalField(edit, aceptar, Tipo::Macho); }
XLeeToolBar* LEEANIMALHEMBRABOLO(QLineEdit* edit, QAbstractButton* aceptar) { return animalField(edit, aceptar, Tipo::Hembra); }
XLeeToolBar* LEEANIMALBOLO(QLineEdit* edit, QAbstractButton* aceptar) { return animalField(edit, aceptar, Tipo::Cualquiera); }
XLeeToolBar* LEEANIMALOTROSBOLO(QLineEdit* edit, QAbstractButton* aceptar) { return animalField(edit, aceptar, Tipo::Otros); }

XLeeToolBar* LEERAIZBOLO(QLineEdit* edit)
{
    if (!edit) return nullptr;
    // 50 pixels held a prefix in the fonts the forms were drawn for; a wider font gets what the
    // six digits need.
    edit->resize(std::max(50, editWidthFor(edit, QStringLiteral("000000"))), edit->height());
    setUpperCase(edit);
    auto* lee = new XLeeToolBar;
    // No data set and no accept button, so a chosen prefix always moves the focus on.
    lee->Create(edit);
    lee->SetBtn(QStringLiteral("DownVerde"), [](XLeeToolBar& l) {
        TZtFrmArraySelect dlg(l.oFrm);
        // Row 0 is an empty prefix ahead of the rows of tblbolos.dat, so choosing the first row
        // (nResultado 1, rows[0]) clears the field.
        std::vector<QStringList> rows{{QString()}};
        {
            // The table lives under a temporary owner destroyed at the end of this block, before
            // the dialog runs; only the copied strings are kept.
            std::unique_ptr<QObject> owner(new QObject);
            if (kit::TDbfDataSet* raices = openTable(owner.get(), QStringLiteral("tblbolos.dat"), QStringLiteral("tblbolos.ind"))) {
                for (raices->goTop(); !raices->eof(); raices->skip())
                    rows.push_back({raices->getString(QStringLiteral("Raiz")).trimmed()});
            }
        }
        dlg.SetDatos(QStringLiteral("Seleccionar"), rows, {QStringLiteral("Raiz bolo")}, {100});
        // nResultado counts from 1; 0 or a rejected dialog only gives the focus back.
        if (kit::execModal(dlg) == QDialog::Accepted && dlg.nResultado > 0) {
            l.oPadre->setText(rows[size_t(dlg.nResultado - 1)].front());
            l.oPadre->setFocus();
            focusNextControl(l.oPadre);
        } else if (l.oPadre) {
            l.oPadre->setFocus();
        }
    }, Qt::Key_F9);
    return lee;
}

// ---------------------------------------------------------------------------------------
// Substring search through the registers

std::vector<AnimalHit> searchRegisters(const RegisterSearch& s, const QString& text)
{
    // The notice stays up for the whole scan, and ARESTORE takes it down before returning.
    NoticeRef aviso = AVISO(QStringLiteral("Buscando oveja"));
    struct Registro {
        kit::TDbfDataSet* ds;
        const char* tag;
        const char* campo;
        QString label;
        bool sexo;
    };
    // Sex matters only when sexo is not blank; the default " " means any sex.
    const bool conSexo = !s.sexo.trimmed().isEmpty();
    std::vector<Registro> registros{{s.genealo, "Identific", "Identific", QStringLiteral("Genealogías"), true}};
    // Auxiliar is searched with the sex check off, and only for any sex or for "H"; sexo "M" skips
    // it.
    if (!conSexo || s.sexo == u"H")
        registros.push_back({s.auxiliar, "Codigo", "Codigo", QStringLiteral("Auxiliar"), false});
    registros.push_back({s.bajas, "Identific", "Identific", QStringLiteral("Bajas"), true});
    // The register in s.otras is searched only when the application's lCruce setting is on.
    if (kit::AppData().lCruce())
        registros.push_back({s.otras, "Identific", "Identific", s.otrasLabel, true});
    const QString wanted = text.trimmed();
    std::vector<AnimalHit> hits;
    for (const Registro& r : registros) {
        // A register that openArea cannot open is skipped and adds no hits.
        if (!openArea(r.ds)) continue;
        TDbfLookup look(*r.ds);
        xbase::WorkArea& area = look.area();
        // Each register is walked in the order of its code tag, and the registers are visited in
        // list order.
        area.setOrder(r.tag);
        for (area.goTop(); !area.eof(); area.skip()) {
            const QString codigo = look.text(r.campo);
            // The match is a case-sensitive substring: "12" finds both "ES0012" and "12A". An
            // empty text matches every code.
            if (!codigo.contains(wanted)) continue;
            // Sexo must equal sexo exactly, and only in registers marked with a sex column.
            if (conSexo && r.sexo && look.text("Sexo") != s.sexo) continue;
            hits.push_back({codigo, r.label});
        }
    }
    ARESTORE(aviso);
    return hits;
}

int pickHit(QWidget* parent, const std::vector<AnimalHit>& hits)
{
    std::vector<QStringList> rows;
    // Each hit becomes a row of its code and its register label.
    for (const AnimalHit& h : hits) rows.push_back({h.codigo, h.fichero});
    // pickOne's result is returned unchanged.
    return pickOne(parent, QStringLiteral("Seleccionar oveja"), rows, {QStringLiteral("Oveja"), QStringLiteral("Fichero")},
                   {100, 100});
}
