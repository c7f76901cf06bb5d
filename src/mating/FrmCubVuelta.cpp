/*
 * Sets up natural matings for the ewes inseminated on a chosen date. The insemination date is
 * checked when its field is left and again in TestCampos. TestCampos also requires the covering
 * start to come at least 11 days after the insemination. Grupo then takes every ewe with a
 * covering on that date, each once and in code order.
 */
#include "mating/FrmCubVuelta.h"

#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "common/TempTags.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "mating/Protocolo.h"

#include <QLineEdit>

#include <set>

using mating::blank;
using mating::dateOf;

namespace {

// The insemination itself must not stop the first natural mating (10 days of PS_YACUB).
constexpr int kDiasTrasInseminacion = 11;

} // namespace

TFrmCubVuelta::TFrmCubVuelta(QWidget* parent)
    : TFrmCubGrupo(parent, "TFrmCubVuelta", QStringLiteral("Vuelta de inseminación"),
                   QStringLiteral("Cubriciones, vuelta de inseminación"), Tipo::Individual, 0)
{
    oFechaIns = addDate("oFechaIns", QStringLiteral("Fecha inseminación:"));
    mating::dateField(oFechaIns, this);
    finish();
    checks().check(oFechaIns, [this](QWidget*) { return FechaInsExit(); });
}

bool TFrmCubVuelta::FechaInsExit()
{
    // Blank dates pass this check; the comparison runs only when both dates are filled in.
    if (!EDITFECHA(oFechaIns)) return refuse(fechaIncorrecta(oFechaIns), oFechaIns);
    if (!blank(oFechaIns) && !blank(oDesde) && dateOf(oFechaIns) > dateOf(oDesde))
        return refuse(QStringLiteral("Fecha de cubrición fuera de plazo"), oFechaIns);
    return true;
}

bool TFrmCubVuelta::TestCampos()
{
    if (!EDITFECHA(oFechaIns)) return refuse(fechaIncorrecta(oFechaIns), oFechaIns);
    if (blank(oFechaIns)) return refuse(QStringLiteral("Ha de indicar la fecha de inseminación"), oFechaIns);
    const xbase::Date ins = dateOf(oFechaIns);
    if (ins > dateOf(oDesde)) return refuse(QStringLiteral("Fecha de cubrición fuera de plazo"), oFechaIns);
    // Example: an insemination on the 1st with coverings from the 11th gives 10 days and is
    // refused. Coverings from the 12th give 11 days and pass.
    if (dateOf(oDesde) - ins < kDiasTrasInseminacion)
        return refuse(QStringLiteral("La fecha inicial de cubrición ha de ser posterior, al menos en 11 días, a la de "
                                     "inseminación"),
                      oDesde);
    return true;
}

QStringList TFrmCubVuelta::Grupo()
{
    const xbase::Date fecha = dateOf(oFechaIns);
    std::set<QString> ovejas;
    // The key is the date then the ewe, so one seek finds all coverings of the insemination date
    // together.
    ADDTEMPTAG(*oDbfCub, QStringLiteral("Fecha"), QStringLiteral("Dtos(Fecha)+Madre"), QStringLiteral("~Tmq"));
    // Every covering on that date counts, whatever its type.
    for (oDbfCub->seek(kit::DbfKey(QString::fromStdString(fecha.dtos())), true);
         !oDbfCub->eof() && oDbfCub->getDate(QStringLiteral("Fecha")) == fecha; oDbfCub->skip())
        // A covering without a ewe gives nobody to cover.
        if (const QString madre = oDbfCub->getString(QStringLiteral("Madre")).trimmed(); !madre.isEmpty())
            ovejas.insert(madre);
    DROPTEMPTAGS(*oDbfCub);
    return {ovejas.begin(), ovejas.end()};
}

void MNUCUBVUELTA(QWidget* parent)
{
    if (mating::prepareCubGrupo("TFrmCubVuelta")) mating::showCubGrupo(new TFrmCubVuelta(parent));
}
