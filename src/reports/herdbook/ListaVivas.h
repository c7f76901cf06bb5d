#pragma once
// The work table of the listings of live animals: each animal of the farm's registers once
// with the letter of its register ('G' genealogies, 'A' auxiliary register, 'O' non-registered
// ewes), walked in the order of the animal's number (the code from its sixth character), so
// that animals born in other flocks fall among the farm's own; and the listing line of each.

#include "printing/ZtPrn.h"
#include "dialogs/ReportDialog.h"

#include <QString>

#include <functional>

namespace kit { class TDbfDataSet; }

namespace reports {

class TListaVivas {
public:
    explicit TListaVivas(ZtPrnSection& seccion);
    void Anade(const QString& codigo, QChar fichero);
    // Builds the number order; the rows are walked after it.
    void Indexa();
    // The rows whose number (the code from its sixth character) lies between the numbers of the
    // two codes (an empty code: no bound), in number order; equal numbers in the order added.
    void Recorre(const QString& desde, const QString& hasta,
                 const std::function<void(const QString& codigo, QChar fichero)>& fila);

private:
    TTmpTabla tabla_;
};

// What the line of an animal reads besides its own register's record.
struct TLineaVivas {
    kit::TDbfDataSet* genealo = nullptr;
    kit::TDbfDataSet* auxiliar = nullptr;
    kit::TDbfDataSet* otras = nullptr;
    kit::TDbfDataSet* sanas = nullptr;  // health ear tags
    kit::TDbfDataSet* maedi = nullptr;  // animals tested for maedi
    bool lCrotalMadre = false;          // the mother's column shows her ear tag instead of her code
    // The ear-tag column of a non-registered ewe: from the health register, else her CodSana as
    // stored.
    bool lCrotalOtras = false;
};

// The column heads of the line, for the caller's widths (eleven columns).
PrnBlock SubCabeceraVivas();

// Prints the animal's line: code, birth date, birth type, score (right), sire, mother, sex,
// transponder, ear tag, genotype and "Maedi". The auxiliary register holds ewes without
// parents; a non-registered ewe has no score nor parents. A code missing from its register
// prints the code alone. True when the animal is a male.
bool LINEAVIVAS(ZtPrnEngine& prn, const TLineaVivas& datos, const QString& codigo, QChar fichero);

} // namespace reports
