#pragma once
// A treatment for the farm's females born up to a date.

#include "lambing/FrmNacTratLote.h"

class TFrmNacTratHembras : public TFrmNacTratLote {
    Q_OBJECT
public:
    explicit TFrmNacTratHembras(QWidget* parent = nullptr);
    QLineEdit* oNacidas = nullptr;

protected:
    QStringList Grupo() override;
};

void MNUNACTRATHEMBRAS(QWidget* parent);
