#pragma once
// "Buscar": finds records of a data set by words of a text (a name). The caller sets oDbf, the
// three blocks and the list's headings and widths, shows it modally and reads Cargo.

#include "kit/Form.h"

#include <QStringList>

#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
namespace kit { class TDbfDataSet; }

class TFrmZtBuscar : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmZtBuscar(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbf = nullptr;
    std::function<QString(kit::TDbfDataSet&)> bEvalField; // the text searched in a record
    std::function<QStringList(kit::TDbfDataSet&)> bEvalShow; // a row of the choice list
    std::function<QString(kit::TDbfDataSet&)> bCodigo;     // the value returned
    QString cTxtNoFound = QStringLiteral("No existen datos con las condiciones indicadas");
    QStringList aCab;
    std::vector<int> aAnchoCab;
    std::vector<uint32_t> aJals; // records found

    QLineEdit* oTexto = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    Q_INVOKABLE void AceptarClick();
};
