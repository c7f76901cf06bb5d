#pragma once
// The insemination events of a period (date, flock, covering type) that a report works on,
// each marked or not by the user.

#include "common/Pickers.h"
#include "xbase/date.h"

#include <QStringList>

#include <vector>

class QLineEdit;
class QPushButton;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

// One event: {mark "S" or " ", date as screen text, flock (first two characters of the ewe),
// type letter "M", "C" or "I"}.
using SelectInsRows = std::vector<QStringList>;

class TFrmSelectInseminaciones : public TFrmMarkList {
    Q_OBJECT
public:
    // The grid shows `marks`, the caller's rows as the list's rows; both are the caller's.
    TFrmSelectInseminaciones(SelectInsRows& rows, MarkRows& marks, QWidget* parent = nullptr);

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr; // read-only
    QPushButton* oBtnAceptar = nullptr;
    QPushButton* oBtnCancelar = nullptr;

    void BtnAceptarClick();
    void BtnCancelarClick();
    // The type's text in the grid.
    static QString BrowseColumn4GetData(const QString& tipo);
    // Reads the events of the period from the coverings into the caller's rows and shows them.
    void Cargar(xbase::Date desde, xbase::Date hasta);
    // Shows the caller's rows as they are.
    void SetFilas();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    static MarkRows markRows(const SelectInsRows& rows);
    SelectInsRows& aSelectIns;
};

// Fills the caller's rows when they are empty (a second call shows them as the user left them)
// and lets the user mark them; Cancelar or Esc empties them. The period is read from the
// caller's date edits.
void SELECTINSEMINACIONES(QWidget* caller, SelectInsRows& aSelectIns, QLineEdit* oDesde, QLineEdit* oHasta);
