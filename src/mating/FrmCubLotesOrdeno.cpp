/*
 * A Lotes screen that covers the mothers given by MADRESAORDENO for a lambing period and a period
 * of lamb removals. The lambing period starts as SALTAMES(today, -3) to today, and the removal
 * period as today to today.
 */
#include "mating/FrmCubLotesOrdeno.h"

#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "kit/DateText.h"
#include "mating/Protocolo.h"

#include <QLineEdit>

using mating::dateOf;

TFrmCubLotesOrdeno::TFrmCubLotesOrdeno(QWidget* parent)
    : TFrmCubGrupo(parent, "TFrmCubLotesOrdeno", QStringLiteral("Cubrición de madres a ordeño"),
                   QStringLiteral("Cubrición por lotes madres a ordeño"), Tipo::Lotes, kParto)
{
    const xbase::Date hoy = kit::today();
    oPartoDesde = addDate("oPartoDesde", QStringLiteral("Fecha de parto desde:"), 170);
    oPartoHasta = addDate("oPartoHasta", QStringLiteral("Hasta:"), 170);
    oBajaDesde = addDate("oBajaDesde", QStringLiteral("Bajas de lechazos desde:"), 170);
    oBajaHasta = addDate("oBajaHasta", QStringLiteral("Hasta:"), 170);
    oPartoDesde->setText(kit::dateToText(SALTAMES(hoy, -3)));
    for (QLineEdit* e : {oPartoHasta, oBajaDesde, oBajaHasta}) e->setText(kit::dateToText(hoy));
    checkDatePair(oPartoDesde, oPartoHasta);
    // Each pair is checked separately, so a removal period may lie outside the lambing period.
    checkDatePair(oBajaDesde, oBajaHasta);
    finish();
}

QStringList TFrmCubLotesOrdeno::Grupo()
{
    const xbase::Date p1 = dateOf(oPartoDesde), p2 = dateOf(oPartoHasta);
    const xbase::Date b1 = dateOf(oBajaDesde), b2 = dateOf(oBajaHasta);
    return MADRESAORDENO(*oDbfParto, p1, p2, b1, b2);
}

void MNUCUBLOTESORDENO(QWidget* parent)
{
    if (mating::prepareCubGrupo("TFrmCubLotesOrdeno")) mating::showCubGrupo(new TFrmCubLotesOrdeno(parent));
}
