/*
 * Lists the treatments dated after the animal left the flock. The treatments are read once and
 * walked animal by animal. Each animal's leaving date comes from its register record (Bajas or
 * Otras) or, if it has none, from the first of its treatments, in group order, that
 * tratamientoBaja recognises. Transponder and ear tag are filled in only when an animal has a line
 * to print, and the footer gives the number of lines.
 */
#include "checks/FrmLstTratTestDeBaja.h"

#include "checks/RegistrosLeidos.h"
#include "checks/Tratamie.h"
#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

#include <functional>
#include <utility>

using checks::texto;

TFrmLstTratTestDeBaja::TFrmLstTratTestDeBaja(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de tratamientos posteriores a la baja"),
             QStringLiteral("Este proceso realiza listado de los tratamientos que se han producido posteriormente a la "
                            "baja del animal"));
    AbreTrat();
    AbreRegistros(true, true, true, true);
    AddTable(QStringLiteral("oDbfEquivale"), QStringLiteral("Equivale.dat"), QStringLiteral("equivale.ind"));
    // AbreRegistros may already have created oDbfSanas; it is added here only when it is missing,
    // so two tables never share that name.
    if (!findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfSanas")))
        AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    if (shell::ESSERVER()) {
        // Only the server editions open the transponder table, under the object name oDbfBolos,
        // from the path that LOADCNFPRG reads from the configuration.
        auto* bolos = shell::NEWDATASETSERVER(this, LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina")),
                                       QStringLiteral("Bolos.dat"), QStringLiteral("Bolos.ind"));
        bolos->setObjectName(QStringLiteral("oDbfBolos"));
    }
    FinForm();
    // The six widths match the six titles and the six values of each Linea call, in the same
    // order.
    aAnchos = {26, 33.5, 28, 17, 30, 19};
    aTitulos = {QStringLiteral("Oveja"),     QStringLiteral("Transponder"), QStringLiteral("Crotal"),
                QStringLiteral("Fecha Tr."), QStringLiteral("Tratamiento"), QStringLiteral("Fecha baja")};
    lRayaFinal = true;
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se han encontrado tratamientos después de baja");
    lCierra = true;
}

bool TFrmLstTratTestDeBaja::Test()
{
    const bool server = shell::ESSERVER();
    const TDbfRegistros registros = registrosDe(this);
    const checks::TratamientosLeidos trat(*oDbfTrat);
    const TablaLeida& t = trat.t;
    using T = checks::TratamientosLeidos;
    // The "+" counts the animal's identifications from its own on, as the table stands after a
    // seek on it; read once for the whole run rather than walking the table per animal.
    BolosPorAnimal bolos;
    enum { FBaja, FechaBaja, Bolo, CodSana };
    checks::RegistrosLeidos leidos(*oRegistros, {"FBaja", "FechaBaja", "Bolo", "CodSana"});
    Progreso(QStringLiteral("Procesando"), cTitulo);
    // Each group holds every treatment of one animal (grouped on Ident in trat.orden). The
    // callback is run once per group, and the walk's result is the test's result.
    const bool ok = RecorreGruposLeidos(t, trat.orden, T::Ident, [&](std::span<const uint32_t> grupo) {
        const QString animal = texto(t, grupo[0], T::Ident);
        xbase::Date baja;
        // The transponder and ear tag are looked up for the animals printed only.
        std::function<void()> identifica;
        QString bolo, crotal;
        const auto h = leidos.Busca(animal);
        switch (h.registro) {
        case Registro::Bajas:
            baja = leidos.date(h, FBaja);
            if (server) {
                // Server editions take the transponder from the server table. The ear tag is "ES"
                // followed by the transponder from its fifth character, so "abcd123" gives
                // "ES123"; with no transponder, both stay empty.
                identifica = [&] {
                    bolo = SEEKBOLOSERVER(registros, animal);
                    crotal = bolo.isEmpty() ? QString() : QStringLiteral("ES") + bolo.mid(4);
                };
            } else {
                // The Bolo field is copied when the lambda is made, so the call sees this animal's
                // value even though it runs later inside the loop.
                identifica = [&, bajas = leidos.text(h, Bolo)] {
                    if (registros.oDbfEquivale) bolo = bolos.sayBolo(*registros.oDbfEquivale, animal, bajas);
                    crotal = SEEKSAYCROTAL(registros.oDbfSanas, animal);
                };
            }
            break;
        case Registro::Otras: {
            baja = leidos.date(h, FechaBaja);
            const QString b = leidos.text(h, Bolo);
            // Two spaces are put after the sixth character, so "1234567890" prints as "123456
            // 7890".
            if (!b.isEmpty()) bolo = b.left(6) + QStringLiteral("  ") + b.mid(6);
            crotal = leidos.text(h, CodSana);
            break;
        }
        // With no register record, baja stays empty until the animal's own leaving treatment is
        // found in the loop below.
        default: break;
        }
        for (uint32_t rec : grupo) {
            const xbase::Date d = t.date(rec, T::Fecha);
            if (!baja.empty()) {
                // The comparison is strict, so a treatment on the leaving day itself is not
                // listed.
                if (d > baja) {
                    // std::exchange empties identifica before calling it, so the lookup runs at
                    // most once per animal, on its first printed line.
                    if (identifica) std::exchange(identifica, nullptr)();
                    Linea({1, {animal, bolo, crotal, d, texto(t, rec, T::Tratamien), baja}, {}});
                }
            } else if (checks::tratamientoBaja(t.str(rec, T::Tratamien))) {
                // Only treatments that come after this one in the group are compared with the date
                // it sets. Such animals print with empty transponder and ear tag.
                baja = d;
            }
        }
    });
    FinProgreso();
    aPie << QStringLiteral("Número total de tratamientos después de baja: ") + QString::number(nLineas);
    return ok;
}

void MNULSTTRATTESTDEBAJA(QWidget* p) { checks::MUESTRATEST<TFrmLstTratTestDeBaja>("TFrmLstTratTestDeBaja", p); }
