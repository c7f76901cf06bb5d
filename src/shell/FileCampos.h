#pragma once
// The display conversions of the catalog's tables: a screen installs them on a data set after
// opening it, and each coded field then shows its text (stored values are unchanged).

#include <string_view>

namespace kit { class TDbfDataSet; }

// Installs the conversions of the catalog key (compared as the catalog compares keys) on the
// data set's display hooks; a key without conversions installs nothing.
void FILECAMPOS(std::string_view key, kit::TDbfDataSet& dataSet);
