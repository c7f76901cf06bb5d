#pragma once
// The consistency test "Test de fecha de carne vacía".

#include "checks/FrmTest.h"

class TFrmLstNacTestFechaCarne : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestFechaCarne(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTNACTESTFECHACARNE(QWidget* parent = nullptr);
