#pragma once
// The consistency test "Test de partos posteriores a la baja".

#include "checks/FrmTest.h"

#include <QSet>

class QComboBox;

class TFrmLstNacTestPartoBaja : public checks::TFrmTest {
    Q_OBJECT
public:
    explicit TFrmLstNacTestPartoBaja(QWidget* parent = nullptr);
    QComboBox* oIgnorar = nullptr;
    // {mother, lambing date} pairs already printed.
    QSet<QString> aDat;
    bool YaEsta(const QString& madre, xbase::Date fecha);

protected:
    bool Test() override;
};

void MNULSTNACTESTPARTOBAJA(QWidget* parent = nullptr);
