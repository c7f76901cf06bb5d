#pragma once
// "Listado de células somáticas": the milk controls of a period whose somatic-cell count
// reaches a threshold, ewe by ewe with her mean lactation.

#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmProdCelulas : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmProdCelulas(QWidget* parent = nullptr);

    QLineEdit* oCelulas = nullptr;
    QComboBox* oListar = nullptr;   // "Todas", "Vivas"
    QComboBox* oCrotal = nullptr;   // "Si", "No"
    QComboBox* oOrden = nullptr;    // "Código Zolta", "Crotal oficial"
    QLabel* oLabelOrden = nullptr;
    kit::TDbfDataSet* oDbfCtrl = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;

    struct Control {
        xbase::Date dFecha;
        double nCelulas = 0;
        double nLitros = 0;
    };
    struct Oveja {
        QString cOveja;
        QString cCrotal;
        double nMedia = 0;   // 0: none of her lactations is dried off
        std::vector<Control> aControles;
    };
    std::vector<Oveja> aOvejas;

    // A lactation of a ewe's control records as ESTASECA sees it: the first record of that
    // lambing date says whether it is dried off.
    struct Secado {
        xbase::Date dParto;
        bool lSeca = false;
    };
    // The mean litres of her lactations that are dried off; 0 when none is. With `secados`
    // (her control records in code order) they are not looked up again.
    double GetMedia(const QString& oveja, const std::vector<Secado>* secados = nullptr);
    // The threshold typed ("@E 99,999"): the thousands point is allowed.
    int Umbral() const;

protected:
    void FormInitialize() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    bool ConCrotal() const;
    void CrotalChange();
};

void MNUPRODCELULAS(QWidget* parent = nullptr);
