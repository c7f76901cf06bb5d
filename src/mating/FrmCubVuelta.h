#pragma once
// The return after an insemination: natural matings for the ewes inseminated on a date.

#include "mating/FrmCubGrupo.h"

class QComboBox;

class TFrmCubVuelta : public TFrmCubGrupo {
    Q_OBJECT
public:
    explicit TFrmCubVuelta(QWidget* parent = nullptr);
    QLineEdit* oFechaIns = nullptr;
    bool FechaInsExit();

protected:
    QStringList Grupo() override;
    bool TestCampos() override;
};

void MNUCUBVUELTA(QWidget* parent);
