#pragma once
// The leaving date, reason and mother's score of one lamb after another, within a lambing
// period; the siblings take the score.

#include "lambing/FrmNacCordero.h"

class QComboBox;

class TFrmNacBajasEdit : public TFrmNacCordero {
    Q_OBJECT
public:
    explicit TFrmNacBajasEdit(QWidget* parent = nullptr);
    int nMotivo = 0;     // reason place chosen in the dialog (1 to 6), 0 for none
    xbase::Date dBaja;   // leaving date proposed for the next lamb
    QLineEdit* oFechaBajaEdit = nullptr;
    QComboBox* oMotivo = nullptr;
    QLabel* oFechaCarneEdit = nullptr; // the meat date the leaving will give
    QLineEdit* oPuntosEdit = nullptr;

    bool FechaBajaExit();
    bool MotivoChar(int key);
    bool PuntosChar(int key);
    void MotivoExit();

protected:
    bool admite() override;
    void preparaEdicion() override;
    bool grabar() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

void MNUNACBAJA(QWidget* parent);
