#pragma once
// "Relación de madres con producción" of a dairy flock: the mothers that lambed in the period
// with their lifetime lactation figures, milk genetic value and stars.

#include "reports/production/RelacionMadres.h"

class TFrmLstMadProduccion : public TFrmRelacionMadres {
    Q_OBJECT
public:
    explicit TFrmLstMadProduccion(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfProduc = nullptr;

protected:
    std::vector<xbase::FieldDef> Campos() const override;
    QString TagProduccion() const override { return QStringLiteral("lactacion"); }
    QString ClaveProduccion() const override { return QStringLiteral("Produccion"); }
    bool Cargar(xbase::Date desde, xbase::Date hasta, xbase::WorkArea& tmp) override;
    Fila LeeFila(xbase::WorkArea& tmp) override;
    long ProduccionMadre(xbase::WorkArea& tmp) const override;
    long Tope() const override { return 999; }
    void CabeceraProduccion(QStringList& aCab, long mayor, long inferior) const override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNULSTMADPRODUCCION(QWidget* parent = nullptr);
