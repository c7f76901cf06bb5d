#pragma once
// "Ovejas en control lechero de primer parto": the farm's ewes whose first lactation is in milk
// recording on a date, with its figures. The selection is kept for the next run of the same
// date while the lactation and control tables stay unchanged.

#include "dialogs/ReportDialog.h"

#include <QDateTime>

#include <cstdint>
#include <vector>

class TFrmProdPrimerParto : public reports::ReportDialog {
    Q_OBJECT
public:
    explicit TFrmProdPrimerParto(QWidget* parent = nullptr);

    QLineEdit* oFecha = nullptr;
    kit::TDbfDataSet* oDbfProduc = nullptr;
    kit::TDbfDataSet* oDbfCtrl = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;

    // The selected ewes: code and record number of her first lactation in produc.dat.
    struct Dato {
        QString cOveja;
        uint32_t nRecno = 0;
    };
    std::vector<Dato> aDat;
    xbase::Date dFecha;      // the situation date of this run
    xbase::Date dFechaPrev;  // the date aDat was selected for (empty: none kept)

    // Selects the ewes for dFecha into aDat; false when the user cancelled.
    bool GetDatos();
    // Whether a milk-recording lactation of the ewe with that lambing date is still in milk on
    // dFecha (not dried off, or dried off after it); `ctrl` is rcontrol.dat in code order.
    bool SecadoOK(xbase::WorkArea& ctrl, const std::string& oveja, xbase::Date parto) const;

protected:
    void FormInitialize() override;
    bool CriteriosOk() override;
    void Cabecera(QStringList& aCab) override;
    bool Calcula(ZtPrnSection& seccion) override;
    void Listado(ZtPrnEngine& prn) override;

private:
    // The two tables the selection reads, as they were when aDat was made (size and time).
    struct Sello {
        qint64 nProduc = -1, nCtrl = -1;
        QDateTime tProduc, tCtrl;
        bool operator==(const Sello&) const = default;
    };
    Sello SelloTablas() const;
    Sello oSello;
    // The ewe's birth date: genealogy register, else the auxiliary register's entry date, else
    // the culled animals; empty when in none.
    xbase::Date Nacimiento(const QString& oveja);
};

void MNUPRODPRIMERPARTO(QWidget* parent = nullptr);
