#pragma once
// What the covering tests share: the covering table's fields, the date window of a group and
// an animal's leaving date in any flock.

#include "common/Registros.h"
#include "xbase/date.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace kit { class TDbfDataSet; }
namespace reports { class ReportDialog; }
namespace xbase { class WorkArea; }

namespace checks {

class RegistrosLeidos;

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

// bajaDe for every animal of a scan, the registers and the treatments read once; needs the
// tags Tmp of the registers only.
class BajasLeidas {
public:
    BajasLeidas(TBuscaRegistro& registros, kit::TDbfDataSet& trat);
    ~BajasLeidas();
    xbase::Date bajaDe(const QString& codigo, xbase::Date antes, int& fuente);

private:
    std::unique_ptr<RegistrosLeidos> registros_;
    // The treatments meaning a leaving: the animal's code from its third character as stored
    // and the date, sorted by the code, in record order within it (the order of equal keys in
    // the tag Tmp).
    std::vector<std::pair<std::string, xbase::Date>> tratamientos_;
};

} // namespace checks
