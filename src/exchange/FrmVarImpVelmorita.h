#pragma once
// "Importar datos generados desde Velmorita": the companion program's leavings and treatments
// files gathered from the drive's Velmorita folder or from the association's server into the
// readings folder, then imported as readings.

#include "kit/Form.h"

#include <QStringList>

class QLabel;
class QPushButton;

class TFrmVarImpVelmorita : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarImpVelmorita(QWidget* parent = nullptr);

    bool lInet = false; // false when the setting VelmoritaInet is exactly "0" (drive)
    QLabel* oTexto = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    void AceptarClick();
    // The companion's file masks of the farm: leavings, then treatments.
    static QStringList Mascaras();

protected:
    void FormInitialize() override;

private:
    int DesdeUnidad();
    // -1 when the session failed.
    int DesdeFtp();
};

void MNUVARIMPVELMORITA(QWidget* owner = nullptr);
