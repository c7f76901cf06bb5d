#pragma once
// Operating modes: the same program is the farmer's program, the association's multi-flock
// server (dairy or meat) or its insemination centre (dairy or meat). The mode lives in the
// settings (Zolta and Insemina of section Insemina) and, once read, in the slots cTipoServer
// ("" farmer, "L" dairy server, "C" meat server, "I" insemination centre) and cTipoInsemina
// ("L" or "C" in an insemination centre, one blank otherwise).

#include <QString>

namespace shell {

struct OperatingMode {
    QString cTipoServer;
    QString cTipoInsemina;
    QString label;      // title the main window shows, empty for the farmer
    char forcedFlock;   // 'L' dairy, 'C' meat, 0 when the farm identity decides
};

// The mode given by the two settings.
OperatingMode operatingMode(const QString& zolta, const QString& insemina);

// Reads the mode from the settings file and puts it in the slots.
OperatingMode applyOperatingMode();

// The message for a farm whose production type contradicts the mode, empty when they agree.
QString flockTypeConflict(const OperatingMode& mode, bool lCarne);

bool USOZOLTA();        // any association mode
bool ESSERVER();        // dairy or meat server
// Whether the reports show their print and spreadsheet buttons: a server, or the setting
// ShowPrnExcel.
bool BOTONESPRNEXCEL();
bool SERVERLECHE();
bool SERVERCARNE();
bool ESINSEMINA();      // dairy or meat insemination centre
bool ESINSEMINALECHE();
bool ESINSEMINACARNE();

} // namespace shell
