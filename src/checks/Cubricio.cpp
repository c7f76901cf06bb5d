#include "checks/Cubricio.h"

#include "checks/FrmTest.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/Tablas.h"
#include "common/TempTags.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

namespace checks {

CamposCub::CamposCub(xbase::WorkArea& a)
    : Padre(a.fieldIndexOrThrow("Padre")), Madre(a.fieldIndexOrThrow("Madre")), Fecha(a.fieldIndexOrThrow("Fecha")),
      Tipo(a.fieldIndexOrThrow("Tipo"))
{
}

const QString kTagsAux = QStringLiteral("Creando índices auxiliares");
const QString kMarcas[4] = {QString(), QString(), QStringLiteral(" (O)"), QStringLiteral(" (Tr)")};

bool cubiertoEnFechas(const reports::ReportDialog& form, xbase::WorkArea& a, int campo, int fecha,
                      const std::string& clave)
{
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
    const std::string numero = GETTEXTO(padTo(codigo.trimmed().mid(2), 8));
    const int ident = t.fieldIndexOrThrow("Ident"), fecha = t.fieldIndexOrThrow("Fecha"),
              tratamien = t.fieldIndexOrThrow("Tratamien");
    for (t.seek(numero, true); !t.eof() && t.getString(ident).substr(2) == numero; t.skip()) {
        const xbase::Date d = t.getDate(fecha);
        if (!antes.empty() && d >= antes) continue;
        if (TRATAMIENTOBAJA(texto(t, tratamien)) && (baja.empty() || d < baja)) {
            baja = d;
            fuente = 3;
        }
    }
    return baja;
}

} // namespace checks
