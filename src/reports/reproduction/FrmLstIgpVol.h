#pragma once
// The transfer vouchers of lambs sold under the protected indication: the voucher of a day,
// drawn on one page and numbered in voltras.dat, and the list of the vouchers of a period.

#include "dialogs/ReportDialog.h"

class XLeeToolBar;

// The voucher identifier of the current lamb record: the last digit of the year and the month
// of its lambing date, then characters 3 to 6 of its provisional number.
QString CROTALIGP(xbase::WorkArea& partos);

// The identifiers of the lambs that left on the day under the indication (EstadoIgp "S"),
// through the lambing table's temporary tag on the leaving date.
QStringList SALIDASIGP(kit::TDbfDataSet& partos, xbase::Date dia);

class TFrmLstIgpVol : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstIgpVol(QWidget* parent = nullptr);

    QLineEdit* oFecha = nullptr;
    QLineEdit* oNumero = nullptr;
    QLineEdit* oCopias = nullptr;
    QLabel* oLabelCopias = nullptr;
    XLeeToolBar* oLeeNumero = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfVolTras = nullptr;
    xbase::Date dDia;
    QString cReg;
    QStringList aDat;

    // What the number's checks did with the number typed.
    enum class Numero { Vale, Cambiado, Rechazado };
    bool FechaSalidaExit(QWidget* next);
    bool NumeroExit(QWidget*) { return CompruebaNumero() != Numero::Rechazado; }
    Numero CompruebaNumero();
    // The last number recorded followed by its successor, or "000001".
    QString SiguienteNumero();
    // Fills in the next free number and moves on (the lookup button, F9).
    void NumeroLibre();

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine&) override {}
    void Emite(const QVariant& salida, ZtPrnSection& seccion) override;

private:
    // Numbers the voucher: under the lock of voltras.dat the number's checks run again, and a
    // new number is recorded with its day. False when nothing may be drawn.
    bool Numera();
    void MuestraCopias();
};

class TFrmLstIgpVolLst : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmLstIgpVolLst(QWidget* parent = nullptr);

    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfVolTras = nullptr;

protected:
    bool CriteriosOk() override;
    bool Calcula(ZtPrnSection&) override { return true; }
    void Listado(ZtPrnEngine& prn) override;
};

void MNULSTIGPVOL(QWidget* parent = nullptr);
void MNULSTIGPVOLLST(QWidget* parent = nullptr);
