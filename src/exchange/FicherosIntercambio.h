#pragma once
// What the server's exports and imports share: the catalog's tables opened with their index,
// new files written anew, the members an archive left in the temporary zip folder and the
// processed files moved aside.

#include "xbase/dbf.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QWidget;
namespace kit { class FileBeside; }
namespace xbase { class WorkArea; }

namespace exchange {

// The catalog key's table with its index file, shared; the first tag controls the order.
// Throws the engine's xbase::Error.
std::unique_ptr<xbase::WorkArea> openCatalogTable(const char* key, bool readOnly);

// A table exported: made beside its name, open for this process alone, and put in place only
// by finishTable, so that the previous file stays until the new one is whole. Both throw the
// engine's xbase::Error, with the message to show.
std::unique_ptr<xbase::WorkArea> newTable(const kit::FileBeside& beside, const std::vector<xbase::FieldDef>& fields);
// Writes the table out (a failed write throws), closes it, marks it a plain DBF for other
// programs and puts it in place of the previous file.
void finishTable(std::unique_ptr<xbase::WorkArea>& table, kit::FileBeside& beside);

// Tells the user the catalog key's table could not be opened, and why when the file is damaged.
void errorOpening(const char* key, const std::exception& error);

// The file an archive's member was extracted to in the temporary zip folder (any case).
QString extractedMember(const QString& member);

// Whether the upper-case name holds the capitals given (names typed or chosen on any system).
bool nameHas(const QString& path, const QString& capitals);
// The file name without its folder ("/" or "\" separate them).
QString fileNameOf(const QString& path);

// Moves the file into the folder (made when missing) under its own name; false when it could
// not (a file of that name already there is left alone).
bool moveInto(const QString& file, const QString& folder);

} // namespace exchange
