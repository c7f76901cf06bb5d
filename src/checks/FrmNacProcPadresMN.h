#pragma once
// "Padres de monta natural no confirmados": replacement lambs whose recorded sire is confirmed
// neither by the register, nor by a parentage test, nor by a covering; the user erases the
// sires he marks.

#include "checks/FrmNacProcMarcas.h"

class TFrmNacProcPadresMN : public checks::TFrmNacProcListaDlg {
    Q_OBJECT
public:
    explicit TFrmNacProcPadresMN(QWidget* parent = nullptr);

    bool GetDatos() override;
    // The register's sire of the animal (genealogies, else leavings); empty when in neither.
    QString GetPadre(const QString& cNumDef, bool* existe = nullptr);
    // The register records the parentage, or a covering of the lamb's mother 137 to 155 days
    // before the lambing has exactly the lamb's sire.
    bool PadreOk(const QString& cNumDef);

protected:
    QString SinDatos() const override;
    void MuestraLista() override;

private:
    // The period and flock of the rows kept.
    bool lHayDatos_ = false;
    xbase::Date dIniDatos_, dFinDatos_;
    QString cGanDatos_;
};

class TFrmNacProcPadresMNMostrar : public checks::TFrmNacProcMarcas {
    Q_OBJECT
public:
    TFrmNacProcPadresMNMostrar(checks::TFrmNacProcListaDlg* parent, checks::TFilasNac& datos);
    static checks::TMarcasLista Definicion();
};

void MNUNACPROCPADRESMN(QWidget* owner = nullptr);
