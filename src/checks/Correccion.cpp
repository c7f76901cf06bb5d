/*
 * Shows a process's explanation on a dialog label, and opens, locks, writes back and closes the
 * catalog tables a correction works on. TAreasBloqueadas opens all its areas in the constructor
 * and locks them one key at a time. cierra commits, unlocks and closes them, keeping only the
 * first failure to tell.
 */
#include "checks/Correccion.h"

#include "common/RedFile.h"
#include "kit/MessageService.h"
#include "shell/ShellUtils.h"
#include "xbase/error.h"
#include "xbase/firstfailure.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QLabel>

#include <utility>

namespace checks {

void TextoExplicacion(QLabel* label, const QString& text, int width)
{
    // The CR LF pairs left in SETTEXTEXT's result become "<br>", since rich text would otherwise
    // fold them into spaces.
    QString html = shell::SETTEXTEXT(text);
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setText(html);
    label->resize(width, label->height());
}

TAreasBloqueadas::TAreasBloqueadas(const QStringList& keys)
{
    abiertas_ = OPENAREAS(keys);
    // When nothing could be opened there is nothing to lock, and ok_ stays false.
    if (abiertas_.empty()) return;
    for (const QString& key : keys) {
        xbase::Workspace::instance().select(key.toUpper().toStdString());
        // A lock that fails ends the loop with ok_ false. The opened areas stay in abiertas_ for
        // cierra, which the destructor calls at the latest.
        if (!REDFIC()) return;
    }
    ok_ = true;
}

TAreasBloqueadas::~TAreasBloqueadas() { cierra(); }

bool TAreasBloqueadas::cierra() noexcept
{
    // An empty set means nothing was opened or cierra already ran. The exchange below leaves
    // abiertas_ empty, so a second call returns true at once.
    if (abiertas_.empty()) return true;
    xbase::FirstFailure failure;
    for (const auto& [alias, antes] : abiertas_.aAreas)
        if (xbase::WorkArea* a = xbase::Workspace::instance().find(alias.toStdString())) {
            failure.run([a] { a->commit(); });
            // The commit above left nothing to write but what it failed to: the locks go all
            // the same, and that failure is the one told.
            failure.run([a] { a->unlockAll(); });
        }
    failure.keep(shell::closeAreas(std::exchange(abiertas_, {})));
    return kit::tellFailure(failure.first());
}

xbase::WorkArea& TAreasBloqueadas::area(const QString& key) const
{
    xbase::WorkArea* a = xbase::Workspace::instance().find(key.toUpper().toStdString());
    if (!a) throw xbase::Error("Area " + key.toStdString() + " no abierta");
    return *a;
}

} // namespace checks
