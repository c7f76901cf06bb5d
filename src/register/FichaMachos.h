#pragma once
// The milk sire-selection card's data: the animal's own registration data and milk genetic
// value, its grandparents, and the milk record of its dam and of both grandmothers, all as the
// texts the card shows. Gathered from the data sets of the screen that owns it.

#include "register/FichaComun.h"

#include <QString>

#include <vector>

class QObject;

class TFichaMachos : public registro::TFichaAnimal {
public:
    // the dam over her dried-off lactations
    QString MPartos, MDias, MLitros, M120;
    // each grandmother: her first lactation and her best dried-off one
    QString AMPartos, AMDias, AMLitros, AMMejParto, AMMejDias, AMMejLitros;
    QString APPartos, APDias, APLitros, APMejParto, APMejDias, APMejLitros;
    // milk genetic values: the animal's, then the ancestors' (father, mother, paternal
    // grandfather and grandmother, maternal grandfather and grandmother)
    QString VG, AnnoVg, IndPed;
    struct Valor {
        QString VG, AnnoVg, IndPed;
    };
    Valor P_, M_, PP_, MP_, PM_, MM_;
    int Estrellas = 0;
    bool NoInscrita = false;
    // The dam's dried-off lactations in lambing order: days, real litres, litres at 120 days.
    struct LactacionMadre {
        double dias = 0, litros = 0, l120 = 0;
    };
    std::vector<LactacionMadre> aLactMadre;

    // Fills the card from the screen's data sets oDbfGenealo, oDbfBajas, oDbfAuxiliar,
    // oDbfOtras, oDbfProduc, oDbfRControl, oDbfPremios and those of the genetic value.
    TFichaMachos& New(const QString& codigo, const QObject* screen);
};
