#pragma once
// The consistency test "Test de animales vendidos en nacimentos".

#include "checks/FrmTest.h"

class TFrmLstTestAnimalesVendidos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstTestAnimalesVendidos(QWidget* parent = nullptr);

protected:
    bool Test() override;
    // The report's title differs from the form's caption.
    QString Titulo() const override;
};

void MNULSTTESTANIMALESVENDIDOS(QWidget* parent = nullptr);
