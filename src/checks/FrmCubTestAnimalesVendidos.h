#pragma once
// The consistency test "Test de animales vendidos".

#include "checks/FrmTest.h"

class TFrmCubTestAnimalesVendidos : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmCubTestAnimalesVendidos(QWidget* parent = nullptr);

protected:
    bool Test() override;
    // The report's title differs from the form's caption.
    QString Titulo() const override;
};

void MNUCUBTESTANIMALESVENDIDOS(QWidget* parent = nullptr);
