#pragma once
// The consistency test "Test de fecha de carne superior a 60 días".

#include "checks/FrmTest.h"

class TFrmLstNacTestBajaCebo : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestBajaCebo(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTNACTESTBAJACEBO(QWidget* parent = nullptr);
