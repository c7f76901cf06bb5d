#pragma once
// The consistency test "Test de fecha y motivo de baja".

#include "checks/FrmTest.h"

class TFrmLstNacTestBajaMotivo : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestBajaMotivo(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNULSTNACTESTBAJAMOTIVO(QWidget* parent = nullptr);
