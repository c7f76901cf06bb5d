#pragma once
// The handheld reader models the farm can choose (setting MoviDef): what the program shows of
// each, how wide its display is, where its equivalence file goes, which loading tool of the datos
// folder serves it and how its files write dates.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct ModeloLector {
    int nModelo;             // the MoviDef digit
    const char* cNombre;     // as the settings dialog lists it; "" for none
    int nDisplay;            // display width in characters
    const char* cEquivale;   // the equivalence file, relative to the working folder
    const char* cHerramienta; // base name of the loading tool in datos\ ("" none of its own)
    bool lFechaAmd;          // dates of its files as yyyymmdd (else ddmmyyyy)
};

// The model of a MoviDef value; an empty, unknown or "0" value is model 0, no reader.
const ModeloLector& MODELOLECTOR(const QString& moviDef);
// The names of models 1 to 4 in the order of their digits.
QStringList MODELOSLECTOR();

// A text for a reader's display as the equivalence files write it: "[", "]" and "|" frame the
// reader's lines and fields, so each of them inside a text becomes a blank.
QByteArray TEXTOLECTOR(QByteArray texto);
