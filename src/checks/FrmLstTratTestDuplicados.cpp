/*
 * Lists the treatments given twice to the same animal on the same day. The treatments are read
 * once and grouped by animal; inside a group, each run of records with equal dates is searched for
 * texts repeated within the run. One line is printed for each repeat after the first, so three
 * equal records give two lines, and the footer counts them.
 */
#include "checks/FrmLstTratTestDuplicados.h"

#include "checks/Tratamie.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QSet>


TFrmLstTratTestDuplicados::TFrmLstTratTestDuplicados(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de tratamientos duplicados"),
             QStringLiteral("Este proceso realiza un listado de los tratamientos que se encuentran duplicados"));
    AbreTrat();
    FinForm();
    aAnchos = {26, 15, 30};
    aTitulos = {QStringLiteral("Oveja"), QStringLiteral("Fecha"), QStringLiteral("Tratamiento")};
    lRayaFinal = true;
    cSinDatos = QStringLiteral("No se han encontrado tratamientos repetidos");
}

bool TFrmLstTratTestDuplicados::Test()
{
    const checks::TratamientosLeidos trat(*oDbfTrat);
    const TablaLeida& t = trat.t;
    using T = checks::TratamientosLeidos;
    Progreso(cTitulo);
    const bool ok = RecorreGruposLeidos(t, trat.orden, T::Ident, [&](std::span<const uint32_t> grupo) {
        // A run is made only of consecutive records with the same date, so the check depends on
        // the group's order keeping each day's records together.
        for (size_t at = 0; at < grupo.size();) {
            const xbase::Date fecha = t.date(grupo[at], T::Fecha);
            // One animal on one day: any text already given that day is a repetition, next to
            // it or not.
            const size_t desde = at;
            for (; at < grupo.size() && t.date(grupo[at], T::Fecha) == fecha; ++at) {
                // The texts are compared exactly as stored, with no trimming. They are trimmed
                // only when printed.
                const std::string_view texto = t.str(grupo[at], T::Tratamien);
                for (size_t antes = desde; antes < at; ++antes)
                    if (t.str(grupo[antes], T::Tratamien) == texto) {
                        Linea({1, {checks::texto(t, grupo[0], T::Ident), fecha, SETTEXTO(texto).trimmed()}, {}});
                        // The break stops the search after the first earlier match, so every
                        // repeated record is printed only once.
                        break;
                    }
            }
        }
    });
    FinProgreso();
    aPie << QStringLiteral("Número total de tratamientos repetidos: ") + QString::number(nLineas);
    return ok;
}

void MNULSTTRATTESTDUPLICADOS(QWidget* p)
{
    checks::MUESTRATEST<TFrmLstTratTestDuplicados>("TFrmLstTratTestDuplicados", p);
}
