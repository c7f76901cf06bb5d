#pragma once
// "Exportar datos a los controladores": the lambings of the range and every drying-off from its
// first day, on the backup drive for the milk-recording controllers.

#include "exchange/FrmVarExpDisco.h"

class TFrmVarExpControladores : public TFrmVarExpDisco {
    Q_OBJECT
public:
    explicit TFrmVarExpControladores(QWidget* parent = nullptr);

protected:
    void Copiar(const QString& carpeta, xbase::Date desde, xbase::Date hasta) override;
};

// Brings the open screen to the front or opens it (for callers outside the program).
void MNUVAREXPCONTROLADORES(QWidget* owner = nullptr);
