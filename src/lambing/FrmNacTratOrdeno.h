#pragma once
// A treatment for the mothers going to milking: every lamb of their lambing gone, the last within
// the leaving period.

#include "lambing/FrmNacTratLote.h"

class TFrmNacTratOrdeno : public TFrmNacTratLote {
    Q_OBJECT
public:
    explicit TFrmNacTratOrdeno(QWidget* parent = nullptr);
    QLineEdit* oPartoDesde = nullptr;
    QLineEdit* oPartoHasta = nullptr;
    QLineEdit* oBajaDesde = nullptr;
    QLineEdit* oBajaHasta = nullptr;

protected:
    QStringList Grupo() override;
};

void MNUNACTRATORDENO(QWidget* parent);
