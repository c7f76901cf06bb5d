/*
 * Reads the Garvenza and genomics thresholds from the program settings and judges against them the
 * figures a caller has already read. Numbers go through numero, which accepts a comma as decimal
 * separator and falls back to a default. PASAGARVENZA first applies the Maedi letter and then
 * requires every figure to reach its threshold. SANGRARGENOMICA chooses the adult or the young
 * threshold by age in days.
 */
#include "common/SeleccionVg.h"

#include "kit/Settings.h"

namespace {

// Settings are written with a decimal point or, by hand, with a comma.
double numero(const QString& key, double defecto)
{
    // An empty setting gives the default; "0,45" becomes "0.45" and reads 0.45; any text that does
    // not parse also gives the default.
    QString text = LOADCNFPRG(key).trimmed();
    if (text.isEmpty()) return defecto;
    text.replace(u',', u'.');
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : defecto;
}

} // namespace

TUmbralGarvenza UMBRALGARVENZA()
{
    TUmbralGarvenza u;
    u.cMaedi = LOADCNFPRG(QStringLiteral("GarvenzaMaedi")).trimmed().toUpper();
    u.nVg = numero(QStringLiteral("GarvenzaVg"), 0);
    u.nPartos = numero(QStringLiteral("GarvenzaPartos"), 0);
    // The conversion truncates, so "3.7" demands 3 stars.
    u.nEstrellas = int(numero(QStringLiteral("GarvenzaEstrellas"), 0));
    return u;
}

bool PASAGARVENZA(const TUmbralGarvenza& umbral, bool maedi, double vg, double partos, int estrellas, bool suspensa)
{
    // The setting is read by its first letter: "C" (con), "S" (sin).
    if (umbral.cMaedi.startsWith(u'C') && !maedi) return false;
    // Any other first letter, an empty setting included, skips both Maedi checks.
    if (umbral.cMaedi.startsWith(u'S') && maedi) return false;
    return vg >= umbral.nVg && partos >= umbral.nPartos && estrellas >= umbral.nEstrellas && !suspensa;
}

TUmbralGenomica UMBRALGENOMICA()
{
    TUmbralGenomica u;
    u.nFia = numero(QStringLiteral("CnfEquivGnmFia"), 0.45);
    u.nFiaJoven = numero(QStringLiteral("CnfEquivGnmFiaJoven"), 0.40);
    return u;
}

bool SAVEUMBRALGENOMICA(const TUmbralGenomica& umbral)
{
    // The && stops at the first failure, so the second threshold is not written when the first
    // could not be.
    return SAVECNFPRG(QStringLiteral("CnfEquivGnmFia"), QString::number(umbral.nFia, 'f', 2)) &&
           SAVECNFPRG(QStringLiteral("CnfEquivGnmFiaJoven"), QString::number(umbral.nFiaJoven, 'f', 2));
}

bool SANGRARGENOMICA(const TUmbralGenomica& umbral, bool enGenomica, double precision, xbase::Date nacimiento,
                     xbase::Date hoy)
{
    if (enGenomica || nacimiento.empty()) return false;
    // The comparison is strict, so an animal born exactly 1825 days before hoy still counts as
    // young.
    const bool adulta = hoy - nacimiento > kDiasAdultaGenomica;
    // Figures come with two decimals; a threshold typed as 0.45 must accept 0.45.
    constexpr double kHolgura = 1e-9;
    // A young animal with precision 0.40 against nFiaJoven 0.40 passes.
    return precision + kHolgura >= (adulta ? umbral.nFia : umbral.nFiaJoven);
}
