#pragma once
// Run-time errors: the dialog that reports one, the history of past errors in Errores.Hst and
// the screen that shows it, and the handlers that catch an error wherever it escapes (an
// exception out of an event handler, std::terminate, a fatal signal).
//
// The program's main() creates a TVelmorApplication (or calls shell::deliverGuarded from its own
// notify override) and calls shell::installErrorHandler once the application exists.

#include "shell/ZtError.h"
#include "kit/Form.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QEvent;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace shell {

// Error.log of the working folder, found whatever the case of its name (Errores.Hst: ZtError.h).
QString errorLogPath();
using ::errorHistoryPath;

// The program version up to, not including, its last dot ("6.3.1.5" gives "6.3.1").
QString versionSinUltimoPunto();
// The text of the main window's version label: "Versión " + that version.
QString versionLabelText();

// The report of one error: its message, then the call chain, one frame a line.
QString errorReport(const QString& message, const QStringList& callChain);
// The calling thread's call chain, innermost first (the caller's own frame left out).
QStringList callChain(int skip = 0);
// Writes Error.log; false when it cannot be written.
bool writeErrorLog(const QString& report);

// The history file as bytes and as text (Windows-1252); empty when missing or unreadable.
QByteArray readErrorHistory();
QString errorHistoryText();

// Puts a new entry at the top of the history: header line, an empty line, the report, and,
// before the older entries, two empty lines. Every byte 26 of the older entries goes and the
// file ends with one. False when the history cannot be written (it then keeps its contents).
bool recordErrorInHistory(const QString& report);

// Shows an escaped error: writes Error.log, shows TErrorForm with the options (the dialog
// records the error in the history) and returns the 1-based option chosen. The option
// "&Salir" ends the program's event loop.
int reportRunTimeError(const QString& message, const QStringList& callChain = {});

// Runs one event delivery and turns any exception that escapes it into the error dialog; a
// table's file refused by the drive or found damaged, missing or in use is told as the other
// table errors are, by its file.
bool deliverGuarded(QObject* receiver, QEvent* event, const std::function<bool()>& deliver);

// Installs the std::terminate handler and the handlers of SIGSEGV, SIGABRT, SIGFPE, SIGILL and
// SIGBUS (which write Error.log with async-signal-safe calls, then let the signal kill the
// process), and keeps the report of a crash of the previous run for recordPendingCrash.
void installErrorHandler(QApplication& app);
// Records that report in the history, once the version and the farm code are known.
void recordPendingCrash();

// The options offered for an error escaping an event handler.
QStringList errorOptions();

// The program's application: every event is delivered through deliverGuarded.
class TVelmorApplication : public QApplication {
public:
    TVelmorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace shell

// The error dialog: the message, one button per option, and the details (the text of Error.log).
class TErrorForm : public kit::TForm {
    Q_OBJECT
public:
    TErrorForm(const QString& message, const QStringList& options, QWidget* parent = nullptr);

    QString cMessage;
    QStringList aOptions;

    QPlainTextEdit* oMemo = nullptr;
    QPlainTextEdit* oDetailsMemo = nullptr;
    QPushButton* oBtnDetails = nullptr;
    std::vector<QPushButton*> aButtons;

    // Shows or hides the details; showing them copies the whole report to the clipboard.
    void Details();
    // A double click on the caption: maximised with the details, or back.
    void WMNCLButtonDblClk();
    bool detailsShown() const;

protected:
    void CreateForm();
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeDetails();
    QString detailsText_;
};

// "Consulta errores del programa": the history with its commands.
class TFrmVerErroresHst : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVerErroresHst(QWidget* parent = nullptr);

    QPlainTextEdit* oMemo = nullptr;
    QMenuBar* oMenu = nullptr;
    QToolBar* oToolBar = nullptr;

    void BorrarClick();
    void GrabarClick();
    void ImprimirClick();
    void EnviarClick();
    // E-mails the history; false on failure (reported unless MailIgnorarErr is "1").
    bool EnviarErrores();

protected:
    void CreateForm();
    void FormInitialize() override;
};

// "Estado del sistema": the history, or "No existe fichero de errores del programa".
void VERERRORESHST(QWidget* owner = nullptr);
