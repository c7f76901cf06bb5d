#pragma once
// "Madres en distinta ganadería": replacement lambs whose mother is recorded under a flock code
// other than the lamb's origin flock; the user gives the marked ones the mother code with the
// lamb's origin flock.

#include "checks/FrmNacProcMarcas.h"

class TFrmNacProcCodMadres : public checks::TFrmNacProcListaDlg {
    Q_OBJECT
public:
    explicit TFrmNacProcCodMadres(QWidget* parent = nullptr);

    bool GetDatos() override;

protected:
    void FormInitialize() override;
    QString SinDatos() const override;
    void MuestraLista() override;
};

class TFrmNacProcCodMadresMostrar : public checks::TFrmNacProcMarcas {
    Q_OBJECT
public:
    TFrmNacProcCodMadresMostrar(checks::TFrmNacProcListaDlg* parent, checks::TFilasNac& datos);
    static checks::TMarcasLista Definicion();
};

void MNUNACPROCCODMADRES(QWidget* owner = nullptr);
