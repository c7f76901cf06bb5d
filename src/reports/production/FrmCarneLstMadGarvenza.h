#pragma once
// "Listado de madres "Garvenza"": the meat mothers that lambed in the period and that the
// Garvenza rule selects, with the figures of the mothers with production.

#include "reports/production/FrmLstMadProdCarne.h"

class TFrmCarneLstMadGarvenza : public TFrmLstMadProdCarne {
    Q_OBJECT
public:
    explicit TFrmCarneLstMadGarvenza(QWidget* parent = nullptr);

protected:
    bool ColumnaMaedi() const override;
    bool SoloGarvenza() const override { return true; }
};

void MNUCARNELSTMADGARVENZA();
