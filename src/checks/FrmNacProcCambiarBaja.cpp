/*
 * Runs the "Cambiar motivo de baja" correction as a report whose listing is its record. Emite
 * resets the counters, lets the base report run call Listado, then reports how many meat dates
 * were cleared. Listado reads the lambing table once in bulk to find the records that need a
 * change. It then visits each one, checks it again on the live record, locks it, writes it and
 * prints it. Calcula always accepts, so the run reaches Listado whatever the output chosen.
 */
#include "checks/FrmNacProcCambiarBaja.h"

#include "checks/Correccion.h"
#include "checks/FrmNacProc.h"
#include "common/MsgBox.h"
#include "common/RedFile.h"
#include "common/TablaLeida.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <vector>

#include <QLabel>

using checks::Campo;

namespace {

namespace FILE_LOCAL {
const QString kCaption = QStringLiteral("Cambiar motivo de baja");
} // namespace FILE_LOCAL

} // namespace

TFrmNacProcCambiarBaja::TFrmNacProcCambiarBaja(QWidget* parent) : ReportDialog(parent)
{
    setObjectName(QStringLiteral("TFrmNacProcCambiarBaja"));
    SetCaption(FILE_LOCAL::kCaption);
    CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"), false);
    checks::TextoExplicacion(
        AddTexto(QString(), 4),
        QStringLiteral("     Este proceso cambia el motivo de baja a &VENDIDO CEBO& si han transcurrido 50 días o más "
                       "desde la fecha de parto a la de baja, siempre que no se trate de Reposición o el animal figure "
                       "como.Muerto."),
        400);
    EndLayout();
}

void TFrmNacProcCambiarBaja::Emite(const QVariant& salida, ZtPrnSection& seccion)
{
    // The counters are reset before each run, because Listado only adds to them.
    nCambiados = nBorradas = 0;
    ReportDialog::Emite(salida, seccion);
    if (nBorradas > 0)
        MSGAVISO(QStringLiteral("Borrada la fecha en que alcanza los 10 Kg. de ") + QString::number(nBorradas) +
                 QStringLiteral(" partos"));
}

void TFrmNacProcCambiarBaja::Listado(ZtPrnEngine& prn)
{
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("N. Prov."), QStringLiteral("F. Parto"), QStringLiteral("F. Baja"),
                                        QStringLiteral("Días"), QStringLiteral("Madre"), QStringLiteral("Motivo previo")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnRight}));
    prn.SetCols({18, 18, 18, 8, 28, 35});
    kit::TDbfDataSet& p = *oDbfPartos;
    // The record is never printed, so it is not reported here; it is only told afterwards, by
    // Emite.
    p.setOrder(1);
    // The changes are made whatever the output: the list is their record.
    const auto graba = [&p](bool cebo) {
        // redRecord retries the lock. If it cannot be got, graba returns false and the loop below
        // stops at that record.
        if (!redRecord([&] { return p.edit(); })) return false;
        if (cebo) p.putString(QStringLiteral("Motivos"), QStringLiteral("VENDIDO CEBO"));
        // The meat date is cleared in both cases, so a record changed to VENDIDO CEBO loses its
        // meat date as well.
        p.putDate(QStringLiteral("FechaCarne"), {});
        p.update();
        return true;
    };
    // The table is read once in large blocks; only the records a change is due to are visited,
    // in the table's order, and judged again as they stand when changed.
    xbase::WorkArea& a = p.workArea();
    enum { Motivos, Parto, Baja, Carne };
    const TablaLeida t(a, {a.fieldIndexOrThrow("Motivos"), a.fieldIndexOrThrow("FechaParto"),
                           a.fieldIndexOrThrow("FechaBaja"), a.fieldIndexOrThrow("FechaCarne")});
    const auto debido = [&](uint32_t r) {
        const MayusculasOem motivo(t.str(r, Motivos));
        const xbase::Date parto = t.date(r, Parto), baja = t.date(r, Baja);
        const bool cebo = motivo.contiene("VENDIDO CEBO");
        // The difference counts days, and it must be over 60: a lamb gone 61 days after its birth
        // is changed, one gone after exactly 60 is not. Reasons containing REPOSICION, MUERT
        // (MUERTO, MUERTA) or VENDIDO CEBO keep their reason, but a fattening sale with a meat
        // date still has that date cleared.
        return (!baja.empty() && baja - parto > 60 && !cebo && !motivo.contiene("REPOSICION") && !motivo.contiene("MUERT")) ||
               (cebo && !t.date(r, Carne).empty());
    };
    std::vector<uint32_t> debidos;
    for (uint32_t r : t.ordenCompleto(a))
        if (debido(r)) debidos.push_back(r);
    for (uint32_t r : debidos) {
        // A record the engine cannot reach is skipped.
        if (!p.goTo(r)) continue;
        const QString motivo = Campo(p, "Motivos").toUpper();
        const xbase::Date parto = p.getDate(QStringLiteral("FechaParto"));
        const xbase::Date baja = p.getDate(QStringLiteral("FechaBaja"));
        const bool cebo = motivo.contains(u"VENDIDO CEBO");
        // The same rule as debido, checked again on the current record, since it may have changed
        // after the bulk read.
        if (!baja.empty() && baja - parto > 60 && !cebo && !motivo.contains(u"REPOSICION") && !motivo.contains(u"MUERT")) {
            // The reason is read before graba overwrites it, so the list shows the previous
            // reason.
            const QString previo = Campo(p, "Motivos");
            const QString numProv = Campo(p, "NumProv"), madre = Campo(p, "Madre");
            if (!graba(true)) break;
            prn.ColLinea();
            prn.ColPrint(PrnValues{numProv, parto, baja, double(baja - parto), madre, previo});
            ++nCambiados;
        } else if (cebo && !p.getDate(QStringLiteral("FechaCarne")).empty()) {
            if (!graba(false)) break;
            ++nBorradas;
        }
    }
    // When no reason was changed, the printout is cancelled with this message. Cleared meat dates
    // alone do not count.
    if (nCambiados == 0) prn.CancelPrint(QStringLiteral("No se ha modificado ningún motivo de baja"));
    prn.ColRaya();
    prn.ColLineaCierre();
    prn.ColPrint(QStringLiteral("Modificado el motivo de baja de ") + QString::number(nCambiados) + QStringLiteral(" partos"));
    prn.ClosePrint();
}

void MNUNACPROCCAMBIARBAJA(QWidget* owner) { reports::MUESTRAREPORT<TFrmNacProcCambiarBaja>(QStringLiteral("TFrmNacProcCambiarBaja"), owner, false, {"PARTO"}); }
