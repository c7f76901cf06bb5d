#pragma once
// What the milk and the meat sire cards share: the animal's own data, the breeder farm's group
// and the card's lines on screen, and the head of the printed card (the farm, then the animal's
// own data).

#include "register/DatosAnimal.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QWidget;
class ZtPrnEngine;

namespace registro {

// The animal's own data and line on both cards, as the card shows them.
struct TFichaAnimal {
    QString Oveja, Padre, Madre, Sexo, Nacido, Puntos, RtroNac, RtroDef, TipoNac;
    QString AbuelaPat, AbueloPat, AbuelaMat, AbueloMat;
    QString Premios, Bolo, Genotipo;

    // The parents and the registration data of an animal of the genealogy register or of the
    // culled animals.
    void Inscripcion(const DatosRegistro& r);
    // "Macho " / "Hembra" for the stored letter, else empty.
    void SetSexo(const QString& sexo);
    // The grandparents, from the parents' records.
    void SetAbuelos(kit::TDbfDataSet* genealo, kit::TDbfDataSet* bajas);
};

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
// The group "Ganadería" with its captions, on the parent: the card puts it across its whole
// width, where the farm table's texts show whole.
TGrupoGanaderia nuevoGrupoGanaderia(QWidget* parent);
// The card's fixed size: 683 wide, and 461 high below its bars or as high as its groups need.
void tamanoFicha(QWidget* card);

// A group of the card ("oGrp..." names).
QGroupBox* grupoFicha(QWidget* parent, const char* titulo, const char* nombre);
// The group's caption and value pairs, `columnas` pairs a row; each value (data look) joins
// `campos` under its name. The captions, by the name of their value.
QHash<QString, QLabel*> lineasFicha(QGroupBox* g, const std::vector<std::pair<const char*, std::string>>& pares,
                                    int columnas, QHash<QString, QLabel*>& campos);

// "Maedi" when the code is in the maedi table; empty for a blank code.
QString hayMaedi(kit::TDbfDataSet& maedi, const QString& codigo);
// The values both cards show alike, each in its label of `campos`: the animal's registration data,
// its ear tag, prizes, notes and maedi marks, its parents and the dam's maedi mark.
void MuestraFicha(const QHash<QString, QLabel*>& campos, const TFichaAnimal& d, const QString& codigo,
                  kit::TDbfDataSet* sanas, kit::TDbfDataSet& anotar, kit::TDbfDataSet& maedi);

// The animal's lines of the printed card.
struct TCabeceraFicha {
    QString cCodigo, cBolo, cCrotal, cRtroNac, cSexo, cRtroDef, cNacido, cTipoNac, cPuntos;
    QString cVgTitulo; // "Valor Genético:", "Indice de Pedigrí:", "V.G. carne:"
    QString cVg;       // the value and its year as the card prints them
    QString cGenotipo;
};
// The animal's lines from the card's data; the genetic value's title and text are the card's own.
TCabeceraFicha cabeceraFicha(const TFichaAnimal& d, const QString& crotal);
// One line of the printed card, a text a column.
void filaFicha(ZtPrnEngine& prn, const QStringList& textos);
// Opens the card (title "Datos genealógicos", margin 10) and prints the farm block (the third
// column `anchoTercera` wide) and the animal block, each followed by three blank rows.
void imprimeCabeceraFicha(ZtPrnEngine& prn, const TGanaderia& g, const TCabeceraFicha& a, double anchoTercera);

} // namespace registro
