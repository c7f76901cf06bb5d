/*
 * Puts real Qt windows behind the message service: modal boxes and pair lists run with exec and
 * then raise the form they belong to, while notices and progress windows are shown modelessly and
 * handed back inside handles. Each handle holds its window through a QPointer, so calls after the
 * window was deleted elsewhere do nothing, and closing or dropping the handle hides the window and
 * deletes it later.
 */
#include "kit/QtMessages.h"

#include "kit/MsgForms.h"
#include "kit/ProgressForms.h"

#include <QCoreApplication>
#include <QPointer>

namespace kit {

namespace {

// Hidden at once: the deferred delete may wait behind a modal box, which would show a
// half-painted window.
template <class Form>
void closeAtOnce(QPointer<Form>& form)
{
    // QPointer reads null once the window is destroyed, so a window already gone is skipped.
    if (form) {
        form->hide();
        form->deleteLater();
    }
    form = nullptr;
}

class QtNotice : public Notice {
public:
    explicit QtNotice(TZtFrmAviso* form) : form_(form) {}
    ~QtNotice() override { Close(); }
    void Msg(const QString& text) override { if (form_) form_->Msg(text); }
    void Close() override { closeAtOnce(form_); }
    QWidget* widget() override { return form_; }

private:
    QPointer<TZtFrmAviso> form_;
};

// The ring (TZtFrmProcesando) and the bar (TZtFrmBarraProgreso) windows behind a Progress.
template <class Form>
class QtProgress : public Progress {
public:
    explicit QtProgress(Form* form) : form_(form) {}
    ~QtProgress() override { Close(); }
    void Msg(const QString& text, bool step) override { if (form_) form_->Msg(text, step); }
    void Avanza() override { if (form_) form_->Avanza(); }
    void SetAncho(int w) override
    {
        if (!form_) return;
        // Only a window with its own SetAncho (the ring's, which also re-centres Cancel) gets that
        // call; the bar window is just resized.
        if constexpr (requires(Form& f) { f.SetAncho(w); }) form_->SetAncho(w);
        else form_->resize(w, form_->height());
    }
    bool lCancelar() const override { return form_ && form_->lCancelar; }
    void Close() override { closeAtOnce(form_); }
    QWidget* widget() override { return form_; }

private:
    QPointer<Form> form_;
};

} // namespace

int QtMessageService::showBox(const BoxSpec& spec)
{
    BoxSpec s = spec;
    if (!s.owner) s.owner = ZTGETACTIVEFORM();
    // Held through QPointer, since the owner may be destroyed while the box is open.
    QPointer<QWidget> owner = s.owner;
    int result = 0;
    {
        // The inner block ends the box's life before the owner is raised.
        auto box = buildBox(s);
        result = box->exec();
    }
    raiseOwner(owner);
    return result;
}

void QtMessageService::showPairs(const PairListSpec& spec)
{
    if (spec.pairs.empty()) return;
    QPointer<QWidget> owner = ZTGETACTIVEFORM();
    {
        TZtFrmMsgArray form(spec, owner);
        form.exec();
    }
    raiseOwner(owner);
}

std::unique_ptr<Notice> QtMessageService::openNotice(const QString&, const QString& text, const QString& title)
{
    auto* form = new TZtFrmAviso(title, ZTGETACTIVEFORM());
    if (!text.isEmpty()) form->oTexto->setText(text);
    form->show();
    // Lets the new window paint before the caller's work keeps the event loop busy.
    QCoreApplication::processEvents();
    return std::make_unique<QtNotice>(form);
}

std::unique_ptr<Progress> QtMessageService::openProgress(const ProgressSpec& spec)
{
    QWidget* parent = spec.parent ? spec.parent : ZTGETACTIVEFORM();
    if (spec.kind == ProgressKind::Ring) {
        auto* form = new TZtFrmProcesando(parent, spec.title, spec.text);
        // Only the ring honours spec.show; the bar window is always shown.
        if (spec.show) form->show();
        QCoreApplication::processEvents();
        return std::make_unique<QtProgress<TZtFrmProcesando>>(form);
    }
    auto* form = new TZtFrmBarraProgreso(parent, spec.title, spec.maximum, spec.showMessage);
    form->show();
    QCoreApplication::processEvents();
    return std::make_unique<QtProgress<TZtFrmBarraProgreso>>(form);
}

int QtMessageService::execDialog(QDialog& dialog, const QString&) { return dialog.exec(); }

} // namespace kit
