#pragma once
// Saving what a user edited while another user of the same folder may have changed it too: the
// record (or the table, or the settings) is looked at again when the user saves, and nothing the
// other user wrote meanwhile is written over or dropped without a word.
//
// On a screen that edits a record:
//     visto_ = oDbf->seen();                          // when the fields are filled from it
//     ...
//     if (!oDbf->goTo(visto_.recno) || !oDbf->edit()) { ERROR(...); return; }
//     oDbf->putString(...);                           // what the user typed
//     if (!common::grabaVisto(*oDbf, visto_)) return; // in place of update()

#include "kit/DbfDataSet.h"

#include <QString>
#include <QStringList>

namespace common {

// The fields that make a record of the data set's table the record it is (the animal's code,
// the date...): a place that holds other values there holds another record. The empty list where
// every field is the record.
QStringList identidadDe(const kit::TDbfDataSet& ds);

// In place of update() for the edit of the record the user was shown as `seen`. What only the
// other user changed since is kept; where both changed the same fields the user is asked whose
// values stay; either way the user is told. A record the other user deleted meanwhile, or
// whose place now holds another record, is not written: the edit is cancelled, the user told,
// and the answer is false.
bool grabaVisto(kit::TDbfDataSet& ds, const kit::SeenRecord& seen);

// What the same look gives elsewhere (a table kept whole, settings); `cambio` is the first line,
// who changed what ("Otro usuario ha cambiado la tabla de machos mientras estaba abierta").
// The question when both changed some of the same values, the other user's own changes kept
// being listed too: true to write this user's values there, false to keep the other's.
bool sustituyeLosSuyos(const QString& cambio, const QStringList& conservados, const QStringList& choques);
// The notice when only the other user's changes were kept, next to this user's.
void avisaConservados(const QString& cambio, const QStringList& conservados);

} // namespace common
