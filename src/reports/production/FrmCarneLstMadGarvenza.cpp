/*
 * Lists the Garvenza mothers by reusing the meat mothers listing. The constructor adds the
 * cull-suspension register, a lambing-date range and the order choice. SoloGarvenza restricts the
 * rows, and ColumnaMaedi drops the Maedi column when cGarvenzaMaedi starts with S or N.
 */
#include "reports/production/FrmCarneLstMadGarvenza.h"

TFrmCarneLstMadGarvenza::TFrmCarneLstMadGarvenza(QWidget* parent)
    : TFrmLstMadProdCarne(parent, QStringLiteral("Listado de madres \"Garvenza\""), QString())
{
    Tablas();
    oDbfCmSuspensas = AddTable(QStringLiteral("oDbfCmSuspensas"), QStringLiteral("CmSuspensas.dat"), QStringLiteral("CmSuspensas.Ind"));
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    CriterioOrden();
    EndLayout();
    // The listing header does not repeat the filters.
    lCabeceraFiltros = false;
}

bool TFrmCarneLstMadGarvenza::ColumnaMaedi() const
{
    // With the rule on Maedi every ewe listed is alike.
    return !cGarvenzaMaedi.startsWith(u'S') && !cGarvenzaMaedi.startsWith(u'N');
}

void MNUCARNELSTMADGARVENZA()
{
    reports::MUESTRAREPORT<TFrmCarneLstMadGarvenza>(QStringLiteral("TFrmCarneLstMadGarvenza"), nullptr, false,
                                                    {"PARTO", "OTRAS"});
}
