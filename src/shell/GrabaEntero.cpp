/*
 * Saves a whole file when another copy of the program may have written it since the user saw it.
 * Each round locks the file, reads it, merges the other user's changes with kit::mergeMeanwhile
 * and writes if no new clash shows. On a new clash the lock is dropped, sustituyeLosSuyos asks the
 * user, and the loop reads the file again.
 */
#include "shell/GrabaEntero.h"

#include "common/RegistroVisto.h"
#include "kit/FileBeside.h"
#include "kit/Meanwhile.h"

#include <utility>

namespace shell {

bool grabaEntero(const QString& path, const QString& cambio, const QStringList& seen, QStringList& mine,
                 const std::function<std::optional<QStringList>()>& look,
                 const std::function<bool(const QStringList&)>& write,
                 const std::function<QStringList(const std::vector<size_t>&)>& names)
{
    // Every round starts again from the user's own values, so one round's merge does not carry
    // into the next.
    const QStringList own = mine;
    // The places the user was asked about, with the other user's values then, and the answer.
    std::vector<std::pair<size_t, QString>> asked;
    bool theirsReplaced = false;
    for (;;) {
        kit::Meanwhile otro;
        QStringList escribe = own;
        std::vector<std::pair<size_t, QString>> clashes;
        {
            // The lock lives only in this block, so it is released before any question is asked.
            const kit::WholeFileLock lock(path);
            const std::optional<QStringList> ahora = look();
            if (ahora && ahora->size() == seen.size() && escribe.size() == seen.size())
                otro = kit::mergeMeanwhile(seen, *ahora, escribe);
            for (size_t i : otro.clashes) clashes.emplace_back(i, ahora->at(qsizetype(i)));
            // Clashes equal to those already asked, with the same other values, mean the answer
            // still holds; if the user kept the other values, keepTheirs puts them into escribe.
            if (clashes.empty() || clashes == asked) {
                if (!clashes.empty() && !theirsReplaced) kit::keepTheirs(otro, *ahora, escribe);
                if (!write(escribe)) return false;
                mine = escribe;
            }
        }
        if (!clashes.empty() && clashes != asked) {
            asked = std::move(clashes);
            theirsReplaced = common::sustituyeLosSuyos(cambio, names(otro.kept), names(otro.clashes));
            continue;
        }
        // Told once the file is let go: the other user may be waiting for it.
        if (otro.clashes.empty() && !otro.kept.empty() && own != seen) common::avisaConservados(cambio, names(otro.kept));
        return true;
    }
}

} // namespace shell
