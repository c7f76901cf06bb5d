#pragma once
// The association's tools that correct the coverings of one flock on one date (an insemination
// recorded for the whole flock on a wrong day): the flock, the date, a cancellable walk of the
// flock's coverings on the tag "Madre".

#include "kit/Form.h"
#include "xbase/date.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmCubGanFecha : public kit::TForm {
    Q_OBJECT
public:
    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    QLabel* oLabelGan = nullptr;
    QLineEdit* oGanaderia = nullptr;
    QLabel* oTxtGanaderia = nullptr; // the flock's farmer in the server editions
    QLineEdit* oFecha = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool GanaderiaExit();
    bool FechaExit();
    void AceptarClick();
    // Coverings changed or deleted by the last run.
    int nCuenta = 0;

protected:
    TFrmCubGanFecha(QWidget* parent, const char* className, const QString& caption, const QString& fechaCaption);

    // A further row under the date, in tab order.
    void addRow(const QString& caption, QWidget* field, int width);
    // Places the buttons and wires the checks; the last constructor step.
    void finish();

    // The screen's own checks at Aceptar, after the flock and the date.
    virtual bool TestCampos() = 0;
    // The run's texts: progress, run-time error, result with a count, nothing found.
    virtual QString textoProgreso() const = 0;
    virtual QString textoError() const = 0;
    virtual QString textoResultado(int n) const = 0;
    // What one step did with its covering.
    enum class Resultado {
        Pasado, // not one of those sought: passed over
        Hecho,  // changed or deleted (counted)
        Parado, // its record stayed held by another user and the user gave up: the walk stops
    };
    // One covering of the flock, the data set on it; the walk then goes on from where the step
    // left the data set.
    virtual Resultado Paso(bool& movido) = 0;

    void FormInitialize() override;
    bool refuse(const QString& text, QWidget* field);

private:
    bool ganaderiaCompleta() const;
    int y_ = 15;
};
