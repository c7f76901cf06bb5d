#pragma once
// "Descendencia de una oveja": what a ewe gave in a span of lambing dates, her registered
// offspring (genealogy and culled registers, the association's in the server modes) and her
// lamb records.

#include "dialogs/ReportDialog.h"

class TFrmNacProcDescendencia : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmNacProcDescendencia(QWidget* parent = nullptr);

    QLineEdit* oOveja = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;

    struct Registrado {
        QString cIdentific;
        xbase::Date dNacimiento;
        QString cSexo, cPadre;
    };
    struct Cordero {
        QString cNumProv;
        xbase::Date dParto;
        QString cSexo, cPadre, cMotivos, cNumDef;
    };
    std::vector<Registrado> aHijos;
    std::vector<Cordero> aCrias;

    // The ewe's field check: found in a register and not a male.
    bool OvejaExit(QWidget* next);

protected:
    void Cabecera(QStringList& aCab) override;
    QString Empresa() const override { return QStringLiteral("Zolta"); }
    bool CriteriosOk() override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

// Shown modally over the main window, a new one every time.
void MNUNACPROCDESCENDENCIA(QWidget* parent = nullptr);
