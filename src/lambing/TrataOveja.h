#pragma once
// One treatment given to one animal by the batch treatment screens: never to an animal that
// died or left on or before the date, never twice on one date.

#include "xbase/date.h"

#include <QString>

namespace kit { class TDbfDataSet; }

struct TTratamiento {
    xbase::Date dFecha;
    QString cTexto; // screen text
};

// Appends the treatment to the animal unless she has a treatment beginning "MUER" or "BAJA"
// dated on or before its date, or one beginning with its text on its date. True when a record
// was written. The data set is the treatments table on its tag "Identific"; a failed write
// throws the engine's xbase::Error and leaves no record half written.
bool TRATAOVEJA(const QString& oveja, const TTratamiento& tratamiento, kit::TDbfDataSet& oDbfTrat);
