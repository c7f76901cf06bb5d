#include "common/FechaCtrl.h"

#include "common/EditUtil.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/Form.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QValidator>

#include <algorithm>

namespace {

std::function<bool()> g_leeToolBar;

bool isSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('\\'); }

QString currentYear() { return QString::number(kit::today().year()); }

QDate toQDate(xbase::Date d) { return d.empty() ? QDate() : QDate(d.year(), d.month(), d.day()); }

// A whole date whose year has four digits ("1/1/2024", "01012024"): nothing more can follow.
bool fourDigitYear(const QString& text)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*(\\d{1,2}[-/\\\\]\\d{1,2}[-/\\\\]\\d{4}|\\d{8})\\s*$"));
    return whole.match(text).hasMatch();
}

// Watches a date field: its keys, its context menu, and keeps its button beside it.
class DateField : public QObject {
public:
    DateField(QLineEdit* edit, QAbstractButton* button, QAbstractButton* accept, bool menu)
        : QObject(edit), edit_(edit), button_(button), menu_(menu)
    {
        edit->installEventFilter(this);
        setAccept(accept);
        if (menu_) edit->setContextMenuPolicy(Qt::DefaultContextMenu);
        // A date typed or pasted with a four-digit year is shown at once as the program writes
        // it: whatever reads the field from then on reads it in the program's format.
        QObject::connect(edit, &QLineEdit::textEdited, this, [e = edit](const QString& text) {
            // The blanks the validator takes off leave the edit as the user's all the same.
            e->setModified(true);
            QString normal;
            if (!fourDigitYear(text) || !normalizeDateText(text, normal) || normal == text) return;
            e->setText(normal);
            e->setModified(true);
        });
        place();
    }
    QAbstractButton* button() const { return button_; }
    QAbstractButton* accept() const { return accept_; }
    void setAccept(QAbstractButton* accept)
    {
        accept_ = accept;
        // Enter is the accept button's, not a move to the next control.
        edit_->setProperty("usaEnter", accept != nullptr);
    }

    void showMenu(const QPoint& global)
    {
        QMenu m(edit_);
        QAction* cal = m.addAction(QStringLiteral("Calendario"));
        cal->setShortcut(QKeySequence(Qt::Key_F9));
        cal->setStatusTip(QStringLiteral("Seleccionar la fecha desde el calendario"));
        cal->setToolTip(cal->statusTip());
        QObject::connect(cal, &QAction::triggered, edit_, [e = edit_] { TDropCalendar::New(e); });
        m.addSeparator();
        ZTSETEDITMENU(&m, edit_);
        m.exec(global);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_F9) {
                TDropCalendar::New(edit_);
                return true;
            }
            if (menu_ && k->key() == Qt::Key_F12) {
                showMenu(edit_->mapToGlobal(QPoint(20, 10)));
                return true;
            }
            if (accept_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                // As Tab to the button and Enter there would: the field's exit check first, and
                // a date it refuses presses nothing.
                if (auto* form = qobject_cast<kit::TForm*>(edit_->window())) {
                    kit::FieldChecks& checks = form->checks();
                    if (!checks.paused() && !checks.skips(edit_, accept_) && !checks.run(edit_, accept_))
                        return true;
                }
                if (accept_) accept_->click();
                return true;
            }
            break;
        }
        case QEvent::ContextMenu:
            if (menu_) {
                showMenu(static_cast<QContextMenuEvent*>(e)->globalPos());
                return true;
            }
            break;
        case QEvent::Move:
        case QEvent::Resize: place(); break;
        case QEvent::Show: if (button_) button_->show(); break;
        case QEvent::Hide: if (button_) button_->hide(); break;
        case QEvent::EnabledChange: if (button_) button_->setEnabled(edit_->isEnabled()); break;
        default: break;
        }
        return false;
    }

private:
    void place()
    {
        if (button_) button_->move(edit_->x() + edit_->width(), edit_->y() - (menu_ ? 1 : 0));
    }
    QLineEdit* edit_;
    QPointer<QAbstractButton> button_;
    QPointer<QAbstractButton> accept_;
    bool menu_;
};

// The longest date a field takes: a year typed or pasted with its four digits whatever the
// format shows (cut to eight characters, "01/01/2024" would read as 2020).
constexpr int kLongestDate = 10;

// A date field's text has no blanks around it, and no more than the longest date. The blanks go
// before the length is measured: " 30/11/2026" pasted is the date, not " 30/11/202".
class DateTextLimit : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        const QString t = input.trimmed();
        if (t.size() > kLongestDate) return Invalid;
        if (t.size() != input.size()) {
            int lead = 0;
            while (lead < input.size() && input[lead].isSpace()) ++lead;
            pos = std::clamp(pos - lead, 0, int(t.size()));
            input = t;
        }
        return Acceptable;
    }
};

void sizeForDates(QLineEdit* edit)
{
    const bool longFormat = kit::dateTextLength() == kLongestDate;
    // 60 and 75 pixels hold a date in the fonts the forms were drawn for; a wider font here gets
    // what the whole date needs. The field takes a four-digit year whatever the format shows,
    // so that a date it refuses is seen whole, day and year.
    const int needed = editWidthFor(edit, QStringLiteral("00/00/0000"));
    edit->resize(std::max(longFormat ? 75 : 60, needed), edit->height());
    // The edit's own limit would cut a pasted date before its blanks are taken off: the limit
    // is the validator's.
    edit->setMaxLength(32767);
    edit->setValidator(new DateTextLimit(edit));
}

QToolButton* makeButton(QLineEdit* edit, const char* name, QStyle::StandardPixmap pixmap, int size)
{
    auto* b = new QToolButton(edit->parentWidget());
    b->setObjectName(QLatin1String(name));
    b->setIcon(QApplication::style()->standardIcon(pixmap));
    b->setIconSize(QSize(16, 16));
    b->resize(size, size);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    b->setVisible(edit->isVisible() || !edit->isHidden());
    QObject::connect(b, &QToolButton::clicked, edit, [edit] { TDropCalendar::New(edit); });
    kit::addLookupButton(edit, b);
    return b;
}

} // namespace

void GETFECHA(QLineEdit* edit, QAbstractButton* accept)
{
    sizeForDates(edit);
    auto* b = makeButton(edit, "BtnFecha", QStyle::SP_FileDialogDetailedView, 20);
    b->setToolTip(QStringLiteral("Seleccionar la fecha desde el calendario"));
    new DateField(edit, b, accept, true);
}

void LEEFECHA(QLineEdit* edit, QWidget*)
{
    sizeForDates(edit);
    auto* b = makeButton(edit, "DownVerde", QStyle::SP_ArrowDown, 20);
    new DateField(edit, b, nullptr, false);
}

namespace {

DateField* dateField(QLineEdit* edit)
{
    for (QObject* child : edit->children())
        if (auto* f = dynamic_cast<DateField*>(child)) return f;
    return nullptr;
}

} // namespace

QAbstractButton* dateFieldButton(QLineEdit* edit)
{
    DateField* f = dateField(edit);
    return f ? f->button() : nullptr;
}

QAbstractButton* dateFieldAccept(QLineEdit* edit)
{
    DateField* f = dateField(edit);
    return f ? f->accept() : nullptr;
}

void dateFieldAccepts(QLineEdit* edit, QAbstractButton* accept)
{
    if (DateField* f = dateField(edit)) f->setAccept(accept);
}

namespace {

// Something its user fills in on the window as it stands (a field, a list, a box to tick): the
// buttons are not, nor is the edit inside a list or a spin box, which is part of it.
bool fillable(QWidget* w, QWidget* window)
{
    if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(window))
        return false;
    if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) return false;
    if (QWidget* p = w->parentWidget(); qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)) return false;
    auto* edit = qobject_cast<QLineEdit*>(w);
    return !edit || !edit->isReadOnly();
}

} // namespace

void lastDateAccepts(QWidget* window, QAbstractButton* accept)
{
    DateField* last = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!fillable(w, window)) continue;
        auto* edit = qobject_cast<QLineEdit*>(w);
        if (DateField* f = edit ? dateField(edit) : nullptr) last = f;
        // A code or a type to choose after the dates: Enter moves on to it, as in an entry screen.
        else if (last) return;
    }
    if (last && !last->accept()) last->setAccept(accept);
}

void setLeeToolBarSource(std::function<bool()> source) { g_leeToolBar = std::move(source); }

bool LLEETOOLBAR()
{
    if (!g_leeToolBar) {
        // Only a logical that is true counts; anything else in the slot reads as false.
        const QVariant flag = kit::AppData().get(QStringLiteral("lLeeToolBar"));
        return flag.typeId() == QMetaType::Bool && flag.toBool();
    }
    try {
        return g_leeToolBar();
    } catch (...) {
        return false;
    }
}

namespace {

enum class DateReading { Valid, Bad, YearOutside };

DateReading readDate(const QString& typed, QString& out)
{
    QString t = typed.trimmed();
    const int n = int(t.size());
    if (n >= 2 && isSeparator(t[1])) {
        const QString d = QStringLiteral("0") + t[0];
        if (n >= 4 && isSeparator(t[3]) && (n == 6 || n == 8)) t = d + QLatin1Char('0') + t[2] + t.mid(4);
        else if (n >= 5 && isSeparator(t[4]) && (n == 7 || n == 9)) t = d + t.mid(2, 2) + t.mid(5);
        else if (n == 3) t = d + QLatin1Char('0') + t[2] + currentYear();
        else if (n == 4) t = d + t.mid(2, 2) + currentYear();
    } else if (n >= 3 && isSeparator(t[2])) {
        const QString d = t.left(2);
        if (n >= 5 && isSeparator(t[4]) && (n == 7 || n == 9)) t = d + QLatin1Char('0') + t[3] + t.mid(5);
        else if (n >= 6 && isSeparator(t[5]) && (n == 8 || n == 10)) t = d + t.mid(3, 2) + t.mid(6);
        else if (n == 4) t = d + QLatin1Char('0') + t[3] + currentYear();
        else if (n == 5) t = d + t.mid(3, 2) + currentYear();
    }
    for (QChar c : t)
        if (!c.isDigit()) return DateReading::Bad;
    QString day, month, year;
    switch (t.size()) {
    case 3: day = QStringLiteral("0") + t[0]; month = t.mid(1, 2); year = currentYear(); break;
    case 4: day = t.left(2); month = t.mid(2, 2); year = currentYear(); break;
    case 5: day = QStringLiteral("0") + t[0]; month = t.mid(1, 2); year = t.mid(3, 2); break;
    case 6: day = t.left(2); month = t.mid(2, 2); year = t.mid(4, 2); break;
    case 8: day = t.left(2); month = t.mid(2, 2); year = t.mid(4, 4); break;
    default: return DateReading::Bad;
    }
    const xbase::Date date = kit::textToDate(day + QLatin1Char('/') + month + QLatin1Char('/') + year);
    if (date.empty()) return DateReading::Bad;
    // A four-digit year the format's two digits would read as another (1985 shown "85" is read
    // back as 2085) is refused rather than changed.
    const QString shown = kit::dateToText(date);
    if (kit::textToDate(shown) != date) return DateReading::YearOutside;
    out = shown;
    return DateReading::Valid;
}

} // namespace

bool normalizeDateText(const QString& typed, QString& out) { return readDate(typed, out) == DateReading::Valid; }

QString fechaIncorrecta(const QLineEdit* edit)
{
    QString ignored;
    if (!edit || readDate(edit->text(), ignored) != DateReading::YearOutside) return QStringLiteral("Fecha incorrecta");
    return QStringLiteral("Fecha incorrecta: el año ha de estar entre %1 y %2").arg(kit::kDateEpoch).arg(kit::kDateEpoch + 99);
}

bool EDITFECHA(QLineEdit* edit)
{
    QString blank = edit->text();
    blank.remove(QLatin1Char('/')).remove(QLatin1Char('-')).remove(QLatin1Char('\\'));
    if (blank.trimmed().isEmpty()) return true;
    QString normal;
    if (!normalizeDateText(edit->text(), normal)) return false;
    if (normal != edit->text()) edit->setText(normal);
    return true;
}

bool fechaObligada(QLineEdit* edit, const QString& vacia)
{
    if (kit::blank(edit)) {
        ERROR(vacia);
        return false;
    }
    if (!EDITFECHA(edit)) {
        ERROR(fechaIncorrecta(edit));
        return false;
    }
    return true;
}

void addDateCheck(kit::TForm* form, QLineEdit* edit, std::initializer_list<QWidget*> skipToward)
{
    form->checks()
        .check(edit,
               [edit](QWidget*) {
                   if (EDITFECHA(edit)) return true;
                   ERROR(fechaIncorrecta(edit));
                   return false;
               })
        .skipToward(skipToward);
}

void ZTSETEDITMENU(QMenu* menu, QLineEdit* edit)
{
    const bool selected = edit->hasSelectedText();
    const bool writable = !edit->isReadOnly();
    auto add = [&](const QString& text, const QString& hint, bool enabled, auto slot) {
        QAction* a = menu->addAction(text, edit, slot);
        a->setStatusTip(hint);
        a->setEnabled(enabled);
    };
    add(QStringLiteral("C&ortar"), QStringLiteral("Cortar los datos seleccionados al portapapeles"), selected && writable,
        &QLineEdit::cut);
    add(QStringLiteral("&Copiar"), QStringLiteral("Copiar los datos seleccionados al portapapeles"), selected,
        &QLineEdit::copy);
    const bool canPaste = writable && QApplication::clipboard() && !QApplication::clipboard()->text().isEmpty();
    add(QStringLiteral("&Pegar"), QStringLiteral("Pegar datos desde el portapapeles"), canPaste, &QLineEdit::paste);
    add(QStringLiteral("&Eliminar"), QStringLiteral("Suprimir los datos seleccionados"), selected && writable,
        &QLineEdit::del);
}

// ---------------------------------------------------------------- TDropCalendar

TDropCalendar::TDropCalendar(QLineEdit* edit) : QFrame(edit, Qt::Popup), oEdit(edit)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The black background shows as a one-pixel frame around the calendar.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    oCalendar = new QCalendarWidget(this);
    oCalendar->setObjectName(QStringLiteral("oCalendar"));
    oCalendar->setAutoFillBackground(true);
    oCalendar->setPalette(QApplication::palette());
    oCalendar->setGridVisible(false);
    const xbase::Date current = kit::textToDate(edit->text());
    if (!current.empty()) oCalendar->setSelectedDate(toQDate(current));
    oCalendar->installEventFilter(this);
    connect(oCalendar, &QCalendarWidget::clicked, this, &TDropCalendar::Ok);
    connect(oCalendar, &QCalendarWidget::activated, this, &TDropCalendar::Ok);
    CalcSize();
}

void TDropCalendar::CalcSize()
{
    const QSize s = oCalendar->minimumSizeHint();
    oCalendar->setGeometry(1, 1, s.width(), s.height());
    resize(s.width() + 2, s.height() + 2);
}

QPoint TDropCalendar::placement(const QRect& edit, const QSize& size, const QRect& area)
{
    QPoint pos(edit.left() - 2, edit.bottom() + 1 - 2);
    if (pos.x() < area.left()) pos.setX(area.left());
    if (pos.x() + size.width() > area.right()) pos.setX(area.right() - size.width());
    if (pos.y() < area.top()) pos.setY(area.top());
    // No room below: above the field instead.
    if (pos.y() + size.height() > area.bottom() + 1) pos.setY(edit.top() - size.height());
    return pos;
}

TDropCalendar* TDropCalendar::New(QLineEdit* edit)
{
    auto* cal = new TDropCalendar(edit);
    const QRect editRect(edit->mapToGlobal(QPoint(0, 0)), edit->size());
    QScreen* screen = edit->screen() ? edit->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);
    cal->move(placement(editRect, cal->size(), area));
    cal->show();
    cal->oCalendar->setFocus();
    return cal;
}

void TDropCalendar::Ok(const QDate& date)
{
    QPointer<QLineEdit> edit = oEdit;
    close();
    if (!edit || edit->isReadOnly() || !date.isValid()) return;
    edit->setText(kit::dateToText(xbase::Date::fromYmd(date.year(), date.month(), date.day())));
    edit->setModified(true);
    emit edit->textEdited(edit->text());
    edit->setFocus(Qt::OtherFocusReason);
    // Move on as Tab would, so that the field's exit check runs.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(edit, &tab);
}

bool TDropCalendar::eventFilter(QObject* o, QEvent* e)
{
    if (o == oCalendar && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_F4) {
            close();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Ok(oCalendar->selectedDate());
            return true;
        }
    }
    return QFrame::eventFilter(o, e);
}
