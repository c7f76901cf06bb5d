#include "checks/FrmLstNacTest5Meses.h"

#include "checks/Partos.h"
#include "common/Gestacion.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::CamposParto;
using checks::Camada;
using checks::columnasCorderos;
using checks::recorreCamadas;
using checks::leeCamada;

TFrmLstNacTest5Meses::TFrmLstNacTest5Meses(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de partos sin transcurrir 5 meses"),
             QStringLiteral("Este proceso comprueba que al menos hayan transcurrido 5 meses entre los partos de una oveja."));
    AbrePartos();
    FinForm();
    columnasCorderos(aAnchos, aTitulos, aAlinea);
}

bool TFrmLstNacTest5Meses::Test()
{
    TagMadreParto();
    xbase::WorkArea& a = oDbfPartos->workArea();
    const CamposParto f(a);
    Progreso(cTitulo);
    const bool ok = recorreCamadas(a, f, [this] { return Sigue(); }, [&](const Camada& c) {
        if (a.eof() || SETTEXTO(a.getString(f.Madre)).trimmed() != c.madre) return;
        if (a.getDate(f.FechaParto) - c.fecha >= kGestacionMin || a.getNumber(f.NCrias) <= 0) return;
        // The next lambing is read ahead and then examined as a group of its own.
        const auto at = a.recNo();
        const Camada next = leeCamada(a, f);
        a.goTo(at);
        AddCorderos(1, {ColMadre(c.madre), c.fecha, c.n}, c.numeros);
        AddCorderos(2, {next.fecha, int(next.numeros.size())}, next.numeros);
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTEST5MESES(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTest5Meses>("TFrmLstNacTest5Meses", parent); }
