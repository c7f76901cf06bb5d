#pragma once
// The options of the rich-text notes editor: bars, size, position and text wrap, kept per
// user in the settings file.

#include "kit/Form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFrmNP_Notas;

class TFrmNP_Cnf : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmNP_Cnf(TFrmNP_Notas* editor);

    TFrmNP_Notas* oEditor = nullptr;
    QTabWidget* oPaginas = nullptr;
    QCheckBox* oVerHerramientas = nullptr;
    QCheckBox* oVerFormato = nullptr;
    QCheckBox* oVerRegla = nullptr;
    QCheckBox* oVerEstado = nullptr;
    QRadioButton* aSize[5] = {};    // minimum, maximum, current, custom, remember
    QLineEdit* oAncho = nullptr;
    QLineEdit* oAlto = nullptr;
    QRadioButton* aPos[3] = {};     // centred, current, remember
    QRadioButton* aAjuste[3] = {};  // to the ruler, to the window, none
    QCheckBox* oSelectWord = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    // Stores every option and applies them to the editor.
    void Aceptar();

private:
    void CreateForm();
};
