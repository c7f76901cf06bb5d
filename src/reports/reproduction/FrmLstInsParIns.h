#pragma once
// "Parte de inseminación": the ewes covered on one day, grouped by sire, each with what became
// of her (the lambing and its lambs, or the outcome text) or a blank line to be filled in by
// hand; then a table per sire and the totals of lambs and replacements.

#include "reports/reproduction/FrmLstInsTablas.h"
#include "reports/reproduction/ItemInfIns.h"

#include <vector>

class TFrmLstInsParIns : public TFrmLstInsTablas {
    Q_OBJECT
public:
    explicit TFrmLstInsParIns(QWidget* parent = nullptr);

    QLineEdit* oFecha = nullptr;
    QComboBox* oTipo = nullptr;

    // One row per sire printed: coverings, lambings, not valid, in batch.
    struct Resumen {
        QString cMacho;
        int nCubriciones = 0, nPartos = 0, nNoValidas = 0, nLote = 0;
    };
    std::vector<Resumen> aResumen;
    int nCordMachos = 0, nCordHembras = 0, nMachosMuertos = 0, nHembrasMuertas = 0;
    int nRepMachos = 0, nRepHembras = 0;
    xbase::Date dFecha;

    // A ewe's line and a sire's group of the last run.
    struct Linea {
        QString cOveja, cEstrellas, cNota, cTexto;
        bool lValido = true;
        xbase::Date dFParto;
        std::vector<ItemInfIns::Cordero> aCorderos;
    };
    struct Grupo {
        QString cMacho;     // as printed (code or ear tag)
        QString cTipos;     // the covering types of the sire's accepted coverings
        int nOvejas = 0, nPartos = 0;
        std::vector<Linea> aLineas;
    };
    std::vector<Grupo> aGrupos;

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    void CabeceraGrupo(ZtPrnEngine& prn, const Grupo& g);
    void LineaOveja(ZtPrnEngine& prn, const Linea& l);
    void TablaMachos(ZtPrnEngine& prn);
    void Totales(ZtPrnEngine& prn);
    std::vector<double> aColumnas;
    const Grupo* oGrupoActual = nullptr;
    ItemInfIns oItem;
};

void MNULSTINSPARINS(QWidget* parent = nullptr);
