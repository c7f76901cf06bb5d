#pragma once
// The consistency test "Test de animales vendidos".

#include "checks/FrmTest.h"

class TFrmCubTestAnimalesVendidos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestAnimalesVendidos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNUCUBTESTANIMALESVENDIDOS(QWidget* parent = nullptr);
