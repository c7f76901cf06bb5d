/*
 * Gives every screen the common look and keyboard behaviour, and builds small widgets that screens
 * share. aplicarAspecto, hooked onto every TForm's initialisation by installCommonLook, runs
 * ASPECTOFORM, ASPECTODATOS, ASPECTOPAGE and SETMODOEDIT. These paint browses and data labels and
 * attach a ModoEdit filter that lights the focused field and restores its saved palette when it
 * loses focus. installEnterAsTab puts one EnterComoTab filter on the application, turning Enter
 * into Tab except where a widget keeps Enter. Much of the state lives in dynamic properties
 * (paletaNormal, fondoNormal, cargo, recorta, muestra, usaEnter) that these functions write and
 * later read back.
 */
#include "shell/Aspecto.h"

#include "printing/VelmorPrn.h"
#include "kit/AppData.h"
#include "kit/Form.h"
#include "kit/Settings.h"
#include "shell/FrmMain.h"
#include "shell/Iconos.h"
#include "shell/Modos.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QToolBar>
#include <QToolButton>
#include <QMenuBar>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QFileDialog>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QTime>
#include <QTimer>

namespace shell {

// The low byte is red, then green, then blue; the top byte is ignored. Example: 0x00332211 gives
// red 0x11, green 0x22, blue 0x33.
QColor colorRef(quint32 value) { return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF)); }

QColor colorFilaAlterna() { return colorRef(16311512); }
QColor colorSeleccion() { return colorRef(12632256); }
QColor colorDato() { return colorRef(16711680); }
QColor EDITACTIVO() { return colorRef(13561855); }
QColor colorEnlace() { return colorRef(0); }
QColor colorEnlaceActivo() { return colorRef(16744499); }
QColor colorRojo() { return colorRef(255); }

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    // Both roles are set because labels paint with WindowText and edits with Text.
    p.setColor(QPalette::Text, colour);
    w->setPalette(p);
}

namespace {

void browseColours(QWidget* container)
{
    // Only direct children are coloured. aplicarAspecto reaches views deeper in the form by
    // calling ASPECTOPAGE on each tab page.
    for (auto* view : container->findChildren<QAbstractItemView*>(Qt::FindDirectChildrenOnly)) {
        QPalette p = view->palette();
        p.setColor(QPalette::AlternateBase, colorFilaAlterna());
        p.setColor(QPalette::Highlight, colorSeleccion());
        p.setColor(QPalette::HighlightedText, Qt::black);
        view->setPalette(p);
        view->setAlternatingRowColors(true);
    }
}


// The field that has the focus is lit, whatever its kind: a text field selects its whole text
// on entry, a drop-down, a number or date box, a check box or a radio button shows the same
// colour, so that the user sees where a key goes.
bool esCampoModoEdit(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w);
}

class ModoEdit : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* field = qobject_cast<QWidget*>(watched);
        if (!field || !esCampoModoEdit(field))
            return false;
        if (event->type() == QEvent::FocusIn) {
            // The normal palette is saved only on the first focus. Later focus-ins would otherwise
            // save the lit palette, and focus-out could never restore the original.
            if (!field->property("paletaNormal").isValid()) {
                field->setProperty("paletaNormal", QVariant::fromValue(field->palette()));
                field->setProperty("fondoNormal", field->autoFillBackground());
            }
            QPalette p = field->palette();
            p.setColor(QPalette::Base, EDITACTIVO());
            // A drop-down that is not typed in, a check box and a radio button paint no field:
            // their button, or the room around them, takes the colour.
            p.setColor(QPalette::Button, EDITACTIVO());
            // Buttons, including check boxes and radio buttons, paint their surroundings only with
            // autofill on. The earlier autofill setting is saved so focus-out can put it back.
            if (qobject_cast<QAbstractButton*>(field)) {
                p.setColor(QPalette::Window, EDITACTIVO());
                field->setAutoFillBackground(true);
            }
            field->setPalette(p);
            if (auto* edit = qobject_cast<QLineEdit*>(field)) {
                QPointer<QLineEdit> guard(edit);
                // After the click that gave the focus has placed the cursor.
                QTimer::singleShot(0, edit, [guard] {
                    if (guard)
                        guard->selectAll();
                });
            }
        } else if (event->type() == QEvent::FocusOut) {
            const QVariant normal = field->property("paletaNormal");
            if (normal.isValid()) {
                field->setPalette(normal.value<QPalette>());
                field->setAutoFillBackground(field->property("fondoNormal").toBool());
            }
        }
        // The event is never eaten; the field still handles its own focus change.
        return false;
    }
};

class EnterComoTab : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only a bare Return or Enter is changed. Enter on the keypad carries KeypadModifier and
        // passes, but any other modifier leaves the key alone.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // The filter sits on the application and sees the key at several receivers; acting only at
        // the focus widget turns one Enter into one Tab.
        if (!w || !w->isWidgetType() || w != QApplication::focusWidget())
            return false;
        // Buttons are pressed by Enter, texts take a new line, and views use it themselves, so
        // they keep it.
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QAbstractItemView*>(w))
            return false;
        // A menu opens its highlighted entry with Enter (Tab would move the highlight on).
        if (qobject_cast<QMenu*>(w) || qobject_cast<QMenuBar*>(w) || w->window()->windowType() == Qt::Popup)
            return false;
        // The focus is usually the combo's own line edit, hence the parent check; while the list
        // is open, Enter chooses the highlighted item.
        if (auto* combo = qobject_cast<QComboBox*>(w->parentWidget() ? w->parentWidget() : w); combo && combo->view()->isVisible())
            return false;
        // A file dialog keeps its own Enter: it saves or opens.
        if (qobject_cast<const QFileDialog*>(w->window()))
            return false;
        // The calculator's expression field, a date field with an accept button and others that
        // act on Enter keep it.
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->property("usaEnter").toBool())
            return false;
        // The synthetic Tab goes to the focused widget, whose Tab handling moves the focus on.
        // Returning true means the Enter itself is never delivered.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(w, &tab);
        return true;
    }
};

} // namespace

QVBoxLayout* menuLayout(QWidget* form, QMenuBar*& menu)
{
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menu = new QMenuBar(form);
    menu->setObjectName(QStringLiteral("oMenu"));
    layout->setMenuBar(menu);
    return layout;
}

QHBoxLayout* aceptarCancelar(QWidget* form, QPushButton*& aceptar, QPushButton*& cancelar)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    aceptar = new QPushButton(QStringLiteral("&Aceptar"), form);
    aceptar->setObjectName(QStringLiteral("oAceptar"));
    cancelar = new QPushButton(QStringLiteral("&Cancelar"), form);
    cancelar->setObjectName(QStringLiteral("oCancelar"));
    buttons->addWidget(aceptar);
    buttons->addWidget(cancelar);
    return buttons;
}

QToolBar* newToolBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("oToolBar"));
    bar->setIconSize(QSize(24, 24));
    return bar;
}

void botonConDibujo(QToolBar* bar, QAction* action, const QIcon& picture)
{
    // The action carries no icon, so the menu bar shows its words; the picture is set on the tool
    // button alone.
    action->setIcon(QIcon());
    bar->addAction(action);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    if (!button) return;
    // The button takes the action's (empty) icon again at every change of the action.
    auto setPicture = [button, picture] { button->setIcon(picture); };
    setPicture();
    QObject::connect(action, &QAction::changed, button, setPicture);
}

void ASPECTOFORM(QWidget* form)
{
    form->setWindowIcon(QIcon());
    browseColours(form);
    // The current second modulo 10 gives Ojo a value from 0 to 9.
    if (kit::AppData().lOjo())
        if (FrmMain* main = FrmMain::instance())
            main->Ojo(QTime::currentTime().second() % 10);
}

void ASPECTOPAGE(QWidget* page) { browseColours(page); }

void aplicarAspecto(QWidget* form)
{
    ASPECTOFORM(form);
    ASPECTODATOS(form);
    // ASPECTODATOS looks only at direct children, so every widget inside the form is visited as a
    // container. Labels, line edits and buttons hold no labels and are skipped.
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w))
            continue;
        ASPECTODATOS(w);
    }
    for (auto* tabs : form->findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            ASPECTOPAGE(tabs->widget(i));
    SETMODOEDIT(form);
}

void installCommonLook()
{
    // The static flag keeps the hook from being added twice, which would apply the look twice per
    // form.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    kit::TForm::addInitializeHook([](kit::TForm& form) { aplicarAspecto(&form); });
}

void ASPECTODATOS(QWidget* container)
{
    for (auto* label : container->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->property("cargo").toString().contains(QLatin1Char('C')) || label->property("dataField").isValid())
            setTextColour(label, colorDato());
}

void SETMODOEDIT(QWidget* container)
{
    // One filter per container, found again by name when the call is repeated.
    QObject* filter = container->findChild<QObject*>(QStringLiteral("velmorModoEdit"), Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new ModoEdit(container);
        filter->setObjectName(QStringLiteral("velmorModoEdit"));
    }
    for (auto* field : container->findChildren<QWidget*>()) {
        if (!esCampoModoEdit(field))
            continue;
        // Removing before installing leaves one installation per field even when the call is
        // repeated on the same container.
        field->removeEventFilter(filter);
        field->installEventFilter(filter);
    }
}

QLabel* etiquetaDato(const char* name, QWidget* parent, bool dato)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    if (dato) l->setProperty("cargo", QStringLiteral("C"));
    return l;
}

void anchoDato(QLabel* label, const QString& longest)
{
    if (!label) return;
    const QString shown = label->text();
    // The longest value is put in briefly so sizeHint measures it in the label's own font; the
    // shown text is then restored.
    label->setText(longest);
    label->setMinimumWidth(label->sizeHint().width());
    label->setText(shown);
    label->setProperty("muestra", longest);
}

namespace {
// Paints its label's text cut to the label's width, as QLabel would paint the whole text.
class Recorte : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = qobject_cast<QLabel*>(watched);
        if (!label) return false;
        // Returning true stops QLabel from painting the whole text over the cut one. Alignment is
        // mirrored for right-to-left layouts as QLabel does.
        if (event->type() == QEvent::Paint) {
            QPainter painter(label);
            const int align = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
            label->style()->drawItemText(&painter, label->contentsRect(), align, label->palette(), label->isEnabled(),
                                         textoVisible(label), label->foregroundRole());
            return true;
        }
        // A tool tip the label already has is left to Qt. Otherwise the full text shows only when
        // something was cut, and a stale tip is hidden.
        if (event->type() == QEvent::ToolTip && label->toolTip().isEmpty()) {
            if (textoVisible(label) != label->text())
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), label->text(), label);
            else
                QToolTip::hideText();
            return true;
        }
        return false;
    }
};
} // namespace

void recortaTexto(QLabel* label)
{
    // The property guards against a second filter. A minimum width of 1 lets the layout squeeze
    // the label below its text's width.
    if (!label || label->property("recorta").toBool()) return;
    label->installEventFilter(new Recorte(label));
    label->setMinimumWidth(1);
    label->setProperty("recorta", true);
}

QString textoVisible(const QLabel* label)
{
    if (!label->property("recorta").toBool()) return label->text();
    // Cut to the contents width with "…" at the right; a label whose text fits comes back
    // unchanged.
    return label->fontMetrics().elidedText(label->text(), Qt::ElideRight, label->contentsRect().width());
}

QLabel* rotulo(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

void SETCOLORROJO(QLabel* label, double lower, std::optional<double> upper)
{
    const QString text = label->text().trimmed();
    if (text.isEmpty())
        return;
    // Numbers are shown the Spanish way ("1.250,5"); a plain "12.5" also reads.
    QString number = text;
    static const QRegularExpression thousands(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+$"));
    // A comma, or points in groups of three, mean the Spanish form. "1.250,5" becomes "1250.5" and
    // "12.500" becomes "12500". "12.5" matches neither and is read as twelve and a half.
    if (number.contains(QLatin1Char(',')) || thousands.match(number).hasMatch()) {
        number.remove(QLatin1Char('.'));
        number.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    // Text that is not a number leaves the label's colour as it is.
    if (!ok)
        return;
    // Example: lower 0, upper 100; -1 and 101 are red, while 0 and 100 are in range and use the
    // data colour. With no upper limit, only the lower one applies.
    const bool out = value < lower || (upper && value > *upper);
    setTextColour(label, out ? colorRojo() : colorDato());
}

void SHOWGORRO(FrmMain* main)
{
    // The hat is created once and kept in main->oGorro. Later calls only move it back next to
    // oImage1 and raise it above the background.
    if (!main->oGorro) {
        main->oGorro = new QLabel(main->oFondo);
        main->oGorro->setObjectName(QStringLiteral("oGorro"));
        main->oGorro->setAttribute(Qt::WA_TransparentForMouseEvents);
        main->oGorro->resize(48, 48);
        main->oGorro->setScaledContents(true);
        main->oGorro->setPixmap(velmorPixmap(QStringLiteral("Gorro")));
    }
    main->oGorro->move(main->oImage1->x() + 122, main->oImage1->y() - 26);
    main->oGorro->show();
    main->oGorro->raise();
}

void installEnterAsTab()
{
    static QPointer<EnterComoTab> filter;
    // The QPointer clears itself if the filter is destroyed, so a later call can install a new
    // one. Without a QApplication nothing happens and the call can be repeated.
    if (!filter && qApp) {
        filter = new EnterComoTab(qApp);
        qApp->installEventFilter(filter);
    }
}

void leePrnEntorno(PrnEntorno& env)
{
    const auto& app = kit::AppData();
    env.lServer = ESSERVER();
    // Only the exact setting "1" turns this on; any other value, or none, is off.
    env.lShowPrnExcel = LOADCNFPRG(QStringLiteral("ShowPrnExcel")) == u"1";
    env.lExcel = app.lExcel();
    env.cEmpresa = app.cEmpresa();
    env.cPathPrnXml = LOADCNFPRG(QStringLiteral("PathPrnXml"));
}

// Refreshes the shared environment that prnEntorno() returns, in place.
void syncPrnEntorno() { leePrnEntorno(prnEntorno()); }

// ---------------------------------------------------------------- TComboBox

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {}

void TComboBox::showPopup()
{
    // The list is made when it is first shown, not with every combo box of a screen.
    view()->removeEventFilter(this);
    // Removing first keeps one filter on the view however many times the list is opened.
    view()->installEventFilter(this);
    QComboBox::showPopup();
}

void TComboBox::WMKeyDown(QKeyEvent* e)
{
    // F9 with any modifier does nothing here.
    if (e->key() == Qt::Key_F9 && e->modifiers() == Qt::NoModifier) {
        if (view()->isVisible())
            hidePopup();
        else
            showPopup();
    }
}

void TComboBox::keyPressEvent(QKeyEvent* e)
{
    WMKeyDown(e);
    // F9 is never passed to QComboBox, whatever its modifiers; every other key is.
    if (e->key() != Qt::Key_F9)
        QComboBox::keyPressEvent(e);
}

bool TComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // While the list is open it has the keyboard.
    if (watched == view() && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
        WMKeyDown(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

// ---------------------------------------------------------------- TMiHyperLink

TMiHyperLink::TMiHyperLink(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    // The font's underline is switched off explicitly, so the link reads as plain text in the link
    // colour.
    f.setUnderline(false);
    setFont(f);
    paintAs(colorEnlace());
}

TMiHyperLink* TMiHyperLink::New(const QString& text, QWidget* parent)
{
    auto* link = new TMiHyperLink(parent);
    link->setText(text);
    return link;
}

void TMiHyperLink::paintAs(const QColor& colour) { setTextColour(this, colour); }

void TMiHyperLink::enterEvent(QEnterEvent* e)
{
    // The colour follows the mouse: the active colour on entering, back to the normal link colour
    // on leaving.
    paintAs(colorEnlaceActivo());
    QLabel::enterEvent(e);
}

void TMiHyperLink::leaveEvent(QEvent* e)
{
    paintAs(colorEnlace());
    QLabel::leaveEvent(e);
}

void TMiHyperLink::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // The base handler runs first, then clicked is emitted on every mouse release over the label.
    emit clicked();
}

} // namespace shell
