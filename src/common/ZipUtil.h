#pragma once
// Data that arrives as packages: members of a ZIP archive extracted into the working folder's
// Tmp folder, and a local table replaced by an incoming copy, the old one kept as ".seg".

#include <QString>
#include <QStringList>

#include <functional>

// The working folder's Tmp folder, ending in "/" (made when missing).
QString GETTMPZIP();

// Extracts the members (names as stored; compared in any case) into GETTMPZIP with their stored
// folders. A read-only archive is first copied to a temporary file; earlier copies of the
// members are erased first. A member whose name is absolute or climbs out of the folder is
// refused. On failure: "Se han producido errores en el proceso de descompresión" and false.
bool DESCOMPRIME(const QString& zipFile, const QStringList& members);

// Replaces the local table `table` + ".dat" by the one in `folder`: the incoming table must exist
// and open as a table; the local one must be free for exclusive use (retry rule). A work area
// open under the alias is closed first and reopened afterwards; the local table stays as
// `table` + ".seg", its memo file as ".fpt.seg"; the listed index files (names without ".ind")
// are erased. The notice shows `message` meanwhile. False, with the user told, when nothing was
// replaced.
bool COPYFILESEG(const QString& folder, const QString& table, const QString& alias, const QStringList& indexes,
                 const QString& message);

// How COPYFILESEG opens a work area again (the shell opens tables by catalog key).
void setReopenArea(std::function<bool(const QString& alias)> reopen);
