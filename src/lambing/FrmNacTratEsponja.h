#pragma once
// The sponge of a synchronised insemination given to every ewe inseminated in a period that
// has none recorded 14 to 18 days before.

#include "kit/Form.h"

class QLineEdit;
class QPushButton;

namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmNacTratEsponja : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmNacTratEsponja(QWidget* parent = nullptr);

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfTrat = nullptr;

    QLineEdit* oDesde = nullptr;
    QLineEdit* oHasta = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    // The sponges written by the last run.
    int nAsignados = 0;

    bool DesdeExit();
    bool HastaExit();
    void AceptarClick();

protected:
    void FormInitialize() override;

private:
    void CreateForm();
    void DbfCubOpen();
    void DbfTratOpen();
    bool refuse(const QString& text, QWidget* field);
};

void MNUNACTRATESPONJA(QWidget* parent);
