#pragma once
// "Descendencia de una oveja": the registered offspring of a ram (by sire) or a ewe (by
// mother), those of the genealogy register and then the culled ones.

#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmGenLstDesc : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenLstDesc(QWidget* parent = nullptr);

    QLineEdit* oOveja = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    bool lMacho = false;
    struct Fila {
        QString cCodigo, cSexo;
        int nPuntos = 0;
    };
    std::vector<Fila> aFilas;

    // The morphological defect a score stands for in this listing; empty for a plain score.
    static QString Defecto(int nPuntos);

protected:
    bool CriteriosOk() override;
    void Cabecera(QStringList&) override {}
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUGENLSTDESC(QWidget* parent = nullptr);
