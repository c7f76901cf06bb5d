// The PDF of a long list against the rows its pages hold: pages drawn as a list's pages are (a
// title, criteria, column titles over a rule, then rows of ten cells of dates, codes, names and
// figures), the same rows laid on pages of so many rows each, each written through writePdf.
//
//   bench_pdf [rows in all] [rows a page ...]     (140000 rows; pages of 75 and of 26 rows)
//
// One line for each number of rows a page: its pages, the file's size, seconds, ms a page.
// BENCH_PDF=<file> keeps the last PDF in that file.

#include "kit/HeapPages.h"
#include "kit/FreedMemory.h"
#include "kit/PageCanvas.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Column {
    double left, width;
    int flags;
    const char* title;
};

constexpr Column kColumns[] = {
    {150, 150, Qt::AlignLeft, "Fecha"},        {310, 330, Qt::AlignLeft, "Ganadería"},
    {650, 210, Qt::AlignLeft, "Macho"},        {870, 280, Qt::AlignLeft, "Tipo"},
    {1150, 150, Qt::AlignRight, "Insemin."},   {1310, 140, Qt::AlignRight, "Periodo"},
    {1460, 140, Qt::AlignRight, "Excluid."},   {1610, 140, Qt::AlignRight, "Válidas"},
    {1760, 130, Qt::AlignRight, "Partos"},     {1900, 150, Qt::AlignRight, "%"},
};

// The cells of row `n`: a date changing every 60 rows, one of 40 flocks, a ram of 900 per flock.
QStringList cells(int n)
{
    const int day = n / 60;
    const int flock = n % 40;
    const QString code = QString(QChar('A' + flock / 20)) + QChar('A' + flock % 20);
    const int served = 1 + n % 3, lambed = n % 7 == 0 ? 0 : served - (n % 5 == 0);
    return {QStringLiteral("%1/%2/%3").arg(1 + day % 28, 2, 10, QChar('0')).arg(1 + day / 28 % 12, 2, 10, QChar('0')).arg(16 + day / 336),
            code + QStringLiteral(" GANADERO ") + code,
            code + code + QStringLiteral("%1").arg(800 + n * 7 % 900, 6, 10, QChar('0')),
            n % 9 == 0 ? QStringLiteral("Inseminación") : QStringLiteral("Monta natural"),
            QString::number(served), QString::number(served), n % 11 == 0 ? QStringLiteral("1") : QString(),
            QString::number(served), lambed ? QString::number(lambed) : QString(),
            lambed ? QString::number(100.0 * lambed / served, 'f', 2).replace('.', ',') : QString()};
}

std::shared_ptr<kit::PageDoc> listPages(int rows, int perPage)
{
    kit::PageCanvas canvas;
    const QFont title = kit::fontTenths(QStringLiteral("Arial"), 12, true);
    const QFont heading = kit::fontTenths(QStringLiteral("Arial"), 10);
    const QFont data = kit::fontTenths(QStringLiteral("Arial"), 8);
    canvas.setFont(data);
    const double pitch = canvas.lineHeight();
    for (int n = 0; n < rows;) {
        canvas.beginPage();
        canvas.setFont(title);
        canvas.setRole(kit::TextRole::Title);
        canvas.drawText(QRectF(150, 100, 1500, 50), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Resumen de inseminaciones"));
        canvas.setFont(heading);
        canvas.setRole(kit::TextRole::Criteria);
        canvas.drawText(QRectF(1700, 100, 250, 40), Qt::AlignRight | Qt::AlignTop, QStringLiteral("17/12/26"));
        canvas.drawText(QRectF(150, 160, 1500, 40), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Desde la fecha 01/08/16 hasta 15/10/25"));
        canvas.drawText(QRectF(1600, 210, 350, 40), Qt::AlignRight | Qt::AlignTop,
                        QStringLiteral("Página: %1").arg(canvas.document().pageCount()));
        canvas.setRole(kit::TextRole::ColumnTitle);
        for (const Column& c : kColumns)
            canvas.drawText(QRectF(c.left, 270, c.width, 40), c.flags | Qt::AlignTop, QString::fromUtf8(c.title));
        canvas.drawLine(QLineF(150, 315, 2050, 315));
        canvas.setFont(data);
        canvas.setRole(kit::TextRole::Data);
        double y = 330;
        for (int r = 0; r < perPage && n < rows; ++r, ++n, y += pitch) {
            const QStringList texts = cells(n);
            for (int i = 0; i < texts.size(); ++i)
                canvas.drawText(QRectF(kColumns[i].left, y, kColumns[i].width, pitch), kColumns[i].flags | Qt::AlignTop, texts[i]);
        }
        canvas.drawLine(QLineF(150, y + 5, 2050, y + 5));
        canvas.endPage();
    }
    return canvas.doc();
}

} // namespace

int main(int argc, char** argv)
{
    kit::backHeapWithLargePages(argv);   // as the program starts
    // Pages are laid out with the fonts of a screen, but none is shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kit::keepFreedMemory();   // as the program does where it starts
    const int rows = argc > 1 ? std::atoi(argv[1]) : 140000;
    std::vector<int> perPage;
    for (int i = 2; i < argc; ++i)
        perPage.push_back(std::atoi(argv[i]));
    if (perPage.empty())
        perPage = {75, 26};
    QTemporaryDir dir;
    for (const int each : perPage) {
        if (rows < 1 || each < 1) {
            std::fprintf(stderr, "uso: bench_pdf [filas] [filas por página ...]\n");
            return 2;
        }
        const auto doc = listPages(rows, each);
        const QString keep = qEnvironmentVariable("BENCH_PDF");
        const QString file = keep.isEmpty() ? dir.filePath(QStringLiteral("list.pdf")) : keep;
        const auto start = Clock::now();
        const bool written = kit::writePdf(file, *doc);
        const double t = std::chrono::duration<double>(Clock::now() - start).count();
        const int pages = doc->pageCount();
        std::printf("PDF of %d rows, %d a page: %d pages, %.1f MB%s: %.3f s, %.2f ms a page\n", rows, each, pages,
                    double(QFileInfo(file).size()) / 1e6, written ? "" : ", NOT WRITTEN", t, t * 1000 / pages);
        if (!written)
            return 1;
    }
    return 0;
}
