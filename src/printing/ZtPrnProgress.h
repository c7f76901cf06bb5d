#pragma once
// A finished document written out: printed, made a PDF, or a report's workbook saved. Work
// that takes a while shows the "Imprimiendo" window (the report's caption, its title and the
// step being written), modal, with its Cancel; a short one only the wait cursor. A cancelled
// output leaves nothing behind and is no error.

#include "printing/ZtPrnUi.h"
#include "kit/StepProgress.h"

#include <QElapsedTimer>
#include <QString>
#include <optional>

class QPrinter;
namespace kit { class PageDoc; class XlsxBook; }

// How long an output runs before its window comes up: a page printed shows none.
inline constexpr int kZtPrnProgressDelayMs = 2000;
// Test-only: the delay in milliseconds (0: the window from the first step); a negative value
// puts kZtPrnProgressDelayMs back.
void setZtPrnProgressDelay(int ms);

enum class PrnOutcome { Done, Failed, Cancelled };

class ZtPrnProgress {
public:
    // `windowUp`: the window is already on screen (a report's workbook, whose rows it counted):
    // it goes on showing the steps from the first, without the delay, and closes at the end.
    ZtPrnProgress(const QString& caption, const QString& title, ZtPrnUi::Steps steps, bool windowUp = false);
    ~ZtPrnProgress();
    ZtPrnProgress(const ZtPrnProgress&) = delete;
    ZtPrnProgress& operator=(const ZtPrnProgress&) = delete;

    // Told of each step: the window once the delay has passed, the step shown there; false
    // once its Cancel was pressed.
    bool step(int done, int total) { return step(done, total, steps_); }
    bool step(int done, int total, ZtPrnUi::Steps steps);
    kit::StepProgress callback() { return callback(steps_); }
    // The steps of one phase of the work, shown as that kind.
    kit::StepProgress callback(ZtPrnUi::Steps steps)
    {
        return [this, steps](int done, int total) { return step(done, total, steps); };
    }
    bool cancelled() const { return cancelled_; }
    // What the work told through callback() came to, from whether it was whole: a file put in
    // place is done, though Cancel be pressed as it was put there.
    PrnOutcome outcome(bool ok) const
    {
        return ok ? PrnOutcome::Done : cancelled_ ? PrnOutcome::Cancelled : PrnOutcome::Failed;
    }

private:
    QString caption_, title_;
    ZtPrnUi::Steps steps_;
    QElapsedTimer clock_;
    // When the window's count was last rewritten, and of which kind of step: the rows saved
    // are counted every 40 ms, as the rows given are.
    QElapsedTimer rewritten_;
    std::optional<ZtPrnUi::Steps> lastSteps_;
    bool cursor_ = true;   // the wait cursor is up
    bool shown_ = false;
    bool cancelled_ = false;
    PrintingModal modal_;
};

// Pages from..to of the document on the printer (see kit::printPages).
PrnOutcome ztPrnPrint(QPrinter& printer, const kit::PageDoc& doc, int from, int to);
// Every page of the document into a PDF file (see kit::writePdf).
PrnOutcome ztPrnPdf(const QString& fileName, const kit::PageDoc& doc);
// A report's workbook saved as .xlsx (see kit::XlsxBook::save), the window captioned as the
// report's export is, its rows saved and then the file packed; `error` tells a failure.
// `windowUp`: as for ZtPrnProgress.
PrnOutcome ztPrnSaveBook(const kit::XlsxBook& book, const QString& fileName, const QString& title,
                        QString* error = nullptr, bool windowUp = false);

// The caption of the window of a report's workbook.
QString ztPrnExportCaption();
