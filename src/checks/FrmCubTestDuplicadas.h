#pragma once
// The consistency test "Test de cubriciones duplicadas".

#include "checks/FrmTest.h"

class TFrmCubTestDuplicadas : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestDuplicadas(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNUCUBTESTDUPLICADAS(QWidget* parent = nullptr);
