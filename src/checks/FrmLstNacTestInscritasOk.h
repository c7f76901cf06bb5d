#pragma once
// The consistency test "Test de partos antes de inscripción".

#include "checks/FrmTest.h"

class TFrmLstNacTestInscritasOk : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestInscritasOk(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTNACTESTINSCRITASOK(QWidget* parent = nullptr);
