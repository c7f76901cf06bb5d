#include "checks/FrmCubTestMachosCubiertos.h"

#include "checks/Cubricio.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::CamposCub;

TFrmCubTestMachosCubiertos::TFrmCubTestMachosCubiertos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de machos cubiertos"),
             QStringLiteral("Este proceso comprueba que las ovejas cubiertas no sean machos"));
    AbreCub();
    AbreRegistros(true, true, true, true);
    FinForm();
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran machos cubiertos");
}

bool TFrmCubTestMachosCubiertos::Test()
{
    xbase::WorkArea& a = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Madre"));
    const CamposCub f(a);
    QStringList codigos;
    Progreso(cTitulo);
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        const QString madre = SETTEXTO(oem).trimmed();
        if (oRegistros->EsMacho(madre)) codigos << madre;
    });
    FinProgreso();
    ListaCodigos(codigos);
    return ok;
}

void MNUCUBTESTMACHOSCUBIERTOS(QWidget* p)
{
    checks::MUESTRATEST<TFrmCubTestMachosCubiertos>("TFrmCubTestMachosCubiertos", p);
}
