#pragma once
// The coverings of a ewe that can have given a lambing: those 137 to 155 days before it (both
// days included), walked on the coverings' tag Madre (Madre + date), so a lambing costs one
// seek. Callers choose which covering of the window counts and how a sire is compared with it.

#include "xbase/date.h"

#include <QString>

#include <string>
#include <string_view>

namespace kit { class TDbfDataSet; }
namespace xbase { class WorkArea; }

// How a sire agrees with a covering's sire (both trimmed).
enum class ComparaPadre {
    Exacto,       // the same code
    Prefijo,      // the covering's sire begins the sire (an empty covering sire always agrees)
    MismoAnimal,  // the same code from the third character on (any flock)
};
bool PADRECOINCIDE(const QString& padre, const QString& padreCubricion, ComparaPadre como);

enum class EligeCubricion {
    Primera,
    Ultima,
    PrimeraDelPadre, // the first whose sire agrees with the one asked; none when no covering agrees
};

struct TCubricionVentana {
    bool lHay = false;          // a covering lies in the window
    QString cPadre;             // the chosen covering's sire, trimmed
    xbase::Date dFecha;
    QString cTipo;              // "M", "C" or "I"
    bool lCoincide = false;     // the sire asked agrees with the chosen covering's
    bool lAlgunoCoincide = false; // ... or with any covering of the window
    bool lCubiertaOtraFecha = false; // no covering in the window, but the ewe has others
    int nVistas = 0;            // coverings of the window walked: every one with the last pick
};

// The ewe's coverings in the window of `parto`, the first or the last of them chosen; `padre` is
// compared with the chosen one and with each of the window (the first pick stops at the first
// covering when no sire is asked). The data set's
// position and order are kept.
TCubricionVentana CUBRICIONVENTANA(xbase::WorkArea& cubricio, const QString& madre, xbase::Date parto,
                                   EligeCubricion elige = EligeCubricion::Primera, const QString& padre = QString(),
                                   ComparaPadre como = ComparaPadre::Exacto);
TCubricionVentana CUBRICIONVENTANA(kit::TDbfDataSet& cubricio, const QString& madre, xbase::Date parto,
                                   EligeCubricion elige = EligeCubricion::Primera, const QString& padre = QString(),
                                   ComparaPadre como = ComparaPadre::Exacto);
// The same walk on another order of the coverings: `orden`, whose key is `clave` followed by
// DTOS(Fecha). `clave` is the ewe's part of the key as stored: her whole code (the tag Madre),
// or its end (a tag on the code from its third character finds the same animal under any
// flock's code); a covering is hers while its Madre field ends with it. Without that order on
// the table nothing is found.
TCubricionVentana CUBRICIONVENTANA(xbase::WorkArea& cubricio, std::string_view orden, const std::string& clave,
                                   xbase::Date parto, EligeCubricion elige, const QString& padre, ComparaPadre como);
