/*
 * Holds what the covering checks share: the covering table's field indexes, the text shown while
 * temporary tags are built, the marks for where a leaving date came from, and two ways to find an
 * animal's leaving date. The free bajaDe looks it up record by record through the tags Tmp.
 * BajasLeidas reads the registers and the leaving treatments once, then answers each animal from
 * memory. Both try the leavings, then the non-registered ewes, then an earlier leaving treatment.
 */
#include "checks/Cubricio.h"

#include "checks/RegistrosLeidos.h"
#include "checks/Tratamie.h"

#include "checks/FrmTest.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/Tablas.h"
#include "common/TempTags.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <algorithm>

namespace checks {

// The four field indexes are looked up once by name, so scans read fields by index.
CamposCub::CamposCub(xbase::WorkArea& a)
    : Padre(a.fieldIndexOrThrow("Padre")), Madre(a.fieldIndexOrThrow("Madre")), Fecha(a.fieldIndexOrThrow("Fecha")),
      Tipo(a.fieldIndexOrThrow("Tipo"))
{
}

const QString kTagsAux = QStringLiteral("Creando índices auxiliares");
// Indexed by bajaDe's fuente: 0 and 1 add no mark, 2 adds " (O)" and 3 adds " (Tr)".
const QString kMarcas[4] = {QString(), QString(), QStringLiteral(" (O)"), QStringLiteral(" (Tr)")};

bool cubiertoEnFechas(const reports::ReportDialog& form, xbase::WorkArea& a, int campo, int fecha,
                      const std::string& clave)
{
    // The area must already stand on the first record of the key, as after a seek. The loop stops
    // at the first record with another key or at the end, and leaves the area there.
    for (; !a.eof() && a.getString(campo) == clave; a.skip())
        if (form.EnFechas(a.getDate(fecha))) return true;
    return false;
}

void tagsDeBaja(kit::TDbfDataSet& trat, TBuscaRegistro& registros)
{
    ADDTEMPTAG(trat, QStringLiteral("Tmp"), QStringLiteral("SubStr( Ident, 3)"));
    registros.TagsMismoAnimal({Registro::Bajas, Registro::Otras});
}

xbase::Date bajaDe(TBuscaRegistro& registros, kit::TDbfDataSet& trat, const QString& codigo, xbase::Date antes,
                   int& fuente)
{
    xbase::Date baja;
    fuente = 0;
    if (registros.BuscaMismoAnimal(codigo, {Registro::Bajas}) == Registro::Bajas) {
        baja = registros.date(Registro::Bajas, "FBaja");
        fuente = 1;
    } else if (registros.BuscaMismoAnimal(codigo, {Registro::Otras}) == Registro::Otras) {
        baja = registros.date(Registro::Otras, "FechaBaja");
        fuente = 2;
    }
    xbase::WorkArea& t = trat.workArea();
    trat.setOrder(QStringLiteral("Tmp"));
    // The key is the code from its third character, matching the tag Tmp built on SubStr(Ident,
    // 3).
    const std::string numero = GETTEXTO(padTo(codigo.trimmed().mid(2), 8));
    const int ident = t.fieldIndexOrThrow("Ident"), fecha = t.fieldIndexOrThrow("Fecha"),
              tratamien = t.fieldIndexOrThrow("Tratamien");
    for (t.seek(numero, true); !t.eof() && t.getString(ident).substr(2) == numero; t.skip()) {
        const xbase::Date d = t.getDate(fecha);
        // Treatments on or after antes are skipped. A leaving treatment wins when there is no date
        // yet or it is earlier: a leaving record on 10 March and a treatment on 2 March give 2
        // March with fuente 3.
        if (!antes.empty() && d >= antes) continue;
        if (TRATAMIENTOBAJA(texto(t, tratamien)) && (baja.empty() || d < baja)) {
            baja = d;
            fuente = 3;
        }
    }
    return baja;
}

BajasLeidas::BajasLeidas(TBuscaRegistro& registros, kit::TDbfDataSet& trat)
    : registros_(std::make_unique<RegistrosLeidos>(registros, std::vector<const char*>{"FBaja", "FechaBaja"}, true))
{
    const CamposTrat f(trat.workArea());
    enum { Ident, Fecha, Tratamien };
    const TablaLeida t(trat.workArea(), {f.Ident, f.Fecha, f.Tratamien});
    // Record numbers run from 1. Deleted records and treatments that do not mean a leaving are
    // left out.
    for (uint32_t r = 1; r <= t.size(); ++r)
        if (!t.borrado(r) && tratamientoBaja(t.str(r, Tratamien)))
            tratamientos_.push_back({std::string(t.str(r, Ident).substr(2)), t.date(r, Fecha)});
    // Stable sort by code keeps record order among equal codes, and the sorted order is what
    // lower_bound in bajaDe searches.
    std::stable_sort(tratamientos_.begin(), tratamientos_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
}

BajasLeidas::~BajasLeidas() = default;

xbase::Date BajasLeidas::bajaDe(const QString& codigo, xbase::Date antes, int& fuente)
{
    enum { FBaja, FechaBaja };
    xbase::Date baja;
    fuente = 0;
    // h and o test false when nothing was found. FBaja and FechaBaja are the positions of the two
    // fields given to RegistrosLeidos in the constructor.
    if (const auto h = registros_->BuscaMismoAnimal(codigo, {Registro::Bajas})) {
        baja = registros_->date(h, FBaja);
        fuente = 1;
    } else if (const auto o = registros_->BuscaMismoAnimal(codigo, {Registro::Otras})) {
        baja = registros_->date(o, FechaBaja);
        fuente = 2;
    }
    const std::string numero = GETTEXTO(padTo(codigo.trimmed().mid(2), 8));
    const auto menor = [](const auto& x, const std::string& k) { return x.first < k; };
    // lower_bound finds the first treatment with this code, and the loop walks the equal ones. No
    // leaving test is needed here, because the vector holds leaving treatments only.
    for (auto it = std::lower_bound(tratamientos_.begin(), tratamientos_.end(), numero, menor);
         it != tratamientos_.end() && it->first == numero; ++it) {
        const xbase::Date d = it->second;
        if (!antes.empty() && d >= antes) continue;
        if (baja.empty() || d < baja) {
            baja = d;
            fuente = 3;
        }
    }
    return baja;
}

} // namespace checks
