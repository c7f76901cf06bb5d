#pragma once
// The consistency test "Test de tratamientos posteriores a la baja".

#include "checks/FrmTest.h"

class TFrmLstTratTestDeBaja : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstTratTestDeBaja(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTTRATTESTDEBAJA(QWidget* parent = nullptr);
