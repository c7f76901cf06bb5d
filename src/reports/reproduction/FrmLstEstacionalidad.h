#pragma once
// "Informe de estacionalidad": in which months, quarters or half-years the ewes lambed, per
// ewe or per flock, for the ewes with a minimum number of lambings. A ewe is followed across
// flocks by her code without its first two characters: the flock she was born in and her
// number.

#include "dialogs/ReportDialog.h"

#include <array>
#include <vector>

class QSpinBox;

class TFrmLstEstacionalidad : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstEstacionalidad(QWidget* parent = nullptr);

    using Meses = std::array<double, 12>;
    struct Linea {
        QString cRotulo;
        Meses aMeses{};
    };

    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;

    QSpinBox* oMinPartos = nullptr;
    QComboBox* oAbortos = nullptr;
    QComboBox* oMuertos = nullptr;
    QComboBox* oEstado = nullptr;
    QComboBox* oMostrar = nullptr;
    QComboBox* oAgrupar = nullptr;
    QComboBox* oTipo = nullptr;
    QComboBox* oApaisado = nullptr;

    int nMinPartos = 4;
    int nAgrupar = 1;      // 1 month, 2 quarter, 3 half-year
    bool lAbortos = true, lMuertos = true, lResumido = true;
    QString cEstado;       // the register letters admitted
    int bMostrar = 0;      // 0 all, 1 with a covering before the lambing, 2 without
    bool lIndTmp = false;

    // Counts the ewes born in the flock into the flock's months; in the detailed report each
    // ewe's line goes to `ovejas`. False when cancelled.
    bool GetDatos(const QString& flock, Meses& total, std::vector<Linea>* ovejas);
    // The cells of a line by the grouping: the label, the counts (with their percentages by
    // quarter and half-year) and the total; nothing when the total is 0.
    QStringList Agrupar(const Linea& linea) const;
    // The ewe (her code without the first two characters) had a covering 137 to 155 days before.
    bool Esponja(const std::string& id, xbase::Date parto);

protected:
    void FormInitialize() override;
    void changeEvent(QEvent* e) override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
    bool Apaisado() const override;
    QString Titulo() const override { return QStringLiteral("Informe de estacionalidad"); }

private:
    // The register a ewe's current code is in: "G", "A", "B", or blank.
    QString Estado(const QString& codigo);
    void Visibles();
    std::vector<Linea> aLineas;   // flocks, or the ewes then the flock
    bool lDetalle = false;         // the lines hold ewes and a rule before the last
    Meses aTotal{};
    QLabel* oLabelTipo_ = nullptr;
    QLabel* oLabelApaisado_ = nullptr;
};

void MNULSTESTACIONALIDAD(QWidget* parent = nullptr);
