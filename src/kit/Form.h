#pragma once
// The base of every window of the program: screens, dialogs and message boxes.
//
// A form is a top-level QDialog so that the same class serves as a non-modal screen
// (show) and as a modal dialog (exec, modal result). Open forms are kept in a registry
// in the order they were opened; the one-screen-per-class rule and "close everything"
// work on it.

#include "xbase/date.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

namespace kit {

class FieldChecks;

class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // The form that opened this one: the first form up the parent chain.
    TForm* parentForm() const;

    // Free-use slot that pickers and dialogs hand their result back through.
    QVariant Cargo;

    // Set while the form stands in for its parent (see SETFORMEDIT).
    bool editMode() const { return editMode_; }
    void setEditMode(bool on) { editMode_ = on; }

    // Forms that must not stop a "close all" (a tool window that cannot refuse): they
    // are ended even when their close handler would refuse.
    bool endOnCloseAll() const { return endOnCloseAll_; }
    void setEndOnCloseAll(bool on) { endOnCloseAll_ = on; }

    // Notices and progress windows: on screen only while work runs, so they never own a box.
    bool isPassing() const { return passing_; }
    void setPassing(bool on) { passing_ = on; }

    // The field-exit checks of the form's fields (made on first use).
    FieldChecks& checks();

    // Ends the form with a modal result (it leaves the open forms).
    void done(int r) override;

    // Closes the form; false when its close handler refused.
    bool Close() { return close(); }

    // The class name without namespace, as the launchers look forms up by it.
    QString formClassName() const;
    // True when the form is of that class or derives from it.
    bool isFormOf(const QString& className) const;

    // Run once, just before the form is first shown, after FormInitialize: the
    // application installs its common look here so that every form gets it.
    using InitHook = std::function<void(TForm&)>;
    static void addInitializeHook(InitHook hook);
    static void clearInitializeHooks();
    // FormInitialize and the hooks, once; a form that runs without being shown calls it itself.
    void initializeOnce();

    // Open forms, oldest first.
    static std::vector<TForm*> openForms();
    // The key of a key press on `field` typed without Ctrl or Alt, else 0: what a choice list
    // of the form may take as its answer (an event filter's arguments).
    static int plainKey(const QObject* field, const QObject* watched, const QEvent* event);
    // A choice list answered by a key: on item `index`, then on to the next field. False, and
    // nothing done, for an index below 0 (a key the list does not take).
    bool chooseAndMoveOn(QComboBox* list, int index);

protected:
    // Called once before the first show; derived forms lay out what depends on data here.
    virtual void FormInitialize() {}

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // F1 opens the help at the form's "helpTopic" property.
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool initialized_ = false;
    bool editMode_ = false;
    bool endOnCloseAll_ = false;
    bool passing_ = false;
    FieldChecks* checks_ = nullptr;
};

// Whether nothing but blanks is typed in the field.
bool blank(const QLineEdit* field);
// The field's text as a date (the empty date when it holds none).
xbase::Date dateOf(const QLineEdit* field);

// The program's main window (or nothing before it exists).
void setMainForm(QWidget* w);
QWidget* mainForm();

// The owner of boxes and prompts: the active form, else the newest form on screen, else the main form.
QWidget* ZTGETACTIVEFORM();
// Brings the owner of a box that has just closed back on top and active.
void raiseOwner(QWidget* owner);

} // namespace kit
