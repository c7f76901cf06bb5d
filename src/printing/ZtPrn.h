#pragma once
// The report engine: one interface for every printed list, with the printer back end
// (pages drawn in tenths of a millimetre, shown in the preview, printed or written as PDF).
// The spreadsheet back ends (ZtPrnExcel.h, ZtFileExcel.h) implement the same interface.

#include "xbase/date.h"

#include <QColor>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace kit { class PageCanvas; class PageDoc; enum class TextRole : quint8; }
class ZtPrnEngine;

// One value for a column: a text, a number or a date. The printer shows numbers and dates as
// text; the spreadsheet back ends keep their type.
class PrnValue {
public:
    PrnValue() = default;
    PrnValue(const QString& s) : v_(s) {}
    PrnValue(const char* s) : v_(QString::fromUtf8(s)) {}
    PrnValue(double d) : v_(d) {}
    PrnValue(int i) : v_(double(i)) {}
    PrnValue(long i) : v_(double(i)) {}
    PrnValue(long long i) : v_(double(i)) {}
    PrnValue(const xbase::Date& d) : v_(d) {}

    // A figure of a list: the page shows it as the number helpers write it with these decimals,
    // zero too ("0", "2,04"), followed by `cola` (the blank that keeps a figure off a box's
    // rule); a sheet gets a number cell whose format shows the same figure.
    static PrnValue cifra(double numero, int decimales = 0, const QString& cola = {});
    // What ColPrintNum prints: the same figure, but a zero left blank (an empty text).
    static PrnValue cifra0(double numero, int decimales = 0);
    // A date a list printed as text: a date cell in the sheets, whose format ("dd/mm/yy",
    // "dd/mm/yyyy") shows it as the page did.
    static PrnValue fecha(const xbase::Date& d, const QString& formato);

    bool isText() const { return std::holds_alternative<QString>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    // A number given with its decimals (cifra): the sheets give it their number format.
    bool isCifra() const { return isNumber() && nDecimales_ >= 0; }
    // The spreadsheet number format of a figure: "#,##0", "#,##0.00"...
    QString numFormat() const;
    // The number as the page shows it, rounded to its decimals, for the cell to add up as printed.
    double shownNumber() const;
    bool isDate() const { return std::holds_alternative<xbase::Date>(v_); }
    // The spreadsheet format of a date: the printed text's, "dd/mm/yyyy" for a date given as such.
    QString dateFormat() const;
    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    QString string() const { return isText() ? std::get<QString>(v_) : QString(); }
    double number() const { return isNumber() ? std::get<double>(v_) : 0.0; }
    xbase::Date date() const { return isDate() ? std::get<xbase::Date>(v_) : xbase::Date(); }
    // As the printer shows it.
    QString text() const;

private:
    std::variant<std::monostate, QString, double, xbase::Date> v_;
    int nDecimales_ = -1;
    QString cCola_;
    QString cFormato_;
};
using PrnValues = std::vector<PrnValue>;

// A block run with the engine: column headings after each page header, or a report's own
// page header.
using PrnBlock = std::function<void(ZtPrnEngine&)>;

// Column of a report: left edge and width (tenths of a millimetre on paper).
struct PrnCol {
    double nLeft = 0;
    double nWidth = 0;
    bool operator==(const PrnCol&) const = default;
};

// What CancelPrint throws; caught at the end of the report's protected section.
class CancelPrintException : public std::exception {
public:
    const char* what() const noexcept override { return "CancelPrint"; }
};

// Report options for AbrePrintOpciones.
struct PrnOpciones {
    QString cTitulo;
    QStringList aCabecera;
    QString cEmpresa;
    bool lFecha = true;
    bool lHora = true;
    QString cFecha;
    int nPagina = 1;
};

// Text alignment of the following cells or rectangle texts (what Left/Center/Right set).
enum PrnAlign { PrnLeft = 0, PrnCenter = 1, PrnRight = 2 };

// What the following cells are. A data value is cut at its column's edge; a column title
// or a closing line is printed whole, running into the room beside it as on paper. A row of
// totals is declared with ColLineaCierre.
enum class PrnText { Data, ColumnTitle, Closing };

class ZtPrnEngine {
public:
    ZtPrnEngine();
    virtual ~ZtPrnEngine();
    ZtPrnEngine(const ZtPrnEngine&) = delete;
    ZtPrnEngine& operator=(const ZtPrnEngine&) = delete;

    QStringList aCabecera;
    std::vector<PrnCol> aCols;
    PrnBlock bSubCab;
    PrnBlock bCabLst;
    QString cEmpresa;
    QString cFecha;
    QString cHora;
    QString cTitulo;
    bool lFecha = true;
    bool lHayDatos = false;
    bool lHora = true;
    bool lPreview = true;
    bool lRecuadro = false;
    // Pages (or the sheet's print setup) in landscape; set before AbrePrint. Every job starts
    // in portrait: the engine is made anew for each run.
    bool lApaisado = false;
    int nAltoLinea = 0;
    int nCol = 1;
    double nInterlineado = 1;
    double nMargen = 0;
    double nMargenDch = 10;
    double nMargenInf = 10;
    double nMargenIzq = 15;
    double nMargenSup = 10;
    double nMaxAlto = 0;
    int nModoCab = 1;
    int nPagina = 1;
    // The rows the report will give, when it knows them before it gives them: a workbook's
    // window shows the rows given of these (0: the rows given alone).
    int nFilasPrevistas = 0;
    // Copies the printer makes of the finished report.
    int nCopias = 1;
    double nRow = 0;
    double nSepCol = 3;
    PrnText nTextKind = PrnText::Data;

    virtual bool AbrePrint(const QString& titulo, const QStringList& cabecera = {}, PrnBlock subCab = {}) = 0;
    virtual int AltoFila() = 0;
    virtual void BitMap(double x, double y, double ancho, double alto, const QString& fichero) = 0;
    virtual bool Bold(bool on) = 0;
    virtual bool CabenLineas(int lineas) = 0;
    [[noreturn]] virtual void CancelPrint(const QString& mensaje = {}) = 0;
    virtual int Center() = 0;
    virtual void ClosePrint() = 0;
    virtual void ColLinea() = 0;
    // A row that closes the rows above it (a total): on paper its texts are printed whole.
    virtual void ColLineaCierre() { ColLinea(); }
    virtual void ColPrint(const PrnValue& valor) = 0;
    void ColPrint(std::initializer_list<PrnValue> valores) { ColPrint(PrnValues(valores)); }
    virtual void ColPrint(const PrnValues& valores) = 0;
    virtual void ColPrintDate(const std::vector<xbase::Date>& fechas, const QString& formato = {}) = 0;
    // One cell: the same as a list of one, which is what a back end that does not say
    // otherwise prints.
    virtual void ColPrintDate(const xbase::Date& fecha, const QString& formato = {}) { ColPrintDate(std::vector{fecha}, formato); }
    virtual void ColPrintNum(const std::vector<double>& numeros, int decimales = 0) = 0;
    virtual void ColPrintNum(double numero, int decimales = 0) { ColPrintNum(std::vector{numero}, decimales); }
    // A figure of a summary (see PrnValue::cifra): printed when it is zero too, where
    // ColPrintNum leaves a zero blank; a number cell in the sheets.
    void ColPrintCifra(double numero, int decimales = 0, const QString& cola = {})
    {
        ColPrint(PrnValue::cifra(numero, decimales, cola));
    }
    virtual void ColPrintStr(const QStringList& textos) = 0;
    virtual void ColPrintStr(const QString& texto) { ColPrintStr(QStringList{texto}); }
    virtual void ColRaya(int avance = 1) = 0;
    virtual QString ColTextEtc(const QString& texto) = 0;
    virtual void ColRecuadro() = 0;
    virtual bool Cursiva(bool on) = 0;
    // What the following cells are (see PrnText); returns what they were. Nothing on a sheet.
    virtual PrnText SetTextKind(PrnText kind) { return std::exchange(nTextKind, kind); }
    virtual double GetAltoLinea() = 0;
    virtual void IncRow(int filas = 1) = 0;
    virtual int Left() = 0;
    virtual void Linea(double x, double y, double dx, double dy, double grosor = 0) = 0;
    // x < 0: the current column's left edge.
    virtual double PrintAltBold(const QString& texto, double x = -1) = 0;
    virtual void PrintCab() = 0;
    virtual void PrintCabModo1() = 0;
    virtual double PrintCont(const QString& texto, double x = -1) = 0;
    virtual void PrintLinea(const QString& texto) = 0;
    virtual void Recuadro(double x, double y, double ancho, double alto, std::optional<QColor> colorPen = {},
                          std::optional<double> grosorPen = {}, std::optional<QColor> colorFondo = {}) = 0;
    virtual int Right() = 0;
    virtual void SaltaPagina() = 0;
    // Widths in millimetres; a separation below 0 means nSepCol.
    virtual const std::vector<PrnCol>& SetCols(const std::vector<double>& anchos, double sep = -1);
    virtual double SetFontSize(double puntos) = 0;
    virtual bool Subrayado(bool on) = 0;
    virtual QString TextEtc(const QString& texto, double ancho) = 0;
    virtual void TextOut(double x, double y, const QString& texto) = 0;
    // alto <= 0: one row.
    virtual void TextRect(double x, double y, double ancho, double alto, const QString& texto,
                          int opcion1 = 0, int opcion2 = 0) = 0;
    virtual double TextWidth(const QString& texto) = 0;
    // A text in a box of ancho x alto turned `grados` anticlockwise about its top left corner;
    // the spreadsheet back ends, which have no page, leave it out.
    virtual void TextRectGirado(double x, double y, double ancho, double alto, const QString& texto, double grados);
    virtual bool AbrePrintOpciones(const PrnOpciones& opciones, PrnBlock subCab = {});
};

// The report engine on paper.
class XZtPrn : public ZtPrnEngine {
public:
    XZtPrn();
    ~XZtPrn() override;

    QFont oFontCab;
    QFont oFontText;
    QPen oPen;
    double nPaperWidth98 = 0;   // a fixed paper width instead of the live one when not 0

    // Paper in tenths of a millimetre (A4 portrait unless a report chooses otherwise).
    double nPaperWidth = 2100;
    double nPaperHeight = 2970;

    bool AbrePrint(const QString& titulo, const QStringList& cabecera = {}, PrnBlock subCab = {}) override;
    int AltoFila() override;
    void BitMap(double x, double y, double ancho, double alto, const QString& fichero) override;
    bool Bold(bool on) override;
    bool CabenLineas(int lineas) override;
    [[noreturn]] void CancelPrint(const QString& mensaje = {}) override;
    int Center() override;
    void ClosePrint() override;
    void ColLinea() override;
    void ColLineaCierre() override;
    using ZtPrnEngine::ColPrint;
    using ZtPrnEngine::ColPrintDate;
    using ZtPrnEngine::ColPrintNum;
    using ZtPrnEngine::ColPrintStr;
    void ColPrint(const PrnValue& valor) override;
    void ColPrint(const PrnValues& valores) override;
    void ColPrintDate(const std::vector<xbase::Date>& fechas, const QString& formato = {}) override;
    void ColPrintDate(const xbase::Date& fecha, const QString& formato = {}) override;
    void ColPrintNum(const std::vector<double>& numeros, int decimales = 0) override;
    void ColPrintNum(double numero, int decimales = 0) override;
    void ColPrintStr(const QStringList& textos) override;
    void ColPrintStr(const QString& texto) override;
    void ColRaya(int avance = 1) override;
    QString ColTextEtc(const QString& texto) override;
    void ColRecuadro() override;
    bool Cursiva(bool on) override;
    double GetAltoLinea() override;
    void IncRow(int filas = 1) override;
    int Left() override;
    void Linea(double x, double y, double dx, double dy, double grosor = 0) override;
    double PrintAltBold(const QString& texto, double x = -1) override;
    void PrintCab() override;
    void PrintCabModo1() override;
    double PrintCont(const QString& texto, double x = -1) override;
    void PrintLinea(const QString& texto) override;
    void Recuadro(double x, double y, double ancho, double alto, std::optional<QColor> colorPen = {},
                  std::optional<double> grosorPen = {}, std::optional<QColor> colorFondo = {}) override;
    int Right() override;
    void SaltaPagina() override;
    double SetFontSize(double puntos) override;
    bool Subrayado(bool on) override;
    QString TextEtc(const QString& texto, double ancho) override;
    void TextOut(double x, double y, const QString& texto) override;
    void TextRect(double x, double y, double ancho, double alto, const QString& texto, int opcion1 = 0,
                  int opcion2 = 0) override;
    double TextWidth(const QString& texto) override;
    void TextRectGirado(double x, double y, double ancho, double alto, const QString& texto, double grados) override;
    PrnText SetTextKind(PrnText kind) override;

    // The pages drawn so far (the preview's document).
    std::shared_ptr<kit::PageDoc> document() const;
    kit::PageCanvas* canvas() { return oCanvas.get(); }

protected:
    // Steps 1 and 2 of a new row: cancel check and page break.
    void NuevaFila();
    // A text in the current column, and on to the next one.
    void Cell(const QString& texto);
    double PaperWidth() const { return nPaperWidth98 > 0 ? nPaperWidth98 : nPaperWidth; }
    double RowHeight() const;
    int Flags() const;

    // The words of the last column that did not fit on their row, on the lines below it.
    void DibujaPartido();
    void SigueTexto();
    // The lines below its row that the words of oSigue take, as DibujaPartido lays them out.
    int LineasDebajo() const;
    // Whether a row at `top` and that many lines below it end above the page's foot.
    bool CabeFila(double top, int lineas) const;
    // The row being drawn, with what it drew so far, moved to the top of the next page.
    void FilaAPaginaNueva();

    // What the texts drawn now are, by the part of the page being drawn and the kind of row.
    void Role();
    // The same for a text set at a point, never cut: a line of its own unless in a header.
    void FreeRole();

    std::unique_ptr<kit::PageCanvas> oCanvas;
    int nAlign = PrnLeft;
    bool lAbierto = false;
    int nEnCabecera = 0;      // drawing the page header (nested: a header may break a page)
    bool lCierre = false;     // the current row is a closing line (ColLineaCierre)
    kit::TextRole nRolCabecera{};   // what the header's blocks draw
    bool lPrimeraFila = false;   // the row being drawn is the first under its page's header
    bool lPaginaNueva = false;   // a header was drawn and no row after it yet
    double nRowTrasCab = 0;      // nRow at the end of the last page header
    struct Sigue {
        QString texto;   // the words still to draw
        QRectF rect;     // the last column's room on the line drawn
        int flags = 0;
        QFont font;
    } oSigue;
};

class TZtPrn : public XZtPrn {};

// The report's protected section: runs the report body, lands there when CancelPrint is
// thrown, and erases the report's temporary files (its temporary tables) in both cases.
class ZtPrnSection {
public:
    ZtPrnSection() = default;
    ~ZtPrnSection();
    ZtPrnSection(const ZtPrnSection&) = delete;
    ZtPrnSection& operator=(const ZtPrnSection&) = delete;

    // A unique name in the per-user temporary folder, erased when the section ends.
    QString NewTemp(const QString& prefijo, const QString& ext);
    void AddTemp(const QString& fichero);
    // True when the body ran to its end, false when the report was cancelled.
    bool Run(const std::function<void()>& body);

private:
    void EraseTemps();
    QStringList temps_;
};

// Number and date texts of the printed lists.
QString prnNumText(double n, int decimales);     // "1.234,50": dot thousands, comma decimals
QString prnNumText0(double n, int decimales);    // the same, empty for zero
QString prnDateText(const xbase::Date& d);       // "dd/mm/yy", 8 blanks when empty
// The figure a list's text shows when it is written exactly as prnNumText writes figures
// ("8.501", "14,62", "-3", "0"): that number with its decimals, for a sheet's number cell. A
// code ("0012", "ES0123"), a number written otherwise ("1.5"; "12345", which prnNumText would
// write "12.345") or any other text shows none.
std::optional<PrnValue> prnFigure(const QString& texto);
// The date a list's text shows when it is a date alone, written dd/mm/yy or dd/mm/yyyy as the
// lists print dates ("06/06/26", "06/06/2026"; two-digit years in the program's window): that
// date, for a sheet's date cell, which shows the year in four digits as every workbook does. A day that does not exist, a date written
// otherwise ("6/6/26", "06-06-26"), a code or a longer text holding a date shows none.
std::optional<PrnValue> prnDate(const QString& texto);
// What a sheet keeps of a text a list prints: its figure, its date, or nothing (a text).
std::optional<PrnValue> prnSheetValue(const QString& texto);
