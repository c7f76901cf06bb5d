#include "printing/ZtPrnUi.h"

#include "printing/FrmImprimiendo.h"
#include "common/MsgBox.h"
#include "printing/ZtPreviewControl.h"
#include "printing/ZtPrnProgress.h"
#include "kit/Form.h"
#include "kit/MessageService.h"
#include "kit/PageCanvas.h"
#include "kit/ShownPath.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QUrl>

namespace {
ZtPrnUi g_default;
ZtPrnUi* g_ui = nullptr;
bool g_openFiles = true;
QPointer<QWidget> g_owner;
int g_wait = 0;
int g_modal = 0;

// A preview outlives an owner that closes once it has run (a check run at once): when the
// owner closes, the preview passes to the owner's own parent and stays on screen.
class PreviewHandOver : public QObject {
public:
    PreviewHandOver(TZtPreviewWindow* preview, QWidget* owner) : QObject(preview), preview_(preview)
    {
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Close || !preview_ || preview_->parentWidget() != watched) return false;
        auto* owner = static_cast<QWidget*>(watched);
        watched->removeEventFilter(this);
        const bool shown = preview_->isVisible();
        const QRect geometry = preview_->geometry();
        QWidget* next = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
        preview_->setParent(next, preview_->windowFlags());
        if (shown) {
            preview_->setGeometry(geometry);
            preview_->show();
            // Once the owner has gone from the screen, which would take the activation with it.
            QMetaObject::invokeMethod(
                preview_,
                [p = preview_] {
                    if (!p) return;
                    p->raise();
                    p->activateWindow();
                },
                Qt::QueuedConnection);
        }
        if (next) next->installEventFilter(this);
        return false;
    }

private:
    QPointer<TZtPreviewWindow> preview_;
};
} // namespace

PreviewOwner::PreviewOwner(QWidget* owner) : previous_(g_owner) { g_owner = owner; }
PreviewOwner::~PreviewOwner() { g_owner = previous_; }

QWidget* previewOwner()
{
    if (g_owner) return g_owner->window();
    QWidget* active = kit::ZTGETACTIVEFORM();
    // The "Imprimiendo" window goes as the preview comes: its owner takes the preview.
    while (qobject_cast<TFrmImprimiendo*>(active)) active = active->parentWidget();
    return active ? active->window() : nullptr;
}

PreviewWait::PreviewWait() { ++g_wait; }
PreviewWait::~PreviewWait() { --g_wait; }
PrintingModal::PrintingModal() { ++g_modal; }
PrintingModal::~PrintingModal() { --g_modal; }

bool raiseOwnedPreview(QWidget* owner)
{
    if (!owner) return false;
    const auto previews = owner->findChildren<TZtPreviewWindow*>(Qt::FindDirectChildrenOnly);
    for (auto it = previews.rbegin(); it != previews.rend(); ++it) {
        if (!(*it)->isVisible()) continue;
        (*it)->raise();
        (*it)->activateWindow();
        return true;
    }
    return false;
}

void ZtPrnUi::error(const QString& text) { ERROR(text); }

void ZtPrnUi::printingOpen(const QString& caption, const QString& title)
{
    if (!printing_)
        printing_ = new TFrmImprimiendo(QApplication::activeWindow());
    printing_->setAttribute(Qt::WA_DeleteOnClose);
    printing_->setWindowModality(g_modal > 0 ? Qt::ApplicationModal : Qt::NonModal);
    printing_->setWindowTitle(caption);
    printing_->lCancelar = false;
    printing_->oDocumento->setText(title);
    printing_->show();
    QCoreApplication::processEvents();
}

void ztPrnLetEventsThrough()
{
    static QElapsedTimer last;
    static unsigned calls = 0;
    // Reading the clock is a system call on some machines: it is looked at every 16th time.
    if (last.isValid() && (++calls % 16 != 0 || last.elapsed() < 40))
        return;
    QCoreApplication::processEvents();
    last.start();
}

void ZtPrnUi::printingPage(int page)
{
    if (printing_)
        printing_->oPagina->setText(QString::number(page));
    ztPrnLetEventsThrough();
}

void ZtPrnUi::printingProgress(int done, int total, Steps steps)
{
    if (printing_) {
        QString texto;
        switch (steps) {
        case Steps::Pages: texto = QStringLiteral("%1 de %2").arg(done).arg(total); break;
        case Steps::Rows:
            texto = total > 0 ? QStringLiteral("fila %1 de %2").arg(done).arg(total) : QStringLiteral("fila %1").arg(done);
            break;
        case Steps::Saving: texto = QStringLiteral("grabando fila %1 de %2").arg(done).arg(total); break;
        case Steps::Packing: texto = QStringLiteral("comprimiendo: %1 KB").arg(done); break;
        }
        printing_->oPagina->setText(texto);
    }
    ztPrnLetEventsThrough();
}

bool ZtPrnUi::printingCancelled()
{
    // The window stays responsive while the report runs on this thread.
    ztPrnLetEventsThrough();
    return printing_ && printing_->lCancelar;
}

void ZtPrnUi::printingClose()
{
    // Closed, the window goes once the events get through; one opened before then is new.
    if (printing_)
        printing_->close();
    printing_.clear();
}
void ZtPrnUi::beep() { QApplication::beep(); }

void ZtPrnUi::showPreview(std::shared_ptr<kit::PageDoc> doc)
{
    QWidget* owner = previewOwner();
    auto* w = new TZtPreviewWindow(std::move(doc), owner);
    if (g_wait > 0) {
        QPointer<TZtPreviewWindow> waited = w;
        kit::execModal(*w);
        delete waited.data();
        return;
    }
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (owner) new PreviewHandOver(w, owner);
    w->show();
    w->raise();
    w->activateWindow();
}

void ZtPrnUi::print(std::shared_ptr<kit::PageDoc> doc)
{
    if (!doc || doc->pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (ztPrnPrint(printer, *doc, 1, doc->pageCount()) == PrnOutcome::Failed)
        error(QStringLiteral("No se ha podido imprimir el listado"));
}

void ZtPrnUi::openFile(const QString& path, QWidget* owner)
{
    if (!g_openFiles)
        return;
    // Only Windows answers whether a program took the file. Elsewhere the answer comes as soon
    // as the desktop's opener has started, and the opener may then find no program for the
    // file's type. Whenever it is not known that a program opened it, the user is told where
    // the file is, so that it can be opened by hand.
#ifdef Q_OS_WIN
    constexpr bool kSabeSiAbre = true;
#else
    constexpr bool kSabeSiAbre = false;
#endif
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)) || !kSabeSiAbre)
        MSGAVISO(QStringLiteral("Se ha creado el fichero ") + QDir::toNativeSeparators(kit::shownPath(path)), owner);
}

ZtPrnUi& ztPrnUi() { return g_ui ? *g_ui : g_default; }
void setZtPrnUi(ZtPrnUi* ui) { g_ui = ui; }
void setZtPrnOpenFiles(bool on) { g_openFiles = on; }
bool ztPrnOpenFiles() { return g_openFiles; }

