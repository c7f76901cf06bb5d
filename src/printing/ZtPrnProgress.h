#pragma once
// A finished document written out: printed, made a PDF, or a report's workbook saved. Work
// that takes a while shows the "Imprimiendo" window (the report's caption, its title and the
// step being written), modal, with its Cancel; a short one only the wait cursor. A cancelled
// output leaves nothing behind and is no error.

#include "printing/ZtPrnUi.h"
#include "kit/StepProgress.h"

#include <QElapsedTimer>
#include <QString>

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
    ZtPrnProgress(const QString& caption, const QString& title, ZtPrnUi::Steps steps);
    ~ZtPrnProgress();
    ZtPrnProgress(const ZtPrnProgress&) = delete;
    ZtPrnProgress& operator=(const ZtPrnProgress&) = delete;

    // Told of each step: the window once the delay has passed, the step shown there; false
    // once its Cancel was pressed.
    bool step(int done, int total);
    kit::StepProgress callback()
    {
        return [this](int done, int total) { return step(done, total); };
    }
    bool cancelled() const { return cancelled_; }
    // What the work told through callback() came to, from whether it was whole.
    PrnOutcome outcome(bool ok) const
    {
        return ok ? PrnOutcome::Done : cancelled_ ? PrnOutcome::Cancelled : PrnOutcome::Failed;
    }

private:
    QString caption_, title_;
    ZtPrnUi::Steps steps_;
    QElapsedTimer clock_;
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
// report's export is; `error` tells a failure.
PrnOutcome ztPrnSaveBook(const kit::XlsxBook& book, const QString& fileName, const QString& title,
                        QString* error = nullptr);

// The caption of the window of a report's workbook.
QString ztPrnExportCaption();
