#pragma once
// What the covering tests share: the covering table's fields, the date window of a group and
// an animal's leaving date in any flock.

#include "common/Registros.h"
#include "xbase/date.h"

#include <QString>

#include <string>

namespace kit { class TDbfDataSet; }
namespace reports { class ReportDialog; }
namespace xbase { class WorkArea; }

namespace checks {

struct CamposCub {
    explicit CamposCub(xbase::WorkArea& a);
    int Padre, Madre, Fecha, Tipo;
};

extern const QString kTagsAux;
// Where a ewe's leaving date came from, as the list marks it.
extern const QString kMarcas[4];

// Whether the animal whose group the area is on has a covering in the dialog's date window.
bool cubiertoEnFechas(const reports::ReportDialog& form, xbase::WorkArea& a, int campo, int fecha,
                      const std::string& clave);

// The temporary tags bajaDe needs: Tmp on the treatments, the leavings and the non-registered
// ewes (the code without its flock prefix).
void tagsDeBaja(kit::TDbfDataSet& trat, TBuscaRegistro& registros);

// The leaving date of an animal in any flock and where it comes from (1 the leavings, 2 the
// non-registered ewes, 3 a treatment meaning a leaving, earlier than the other two); treatments
// on or after `antes` (when given) do not count. Needs the tags Tmp of the registers and of the
// treatments.
xbase::Date bajaDe(TBuscaRegistro& registros, kit::TDbfDataSet& trat, const QString& codigo, xbase::Date antes,
                   int& fuente);

} // namespace checks
