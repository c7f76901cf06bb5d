// Every date field of every window the walk meets takes a date typed or pasted with a four-digit
// year, and one pasted with blanks around it, and keeps that year: it reads as that date at once
// and shows it back in the program's format once its exit check has run. Enter in a date field
// that has an accept button presses it, the focus in the field as its user has it and the
// program's Enter-as-Tab in force; a window of dates gone through with Return from its first date
// is accepted by Return in its last. On a folder of small flocks the reports of a period print the
// period typed that way, and the covering entry stores its coverings on the dates typed.

#include "walk.h"

#include "common/DlgGet.h"
#include "common/FechaCtrl.h"
#include "dialogs/ReportDialog.h"
#include "farmbooks/FrmLibro.h"
#include "kit/ArrayBrowse.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "mating/FrmCubAlta.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QAbstractSpinBox>
#include <QHash>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kTyped = QStringLiteral("01/01/2024");
const xbase::Date kDate = xbase::Date::fromYmd(2024, 1, 1);

// What each date field is given: keys, or the clipboard pasted.
struct Entry {
    QString text;
    bool paste;
    xbase::Date date;
};
const Entry kEntries[] = {{kTyped, false, kDate},
                          {kTyped, true, kDate},
                          {QStringLiteral(" 30/11/2026 "), true, xbase::Date::fromYmd(2026, 11, 30)}};

// The field typed over (keys, or the clipboard pasted), all of it selected first. The focus stays
// where it is: leaving a field would run its window's own exit checks.
void typeOver(QLineEdit* field, const QString& text, bool paste)
{
    field->selectAll();
    if (paste) {
        QApplication::clipboard()->setText(text);
        field->paste();
    } else {
        QTest::keyClicks(field, text);
    }
}

// A button held while Enter is tried on it: made checkable with its signals blocked, a press flips
// it and runs nothing; as it was again afterwards.
class HeldButton {
public:
    explicit HeldButton(QAbstractButton* b)
        : b_(b), checkable_(b->isCheckable()), checked_(b->isChecked()), blocked_(b->blockSignals(true))
    {
        b->setCheckable(true);
        b->setChecked(false);
    }
    ~HeldButton()
    {
        b_->setChecked(checked_);
        b_->setCheckable(checkable_);
        b_->blockSignals(blocked_);
    }
    HeldButton(const HeldButton&) = delete;
    HeldButton& operator=(const HeldButton&) = delete;
    bool pressed() const { return b_->isChecked(); }
    void release() { b_->setChecked(false); }

private:
    QAbstractButton* b_;
    bool checkable_, checked_, blocked_;
};

// Whether Enter in the field, the focus in it, presses the button. Meanwhile the window's exit
// checks are paused and the button held. A window not shown yet (a dialog as it comes up) is
// shown for the key.
std::optional<bool> enterPresses(QWidget& window, QLineEdit* field, QAbstractButton* accept)
{
    auto* form = qobject_cast<kit::TForm*>(&window);
    std::optional<kit::PauseChecks> pause;
    if (form) pause.emplace(form->checks());
    const bool shown = window.isVisible();
    if (!shown) window.show();
    QApplication::setActiveWindow(&window);
    const QPointer<QWidget> had = QApplication::focusWidget();
    field->setFocus(Qt::OtherFocusReason);
    std::optional<bool> pressed;
    if (QApplication::focusWidget() == field) {
        const HeldButton held(accept);
        QTest::keyClick(field, Qt::Key_Return);
        pressed = held.pressed();
    }
    if (had && had->window() == &window) had->setFocus(Qt::OtherFocusReason);
    if (!shown) window.hide();
    return pressed;
}

// What a window's user fills in, in the order it stands on the window (top to bottom, left to
// right): the date fields; whether a typed field of another kind is there (a code, a number, a
// text); and whether anything but dates (a typed field or a list to choose from) stands at or after
// the first date. A window of dates is one whose typed fields are all dates, its lists and tables
// aside (a dialog of dates whose choices stand after them: a treatment to give, a kind of
// insemination), or one with nothing but dates from its first date on (a ram or a flock asked
// first, what the dates are for). A record entry screen has typed fields of other kinds, or a
// code or a type to choose after its dates.
struct TypedFields {
    std::vector<QLineEdit*> dates;
    bool others = false;
    bool afterDates = false;
};
TypedFields typedFields(QWidget& window)
{
    enum class Kind { Date, Typed, Choice };
    std::vector<std::pair<QWidget*, Kind>> inputs;
    auto usable = [&window](QWidget* w) { return w->isVisibleTo(&window) && w->isEnabled(); };
    for (QLineEdit* e : window.findChildren<QLineEdit*>()) {
        if (!usable(e) || e->isReadOnly()) continue;
        // The edit of a spin box or of a list that takes typing is a field of its own kind.
        const bool inner = qobject_cast<QAbstractSpinBox*>(e->parentWidget()) || qobject_cast<QComboBox*>(e->parentWidget());
        inputs.emplace_back(e, !inner && dateFieldButton(e) ? Kind::Date : Kind::Typed);
    }
    for (QTextEdit* e : window.findChildren<QTextEdit*>())
        if (usable(e) && !e->isReadOnly()) inputs.emplace_back(e, Kind::Typed);
    for (QPlainTextEdit* e : window.findChildren<QPlainTextEdit*>())
        if (usable(e) && !e->isReadOnly()) inputs.emplace_back(e, Kind::Typed);
    for (QComboBox* c : window.findChildren<QComboBox*>())
        if (usable(c)) inputs.emplace_back(c, Kind::Choice);
    auto at = [&window](QWidget* w) { return w->mapTo(&window, QPoint(0, 0)); };
    std::stable_sort(inputs.begin(), inputs.end(), [&](const auto& a, const auto& b) {
        const QPoint pa = at(a.first), pb = at(b.first);
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    TypedFields t;
    for (const auto& [w, kind] : inputs) {
        if (kind == Kind::Date) t.dates.push_back(static_cast<QLineEdit*>(w));
        else if (!t.dates.empty()) t.afterDates = true;
        if (kind == Kind::Typed) t.others = true;
    }
    return t;
}

// What accepts a window from its date field: the field's own button, else its Aceptar, else its
// default button; nullptr when it has none its user can press.
QAbstractButton* acceptOf(QWidget& window, QLineEdit* field)
{
    auto usable = [&window](QAbstractButton* b) { return b && b->isEnabled() && b->isVisibleTo(&window); };
    if (QAbstractButton* own = dateFieldAccept(field); usable(own)) return own;
    if (auto* aceptar = window.findChild<QAbstractButton*>(QStringLiteral("oAceptar")); usable(aceptar)) return aceptar;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->isDefault() && usable(b)) return b;
    return nullptr;
}

// Which of the animals of a register: its first code of that sex.
QString firstOfSex(const char* key, const char* sex)
{
    auto area = xbase::WorkArea::open(FILEDAT(key).cFileDat, {true, true, ""});
    for (area->goTop(); !area->eof(); area->skip())
        if (QString::fromStdString(area->getString("SEXO")).trimmed() == QLatin1String(sex))
            return QString::fromStdString(area->getString("IDENTIFIC")).trimmed();
    return QString();
}

class FourDigitYearCheck : public walk::Check {
public:
    explicit FourDigitYearCheck(bool filled) : walk::Check("four-digit years"), filled_(filled) {}

    void dialog(QDialog& d, const QString& name) override { fields(d, name); }
    void box(const kit::BoxSpec& spec) override
    {
        if (entering_) told_ << spec.text().simplified();
    }
    void screen(kit::TForm& f) override
    {
        fields(f, walk->launcher);
        // The prompt of one date a farm book asks when its user picks another day ("Otro"),
        // met as it comes up and accepted unpressed: it finds nothing on an empty date.
        if (auto* libro = qobject_cast<farmbooks::TFrmLibro*>(&f)) {
            const walk::Walk::Unpressed unpressed(*walk);
            libro->MnuOtra();
        }
        if (!filled_) return;
        if (auto* report = qobject_cast<reports::ReportDialog*>(&f)) period(*report);
        if (auto* entry = qobject_cast<TFrmCubAlta*>(&f)) covering(*entry);
    }
    void ends() override
    {
        // The change of a date, which the reader import opens only on a reading of an old date: on
        // the main window.
        {
            TFrmGetFecha cambio(walk->main);
            fields(cambio, QStringLiteral("TFrmGetFecha"));
        }
        for (const char* cls : kDateWindows)
            if (!dateWindowsMet_.contains(QLatin1String(cls)))
                walkFault(QStringLiteral("the walk met no %1 as a window of dates with an accept button").arg(QLatin1String(cls)));
        if (fields_ < 20) walkFault(QStringLiteral("the walk met %1 date fields, too few to mean anything").arg(fields_));
        if (enters_ == 0) walkFault(QStringLiteral("the walk met no date field with an accept button"));
        if (dateWindows_ == 0) walkFault(QStringLiteral("the walk met no window of dates only with an accept button"));
        if (!filled_) return;
        // The reports of a period that must have printed it: each prints a page on the flocks'
        // coverings of those years.
        for (const QString& report : kReports.keys())
            if (!printed_.contains(report)) walkFault(report + QStringLiteral(" printed no period typed with four digits"));
        if (entries_ == 0) walkFault(QStringLiteral("no covering was entered with four-digit years"));
    }

private:
    // Each date field of the window, typed and pasted over.
    void fields(QWidget& w, const QString& name)
    {
        const QString cls = QString::fromLatin1(w.metaObject()->className());
        if (seen_.contains(cls + '|' + w.windowTitle())) return;
        seen_.insert(cls + '|' + w.windowTitle());
        for (QLineEdit* field : w.findChildren<QLineEdit*>()) {
            if (!dateFieldButton(field) || !field->isEnabled() || field->isReadOnly()) continue;
            ++fields_;
            const QString before = field->text();
            const bool modified = field->isModified();
            const QString where = cls + " (" + name + ") " + field->objectName();
            for (const Entry& e : kEntries) {
                typeOver(field, e.text, e.paste);
                const QString how = where + (e.paste ? " pasted" : " typed");
                const QString read = field->text();
                if (kit::textToDate(read) != e.date) {
                    fault(how + QStringLiteral(" \"%1\" holds \"%2\"").arg(e.text, read));
                    continue;
                }
                if (!EDITFECHA(field) || field->text() != kit::dateToText(e.date))
                    fault(how + QStringLiteral(" \"%1\" is shown back as \"%2\"").arg(e.text, field->text()));
            }
            field->setText(before);
            field->setModified(modified);
            QAbstractButton* accept = dateFieldAccept(field);
            if (!accept || !accept->isEnabled() || !field->isVisibleTo(&w)) continue;
            ++enters_;
            const std::optional<bool> pressed = enterPresses(w, field, accept);
            if (!pressed) fault(where + QStringLiteral(" could not be given the focus for Enter"));
            else if (!*pressed) fault(where + QStringLiteral(": Enter does not press \"%1\"").arg(accept->text()));
        }
        acceptsOnEnter(w, cls + " (" + name + ") \"" + w.windowTitle() + "\"");
    }

    // A window of dates (typedFields) that has an accept button, gone through as its user does:
    // Return in each date field in turn, its exit checks running, a date typed where one is empty
    // (the one before it, so that a period is one); Return in the last one accepts the window. The
    // buttons Return may press are held meanwhile, and the walk answers the window afterwards as it
    // would have; every date is given back afterwards.
    void acceptsOnEnter(QWidget& w, const QString& where)
    {
        const TypedFields typed = typedFields(w);
        // Typed fields of other kinds keep a window out, unless they stand before its dates or only
        // narrow what it does and may stay empty.
        const bool narrowing = std::any_of(std::begin(kNarrowedDateWindows), std::end(kNarrowedDateWindows),
                                           [&w](const char* cls) { return w.inherits(cls); });
        if (typed.dates.empty() || (typed.others && typed.afterDates && !narrowing)) return;
        QLineEdit* last = typed.dates.back();
        QAbstractButton* accept = acceptOf(w, last);
        if (!accept) return;
        ++dateWindows_;
        for (const char* cls : kDateWindows)
            if (w.inherits(cls)) dateWindowsMet_.insert(QLatin1String(cls));
        auto* form = qobject_cast<kit::TForm*>(&w);
        auto* dialog = qobject_cast<QDialog*>(&w);
        std::vector<std::pair<QString, bool>> before;
        for (QLineEdit* e : typed.dates) before.emplace_back(e->text(), e->isModified());
        const bool shown = w.isVisible();
        const QPointer<QWidget> had = QApplication::focusWidget();
        {
            std::optional<kit::PauseChecks> pause;
            if (form) pause.emplace(form->checks());
            if (!shown) w.show();
            QApplication::setActiveWindow(&w);
        }
        // Each button once: a second hold would take the first one's state for the button's own.
        std::vector<QAbstractButton*> buttons{accept};
        for (QLineEdit* e : typed.dates)
            if (QAbstractButton* own = dateFieldAccept(e); own && std::find(buttons.begin(), buttons.end(), own) == buttons.end())
                buttons.push_back(own);
        std::vector<std::unique_ptr<HeldButton>> held;
        for (QAbstractButton* b : buttons) held.push_back(std::make_unique<HeldButton>(b));
        const int result = dialog ? dialog->result() : 0;
        if (dialog) dialog->setResult(QDialog::Rejected);
        told_.clear();
        QString previous = kTyped;
        bool closedAccepted = false;
        for (QLineEdit* e : typed.dates) {
            const QString field = where + " " + e->objectName();
            if (QApplication::focusWidget() != e) {
                std::optional<kit::PauseChecks> pause;
                if (form) pause.emplace(form->checks());
                e->setFocus(Qt::OtherFocusReason);
            }
            if (QApplication::focusWidget() != e) {
                fault(field + QStringLiteral(" could not be given the focus for Enter"));
                break;
            }
            if (e->text().trimmed().isEmpty()) typeOver(e, previous, false);
            if (!kit::textToDate(e->text()).empty()) previous = e->text();
            // What an earlier date pressed of its own is no concern here.
            for (const auto& h : held) h->release();
            entering_ = true;
            QTest::keyClick(e, Qt::Key_Return);
            entering_ = false;
            closedAccepted = dialog && !dialog->isVisible() && dialog->result() != QDialog::Rejected &&
                             dialog->result() != kit::IdCancel;
            if (closedAccepted) break;
            if (e != last || held.front()->pressed()) continue;
            QString how = field + QStringLiteral(": Return in the last date does not press \"%1\"").arg(accept->text());
            if (QWidget* now = QApplication::focusWidget(); now && now != e) how += QStringLiteral(", it moves on to ") + now->objectName();
            if (!told_.isEmpty()) how += QStringLiteral(", told \"") + told_.join(QStringLiteral("\", \"")) + '"';
            fault(how);
        }
        held.clear();
        if (dialog && !closedAccepted) dialog->setResult(result);
        std::optional<kit::PauseChecks> pause;
        if (form) pause.emplace(form->checks());
        for (size_t i = 0; i < typed.dates.size(); ++i) {
            typed.dates[i]->setText(before[i].first);
            typed.dates[i]->setModified(before[i].second);
        }
        if (had && had->window() == &w) had->setFocus(Qt::OtherFocusReason);
        if (!shown) w.hide();
    }

    // A report's period typed with four-digit years: its first page prints that period.
    void period(reports::ReportDialog& report)
    {
        const QString cls = QString::fromLatin1(report.metaObject()->className());
        if (!kReports.contains(cls) || !report.oDesde || !report.oHasta) return;
        const QString desde = report.oDesde->text(), hasta = report.oHasta->text();
        typeOver(report.oDesde, kTyped, false);
        typeOver(report.oHasta, QStringLiteral("31/12/2026"), true);
        const auto shown = walk->prn.previews.size();
        const QPointer<reports::ReportDialog> vivo(&report);
        try {
            report.Imprimir(false);
        } catch (const std::exception& e) {
            fault(cls + " (report): " + QString::fromLocal8Bit(e.what()));
        }
        if (walk->prn.previews.size() == shown) {
            fault(cls + QStringLiteral(" showed nothing for \"%1\"-\"31/12/2026\"").arg(kTyped));
        } else {
            QStringList texts;
            for (const kit::PageOp& op : textOps(*walk->prn.previews.back(), 0)) texts << op.text;
            const QString page = texts.join(u'\n');
            if (page.contains(kReports.value(cls))) printed_.insert(cls);
            else fault(cls + " does not print \"" + kReports.value(cls) + "\" on its first page:\n" + page.left(400));
        }
        if (!vivo) return;
        report.oDesde->setText(desde);
        report.oHasta->setText(hasta);
    }

    // A covering entered over a period typed with four-digit years is stored on those dates
    // and listed with them; what it stored is taken back.
    void covering(TFrmCubAlta& entry)
    {
        const QString padre = firstOfSex("GENEALO", "M"), madre = firstOfSex("GENEALO", "H");
        if (padre.isEmpty() || madre.isEmpty()) {
            fault(QStringLiteral("the register has no ram or no ewe to cover"));
            return;
        }
        xbase::WorkArea& cub = entry.oDbfCub->workArea();
        const uint32_t before = cub.recCount();
        entry.oPadre->setText(padre);
        typeOver(entry.oFecha, kTyped, false);
        typeOver(entry.oHasta, QStringLiteral("15/01/2024"), true);
        entry.oTipo->setCurrentIndex(1);   // cervical: a covering on each end of the period
        entry.AceptarClick();
        if (entry.paso() != 2) {
            fault(QStringLiteral("the ram step over \"%1\"-\"15/01/2024\" was refused").arg(kTyped));
            return;
        }
        entry.oMadre->setText(madre);
        // A warning about the ewe keeps her in her field; the same code accepted again is taken.
        for (int i = 0; i < 2 && entry.oBrowse->rows().empty(); ++i) entry.AceptarClick();
        if (entry.oBrowse->rows().empty()) {
            fault(QStringLiteral("the covering of ") + madre + " was not stored");
        } else {
            ++entries_;
            const QStringList& row = entry.oBrowse->rows().back();
            if (row.value(1) != QStringLiteral("01/01/24") || row.value(2) != QStringLiteral("15/01/24"))
                fault(QStringLiteral("the covering entered over \"%1\"-\"15/01/2024\" is listed %2-%3").arg(kTyped, row.value(1), row.value(2)));
            QStringList dates;
            for (uint32_t r = before + 1; r <= cub.recCount(); ++r)
                if (cub.goTo(r)) dates << QString::fromStdString(cub.getDate("FECHA").dtos());
            if (dates != QStringList{QStringLiteral("20240101"), QStringLiteral("20240115")})
                fault("the covering is stored on " + dates.join(", "));
        }
        for (uint32_t r = before + 1; r <= cub.recCount(); ++r) {
            entry.oDbfCub->goTo(r);
            entry.oDbfCub->deleteRecord();
        }
        entry.CancelarClick();
    }

    // The reports of a period checked, with the period as their first page prints it.
    inline static const QHash<QString, QString> kReports{
        {QStringLiteral("TFrmLstInsResultados"), QStringLiteral("Desde la Cubrición 01/01/24 hasta la 31/12/26")},
        {QStringLiteral("TFrmCubLstFecha"), QStringLiteral("Desde la fecha 01/01/24 hasta 31/12/26")},
    };

    // Windows of dates that the walk must meet as such, each run from its own place in the
    // program: the group treatments (a list after the date), the one-date prompt, the change
    // of a date and the mating periods.
    static constexpr const char* kDateWindows[] = {"TFrmNacTratLote", "TZtFrmDlgGetFecha", "TFrmGetFecha",
                                                   "TFrmCubAsigna", "TFrmCubBorrarIntervalo"};
    // Windows of dates whose other typed fields only narrow what they do and may stay empty: the
    // coverings of a period deleted, of one ram only when one is given.
    static constexpr const char* kNarrowedDateWindows[] = {"TFrmCubBorrarIntervalo"};

    bool filled_;
    QSet<QString> seen_, dateWindowsMet_;
    QSet<QString> printed_;
    int fields_ = 0, entries_ = 0, enters_ = 0, dateWindows_ = 0;
    bool entering_ = false;
    QStringList told_;
};

} // namespace

namespace walk {

std::unique_ptr<Check> fourDigitYearCheck(bool filled) { return std::make_unique<FourDigitYearCheck>(filled); }

} // namespace walk
