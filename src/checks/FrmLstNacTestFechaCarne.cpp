/*
 * Lists lambs that left the flock as sold or kept for replacement but have no 10 kg meat date.
 * Test walks the lambing table in mother order, classifies the leaving reason by its first six
 * letters, and writes one line per record that has a leaving date, no meat date, and one of those
 * reasons.
 */
#include "checks/FrmLstNacTestFechaCarne.h"

#include "checks/Partos.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::texto;
using checks::CamposParto;

TFrmLstNacTestFechaCarne::TFrmLstNacTestFechaCarne(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de fecha de carne vacía"),
             QStringLiteral("Este proceso comprueba que el animal esta de baja por Reposición o Venta, disponga de fecha "
                            "de 10 kilos."));
    AbrePartos();
    FinForm();
    aAnchos = {28, 18, 18, 18, 28};
    aTitulos = {QStringLiteral("Madre"), QStringLiteral("Cordero"), QStringLiteral("F.Parto"), QStringLiteral("F. Baja"),
                QStringLiteral("Motivo")};
}

bool TFrmLstNacTestFechaCarne::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    Progreso(cTitulo);
    const bool ok = RecorreTodo(a, [&] {
        const QString motivo = texto(a, f.Motivos);
        // Sold or kept for replacement; an empty reason is neither (the leaving-reason test
        // reports it).
        const QString seis = motivo.left(6).toUpper();
        // Comparing the first six upper-cased letters makes "vendido", "Vendida" and "REPOSICION"
        // all match.
        const bool ventaOReposicion = seis == u"VENDID" || seis == u"REPOSI";
        // A record is skipped when it has no leaving date, already has a meat date, has some other
        // reason, or has a reason starting with "VENDIDO CEBO" in any case.
        if (a.getDate(f.FechaBaja).empty() || !a.getDate(f.FechaCarne).empty() || !ventaOReposicion ||
            motivo.toUpper().startsWith(QStringLiteral("VENDIDO CEBO")))
            return;
        Linea({1,
                           {ColMadre(texto(a, f.Madre)), texto(a, f.NumProv), a.getDate(f.FechaParto),
                            a.getDate(f.FechaBaja), motivo},
                           {}});
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTESTFECHACARNE(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestFechaCarne>("TFrmLstNacTestFechaCarne", parent); }
