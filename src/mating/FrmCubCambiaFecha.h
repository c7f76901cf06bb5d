#pragma once
// Moves every covering of one flock from one date to another.

#include "mating/FrmCubGanFecha.h"

class TFrmCubCambiaFecha : public TFrmCubGanFecha {
    Q_OBJECT
public:
    explicit TFrmCubCambiaFecha(QWidget* parent = nullptr);
    QLineEdit* oFechaReal = nullptr;
    bool FechaRealExit();

protected:
    bool TestCampos() override;
    QString textoProgreso() const override;
    QString textoError() const override;
    QString textoResultado(int n) const override;
    Resultado Paso(bool& movido) override;
};

void MNUCUBCAMBIAFECHA(QWidget* parent);
