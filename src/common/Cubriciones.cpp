/*
 * Finds which coverings of a ewe fall in the gestation window before a lambing and which of them
 * counts. The two convenience overloads build the ewe's key for the tag Madre and hand over to the
 * walk on a given order. That walk seeks once to the window's first day and reads forward while
 * the records stay hers and dated inside the window, testing each sire with PADRECOINCIDE.
 */
#include "common/Cubriciones.h"

#include "common/DbfLookup.h"
#include "common/Gestacion.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

bool PADRECOINCIDE(const QString& padre, const QString& padreCubricion, ComparaPadre como)
{
    const QString a = padre.trimmed();
    const QString b = padreCubricion.trimmed();
    switch (como) {
    case ComparaPadre::Exacto: return a == b;
    case ComparaPadre::Prefijo: return a.startsWith(b);
    // MismoAnimal ignores the first two characters, so "AB1234" and "CD1234" agree; a sire of two
    // characters or fewer agrees only when it is identical.
    case ComparaPadre::MismoAnimal: return a == b || (a.size() > 2 && a.mid(2) == b.mid(2));
    }
    return false;
}

TCubricionVentana CUBRICIONVENTANA(xbase::WorkArea& area, std::string_view orden, const std::string& clave,
                                   xbase::Date parto, EligeCubricion elige, const QString& padre, ComparaPadre como)
{
    TCubricionVentana found;
    TDbfLookup keep(area); // puts back order, filter and record
    if (!area.setOrder(orden)) return found;
    // The window runs back from the lambing: the earliest covering is kGestacionMax days before
    // it, the latest kGestacionMin days before it.
    const xbase::Date desde = parto.addDays(-kGestacionMax);
    const xbase::Date hasta = parto.addDays(-kGestacionMin);
    const int fMadre = area.fieldIndexOrThrow("Madre");
    const int fFecha = area.fieldIndexOrThrow("Fecha");
    const int fPadre = area.fieldIndexOrThrow("Padre");
    const int fTipo = area.fieldIndexOrThrow("Tipo");
    // A soft seek can land on the next ewe's records, so each record is checked to still belong to
    // this ewe.
    const auto deLaOveja = [&] { return area.getString(fMadre).ends_with(clave); };
    // A ewe's coverings come in date order: from the window's first day to its last.
    area.seek(clave + desde.dtos(), true);
    for (; !area.eof() && deLaOveja() && area.getDate(fFecha) <= hasta; area.skip()) {
        ++found.nVistas;
        const QString sire = SETTEXTO(area.getString(fPadre)).trimmed();
        const bool agrees = PADRECOINCIDE(padre, sire, como);
        found.lAlgunoCoincide |= agrees;
        if (elige == EligeCubricion::PrimeraDelPadre && !agrees) continue;
        // With the first pick, later coverings are walked only to learn whether any of them agrees
        // with the asked sire; the walk stops once that is known.
        if (found.lHay && elige == EligeCubricion::Primera) {
            if (padre.isEmpty() || found.lAlgunoCoincide) break;
            continue;
        }
        // With the last pick nothing breaks the walk, so each covering overwrites these fields and
        // the window's last one remains.
        found.lHay = true;
        found.cPadre = sire;
        found.dFecha = area.getDate(fFecha);
        found.cTipo = SETTEXTO(area.getString(fTipo)).trimmed();
        found.lCoincide = agrees;
        if (elige == EligeCubricion::PrimeraDelPadre) break;
    }
    // With no covering in the window, a seek on the ewe's key alone, without a date, tells whether
    // she has coverings on other dates.
    if (!found.lHay) found.lCubiertaOtraFecha = area.seek(clave);
    return found;
}

TCubricionVentana CUBRICIONVENTANA(xbase::WorkArea& area, const QString& madre, xbase::Date parto,
                                   EligeCubricion elige, const QString& padre, ComparaPadre como)
{
    return CUBRICIONVENTANA(area, "Madre", GETTEXTO(padTo(madre.trimmed(), 10)), parto, elige, padre, como);
}

TCubricionVentana CUBRICIONVENTANA(kit::TDbfDataSet& cubricio, const QString& madre, xbase::Date parto,
                                   EligeCubricion elige, const QString& padre, ComparaPadre como)
{
    return CUBRICIONVENTANA(cubricio.workArea(), madre, parto, elige, padre, como);
}
