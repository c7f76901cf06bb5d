#pragma once
// The options of the rich-text notes editor: bars, size, position and text wrap, kept per
// user in the settings file.

#include "kit/Form.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// What the options act on: the editor's window, its four bars, and how the editor takes a line
// wrap (1 to the ruler, 2 to the window, 3 none) and the choice of whole-word selection.
struct NP_CnfDatos {
    QWidget* editor = nullptr;
    QWidget* herramientas = nullptr;
    QWidget* formato = nullptr;
    QWidget* regla = nullptr;
    QWidget* estado = nullptr;
    std::function<void(int)> ajuste;
    std::function<void(bool)> seleccionPalabras;
};

class TFrmNP_Cnf : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmNP_Cnf(const NP_CnfDatos& editor);

    NP_CnfDatos oEditor;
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

// The options dialog; "Aceptar" stores and applies them to the editor.
void MNUNP_CNF(const NP_CnfDatos& editor);
// Applies the stored options at start.
void NP_GETCNF(const NP_CnfDatos& editor);
// Remembers the size and position as the options ask, at close.
void NP_SETCNF(const NP_CnfDatos& editor);
