/*
 * Lists ewes covered after their leaving date. Test reads the ewe and date of every covering into
 * memory and looks up each ewe's leaving once. It keeps one row in aFilas for each ewe and later
 * covering date, together with the leaving's source. The rows become ewe and date-with-mark pairs
 * for the ordinary report. Listado rebuilds the lines from aFilas when the output is the
 * spreadsheet file.
 */
#include "checks/FrmCubTestOvejasDeBaja.h"

#include "checks/Cubricio.h"
#include "common/Helpers.h"
#include "printing/ZtFileExcel.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <set>

using checks::TLinea;
using checks::CamposCub;
using checks::kTagsAux;
using checks::kMarcas;

TFrmCubTestOvejasDeBaja::TFrmCubTestOvejasDeBaja(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de ovejas de baja en la fecha de cubrición"),
             QStringLiteral("Esta opción comprueba que las ovejas que aparecen en cubriciones no se encuentren de baja en "
                            "el momento de la cubrición."));
    AbreCub();
    AbreRegistros(false, false, true, true);
    AbreTrat();
    FinForm();
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran ovejas cubiertas después de la baja");
}

bool TFrmCubTestOvejasDeBaja::Test()
{
    // The registers' tags serve a register that cannot be read whole; the treatments are read
    // whole.
    TagsTemporales(kTagsAux, [this] { oRegistros->TagsMismoAnimal({Registro::Bajas, Registro::Otras}); });
    xbase::WorkArea& a = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Madre"));
    const CamposCub f(a);
    enum { Madre, Fecha };
    const TablaLeida c(a, {f.Madre, f.Fecha});
    checks::BajasLeidas bajas(*oRegistros, *oDbfTrat);
    aFilas.clear();
    Progreso(QStringLiteral("Test de ovejas de baja"));
    const bool ok = RecorreGruposLeidos(c, c.orden(a), Madre, [&](std::span<const uint32_t> grupo) {
        const QString madre = checks::texto(c, grupo[0], Madre);
        int fuente = 0;
        // An empty date is passed as the limit. An empty result means the ewe has no leaving, so
        // she is skipped.
        const xbase::Date baja = bajas.bajaDe(madre, xbase::Date(), fuente);
        if (baja.empty()) return;
        std::set<xbase::Date> fechas;
        // Only coverings strictly after the leaving count. The set keeps one row per date even
        // when the ewe has several coverings on that day.
        for (uint32_t r : grupo)
            if (const xbase::Date d = c.date(r, Fecha); d > baja && fechas.insert(d).second) aFilas.push_back({madre, d, fuente});
    });
    FinProgreso();
    // Ewe-then-date order is imposed here because the rows come out grouped by ewe but are not
    // sorted by date.
    std::stable_sort(aFilas.begin(), aFilas.end(), [](const Fila& x, const Fila& y) {
        return x.cOveja != y.cOveja ? x.cOveja < y.cOveja : x.dFecha < y.dFecha;
    });
    std::vector<std::pair<QString, PrnValue>> lista;
    // The date and the source mark are joined into one text cell; the mark is taken from kMarcas
    // by nFuente.
    for (const Fila& r : aFilas) lista.push_back({r.cOveja, DTOC2(r.dFecha) + kMarcas[r.nFuente]});
    ListaPares(std::move(lista), QStringLiteral("Oveja"), QStringLiteral("Cubrición"));
    return ok;
}

void TFrmCubTestOvejasDeBaja::Listado(ZtPrnEngine& prn)
{
    // This is set again on every call, so a later printout to another engine gets the text layout
    // back.
    lFileExcel = dynamic_cast<XZtFileExcel*>(&prn) != nullptr;
    if (lFileExcel) {
        // A spreadsheet keeps the date a date: the mark goes beside it.
        aAnchos = {20, 20, 6, 20, 20, 6, 20, 20, 6};
        aTitulos = {QStringLiteral("Oveja"), QStringLiteral("Cubrición"), QString(),
                    QStringLiteral("Oveja"), QStringLiteral("Cubrición"), QString(),
                    QStringLiteral("Oveja"), QStringLiteral("Cubrición"), QString()};
        aLineas.clear();
        // Three rows go on each line, so seven rows give lines of three, three and one. The last
        // line has only as many cells as there are rows left.
        for (size_t at = 0; at < aFilas.size(); at += 3) {
            TLinea l;
            for (size_t i = at; i < at + 3 && i < aFilas.size(); ++i) {
                l.aCeldas.emplace_back(aFilas[i].cOveja);
                l.aCeldas.emplace_back(aFilas[i].dFecha);
                l.aCeldas.emplace_back(kMarcas[aFilas[i].nFuente]);
            }
            aLineas.push_back(std::move(l));
        }
    }
    TFrmTest::Listado(prn);
}

void MNUCUBTESTOVEJASDEBAJA(QWidget* p) { checks::MUESTRATEST<TFrmCubTestOvejasDeBaja>("TFrmCubTestOvejasDeBaja", p); }
