#pragma once
// Free-text notes of any animal: the text lives in the notes store Notas.dat, the note index
// IdentNot.dat ties the animal code to the text's key. Every record screen calls NOTAS.

#include <QString>

#include <functional>

class QLabel;
namespace kit { class TDbfDataSet; }

// Edits the note of the animal and sets the marker to "Notas" when the animal has a note
// afterwards, else "". `index` is the caller's data set open on IdentNot.dat with its index.
void NOTAS(const QString& code, kit::TDbfDataSet& index, QLabel* marker);

// The association's server editions edit notes in the rich-text editor, which installs itself
// here; without it every edition uses the plain editor.
using NotasServer = std::function<void(const QString& code, kit::TDbfDataSet& index, QLabel* marker)>;
void setNotasServer(NotasServer server);
