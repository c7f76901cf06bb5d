#pragma once
// The meat sire-selection card's data: the animal's registration data, its grandparents, and the
// prolificacy and meat genetic value of the animal, its dam and both grandmothers.

#include "register/FichaComun.h"

#include <QString>

class QObject;

// The prolificacy and the meat value of one animal of the line.
class TDatosItemFmc {
public:
    double nCrias = 0;
    double nPartos = 0;
    double nMedia = 0;
    double nIndice = 0; // the meat genetic value
    double nEstrellas = 0;
    QString cAnnoVg;
};

class TFichaMachosCarne : public registro::TFichaAnimal {
public:
    TDatosItemFmc Datos, DatosMadre, DatosAbuelaMat, DatosAbuelaPat;

    // Fills the card from the screen's data sets oDbfGenealo, oDbfBajas, oDbfAuxiliar,
    // oDbfPremios, oDbfParto (lambings by mother) and those of the genetic value.
    TFichaMachosCarne& New(const QString& codigo, const QObject* screen);
    // The lambings and meat value of one code; zeros for an empty code.
    static TDatosItemFmc GetDatos(const QString& codigo, const QObject* screen);
};
