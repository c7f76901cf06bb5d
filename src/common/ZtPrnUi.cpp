/*
 * Gives the printing code its default interface. The printing-progress calls do nothing, the
 * preview opens a window that frees itself when closed, and printing sends every page to a
 * high-resolution printer. Opening a produced file is skipped while a global switch is off. A
 * global pointer can select another interface, and two helpers give a per-user temporary folder
 * and unused file names inside it.
 */
#include "common/ZtPrnUi.h"

#include "common/ZtPreviewControl.h"
#include "kit/PageCanvas.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QUrl>

namespace {
ZtPrnUi g_default;
ZtPrnUi* g_ui = nullptr;
bool g_openFiles = true;
} // namespace

void ZtPrnUi::error(const QString&) {}
void ZtPrnUi::printingOpen(const QString&, const QString&) {}
void ZtPrnUi::printingPage(int) {}
bool ZtPrnUi::printingCancelled() { return false; }
void ZtPrnUi::printingClose() {}
void ZtPrnUi::beep() { QApplication::beep(); }

void ZtPrnUi::showPreview(std::shared_ptr<kit::PageDoc> doc)
{
    auto* w = new TZtPreviewWindow(std::move(doc));
    // WA_DeleteOnClose makes the window free itself when closed, since nothing else holds it.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
}

void ZtPrnUi::print(std::shared_ptr<kit::PageDoc> doc)
{
    // A null or empty document prints nothing and sets up no printer.
    if (!doc || doc->pageCount() == 0)
        return;
    QPrinter printer(QPrinter::HighResolution);
    kit::printPages(printer, *doc, 1, doc->pageCount());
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

QString ztPrnTempFolder()
{
    // USER, then LOGNAME, then a fixed name gives each user a folder of their own under the system
    // temp path; mkpath creates it when it is missing.
    QString user = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME", QStringLiteral("user")));
    QString dir = QDir::tempPath() + QStringLiteral("/velmor-") + user;
    QDir().mkpath(dir);
    return dir;
}

QString ztPrnTempName(const QString& prefix, const QString& ext)
{
    const QString dir = ztPrnTempFolder();
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Eight characters from 36 form the name, and a new name is drawn until no file with it
    // exists. The file itself is not created here.
    for (;;) {
        QString name = prefix;
        for (int i = 0; i < 8; ++i)
            name += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
        QString path = dir + QLatin1Char('/') + name + QLatin1Char('.') + ext;
        if (!QFileInfo::exists(path))
            return path;
    }
}
