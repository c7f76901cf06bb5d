#pragma once
// The father of each lamb of a lambing period, taken from its mother's coverings: the covering
// 137 to 155 days before the lambing is the one that gave it.

#include "kit/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmCubAsigna : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmCubAsigna(QWidget* parent = nullptr);

    bool lShowMsg = true; // the closing message; the silent run goes without
    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfParto = nullptr;

    QLineEdit* oDesde = nullptr;
    QLineEdit* oHasta = nullptr;
    QComboBox* oMantener = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    int nAsignados = 0; // writes of the last run

    bool DesdeExit();
    bool HastaExit();
    void AceptarClick();
    void DbfCubOpen();
    void DbfPartoOpen();
    bool MantenerChar(int key);

protected:
    void FormInitialize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateForm();
};

// Opens the father assignment, or brings the open one to the front.
void MNUCUBASIGNAPADRE(QWidget* parent);
// The assignment over the last 365 days without a question or a message, keeping the fathers
// already present.
void CUBASIGNAPADREAUTO(QWidget* parent);
