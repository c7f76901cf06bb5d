#pragma once
// "Listados de tratamientos y producciones": the treatments of a period given to ewes,
// filtered by the treatment, the ewe's production (milk) or lambs (meat), her lambings, her
// genetic-value stars and her Maedi status; summarised (codes) or in detail.

#include "register/ValorGenetico.h"
#include "dialogs/ReportDialog.h"

class TablaPorCodigo;

#include <map>
#include <memory>
#include <utility>
#include <vector>

class TFrmLstMadTrat : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstMadTrat(QWidget* parent = nullptr);

    QComboBox* oTratamiento = nullptr;
    QLineEdit* oProdDesde = nullptr;
    QLineEdit* oProdHasta = nullptr;
    QLineEdit* oEstrellas = nullptr;
    QLineEdit* oPartoDesde = nullptr;
    QLineEdit* oPartoHasta = nullptr;
    QPushButton* oSeisMeses = nullptr;
    QPushButton* oTresMeses = nullptr;
    QComboBox* oTipo = nullptr;
    QComboBox* oMaedi = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfTrata = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfVgLeche = nullptr;
    kit::TDbfDataSet* oDbfVgCarne = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    TValorGenetico oValGen;

    // A ewe's production, {value, count}: in a milk flock her mean litres and her lactations,
    // in a meat flock her lambs born alive and her lambings (distinct dates).
    std::pair<double, double> GetProduc(const QString& oveja);

    struct Fila {
        QString cOveja;
        xbase::Date dFecha;
        QString cTratamiento;
    };
    // The treatments listed, in date order.
    std::vector<Fila> aFilas;

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
    QString Empresa() const override;

private:
    // What a run knows of each ewe, read once.
    struct Oveja {
        bool lCumple = false;
        std::pair<double, double> produc;
        QString cEstrellas;
    };
    Oveja LeeOveja(const QString& oveja);
    // The flock whose treatments a server edition lists (the band's, else the farm's); empty
    // elsewhere: the farm's folder holds its own only.
    QString PrefijoGanaderia() const;
    std::map<QString, Oveja> aOvejas;
    // The lactations of produc.dat read once for a run's ewes (milk flocks); none outside a run.
    std::shared_ptr<const TablaPorCodigo> oLactaciones_;
};

void MNULSTMADTRAT(QWidget* parent = nullptr);
