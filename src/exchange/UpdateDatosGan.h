#pragma once
// The association's data package applied to the farm's tables: its tables replace the farm's
// (each old one kept as ".seg"), the production, milk-recording and, for a farmer, insemination
// records are merged into the farm's own, and the farm identity and Garvenza thresholds follow.

#include <QString>
#include <QStringList>

// The members a package may hold, in no particular order.
QStringList packageMembers();

// Applies the package `archive` of `folder` (extracted into the Tmp folder), or, when that file
// is not there, the member files lying in `folder` itself. True when the package was applied
// and the farm's genealogies were brought in; every failure has been shown. `tablesReplaced`,
// when given, tells whether any table was replaced (its index then needs rebuilding), also
// after a failure.
bool UPDATEDATOSGAN(const QString& folder, const QString& archive, bool* tablesReplaced = nullptr);
