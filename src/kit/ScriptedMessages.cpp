/*
 * Implements the message service for tests: instead of showing windows it records the boxes, pair
 * lists, notices, progress windows and dialogs, answers them, and checks them against a script of
 * expectations. Constructing one installs it and keeps the service it replaced; destroying it puts
 * that service back and reports each expectation never met. Boxes, lists and dialogs must come in
 * script order, while notices and progress windows match any unmet expectation of their kind.
 * Failures go to a handler that by default prints the place and aborts.
 */
#include "kit/ScriptedMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace kit {

namespace {

// A function-local static: setDefaultFailureHandler replaces it for ScriptedMessages built
// afterwards, since each one copies the handler when constructed.
ScriptedMessages::FailureHandler& defaultHandler()
{
    static ScriptedMessages::FailureHandler handler = [](const std::string& message, const char* file, int line) {
        std::fprintf(stderr, "%s:%d: scripted messages: %s\n", file, line, message.c_str());
        std::abort();
    };
    return handler;
}

QString quoted(const QString& s) { return QStringLiteral("\"%1\"").arg(s); }

const char* kindName(ScriptedMessages::Kind k)
{
    switch (k) {
    case ScriptedMessages::Kind::Box: return "box";
    case ScriptedMessages::Kind::Pairs: return "list";
    case ScriptedMessages::Kind::Notice: return "notice";
    case ScriptedMessages::Kind::Progress: return "progress window";
    case ScriptedMessages::Kind::Dialog: return "dialog";
    }
    return "";
}

} // namespace

static QString describeRecord(const ScriptedMessages::Record& r)
{
    // Reads as, for instance, box ERROR "No data" titled "Notice" [&OK], leaving out the parts
    // that are empty.
    QString s = QLatin1String(kindName(r.kind)) + QLatin1Char(' ') + r.function;
    if (!r.text.isEmpty()) s += QLatin1Char(' ') + quoted(r.text);
    if (!r.title.isEmpty()) s += QLatin1String(" titled ") + quoted(r.title);
    if (!r.buttons.isEmpty()) s += QLatin1String(" [") + r.buttons.join(QStringLiteral(" | ")) + QLatin1Char(']');
    return s;
}

std::string describe(const ScriptedMessages::Record& r) { return describeRecord(r).toStdString(); }

// --- Expectation ---

ScriptedMessages::Expectation& ScriptedMessages::Expectation::answer(bool yes)
{
    // Yes answers with the first button's result and No with the second's; showBox works out
    // which.
    answerMode = yes ? Answer::Yes : Answer::No;
    return *this;
}

ScriptedMessages::Expectation& ScriptedMessages::Expectation::answer(int modalResult)
{
    answerMode = Answer::Result;
    result = modalResult;
    return *this;
}

ScriptedMessages::Expectation& ScriptedMessages::Expectation::press(const QString& c)
{
    answerMode = Answer::Caption;
    // The box must have a button with this caption, or showBox reports a failure.
    caption = c;
    return *this;
}

ScriptedMessages::Expectation& ScriptedMessages::Expectation::containing()
{
    // Switches the text given to expect to a substring match, e.g. "disk" matching "No disk
    // space".
    substring = true;
    return *this;
}

ScriptedMessages::Expectation& ScriptedMessages::Expectation::containing(const QString& fragment)
{
    text = fragment;
    anyText = fragment.isEmpty();
    substring = true;
    return *this;
}

ScriptedMessages::Expectation& ScriptedMessages::Expectation::withTitle(const QString& t)
{
    title = t;
    checkTitle = true;
    return *this;
}

ScriptedMessages::Expectation& ScriptedMessages::Expectation::onAnswer(std::function<void()> action)
{
    // Runs once the box's answer is chosen and recorded, just before showBox returns.
    answerAction = std::move(action);
    return *this;
}

ScriptedMessages::Expectation& ScriptedMessages::Expectation::fill(const QString& objectName, const QString& value)
{
    // Finds the control by object name anywhere in the dialog. A check box is checked only for
    // "1", a spin box takes value.toInt(), and -1 (a missing control or another type) makes
    // execDialog report a failure.
    actions.push_back([objectName, value](QDialog& d) -> int {
        QObject* o = d.findChild<QObject*>(objectName);
        if (auto* e = qobject_cast<QLineEdit*>(o)) {
            e->setFocus();
            e->setText(value);
        } else if (auto* c = qobject_cast<QComboBox*>(o)) {
            c->setCurrentText(value);
        } else if (auto* b = qobject_cast<QCheckBox*>(o)) {
            b->setChecked(value == QLatin1String("1"));
        } else if (auto* s = qobject_cast<QSpinBox*>(o)) {
            s->setValue(value.toInt());
        } else {
            return -1;
        }
        return 0;
    });
    return *this;
}

ScriptedMessages::Expectation& ScriptedMessages::Expectation::click(const QString& objectName)
{
    actions.push_back([objectName](QDialog& d) -> int {
        auto* b = d.findChild<QAbstractButton*>(objectName);
        if (!b) return -1;
        // The focus moves to the button first, as with the mouse, so field checks run; a
        // check that keeps the focus in its field stops the click, as it does for the user.
        if (b->focusPolicy() & Qt::ClickFocus) {
            b->setFocus(Qt::MouseFocusReason);
            if (QApplication::focusWidget() && QApplication::focusWidget() != b) return 0;
        }
        // A disabled button is not clicked but the action still returns 0, so the dialog stays
        // open and the next action runs.
        if (b->isEnabled()) b->click();
        return 0;
    });
    return *this;
}

ScriptedMessages::Expectation& ScriptedMessages::Expectation::handle(std::function<int(QDialog&)> action)
{
    // The action's return decides the run: above zero ends the dialog with that result, zero goes
    // on, below zero counts as a missing control.
    actions.push_back(std::move(action));
    return *this;
}

ScriptedMessages::Expectation& ScriptedMessages::Expectation::cancelAt(int step)
{
    // The progress window reports cancel once Avanza has been called this many times; a negative
    // step never cancels.
    cancelStep = step;
    return *this;
}

// --- notices and progress windows ---

class ScriptedNotice : public Notice {
public:
    // Keeps the record's index rather than a pointer, checked against the record count at each
    // call, since records are added after it.
    ScriptedNotice(ScriptedMessages* owner, size_t record) : owner_(owner), record_(record) {}
    void Msg(const QString& text) override
    {
        if (!closed_ && record_ < owner_->records_.size()) owner_->records_[record_].updates << text;
    }
    void Close() override
    {
        if (!closed_ && record_ < owner_->records_.size()) owner_->records_[record_].closed = true;
        closed_ = true;
    }

private:
    ScriptedMessages* owner_;
    size_t record_;
    bool closed_ = false;
};

class ScriptedProgress : public Progress {
public:
    ScriptedProgress(ScriptedMessages* owner, size_t record, int cancelStep)
        : owner_(owner), record_(record), cancelStep_(cancelStep)
    {
    }
    ~ScriptedProgress() override { Close(); }
    void Msg(const QString& text, bool step) override
    {
        if (auto* r = rec()) r->updates << text;
        if (step) Avanza();
    }
    void Avanza() override
    {
        ++steps_;
        if (auto* r = rec()) r->steps = steps_;
    }
    void SetAncho(int) override {}
    // With cancelAt(3): false after two steps, true from the third Avanza on.
    bool lCancelar() const override { return cancelStep_ >= 0 && steps_ >= cancelStep_; }
    void Close() override
    {
        if (auto* r = rec()) r->closed = true;
        closed_ = true;
    }

private:
    ScriptedMessages::Record* rec()
    {
        return !closed_ && record_ < owner_->records_.size() ? &owner_->records_[record_] : nullptr;
    }
    ScriptedMessages* owner_;
    size_t record_;
    int cancelStep_;
    int steps_ = 0;
    bool closed_ = false;
};

// --- ScriptedMessages ---

void ScriptedMessages::setDefaultFailureHandler(FailureHandler handler) { defaultHandler() = std::move(handler); }

ScriptedMessages::ScriptedMessages(std::source_location where) : onFailure_(defaultHandler()), where_(where)
{
    previous_ = installMessageService(this);
}

ScriptedMessages::~ScriptedMessages()
{
    // Restored before verify, so the previous service is back in place while failures are
    // reported.
    installMessageService(previous_);
    verify();
}

ScriptedMessages::Expectation& ScriptedMessages::add(Kind kind, const QString& function, const QString& text,
                                                     std::source_location where)
{
    Expectation& e = expectations_.emplace_back();
    e.kind = kind;
    e.function = function;
    e.text = text;
    e.anyText = text.isEmpty();
    e.where = where;
    return e;
}

ScriptedMessages::Expectation& ScriptedMessages::expect(const QString& function, const QString& text,
                                                        std::source_location where)
{
    // MSGARRAY, in any case, is the pair list; any other function is a box.
    const Kind k = function.compare(QLatin1String("MSGARRAY"), Qt::CaseInsensitive) == 0 ? Kind::Pairs : Kind::Box;
    return add(k, function, text, where);
}

ScriptedMessages::Expectation& ScriptedMessages::expectError(const QString& text, std::source_location where)
{
    return add(Kind::Box, QStringLiteral("ERROR"), text, where);
}

ScriptedMessages::Expectation& ScriptedMessages::expectDialog(const QString& className, std::source_location where)
{
    return add(Kind::Dialog, className, QString(), where);
}

ScriptedMessages::Expectation& ScriptedMessages::expectNotice(const QString& text, std::source_location where)
{
    return add(Kind::Notice, QStringLiteral("AVISO"), text, where);
}

ScriptedMessages::Expectation& ScriptedMessages::expectProgress(const QString& function, const QString& text,
                                                                std::source_location where)
{
    return add(Kind::Progress, function, text, where);
}

bool ScriptedMessages::matches(const Expectation& e, Kind kind, const QString& function, const QString& text,
                               const QString& title) const
{
    // The function is compared without case, the title exactly and only when withTitle was called,
    // the text exactly unless containing was.
    if (e.kind != kind || e.function.compare(function, Qt::CaseInsensitive) != 0) return false;
    if (e.checkTitle && e.title != title) return false;
    if (e.anyText) return true;
    return e.substring ? text.contains(e.text) : text == e.text;
}

ScriptedMessages::Expectation* ScriptedMessages::nextOrdered()
{
    // Only the first unmet box, list or dialog expectation is ever a candidate, which holds those
    // kinds to script order; notice and progress expectations are passed over.
    for (auto& e : expectations_)
        if (!e.met && (e.kind == Kind::Box || e.kind == Kind::Pairs || e.kind == Kind::Dialog)) return &e;
    return nullptr;
}

ScriptedMessages::Expectation* ScriptedMessages::findUnordered(Kind kind, const QString& function,
                                                               const QString& text, const QString& title)
{
    // Takes the first unmet expectation that matches, wherever it stands in the script.
    for (auto& e : expectations_)
        if (!e.met && matches(e, kind, function, text, title)) return &e;
    return nullptr;
}

void ScriptedMessages::fail(const QString& message, const std::source_location* where)
{
    // With no expectation to point at, the failure is placed where this ScriptedMessages was
    // constructed.
    const std::source_location& w = where ? *where : where_;
    if (onFailure_) onFailure_(message.toStdString(), w.file_name(), int(w.line()));
}

static QString describeExpectation(const QString& fn, const QString& text, bool any, bool sub, const char* kind)
{
    QString s = QLatin1String(kind) + QLatin1Char(' ') + fn;
    // E.g. box ERROR containing "disk"; nothing is added for any text.
    if (!any) s += QLatin1String(sub ? " containing " : " ") + quoted(text);
    return s;
}

int ScriptedMessages::showBox(const BoxSpec& spec)
{
    Record r;
    r.kind = Kind::Box;
    r.function = spec.function;
    r.text = spec.text();
    r.title = spec.title;
    for (const auto& b : spec.buttons) r.buttons << b.caption;
    r.answer = spec.safeResult();

    Expectation* e = nextOrdered();
    if (!e || !matches(*e, Kind::Box, r.function, r.text, r.title)) {
        QString msg = QLatin1String("unexpected ") + describeRecord(r);
        if (e)
            msg += QLatin1String("; the script expects next the ") +
                   describeExpectation(e->function, e->text, e->anyText, e->substring, kindName(e->kind));
        // The expectation stays unmet and next, so a matching box later can still meet it; the
        // unexpected box is recorded and answered anyway.
        fail(msg, e ? &e->where : nullptr);
        records_.push_back(r);
        return r.answer;
    }
    e->met = true;
    // The default button's index is clamped: defaultButton 5 with two buttons picks index 1, -1
    // picks 0; no buttons gives IdOk.
    const int defaultResult = spec.buttons.empty() ? IdOk
        : spec.buttons[size_t(std::clamp(spec.defaultButton, 0, int(spec.buttons.size()) - 1))].result;
    switch (e->answerMode) {
    case Expectation::Answer::Default: r.answer = defaultResult; break;
    case Expectation::Answer::Yes: r.answer = spec.buttons.empty() ? IdOk : spec.buttons[0].result; break;
    case Expectation::Answer::No:
        r.answer = spec.buttons.size() > 1 ? spec.buttons[1].result : defaultResult;
        break;
    case Expectation::Answer::Result: r.answer = e->result; break;
    case Expectation::Answer::Caption:
        // A zero from resultOf counts as no such button, and the answer stays spec.safeResult().
        if (int res = spec.resultOf(e->caption)) r.answer = res;
        else fail(QLatin1String("the box ") + describeRecord(r) + QLatin1String(" has no button ") + quoted(e->caption), &e->where);
        break;
    }
    records_.push_back(r);
    // The action runs from a copy taken here, so it stays whole even if the action adds
    // expectations or shows more boxes.
    if (const auto action = e->answerAction) action();
    return r.answer;
}

void ScriptedMessages::showPairs(const PairListSpec& spec)
{
    if (spec.pairs.empty()) return;
    Record r;
    r.kind = Kind::Pairs;
    r.function = QStringLiteral("MSGARRAY");
    QStringList rows;
    // One row per pair, label and value split by a tab: "Total\t12\nTax\t2" for two pairs.
    for (const auto& [label, value] : spec.pairs) rows << label + QLatin1Char('\t') + value;
    r.text = rows.join(QLatin1Char('\n'));
    r.title = spec.title.isEmpty() ? QStringLiteral("Aviso") : spec.title;
    r.buttons << QStringLiteral("&Aceptar");
    r.answer = IdCancel;
    Expectation* e = nextOrdered();
    // A mismatch is reported but the list is recorded either way.
    if (!e || !matches(*e, Kind::Pairs, r.function, r.text, r.title)) fail(QLatin1String("unexpected ") + describeRecord(r), e ? &e->where : nullptr);
    else e->met = true;
    records_.push_back(r);
}

std::unique_ptr<Notice> ScriptedMessages::openNotice(const QString& function, const QString& text, const QString& title)
{
    Record r;
    r.kind = Kind::Notice;
    r.function = function;
    r.text = text;
    r.title = title;
    // A notice with no matching expectation is recorded without failure; only unmet notice
    // expectations fail, in verify.
    if (Expectation* e = findUnordered(Kind::Notice, function, text, title)) e->met = true;
    records_.push_back(r);
    return std::make_unique<ScriptedNotice>(this, records_.size() - 1);
}

std::unique_ptr<Progress> ScriptedMessages::openProgress(const ProgressSpec& spec)
{
    Record r;
    r.kind = Kind::Progress;
    r.function = spec.function;
    r.text = spec.text;
    r.title = spec.title;
    r.buttons << QStringLiteral("&Cancelar");
    int cancelStep = -1;
    if (Expectation* e = findUnordered(Kind::Progress, spec.function, spec.text, spec.title)) {
        e->met = true;
        cancelStep = e->cancelStep;
    }
    records_.push_back(r);
    return std::make_unique<ScriptedProgress>(this, records_.size() - 1, cancelStep);
}

int ScriptedMessages::execDialog(QDialog& dialog, const QString& name)
{
    Record r;
    r.kind = Kind::Dialog;
    r.function = name;
    r.title = dialog.windowTitle();
    // An unexpected dialog is answered Rejected and never shown, so its controls are not touched.
    r.answer = QDialog::Rejected;

    Expectation* e = nextOrdered();
    if (!e || !matches(*e, Kind::Dialog, name, QString(), r.title)) {
        fail(QLatin1String("unexpected ") + describeRecord(r), e ? &e->where : nullptr);
        records_.push_back(r);
        return r.answer;
    }
    e->met = true;
    // Recorded before the actions run, so the boxes the dialog shows come after it.
    records_.push_back(r);
    const size_t index = records_.size() - 1;
    const std::source_location where = e->where;
    const auto actions = e->actions;
    const auto mode = e->answerMode;
    const int fixed = e->result;

    // A cleared result, then shown, activated and given a pass of the event loop, so the dialog is
    // on screen before the first action.
    dialog.setResult(0);
    dialog.show();
    dialog.activateWindow();
    QCoreApplication::processEvents();
    int result = 0;
    bool finished = false;
    for (const auto& action : actions) {
        const int res = action(dialog);
        if (res < 0) {
            fail(QLatin1String("a control named in the script is missing from the dialog ") + name, &where);
            continue;
        }
        if (res > 0) {
            result = res;
            finished = true;
            break;
        }
        // An action that closed the dialog, such as a click that accepts it, ends the run with the
        // dialog's own result.
        if (!dialog.isVisible()) {
            result = dialog.result();
            finished = true;
            break;
        }
    }
    // answer(int) overrides whatever the actions did, even when they closed the dialog.
    if (mode == Expectation::Answer::Result) {
        result = fixed;
        finished = true;
    } else if (!finished && actions.empty()) {
        result = QDialog::Accepted;
        finished = true;
    }
    if (!finished) {
        fail(QLatin1String("the dialog ") + name + QLatin1String(" stayed open after the script's actions"), &where);
        result = QDialog::Rejected;
    }
    dialog.hide();
    // Left hidden with the final result set, so the caller reads it from the dialog too.
    dialog.setResult(result);
    records_[index].answer = result;
    return result;
}

void ScriptedMessages::verify()
{
    for (auto& e : expectations_) {
        if (e.met) continue;
        fail(QLatin1String("expected ") +
                 describeExpectation(e.function, e.text, e.anyText, e.substring, kindName(e.kind)) +
                 QLatin1String(" was never shown"),
             &e.where);
        // The script is emptied below, so a second verify, such as the destructor's after an
        // explicit one, reports nothing twice.
        e.met = true;
    }
    expectations_.clear();
}

bool ScriptedMessages::allMet() const
{
    // True after verify, which empties the script.
    for (const auto& e : expectations_)
        if (!e.met) return false;
    return true;
}

QStringList ScriptedMessages::texts(const QString& function) const
{
    QStringList out;
    // An empty function selects every record; names are compared without case.
    for (const auto& r : records_)
        if (function.isEmpty() || r.function.compare(function, Qt::CaseInsensitive) == 0) out << r.text;
    return out;
}

int ScriptedMessages::count(const QString& function) const
{
    int n = 0;
    // Unlike texts and last, an empty function counts only records whose function is empty.
    for (const auto& r : records_)
        if (r.function.compare(function, Qt::CaseInsensitive) == 0) ++n;
    return n;
}

const ScriptedMessages::Record* ScriptedMessages::last(const QString& function) const
{
    // Searched from the newest record back; null if none.
    for (auto it = records_.rbegin(); it != records_.rend(); ++it)
        if (function.isEmpty() || it->function.compare(function, Qt::CaseInsensitive) == 0) return &*it;
    return nullptr;
}

} // namespace kit
