#pragma once
// Records carried from one table into another of a different structure (an association's
// table into the farm's, an import file into a table): fields are paired by name, and each
// value is converted to the target field's type and width.

#include <string>
#include <vector>

namespace xbase {
class WorkArea;
}

class FieldPairing {
public:
    // Pairs the fields both tables have (names compared in any case). Both areas must stay open
    // while the pairing is used; it keeps no position of its own.
    FieldPairing(xbase::WorkArea& target, xbase::WorkArea& source);

    // Writes the source's current record into the target's current record (a record just
    // appended, or a found one the caller has locked), then commits it. Fields the source lacks
    // keep their value.
    void fill();

    // Why the source's current record cannot be carried whole: the first paired value that
    // does not fit its target field (a longer text, a number with more digits), in the user's
    // words; empty when every value fits. A value is never cut to fit: a cut code can make
    // one record pass for another.
    std::string misfit() const;

    bool empty() const { return pairs_.empty(); }

private:
    struct Pair {
        int to;
        int from;
    };
    xbase::WorkArea& target_;
    xbase::WorkArea& source_;
    std::vector<Pair> pairs_;
};
