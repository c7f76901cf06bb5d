#pragma once
// The ewes singled out by their genetic evaluation: the candidates the farm sends to the
// Garvenza programme (thresholds of the settings dialog's Garvenza group) and those to bleed
// for genomics. Both tests take figures their caller has already read.

#include "xbase/date.h"

#include <QString>

struct TUmbralGarvenza {
    QString cMaedi;      // "C" only ewes with Maedi, "S" only without, otherwise any
    double nVg = 0;      // least genetic value
    double nPartos = 0;  // least number of lambings of the evaluation
    int nEstrellas = 0;  // least stars
};
// The thresholds of the settings GarvenzaMaedi, GarvenzaVg, GarvenzaPartos, GarvenzaEstrellas.
TUmbralGarvenza UMBRALGARVENZA();
// True when a ewe with these figures goes to Garvenza; a ewe of the suspended list never does.
bool PASAGARVENZA(const TUmbralGarvenza& umbral, bool maedi, double vg, double partos, int estrellas, bool suspensa);

struct TUmbralGenomica {
    double nFia = 0.45;      // least reliability of an adult's value
    double nFiaJoven = 0.40; // least reliability of a young animal's value
};
// Age in days past which an animal counts as adult for genomics.
inline constexpr int kDiasAdultaGenomica = 1825;
// The settings CnfEquivGnmFia and CnfEquivGnmFiaJoven (defaults 0.45 and 0.40).
TUmbralGenomica UMBRALGENOMICA();
// Saves both thresholds with two decimals.
// False when the settings file could not be written (it keeps what it had).
bool SAVEUMBRALGENOMICA(const TUmbralGenomica& umbral);
// True when an animal not yet in genomica.dat is to be bled: the reliability of its value
// reaches the adult threshold when it was born more than 1825 days before `hoy`, else the
// young one (an unknown birth date counts as young).
bool SANGRARGENOMICA(const TUmbralGenomica& umbral, bool enGenomica, double precision, xbase::Date nacimiento,
                     xbase::Date hoy);
