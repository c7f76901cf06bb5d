#include "checks/Correccion.h"

#include "common/RedFile.h"
#include "kit/MessageService.h"
#include "shell/ShellUtils.h"
#include "xbase/error.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QLabel>

#include <exception>
#include <utility>

namespace checks {

void TextoExplicacion(QLabel* label, const QString& text, int width)
{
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
    if (abiertas_.empty()) return;
    for (const QString& key : keys) {
        xbase::Workspace::instance().select(key.toUpper().toStdString());
        if (!REDFIC()) return;
    }
    ok_ = true;
}

TAreasBloqueadas::~TAreasBloqueadas() { cierra(); }

bool TAreasBloqueadas::cierra() noexcept
{
    if (abiertas_.empty()) return true;
    std::exception_ptr failure;
    for (const auto& [alias, antes] : abiertas_.aAreas)
        if (xbase::WorkArea* a = xbase::Workspace::instance().find(alias.toStdString())) {
            try {
                a->commit();
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
            try {
                // The commit above left nothing to write but what it failed to: the locks go
                // all the same, and that failure is the one told.
                a->unlockAll();
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
    const std::exception_ptr closing = shell::closeAreas(std::exchange(abiertas_, {}));
    if (!failure) failure = closing;
    return !failure || kit::finishTelling([&] { std::rethrow_exception(failure); });
}

xbase::WorkArea& TAreasBloqueadas::area(const QString& key) const
{
    xbase::WorkArea* a = xbase::Workspace::instance().find(key.toUpper().toStdString());
    if (!a) throw xbase::Error("Area " + key.toStdString() + " no abierta");
    return *a;
}

} // namespace checks
