/*
 * Builds the batch-treatment screen for the farm's females born up to a date. A birth limit, today
 * by default and allowed to be blank, joins the base date and treatment. HEMBRASPROPIAS,
 * restricted to marked females, gives the group.
 */
#include "lambing/FrmNacTratHembras.h"

#include "kit/DateText.h"

#include <QLineEdit>

namespace {

namespace FILE_LOCAL {
TFrmNacTratLote::Estilo estilo()
{
    TFrmNacTratLote::Estilo e;
    // Only B, V and L jump through the treatment list by typing; see TratamientoChar.
    e.cTeclas = QStringLiteral("BVL");
    return e;
}
} // namespace FILE_LOCAL

} // namespace

TFrmNacTratHembras::TFrmNacTratHembras(QWidget* parent)
    : TFrmNacTratLote(parent, "TFrmNacTratHembras", QStringLiteral("Tratamientos de hembras"),
                      QStringLiteral("Tratamientos por lotes hembras"), kRegistros, FILE_LOCAL::estilo())
{
    oNacidas = addDate("oNacidas", QStringLiteral("Nacidas antes de:"), kit::dateToText(kit::today()));
    addFechaCampo(oNacidas, true);
    finish();
}

QStringList TFrmNacTratHembras::Grupo()
{
    xbase::Date hasta = kit::dateOf(oNacidas);
    // A blank limit means today.
    if (hasta.empty()) hasta = kit::today();
    TFiltroHembras filtro;
    filtro.lSoloMarcadas = true;
    // Born on or before the date.
    filtro.dNacidasAntes = hasta.addDays(1);
    return HEMBRASPROPIAS(registros(), filtro);
}

void MNUNACTRATHEMBRAS(QWidget* parent)
{
    if (lambing::prepareTratLote("TFrmNacTratHembras")) lambing::showTratLote(new TFrmNacTratHembras(parent));
}
