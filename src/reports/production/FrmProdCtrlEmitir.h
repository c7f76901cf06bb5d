#pragma once
// "Emitir control por fecha": the ewes milk-recorded on one control date, control by control
// (the first with lambing date, lambs and litres, two ewes a line; the others with the litres,
// four a line), under the official heading of the flock and with a summary of ewes per control.

#include "dialogs/ReportDialog.h"

#include <array>
#include <vector>

class TFrmProdCtrlEmitir : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmProdCtrlEmitir(QWidget* parent = nullptr);

    QLineEdit* oFecha = nullptr;
    QComboBox* oControl = nullptr;   // "1" to "10", "Todos"
    kit::TDbfDataSet* oDbfCtrl = nullptr;

    // The control being printed: its date, hours and milking turn as its first ewe has them.
    xbase::Date dFechaCtrl;
    double nHorasCtrl = 0;
    QString cTurnoCtrl;
    // The flock heading is still to be printed.
    bool lCabGan = true;

    // One ewe recorded in a control.
    struct Oveja {
        QString cCodigo;
        xbase::Date dParto;
        double nCrias = 0;
        double nLitros = 0;
        double nHoras = 0;
        QString cTurno;
    };
    // The ewes of each control (index 0 is the first control), in code order.
    std::array<std::vector<Oveja>, 10> aCtrl;

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    // Prints control n and returns its count of ewes (0: nothing printed).
    int PrintControl(ZtPrnEngine& prn, int n);
    // The flock heading (0) or the headings of control n; the report's columns are those of `n`
    // (the flock heading is printed on its own columns and puts them back).
    void SubCab(ZtPrnEngine& prn, int cabecera, int n);
    // The chosen controls: one, or 1 to 10 with "Todos".
    std::vector<int> Elegidos() const;
};

void MNUPRODCTRLEMITIR(QWidget* parent = nullptr);
