/*
 * The by-mother lambing entry screen: a LambingEntryForm in its ByMother layout for the day that
 * launch hands to the factory lambda.
 */
#include "lambing/FrmNacAltaMadre.h"

TFrmNacAltaMadre::TFrmNacAltaMadre(xbase::Date day, QWidget* parent) : LambingEntryForm(Layout::ByMother, day, parent)
{
    setObjectName(QStringLiteral("TFrmNacAltaMadre"));
    setProperty("helpTopic", QStringLiteral("Alta de partos por madre"));
}

void MNUNACALTAMADRE(QWidget* parent)
{
    TFrmNacAltaMadre::launch(QStringLiteral("TFrmNacAltaMadre"), parent, true,
                            [parent](xbase::Date day) { return new TFrmNacAltaMadre(day, parent); });
}
