/*
 * Collects problem lines either in a module-wide list (ADDERR, TESTERROR) or in an XZtError
 * object. Both paths end in askAbout, which loops over show, print and, when offered, save, until
 * the user leaves. Logs are written by writeErrorLines, converted with toAnsi and ended by CR LF.
 * TOERRORESHST reads a log back, adds a closing line and puts it at the top of Errores.Hst through
 * prependErrorHistory, erasing the log only on success.
 */
#include "shell/ZtError.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrn.h"
#include "printing/ZtPrnUi.h"
#include "kit/MessageService.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/FileBeside.h"
#include "kit/ShownPath.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <optional>

namespace {

// The list is disengaged until the first ADDERR, so GETARRERROR and TESTERROR can tell "never
// started" from "started and empty".
std::optional<QStringList>& moduleList()
{
    static std::optional<QStringList> list;
    return list;
}

// The chosen button is identified by comparing its caption with these strings, so the buttons must
// be built from the same constants.
const QString kMostrar = QStringLiteral("&Mostrar");
const QString kImprimir = QStringLiteral("&Imprimir");
const QString kSalir = QStringLiteral("&Salir");

void printLines(const QStringList& lines, const QString& title, const QStringList& header, bool preview)
{
    // SETPRNDEF sets the defaults; preview and margin are then set over them.
    TZtPrn prn;
    SETPRNDEF(prn);
    prn.lPreview = preview;
    prn.nMargen = 10;
    ZtPrnSection section;
    section.Run([&] {
        prn.AbrePrint(title, header);
        for (const QString& l : lines) prn.PrintLinea(l);
        prn.ClosePrint();
    });
}

void saveLines(const QStringList& lines)
{
    QFileDialog dlg(kit::ZTGETACTIVEFORM(), QStringLiteral("Grabar fichero de errores"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters({QStringLiteral("Fichero de texto, TXT (*.txt)"), QStringLiteral("Todos los ficheros (*.*)")});
    // A cancelled dialog, or one with no file chosen, writes nothing.
    if (kit::execModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    writeErrorLines(savedFileName(dlg), lines);
}

enum class Ending { AskAgainAfterPrint, EndAfterPrint };

// The question shared by both collectors; `fileCaption` empty when no file button is offered.
void askAbout(const QStringList& lines, const QString& question, const QString& title, const QStringList& header,
              const QString& fileCaption, Ending ending)
{
    QStringList captions{kMostrar, kImprimir};
    if (!fileCaption.isEmpty()) captions << fileCaption;
    captions << kSalir;
    for (;;) {
        // The answer is a 1-based button number; with the four captions, 2 is "&Imprimir", and any
        // number outside 1..4 is taken as "&Salir".
        const int chosen = MSGDEFNUM(question, QString(), captions);
        const QString caption = chosen >= 1 && chosen <= captions.size() ? captions[chosen - 1] : kSalir;
        if (caption == kMostrar) {
            // The list is read before the question comes back.
            PreviewWait espera;
            printLines(lines, title, header, true);
        } else if (caption == kImprimir) {
            printLines(lines, title, header, false);
            if (ending == Ending::EndAfterPrint) return;
        } else if (caption == fileCaption) {
            saveLines(lines);
        } else {
            return;
        }
    }
}

} // namespace

void ADDERR(const QString& text)
{
    // The first line engages the list.
    if (!moduleList()) moduleList().emplace();
    *moduleList() << text;
}

// Engages a new, empty list, dropping any earlier lines.
void ADDERR() { moduleList().emplace(); }

QStringList GETARRERROR() { return moduleList().value_or(QStringList()); }

void TESTERROR(const QString& question, const QString& title, const QStringList& header, const QString& logFile)
{
    // A list never started, or started but given no line, shows nothing and writes no log.
    if (!moduleList() || moduleList()->isEmpty()) return;
    const QStringList lines = *moduleList();
    if (!logFile.isEmpty()) writeErrorLines(logFile, lines);
    // The file button is offered on a server print environment or when ShowPrnExcel is "1".
    const bool withFile = prnEntornoActual().lServer || LOADCNFPRG(QStringLiteral("ShowPrnExcel")) == QLatin1String("1");
    askAbout(lines, question, title, header, withFile ? QStringLiteral("&A Fichero") : QString(),
             Ending::AskAgainAfterPrint);
    // The list stays engaged but empty, so a later call finds nothing to show.
    moduleList()->clear();
}

void XZtError::TestError(const QString& question, const QString& title, const QStringList& header,
                         const QString& logFile)
{
    if (aErr.isEmpty()) return;
    if (!logFile.isEmpty()) writeErrorLines(logFile, aErr);
    askAbout(aErr, question, title, header, lFile ? QStringLiteral("&Fichero") : QString(), Ending::EndAfterPrint);
    aErr.clear();
}

QByteArray FILETOSTR(const QString& file)
{
    QFile f(file);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool writeErrorLines(const QString& file, const QStringList& lines)
{
    QByteArray bytes;
    // Lines "a" and "b" give the bytes "a\r\nb\r\n".
    for (const QString& l : lines) bytes += QByteArray::fromStdString(toAnsi(l)) + kCrLf;
    // A log cut short would later be read back as the whole list: the previous one stays.
    if (!kit::writeWhole(file, bytes)) {
        ERROR(QStringLiteral("No se puede crear el fichero ") + kit::shownPath(file));
        return false;
    }
    return true;
}

QString errorHistoryPath() { return kit::localPath(QStringLiteral("Errores.Hst")); }

HistoryWrite prependErrorHistory(const QByteArray& entry, const QByteArray& separator)
{
    const QString path = errorHistoryPath();
    // Whether the file existed decides which failure is reported.
    const bool existed = QFile::exists(path);
    QByteArray older;
    if (existed) {
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly)) return HistoryWrite::OpenFailed;
        older = old.readAll();
        // Every end byte of the older entries is dropped, so only the one added below closes the
        // file.
        older.replace(QByteArray(1, kEof), QByteArray());
    }
    QByteArray text = entry;
    // The separator goes only between entries: a first entry "E\r\n" is written as "E\r\n"
    // followed by the byte 26.
    if (!older.isEmpty()) text += separator + older;
    text += kEof;
    // A failed write of an existing history counts as OpenFailed, of a new one as CreateFailed.
    if (!kit::writeWhole(path, text)) return existed ? HistoryWrite::OpenFailed : HistoryWrite::CreateFailed;
    return HistoryWrite::Ok;
}

bool TOERRORESHST(const QString& logFile, const QString& tag)
{
    QByteArray entry;
    if (!logFile.isEmpty()) {
        entry = FILETOSTR(logFile);
        entry.replace(QByteArray(1, kEof), kCrLf);
        // The log is ended by a line end, so the closing line starts on a line of its own.
        if (!entry.isEmpty() && !entry.endsWith('\n')) entry += kCrLf;
    }
    QString closing = kit::applicationTitle() + QLatin1Char(' ');
    if (!tag.isEmpty()) closing += tag + QLatin1Char(' ');
    // Pads with "=" up to 60 characters without cutting a longer text: title "Prog" and no tag
    // give "Prog " followed by 55 "=".
    closing = closing.leftJustified(60, QLatin1Char('='));
    // The date and time shown are those of the executable file, not of the moment of writing.
    const QDateTime exe = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    const QDate d = exe.date();
    closing += QLatin1Char(' ') + DTOC2(xbase::Date::fromYmd(d.year(), d.month(), d.day())) + QStringLiteral("  ") +
               exe.time().toString(QStringLiteral("HH:mm"));
    entry += QByteArray::fromStdString(toAnsi(closing)) + kCrLf;

    switch (prependErrorHistory(entry, kCrLf)) {
    case HistoryWrite::OpenFailed: ERROR(QStringLiteral("Error abriendo el histórico de errores")); return false;
    case HistoryWrite::CreateFailed: ERROR(QStringLiteral("Error creando el histórico de errores")); return false;
    case HistoryWrite::Ok: break;
    }
    // The log is erased only after the history has been written.
    if (!logFile.isEmpty()) QFile::remove(logFile);
    return true;
}
