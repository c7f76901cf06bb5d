#pragma once
// "Intervalo de partos": how often the ewes of a flock lambed in a period: the mean number of
// ewes, the lambings, the mean days between lambings, lambings per ewe and year, and the ewes
// that did not lamb. One flock gives a sheet of figures; the association's server editions
// without a flock give a line per flock.

#include "dialogs/ReportDialog.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class TablaPorCodigo;

class TFrmLstResIntervalo : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstResIntervalo(QWidget* parent = nullptr);

    struct Resultado {
        QString cGanaderia;
        double nOvejas = 0;       // (start + end) / 2
        double nPartos = 0;
        double nDiasEntre = 0;
        double nNoParidas = 0;
        double nPartosAno = 0;
        double nInicio = 0, nFinal = 0;
    };

    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfTrat = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfCruce = nullptr;

    int nDias = 0;
    // The window of the not-lambed test: the twelve months up to today.
    xbase::Date dInicio, dFinal;
    std::vector<Resultado> aRes;

    // The figures of one flock; false when the user cancelled.
    bool Calcula(const QString& flock, Resultado& res);

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    // The ewe did not lamb in the twelve months up to today and has not left.
    bool NoParida(const QString& oveja);
    bool lTodas = false;
    kit::TDbfDataSet* oProducServidor_ = nullptr;
    // The flock's mothers (as stored) with a lambing in the not-lambed test's window, from the
    // flock's walk of its lambings.
    std::set<std::string> aParidas_;
    // The treatments and lactations read once for a run over every flock; none otherwise.
    std::shared_ptr<const TablaPorCodigo> oTratLeidos_, oProducLeida_;
};

void MNULSTRESINTERVALO(QWidget* parent = nullptr);
