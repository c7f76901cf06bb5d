#include "printing/ZtPrnExcel.h"

#include "printing/VelmorPrn.h"
#include "printing/ZtPrnProgress.h"
#include "printing/ZtPrnUi.h"
#include "kit/XlsxBook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

void ZtPrnSheetBase::CheckCancel()
{
    // The rows given so far of those the report said it gives: the first at once, then as
    // often as the window's events get through.
    if (nFilasDadas++ == 0 || oVisto.elapsed() >= 40) {
        ztPrnUi().printingProgress(nFilasDadas, nFilasPrevistas, ZtPrnUi::Steps::Rows);
        oVisto.start();
    }
    if (ztPrnUi().printingCancelled())
        CancelPrint();
}

void ZtPrnSheetBase::OpenExport(const QString& titulo, const QStringList& cabecera, PrnBlock subCab)
{
    ztPrnUi().printingOpen(ztPrnExportCaption(), titulo);
    nFilasDadas = 0;
    oVisto.start();
    cTitulo = titulo;
    aCabecera = cabecera;
    bSubCab = std::move(subCab);
}

void ZtPrnSheetBase::CancelPrint(const QString& mensaje)
{
    DropBook();
    ztPrnUi().printingClose();
    if (!mensaje.isEmpty())
        ztPrnUi().error(mensaje);
    throw CancelPrintException();
}

XZtPrnExcel::XZtPrnExcel() = default;
XZtPrnExcel::~XZtPrnExcel() = default;

void XZtPrnExcel::New() { oExcel = std::make_unique<kit::XlsxBook>(); }

QString XZtPrnExcel::ToNombreCelda(int col, int row) { return kit::cellName(col, row); }

bool XZtPrnExcel::AbrePrint(const QString& titulo, const QStringList& cabecera, PrnBlock subCab)
{
    OpenExport(titulo, cabecera, std::move(subCab));
    New();
    oHoja = &oExcel->addSheet(QStringLiteral("Hoja1"));
    oHoja->landscape = lApaisado;
    AnchosHoja();   // columns a report declared before opening it
    return true;
}

void XZtPrnExcel::DropBook()
{
    oHoja = nullptr;
    oExcel.reset();
}

void XZtPrnExcel::ClosePrint()
{
    if (!oExcel)
        return;
    QString file = cFileName;
    if (file.isEmpty()) {
        // Where the reports' workbooks go, named by the report; the workbook there is replaced
        // once the new one is whole, unless the spreadsheet program holds it open: that one is
        // left, and the new one takes a number.
        file = FILENAMEPRNXML(cTitulo);
        const QString base = file.chopped(5);
        for (int i = 2; ztPrnFileHeld(file); ++i)
            file = base + QStringLiteral(" (%1).xlsx").arg(i);
    }
    QString error;
    // The window that counted the rows counts them saved, then closes. Cancelled by its user,
    // no file is left, a previous one stays as it was, and nothing is told.
    if (const PrnOutcome out = ztPrnSaveBook(*oExcel, file, cTitulo, &error, true); out == PrnOutcome::Failed) {
        ztPrnUi().error(QStringLiteral("Excel no disponible: ") + error);
    } else if (out == PrnOutcome::Done) {
        cWritten = file;
        if (lOpenFile)
            ztPrnUi().openFile(file);
    }
    oHoja = nullptr;
    oExcel.reset();
}

PrnValue ZtPrnSheetBase::SheetValue(const PrnValue& valor) const
{
    if (!valor.isText() || nEnCabecera > 0 || nTextKind == PrnText::ColumnTitle)
        return valor;
    return prnSheetValue(valor.string()).value_or(valor);
}

void ZtPrnSheetBase::PrintCab()
{
    ++nEnCabecera;
    struct Fuera {
        int& n;
        ~Fuera() { --n; }
    } fuera{nEnCabecera};
    if (bCabLst) {
        bCabLst(*this);
    } else if (nModoCab == 0) {
        lHayDatos = true;
        nRow = 0.1;   // not 0, so that the next row does not ask for a header again
    } else if (nModoCab == 1) {
        PrintCabModo1();
    }
}

void XZtPrnExcel::PrintCabModo1()
{
    kit::XlsxCell& title = oHoja->cell(1, 1);
    title.type = kit::XlsxCell::String;
    title.text = cTitulo;
    title.style.bold = true;
    title.style.fontSize = 12;
    if (lFecha) {
        const int col = std::max(2, Columnas());
        // The day of the report alone is a date; the header's other texts stay texts.
        if (const auto dia = lHora ? std::nullopt : prnDate(cFecha))
            PutValue(col, 1, *dia);
        else
            Put(col, 1, QLatin1Char('\'') + cFecha + (lHora ? QStringLiteral("  ") + cHora : QString()));
        oHoja->cell(col, 1).style.hAlign = kit::XlsxStyle::Right;
    }
    nRow = 3;
    for (int i = 0; i < aCabecera.size(); ++i) {
        nRow = 3 + i;
        Put(1, Fila(), QLatin1Char('\'') + aCabecera[i]);
    }
    if (!cEmpresa.isEmpty()) {
        if (!aCabecera.isEmpty())
            nRow += 2;
        Put(1, Fila(), QLatin1Char('\'') + cEmpresa);
    }
    Border(Fila(), 2);
    nRow += 1;
    lHayDatos = true;
    if (bSubCab)
        bSubCab(*this);
}

void XZtPrnExcel::Border(int row, int weight)
{
    for (int c = 1; c <= std::max(1, Columnas()); ++c)
        oHoja->cell(c, row).style.borderBottom = weight;
}

void XZtPrnExcel::ColLinea()
{
    CheckCancel();
    if (nRow == 0)
        PrintCab();
    nRow += 1;
    nCol = 1;
}

void XZtPrnExcel::Put(int col, int row, const QString& texto)
{
    kit::XlsxCell& c = oHoja->cell(col, row);
    if (texto.startsWith(QLatin1Char('\''))) {
        c.type = kit::XlsxCell::String;
        c.text = texto.mid(1);
        return;
    }
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        c.type = kit::XlsxCell::Empty;
        return;
    }
    // Figures and dates as the lists print them (SheetValue); a code such as "0123" keeps its text.
    if (const PrnValue v = SheetValue(PrnValue(t)); v.isNumber()) {
        c.type = kit::XlsxCell::Number;
        c.number = v.shownNumber();
        c.style.numFormat = v.numFormat();
        return;
    } else if (v.isDate()) {
        c.type = kit::XlsxCell::Date;
        c.date = v.date();
        c.style.numFormat = v.dateFormat();
        return;
    }
    c.type = kit::XlsxCell::String;
    c.text = texto;
}

void XZtPrnExcel::PutValue(int col, int row, const PrnValue& v)
{
    if (v.isNumber()) {
        kit::XlsxCell& c = oHoja->cell(col, row);
        c.type = kit::XlsxCell::Number;
        c.number = v.shownNumber();
        if (v.isCifra())
            c.style.numFormat = v.numFormat();
    } else if (v.isDate()) {
        kit::XlsxCell& c = oHoja->cell(col, row);
        c.type = v.date().empty() ? kit::XlsxCell::Empty : kit::XlsxCell::Date;
        c.date = v.date();
        c.style.numFormat = v.dateFormat();
    } else {
        Put(col, row, v.string());
    }
    kit::XlsxStyle& s = oHoja->cell(col, row).style;
    s.bold = lBold;
    s.italic = lCursiva;
    s.underline = lSubrayado;
    s.hAlign = nAlign == PrnCenter ? kit::XlsxStyle::Centre : nAlign == PrnRight ? kit::XlsxStyle::Right : kit::XlsxStyle::General;
}

void XZtPrnExcel::ColPrint(const PrnValue& valor)
{
    if (oHoja && nCol >= 1 && nCol <= Columnas())
        PutValue(nCol, Fila(), valor);
    ++nCol;
}

void XZtPrnExcel::ColPrint(const PrnValues& valores)
{
    for (const auto& v : valores)
        ColPrint(v);
}

void XZtPrnExcel::ColPrintDate(const std::vector<xbase::Date>& fechas, const QString&)
{
    for (const auto& d : fechas)
        ColPrint(PrnValue(d));
}

void XZtPrnExcel::ColPrintNum(const std::vector<double>& numeros, int decimales)
{
    for (double n : numeros)
        ColPrint(PrnValue::cifra0(n, decimales));
}

void XZtPrnExcel::ColPrintStr(const QStringList& textos)
{
    // A figure is a number, a date a date; any other text stays as printed.
    for (const auto& t : textos) {
        const PrnValue v = SheetValue(PrnValue(t));
        ColPrint(v.isText() ? PrnValue(QLatin1Char('\'') + t) : v);
    }
}

void XZtPrnExcel::ColRaya(int)
{
    if (oHoja && Fila() > 0)
        Border(Fila(), 1);
}

void XZtPrnExcel::IncRow(int filas)
{
    // Blank lines before the first row still come under the header.
    if (nRow == 0 && filas > 0)
        PrintCab();
    nRow += filas;
}

double XZtPrnExcel::PrintAltBold(const QString& texto, double x)
{
    if (oHoja)
        Put(std::max(1, nCol), std::max(1, Fila()), QLatin1Char('\'') + QString(texto).remove(QLatin1Char('|')));
    return x;
}

double XZtPrnExcel::PrintCont(const QString& texto, double x)
{
    if (oHoja)
        Put(std::max(1, nCol), std::max(1, Fila()), texto);
    return x;
}

void XZtPrnExcel::PrintLinea(const QString& texto)
{
    CheckCancel();
    if (nRow == 0)
        PrintCab();
    nRow += 1;
    if (oHoja)
        Put(1, Fila(), QLatin1Char('\'') + texto);
}

const std::vector<PrnCol>& XZtPrnExcel::SetCols(const std::vector<double>& anchos, double sep)
{
    ZtPrnEngine::SetCols(anchos, sep);
    AnchosHoja();
    return aCols;
}

void XZtPrnExcel::AnchosHoja()
{
    if (oHoja)
        for (size_t i = 0; i < aCols.size(); ++i)
            oHoja->colWidths[int(i) + 1] = aCols[i].nWidth / 10;
}
