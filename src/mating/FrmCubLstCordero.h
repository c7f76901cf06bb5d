#pragma once
// "Listado de cubriciones por cordero": for each ram (one, the rams whose code begins with
// what was typed, or all) the ewes he covered in a range of dates, each ewe once.

#include "dialogs/ReportDialog.h"

#include <vector>

class TFrmCubLstCordero : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmCubLstCordero(QWidget* parent = nullptr);

    QLineEdit* oMacho = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtrasReg = nullptr;

    struct Bloque {
        QString cPadre;
        QStringList aOvejas;
    };
    std::vector<Bloque> aBloques;

    bool MachoExit(QWidget* next);

protected:
    void CreateForm(bool lFull);
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;
};

void MNUCUBLSTCORDERO(QWidget* parent = nullptr);
