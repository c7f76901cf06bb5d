#pragma once
// "Listado de ovejas con defecto morfológico": the farm's registered animals whose score field
// holds a defect code, in number order.

#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmGenLstDefecto : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenLstDefecto(QWidget* parent = nullptr);

    QLineEdit* oOvejaDesde = nullptr;
    QLineEdit* oOvejaHasta = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    struct Fila {
        QString cCodigo, cSexo;
        xbase::Date dNacimiento;
        bool lAuxiliar = false;
        int nPuntos = 0;
        bool lMaedi = false;
    };
    std::vector<Fila> aFilas;

    // Scores up to 71 are defect codes; 72 and 73, though named, are not listed.
    static bool HayDefecto(int nPuntos) { return nPuntos <= 71; }

protected:
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUGENLSTDEFECTO(QWidget* parent = nullptr);
