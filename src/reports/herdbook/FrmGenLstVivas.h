#pragma once
// "Listado de ovejas vivas": every live animal of the genealogy, auxiliary and non-registered
// registers in one list ordered by the animal's number.

#include "dialogs/ReportDialog.h"

#include <utility>
#include <vector>

class TFrmGenLstVivas : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmGenLstVivas(QWidget* parent = nullptr);

    QLineEdit* oOvejaDesde = nullptr;
    QLineEdit* oOvejaHasta = nullptr;
    QComboBox* oSexo = nullptr;
    QComboBox* oCea = nullptr;
    QLabel* oTxtCea = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfMaedi = nullptr;
    kit::TDbfDataSet* oDbfTrata = nullptr;
    kit::TDbfDataSet* oDbfCeas = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    // {code, register letter} in print order.
    std::vector<std::pair<QString, QChar>> aFilas;


protected:
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUGENLSTVIVAS(QWidget* parent = nullptr);
