#pragma once
// The lambs of one flock and period that have not left, to be marked and given one leaving
// date and reason (or the nursing-machine comment) together.

#include "kit/Form.h"
#include "kit/SeenRecord.h"
#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

class QLabel;
class QPushButton;

namespace kit {
class TArrayBrowse;
class TCdxDataSource;
class TDbfDataSet;
}

// The columns of the candidate rows (aDat).
enum NacSituacionCol { kColMarca, kColNumProv, kColParto, kColMadre, kColRecno };

class TFrmNacSituacionSeleccionar : public kit::TForm {
    Q_OBJECT
public:
    explicit TFrmNacSituacionSeleccionar(QWidget* parent = nullptr);

    QString cGan;
    xbase::Date dIni, dFin;
    // Rows {mark " " or "S", provisional number, lambing date, mother, record number}.
    std::vector<QStringList> aDat;
    // The candidates' records as they were listed, by record number.
    std::map<uint32_t, kit::SeenRecord> aVistos;
    int nNum = 0;

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TArrayBrowse* oBrowse = nullptr;
    QLabel* oNum = nullptr;
    QPushButton* oDesmarcar = nullptr;
    QPushButton* oCancelar = nullptr;
    std::vector<QPushButton*> oBotones; // the kind buttons

    // Lists the candidates (marks and count reset); false when there is none, said to the user
    // when `avisar`.
    bool GetCorderos(bool avisar = true);
    void ArrayBrowseDblClick();
    void DesmarcarClick();
    void Toggle(int row);
    // Asks the date of the kind and runs the confirmation.
    void TipoClick(char cTipo);
    void VentaClick() { TipoClick('V'); }
    void MuerteClick() { TipoClick('M'); }
    void VentaIgpClick() { TipoClick('I'); }
    void ReposicionClick() { TipoClick('R'); }
    void VentaCeboClick() { TipoClick('C'); }
    void BajaSin10KgClick() { TipoClick('B'); }
    void AmamantadoraClick() { TipoClick('A'); } // the nursing-machine screen's one kind

    // Asks the flock and period, then shows the screen `nueva` makes (this one or the
    // nursing-machine screen) with its candidates.
    using Nueva = TFrmNacSituacionSeleccionar* (*)(QWidget* parent);
    static void abreLotes(QWidget* parent, bool amamantadora, Nueva nueva);

protected:
    TFrmNacSituacionSeleccionar(QWidget* parent, bool amamantadora);
    void FormInitialize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showRows();
    bool lAmamantadora;

private:
    void CreateForm();
    void DbfPartosOpen();
};

void MNUNACSITUACIONSELECCIONAR(QWidget* parent);
