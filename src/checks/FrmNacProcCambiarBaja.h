#pragma once
// "Cambiar motivo de baja": lambs that left more than 60 days after birth, neither kept for
// replacement nor dead nor already fattening sales, become fattening sales ("VENDIDO CEBO",
// without meat date) as they are listed; fattening sales lose their meat date.

#include "dialogs/ReportDialog.h"

class TFrmNacProcCambiarBaja : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmNacProcCambiarBaja(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfPartos = nullptr;
    // What the last run changed: reasons, and meat dates of fattening sales.
    int nCambiados = 0, nBorradas = 0;

protected:
    bool Calcula(ZtPrnSection&) override { return true; }
    void Listado(ZtPrnEngine& prn) override;
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;
};

void MNUNACPROCCAMBIARBAJA(QWidget* owner = nullptr);
