// A finished report written out (printed from its preview, made a PDF, its workbook saved)
// shows the "Imprimiendo" window with the step being written once the work has run a while, and
// its Cancelar or Esc stops it: no file is left, a file of that name stays as it was, and
// nothing is told as an error.
#include "printing/FrmImprimiendo.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtExcel.h"
#include "printing/ZtPreviewControl.h"
#include "printing/ZtPrnExcel.h"
#include "printing/ZtPrnProgress.h"
#include "kit/PageCanvas.h"
#include "support_prn.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// The program's own window, looked at and pressed at the step given; the boxes and the desktop
// recorded.
struct WindowUi : ZtPrnUi {
    struct Seen {
        QString caption, documento, pagina;
        bool modal;
    };
    std::vector<Seen> seen;   // the window at each step
    int opens = 0;
    int cancelAt = 0;         // Cancelar pressed at this step (0: never)
    bool byEsc = false;       // with Esc instead
    QStringList errors, opened;

    void error(const QString& t) override { errors << t; }
    void openFile(const QString& p, QWidget*) override { opened << p; }
    void printingOpen(const QString& caption, const QString& title) override
    {
        ++opens;
        ZtPrnUi::printingOpen(caption, title);
    }
    void printingProgress(int done, int total, Steps steps) override
    {
        ZtPrnUi::printingProgress(done, total, steps);
        TFrmImprimiendo* w = shown();
        if (!w) {
            seen.push_back({QStringLiteral("no window"), {}, {}, false});
            return;
        }
        seen.push_back({w->windowTitle(), w->oDocumento->text(), w->oPagina->text(), w->isModal()});
        if (done != cancelAt) return;
        if (byEsc) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &esc);
        } else {
            w->oCancelar->click();
        }
    }
    static TFrmImprimiendo* shown()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TFrmImprimiendo*>(w); f && f->isVisible()) return f;
        return nullptr;
    }
};

class OutputProgress : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        setZtPrnOpenFiles(false);
        setZtPrnUi(&ui);
        setZtPrnProgressDelay(0);   // every output counts as long
        prnEntorno().cPathPrnXml = dir.path();
    }
    void TearDown() override
    {
        setZtPrnProgressDelay(-1);
        setZtPrnUi(nullptr);
        prnEntorno().cPathPrnXml.clear();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    void writeOld(const QString& file)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    WindowUi ui;
    QTemporaryDir dir;
};

const QString kTitulo = QStringLiteral("Resultados de inseminación");

std::shared_ptr<kit::PageDoc> pages(int n)
{
    kit::PageCanvas canvas;
    canvas.setTitle(kTitulo);
    for (int i = 1; i <= n; ++i) {
        canvas.beginPage();
        canvas.drawText(QRectF(100, 100, 1000, 50), Qt::AlignLeft, QStringLiteral("Página: %1").arg(i));
        canvas.endPage();
    }
    return canvas.doc();
}

// Each way of writing out from the real preview window, cancelled at its first page.
TEST_F(OutputProgress, CancelledFromThePreviewLeavesNothingAndTellsNothing)
{
    struct Output {
        const char* what;
        std::function<bool(ZtPreviewControl&, const QString&)> run;
        int pages;   // written
        bool existing;
        bool byEsc;
    };
    const auto onFilePrinter = [](ZtPreviewControl& pv, const QString& file) -> QPrinter& {
        pv.Printer().setOutputFormat(QPrinter::PdfFormat);
        pv.Printer().setOutputFileName(file);
        return pv.Printer();
    };
    const Output outputs[] = {
        {"Pdf into a new file", [](ZtPreviewControl& pv, const QString& f) { return pv.PrintPdf(f); }, 4, false, false},
        {"Pdf over an older file, Esc", [](ZtPreviewControl& pv, const QString& f) { return pv.PrintPdf(f); }, 4, true, true},
        {"all pages on a file printer",
         [&](ZtPreviewControl& pv, const QString& f) { return onFilePrinter(pv, f), pv.PrintRange(1, pv.PageCount()); }, 4,
         true, false},
        {"a range on a file printer",
         [&](ZtPreviewControl& pv, const QString& f) { return onFilePrinter(pv, f), pv.PrintRange(2, 3); }, 2, false, true},
    };
    for (const Output& o : outputs) {
        SCOPED_TRACE(o.what);
        const QString file = path(QStringLiteral("listado.pdf"));
        QFile::remove(file);
        if (o.existing) writeOld(file);
        ui.seen.clear();
        ui.cancelAt = 1;
        ui.byEsc = o.byEsc;
        TZtPreviewWindow preview(pages(4));
        preview.show();
        EXPECT_FALSE(o.run(*preview.oPreview, file));
        ASSERT_EQ(ui.seen.size(), 1u) << "no page is written once cancelled";
        EXPECT_EQ(ui.seen[0].caption, QStringLiteral("Imprimiendo"));
        EXPECT_EQ(ui.seen[0].documento, kTitulo);
        EXPECT_EQ(ui.seen[0].pagina, QStringLiteral("1 de %1").arg(o.pages));
        EXPECT_TRUE(ui.seen[0].modal) << "the preview stays still while its pages are written";
        EXPECT_EQ(WindowUi::shown(), nullptr) << "the window goes with the work";
        EXPECT_EQ(files(), o.existing ? QStringList{QStringLiteral("listado.pdf")} : QStringList());
        if (o.existing) {
            EXPECT_EQ(contents(file), QByteArray("anterior"));
        }
        EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();
        EXPECT_TRUE(ui.opened.isEmpty());
    }
}

// Not cancelled, the window counts every page and the file is written whole; a short output
// with the program's delay shows no window at all.
TEST_F(OutputProgress, CountsEveryPageAndComesOnlyForLongWork)
{
    const QString file = path(QStringLiteral("listado.pdf"));
    {
        TZtPreviewWindow preview(pages(3));
        EXPECT_TRUE(preview.oPreview->PrintPdf(file));
    }
    std::vector<QString> shown;
    for (const auto& s : ui.seen) shown.push_back(s.pagina);
    EXPECT_EQ(shown, (std::vector<QString>{"1 de 3", "2 de 3", "3 de 3"}));
    EXPECT_EQ(WindowUi::shown(), nullptr);
    EXPECT_TRUE(contents(file).trimmed().endsWith("%%EOF"));

    setZtPrnProgressDelay(-1);
    ui.seen.clear();
    ui.opens = 0;
    TZtPreviewWindow preview(pages(1));
    EXPECT_TRUE(preview.oPreview->PrintPdf(file));
    EXPECT_EQ(ui.opens, 0) << "a one-page PDF flashed the window";
    EXPECT_TRUE(ui.seen.empty());
}

// The Pdf button offers the file where the program's lists and workbooks go, named after the
// list.
TEST_F(OutputProgress, PdfIsOfferedInTheOutputsFolder)
{
    QString offered;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
                offered = d->selectedFiles().value(0);
                d->reject();
            }
    });
    TZtPreviewWindow preview(pages(1));
    EXPECT_FALSE(preview.oPreview->PrintPdf());
    EXPECT_EQ(offered, QDir(dir.path()).filePath(kTitulo + QStringLiteral(".pdf")));
}

// A report's workbook, in each of its forms, cancelled as it is written.
TEST_F(OutputProgress, CancelledWorkbookLeavesNothing)
{
    const auto report = [](ZtPrnEngine& prn) {
        prn.AbrePrint(kTitulo);
        prn.SetCols({30, 20});
        for (int i = 1; i <= 40; ++i) {
            prn.ColLinea();
            prn.ColPrintStr({QStringLiteral("ES%1").arg(i), QStringLiteral("%1").arg(i * 3)});
        }
        prn.ClosePrint();
    };
    struct Book {
        const char* what;
        QString file;   // in the outputs folder
        bool existing;
        std::function<void(const QString&)> write;
    };
    const Book books[] = {
        {"the Excel back end", QStringLiteral("libro.xlsx"), true,
         [&](const QString& f) {
             TZtPrnExcel prn;
             prn.cFileName = f;
             report(prn);
         }},
        {"an XML Spreadsheet file", QStringLiteral("libro.Xml"), true, [&](const QString& f) { report(*VELMORPRN(f)); }},
        {"a workbook file", QStringLiteral("libro.xlsx"), false, [&](const QString& f) { report(*VELMORPRN(f)); }},
        {"the workbook helper shown", kTitulo + QStringLiteral(".xlsx"), false,
         [](const QString&) {
             TZtExcel excel;
             excel.NuevoLibro();
             std::vector<PrnValues> filas;
             for (int i = 1; i <= 40; ++i) filas.push_back({PrnValue(QStringLiteral("ES%1").arg(i)), PrnValue(double(i))});
             excel.Datos(QStringLiteral("A1"), filas);
             excel.Show(kTitulo);
             EXPECT_TRUE(excel.lCancelado);
             EXPECT_TRUE(excel.cError.isEmpty());
         }},
    };
    for (const Book& b : books) {
        SCOPED_TRACE(b.what);
        const QString file = path(b.file);
        for (const QString& f : files()) QFile::remove(path(f));
        if (b.existing) writeOld(file);
        ui.seen.clear();
        ui.cancelAt = 1;
        b.write(file);
        ASSERT_EQ(ui.seen.size(), 1u);
        EXPECT_EQ(ui.seen[0].caption, QStringLiteral("Exportando a Excel"));
        EXPECT_EQ(ui.seen[0].documento, kTitulo);
        EXPECT_TRUE(ui.seen[0].pagina.startsWith(QStringLiteral("fila 1 de "))) << ui.seen[0].pagina.toStdString();
        EXPECT_GE(ui.seen[0].pagina.section(' ', -1).toInt(), 40);
        EXPECT_EQ(WindowUi::shown(), nullptr);
        EXPECT_EQ(files(), b.existing ? QStringList{b.file} : QStringList());
        if (b.existing) {
            EXPECT_EQ(contents(file), QByteArray("anterior"));
        }
        EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();
        EXPECT_TRUE(ui.opened.isEmpty());
    }
}

} // namespace
