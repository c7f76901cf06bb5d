#pragma once
// The consistency test "Test de ovejas no inscritas".

#include "checks/FrmTest.h"

class TFrmCubTestNoInscritas : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestNoInscritas(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNUCUBTESTNOINSCRITAS(QWidget* parent = nullptr);
