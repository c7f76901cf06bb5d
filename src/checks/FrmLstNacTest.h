#pragma once
// The consistency test "Test de partos duplicados".

#include "checks/FrmTest.h"

class TFrmLstNacTest : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTest(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTNACTEST(QWidget* parent = nullptr);
