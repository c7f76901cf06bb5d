/*
 * The lambing entry screen by date: a LambingEntryForm in ByDate layout that starts on today and
 * ignores the day that launch passes.
 */
#include "lambing/FrmNacAltaZolta.h"

#include "kit/DateText.h"

TFrmNacAltaZolta::TFrmNacAltaZolta(QWidget* parent) : LambingEntryForm(Layout::ByDate, kit::today(), parent)
{
    setObjectName(QStringLiteral("TFrmNacAltaZolta"));
    setProperty("helpTopic", QStringLiteral("Alta de partos por fecha"));
}

void MNUNACALTAZOLTA(QWidget* parent)
{
    TFrmNacAltaZolta::launch(QStringLiteral("TFrmNacAltaZolta"), parent, false,
                            [parent](xbase::Date) { return new TFrmNacAltaZolta(parent); });
}
