#include "common/Bolo2Zolta.h"

#include "common/DbfLookup.h"
#include "common/Lecturas.h"
#include "kit/AppData.h"
#include "kit/Cp1252.h"

#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kBolo = lecturas::kBoloWidth;

// The second transponders of the non-registered ewes, gathered once per run.
std::optional<std::vector<std::pair<QString, QString>>> gBolos2;

xbase::WorkArea* area(const char* alias) { return xbase::Workspace::instance().find(alias); }

} // namespace

void RESETBOLOS2() { gBolos2.reset(); }

QString PS_BOLO2ZOLTA(const QString& bolo)
{
    if (bolo.trimmed().isEmpty())
        return QString();
    struct Registro {
        const char* alias;
        const char* codigo;
    };
    const Registro porTag[] = {{"GENEALO", "Identific"}, {"BAJAS", "Identific"}, {"AUXILIAR", "Codigo"},
                               {"EQUIVALE", "Identific"}};
    for (const Registro& reg : porTag)
        if (xbase::WorkArea* a = area(reg.alias)) {
            TDbfLookup look(*a);
            if (look.find("Bolo", "Bolo", bolo, kBolo))
                return look.text(reg.codigo);
        }
    if (!kit::AppData().lCruce())
        return QString();
    xbase::WorkArea* otras = area("OTRAS");
    if (!otras)
        return QString();
    {
        TDbfLookup look(*otras);
        if (look.find("Bolo", "Bolo", bolo, kBolo))
            return look.text("Identific");
    }
    if (!gBolos2) {
        gBolos2.emplace();
        TDbfLookup look(*otras);
        otras->setOrder(0);
        for (otras->goTop(); !otras->eof(); otras->skip()) {
            const QString b2 = kit::fromOem(otras->getString("Bolo2"));
            if (!b2.trimmed().isEmpty())
                gBolos2->emplace_back(look.text("Identific"), b2);
        }
    }
    const QString wanted = padTo(bolo, kBolo);
    for (const auto& [codigo, b2] : *gBolos2)
        if (padTo(b2, kBolo) == wanted)
            return codigo;
    return QString();
}
