#pragma once
// The two-step lamb screen of a lambing period: a provisional number finds the lamb (a prefix
// within the period, several offered in a list), its data are shown read-only, and the screen's
// own fields edit it. Aceptar writes and goes back to the number with an empty display; the
// second Cancelar goes back without writing. The comment, leaving, definitive-number and
// meat-data screens add only their edit fields and their writing.

#include "kit/Form.h"
#include "kit/SeenRecord.h"
#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmNacCordero : public kit::TForm {
    Q_OBJECT
public:
    xbase::Date dIni, dFin; // the period
    bool lEdicion = false;  // a lamb is being edited

    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;

    QLineEdit* oCodigo = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    QPushButton* oCancelar2 = nullptr;

    // Read-only data of the lamb
    QLabel* oNumProv = nullptr;
    QLabel* oSexo = nullptr;
    QLabel* oFechaParto = nullptr;
    QLabel* oMadre = nullptr;
    QLabel* oPadre = nullptr;
    QLabel* oNCrias = nullptr;
    QLabel* oComentario = nullptr;
    QLabel* oFechaBaja = nullptr;
    QLabel* oMotivos = nullptr;
    QLabel* oNumDef = nullptr;
    QLabel* oCodSana = nullptr;
    QLabel* oIgp = nullptr;
    QLabel* oLblFechaDescl = nullptr;
    QLabel* oFechaDescl = nullptr;
    QLabel* oFechaCarne = nullptr;
    QLabel* oPuntos = nullptr;

    void Inicializa(xbase::Date desde, xbase::Date hasta);
    // Finds the typed lamb; true when the screen went to the edit step.
    bool CodigoExit();
    void GoBlank();
    // The second Cancelar: back from the edit step to the search, nothing written.
    virtual void Cancelar2Click();
    void SetEdicion(bool on);
    void ShowDatos();
    void AceptarClick();

protected:
    TFrmNacCordero(QWidget* parent, const QString& className, const QString& caption);
    void DbfPartosOpen();
    // A field of the edit step, under the lamb's data; its label.
    QLabel* addEditRow(const QString& caption, QWidget* field);
    // A line edit of the edit step (a date one gets the calendar tools).
    QLineEdit* addEditLine(const char* name, const QString& caption, int width, int length, bool date = false);
    // The mother's score of the edit step (one digit, see teclaPuntos).
    QLineEdit* addPuntosRow();
    // The buttons under the last row; called once the rows are in.
    void finish();
    void FormInitialize() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusField(QWidget* field);

    // Extra list columns of the lamb choice and their texts for the current record.
    virtual QStringList extraHeaders() const { return {}; }
    virtual QStringList extraCells() const { return {}; }
    // The lamb found may be edited here (false after telling why: back to the number).
    virtual bool admite() { return true; }
    // Fills the edit fields from the lamb and puts the focus in the first.
    virtual void preparaEdicion() = 0;
    // Checks and writes the lamb; false keeps the edit step.
    virtual bool grabar() = 0;
    // The edit step's fields (enabled only while editing).
    std::vector<QWidget*> editFields;

    // The mother's score field: a digit replaces it and moves on, Enter and Tab pass, other
    // printable keys are ignored. True when the key was taken.
    bool teclaPuntos(QLineEdit* puntos, int key);
    // What is wrong with the leaving date typed for the shown lamb; empty when nothing.
    QString fallaFechaBaja(QLineEdit* baja) const;
    bool onRecord() const;
    xbase::Date fechaPartoLamb() const;
    // The locked record still holds the lamb the edit step opened on (and, with `baja`, its
    // leaving data as they were); false after telling the user, and Aceptar goes back to the
    // search.
    bool mismoCordero(kit::TDbfDataSet& births, bool baja);
    // The lamb's record as the edit step found it, to look at it again when it is written.
    const kit::SeenRecord& visto() const { return vistoEdicion_; }

private:
    int y_ = 15;
    uint32_t nRecnoEdicion_ = 0;
    QString cCorderoEdicion_, cBajaEdicion_; // the lamb and its leaving as the edit step found them
    kit::SeenRecord vistoEdicion_;
    bool lCambiado_ = false;
    QLineEdit* puntos_ = nullptr;
};

// The lambs whose provisional number begins with `prefix` and whose lambing date lies in the
// period, by number. Position and order of the data set are kept.
std::vector<uint32_t> corderosPorNumero(kit::TDbfDataSet& births, const QString& prefix, xbase::Date desde,
                                        xbase::Date hasta);

// The shared write of one lamb, the record `seen` as the screen showed it: the fields are put by
// `put`, what another user changed meanwhile is looked at (common::grabaVisto), then the
// siblings take the lambing again. False after telling the user when the record could not be
// written. `sigue`, when given, looks at the record once it is locked and read again: false
// (after telling the user) leaves it unwritten.
bool grabaCordero(kit::TDbfDataSet& births, const kit::SeenRecord& seen,
                  const std::function<void(kit::TDbfDataSet&)>& put, const std::function<bool(kit::TDbfDataSet&)>& sigue = {});
