#pragma once
// Imports and batch processes collect one line per problem and, at the end, offer the user to
// see the list, print it or save it, usually writing it also to a log file. The error history
// Errores.Hst of the working folder is written here and nowhere else: newest entry first, one
// end byte (26) at the very end.

#include <QByteArray>
#include <QString>
#include <QStringList>

// --- the module-level list

// Appends a line; without a text, empties the list (every import starts so).
void ADDERR(const QString& text);
void ADDERR();
QStringList GETARRERROR();
// Nothing when no line was collected. Otherwise writes the lines to the log file (when named),
// then asks what to do with them until "&Salir", which empties the list.
void TESTERROR(const QString& question, const QString& title, const QStringList& header = {},
               const QString& logFile = {});

// --- the collector object

class XZtError {
public:
    QStringList aErr;
    bool lFile = false;  // offer "&Fichero"

    void AddErr(const QString& text) { aErr << text; }
    // As TESTERROR, but "&Imprimir" ends the question; the lines are emptied at the end.
    void TestError(const QString& question, const QString& title, const QStringList& header = {},
                   const QString& logFile = {});
    void Close() { aErr.clear(); }
};

class TZtError : public XZtError {};

// --- files and the error history

// The whole content of a file; empty when missing or unreadable.
QByteArray FILETOSTR(const QString& file);
// Writes the lines, each ended by CR LF, replacing the file (Windows code page). A file that
// cannot be created is reported with ERROR and gives false.
bool writeErrorLines(const QString& file, const QStringList& lines);

// Errores.Hst of the working folder, found whatever the case of its name.
QString errorHistoryPath();

// The line end and the end byte of the error files.
inline const QByteArray kCrLf = QByteArrayLiteral("\r\n");
inline constexpr char kEof = '\x1a';

enum class HistoryWrite { Ok, OpenFailed, CreateFailed };
// Puts an entry at the top of the history, `separator` between it and the older entries (whose
// end bytes go); the file ends with one byte 26. The history keeps its contents on failure.
HistoryWrite prependErrorHistory(const QByteArray& entry, const QByteArray& separator);

// Puts the log (every byte 26 in it as a line end) at the top of the history with its closing
// line: application title, tag, "=" up to 60, the executable's date and time. Erases the log.
// Failures are shown with ERROR ("Error abriendo el histórico de errores", "Error creando el
// histórico de errores") and keep the log.
bool TOERRORESHST(const QString& logFile, const QString& tag = {});
