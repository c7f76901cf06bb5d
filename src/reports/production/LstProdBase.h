#pragma once
// What the production listings of the dairy and the meat flocks share: the criteria band (the
// order, the range of ewe codes, which ewes to show by their register state, and the flock band
// of the association modes) and the ewe's register state and age.

#include "dialogs/ReportDialog.h"

#include <map>

class QComboBox;

// The ewe's register state: 'V' alive (in the genealogy or the auxiliary register), 'M' culled,
// 'D' found nowhere. With the non-registered ewes (may be null) one of them counts as alive or
// culled by her leaving date.
QChar ESTADOOVEJA(const QString& codigo, kit::TDbfDataSet* genealo, kit::TDbfDataSet* auxiliar,
                  kit::TDbfDataSet* bajas, kit::TDbfDataSet* otras = nullptr);

// The ewe's age in days and the date it counts from: today less her birth in the genealogy,
// today less her entry in the auxiliary register, her leaving less her birth when culled. A
// register that has her with an empty date, or none that has her, gives 0.
struct TEdadOveja {
    int nDias = 0;
    QChar cRegistro;     // 'G', 'A', 'B', or blank when found nowhere
    xbase::Date dNacimiento; // her birth (empty for the auxiliary register)
};
TEdadOveja EDADOVEJA(const QString& codigo, kit::TDbfDataSet* genealo, kit::TDbfDataSet* auxiliar,
                     kit::TDbfDataSet* bajas);
// The same from the record already found in register `registro` ('G', 'A' or 'B'): its birth
// (the entry for the auxiliary register) and its leaving date.
TEdadOveja EDADREGISTRO(QChar registro, xbase::Date nace, xbase::Date baja, xbase::Date hoy);

// The state of a ewe by the register EDADOVEJA found her in: 'V', 'M' or 'D'.
QChar ESTADOREGISTRO(QChar registro);

// Her lactations of the milk-recording table by lambing date: whether each was dried off (the
// first record of a date decides, as ESTASECA does), with one seek for all of them.
std::map<xbase::Date, bool> LACTACIONESSECAS(const QString& codigo, kit::TDbfDataSet& rcontrol);

class TFrmLstProdBase : public reports::ReportDialog {
    Q_OBJECT
public:
    QComboBox* oOrden = nullptr;
    QLineEdit* oOvejaDesde = nullptr;
    QLineEdit* oOvejaHasta = nullptr;
    QComboBox* oMostrar = nullptr;

    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;

    // 'V', 'M' or 'D' of the ewe (see ESTADOOVEJA).
    virtual QChar Estado(const QString& codigo);
    // Whether the state passes "Ovejas a mostrar:".
    bool MuestraEstado(QChar estado) const;

protected:
    explicit TFrmLstProdBase(QWidget* parent);
    // The order and the code range, in that order on the panel.
    void AddOrdenYRango(const QStringList& ordenes, int inicial);
    void AddMostrar();
    // The range of this run: the codes typed, or in the association modes with a flock typed
    // that flock's codes for the ends left empty.
    QString cDesde, cHasta;
    void Rango();
    // "Ovejas Muertas" or "Todas las ovejas" for those choices.
    void CabeceraMostrar(QStringList& lines) const;
};
