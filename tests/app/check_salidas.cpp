// Everything the program writes out from a finished report counts as long work here (the
// window's delay set to none): a document a launcher showed, made a PDF from its preview and
// printed there on a printer that writes a file, and each report's workbook, show the
// "Imprimiendo" window with the document's title and the count of what they write, and the
// window's Cancelar pressed at the first page or row leaves nothing behind: no file, no file
// being written, an older file of that name as it was, and no box.

#include "walk.h"

#include "dialogs/ReportDialog.h"
#include "printing/FrmImprimiendo.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPreviewControl.h"
#include "printing/ZtPrnProgress.h"

#include <QDateTime>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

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

class OutputsCancelledCheck : public walk::Check {
public:
    OutputsCancelledCheck() : walk::Check("outputs cancelled") {}

    void launcher(const QString&) override { previews_ = walk->prn.previews.size(); }

    void box(const kit::BoxSpec& spec) override
    {
        if (writing_) boxes_ << spec.text().simplified();
    }

    // A report that reached a preview writes its workbook again, cancelled at its first row.
    void screen(kit::TForm& f) override
    {
        auto* report = qobject_cast<reports::ReportDialog*>(&f);
        if (!report || walk->prn.previews.size() == previews_) return;
        // Over the file the reports' run left, when it wrote one.
        const QString xml = QStringLiteral("%1/%2.Xml").arg(QDir::currentPath(), walk->launcher);
        // A report that writes no workbook (a chart, a drawing) shows no step and leaves the
        // folder as it was.
        if (cancelled("workbook", QStringLiteral("Exportando a Excel"), {}, QStringLiteral("fila 1 de "), [&] {
                report->Imprimir(xml);
                return true;
            }))
            ++books_;
    }

    // The last document the launcher showed, from its preview.
    void launcherEnds() override
    {
        if (walk->prn.previews.size() == previews_) return;
        const std::shared_ptr<kit::PageDoc> doc = walk->prn.previews.back();
        if (!doc || doc->pageCount() == 0) return;
        ++documents_;
        const QString file = QStringLiteral("%1/%2.pdf").arg(QDir::currentPath(), walk->launcher);
        const QString pages = QStringLiteral("1 de %1").arg(doc->pageCount());
        TZtPreviewWindow preview(doc);
        preview.show();
        cancelled("Pdf", QStringLiteral("Imprimiendo"), doc->title, pages, [&] { return !preview.oPreview->PrintPdf(file); });
        QPrinter& printer = preview.oPreview->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        cancelled("print", QStringLiteral("Imprimiendo"), doc->title, pages, [&] { return !preview.oPreview->PrintRange(1, doc->pageCount()); });
    }

    void ends() override
    {
        if (documents_ == 0) walkFault(QStringLiteral("no launcher showed a document to write out"));
        if (books_ == 0) walkFault(QStringLiteral("no report wrote a workbook"));
    }

private:
    // Writes out through `write` (true when it reports nothing written) with the window's
    // Cancelar pressed at the first step: the window as it stood then, and nothing left. False
    // when nothing was written and no step shown: there was nothing to write out.
    bool cancelled(const QString& what, const QString& caption, const QString& title, const QString& step,
                   const std::function<bool()>& write)
    {
        struct Seen {
            QString caption, documento, pagina;
        };
        std::vector<Seen> seen;
        walk->prn.stepped = [&](int, int) {
            TFrmImprimiendo* window = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TFrmImprimiendo*>(w); p && p->isVisible() && p->isModal()) window = p;
            if (!window) {
                seen.push_back({QStringLiteral("no window"), {}, {}});
                return;
            }
            seen.push_back({window->windowTitle(), window->oDocumento->text(), window->oPagina->text()});
            if (seen.size() == 1) window->oCancelar->click();
        };
        setZtPrnProgressDelay(0);
        const QMap<QString, QString> before = folderState();
        const qsizetype errors = walk->prn.errors.size();
        boxes_.clear();
        writing_ = true;
        bool nothing = false;
        try {
            nothing = write();
        } catch (const std::exception& e) {
            fault(what + ": " + QString::fromLocal8Bit(e.what()));
        }
        writing_ = false;
        walk->prn.stepped = nullptr;
        setZtPrnProgressDelay(-1);

        const QMap<QString, QString> after = folderState();
        if (seen.empty() && nothing && after == before && walk->prn.errors.size() == errors && boxes_.isEmpty()
            && what == QLatin1String("workbook"))
            return false;
        if (seen.empty()) {
            fault(what + ": no step was shown");
        } else {
            const Seen& s = seen.front();
            if (s.caption != caption || (!title.isEmpty() && s.documento != title) || !s.pagina.startsWith(step))
                fault(what + QStringLiteral(": the window showed \"%1\", \"%2\", \"%3\"").arg(s.caption, s.documento, s.pagina));
            if (seen.size() > 1) fault(what + QStringLiteral(": %1 more steps written after Cancelar").arg(seen.size() - 1));
        }
        if (!nothing) fault(what + ": reported as written once cancelled");
        for (auto it = after.begin(); it != after.end(); ++it)
            if (!before.contains(it.key())) fault(what + ": cancelled, it left " + QDir::current().relativeFilePath(it.key()));
            else if (before.value(it.key()) != it.value()) fault(what + ": cancelled, it changed " + QDir::current().relativeFilePath(it.key()));
        for (const QString& e : walk->prn.errors.mid(errors)) fault(what + ": cancelled, it told \"" + e + "\"");
        for (const QString& b : std::as_const(boxes_)) fault(what + ": cancelled, it showed \"" + b + "\"");
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmImprimiendo*>(w) && w->isVisible()) fault(what + ": the window stayed open");
        return true;
    }

    size_t previews_ = 0;
    bool writing_ = false;
    QStringList boxes_;
    int documents_ = 0, books_ = 0;
};

} // namespace

namespace walk {

std::unique_ptr<Check> outputsCancelledCheck() { return std::make_unique<OutputsCancelledCheck>(); }

} // namespace walk
