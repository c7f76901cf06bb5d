/*
 * Evaluates typed arithmetic with the table engine's expression compiler and shows the result in a
 * small calculator window. calculate cleans the text and lets through only digits, points, the
 * four operators, brackets and spaces. It then compiles the text against a NoFields context, which
 * has no fields. TFrmCalculadora calls it when Enter is pressed in its expression field and shows
 * either the result or "Error". CALCULADORA opens a new such window only when MUESTRAFORM returns
 * false for its class name.
 */
#include "shell/Calculadora.h"

#include "common/Helpers.h"
#include "xbase/expr.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace shell {

namespace {

// Expressions with no table under them.
class NoFields : public xbase::ExprContext {
public:
    // Every name is reported as unknown, so no expression can read a field.
    int fieldIndex(std::string_view) const override { return -1; }
    const xbase::FieldInfo& fieldInfo(int) const override { return info_; }
    std::string_view rawField(int) const override { return {}; }
    uint32_t recNo() const override { return 0; }
    bool deleted() const override { return false; }

private:
    xbase::FieldInfo info_;
};

} // namespace

bool calculate(const QString& expression, double& value)
{
    QString text = expression.trimmed();
    // Spanish decimal comma; thousands points are not typed into a calculator.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty())
        return false;
    // Letters are refused before compiling, so "abs(2)" returns false without reaching the engine.
    for (QChar c : text)
        if (!c.isDigit() && !QStringLiteral(".+-*/() ").contains(c))
            return false;
    try {
        NoFields none;
        const xbase::Expression e = xbase::Expression::compile(text.toStdString(), none);
        // A text that compiles to a non-numeric expression counts as invalid, the same as one that
        // fails to compile.
        if (e.type() != xbase::ValueType::Numeric)
            return false;
        value = e.evalNumber(none);
        // An infinite or NaN result, such as an overflow, is reported as failure.
        return std::isfinite(value);
    } catch (const std::exception&) {
        return false;
    }
}

TFrmCalculadora::TFrmCalculadora(QWidget* parent) : kit::TForm(parent)
{
    setWindowTitle(QStringLiteral("Calculadora"));
    auto* layout = new QVBoxLayout(this);
    oExpresion = new QLineEdit(this);
    oExpresion->setObjectName(QStringLiteral("oExpresion"));
    // Enter calculates here instead of moving to the next field.
    oExpresion->setProperty("usaEnter", true);
    oResultado = new QLabel(this);
    oResultado->setObjectName(QStringLiteral("oResultado"));
    oResultado->setAlignment(Qt::AlignRight);
    oResultado->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(oExpresion);
    layout->addWidget(oResultado);
    connect(oExpresion, &QLineEdit::returnPressed, this, &TFrmCalculadora::Calcula);
    resize(260, 80);
}

void TFrmCalculadora::Calcula()
{
    double v = 0;
    // Whole results show no decimals and others show four. Example: "2,5*4" gives 10 and shows as
    // "10", while "10/4" gives 2.5 and shows with four decimals.
    oResultado->setText(calculate(oExpresion->text(), v) ? NTRIM(v, v == std::floor(v) ? 0 : 4) : QStringLiteral("Error"));
}

void CALCULADORA(QWidget* owner)
{
    if (MUESTRAFORM(QStringLiteral("TFrmCalculadora")))
        return;
    auto* f = new TFrmCalculadora(owner);
    // The window deletes itself when closed; nothing else keeps a pointer to it.
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->show();
}

} // namespace shell
