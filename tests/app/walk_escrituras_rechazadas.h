#pragma once
// What the user of a launcher types, picks and answers in the refused-write walk, where the
// launcher's defaults pressed would write nothing. A script is kept by launcher; the walk runs
// it with room once, then once for each write refused.

#include "kit/MessageService.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

namespace refused_walk {

// What its user does on one dialog or screen, met by its class name: fields filled in (an edit's
// text, a list's choice) by object name, then `act` (anything else: keys typed, a row picked, a
// box ticked), then a button pressed by object name. A screen may come up more than once (a
// record screen saved then shown for the next entry): each time is done again.
struct Step {
    std::map<QString, QString> fills;
    std::function<void(QWidget&)> act;
    QString press;
};

struct Script {
    std::map<QString, Step> steps;
    // The answer to a box where its default would write nothing (a question whose default is
    // No): a button's result (kit::BoxSpec::resultOf), or 0 for the walk's own answer.
    std::function<int(const kit::BoxSpec&)> answer;
    // What its user has laid in the folder before the launcher runs (a file to read, the
    // association's code tables); done in the run's folder only, before its writes are counted.
    std::function<void()> prepare = {};
    // The folders it is walked on: every one, or only a farm's or the association's (a launcher
    // of one mode, or data that only one kind of folder is given).
    enum class Folder { Any, Farm, Association } folder = Folder::Any;
};

using Scripts = std::map<QString, Script>;

// The launchers of each kind of work, with their scripts. They are made when a run starts, on
// the folder as it is then, so a script may look up the folder's animals and dates.
Scripts entryScripts();      // walk_escrituras_entradas.cpp: the lambing entries and culls
Scripts treatmentScripts();  // walk_escrituras_tratamientos.cpp: the group treatments
Scripts coveringScripts();   // walk_escrituras_cubricion.cpp: covering entries and tools, the change of a code
Scripts registerScripts();   // walk_escrituras_registro.cpp: milk controls and a ewe's notes
Scripts correctionScripts(); // walk_escrituras_correcciones.cpp: the lambings' batch corrections
Scripts bookScripts();       // walk_escrituras_libros.cpp: the farm's books, the unregistered ewes, comments

// Every group, as the walk goes through them.
inline const std::vector<Scripts (*)()>& scriptGroups()
{
    static const std::vector<Scripts (*)()> groups{entryScripts,    treatmentScripts,  coveringScripts,
                                                   registerScripts, correctionScripts, bookScripts};
    return groups;
}

} // namespace refused_walk
