#pragma once
// The consistency test "Test de animales vendidos en tratamientos".

#include "checks/FrmTest.h"

class TFrmLstTratTestAnimalesVendidos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstTratTestAnimalesVendidos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTTRATTESTANIMALESVENDIDOS(QWidget* parent = nullptr);
