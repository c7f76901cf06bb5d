#pragma once
// The date calculator: days and time between two dates, a date plus days, and the insemination
// protocol of a date, one page each.

#include "kit/Form.h"
#include "mating/Protocolo.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
namespace kit { class TaggedLabel; }

// The values kept from one opening to the next while the program runs.
struct TCalcFechasRecuerdo {
    bool lGuardado = false;
    QString cFechaIni, cFechaFin, cDiaInicial, cNumDias, cFechaIns;
    int nModo = 1;
    QPoint oPos;
};

class TFrmCalcFechas : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmCalcFechas(QWidget* parent = nullptr);

    int nModo = 1; // the page in use, 1 to 3

    QTabWidget* oFolder1 = nullptr;
    // Days between dates
    QLineEdit* oFechaIni = nullptr;
    QLabel* oDiaIni = nullptr;
    QLineEdit* oFechaFin = nullptr;
    QLabel* oDiaFin = nullptr;
    QLabel* oDias = nullptr;
    kit::TaggedLabel* oTiempo = nullptr;
    QPushButton* oCalc1 = nullptr;
    // A date plus days
    QLineEdit* oDiaInicial = nullptr;
    QLabel* oDiaDiaInicial = nullptr;
    QLineEdit* oNumDias = nullptr;
    QLabel* oFechaFinal = nullptr;
    QPushButton* oCalc2 = nullptr;
    // Insemination
    QLineEdit* oFechaIns = nullptr;
    QPushButton* oBtnCalcular = nullptr;
    mating::TProtocoloBox* oProtocolo = nullptr;

    bool FechaIniExit();
    bool FechaFinExit();
    void Calc1Click();
    void Folder1Changing(int page);
    bool DiaInicialExit();
    void Calc2Click();
    void CalcularNum();
    bool NumDiasExit();
    void CalcularDias();
    void SetDefault();
    bool FechaInsExit();
    void BtnCalcularClick();
    void CalcularDiasIns();

    static TCalcFechasRecuerdo& recuerdo();

protected:
    void FormInitialize() override;
    void done(int r) override; // FormClose

private:
    void CreateForm();
    void focusField(QWidget* field);
    int numDias() const;
};

// The time between two dates in years, months and days, each non-zero part as its number in
// the data colour's markup, joined by ", " ("" when the dates are equal). The dates in order.
QString tiempoTranscurrido(xbase::Date desde, xbase::Date hasta);

// Shows the date calculator modally over the main window.
void CALCULADORAFECHAS();
