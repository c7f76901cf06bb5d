#pragma once
// Deletes the coverings of one type (and, when given, one ram) between two dates.

#include "kit/Form.h"
#include "mating/Cubricion.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmCubBorrarIntervalo : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmCubBorrarIntervalo(QWidget* parent = nullptr);

    TTestDiasCubricion oDiasCubricion;
    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;

    QLineEdit* oDesde = nullptr;
    QLineEdit* oHasta = nullptr;
    QComboBox* oTipo = nullptr;
    QLineEdit* oPadre = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    int nBorradas = 0; // by the last run

    bool DesdeExit();
    bool HastaExit();
    bool TipoExit();
    bool PadreExit();
    bool TipoChar(int key);
    void AceptarClick();

protected:
    void FormInitialize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refuse(const QString& text, QWidget* field);
};

// Shown modally over the main window.
void MNUCUBBORRARINTERVALO(QWidget* parent);
