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
using checks::bajaDe;
using checks::tagsDeBaja;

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
    TagsTemporales(kTagsAux, [this] { tagsDeBaja(*oDbfTrat, *oRegistros); });
    xbase::WorkArea& a = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Madre"));
    const CamposCub f(a);
    aFilas.clear();
    Progreso(QStringLiteral("Test de ovejas de baja"));
    const bool ok = RecorreGrupos(a, f.Madre, [&](const std::string& oem) {
        const QString madre = SETTEXTO(oem).trimmed();
        int fuente = 0;
        const xbase::Date baja = bajaDe(*oRegistros, *oDbfTrat, madre, xbase::Date(), fuente);
        if (baja.empty()) return;
        std::set<xbase::Date> fechas;
        for (; !a.eof() && a.getString(f.Madre) == oem; a.skip())
            if (a.getDate(f.Fecha) > baja && fechas.insert(a.getDate(f.Fecha)).second)
                aFilas.push_back({madre, a.getDate(f.Fecha), fuente});
    });
    FinProgreso();
    std::stable_sort(aFilas.begin(), aFilas.end(), [](const Fila& x, const Fila& y) {
        return x.cOveja != y.cOveja ? x.cOveja < y.cOveja : x.dFecha < y.dFecha;
    });
    std::vector<std::pair<QString, PrnValue>> lista;
    for (const Fila& r : aFilas) lista.push_back({r.cOveja, DTOC2(r.dFecha) + kMarcas[r.nFuente]});
    ListaPares(std::move(lista), QStringLiteral("Oveja"), QStringLiteral("Cubrición"));
    return ok;
}

void TFrmCubTestOvejasDeBaja::Listado(ZtPrnEngine& prn)
{
    lFileExcel = dynamic_cast<XZtFileExcel*>(&prn) != nullptr;
    if (lFileExcel) {
        // A spreadsheet keeps the date a date: the mark goes beside it.
        aAnchos = {20, 20, 6, 20, 20, 6, 20, 20, 6};
        aTitulos = {QStringLiteral("Oveja"), QStringLiteral("Cubrición"), QString(),
                    QStringLiteral("Oveja"), QStringLiteral("Cubrición"), QString(),
                    QStringLiteral("Oveja"), QStringLiteral("Cubrición"), QString()};
        aLineas.clear();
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
