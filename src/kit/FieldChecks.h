#pragma once
// Checks that run when the focus leaves a field.
//
// A check gets the control that is receiving the focus and returns whether the field
// may be left; a refused check keeps the focus in the field (a button that was being
// clicked is released without clicking). No check runs when the focus goes to one of
// the field's own lookup buttons, nor toward the controls the screen names (its
// Cancelar, the previous field when going back), nor when the window itself loses the
// focus (a message box opening over it).
//
//     checks().check(oFecha, [this](QWidget* next) { return FechaExit(next); })
//             .skipToward(oMadre);            // going back to the mother is not leaving
//     checks().skipTowardAlways(oCancelar);
//
// A check that shows a notice and lets the user go on simply returns true.

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace kit {

using ExitCheck = std::function<bool(QWidget* next)>;

// The lookup buttons of a field (calendar, list, bolus...): moving to one is not leaving it.
void addLookupButton(QWidget* field, QWidget* button);
bool isLookupButton(QWidget* field, const QWidget* control);
std::vector<QWidget*> lookupButtons(QWidget* field);

class FieldChecks : public QObject {
    Q_OBJECT
public:
    explicit FieldChecks(QObject* parent = nullptr);

    class Field {
    public:
        // No check when the focus goes to these controls.
        Field& skipToward(QWidget* control);
        Field& skipToward(std::initializer_list<QWidget*> controls);

    private:
        friend class FieldChecks;
        QPointer<QWidget> widget;
        ExitCheck check;
        std::vector<QPointer<QWidget>> skip;
    };

    // Registers (or replaces) the check of a field.
    Field& check(QWidget* field, ExitCheck check);
    void remove(QWidget* field);
    // No check of any field runs toward this control (the screen's Cancelar).
    void skipTowardAlways(QWidget* control);

    // Whether leaving the field toward `next` would skip its check.
    bool skips(QWidget* field, const QWidget* next) const;
    // Runs a field's check as if the focus were moving to `next`; true when it has none.
    bool run(QWidget* field, QWidget* next);

    // While paused, focus moves made by the screen itself run no check.
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<QWidget*, Field> fields_;
    std::vector<QPointer<QWidget>> always_;
    bool running_ = false;
    bool paused_ = false;
};

// Pauses the checks for a scope.
class PauseChecks {
public:
    explicit PauseChecks(FieldChecks& c) : checks_(c), was_(c.paused()) { c.setPaused(true); }
    ~PauseChecks() { checks_.setPaused(was_); }
    PauseChecks(const PauseChecks&) = delete;
    PauseChecks& operator=(const PauseChecks&) = delete;

private:
    FieldChecks& checks_;
    bool was_;
};

} // namespace kit
