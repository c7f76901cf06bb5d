/*
 * Sets up natural matings for the ewes that were given one treatment on one date. The constructor
 * adds the treatment list and the treatment date to the group dialog, and checks that a treatment
 * is chosen. TestCampos requires both fields before the group is built. Grupo reads the treatments
 * for that date and returns the matching ewes' codes, sorted and without repeats.
 */
#include "mating/FrmCubTrata.h"

#include "common/MsgBox.h"
#include "common/TempTags.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "mating/Protocolo.h"
#include "shell/TablasTxt.h"

#include <QComboBox>
#include <QLineEdit>

#include <set>

using mating::blank;
using mating::dateOf;

TFrmCubTrata::TFrmCubTrata(QWidget* parent)
    : TFrmCubGrupo(parent, "TFrmCubTrata", QStringLiteral("Cubrición por tratamiento"),
                   QStringLiteral("Cubriciones por tratamiento"), Tipo::Individual, kTrata)
{
    oTratamiento = addList("oTratamiento", QStringLiteral("Tratamiento:"), CARGATABLAS(), 170);
    // No treatment starts out selected, so the user must pick one; the check below enforces this.
    oTratamiento->setCurrentIndex(-1);
    oFechaTrata = addDate("oFechaTrata", QStringLiteral("Fecha tratamiento:"));
    checkDatePair(oFechaTrata, nullptr, false, false);
    finish();
    checks().check(oTratamiento, [this](QWidget*) {
        return oTratamiento->currentIndex() >= 0 || refuse(QStringLiteral("Ha de indicar el tipo de tratamiento"), oTratamiento);
    });
}

bool TFrmCubTrata::PadreVacioCierra(QWidget* next)
{
    // An empty ram is refused only when focus moves on to the treatment list; any other move is
    // let through.
    if (next != oTratamiento) return true;
    return refuse(QStringLiteral("Ha indicar el macho para la vuelta de inseminación"), oPadre);
}

bool TFrmCubTrata::TestCampos()
{
    if (oTratamiento->currentIndex() < 0) return refuse(QStringLiteral("Ha de indicar el tipo de tratamiento"), oTratamiento);
    if (blank(oFechaTrata)) return refuse(QStringLiteral("Ha de indicar la fecha de tratamiento"), oFechaTrata);
    return true;
}

QStringList TFrmCubTrata::Grupo()
{
    const xbase::Date fecha = dateOf(oFechaTrata);
    // Treatments match by uppercase prefix: choosing "AB" takes stored treatments "AB" and "ABC"
    // alike.
    const QString tratamiento = oTratamiento->currentText().trimmed().toUpper();
    std::set<QString> ovejas; // each once, in code order
    // The treatments of one date in an order of their own, never in the table's index.
    ADDTEMPTAG(*oDbfTrata, QStringLiteral("Fecha"), QStringLiteral("Dtos(Fecha)+Ident"), QStringLiteral("~Tmq"));
    // The seek on the date lands on that day's first treatment, and the walk stops at the first
    // treatment of any other date.
    for (oDbfTrata->seek(kit::DbfKey(QString::fromStdString(fecha.dtos())), true);
         !oDbfTrata->eof() && oDbfTrata->getDate(QStringLiteral("Fecha")) == fecha; oDbfTrata->skip()) {
        // A treatment without an animal gives nobody to cover.
        const QString ident = oDbfTrata->getString(QStringLiteral("Ident")).trimmed();
        if (!ident.isEmpty() &&
            oDbfTrata->getString(QStringLiteral("Tratamien")).trimmed().toUpper().startsWith(tratamiento))
            ovejas.insert(ident);
    }
    // The tag is dropped once the walk ends, before Grupo returns its codes.
    DROPTEMPTAGS(*oDbfTrata);
    return {ovejas.begin(), ovejas.end()};
}

void MNUCUBTRATA(QWidget* parent)
{
    if (mating::prepareCubGrupo("TFrmCubTrata")) mating::showCubGrupo(new TFrmCubTrata(parent));
}
