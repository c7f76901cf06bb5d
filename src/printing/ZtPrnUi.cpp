#include "printing/ZtPrnUi.h"

#include "printing/FrmImprimiendo.h"
#include "common/MsgBox.h"
#include "printing/ZtPreviewControl.h"
#include "kit/PageCanvas.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QUrl>

namespace {
ZtPrnUi g_default;
ZtPrnUi* g_ui = nullptr;
bool g_openFiles = true;
} // namespace

void ZtPrnUi::error(const QString& text) { ERROR(text); }

void ZtPrnUi::printingOpen(const QString& caption, const QString& title)
{
    if (!printing_)
        printing_ = new TFrmImprimiendo(QApplication::activeWindow());
    printing_->setAttribute(Qt::WA_DeleteOnClose);
    printing_->setWindowTitle(caption);
    printing_->lCancelar = false;
    printing_->oDocumento->setText(title);
    printing_->show();
    QCoreApplication::processEvents();
}

void ZtPrnUi::printingPage(int page)
{
    if (printing_)
        printing_->oPagina->setText(QString::number(page));
    QCoreApplication::processEvents();
}

bool ZtPrnUi::printingCancelled()
{
    // The window stays responsive while the report runs on this thread.
    QCoreApplication::processEvents();
    return printing_ && printing_->lCancelar;
}

void ZtPrnUi::printingClose()
{
    if (printing_)
        printing_->close();
}
void ZtPrnUi::beep() { QApplication::beep(); }

void ZtPrnUi::showPreview(std::shared_ptr<kit::PageDoc> doc)
{
    auto* w = new TZtPreviewWindow(std::move(doc));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
}

void ZtPrnUi::print(std::shared_ptr<kit::PageDoc> doc)
{
    if (!doc || doc->pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!kit::printPages(printer, *doc, 1, doc->pageCount()))
        error(QStringLiteral("No se ha podido imprimir el listado"));
}

void ZtPrnUi::openFile(const QString& path)
{
    if (g_openFiles)
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

ZtPrnUi& ztPrnUi() { return g_ui ? *g_ui : g_default; }
void setZtPrnUi(ZtPrnUi* ui) { g_ui = ui; }
void setZtPrnOpenFiles(bool on) { g_openFiles = on; }
bool ztPrnOpenFiles() { return g_openFiles; }

