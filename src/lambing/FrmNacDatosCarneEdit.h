#pragma once
// The meat scheme's data of one lamb after another: the date it reached 10 kg and the mother's
// score, which the lamb's siblings take too.

#include "lambing/FrmNacCordero.h"

class TFrmNacDatosCarneEdit : public TFrmNacCordero {
    Q_OBJECT
public:
    explicit TFrmNacDatosCarneEdit(QWidget* parent = nullptr);
    QLineEdit* oFechaCarneEdit = nullptr;
    QLineEdit* oPuntosEdit = nullptr;
    bool FechaCarneExit();
    bool PuntosChar(int key);

protected:
    void preparaEdicion() override;
    bool grabar() override;
};

void MNUNACDATOSCARNE(QWidget* parent);
