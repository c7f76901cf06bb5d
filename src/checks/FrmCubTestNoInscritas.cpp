/*
 * Lists ewes covered within the chosen date range that the register lookup cannot find. Test
 * builds temporary same-animal tags over the genealogy, auxiliary, leavings and other registers
 * and walks the coverings ewe by ewe. It passes each unmatched code to ListaCodigos; an empty
 * result is reported as an error.
 */
#include "checks/FrmCubTestNoInscritas.h"

#include "checks/Cubricio.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::CamposCub;
using checks::kTagsAux;
using checks::cubiertoEnFechas;

TFrmCubTestNoInscritas::TFrmCubTestNoInscritas(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de ovejas no inscritas"),
             QStringLiteral("Listado de las ovejas que se han cubierto y no figuran ni inscritas ni en otras"));
    AbreCub();
    AbreRegistros(true, true, true, true);
    AddDateRange(QStringLiteral("Cubrición desde:"), QStringLiteral("Hasta la fecha:"));
    FinForm();
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran ovejas no inscritas");
}

bool TFrmCubTestNoInscritas::Test()
{
    TagsTemporales(kTagsAux, [this] {
        oRegistros->TagsMismoAnimal({Registro::Genealo, Registro::Auxiliar, Registro::Bajas, Registro::Otras});
    });
    xbase::WorkArea& a = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Madre"));
    const CamposCub f(a);
    QStringList codigos;
    Progreso(QStringLiteral("Test de ovejas no inscritas"));
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        // Ewes with no covering inside the range are skipped before the lookup.
        if (!cubiertoEnFechas(*this, a, f.Madre, f.Fecha, oem)) return;
        const QString madre = SETTEXTO(oem).trimmed();
        // Unlike the ram test, this lookup is given no register list.
        if (oRegistros->BuscaMismoAnimal(madre) == Registro::Ninguno) codigos << madre;
    });
    FinProgreso();
    ListaCodigos(codigos);
    return ok;
}

void MNUCUBTESTNOINSCRITAS(QWidget* p) { checks::MUESTRATEST<TFrmCubTestNoInscritas>("TFrmCubTestNoInscritas", p); }
