#include "lambing/FrmNacTratSecas.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/DateText.h"

namespace {

constexpr int kDiasHistoria = 730; // the records of the last two years tell
constexpr int kDiasPrenada = 120;  // a pregnancy diagnosis younger than this still holds

} // namespace

TFrmNacTratSecas::TFrmNacTratSecas(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratSecas", QStringLiteral("Tratamientos de ovejas secas (vacío)"),
                      QStringLiteral("Tratamientos por lotes ovejas secas"), kRegistros | kPartos | kRControl, {})
{
    finish();
}

QStringList TFrmNacTratSecas::Grupo()
{
    const xbase::Date hoy = kit::today();
    const xbase::Date desde = hoy.addDays(-kDiasHistoria);
    aAmamantan = GETNODRIZA(*oDbfPartos, SALTAMES(hoy, -24), hoy);
    QStringList grupo;
    // Register after register: a ewe of two registers comes twice, the second visit writing
    // nothing.
    for (const QString& oveja : HEMBRASPROPIAS(registros(), {})) {
        if (LACTACIONESCONTROL(*oDbfRControl, oveja, desde).lSecadaDesde) continue;
        if (CRIAPRESENTE(*oDbfPartos, oveja, desde.addDays(1), {}, QStringLiteral("AMAMANTA:"))) continue;
        if (aAmamantan.contains(padTo(oveja, 10))) continue;
        if (PRENADARECIENTE(*oDbfTrat, oveja, {}, kDiasPrenada)) continue;
        grupo << oveja;
    }
    return grupo;
}

void MNUNACTRATSECAS(QWidget* parent)
{
    if (lambing::prepareTratLote("TFrmNacTratSecas")) lambing::showTratLote(new TFrmNacTratSecas(parent));
}
