/*
 * Lists rams that appear in coverings within the chosen date range but are found in none of the
 * genealogy, leavings or other registers. Test builds temporary same-animal tags for those three
 * registers and walks the coverings ram by ram. It hands the unmatched codes to ListaCodigos; an
 * empty result is reported as an error.
 */
#include "checks/FrmCubTestMachosNoInscritos.h"

#include "checks/Cubricio.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::CamposCub;
using checks::kTagsAux;
using checks::cubiertoEnFechas;

TFrmCubTestMachosNoInscritos::TFrmCubTestMachosNoInscritos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de machos no inscritos"),
             QStringLiteral("Listado de los machos que figuran en cubriciones pero no inscritos ni en otras"));
    AbreCub();
    AbreRegistros(true, false, true, true);
    AddDateRange(QStringLiteral("Cubrición desde:"), QStringLiteral("Hasta la fecha:"));
    FinForm();
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran machos no inscritos");
}

bool TFrmCubTestMachosNoInscritos::Test()
{
    // One list both builds the tags and drives the lookup, so a register added here takes part in
    // both.
    const std::initializer_list<Registro> registros{Registro::Genealo, Registro::Bajas, Registro::Otras};
    TagsTemporales(kTagsAux, [&] { oRegistros->TagsMismoAnimal(registros); });
    xbase::WorkArea& a = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Padre"));
    const CamposCub f(a);
    QStringList codigos;
    Progreso(cTitulo);
    const bool ok = RecorreGrupos(a, f.Padre, [&](const std::string& oem) {
        // A ram with no covering inside the range is skipped before any register lookup.
        if (!cubiertoEnFechas(*this, a, f.Padre, f.Fecha, oem)) return;
        const QString padre = SETTEXTO(oem).trimmed();
        if (oRegistros->BuscaMismoAnimal(padre, registros) == Registro::Ninguno) codigos << padre;
    });
    FinProgreso();
    ListaCodigos(codigos);
    return ok;
}

void MNUCUBTESTMACHOSNOINSCRITOS(QWidget* p)
{
    checks::MUESTRATEST<TFrmCubTestMachosNoInscritos>("TFrmCubTestMachosNoInscritos", p);
}
