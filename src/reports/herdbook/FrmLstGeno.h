#pragma once
// "Listado de genotipados": the flock's genotyped animals of the genealogy, the auxiliary
// register and the culls merged in code order, filtered by genotype (a code, a part of one or
// a chosen set), sex, situation, analysis and result dates and saleability; or the animals sent
// for analysis whose result has not come.

#include "common/Pickers.h"
#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmLstGeno : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstGeno(QWidget* parent = nullptr);

    QComboBox* oAnalisis = nullptr;
    QLineEdit* oGenotipo = nullptr;
    QPushButton* oSelGeno = nullptr;
    QComboBox* oSexo = nullptr;
    QComboBox* oSituacion = nullptr;
    QLineEdit* oFecAnalisis = nullptr;
    QLineEdit* oFecResultado = nullptr;
    QComboBox* oMachosVend = nullptr;
    QComboBox* oHembrasVend = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfGenot = nullptr;

    // Every code of CodGenot.dat with its mark, and the marked ones.
    MarkRows aGenotipos;
    QStringList aGeno;

    struct Fila {
        QString cCodigo;
        QString cGenotipo;
        QChar cSexo;             // 'M' or 'H'
        xbase::Date dAnalisis;
    };
    std::vector<Fila> aFilas;

    // The multi-select of genotypes; while any is marked the saleability fields are hidden.
    void SeleccionarGenotipos();

protected:
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    bool SoloAnalisis() const;
    void AnalisisChange();
    QString Nombre() const;  // "machos" or "ovejas"
    void PrnInforme(ZtPrnEngine& prn);
    void PrnAnalisis(ZtPrnEngine& prn);
};

void MNULSTGENO(QWidget* parent = nullptr);
