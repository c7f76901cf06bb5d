#pragma once
// The consistency test "Test de tratamientos de hembras a machos".

#include "checks/FrmTest.h"

class TFrmLstTratTestMachos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstTratTestMachos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTTRATTESTMACHOS(QWidget* parent = nullptr);
