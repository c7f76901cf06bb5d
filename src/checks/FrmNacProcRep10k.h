#pragma once
// "Depurar fecha carne en reposición": the replacement lambs whose meat date is missing or
// later than 34 days get the birth date plus the flock's mean days to the sale of lambs of
// their litter size, never later than their leaving date.

#include "checks/FrmNacProc.h"

#include <array>

class TFrmNacProcRep10k : public checks::TFrmNacProc {
    Q_OBJECT
public:
    explicit TFrmNacProcRep10k(QWidget* parent = nullptr);

    void Procesar() override { AceptarClick(); }
    void AceptarClick();

    // Mean days from birth to sale by litter size (single, twins, three or more); -1 for a
    // class without sales.
    std::array<int, 3> aMedias{-1, -1, -1};
    int nDepuradas = 0;

private:
    // Sums the sales into the means and empties the fattening lambs' meat dates; false when
    // the user cancelled.
    bool Medias(kit::Progress& scr);
    // The replacement lambs' meat dates; false when the user cancelled.
    bool Depura(kit::Progress& scr);
};

void MNUNACPROCREP10K(QWidget* owner = nullptr);
