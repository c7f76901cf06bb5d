#pragma once
// "Listado de desvieje" of a dairy flock: the ewes of a code range with their lifetime
// lactation figures, those whose mean lactation is under a limit, then the ewes that never had
// a recorded lactation (auxiliary register, then genealogies); in detail or as codes.

#include "common/GruposOvejas.h"
#include "dialogs/ReportDialog.h"

#include <array>
#include <utility>
#include <vector>

class TFrmLstMadDesvieje : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstMadDesvieje(QWidget* parent = nullptr);

    QLineEdit* oMadreDesde = nullptr;
    QLineEdit* oMadreHasta = nullptr;
    QLineEdit* oLimite = nullptr;
    QComboBox* oTipo = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;

    struct Fila {
        QString cCodigo;
        double nEdad = 0;
        TLactacionesOveja oLact; // ewes with lactations
        double nPartos = 0;      // the others: from their lamb records
        int nCrias = 0;
    };
    // Ewes with lactations, auxiliary-register ewes without, genealogy ewes without.
    std::array<std::vector<Fila>, 3> aGrupos;

    // A ewe without lactations: {lambings, lambs} from her lamb records. Each lamb weighs one
    // over its litter size (a quarter above triplets), so a litter makes one lambing; an
    // abortion is neither.
    std::pair<double, int> PartosSinLactacion(const QString& oveja);

protected:
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    void LstDetalle(ZtPrnEngine& prn);
    void LstResumen(ZtPrnEngine& prn);
    int Limite() const;
    int Total() const;
};

void MNULSTMADDESVIEJE(QWidget* parent = nullptr);
