#pragma once
// The order the date scans of the lambing table seek in.

namespace kit { class TDbfDataSet; }

namespace reports {

// The lambing table in the order of the lambing date, then the mother (the lambs of one lambing
// together): the tag Parto_Madre, or a tag of the same key by another name (an index written by
// another program), else a temporary tag on that key, built once and kept while the table is
// unchanged. A tag of that name on another key, filtered or descending, is not taken.
void ORDENPARTOS(kit::TDbfDataSet& partos);

} // namespace reports
