// Everything the program writes out from a report, in each of its phases: the report's preview
// while its pages are drawn; a document a launcher showed, made a PDF from its preview and printed
// there on a printer that writes a file, while its pages are written; and each report's workbook
// as the dialog's Excel button writes it, while its rows are given, saved and packed; and each
// kind of chart that comes up, printed from its menu while its page is drawn, its page then made
// a PDF and printed from the preview that gave.
// Run whole first, every step of every phase shows in the one "Imprimiendo" window, the count of
// its own phase moving with it. Then, for each phase, the window's Cancelar pressed at the
// phase's first step leaves nothing behind: no file, no file being written, the file the whole
// run wrote (the user's previous file of that name) as it was, no preview and no box.

#include "walk.h"

#include "dialogs/ReportDialog.h"
#include "printing/FrmGraficoBase.h"
#include "printing/FrmImprimiendo.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPreviewControl.h"
#include "printing/ZtPrnProgress.h"

#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>

#include <memory>
#include <set>

namespace {

// The files of the folders written to (the working folder, where the check writes, and the
// program's outputs folder), each with its size and time of writing.
QMap<QString, QString> folderState()
{
    QMap<QString, QString> out;
    for (const QString& folder : {QDir::currentPath(), PRNOUTPUTDIR()})
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            out[f.absoluteFilePath()] = QStringLiteral("%1 %2").arg(f.size()).arg(f.lastModified().toMSecsSinceEpoch());
    return out;
}

// The phases as the check names them: the pages of a report being drawn, told one by one, and
// the steps of the window's count.
const QString kDrawn = QStringLiteral("pages drawn");
QString phaseName(ZtPrnUi::Steps steps)
{
    switch (steps) {
    case ZtPrnUi::Steps::Pages: return QStringLiteral("pages written");
    case ZtPrnUi::Steps::Rows: return QStringLiteral("rows given");
    case ZtPrnUi::Steps::Saving: return QStringLiteral("rows saved");
    case ZtPrnUi::Steps::Packing: return QStringLiteral("packing");
    }
    return {};
}

// How the window's count starts in each phase.
QString phaseText(const QString& phase)
{
    if (phase == QLatin1String("rows given")) return QStringLiteral("fila ");
    if (phase == QLatin1String("rows saved")) return QStringLiteral("grabando fila ");
    if (phase == QLatin1String("packing")) return QStringLiteral("comprimiendo: ");
    return {};
}

// The walk's report engine window as the program has it, with every step of a run looked at
// when it is told: the phase, and the window then on screen. Cancelar is pressed at the first
// step of phase `cancelIn` (empty: never).
class Watch : public ZtPrnUi {
public:
    explicit Watch(walk::WalkPrn& prn) : prn_(prn) {}

    struct Step {
        QString phase;
        int done = 0;
        int windows = 0;   // "Imprimiendo" windows on screen
        QString caption, documento, pagina;
        bool modal = false;
        bool chart = false;   // a chart's window on screen
    };
    std::vector<Step> steps;
    QString cancelIn;
    bool pressed = false;
    size_t pressedAt = 0;   // the steps told when Cancelar was pressed

    void error(const QString& t) override { prn_.error(t); }
    void printingOpen(const QString& caption, const QString& title) override { prn_.printingOpen(caption, title); }
    void printingPage(int page) override
    {
        prn_.printingPage(page);
        prn_.ZtPrnUi::printingPage(page);
        seen(kDrawn, page);
    }
    bool printingCancelled() override { return prn_.printingCancelled(); }
    void printingClose() override { prn_.printingClose(); }
    void printingProgress(int done, int total, Steps kind) override
    {
        prn_.printingProgress(done, total, kind);
        seen(phaseName(kind), done);
    }
    void beep() override { prn_.beep(); }
    void showPreview(std::shared_ptr<kit::PageDoc> doc) override { prn_.showPreview(std::move(doc)); }
    void print(std::shared_ptr<kit::PageDoc> doc) override { prn_.print(std::move(doc)); }
    void openFile(const QString& path, QWidget* owner) override { prn_.openFile(path, owner); }

    static std::vector<TFrmImprimiendo*> windows()
    {
        std::vector<TFrmImprimiendo*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TFrmImprimiendo*>(w); p && p->isVisible()) out.push_back(p);
        return out;
    }

private:
    void seen(const QString& phase, int done)
    {
        const std::vector<TFrmImprimiendo*> open = windows();
        Step s{phase, done, int(open.size()), {}, {}, {}, false, false};
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmGraficoBase*>(w) && w->isVisible()) s.chart = true;
        if (!open.empty()) {
            TFrmImprimiendo* w = open.back();
            s.caption = w->windowTitle();
            s.documento = w->oDocumento->text();
            s.pagina = w->oPagina->text();
            s.modal = w->isModal();
        }
        steps.push_back(s);
        if (!pressed && phase == cancelIn && !open.empty()) {
            open.back()->oCancelar->click();
            pressed = true;
            pressedAt = steps.size();
        }
    }

    walk::WalkPrn& prn_;
};

class OutputsCancelledCheck : public walk::Check {
public:
    OutputsCancelledCheck() : walk::Check("outputs cancelled") {}

    void launcher(const QString&) override { previews_ = walk->prn.previews.size(); }

    void box(const kit::BoxSpec& spec) override
    {
        if (writing_) boxes_ << spec.text().simplified();
    }

    // A report that reached a preview: its preview drawn again, then its workbook written as the
    // dialog's Excel button writes it, where the reports' workbooks go.
    void screen(kit::TForm& f) override
    {
        auto* report = qobject_cast<reports::ReportDialog*>(&f);
        if (!report || walk->prn.previews.size() == previews_) return;
        Output preview;
        preview.what = QStringLiteral("preview");
        preview.caption = QStringLiteral("Imprimiendo");
        preview.phases = QStringList{kDrawn};
        preview.write = [&] {
            const size_t shown = walk->prn.previews.size();
            report->Imprimir(false);
            return walk->prn.previews.size() > shown;
        };
        // A report drawn as a chart writes nothing of its own (the chart's outputs are run as it
        // comes up) and has no workbook of the report's rows.
        if (!exercise(preview) && chart_) return;

        Output book;
        book.what = QStringLiteral("workbook");
        book.caption = QStringLiteral("Exportando a Excel");
        book.phases = QStringList{QStringLiteral("rows given"), QStringLiteral("rows saved"), QStringLiteral("packing")};
        book.noPreview = true;
        book.write = [&] {
            const QMap<QString, QString> before = folderState();
            report->Imprimir(FILENAMEPRNXML(report->windowTitle()));
            return folderState() != before;
        };
        // A report that writes no workbook (a chart, a drawing) leaves the folder as it was, or
        // shows its preview instead.
        if (exercise(book)) ++books_;
    }

    // A chart of each kind, as it comes up: printed from its menu, then its page made a PDF and
    // printed from the preview that gave.
    void dialog(QDialog& d, const QString&) override
    {
        auto* chart = qobject_cast<TFrmGraficoBase*>(&d);
        if (!chart || writing_ || !chartKinds_.insert(QString::fromLatin1(chart->metaObject()->className())).second) return;
        Output printed;
        printed.what = QStringLiteral("chart \"%1\" printed").arg(chart->cTitulo);
        printed.caption = QStringLiteral("Imprimiendo");
        printed.phases = QStringList{kDrawn};
        printed.chart = true;
        printed.write = [&] {
            const size_t shown = walk->prn.previews.size();
            std::unique_ptr<QMenu> menu(chart->MenuContextual());
            for (QAction* a : menu->actions())
                if (a->text() == u"Imprimir") a->trigger();
            return walk->prn.previews.size() > shown;
        };
        const size_t shown = walk->prn.previews.size();
        if (!exercise(printed) || walk->prn.previews.size() == shown) {
            fault(printed.what + QStringLiteral(": no preview"));
            return;
        }
        ++charts_;
        writeOut(walk->prn.previews.back(), walk->launcher + QStringLiteral(" chart"));
    }

    // The last document the launcher showed, from its preview.
    void launcherEnds() override
    {
        if (walk->prn.previews.size() == previews_) return;
        const std::shared_ptr<kit::PageDoc> doc = walk->prn.previews.back();
        if (!doc || doc->pageCount() == 0) return;
        ++documents_;
        writeOut(doc, walk->launcher);
    }

    void ends() override
    {
        if (documents_ == 0) walkFault(QStringLiteral("no launcher showed a document to write out"));
        if (books_ == 0) walkFault(QStringLiteral("no report wrote a workbook"));
        if (charts_ == 0) walkFault(QStringLiteral("no chart came up to write out"));
    }

private:
    // The document made a PDF from its preview, then printed there on a printer that writes a
    // file, each under that name.
    void writeOut(const std::shared_ptr<kit::PageDoc>& doc, const QString& name)
    {
        const QString file = QStringLiteral("%1/%2.pdf").arg(QDir::currentPath(), name);
        TZtPreviewWindow preview(doc);
        preview.show();
        Output pdf;
        pdf.what = QStringLiteral("Pdf");
        pdf.caption = QStringLiteral("Imprimiendo");
        pdf.title = doc->title;
        pdf.phases = QStringList{phaseName(ZtPrnUi::Steps::Pages)};
        pdf.modal = true;
        pdf.write = [&] { return preview.oPreview->PrintPdf(file); };
        exercise(pdf);
        QPrinter& printer = preview.oPreview->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        Output print = pdf;
        print.what = QStringLiteral("print");
        print.write = [&] { return preview.oPreview->PrintRange(1, doc->pageCount()); };
        exercise(print);
    }

    struct Output {
        QString what;
        QString caption;
        QString title;          // the window's document, when known
        QStringList phases;     // in their order
        bool modal = false;     // the window keeps every other one still
        bool delay = true;      // the window from the first step, as for long work
        bool noPreview = false; // a run that shows a preview is not this output (a chart has no workbook)
        bool chart = false;     // a chart's own output, run over the chart
        std::function<bool()> write;   // true when it wrote or showed its output
    };

    // One run of the output with Cancelar pressed at the first step of phase `cancelIn` (empty:
    // never): its steps, and how many of them came after Cancelar.
    std::vector<Watch::Step> run(const Output& o, const QString& cancelIn, bool& wrote, size_t* after = nullptr)
    {
        Watch watch(walk->prn);
        watch.cancelIn = cancelIn;
        setZtPrnUi(&watch);
        walk->prn.stepped = [](int, int) {};
        if (o.delay) setZtPrnProgressDelay(0);
        boxes_.clear();
        writing_ = true;
        wrote = false;
        try {
            wrote = o.write();
        } catch (const std::exception& e) {
            fault(o.what + ": " + QString::fromLocal8Bit(e.what()));
        }
        writing_ = false;
        setZtPrnProgressDelay(-1);
        walk->prn.stepped = nullptr;
        setZtPrnUi(&walk->prn);
        if (!Watch::windows().empty()) fault(o.what + ": the window stayed open");
        if (after) *after = watch.pressed ? watch.steps.size() - watch.pressedAt : 0;
        if (!cancelIn.isEmpty() && !watch.pressed) fault(o.what + ": no step of its " + cancelIn + " to cancel at");
        return watch.steps;
    }

    // The output run whole, then cancelled at the first step of each of its phases. False when
    // the whole run showed no step and wrote nothing: there was nothing to write out.
    bool exercise(const Output& o)
    {
        bool wrote = false;
        const size_t shown = walk->prn.previews.size();
        const std::vector<Watch::Step> whole = run(o, {}, wrote);
        if ((whole.empty() && !wrote) || (o.noPreview && walk->prn.previews.size() > shown)) return false;
        // A report whose output is a chart: the chart's own outputs are run as it comes up.
        chart_ = !o.chart && !whole.empty() && whole.front().chart;
        if (chart_) return false;
        if (!wrote) fault(o.what + ": run whole, it wrote nothing");

        QStringList phases;
        for (const Watch::Step& s : whole) {
            if (!phases.contains(s.phase)) phases << s.phase;
            const QString at = QStringLiteral("%1, %2 %3: ").arg(o.what, s.phase).arg(s.done);
            if (s.windows != 1) {
                fault(at + QStringLiteral("%1 windows on screen").arg(s.windows));
                continue;
            }
            if (s.caption != o.caption || (!o.title.isEmpty() && s.documento != o.title))
                fault(at + QStringLiteral("the window showed \"%1\", \"%2\"").arg(s.caption, s.documento));
            // The count moves with the work: the window shows the step just told, in its phase's words.
            if (!s.pagina.startsWith(phaseText(s.phase)) || !s.pagina.contains(QString::number(s.done)))
                fault(at + QStringLiteral("the window's count showed \"%1\"").arg(s.pagina));
            if (o.modal && !s.modal) fault(at + QStringLiteral("the window let the other windows be used"));
        }
        if (phases != o.phases) fault(o.what + QStringLiteral(": phases shown \"%1\"").arg(phases.join(QStringLiteral(", "))));

        for (const QString& phase : std::as_const(phases)) {
            const QString what = o.what + QStringLiteral(" cancelled in its ") + phase;
            const QMap<QString, QString> before = folderState();
            const qsizetype errors = walk->prn.errors.size();
            const size_t previews = walk->prn.previews.size();
            size_t later = 0;
            run(o, phase, wrote, &later);
            const QMap<QString, QString> after = folderState();
            if (later > 0) fault(what + QStringLiteral(": %1 more steps after Cancelar").arg(later));
            if (wrote) fault(what + ": reported as written");
            if (walk->prn.previews.size() != previews) fault(what + ": a preview was shown");
            for (auto it = after.begin(); it != after.end(); ++it)
                if (!before.contains(it.key())) fault(what + ": it left " + QDir::current().relativeFilePath(it.key()));
                else if (before.value(it.key()) != it.value()) fault(what + ": it changed " + QDir::current().relativeFilePath(it.key()));
            for (auto it = before.begin(); it != before.end(); ++it)
                if (!after.contains(it.key())) fault(what + ": it removed " + QDir::current().relativeFilePath(it.key()));
            for (const QString& e : walk->prn.errors.mid(errors)) fault(what + ": it told \"" + e + "\"");
            for (const QString& b : std::as_const(boxes_)) fault(what + ": it showed \"" + b + "\"");
        }
        return true;
    }

    size_t previews_ = 0;
    bool chart_ = false;   // the last output run was a chart's
    bool writing_ = false;
    QStringList boxes_;
    int documents_ = 0, books_ = 0, charts_ = 0;
    std::set<QString> chartKinds_;   // the chart classes written out
};

} // namespace

namespace walk {

std::unique_ptr<Check> outputsCancelledCheck() { return std::make_unique<OutputsCancelledCheck>(); }

} // namespace walk
