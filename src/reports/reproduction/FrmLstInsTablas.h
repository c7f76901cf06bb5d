#pragma once
// What the insemination lists of a lambing season and of a covering day share: the tables they
// read (lambings, coverings, the registers, treatments and the genetic values), the flock band
// narrowed to one farm, and the farm's kind of genetic value and ear-tag choice.

#include "dialogs/ReportDialog.h"
#include "register/ValorGenetico.h"

class TFrmLstInsTablas : public reports::ReportDialog {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfTrat = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    kit::TDbfDataSet* oDbfVgCarne = nullptr;
    TValorGenetico oValGen;
    QString cTipo; // "C" meat, "L" milk
    bool lShowCrotal = false;

protected:
    using reports::ReportDialog::ReportDialog;
    // After CreateForm: the tables, then the band "Sólo en ganadería:" (two letters).
    void AbreTablasInseminacion();
    // From FormInitialize: the genetic values opened, their kind and the ear-tag choice.
    void IniciaValoresInseminacion();
    // The run's temporary orders, "Fecha" on the coverings (date, sire, ewe) and "MadreFecha"
    // on the lambings (ewe, date), each under its notice.
    void OrdenaCubricionesPartos();
};
