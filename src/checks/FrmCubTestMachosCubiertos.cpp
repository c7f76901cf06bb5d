/*
 * Lists ewe codes in the coverings that the registers mark as male. Test reads the "Madre" column
 * once and visits each distinct code in that order. For each code it asks the register reader for
 * the "Sexo" field and hands the male codes to ListaCodigos; an empty list is reported as an
 * error.
 */
#include "checks/FrmCubTestMachosCubiertos.h"

#include "checks/Cubricio.h"
#include "checks/RegistrosLeidos.h"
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
    const TablaLeida t(a, {f.Madre});
    checks::RegistrosLeidos leidos(*oRegistros, {"Sexo"});
    QStringList codigos;
    Progreso(cTitulo);
    // Each group holds every read row of one mother code, so a ewe covered many times is checked
    // and listed once.
    const bool ok = RecorreGruposLeidos(t, t.orden(a), 0, [&](std::span<const uint32_t> grupo) {
        const QString madre = checks::texto(t, grupo[0], 0);
        if (leidos.EsMacho(madre, 0)) codigos << madre;
    });
    FinProgreso();
    ListaCodigos(codigos);
    return ok;
}

void MNUCUBTESTMACHOSCUBIERTOS(QWidget* p)
{
    checks::MUESTRATEST<TFrmCubTestMachosCubiertos>("TFrmCubTestMachosCubiertos", p);
}
