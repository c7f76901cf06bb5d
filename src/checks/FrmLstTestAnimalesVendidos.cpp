/*
 * Lists animal codes from the lambing table that appear in more than one flock, taking the mother,
 * sire and definitive number fields. Test builds a temporary index on the sire first, gathers the
 * distinct codes through CodigosDistintos, and lets MismoAnimal report each one with the label of
 * the register returned by RegistroVendido. Titulo gives the report a title that differs from the
 * form caption.
 */
#include "checks/FrmLstTestAnimalesVendidos.h"

#include "common/Helpers.h"
#include "common/TempTags.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

TFrmLstTestAnimalesVendidos::TFrmLstTestAnimalesVendidos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de animales vendidos en nacimentos"),
             QStringLiteral("Este proceso comprueba que los animales no aparezcan en más de una ganadería, en el caso de "
                            "venta."));
    AbrePartos();
    AbreRegistros(true, true, true, true);
    FinForm();
    cSinDatos = QStringLiteral("No hay animales vendidos");
    aAnchos = {120};
}

QString TFrmLstTestAnimalesVendidos::Titulo() const { return QStringLiteral("Test de animales vendidos en nacimientos"); }

bool TFrmLstTestAnimalesVendidos::Test()
{
    // Each of the three pairs below names a field and an index; the Padre index exists only after
    // this temporary one is added.
    TagsTemporales(QStringLiteral("Ordenando..."),
                   [this] { ADDTEMPTAG(*oDbfPartos, QStringLiteral("Padre"), QStringLiteral("Padre")); });
    QStringList codigos;
    Progreso(QStringLiteral("Test de animales vendidos"));
    const bool ok = CodigosDistintos(*oDbfPartos,
                                     {{QStringLiteral("Madre"), QStringLiteral("Madre")},
                                      {QStringLiteral("Padre"), QStringLiteral("Padre")},
                                      {QStringLiteral("NumDef"), QStringLiteral("NumDef")}},
                                     codigos);
    FinProgreso();
    // With fewer than two codes nothing is compared, and Test returns false just as when the walk
    // fails.
    if (!ok || codigos.size() < 2) return false;
    // Each code is shown followed by the label of the register it was found in as sold.
    MismoAnimal(codigos, [this](const QString& c) { return c + ETIQUETAREGISTRO(RegistroVendido(c)); });
    return true;
}

void MNULSTTESTANIMALESVENDIDOS(QWidget* parent)
{
    checks::MUESTRATEST<TFrmLstTestAnimalesVendidos>("TFrmLstTestAnimalesVendidos", parent);
}
