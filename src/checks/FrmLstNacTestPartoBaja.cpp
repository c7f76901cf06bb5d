/*
 * Lists lambings dated after the mother left the flock: her leaving date comes from the Bajas or
 * Otras register, or else from her first treatment that means a leaving. It can also list mothers
 * that are found in no register. Test groups the lambing records by mother, looks her up once, and
 * checks each lambing against these dates. aDat keeps the mother and date pairs already printed,
 * so each pair gives one line per run.
 */
#include "checks/FrmLstNacTestPartoBaja.h"

#include "checks/Partos.h"
#include "checks/RegistrosLeidos.h"
#include "checks/Tratamie.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QComboBox>

using checks::texto;
using checks::CamposParto;

TFrmLstNacTestPartoBaja::TFrmLstNacTestPartoBaja(QWidget* parent) : TFrmTest(parent)
{
    CreaTest(QStringLiteral("Test de partos posteriores a la baja"),
             QStringLiteral("Este proceso comprueba que la fecha de parto no sea posterior a la fecha de parto de la "
                            "madre.\n"));
    AbrePartos();
    AbreRegistros(true, true, true, true);
    AbreTrat();
    // Index 0, "Si", means mothers not found are ignored.
    oIgnorar = AddCombo(QStringLiteral("Ignorar ovejas inexistentes:"), {QStringLiteral("Si"), QStringLiteral("No")},
                        QStringLiteral("SN"), 60);
    oIgnorar->setObjectName(QStringLiteral("oIgnorar"));
    FinForm();
    aAnchos = {28, 18, 18, 22};
    aTitulos = {QStringLiteral("Madre"), QStringLiteral("F. Parto"), QStringLiteral("F. Baja")};
    lRayaFinal = true;
}

bool TFrmLstNacTestPartoBaja::YaEsta(const QString& madre, xbase::Date fecha)
{
    // The key joins the mother code and the date string from dtos.
    const QString key = madre + QString::fromStdString(fecha.dtos());
    if (aDat.contains(key)) return true;
    aDat.insert(key);
    return false;
}

bool TFrmLstNacTestPartoBaja::Test()
{
    // Clearing the set lets a second run list the same pairs again.
    aDat.clear();
    const bool ignorar = oIgnorar->currentIndex() == 0;
    xbase::WorkArea& a = oDbfPartos->workArea();
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    const CamposParto f(a);
    enum { Madre, Parto };
    const TablaLeida p(a, {f.Madre, f.FechaParto});
    // Each animal's first treatment that means a leaving (the treatments of an animal come in
    // date order).
    const checks::PrimerasBajas tratamientos{checks::TratamientosLeidos(*oDbfTrat)};
    enum { FBaja, FechaBaja };
    checks::RegistrosLeidos registros(*oRegistros, {"FBaja", "FechaBaja"});
    Progreso(cTitulo);
    // A mother's lambings come together: her registers are read once.
    const bool ok = RecorreGruposLeidos(p, p.orden(a), Madre, [&](std::span<const uint32_t> grupo) {
        // The raw field text is used for the treatment lookup; the trimmed text is used for the
        // registers and the report.
        const std::string_view oem = p.str(grupo[0], Madre);
        const QString madre = SETTEXTO(oem).trimmed();
        const auto h = registros.Busca(madre);
        const Registro r = h.registro;
        xbase::Date baja;
        // Bajas keeps the leaving date in FBaja and Otras in FechaBaja; for other registers the
        // date stays empty, so only treatments count.
        if (r == Registro::Bajas) baja = registros.date(h, FBaja);
        else if (r == Registro::Otras) baja = registros.date(h, FechaBaja);
        xbase::Date tratamiento;
        // Treatments are consulted only for mothers found in some register.
        if (r != Registro::Ninguno) tratamiento = tratamientos.de(oem);
        for (uint32_t rec : grupo) {
            const xbase::Date parto = p.date(rec, Parto);
            // The checks go in order: missing mother, then leaving date, then treatment. A lambing
            // after the leaving date is never checked again against the treatments.
            if (r == Registro::Ninguno) {
                if (!ignorar && !YaEsta(madre, parto))
                    Linea({1, {ColMadre(madre), parto, QString(), QStringLiteral("Inexistente")}, {}});
            } else if (!baja.empty() && baja < parto) {
                if (!YaEsta(madre, parto)) Linea({1, {ColMadre(madre), parto, baja}, {}});
            } else if (!tratamiento.empty() && tratamiento < parto && !YaEsta(madre, parto)) {
                Linea({1, {ColMadre(madre), parto, tratamiento, QStringLiteral("Tratamientos")}, {}});
            }
        }
    });
    FinProgreso();
    return ok;
}

void MNULSTNACTESTPARTOBAJA(QWidget* parent) { checks::MUESTRATEST<TFrmLstNacTestPartoBaja>("TFrmLstNacTestPartoBaja", parent); }
