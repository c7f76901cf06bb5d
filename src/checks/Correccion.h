#pragma once
// What the one-shot corrections of the checks share: the explanation of a process on its
// dialog's panel, and the catalog tables a correction rewrites, opened for itself alone and
// locked whole while it writes.

#include "shell/Areas.h"

#include <QString>
#include <QStringList>

class QLabel;
namespace xbase {
class WorkArea;
}

namespace checks {

// The explanation, "&" toggling bold, "\r\n" a line break, across the panel's width.
void TextoExplicacion(QLabel* label, const QString& text, int width = 560);

// The catalog tables of the keys, each opened exclusively (OPENAREAS) and locked whole
// (REDFIC). When one cannot be had, what was opened is closed again and ok() is false; the user
// has been told. cierra() writes what is left, releases the locks and closes what it opened; the
// destructor does it when the correction ended without it.
class TAreasBloqueadas {
public:
    explicit TAreasBloqueadas(const QStringList& keys);
    ~TAreasBloqueadas();
    // Every area written, unlocked and closed even when one fails; the first failure is told
    // (once) and false returned. A second call does nothing.
    bool cierra() noexcept;
    TAreasBloqueadas(const TAreasBloqueadas&) = delete;
    TAreasBloqueadas& operator=(const TAreasBloqueadas&) = delete;

    bool ok() const { return ok_; }
    // The area of a key given to the constructor.
    xbase::WorkArea& area(const QString& key) const;

private:
    AreasAbiertas abiertas_;
    bool ok_ = false;
};

} // namespace checks
