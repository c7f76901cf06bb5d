#pragma once
// "Listado de producciones": each ewe's whole milk career from her finished lactations (age,
// lambings, lambs, days and litres, mean fat, protein, extract and cells, litres per lactation
// and per year of life), in code, production, lambings or lambs order, or only her code six to
// a line. In the association modes every flock's tables of the server folder, or one flock's.

#include "reports/production/LstProdBase.h"
#include "shell/ZtError.h"

#include <functional>

class TFrmProdLst : public TFrmLstProdBase {
    Q_OBJECT
public:
    explicit TFrmProdLst(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfRcontrol = nullptr;
    QLineEdit* oProdDesde = nullptr;
    QLineEdit* oProdHasta = nullptr;
    QComboBox* oTipo = nullptr;

    QString cSigla;       // the flock whose ewes are listed (empty: every flock)
    TZtError oErrores;    // values too large for their column

    // The ewe's age in days (see EDADOVEJA).
    int GetEdad(const QString& codigo);

    // A ewe's finished lactations, added up.
    struct Carrera {
        QString cOveja;
        double nEdad = 0;   // years
        int nPartos = 0;
        double nCrias = 0, nDias = 0, nLitros = 0;
        double nGrasa = 0, nProt = 0, nExtracto = 0, nCelulas = 0;
        int nConGrasa = 0, nConProt = 0, nConExtracto = 0, nConCelulas = 0;
    };

protected:
    void FormInitialize() override;
    void Cabecera(QStringList& lines) override;
    bool CriteriosOk() override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;

private:
    // The walk over the lactations in range, `ewe` called for every ewe kept; false when
    // cancelled. `resumen`: the codes-only list's start of the range.
    bool Recorre(bool resumen, const std::function<void(const Carrera&)>& ewe);
    bool LstProduc(ZtPrnSection& seccion);
    void ImprimeProduc(ZtPrnEngine& prn);
    void ImprimeResumen(ZtPrnEngine& prn);

    int nDesde = 0, nHasta = 999;
    std::unique_ptr<reports::TTmpTabla> oTabla;
    QStringList aOvejas;  // the codes-only list
};

void MNUPRODLST(QWidget* parent = nullptr);
