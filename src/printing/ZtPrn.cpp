#include "printing/ZtPrn.h"

#include "common/Helpers.h"
#include "printing/ZtPrnUi.h"
#include "kit/DateText.h"
#include "kit/PageCanvas.h"

#include <QCoreApplication>
#include <QTime>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// Number and date texts

// The report texts are the general helpers' number and date texts.
QString prnNumText(double n, int decimales) { return NTRIM(n, decimales); }
QString prnNumText0(double n, int decimales) { return NTRIM0(n, decimales); }
QString prnDateText(const xbase::Date& d) { return DTOC2(d); }

std::optional<PrnValue> prnFigure(const QString& texto)
{
    // Groups of three after the first digits, no leading zero but that of a figure under one.
    static const QRegularExpression figura(QStringLiteral("^-?(0|[1-9]\\d{0,2}(?:\\.\\d{3})*)(?:,(\\d{1,10}))?$"));
    const QString t = texto.trimmed();
    // Only digits, points, commas and a sign can make one: most texts are told at a glance.
    for (QChar c : t)
        if (!(c.unicode() >= '0' && c.unicode() <= '9') && c != QLatin1Char('.') && c != QLatin1Char(',') && c != QLatin1Char('-'))
            return std::nullopt;
    const QRegularExpressionMatch m = figura.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString plain = t;
    plain.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double n = plain.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return PrnValue::cifra(n, int(m.captured(2).size()));
}

std::optional<PrnValue> prnDate(const QString& texto)
{
    static const QRegularExpression fecha(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{2}|\\d{4})$"));
    const QString t = texto.trimmed();
    // dd/mm/yy or dd/mm/yyyy: most texts are told at a glance.
    if ((t.size() != 8 && t.size() != 10) || t[2] != QLatin1Char('/') || t[5] != QLatin1Char('/'))
        return std::nullopt;
    const QRegularExpressionMatch m = fecha.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const int y = m.captured(3).size() == 4 ? m.captured(3).toInt() : xbase::expandYear(m.captured(3).toInt(), kit::kDateEpoch);
    const xbase::Date d = xbase::Date::fromYmd(y, m.captured(2).toInt(), m.captured(1).toInt());
    if (d.empty())
        return std::nullopt;
    // A sheet's date cell shows its year whole, however the list printed it.
    return PrnValue::fecha(d, QStringLiteral("dd/mm/yyyy"));
}

std::optional<PrnValue> prnSheetValue(const QString& texto)
{
    if (auto figura = prnFigure(texto))
        return figura;
    return prnDate(texto);
}

PrnValue PrnValue::fecha(const xbase::Date& d, const QString& formato)
{
    PrnValue v(d);
    v.cFormato_ = formato;
    return v;
}

QString PrnValue::dateFormat() const { return cFormato_.isEmpty() ? QStringLiteral("dd/mm/yyyy") : cFormato_; }

PrnValue PrnValue::cifra(double numero, int decimales, const QString& cola)
{
    // No cell can hold what is not a number: the sheets get the printed text.
    if (!std::isfinite(numero))
        return PrnValue(prnNumText(numero, decimales) + cola);
    PrnValue v(numero);
    v.nDecimales_ = std::clamp(decimales, 0, 10);
    v.cCola_ = cola;
    return v;
}

PrnValue PrnValue::cifra0(double numero, int decimales)
{
    return numero == 0 || std::isnan(numero) ? PrnValue(QString()) : cifra(numero, decimales);
}

QString PrnValue::numFormat() const
{
    // Made once for each number of decimals a figure can have (0 to 10).
    static const std::array<QString, 11> formatos = [] {
        std::array<QString, 11> f;
        for (int d = 0; d < int(f.size()); ++d)
            f[size_t(d)] = QStringLiteral("#,##0") + (d > 0 ? QLatin1Char('.') + QString(d, QLatin1Char('0')) : QString());
        return f;
    }();
    return formatos[size_t(std::clamp(nDecimales_, 0, 10))];
}

double PrnValue::shownNumber() const
{
    if (!isCifra())
        return number();
    // A whole figure without decimals is printed digit for digit (NTRIM): it is itself.
    if (const double n = number(); nDecimales_ == 0 && n != 0 && std::trunc(n) == n && std::fabs(n) < 1e12)
        return n;
    // Nor is a zero.
    if (const double n = number(); n == 0 && !std::signbit(n))
        return n;
    // Read back from the printed text, so the cell holds exactly the figure on the page.
    QString t = prnNumText(number(), nDecimales_);
    t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double n = t.toDouble(&ok);
    return ok ? n : number();
}

QString PrnValue::text() const
{
    if (isCifra())
        return prnNumText(number(), nDecimales_) + cCola_;
    if (isText())
        return string();
    if (isDate())
        return prnDateText(date());
    if (isNumber()) {
        double n = number();
        if (n == std::floor(n))
            return prnNumText(n, 0);
        QString s = QString::number(n, 'f', 6);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        return prnNumText(n, int(s.size() - s.indexOf(QLatin1Char('.')) - 1));
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Common part

// Each report takes the program's date (which a test can fix) and the clock's time of day when it
// is made, so a list printed after midnight does not carry the day before.
ZtPrnEngine::ZtPrnEngine()
    : cFecha(prnDateText(kit::today())), cHora(QTime::currentTime().toString(QStringLiteral("hh:mm")))
{
}

ZtPrnEngine::~ZtPrnEngine() = default;

const std::vector<PrnCol>& ZtPrnEngine::SetCols(const std::vector<double>& anchos, double sep)
{
    if (sep < 0)
        sep = nSepCol;
    aCols.clear();
    double x = (nMargen + nMargenIzq) * 10;
    for (double w : anchos) {
        aCols.push_back({x, w * 10});
        x += (w + sep) * 10;
    }
    return aCols;
}

bool ZtPrnEngine::AbrePrintOpciones(const PrnOpciones& o, PrnBlock subCab)
{
    cEmpresa = o.cEmpresa;
    lFecha = o.lFecha;
    lHora = o.lHora;
    if (!o.cFecha.isEmpty())
        cFecha = o.cFecha;
    nPagina = o.nPagina;
    return AbrePrint(o.cTitulo, o.aCabecera, std::move(subCab));
}

// ---------------------------------------------------------------------------------------------
// Printer back end

XZtPrn::XZtPrn()
    : oFontCab(kit::fontTenths(QStringLiteral("Arial"), 12, true)),
      oFontText(kit::fontTenths(QStringLiteral("Arial"), 10)), oPen(Qt::black, 1, Qt::SolidLine)
{
}

XZtPrn::~XZtPrn() = default;

std::shared_ptr<kit::PageDoc> XZtPrn::document() const { return oCanvas ? oCanvas->doc() : nullptr; }

bool XZtPrn::AbrePrint(const QString& titulo, const QStringList& cabecera, PrnBlock subCab)
{
    cTitulo = titulo;
    aCabecera = cabecera;
    bSubCab = std::move(subCab);
    oSigue = {};
    lPrimeraFila = lPaginaNueva = false;
    if (lApaisado && nPaperWidth < nPaperHeight) std::swap(nPaperWidth, nPaperHeight);
    ztPrnUi().printingOpen(QStringLiteral("Imprimiendo"), cTitulo);
    ztPrnUi().printingPage(nPagina);
    oCanvas = std::make_unique<kit::PageCanvas>(QSizeF(nPaperWidth, nPaperHeight));
    oCanvas->setTitle(cTitulo);
    // A long list would otherwise hold every page in memory until its preview is closed.
    const QString spool = GETTMP(QStringLiteral("prn"), QStringLiteral("pag"));
    if (!oCanvas->setSpoolFile(spool))
        QFile::remove(spool);   // left empty: the pages stay in memory
    oCanvas->setFont(oFontText);
    oCanvas->setPen(oPen);
    nAltoLinea = int(std::lround(oCanvas->lineHeight()));
    nMaxAlto = nPaperHeight - nMargenInf * 10;
    lAbierto = true;
    return true;
}

double XZtPrn::RowHeight() const { return oCanvas ? oCanvas->lineHeight() : 0; }

int XZtPrn::Flags() const
{
    int h = nAlign == PrnCenter ? Qt::AlignHCenter : nAlign == PrnRight ? Qt::AlignRight : Qt::AlignLeft;
    return h | Qt::AlignTop;
}

int XZtPrn::AltoFila() { return oCanvas ? int(std::lround(oCanvas->lineHeight())) : 0; }

double XZtPrn::GetAltoLinea() { return AltoFila() / 10.0; }

void XZtPrn::BitMap(double x, double y, double ancho, double alto, const QString& fichero)
{
    QImage img(fichero);
    if (img.isNull() || !oCanvas)
        return;
    oCanvas->drawImage(QRectF((nMargenIzq + x) * 10, (nMargenSup + y) * 10, ancho * 10, alto * 10), img);
}

bool XZtPrn::Bold(bool on)
{
    if (!oCanvas)
        return false;
    QFont f = oCanvas->font();
    bool prev = f.bold();
    f.setBold(on);
    oCanvas->setFont(f);
    return prev;
}

bool XZtPrn::Cursiva(bool on)
{
    if (!oCanvas)
        return false;
    QFont f = oCanvas->font();
    bool prev = f.italic();
    f.setItalic(on);
    oCanvas->setFont(f);
    return prev;
}

bool XZtPrn::Subrayado(bool on)
{
    if (!oCanvas)
        return false;
    QFont f = oCanvas->font();
    bool prev = f.underline();
    f.setUnderline(on);
    oCanvas->setFont(f);
    return prev;
}

bool XZtPrn::CabenLineas(int lineas) { return nRow + lineas * RowHeight() <= nMaxAlto; }

void XZtPrn::CancelPrint(const QString& mensaje)
{
    if (oCanvas)
        oCanvas->abort();
    lAbierto = false;
    ztPrnUi().printingClose();
    if (!mensaje.isEmpty())
        ztPrnUi().error(mensaje);
    throw CancelPrintException();
}

int XZtPrn::Left() { return std::exchange(nAlign, int(PrnLeft)); }
int XZtPrn::Center() { return std::exchange(nAlign, int(PrnCenter)); }
int XZtPrn::Right() { return std::exchange(nAlign, int(PrnRight)); }

void XZtPrn::ClosePrint()
{
    if (!lAbierto)
        return;
    SigueTexto();
    if (oCanvas->pageOpen())
        oCanvas->endPage();
    lAbierto = false;
    ztPrnUi().printingClose();
    auto doc = oCanvas->doc();
    doc->copies = std::max(1, nCopias);
    if (lPreview)
        ztPrnUi().showPreview(doc);
    else
        ztPrnUi().print(doc);
    oCanvas->release();
}

void XZtPrn::NuevaFila()
{
    // Keep the "Imprimiendo" window alive and see whether its Cancel was pressed. Letting the
    // events through costs more than printing a row, so it is done every few hundredths of a
    // second, not at every row; a click on Cancel is seen at the first row after it.
    ztPrnLetEventsThrough();
    if (ztPrnUi().printingCancelled())
        CancelPrint();
    SigueTexto();
    if (nRow == 0 || nRow + RowHeight() > nMaxAlto) {
        if (oCanvas->pageOpen())
            oCanvas->endPage();
        PrintCab();
    }
    nRow += RowHeight() * nInterlineado;
    // What the row draws may yet go to the next page with the lines its last column takes.
    if (nEnCabecera == 0) {
        lPrimeraFila = std::exchange(lPaginaNueva, false);
        oCanvas->markRow();
    }
}

void XZtPrn::ColLinea()
{
    NuevaFila();
    if (nEnCabecera == 0) {
        lCierre = false;
        Role();
    }
    nCol = 1;
    if (lRecuadro)
        ColRecuadro();
}

void XZtPrn::ColLineaCierre()
{
    ColLinea();
    if (nEnCabecera == 0) {
        lCierre = true;
        Role();
    }
}

namespace {

// A value of one word, of which nothing may be lost: a figure (a number, a percentage, a
// date), a code, an ear tag, a word such as "TOTAL".
bool enteroSiempre(const QString& t)
{
    return !t.contains(QLatin1Char(' '));
}

// Whether a too-wide text may go in a smaller size: one word always, several words when a
// size a third smaller at most holds them.
bool cabeEncogido(const kit::PageCanvas& canvas, const QString& t, double ancho)
{
    return enteroSiempre(t) || canvas.textWidth(t) * 0.65 <= ancho;
}

// A data value in its rectangle, never cut mid-letter: a text of several words far too wide
// ends with "…"; a figure, a code or a text a little too wide goes in the size of the same
// font that fits it, on the line's baseline.
void fitText(kit::PageCanvas& canvas, const QRectF& rect, int flags, const QString& texto)
{
    // A text of several lines is laid out by its report.
    if (texto.contains(QLatin1Char('\n')) || canvas.fits(texto, rect.width())) {
        canvas.drawText(rect, flags, texto);
        return;
    }
    const QString t = texto.trimmed();
    // A text of several words a little too wide keeps them all in a size a third smaller at most.
    if (!cabeEncogido(canvas, t, rect.width())) {
        const QString corto = canvas.elided(t, rect.width());
        if (corto.size() > 1 && canvas.fits(corto, rect.width())) {
            canvas.drawText(rect, flags, corto);
            return;
        }
    }
    const QFont font = canvas.font();
    const double baseline = canvas.ascent();
    QFont small = font;
    int px = std::max(1, int(std::floor(font.pixelSize() * rect.width() / canvas.textWidth(t))));
    for (;; --px) {
        small.setPixelSize(px);
        canvas.setFont(small);
        if (px <= 1 || canvas.fits(t, rect.width()))
            break;
    }
    canvas.drawText(rect.translated(0, baseline - canvas.ascent()), flags, t);
    canvas.setFont(font);
}

} // namespace

void XZtPrn::Cell(const QString& texto)
{
    if (nCol >= 1 && nCol <= int(aCols.size()) && oCanvas) {
        const PrnCol& c = aCols[size_t(nCol - 1)];
        Role();
        QRectF rect(c.nLeft, nRow, c.nWidth, nAltoLinea);
        if (oCanvas->role() != kit::TextRole::Data) {
            // Titles and closing lines run into the room beside them.
            oCanvas->drawText(rect, Flags() | Qt::TextDontClip, texto);
        } else {
            // The last column may take the room up to the right margin (inside its frame when
            // rows are framed), and the lines below for the words that do not fit there.
            bool partido = false;
            if (nCol == int(aCols.size()) && !oCanvas->fits(texto, rect.width())) {
                if (!lRecuadro)
                    rect.setRight(std::max(rect.right(), PaperWidth() - nMargenDch * 10));
                partido = !texto.contains(QLatin1Char('\n')) && !cabeEncogido(*oCanvas, texto.trimmed(), rect.width());
            }
            if (partido) {
                oSigue = {texto.trimmed(), rect, Flags(), oCanvas->font()};
                // A row and the lines below it stay on one page: when they would not end on
                // this one, the row goes to the next, unless it is the first of this one or
                // would not end on a new one either.
                const int lineas = LineasDebajo();
                if (nEnCabecera == 0 && !lPrimeraFila && !CabeFila(nRow, lineas)
                    && CabeFila(nRowTrasCab + RowHeight() * nInterlineado, lineas)) {
                    FilaAPaginaNueva();
                    oSigue.rect.moveTop(nRow);
                }
                DibujaPartido();
            } else {
                fitText(*oCanvas, rect, Flags(), texto);
            }
        }
    }
    ++nCol;
}

void XZtPrn::DibujaPartido()
{
    // The rest whole when a size a little smaller holds it; else as many whole words as fit on
    // this line, at least one.
    const QStringList palabras = oSigue.texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype n = 1;
    if (cabeEncogido(*oCanvas, oSigue.texto, oSigue.rect.width())) n = palabras.size();
    while (n < palabras.size() && oCanvas->fits(palabras.mid(0, n + 1).join(QLatin1Char(' ')), oSigue.rect.width())) ++n;
    fitText(*oCanvas, oSigue.rect, oSigue.flags, palabras.mid(0, n).join(QLatin1Char(' ')));
    oSigue.texto = palabras.mid(n).join(QLatin1Char(' '));
}

int XZtPrn::LineasDebajo() const
{
    QStringList palabras = oSigue.texto.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const double ancho = oSigue.rect.width();
    int lineas = -1;
    while (!palabras.isEmpty()) {
        ++lineas;
        qsizetype n = 1;
        if (cabeEncogido(*oCanvas, palabras.join(QLatin1Char(' ')), ancho)) n = palabras.size();
        while (n < palabras.size() && oCanvas->fits(palabras.mid(0, n + 1).join(QLatin1Char(' ')), ancho)) ++n;
        palabras = palabras.mid(n);
    }
    return std::max(0, lineas);
}

bool XZtPrn::CabeFila(double top, int lineas) const
{
    double row = top;
    for (int i = 0; i < lineas; ++i) {
        if (row + RowHeight() > nMaxAlto)
            return false;
        row += RowHeight() * nInterlineado;
    }
    return true;
}

void XZtPrn::FilaAPaginaNueva()
{
    const double top = nRow;
    const QFont font = oCanvas->font();
    const QPen pen = oCanvas->pen();
    const QBrush brush = oCanvas->brush();
    const int align = nAlign, col = nCol;
    oCanvas->liftRow();
    oCanvas->endPage();
    PrintCab();
    oCanvas->setFont(font);
    oCanvas->setPen(pen);
    oCanvas->setBrush(brush);
    nRow += RowHeight() * nInterlineado;
    lPrimeraFila = true;
    lPaginaNueva = false;
    nAlign = align;
    nCol = col;
    Role();
    oCanvas->putRow(nRow - top);
}

void XZtPrn::SigueTexto()
{
    // The page header's own rows come before them.
    if (nEnCabecera > 0)
        return;
    while (!oSigue.texto.isEmpty() && oCanvas) {
        if (nRow + RowHeight() > nMaxAlto) {
            oCanvas->endPage();
            PrintCab();
        }
        nRow += RowHeight() * nInterlineado;
        // A framed row's words go on inside frames of their own, the line its own row.
        if (lRecuadro)
            ColRecuadro();
        Role();
        const QFont font = oCanvas->font();
        oCanvas->setFont(oSigue.font);
        oSigue.rect.moveTop(nRow);
        DibujaPartido();
        oCanvas->setFont(font);
    }
}

void XZtPrn::Role()
{
    if (!oCanvas)
        return;
    kit::TextRole role = kit::TextRole::Data;
    if (nTextKind == PrnText::ColumnTitle)
        role = kit::TextRole::ColumnTitle;
    else if (nEnCabecera > 0)
        role = nRolCabecera;
    else if (nTextKind == PrnText::Closing || lCierre)
        role = kit::TextRole::Closing;
    oCanvas->setRole(role);
}

PrnText XZtPrn::SetTextKind(PrnText kind)
{
    const PrnText old = ZtPrnEngine::SetTextKind(kind);
    Role();
    return old;
}

void XZtPrn::FreeRole()
{
    Role();
    if (oCanvas && oCanvas->role() == kit::TextRole::Data)
        oCanvas->setRole(kit::TextRole::Closing);
}

void XZtPrn::ColPrint(const PrnValue& valor) { Cell(valor.text()); }

void XZtPrn::ColPrint(const PrnValues& valores)
{
    for (const PrnValue& v : valores)
        ColPrint(v);
}

void XZtPrn::ColPrintDate(const std::vector<xbase::Date>& fechas, const QString& formato)
{
    for (const auto& d : fechas)
        ColPrintDate(d, formato);
}

void XZtPrn::ColPrintDate(const xbase::Date& fecha, const QString&) { Cell(prnDateText(fecha)); }

void XZtPrn::ColPrintNum(const std::vector<double>& numeros, int decimales)
{
    for (double n : numeros)
        ColPrintNum(n, decimales);
}

void XZtPrn::ColPrintNum(double numero, int decimales) { Cell(prnNumText0(numero, decimales)); }

void XZtPrn::ColPrintStr(const QStringList& textos)
{
    for (const auto& t : textos)
        ColPrintStr(t);
}

void XZtPrn::ColPrintStr(const QString& texto) { Cell(texto); }

void XZtPrn::ColRaya(int avance)
{
    SigueTexto();
    if (!aCols.empty() && oCanvas) {
        double y = nRow + nAltoLinea + 1;
        oCanvas->drawLine(QLineF(aCols.front().nLeft, y, aCols.back().nLeft + aCols.back().nWidth, y));
    }
    nRow += avance;
}

QString XZtPrn::ColTextEtc(const QString& texto)
{
    if (nCol < 1 || nCol > int(aCols.size()))
        return {};
    return TextEtc(texto, aCols[size_t(nCol - 1)].nWidth);
}

void XZtPrn::ColRecuadro()
{
    if (aCols.empty() || !oCanvas)
        return;
    const double s = std::floor(nSepCol / 2);
    const double left = aCols.front().nLeft - s;
    const double right = aCols.back().nLeft + aCols.back().nWidth + s;
    oCanvas->drawRect(QRectF(left, nRow, right - left, nAltoLinea));
    for (size_t i = 0; i + 1 < aCols.size(); ++i) {
        double x = aCols[i].nLeft + aCols[i].nWidth + s;
        oCanvas->drawLine(QLineF(x, nRow, x, nRow + nAltoLinea));
    }
}

void XZtPrn::IncRow(int filas)
{
    SigueTexto();
    // Blank lines before the first row still come under the page header.
    if (nRow == 0 && filas > 0 && oCanvas) {
        NuevaFila();
        --filas;
    }
    nRow += filas * RowHeight();
}

void XZtPrn::Linea(double x, double y, double dx, double dy, double grosor)
{
    if (!oCanvas)
        return;
    const QPen old = oCanvas->pen();
    if (grosor > 0) {
        QPen p = old;
        p.setWidthF(grosor);
        oCanvas->setPen(p);
    }
    const double x0 = (nMargenIzq + x) * 10, y0 = (nMargenSup + y) * 10;
    oCanvas->drawLine(QLineF(x0, y0, x0 + dx * 10, y0 + dy * 10));
    oCanvas->setPen(old);
}

double XZtPrn::PrintAltBold(const QString& texto, double x)
{
    if (!oCanvas)
        return x;
    if (x < 0)
        x = (nCol >= 1 && nCol <= int(aCols.size())) ? aCols[size_t(nCol - 1)].nLeft : (nMargen + nMargenIzq) * 10;
    FreeRole();
    const bool old = oCanvas->font().bold();
    bool bold = old;
    const QStringList trozos = texto.split(QLatin1Char('|'));
    for (int i = 0; i < trozos.size(); ++i) {
        if (i > 0) {
            bold = !bold;
            Bold(bold);
        }
        if (!trozos[i].isEmpty()) {
            oCanvas->drawText(QPointF(x, nRow), trozos[i]);
            x += oCanvas->textWidth(trozos[i]);
        }
    }
    Bold(old);
    return x;
}

void XZtPrn::PrintCab()
{
    oCanvas->beginPage();
    ztPrnUi().printingPage(nPagina);
    ztPrnLetEventsThrough();
    ++nEnCabecera;
    const kit::TextRole rol = std::exchange(nRolCabecera, kit::TextRole::Heading);
    if (bCabLst) {
        bCabLst(*this);
    } else if (nModoCab == 0) {
        lHayDatos = true;
        nRow = 0.1;
    } else if (nModoCab == 1) {
        PrintCabModo1();
    }
    nRolCabecera = rol;
    if (--nEnCabecera == 0) {
        lPaginaNueva = true;
        nRowTrasCab = nRow;
    }
    Role();
}

void XZtPrn::PrintCabModo1()
{
    const double L = nMargenIzq * 10, R = nMargenDch * 10, T = nMargenSup * 10, W = PaperWidth();
    oCanvas->setFont(oFontCab);
    const double h = oCanvas->lineHeight();
    nRow = T;
    const double titleWidth = W - L - R - 250 - 50;
    const double boxLeft = L + titleWidth + 50;
    auto titleArea = [&](double y) { return QRectF(L, y, titleWidth, h); };
    auto rightBox = [&](double y) { return QRectF(boxLeft, y, 250, h); };
    // Nothing of the header is cut: a text too long for its place shows as drawn over the next.
    const int left = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, right = Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip;

    oCanvas->setRole(kit::TextRole::Title);
    oCanvas->drawText(titleArea(nRow), left, cTitulo);
    oCanvas->setFont(kit::fontTenths(QStringLiteral("Arial"), 10));
    oCanvas->setRole(kit::TextRole::Heading);
    if (lFecha)
        oCanvas->drawText(rightBox(nRow), right, lHora ? cFecha + QStringLiteral("  ") + cHora : cFecha);
    nRow += std::floor(h / 2);
    oCanvas->setRole(kit::TextRole::Criteria);
    for (const QString& linea : aCabecera) {
        nRow += h;
        oCanvas->drawText(titleArea(nRow), left, linea);
    }
    oCanvas->setRole(kit::TextRole::Heading);
    if (!aCabecera.isEmpty() && !cEmpresa.isEmpty())
        nRow += std::floor(h / 2);
    if (!cEmpresa.isEmpty()) {
        nRow += h;
        oCanvas->drawText(titleArea(nRow), left, cEmpresa);
    }
    const QString pagina = QStringLiteral("Página: ") + QString::number(nPagina++);
    // Half a row under the date the page text would touch it: under a date alone it takes
    // the next row.
    if (lFecha && cEmpresa.isEmpty() && aCabecera.isEmpty())
        nRow = T + h;
    if (!lFecha && cEmpresa.isEmpty() && aCabecera.isEmpty()) {
        oCanvas->drawText(rightBox(T), right, pagina);
    } else {
        oCanvas->drawText(rightBox(nRow), right, pagina);
        oCanvas->drawLine(QLineF(L, nRow + h, boxLeft + 250, nRow + h));
    }
    oCanvas->setFont(oFontText);
    lHayDatos = true;
    nRow += h;
    nAltoLinea = int(std::lround(oCanvas->lineHeight()));
    if (bSubCab) {
        nRolCabecera = kit::TextRole::ColumnTitle;
        bSubCab(*this);
    }
}

double XZtPrn::PrintCont(const QString& texto, double x)
{
    if (!oCanvas)
        return x;
    if (x < 0)
        x = (nCol >= 1 && nCol <= int(aCols.size())) ? aCols[size_t(nCol - 1)].nLeft : (nMargen + nMargenIzq) * 10;
    FreeRole();
    oCanvas->drawText(QPointF(x, nRow), texto);
    return x + oCanvas->textWidth(texto);
}

void XZtPrn::PrintLinea(const QString& texto)
{
    NuevaFila();
    if (nEnCabecera == 0)
        lCierre = false;
    if (lRecuadro)
        ColRecuadro();
    FreeRole();
    oCanvas->drawText(QPointF((nMargen + nMargenIzq) * 10, nRow), texto);
}

void XZtPrn::Recuadro(double x, double y, double ancho, double alto, std::optional<QColor> colorPen,
                      std::optional<double> grosorPen, std::optional<QColor> colorFondo)
{
    if (!oCanvas)
        return;
    const QPen oldPen = oCanvas->pen();
    const QBrush oldBrush = oCanvas->brush();
    if (colorPen || grosorPen) {
        QPen p = oPen;
        if (colorPen)
            p.setColor(*colorPen);
        if (grosorPen)
            p.setWidthF(*grosorPen);
        oCanvas->setPen(p);
    }
    if (colorFondo)
        oCanvas->setBrush(QBrush(*colorFondo));
    oCanvas->drawRect(QRectF((nMargenIzq + x) * 10, (nMargenSup + y) * 10, ancho * 10, alto * 10));
    oCanvas->setPen(oldPen);
    oCanvas->setBrush(oldBrush);
}

void XZtPrn::SaltaPagina()
{
    ztPrnLetEventsThrough();
    if (ztPrnUi().printingCancelled())
        CancelPrint();
    // The words still owed to the last row stay on its page.
    SigueTexto();
    if (oCanvas && oCanvas->pageOpen())
        oCanvas->endPage();
    nRow = 0;
}

double XZtPrn::SetFontSize(double puntos)
{
    const double prev = kit::fontPoints(oFontText);
    QFont f = kit::fontTenths(oFontText.family(), puntos, oFontText.bold());
    oFontText = f;
    if (oCanvas) {
        QFont c = oCanvas->font();
        c.setPixelSize(f.pixelSize());
        oCanvas->setFont(c);
        nAltoLinea = int(std::lround(oCanvas->lineHeight()));
    }
    return prev;
}

QString XZtPrn::TextEtc(const QString& texto, double ancho)
{
    if (!oCanvas)
        return texto;
    if (oCanvas->textWidth(texto) <= ancho)
        return texto;
    const QString etc = QStringLiteral("...");
    for (qsizetype n = texto.size() - 1; n >= 0; --n) {
        QString t = texto.left(n) + etc;
        if (oCanvas->textWidth(t) <= ancho)
            return t;
    }
    return {};
}

void XZtPrn::TextOut(double x, double y, const QString& texto)
{
    FreeRole();
    if (oCanvas)
        oCanvas->drawText(QPointF((nMargenIzq + x) * 10, (nMargenSup + y) * 10), texto);
}

void XZtPrn::TextRect(double x, double y, double ancho, double alto, const QString& texto, int opcion1, int opcion2)
{
    if (!oCanvas)
        return;
    if (alto <= 0)
        alto = nAltoLinea / 10.0;
    int flags = opcion1 ? opcion1 : Flags();
    flags |= opcion2;
    Role();
    const QRectF rect((nMargenIzq + x) * 10, (nMargenSup + y) * 10, ancho * 10, alto * 10);
    const bool cortable = !(flags & (Qt::TextDontClip | Qt::TextWordWrap | Qt::TextWrapAnywhere));
    if (oCanvas->role() == kit::TextRole::Data && cortable)
        fitText(*oCanvas, rect, flags, texto);
    else
        oCanvas->drawText(rect, flags, texto);
}

double XZtPrn::TextWidth(const QString& texto) { return oCanvas ? oCanvas->textWidth(texto) / 10 : 0; }

void XZtPrn::TextRectGirado(double x, double y, double ancho, double alto, const QString& texto, double grados)
{
    if (!oCanvas)
        return;
    oCanvas->drawTextTurned(QRectF((nMargenIzq + x) * 10, (nMargenSup + y) * 10, ancho * 10, alto * 10),
                            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, texto, grados);
}

void ZtPrnEngine::TextRectGirado(double, double, double, double, const QString&, double) {}

// ---------------------------------------------------------------------------------------------
// Protected section

ZtPrnSection::~ZtPrnSection() { EraseTemps(); }

QString ZtPrnSection::NewTemp(const QString& prefijo, const QString& ext)
{
    QString f = GETTMP(prefijo, ext);
    temps_ << f;
    return f;
}

void ZtPrnSection::AddTemp(const QString& fichero) { temps_ << fichero; }

bool ZtPrnSection::Run(const std::function<void()>& body)
{
    bool completo = false;
    try {
        body();
        completo = true;
    } catch (const CancelPrintException&) {
        completo = false;
    } catch (...) {
        // Any other failure goes on to the caller, but not with the printing window left open.
        ztPrnUi().printingClose();
        EraseTemps();
        throw;
    }
    EraseTemps();
    return completo;
}

void ZtPrnSection::EraseTemps()
{
    for (const QString& f : std::as_const(temps_))
        QFile::remove(f);
    temps_.clear();
}
