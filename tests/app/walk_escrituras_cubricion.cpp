// The refused-write walk's scripts for the covering entry and tools, and the change of a code.

#include "walk_escrituras_rechazadas.h"
#include "walk_escrituras_pasos.h"

#include "common/Tablas.h"
#include "kit/DateText.h"
#include "shell/ErrorForm.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <set>
#include <string>
#include <vector>

namespace refused_walk {

namespace {

// The first code the data tables hold that no register does, but the one it is changed to: what
// the change of a code mends (run again after it stopped, the same code as before).
QString orphanCode(const std::string& nuevo)
{
    std::set<std::string> registered;
    for (const auto& [key, field] : {std::pair{"GENEALO", "IDENTIFIC"}, {"AUXILIAR", "CODIGO"}, {"BAJAS", "IDENTIFIC"}}) {
        auto area = xbase::WorkArea::open(FILEDAT(key).cFileDat, {true, true, ""});
        for (area->goTop(); !area->eof(); area->skip()) registered.insert(QString::fromStdString(area->getString(field)).trimmed().toStdString());
    }
    for (const auto& [key, field] : {std::pair{"CUB", "PADRE"}, {"CUB", "MADRE"}, {"PARTO", "MADRE"}, {"TRAT", "IDENT"}}) {
        auto area = xbase::WorkArea::open(FILEDAT(key).cFileDat, {true, true, ""});
        for (area->goTop(); !area->eof(); area->skip()) {
            const std::string code = QString::fromStdString(area->getString(field)).trimmed().toStdString();
            if (!code.empty() && code != nuevo && !registered.count(code)) return QString::fromStdString(code);
        }
    }
    return {};
}


QString text(xbase::Date d) { return kit::dateToText(d); }

// The live records of a table, each as the trimmed text of `fields` and its `date`.
struct Row {
    std::vector<QString> values;
    xbase::Date date;
};

std::vector<Row> rowsOf(const char* key, std::vector<const char*> fields, const char* date)
{
    std::vector<Row> rows;
    auto area = xbase::WorkArea::open(FILEDAT(key).cFileDat, {true, true, ""});
    for (area->goTop(); !area->eof(); area->skip()) {
        if (area->deleted()) continue;
        Row r;
        for (const char* f : fields) r.values.push_back(QString::fromStdString(area->getString(f)).trimmed());
        r.date = area->getDate(date);
        rows.push_back(std::move(r));
    }
    return rows;
}

// The farm's coverings: ram, ewe, type, by date.
struct Coverings {
    std::vector<Row> rows = rowsOf("CUB", {"PADRE", "MADRE", "TIPO"}, "FECHA");
    static const QString& padre(const Row& r) { return r.values[0]; }
    static const QString& madre(const Row& r) { return r.values[1]; }
    static const QString& tipo(const Row& r) { return r.values[2]; }

    // No covering of the ewe within `days` of `date`: a new one on it is written.
    bool free(const QString& ewe, xbase::Date date, int days) const
    {
        return std::none_of(rows.begin(), rows.end(), [&](const Row& r) {
            return madre(r) == ewe && !r.date.empty() && std::abs(r.date - date) <= days;
        });
    }
    // The ram of the latest covering by a ram still in the flock.
    QString ram() const
    {
        std::set<QString> culled;
        for (const Row& r : rowsOf("BAJAS", {"IDENTIFIC"}, "FBAJA")) culled.insert(r.values[0]);
        const Row* latest = nullptr;
        for (const Row& r : rows)
            if (!padre(r).isEmpty() && !culled.count(padre(r)) && (!latest || r.date > latest->date)) latest = &r;
        return latest ? padre(*latest) : QString();
    }
};

// Of the groups made by `keyOf` (empty: left out), the smallest, and its key: the fewest
// records a tool works on.
template <class Key, class KeyOf>
std::pair<Key, int> smallestGroup(const std::vector<Row>& rows, KeyOf keyOf)
{
    std::map<Key, int> groups;
    for (const Row& r : rows)
        if (const std::optional<Key> k = keyOf(r)) ++groups[*k];
    std::pair<Key, int> best{{}, 0};
    for (const auto& [k, n] : groups)
        if (best.second == 0 || n < best.second) best = {k, n};
    return best;
}

// A covering type's name in the lists, from its letter.
QString typeName(const QString& letter)
{
    for (const QString& t : CUBTIPO())
        if (t.left(1) == letter) return t;
    return {};
}

// A real ewe's covering (never the misread code the folder is given).
bool realCovering(const Row& r) { return !r.date.empty() && !Coverings::madre(r).isEmpty() && !Coverings::madre(r).startsWith(QLatin1String("XX")); }

// The focus taken to a field (the field left runs its check), then its text typed or its
// choice made.
void type(QWidget& form, const char* name, const QString& value = QString())
{
    auto& w = partOf<QWidget>(form, "field", QLatin1String(name));
    asTheUser(&w, [&] { w.setFocus(Qt::TabFocusReason); });
    if (!value.isNull()) fill(form, name, value);
}

// A button clicked with the mouse: it takes the focus, then it is pressed.
void click(QWidget& form, const char* name)
{
    auto& b = partOf<QPushButton>(form, "button", QLatin1String(name));
    asTheUser(&b, [&] { QTest::mouseClick(&b, Qt::LeftButton); });
}

// The covering entry: a ram's natural mating over a fortnight, given to one ewe (a record for
// each end of it), and the screen left.
Script entry(const Coverings& cub)
{
    const xbase::Date desde = xbase::Date::fromYmd(2026, 12, 1), hasta = desde.addDays(15);
    QString ewe;
    auto g = xbase::WorkArea::open(FILEDAT("GENEALO").cFileDat, {true, true, ""});
    for (g->goTop(); !g->eof() && ewe.isEmpty(); g->skip()) {
        const QString code = QString::fromStdString(g->getString("IDENTIFIC")).trimmed();
        if (!g->deleted() && g->getString("SEXO") == "H" && cub.free(code, desde, 12) && cub.free(code, hasta, 12)) ewe = code;
    }
    const QString ram = cub.ram();
    return {{{QStringLiteral("TFrmCubAlta"), {{}, [=](QWidget& w) {
                  QApplication::setActiveWindow(&w);
                  type(w, "oPadre", ram);
                  type(w, "oFecha", text(desde));
                  type(w, "oHasta", text(hasta));
                  type(w, "oTipo", typeName(QStringLiteral("M")));
                  // Leaving the type for Aceptar takes the ram step.
                  type(w, "oAceptar");
                  type(w, "oMadre", ewe);
                  click(w, "oAceptar");
                  // Back to the ram step, and out.
                  click(w, "oCancelar");
                  click(w, "oCancelar");
              }, {}}}},
            {}};
}

// A treatment's ewes covered by a ram a month after it: the treatment's date with the fewest.
Script byTreatment(const Coverings& cub)
{
    const std::vector<Row> treatments = rowsOf("TRAT", {"IDENT", "TRATAMIEN"}, "FECHA");
    const auto [day, n] = smallestGroup<xbase::Date>(treatments, [](const Row& r) -> std::optional<xbase::Date> {
        if (r.date.empty() || r.values[0].isEmpty() || !r.values[1].toUpper().startsWith(QLatin1String("ESPONJA"))) return {};
        return r.date;
    });
    xbase::Date desde = day.addDays(30);
    for (const Row& r : treatments)
        if (r.date == day)
            while (!cub.free(r.values[0], desde, 10)) desde = desde.addDays(1);
    return {{{QStringLiteral("TFrmCubTrata"),
              {{{QStringLiteral("oPadre"), cub.ram()}, {QStringLiteral("oDesde"), text(desde)},
                {QStringLiteral("oHasta"), text(desde.addDays(1))}, {QStringLiteral("oTratamiento"), QStringLiteral("ESPONJA")},
                {QStringLiteral("oFechaTrata"), text(day)}},
               {}, {}}}},
            {}};
}

// The return of an insemination: the ewes of the insemination date with the fewest, covered by
// a ram on a day none of them is covered near.
Script afterInsemination(const Coverings& cub)
{
    const auto [day, n] = smallestGroup<xbase::Date>(cub.rows, [](const Row& r) -> std::optional<xbase::Date> {
        if (!realCovering(r)) return {};
        return r.date;
    });
    xbase::Date desde = day.addDays(11);
    auto someFree = [&] {
        for (const Row& r : cub.rows)
            if (r.date == day && cub.free(Coverings::madre(r), desde, 10)) return true;
        return false;
    };
    while (!someFree()) desde = desde.addDays(1);
    return {{{QStringLiteral("TFrmCubVuelta"),
              {{{QStringLiteral("oPadre"), cub.ram()}, {QStringLiteral("oDesde"), text(desde)},
                {QStringLiteral("oHasta"), text(desde.addDays(1))}, {QStringLiteral("oFechaIns"), text(day)}},
               {}, {}}}},
            {}};
}

// The flock and date (and type) of the fewest coverings, for the tools that take a flock's date.
struct FlockDay {
    QString flock;
    xbase::Date day;
    QString tipo;
    bool operator<(const FlockDay& o) const { return std::tie(flock, day, tipo) < std::tie(o.flock, o.day, o.tipo); }
};

FlockDay fewestOnADay(const Coverings& cub, bool byType)
{
    return smallestGroup<FlockDay>(cub.rows, [&](const Row& r) -> std::optional<FlockDay> {
               if (!realCovering(r) || Coverings::tipo(r).isEmpty()) return {};
               return FlockDay{Coverings::madre(r).left(2), r.date, byType ? Coverings::tipo(r) : QString()};
           }).first;
}

Script changeDate(const Coverings& cub)
{
    const FlockDay f = fewestOnADay(cub, false);
    return {{{QStringLiteral("TFrmCubCambiaFecha"),
              {{{QStringLiteral("oGanaderia"), f.flock}, {QStringLiteral("oFecha"), text(f.day)},
                {QStringLiteral("oFechaReal"), text(f.day.addDays(1))}},
               // The result is told, and the screen left.
               [](QWidget& w) {
                   click(w, "oAceptar");
                   click(w, "oCancelar");
               },
               {}}}},
            {}};
}

Script deleteDate(const Coverings& cub)
{
    const FlockDay f = fewestOnADay(cub, true);
    return {{{QStringLiteral("TFrmCubBorrarFecha"),
              {{{QStringLiteral("oGanaderia"), f.flock}, {QStringLiteral("oFecha"), text(f.day)}, {QStringLiteral("oTipo"), typeName(f.tipo)}},
               [](QWidget& w) {
                   click(w, "oAceptar");
                   click(w, "oCancelar");
               },
               {}}}},
            {}};
}

Script deleteBetween(const Coverings& cub)
{
    const auto [d, n] = smallestGroup<std::pair<xbase::Date, QString>>(cub.rows, [](const Row& r) -> std::optional<std::pair<xbase::Date, QString>> {
        if (!realCovering(r) || Coverings::tipo(r).isEmpty()) return {};
        return std::pair{r.date, Coverings::tipo(r)};
    });
    return {{{QStringLiteral("TFrmCubBorrarIntervalo"),
              {{{QStringLiteral("oDesde"), text(d.first)}, {QStringLiteral("oHasta"), text(d.first)}, {QStringLiteral("oTipo"), typeName(d.second)}},
               {}, {}}}},
            {}};
}

// The first covering of the viewer put a day later in its edition.
Script edit()
{
    return {{{QStringLiteral("TFrmCubEdit"), {{}, [](QWidget& w) {
                  command(w, "oTbInicio");
                  command(w, "oMnuEditar");
              }, {}}},
             {QStringLiteral("TFrmCubEdicion"), {{}, [](QWidget& w) {
                  auto& fecha = partOf<QLineEdit>(w, "field", QStringLiteral("oFecha"));
                  fecha.setText(text(kit::textToDate(fecha.text()).addDays(1)));
              }, {}}}},
            {}};
}

} // namespace

Scripts coveringScripts()
{
    Scripts s;
    // A code of the coverings or lambings that no register holds takes a code no animal has.
    s[QStringLiteral("MNUVARCAMBIARCODIGO")] = {
        {{QStringLiteral("TFrmVarCambiarCodigo"),
          {{{QStringLiteral("oDesde"), orphanCode("ZZ0000001")}, {QStringLiteral("oHasta"), QStringLiteral("ZZ0000001")}}, {}, {}}}},
        yes};
    const Coverings cub;
    s[QStringLiteral("MNUCUBCUBRICION")] = entry(cub);
    s[QStringLiteral("MNUCUBEDICION")] = edit();
    s[QStringLiteral("MNUCUBTRATA")] = byTreatment(cub);
    s[QStringLiteral("MNUCUBVUELTA")] = afterInsemination(cub);
    s[QStringLiteral("MNUCUBCAMBIAFECHA")] = changeDate(cub);
    s[QStringLiteral("MNUCUBBORRARFECHA")] = deleteDate(cub);
    s[QStringLiteral("MNUCUBBORRARINTERVALO")] = deleteBetween(cub);
    // The fathers of the lambings of the first days of March replaced by those of their mothers'
    // coverings: the twins a farm's folder is given there have another ram as father.
    s[QStringLiteral("MNUCUBASIGNAPADRE")] = {
        {{QStringLiteral("TFrmCubAsigna"),
          {{{QStringLiteral("oDesde"), QStringLiteral("01/03/26")}, {QStringLiteral("oHasta"), QStringLiteral("03/03/26")},
            {QStringLiteral("oMantener"), QStringLiteral("No")}},
           {},
           {}}}},
        yes};
    s[QStringLiteral("MNUCUBASIGNAPADRE")].folder = Script::Folder::Farm;
    return s;
}

} // namespace refused_walk
