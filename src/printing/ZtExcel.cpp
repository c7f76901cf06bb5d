/*
 * Keeps a spreadsheet workbook in memory as a kit::XlsxBook and carries out the report engine's
 * cell, style, page and chart calls on its active sheet, then writes it as .xlsx, CSV, tab text or
 * padded text. Most calls go through Sheet(), which makes a workbook with a single sheet "Hoja1"
 * when there is none, so writing calls may come in any order; Devuelve and the chart setters read
 * or change nothing without a workbook. Range calls parse an A1-style range and visit each cell
 * through ForRange. Showing, previewing and printing all save a copy to the reports folder and
 * hand it to the desktop's spreadsheet program.
 */
#include "printing/ZtExcel.h"

#include "common/Helpers.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrnProgress.h"
#include "printing/ZtPrnUi.h"
#include "kit/FileBeside.h"
#include "kit/XlsxBook.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

// Rounds the 72 points per inch over 25.4 mm (about 2.8346) down to 2.83; 10 mm gives 28.3 points.
double MMTOPOINT(double mm) { return mm * 2.83; }

QString ToNombreCelda(int col, int row) { return kit::cellName(col, row); }

// A name that parseCellName rejects gives {0, 0}; callers treat column 0 as "no cell".
std::pair<int, int> ToColRow(const QString& celda)
{
    int c = 0, r = 0;
    if (!kit::parseCellName(celda, c, r))
        return {0, 0};
    return {c, r};
}

namespace {

// A date shown "dd/mm/yyyy" whole, in characters of the workbook's standard font.
constexpr double kAnchoFechaHoja = 11;

// The spreadsheet's standard 56-colour palette, by colour index.
int paletteColour(int index)
{
    // Indexes outside 1 to 56 give -1, which Fondo and FuenteColor store as they get it.
    static const int palette[56] = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
        0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
        0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
        0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
        0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};
    return index >= 1 && index <= 56 ? palette[index - 1] : -1;
}

// Borde's side numbers follow this order: 0 top through 6 inner vertical, with 4 for every side.
enum Lado { Arriba, Abajo, Izquierda, Derecha, Todos, DentroH, DentroV };

// Border style of the file from a weight (kind "A") or a line style (kind "E").
int bordeEstilo(const QString& tipo, int valor, int actual)
{
    // Weights 1 to 4 each map to a style of the file; any other weight keeps the current style.
    if (tipo.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0) {
        switch (valor) {
        case 1: return 7;   // hairline
        case 2: return 2;   // medium
        case 3: return 5;   // thick
        case 4: return 1;   // thin
        default: return actual;
        }
    }
    if (tipo.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0) {
        static const int estilos[8] = {0, 1, 3, 4, 9, 11, 6, 13};
        // Example: a current medium style (2) with line style 1 stays 2; a current 4 with line
        // style 1 becomes 1.
        if (valor == 1 && actual > 0 && actual != 3 && actual != 4 && actual != 6)
            return actual;  // continuous keeps the weight already set
        // Line styles 0 to 7 index the table, 0 giving no border; other values keep the current
        // style.
        return valor >= 0 && valor <= 7 ? estilos[valor] : actual;
    }
    return actual;   // colour: the file keeps automatic border colours
}

} // namespace

// Only clears; the workbook itself is first made by Sheet, NuevaHoja, NuevoLibro or a file load.
TZtExcel::TZtExcel() { New(); }
TZtExcel::~TZtExcel() = default;

void TZtExcel::New()
{
    oExcel.reset();
    oHoja = nullptr;
}

// oHoja is refreshed on each call, so it follows a sheet switched by Hoja or NuevaHoja.
kit::XlsxSheet* TZtExcel::Sheet()
{
    if (!oExcel)
        NuevaHoja(QStringLiteral("Hoja1"));
    oHoja = oExcel->activeSheet();
    return oHoja;
}

// On a failed load the current workbook and file name stay as they were and cError holds the
// reason.
bool TZtExcel::AbreFichero(const QString& fichero)
{
    auto book = std::make_unique<kit::XlsxBook>();
    QString f = fichero;
    if (QFileInfo(f).isRelative())
        f = QFileInfo(f).absoluteFilePath();
    if (!book->load(f, &cError))
        return false;
    oExcel = std::move(book);
    oHoja = oExcel->activeSheet();
    cFichero = f;
    return true;
}

bool TZtExcel::AbrePlantilla(const QString& plantilla)
{
    if (!AbreFichero(plantilla))
        return false;
    // With the name cleared, Graba without a file name returns false instead of writing over the
    // template.
    cFichero.clear();   // a workbook made from a template is a new, unsaved one
    return true;
}

// An unparsable range visits nothing; cells go row by row, left to right, and the callback gets
// the whole rectangle so it can test which edge a cell is on.
template <class F> void TZtExcel::ForRange(const QString& rango, F&& f)
{
    QRect r;
    kit::XlsxSheet* s = Sheet();
    if (!s || !kit::parseRange(rango, r))
        return;
    for (int row = r.top(); row <= r.bottom(); ++row)
        for (int col = r.left(); col <= r.right(); ++col)
            f(s->cell(col, row), col, row, r);
}

// A negative height count is raised to 0 once a width is set; AjustarAlto does the same for the
// width.
void TZtExcel::AjustarAncho(int paginas)
{
    if (auto* s = Sheet()) {
        s->fitWide = paginas;
        if (s->fitTall < 0)
            s->fitTall = 0;
    }
}

void TZtExcel::AjustarAlto(int paginas)
{
    if (auto* s = Sheet()) {
        s->fitTall = paginas;
        if (s->fitWide < 0)
            s->fitWide = 0;
    }
}

void TZtExcel::AjustarTexto(const QString& rango)
{
    ForRange(rango, [](kit::XlsxCell& c, int, int, const QRect&) { c.style.wrap = true; });
}

void TZtExcel::Alineacion(const QString& rango, const QString& letra)
{
    const QString l = letra.toUpper();
    int a = l == QLatin1String("D") || l == QLatin1String("R") ? kit::XlsxStyle::Right
          : l == QLatin1String("I") || l == QLatin1String("L") ? kit::XlsxStyle::Left
          : l == QLatin1String("C")                            ? kit::XlsxStyle::Centre
          : l == QLatin1String("J")                            ? kit::XlsxStyle::Justify
                                                               : kit::XlsxStyle::General;
    ForRange(rango, [a](kit::XlsxCell& c, int, int, const QRect&) { c.style.hAlign = a; });
}

void TZtExcel::AlineacionVertical(const QString& rango, const QString& letra)
{
    const QString l = letra.toUpper();
    int a = l == QLatin1String("S") ? kit::XlsxStyle::Top
          : l == QLatin1String("I") ? kit::XlsxStyle::Bottom
          : l == QLatin1String("C") ? kit::XlsxStyle::VCentre
          : l == QLatin1String("J") ? kit::XlsxStyle::VJustify
                                    : kit::XlsxStyle::VDefault;
    ForRange(rango, [a](kit::XlsxCell& c, int, int, const QRect&) { c.style.vAlign = a; });
}

// Only the rows of the range count; its columns are not used.
void TZtExcel::AltoFila(const QString& rango, double alto)
{
    QRect r;
    if (auto* s = Sheet(); s && kit::parseRange(rango, r))
        for (int row = r.top(); row <= r.bottom(); ++row)
            s->rowHeights[row] = alto;
}

// Datos may later raise a date column to at least kAnchoFechaHoja.
void TZtExcel::AnchoColumna(const QString& rango, double ancho)
{
    QRect r;
    if (auto* s = Sheet(); s && kit::parseRange(rango, r))
        for (int col = r.left(); col <= r.right(); ++col)
            s->colWidths[col] = ancho;
}

void TZtExcel::AreaImpresion(const QString& rango)
{
    QRect r;
    if (auto* s = Sheet(); s && kit::parseRange(rango, r))
        s->printArea = r;
}

void TZtExcel::Borde(int lado, const QString& tipo, const QString& rango, int valor)
{
    ForRange(rango, [&](kit::XlsxCell& c, int col, int row, const QRect& r) {
        auto set = [&](int& b) { b = bordeEstilo(tipo, valor, b == 0 && tipo.toUpper() == QLatin1String("A") ? 0 : b); };
        // Edge sides touch only the cells on that edge. Inner sides set the bottom or right border
        // of every cell but the last row or column: DentroH on A1:C3 lines rows 1 and 2, not row
        // 3.
        switch (lado) {
        case Todos: set(c.style.borderTop); set(c.style.borderBottom); set(c.style.borderLeft); set(c.style.borderRight); break;
        case Arriba: if (row == r.top()) set(c.style.borderTop); break;
        case Abajo: if (row == r.bottom()) set(c.style.borderBottom); break;
        case Izquierda: if (col == r.left()) set(c.style.borderLeft); break;
        case Derecha: if (col == r.right()) set(c.style.borderRight); break;
        case DentroH: if (row < r.bottom()) set(c.style.borderBottom); break;
        case DentroV: if (col < r.right()) set(c.style.borderRight); break;
        }
    });
}

void TZtExcel::Bordes(const QString& t, const QString& r, int v) { Borde(Todos, t, r, v); }
void TZtExcel::BordeDerecho(const QString& t, const QString& r, int v) { Borde(Derecha, t, r, v); }
void TZtExcel::BordeInferior(const QString& t, const QString& r, int v) { Borde(Abajo, t, r, v); }
void TZtExcel::BordeIzquierdo(const QString& t, const QString& r, int v) { Borde(Izquierda, t, r, v); }
void TZtExcel::BordeSuperior(const QString& t, const QString& r, int v) { Borde(Arriba, t, r, v); }
void TZtExcel::BordeHorizontal(const QString& t, const QString& r, int v) { Borde(DentroH, t, r, v); }
void TZtExcel::BordeVertical(const QString& t, const QString& r, int v) { Borde(DentroV, t, r, v); }

// target only tells header from footer by address; part 0 is left, 1 centre, 2 right. The whole
// string is rebuilt from all three stored parts, so setting one keeps the others; '&' is doubled
// because it starts the file's codes. Example: centre "P&G", right "Hoja" gives "&CP&&G&RHoja".
void TZtExcel::SetHeaderPart(QString& target, int part, const QString& texto)
{
    QString* parts = &target == &headerParts_[0] ? headerParts_ : footerParts_;
    parts[part] = texto;
    QString s;
    static const char* codes[3] = {"&L", "&C", "&R"};
    for (int i = 0; i < 3; ++i)
        if (!parts[i].isEmpty())
            s += QLatin1String(codes[i]) + QString(parts[i]).replace(QLatin1Char('&'), QStringLiteral("&&"));
    if (auto* sh = Sheet())
        (parts == headerParts_ ? sh->header : sh->footer) = s;
}

void TZtExcel::Cabecera(const QString& t) { SetHeaderPart(headerParts_[0], 1, t); }
void TZtExcel::CabeceraDerecha(const QString& t) { SetHeaderPart(headerParts_[0], 2, t); }
void TZtExcel::CabeceraIzquierda(const QString& t) { SetHeaderPart(headerParts_[0], 0, t); }
void TZtExcel::Pie(const QString& t) { SetHeaderPart(footerParts_[0], 1, t); }
void TZtExcel::PieDerecha(const QString& t) { SetHeaderPart(footerParts_[0], 2, t); }
void TZtExcel::PieIzquierda(const QString& t) { SetHeaderPart(footerParts_[0], 0, t); }

void TZtExcel::CentrarHorizontalmente()
{
    if (auto* s = Sheet())
        s->centreH = true;
}

void TZtExcel::CentrarVerticalmente()
{
    if (auto* s = Sheet())
        s->centreV = true;
}

void TZtExcel::CombinarCeldas(const QString& rango)
{
    QRect r;
    // A single-cell range is not added as a merge.
    if (auto* s = Sheet(); s && kit::parseRange(rango, r) && (r.width() > 1 || r.height() > 1))
        s->merges.push_back(r);
}

// The cell names the top-left corner; each inner vector is a row written rightwards. An invalid
// cell writes nothing. Empty dates and empty texts leave an empty cell; a date cell still gets the
// default date format, kept when one is already set.
void TZtExcel::Datos(const QString& celda, const std::vector<PrnValues>& filas)
{
    auto [col0, row0] = ToColRow(celda);
    kit::XlsxSheet* s = Sheet();
    if (!s || col0 == 0)
        return;
    for (size_t i = 0; i < filas.size(); ++i) {
        for (size_t j = 0; j < filas[i].size(); ++j) {
            const PrnValue& v = filas[i][j];
            kit::XlsxCell& c = s->cell(col0 + int(j), row0 + int(i));
            if (v.isNumber()) {
                c.type = kit::XlsxCell::Number;
                c.number = v.number();
            } else if (v.isDate()) {
                c.type = v.date().empty() ? kit::XlsxCell::Empty : kit::XlsxCell::Date;
                c.date = v.date();
                if (c.style.numFormat.isEmpty())
                    c.style.numFormat = QStringLiteral("dd/mm/yyyy");
                // The standard width shows "###" for a whole date: its column is made wide enough.
                double& ancho = s->colWidths[col0 + int(j)];
                ancho = std::max(ancho, kAnchoFechaHoja);
            } else if (v.isText() && !v.string().isEmpty()) {
                c.type = kit::XlsxCell::String;
                c.text = v.string();
            } else {
                c.type = kit::XlsxCell::Empty;
            }
        }
    }
}

void TZtExcel::Datos(const QString& celda, const PrnValues& fila) { Datos(celda, std::vector<PrnValues>{fila}); }

// Reads the active sheet directly instead of through Sheet, so reading never creates a workbook; a
// missing cell or bad name gives an empty value, and a formula comes back as text starting with
// '='.
PrnValue TZtExcel::Devuelve(const QString& celda) const
{
    auto [col, row] = ToColRow(celda);
    const kit::XlsxSheet* s = oExcel ? oExcel->activeSheet() : nullptr;
    const kit::XlsxCell* c = s && col ? s->find(col, row) : nullptr;
    if (!c)
        return {};
    switch (c->type) {
    case kit::XlsxCell::String: return PrnValue(c->text);
    case kit::XlsxCell::Number: return PrnValue(c->number);
    case kit::XlsxCell::Date: return PrnValue(c->date);
    case kit::XlsxCell::Formula: return PrnValue(QLatin1Char('=') + c->text);
    default: return {};
    }
}

QString TZtExcel::DevuelveC(const QString& celda) const { return Devuelve(celda).string().trimmed(); }
double TZtExcel::DevuelveN(const QString& celda) const { return Devuelve(celda).number(); }
xbase::Date TZtExcel::DevuelveD(const QString& celda) const { return Devuelve(celda).date(); }

void TZtExcel::Fondo(const QString& rango, int colorIndex)
{
    const int rgb = paletteColour(colorIndex);
    ForRange(rango, [rgb](kit::XlsxCell& c, int, int, const QRect&) { c.style.fill = rgb; });
}

// Every '.' and ',' swap places: "#.##0,00" becomes "#,##0.00".
void TZtExcel::Formato(const QString& rango, const QString& formato)
{
    // Formats come as the Spanish desktop writes them ("#.##0,00"); the file wants the
    // invariant form ("#,##0.00").
    QString f;
    for (QChar ch : formato)
        f += ch == QLatin1Char('.') ? QLatin1Char(',') : ch == QLatin1Char(',') ? QLatin1Char('.') : ch;
    if (!formato.contains(QLatin1Char(',')) && !formato.contains(QLatin1Char('.')))
        f = formato;
    ForRange(rango, [&f](kit::XlsxCell& c, int, int, const QRect&) { c.style.numFormat = f; });
}

void TZtExcel::Formula(const QString& rango, const QString& formula)
{
    // Every cell of the range gets the same formula text, unchanged from cell to cell.
    ForRange(rango, [&formula](kit::XlsxCell& c, int, int, const QRect&) {
        c.type = kit::XlsxCell::Formula;
        c.text = formula;
    });
}

void TZtExcel::Fuente(const QString& rango, const QString& nombre)
{
    ForRange(rango, [&nombre](kit::XlsxCell& c, int, int, const QRect&) { c.style.fontName = nombre; });
}

void TZtExcel::FuenteColor(const QString& rango, int colorIndex)
{
    const int rgb = paletteColour(colorIndex);
    ForRange(rango, [rgb](kit::XlsxCell& c, int, int, const QRect&) { c.style.fontColor = rgb; });
}

void TZtExcel::FuenteItalica(const QString& rango, bool on)
{
    ForRange(rango, [on](kit::XlsxCell& c, int, int, const QRect&) { c.style.italic = on; });
}

void TZtExcel::FuenteNegrita(const QString& rango, bool on)
{
    ForRange(rango, [on](kit::XlsxCell& c, int, int, const QRect&) { c.style.bold = on; });
}

void TZtExcel::FuenteSubrayada(const QString& rango, bool on)
{
    ForRange(rango, [on](kit::XlsxCell& c, int, int, const QRect&) { c.style.underline = on; });
}

void TZtExcel::FuenteTamano(const QString& rango, double puntos)
{
    ForRange(rango, [puntos](kit::XlsxCell& c, int, int, const QRect&) { c.style.fontSize = puntos; });
}

bool TZtExcel::Graba(const QString& fichero)
{
    if (!oExcel)
        return false;
    // An empty name falls back to the last file name; with neither, nothing is written and the
    // result is false.
    QString f = fichero.isEmpty() ? cFichero : fichero;
    if (f.isEmpty())
        return false;
    // The file is always an .xlsx; an old .xls name gets the new extension.
    if (f.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        f += QLatin1Char('x');
    // lCancelado is true only when the save reports a cancel; cFichero takes the new name only on
    // success. Example: "Ventas.xls" is written as "Ventas.xlsx".
    lCancelado = false;
    const PrnOutcome out = ztPrnSaveBook(*oExcel, f, QFileInfo(f).completeBaseName(), &cError);
    lCancelado = out == PrnOutcome::Cancelled;
    if (out != PrnOutcome::Done)
        return false;
    cFichero = f;
    return true;
}

bool TZtExcel::WriteText(const QString& fichero, QChar sep, bool padded)
{
    kit::XlsxSheet* s = Sheet();
    if (!s)
        return false;
    auto text = [](const kit::XlsxCell* c) -> QString {
        if (!c)
            return {};
        switch (c->type) {
        case kit::XlsxCell::String: return c->text;
        case kit::XlsxCell::Number: return QString::number(c->number, 'g', 15);
        case kit::XlsxCell::Date: return QString::fromStdString(c->date.toText4());
        case kit::XlsxCell::Formula: return QLatin1Char('=') + c->text;
        default: return {};
        }
    };
    // The grid runs from row and column 1 up to the last used ones, so empty leading cells still
    // produce separators.
    const int rows = s->lastRow(), cols = s->lastCol();
    std::vector<int> widths(size_t(cols) + 1, 0);
    // Cell keys are {row, col}, so key.second is the column; each column is as wide as its longest
    // text.
    if (padded)
        for (const auto& [key, c] : s->cells)
            widths[size_t(key.second)] = std::max(widths[size_t(key.second)], int(text(&c).size()));
    QString out;
    for (int r = 1; r <= rows; ++r) {
        QString line;
        for (int c = 1; c <= cols; ++c) {
            QString t = text(s->find(c, r));
            if (padded) {
                const kit::XlsxCell* cell = s->find(c, r);
                // Numbers are right-justified in padded text, everything else left-justified.
                const bool right = cell && (cell->type == kit::XlsxCell::Number);
                line += right ? t.rightJustified(widths[size_t(c)]) : t.leftJustified(widths[size_t(c)]);
                if (c < cols)
                    line += QLatin1Char(' ');
            } else {
                // Only the comma-separated form quotes: He said "hi", becomes "He said ""hi"",".
                // Tab text is written as it is.
                if (sep == QLatin1Char(',') && (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"'))))
                    t = QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
                line += t;
                if (c < cols)
                    line += sep;
            }
        }
        // Padded lines lose their trailing spaces, and an all-blank line becomes empty; lines end
        // with CR LF and the file is UTF-8.
        out += padded ? line.trimmed().isEmpty() ? QString() : QString(line).remove(QRegularExpression(QStringLiteral("\\s+$"))) : line;
        out += QStringLiteral("\r\n");
    }
    return kit::writeWhole(fichero, out.toUtf8());
}

bool TZtExcel::GrabaCsv(const QString& fichero) { return WriteText(fichero, QLatin1Char(','), false); }
bool TZtExcel::GrabaTxt(const QString& fichero) { return WriteText(fichero, QLatin1Char('\t'), false); }
bool TZtExcel::GrabaPrn(const QString& fichero) { return WriteText(fichero, QLatin1Char(' '), true); }

void TZtExcel::Hide() { lVisible = false; }

void TZtExcel::Show(const QString& titulo)
{
    // The person sees the workbook in the desktop's spreadsheet program: it gets a file of
    // its own where the reports' workbooks go, named as theirs are; the opened file itself is
    // left untouched.
    if (!oExcel)
        return;
    lVisible = true;
    // The name comes from the title, else the opened file's base name, else "Libro": after opening
    // "Datos.xlsx", Show() writes "Datos.xlsx" in the reports folder. The program opens it only
    // when the save completed.
    const QString base = !titulo.trimmed().isEmpty() ? titulo
                       : cFichero.isEmpty()          ? QStringLiteral("Libro")
                                                     : QFileInfo(cFichero).completeBaseName();
    const QString f = FILENAMEPRNXML(base);
    lCancelado = false;
    const PrnOutcome out = ztPrnSaveBook(*oExcel, f, base, &cError);
    lCancelado = out == PrnOutcome::Cancelled;
    if (out == PrnOutcome::Done)
        ztPrnUi().openFile(f);
}

// Sheet names match without regard to case; an unknown name keeps the active sheet.
bool TZtExcel::Hoja(const QString& nombre)
{
    if (!oExcel)
        return false;
    for (size_t i = 0; i < oExcel->sheets.size(); ++i)
        if (oExcel->sheets[i].name.compare(nombre, Qt::CaseInsensitive) == 0) {
            oExcel->active = int(i);
            oHoja = &oExcel->sheets[i];
            return true;
        }
    return false;
}

// Printing a sheet is left to the spreadsheet program: the workbook is shown there.
void TZtExcel::Imprimir() { Show(); }
void TZtExcel::Prever() { Show(); }

// Millimetres become inches: 20 mm gives about 0.787.
void TZtExcel::MargenCabecera(double mm) { if (auto* s = Sheet()) s->marginHeader = mm / 25.4; }
void TZtExcel::MargenDerecho(double mm) { if (auto* s = Sheet()) s->marginRight = mm / 25.4; }
void TZtExcel::MargenInferior(double mm) { if (auto* s = Sheet()) s->marginBottom = mm / 25.4; }
void TZtExcel::MargenIzquierdo(double mm) { if (auto* s = Sheet()) s->marginLeft = mm / 25.4; }
void TZtExcel::MargenPie(double mm) { if (auto* s = Sheet()) s->marginFooter = mm / 25.4; }
void TZtExcel::MargenSuperior(double mm) { if (auto* s = Sheet()) s->marginTop = mm / 25.4; }

void TZtExcel::Nombre(const QString& nombre)
{
    if (auto* s = Sheet())
        s->name = nombre;
}

// With a workbook, the new sheet goes right after the active one and becomes active: with [A, B,
// C] and A active, the result is [A, N, B, C] with N active.
void TZtExcel::NuevaHoja(const QString& nombre)
{
    if (!oExcel) {
        oExcel = std::make_unique<kit::XlsxBook>();
        oExcel->addSheet(nombre);
        oExcel->active = 0;
    } else {
        kit::XlsxSheet s;
        s.name = nombre;
        const size_t at = std::min(oExcel->sheets.size(), size_t(std::max(0, oExcel->active + 1)));
        oExcel->sheets.insert(oExcel->sheets.begin() + qsizetype(at), std::move(s));
        oExcel->active = int(at);
    }
    oHoja = oExcel->activeSheet();
}

// Drops the current workbook and its file name, so a later Graba needs a name.
void TZtExcel::NuevoLibro()
{
    oExcel = std::make_unique<kit::XlsxBook>();
    oExcel->addSheet(QStringLiteral("Hoja1"));
    oExcel->active = 0;
    oHoja = oExcel->activeSheet();
    cFichero.clear();
}

// The flag is inverted: hiding warnings turns lAvisos off.
void TZtExcel::OcultarAvisos(bool on) { lAvisos = !on; }

void TZtExcel::OcultarCeros()
{
    if (auto* s = Sheet())
        s->hideZeros = true;
}

// Only "H", in any case, gives landscape; any other letter gives portrait.
void TZtExcel::Orientacion(const QString& letra)
{
    if (auto* s = Sheet())
        s->landscape = letra.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
}

void TZtExcel::Salir()
{
    oExcel.reset();
    oHoja = nullptr;
    lVisible = false;
}

void TZtExcel::TituloIzquierdo(const QString& rango)
{
    QRect r;
    if (auto* s = Sheet(); s && kit::parseRange(rango, r)) {
        s->repeatColFirst = r.left();
        s->repeatColLast = r.right();
    }
}

void TZtExcel::TituloSuperior(const QString& rango)
{
    QRect r;
    if (auto* s = Sheet(); s && kit::parseRange(rango, r)) {
        s->repeatRowFirst = r.top();
        s->repeatRowLast = r.bottom();
    }
}

// Erases the cells whole, style included, not just their values.
void TZtExcel::Clear(const QString& rango)
{
    QRect r;
    kit::XlsxSheet* s = Sheet();
    if (!s || !kit::parseRange(rango, r))
        return;
    for (int row = r.top(); row <= r.bottom(); ++row)
        for (int col = r.left(); col <= r.right(); ++col)
            s->cells.erase({row, col});
}

// The chart sheet reads from "Datos", and the data sheet is left active so the following Datos
// calls fill it.
void TZtExcel::NewChartTemplate(ChartKind kind)
{
    oExcel = std::make_unique<kit::XlsxBook>();
    oExcel->addSheet(QStringLiteral("Datos"));
    kit::XlsxSheet& g = oExcel->addSheet(QStringLiteral("Gráfico"), true);
    g.chart.kind = kind == ChartColumn ? kit::XlsxChart::Column : kit::XlsxChart::Line;
    g.chart.dataSheet = QStringLiteral("Datos");
    oExcel->active = 0;
    oHoja = oExcel->activeSheet();
    cFichero.clear();
}

void TZtExcel::SetChartTitle(const QString& titulo, const QString& hoja)
{
    if (kit::XlsxSheet* g = oExcel ? oExcel->sheet(hoja) : nullptr; g && g->isChart)
        g->chart.title = titulo;
}

// Each column of the range becomes one series. When the range has more than one row and its
// top-left cell on the data sheet is text, the first row gives every series its name and the data
// starts one row lower: B1:D10 with text in B1 gives B2:B10, C2:C10 and D2:D10.
void TZtExcel::SetChartSource(const QString& rango, const QString& hoja)
{
    kit::XlsxSheet* g = oExcel ? oExcel->sheet(hoja) : nullptr;
    QRect r;
    if (!g || !g->isChart || !kit::parseRange(rango, r))
        return;
    kit::XlsxSheet* datos = oExcel->sheet(g->chart.dataSheet);
    g->chart.series.clear();
    g->chart.seriesNames.clear();
    bool nombres = false;
    if (datos && r.height() > 1) {
        const kit::XlsxCell* c = datos->find(r.left(), r.top());
        nombres = c && c->type == kit::XlsxCell::String;
    }
    for (int col = r.left(); col <= r.right(); ++col) {
        g->chart.series.push_back(QRect(QPoint(col, r.top() + (nombres ? 1 : 0)), QPoint(col, r.bottom())));
        const kit::XlsxCell* c = nombres ? datos->find(col, r.top()) : nullptr;
        g->chart.seriesNames << (c ? c->text : QString());
    }
}

void TZtExcel::SetChartCategories(const QString& rango, const QString& hoja)
{
    kit::XlsxSheet* g = oExcel ? oExcel->sheet(hoja) : nullptr;
    QRect r;
    if (g && g->isChart && kit::parseRange(rango, r))
        g->chart.categories = r;
}

// Series numbers start at 1; a number out of range changes nothing, and the series' name goes with
// it.
void TZtExcel::DeleteChartSeries(int numero, const QString& hoja)
{
    kit::XlsxSheet* g = oExcel ? oExcel->sheet(hoja) : nullptr;
    if (!g || !g->isChart || numero < 1 || numero > int(g->chart.series.size()))
        return;
    g->chart.series.erase(g->chart.series.begin() + (numero - 1));
    if (numero <= g->chart.seriesNames.size())
        g->chart.seriesNames.removeAt(numero - 1);
}

// Scans the first nCols x nRows cells column by column, top to bottom, for a text starting with
// any wanted text (trimmed, in any case). It returns the column letters and the row of the first
// match, as {"C", 4} for C4, or {"", 0} when nothing matches.
std::pair<QString, int> GETCABEXCEL(const TZtExcel& oExcel, const QStringList& textos, int nCols, int nRows)
{
    QStringList buscados;
    for (const QString& t : textos) buscados << t.trimmed().toUpper();
    for (int col = 1; col <= nCols; ++col)
        for (int row = 1; row <= nRows; ++row) {
            const QString texto = oExcel.DevuelveC(ToNombreCelda(col, row)).toUpper();
            if (texto.isEmpty()) continue;
            for (const QString& b : buscados)
                if (texto.startsWith(b)) return {ToNombreCelda(col, row).remove(QRegularExpression(QStringLiteral("[0-9]+$"))), row};
        }
    return {QString(), 0};
}
