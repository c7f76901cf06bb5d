#pragma once
// "Exportar datos para Zolta": the lambings of the range on the backup drive for the
// association.

#include "exchange/FrmVarExpDisco.h"

class TFrmVarExpZolta : public TFrmVarExpDisco {
    Q_OBJECT
public:
    explicit TFrmVarExpZolta(QWidget* parent = nullptr);

protected:
    void Copiar(const QString& carpeta, xbase::Date desde, xbase::Date hasta) override;
};

// Brings the open screen to the front or opens it (for callers outside the program).
void MNUVAREXPZOLTA(QWidget* owner = nullptr);
