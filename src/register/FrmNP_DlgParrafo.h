#pragma once
// The paragraph dialog of the rich-text notes editor: alignment, indents, spacing, line
// spacing and the default tab stop of the current paragraph, in centimetres.

#include "kit/Form.h"

#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTextBlockFormat;
class QTextEdit;

// Lengths of the text on the screen per centimetre, as the editor's ruler and the dialogs measure.
inline constexpr double kNpPxPerCm = 96.0 / 2.54;
// The position of a paragraph's line spacing in the spacing lists (single when none is set).
int interlineadoIndex(const QTextBlockFormat& f);

// Checks a measure typed in centimetres: false, with a notice and the focus on the edit, when
// it lies outside low..high. Unit code 0 compares in twips, 2 in inches.
bool RANGE(QLineEdit* edit, double low, double high, int unitCode, const QString& unit);
// A measure of an edit with the "@E" picture (decimal comma) and back.
double measureOf(const QLineEdit* edit);
QString measureText(double value);

// What the dialog works on: the editor's window, its text (the current paragraph and the
// document's tab stop) and what the editor does once the text changed.
struct NP_ParrafoDatos {
    QWidget* editor = nullptr;
    QTextEdit* nota = nullptr;
    std::function<void()> cambiado;
};

class TFrmNP_DlgParrafo : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmNP_DlgParrafo(const NP_ParrafoDatos& editor);

    NP_ParrafoDatos oEditor;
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

// The paragraph dialog over the editor's current paragraph.
void NP_DLGPARRAFO(const NP_ParrafoDatos& editor);
