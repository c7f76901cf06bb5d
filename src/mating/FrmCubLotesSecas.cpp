/*
 * A Lotes screen with no fields of its own. Grupo() looks back two years from today and keeps each
 * own female that is not dried off, not nursing, not on the nodriza list and not recently
 * diagnosed pregnant.
 */
#include "mating/FrmCubLotesSecas.h"

#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "kit/DateText.h"

namespace {

constexpr int kDiasHistoria = 730; // the records of the last two years tell
constexpr int kDiasPrenada = 120;  // a pregnancy diagnosis younger than this still holds

} // namespace

TFrmCubLotesSecas::TFrmCubLotesSecas(QWidget* parent)
    : TFrmCubGrupo(parent, "TFrmCubLotesSecas", QStringLiteral("Cubrición de ovejas secas (Vacío)"),
                   QStringLiteral("Cubrición por lotes ovejas secas (vacío)"), Tipo::Lotes, kParto | kTrata | kRControl)
{
    finish();
}

QStringList TFrmCubLotesSecas::Grupo()
{
    const xbase::Date hoy = kit::today();
    // The window is computed at the run and not taken from a field: today minus 730 days.
    const xbase::Date desde = hoy.addDays(-kDiasHistoria);
    // The nodriza list covers SALTAMES(today, -24) to today, and ewes are compared against it in
    // their padTo(…, 10) form.
    aAmamantan = GETNODRIZA(*oDbfParto, SALTAMES(hoy, -24), hoy);
    QStringList grupo;
    for (const QString& oveja : HEMBRASPROPIAS({oDbfGenealo, oDbfAuxiliar, oDbfOtras}, {})) {
        // The tests run in order, and the first that holds drops the ewe: dried off in the control
        // records, lamb present since the day after the window's start, on the nodriza list, then
        // a pregnancy diagnosis still within 120 days.
        if (LACTACIONESCONTROL(*oDbfRControl, oveja, desde).lSecadaDesde) continue;
        if (CRIAPRESENTE(*oDbfParto, oveja, desde.addDays(1), {}, QStringLiteral("AMAMANTA:"))) continue;
        if (aAmamantan.contains(padTo(oveja, 10))) continue;
        if (PRENADARECIENTE(*oDbfTrata, oveja, desde, kDiasPrenada)) continue;
        grupo << oveja;
    }
    return grupo;
}

void MNUCUBLOTESSECAS(QWidget* parent)
{
    if (mating::prepareCubGrupo("TFrmCubLotesSecas")) mating::showCubGrupo(new TFrmCubLotesSecas(parent));
}
