#pragma once
// The period, the leaving reason and the leaving date that the single-leaving screen starts from.

#include "lambing/FrmNacComentarios.h"

class QComboBox;

class TFrmNacBajas : public TFrmNacPeriodo {
    Q_OBJECT
public:
    explicit TFrmNacBajas(QWidget* parent = nullptr);
    QComboBox* oMotivo = nullptr;
    QLineEdit* oFechaBaja = nullptr;
    bool FechaBajaExit();

protected:
    bool extraChecks() override;
};

struct DatosNacBajas {
    xbase::Date dIni, dFin;
    int nMotivo = 0; // place of the reason (1 to 6), 0 for none chosen
    xbase::Date dBaja;
};

// 1 with the dialog's values, -1 when cancelled.
int GETDATOSNACBAJAS(QWidget* parent, DatosNacBajas& datos);
