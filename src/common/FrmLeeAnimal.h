#pragma once
// "Código oveja": asks for an animal by its code or any part of it. The caller makes oAnimal an
// animal field (normally LEEANIMALHEMBRABOLO with oAceptar), shows it modally and reads Cargo.

#include "kit/Form.h"

class QFrame;
class QLineEdit;
class QPushButton;
namespace kit { class TDbfDataSet; }

class TFrmLeeAnimal : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmLeeAnimal(QWidget* parent = nullptr);

    bool lShowError = true;
    QString cSexo = QStringLiteral(" "); // " " any sex; "M" or "H"
    QFrame* oBevel1 = nullptr;
    QLineEdit* oAnimal = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;

    Q_INVOKABLE void AceptarClick();
};
