#pragma once
// Workbook helper for reports with their own workbook layout and for imports that read
// workbooks: an in-memory workbook on the active sheet, read from .xlsx or .xls, written as
// .xlsx and handed to the desktop's spreadsheet program by Show().

#include "printing/ZtPrn.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace kit { class XlsxBook; struct XlsxSheet; struct XlsxStyle; }

double MMTOPOINT(double mm);
// "A1" name of a cell and back; ToColRow gives {0, 0} for a text that is not a cell name.
QString ToNombreCelda(int col, int row);
std::pair<int, int> ToColRow(const QString& celda);

class TZtExcel {
public:
    TZtExcel();
    ~TZtExcel();
    TZtExcel(const TZtExcel&) = delete;
    TZtExcel& operator=(const TZtExcel&) = delete;

    std::unique_ptr<kit::XlsxBook> oExcel;
    kit::XlsxSheet* oHoja = nullptr;

    void New();
    bool AbreFichero(const QString& fichero);
    bool AbrePlantilla(const QString& plantilla);
    void AjustarAncho(int paginas);
    void AjustarAlto(int paginas);
    void AjustarTexto(const QString& rango);
    void Alineacion(const QString& rango, const QString& letra);
    void AlineacionVertical(const QString& rango, const QString& letra);
    void AltoFila(const QString& rango, double alto);
    void AnchoColumna(const QString& rango, double ancho);
    void AreaImpresion(const QString& rango);
    // kind "A" weight (1 hairline, 2 medium, 3 thick, 4 thin), "C" colour index, "E" line style
    // (0 none, 1 continuous, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 double, 7 slant).
    void Bordes(const QString& tipo, const QString& rango, int valor);
    void BordeDerecho(const QString& tipo, const QString& rango, int valor);
    void BordeInferior(const QString& tipo, const QString& rango, int valor);
    void BordeIzquierdo(const QString& tipo, const QString& rango, int valor);
    void BordeSuperior(const QString& tipo, const QString& rango, int valor);
    void BordeHorizontal(const QString& tipo, const QString& rango, int valor);
    void BordeVertical(const QString& tipo, const QString& rango, int valor);
    void Cabecera(const QString& texto);
    void CabeceraDerecha(const QString& texto);
    void CabeceraIzquierda(const QString& texto);
    void CentrarHorizontalmente();
    void CentrarVerticalmente();
    void CombinarCeldas(const QString& rango);
    // Rows written from the cell given by name, each row across the columns.
    void Datos(const QString& celda, const std::vector<PrnValues>& filas);
    void Datos(const QString& celda, const PrnValues& fila);
    PrnValue Devuelve(const QString& celda) const;
    QString DevuelveC(const QString& celda) const;
    double DevuelveN(const QString& celda) const;
    xbase::Date DevuelveD(const QString& celda) const;
    void Fondo(const QString& rango, int colorIndex);
    void Formato(const QString& rango, const QString& formato);
    void Formula(const QString& rango, const QString& formula);
    void Fuente(const QString& rango, const QString& nombre);
    void FuenteColor(const QString& rango, int colorIndex);
    void FuenteItalica(const QString& rango, bool on = true);
    void FuenteNegrita(const QString& rango, bool on = true);
    void FuenteSubrayada(const QString& rango, bool on = true);
    void FuenteTamano(const QString& rango, double puntos);
    // Saves as .xlsx (a name ending in .xls gets .xlsx); empty: the file that was opened.
    bool Graba(const QString& fichero = {});
    bool GrabaCsv(const QString& fichero);
    bool GrabaPrn(const QString& fichero);
    bool GrabaTxt(const QString& fichero);
    void Hide();
    // The workbook written where the reports' workbooks go, named by `titulo` (the window's
    // title, as theirs are; empty: the file opened), and handed to the desktop's program.
    void Show(const QString& titulo = {});
    bool Hoja(const QString& nombre);
    void Imprimir();
    void Prever();
    void MargenCabecera(double mm);
    void MargenDerecho(double mm);
    void MargenInferior(double mm);
    void MargenIzquierdo(double mm);
    void MargenPie(double mm);
    void MargenSuperior(double mm);
    void Nombre(const QString& nombre);
    void NuevaHoja(const QString& nombre);
    void NuevoLibro();
    void OcultarAvisos(bool on = true);
    void OcultarCeros();
    void Orientacion(const QString& letra);
    void Pie(const QString& texto);
    void PieDerecha(const QString& texto);
    void PieIzquierda(const QString& texto);
    void Salir();
    void TituloIzquierdo(const QString& rango);
    void TituloSuperior(const QString& rango);
    static std::pair<int, int> ToColRow(const QString& celda) { return ::ToColRow(celda); }

    // Empties the cells of a range (values and formats).
    void Clear(const QString& rango);

    // Workbooks laid out as the chart templates: a sheet "Datos" for the values and a chart
    // sheet "Gráfico" whose chart takes its series from ranges of "Datos".
    enum ChartKind { ChartLine, ChartColumn };
    void NewChartTemplate(ChartKind kind = ChartLine);
    // The chart of the chart sheet named (or of the active sheet when it is a chart sheet).
    void SetChartTitle(const QString& titulo, const QString& hoja = QStringLiteral("Gráfico"));
    // Every column of the range a series; the range's first row holds the series names when
    // it is text.
    void SetChartSource(const QString& rango, const QString& hoja = QStringLiteral("Gráfico"));
    void SetChartCategories(const QString& rango, const QString& hoja = QStringLiteral("Gráfico"));
    void DeleteChartSeries(int numero, const QString& hoja = QStringLiteral("Gráfico"));

    bool lAvisos = true;
    bool lVisible = false;
    QString cFichero;       // the workbook opened or last saved
    QString cError;         // text of the last failure
    bool lCancelado = false; // the last Graba or Show was cancelled by its user: no file, no failure

private:
    template <class F> void ForRange(const QString& rango, F&& f);
    void Borde(int lado, const QString& tipo, const QString& rango, int valor);
    void SetHeaderPart(QString& target, int part, const QString& texto);
    bool WriteText(const QString& fichero, QChar sep, bool padded);
    kit::XlsxSheet* Sheet();
    QString headerParts_[3], footerParts_[3];
};

// The head cell of a column: the first cell, column by column from A (every row of a column
// before the next) within the first nCols columns and nRows rows, whose text in upper case
// begins with one of the texts in upper case. {column letters, row}, or {"", 0} when none.
std::pair<QString, int> GETCABEXCEL(const TZtExcel& oExcel, const QStringList& textos, int nCols = 25, int nRows = 1);
