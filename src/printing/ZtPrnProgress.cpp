/*
 * Wraps the longer outputs (printing pages, writing a PDF, saving a workbook) in a ZtPrnProgress
 * whose callback the kit's writers call at each step. Until the delay passes, only the wait cursor
 * shows; after that the window opens and shows the counts, and a pressed Cancel makes the callback
 * return false. The destructor closes the window and restores the cursor, and outcome() turns the
 * writer's result into Done, Cancelled or Failed.
 */
#include "printing/ZtPrnProgress.h"

#include "kit/PageCanvas.h"
#include "kit/XlsxBook.h"

#include <QApplication>

namespace {
int g_delay = kZtPrnProgressDelayMs;
} // namespace

// A negative value such as -1 puts back the 2000 ms default.
void setZtPrnProgressDelay(int ms) { g_delay = ms < 0 ? kZtPrnProgressDelayMs : ms; }

// With windowUp, no cursor is set and shown_ starts true, so the destructor closes the window the
// report opened.
ZtPrnProgress::ZtPrnProgress(const QString& caption, const QString& title, ZtPrnUi::Steps steps, bool windowUp)
    : caption_(caption), title_(title), steps_(steps), cursor_(!windowUp), shown_(windowUp)
{
    if (cursor_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    clock_.start();
}

ZtPrnProgress::~ZtPrnProgress()
{
    if (shown_)
        ztPrnUi().printingClose();
    if (cursor_)
        QApplication::restoreOverrideCursor();
}

bool ZtPrnProgress::step(int done, int total, ZtPrnUi::Steps steps)
{
    if (!shown_) {
        // Before the delay, Cancel is not looked at and the work goes on.
        if (clock_.elapsed() < g_delay)
            return true;
        // The window's Cancel is pressed with the usual pointer.
        QApplication::restoreOverrideCursor();
        // Cleared so the destructor does not restore the cursor a second time.
        cursor_ = false;
        shown_ = true;
        ztPrnUi().printingOpen(caption_, title_);
    }
    // Every page is shown. Of the rows saved, the first and the last at once, those between as
    // often as the eye can follow; Cancel is looked at on every one.
    if (steps != ZtPrnUi::Steps::Saving || steps != lastSteps_ || done == total || rewritten_.elapsed() >= 40) {
        lastSteps_ = steps;
        rewritten_.start();
        ztPrnUi().printingProgress(done, total, steps);
    }
    // Kept so outcome() can tell a cancelled run from a failed one.
    cancelled_ = ztPrnUi().printingCancelled();
    return !cancelled_;
}

PrnOutcome ztPrnPrint(QPrinter& printer, const kit::PageDoc& doc, int from, int to)
{
    ZtPrnProgress progress(QStringLiteral("Imprimiendo"), doc.title, ZtPrnUi::Steps::Pages);
    return progress.outcome(kit::printPages(printer, doc, from, to, progress.callback()));
}

PrnOutcome ztPrnPdf(const QString& fileName, const kit::PageDoc& doc)
{
    ZtPrnProgress progress(QStringLiteral("Imprimiendo"), doc.title, ZtPrnUi::Steps::Pages);
    return progress.outcome(kit::writePdf(fileName, doc, progress.callback()));
}

QString ztPrnExportCaption() { return QStringLiteral("Exportando a Excel"); }

PrnOutcome ztPrnSaveBook(const kit::XlsxBook& book, const QString& fileName, const QString& title, QString* error,
                         bool windowUp)
{
    // The rows are counted as Saving through one callback, then the packing through a second one
    // as Packing.
    ZtPrnProgress progress(ztPrnExportCaption(), title, ZtPrnUi::Steps::Saving, windowUp);
    return progress.outcome(book.save(fileName, error, progress.callback(),
                                      progress.callback(ZtPrnUi::Steps::Packing)));
}
