#include "kit/MessageService.h"

#include "kit/QtMessages.h"

#include <QDialog>

#include <stdexcept>

namespace kit {

namespace {
MessageService* g_service = nullptr;

std::function<void(const std::exception&)>& failureTeller()
{
    static std::function<void(const std::exception&)> teller;
    return teller;
}

QString plainCaption(QString s)
{
    s.remove(QLatin1Char('&'));
    return s.trimmed();
}
} // namespace

int BoxSpec::safeResult() const
{
    if (cancelButton >= 0 && cancelButton < int(buttons.size())) return buttons[size_t(cancelButton)].result;
    return buttons.empty() ? IdCancel : buttons.back().result;
}

int BoxSpec::resultOf(const QString& caption) const
{
    for (const auto& b : buttons)
        if (plainCaption(b.caption).compare(plainCaption(caption), Qt::CaseInsensitive) == 0) return b.result;
    return 0;
}

MessageService& messages()
{
    if (g_service) return *g_service;
    static QtMessageService qt;
    return qt;
}

MessageService* installMessageService(MessageService* service)
{
    MessageService* previous = g_service;
    g_service = service;
    return previous;
}

int execModal(QDialog& dialog)
{
    QString name = QString::fromLatin1(dialog.metaObject()->className());
    int i = name.lastIndexOf(QLatin1String("::"));
    if (i >= 0) name = name.mid(i + 2);
    return messages().execDialog(dialog, name);
}

namespace {

// Tells a failure of a finishing step; nothing it meets on the way goes further.
void tellFinishingFailure(const std::exception& e) noexcept
{
    try {
        if (failureTeller()) {
            failureTeller()(e);
            return;
        }
        BoxSpec box;
        box.function = QStringLiteral("ERROR");
        box.lines = QString::fromLocal8Bit(e.what()).split(QLatin1Char('\n'));
        box.picture = QStringLiteral("STOP");
        box.buttons = {{QStringLiteral("&Aceptar"), IdOk}};
        messages().showBox(box);
    } catch (...) {
        // Nothing is left to tell it with; the step's failure does not end the program.
    }
}

} // namespace

bool finishTelling(const std::function<void()>& step) noexcept
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        tellFinishingFailure(e);
    } catch (...) {
        // Thrown by no code of ours, so it carries no words: the user still learns that the
        // step did not end well.
        tellFinishingFailure(std::runtime_error("Excepción desconocida"));
    }
    return false;
}

bool tellFailure(const std::exception_ptr& failure) noexcept
{
    return !failure || finishTelling([&failure] { std::rethrow_exception(failure); });
}

void setFailureTeller(std::function<void(const std::exception&)> teller) { failureTeller() = std::move(teller); }

} // namespace kit
