/*
 * Lists pairs of consecutive lambings of one dam that are closer together than kGestacionMin. Test
 * reads the lambings in dam-and-lambing order and, for each litter, looks at the first record
 * after it. When that record belongs to the same dam, falls short of kGestacionMin and has lambs,
 * both litters are printed, the later one on level 2.
 */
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
    const TablaLeida t = checks::leeParaCamadas(a, CamposParto(a));
    Progreso(cTitulo);
    const bool ok = recorreCamadas(a, t, [this] { return Sigue(); }, [&](const Camada& c, std::span<const uint32_t> resto) {
        // resto holds the records after the litter; its first record is the dam's next lambing
        // only if the dam matches.
        if (resto.empty() || !checks::mismaMadre(t, resto[0], c.registros[0])) return;
        if (t.date(resto[0], checks::cFecha) - c.fecha >= kGestacionMin || t.number(resto[0], checks::cNCrias) <= 0) return;
        // The next lambing is read ahead and then examined as a group of its own.
        const Camada next = leeCamada(t, resto);
        AddCorderos(1, {ColMadre(c.madre()), c.fecha, c.n}, c.numeros());
        // The later litter shows its date and the number of records read, not its stated count.
        AddCorderos(2, {next.fecha, int(next.registros.size())}, next.numeros());
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTEST5MESES(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTest5Meses>("TFrmLstNacTest5Meses", parent); }
