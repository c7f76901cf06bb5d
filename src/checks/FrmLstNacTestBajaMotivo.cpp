/*
 * Lists lambing records whose leaving date, leaving reason and meat date disagree, limited to
 * lambings dated on or before the date entered in the form. The constructor builds the form with
 * that one date field and sets six report columns. Test walks the lambing table in mother order,
 * reads the three dates and the reason of each record, and writes one report line per record that
 * breaks the rule.
 */
#include "checks/FrmLstNacTestBajaMotivo.h"

#include "checks/Partos.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::texto;
using checks::CamposParto;

TFrmLstNacTestBajaMotivo::TFrmLstNacTestBajaMotivo(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de fecha y motivo de baja"),
             QStringLiteral("Este proceso comprueba que si el animal esta de baja, se haya indicado el motivo de la "
                            "misma. Igualmente, si hay motivo de baja o fecha en que se alcanzan los 10Kg. debe haber "
                            "fecha de baja."));
    AbrePartos();
    AddFechaObligatoria(QStringLiteral("Hasta fecha de baja:"));
    FinForm();
    aAnchos = {28, 18, 18, 18, 25, 18};
    aTitulos = {QStringLiteral("Madre"),   QStringLiteral("Cordero"), QStringLiteral("F.Parto"),
                QStringLiteral("F. Baja"), QStringLiteral("Motivo"),  QStringLiteral("F. 10 Kg.")};
}

bool TFrmLstNacTestBajaMotivo::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    Progreso(cTitulo);
    // The returned flag is whatever RecorreTodo reports; FinProgreso runs in either case.
    const bool ok = RecorreTodo(a, [&] {
        const xbase::Date parto = a.getDate(f.FechaParto);
        // The cutoff is the lambing date, not the leaving date: a lambing after dFecha is skipped
        // whatever its other dates are.
        if (parto > dFecha) return;
        const xbase::Date baja = a.getDate(f.FechaBaja), carne = a.getDate(f.FechaCarne);
        const QString motivo = texto(a, f.Motivos);
        // A leaving date with no reason is flagged, and so is a reason or meat date with no
        // leaving date; for example, an empty leaving date with a reason "Muerto" gives a line,
        // while a leaving date with a reason gives none.
        if ((!baja.empty() && motivo.isEmpty()) || (baja.empty() && (!motivo.isEmpty() || !carne.empty())))
            Linea(
                {1, {ColMadre(texto(a, f.Madre)), texto(a, f.NumProv), parto, baja, motivo, carne}, {}});
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTESTBAJAMOTIVO(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestBajaMotivo>("TFrmLstNacTestBajaMotivo", parent); }
