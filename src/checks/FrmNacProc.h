#pragma once
// The dialogs of the lambing processes that correct records from the registers: a lambing
// period and, in the server editions, the flock ("De la ganadería:"), on the report dialog's
// panel. Aceptar (or Procesar) runs the process itself instead of a report; the tables, the
// temporary tags and the fixed-identifier lookup are the process's own.

#include "checks/IdFijo.h"
#include "common/MsgBox.h"
#include "dialogs/ReportDialog.h"
#include "xbase/error.h"

#include <memory>

class QCheckBox;

namespace checks {

class TFrmNacProc : public reports::ReportDialog {
    Q_OBJECT
public:
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;
    kit::TDbfDataSet* oDbfGanaderia = nullptr;
    kit::TDbfDataSet* oDbfGanBaja = nullptr;

    // The process, on the button.
    virtual void Procesar() = 0;
    // The flock typed (may be empty: every flock) in the server editions, else the farm's own.
    QString Ganaderia() const;
    // The process ends on a failure already told (`contado`): the tables are closed, every one
    // even when one fails. What their closing meets is told, the first of it, unless it is the
    // same refusal again (an index left half updated, the working orders, on the drive that
    // refused the process's write). From a window of the process, which then closes itself; the
    // dialog, which its tables are gone from, closes once that window is over (Terminado).
    void CierraTablasTrasError(const xbase::Error& contado) noexcept;
    bool Terminado() const { return lTerminado_; }
    // The tables closed so, and the dialog with them.
    void TerminaTrasError(const xbase::Error& contado) noexcept;

protected:
    TFrmNacProc(QWidget* parent, const QString& caption, const QString& boton = QStringLiteral("&Aceptar"));
    // The lambing table (written by the processes) and the registers the dialog reads.
    void AbreTablas(bool cubriciones);
    // The flock band with its label; 2 characters.
    void AddGanaderia();
    // A check box on a row of the panel.
    QCheckBox* AddCheck(const QString& texto);
    // The temporary tags of the replacement on the lambings (IdNumDef, IdFijoMadre) and the
    // registers (IdMadre), telling each on the progress window, then the fixed-identifier
    // lookup. Throws the engine's error when a table cannot be opened.
    std::unique_ptr<TIdFijo> IndicesReposicion();
    // The period: both dates present and right, the end not before the start; the focus goes
    // to the date refused.
    bool PeriodoOk();
    void Foco(QWidget* w);

    // Also takes the flock tables the band opened.
    void FormInitialize() override;
    // Nothing is printed through the report run of these dialogs unless they say so.
    bool Calcula(ZtPrnSection&) override { return false; }
    void Listado(ZtPrnEngine&) override {}

private:
    bool lTerminado_ = false;
};

// A process's form made for its launcher; null, after telling the user, when a table cannot be
// opened.
template <class Form>
Form* NUEVOFORM(QWidget* owner)
{
    Form* form = nullptr;
    try {
        common::sayingTableErrors([&] { form = new Form(owner ? owner : kit::mainForm()); }, true);
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
    return form;
}

// A field of the current record as screen text, trimmed.
QString Campo(const kit::TDbfDataSet& ds, const char* campo);

// The register's word that a sire is the animal's: a parentage test ("P", "A" or "N" in
// Paternidad), or the record of an insemination ("I" or "C" in Cubricion).
bool PaternidadOk(const QString& paternidad);
bool CubricionOk(const QString& cubricion);

} // namespace checks
