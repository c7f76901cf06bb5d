/*
 * Lists the female-only treatments (sponge, scan, pregnant, dry, to milking, heat synchronisation)
 * that were recorded on a male. Each animal's treatments are read once in groups, and the sex of
 * every animal is read once from the registers. A group is looked at only when EsMacho says the
 * animal is male. A treatment is listed when the first four letters of its text, in upper case,
 * are one of the listed prefixes.
 */
#include "checks/FrmLstTratTestMachos.h"

#include "checks/RegistrosLeidos.h"
#include "checks/Tratamie.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

using checks::texto;

TFrmLstTratTestMachos::TFrmLstTratTestMachos(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de tratamientos de hembras a machos"),
             QStringLiteral("Este proceso realiza listado de los tratamientos de Esponja, Ecografía, Preñada, Seca, A "
                            "ordeño o Sincronización de celo realizados a un macho\n"));
    AbreTrat();
    AbreRegistros(true, true, true, true);
    FinForm();
    aAnchos = {26, 18, 30};
    aTitulos = {QStringLiteral("Macho"), QStringLiteral("Fecha Tr."), QStringLiteral("Tratamiento")};
    lRayaFinal = true;
    lErrorSinDatos = true;
    cSinDatos = QStringLiteral("No se han encontrado tratamientos de hembras a machos");
    lCierra = true;
}

bool TFrmLstTratTestMachos::Test()
{
    // Static, so the list of prefixes is split only once per program run. Each prefix is four
    // characters long, to match left(4) below.
    static const QStringList hembras = QStringLiteral("ESPO|VACI|PREÑ|SECA|A OR|SINC").split(QLatin1Char('|'));
    const checks::TratamientosLeidos trat(*oDbfTrat);
    const TablaLeida& t = trat.t;
    using T = checks::TratamientosLeidos;
    // EsMacho of the registers, read once.
    checks::RegistrosLeidos leidos(*oRegistros, {"Sexo"});
    Progreso(QStringLiteral("Procesando"), cTitulo);
    const bool ok = RecorreGruposLeidos(t, trat.orden, T::Ident, [&](std::span<const uint32_t> grupo) {
        const QString animal = texto(t, grupo[0], T::Ident);
        // Females, and animals that EsMacho does not report as male, are skipped as a whole.
        if (!leidos.EsMacho(animal, 0)) return;
        for (uint32_t rec : grupo) {
            const QString tr = texto(t, rec, T::Tratamien);
            if (hembras.contains(ESPUPPER(tr).left(4))) Linea({1, {animal, t.date(rec, T::Fecha), tr}, {}});
        }
    });
    FinProgreso();
    aPie << QStringLiteral("Total de tratamientos de hembras a machos: ") + QString::number(nLineas);
    return ok;
}

void MNULSTTRATTESTMACHOS(QWidget* p) { checks::MUESTRATEST<TFrmLstTratTestMachos>("TFrmLstTratTestMachos", p); }
