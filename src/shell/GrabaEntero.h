#pragma once
// Saving what the user edited of a file kept whole (the rams table, the settings) while another
// copy of the program on the same folder may have written it too.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace shell {

// Writes this user's values `mine` (one text a place) over the file's values now, the user having
// been shown `seen`. `look` reads the file's values (nothing: a file that does not read as such,
// whose places are then not compared) and `write` writes the list it is given; both run with the
// file locked (kit::WholeFileLock), so no other copy writes between the look and the write. What
// only the other user changed is kept; where both changed a place the user is asked whose value
// stays, with the file let go, and after the answer the file is looked at again: a save made
// while the question was open is kept too, or asked about when it changed a place in question.
// `cambio` is the first line of the boxes, `names` names places as the user knows them. On
// return `mine` is what was written; false when the write failed (the caller tells).
bool grabaEntero(const QString& path, const QString& cambio, const QStringList& seen, QStringList& mine,
                 const std::function<std::optional<QStringList>()>& look,
                 const std::function<bool(const QStringList&)>& write,
                 const std::function<QStringList(const std::vector<size_t>&)>& names);

} // namespace shell
