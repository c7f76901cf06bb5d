#include "common/FieldPairing.h"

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
