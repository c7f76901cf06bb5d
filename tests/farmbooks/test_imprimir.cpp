// Printing the official sheets: the start checks, the numbering that freezes pending entries,
// reprints of numbered and certified sheets, the census balance, and the sheet models read
// back from the PDF back end.

#include "printing/ZtPrnUi.h"
#include "kit/PageCanvas.h"
#include "kit/Settings.h"
#include "farmbooks/FrmLibroImprimir.h"

#include "libros_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

using namespace libros_test;

namespace {

// Print UI for the tests: progress calls do nothing, a job is never cancelled, and both preview
// and print keep the document in `previews`, so a test can read each job's pages in order.
struct Recorder : ZtPrnUi {
    std::vector<std::shared_ptr<kit::PageDoc>> previews;
    void printingOpen(const QString&, const QString&) override {}
    void printingPage(int) override {}
    bool printingCancelled() override { return false; }
    void printingClose() override {}
    void showPreview(std::shared_ptr<kit::PageDoc> d) override { previews.push_back(std::move(d)); }
    void print(std::shared_ptr<kit::PageDoc> d) override { previews.push_back(std::move(d)); }
};

QString dialogoImprimir(Libro libro)
{
    // Print dialog class per register, as the scripted service waits for it; other values give a
    // null QString.
    switch (libro) {
    case Libro::Alimentos: return QStringLiteral("TFrmLibroAlimentosImprimir2013");
    case Libro::AltasyBajas: return QStringLiteral("TFrmLibroAltasyBajasImprimir2013");
    case Libro::AltasyBajasLotes: return QStringLiteral("TFrmLibroAltasyBajasLotesImprimir");
    case Libro::Entregas: return QStringLiteral("TFrmLibroEntregasImprimir");
    case Libro::Medicamentos: return QStringLiteral("TFrmLibroMedicamentosImprimir2013");
    case Libro::PiensosMed: return QStringLiteral("TFrmLibroPiensosMedImprimir2013");
    }
    return {};
}

// The text drawn with its top-left corner at (x, y) millimetres, or a null text.
QString textAt(const kit::Page& page, double x, double y)
{
    // Page ops keep positions in tenths of a millimetre, so (186, 47.5) mm matches an op at (1860,
    // 475) with under 0.1 mm of slack; the first matching text op wins.
    for (const kit::PageOp& op : page)
        if (op.kind == kit::PageOp::Text && std::abs(op.rect.left() - x * 10) < 1 && std::abs(op.rect.top() - y * 10) < 1)
            return op.text;
    return QString();
}

// The texts of a column box (left edge x) on the lines of a sheet: line n at y0 + step * n.
QStringList column(const kit::Page& page, double x, double y0, double step, int lines)
{
    QStringList out;
    for (int n = 1; n <= lines; ++n) out << textAt(page, x, y0 + step * n);
    while (!out.isEmpty() && out.back().isNull()) out.removeLast();
    return out;
}

class Imprimir : public LibrosTest {
protected:
    void SetUp() override
    {
        LibrosTest::SetUp();
        // Print jobs go to `ui` for the whole test.
        setZtPrnUi(&ui);
    }
    void TearDown() override
    {
        // Unset before teardown, while `ui` still lives as a member of the fixture.
        setZtPrnUi(nullptr);
        LibrosTest::TearDown();
    }

    // The print dialog of the register, filled and accepted; the default start sheet it offered.
    QString imprime(Libro libro, int desde, bool asignar, int hasta = 99999, const char* especie = "Ovino")
    {
        auto v = viewer(libro);
        kit::ScriptedMessages msgs;
        QString inicial;
        auto& e = msgs.expectDialog(dialogoImprimir(libro));
        // Only registers with species have the species field.
        if (farmbooks::LIBRODEF(libro).lEspecie) e.fill(QStringLiteral("oEspecie"), QString::fromUtf8(especie));
        // The handler is chained before the fills, so it reads the start sheet the dialog
        // proposed, not the one filled in.
        e.handle([&](QDialog& d) {
             inicial = d.findChild<QLineEdit*>(QStringLiteral("oDesde"))->text();
             return 0;
         })
            .fill(QStringLiteral("oDesde"), QString::number(desde))
            .fill(QStringLiteral("oHasta"), QString::number(hasta))
            .fill(QStringLiteral("oAsignar"), asignar ? QStringLiteral("Si") : QStringLiteral("No"))
            .click(QStringLiteral("oAceptar"));
        v->MnuImprimir();
        msgs.verify();
        return inicial;
    }

    // The default start sheet the dialog offers now.
    QString inicial(Libro libro)
    {
        auto v = viewer(libro);
        kit::ScriptedMessages msgs;
        QString out;
        // The species field is filled regardless, so this suits registers with species such as
        // feeds; Cancelar ends it with nothing printed.
        msgs.expectDialog(dialogoImprimir(libro))
            .fill(QStringLiteral("oEspecie"), QStringLiteral("Ovino"))
            .handle([&](QDialog& d) {
                out = d.findChild<QLineEdit*>(QStringLiteral("oDesde"))->text();
                return 0;
            })
            .click(QStringLiteral("oCancelar"));
        v->MnuImprimir();
        return out;
    }

    // Numbered feeds entries of the ovine species: `lineas` lines on each sheet given.
    static void hojas(Libro libro, const std::vector<std::pair<int, int>>& lineas)
    {
        int day = 0;
        for (const auto& [hoja, n] : lineas)
            for (int l = 1; l <= n; ++l)
                anota(libro, {{"Tipo", "O"}, {"Fecha", kit::dateToText(xbase::Date::fromYmd(2024, 1, 1).addDays(day++)).toStdString()},
                              {"Motivo", "AE"}, {"Cantidad", "1"}, {"Hoja", std::to_string(hoja)}, {"Linea", std::to_string(l)}});
    }

    // (sheet, line) of every ovine entry, in sheet order.
    static std::vector<std::pair<int, int>> numeros(Libro libro)
    {
        std::vector<std::pair<int, int>> out;
        for (const Entrada& e : entradas(libro))
            if (e.tipo == "O") out.emplace_back(e.hoja, e.linea);
        return out;
    }

    Recorder ui;
};

std::vector<std::pair<int, int>> serie(int hoja, int desde, int hasta)
{
    std::vector<std::pair<int, int>> out;
    // serie(2, 1, 6) gives (2, 1) through (2, 6).
    for (int l = desde; l <= hasta; ++l) out.emplace_back(hoja, l);
    return out;
}

template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b)
{
    // Appends b to the copy of a, so expected numberings can be built from several series.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Feeds line n: date box at x 25, y 7n + 56; the sheet number at (186, 47.5).
QStringList fechasAlimentos(const kit::Page& page) { return column(page, 25, 56, 7, 24); }

TEST_F(Imprimir, NumberingFillsSheetsAndGoesOnWhereItStopped)
{
    // Thirty pending entries, and a feeds sheet holds 24 lines: numbering fills sheet 1 and puts
    // six on sheet 2. With nothing numbered yet, the dialog offers sheet 0.
    pendientes(Libro::Alimentos, 30);
    EXPECT_EQ(imprime(Libro::Alimentos, 1, true), QStringLiteral("0"));
    EXPECT_EQ(numeros(Libro::Alimentos), serie(1, 1, 24) + serie(2, 1, 6));
    ASSERT_EQ(ui.previews.size(), 1u);
    const kit::PageDoc& doc = *ui.previews[0];
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(textAt(doc.page(0), 186, 47.5), QStringLiteral("1"));
    EXPECT_EQ(textAt(doc.page(1), 186, 47.5), QStringLiteral("2"));
    EXPECT_EQ(fechasAlimentos(doc.page(0)).size(), 24);
    EXPECT_EQ(fechasAlimentos(doc.page(1)).size(), 6);
    // Sheet 2's first line is the 25th entry, dated 25 March; the sheet prints the first eight
    // characters of the date text.
    EXPECT_EQ(fechasAlimentos(doc.page(1)).front(), dia(25).left(8));

    // The next run starts on sheet 2 and numbering goes on at line 7.
    EXPECT_EQ(inicial(Libro::Alimentos), QStringLiteral("2"));
    for (int i = 0; i < 3; ++i)
        anota(Libro::Alimentos, {{"Tipo", "O"}, {"Fecha", dia(1 + i, 5).toStdString()}, {"Documento", "N"}});
    // Sheet 2 prints again with its six numbered lines and the three new entries numbered 7 to 9,
    // so index 6 holds the first new date.
    imprime(Libro::Alimentos, 2, true);
    EXPECT_EQ(numeros(Libro::Alimentos), serie(1, 1, 24) + serie(2, 1, 9));
    ASSERT_EQ(ui.previews.size(), 2u);
    ASSERT_EQ(ui.previews[1]->pageCount(), 1);
    EXPECT_EQ(fechasAlimentos(ui.previews[1]->page(0)).size(), 9);
    EXPECT_EQ(fechasAlimentos(ui.previews[1]->page(0)).at(6), dia(1, 5).left(8));
}

TEST_F(Imprimir, ACertifiedSheetIsReprintedWholeAndPendingEntriesStartTheNextOne)
{
    hojas(Libro::Alimentos, {{1, 24}, {2, 6}});
    anota(Libro::Alimentos, {{"Tipo", "O"}, {"Fecha", dia(1, 4).toStdString()}, {"Documento", "Diligenciado"}, {"Hoja", "2"}, {"Linea", "99"}});
    EXPECT_EQ(inicial(Libro::Alimentos), QStringLiteral("3"));

    // Reprint only: six lines, the rest of the sheet empty, and the job ends.
    imprime(Libro::Alimentos, 2, false);
    ASSERT_EQ(ui.previews.size(), 1u);
    ASSERT_EQ(ui.previews[0]->pageCount(), 1);
    EXPECT_EQ(fechasAlimentos(ui.previews[0]->page(0)).size(), 6);
    EXPECT_FALSE(ui.previews[0]->page(0).empty());

    // With pending entries: they go on sheet 3, line 1 on.
    for (int i = 0; i < 2; ++i)
        anota(Libro::Alimentos, {{"Tipo", "O"}, {"Fecha", dia(10 + i, 4).toStdString()}, {"Documento", "P"}});
    // Printing from sheet 2 with assigning gives sheet 2 again plus sheet 3 with the two new
    // entries; the last three numbers are the certificate's (2, 99), then (3, 1) and (3, 2).
    imprime(Libro::Alimentos, 2, true);
    ASSERT_EQ(ui.previews[1]->pageCount(), 2);
    EXPECT_EQ(textAt(ui.previews[1]->page(1), 186, 47.5), QStringLiteral("3"));
    EXPECT_EQ(fechasAlimentos(ui.previews[1]->page(1)), (QStringList{dia(10, 4).left(8), dia(11, 4).left(8)}));
    const auto nums = numeros(Libro::Alimentos);
    using Numeros = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Numeros(nums.end() - 3, nums.end()), (Numeros{{2, 99}, {3, 1}, {3, 2}}));
}

TEST_F(Imprimir, AReprintThatStopsBeforeTheLastSheetLeavesPendingEntriesAlone)
{
    // Sheets 1 and 2 are full and sheet 3 has five lines, with two pending entries. Printing up to
    // sheet 2 gives two pages and leaves the pending entries at (0, 0), first in sheet order.
    hojas(Libro::Alimentos, {{1, 24}, {2, 24}, {3, 5}});
    pendientes(Libro::Alimentos, 2);
    imprime(Libro::Alimentos, 1, true, 2);
    ASSERT_EQ(ui.previews.size(), 1u);
    EXPECT_EQ(ui.previews[0]->pageCount(), 2);
    EXPECT_EQ(numeros(Libro::Alimentos).front(), (std::pair<int, int>{0, 0}));
}

TEST_F(Imprimir, StartChecksStopWithTheirMessages)
{
    struct Case {
        std::vector<std::pair<int, int>> hojas;
        int desde;
        const char* error;
    };
    // A full feeds sheet has 24 lines, so {2, 10} leaves sheet 2 incomplete and {2, 24} leaves it
    // complete.
    const std::vector<Case> cases{
        {{{1, 24}, {2, 24}}, 4, "Última hoja completa la número 2"},
        {{{1, 24}, {2, 10}}, 4, "Última hoja incompleta la número 2"},
        {{{1, 24}, {2, 10}}, 3, "La hoja 2 no está completa"},
        {{{3, 5}}, 1, "No existen datos de la hoja solicitada, primera página:  3"},
        {{}, 0, "Número de hoja a imprimir incorrecto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The register is rebuilt for each case, then given its sheets and three pending entries.
        crea(Libro::Alimentos);
        hojas(Libro::Alimentos, c.hojas);
        pendientes(Libro::Alimentos, 3);
        const auto before = entradas(Libro::Alimentos);
        auto v = viewer(Libro::Alimentos);
        kit::ScriptedMessages msgs;
        bool shownAgain = false;
        msgs.expectDialog(dialogoImprimir(Libro::Alimentos))
            .fill(QStringLiteral("oDesde"), QString::number(c.desde))
            .fill(QStringLiteral("oAsignar"), QStringLiteral("Si"))
            .click(QStringLiteral("oAceptar"))
            .handle([&](QDialog& d) {
                shownAgain = d.isVisible();
                return 0;
            })
            .click(QStringLiteral("oCancelar"));
        msgs.expectError(QString::fromUtf8(c.error));
        v->MnuImprimir();
        msgs.verify();
        EXPECT_TRUE(shownAgain);
        // No case prints or numbers anything.
        EXPECT_TRUE(ui.previews.empty());
        EXPECT_EQ(entradas(Libro::Alimentos), before);
    }
}

TEST_F(Imprimir, WithoutNumberedSheetsTheFirstPageTakesTheNumberAsked)
{
    pendientes(Libro::Alimentos, 3);
    const QString pregunta = QStringLiteral("No existen hojas previas, ¿Asignar el número 5 a la primera página?");
    auto v = viewer(Libro::Alimentos);
    // The first answer is no, so the dialog comes back and Cancelar closes it; then yes numbers
    // the three pending entries 1 to 3 on sheet 5 and prints one page headed 5.
    for (bool yes : {false, true}) {
        kit::ScriptedMessages msgs;
        auto& e = msgs.expectDialog(dialogoImprimir(Libro::Alimentos))
                      .fill(QStringLiteral("oDesde"), QStringLiteral("5"))
                      .fill(QStringLiteral("oAsignar"), QStringLiteral("Si"))
                      .click(QStringLiteral("oAceptar"));
        if (!yes) e.click(QStringLiteral("oCancelar"));
        msgs.expect(QStringLiteral("MSGNOSI"), pregunta).answer(yes);
        v->MnuImprimir();
        msgs.verify();
    }
    EXPECT_EQ(numeros(Libro::Alimentos), serie(5, 1, 3));
    ASSERT_EQ(ui.previews.size(), 1u);
    EXPECT_EQ(textAt(ui.previews[0]->page(0), 186, 47.5), QStringLiteral("5"));
}

struct BalanceCase {
    const char* sumaRecria;
    const char* linea1;
    const char* linea2;
    const char* hoja2;
};

class Balance : public Imprimir, public ::testing::WithParamInterface<BalanceCase> {};

TEST_P(Balance, TheCensusRunsThroughTheLinesAndIntoTheNextSheet)
{
    const BalanceCase& c = GetParam();
    // The previous balance of 100, shown in sheet 1's header.
    ASSERT_TRUE(SAVECNFPRG(QStringLiteral("LibroAltasBajasNumAnt"), QStringLiteral("100")));
    ASSERT_TRUE(SAVECNFPRG(QStringLiteral("LibroAltasBajasSumaRecria"), QString::fromLatin1(c.sumaRecria)));
    auto mov = [](int d, const char* motivo, const char* cantidad) {
        anota(Libro::AltasyBajas, {{"Tipo", "O"}, {"Fecha", dia(d).toStdString()}, {"Motivo", motivo}, {"Cantidad", cantidad}});
    };
    // Seventeen movements: AN of 3, BS of 2, fourteen VV of 1 and AE of 4. A census sheet takes 16
    // lines, so the AE entry opens sheet 2.
    mov(1, "AN", "3");
    mov(2, "BS", "2");
    for (int d = 3; d <= 16; ++d) mov(d, "VV", "1");
    mov(17, "AE", "4");
    imprime(Libro::AltasyBajas, 1, true);
    ASSERT_EQ(ui.previews.size(), 1u);
    const kit::PageDoc& doc = *ui.previews[0];
    ASSERT_EQ(doc.pageCount(), 2);
    // Header balance at (122, 49); line n's balance box at x 231, y 6n + 65.
    EXPECT_EQ(textAt(doc.page(0), 122, 49), QStringLiteral("100"));
    const QStringList balances = column(doc.page(0), 231, 65, 6, 16);
    ASSERT_EQ(balances.size(), 16);
    EXPECT_EQ(balances[0], QString::fromLatin1(c.linea1));
    EXPECT_EQ(balances[1], QString::fromLatin1(c.linea2));
    EXPECT_EQ(textAt(doc.page(1), 122, 49), QString::fromLatin1(c.hoja2));

    // A reprint of sheet 2 alone counts sheet 1 for its previous balance.
    imprime(Libro::AltasyBajas, 2, false);
    ASSERT_EQ(ui.previews.size(), 2u);
    EXPECT_EQ(textAt(ui.previews[1]->page(0), 122, 49), QString::fromLatin1(c.hoja2));
}

INSTANTIATE_TEST_SUITE_P(SumaRecria, Balance,
                         ::testing::Values(BalanceCase{"0", "103", "101", "101"}, BalanceCase{"1", "100", "98", "98"}));

struct ModeloCase {
    Libro libro;
    const char* modelo;
    // True for a landscape sheet, checked as paper wider than tall.
    bool apaisado;
    double modeloX, modeloY; // model name
    double hojaX, hojaY;     // sheet number
    double fechaX, fechaY;   // line 1's date box
};

class Modelos : public Imprimir, public ::testing::WithParamInterface<ModeloCase> {};

TEST_P(Modelos, EachRegisterPrintsItsOwnModel)
{
    const ModeloCase& c = GetParam();
    // One entry with every field a register might use; anota keeps only those each table has.
    anota(c.libro, {{"Tipo", "O"}, {"Fecha", dia(5).toStdString()}, {"Motivo", "AE"}, {"Cantidad", "3"}, {"Documento", "DOC1"},
                    {"Naturaleza", "L"}, {"Matricula", "1234BCD"}});
    imprime(c.libro, 1, true);
    ASSERT_EQ(ui.previews.size(), 1u);
    const kit::PageDoc& doc = *ui.previews[0];
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.paper.width() > doc.paper.height(), c.apaisado);
    EXPECT_EQ(doc.title, farmbooks::LIBRODEF(c.libro).cTituloTrabajo);
    EXPECT_EQ(textAt(doc.page(0), c.modeloX, c.modeloY), QString::fromUtf8(c.modelo));
    EXPECT_EQ(textAt(doc.page(0), c.hojaX, c.hojaY), QStringLiteral("1"));
    EXPECT_EQ(textAt(doc.page(0), c.fechaX, c.fechaY), dia(5).left(8));
}

INSTANTIATE_TEST_SUITE_P(
    Registros, Modelos,
    ::testing::Values(ModeloCase{Libro::Alimentos, "MODELO VI", false, 102, 17, 186, 47.5, 25, 63},
                      ModeloCase{Libro::Medicamentos, "MODELO VII", false, 102, 17, 186, 47.5, 23, 63},
                      ModeloCase{Libro::PiensosMed, "MODELO VIII", false, 102, 17, 186, 47.5, 23, 63},
                      ModeloCase{Libro::AltasyBajas, "MODELO IV-A", true, 147, 17, 250, 44, 16, 71},
                      ModeloCase{Libro::Entregas, "ANEXO XI", false, 102, 30, 156, 68, 25, 89},
                      ModeloCase{Libro::AltasyBajasLotes, "ANEXO V-B", true, 147, 22, 250, 54, 45, 82.6}));

// Both movement sheets draw the previous sheet's balance line and their footnotes alike, each
// from its own corner: the italic sheet name 38 mm in, "(1)" raised 1 mm, a note's text 6 mm
// right of its mark.
struct LineaBalanceCase {
    Libro libro;
    double x, y;         // "Balance de animales de la"
    double notaX, notaY; // footnote (5)
};

class LineaBalance : public Imprimir, public ::testing::WithParamInterface<LineaBalanceCase> {};

TEST_P(LineaBalance, TheBalanceLineAndTheFootnotesStandAtTheSheetsPlaces)
{
    const LineaBalanceCase& c = GetParam();
    anota(c.libro, {{"Tipo", "O"}, {"Fecha", dia(5).toStdString()}, {"Motivo", "AE"}, {"Cantidad", "3"}, {"Documento", "DOC1"}});
    imprime(c.libro, 1, true);
    ASSERT_EQ(ui.previews.size(), 1u);
    const kit::Page page = ui.previews[0]->page(0);
    // Like textAt, but returns the op so its font can be checked; null when nothing is there.
    auto opAt = [&](double x, double y) -> const kit::PageOp* {
        for (const kit::PageOp& op : page)
            if (op.kind == kit::PageOp::Text && std::abs(op.rect.left() - x * 10) < 1 && std::abs(op.rect.top() - y * 10) < 1)
                return &op;
        return nullptr;
    };
    struct Piece {
        double dx, dy;
        const char* text;
        bool italic;
    };
    for (const Piece& p : {Piece{0, 0, "Balance de animales de la", false}, Piece{38, 0, "Hoja de altas y bajas de animales", true},
                           Piece{87, 0, "anterior     ______________", false}, Piece{98.5, -1, "(1)", false}}) {
        const kit::PageOp* op = opAt(c.x + p.dx, c.y + p.dy);
        // ASSERT stops the test at the first absent piece and names it.
        ASSERT_NE(op, nullptr) << p.text;
        EXPECT_EQ(op->text, QString::fromUtf8(p.text));
        EXPECT_EQ(op->font.italic(), p.italic) << p.text;
    }
    EXPECT_EQ(textAt(page, c.notaX, c.notaY), QStringLiteral("(5)"));
    EXPECT_TRUE(textAt(page, c.notaX + 6, c.notaY).startsWith(QStringLiteral("Se cumplimentará la casilla")));
}

INSTANTIATE_TEST_SUITE_P(Hojas, LineaBalance,
                         ::testing::Values(LineaBalanceCase{Libro::AltasyBajas, 14, 49, 14, 184},
                                           LineaBalanceCase{Libro::AltasyBajasLotes, 27, 59, 27, 188}));

// ---------------------------------------------------------------- the sheets on paper

struct Word {
    QString text;
    double xMin, yMin, xMax, yMax; // millimetres
};

struct PdfPage {
    double width = 0, height = 0; // millimetres
    std::vector<Word> words;
};

// The first page of a PDF as pdftotext -bbox reads it.
PdfPage readPdf(const QString& pdf, const QString& html)
{
    PdfPage out;
    // Only page 1 is converted, to an HTML file with a box for each word. A failed run or an
    // unreadable file returns a page of size 0 with no words, and the position checks then fail.
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                        QStringLiteral("-l"), QStringLiteral("1"), pdf, html}) != 0)
        return out;
    QFile f(html);
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QString text = QString::fromUtf8(f.readAll());
    // pdftotext gives points; 25.4 / 72 mm per point turns an A4 width of 595.28 pt into 210 mm.
    const double mm = 25.4 / 72;
    // The pattern is static, so it is compiled once across calls.
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    const auto p = page.match(text);
    out.width = p.captured(1).toDouble() * mm;
    out.height = p.captured(2).toDouble() * mm;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // The word text is taken as it stands between the tags.
        out.words.push_back({m.captured(5), m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                             m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm});
    }
    return out;
}

// Where a word is expected: its left edge (or its centre, or its right edge) and its top.
struct Place {
    const char* text;
    enum { Left, Centre, Right } anchor;
    double x, y;
};

// A place holds if any word with that exact text has its anchor and top within 1 mm, so a common
// word such as "1" matches wherever it appears; each place not found is reported with its
// coordinates.
void expectPlaces(const PdfPage& page, const std::vector<Place>& places)
{
    for (const Place& p : places) {
        bool found = false;
        for (const Word& w : page.words) {
            if (w.text != QString::fromUtf8(p.text)) continue;
            const double x = p.anchor == Place::Left ? w.xMin : p.anchor == Place::Right ? w.xMax : (w.xMin + w.xMax) / 2;
            if (std::abs(x - p.x) <= 1 && std::abs(w.yMin - p.y) <= 1) found = true;
        }
        EXPECT_TRUE(found) << p.text << " not at (" << p.x << ", " << p.y << ")";
    }
}

class Papel : public Imprimir {
protected:
    PdfPage pdf()
    {
        // EXPECT rather than ASSERT, since this returns a value; with no preview an empty page
        // comes back.
        EXPECT_EQ(ui.previews.size(), 1u);
        if (ui.previews.empty()) return {};
        const QString file = path(QStringLiteral("hoja.pdf"));
        EXPECT_TRUE(kit::writePdf(file, *ui.previews[0]));
        return readPdf(file, path(QStringLiteral("hoja.html")));
    }
};

TEST_F(Papel, TheFeedsSheetIsPortraitWithItsTextsInPlace)
{
    // An absent pdftotext fails the test rather than skipping it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_FAIL() << "pdftotext is missing (scripts/setup installs poppler-utils)";
    anota(Libro::Alimentos, {{"Tipo", "O"}, {"Fecha", dia(5).toStdString()}, {"Naturaleza", "Cebada"}, {"Cantidad", "1250"},
                             {"Documento", "ALB77"}});
    imprime(Libro::Alimentos, 1, true);
    const PdfPage page = pdf();
    // A4 portrait is 210 by 297 mm.
    EXPECT_NEAR(page.width, 210, 1);
    EXPECT_NEAR(page.height, 297, 1);
    // Line 1 at y = 63.
    expectPlaces(page, {{"MODELO", Place::Left, 102, 17},
                        {"HOJA", Place::Left, 90, 26},
                        {"ES123456789012", Place::Left, 49, 47.5},
                        {"Ovino", Place::Left, 122, 47.5},
                        {"1", Place::Left, 186, 47.5},
                        {"05/03/24", Place::Centre, 25 + 35 / 2.0, 63},
                        {"Cebada", Place::Left, 61, 63},
                        {"1.250", Place::Right, 118 + 27, 63},
                        {"ALB77", Place::Left, 148, 63}});
}

TEST_F(Papel, TheEntriesAndExitsSheetIsLandscapeWithItsTextsInPlace)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_FAIL() << "pdftotext is missing (scripts/setup installs poppler-utils)";
    ASSERT_TRUE(SAVECNFPRG(QStringLiteral("LibroAltasBajasNumAnt"), QStringLiteral("100")));
    anota(Libro::AltasyBajas, {{"Tipo", "C"}, {"Fecha", dia(5).toStdString()}, {"Motivo", "AE"}, {"Documento", "GUIA9"}, {"Cantidad", "12"}});
    imprime(Libro::AltasyBajas, 1, true, 99999, "Caprino");
    const PdfPage page = pdf();
    EXPECT_NEAR(page.width, 297, 1);
    EXPECT_NEAR(page.height, 210, 1);
    // Line 1 at y = 71.
    expectPlaces(page, {{"MODELO", Place::Left, 147, 17},
                        {"ES123456789012", Place::Left, 52, 44},
                        {"Caprino", Place::Left, 166, 44},
                        {"1", Place::Left, 250, 44},
                        {"100", Place::Left, 122, 49},
                        {"05/03/24", Place::Centre, 16 + 27 / 2.0, 71},
                        {"Entrada", Place::Left, 45, 71},
                        {"GUIA9", Place::Left, 140, 71},
                        {"12", Place::Right, 198 + 32, 71},
                        {"112", Place::Right, 231 + 40, 71}});
}

} // namespace
