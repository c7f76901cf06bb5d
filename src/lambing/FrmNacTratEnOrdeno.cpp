/*
 * Builds the batch-treatment screen for ewes in milk, with no fields beyond the base date and
 * treatment. It opens the registers, lambings and milk-control tables and passes all three to
 * OVEJASENORDENO, which makes the group.
 */
#include "lambing/FrmNacTratEnOrdeno.h"

#include "common/GruposOvejas.h"

TFrmNacTratEnOrdeno::TFrmNacTratEnOrdeno(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratEnOrdeno", QStringLiteral("Tratamientos de ovejas en ordeño"),
                      QStringLiteral("Tratamientos por lotes ovejas en ordeño"), kRegistros | kPartos | kRControl, {})
{
    finish();
}

QStringList TFrmNacTratEnOrdeno::Grupo() { return OVEJASENORDENO(registros(), *oDbfPartos, *oDbfRControl); }

void MNUNACTRATENORDENO(QWidget* parent)
{
    if (lambing::prepareTratLote("TFrmNacTratEnOrdeno")) lambing::showTratLote(new TFrmNacTratEnOrdeno(parent));
}
