#pragma once
// The consistency test "Test de días transcurridos".

#include "checks/FrmTest.h"

class TFrmLstNacTestDiasFechas : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestDiasFechas(QWidget* parent = nullptr);
    QLineEdit* oDias = nullptr;
    int nDias = 100;
    // Days from the lambing to the date; 0 for an empty date.
    int GetDias(xbase::Date parto, xbase::Date fecha) const;
    bool TestDias(xbase::Date parto, xbase::Date fecha) const;

protected:
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Test() override;
};

void MNULSTNACTESTDIASFECHAS(QWidget* parent = nullptr);
