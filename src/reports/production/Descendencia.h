#pragma once
// The daughters of one animal, as the production and meat reports list them: a ram's by sire,
// a ewe's by mother, those of the genealogy register and then the culled ones, in code order.

#include "dialogs/ReportDialog.h"

#include "xbase/date.h"

#include <vector>

class TFrmDescendencia : public reports::ReportDialog {
    Q_OBJECT
public:
    QLineEdit* oOveja = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;

    bool lMacho = false;
    struct Hija {
        QString cCodigo;
        xbase::Date dNacimiento;
    };
    std::vector<Hija> aHijas;

    // The code field's check: completed with the flock; an empty code or one in no register
    // is refused with its message.
    bool DesdeExit(QWidget* next);

protected:
    explicit TFrmDescendencia(QWidget* parent);
    // The registers and the code field, after the report's caption.
    void AddOveja();

    // An empty code closes the dialog; an unknown one is refused. Decides the animal's sex.
    bool CriteriosOk() override;
    void Cabecera(QStringList&) override {}
    bool Calcula(ZtPrnSection& seccion) override;
    // "DEL MACHO" or "DE LA HEMBRA", in the report's case.
    virtual QString Titulo(const QString& sexo) const = 0;

private:
    // The register holding the code (genealogy, auxiliary, culled), left on it; null for none.
    kit::TDbfDataSet* Busca(const QString& codigo);
};
