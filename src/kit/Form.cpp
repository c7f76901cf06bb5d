#include "kit/Form.h"

#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/Help.h"
#include "kit/TitleBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace kit {

namespace {

std::vector<QPointer<TForm>>& registry()
{
    static std::vector<QPointer<TForm>> forms;
    return forms;
}

std::vector<TForm::InitHook>& initHooks()
{
    static std::vector<TForm::InitHook> hooks;
    return hooks;
}

void unregister(TForm* f)
{
    auto& r = registry();
    r.erase(std::remove_if(r.begin(), r.end(), [f](const QPointer<TForm>& p) { return p.isNull() || p == f; }),
            r.end());
}

QPointer<QWidget> g_mainForm;

QString stripNamespace(const char* name)
{
    QString s = QString::fromLatin1(name);
    int i = s.lastIndexOf(QLatin1String("::"));
    return i < 0 ? s : s.mid(i + 2);
}

} // namespace

TForm::TForm(QWidget* parent) : QDialog(parent)
{
    // Forms have no help button in the title bar and are closed only through their own buttons.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    registry().push_back(this);
}

TForm::~TForm() { unregister(this); }

void TForm::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        showHelp(property("helpTopic").toString());
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

FieldChecks& TForm::checks()
{
    if (!checks_) checks_ = new FieldChecks(this);
    return *checks_;
}

TForm* TForm::parentForm() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<TForm*>(w)) return f;
    return nullptr;
}

QString TForm::formClassName() const { return stripNamespace(metaObject()->className()); }

bool TForm::isFormOf(const QString& className) const
{
    for (const QMetaObject* m = metaObject(); m; m = m->superClass())
        if (stripNamespace(m->className()).compare(className, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void TForm::addInitializeHook(InitHook hook) { initHooks().push_back(std::move(hook)); }
void TForm::clearInitializeHooks() { initHooks().clear(); }

std::vector<TForm*> TForm::openForms()
{
    std::vector<TForm*> out;
    for (auto& p : registry())
        if (p) out.push_back(p);
    return out;
}

void TForm::initializeOnce()
{
    if (initialized_) return;
    initialized_ = true;
    FormInitialize();
    for (auto& hook : initHooks()) hook(*this);
}

void TForm::showEvent(QShowEvent* e)
{
    // Fitted before the initialisation too, which may stop on an error and leave the form shown.
    fitTitle(*this);
    try {
        initializeOnce();
    } catch (...) {
        // A form that could not start (a table missing) is not left on screen half made: the
        // error goes on to whoever says it, and the form closes once it has been said.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        throw;
    }
    fitTitle(*this);
    // A form closed and shown again counts as open again.
    auto& r = registry();
    if (std::none_of(r.begin(), r.end(), [this](const QPointer<TForm>& p) { return p == this; }))
        r.push_back(this);
    QDialog::showEvent(e);
}

void TForm::closeEvent(QCloseEvent* e)
{
    QDialog::closeEvent(e);
    if (e->isAccepted()) unregister(this);
}

void TForm::done(int r)
{
    QDialog::done(r);
    unregister(this);
}

void setMainForm(QWidget* w) { g_mainForm = w; }
QWidget* mainForm() { return g_mainForm; }

QWidget* ZTGETACTIVEFORM()
{
    QWidget* active = QApplication::activeWindow();
    const auto* form = qobject_cast<TForm*>(active);
    if (active && !(form && form->isPassing())) return active;
    // Between one box closing and the next opening no window may be active yet: the newest form
    // on screen owns the next box, never the main window behind it. Notices and progress
    // windows own nothing: they go while a box may still be open.
    const std::vector<TForm*> forms = TForm::openForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if ((*it)->isVisible() && !(*it)->isPassing()) return *it;
    return g_mainForm;
}

int TForm::plainKey(const QObject* field, const QObject* watched, const QEvent* event)
{
    if (watched != field || event->type() != QEvent::KeyPress) return 0;
    const auto* k = static_cast<const QKeyEvent*>(event);
    return k->modifiers() & (Qt::ControlModifier | Qt::AltModifier) ? 0 : k->key();
}

bool TForm::chooseAndMoveOn(QComboBox* list, int index)
{
    if (index < 0) return false;
    list->setCurrentIndex(index);
    focusNextChild();
    return true;
}

bool blank(const QLineEdit* field) { return field->text().trimmed().isEmpty(); }

xbase::Date dateOf(const QLineEdit* field) { return textToDate(field->text()); }

void raiseOwner(QWidget* owner)
{
    QWidget* w = owner ? owner->window() : nullptr;
    if (!w || !w->isVisible()) return;
    w->raise();
    w->activateWindow();
}

} // namespace kit
