#pragma once
// "Cubriciones rebaños conectados": the inseminations of each flock over two years, the flocks
// that reach a minimum number of them.

#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmCubConectados : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmCubConectados(QWidget* parent = nullptr);

    QLineEdit* oMinimo = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    int nMinimo = 160;

    struct Fila {
        QString cGan;
        int nPrimero = 0, nSegundo = 0;
    };
    std::vector<Fila> aFilas;   // the flocks in the order first met
    int nAnioDesde = 0, nAnioHasta = 0;

    bool DesdeCambia(QWidget* next);

protected:
    void CreateForm(bool lFull);
    bool CriteriosOk() override;
    QString Empresa() const override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    static int minimoGuardado();
    void cierraPeriodo();
    QString desdeVisto_;
};

void MNUCUBCONECTADOS();
