#pragma once
// "Desasignar padres vendidos": animals moved into flock PT from another flock carry the code
// "PT" + their birth flock + number; their treatments, coverings and lambings dated before
// they entered PT get back the code of their birth flock.

#include "checks/FrmNacProc.h"

#include "xbase/date.h"

#include <map>

class TFrmHerDesasignarPadres : public checks::TFrmNacProc {
    Q_OBJECT
public:
    explicit TFrmHerDesasignarPadres(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfBolos = nullptr;
    kit::TDbfDataSet* oDbfCmTrazas = nullptr;
    // The entry dates into PT already looked up, by code.
    std::map<QString, xbase::Date> aFechas;
    // What the last run re-coded: treatments, coverings, lambings.
    int nTrat = 0, nCub = 0, nPartos = 0;

    void Procesar() override { AceptarClick(); }
    void AceptarClick();
    // Whether the animal keeps its code: anything but "PT" + another flock.
    static bool SeekOveja(const QString& codigo);
    // The birth-flock code: "PTAB000123" is "ABAB000123".
    static QString LocateOveja(const QString& codigo);
    // The animal's entry into PT by its transponder's traceability; today without one.
    xbase::Date GetFecha(const QString& codigo);
};

void MNUHERDESASIGNARPADRES(QWidget* owner = nullptr);
