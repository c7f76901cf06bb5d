#pragma once
// Natural matings for the farm's ewes that have not lambed since a date.

#include "mating/FrmCubGrupo.h"

class QComboBox;

class TFrmCubLotesNoParidas : public TFrmCubGrupo {
    Q_OBJECT
public:
    explicit TFrmCubLotesNoParidas(QWidget* parent = nullptr);
    QLineEdit* oNoParen = nullptr;
    QLineEdit* oNacidas = nullptr;
    QComboBox* oAbortos = nullptr;
    // F9 and its button: born before a year ago.
    void NacidasDefecto();

protected:
    QStringList Grupo() override;
    bool PadreVacioCierra(QWidget* next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

void MNUCUBLOTESNOPARIDAS(QWidget* parent);
