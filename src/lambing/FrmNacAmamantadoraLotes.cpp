/*
 * The nursing-machine batch screen: a TFrmNacSituacionSeleccionar made with true, opened through
 * abreLotes.
 */
#include "lambing/FrmNacAmamantadoraLotes.h"

TFrmNacAmamantadoraLotes::TFrmNacAmamantadoraLotes(QWidget* parent) : TFrmNacSituacionSeleccionar(parent, true) {}

void MNUNACAMAMANTADORALOTES(QWidget* parent)
{
    TFrmNacSituacionSeleccionar::abreLotes(parent, true, [](QWidget* p) -> TFrmNacSituacionSeleccionar* {
        return new TFrmNacAmamantadoraLotes(p);
    });
}
