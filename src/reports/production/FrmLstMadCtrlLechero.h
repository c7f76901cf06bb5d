#pragma once
// "Datos del control lechero": a parlour reader's milk-control file listed, each transponder
// resolved to its animal, the quantities within the bounds, in the order chosen, and the ewes
// without a recent lambing flagged.

#include "dialogs/ReportDialog.h"

#include <map>
#include <vector>

class TFrmLstMadCtrlLechero : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstMadCtrlLechero(QWidget* parent = nullptr);

    QLineEdit* oFichero = nullptr;
    QPushButton* oAbrirFichero = nullptr;
    QComboBox* oOrden = nullptr;
    QLineEdit* oProdDesde = nullptr;
    QLineEdit* oProdHasta = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfEquivale = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;

    // A reading kept: the animal's code (empty when unknown), the transponder, the date as
    // printed and the quantity as read.
    struct Lectura {
        QString cCodigo;
        QString cBolo;
        QString cFecha;
        QString cLeche;
        double nLeche = 0;
    };
    std::vector<Lectura> aLecturas;
    // The lambings that count as recent start on this date (today minus 240 days, each run).
    xbase::Date dFecha;

    // Whether the ewe has a lamb record as mother with a lambing on or after dFecha.
    bool HaParido(const QString& oveja);

protected:
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    bool FileExit();
    std::map<QString, bool> aParidas;
};

void MNULSTMADCTRLLECHERO(QWidget* parent = nullptr);
