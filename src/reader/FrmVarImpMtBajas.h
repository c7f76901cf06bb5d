#pragma once
// Lamb leavings read by the readers: each row names a lamb by its number only, so the farmer
// says which lambing season it belongs to (and the reason, when the reader gave none).

#include "common/Lecturas.h"
#include "kit/Form.h"

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmVarImpMtBajas : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarImpMtBajas(std::vector<lecturas::BajaLector> bajas, QWidget* parent = nullptr);

    std::vector<lecturas::BajaLector> aBajas;
    QLineEdit* oDesde = nullptr;
    QLineEdit* oHasta = nullptr;
    QLabel* oLabelMotivo = nullptr;
    QComboBox* oMotivo = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool DesdeExit();
    bool HastaExit();
    void AceptarClick();

private:
    bool fechasOk(bool alAceptar);
    void procesar();
};

// Shows the dialog modally over the lambings table the import holds open (alias PARTO).
void BAJASMT(const std::vector<lecturas::BajaLector>& bajas);
