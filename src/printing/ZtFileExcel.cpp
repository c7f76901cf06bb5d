#include "printing/ZtFileExcel.h"

#include "printing/ZtPrnProgress.h"
#include "printing/ZtPrnUi.h"
#include "kit/FileBeside.h"
#include "kit/XlsxBook.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

// A style as the workbook gives it: Arial of 10 points unless it says otherwise, as the XML
// Spreadsheet looks.
kit::XlsxStyle EstiloXlsx(const XZtFileExcel::Estilo& e)
{
    kit::XlsxStyle x;
    x.bold = e.lBold;
    x.italic = e.lCursiva;
    x.underline = e.lSubrayado;
    x.fontName = e.cFont.isEmpty() ? QStringLiteral("Arial") : e.cFont;
    x.fontSize = e.nSize > 0 ? e.nSize : 10;
    x.hAlign = e.cHorizontal == u"Right"    ? kit::XlsxStyle::Right
             : e.cHorizontal == u"Center"   ? kit::XlsxStyle::Centre
             : e.cHorizontal == u"Left"     ? kit::XlsxStyle::Left
                                            : kit::XlsxStyle::General;
    x.vAlign = e.cVertical == u"Bottom" ? kit::XlsxStyle::Bottom : kit::XlsxStyle::VDefault;
    x.numFormat = e.cFrmNum;
    x.borderTop = e.nBordeSup;
    return x;
}

// Rows handed over at a time: a few hundred, so the thread that puts them keeps pace.
constexpr int kFilasPorLote = 512;

} // namespace

class XZtFileExcel::Aparte {
public:
    Aparte(const QString& fichero, const QString& hoja) : oLibro(fichero, hoja), oHilo([this] { Trabaja(); }) {}
    ~Aparte() { Para(); }

    // Rows left behind, with the styles made since the last batch.
    void Entrega(std::map<int, Fila>&& filas, std::vector<Estilo>&& estilos)
    {
        // The batches already put are freed here, where they were made: freed by the other
        // thread, each block would wait for this one's allocator.
        std::deque<Lote> puestos;
        {
            std::lock_guard<std::mutex> l(oCerrojo);
            aLotes.push_back({std::move(filas), std::move(estilos)});
            puestos.swap(aPuestos);
        }
        oAviso.notify_one();
    }
    // No more rows come: waits until they are all put, `progress` told of the last row put (of
    // `total`) as often as the eye follows, and able to stop them. False when stopped or failed.
    bool Espera(const kit::StepProgress& progress, int total)
    {
        Avisa(lFin);
        bool sigue = !progress || progress(nPuesta, total);
        if (!sigue)
            Avisa(lParar);
        for (;;) {
            {
                std::unique_lock<std::mutex> l(oCerrojo);
                if (oAviso.wait_for(l, std::chrono::milliseconds(40), [this] { return lTerminado; }))
                    break;
            }
            if (sigue && progress && !progress(nPuesta, total)) {
                sigue = false;
                Avisa(lParar);
            }
        }
        oHilo.join();
        if (sigue && progress)
            sigue = progress(total, total);
        return sigue && !lFallo;
    }
    // The workbook, once Espera has returned.
    kit::XlsxSheetWriter& Libro() { return oLibro; }
    // Stops the thread: the rows not yet put are dropped, and the file with the workbook.
    void Para()
    {
        Avisa(lParar);
        if (oHilo.joinable())
            oHilo.join();
    }

private:
    // Set under the lock, so the thread cannot miss it between looking and waiting.
    template <typename Flag> void Avisa(Flag& flag)
    {
        {
            std::lock_guard<std::mutex> l(oCerrojo);
            flag = true;
        }
        oAviso.notify_all();
    }
    struct Lote {
        std::map<int, Fila> filas;
        std::vector<Estilo> estilos;
    };
    void Trabaja();

    kit::XlsxSheetWriter oLibro;
    std::mutex oCerrojo;
    std::condition_variable oAviso;
    std::deque<Lote> aLotes, aPuestos;
    bool lFin = false, lTerminado = false;
    std::atomic<bool> lParar{false}, lFallo{false};
    std::atomic<int> nPuesta{0};
    std::thread oHilo;   // the last: it starts once the rest is made
};

void XZtFileExcel::Aparte::Trabaja()
{
    try {
        // The styles by their names (of two of one name, the last); a name none has is the plain
        // style, the first.
        QHash<QString, int> estilos;
        const int sinEstilo = oLibro.addStyle(kit::XlsxStyle());
        kit::XlsxCell x;
        for (;;) {
            Lote lote;
            {
                std::unique_lock<std::mutex> l(oCerrojo);
                oAviso.wait(l, [this] { return lParar || lFin || !aLotes.empty(); });
                if (lParar || aLotes.empty())
                    break;
                lote = std::move(aLotes.front());
                aLotes.pop_front();
            }
            for (const Estilo& e : lote.estilos)
                estilos.insert(e.cId, oLibro.addStyle(EstiloXlsx(e)));
            const QString* nombre = nullptr;   // the last cell's style, mostly the next one's
            int estilo = sinEstilo;
            for (const auto& [row, celdas] : lote.filas) {
                if (lParar)
                    break;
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
                    } else if (!std::all_of(c.cValor.begin(), c.cValor.end(), [](QChar ch) { return ch.isSpace(); })) {
                        // The text read where it lies: the report's thread made it and frees it.
                        x.type = kit::XlsxCell::String;
                        x.text = QString::fromRawData(c.cValor.constData(), c.cValor.size());
                    } else {
                        x.type = kit::XlsxCell::Empty;
                    }
                    oLibro.put(col, row, x, estilo);
                }
                nPuesta = row;
            }
            std::lock_guard<std::mutex> l(oCerrojo);
            aPuestos.push_back(std::move(lote));
        }
    } catch (...) {
        lFallo = true;
    }
    {
        std::lock_guard<std::mutex> l(oCerrojo);
        lTerminado = true;
    }
    oAviso.notify_all();
}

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
    if (!oAparte && cFileName.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        nEntregada = 0;
        nEstilosEntregados = 0;
        nUltimaFila = 0;
        oAparte = std::make_unique<Aparte>(cFileName, oExcel->cHoja);
    }
    AnchosHoja();   // columns a report declared before opening it
    return true;
}

void XZtFileExcel::DropBook()
{
    oAparte.reset();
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
    nUltimaFila = std::max(nUltimaFila, row);
    // A workbook's rows before this one go to the sheet a batch at a time, whichever call wrote
    // them (a line of text, a rule, a row of columns).
    if (oAparte && row - nEntregada >= kFilasPorLote)
        Entrega(row);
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

void XZtFileExcel::Entrega(int hasta)
{
    // The rows from `hasta` on stay: the report may still write there.
    std::map<int, Fila> lote;
    lote.swap(oHoja->aFilas);
    for (auto it = lote.lower_bound(hasta); it != lote.end();)
        oHoja->aFilas.insert(lote.extract(it++));
    std::vector<Estilo> estilos(oExcel->aEstilos.begin() + qsizetype(nEstilosEntregados), oExcel->aEstilos.end());
    nEstilosEntregados = oExcel->aEstilos.size();
    nEntregada = hasta;
    oAparte->Entrega(std::move(lote), std::move(estilos));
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
        if (!oAparte)
            oAparte = std::make_unique<Aparte>(cFileName, oExcel->cHoja);
        // The last rows handed over; once they are all in the sheet, its widths and page, then
        // the packing. The widths are kept in points; a workbook counts characters of its
        // standard font, 7 pixels each plus 5 of the cell's margins, at 96 pixels to the inch.
        Entrega(INT_MAX);
        ZtPrnProgress progress(ztPrnExportCaption(), cTitulo, ZtPrnUi::Steps::Saving, true);
        bool ok = oAparte->Espera(progress.callback(), nUltimaFila);
        if (ok) {
            kit::XlsxSheetWriter& libro = oAparte->Libro();
            for (const auto& [col, ancho] : oExcel->aAnchos)
                libro.setup.colWidths[col] = std::max(0.0, std::round((ancho / 0.75 - 5) / 7 * 100) / 100);
            libro.setup.landscape = lApaisado;
            ok = libro.close(nullptr, progress.callback(ZtPrnUi::Steps::Packing));
        }
        out = progress.outcome(ok);
        oAparte.reset();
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
