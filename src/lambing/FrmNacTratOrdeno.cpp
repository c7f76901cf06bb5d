/*
 * Builds the batch treatment screen for mothers going to milking. It has two periods, lambing
 * dates and lamb leavings, each checked as a pair by the base class. Its group comes from
 * MADRESAORDENO over the lambing table, the only table it asks for besides the treatments.
 */
#include "lambing/FrmNacTratOrdeno.h"

#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "kit/DateText.h"

#include <QLineEdit>

TFrmNacTratOrdeno::TFrmNacTratOrdeno(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratOrdeno", QStringLiteral("Tratamientos de madres a ordeño"),
                      QStringLiteral("Tratamientos por lotes madres a ordeño"), kPartos, {})
{
    const xbase::Date hoy = kit::today();
    // Defaults: lambings of the last three months up to today, and leavings of today only.
    oPartoDesde = addDate("oPartoDesde", QStringLiteral("Fecha de parto desde:"), kit::dateToText(SALTAMES(hoy, -3)));
    oPartoHasta = addDate("oPartoHasta", QStringLiteral("Hasta:"), kit::dateToText(hoy));
    oBajaDesde = addDate("oBajaDesde", QStringLiteral("Bajas de lechazos desde:"), kit::dateToText(hoy));
    oBajaHasta = addDate("oBajaHasta", QStringLiteral("Hasta:"), kit::dateToText(hoy));
    // Without lVacia neither end of either period may stay empty.
    addPeriodo(oPartoDesde, oPartoHasta);
    addPeriodo(oBajaDesde, oBajaHasta);
    finish();
}

QStringList TFrmNacTratOrdeno::Grupo()
{
    const xbase::Date p1 = kit::dateOf(oPartoDesde), p2 = kit::dateOf(oPartoHasta);
    const xbase::Date b1 = kit::dateOf(oBajaDesde), b2 = kit::dateOf(oBajaHasta);
    return MADRESAORDENO(*oDbfPartos, p1, p2, b1, b2);
}

void MNUNACTRATORDENO(QWidget* parent)
{
    if (lambing::prepareTratLote("TFrmNacTratOrdeno")) lambing::showTratLote(new TFrmNacTratOrdeno(parent));
}
