#pragma once
// Free-text notes of any animal: the text lives in the notes store Notas.dat, the note index
// IdentNot.dat ties the animal code to the text's key. Every record screen calls NOTAS.

#include <QString>

#include <functional>
#include <string>

class QLabel;
namespace kit {
class DbfKey;
class TDbfDataSet;
} // namespace kit

// Edits the note of the animal and sets the marker to "Notas" when the animal has a note
// afterwards, else "". `index` is the caller's data set open on IdentNot.dat with its index.
void NOTAS(const QString& code, kit::TDbfDataSet& index, QLabel* marker);

// The association's server editions edit notes in the rich-text editor, which installs itself
// here; without it every edition uses the plain editor.
using NotasServer = std::function<void(const QString& code, kit::TDbfDataSet& index, QLabel* marker)>;
void setNotasServer(NotasServer server);

// The note text of the animal of the index record the data set stands on (the editors' form,
// "\n" between lines); empty when the notes store Notas.dat is missing or the record has none.
QString LEETXTNOTAS(kit::TDbfDataSet& oIdentNot);

// What both editors share about the note index and the stored text.
namespace notas {

// The index key of an animal code.
kit::DbfKey identKey(const QString& code);
// Editor text to the store's DOS code page with Windows line ends, and back.
std::string toStored(QString text);
QString fromStored(const std::string& stored);
// Locks the index record under the cursor (retry rule); false when the user gave up.
bool lockIndexRecord(kit::TDbfDataSet& index);
// Leaves the index on a record of its own for the code, locked: a free (blank) record is
// taken before the table grows. False when the user gave up.
bool takeIndexRecord(kit::TDbfDataSet& index, const QString& code);

} // namespace notas
