#pragma once
// A treatment for the farm's ewes of age that have not lambed since a date.

#include "lambing/FrmNacTratLote.h"

class TFrmNacTratNoPare : public TFrmNacTratLote {
    Q_OBJECT
public:
    explicit TFrmNacTratNoPare(QWidget* parent = nullptr);
    QLineEdit* oNoParen = nullptr;
    QLineEdit* oNacidas = nullptr;
    QComboBox* oAbortos = nullptr;
    void NacidasDefecto();

protected:
    QStringList Grupo() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

void MNUNACTRATNOPARE(QWidget* parent);
