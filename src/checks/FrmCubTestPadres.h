#pragma once
// The consistency test "Test de padres de inseminación en reposición".

#include "checks/FrmTest.h"

class TFrmCubTestPadres : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestPadres(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNUCUBTESTPADRES(QWidget* parent = nullptr);
