#include "lambing/FrmNacAltaNumProv.h"

#include "common/Helpers.h"
#include "lambing/FrmNacFechaAlta.h"

TFrmNacAltaNumProv::TFrmNacAltaNumProv(xbase::Date day, QWidget* parent)
    : LambingEntryForm(Layout::ByNumber, day, parent)
{
    setObjectName(QStringLiteral("TFrmNacAltaNumProv"));
    setProperty("helpTopic", QStringLiteral("Alta de partos por Número"));
}

void MNUNACALTANUMPROV(QWidget* parent)
{
    if (MUESTRAFORM(QStringLiteral("TFrmNacAltaNumProv"))) return;
    const xbase::Date day = lambing::askLambingDay(parent);
    if (day.empty()) return;
    auto* form = new TFrmNacAltaNumProv(day, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}
