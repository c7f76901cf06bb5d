/*
 * Lists litters in which any lamb reached its meat date less than five days after the lambing.
 * Test first sets the mother and lambing order through TagMadreParto, reads the lambing table once
 * into a TablaLeida, then recorreCamadas hands over one litter at a time. The numbers of the early
 * lambs are gathered, and one line with mother, lambing date and litter count is written per
 * litter that has any.
 */
#include "checks/FrmLstNacTestDestete.h"

#include "checks/Partos.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::CamposParto;
using checks::Camada;
using checks::columnasCorderos;
using checks::recorreCamadas;

TFrmLstNacTestDestete::TFrmLstNacTestDestete(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de fecha Carne"),
             QStringLiteral("Este proceso comprueba que al menos hayan transcurrido 5 días desde el nacimiento a la fecha "
                            "de carne"));
    AbrePartos();
    FinForm();
    columnasCorderos(aAnchos, aTitulos, aAlinea);
}

bool TFrmLstNacTestDestete::Test()
{
    TagMadreParto();
    xbase::WorkArea& a = oDbfPartos->workArea();
    const TablaLeida t = checks::leeParaCamadas(a, CamposParto(a));
    Progreso(cTitulo);
    // The walk asks Sigue() whether to go on; the second callback argument is unused here.
    const bool ok = recorreCamadas(a, t, [this] { return Sigue(); }, [&](const Camada& c, auto) {
        QStringList pronto;
        for (size_t i = 0; i < c.registros.size(); ++i)
            if (const xbase::Date carne = c.carne(i); !carne.empty() && carne < c.fecha.addDays(5)) pronto << c.numero(i);
        if (!pronto.isEmpty()) AddCorderos(1, {ColMadre(c.madre()), c.fecha, c.n}, pronto);
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTESTDESTETE(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestDestete>("TFrmLstNacTestDestete", parent); }
