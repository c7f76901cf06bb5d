#pragma once
// "Borrado de datos de ficheros": empties the lactations and the milk recordings of the server
// folder, each on its box; the choices are remembered for the next time.

#include "kit/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmVarHerDelProduc : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmVarHerDelProduc(QWidget* parent = nullptr);

    kit::TCdxDataSource* oCdxDataSource1 = nullptr;
    kit::TDbfDataSet* oDbfRcontrol = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    QLabel* oLabel1 = nullptr;
    QCheckBox* oProduc = nullptr;
    QCheckBox* oControl = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    // Both tables opened alone, the boxes from the settings with the tables' counts; false,
    // after telling the user, when another user has one of them open.
    bool AbreFicheros();
    void AceptarClick();
};

void MNUVARHERDELPRODUC(QWidget* owner = nullptr);
