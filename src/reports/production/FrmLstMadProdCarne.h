#pragma once
// "Relación de madres con producción" of a meat flock: the mothers that lambed in the period
// with a summary of their breeding life (age, age at first lambing, lambings, lambs, lambs per
// lambing, mean interval), meat genetic value and stars; optionally only the Garvenza ewes.

#include "common/SeleccionVg.h"
#include "reports/production/RelacionMadres.h"

class TFrmLstMadProdCarne : public TFrmRelacionMadres {
    Q_OBJECT
public:
    explicit TFrmLstMadProdCarne(QWidget* parent = nullptr);

    QComboBox* oGarvenza = nullptr; // "Mostrar sólo Garvenza:" "Si", "No"
    kit::TDbfDataSet* oDbfCmSuspensas = nullptr;

    // The Garvenza thresholds of the run (settings GarvenzaPartos, GarvenzaVg,
    // GarvenzaEstrellas, GarvenzaMaedi).
    double nGarvenzaPartos = 0;
    double nGarvenzaVg = 0;
    int nGarvenzaEstrellas = 0;
    QString cGarvenzaMaedi;

    // Fills the work table with a row per mother that lambed between the dates (an empty
    // start: no lower bound; an empty end: today), her whole history summed up; false when
    // the scan was cancelled.
    bool Cargar(xbase::Date desde, xbase::Date hasta, xbase::WorkArea& tmp) override;
    // The Garvenza rule on the table's current row.
    bool EvaluarGarvenza(xbase::WorkArea& tmp);

protected:
    TFrmLstMadProdCarne(QWidget* parent, const QString& caption, const QString& help);
    void CargaGarvenza();
    std::vector<xbase::FieldDef> Campos() const override;
    QString TagProduccion() const override { return QStringLiteral("IndProd"); }
    QString ClaveProduccion() const override { return QStringLiteral("IndPROD"); }
    Fila LeeFila(xbase::WorkArea& tmp) override;
    long ProduccionMadre(xbase::WorkArea& tmp) const override;
    long Tope() const override { return 1000; }
    void Cabecera(QStringList& aCab) override;
    void CabeceraProduccion(QStringList& aCab, long mayor, long inferior) const override;
    bool Pasa(xbase::WorkArea& tmp) override;
    // Always the farm's company line.
    QString Empresa() const override { return QString(); }
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
    // Whether the list has the Maedi column.
    virtual bool ColumnaMaedi() const;
    // Whether the Garvenza rule filters this run.
    virtual bool SoloGarvenza() const;

private:
    bool EnSuspensas(const QString& codigo);
};

void MNULSTMADPRODCARNE(QWidget* parent = nullptr);
