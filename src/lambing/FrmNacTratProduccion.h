#pragma once
// A treatment for the mothers of a lambing period by their mean milk per lactation.

#include "lambing/FrmNacTratLote.h"

#include <vector>

class TFrmNacTratProduccion : public TFrmNacTratLote {
    Q_OBJECT
public:
    explicit TFrmNacTratProduccion(QWidget* parent = nullptr);

    QLineEdit* oDesde = nullptr;
    QLineEdit* oHasta = nullptr;
    QLineEdit* oSuperior = nullptr; // lower limit: 0 none
    QLineEdit* oInferior = nullptr; // upper limit: 999 none

    // A mother of the period with her lactations summed, all of them, not only the period's.
    struct TMadre {
        QString cIdent;
        int nPartos = 0;
        double nLitros = 0;
        long long nLactMedia = 0; // litres per lactation, to whole litres
    };
    // The mothers of the last run, in lambing order.
    std::vector<TMadre> aMadres;

protected:
    QStringList Grupo() override;

private:
    void ObtenerDatos();
};

void MNUNACTRATPRODUCCION(QWidget* parent);
