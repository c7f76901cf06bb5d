#pragma once
// The consistency test "Test de ovejas de baja en la fecha de cubrición".

#include "checks/FrmTest.h"

class TFrmCubTestOvejasDeBaja : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestOvejasDeBaja(QWidget* parent = nullptr);
    // The report goes to the spreadsheet file: dates as dates, the mark in a column of its own.
    bool lFileExcel = false;
    struct Fila {
        QString cOveja;
        xbase::Date dFecha;
        int nFuente = 1; // 1 leavings, 2 non-registered ewes, 3 a treatment
    };
    std::vector<Fila> aFilas;

protected:
    bool Test() override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUCUBTESTOVEJASDEBAJA(QWidget* parent = nullptr);
