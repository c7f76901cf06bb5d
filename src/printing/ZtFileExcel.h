#pragma once
// Spreadsheet-file back end of the report engine: a workbook written as .xlsx or as XML
// Spreadsheet 2003, by the file's name.

#include "printing/ZtPrnExcel.h"
#include "kit/XlsxBook.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class XZtFileExcel : public ZtPrnSheetBase {
public:
    XZtFileExcel();
    ~XZtFileExcel() override;

    struct Estilo {
        QString cId;
        bool lBold = false, lCursiva = false, lSubrayado = false;
        QString cHorizontal;        // "", "Left", "Center", "Right"
        QString cVertical;          // "", "Bottom"
        QString cFrmNum;
        int nBordeSup = 0;          // top border weight, 0 none
        double nSize = 0;           // 0: not set
        QString cFont;
    };
    // A long report holds many: a figure or a date is kept as such, not as its text.
    struct Celda {
        enum Tipo : uint8_t { Texto, Numero, Fecha };
        Tipo nTipo = Texto;
        xbase::Date dFecha;         // Fecha
        double nValor = 0;          // Numero, to the 15 figures the file writes
        QString cValor;             // Texto
        QString cEstilo;
        // "String", "Number" or "DateTime", and the value in the file's form.
        QString Tipo() const;
        QString Valor() const;
    };
    // A row's cells by column, in order, looked at as a map of them: a long report's rows hold
    // many, kept close together.
    class Fila {
    public:
        using value_type = std::pair<int, Celda>;
        // The cell of that column, made empty if the row has none.
        Celda& operator[](int col);
        // The cell of that column; std::out_of_range when the row has none.
        const Celda& at(int col) const;
        size_t count(int col) const { return find(col) != c_.end(); }
        size_t size() const { return c_.size(); }
        bool empty() const { return c_.empty(); }
        void reserve(size_t cells) { c_.reserve(cells); }
        std::vector<value_type>::const_iterator begin() const { return c_.begin(); }
        std::vector<value_type>::const_iterator end() const { return c_.end(); }

    private:
        std::vector<value_type>::const_iterator find(int col) const;
        std::vector<value_type> c_;
    };
    struct Libro {
        std::vector<Estilo> aEstilos;
        std::map<int, Fila> aFilas;
        std::map<int, double> aAnchos;
        QString cHoja;
    };

    std::unique_ptr<Libro> oExcel;
    Libro* oHoja = nullptr;
    int nRaya = 0;
    QString cFrmNum;
    QString cFileName = QStringLiteral("libro1.xml");
    bool lOpenFile = false;

    void New(const QString& fichero = QStringLiteral("Libro1.xml"));

    bool AbrePrint(const QString& titulo, const QStringList& cabecera = {}, PrnBlock subCab = {}) override;
    void ClosePrint() override;
    void ColLinea() override;
    using ZtPrnEngine::ColPrint;
    using ZtPrnEngine::ColPrintDate;
    using ZtPrnEngine::ColPrintNum;
    using ZtPrnEngine::ColPrintStr;
    void ColPrint(const PrnValue& valor) override;
    void ColPrint(const PrnValues& valores) override;
    void ColPrintNum(const std::vector<double>& numeros, int decimales = 0) override;
    void ColPrintStr(const QStringList& textos) override;
    void ColPrintDate(const std::vector<xbase::Date>& fechas, const QString& formato = {}) override;
    void ColRaya(int avance = 1) override;
    void IncRow(int filas = 1) override;
    double PrintAltBold(const QString& texto, double x = -1) override;
    void PrintCabModo1() override;
    double PrintCont(const QString& texto, double x = -1) override;
    void PrintLinea(const QString& texto) override;
    const std::vector<PrnCol>& SetCols(const std::vector<double>& anchos, double sep = -1) override;

    QString GetEstilo(const QString& defecto = QStringLiteral("Texto"));
    void PrnRaya();
    void RayaEnd();
    static QString StrHtml(const QString& texto);

    // The whole file as ClosePrint writes it as XML Spreadsheet. `progress` is told of each row
    // of the XML; stopped, it is empty.
    QString ToXml(const kit::StepProgress& progress = {}) const;

private:
    // A workbook (.xlsx) is saved while the report gives its rows: the rows it has left behind
    // go to the sheet from a thread of their own, a batch at a time.
    class Aparte;
    std::unique_ptr<Aparte> oAparte;
    int nEntregada = 0;           // rows before this one are handed over
    size_t nEstilosEntregados = 0;
    int nUltimaFila = 0;
    // Hands over the rows before `hasta` and the styles made since the last batch.
    void Entrega(int hasta);
    void DropBook() override;
    void Put(int col, int row, const QString& texto, const QString& estilo);
    void Put(int col, int row, Celda&& celda);
    bool Coincide(const Estilo& e, bool conRaya) const;
    // The sheet's column widths from the declared columns.
    void AnchosHoja();
};

class TZtFileExcel : public XZtFileExcel {};
