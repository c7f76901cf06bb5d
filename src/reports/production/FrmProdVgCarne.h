#pragma once
// "Listado de valoración genética carne": the flock's animals with their newest meat
// evaluation, and the Garvenza candidates among them.

#include "reports/production/ListaValoracion.h"

#include "common/SeleccionVg.h"
#include "register/ValorGenetico.h"

class TFrmProdVgCarne : public TFrmListaValoracion {
    Q_OBJECT
public:
    explicit TFrmProdVgCarne(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfVGCarne = nullptr;
    kit::TDbfDataSet* oDbfVGLeche = nullptr;
    kit::TDbfDataSet* oDbfCmSuspensas = nullptr;
    TValorGenetico oValGen;
    bool lShowCrotal = false;
    bool lGarvenza = false;
    TUmbralGarvenza oGarvenza;

    // The code's meat values (oValGen) with VGCarne.dat on its newest evaluation; false when
    // it has none.
    bool SeekCarne(const QString& codigo);

protected:
    void Listado(ZtPrnEngine& prn) override;

    bool Evaluacion(const QString& codigo) override { return SeekCarne(codigo); }
    double Valor() override { return oValGen.nVg; }
    double PartosValor() override { return oValGen.nPartos; }
    bool TieneDefecto(TDbfLookup& registro, const QString& codigo) override;
    bool LeeAuxiliar() const override { return !lGarvenza; }
    void Prepara() override;

private:
    bool Suspensa(const QString& codigo);
};

void MNUPRODVGCARNE(QWidget* parent = nullptr);
