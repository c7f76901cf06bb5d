// The refused-write walk's scripts for the lambings' batch corrections. What they mend is laid in
// the folder by the walk's fixture (its lambings to mend); those that mend it with their defaults
// pressed (the meat dates of the replacement lambs, the reasons of leaving) need no script here,
// nor the check of a reader's lambing file for repeated numbers and a ewe's offspring, which are
// lists and write nothing.

#include "walk_escrituras_rechazadas.h"
#include "walk_escrituras_pasos.h"

#include "kit/ArrayBrowse.h"
#include "shell/ErrorForm.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace refused_walk {

namespace corrections {

// The last row of a list picked, then a button of its screen pressed.
Step lastRow(const char* button)
{
    return {{}, [](QWidget& w) {
                auto& rows = partOf<kit::TArrayBrowse>(w, "list", QStringLiteral("oBrowse"));
                rows.setCurrentRow(rows.rowCount() - 1);
            },
            QLatin1String(button)};
}

// Every row of a marking list marked, then its correction pressed.
Step markAll()
{
    return {{}, [](QWidget& w) { press(w, "oMarcarTodo"); }, QStringLiteral("oAccion")};
}

// The folder's two seasons, as a dialog's period.
std::map<QString, QString> twoSeasons()
{
    return {{QStringLiteral("oDesde"), QStringLiteral("01/01/2025")}, {QStringLiteral("oHasta"), QStringLiteral("16/12/2026")}};
}

// The association's dialogs stay open for another flock once done: processed over `period`
// (none for a dialog that asks for no dates), then left.
Step processed(std::map<QString, QString> period)
{
    return {std::move(period), [](QWidget& w) { press(w, "oAceptar"); }, QStringLiteral("oCancelar")};
}

Script on(Script::Folder folder, Script s)
{
    s.folder = folder;
    return s;
}

} // namespace corrections

using namespace corrections;

Scripts correctionScripts()
{
    Scripts s;
    // The last season's lambings, their lambs matched with the animals the register holds.
    // A modal dialog: its dates are typed once it is up (it readies them when shown), and it is
    // pressed by the walk.
    s[QStringLiteral("MNUNACPROCREPOSICION")] = on(Script::Folder::Farm, {{{QStringLiteral("TFrmNacProcReposicion"), {{}, [](QWidget& w) {
                                                        w.show();
                                                        QCoreApplication::processEvents();
                                                        fill(w, "oDesde", QStringLiteral("01/01/2026"));
                                                        fill(w, "oHasta", QStringLiteral("16/12/2026"));
                                                    },
                                                    {}}}},
                                                 {}});
    // A lamb entered twice: the second one deleted.
    s[QStringLiteral("MNUNACPROCDUPLICADOS")] = on(Script::Folder::Farm, {{{QStringLiteral("TFrmNacProcDuplEdit"), lastRow("oBorrar")}}, yes});
    // The association's: a lamb entered again with a mistyped location, its number another lamb's
    // (looked for in every season: the dialog asks for the flock only).
    s[QStringLiteral("MNUNACPROCNUMDEFDUPLICADO")] =
        on(Script::Folder::Association, {{{QStringLiteral("TFrmNacProcNumDefDuplicado"), processed({})}, {QStringLiteral("TFrmNacProcNumDefDuplShow"), lastRow("oBorrar")}}, {}});
    s[QStringLiteral("MNUNACPROCPADRESMN")] =
        on(Script::Folder::Association, {{{QStringLiteral("TFrmNacProcPadresMN"), processed(twoSeasons())}, {QStringLiteral("TFrmNacProcPadresMNMostrar"), markAll()}}, yes});
    s[QStringLiteral("MNUNACPROCCODMADRES")] =
        on(Script::Folder::Association, {{{QStringLiteral("TFrmNacProcCodMadres"), processed(twoSeasons())}, {QStringLiteral("TFrmNacProcCodMadresMostrar"), markAll()}}, yes});
    return s;
}

} // namespace refused_walk
