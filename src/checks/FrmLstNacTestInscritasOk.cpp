/*
 * Lists ewes that lambed before their registration date, or, in some registers, before reaching
 * 300 days of age. Test reads the mother and lambing date of each record, groups the records by
 * mother, and looks the mother up once in the registers through RegistrosLeidos. Each distinct
 * lambing date of that mother is then checked by a rule that depends on which register she was
 * found in. The rows are gathered with the mother as key and handed to AddOrdenadas after the
 * walk.
 */
#include "checks/FrmLstNacTestInscritasOk.h"

#include "checks/Partos.h"
#include "checks/RegistrosLeidos.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <set>

using checks::TLinea;
using checks::texto;
using checks::CamposParto;

TFrmLstNacTestInscritasOk::TFrmLstNacTestInscritasOk(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de partos antes de inscripción"),
             QStringLiteral("Este proceso comprueba que cada madre este inscrita antes de la fecha de parto y si es de "
                            "genealogías que al menos tenga 10 meses de edad"));
    AbrePartos();
    AbreRegistros(true, true, true, true);
    FinForm();
    aAnchos = {28, 15, 15, 15, 16};
    aTitulos = {QStringLiteral("Oveja"), QStringLiteral("Tipo"), QStringLiteral("Fecha"), QStringLiteral("F. parto"),
                QStringLiteral("Corderos")};
    aAlinea = {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnRight};
    lRayaFinal = true;
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se encuentran ovejas paridas antes de la inscripción");
}

bool TFrmLstNacTestInscritasOk::Test()
{
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    enum { Madre, Parto };
    const TablaLeida p(a, {f.Madre, f.FechaParto});
    enum { FRNac, Nacimiento, FechaI, TipoNac };
    checks::RegistrosLeidos registros(*oRegistros, {"FRNac", "Nacimiento", "FechaI", "Tipo_Nac"});
    std::vector<std::pair<QString, TLinea>> rows;
    Progreso(cTitulo, cTitulo);
    // In mother order a ewe's records are next to each other, so each group holds all the lambing
    // records of one mother.
    const bool ok = RecorreGruposLeidos(p, p.orden(a), Madre, [&](std::span<const uint32_t> grupo) {
        const QString m = texto(p, grupo[0], Madre);
        const auto h = registros.Busca(m);
        const Registro r = h.registro;
        std::set<xbase::Date> aFechas;
        // The loop does not advance at itself; the inner loop below moves it past each run of
        // equal dates.
        for (size_t at = 0; at < grupo.size();) {
            const xbase::Date d = p.date(grupo[at], Parto);
            // The lambs of this lambing that follow one another.
            int crias = 0;
            // For dates A, A, B the first run counts crias = 2 for A, and the next one counts 1
            // for B.
            for (; at < grupo.size() && p.date(grupo[at], Parto) == d; ++at) ++crias;
            // A date already met in an earlier run is not checked again, so each mother and date
            // gives at most one row.
            if (!aFechas.insert(d).second) continue;
            // A single lamb is shown as 0 in the lambs column; twins are shown as 2.
            const int c = crias == 1 ? 0 : crias;
            auto row = [&](const char* tipo, xbase::Date fecha) {
                rows.push_back({m, {1, {m, QString::fromUtf8(tipo), fecha, d, c}, {}}});
            };
            auto comoGenealo = [&] {
                const xbase::Date frnac = registros.date(h, FRNac);
                const xbase::Date nac = registros.date(h, Nacimiento);
                // The registration date after the lambing gives "Inscrita". Otherwise, a lambing
                // less than 300 days after birth gives "Nacida": a ewe born on day 0 is listed for
                // a lambing on day 299 but not on day 300.
                if (!frnac.empty() && frnac > d) row("Inscrita", frnac);
                else if (!nac.empty() && nac.addDays(300) > d) row("Nacida", nac);
            };
            auto nac = [&] { return registros.date(h, Nacimiento); };
            switch (r) {
            case Registro::Genealo: comoGenealo(); break;
            case Registro::Auxiliar:
                // Ewes in Auxiliar are checked only against their FechaI date.
                if (xbase::Date fi = registros.date(h, FechaI); !fi.empty() && fi > d) row("Inscrita", fi);
                break;
            case Registro::Bajas:
                // A Bajas record that has a birth type is judged as in Genealo; without one, a
                // birth date after the lambing is listed as "Inscrita".
                if (!registros.text(h, TipoNac).isEmpty()) comoGenealo();
                else if (!nac().empty() && nac() > d) row("Inscrita", nac());
                break;
            case Registro::Otras:
                if (!nac().empty() && nac() > d) row("Nacida", nac());
                break;
            // A mother found in no register gives no row here.
            case Registro::Ninguno: break;
            }
        }
    });
    FinProgreso();
    // The rows are added only after the progress bar is closed.
    AddOrdenadas(rows);
    return ok;
}

void MNULSTNACTESTINSCRITASOK(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestInscritasOk>("TFrmLstNacTestInscritasOk", parent); }
