#pragma once
// The log files of the processes that change records: plain text in the folder Log of the
// working folder, one file per run, named by the process with the run's date and time.

#include <QDateTime>
#include <QString>
#include <QStringList>

// The run's date and time as they go into a log file's name: "yyyymmdd" + separator + "hhmmss".
QString SELLOLOG(const QDateTime& momento, const QString& separador);

// Writes the lines to Log/<nombre> (the folder is made when missing; when a file of that name
// is there already, " (2)", " (3)"... goes before the extension): Windows-1252 bytes, every line ended by CR LF, and with `finFichero` one end-of-file
// byte 26 after the last. The file's path; empty when it could not be written, which has been
// told to the user.
QString GRABALOG(const QString& nombre, const QStringList& lineas, bool finFichero);
