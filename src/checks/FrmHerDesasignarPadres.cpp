/*
 * Re-codes animals that entered flock PT from another flock. The constructor opens the transponder
 * and tracing tables from the folder configured under "Insemina". AceptarClick locks the
 * treatment, covering and lambing areas and runs one pass over each, in that order. It stops at
 * the first pass that is cancelled, stopped or fails. Each pass finds codes starting with "PT" and
 * asks SeekOveja whether to re-code them. RECODIFICA then moves the records dated before
 * GetFecha's date to LocateOveja's code. GetFecha caches its dates in aFechas for the form's life,
 * across all three passes.
 */
#include "checks/FrmHerDesasignarPadres.h"

#include "checks/Correccion.h"
#include "checks/Recodifica.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "shell/ServerSets.h"
#include "xbase/error.h"
#include "xbase/workarea.h"
#include "kit/ShownPath.h"
#include <QFileInfo>

#include <QLabel>

#include <algorithm>
#include <vector>

namespace {

const QString kCaption = QStringLiteral("Desasignar padres vendidos");

} // namespace

TFrmHerDesasignarPadres::TFrmHerDesasignarPadres(QWidget* parent) : TFrmNacProc(parent, kCaption)
{
    setObjectName(QStringLiteral("TFrmHerDesasignarPadres"));
    const QString carpeta = LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina"));
    oDbfBolos = shell::NEWDATASETSERVER(this, carpeta, QStringLiteral("Bolos.dat"), QStringLiteral("Bolos.ind"));
    oDbfBolos->setObjectName(QStringLiteral("oDbfBolos"));
    oDbfCmTrazas = shell::NEWDATASETSERVER(this, carpeta, QStringLiteral("CmTrazas.dat"), QStringLiteral("CmTrazas.ind"));
    oDbfCmTrazas->setObjectName(QStringLiteral("oDbfCmTrazas"));
    checks::TextoExplicacion(
        AddTexto(QString(), 5),
        QStringLiteral("Revierte el proceso:\r\n\r\nEste proceso comprueba que cada oveja figure en los datos de la "
                       "ganadería, y si no es así, comprueba si se ha vendido a otra ganadería, para cambiar su código "
                       "en los ficheros de Cubriciones, Nacimientos y Tratamientos"),
        420);
    EndLayout();
}

bool TFrmHerDesasignarPadres::SeekOveja(const QString& codigo)
{
    // This is false only for "PT" followed by another flock: "PTAB000123" is re-coded, while
    // "PTPT000001" and "ABAB000123" keep their codes.
    return !(codigo.startsWith(u"PT") && codigo.mid(2, 2) != u"PT");
}

QString TFrmHerDesasignarPadres::LocateOveja(const QString& codigo) { return codigo.mid(2, 2) + codigo.mid(2); }

xbase::Date TFrmHerDesasignarPadres::GetFecha(const QString& codigo)
{
    if (auto it = aFechas.find(codigo); it != aFechas.end()) return it->second;
    xbase::Date fecha;
    // The animal's transponders, those retired first, then by number, highest first.
    xbase::WorkArea& bolos = oDbfBolos->workArea();
    bolos.setOrder("Identific");
    // Identification keys are ten characters wide, so the code is padded to match.
    const std::string clave = padTo(codigo, 10).toStdString();
    std::vector<std::string> lista;
    for (bolos.seek(clave); !bolos.eof() && bolos.getString("Identific") == clave; bolos.skip()) {
        std::string fila = bolos.getString("Bolo");
        // Under descending order the prefix puts retired transponders ahead of active ones, since
        // 'B' sorts above a space.
        fila.insert(fila.begin(), bolos.getDate("FechaBaja").empty() ? ' ' : 'B');
        lista.push_back(std::move(fila));
    }
    std::sort(lista.begin(), lista.end(), std::greater<>());
    if (!lista.empty()) {
        // Dropping the prefix gives back the transponder number.
        const std::string bolo = lista.front().substr(1);
        xbase::WorkArea& trazas = oDbfCmTrazas->workArea();
        trazas.setOrder("Bolo");
        for (trazas.seek(bolo); !trazas.eof() && trazas.getString("Bolo") == bolo; trazas.skip()) {
            const xbase::Date entrada = trazas.getDate("Entrada");
            // Each entry at a centre starting "PT " overwrites the previous one, so the last such
            // entry in index order wins.
            if (trazas.getString("Centro").rfind("PT ", 0) == 0 && !entrada.empty()) fecha = entrada;
        }
    }
    // Without traceability every record of the animal goes back to its birth flock.
    if (fecha.empty()) fecha = kit::today();
    // The today fallback is cached as well, so every later lookup for this code returns the same
    // date.
    aFechas[codigo] = fecha;
    return fecha;
}

void TFrmHerDesasignarPadres::AceptarClick()
{
    // The counters start from zero on each run.
    nTrat = nCub = nPartos = 0;
    checks::TAreasBloqueadas areas({QStringLiteral("Trat"), QStringLiteral("Cub"), QStringLiteral("Parto")});
    // If the areas cannot be locked, nothing is done.
    if (!areas.ok()) return;
    // Shown modally: hiding would end the dialog. It waits under the progress window.
    ProgressRef scr = PROCESANDO(this, kCaption, QStringLiteral("Comprobando tratamientos"));
    // Every check advances the progress bar and reports whether the user asked to cancel.
    const auto cancelado = [&] {
        scr->Avanza();
        return scr->lCancelar();
    };
    // Every animal coded "PT" + another flock in the tag, its records before its entry re-coded;
    // false when the user cancelled.
    const auto paso = [&](xbase::WorkArea& a, const char* tag, const char* campo, const char* fecha, int& cuenta) {
        a.setOrder(tag);
        const int f = a.fieldIndexOrThrow(campo);
        // The loop stops at the first key that does not start with "PT", so only that block of the
        // index is visited.
        a.seek("PT", true);
        while (!a.eof()) {
            const std::string viejo = a.getString(f);
            if (viejo.rfind("PT", 0) != 0) break;
            if (cancelado()) return false;
            const QString codigo = SETTEXTO(viejo).trimmed();
            if (!SeekOveja(codigo)) {
                const checks::TRecodificacion r = checks::RECODIFICA(a, tag, campo, viejo, LocateOveja(codigo).toStdString(),
                                                                     cancelado, fecha, GetFecha(codigo));
                cuenta += r.nCambios;
                // A cancel or a stop ends this pass, and the passes after it are not run.
                if (r.lCancelado || r.lDetenido) return false;
            }
            // Past the animal's records that keep the code.
            for (a.seek(viejo, true); !a.eof() && a.getString(f) == viejo; a.skip()) {
            }
        }
        return true;
    };
    bool completo = false;
    QString error;
    try {
        completo = paso(areas.area(QStringLiteral("Trat")), "Identific", "Ident", "Fecha", nTrat);
        if (completo) {
            scr->Msg(QStringLiteral("Comprobando cubriciones"));
            completo = paso(areas.area(QStringLiteral("Cub")), "Madre", "Madre", "Fecha", nCub);
        }
        if (completo) {
            scr->Msg(QStringLiteral("Comprobando nacimientos"));
            completo = paso(areas.area(QStringLiteral("Parto")), "Madre", "Madre", "FechaParto", nPartos);
        }
    } catch (const xbase::Error& e) {
        completo = false;
        // A table error marks the run incomplete. Its message is shown only after the progress
        // window closes.
        error = common::tableErrorText(e);
    }
    scr->Close();
    if (!error.isEmpty()) ERROR(error);
    // Failing to release the areas also leaves the dialog open.
    if (!areas.cierra()) completo = false;
    // The dialog closes as accepted only when all three passes finished.
    if (completo) done(kit::IdOk);
}

void MNUHERDESASIGNARPADRES(QWidget* owner)
{
    // The association's transponder and tracing tables, named as they are on this system.
    if (!associationRegistersPresent({shell::serverFile(QStringLiteral("Bolos.dat")),
                                      shell::serverFile(QStringLiteral("CmTrazas.dat"))}))
        return;
    // When NUEVOFORM gives no form, nothing is shown.
    std::unique_ptr<TFrmHerDesasignarPadres> form(checks::NUEVOFORM<TFrmHerDesasignarPadres>(owner));
    if (form) kit::execModal(*form);
}
