#pragma once
// How the flock's animals are identified: codes with their transponders, animals without
// transponder, with more than one, without health ear tag, and codes with ear tag and
// transponder.

#include "dialogs/ReportDialog.h"

#include <vector>

// The registers and tables the identification lists read.
class TFrmGenBolBase : public reports::ReportDialog {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfTrata = nullptr;
    kit::TDbfDataSet* oDbfEquivale = nullptr;
    kit::TDbfDataSet* oDbfCeas = nullptr;

protected:
    explicit TFrmGenBolBase(QWidget* parent) : ReportDialog(parent) {}
    // The rows under the titles, a rule and the totals line; the job ends.
    void Imprime(ZtPrnEngine& prn, const QStringList& titulos, const std::vector<double>& anchos, const QString& total,
                 const std::vector<QStringList>& filas);
    // One printed row: its cells in the report's columns.
    std::vector<QStringList> aFilas;
    int nMachos = 0;
};

class TFrmGenBolLst : public TFrmGenBolBase {
    Q_OBJECT
public:
    explicit TFrmGenBolLst(QWidget* parent = nullptr);
    QComboBox* oOrden = nullptr;
    QComboBox* oMostrarCea = nullptr;
    QComboBox* oCea = nullptr;
    QLabel* oTxtCea = nullptr;

protected:
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    bool lColCea_ = false;
};

class TFrmGenBolSin : public TFrmGenBolBase {
    Q_OBJECT
public:
    explicit TFrmGenBolSin(QWidget* parent = nullptr);

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

class TFrmGenBolDupl : public TFrmGenBolBase {
    Q_OBJECT
public:
    explicit TFrmGenBolDupl(QWidget* parent = nullptr);
    QComboBox* oBajas = nullptr;

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

class TFrmGenBolSinCrotal : public TFrmGenBolBase {
    Q_OBJECT
public:
    explicit TFrmGenBolSinCrotal(QWidget* parent = nullptr);

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

class TFrmGenBolSan : public TFrmGenBolBase {
    Q_OBJECT
public:
    explicit TFrmGenBolSan(QWidget* parent = nullptr);
    QComboBox* oOrden = nullptr;

protected:
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUGENBOLLST(QWidget* parent = nullptr);
void MNUGENBOLSIN(QWidget* parent = nullptr);
void MNUGENBOLDUPL(QWidget* parent = nullptr);
void MNUGENBOLSINCROTAL(QWidget* parent = nullptr);
void MNUGENBOLSAN(QWidget* parent = nullptr);
