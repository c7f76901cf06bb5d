/*
 * A Lotes screen that covers mothers with a lamb. It adds a lambing period, which starts as
 * SALTAMES(today, -3) to today. Grupo() takes each mother from the lambing register that is on the
 * GETNODRIZA list for that period, or for which CRIAPRESENTE finds a lamb marked AMAMANTA in it.
 */
#include "mating/FrmCubLotesConCord.h"

#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "kit/DateText.h"
#include "mating/Protocolo.h"

#include <QLineEdit>

using mating::dateOf;

TFrmCubLotesConCord::TFrmCubLotesConCord(QWidget* parent)
    : TFrmCubGrupo(parent, "TFrmCubLotesConCord", QStringLiteral("Cubrición de madres con cordero"),
                   QStringLiteral("Cubrición por lotes madres con cordero"), Tipo::Lotes, kParto)
{
    const xbase::Date hoy = kit::today();
    oPartoDesde = addDate("oPartoDesde", QStringLiteral("Fecha de parto desde:"));
    oPartoHasta = addDate("oPartoHasta", QStringLiteral("Hasta:"));
    oPartoDesde->setText(kit::dateToText(SALTAMES(hoy, -3)));
    oPartoHasta->setText(kit::dateToText(hoy));
    // The pair is checked on exit and again at Aceptar, and neither date may be empty.
    checkDatePair(oPartoDesde, oPartoHasta);
    finish();
}

QStringList TFrmCubLotesConCord::Grupo()
{
    const xbase::Date p1 = dateOf(oPartoDesde), p2 = dateOf(oPartoHasta);
    // The nodriza list is compared against padTo(mother, 10), so each mother's code is padded the
    // same way before the lookup.
    const QStringList nodrizas = GETNODRIZA(*oDbfParto, p1, p2);
    QStringList grupo;
    for (const QString& madre : MADRESPARTOS(*oDbfParto))
        if (nodrizas.contains(padTo(madre, 10)) ||
            CRIAPRESENTE(*oDbfParto, madre, p1, p2, QStringLiteral("AMAMANTA")))
            grupo << madre;
    return grupo;
}

void MNUCUBLOTESCONCORD(QWidget* parent)
{
    if (mating::prepareCubGrupo("TFrmCubLotesConCord")) mating::showCubGrupo(new TFrmCubLotesConCord(parent));
}
