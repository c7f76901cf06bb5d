#pragma once
// A treatment for the ewes read in a milk-control readings file, by the quantity read.

#include "common/FicheroCampo.h"
#include "lambing/FrmNacTratLote.h"

class TFrmNacTratCtrlLechero : public TFrmNacTratLote {
    Q_OBJECT
public:
    explicit TFrmNacTratCtrlLechero(QWidget* parent = nullptr);

    ficheros::FicheroCampo oCampo;
    QLineEdit* oDesde = nullptr; // 0: no lower limit
    QLineEdit* oHasta = nullptr; // 9999: no upper limit

    bool FicheroExit();

protected:
    bool TestCampos() override;
    QStringList Grupo() override;
};

void MNUNACTRATCTRLLECHERO(QWidget* parent);
