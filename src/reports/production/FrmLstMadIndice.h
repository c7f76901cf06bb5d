#pragma once
// "Indice productivo carne": every breeding female of a code range rated by the lambs she has
// raised per year of life, with her meat genetic value, the score of her first lamb to reach
// slaughter weight, her lambings per year and her Maedi status.

#include "register/ValorGenetico.h"
#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmLstMadIndice : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstMadIndice(QWidget* parent = nullptr);

    QLineEdit* oMadreDesde = nullptr;
    QLineEdit* oMadreHasta = nullptr;
    QComboBox* oOrden = nullptr; // "Madre", "Indice", "Puntuación"
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfVGCarne = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    TValorGenetico oValGen;

    // A row as the work table holds it.
    struct Fila {
        QString cMadre;
        double nEdad = 0, nIndice = 0, nVg = 0;
        int nCrias = 0, nPartos = 0, nPuntos = 0;
        bool lMaedi = false;
    };
    std::vector<Fila> aFilas;

protected:
    void FormInitialize() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNULSTMADINDICE(QWidget* parent = nullptr);
