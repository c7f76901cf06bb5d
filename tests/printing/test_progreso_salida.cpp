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
#include "kit/FileBeside.h"
#include "kit/PageCanvas.h"
#include "kit/XlsxBook.h"
#include "support_prn.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace {

// The program's own window, looked at and pressed at the step given; the boxes and the desktop
// recorded.
struct WindowUi : ZtPrnUi {
    struct Seen {
        QString caption, documento, pagina;
        bool modal;
        Steps steps = Steps::Pages;
        int windows = 1;
    };
    std::vector<Seen> seen;   // the window at each step
    int opens = 0;
    int cancelAt = 0;         // Cancelar pressed at this step (0: never)
    std::optional<Steps> cancelIn;   // or at the first step of this phase
    size_t pressedAt = 0;     // the steps seen when it was pressed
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
            seen.push_back({QStringLiteral("no window"), {}, {}, false, steps, 0});
            return;
        }
        int windows = 0;
        for (QWidget* o : QApplication::topLevelWidgets()) windows += qobject_cast<TFrmImprimiendo*>(o) && o->isVisible();
        seen.push_back({w->windowTitle(), w->oDocumento->text(), w->oPagina->text(), w->isModal(), steps, windows});
        const bool here = cancelIn ? steps == *cancelIn && std::exchange(cancelIn, std::nullopt) : int(seen.size()) == cancelAt;
        if (!here) return;
        pressedAt = seen.size();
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

// Cancelar pressed in the window while the new file is being put in the place of the file
// named: the rename that puts it there has begun.
class PressedWhilePutInPlace {
public:
    explicit PressedWhilePutInPlace(const QString& file)
    {
        name_ = QFileInfo(file).fileName();
        pressed_ = false;
        kit::setRenameHook(&hook);
    }
    ~PressedWhilePutInPlace() { kit::setRenameHook(nullptr); }
    PressedWhilePutInPlace(const PressedWhilePutInPlace&) = delete;
    PressedWhilePutInPlace& operator=(const PressedWhilePutInPlace&) = delete;
    bool pressed() const { return pressed_; }

private:
    static bool hook(const QString&, const QString& to)
    {
        if (QFileInfo(to).fileName() != name_) return true;
        TFrmImprimiendo* w = WindowUi::shown();
        if (w) w->oCancelar->click();
        pressed_ = w != nullptr;
        return true;
    }
    static inline QString name_;
    static inline bool pressed_ = false;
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
        if (o.existing) writePrevious(file);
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
            EXPECT_EQ(fileContents(file), QByteArray("anterior"));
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
    EXPECT_TRUE(fileContents(file).trimmed().endsWith("%%EOF"));

    setZtPrnProgressDelay(-1);
    ui.seen.clear();
    ui.opens = 0;
    TZtPreviewWindow preview(pages(1));
    EXPECT_TRUE(preview.oPreview->PrintPdf(file));
    EXPECT_EQ(ui.opens, 0) << "a one-page PDF flashed the window";
    EXPECT_TRUE(ui.seen.empty());
}

// Runs `answer` on the dialog of that type once it is on screen (looking again until it is).
template <typename Dialog>
void onDialog(std::function<void(Dialog&)> answer, int tries = 100)
{
    QTimer::singleShot(20, [answer, tries] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) {
                QTimer::singleShot(20, [answer, d] { answer(*d); });
                return;
            }
        if (tries > 0) onDialog<Dialog>(answer, tries - 1);
    });
}

// The Pdf button and printing to a file offer the file where the program's lists and workbooks
// go, named after the list; a name typed without its extension gets ".pdf", one typed with it
// in capitals keeps it.
TEST_F(OutputProgress, PdfFilesAreOfferedInTheOutputsFolderAndCarryTheirExtension)
{
    const QString offered = QDir(dir.path()).filePath(kTitulo + QStringLiteral(".pdf"));
    {
        QString shown;
        onDialog<QFileDialog>([&](QFileDialog& d) {
            shown = d.selectedFiles().value(0);
            d.reject();
        });
        TZtPreviewWindow preview(pages(1));
        EXPECT_FALSE(preview.oPreview->PrintPdf());
        EXPECT_EQ(shown, offered) << "the Pdf button";
    }
    {
        QString shown;
        onDialog<QPrintDialog>([&](QPrintDialog& d) {
            if (auto* nombre = d.findChild<QLineEdit*>(QStringLiteral("filename"))) shown = nombre->text();
            d.reject();
        });
        TZtPreviewWindow preview(pages(1));
        preview.oPreview->PrintDialog();
        EXPECT_EQ(shown, QDir::toNativeSeparators(offered)) << "printing to a file";
    }
    const std::pair<const char*, const char*> typed[] = {{"informe", "informe.pdf"}, {"copia.PDF", "copia.PDF"}};
    for (const auto& [name, saved] : typed) {
        SCOPED_TRACE(name);
        for (const QString& f : files()) QFile::remove(path(f));
        onDialog<QFileDialog>([&, name = name](QFileDialog& d) {
            if (auto* nombre = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) nombre->setText(path(QString::fromUtf8(name)));
            static_cast<QDialog&>(d).accept();
        });
        TZtPreviewWindow preview(pages(1));
        EXPECT_TRUE(preview.oPreview->PrintPdf());
        EXPECT_EQ(files(), QStringList{QString::fromUtf8(saved)});
    }
}

// A report's workbook, in each of its forms. Written whole, one window counts it from the first
// row the report gives to the file packed, each phase in its own words, and the new file takes the
// place of the previous one. Cancelar pressed at the first step of any phase stops it there: the
// previous file of that name as it was, nothing else left, nothing told. Pressed as the new file
// is being put in place, it comes too late: the new file stays, told as saved.
TEST_F(OutputProgress, WorkbookCountsEachPhaseAndCancelledInAnyKeepsThePreviousFile)
{
    using Steps = ZtPrnUi::Steps;
    const auto report = [](ZtPrnEngine& prn) {
        ZtPrnSection().Run([&] {
            prn.nFilasPrevistas = 40;
            prn.AbrePrint(kTitulo);
            prn.SetCols({30, 20});
            for (int i = 1; i <= 40; ++i) {
                prn.ColLinea();
                prn.ColPrintStr({QStringLiteral("ES%1").arg(i), QStringLiteral("%1").arg(i * 3)});
            }
            prn.ClosePrint();
        });
    };
    const std::vector<Steps> reportPhases{Steps::Rows, Steps::Saving, Steps::Packing};
    struct Book {
        const char* what;
        QString file;   // in the outputs folder
        std::vector<Steps> phases;
        std::function<void(const QString&)> write;
        bool windowFirst = true;   // the report's own window comes first
    };
    const Book books[] = {
        {"the Excel back end", QStringLiteral("libro.xlsx"), reportPhases,
         [&](const QString& f) {
             TZtPrnExcel prn;
             prn.cFileName = f;
             report(prn);
         }},
        {"the Excel back end, named after the report", kTitulo + QStringLiteral(".xlsx"), reportPhases,
         [&](const QString&) { report(*std::make_unique<TZtPrnExcel>()); }},
        {"the dialog's Excel button", kTitulo + QStringLiteral(".xlsx"), reportPhases,
         [&](const QString&) { report(*VELMORPRN(FILENAMEPRNXML(kTitulo))); }},
        {"an XML Spreadsheet file", QStringLiteral("libro.Xml"), {Steps::Rows, Steps::Saving},
         [&](const QString& f) { report(*VELMORPRN(f)); }},
        {"the workbook helper shown", kTitulo + QStringLiteral(".xlsx"), {Steps::Saving, Steps::Packing},
         [](const QString&) {
             TZtExcel excel;
             excel.NuevoLibro();
             std::vector<PrnValues> filas;
             for (int i = 1; i <= 40; ++i) filas.push_back({PrnValue(QStringLiteral("ES%1").arg(i)), PrnValue(double(i))});
             excel.Datos(QStringLiteral("A1"), filas);
             excel.Show(kTitulo);
         },
         false},
    };
    // The window's count as each phase words it.
    const auto counts = [](const WindowUi::Seen& s) {
        switch (s.steps) {
        case Steps::Rows: return s.pagina.startsWith(QStringLiteral("fila ")) && s.pagina.endsWith(QStringLiteral(" de 40"));
        case Steps::Saving: return s.pagina.startsWith(QStringLiteral("grabando fila "));
        case Steps::Packing: return s.pagina.startsWith(QStringLiteral("comprimiendo: ")) && s.pagina.endsWith(QStringLiteral(" KB"));
        default: return false;
        }
    };
    for (const Book& b : books) {
        SCOPED_TRACE(b.what);
        const QString file = path(b.file);
        for (const QString& f : files()) QFile::remove(path(f));
        writePrevious(file);
        ui.seen.clear();
        ui.opens = 0;
        ui.cancelAt = 0;
        // With the program's own delay, the window that counted the rows counts the rest at once.
        if (b.windowFirst) setZtPrnProgressDelay(-1);
        b.write(file);
        setZtPrnProgressDelay(0);
        std::vector<Steps> phases;
        for (const WindowUi::Seen& s : ui.seen) {
            if (phases.empty() || phases.back() != s.steps) phases.push_back(s.steps);
            EXPECT_EQ(s.windows, 1) << s.pagina.toStdString();
            EXPECT_EQ(s.caption, QStringLiteral("Exportando a Excel"));
            EXPECT_EQ(s.documento, kTitulo);
            EXPECT_TRUE(counts(s)) << s.pagina.toStdString();
        }
        EXPECT_EQ(phases, b.phases);
        EXPECT_EQ(ui.opens, 1) << "one window from the first row to the end";
        EXPECT_EQ(WindowUi::shown(), nullptr);
        EXPECT_EQ(files(), QStringList{b.file});
        EXPECT_NE(fileContents(file), QByteArray("anterior"));
        EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();

        for (const Steps phase : b.phases) {
            SCOPED_TRACE(int(phase));
            writePrevious(file);
            ui.seen.clear();
            ui.opened.clear();
            ui.cancelIn = phase;
            b.write(file);
            EXPECT_FALSE(ui.cancelIn) << "no step of that phase";
            EXPECT_EQ(ui.seen.size(), ui.pressedAt) << "steps after Cancelar, the last " << ui.seen.back().pagina.toStdString();
            EXPECT_EQ(WindowUi::shown(), nullptr);
            EXPECT_EQ(files(), QStringList{b.file});
            EXPECT_EQ(fileContents(file), QByteArray("anterior"));
            EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();
            EXPECT_TRUE(ui.opened.isEmpty());
        }

        SCOPED_TRACE("Cancelar pressed as the file is put in place");
        writePrevious(file);
        ui.seen.clear();
        ui.opened.clear();
        {
            PressedWhilePutInPlace late(file);
            b.write(file);
            EXPECT_TRUE(late.pressed()) << "the window was not up as the file was put in place";
        }
        EXPECT_EQ(WindowUi::shown(), nullptr);
        EXPECT_EQ(files(), QStringList{b.file});
        EXPECT_NE(fileContents(file), QByteArray("anterior"));
        EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();
        QStringList told;
        for (const QString& o : ui.opened) told << QFileInfo(o).fileName();
        EXPECT_EQ(told, QStringList{b.file}) << "the file in place not told as saved";
    }
}

// A long workbook's rows saved: the window shows the first and the last at once, and those
// between no more often than the eye can follow, not once a row.
TEST_F(OutputProgress, RowsSavedAreNotRewrittenOnEveryRow)
{
    constexpr int kFilas = 3000;
    kit::XlsxBook book;
    kit::XlsxSheet& hoja = book.addSheet(QStringLiteral("Hoja1"));
    for (int row = 1; row <= kFilas; ++row) {
        kit::XlsxCell& c = hoja.cell(1, row);
        c.type = kit::XlsxCell::Number;
        c.number = row;
    }
    ASSERT_EQ(ztPrnSaveBook(book, path(QStringLiteral("largo.xlsx")), kTitulo), PrnOutcome::Done);
    std::vector<QString> saved;
    for (const auto& s : ui.seen)
        if (s.steps == ZtPrnUi::Steps::Saving) saved.push_back(s.pagina);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved.front(), QStringLiteral("grabando fila 1 de %1").arg(kFilas));
    EXPECT_EQ(saved.back(), QStringLiteral("grabando fila %1 de %1").arg(kFilas));
    EXPECT_LT(saved.size(), size_t(kFilas / 10)) << "the count rewritten on every row";
}

} // namespace
