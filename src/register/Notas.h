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

// The notes store as an editor holds it open: a note's stored text by its key, and the write of
// a text under a key that gives the key to keep (`ok` false, the user told, when it failed).
struct TextosDeNotas {
    std::function<std::string(const std::string& key)> lee;
    std::function<std::string(const std::string& key, const std::string& text, bool* ok)> graba;
};

// The note of an animal as its editor opens on it.
struct NotaLeida {
    bool hay = false;   // the animal has a record in the index
    std::string texto;  // its text as stored
};
NotaLeida leeNota(kit::TDbfDataSet& index, const QString& code, const TextosDeNotas& almacen);

// Stores `texto` (as stored; empty frees the note) as the note of `code`, read as `leida` when
// the editor opened. The whole index is held while the note is looked at again and written, so
// that two users never both give an animal a note of its own. What another user did meanwhile is
// kept and told: a note written or changed by them keeps their text with this user's after it
// (`junta`: theirs, mine); a note they deleted is stored again with this user's text; a note this
// user cleared and they changed keeps their text. False when nothing could be written (told).
using UneTextos = std::function<std::string(const std::string& theirs, const std::string& mine)>;
bool grabaNota(kit::TDbfDataSet& index, const QString& code, const NotaLeida& leida, const std::string& texto,
               const TextosDeNotas& almacen, const UneTextos& junta);

} // namespace notas
