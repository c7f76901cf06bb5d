/*
 * Pairs target and source fields by name once, in the constructor, and keeps index pairs only for
 * names the source also has. fill copies those values into the target's current record and commits
 * it. misfit checks the same pairs without writing anything, so a caller can refuse a record
 * before calling fill.
 */
#include "common/FieldPairing.h"

#include "xbase/dbf.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

FieldPairing::FieldPairing(xbase::WorkArea& target, xbase::WorkArea& source) : target_(target), source_(source)
{
    const auto& fields = target.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const int from = source.fieldIndex(fields[i].name);
        if (from >= 0) pairs_.push_back({int(i), from});
    }
}

void FieldPairing::fill()
{
    for (const Pair& p : pairs_) target_.put(p.to, source_.get(p.from));
    target_.commit();
}

std::string FieldPairing::misfit() const
{
    std::string scratch;
    for (const Pair& p : pairs_) {
        const xbase::FieldDef& to = target_.fields()[size_t(p.to)];
        const xbase::FieldDef& from = source_.fields()[size_t(p.from)];
        // Text is checked with its trailing blanks trimmed, so "AB   " from a wider source field
        // fits a target width of 2.
        if (to.type == 'C' && from.type == 'C') {
            std::string text = source_.getString(p.from);
            text.erase(text.find_last_not_of(' ') + 1);
            if (text.size() > size_t(to.width))
                return "El valor " + text + " no cabe en el campo " + to.name + " (" + to.type + std::to_string(to.width) + ")";
            continue;
        }
        if (to.type == 'M') continue; // a memo has no width
        // Other values are put as the engine puts them, into a record of nobody's.
        if (scratch.empty()) scratch = target_.table().blankRecord();
        try {
            target_.table().putValue(scratch.data(), p.to, source_.get(p.from));
        } catch (const xbase::DataWidth& e) {
            return e.what();
        }
    }
    return {};
}
