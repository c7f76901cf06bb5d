#pragma once
// Searches over the births table that several lambing screens share.

#include "xbase/date.h"

#include <QString>

namespace kit { class TDbfDataSet; }
namespace xbase { class WorkArea; }

// False, after telling the user, when another lamb already holds the definitive number
// (sought on the tag NumDef). The data set's position and order are kept.
bool TESTNUMDEFPREVIO(kit::TDbfDataSet& births, const QString& code);

namespace lambing {

// The next number of a series that a year keeps apart from the running numbers: the last two
// digits of the lambing year, the series letter ("A" abortions, "M" deaths) and a counter.
// The highest number of the series in the whole table plus one, or yy + letter + "001".
// One seek on the tag NumProv; position and order are kept.
QString nextSeriesNumber(kit::TDbfDataSet& births, xbase::Date lambingDate, QChar letter);
// The same over a work area the caller opened (the imports hold their tables exclusively).
QString nextSeriesNumber(xbase::WorkArea& births, xbase::Date lambingDate, QChar letter);

// The father a lambing of `madre` on `parto` is proposed: the ram of her earliest covering in
// the gestation window (137 to 155 days before, both included), sought on the coverings' tag
// Madre. `coveredElsewhen` tells an empty proposal of a ewe covered only on other dates from
// one with no covering at all. The data set's position and order are kept.
struct FatherProposal {
    QString padre; // trimmed; empty when no covering of the window
    bool coveredElsewhen = false;
};
FatherProposal proposeFather(kit::TDbfDataSet& coverings, const QString& madre, xbase::Date parto);
FatherProposal proposeFather(xbase::WorkArea& coverings, const QString& madre, xbase::Date parto);

} // namespace lambing
