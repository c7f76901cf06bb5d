#pragma once
// The consistency test "Test de partos sin transcurrir 5 meses".

#include "checks/FrmTest.h"

class TFrmLstNacTest5Meses : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTest5Meses(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTNACTEST5MESES(QWidget* parent = nullptr);
