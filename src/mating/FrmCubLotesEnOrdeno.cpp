#include "mating/FrmCubLotesEnOrdeno.h"

#include "common/GruposOvejas.h"
#include "kit/DateText.h"

namespace {

constexpr int kDiasHistoria = 730;

} // namespace

TFrmCubLotesEnOrdeno::TFrmCubLotesEnOrdeno(QWidget* parent)
    : TFrmCubGrupo(parent, "TFrmCubLotesEnOrdeno", QStringLiteral("Cubrición de ovejas en ordeño"),
                   QStringLiteral("Cubrición por lotes ovejas en ordeño"), Tipo::Lotes, kParto | kTrata | kRControl)
{
    finish();
}

QStringList TFrmCubLotesEnOrdeno::Grupo()
{
    const xbase::Date hoy = kit::today();
    const xbase::Date desde = hoy.addDays(-kDiasHistoria);
    TNodrizas nodrizas = GETAMAMANTA(*oDbfParto, desde, hoy, desde, hoy);
    aAmamantan = nodrizas.aNodrizas;
    aBajas = nodrizas.aBajas;
    QStringList grupo;
    for (const QString& oveja : HEMBRASPROPIAS({oDbfGenealo, oDbfAuxiliar, oDbfOtras}, {})) {
        const TLactacionesControl l = LACTACIONESCONTROL(*oDbfRControl, oveja, desde);
        const bool seca = !l.lAlguna || l.lSecadaDesde;
        if (seca && !CAMADADESTETADA(*oDbfParto, oveja, desde, hoy, desde, hoy, nodrizas)) continue;
        grupo << oveja;
    }
    return grupo;
}

void MNUCUBLOTESENORDENO(QWidget* parent)
{
    if (mating::prepareCubGrupo("TFrmCubLotesEnOrdeno")) mating::showCubGrupo(new TFrmCubLotesEnOrdeno(parent));
}
