#pragma once
// "Hijas de inseminación artificial": the flock's daughters of artificial insemination
// registered in a period with their first recorded lactation, and the count table of registered
// ewes, AI daughters and milk-recorded AI daughters (total, alive, registered in the period).

#include "dialogs/ReportDialog.h"

#include <array>
#include <vector>

class TDbfLookup;

class TFrmProdHijas : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmProdHijas(QWidget* parent = nullptr);

    kit::TDbfDataSet* cGenealo = nullptr;
    kit::TDbfDataSet* cBajas = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfCtrl = nullptr;
    // The animal being read comes from the genealogy register: she is alive.
    bool lGenealo = false;

    struct Fila {
        QString cOveja;
        xbase::Date dNacimiento;
        QString cPadre, cMadre;
        bool lBaja = false;
        xbase::Date dCtrl1;   // empty: no dried-off lactation
        double nMeses = 0;    // her age at that lambing, in months of 30 days
    };
    std::vector<Fila> aFilas;
    // Rows: registered ewes, AI daughters, controlled AI daughters; columns: total, alive, period.
    std::array<std::array<int, 3>, 3> aCuentas{};
    int nControladas = 0;   // listed daughters with a dried-off lactation
    double nSumaMeses = 0;

    // Whether one of her milk-recording lactations is dried off.
    bool EstaSeca(const QString& oveja);

protected:
    bool CriteriosOk() override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    // The genealogy or culled record the walk stands on.
    void SetArea(QChar fichero, TDbfLookup& registro);
    // The first control and lambing date of her earliest dried-off lactation (empty when none).
    std::pair<xbase::Date, xbase::Date> PrimeraSeca(const QString& oveja);
};

void MNUPRODHIJAS(QWidget* parent = nullptr);
