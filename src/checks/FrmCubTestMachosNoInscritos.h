#pragma once
// The consistency test "Test de machos no inscritos".

#include "checks/FrmTest.h"

class TFrmCubTestMachosNoInscritos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestMachosNoInscritos(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNUCUBTESTMACHOSNOINSCRITOS(QWidget* parent = nullptr);
