#pragma once
// The consistency test "Test de machos cubiertos".

#include "checks/FrmTest.h"

class TFrmCubTestMachosCubiertos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestMachosCubiertos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNUCUBTESTMACHOSCUBIERTOS(QWidget* parent = nullptr);
