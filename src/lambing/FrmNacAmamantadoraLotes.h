#pragma once
// The lambs of one flock and period not yet at the nursing machine, marked and given the comment
// "AMAMANTADORA" together.

#include "lambing/FrmNacSituacionSeleccionar.h"

class TFrmNacAmamantadoraLotes : public TFrmNacSituacionSeleccionar {
    Q_OBJECT
public:
    explicit TFrmNacAmamantadoraLotes(QWidget* parent = nullptr);
};

void MNUNACAMAMANTADORALOTES(QWidget* parent);
