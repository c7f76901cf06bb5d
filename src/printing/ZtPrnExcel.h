#pragma once
// Spreadsheet back ends of the report engine. TZtPrnExcel fills a workbook and writes it as
// a real .xlsx that the desktop's spreadsheet program opens; TZtFileExcel (ZtFileExcel.h)
// writes the file it is given, .xlsx or XML Spreadsheet 2003. Neither has pages: drawing calls
// do nothing.

#include "printing/ZtPrn.h"

#include <QElapsedTimer>
#include <memory>

namespace kit { class XlsxBook; struct XlsxSheet; }

// What both spreadsheet back ends share: the style flags of the next cells, the cancel check
// and the calls that mean nothing without paper.
class ZtPrnSheetBase : public ZtPrnEngine {
public:
    bool lBold = false;
    bool lCursiva = false;
    bool lSubrayado = false;
    int nAlign = PrnLeft;

    int AltoFila() override { return 0; }
    void BitMap(double, double, double, double, const QString&) override {}
    bool Bold(bool on) override { return std::exchange(lBold, on); }
    bool CabenLineas(int) override { return true; }
    int Center() override { return std::exchange(nAlign, int(PrnCenter)); }
    QString ColTextEtc(const QString& texto) override { return texto; }
    void ColRecuadro() override {}
    bool Cursiva(bool on) override { return std::exchange(lCursiva, on); }
    double GetAltoLinea() override { return 0; }
    int Left() override { return std::exchange(nAlign, int(PrnLeft)); }
    void Linea(double, double, double, double, double = 0) override {}
    void Recuadro(double, double, double, double, std::optional<QColor> = {}, std::optional<double> = {},
                  std::optional<QColor> = {}) override {}
    int Right() override { return std::exchange(nAlign, int(PrnRight)); }
    void SaltaPagina() override {}
    double SetFontSize(double) override { return 0; }
    bool Subrayado(bool on) override { return std::exchange(lSubrayado, on); }
    QString TextEtc(const QString& texto, double) override { return texto; }
    void TextOut(double, double, const QString&) override {}
    void TextRect(double, double, double, double, const QString&, int = 0, int = 0) override {}
    double TextWidth(const QString&) override { return 0; }
    // A sheet has no pages: the header is the caller's, none, or title and lines on top.
    void PrintCab() override;
    // Drops the workbook, closes the export window and says why, if given.
    [[noreturn]] void CancelPrint(const QString& mensaje = {}) override;

protected:
    // The start of AbrePrint: the "Exportando a Excel" window, the report's title and header.
    void OpenExport(const QString& titulo, const QStringList& cabecera, PrnBlock subCab);
    // Forgets the workbook of a cancelled report.
    virtual void DropBook() = 0;
    // At each row the report gives: the "Exportando a Excel" window shows the rows given of
    // those it said it gives (nFilasPrevistas) and stays alive; Cancel there ends the report.
    void CheckCancel();
    // A value as the sheet keeps it: a text the list prints as a figure or a date
    // (prnSheetValue) is that number or date; the headings' and column titles' texts, codes and
    // any other text stay texts.
    PrnValue SheetValue(const PrnValue& valor) const;
    int Fila() const { return int(nRow); }
    int Columnas() const { return int(aCols.size()); }
    int nEnCabecera = 0;   // writing the page header (its column titles too)
    int nFilasDadas = 0;   // rows the report has given
    QElapsedTimer oVisto;  // since the window last showed them
};

class XZtPrnExcel : public ZtPrnSheetBase {
public:
    XZtPrnExcel();
    ~XZtPrnExcel() override;

    std::unique_ptr<kit::XlsxBook> oExcel;
    kit::XlsxSheet* oHoja = nullptr;
    // Where ClosePrint writes the workbook; empty: a new file named after the title in the
    // per-user report folder.
    QString cFileName;
    // Open the written workbook with the desktop's program.
    bool lOpenFile = true;

    void New();
    static QString ToNombreCelda(int col, int row);

    bool AbrePrint(const QString& titulo, const QStringList& cabecera = {}, PrnBlock subCab = {}) override;
    void ClosePrint() override;
    void ColLinea() override;
    using ZtPrnEngine::ColPrint;
    using ZtPrnEngine::ColPrintDate;
    using ZtPrnEngine::ColPrintNum;
    using ZtPrnEngine::ColPrintStr;
    void ColPrint(const PrnValue& valor) override;
    void ColPrint(const PrnValues& valores) override;
    void ColPrintDate(const std::vector<xbase::Date>& fechas, const QString& formato = {}) override;
    void ColPrintNum(const std::vector<double>& numeros, int decimales = 0) override;
    void ColPrintStr(const QStringList& textos) override;
    void ColRaya(int avance = 1) override;
    void IncRow(int filas = 1) override;
    double PrintAltBold(const QString& texto, double x = -1) override;
    void PrintCabModo1() override;
    double PrintCont(const QString& texto, double x = -1) override;
    void PrintLinea(const QString& texto) override;
    const std::vector<PrnCol>& SetCols(const std::vector<double>& anchos, double sep = -1) override;

    // The file written by the last ClosePrint.
    QString WrittenFile() const { return cWritten; }

private:
    void DropBook() override;
    // What typing the text into a cell gives: numbers and dates as the Spanish desktop reads
    // them, a leading apostrophe keeps the rest as text.
    void Put(int col, int row, const QString& texto);
    void PutValue(int col, int row, const PrnValue& v);
    void Border(int row, int weight);
    // The sheet's column widths from the declared columns.
    void AnchosHoja();
    QString cWritten;
};

class TZtPrnExcel : public XZtPrnExcel {};
