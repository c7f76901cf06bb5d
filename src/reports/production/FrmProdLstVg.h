#pragma once
// "Listado de valoración genética leche de ovejas vivas": the flock's animals with their newest
// milk evaluation, its part indexes and the Maedi and defect marks, in landscape.

#include "reports/production/ListaValoracion.h"

class TFrmProdLstVg : public TFrmListaValoracion {
    Q_OBJECT
public:
    explicit TFrmProdLstVg(QWidget* parent = nullptr);

    QComboBox* oTipo = nullptr;
    kit::TDbfDataSet* oDbfUbres = nullptr;
    kit::TDbfDataSet* oDbfVGLeche = nullptr;

    // Leaves VGLeche.dat on the code's newest evaluation; false when it has none.
    bool SeekLeche(const QString& codigo);

protected:
    bool CriteriosOk() override;
    void Listado(ZtPrnEngine& prn) override;
    bool Apaisado() const override { return true; }

    bool Evaluacion(const QString& codigo) override { return SeekLeche(codigo); }
    double Valor() override;
    double PartosValor() override;
    bool TieneDefecto(TDbfLookup& registro, const QString& codigo) override;
    QString CodSana(const QString& codigo) override;
    QString ClaveCodigo() const override;
};

void MNUPRODLSTVG(QWidget* parent = nullptr);
