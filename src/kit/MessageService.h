#pragma once
// Every message box, notice, progress window and modal prompt of the program goes
// through one replaceable service. The application runs on QtMessageService; tests
// install a ScriptedMessages that records each box and answers from a script.

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QDialog;
class QWidget;

namespace kit {

// Modal results of the box buttons.
enum BoxResult { IdOk = 1, IdCancel = 2, IdNo = 7 };

struct BoxButton {
    QString caption;   // with '&' before the hot letter
    int result = IdOk; // the modal result the button returns
};

// Which of the three box forms lays the text out.
enum class BoxStyle {
    Plain,  // plain label
    Tagged, // tagged rich text, label sized to the widest line
    Lined,  // tagged rich text, fixed 20-pixel lines
};

struct BoxSpec {
    QString function;             // the calling function's name, e.g. "MSGSINO"
    QStringList lines;            // one entry per line (a single text is one entry)
    QString title;                // empty: the application's title
    QString picture;              // "ZtInterrogacion", "ZtInformacion", "ZtStop", "ZtAlerta"
    std::vector<BoxButton> buttons;
    int defaultButton = 0;        // index into buttons; it also takes the focus
    int cancelButton = -1;        // index, or -1 when the box has no cancel button
    int buttonWidth = 80;
    BoxStyle style = BoxStyle::Plain;
    QWidget* owner = nullptr;

    QString text() const { return lines.join(QLatin1Char('\n')); }
    // The answer a box gives when it is left without a choice: its cancel button, else its last.
    int safeResult() const;
    // The result of the button whose caption (without '&', any case) is `caption`; 0 when none.
    int resultOf(const QString& caption) const;
};

// A modal list of label/value pairs.
struct PairListSpec {
    std::vector<std::pair<QString, QString>> pairs;
    QString title;    // empty: "Aviso"
    QString picture;  // optional
};

// A non-modal notice that stays on screen while work runs.
class Notice {
public:
    virtual ~Notice() = default;
    virtual void Msg(const QString& text) = 0;
    virtual void Close() = 0;
    virtual QWidget* widget() { return nullptr; }
};

enum class ProgressKind { Ring, Bar };

struct ProgressSpec {
    QString function; // "PROCESANDO" or "BARRAPROGRESO"
    ProgressKind kind = ProgressKind::Ring;
    QWidget* parent = nullptr;
    QString title;
    QString text;
    bool show = true;        // ring: shown at once
    int maximum = 0;         // bar: 0 keeps the bar's default
    bool showMessage = true; // bar: with its message line
};

// A progress window: the caller keeps it alive with Msg/Avanza during its loop, polls
// lCancelar after each unit of work and closes it when done. It never closes itself.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void Msg(const QString& text, bool step = false) = 0;
    virtual void Avanza() = 0;
    virtual void SetAncho(int width) = 0;
    virtual bool lCancelar() const = 0;
    virtual void Close() = 0;
    virtual QWidget* widget() { return nullptr; }
};

class MessageService {
public:
    virtual ~MessageService() = default;
    // Shows a modal box and returns the modal result of the pressed button.
    virtual int showBox(const BoxSpec& spec) = 0;
    virtual void showPairs(const PairListSpec& spec) = 0;
    virtual std::unique_ptr<Notice> openNotice(const QString& function, const QString& text,
                                               const QString& title) = 0;
    virtual std::unique_ptr<Progress> openProgress(const ProgressSpec& spec) = 0;
    // Runs a modal dialog of the program (a prompt, a picker); returns its modal result.
    // `name` identifies it to scripts: the dialog's class name without namespace.
    virtual int execDialog(QDialog& dialog, const QString& name) = 0;
};

// The service in use; the Qt one until another is installed.
MessageService& messages();
// Installs a service and returns the one it replaces (nullptr stands for the Qt one).
MessageService* installMessageService(MessageService* service);

// Keeps a service installed for its lifetime.
class MessageServiceGuard {
public:
    explicit MessageServiceGuard(MessageService& service) : previous_(installMessageService(&service)) {}
    ~MessageServiceGuard() { installMessageService(previous_); }
    MessageServiceGuard(const MessageServiceGuard&) = delete;
    MessageServiceGuard& operator=(const MessageServiceGuard&) = delete;

private:
    MessageService* previous_;
};

// Shows a program dialog modally through the service (so tests can answer it).
int execModal(QDialog& dialog);

// Runs a finishing step (a close, a commit, a last save) where no exception may pass: in a
// destructor or a scope guard. A failure is told through the service by the teller installed and
// the program goes on; false when the step failed. Steps whose failure the caller can still
// handle belong in the normal flow, before the destructor.
bool finishTelling(const std::function<void()>& step) noexcept;
// A failure kept by the caller (the first of several closes), told as finishTelling tells one;
// true, with nothing said, when there is none.
bool tellFailure(const std::exception_ptr& failure) noexcept;
// How finishTelling tells a failure. Unset, an error box with the error's text; the program
// installs the one that names its tables.
void setFailureTeller(std::function<void(const std::exception&)> teller);

} // namespace kit
