#pragma once
// "Listado fichero de bajas": the culled animals of a range of codes and leaving dates, with
// filters on the sire and the mother.

#include "reports/herdbook/FrmGenLstGen.h"

// The filter language of the sire and mother fields, on a code (trailing blanks of the filter
// ignored): empty, every code; "#" + x, codes not beginning with x; "<>" + x, codes whose text
// from the third character does not begin with x; "??" + yy, codes born in flock yy
// (characters 3 and 4); anything else, codes beginning with it.
bool PS_EVALPADRE(const QString& filtro, const QString& codigo);

class TFrmGenLstBajas : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenLstBajas(QWidget* parent = nullptr);

    QLineEdit* oOvejaDesde = nullptr;
    QLineEdit* oOvejaHasta = nullptr;
    QLineEdit* oPadre = nullptr;
    QLineEdit* oMadre = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    std::vector<TFilaGenealogia> aFilas;

protected:
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUGENLSTBAJAS(QWidget* parent = nullptr);
