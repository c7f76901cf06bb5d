#pragma once
// The paragraph dialog of the rich-text notes editor: alignment, indents, spacing, line
// spacing and the default tab stop of the current paragraph, in centimetres.

#include "kit/Form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TFrmNP_Notas;

class TFrmNP_DlgParrafo : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmNP_DlgParrafo(TFrmNP_Notas* editor);

    TFrmNP_Notas* oEditor = nullptr;
    QComboBox* oAlineacion = nullptr;
    QLineEdit* oIzquierda = nullptr;
    QLineEdit* oDerecha = nullptr;
    QLineEdit* oPrimera = nullptr;
    QCheckBox* oFrancesa = nullptr;
    QLineEdit* oAnterior = nullptr;
    QLineEdit* oPosterior = nullptr;
    QComboBox* oInterlineado = nullptr;
    QLineEdit* oTabulador = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    // Checks every measure and applies what changed to the editor's paragraph; false (the
    // dialog stays open) when a measure is out of bounds.
    bool Aceptar();

private:
    void CreateForm();
    // What the edits showed at the start, so only the changed measures are applied.
    QString initial_[6];
    int initialSpacing_ = 0;
};
