#pragma once
// "Arbol genealógico": the ancestry of one animal as a sideways tree on a landscape page, the
// animal at the left, its sire's line above and its dam's below, one column a generation.

#include "dialogs/ReportDialog.h"

#include <memory>

class TBuscaRegistro;

// An animal of the tree: its code, its parents where known, and whether it is a registered
// live animal (genealogy or auxiliary register), which prints in bold.
struct TArbolNodo {
    QString cCodigo;
    std::unique_ptr<TArbolNodo> oPadre, oMadre;
    bool lBold = false;
};

class TFrmGenArbol : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenArbol(QWidget* parent = nullptr);

    QLineEdit* oOveja = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    std::unique_ptr<TZtPrn> oPrn;
    TArbolNodo oRaiz;

    // Ancestors are expanded while the level is 10 or less: the root is level 1, so the
    // eleventh generation prints without parents.
    static constexpr int kNiveles = 10;
    void GetAscen(TBuscaRegistro& busca, const QString& codigo, TArbolNodo& nodo, int nivel);

protected:
    bool CriteriosOk() override;
    void Cabecera(QStringList&) override {}
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;

private:
    // The code's check: completed with the farm's code; empty closes the form; false when the
    // animal is in no register (told, focus kept).
    bool CodigoOk();
    void Print(XZtPrn& prn, const TArbolNodo& nodo, const QString& camino);
    bool lMacho = false;
};

void MNUGENARBOL(QWidget* parent = nullptr);
