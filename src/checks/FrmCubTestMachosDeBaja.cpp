/*
 * Lists rams that covered after their leaving date, up to a cut-off date the user must give. Test
 * builds temporary tags for the leaving lookup and walks the coverings ram by ram. It collects ram
 * and covering-date pairs, then prints them as two columns under a header that carries the cut-off
 * date.
 */
#include "checks/FrmCubTestMachosDeBaja.h"

#include "checks/Cubricio.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <set>

using checks::texto;
using checks::CamposCub;
using checks::kTagsAux;
using checks::bajaDe;
using checks::tagsDeBaja;

TFrmCubTestMachosDeBaja::TFrmCubTestMachosDeBaja(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de machos de baja"),
             QStringLiteral("Comprobar que los machos no estén de baja en la fecha de cubrición"));
    AbreCub();
    AbreRegistros(false, false, true, true);
    AbreTrat();
    AddFechaObligatoria(QStringLiteral("Cubrición hasta fecha:"));
    FinForm();
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran machos de baja en la fecha indicada");
}

bool TFrmCubTestMachosDeBaja::Test()
{
    // The leaving lookup reads the registers and treatments through the auxiliary tags, which
    // exist only while this lambda runs.
    TagsTemporales(kTagsAux, [this] { tagsDeBaja(*oDbfTrat, *oRegistros); });
    aCab.clear();
    CABLST(1, aCab, dFecha, dFecha);
    xbase::WorkArea& a = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Padre"));
    const CamposCub f(a);
    // The set drops repeated ram-and-date pairs and keeps them ordered by ram, then by date.
    std::set<std::pair<QString, xbase::Date>> pares;
    Progreso(cTitulo);
    const bool ok = RecorreGrupos(a, f.Padre, [&](const std::string& oem) {
        const QString padre = SETTEXTO(oem).trimmed();
        int fuente = 0;
        const xbase::Date baja = bajaDe(*oRegistros, *oDbfTrat, padre, dFecha, fuente);
        // A ram with no leaving, or with a leaving after the cut-off, is left out.
        if (baja.empty() || baja > dFecha) return;
        // A ram that left on day 10, with the cut-off on day 30, is listed for a covering on day
        // 12. It is not listed for coverings on day 10 or day 31.
        for (; !a.eof() && a.getString(f.Padre) == oem; a.skip()) {
            const xbase::Date d = a.getDate(f.Fecha);
            // An insemination uses the ram's semen, which outlives him.
            if (d <= dFecha && d > baja && texto(a, f.Tipo) != u"I") pares.insert({padre, d});
        }
    });
    FinProgreso();
    std::vector<std::pair<QString, PrnValue>> lista;
    for (const auto& [padre, d] : pares) lista.push_back({padre, d});
    ListaPares(std::move(lista), QStringLiteral("Macho"), QStringLiteral("Cubrición"));
    return ok;
}

void MNUCUBTESTMACHOSDEBAJA(QWidget* p) { checks::MUESTRATEST<TFrmCubTestMachosDeBaja>("TFrmCubTestMachosDeBaja", p); }
