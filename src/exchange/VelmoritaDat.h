#pragma once
// The XML file the companion program Velmorita reads: the farm, its animals with their
// lambing, milk and genetic figures, the identifications, the lambs and the treatment texts,
// all on one line in UTF-8.

#include "xbase/date.h"

#include <QString>

#include <functional>

namespace kit { class TDbfDataSet; }

struct TOpcionesVelmorita {
    bool lBajas = true;       // "Copiar datos de bajas:" "Si"
    int nMeses = 12;          // only the leavings of these last months
    bool lCorderos = true;    // "Copiar datos de corderos:" "Si"
    xbase::Date dCorderos;    // lambs born on or after this date
};

struct TResultadoVelmorita {
    int nOvejas = 0;   // Oveja elements of Genealogias
    int nCorderos = 0;
};

// The lambing figures of an animal: Produc.dat's lambing dates, then the births of Nacimien.dat
// more than five days from every one of them.
struct TPartosVelmorita {
    int nPartos = 0;
    int nCrias = 0;
    int nAbortos = 0;
    xbase::Date dUltimo;
};
TPartosVelmorita GetPartos(const QString& codigo, kit::TDbfDataSet* produc, kit::TDbfDataSet* nacimien);

// The milk figures over the lactations whose recording has a drying-off date.
struct TProducVelmorita {
    double nMedia = 0;
    double nUltima = 0;
    xbase::Date dUltima;
};
TProducVelmorita GetProduc(const QString& codigo, kit::TDbfDataSet* produc, kit::TDbfDataSet* rcontrol);

// Writes the file (a path of the working folder); `avanza` is called once per record read.
// Throws the engine's xbase::Error; false in `escrito` when the file could not be written whole,
// and then the previous file is left as it was.
TResultadoVelmorita escribeVelmoritaDat(const QString& fichero, const TOpcionesVelmorita& opciones,
                                        const std::function<void()>& avanza, bool* escrito = nullptr);

// The date that many months back, the day kept when the month has it, else its last day.
xbase::Date mesesAtras(xbase::Date fecha, int meses);

// The text as XML 1.0 element content: "&", "<", ">" and quotes as entities, the control
// characters (NUL included) other than tab, CR and LF left out.
QString xmlVelmorita(const QString& texto);
