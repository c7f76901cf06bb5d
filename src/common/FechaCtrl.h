#pragma once
// Date fields: a plain line edit becomes a date field with a drop-down calendar (button
// and F9), a context menu and the validation that accepts dates typed with or without
// separators and rewrites them in the program's format. A field takes a year typed or pasted
// with four digits and shows the whole date in the program's format as soon as it is complete.

#include "kit/Form.h"
#include "xbase/date.h"

#include <QFrame>
#include <QPointer>

#include <functional>

class QAbstractButton;
class QCalendarWidget;
class QLineEdit;
class QMenu;
class QToolButton;

// Makes the edit a date field with its tool-bar button; with an accept button, Enter presses it.
void GETFECHA(QLineEdit* edit, QAbstractButton* accept = nullptr);
// The older set-up: a 20 x 20 button right of the edit.
void LEEFECHA(QLineEdit* edit, QWidget* form = nullptr);
// Whether screens use GETFECHA (true) or LEEFECHA.
bool LLEETOOLBAR();
// Where LLEETOOLBAR reads the flag instead of the program's data (lLeeToolBar); a provider
// that throws counts as false.
void setLeeToolBarSource(std::function<bool()> source);

// Validates and normalises the typed date; true for an empty field or a valid date
// (then written back in the program's format).
bool EDITFECHA(QLineEdit* edit);
// The same on a text: the normalised date text, or false. A four-digit year is taken as typed;
// one the program's format could not show back as itself (1985 as "85", read as 2085) is refused.
bool normalizeDateText(const QString& typed, QString& out);
// What a date field EDITFECHA refused is told: "Fecha incorrecta", with the years the program
// can show when the year is what stands outside them (01/01/1985 in a format of two-digit years).
QString fechaIncorrecta(const QLineEdit* edit);
// A date field that must hold a valid date: false, after telling the user `vacia` for an empty
// field or fechaIncorrecta, when it does not.
bool fechaObligada(QLineEdit* edit, const QString& vacia);

// The exit check every date field uses: fechaIncorrecta and the focus stays.
// Registered on the form's checks, skipped toward `skipToward` and the field's buttons.
void addDateCheck(kit::TForm* form, QLineEdit* edit, std::initializer_list<QWidget*> skipToward = {});

// Cut, copy, paste and delete entries for a line edit's context menu.
void ZTSETEDITMENU(QMenu* menu, QLineEdit* edit);

// The drop-down month calendar under a date field.
class TDropCalendar : public QFrame {
    Q_OBJECT
public:
    // Opens the calendar under the edit; it deletes itself when closed.
    static TDropCalendar* New(QLineEdit* edit);

    void Ok(const QDate& date);
    QCalendarWidget* oCalendar = nullptr;
    QPointer<QLineEdit> oEdit;

    // Where the calendar goes for an edit of that screen rectangle inside that work area.
    static QPoint placement(const QRect& editOnScreen, const QSize& size, const QRect& workArea);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    explicit TDropCalendar(QLineEdit* edit);
    void CalcSize();
};

// The date field's tool-bar button (or the older button), or nullptr.
QAbstractButton* dateFieldButton(QLineEdit* edit);
// The button Enter in the date field presses, or nullptr.
QAbstractButton* dateFieldAccept(QLineEdit* edit);
// Enter in the date field (made by GETFECHA or LEEFECHA) presses `accept`, after the field's exit
// check toward it; nullptr gives Enter back to the move to the next control.
void dateFieldAccepts(QLineEdit* edit, QAbstractButton* accept);
// A window whose fields from its first date on are all dates (what is asked before them, a ram or
// a flock, aside) is accepted from its last date: Enter there presses `accept`, past the field's
// exit check, unless it already presses a button of its own. The earlier dates move on to the
// next as before, and so does the last one where a code or a list to choose follows the dates.
// Called once the window's fields are all made, in the order Tab goes through them.
void lastDateAccepts(QWidget* window, QAbstractButton* accept);
