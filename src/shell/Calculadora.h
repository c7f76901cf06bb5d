#pragma once
// The small calculator of the program (key F2 and the tool-bar button): type an expression,
// read its value; it stays open beside the screens until closed.

#include "kit/Form.h"

class QLineEdit;
class QLabel;

namespace shell {

class TFrmCalculadora : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmCalculadora(QWidget* parent = nullptr);
    QLineEdit* oExpresion = nullptr;
    QLabel* oResultado = nullptr;
    void Calcula();
};

// The value of an arithmetic expression ("12*3+4", "7,5/2"); false when it is not one.
bool calculate(const QString& expression, double& value);

// Brings the calculator to the front, or opens it.
void CALCULADORA(QWidget* owner);

} // namespace shell
