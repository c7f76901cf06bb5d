/*
 * Lists provisional lamb numbers given more than once to lambings of the same mother on the same
 * date, treating the mother as the same across flocks. Test groups the lambing records by number,
 * sorts each group by date, and within each run of equal dates sorts by the mother code without
 * its first two characters. Each pair of equal neighbours gives one text line. Emite always prints
 * the report.
 */
#include "checks/FrmLstNacTestNumProvDuplicado.h"

#include "checks/Partos.h"
#include "common/Helpers.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrn.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <algorithm>

using checks::texto;
using checks::CamposParto;

TFrmLstNacTestNumProvDuplicado::TFrmLstNacTestNumProvDuplicado(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de número provisional duplicados misma madre"),
             QStringLiteral("Este proceso comprueba que no se repita el mismo número provisional para los partos de una "
                            "oveja (aunqure cambie de ganadería), en una fecha concreta,"));
    AbrePartos();
    FinForm();
    aAnchos = {200};
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran números provisionales duplicados de la misma madre y fecha");
}

bool TFrmLstNacTestNumProvDuplicado::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("NumProv"));
    const CamposParto f(a);
    enum { NumProv, Parto, Madre };
    const TablaLeida t(a, {f.NumProv, f.FechaParto, f.Madre});
    Progreso(cTitulo, cTitulo);
    // A number's lambings by date, those of one date by mother without her flock: two alike
    // side by side are a line. Only the lambings that share a date with another are compared.
    std::vector<std::pair<xbase::Date, uint32_t>> porFecha;
    std::vector<std::pair<xbase::Date, QString>> partos;
    // porFecha and partos live outside the callback and are cleared before reuse, so their storage
    // is kept from group to group.
    const bool ok = RecorreGruposLeidos(t, t.orden(a), NumProv, [&](std::span<const uint32_t> grupo) {
        porFecha.clear();
        for (uint32_t r : grupo) porFecha.push_back({t.date(r, Parto), r});
        // A stable sort keeps records of the same date in the order they had in the group.
        std::stable_sort(porFecha.begin(), porFecha.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        for (size_t at = 0; at < porFecha.size();) {
            // [at, fin) is the run of records sharing the date at porFecha[at].
            size_t fin = at + 1;
            while (fin < porFecha.size() && porFecha[fin].first == porFecha[at].first) ++fin;
            // A date with a single lambing cannot hold a duplicate and is skipped.
            if (fin - at > 1) {
                partos.clear();
                for (size_t i = at; i < fin; ++i) partos.push_back({porFecha[i].first, texto(t, porFecha[i].second, Madre)});
                std::stable_sort(partos.begin(), partos.end(),
                                 [](const auto& x, const auto& y) { return x.second.mid(2) < y.second.mid(2); });
                // Only neighbours are compared, so three records of the same mother give two
                // lines.
                for (size_t i = 0; i + 1 < partos.size(); ++i)
                    if (partos[i].second.mid(2) == partos[i + 1].second.mid(2))
                        Linea({1,
                               {texto(t, grupo[0], NumProv) + QStringLiteral(" parido ") + DTOC2(partos[i].first) +
                                QStringLiteral(", figura con madres: ") + partos[i].second + QStringLiteral(" y ") +
                                partos[i + 1].second},
                               {}});
            }
            at = fin;
        }
    });
    FinProgreso();
    return ok;
}

// The chosen output is ignored: a TZtPrn with the printer definition named on the next line always
// runs the listing.
void TFrmLstNacTestNumProvDuplicado::Emite(const QVariant&, ZtPrnSection& seccion)
{
    TZtPrn prn;
    SETPRNDEF(prn, QStringLiteral("Zolta"));
    seccion.Run([&] { Listado(prn); });
}

void MNULSTNACTESTNUMPROVDUPLICADO(QWidget* parent)
{
    checks::MUESTRATEST<TFrmLstNacTestNumProvDuplicado>("TFrmLstNacTestNumProvDuplicado", parent);
}
