/*
 * A check dialog for animals that appear in more than one flock after a sale. The constructor sets
 * the test up and opens the covering table and the registers. Test gathers the distinct Padre and
 * Madre codes and passes them to MismoAnimal, each labelled through ETIQUETAREGISTRO of
 * RegistroVendido's result.
 */
#include "checks/FrmCubTestAnimalesVendidos.h"

#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

TFrmCubTestAnimalesVendidos::TFrmCubTestAnimalesVendidos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de animales vendidos"),
             QStringLiteral("Este proceso comprueba que los animales no aparezcan en más de una ganadería, en el caso de "
                            "venta."));
    AbreCub();
    AbreRegistros(true, true, true, true);
    FinForm();
    cSinDatos = QStringLiteral("No hay animales vendidos");
    aAnchos = {120};
}

QString TFrmCubTestAnimalesVendidos::Titulo() const { return QStringLiteral("Test de animales vendidos en cubriciones"); }

bool TFrmCubTestAnimalesVendidos::Test()
{
    QStringList codigos;
    Progreso(QStringLiteral("Test de animales vendidos"));
    // A ram wrongly entered as a ewe is one animal, not one sold to another flock: each code once.
    const bool ok = CodigosDistintos(
        *oDbfCub, {{QStringLiteral("Padre"), QStringLiteral("Padre")}, {QStringLiteral("Madre"), QStringLiteral("Madre")}},
        codigos);
    FinProgreso();
    // Stops with false when gathering failed or when fewer than two codes came back, since
    // MismoAnimal then has no pair to compare.
    if (!ok || codigos.size() < 2) return false;
    MismoAnimal(codigos, [this](const QString& c) {
        const QString reg = ETIQUETAREGISTRO(RegistroVendido(c));
        // An empty label leaves the code as it is. Otherwise the label follows the code after a
        // space.
        return reg.isEmpty() ? c : c + QLatin1Char(' ') + reg;
    });
    return true;
}

// The menu entry shows this test through MUESTRATEST, under the class name given.
void MNUCUBTESTANIMALESVENDIDOS(QWidget* p)
{
    checks::MUESTRATEST<TFrmCubTestAnimalesVendidos>("TFrmCubTestAnimalesVendidos", p);
}
