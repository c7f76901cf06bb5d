#include "printing/ZtFileExcel.h"

#include "printing/ZtPrnProgress.h"
#include "printing/ZtPrnUi.h"
#include "kit/FileBeside.h"
#include "kit/XlsxBook.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <utility>

XZtFileExcel::XZtFileExcel() = default;
XZtFileExcel::~XZtFileExcel() = default;

void XZtFileExcel::New(const QString& fichero)
{
    cFileName = fichero;
    oExcel = std::make_unique<Libro>();
    auto add = [this](const QString& id, const QString& h, const QString& v, int borde = 0) {
        Estilo e;
        e.cId = id;
        e.cHorizontal = h;
        e.cVertical = v;
        e.nBordeSup = borde;
        oExcel->aEstilos.push_back(e);
        return &oExcel->aEstilos.back();
    };
    Estilo* cab = add(QStringLiteral("Cabecera"), QStringLiteral("Left"), QStringLiteral("Bottom"));
    cab->cFont = QStringLiteral("Arial");
    cab->nSize = 12;
    cab->lBold = true;
    add(QStringLiteral("Texto"), QStringLiteral("Left"), QStringLiteral("Bottom"));
    add(QStringLiteral("TextoDcha"), QStringLiteral("Right"), QStringLiteral("Bottom"));
    add(QStringLiteral("TextoCenter"), QStringLiteral("Center"), QStringLiteral("Bottom"));
    add(QStringLiteral("LineaCabecera"), QString(), QString(), 2);
    add(QStringLiteral("Raya"), QString(), QString(), 1);
}

bool XZtFileExcel::AbrePrint(const QString& titulo, const QStringList& cabecera, PrnBlock subCab)
{
    OpenExport(titulo, cabecera, std::move(subCab));
    if (!oExcel)
        New(cFileName);
    oExcel->cHoja = QStringLiteral("Hoja 1");
    oHoja = oExcel.get();
    AnchosHoja();   // columns a report declared before opening it
    return true;
}

void XZtFileExcel::DropBook()
{
    oHoja = nullptr;
    oExcel.reset();
}

void XZtFileExcel::Put(int col, int row, const QString& texto, const QString& estilo)
{
    Celda c;
    c.cValor = texto;
    c.cEstilo = estilo;
    Put(col, row, std::move(c));
}

void XZtFileExcel::Put(int col, int row, Celda&& celda)
{
    if (!oHoja || col < 1 || row < 1)
        return;
    Fila& fila = oHoja->aFilas[row];
    if (fila.empty())
        fila.reserve(size_t(std::max(col, Columnas())));
    fila[col] = std::move(celda);
}

namespace {

// A figure as the file writes it, to 15 significant figures, and read back.
double aQuinceCifras(double n)
{
    char texto[40];
    const auto escrito = std::to_chars(texto, texto + sizeof texto, n, std::chars_format::general, 15);
    double leido = n;
    std::from_chars(texto, escrito.ptr, leido);
    return leido;
}

} // namespace

QString XZtFileExcel::Celda::Tipo() const
{
    switch (nTipo) {
    case Numero: return QStringLiteral("Number");
    case Fecha: return QStringLiteral("DateTime");
    default: return QStringLiteral("String");
    }
}

QString XZtFileExcel::Celda::Valor() const
{
    switch (nTipo) {
    case Numero: return QString::number(nValor, 'g', 15);
    case Fecha: {
        char valor[32];
        const int n = std::snprintf(valor, sizeof valor, "%04d-%02d-%02dT00:00:00.000", dFecha.year(), dFecha.month(),
                                    dFecha.day());
        return QString::fromLatin1(valor, n);
    }
    default: return cValor;
    }
}

XZtFileExcel::Celda& XZtFileExcel::Fila::operator[](int col)
{
    // The cells of a row mostly come from left to right.
    if (c_.empty() || c_.back().first < col)
        return c_.emplace_back(col, Celda()).second;
    const auto at = std::lower_bound(c_.begin(), c_.end(), col, [](const value_type& c, int n) { return c.first < n; });
    if (at != c_.end() && at->first == col)
        return at->second;
    return c_.insert(at, {col, Celda()})->second;
}

std::vector<XZtFileExcel::Fila::value_type>::const_iterator XZtFileExcel::Fila::find(int col) const
{
    const auto at = std::lower_bound(c_.begin(), c_.end(), col, [](const value_type& c, int n) { return c.first < n; });
    return at != c_.end() && at->first == col ? at : c_.end();
}

const XZtFileExcel::Celda& XZtFileExcel::Fila::at(int col) const
{
    const auto it = find(col);
    if (it == c_.end())
        throw std::out_of_range("no hay celda en esa columna");
    return it->second;
}

bool XZtFileExcel::Coincide(const Estilo& e, bool conRaya) const
{
    const QString h = nAlign == PrnCenter ? QStringLiteral("Center") : nAlign == PrnRight ? QStringLiteral("Right") : QString();
    const bool hOk = h.isEmpty() ? (e.cHorizontal.isEmpty() || e.cHorizontal == QLatin1String("Left")
                                    || e.cHorizontal == QLatin1String("Automatic"))
                                 : e.cHorizontal == h;
    if (conRaya && e.cId == QLatin1String("LineaCabecera"))
        return false;
    return hOk && e.lBold == lBold && e.lCursiva == lCursiva && e.lSubrayado == lSubrayado && e.cFrmNum == cFrmNum
        && (e.nBordeSup > 0) == conRaya && (e.nBordeSup == 0 || e.nBordeSup == 1) && (e.nSize == 0 || e.nSize == 10);
}

QString XZtFileExcel::GetEstilo(const QString& defecto)
{
    if (!oExcel)
        return defecto;
    const bool conRaya = nRaya > 0;
    for (const Estilo& e : oExcel->aEstilos)
        if (e.cId == defecto && Coincide(e, conRaya))
            return e.cId;
    for (auto it = oExcel->aEstilos.rbegin(); it != oExcel->aEstilos.rend(); ++it)
        if (Coincide(*it, conRaya))
            return it->cId;
    Estilo e;
    e.cId = QStringLiteral("s%1").arg(oExcel->aEstilos.size() - 5);
    e.cVertical = QStringLiteral("Bottom");
    e.lBold = lBold;
    e.lCursiva = lCursiva;
    e.lSubrayado = lSubrayado;
    e.cHorizontal = nAlign == PrnCenter ? QStringLiteral("Center") : nAlign == PrnRight ? QStringLiteral("Right") : QString();
    e.cFrmNum = cFrmNum;
    e.nBordeSup = conRaya ? 1 : 0;
    oExcel->aEstilos.push_back(e);
    return e.cId;
}

void XZtFileExcel::RayaEnd()
{
    for (int c = std::max(1, nCol); c <= Columnas(); ++c)
        Put(c, int(nRow), QStringLiteral(" "), QStringLiteral("Raya"));
}

void XZtFileExcel::PrnRaya()
{
    if (nRaya == 1) {
        nRow += 1;
        nCol = 1;
        RayaEnd();
    } else if (nRaya == 2) {
        RayaEnd();
    }
    nRaya = 0;
}


void XZtFileExcel::PrintCabModo1()
{
    Put(1, 1, cTitulo.trimmed(), QStringLiteral("Cabecera"));
    nRow = 3;
    for (int i = 0; i < aCabecera.size(); ++i) {
        nRow = 3 + i;
        Put(1, int(nRow), aCabecera[i].trimmed(), QStringLiteral("Texto"));
    }
    if (!cEmpresa.isEmpty()) {
        if (!aCabecera.isEmpty())
            nRow += 2;
        Put(1, int(nRow), cEmpresa.trimmed(), QStringLiteral("Texto"));
    }
    nRow += 1;
    for (int c = 1; c <= std::max(1, Columnas()); ++c)
        Put(c, int(nRow), QString(), QStringLiteral("LineaCabecera"));
    // The heading rule's row is full: closing the pending rule on it must not thin it.
    nCol = std::max(1, Columnas()) + 1;
    lHayDatos = true;
    if (bSubCab)
        bSubCab(*this);
    // A rule the heading block asked for goes under the headings, as on paper and in .xlsx.
    if (nRaya != 1)
        nRaya = 2;
}

void XZtFileExcel::ColLinea()
{
    CheckCancel();
    if (nRow == 0)
        PrintCab();
    if (nRaya == 2) {
        RayaEnd();
        nRaya = 0;
    } else if (nRaya == 1) {
        nRaya = 2;
    }
    nRow += 1;
    nCol = 1;
}

void XZtFileExcel::ColPrint(const PrnValue& dado)
{
    const PrnValue valor = SheetValue(dado);
    // Numbers and dates given as such stay numbers and dates in the sheet, as in the .xlsx.
    if (valor.isDate()) {
        ColPrintDate(std::vector{valor.date()}, valor.dateFormat());
        return;
    }
    if (nCol >= 1 && nCol <= Columnas()) {
        if (valor.isNumber()) {
            Celda c;
            c.nTipo = Celda::Numero;
            if (valor.isCifra()) {
                const QString old = std::exchange(cFrmNum, valor.numFormat());
                c.nValor = aQuinceCifras(valor.shownNumber());
                c.cEstilo = GetEstilo();
                cFrmNum = old;
            } else {
                c.nValor = aQuinceCifras(valor.number());
                c.cEstilo = GetEstilo();
            }
            Put(nCol, int(nRow), std::move(c));
        } else {
            Put(nCol, int(nRow), valor.text().trimmed(), GetEstilo());
        }
    }
    ++nCol;
}

void XZtFileExcel::ColPrint(const PrnValues& valores)
{
    for (const auto& v : valores)
        ColPrint(v);
}

void XZtFileExcel::ColPrintStr(const QStringList& textos)
{
    for (const auto& t : textos)
        ColPrint(PrnValue(t));
}

void XZtFileExcel::ColPrintNum(const std::vector<double>& numeros, int decimales)
{
    for (double n : numeros)
        ColPrint(PrnValue::cifra0(n, decimales));
}

void XZtFileExcel::ColPrintDate(const std::vector<xbase::Date>& fechas, const QString& formato)
{
    for (const auto& d : fechas) {
        if (nCol >= 1 && nCol <= Columnas()) {
            if (d.empty()) {
                Put(nCol, int(nRow), QString(), GetEstilo());
            } else {
                const QString old = cFrmNum;
                cFrmNum = formato.isEmpty() ? QStringLiteral("dd/mm/yyyy") : formato;
                Celda c;
                c.nTipo = Celda::Fecha;
                c.dFecha = d;
                c.cEstilo = GetEstilo();
                Put(nCol, int(nRow), std::move(c));
                cFrmNum = old;
            }
        }
        ++nCol;
    }
}

void XZtFileExcel::ColRaya(int) { nRaya = 1; }

void XZtFileExcel::IncRow(int filas)
{
    // Blank lines before the first row still come under the header.
    if (nRow == 0 && filas > 0)
        PrintCab();
    if (nRaya == 1) {
        // The rule takes the first of the new rows.
        PrnRaya();
        nRow += filas - 1;
        return;
    }
    if (nRaya == 2)
        PrnRaya();
    nRow += filas;
}

double XZtFileExcel::PrintAltBold(const QString& texto, double x)
{
    Put(std::max(1, nCol), std::max(1, int(nRow)), QString(texto).remove(QLatin1Char('|')).trimmed(), QStringLiteral("Texto"));
    return x;
}

double XZtFileExcel::PrintCont(const QString& texto, double x)
{
    ColPrintStr(texto);
    return x;
}

void XZtFileExcel::PrintLinea(const QString& texto)
{
    CheckCancel();
    if (nRow == 0)
        PrintCab();
    nRow += 1;
    Put(1, int(nRow), texto.trimmed(), GetEstilo(QStringLiteral("Texto")));
    if (nRaya > 0) {
        nCol = 2;
        RayaEnd();
        nRaya = 0;
    }
}

const std::vector<PrnCol>& XZtFileExcel::SetCols(const std::vector<double>& anchos, double sep)
{
    ZtPrnEngine::SetCols(anchos, sep);
    AnchosHoja();
    return aCols;
}

void XZtFileExcel::AnchosHoja()
{
    if (oHoja)
        for (size_t i = 0; i < aCols.size(); ++i)
            oHoja->aAnchos[int(i) + 1] = std::round(aCols[i].nWidth / 10 * 5.35 * 10) / 10;
}

QString XZtFileExcel::StrHtml(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar ch : texto) {
        switch (ch.unicode()) {
        case '&': r += QStringLiteral("&amp;"); break;
        case '<': r += QStringLiteral("&lt;"); break;
        case '>': r += QStringLiteral("&gt;"); break;
        case '"': r += QStringLiteral("&quot;"); break;
        case '\'': r += QStringLiteral("&apos;"); break;
        case '\n': r += QStringLiteral("&#10;"); break;
        case '\r': break;
        default:
            // Control characters are not allowed in XML 1.0.
            if (ch.unicode() >= 0x20 || ch == QLatin1Char('\t'))
                r += ch;
        }
    }
    return r;
}

QString XZtFileExcel::ToXml(const kit::StepProgress& progress) const
{
    QString x;
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<?mso-application progid=\"Excel.Sheet\"?>\n"
                        "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                        " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
                        " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
                        " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
                        " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n"
                        " <Styles>\n");
    if (!oExcel)
        return x;
    // The styles without a border come first: LibreOffice's reader gives a style without
    // borders the borders of the styles before it, so rules would appear on every row.
    std::vector<const Estilo*> orden;
    for (const Estilo& e : oExcel->aEstilos)
        if (e.nBordeSup == 0)
            orden.push_back(&e);
    for (const Estilo& e : oExcel->aEstilos)
        if (e.nBordeSup > 0)
            orden.push_back(&e);
    for (const Estilo* estilo : orden) {
        const Estilo& e = *estilo;
        x += QStringLiteral("  <Style ss:ID=\"%1\">\n").arg(e.cId);
        if (!e.cHorizontal.isEmpty() || !e.cVertical.isEmpty()) {
            x += QStringLiteral("   <Alignment");
            if (!e.cHorizontal.isEmpty())
                x += QStringLiteral(" ss:Horizontal=\"%1\"").arg(e.cHorizontal);
            if (!e.cVertical.isEmpty())
                x += QStringLiteral(" ss:Vertical=\"%1\"").arg(e.cVertical);
            x += QStringLiteral("/>\n");
        }
        if (e.nBordeSup > 0)
            x += QStringLiteral("   <Borders>\n"
                                "    <Border ss:Position=\"Top\" ss:LineStyle=\"Continuous\" ss:Weight=\"%1\"/>\n"
                                "   </Borders>\n")
                     .arg(e.nBordeSup);
        if (!e.cFont.isEmpty() || e.nSize > 0 || e.lBold || e.lCursiva || e.lSubrayado) {
            x += QStringLiteral("   <Font");
            if (!e.cFont.isEmpty())
                x += QStringLiteral(" ss:FontName=\"%1\"").arg(StrHtml(e.cFont));
            if (e.nSize > 0)
                x += QStringLiteral(" ss:Size=\"%1\"").arg(e.nSize);
            if (e.lBold)
                x += QStringLiteral(" ss:Bold=\"1\"");
            if (e.lCursiva)
                x += QStringLiteral(" ss:Italic=\"1\"");
            if (e.lSubrayado)
                x += QStringLiteral(" ss:Underline=\"Single\"");
            x += QStringLiteral("/>\n");
        }
        if (!e.cFrmNum.isEmpty())
            x += QStringLiteral("   <NumberFormat ss:Format=\"%1\"/>\n").arg(StrHtml(e.cFrmNum));
        x += QStringLiteral("  </Style>\n");
    }
    x += QStringLiteral(" </Styles>\n <Worksheet ss:Name=\"%1\">\n  <Table>\n").arg(StrHtml(oExcel->cHoja));
    for (const auto& [col, ancho] : oExcel->aAnchos)
        x += QStringLiteral("   <Column ss:Index=\"%1\" ss:AutoFitWidth=\"0\" ss:Width=\"%2\"/>\n")
                 .arg(col)
                 .arg(QString::number(ancho, 'g', 10));
    const int filas = int(oExcel->aFilas.size());
    int fila = 0;
    for (const auto& [row, celdas] : oExcel->aFilas) {
        if (progress && !progress(++fila, filas))
            return {};
        x += QStringLiteral("   <Row ss:Index=\"%1\">\n").arg(row);
        for (const auto& [col, c] : celdas)
            x += QStringLiteral("    <Cell ss:Index=\"%1\" ss:StyleID=\"%2\"><Data ss:Type=\"%3\">%4</Data></Cell>\n")
                     .arg(col)
                     .arg(c.cEstilo, c.Tipo(), c.nTipo == Celda::Texto ? StrHtml(c.cValor) : c.Valor());
        x += QStringLiteral("   </Row>\n");
    }
    x += QStringLiteral("  </Table>\n");
    if (lApaisado)
        x += QStringLiteral("  <WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">\n"
                            "   <PageSetup>\n    <Layout x:Orientation=\"Landscape\"/>\n   </PageSetup>\n"
                            "  </WorksheetOptions>\n");
    x += QStringLiteral(" </Worksheet>\n</Workbook>\n");
    return x;
}

kit::XlsxBook XZtFileExcel::ToXlsx() const
{
    kit::XlsxBook book;
    if (!oExcel)
        return book;
    kit::XlsxSheet& hoja = book.addSheet(oExcel->cHoja);
    hoja.landscape = lApaisado;
    // The widths are kept in points; a workbook counts characters of its standard font, 7
    // pixels each plus 5 of the cell's margins, at 96 pixels to the inch.
    for (const auto& [col, ancho] : oExcel->aAnchos)
        hoja.colWidths[col] = std::max(0.0, std::round((ancho / 0.75 - 5) / 7 * 100) / 100);
    // The styles by their names; a name no style has is the plain one, the last.
    QHash<QString, int> estilos;
    for (const Estilo& e : oExcel->aEstilos) {
        kit::XlsxStyle x;
        x.bold = e.lBold;
        x.italic = e.lCursiva;
        x.underline = e.lSubrayado;
        // The sheet looks as the XML one does: Arial of 10 points unless a style says otherwise.
        x.fontName = e.cFont.isEmpty() ? QStringLiteral("Arial") : e.cFont;
        x.fontSize = e.nSize > 0 ? e.nSize : 10;
        x.hAlign = e.cHorizontal == u"Right"    ? kit::XlsxStyle::Right
                 : e.cHorizontal == u"Center"   ? kit::XlsxStyle::Centre
                 : e.cHorizontal == u"Left"     ? kit::XlsxStyle::Left
                                                : kit::XlsxStyle::General;
        x.vAlign = e.cVertical == u"Bottom" ? kit::XlsxStyle::Bottom : kit::XlsxStyle::VDefault;
        x.numFormat = e.cFrmNum;
        x.borderTop = e.nBordeSup;
        // Of two styles of one name, the last counts.
        const int i = estilos.value(e.cId, -1);
        if (i >= 0) {
            hoja.feedStyles[size_t(i)] = x;
        } else {
            estilos.insert(e.cId, int(hoja.feedStyles.size()));
            hoja.feedStyles.push_back(x);
        }
    }
    const int sinEstilo = int(hoja.feedStyles.size());
    hoja.feedStyles.emplace_back();
    // The cells are given as the workbook is saved, straight from the rows: a long report's are
    // not held twice. The book is saved while this one's rows stand.
    hoja.feedRows = oExcel->aFilas.empty() ? 0 : oExcel->aFilas.rbegin()->first;
    const Libro* libro = oExcel.get();
    hoja.feed = [libro, estilos, sinEstilo](const kit::XlsxPut& put) {
        kit::XlsxCell x;
        const QString* nombre = nullptr;   // the last cell's style, mostly the next one's
        int estilo = sinEstilo;
        for (const auto& [row, celdas] : libro->aFilas)
            for (const auto& [col, c] : celdas) {
                if (!nombre || c.cEstilo != *nombre) {
                    nombre = &c.cEstilo;
                    estilo = estilos.value(c.cEstilo, sinEstilo);
                }
                if (c.nTipo == Celda::Numero) {
                    x.type = kit::XlsxCell::Number;
                    x.number = c.nValor;
                } else if (c.nTipo == Celda::Fecha) {
                    x.type = kit::XlsxCell::Date;
                    x.date = c.dFecha;
                } else if (!c.cValor.trimmed().isEmpty()) {
                    x.type = kit::XlsxCell::String;
                    x.text = c.cValor;
                } else {
                    x.type = kit::XlsxCell::Empty;
                }
                if (!put(col, row, x, estilo))
                    return false;
            }
        return true;
    };
    return book;
}

void XZtFileExcel::ClosePrint()
{
    if (!oExcel)
        return;
    if (nRaya > 0)
        PrnRaya();
    // A name ending in .xlsx is a workbook the spreadsheet programs open as theirs; any other
    // is written as XML Spreadsheet. The window that counted the rows counts them saved, then
    // closes. Cancelled by its user, no file is left, a previous one stays as it was, and
    // nothing is told.
    PrnOutcome out;
    if (cFileName.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        out = ztPrnSaveBook(ToXlsx(), cFileName, cTitulo, nullptr, true);
    } else {
        ZtPrnProgress progress(ztPrnExportCaption(), cTitulo, ZtPrnUi::Steps::Saving, true);
        const QString xml = ToXml(progress.callback());
        out = progress.outcome(!progress.cancelled() && kit::writeWhole(cFileName, xml.toUtf8()));
    }
    if (out == PrnOutcome::Failed)
        ztPrnUi().error(QStringLiteral("No se puede grabar el fichero ") + cFileName);
    else if (out == PrnOutcome::Done && lOpenFile)
        ztPrnUi().openFile(cFileName);
    oHoja = nullptr;
    oExcel.reset();
}
