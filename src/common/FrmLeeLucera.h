#pragma once
// "Buscar oveja": finds an animal by any part of its code through every register. On OK Cargo
// holds the code (also put on the clipboard) and cFile the register it was found in.

#include "kit/Form.h"

class QLineEdit;
class QPushButton;
namespace kit { class TDbfDataSet; }

class TFrmLeeLucera : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmLeeLucera(QWidget* parent = nullptr);

    QString cFile;
    QLineEdit* oDato = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;

    Q_INVOKABLE void AceptarClick();
};
