#pragma once
// The closing count of a lamb list. An abortion record (litter size 0) is no lamb: it is counted
// apart, never as a ewe lamb whatever sex it was stored with.

#include <QString>

// TOTALLSTCORD's line followed by the abortions, when there are any ("5 abortos").
QString TOTALLSTCORD(int machos, int hembras, int abortos);

// The records of a lamb list counted for its closing line: a lamb by its sex ("M" a male, any
// other a female), an abortion record apart.
struct TCuentaCorderos {
    int nMachos = 0, nHembras = 0, nAbortos = 0;
    void Suma(double nCrias, bool macho)
    {
        if (nCrias <= 0) ++nAbortos;
        else (macho ? nMachos : nHembras) += 1;
    }
    int Registros() const { return nMachos + nHembras + nAbortos; }
    QString Total() const { return TOTALLSTCORD(nMachos, nHembras, nAbortos); }
};
