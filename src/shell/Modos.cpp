/*
 * Turns the two Insemina settings into an operating mode, stores its server and insemination slots
 * in the application data, and answers the mode questions by reading those slots back.
 * applyOperatingMode has to run before any predicate below; they look only at the stored slots,
 * trimmed, never at the settings.
 */
#include "shell/Modos.h"

#include "kit/AppData.h"
#include "shell/Config.h"

namespace shell {

// The first test that matches wins: Zolta "1" with Insemina "IC7" gives the meat server ("C",
// blank, forced 'C'), while Insemina "CX" gives the meat insemination centre ("I", "C").
OperatingMode operatingMode(const QString& zolta, const QString& insemina)
{
    // Any Zolta not starting with 1, empty included, is the farmer: no label and forcedFlock 0, so
    // the farm identity decides the flock type.
    if (!zolta.startsWith(u'1'))
        return {QString(), QStringLiteral(" "), QString(), 0};
    if (insemina.startsWith(u"I0"))
        return {QStringLiteral("L"), QStringLiteral(" "), QStringLiteral("Velmor server"), 'L'};
    if (insemina.startsWith(u"IC"))
        return {QStringLiteral("C"), QStringLiteral(" "), QStringLiteral("Velmor carne"), 'C'};
    if (insemina.startsWith(u'C'))
        return {QStringLiteral("I"), QStringLiteral("C"), QStringLiteral("Velmor insemina carne"), 'C'};
    // Every other Insemina value, empty included, falls to the dairy insemination centre.
    return {QStringLiteral("I"), QStringLiteral("L"), QStringLiteral("Velmor insemina leche"), 'L'};
}

OperatingMode applyOperatingMode()
{
    const QString section = QStringLiteral("Insemina");
    OperatingMode mode = operatingMode(LOADCNFPRG(QStringLiteral("Zolta"), section),
                                       LOADCNFPRG(QStringLiteral("Insemina"), section));
    kit::AppData().set(QStringLiteral("cTipoServer"), mode.cTipoServer);
    kit::AppData().set(QStringLiteral("cTipoInsemina"), mode.cTipoInsemina);
    return mode;
}

QString flockTypeConflict(const OperatingMode& mode, bool lCarne)
{
    // A mode with forcedFlock 0 never conflicts, whatever lCarne says.
    if (mode.forcedFlock == 'L' && lCarne)
        return QStringLiteral("La ganadería cargada es de producción de carne");
    if (mode.forcedFlock == 'C' && !lCarne)
        return QStringLiteral("La ganadería cargada es de producción de leche");
    return {};
}

namespace {
// The slots start as one blank; a blank slot is no mode at all.
QString tipoServer() { return kit::AppData().cTipoServer().trimmed(); }
QString tipoInsemina() { return kit::AppData().cTipoInsemina().trimmed(); }
} // namespace

// True for "L", "C" and "I" alike, since only the farmer leaves the server slot blank.
bool USOZOLTA() { return !tipoServer().isEmpty(); }
bool ESSERVER() { return SERVERLECHE() || SERVERCARNE(); }
bool BOTONESPRNEXCEL() { return ESSERVER() || LOADCNFPRG(QStringLiteral("ShowPrnExcel")) == u"1"; }
bool SERVERLECHE() { return tipoServer() == u"L"; }
bool SERVERCARNE() { return tipoServer() == u"C"; }
bool ESINSEMINA() { return ESINSEMINALECHE() || ESINSEMINACARNE(); }
bool ESINSEMINALECHE() { return tipoInsemina() == u"L"; }
bool ESINSEMINACARNE() { return tipoInsemina() == u"C"; }

} // namespace shell
