#pragma once
// The consistency test "Test de partos con un macho como madre".

#include "checks/FrmTest.h"

class TFrmLstNacTestMachos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestMachos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTNACTESTMACHOS(QWidget* parent = nullptr);
