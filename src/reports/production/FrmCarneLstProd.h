#pragma once
// "Listado de producciones" of a meat flock: the mothers of a range of codes that lambed in a
// window, with their whole breeding life (age, age at first lambing, lambings, lambs, lambs per
// lambing, interval, meat genetic value, days to sale of the sold lambs and stars), in code,
// production, lambings or lambs order.

#include "reports/production/LstProdBase.h"
#include "register/ValorGenetico.h"

class TFrmCarneLstProd : public TFrmLstProdBase {
    Q_OBJECT
public:
    explicit TFrmCarneLstProd(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfVgCarne = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    TValorGenetico oValGen;

    QLineEdit* oCriasDesde = nullptr;
    QLineEdit* oCriasHasta = nullptr;
    QLineEdit* oVgDesde = nullptr;
    QLineEdit* oVgHasta = nullptr;
    QComboBox* oMaedi = nullptr;

    // With the non-registered ewes of a crossbreeding flock, by their leaving date.
    QChar Estado(const QString& codigo) override;
    // Fills the table with a row per mother taken; false when cancelled.
    bool Cargar(xbase::WorkArea& tabla);

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& lines) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    bool EnMaedi(const QString& codigo);
    double nCriasDesde = 0, nCriasHasta = 9.99, nVgDesde = 0, nVgHasta = 999;
    std::unique_ptr<reports::TTmpTabla> oTabla;
};

void MNUCARNELSTPROD(QWidget* parent = nullptr);
