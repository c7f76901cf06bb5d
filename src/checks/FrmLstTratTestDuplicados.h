#pragma once
// The consistency test "Test de tratamientos duplicados".

#include "checks/FrmTest.h"

class TFrmLstTratTestDuplicados : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstTratTestDuplicados(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTTRATTESTDUPLICADOS(QWidget* parent = nullptr);
