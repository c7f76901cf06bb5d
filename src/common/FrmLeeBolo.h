#pragma once
// "Transponder": finds an animal by its electronic identification, typed as its number (sought
// under every bolus prefix) or as "+" and its last digits. Cargo holds the code on OK.

#include "kit/Form.h"

class QLineEdit;
class QPushButton;
namespace kit { class TDbfDataSet; }

class TFrmLeeBolo : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmLeeBolo(QWidget* parent = nullptr);

    QString cOldBolo;
    QLineEdit* oBolo = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;
    kit::TDbfDataSet* oDbfTblBolos = nullptr;
    kit::TDbfDataSet* oDbfEquivale = nullptr;

    // One animal found by a bolus.
    struct Hit {
        QString bolo;
        QString codigo;
        QString fechaBaja; // as text
        bool activo = true;
    };
    // The animals whose bolus matches the text, as the dialog lists them.
    std::vector<Hit> Buscar(const QString& text);

    void SetBoloDef(const QString& bolo);
    Q_INVOKABLE void AceptarClick();
};
