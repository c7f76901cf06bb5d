/*
 * Checks each litter's records against its stated number of lambs. Test orders lambings by dam and
 * lambing and reads them once. For each litter it prints an error line when nDistinto is set. It
 * prints the dam with the lamb numbers when the record count differs from the stated number.
 */
#include "checks/FrmLstNacTest.h"

#include "checks/Partos.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::CamposParto;
using checks::Camada;
using checks::columnasCorderos;
using checks::recorreCamadas;

TFrmLstNacTest::TFrmLstNacTest(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de partos duplicados"),
             QStringLiteral("Este proceso comprueba que cada madre tenga asignado el número de crías correspondiente al "
                            "tipo de parto."));
    AbrePartos();
    FinForm();
    columnasCorderos(aAnchos, aTitulos, aAlinea);
}

bool TFrmLstNacTest::Test()
{
    TagMadreParto();
    xbase::WorkArea& a = oDbfPartos->workArea();
    const TablaLeida t = checks::leeParaCamadas(a, CamposParto(a));
    Progreso(cTitulo);
    const bool ok = recorreCamadas(a, t, [this] { return Sigue(); }, [&](const Camada& c, auto) {
        if (c.nDistinto)
            Linea({1, {ColMadre(c.madre()), c.fecha, c.n}, QStringLiteral("Error en número de crías")});
        // A lone abortion is a litter of none.
        const qsizetype crias = qsizetype(c.registros.size());
        // With n 2 and three records the litter is listed. With n 0 and one record it is not. With
        // n 0 and two records it is.
        if (crias != c.n && (c.n > 0 || crias > 1)) AddCorderos(1, {ColMadre(c.madre()), c.fecha, c.n}, c.numeros());
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTEST(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTest>("TFrmLstNacTest", parent); }
