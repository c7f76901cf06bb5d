#include "lambing/FrmNacTratEnOrdeno.h"

#include "common/Codigos.h"
#include "kit/DateText.h"

namespace {

constexpr int kDiasHistoria = 730;

} // namespace

TFrmNacTratEnOrdeno::TFrmNacTratEnOrdeno(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratEnOrdeno", QStringLiteral("Tratamientos de ovejas en ordeño"),
                      QStringLiteral("Tratamientos por lotes ovejas en ordeño"), kRegistros | kPartos | kRControl, {})
{
    finish();
}

QStringList TFrmNacTratEnOrdeno::Grupo()
{
    const xbase::Date hoy = kit::today();
    const xbase::Date desde = hoy.addDays(-kDiasHistoria);
    const TNodrizas nodrizas = GETAMAMANTA(*oDbfPartos, desde, hoy, desde, hoy);
    QStringList grupo;
    for (const QString& oveja : HEMBRASPROPIAS(registros(), {})) {
        const TLactacionesControl l = LACTACIONESCONTROL(*oDbfRControl, oveja, desde);
        const bool seca = !l.lAlguna || l.lSecadaDesde;
        if (seca && !CAMADADESTETADA(*oDbfPartos, oveja, desde, hoy, desde, hoy, nodrizas, {.lBajaSinFecha = true})) continue;
        grupo << oveja;
    }
    return grupo;
}

void MNUNACTRATENORDENO(QWidget* parent)
{
    if (lambing::prepareTratLote("TFrmNacTratEnOrdeno")) lambing::showTratLote(new TFrmNacTratEnOrdeno(parent));
}
