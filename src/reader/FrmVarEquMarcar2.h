#pragma once
// "Seleccionar ovejas": the farm's animals, marked and unmarked by hand before an equivalence
// export, with the marks kept in and read back from mark files (.MRC) in the Marcas folder.

#include "common/Pickers.h"

class QLabel;
class QPushButton;

class TFrmVarEquMarcar2 : public TFrmMarkList {
    Q_OBJECT
public:
    // Rows {animal code, mark "S" or " "}; the mark text shown for marked rows.
    TFrmVarEquMarcar2(MarkRows& rows, const QString& marca, QWidget* parent = nullptr);

    QString cFile;  // last mark file
    QString cMarca; // the mark text
    int nNum = 0;   // marked rows
    QLabel* oContador = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    void Todas();
    void Ninguna();
    void Invertir();
    void AbrirClick();
    void GrabarClick();
    // Clears the marks and marks the rows the file names; the number of its lines found.
    int LeeMarcas(const QString& fichero);
    // Writes the marked codes in row order; false (after the error) when it cannot.
    bool GrabaMarcas(const QString& fichero);
    void Contador();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
};
