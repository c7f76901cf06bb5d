#pragma once
// "Importar datos desde Movitag": the confirmation before the readers' files are fetched and
// imported.

#include "kit/Form.h"

class QLabel;
class QPushButton;

class TFrmVarImpMt : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarImpMt(QWidget* parent = nullptr);

    QLabel* oTexto = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    void AceptarClick();

protected:
    void FormInitialize() override;
};

void MNUVARIMPMT(QWidget* owner = nullptr);
