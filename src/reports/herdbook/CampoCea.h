#pragma once
// The "Sólo con C.E.A:" field of the herd-book lists: beside the centre's combo, the centre's
// name from the centres table, kept up to date as the choice changes; and its heading line.

#include <QStringList>

class QComboBox;
class QLabel;

namespace kit {
class TDbfDataSet;
}

// The label with the chosen centre's name, placed beside `cea` and filled from `ceas` at each
// change of the choice.
QLabel* NOMBRECEA(QComboBox* cea, kit::TDbfDataSet* ceas);

// "Con C.E.A:  <centre>  <name>" when a centre is chosen.
void CABECERACEA(const QComboBox* cea, const QLabel* nombre, QStringList& lines);
