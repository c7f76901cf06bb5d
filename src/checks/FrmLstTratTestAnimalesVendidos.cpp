/*
 * Applies the same sold-animal check as the lambing version to the treatments table, taking codes
 * from its Identific field through the Ident index. Test gathers the distinct codes, returns false
 * when the walk fails or finds fewer than two, and otherwise lets MismoAnimal report each code
 * with its register label.
 */
#include "checks/FrmLstTratTestAnimalesVendidos.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

TFrmLstTratTestAnimalesVendidos::TFrmLstTratTestAnimalesVendidos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de animales vendidos en tratamientos"),
             QStringLiteral("Este proceso comprueba que los animales no aparezcan en más de una ganadería, en el caso de "
                            "venta."));
    AbreTrat();
    AbreRegistros(true, true, true, true);
    FinForm();
    cSinDatos = QStringLiteral("No hay animales vendidos");
    aAnchos = {120};
}

bool TFrmLstTratTestAnimalesVendidos::Test()
{
    QStringList codigos;
    Progreso(cTitulo);
    const bool ok = CodigosDistintos(*oDbfTrat, {{QStringLiteral("Identific"), QStringLiteral("Ident")}}, codigos);
    FinProgreso();
    if (!ok || codigos.size() < 2) return false;
    // Codes are padded to 11 characters so that the register labels after them line up.
    MismoAnimal(codigos, [this](const QString& c) { return padTo(c, 11) + ETIQUETAREGISTRO(RegistroVendido(c)); });
    return true;
}

void MNULSTTRATTESTANIMALESVENDIDOS(QWidget* p)
{
    checks::MUESTRATEST<TFrmLstTratTestAnimalesVendidos>("TFrmLstTratTestAnimalesVendidos", p);
}
