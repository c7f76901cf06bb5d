#pragma once
// The correction window of a raw readings file: every reading in a grid, the dates of a reader
// whose clock was wrong found and replaced, and the corrected file written beside the old one.

#include "kit/Form.h"
#include "xbase/date.h"

#include <QStringList>

#include <vector>

class QPushButton;
namespace kit { class TArrayBrowse; }

class TFrmVarHerCorregirFechaPartosShow : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarHerCorregirFechaPartosShow(const QString& file, QWidget* parent = nullptr);

    QString cFile;
    QStringList aLineas;
    QString cTipo = QStringLiteral("X");
    bool lModificado = false;
    bool lAuto = false;

    kit::TArrayBrowse* oBrowse = nullptr;
    QPushButton* oSiguiente = nullptr;
    QPushButton* oEditar = nullptr;
    QPushButton* oAutomatico = nullptr;
    QPushButton* oGrabar = nullptr;
    QPushButton* oSalir = nullptr;

    void SiguienteClick();
    void EditarClick();
    void AutomaticoClick();
    void GrabarClick();
    // The name the corrected file gets.
    static QString nextName(const QString& file);

private:
    std::vector<int> aFila; // the line of each row
    QString cMovi;
    xbase::Date fecha(int row) const;
    bool antigua(int row) const;
    void setFecha(int row, xbase::Date d);
    void paintRow(int row);
    void headings(int row);
    void corregir(bool automatico);
};
