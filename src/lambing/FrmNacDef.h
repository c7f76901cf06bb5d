#pragma once
// The period of the definitive-number screen and how its lambs are sought (by provisional
// number or by mother).

#include "lambing/FrmNacComentarios.h"

class QComboBox;

class TFrmNacDef : public TFrmNacPeriodo {
    Q_OBJECT
public:
    explicit TFrmNacDef(QWidget* parent = nullptr);
    QComboBox* oCombobox1 = nullptr; // "Crotal", "Madre"
    bool Combobox1Char(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct DatosNacDef {
    xbase::Date dIni, dFin;
    QString cModo; // "C" by provisional number, "M" by mother
};

// 1 with the dialog's values, -1 when cancelled.
int GETDATOSNACDEF(QWidget* parent, DatosNacDef& datos);
