// Every window at its default size with the fonts in use: no control outside its window or its
// parent, and no text cut in a label (a data label filled with the longest value it declares),
// a button, a check box, a combo box, a group box's title, a tab or a column header, nor grid
// columns running off the grid, nor the window's title in its title bar. The screens are found through the launcher registry the
// program runs with (so a screen registered tomorrow is walked too), plus the main window and
// the dialogs that screens open from inside.

#include "walk_folders.h"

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

// Shows each window it meets at its default size and records what is wrong; dialogs are
// accepted without their buttons being pressed (so nothing they would do is done), boxes get
// their safe answer.
class Walker : public kit::MessageService {
public:
    QStringList faults;
    QStringList captions;  // the caption faults among them, for a walk that looks at nothing else
    QSet<QString> seen;

    void check(QWidget& w, const QString& name)
    {
        const QString key = QString::fromLatin1(w.metaObject()->className()) + '|' + w.windowTitle();
        if (seen.contains(key)) return;
        seen.insert(key);
        const bool wasVisible = w.isVisible();
        if (!wasVisible) w.show();
        QCoreApplication::processEvents();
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
        for (const QString& f : found) faults << titleOf(&w, name) + " / " + f;
        if (const QString caption = captionFault(&w); !caption.isEmpty()) captions << titleOf(&w, name) + " / " + caption;
        if (!wasVisible) w.hide();
    }

    int showBox(const kit::BoxSpec& spec) override
    {
        auto box = kit::buildBox(spec);
        check(*box, spec.function + " " + spec.text().left(30));
        return spec.safeResult();
    }
    void showPairs(const kit::PairListSpec&) override {}
    std::unique_ptr<kit::Notice> openNotice(const QString&, const QString&, const QString&) override
    {
        return std::make_unique<kit::SilentNotice>();
    }
    std::unique_ptr<kit::Progress> openProgress(const kit::ProgressSpec&) override
    {
        return std::make_unique<kit::SilentProgress>();
    }
    int execDialog(QDialog& dialog, const QString& name) override
    {
        check(dialog, name);
        return QDialog::Accepted;
    }
};

// The dialogs a screen opens from its own buttons, met by the walker as they come up modal
// (accepted unpressed, so they change nothing): a farm book's entry form and its print form.
void openInnerDialogs(kit::TForm& form)
{
    if (auto* libro = qobject_cast<farmbooks::TFrmLibro*>(&form)) {
        libro->MnuAlta();
        libro->MnuImprimir();
    }
}

// The program's main window shown and checked, with a walker as the message service.
struct WalkedProgram {
    Walker walker;
    kit::MessageServiceGuard guard{walker};
    shell::FrmMain main;

    WalkedProgram()
    {
        main.show();
        QApplication::setActiveWindow(&main);
        walker.check(main, "FrmMain");
    }
};

// A farm folder with every table there, empty.
class Layouts : public BrandNewFolder {
protected:
    void SetUp() override
    {
        BrandNewFolder::SetUp();
        MAKEFILES();
        // The association's registers, empty, as its import leaves them before the first package.
        for (const char* key : {"GANADERI", "GENEALO", "AUXILIAR", "BAJAS", "PRODUC", "SANAS", "MAEDI", "OVIS",
                                "AGALAXIA", "GENOMICA", "PREMIOS", "TBLMACHO", "VGLECHE", "VGCARNE", "UBRES", "CEAS",
                                "CMSUSPENSAS"})
            make(key);
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        // An error history, so that its screen opens.
        writeFile("Errores.Hst", "Velmor 6.1.0   Ganadero: AB          \r\n\r\nerror de prueba\r\n\x1a");
    }
    static void make(const char* key)
    {
        const TFileDat e = FILEDAT(key);
        if (e.cFileDat.empty() || QFile::exists(QString::fromStdString(e.cFileDat))) return;
        std::vector<xbase::FieldDef> fields;
        for (const CampoDef& c : ESTRUCTURAASOCIACION(key)) fields.push_back({c.name, c.type, c.width, c.decimals});
        if (fields.empty()) return;
        xbase::WorkArea::create(e.cFileDat, fields);
        if (e.cFileInd.empty()) return;
        std::vector<xbase::TagSpec> tags;
        for (const TagInfo& t : e.aIndices) tags.push_back({t.name, t.key, "", false, false});
        auto area = xbase::WorkArea::open(e.cFileDat, {false, false, ""});
        area->createIndex(e.cFileInd, tags);
    }
};

TEST_F(Layouts, EveryWindowShowsItsTextsWhole)
{
    WalkedProgram program;
    Walker& walker = program.walker;
    shell::FrmMain& main = program.main;

    const QStringList escaped = runEveryLauncher(main, [&](kit::TForm& f, const QString& name) {
        walker.check(f, name);
        openInnerDialogs(f);
    });
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();

    // Dialogs that screens open from inside themselves.
    {
        TErrorForm error(QStringLiteral("Error de prueba"), {QStringLiteral("&Aceptar"), QStringLiteral("&Salir")}, &main);
        walker.check(error, "TErrorForm");
        TFrmSelectOveja picker(&main);
        if (picker.Inicializa(&main, QStringLiteral("Genealo"))) walker.check(picker, "TFrmSelectOveja");
        shell::TFrmCalculadora calc(&main);
        walker.check(calc, "TFrmCalculadora");
    }
    EXPECT_TRUE(walker.faults.isEmpty()) << walker.faults.size() << " faults:\n" << walker.faults.join("\n").toStdString();
    EXPECT_GT(walker.seen.size(), 10) << "the walk met too few windows to mean anything";
}

// A folder the program has never run in: every screen either opens or says what is missing in
// a box, and none fails with an error escaping to the error window. Every window met, screen,
// dialog or box, shows its title whole.
TEST_P(NewFolder, EveryScreenOpensOrSaysWhatIsMissing)
{
    WalkedProgram program;
    Walker& walker = program.walker;
    const QStringList escaped = runEveryLauncher(program.main, [&](kit::TForm& f, const QString& name) {
        walker.check(f, name);
        openInnerDialogs(f);
    });
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
    EXPECT_TRUE(walker.captions.isEmpty()) << walker.captions.join("\n").toStdString();
}

TEST_P(FilledFolder, EveryWindowShowsItsTextsWhole)
{
    WalkedProgram program;
    Walker& walker = program.walker;
    shell::FrmMain& main = program.main;
    const Opened check = [&](kit::TForm& f, const QString& name) {
        walker.check(f, name);
        openInnerDialogs(f);
    };
    QStringList escaped = runEveryLauncher(main, check);

    // The screens of one animal, on an animal of each kind.
    const struct {
        const char* launcher;
        const char* table;
    } animals[] = {{"MNUGENOVEJAS", "GENEALO"}, {"MNUGENOVEJAS", "BAJAS"}, {"MNUGENOTRAS", "OTRAS"}};
    for (const auto& a : animals) {
        const QString code = firstValue(a.table, "IDENTIFIC");
        ASSERT_FALSE(code.isEmpty()) << a.table << " is empty";
        runOne(main, QString::fromLatin1(a.launcher), code, check, escaped);
    }
    // The dialogs the non-registered ewes' screen opens over itself, on her.
    runOne(main, QStringLiteral("MNUGENOTRAS"), firstValue("OTRAS", "IDENTIFIC"), [&](kit::TForm& f, const QString& name) {
        auto* otras = qobject_cast<TFrmGenOtras*>(&f);
        if (!otras) return;
        MNUGENOTROS2BOLO(otras);
        TFrmGenOtrasReidentificar list(otras);
        for (const bool nuevo : {true, false}) MNUGENOTRASREIDENTIFICAREDIT(&list, nuevo);
        walker.check(f, name);
    }, escaped);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
    for (const char* screen : {"TFrmGenOvejas", "TFrmGenOtras", "TFrmGenOtros2Bolo", "TFrmGenOtrasReidentificarEdit", "TFrmGenOtrasReidentificar",
                               "TFrmGenOtrasLst"}) {
        const bool met = std::any_of(walker.seen.begin(), walker.seen.end(),
                                     [&](const QString& k) { return k.startsWith(QLatin1String(screen) + '|'); });
        EXPECT_TRUE(met) << screen << " was not shown";
    }
    EXPECT_TRUE(walker.faults.isEmpty()) << walker.faults.size() << " faults:\n" << walker.faults.join("\n").toStdString();
}

// Every report on the flock's records, as a user runs it for the whole period: it shows its
// preview or says it found nothing (what the report engine's error channel records), its
// spreadsheet file is well-formed, and no error escapes.
// The preview, when one comes, is shown for real and is the active window once the run ends,
// on top of the dialog it came from.
TEST_P(FilledFolder, EveryReportRunsOnTheFlock)
{
    WalkedProgram program;
    struct ShowingPrn : PrnRecorder {
        void showPreview(std::shared_ptr<kit::PageDoc> d) override
        {
            PrnRecorder::showPreview(d);
            ZtPrnUi::showPreview(std::move(d));
        }
    } prn;
    QStringList hidden;
    setZtPrnOpenFiles(false);
    setZtPrnUi(&prn);
    QStringList escaped;
    int reports = 0, sheets = 0;
    const Opened run = [&](kit::TForm& f, const QString& name) {
        auto* report = qobject_cast<reports::ReportDialog*>(&f);
        if (!report) return;
        ++reports;
        if (report->oDesde) report->oDesde->setText(QStringLiteral("01/01/24"));
        if (report->oHasta) report->oHasta->setText(QStringLiteral("31/12/26"));
        if (report->oGanaderia && report->oGanaderia->isVisibleTo(report)) report->oGanaderia->setText(QStringLiteral("AA"));
        const QString xml = QStringLiteral("%1/%2.Xml").arg(dir_.path(), name);
        try {
            const auto shown = prn.previews.size();
            const QPointer<reports::ReportDialog> vivo(report);
            report->Imprimir(false);
            QCoreApplication::processEvents();
            if (!vivo) return;
            if (prn.previews.size() != shown) {
                // The window the system has active is a preview's.
                const QWindow* active = QGuiApplication::focusWindow();
                bool onTop = false;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (qobject_cast<TZtPreviewWindow*>(w) && w->isVisible() && w->windowHandle() == active) onTop = true;
                if (!onTop)
                    hidden << name + ": " + (active ? active->title() : QStringLiteral("no window")) +
                                  " is active, not the preview";
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<TZtPreviewWindow*>(w)) w->close();
            report->Imprimir(xml);
        } catch (const std::exception& e) {
            escaped << name + " (report): " + QString::fromLocal8Bit(e.what());
        }
        // The spreadsheet file, when the report wrote one, is well-formed whatever the records hold.
        QFile file(xml);
        if (!file.open(QIODevice::ReadOnly)) return;
        QXmlStreamReader reader(&file);
        while (!reader.atEnd()) reader.readNext();
        if (reader.hasError()) escaped << name + " (XML Spreadsheet): " + reader.errorString();
        ++sheets;
    };
    for (const QString& name : shell::registeredLaunchers()) runOne(program.main, name, QString(), run, escaped);
    setZtPrnUi(nullptr);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join("\n").toStdString();
    EXPECT_GT(reports, 0) << "no report dialog was met";
    EXPECT_FALSE(prn.previews.empty()) << "no report showed anything on the flock's records";
    EXPECT_GT(sheets, 0) << "no report wrote its spreadsheet file";
}

// In the editions with the Ver, Imprimir and Excel buttons and the main window's Excel toggle
// on, every report's "Ver" shows the preview and opens no spreadsheet, and its "Excel" writes
// the spreadsheet file and shows no preview.
TEST_P(FilledFolder, VerPreviewsAndExcelWritesInEveryReport)
{
    WalkedProgram program;
    PrnRecorder prn;
    setZtPrnOpenFiles(false);
    setZtPrnUi(&prn);
    QStringList wrong;
    int reports = 0;
    const Opened run = [&](kit::TForm& f, const QString& name) {
        auto* report = qobject_cast<reports::ReportDialog*>(&f);
        if (!report) return;
        auto* ver = report->findChild<QPushButton*>(QStringLiteral("oAceptar"));
        auto* excel = report->findChild<QPushButton*>(QStringLiteral("oExcel"));
        if (!ver || !excel) return;   // not a report of the three buttons here
        ++reports;
        kit::AppData().set(QStringLiteral("lExcel"), true);   // the main window's Excel toggle
        if (report->oDesde) report->oDesde->setText(QStringLiteral("01/01/24"));
        if (report->oHasta) report->oHasta->setText(QStringLiteral("31/12/26"));
        const auto opened = prn.opened.size();
        try {
            ver->click();
            if (prn.opened.size() != opened) wrong << name + ": Ver opened " + prn.opened.mid(opened).join(", ");
            // A check that closes itself once run has no second run.
            if (report->isVisible()) {
                const auto shown = prn.previews.size();
                excel->click();
                if (prn.previews.size() != shown) wrong << name + ": Excel showed a preview";
            }
        } catch (const std::exception& e) {
            wrong << name + ": " + QString::fromLocal8Bit(e.what());
        }
        kit::AppData().set(QStringLiteral("lExcel"), false);
    };
    for (const QString& name : shell::registeredLaunchers()) runOne(program.main, name, QString(), run, wrong);
    setZtPrnUi(nullptr);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join("\n").toStdString();
    if (GetParam().association) {
        EXPECT_GT(reports, 0) << "no report showed its three buttons";
    }
}

// Every screen that shows one record at a time steps through the flock's records to both ends
// and back, each record shown whole, then opens its lookups of another animal and its edit
// form; no error escapes.
TEST_P(FilledFolder, EveryRecordScreenStepsToBothEnds)
{
    WalkedProgram program;
    Walker& walker = program.walker;
    shell::FrmMain& main = program.main;
    QStringList escaped;
    int screens = 0, edits = 0;
    const Opened step = [&](kit::TForm& f, const QString& name) {
        auto* screen = qobject_cast<shell::TRecordScreen*>(&f);
        if (!screen) return;
        ++screens;
        using Move = void (shell::TRecordScreen::*)();
        const Move moves[] = {&shell::TRecordScreen::MnuInicio,    &shell::TRecordScreen::MnuAnterior,
                              &shell::TRecordScreen::MnuSiguiente, &shell::TRecordScreen::MnuSiguiente,
                              &shell::TRecordScreen::MnuFinal,     &shell::TRecordScreen::MnuSiguiente,
                              &shell::TRecordScreen::MnuAnterior};
        for (const Move move : moves) {
            try {
                (screen->*move)();
            } catch (const std::exception& e) {
                escaped << name + " (moving): " + QString::fromLocal8Bit(e.what());
                return;
            }
            QCoreApplication::processEvents();
            for (const QString& fault : layoutFaults(screen)) walker.faults << name + " / " + fault;
        }
        // Its lookups of another animal, accepted as they come up, and its edit form, where it
        // has one, on the record it stands on: the walker checks each as it comes up modal.
        const std::pair<Move, const char*> commands[] = {{&shell::TRecordScreen::MnuOtraOveja, "F9"},
                                                         {&shell::TRecordScreen::MnuOtraBolo, "F8"},
                                                         {&shell::TRecordScreen::MnuOtraCrotal, "F7"}};
        for (const auto& [command, key] : commands) {
            try {
                (screen->*command)();
            } catch (const std::exception& e) {
                escaped << name + " (" + key + "): " + QString::fromLocal8Bit(e.what());
            }
        }
        const qsizetype seen = walker.seen.size();
        try {
            screen->MnuEditar();
        } catch (const std::exception& e) {
            escaped << name + " (editing): " + QString::fromLocal8Bit(e.what());
        }
        if (walker.seen.size() > seen) ++edits;
    };
    for (const QString& name : shell::registeredLaunchers()) runOne(main, name, QString(), step, escaped);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join("\n").toStdString();
    walker.faults.removeDuplicates();
    EXPECT_TRUE(walker.faults.isEmpty()) << walker.faults.join("\n").toStdString();
    EXPECT_GT(screens, 0) << "no record screen was met";
    EXPECT_GT(edits, 0) << "no record screen opened its edit form";
}

INSTANTIATE_TEST_SUITE_P(Editions, NewFolder, ::testing::ValuesIn(kEditions), editionName);
INSTANTIATE_TEST_SUITE_P(Editions, FilledFolder, ::testing::ValuesIn(kEditions), editionName);

} // namespace
