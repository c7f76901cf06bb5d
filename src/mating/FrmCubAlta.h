#pragma once
// Coverings entered ram by ram: the ram, the covering period and the type are given once (the
// ram step), then ewe after ewe is typed and stored at once (the ewe step).

#include "kit/Form.h"
#include "mating/Cubricion.h"

#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kit {
class TArrayBrowse;
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmCubAlta : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmCubAlta(QWidget* parent = nullptr);

    TTestDiasCubricion oDiasCubricion;

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtras = nullptr;

    QLineEdit* oPadre = nullptr;
    QLineEdit* oFecha = nullptr; // start of the period
    QLineEdit* oHasta = nullptr;
    QComboBox* oTipo = nullptr;
    QLineEdit* oMadre = nullptr;
    QComboBox* oNota = nullptr;
    // The ram step's values, read-only during the ewe step.
    QLabel* oPadreCopia = nullptr;
    QLabel* oFechaCopia = nullptr;
    QLabel* oHastaCopia = nullptr;
    QLabel* oTipoCopia = nullptr;
    kit::TArrayBrowse* oBrowse = nullptr; // the coverings entered since the screen opened
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    // 1 the ram step, 2 the ewe step (the Cargo of the Aceptar button).
    int paso() const;

    void SetAltaMacho(bool macho);
    // Field exits toward `next`: true lets the focus go.
    bool PadreExit(QWidget* next);
    bool FechaExit();
    bool HastaExit();
    bool TipoExit(QWidget* next);
    bool MadreExit();
    // The warning when the ewe was covered in the 12 days before the start; true when given.
    bool TestIntervalo(const QString& madre);
    void AceptarClick();
    void CancelarClick();
    // Stores the ewe's coverings and adds her row to the grid; false when nothing was written.
    bool GrabaDatos();

    // Keys of the two lists; true when the key was taken.
    bool TipoChar(int key);
    bool NotaChar(int key);

protected:
    void FormInitialize() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateForm();
    void focusField(QWidget* field);

    QString cMadreOk; // the ewe that passed her checks, the one Aceptar stores
    QString cMadreAvisada; // the ewe last warned about, taken as she is when confirmed again
    std::vector<QStringList> aFilas;
};

// Opens the covering entry, or brings the open one to the front.
void MNUCUBCUBRICION(QWidget* parent);
