#pragma once
// The one place where the report engine talks to the person: message boxes, the
// "Imprimiendo" window with its Cancel button, the preview, the printer and the desktop's
// program for written files. The default uses the program's message boxes and windows;
// tests install a recording one.

#include <QPointer>
#include <QString>
#include <memory>

class QWidget;
class TFrmImprimiendo;

namespace kit { class PageDoc; }

class ZtPrnUi {
public:
    virtual ~ZtPrnUi() = default;

    // The error box of the message family ("ERROR").
    virtual void error(const QString& text);
    // The "Imprimiendo" window: opened at the start of a report, told each new page,
    // asked whether Cancel was pressed at every row, closed at the end.
    virtual void printingOpen(const QString& caption, const QString& title);
    virtual void printingPage(int page);
    virtual bool printingCancelled();
    virtual void printingClose();
    // While a finished document is written out (printed, made a PDF, a workbook saved), the
    // window's "Página actual:" shows the step being written of all of them: "3 de 40" pages.
    // A report's workbook shows its rows as the report gives them ("fila 120 de 5000", or
    // "fila 120" when the report did not say how many), then as they are saved ("grabando fila
    // 120 de 5000"), then the kilobytes of the file as it is packed ("comprimiendo: 800 KB").
    enum class Steps { Pages, Rows, Saving, Packing };
    virtual void printingProgress(int done, int total, Steps steps);
    // An impossible page range in the preview.
    virtual void beep();
    // The finished report: on screen, or straight to the system printer. The preview belongs
    // to previewOwner() and comes up on top of it, active; inside a PreviewWait it is modal
    // and this returns when it is closed.
    virtual void showPreview(std::shared_ptr<kit::PageDoc> doc);
    virtual void print(std::shared_ptr<kit::PageDoc> doc);
    // A written file (a workbook, a PDF) handed to the desktop's program, the user told where
    // it is unless the desktop answers that a program took it; does nothing while
    // ztPrnOpenFiles() is off. The notice belongs to `owner` (the preview the file came from),
    // else to the form the user works in.
    virtual void openFile(const QString& path, QWidget* owner = nullptr);

private:
    QPointer<TFrmImprimiendo> printing_;
};

ZtPrnUi& ztPrnUi();
// Lets the window's events through (the "Imprimiendo" window and its Cancel) unless that was
// done less than 40 ms ago: a long list asks at every row, and the events cost more than the
// row itself.
void ztPrnLetEventsThrough();

// The window the previews shown while a guard lives belong to (a report's dialog while it
// runs, hidden or not). Guards nest.
class PreviewOwner {
public:
    explicit PreviewOwner(QWidget* owner);
    ~PreviewOwner();
    PreviewOwner(const PreviewOwner&) = delete;
    PreviewOwner& operator=(const PreviewOwner&) = delete;

private:
    QPointer<QWidget> previous_;
};
// The guard's window, else the form the user works in.
QWidget* previewOwner();

// While a guard lives, a preview is modal: a question asked again after it waits until the
// user has read the list.
class PreviewWait {
public:
    PreviewWait();
    ~PreviewWait();
    PreviewWait(const PreviewWait&) = delete;
    PreviewWait& operator=(const PreviewWait&) = delete;
};

// While a guard lives, the "Imprimiendo" window opened is modal: a document being written out
// keeps its preview, and every other window, still until it is done or cancelled.
class PrintingModal {
public:
    PrintingModal();
    ~PrintingModal();
    PrintingModal(const PrintingModal&) = delete;
    PrintingModal& operator=(const PrintingModal&) = delete;
};

// Brings a preview that belongs to `owner` back on top, active; false when it has none open.
bool raiseOwnedPreview(QWidget* owner);
// Installs the program's (or a test's) implementation; nullptr goes back to the default.
// The engine does not take ownership.
void setZtPrnUi(ZtPrnUi* ui);

// Whether written files are opened with the desktop's program (tests turn it off).
void setZtPrnOpenFiles(bool on);
bool ztPrnOpenFiles();

