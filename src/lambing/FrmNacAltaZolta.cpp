#include "lambing/FrmNacAltaZolta.h"

#include "common/Helpers.h"
#include "kit/DateText.h"

TFrmNacAltaZolta::TFrmNacAltaZolta(QWidget* parent) : LambingEntryForm(Layout::ByDate, kit::today(), parent)
{
    setObjectName(QStringLiteral("TFrmNacAltaZolta"));
    setProperty("helpTopic", QStringLiteral("Alta de partos por fecha"));
}

void MNUNACALTAZOLTA(QWidget* parent)
{
    if (MUESTRAFORM(QStringLiteral("TFrmNacAltaZolta"))) return;
    auto* form = new TFrmNacAltaZolta(parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
