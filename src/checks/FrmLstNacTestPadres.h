#pragma once
// The consistency test "Test de padres en reposición".

#include "checks/FrmTest.h"

class TFrmLstNacTestPadres : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestPadres(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTNACTESTPADRES(QWidget* parent = nullptr);
