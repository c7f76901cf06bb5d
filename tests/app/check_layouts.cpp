// Every window at its default size with the fonts in use: no control outside its window or its
// parent, and no text cut in a label (a data label filled with the longest value it declares),
// a button, a check box, a combo box, a group box's title, a tab or a column header, nor grid
// columns running off the grid, nor the window's title in its title bar. The screens are found through the launcher registry the
// program runs with (so a screen registered tomorrow is walked too), plus the main window and
// the dialogs that screens open from inside. On a folder of small flocks the walk also steps the
// record screens to both ends, runs every report and presses its Ver and Excel (walk.cpp).

#include "walk.h"

#include "common/FrmSelectOveja.h"
#include "farmbooks/FrmLibro.h"
#include "kit/AppData.h"
#include "kit/IniFile.h"
#include "kit/MessageService.h"
#include "kit/SilentMessages.h"
#include "kit/MsgForms.h"
#include "register/FrmGenOtras.h"
#include "register/FrmGenOtrasReidentificar.h"
#include "register/FrmGenOtros2Bolo.h"
#include "printing/ZtPreviewControl.h"
#include "dialogs/ReportDialog.h"
#include "shell/Calculadora.h"
#include "shell/ErrorForm.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/FrmMain.h"
#include "shell/Launchers.h"
#include "shell/Main.h"
#include "shell/RecordScreen.h"
#include "shell/MakeFiles.h"
#include "xbase/workarea.h"

#ifdef VELMOR_FLOCKFOLDER
#include "../../bench/flockfolder.h"
#endif

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QPointer>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QStatusBar>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <QXmlStreamReader>

#include <algorithm>
#include <functional>

#include "Lanzadores.h"
#include "../printing/support_prn.h"

namespace {

QString plain(QString text)
{
    // "&&" is a shown ampersand, "&x" marks the hot letter.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(1), QLatin1Char('&'));
    return text;
}

QString named(const QWidget* w)
{
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return text.isEmpty() ? name : name + " \"" + text.left(40) + "\"";
}

// Parts of a compound control (a spin box's editor, a grid's cells, a tool bar's extension
// button) are laid out by their owner; the content of a scrolled area may lie beyond the
// visible part, but its texts must still fit their labels.
enum class Part { Own, Scrolled, Internal };

bool ownsItsParts(const QWidget* w)
{
    return (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w)) ||
           qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w) || qobject_cast<const QStatusBar*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QCalendarWidget*>(w);
}

Part partOf(const QWidget* w, const QWidget* top)
{
    Part part = Part::Own;
    for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        if (ownsItsParts(p)) return Part::Internal;
        if (qobject_cast<const QScrollArea*>(p)) part = Part::Scrolled;
    }
    return part;
}

// What is wrong with a window's caption, or nothing: the title bar shows it bold, in the
// window's font or the desktop's title font (the wider), beside the bar's icon and buttons,
// which take 120 px (a 16-px icon, three 28-px buttons and 10 px at each end).
QString captionFault(const QWidget* top)
{
    const QString title = top->windowTitle().trimmed();
    if (title.isEmpty()) return QString();
    int text = 0;
    for (QFont font : {top->font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
        font.setBold(true);
        text = std::max(text, QFontMetrics(font).horizontalAdvance(title));
    }
    const int need = text + 120;
    if (need <= top->width()) return QString();
    return QStringLiteral("caption \"%1\" needs %2 px, the window is %3").arg(title).arg(need).arg(top->width());
}

// Where a control shows something: a label only as far as its text reaches.
QRect shownRect(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap() && l->pixmap().isNull() && l->frameShape() == QFrame::NoFrame) {
        const int reach = std::min(l->width(), l->sizeHint().width());
        const bool right = l->alignment() & Qt::AlignRight;
        return QRect(right ? l->x() + l->width() - reach : l->x(), l->y(), reach, l->height());
    }
    return w->geometry();
}

bool isControl(const QWidget* w)
{
    return (qobject_cast<const QLabel*>(w) && !static_cast<const QLabel*>(w)->text().isEmpty()) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// Controls of one parent drawn over each other (a label running under the field beside it).
void checkOverlaps(QWidget* top, QStringList& faults)
{
    QList<QWidget*> parents{top};
    parents += top->findChildren<QWidget*>();
    for (QWidget* parent : parents) {
        if (ownsItsParts(parent)) continue;
        if (parent != top && (!parent->isVisibleTo(top) || partOf(parent, top) == Part::Internal)) continue;
        QList<QWidget*> controls;
        for (QWidget* c : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isWindow() && c->isVisibleTo(top) && isControl(c)) controls << c;
        for (qsizetype i = 0; i < controls.size(); ++i)
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                if (shownRect(controls[i]).intersects(shownRect(controls[j])))
                    faults << named(controls[i]) + ": drawn over by " + named(controls[j]);
    }
}

void checkHeader(const QHeaderView* header, const QAbstractItemView* view, const QString& where, QStringList& faults)
{
    if (!header || header->isHidden() || !header->model()) return;
    // Sections of the selection are drawn bold where the header highlights them.
    QFont font = header->font();
    font.setBold(font.bold() || header->highlightSections());
    const QFontMetrics fm(font);
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i)) continue;
        const QString text = header->model()->headerData(i, header->orientation()).toString();
        const int need = fm.horizontalAdvance(text) + margin;
        if (header->sectionSize(i) < need)
            faults << where + QStringLiteral(": column \"%1\" %2 px for %3").arg(text).arg(header->sectionSize(i)).arg(need);
    }
    if (view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOn && header->length() > view->viewport()->width())
        faults << where + QStringLiteral(": columns %1 px in a grid of %2").arg(header->length()).arg(view->viewport()->width());
}

// What is wrong with a shown window's layout, one line per fault.
QStringList layoutFaults(QWidget* top)
{
    QStringList faults;
    const QRect inside = top->rect();
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(top)) continue;
        const Part part = partOf(w, top);
        if (part == Part::Internal) continue;
        const QString where = named(w);
        if (part == Part::Own) {
            const QRect at(w->mapTo(top, QPoint(0, 0)), w->size());
            if (!inside.contains(at)) {
                faults << where + QStringLiteral(": at %1,%2 %3x%4 outside the window %5x%6")
                                      .arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()).arg(inside.width()).arg(inside.height());
                continue;
            }
            if (!w->parentWidget()->rect().contains(w->geometry()))
                faults << where + QStringLiteral(": outside its parent %1").arg(named(w->parentWidget()));
        }

        const QFontMetrics fm(w->font());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // A data label is empty on empty tables: it is filled with the longest value it
            // declares it can show.
            if (const QString longest = label->property("muestra").toString(); !longest.isEmpty()) {
                const QString shown = label->text();
                label->setText(longest);
                const int need = label->sizeHint().width();
                label->setText(shown);
                if (need > label->width() + 1)
                    faults << where + QStringLiteral(": its longest value needs %1 px, has %2").arg(need).arg(label->width());
            }
            // A label made to cut its free text shows it whole in its tool tip.
            if (label->text().isEmpty() || !label->pixmap().isNull() || label->property("recorta").toBool()) continue;
            const QSize hint = label->sizeHint();
            if (label->wordWrap()) {
                const int need = label->heightForWidth(label->width());
                if (need > label->height() + 1)
                    faults << where + QStringLiteral(": text needs %1 px of height, has %2").arg(need).arg(label->height());
            } else if (hint.width() > label->width() + 1) {
                faults << where + QStringLiteral(": text needs %1 px, has %2").arg(hint.width()).arg(label->width());
            }
        } else if (auto* push = qobject_cast<QPushButton*>(w)) {
            if (push->text().isEmpty()) continue;
            QStyleOptionButton opt;
            opt.initFrom(push);
            opt.text = push->text();
            const int room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, push).width();
            const int icon = push->icon().isNull() ? 0 : push->iconSize().width() + 4;
            const int need = fm.horizontalAdvance(plain(push->text())) + icon;
            if (need > room) faults << where + QStringLiteral(": text needs %1 px, has %2").arg(need).arg(room);
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            if (w->sizeHint().width() > w->width())
                faults << where + QStringLiteral(": needs %1 px, has %2").arg(w->sizeHint().width()).arg(w->width());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // A file dialog's "look in" list shows the folder's whole path, as long as wherever
            // the user keeps the folder (here the test's temporary folder, of random letters):
            // the dialog cuts it, and no layout of ours can hold every path.
            if (combo->objectName() == QLatin1String("lookInCombo") && qobject_cast<QFileDialog*>(top)) continue;
            QStyleOptionComboBox opt;
            opt.initFrom(combo);
            opt.editable = combo->isEditable();
            opt.frame = combo->hasFrame();
            const int room =
                combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo).width();
            for (int i = 0; i < combo->count(); ++i) {
                const int need = fm.horizontalAdvance(combo->itemText(i)) + (combo->isEditable() ? 4 : 0);
                if (need > room) {
                    faults << where + QStringLiteral(": item \"%1\" needs %2 px, has %3").arg(combo->itemText(i)).arg(need).arg(room);
                    break;
                }
            }
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            if (group->title().isEmpty()) continue;
            const int need = fm.horizontalAdvance(plain(group->title())) + 16;
            if (need > group->width())
                faults << where + QStringLiteral(": title needs %1 px, has %2").arg(need).arg(group->width());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            if (tabs->sizeHint().width() > tabs->width())
                faults << where + QStringLiteral(": tabs need %1 px, have %2").arg(tabs->sizeHint().width()).arg(tabs->width());
        } else if (auto* table = qobject_cast<QTableView*>(w)) {
            checkHeader(table->horizontalHeader(), table, where, faults);
        } else if (auto* tree = qobject_cast<QTreeView*>(w)) {
            checkHeader(tree->header(), tree, where, faults);
        }
    }
    checkOverlaps(top, faults);
    if (const QString caption = captionFault(top); !caption.isEmpty()) faults << caption;
    return faults;
}

QString titleOf(const QWidget* w, const QString& fallback)
{
    const QString t = w->windowTitle();
    return fallback + (t.isEmpty() ? QString() : " \"" + t + "\"");
}

// Shows each window it meets at its default size and records what is wrong: every screen a
// launcher leaves open, every dialog and box that comes up. Where the walk looks at captions
// only (a folder the program has never run in), the other faults are left to the other walks.
class LayoutCheck : public walk::Check {
public:
    enum class Looks { Captions, Everything };
    explicit LayoutCheck(Looks looks) : walk::Check(looks == Looks::Captions ? "captions" : "layout"), looks_(looks) {}

    QSet<QString> seen;

    void check(QWidget& w, const QString& name)
    {
        const QString key = QString::fromLatin1(w.metaObject()->className()) + '|' + w.windowTitle();
        if (seen.contains(key)) return;
        seen.insert(key);
        const bool wasVisible = w.isVisible();
        if (!wasVisible) w.show();
        QCoreApplication::processEvents();
        if (looks_ == Looks::Everything) {
            QStringList found = layoutFaults(&w);
            // Every page of the window's tabs, not only the one it opens on.
            for (QTabWidget* tabs : w.findChildren<QTabWidget*>()) {
                const int shown = tabs->currentIndex();
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    QCoreApplication::processEvents();
                    found += layoutFaults(&w);
                }
                tabs->setCurrentIndex(shown);
            }
            found.removeDuplicates();
            for (const QString& f : found) fault(titleOf(&w, name) + " / " + f);
        } else if (const QString caption = captionFault(&w); !caption.isEmpty()) {
            fault(titleOf(&w, name) + " / " + caption);
        }
        if (!wasVisible) w.hide();
    }

    void starts(QWidget& main) override { check(main, "FrmMain"); }
    void box(const kit::BoxSpec& spec) override
    {
        auto box = kit::buildBox(spec);
        check(*box, spec.function + " " + spec.text().left(30));
    }
    void dialog(QDialog& dialog, const QString& name) override { check(dialog, name); }
    void screen(kit::TForm& f) override
    {
        check(f, walk->launcher);
        // The dialogs a screen opens from its own buttons, met as they come up modal (accepted
        // unpressed, so they change nothing): a farm book's entry form and its print form.
        if (auto* libro = qobject_cast<farmbooks::TFrmLibro*>(&f)) {
            const walk::Walk::Unpressed unpressed(*walk);
            libro->MnuAlta();
            libro->MnuImprimir();
        }
    }

private:
    Looks looks_;
};

// A farm folder's tables, empty: every window met, and the dialogs that screens open from
// inside themselves.
class EmptyTablesLayoutCheck : public LayoutCheck {
public:
    EmptyTablesLayoutCheck() : LayoutCheck(Looks::Everything) {}
    void ends() override
    {
        QWidget& main = *walk->main;
        TErrorForm error(QStringLiteral("Error de prueba"), {QStringLiteral("&Aceptar"), QStringLiteral("&Salir")}, &main);
        check(error, "TErrorForm");
        TFrmSelectOveja picker(&main);
        if (picker.Inicializa(&main, QStringLiteral("Genealo"))) check(picker, "TFrmSelectOveja");
        shell::TFrmCalculadora calc(&main);
        check(calc, "TFrmCalculadora");
        if (seen.size() <= 10) walkFault(QStringLiteral("the walk met %1 windows, too few to mean anything").arg(seen.size()));
    }
};

// A folder of small flocks: every window met, and after the walk the screens of one animal, on
// an animal of each kind, and the dialogs the non-registered ewes' screen opens over itself.
class FilledLayoutCheck : public LayoutCheck {
public:
    FilledLayoutCheck() : LayoutCheck(Looks::Everything) {}
    void ends() override
    {
        QWidget& main = *walk->main;
        QStringList escaped;
        const walk::Opened look = [&](kit::TForm& f, const QString& name) { check(f, name); };
        const struct {
            const char* launcher;
            const char* table;
        } animals[] = {{"MNUGENOVEJAS", "GENEALO"}, {"MNUGENOVEJAS", "BAJAS"}, {"MNUGENOTRAS", "OTRAS"}};
        for (const auto& a : animals) {
            const QString code = firstRecord(a.table);
            if (code.isEmpty()) walkFault(QString::fromLatin1(a.table) + " is empty");
            else walk::runOne(main, QString::fromLatin1(a.launcher), code, look, escaped);
        }
        walk::runOne(main, QStringLiteral("MNUGENOTRAS"), firstRecord("OTRAS"), [&](kit::TForm& f, const QString& name) {
            auto* otras = qobject_cast<TFrmGenOtras*>(&f);
            if (!otras) return;
            MNUGENOTROS2BOLO(otras);
            TFrmGenOtrasReidentificar list(otras);
            for (const bool nuevo : {true, false}) MNUGENOTRASREIDENTIFICAREDIT(&list, nuevo);
            check(f, name);
        }, escaped);
        for (const QString& e : escaped) walkFault(e);
        for (const char* screen : {"TFrmGenOvejas", "TFrmGenOtras", "TFrmGenOtros2Bolo", "TFrmGenOtrasReidentificarEdit",
                                   "TFrmGenOtrasReidentificar", "TFrmGenOtrasLst"}) {
            const bool met = std::any_of(seen.begin(), seen.end(), [&](const QString& k) { return k.startsWith(QLatin1String(screen) + '|'); });
            if (!met) walkFault(QString::fromLatin1(screen) + " was not shown");
        }
    }

private:
    static QString firstRecord(const char* key)
    {
        auto area = xbase::WorkArea::open(FILEDAT(key).cFileDat, {true, true, ""});
        area->goTop();
        return area->eof() ? QString() : QString::fromStdString(area->getString("IDENTIFIC")).trimmed();
    }
};

// Every report on the flock's records, as a user runs it for the whole period: it shows its
// preview or says it found nothing (what the report engine's error channel records), its
// spreadsheet file is well-formed, and no error escapes.
// The preview, when one comes, is shown for real and is the active window once the run ends,
// on top of the dialog it came from.
class ReportsRunCheck : public walk::Check {
public:
    ReportsRunCheck() : walk::Check("reports run") {}
    void screen(kit::TForm& f) override
    {
        auto* report = qobject_cast<reports::ReportDialog*>(&f);
        if (!report) return;
        const QString name = walk->launcher;
        ++reports_;
        WalkPrnShown showing(walk->prn);
        if (report->oDesde) report->oDesde->setText(QStringLiteral("01/01/24"));
        if (report->oHasta) report->oHasta->setText(QStringLiteral("31/12/26"));
        const bool flock = report->oGanaderia && report->oGanaderia->isVisibleTo(report);
        if (flock) report->oGanaderia->setText(QStringLiteral("AA"));
        const QString xml = QStringLiteral("%1/%2.Xml").arg(QDir::currentPath(), name);
        const QPointer<reports::ReportDialog> vivo(report);
        try {
            const auto shown = walk->prn.previews.size();
            chart_ = false;
            report->Imprimir(false);
            QCoreApplication::processEvents();
            if (!vivo) return;
            // A chart's preview comes from its own menu, over the chart (the cut-text check's).
            if (walk->prn.previews.size() != shown && !chart_) {
                ++previews_;
                // The window the system has active is a preview's.
                const QWindow* active = QGuiApplication::focusWindow();
                bool onTop = false;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (qobject_cast<TZtPreviewWindow*>(w) && w->isVisible() && w->windowHandle() == active) onTop = true;
                if (!onTop) fault((active ? active->title() : QStringLiteral("no window")) + " is active, not the preview");
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TZtPreviewWindow*>(w)) w->close();
            report->Imprimir(xml);
        } catch (const std::exception& e) {
            fault("(report): " + QString::fromLocal8Bit(e.what()));
        }
        if (vivo && flock) report->oGanaderia->clear();
        // The spreadsheet file, when the report wrote one, is well-formed whatever the records hold.
        QFile file(xml);
        if (!file.open(QIODevice::ReadOnly)) return;
        QXmlStreamReader reader(&file);
        while (!reader.atEnd()) reader.readNext();
        if (reader.hasError()) fault("(XML Spreadsheet): " + reader.errorString());
        ++sheets_;
    }
    void dialog(QDialog& d, const QString&) override { chart_ = chart_ || d.inherits("TFrmGraficoBase"); }
    void ends() override
    {
        if (reports_ == 0) walkFault(QStringLiteral("no report dialog was met"));
        if (previews_ == 0) walkFault(QStringLiteral("no report showed anything on the flock's records"));
        if (sheets_ == 0) walkFault(QStringLiteral("no report wrote its spreadsheet file"));
    }

private:
    // While it lives, the previews come up for real.
    struct WalkPrnShown {
        walk::WalkPrn& prn;
        bool was;
        explicit WalkPrnShown(walk::WalkPrn& p) : prn(p), was(p.shown) { prn.shown = true; }
        ~WalkPrnShown() { prn.shown = was; }
    };
    int reports_ = 0, previews_ = 0, sheets_ = 0;
    bool chart_ = false;   // the report came up as a chart
};

// In the editions with the Ver, Imprimir and Excel buttons and the main window's Excel toggle
// on, every report's "Ver" shows the preview and opens no spreadsheet, and its "Excel" writes
// the spreadsheet file and shows no preview.
class VerExcelCheck : public walk::Check {
public:
    explicit VerExcelCheck(bool association) : walk::Check("Ver and Excel"), association_(association) {}
    void screen(kit::TForm& f) override
    {
        auto* report = qobject_cast<reports::ReportDialog*>(&f);
        if (!report) return;
        auto* ver = report->findChild<QPushButton*>(QStringLiteral("oAceptar"));
        auto* excel = report->findChild<QPushButton*>(QStringLiteral("oExcel"));
        if (!ver || !excel) return;   // not a report of the three buttons here
        ++reports_;
        kit::AppData().set(QStringLiteral("lExcel"), true);   // the main window's Excel toggle
        if (report->oDesde) report->oDesde->setText(QStringLiteral("01/01/24"));
        if (report->oHasta) report->oHasta->setText(QStringLiteral("31/12/26"));
        walk::WalkPrn& prn = walk->prn;
        const auto opened = prn.opened.size();
        const QPointer<reports::ReportDialog> vivo(report);
        try {
            ver->click();
            if (prn.opened.size() != opened) fault("Ver opened " + prn.opened.mid(opened).join(", "));
            // A check that closes itself once run has no second run.
            if (vivo && report->isVisible()) {
                const auto shown = prn.previews.size();
                excel->click();
                if (prn.previews.size() != shown) fault("Excel showed a preview");
            }
        } catch (const std::exception& e) {
            fault(QString::fromLocal8Bit(e.what()));
        }
        kit::AppData().set(QStringLiteral("lExcel"), false);
    }
    void ends() override
    {
        if (association_ && reports_ == 0) walkFault(QStringLiteral("no report showed its three buttons"));
    }

private:
    bool association_;
    int reports_ = 0;
};

// Every screen that shows one record at a time steps through the flock's records to both ends
// and back, each record shown whole, then opens its lookups of another animal and its edit
// form; no error escapes. The layout check looks at the edit form as it comes up.
class RecordScreensCheck : public walk::Check {
public:
    explicit RecordScreensCheck(LayoutCheck& layout) : walk::Check("record screens"), layout_(layout) {}
    void screen(kit::TForm& f) override
    {
        auto* screen = qobject_cast<shell::TRecordScreen*>(&f);
        if (!screen) return;
        ++screens_;
        using Move = void (shell::TRecordScreen::*)();
        const Move moves[] = {&shell::TRecordScreen::MnuInicio,    &shell::TRecordScreen::MnuAnterior,
                              &shell::TRecordScreen::MnuSiguiente, &shell::TRecordScreen::MnuSiguiente,
                              &shell::TRecordScreen::MnuFinal,     &shell::TRecordScreen::MnuSiguiente,
                              &shell::TRecordScreen::MnuAnterior};
        for (const Move move : moves) {
            try {
                (screen->*move)();
            } catch (const std::exception& e) {
                fault("(moving): " + QString::fromLocal8Bit(e.what()));
                return;
            }
            QCoreApplication::processEvents();
            for (const QString& found : layoutFaults(screen)) fault(found);
        }
        // Its lookups of another animal, accepted as they come up, and its edit form, where it
        // has one, on the record it stands on.
        const std::pair<Move, const char*> commands[] = {{&shell::TRecordScreen::MnuOtraOveja, "F9"},
                                                         {&shell::TRecordScreen::MnuOtraBolo, "F8"},
                                                         {&shell::TRecordScreen::MnuOtraCrotal, "F7"}};
        for (const auto& [command, key] : commands) {
            try {
                (screen->*command)();
            } catch (const std::exception& e) {
                fault(QStringLiteral("(%1): ").arg(QLatin1String(key)) + QString::fromLocal8Bit(e.what()));
            }
        }
        const qsizetype seen = layout_.seen.size();
        try {
            screen->MnuEditar();
        } catch (const std::exception& e) {
            fault("(editing): " + QString::fromLocal8Bit(e.what()));
        }
        if (layout_.seen.size() > seen) ++edits_;
    }
    void ends() override
    {
        if (screens_ == 0) walkFault(QStringLiteral("no record screen was met"));
        if (edits_ == 0) walkFault(QStringLiteral("no record screen opened its edit form"));
    }

private:
    LayoutCheck& layout_;
    int screens_ = 0, edits_ = 0;
};

} // namespace

namespace walk {

std::unique_ptr<Check> captionsCheck() { return std::make_unique<LayoutCheck>(LayoutCheck::Looks::Captions); }
std::unique_ptr<Check> emptyTablesLayoutCheck() { return std::make_unique<EmptyTablesLayoutCheck>(); }

std::vector<std::unique_ptr<Check>> filledFolderChecks(bool association)
{
    std::vector<std::unique_ptr<Check>> out;
    auto layout = std::make_unique<FilledLayoutCheck>();
    auto records = std::make_unique<RecordScreensCheck>(*layout);
    out.push_back(std::move(layout));
    out.push_back(std::move(records));
    out.push_back(std::make_unique<ReportsRunCheck>());
    out.push_back(std::make_unique<VerExcelCheck>(association));
    return out;
}

} // namespace walk
