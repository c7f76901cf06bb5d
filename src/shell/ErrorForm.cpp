/*
 * Catches errors that escape the program and records them. An exception out of an event delivery
 * becomes the error dialog. std::terminate writes Error.log and shows the dialog when it can. A
 * fatal signal writes Error.log with raw system calls and leaves a mark file. The dialog reads
 * Error.log as its details and prepends it to the error history, which the history screen shows,
 * saves, prints, mails or deletes. g_depth counts open error dialogs, so a second error while one
 * is shown only reaches the history.
 */
#include "shell/ErrorForm.h"

#include "common/Cnc.h"
#include "common/Helpers.h"
#include "common/Pickers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/TableMessages.h"
#include "printing/VelmorPrn.h"
#include "common/ZtCdoMail.h"
#include "shell/ZtError.h"
#include "printing/ZtPrn.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "shell/Aspecto.h"
#include "kit/FileBeside.h"
#include "kit/ShownPath.h"
#include "xbase/error.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

#include <atomic>
#include <csignal>
#include <optional>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <algorithm>
#include <memory>
#include <typeinfo>
#include <unistd.h>

namespace shell {

namespace {

// Lines of any ending become CRLF lines, as the history is a Windows text file.
QByteArray crlf(QByteArray text)
{
    // Windows endings are reduced to LF and lone CRs turned into LF first, so the last replace
    // yields exactly one CRLF per line: "a\r\nb\rc\n" becomes "a\r\nb\r\nc\r\n".
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    text.replace("\n", "\r\n");
    return text;
}

// Conversions between the history's single-byte Windows-1252 text and QString.
QString ansi(const QByteArray& bytes) { return fromAnsi(std::string_view(bytes.constData(), size_t(bytes.size()))); }
QByteArray ansi(const QString& text) { return QByteArray::fromStdString(toAnsi(text)); }

// A crash by signal leaves this mark beside Error.log, so the next run records the report in
// the history (a signal handler cannot write the history itself).
QString crashMarkPath() { return kit::localPath(QStringLiteral("Error.pnd")); }

// Holds the previous run's crash report from installErrorHandler until recordPendingCrash writes
// it; empty when no mark was found.
std::optional<QString>& pendingCrash()
{
    static std::optional<QString> report;
    return report;
}

QString demangle(const char* name)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, hence free as the deleter. A nonzero status, such as
    // for an unmangled C name, returns the name as given.
    std::unique_ptr<char, decltype(&std::free)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && d ? QString::fromLatin1(d.get()) : QString::fromLatin1(name);
}

// "module(mangled+0x1f) [0x...]" with the function name made readable.
QString readableFrame(const char* symbol)
{
    QString s = QString::fromLatin1(symbol);
    const int open = s.indexOf(QLatin1Char('('));
    const int plus = s.indexOf(QLatin1Char('+'), open);
    // With no parenthesis, no plus after it, or nothing between them ("module(+0x1f)"), the line
    // is kept as it is.
    if (open < 0 || plus < 0 || plus == open + 1) return s;
    const QByteArray mangled = s.mid(open + 1, plus - open - 1).toLatin1();
    // "app(_Z3foov+0x1f) [0x4]" becomes "app(foo()+0x1f) [0x4]".
    return s.left(open + 1) + demangle(mangled.constData()) + s.mid(plus);
}

// --- fatal signals ---

char g_logPath[4096];
char g_markPath[4096];
int g_depth = 0; // error dialogs open now

void copyPath(char* dst, const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    // Longer paths are cut at 4095 bytes, so the terminating zero always fits the 4096-byte
    // arrays.
    const size_t n = std::min(size_t(p.size()), size_t(4095));
    std::memcpy(dst, p.constData(), n);
    dst[n] = 0;
}

// A failed or short write is ignored, as nothing can be done about it inside the handler.
void writeRaw(int fd, const char* s) { [[maybe_unused]] auto r = ::write(fd, s, std::strlen(s)); }

// Texts in Windows-1252, as the history is; only constants are used inside the handler.
const char* signalText(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (acceso a memoria no v\xe1lido)";
    case SIGABRT: return "SIGABRT (programa abortado)";
    case SIGFPE: return "SIGFPE (error aritm\xe9tico)";
    case SIGILL: return "SIGILL (instrucci\xf3n no v\xe1lida)";
    case SIGBUS: return "SIGBUS (error de bus)";
    default: return "desconocida";
    }
}

// Truncates Error.log, writes the signal name and the raw backtrace, and creates the mark so the
// next run records the report; the mark is made only when the log could be opened.
extern "C" void fatalSignal(int sig)
{
    // Only async-signal-safe calls from here on.
    int fd = ::open(g_logPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        writeRaw(fd, "Error fatal: se\xf1" "al ");
        writeRaw(fd, signalText(sig));
        writeRaw(fd, "\r\nLlamadas:\r\n");
        void* frames[64];
        const int n = backtrace(frames, 64);
        // backtrace_symbols_fd writes straight to the descriptor without allocating, unlike the
        // backtrace_symbols used by callChain.
        backtrace_symbols_fd(frames, n, fd);
        ::close(fd);
        int mark = ::open(g_markPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (mark >= 0) ::close(mark);
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

const int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

void onTerminate()
{
    // Only the first terminate writes a report and may open the dialog; a nested or concurrent one
    // goes straight to abort.
    static std::atomic<bool> busy{false};
    if (!busy.exchange(true)) {
        QString message = QStringLiteral("Terminación inesperada del programa");
        // current_exception is null when terminate is called with no exception in flight, and the
        // message then stays bare.
        if (std::exception_ptr ep = std::current_exception()) {
            try {
                std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                message += QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
            } catch (...) {
                message += QStringLiteral(": excepción desconocida");
            }
        }
        // callChain(1) leaves out onTerminate's own frame as well.
        writeErrorLog(errorReport(message, callChain(1)));
        // The dialog needs the GUI thread and no dialog already open. Otherwise the report goes
        // from Error.log straight into the history, as the dialog would have done.
        if (qApp && QThread::currentThread() == qApp->thread() && g_depth == 0) {
            ++g_depth;
            // A single option: whatever the user does, abort follows.
            TErrorForm form(message, {QStringLiteral("&Salir")}, kit::mainForm());
            kit::execModal(form);
        } else {
            recordErrorInHistory(ansi(FILETOSTR(errorLogPath())));
        }
    }
    // The report is written: the abort must not overwrite it with the signal's.
    ::signal(SIGABRT, SIG_DFL);
    std::abort();
}

} // namespace

QString errorLogPath() { return kit::localPath(QStringLiteral("Error.log")); }

QString versionSinUltimoPunto()
{
    const QString v = QCoreApplication::applicationVersion();
    const int dot = v.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? v : v.left(dot);
}

QString versionLabelText() { return QStringLiteral("Versión ") + versionSinUltimoPunto(); }

QStringList callChain(int skip)
{
    void* frames[64];
    const int n = backtrace(frames, 64);
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, n), &std::free);
    QStringList out;
    // A failed symbol lookup gives an empty chain rather than an error.
    if (!symbols) return out;
    // Frame 0 is callChain itself, so the loop starts at 1 + skip; skip 1 also drops the caller.
    for (int i = 1 + skip; i < n; ++i) out << readableFrame(symbols.get()[i]);
    return out;
}

QString errorReport(const QString& message, const QStringList& chain)
{
    QStringList lines;
    lines << QStringLiteral("Error: ") + message;
    // The date comes through DTOC2 and the time as HH:mm:ss. Every line, the last included, ends
    // in CRLF.
    lines << QStringLiteral("Fecha: ") + DTOC2(kit::today()) + QLatin1Char(' ') +
                 QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    if (!chain.isEmpty()) {
        lines << QStringLiteral("Llamadas:");
        for (const QString& f : chain) lines << QStringLiteral("  ") + f;
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

bool writeErrorLog(const QString& report)
{
    // Stored as Windows-1252 bytes with CRLF line ends, whatever line ends the report had.
    return kit::writeWhole(errorLogPath(), crlf(ansi(report)));
}

QByteArray readErrorHistory() { return FILETOSTR(errorHistoryPath()); }

QString errorHistoryText()
{
    QByteArray bytes = readErrorHistory();
    // The kEof bytes kept in the history are removed so they do not show in the text.
    bytes.replace(kEof, QByteArray());
    return ansi(bytes);
}

bool recordErrorInHistory(const QString& report)
{
    const QString header = QStringLiteral("Velmor ") + versionSinUltimoPunto() + QStringLiteral("   Ganadero: ") +
                           kit::AppData().cSigla() + QString(10, QLatin1Char(' '));
    QByteArray entry = ansi(header) + kCrLf + kCrLf;
    QByteArray log = crlf(ansi(report));
    // A report not ending in a line break gets CRLF, so the two CRLFs of the separator make
    // exactly two empty lines before the older entries.
    if (!log.isEmpty() && !log.endsWith('\n')) log += kCrLf;
    entry += log;
    // Only HistoryWrite::Ok counts as success.
    return prependErrorHistory(entry, kCrLf + kCrLf) == HistoryWrite::Ok;
}

QStringList errorOptions() { return {QStringLiteral("&Continuar"), QStringLiteral("&Salir")}; }

int reportRunTimeError(const QString& message, const QStringList& chain)
{
    writeErrorLog(errorReport(message, chain));
    // A dialog is already on screen: this error goes from Error.log into the history and is
    // answered as option 1, "&Continuar".
    if (g_depth > 0) {
        // An error while an error is being shown: kept, not shown again.
        recordErrorInHistory(ansi(FILETOSTR(errorLogPath())));
        return 1;
    }
    ++g_depth;
    const QStringList options = errorOptions();
    int chosen = 0;
    {
        TErrorForm form(message, options, kit::ZTGETACTIVEFORM());
        chosen = kit::execModal(form);
    }
    --g_depth;
    // chosen is the 1-based index the button passed to done; any value outside 1 to options.size()
    // matches no option, and the program goes on.
    if (chosen >= 1 && chosen <= options.size() && options[chosen - 1] == QLatin1String("&Salir"))
        QCoreApplication::exit(1);
    return chosen;
}

namespace {

// What a drive or a file refuses (a full drive, a damaged, missing or held file) is no fault of
// the program: the user reads which file and what is wrong with it, not a run-time error with
// its call chain. The engine's other errors (a record written unlocked, a value too wide) are
// faults, for the error window and its log.
bool isFileError(const std::exception& e)
{
    return dynamic_cast<const xbase::FileRefused*>(&e) || dynamic_cast<const xbase::CorruptFile*>(&e) ||
           dynamic_cast<const xbase::FileMissing*>(&e) || dynamic_cast<const xbase::FileInUse*>(&e);
}

} // namespace

bool deliverGuarded(QObject* receiver, QEvent* event, const std::function<bool()>& deliver)
{
    QString message;
    try {
        // With nothing thrown, deliver's result is returned as it is.
        return deliver();
    } catch (const std::exception& e) {
        if (isFileError(e)) {
            common::sayTableError(e);
            // File errors are told through common::sayTableError, and the event counts as not
            // handled; they get no log, dialog or history entry.
            return false;
        }
        message = QString::fromLocal8Bit(e.what());
        // An empty what() falls back to the demangled name of the exception's dynamic type.
        if (message.isEmpty()) message = demangle(typeid(e).name());
    } catch (...) {
        message = QStringLiteral("Excepción desconocida");
    }
    QStringList chain;
    if (receiver) {
        // The chain's first line names the receiver's class, its object name when set and the
        // event type number, e.g. "Objeto: QPushButton "oBtn1", evento 2".
        QString where = QStringLiteral("Objeto: ") + QString::fromLatin1(receiver->metaObject()->className());
        if (!receiver->objectName().isEmpty()) where += QStringLiteral(" \"") + receiver->objectName() + QLatin1Char('"');
        if (event) where += QStringLiteral(", evento ") + QString::number(int(event->type()));
        chain << where;
    }
    // Taken after the catch, when the stack has unwound, the chain starts at deliverGuarded's
    // callers, not at the throw site.
    chain += callChain(1);
    reportRunTimeError(message, chain);
    return false;
}

void recordPendingCrash()
{
    std::optional<QString>& pending = pendingCrash();
    if (!pending) return;
    // The mark is removed only once the history took the report, so a failed write leaves it for
    // the next run. The pending report is dropped either way.
    if (recordErrorInHistory(*pending)) QFile::remove(crashMarkPath());
    pending.reset();
}

void installErrorHandler(QApplication&)
{
    // A crash of the previous run left its report for the history. Its header needs the
    // version and the farm code, known only once the main window has read the farm identity:
    // the report waits for recordPendingCrash, safe from the Error.log of a new error.
    if (QFile::exists(crashMarkPath())) pendingCrash() = ansi(FILETOSTR(errorLogPath()));
    copyPath(g_logPath, errorLogPath());
    copyPath(g_markPath, crashMarkPath());
    // The first backtrace loads the unwinder, which a signal handler must not have to do.
    void* warm[4];
    backtrace(warm, 4);
    // A stack overflow leaves no stack for the handler: it runs on its own.
    static std::vector<char> altStack(size_t(SIGSTKSZ) * 4);
    // The vector is static, so the alternate stack stays valid after this function returns.
    stack_t ss{};
    ss.ss_sp = altStack.data();
    ss.ss_size = altStack.size();
    sigaltstack(&ss, nullptr);
    struct sigaction sa{};
    sa.sa_handler = fatalSignal;
    sigemptyset(&sa.sa_mask);
    // SA_ONSTACK runs fatalSignal on that stack. SA_RESETHAND restores the default action on
    // entry, so a fault inside the handler ends the process instead of looping.
    sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (int sig : kFatalSignals) sigaction(sig, &sa, nullptr);
    // Uncaught exceptions and explicit terminate calls go to onTerminate.
    std::set_terminate(onTerminate);
}

TVelmorApplication::TVelmorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TVelmorApplication::notify(QObject* receiver, QEvent* event)
{
    // Every event of the application runs inside deliverGuarded's try, which calls the base
    // notify.
    return deliverGuarded(receiver, event, [&] { return QApplication::notify(receiver, event); });
}

} // namespace shell

// --- TErrorForm ---

namespace {
// Window heights without and with the details. The button row ends at y 100, within 107, and the
// 150-pixel details at y 110 end at 260, within 265.
constexpr int kClientHeight = 107;
constexpr int kDetailsHeight = 265;
const QString kDetalles = QStringLiteral("Detalles");
} // namespace

TErrorForm::TErrorForm(const QString& message, const QStringList& options, QWidget* parent)
    : TForm(parent), cMessage(message), aOptions(options)
{
    CreateForm();
}

void TErrorForm::CreateForm()
{
    setObjectName(QStringLiteral("TErrorForm"));
    setWindowTitle(QStringLiteral("Error"));
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxCritical));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setFont(QApplication::font());
    resize(600, kClientHeight);

    oMemo = new QPlainTextEdit(this);
    oMemo->setObjectName(QStringLiteral("oMemo"));
    oMemo->setReadOnly(true);
    oMemo->setGeometry(6, 8, 582, 60);
    oMemo->setPlainText(cMessage);

    // Buttons are numbered from 1 and placed 80 pixels apart. Each closes the dialog with done(n),
    // so choosing the second option makes exec return 2.
    for (int n = 1; n <= aOptions.size(); ++n) {
        auto* b = new QPushButton(aOptions[n - 1], this);
        b->setObjectName(QStringLiteral("oBtn%1").arg(n));
        b->setGeometry((n - 1) * 80 + 5, 75, 75, 25);
        connect(b, &QPushButton::clicked, this, [this, n] { done(n); });
        aButtons.push_back(b);
    }
    // The first option is the default button, taken by Enter.
    if (!aButtons.empty()) {
        aButtons.front()->setDefault(true);
        aButtons.front()->setFocus();
    }

    oBtnDetails = new QPushButton(kDetalles + QStringLiteral(" >>>"), this);
    oBtnDetails->setObjectName(QStringLiteral("oBtnDetails"));
    {
        // Wide enough for both of its captions with the fonts in use, its right edge kept.
        const QFontMetrics fm(oBtnDetails->font());
        // For a 90-pixel caption, a button margin of 6 and a frame of 2, the width is 90 + 2 × (6
        // + 2) = 106, and the button starts at x 481.
        const int text = std::max(fm.horizontalAdvance(kDetalles + QStringLiteral(" >>>")),
                                  fm.horizontalAdvance(QStringLiteral("<<< ") + kDetalles));
        const int w = std::max(75, text + 2 * (style()->pixelMetric(QStyle::PM_ButtonMargin) +
                                               style()->pixelMetric(QStyle::PM_DefaultFrameWidth)));
        oBtnDetails->setGeometry(587 - w, 75, w, 25);
    }
    // Not auto-default, so Enter keeps pressing the first option instead of this button.
    oBtnDetails->setAutoDefault(false);
    connect(oBtnDetails, &QPushButton::clicked, this, &TErrorForm::Details);

    // Error.log is read while the dialog is built, so callers must write this error's report
    // before creating it.
    const QByteArray log = FILETOSTR(shell::errorLogPath());
    detailsText_ = fromAnsi(std::string_view(log.constData(), size_t(log.size())));
    oDetailsMemo = new QPlainTextEdit(this);
    oDetailsMemo->setObjectName(QStringLiteral("oDetailsMemo"));
    oDetailsMemo->setReadOnly(true);
    oDetailsMemo->setFont(QFont(QStringLiteral("Courier New")));
    oDetailsMemo->setGeometry(6, 110, 582, 150);
    oDetailsMemo->setPlainText(detailsText_);
    oDetailsMemo->hide();

    // Building the dialog prepends the log's report to the history; its callers do not record it
    // themselves.
    shell::recordErrorInHistory(detailsText_);
}

bool TErrorForm::detailsShown() const { return !oDetailsMemo->isHidden(); }

void TErrorForm::Details()
{
    if (!detailsShown()) {
        oDetailsMemo->show();
        // Qt lays windows out in device-independent pixels: the display scale is already applied.
        resize(width(), kDetailsHeight);
        oBtnDetails->setText(QStringLiteral("<<< ") + kDetalles);
        QGuiApplication::clipboard()->setText(detailsText_);
    } else {
        oDetailsMemo->hide();
        resize(width(), kClientHeight);
        oBtnDetails->setText(kDetalles + QStringLiteral(" >>>"));
    }
}

// Maximising first opens the details and disables their button, so they cannot be hidden while
// maximised; restoring enables it again with the details still shown.
void TErrorForm::WMNCLButtonDblClk()
{
    if (!isMaximized()) {
        if (!detailsShown()) Details();
        oBtnDetails->setEnabled(false);
        showMaximized();
    } else {
        showNormal();
        oBtnDetails->setEnabled(true);
    }
    // The details are refitted after the state change, as the window size differs.
    placeDetails();
}

void TErrorForm::placeDetails()
{
    // Maximised, the details fill the window below y 110, with 6 pixels on the left and at the
    // bottom and 13 on the right, never negative. Otherwise they go back to 582 by 150.
    if (isMaximized() || windowState() & Qt::WindowMaximized)
        oDetailsMemo->setGeometry(6, 110, std::max(0, width() - 6 - 13), std::max(0, height() - 110 - 6));
    else
        oDetailsMemo->setGeometry(6, 110, 582, 150);
}

bool TErrorForm::event(QEvent* e)
{
    // A double click on the caption is handled here and not passed on to TForm.
    if (e->type() == QEvent::NonClientAreaMouseButtonDblClick) {
        WMNCLButtonDblClk();
        return true;
    }
    return TForm::event(e);
}

void TErrorForm::resizeEvent(QResizeEvent* e)
{
    TForm::resizeEvent(e);
    // The details memo is null until CreateForm has built it, hence the test.
    if (oDetailsMemo) placeDetails();
}

// --- TFrmVerErroresHst ---

TFrmVerErroresHst::TFrmVerErroresHst(QWidget* parent) : TForm(parent) { CreateForm(); }

void TFrmVerErroresHst::CreateForm()
{
    setObjectName(QStringLiteral("TFrmVerErroresHst"));
    setWindowTitle(QStringLiteral("Consulta errores del programa"));
    setProperty("helpTopic", QStringLiteral("Estado del sistema"));
    resize(684, 361);

    QVBoxLayout* layout = shell::menuLayout(this, oMenu);
    oToolBar = shell::newToolBar(this);
    layout->addWidget(oToolBar);
    oMemo = new QPlainTextEdit(this);
    oMemo->setObjectName(QStringLiteral("oMemo"));
    oMemo->setReadOnly(true);
    oMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(oMemo);

    struct Command {
        const char* name;
        QString caption;
        QString hint;
        QStyle::StandardPixmap picture;
        void (TFrmVerErroresHst::*slot)();
    };
    const Command commands[] = {
        {"oMnuBorrar", QStringLiteral("&Borrar"), QStringLiteral("Borra el fichero de errores del programa"),
         QStyle::SP_TrashIcon, &TFrmVerErroresHst::BorrarClick},
        {"oMnuGrabar", QStringLiteral("&Grabar"), QStringLiteral("Graba el fichero de errores del programa"),
         QStyle::SP_DialogSaveButton, &TFrmVerErroresHst::GrabarClick},
        {"oMnuImprimir", QStringLiteral("&Imprimir"), QStringLiteral("Imprime el fichero de errores del programa"),
         QStyle::SP_FileDialogDetailedView, &TFrmVerErroresHst::ImprimirClick},
        {"oMnuEnviar", QStringLiteral("&Enviar"),
         QStringLiteral("Envia el fichero de errores del programa por correo electrónico"), QStyle::SP_ArrowForward,
         &TFrmVerErroresHst::EnviarClick},
    };
    // Each command becomes one action shared by the menu and the tool bar, so both call the same
    // slot.
    for (const Command& c : commands) {
        auto* a = new QAction(style()->standardIcon(c.picture), c.caption, this);
        a->setObjectName(QLatin1String(c.name));
        a->setStatusTip(c.hint);
        a->setToolTip(c.hint);
        connect(a, &QAction::triggered, this, c.slot);
        oMenu->addAction(a);
        oToolBar->addAction(a);
    }
    // Salir comes last, after a separator on the tool bar.
    auto* salir = new QAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("&Salir"), this);
    salir->setObjectName(QStringLiteral("oMnuSalir"));
    salir->setStatusTip(QStringLiteral("Abandona este proceso"));
    salir->setToolTip(QStringLiteral("Abandona este proceso"));
    connect(salir, &QAction::triggered, this, [this] { close(); });
    oMenu->addAction(salir);
    oToolBar->addSeparator();
    oToolBar->addAction(salir);
}

void TFrmVerErroresHst::FormInitialize()
{
    // The dialog has already put the log's text in the history: the log only marks that the
    // closing line is owed, once. Left in place, every opening would add another.
    if (QFile::exists(shell::errorLogPath()) && TOERRORESHST(QString(), shell::versionLabelText()))
        QFile::remove(shell::errorLogPath());
    // The history is read only after that call, so whatever it added is shown.
    oMemo->setPlainText(shell::errorHistoryText());
}

void TFrmVerErroresHst::BorrarClick()
{
    // The history file is removed only after confirmation; the screen then closes, as there is
    // nothing left to show.
    if (!MSGBORRAR(QStringLiteral("¿Borrar el fichero de errores?"), QStringLiteral("Velmor"))) return;
    oMemo->clear();
    QFile::remove(shell::errorHistoryPath());
    close();
}

void TFrmVerErroresHst::GrabarClick()
{
    QFileDialog dlg(this, QStringLiteral("Grabar"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The drive or folder as the user wrote it, with nothing put between it and the name.
    dlg.selectFile(LOADCNFPRG(QStringLiteral("Unidad")) + QStringLiteral("Errores.Hst"));
    if (kit::execModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    const QString target = savedFileName(dlg, QStringLiteral("Hst"));
    const QString source = shell::errorHistoryPath();
    // Choosing the history file itself as the target does nothing.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(source).absoluteFilePath()) return;
    // A file already there is replaced only by a whole copy.
    QFile in(source);
    // A failure to open the history or to write the target gives one error naming the target.
    const bool ok = in.open(QIODevice::ReadOnly) && kit::writeWhole(target, in.readAll());
    if (!ok) ERROR(QStringLiteral("No se ha podido grabar el fichero ") + QDir::toNativeSeparators(target));
}

void TFrmVerErroresHst::ImprimirClick()
{
    QString text = oMemo->toPlainText();
    QStringList lines;
    if (!text.isEmpty()) {
        // The trailing newline is dropped so splitting adds no empty last line: "a\nb\n" gives two
        // lines.
        if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
        lines = text.split(QLatin1Char('\n'));
    }
    TZtPrn prn;
    SETPRNDEF(prn);
    prn.nMargen = 10;
    ZtPrnSection section;
    section.Run([&] {
        prn.AbrePrint(QStringLiteral("Fichero de errores del programa: Velmor"));
        for (const QString& l : lines) prn.PrintLinea(l);
        // With no lines, the job is cancelled with this notice.
        if (lines.isEmpty()) prn.CancelPrint(QStringLiteral("No existe fichero de errores"));
        prn.ClosePrint();
    });
}

void TFrmVerErroresHst::EnviarClick()
{
    NoticeRef aviso = AVISO(QStringLiteral("Enviando errores por correo electrónico"));
    const bool ok = EnviarErrores();
    // The notice is removed before any error message is shown.
    ARESTORE(aviso);
    // MailIgnorarErr set to "1" silences failures both here and in EnviarErrores.
    if (!ok && LOADCNFPRG(QStringLiteral("MailIgnorarErr")) != QLatin1String("1"))
        ERROR(QStringLiteral("Se ha producido un error enviando los errores por correo electrónico"));
}

bool TFrmVerErroresHst::EnviarErrores()
{
    const QString cnc = kit::AppData().cCnc();
    const QString cncPath = kit::localPath(cnc);
    // Without the internet configuration file nothing is tried. This error shows whatever
    // MailIgnorarErr says, and EnviarClick adds its general error unless MailIgnorarErr is "1".
    if (!QFile::exists(cncPath)) {
        ERROR(QStringLiteral("Falta el fichero de configuración de internet ") + kit::shownPath(cnc));
        return false;
    }
    TZtCdoMail mail;
    // The SMTP settings come from the same file; a failure here returns false with no message of
    // its own.
    if (!mail.SetSmtpFromCnc(cncPath)) return false;
    const QVariantList entries = CNCLEE(cncPath);
    const QString sigla = kit::AppData().cSigla();
    // The recipient is the configuration entry at kCncNoticeRecipient, trimmed. The history goes
    // as the only attachment, by its absolute path.
    mail.aTo = QStringList{entries.value(kCncNoticeRecipient).toString().trimmed()};
    mail.aFiles = QStringList{QFileInfo(shell::errorHistoryPath()).absoluteFilePath()};
    mail.cSubject = QStringLiteral("Velmor: Envío de errores ganadero ") + sigla;
    mail.cBody = QStringLiteral("Velmor: envio de errores ganadero ") + sigla + QStringLiteral(" con fecha ") +
                 DTOC2(kit::today()) + QStringLiteral("  ") + QTime::currentTime().toString(QStringLiteral("HH:mm")) +
                 QStringLiteral("\r\n\r\n");
    if (mail.SendMail()) return true;
    // The mail's own error text shows only when failures are not ignored; EnviarClick then adds
    // its general message as well.
    if (LOADCNFPRG(QStringLiteral("MailIgnorarErr")) != QLatin1String("1")) MSGSTOP(mail.cError);
    return false;
}

void VERERRORESHST(QWidget* owner)
{
    // The screen opens only when a history file exists.
    if (!QFile::exists(shell::errorHistoryPath())) {
        ERROR(QStringLiteral("No existe fichero de errores del programa"));
        return;
    }
    // Without an owner, the main window is the parent.
    TFrmVerErroresHst form(owner ? owner : kit::mainForm());
    kit::execModal(form);
}
