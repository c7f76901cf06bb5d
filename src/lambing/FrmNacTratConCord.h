#pragma once
// A treatment for the mothers still with a lamb at foot, their own or a foster one.

#include "lambing/FrmNacTratLote.h"

class TFrmNacTratConCord : public TFrmNacTratLote {
    Q_OBJECT
public:
    explicit TFrmNacTratConCord(QWidget* parent = nullptr);
    QLineEdit* oPartoDesde = nullptr;
    QLineEdit* oPartoHasta = nullptr;

protected:
    QStringList Grupo() override;
};

void MNUNACTRATCONCORD(QWidget* parent);
