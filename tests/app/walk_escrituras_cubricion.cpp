// The refused-write walk's scripts for the covering tools, a ewe's notes and the change of a code.

#include "walk_escrituras_rechazadas.h"

#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include <set>
#include <string>

namespace refused_walk {

namespace {

// The first code the data tables hold that no register does: what the change of a code mends.
QString orphanCode()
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
            if (!code.empty() && !registered.count(code)) return QString::fromStdString(code);
        }
    }
    return {};
}

// Yes to a question that asks before it changes anything.
int yes(const kit::BoxSpec& b) { return b.resultOf(QStringLiteral("Si")); }

} // namespace

Scripts coveringScripts()
{
    Scripts s;
    // A code of the coverings or lambings that no register holds takes a code no animal has.
    s[QStringLiteral("MNUVARCAMBIARCODIGO")] = {
        {{QStringLiteral("TFrmVarCambiarCodigo"),
          {{{QStringLiteral("oDesde"), orphanCode()}, {QStringLiteral("oHasta"), QStringLiteral("ZZ0000001")}}, {}, {}}}},
        yes};
    return s;
}

} // namespace refused_walk
