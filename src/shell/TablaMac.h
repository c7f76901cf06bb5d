#pragma once
// The farmer's rams table TablaMac.dat: 15 ram codes of 10 characters by place number (01 to
// 15), kept as one serialised array text ended by a byte 26. The readers' imports and the
// backup read the same file.

#include "common/ZipUtil.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace shell {

inline constexpr int kTablaMacPlaces = 15;

// TablaMac.dat of the working folder, found whatever the case of its name.
QString tablaMacPath();

// The 15 codes, each 10 characters (blank = free place): 15 blank codes for a missing file,
// nothing for a file that is not such an array (the caller reports it and must not write).
std::optional<QStringList> readTablaMac(const QString& path = tablaMacPath());

// The file's bytes for the 15 codes (each padded or cut to 10 characters).
QByteArray tablaMacBytes(const QStringList& codes);
// Writes the whole table; the old file stays whole when the write fails.
bool writeTablaMac(const QStringList& codes, const QString& path = tablaMacPath());

// The rams table's step of a replacement run (see replaceTables): "TablaMac.dat" put in place as
// it comes, the present one kept as "tablamac.seg"; an incoming file that is not such a table is
// reported and taken by nothing.
TableReplacement tablaMacReplacement();

// Prints "Tabla de Machos": one line per {place or code, ram}, the first centred.
void printRamsTable(const std::vector<std::pair<QString, QString>>& rows, QWidget* form);

} // namespace shell
