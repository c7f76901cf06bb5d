/*
 * A Lotes screen with no fields of its own: the group is whatever OVEJASENORDENO returns from the
 * registers and the lambing and control tables.
 */
#include "mating/FrmCubLotesEnOrdeno.h"

#include "common/GruposOvejas.h"

TFrmCubLotesEnOrdeno::TFrmCubLotesEnOrdeno(QWidget* parent)
    : TFrmCubGrupo(parent, "TFrmCubLotesEnOrdeno", QStringLiteral("Cubrición de ovejas en ordeño"),
                   QStringLiteral("Cubrición por lotes ovejas en ordeño"), Tipo::Lotes, kParto | kTrata | kRControl)
{
    finish();
}

// This dereferences oDbfParto and oDbfRControl, which the constructor's kParto | kRControl flags
// open.
QStringList TFrmCubLotesEnOrdeno::Grupo() { return OVEJASENORDENO({oDbfGenealo, oDbfAuxiliar, oDbfOtras}, *oDbfParto, *oDbfRControl); }

void MNUCUBLOTESENORDENO(QWidget* parent)
{
    if (mating::prepareCubGrupo("TFrmCubLotesEnOrdeno")) mating::showCubGrupo(new TFrmCubLotesEnOrdeno(parent));
}
