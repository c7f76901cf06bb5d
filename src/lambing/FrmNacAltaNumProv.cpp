/*
 * The lambing entry screen by provisional number: a LambingEntryForm in its ByNumber layout for
 * the day that launch passes to the factory lambda.
 */
#include "lambing/FrmNacAltaNumProv.h"

TFrmNacAltaNumProv::TFrmNacAltaNumProv(xbase::Date day, QWidget* parent)
    : LambingEntryForm(Layout::ByNumber, day, parent)
{
    setObjectName(QStringLiteral("TFrmNacAltaNumProv"));
    setProperty("helpTopic", QStringLiteral("Alta de partos por Número"));
}

void MNUNACALTANUMPROV(QWidget* parent)
{
    TFrmNacAltaNumProv::launch(QStringLiteral("TFrmNacAltaNumProv"), parent, true,
                              [parent](xbase::Date day) { return new TFrmNacAltaNumProv(day, parent); });
}
