#pragma once
// The consistency test "Test de número provisional duplicados misma madre".

#include "checks/FrmTest.h"

class TFrmLstNacTestNumProvDuplicado : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestNumProvDuplicado(QWidget* parent = nullptr);

protected:
    bool Test() override;
    // Always on paper, with the association's name.
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;
};

void MNULSTNACTESTNUMPROVDUPLICADO(QWidget* parent = nullptr);
