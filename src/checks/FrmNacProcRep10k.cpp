/*
 * Replaces the meat date of replacement lambs when it is missing, or 35 or more days after birth,
 * using the average days to leaving of sold lambs by litter size. Medias first walks the whole
 * lambing table, averaging those days into aMedias for single, double and triple-or-larger
 * litters, and clears the meat date of fattening sales. AceptarClick shows the averages for
 * confirmation. Depura then walks the table again and writes birth plus the average, capped at the
 * leaving date. nDepuradas counts the writes for the final message.
 */
#include "checks/FrmNacProcRep10k.h"

#include "checks/Correccion.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/RedFile.h"
#include "kit/DbfDataSet.h"
#include "shell/MakeFiles.h"
#include "shell/Modos.h"
#include "xbase/error.h"

#include <QLabel>

#include <cmath>

using checks::Campo;

namespace {

namespace FILE_LOCAL {
const QString kCaption = QStringLiteral("Depurar fecha carne en reposición");
} // namespace FILE_LOCAL

QString Motivo(const kit::TDbfDataSet& p) { return Campo(p, "Motivos").toUpper(); }

// Litter class for sizes of at least 1: 1 gives 0, 2 gives 1, and 3 or more gives 2.
int Clase(double nCrias) { return std::min(int(nCrias), 3) - 1; }

} // namespace

TFrmNacProcRep10k::TFrmNacProcRep10k(QWidget* parent) : TFrmNacProc(parent, FILE_LOCAL::kCaption)
{
    setObjectName(QStringLiteral("TFrmNacProcRep10k"));
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"), false);
    // The lambing table is opened here and walked in Madre order.
    oDbfPartos->setOrder(QStringLiteral("Madre"));
    checks::TextoExplicacion(
        AddTexto(QString(), 3),
        QStringLiteral("Este proceso comprueba que la fecha de carne en los corderos con motivo de baja por Reposición "
                       "no superen los 35 días, en cuyo caso se sustituye por una constante por ganadería."),
        400);
    EndLayout();
}

bool TFrmNacProcRep10k::Medias(kit::Progress& scr)
{
    kit::TDbfDataSet& p = *oDbfPartos;
    std::array<int, 3> cuenta{}, dias{};
    for (p.seek(QStringLiteral("!"), true); !p.eof(); p.skip()) {
        scr.Avanza();
        if (scr.lCancelar()) return false;
        const QString motivo = Motivo(p);
        const xbase::Date baja = p.getDate(QStringLiteral("FechaBaja"));
        const double nCrias = p.getNumber(QStringLiteral("NCrias"));
        // Only sales that are not fattening sales, with a leaving date and a litter size, count
        // toward the averages.
        if (!baja.empty() && motivo.startsWith(u"VENDID") && !motivo.startsWith(u"VENDIDO CEBO") && nCrias > 0) {
            const int clase = Clase(nCrias);
            ++cuenta[size_t(clase)];
            dias[size_t(clase)] += baja - p.getDate(QStringLiteral("FechaParto"));
        }
        // Fattening lambs have no meat date.
        if (motivo.startsWith(u"VENDIDO CEBO") && !p.getDate(QStringLiteral("FechaCarne")).empty()) {
            // If the record cannot be put in edit, the walk stops and returns false.
            if (!redRecord([&] { return p.edit(); })) return false;
            p.putDate(QStringLiteral("FechaCarne"), {});
            p.update();
        }
    }
    for (size_t i = 0; i < 3; ++i)
        aMedias[i] = cuenta[i] > 0 ? int(std::lround(double(dias[i]) / cuenta[i])) : -1;
    return true;
}

bool TFrmNacProcRep10k::Depura(kit::Progress& scr)
{
    kit::TDbfDataSet& p = *oDbfPartos;
    for (p.seek(QStringLiteral("!"), true); !p.eof(); p.skip()) {
        scr.Avanza();
        if (scr.lCancelar()) return false;
        const xbase::Date baja = p.getDate(QStringLiteral("FechaBaja"));
        // Only replacement lambs with a leaving date are looked at.
        if (baja.empty() || !Motivo(p).startsWith(u"REPOSI")) continue;
        const xbase::Date parto = p.getDate(QStringLiteral("FechaParto"));
        const xbase::Date carne = p.getDate(QStringLiteral("FechaCarne"));
        // A meat date at most 34 days after birth is kept; one of 35 days or more, or none at all,
        // is replaced.
        if (!carne.empty() && carne - parto <= 34) continue;
        const double nCrias = p.getNumber(QStringLiteral("NCrias"));
        if (nCrias < 1) {
            ERROR(QStringLiteral("Cordero: ") + Campo(p, "NumProv") + QStringLiteral(", madre: ") + Campo(p, "Madre") +
                  QStringLiteral(", no indica número de crías"));
            continue;
        }
        // A litter size the flock sold none of gives no date to put.
        const int media = aMedias[size_t(Clase(nCrias))];
        if (media < 0) continue;
        // The new date never goes past leaving. With an average of 43 but leaving at day 30, the
        // lamb gets its leaving date.
        const xbase::Date nueva = std::min(parto.addDays(media), baja);
        // An unchanged date is neither written nor counted.
        if (nueva == carne) continue;
        if (!redRecord([&] { return p.edit(); })) return false;
        p.putDate(QStringLiteral("FechaCarne"), nueva);
        p.update();
        ++nDepuradas;
    }
    return true;
}

void TFrmNacProcRep10k::AceptarClick()
{
    if (shell::ESSERVER()) {
        ERROR(QStringLiteral("Esta opción no está disponible para las versiones Server"));
        return;
    }
    // The count is reset so that each run reports only its own writes.
    nDepuradas = 0;
    bool ok = false;
    try {
        ProgressRef scr = PROCESANDO(this, FILE_LOCAL::kCaption, QStringLiteral("Calculando medias"));
        ok = Medias(*scr);
        scr->Close();
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
    // A failed or cancelled averaging pass closes the form before anything is shown.
    if (!ok) {
        close();
        return;
    }
    // Classes with no sales show as 0.
    const auto media = [this](size_t i) { return QString::number(std::max(aMedias[i], 0)); };
    if (!MSGACEPTARCANCELAR(QStringList{QStringLiteral("Las medias de días de baja por venta son:"),
                                        QStringLiteral("Nacimientos simples: ") + media(0),
                                        QStringLiteral("Nacimientos dobles:  ") + media(1),
                                        QStringLiteral("Nacimientos triples: ") + media(2)}
                                .join(QLatin1Char('\n')),
                            FILE_LOCAL::kCaption)) {
        close();
        return;
    }
    try {
        ProgressRef scr = PROCESANDO(this, FILE_LOCAL::kCaption, QStringLiteral("Depurando datos"));
        Depura(*scr);
        scr->Close();
    } catch (const xbase::Error& e) {
        common::sayTableError(e);
    }
    // What was written stays written, a cancelled run included.
    if (nDepuradas > 0)
        MSGAVISO(QStringLiteral("Depuradas ") + QString::number(nDepuradas) + QStringLiteral(" fechas de carne en reposición"));
    else ERROR(QStringLiteral("No se ha depurado ningun dato"));
    close();
}

void MNUNACPROCREP10K(QWidget* owner)
{
    if (!shell::makeMissingTables({"PARTO"})) return;
    // The form runs modally and is deleted when the call returns.
    std::unique_ptr<TFrmNacProcRep10k> form(checks::NUEVOFORM<TFrmNacProcRep10k>(owner));
    if (form) kit::execModal(*form);
}
