#include "kit/PageCanvas.h"
#include "file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

using kit::PageCanvas;
using kit::PageOp;

namespace {

// Draws three pages that mix every kind of operation, changing font, pen and brush between
// them and going back to earlier ones, and returns what each page must read back as.
std::vector<kit::Page> drawSample(PageCanvas& canvas)
{
    std::vector<kit::Page> expected(3);
    const QFont plain = kit::fontTenths(QStringLiteral("Arial"), 10);
    const QFont bold = kit::fontTenths(QStringLiteral("Arial"), 12, true);
    const QPen thin(Qt::black, 1);
    const QPen thick(Qt::blue, 5, Qt::DashLine);
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);

    auto text = [&](int page, const QRectF& r, int flags, const QString& t, double angle = 0) {
        if (angle != 0)
            canvas.drawTextTurned(r, flags, t, angle);
        else
            canvas.drawText(r, flags, t);
        PageOp op;
        op.rect = r;
        op.flags = flags;
        op.text = t;
        op.font = canvas.font();
        op.pen = canvas.pen();
        op.angle = angle;
        expected[size_t(page)].push_back(op);
    };
    auto line = [&](int page, const QLineF& l) {
        canvas.drawLine(l);
        PageOp op;
        op.kind = PageOp::Line;
        op.line = l;
        op.pen = canvas.pen();
        expected[size_t(page)].push_back(op);
    };

    canvas.beginPage();
    canvas.setFont(bold);
    canvas.setPen(thin);
    text(0, QRectF(100, 100, 900.5, 50), Qt::AlignLeft, QStringLiteral("Listado de prueba"));
    canvas.setFont(plain);
    text(0, QRectF(100, 160, 300, 40), Qt::AlignRight, QStringLiteral("Oveja ñandú"));
    text(0, QRectF(400, 160, 300, 40), Qt::AlignRight, QString());
    canvas.setPen(thick);
    line(0, QLineF(100, 210.25, 2000, 210.25));
    canvas.setBrush(QBrush(Qt::lightGray));
    canvas.drawRect(QRectF(100, 220, 500, 80));
    PageOp rect;
    rect.kind = PageOp::Rect;
    rect.rect = QRectF(100, 220, 500, 80);
    rect.pen = thick;
    rect.brush = QBrush(Qt::lightGray);
    expected[0].push_back(rect);
    canvas.endPage();

    canvas.beginPage();
    canvas.setPen(thin);
    canvas.setFont(bold); // a font met before
    text(1, QRectF(100, 100, 200, 900), Qt::AlignLeft, QStringLiteral("Girado"), 90);
    text(1, QRectF(300, 100, 200, 40), Qt::AlignLeft, QStringLiteral("Recto"));
    canvas.drawImage(QRectF(500, 500, 40, 30), image);
    PageOp img;
    img.kind = PageOp::Image;
    img.rect = QRectF(500, 500, 40, 30);
    img.image = image;
    expected[1].push_back(img);
    canvas.endPage();

    // Drawing outside a page starts one; the last page is never closed.
    canvas.setFont(plain);
    text(2, QRectF(100, 100, 300, 40), Qt::AlignLeft, QStringLiteral("Total 3 corderos."));
    return expected;
}

// A file this process still holds open after its name was removed, as /proc/self/fd/N; empty
// when there is none.
std::filesystem::path openPath(const QString& path)
{
    namespace fs = std::filesystem;
    const std::string wanted = QFile::encodeName(path).toStdString() + " (deleted)";
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec))
        if (fs::read_symlink(fd.path(), ec).string() == wanted)
            return fd.path();
    return {};
}

qint64 openSize(const QString& path)
{
    std::error_code ec;
    const auto fd = openPath(path);
    return fd.empty() ? -1 : qint64(std::filesystem::file_size(fd, ec));
}

// The content of each page of a PDF as it draws it: its compressed streams that draw texts,
// inflated.
std::vector<QByteArray> pdfPageContents(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pdf = file.readAll();
    std::vector<QByteArray> pages;
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
        at += 7;
        const qsizetype end = pdf.indexOf("endstream", at);
        if (end < 0)
            break;
        QByteArray out(1 << 20, Qt::Uninitialized);
        uLongf size = uLongf(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(pdf.constData() + at),
                       uLong(end - at)) == Z_OK) {
            out.resize(qsizetype(size));
            if (out.contains("BT\n") && out.contains(" Tf"))
                pages.push_back(out);
        }
        at = end;
    }
    return pages;
}

QImage rendered(const kit::PageDoc& doc, int page)
{
    QImage out(420, 594, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    kit::renderPage(p, doc, page, QRectF(0, 0, 420, 594));
    return out;
}

struct Storage {
    const char* name;
    bool spooled;
};

class PageCanvasTest : public ::testing::TestWithParam<Storage> {
protected:
    QTemporaryDir dir;
};

TEST_P(PageCanvasTest, PagesReadBackAsDrawnAndDrawTheSame)
{
    ASSERT_TRUE(dir.isValid());
    PageCanvas inMemory;
    const auto expected = drawSample(inMemory);
    PageCanvas canvas;
    const QString spool = dir.filePath(QStringLiteral("prn1.pag"));
    if (GetParam().spooled) {
        ASSERT_TRUE(canvas.setSpoolFile(spool));
    }
    drawSample(canvas);
    const kit::PageDoc& doc = *canvas.doc();
    ASSERT_EQ(doc.pageCount(), 3);
    if (GetParam().spooled) {
        EXPECT_FALSE(QFile::exists(spool));
        EXPECT_GT(openSize(spool), 0) << "the finished pages are in the file";
    }

    for (int i = 0; i < doc.pageCount(); ++i) {
        SCOPED_TRACE(i);
        const kit::Page page = doc.page(i);
        ASSERT_EQ(page.size(), expected[size_t(i)].size());
        for (size_t n = 0; n < page.size(); ++n) {
            SCOPED_TRACE(n);
            const PageOp& got = page[n];
            const PageOp& want = expected[size_t(i)][n];
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.rect, want.rect);
            EXPECT_EQ(got.line, want.line);
            EXPECT_EQ(got.text, want.text);
            EXPECT_EQ(got.font, want.font);
            EXPECT_EQ(got.flags, want.flags);
            EXPECT_EQ(got.angle, want.angle);
            EXPECT_EQ(got.pen, want.pen);
            EXPECT_EQ(got.brush, want.brush);
            EXPECT_EQ(got.image, want.image);
        }
        EXPECT_EQ(rendered(doc, i), rendered(*inMemory.doc(), i));
    }
    EXPECT_THROW(doc.page(3), std::out_of_range);
    EXPECT_THROW(doc.page(-1), std::out_of_range);
}

// Pages of a long list: hundreds of cells whose coordinates repeat by column and row, more
// distinct values than a page's tables keep, texts in one byte a character and beyond it.
TEST_P(PageCanvasTest, ListPagesReadBackBitForBit)
{
    ASSERT_TRUE(dir.isValid());
    PageCanvas canvas;
    if (GetParam().spooled) {
        ASSERT_TRUE(canvas.setSpoolFile(dir.filePath(QStringLiteral("prn1.pag"))));
    }
    const QString texts[] = {QStringLiteral("ES0123456789"), QStringLiteral("Hembra"), QString(),
                             QStringLiteral("Baja por €uros"), QStringLiteral("Peña ÑANDÚ"), QStringLiteral("Ωμέγα")};
    struct Cell {
        QRectF rect;
        QString text;
        int flags = 0;
        bool line = false;
    };
    std::vector<std::vector<Cell>> expected(4);
    const double row = 1000.0 / 3;
    for (int p = 0; p < 4; ++p) {
        canvas.beginPage();
        canvas.setFont(kit::fontTenths(QStringLiteral("Arial"), p % 2 ? 7.5 : 10));
        for (int r = 0; r < 70; ++r) {
            for (int c = 0; c < (p == 2 ? 90 : 12); ++c) {
                const QRectF rect(150 + c * 23.7, 300 + r * row, 20 + c * 0.1, row + p);
                // Beyond one byte a character on the last page only.
                const QString& t = texts[size_t((r + c) % (p == 3 ? 6 : 5))];
                const int flags = c % 3 == 0 ? Qt::AlignRight : Qt::AlignLeft;
                canvas.drawText(rect, flags, t);
                expected[size_t(p)].push_back({rect, t, flags});
            }
            canvas.drawLine(QLineF(150, 300 + r * row, 2000, 300 + r * row));
            expected[size_t(p)].push_back({QRectF(), QString(), 0, true});
        }
        canvas.endPage();
    }
    const kit::PageDoc& doc = *canvas.doc();
    ASSERT_EQ(doc.pageCount(), 4);
    auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const kit::Page page = doc.page(p);
        ASSERT_EQ(page.size(), expected[size_t(p)].size());
        for (size_t n = 0; n < page.size(); ++n) {
            const Cell& want = expected[size_t(p)][n];
            const QRectF& rect = want.rect;
            ASSERT_EQ(page[n].kind == PageOp::Line, want.line) << n;
            if (want.line)
                continue;
            ASSERT_EQ(page[n].text, want.text) << n;
            ASSERT_TRUE(same(page[n].rect.x(), rect.x()) && same(page[n].rect.y(), rect.y())
                        && same(page[n].rect.width(), rect.width()) && same(page[n].rect.height(), rect.height()))
                << n;
            ASSERT_EQ(page[n].flags, want.flags) << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, PageCanvasTest,
                         ::testing::Values(Storage{"InMemory", false}, Storage{"Spooled", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A page draws its texts from glyphs laid out once, not through the painter's drawText: every
// alignment, a text cut where it overruns its cell (and one whose line box overruns but whose
// ink does not), texts drawn over their room, several lines and a turned text must come out
// pixel for pixel as drawText draws them, twice (the second time from what the first laid out).
TEST(PageCanvasTexts, DrawAsThePainterDrawsThem)
{
    const QFont plain = kit::fontTenths(QStringLiteral("Arial"), 10);
    const QFont small = kit::fontTenths(QStringLiteral("Arial"), 7.5, true);
    const struct Case {
        QRectF rect;
        int flags;
        const char* text;
        bool small = false;
        double angle = 0;
    } cases[] = {
        {{100, 100, 400, 40}, Qt::AlignLeft | Qt::AlignTop, "15/09/16"},
        {{100, 150, 400, 40}, Qt::AlignRight | Qt::AlignTop, "100,00"},
        {{100, 200, 400, 40}, Qt::AlignHCenter | Qt::AlignTop, "Monta natural"},
        {{100, 250, 120, 40}, Qt::AlignRight | Qt::AlignTop, "ABAB000111 cortado"},
        {{100, 300, 120, 40}, Qt::AlignLeft | Qt::AlignTop, "Aborto posterior"},
        {{100, 350, 400, 20}, Qt::AlignRight | Qt::AlignTop, "1234"},
        {{100, 380, 400, 20}, Qt::AlignLeft | Qt::AlignTop, "gjpqy,"},
        {{100, 420, 400, 120}, Qt::AlignHCenter | Qt::AlignVCenter, "Centrado"},
        {{100, 560, 400, 120}, Qt::AlignRight | Qt::AlignBottom, "Abajo "},
        {{100, 700, 400, 40}, Qt::AlignRight | Qt::AlignTop, " 12 "},
        {{100, 750, 100, 40}, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, "Título que sigue"},
        {{100, 800, 400, 90}, Qt::AlignLeft | Qt::AlignTop, "Dos\nlíneas"},
        {{100, 900, 400, 40}, Qt::AlignRight | Qt::AlignTop, "Ganadería ñandú", true},
        {{100, 950, 400, 40}, Qt::AlignLeft | Qt::AlignTop, "", false},
        {{600, 1500, 300, 40}, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, "Girado", false, 90},
        // The same texts again, lower: laid out already.
        {{100, 1100, 400, 40}, Qt::AlignRight | Qt::AlignTop, "100,00"},
        {{100, 1150, 120, 40}, Qt::AlignRight | Qt::AlignTop, "ABAB000111 cortado"},
    };
    PageCanvas canvas;
    canvas.beginPage();
    for (const Case& c : cases) {
        canvas.setFont(c.small ? small : plain);
        if (c.angle != 0)
            canvas.drawTextTurned(c.rect, c.flags, QString::fromUtf8(c.text), c.angle);
        else
            canvas.drawText(c.rect, c.flags, QString::fromUtf8(c.text));
    }
    canvas.drawLine(QLineF(100, 1300, 900, 1300));
    canvas.endPage();

    // At the scales the preview shows a page (its 100 %, half of the paper, a small fit), the
    // texts laid out at the first one and drawn again at the others.
    for (const double scale : {0.5, 96.0 / 254.0, 0.23}) {
        SCOPED_TRACE(scale);
        const QRectF target(0, 0, canvas.paper().width() * scale, canvas.paper().height() * scale);
        auto blank = [&] {
            QImage img(target.size().toSize(), QImage::Format_RGB32);
            img.fill(Qt::white);
            return img;
        };
        QImage want = blank();
        {
            QPainter p(&want);
            p.scale(target.width() / canvas.paper().width(), target.height() / canvas.paper().height());
            p.setClipRect(QRectF(QPointF(0, 0), canvas.paper()));
            p.setPen(canvas.pen());
            for (const Case& c : cases) {
                QFont f = c.small ? small : plain;
                f.setHintingPreference(QFont::PreferNoHinting);
                p.setFont(f);
                if (c.angle != 0) {
                    p.save();
                    p.translate(c.rect.topLeft());
                    p.rotate(-c.angle);
                    p.drawText(QRectF(QPointF(0, 0), c.rect.size()), c.flags, QString::fromUtf8(c.text));
                    p.restore();
                } else {
                    p.drawText(c.rect, c.flags, QString::fromUtf8(c.text));
                }
            }
            p.drawLine(QLineF(100, 1300, 900, 1300));
        }
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            QImage got = blank();
            QPainter p(&got);
            ASSERT_TRUE(kit::renderPage(p, canvas.document(), 0, target));
            p.end();
            EXPECT_EQ(got, want);
        }
    }
}

// A cell of blanks has no ink: it adds nothing to a PDF's page, not even where its line box
// overruns a row lower than the line (a clip of its own in the file, for every such cell of
// a long list).
TEST(PageCanvasTexts, BlanksAddNothingToAPdf)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QFont data = kit::fontTenths(QStringLiteral("Arial"), 8);
    auto write = [&](const QString& name, bool blanks) {
        PageCanvas canvas;
        canvas.beginPage();
        canvas.setFont(data);
        const double row = canvas.lineHeight() - 1;   // rows a little lower than the line box
        for (int r = 0; r < 3; ++r) {
            const double y = 300 + r * row;
            canvas.drawText(QRectF(150, y, 200, row), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("AAAA%1").arg(r));
            if (blanks) {
                canvas.drawText(QRectF(360, y, 140, row), Qt::AlignRight | Qt::AlignTop, QStringLiteral("        "));
                canvas.drawText(QRectF(510, y, 140, row), Qt::AlignLeft | Qt::AlignTop, QStringLiteral(" "));
            }
            canvas.drawText(QRectF(660, y, 140, row), Qt::AlignRight | Qt::AlignTop, QStringLiteral("%1").arg(r * 7));
        }
        canvas.drawLine(QLineF(150, 300 + 3 * row, 800, 300 + 3 * row));
        canvas.endPage();
        const QString file = dir.filePath(name);
        EXPECT_TRUE(kit::writePdf(file, canvas.document()));
        return pdfPageContents(file);
    };
    const std::vector<QByteArray> without = write(QStringLiteral("sin.pdf"), false);
    const std::vector<QByteArray> with = write(QStringLiteral("con.pdf"), true);
    ASSERT_EQ(without.size(), 1u);
    ASSERT_EQ(with.size(), 1u);
    EXPECT_TRUE(without[0].contains("Tj")) << "the page's texts are drawn";
    EXPECT_EQ(with[0].toStdString(), without[0].toStdString());
}

TEST(PageCanvasSpool, LeavesNoFileAndOutlivesTheCanvas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString spool = dir.filePath(QStringLiteral("prn1.pag"));
    {
        PageCanvas canvas;
        ASSERT_TRUE(canvas.setSpoolFile(spool));
        EXPECT_FALSE(QFile::exists(spool));
        drawSample(canvas);
        canvas.abort();
        EXPECT_EQ(canvas.doc()->pageCount(), 0);
        EXPECT_TRUE(openPath(spool).empty()) << "the cancelled pages' file is closed";
        drawSample(canvas);   // in memory from here on
        EXPECT_EQ(canvas.doc()->pageCount(), 3);
    }
    std::shared_ptr<kit::PageDoc> kept;
    {
        PageCanvas canvas;
        ASSERT_TRUE(canvas.setSpoolFile(spool));
        drawSample(canvas);
        kept = canvas.doc();
        canvas.release();
        EXPECT_EQ(canvas.doc()->pageCount(), 0);
        EXPECT_EQ(canvas.doc()->paper, kept->paper);
    }
    // The preview holds the pages after the canvas is gone.
    EXPECT_EQ(kept->page(2).at(0).text, QStringLiteral("Total 3 corderos."));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    const QString pdf = dir.filePath(QStringLiteral("listado.pdf"));
    EXPECT_TRUE(kit::writePdf(pdf, *kept));

    // Pages that cannot be read back are never a PDF file said to be written.
    const auto fd = openPath(spool);
    ASSERT_FALSE(fd.empty());
    std::filesystem::resize_file(fd, 10);
    EXPECT_FALSE(kit::writePdf(pdf, *kept));

    kept.reset();
    EXPECT_TRUE(openPath(spool).empty());
}

TEST(PageCanvasSpool, APageTheFileCannotTakeStaysInMemory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PageCanvas inMemory;
    const auto expected = drawSample(inMemory);
    // What the first two pages take in the file.
    qint64 twoPages = 0;
    {
        PageCanvas probe;
        ASSERT_TRUE(probe.setSpoolFile(dir.filePath(QStringLiteral("prn0.pag"))));
        drawSample(probe);
        twoPages = openSize(dir.filePath(QStringLiteral("prn0.pag")));
        ASSERT_GT(twoPages, 1);
    }
    PageCanvas canvas;
    const QString spool = dir.filePath(QStringLiteral("prn1.pag"));
    ASSERT_TRUE(canvas.setSpoolFile(spool));
    const auto doc = canvas.doc();
    {
        // Room for the first page and part of the second: the disk fills in mid-report.
        FileSizeLimit full(rlim_t(twoPages - 1));
        drawSample(canvas);
        canvas.release();
    }
    const qint64 written = openSize(spool);
    EXPECT_GT(written, 0);
    EXPECT_LT(written, twoPages) << "a page written in part is cut off again";
    ASSERT_EQ(doc->pageCount(), 3);
    for (int i = 0; i < doc->pageCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc->page(i).size(), expected[size_t(i)].size());
        EXPECT_EQ(rendered(*doc, i), rendered(*inMemory.doc(), i));
    }
}

TEST(PageCanvasSpool, WithoutAUsableFileThePagesStayInMemory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PageCanvas canvas;
    EXPECT_FALSE(canvas.setSpoolFile(dir.filePath(QStringLiteral("no/such/folder/prn1.pag"))));
    drawSample(canvas);
    // A file given once pages exist would leave them split between memory and two files.
    EXPECT_FALSE(canvas.setSpoolFile(dir.filePath(QStringLiteral("prn2.pag"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("prn2.pag"))));
    ASSERT_EQ(canvas.doc()->pageCount(), 3);
    EXPECT_EQ(canvas.doc()->page(0).at(1).text, QStringLiteral("Oveja ñandú"));
}

} // namespace

// Printing told page by page: each page once, in order, of all of them; stopped at any page,
// the file being written is not left, and a file of that name stays as it was.
TEST(PageCanvasOutput, ProgressHearsEachPageAndStopsLeavingNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PageCanvas canvas;
    drawSample(canvas);
    const kit::PageDoc& doc = canvas.document();
    const QString pdf = dir.filePath(QStringLiteral("listado.pdf"));

    std::vector<std::pair<int, int>> heard;
    ASSERT_TRUE(kit::writePdf(pdf, doc, [&](int done, int total) {
        heard.emplace_back(done, total);
        return true;
    }));
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    struct Stop {
        const char* what;
        bool printer;   // a printer that writes a file, else writePdf
        bool existing;
        int at;
    };
    const Stop stops[] = {{"a new PDF stopped at its first page", false, false, 1},
                          {"a PDF over an older one stopped at its last page", false, true, 3},
                          {"a file printer stopped at its first page", true, true, 1},
                          {"a file printer stopped at its last page", true, false, 3}};
    for (const Stop& s : stops) {
        SCOPED_TRACE(s.what);
        QFile::remove(pdf);
        if (s.existing) {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("anterior");
        }
        int told = 0;
        const kit::StepProgress stop = [&](int done, int) { return ++told, done < s.at; };
        bool written = true;
        if (s.printer) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFileName(pdf);
            written = kit::printPages(printer, doc, 1, doc.pageCount(), stop);
            EXPECT_EQ(printer.outputFileName(), pdf) << "the printer keeps its file for the next print";
        } else {
            written = kit::writePdf(pdf, doc, stop);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(told, s.at) << "no page is drawn once stopped";
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left, s.existing ? QStringList{QStringLiteral("listado.pdf")} : QStringList());
        if (s.existing) {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), QByteArray("anterior"));
        }
    }
}
