#pragma once
// The criteria of the batch leavings and of the nursing machine: the period and, in the
// association's server editions, the flock whose lambs are listed.

#include "lambing/FrmNacComentarios.h"

namespace kit { class TDbfDataSet; }

class TFrmNacSituacion : public TFrmNacPeriodo {
    Q_OBJECT
public:
    TFrmNacSituacion(QWidget* parent, const QString& caption);
    QLineEdit* oGanaderia = nullptr; // server editions only
    QLabel* oTxtGanaderia = nullptr;
    kit::TDbfDataSet* oDbfGanaderia = nullptr;
    kit::TDbfDataSet* oDbfGanBaja = nullptr;
    bool GanaderiaExit();
    // The flock chosen (the farm's own outside the server editions).
    QString ganaderia() const;

protected:
    bool extraChecks() override;
};
