#pragma once
// The consistency test "Test de machos de baja".

#include "checks/FrmTest.h"

class TFrmCubTestMachosDeBaja : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestMachosDeBaja(QWidget* parent = nullptr);

protected:
    bool Test() override;
};

void MNUCUBTESTMACHOSDEBAJA(QWidget* parent = nullptr);
