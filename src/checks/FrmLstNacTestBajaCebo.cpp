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
    Progreso(cTitulo);
    const bool ok = RecorreTodo(a, [&] {
        const xbase::Date parto = a.getDate(f.FechaParto), carne = a.getDate(f.FechaCarne);
        if (!carne.empty() && carne - parto > 60)
            Linea({1, {texto(a, f.NumProv), parto, carne, carne - parto, texto(a, f.Madre)}, {}});
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTESTBAJACEBO(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestBajaCebo>("TFrmLstNacTestBajaCebo", parent); }
