#pragma once
// The births table one record at a time, read-only: in provisional-number order or mother by
// mother (each mother's records by lambing date), optionally fixed on one mother. From it a
// lamb is edited, a twin added to its lambing, a record deleted with the litter recounted, and
// the record viewer opened on the mother, the father or the definitive number.
//
// The consistency tests position oDbfParto themselves and call ShowDatos; they disable entries
// through oMenu1 and oToolBar1.

#include "shell/RecordScreen.h"
#include "xbase/date.h"

#include <QString>

#include <cstdint>
#include <vector>

class QLabel;
class QMenuBar;
class QToolBar;

namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TFrmNacEditar : public shell::TRecordScreen {
    Q_OBJECT
public:
    explicit TFrmNacEditar(QWidget* parent = nullptr);

    QString cCodigo;      // the mother whose records alone are browsed; empty: every mother
    bool lNumProv = true; // provisional-number order; false: mother order
    kit::TCdxDataSource* oDataSource = nullptr;
    kit::TDbfDataSet* oDbfParto = nullptr;
    QMenuBar* oMenu1 = nullptr;
    QToolBar* oToolBar1 = nullptr;

    // Data labels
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

    struct PartoMadre {
        xbase::Date fecha;
        QString numProv;
        uint32_t recno = 0;
    };
    // The mother's records by lambing date, then provisional number; the position is kept.
    std::vector<PartoMadre> GetPartosMadre(const QString& madre);

    // Fixes the mother and shows her most recent lambing; false (after "No existen partos de
    // la oveja") when she has none, the record shown staying.
    bool Inicializa(QWidget* sender, const QString& madre);
    void ShowDatos();
    void MuestraDatos() override { ShowDatos(); }

    void MnuOtroNumProv();
    void MnuOtraOveja();
    void MnuInicio();
    void MnuSiguiente();
    void MnuAnterior();
    void MnuFinal();
    void MnuBorrar();
    void TbEditar();
    void MnuEditar() { TbEditar(); }
    void MnuGenealo();
    void MnuPartos();
    void MnuMellizos();
    void SiguienteMadre();
    void AnteriorMadre();
    void MadreDblClick();
    void PadreDblClick();
    void NumDefDblClick();
    // F12: the siblings of the shown lamb take its lambing data again.
    void Sincroniza();

protected:
    void FormInitialize() override;
    void seekAnimal(const QString& code) override;
    bool deleteShown() override;
    QString deleteQuestion() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateForm();
    void DbfPartoOpen();
    void DbfPartoPostOpen();
    void setNumberOrder();
    void setMotherOrder();
    bool onRecord() const;
    QString shown(const char* field) const;
    // Moves in the current order; false when there is no record that way (message given).
    bool step(bool forward);
    bool stepInMother(bool forward);
    // Goes to the mother's first or last lambing; false when she has none.
    bool toMother(const QString& madre, bool last);
};

// Opens the lambing browse (or brings the open one forward); with a mother, on her most recent
// lambing, her records alone.
void MNUNACEDITAR(QWidget* parent, const QString& madre = QString());
// Edits the browse's lamb in the window that takes the browse's place; the window's result.
int NACEDITAREDIT(TFrmNacEditar& browse);
// Adds a twin to the browse's lambing; the window's result (0 refused).
int MNUNACEDITARMELLIZOS(TFrmNacEditar& browse);
