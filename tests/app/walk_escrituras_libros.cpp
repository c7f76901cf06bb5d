// The refused-write walk's scripts for the farm's books, the unregistered ewes and the lambing comments.

#include "walk_escrituras_rechazadas.h"
#include "walk_escrituras_pasos.h"

#include "common/Helpers.h"
#include "kit/DateText.h"
#include "register/FrmGenOtrasEdit.h"
#include "shell/ErrorForm.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <set>

namespace refused_walk {

namespace {

// A new entry of a book, typed on its entry dialog: its menu's Alta on the book's screen, then
// the fields (the date today) and Aceptar, which the walk presses.
Script newEntry(const char* book, const char* entry, std::map<QString, QString> fields)
{
    fields[QStringLiteral("oFecha")] = kit::dateToText(xbase::Date::today());
    Script s;
    s.steps[QLatin1String(book)] = {{}, [](QWidget& w) { command(w, "oMnuAlta"); }, {}};
    s.steps[QLatin1String(entry)] = {std::move(fields), {}, {}};
    return s;
}

// A code no register of the folder holds: the next of the unregistered ewes' last.
QString freeCode()
{
    std::set<QString> held;
    QString last;
    for (const auto& [key, name] : {std::pair{"OTRAS", "IDENTIFIC"}, {"GENEALO", "IDENTIFIC"}, {"AUXILIAR", "CODIGO"}, {"BAJAS", "IDENTIFIC"}}) {
        auto area = xbase::WorkArea::open(FILEDAT(key).cFileDat, {true, true, ""});
        for (area->goTop(); !area->eof(); area->skip()) {
            held.insert(trimmed(*area, name));
            if (QLatin1String(key) == QLatin1String("OTRAS")) last = trimmed(*area, name);
        }
    }
    QString code = last;
    while (!code.isEmpty() && held.count(code)) code = SIGUESERIE(code);
    return code;
}

// A lamb with no comment yet: its provisional number and lambing day.
std::pair<QString, xbase::Date> lambWithoutComment()
{
    auto area = xbase::WorkArea::open(FILEDAT("PARTO").cFileDat, {true, true, ""});
    std::pair<QString, xbase::Date> lamb;
    for (area->goTop(); !area->eof(); area->skip())
        if (!trimmed(*area, "NUMPROV").isEmpty() && trimmed(*area, "COMENTARIO").isEmpty() && !area->getDate("FECHAPARTO").empty())
            lamb = {trimmed(*area, "NUMPROV"), area->getDate("FECHAPARTO")};
    return lamb;
}

} // namespace

Scripts bookScripts()
{
    Scripts s;
    s[QStringLiteral("MNULIBROALIMENTOS2013")] =
        newEntry("TFrmLibroAlimentos2013", "TFrmLibroAlimentosEdit2013",
                 {{QStringLiteral("oNaturaleza"), QStringLiteral("HENO")}, {QStringLiteral("oCantidad"), QStringLiteral("500")},
                  {QStringLiteral("oDocumento"), QStringLiteral("F-118")}});
    s[QStringLiteral("MNULIBROMEDICAMENTOS2013")] =
        newEntry("TFrmLibroMedicamentos2013", "TFrmLibroMedicamentosEdit2013",
                 {{QStringLiteral("oProducto"), QStringLiteral("OXITETRACICLINA")}, {QStringLiteral("oDocumento"), QStringLiteral("R-2207")}});
    s[QStringLiteral("MNULIBROPIENSOSMED2013")] =
        newEntry("TFrmLibroPiensosMed2013", "TFrmLibroPiensosMedEdit2013",
                 {{QStringLiteral("oProducto"), QStringLiteral("PIENSO AMOXI")}, {QStringLiteral("oDocumento"), QStringLiteral("R-2208")}});
    s[QStringLiteral("MNULIBROALTASYBAJAS2013")] =
        newEntry("TFrmLibroAltasyBajas2013", "TFrmLibroAltasyBajasEdit2013",
                 {{QStringLiteral("oMotivo"), QStringLiteral("Nacimiento")}, {QStringLiteral("oDocumento"), QStringLiteral("N-14")},
                  {QStringLiteral("oCantidad"), QStringLiteral("3")}});
    s[QStringLiteral("MNULIBROENTREGAS")] =
        newEntry("TFrmLibroEntregas", "TFrmLibroEntregasEdit",
                 {{QStringLiteral("oCantidad"), QStringLiteral("820")}, {QStringLiteral("oNaturaleza"), QStringLiteral("Litros")},
                  {QStringLiteral("oMatricula"), QStringLiteral("1234BCD")}, {QStringLiteral("oDocumento"), QStringLiteral("E-3301")}});
    s[QStringLiteral("MNULIBROALTASYBAJASLOTES")] =
        newEntry("TFrmLibroAltasyBajasLotes", "TFrmLibroAltasyBajasLotesEdit",
                 {{QStringLiteral("oMotivo"), QStringLiteral("Entrada")}, {QStringLiteral("oDocumento"), QStringLiteral("G-77")},
                  {QStringLiteral("oCantidad"), QStringLiteral("12")}});

    // A new unregistered ewe: her code, left so that it is checked, and her birth day.
    const QString code = freeCode();
    s[QStringLiteral("MNUGENOTRAS")].steps = {
        {QStringLiteral("TFrmGenOtras"), {{}, [](QWidget& w) { command(w, "oMnuAlta"); }, {}}},
        {QStringLiteral("TFrmGenOtrasEdit"),
         {{{QStringLiteral("oCodigo"), code}, {QStringLiteral("oNacimiento"), DTOC2(xbase::Date::fromYmd(2025, 3, 2))}},
          [](QWidget& w) { static_cast<TFrmGenOtrasEdit&>(w).CodigoExit(); },
          {}}}};

    // The first reidentification transponder given another header.
    s[QStringLiteral("MNUGENOTRASREIDENTIFICAR")].steps = {
        {QStringLiteral("TFrmGenOtrasReidentificar"), {{}, [](QWidget& w) { command(w, "oMnuEditar"); }, {}}},
        {QStringLiteral("TFrmGenOtrasReidentificarEdit"), {{{QStringLiteral("oBolo2"), QStringLiteral("A000724")}}, {}, {}}}};

    // A comment on one lamb of the lambing of its day, then the screen left.
    const auto [number, day] = lambWithoutComment();
    s[QStringLiteral("MNUNACCOMEN")].steps = {
        {QStringLiteral("TFrmNacComentarios"),
         {{{QStringLiteral("oDesdeFecha"), kit::dateToText(day)}, {QStringLiteral("oHastaFecha"), kit::dateToText(day)}}, {}, {}}},
        {QStringLiteral("TFrmNacComentariosEdit"),
         {{},
          [number](QWidget& w) {
              fill(w, "oCodigo", number);
              press(w, "oAceptar");
              fill(w, "oComentarioEdit", QStringLiteral("REPOSICION"));
              press(w, "oAceptar");
              // A save refused leaves the lamb open for editing: that is left first.
              if (partOf<QPushButton>(w, "button", QStringLiteral("oCancelar2")).isVisibleTo(&w)) press(w, "oCancelar2");
              press(w, "oCancelar");
          },
          {}}}};
    return s;
}

} // namespace refused_walk
