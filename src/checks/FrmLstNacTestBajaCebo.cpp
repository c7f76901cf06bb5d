/*
 * Lists lambing records whose "FechaCarne" is more than 60 days after the lambing. Test reads the
 * lambing date, "FechaCarne", "NumProv" and dam of every record in the table's order 1. It prints
 * one line per hit, with the day count.
 */
#include "checks/FrmLstNacTestBajaCebo.h"

#include "checks/Partos.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::texto;
using checks::CamposParto;

TFrmLstNacTestBajaCebo::TFrmLstNacTestBajaCebo(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de fecha de carne superior a 60 días"),
             QStringLiteral("Este proceso comprueba que la fecha de en la que el cordero alcanza los 10 Kg. no sea  "
                            "superior a los 60 días.\n\n"));
    AbrePartos();
    FinForm();
    aAnchos = {18, 18, 18, 8, 28};
    aTitulos = {QStringLiteral("N. Prov."), QStringLiteral("F. Parto"), QStringLiteral("F. Carne"), QStringLiteral("Días"),
                QStringLiteral("Madre")};
    aAlinea = {PrnLeft, PrnLeft, PrnLeft, PrnRight};
    lRayaFinal = true;
}

bool TFrmLstNacTestBajaCebo::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(1);
    const CamposParto f(a);
    enum { Parto, Carne, NumProv, Madre };
    const TablaLeida t(a, {f.FechaParto, f.FechaCarne, f.NumProv, f.Madre});
    Progreso(cTitulo);
    const bool ok = RecorreLeidos(t.orden(a), [&](uint32_t r) {
        // Records without a "FechaCarne" are skipped. A "FechaCarne" 61 days after lambing is
        // listed; one 60 days after is not.
        const xbase::Date parto = t.date(r, Parto), carne = t.date(r, Carne);
        if (!carne.empty() && carne - parto > 60)
            Linea({1, {texto(t, r, NumProv), parto, carne, carne - parto, texto(t, r, Madre)}, {}});
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTESTBAJACEBO(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestBajaCebo>("TFrmLstNacTestBajaCebo", parent); }
