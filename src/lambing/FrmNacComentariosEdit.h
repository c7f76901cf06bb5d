#pragma once
// The comment of one lamb after another, within a lambing period.

#include "lambing/FrmNacCordero.h"

class TFrmNacComentariosEdit : public TFrmNacCordero {
    Q_OBJECT
public:
    explicit TFrmNacComentariosEdit(QWidget* parent = nullptr);
    QLineEdit* oComentarioEdit = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr; // the foster ewes' list
    void ComentarioClick();
    bool ComentarioExit();

protected:
    void preparaEdicion() override;
    bool grabar() override;
};

void MNUNACCOMEN(QWidget* parent);
