/*
 * Finds the animal carrying a transponder, searching by Bolo in the genealogy, leavings, auxiliary
 * and equivalence areas in that order. Only with crossbreeding on does it go on to the
 * non-registered ewes, by their first and then their second transponder. PS_BOLO2ZOLTA uses the
 * workspace's aliased areas and a shared cache, while TBolo2Zolta keeps its own areas and cache.
 */
#include "common/Bolo2Zolta.h"

#include "common/Codigos.h"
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

// The second transponders of the non-registered ewes of the work areas, gathered once per run.
TBolo2Zolta::Bolos2 gBolos2;

xbase::WorkArea* area(const char* alias) { return xbase::Workspace::instance().find(alias); }

QString busca(const TBolo2Zolta::Areas& areas, TBolo2Zolta::Bolos2& bolos2, const QString& bolo)
{
    if (bolo.trimmed().isEmpty())
        return QString();
    const std::pair<xbase::WorkArea*, const char*> porTag[] = {
        {areas.genealo, "Identific"}, {areas.bajas, "Identific"}, {areas.auxiliar, "Codigo"}, {areas.equivale, "Identific"}};
    // A transponder given only a header (the special transponders of the non-registered ewes)
    // has an equivalence record without animal: the search goes on to the ewe herself.
    for (const auto& [a, codigo] : porTag)
        if (a) {
            TDbfLookup look(*a);
            // A match whose code is blank does not end the search; the next area is tried.
            if (look.find("Bolo", "Bolo", bolo, kBolo) && !look.text(codigo).trimmed().isEmpty())
                return look.text(codigo);
        }
    if (!kit::AppData().lCruce() || !areas.otras)
        return QString();
    xbase::WorkArea* otras = areas.otras;
    {
        TDbfLookup look(*otras);
        if (look.find("Bolo", "Bolo", bolo, kBolo))
            return look.text("Identific");
    }
    // Filled at first need by a full scan in natural order and kept until reset; the scan leaves
    // the area in that order, at its end.
    if (!bolos2) {
        bolos2.emplace();
        TDbfLookup look(*otras);
        otras->setOrder(0);
        for (otras->goTop(); !otras->eof(); otras->skip()) {
            const QString b2 = kit::fromOem(otras->getString("Bolo2"));
            if (!b2.trimmed().isEmpty())
                bolos2->emplace_back(look.text("Identific"), b2);
        }
    }
    // Both sides are padded to the transponder width before comparing, and the first ewe in the
    // cached order wins.
    const QString wanted = padTo(bolo, kBolo);
    for (const auto& [codigo, b2] : *bolos2)
        if (padTo(b2, kBolo) == wanted)
            return codigo;
    return QString();
}

} // namespace

void RESETBOLOS2() { gBolos2.reset(); }

QString PS_BOLO2ZOLTA(const QString& bolo)
{
    return busca({area("GENEALO"), area("BAJAS"), area("AUXILIAR"), area("EQUIVALE"), area("OTRAS")}, gBolos2, bolo);
}

TBolo2Zolta::TBolo2Zolta(const TDbfRegistros& r)
    : areas_{openArea(r.oDbfGenealo), openArea(r.oDbfBajas), openArea(r.oDbfAuxiliar), openArea(r.oDbfEquivale),
             openArea(r.oDbfOtras)}
{
}

QString TBolo2Zolta::Busca(const QString& bolo) { return busca(areas_, bolos2_, bolo); }
