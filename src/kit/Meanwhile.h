#pragma once
// What another user changed of something this user was editing: a record's fields, the places
// of a table kept whole, settings. Three versions of the same values are compared place by
// place: as this user was shown them, as they stand now that this user saves, and as this user
// would write them. A value only the other user changed is kept; one only this user changed is
// written; one both changed, each their own way, is a clash for this user to decide.

#include <cstddef>
#include <vector>

namespace kit {

struct Meanwhile {
    std::vector<size_t> kept;    // places the other user changed and this user left (or set alike)
    std::vector<size_t> clashes; // places both changed, differently
    bool changed() const { return !kept.empty() || !clashes.empty(); }
};

// The three lists are the same length. `mine` takes the other user's value at every kept place,
// and keeps its own at the clashes (keepTheirs puts the other user's there).
template <class List>
Meanwhile mergeMeanwhile(const List& seen, const List& now, List& mine)
{
    Meanwhile m;
    for (size_t i = 0; i < size_t(seen.size()); ++i) {
        if (now[i] == seen[i]) continue;
        if (mine[i] == seen[i] || mine[i] == now[i]) {
            mine[i] = now[i];
            m.kept.push_back(i);
        } else {
            m.clashes.push_back(i);
        }
    }
    return m;
}

template <class List>
void keepTheirs(const Meanwhile& m, const List& now, List& mine)
{
    for (size_t i : m.clashes) mine[i] = now[i];
}

} // namespace kit
