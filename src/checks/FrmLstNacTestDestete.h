#pragma once
// The consistency test "Test de fecha Carne".

#include "checks/FrmTest.h"

class TFrmLstNacTestDestete : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestDestete(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTNACTESTDESTETE(QWidget* parent = nullptr);
