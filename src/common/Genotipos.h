#pragma once
// The genotype codes of CodGenot.dat as the genotype filters of the lists use them: every code
// with a mark for the multi-select (TFrmMarcaGenotipo), the marked ones, and the check of the
// "Sólo genotipo" field. CodGenot.dat is only read.

#include "common/Pickers.h"

#include <QString>
#include <QStringList>

class QObject;
namespace kit {
class TDbfDataSet;
}

// CodGenot.dat open in code order (tag "Genotipo"), owned by `owner`; null when the farm has no
// such table. The association's table may come without its index, or lose it: the index is
// built again from the table first.
kit::TDbfDataSet* openGenotypeCodes(QObject* owner);
// Every genotype code of CodGenot.dat in code order, each unmarked (" "); blank codes and
// repeated ones are left out. Empty when the farm has no CodGenot.dat.
MarkRows loadGenotypes();
// Whether the genotype codes can be offered: there are some, or CodGenot.dat is there (and
// empty). Without the file, the message of the association's registers names it.
bool genotypeTableReady(const MarkRows& aGenotipos);
// The codes whose mark is "Si" (what TFrmMarcaGenotipo sets), in the rows' order.
QStringList markedGenotypes(const MarkRows& aGenotipos);
// Whether a typed genotype filter is valid against the codes: empty is; 7 characters must be
// one of the codes; 3 characters must be part of some code; any other length is not. A refusal
// shows "Código de genotipo no válido". Trailing blanks do not count.
bool TestGenotipo(const QString& genotipo, const MarkRows& aGenotipos);
// Whether a ewe's genotype passes a typed filter: 3 characters contained in it, 7 characters
// equal to its start; an empty filter lets every genotype pass.
bool genotypeMatches(const QString& genotipo, const QString& filtro);
