#pragma once
// What the milk and the meat sire cards share: the breeder farm's group on screen, and the head
// of the printed card (the farm, then the animal's own data).

#include "register/DatosAnimal.h"

#include <QString>

class QGroupBox;
class QLabel;
class QWidget;
class ZtPrnEngine;

namespace registro {

struct TGrupoGanaderia {
    QGroupBox* oGrupo = nullptr;
    QLabel* oSigla = nullptr;
    QLabel* oGanadero = nullptr;
    QLabel* oDireccion = nullptr;
    QLabel* oPoblacion = nullptr;
    QLabel* oProvincia = nullptr;
    QLabel* oTelefono = nullptr;
    QLabel* oExplotacion = nullptr;

    void Muestra(const TGanaderia& g);
};
// The group "Ganadería" with its captions, on the parent.
TGrupoGanaderia nuevoGrupoGanaderia(QWidget* parent);

// The animal's lines of the printed card.
struct TCabeceraFicha {
    QString cCodigo, cBolo, cCrotal, cRtroNac, cSexo, cRtroDef, cNacido, cTipoNac, cPuntos;
    QString cVgTitulo; // "Valor Genético:", "Indice de Pedigrí:", "V.G. carne:"
    QString cVg;       // the value and its year as the card prints them
    QString cGenotipo;
};
// Opens the card (title "Datos genealógicos", margin 10) and prints the farm block (the third
// column `anchoTercera` wide) and the animal block, each followed by three blank rows.
void imprimeCabeceraFicha(ZtPrnEngine& prn, const TGanaderia& g, const TCabeceraFicha& a, double anchoTercera);

} // namespace registro
