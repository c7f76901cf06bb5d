#pragma once
// The dialog every printed report is built on. A report gives its criteria (it adds its
// controls and tables in its CreateForm), its selection, its rows and columns and its
// messages through the hooks below; the dialog does the rest: the common look, the checks of
// the date and flock fields, the flock band of the server modes, the scan with its progress
// window and Cancel, the company line, the output through the report engine and the
// temporary files.
//
//     TFrmLstNacVivos::TFrmLstNacVivos(QWidget* parent) : ReportDialog(parent) { CreateForm(true); }
//     void TFrmLstNacVivos::CreateForm(bool lFull)
//     {
//         if (lFull) SetCaption("Listado de lechazos vivos");
//         ReportDialog::CreateForm(lFull);
//         oDbfPartos = AddTable("oDbfPartos", "nacimien.dat", "nacimien.ind");
//         AddFlockBand();
//         AddDateRange("Desde la fecha de parto:", "Hasta la fecha de parto:");
//         ...
//         EndLayout();
//     }

#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "common/Procesando.h"
#include "printing/ZtPrn.h"
#include "kit/Form.h"
#include "kit/MessageService.h"
#include "shell/MakeFiles.h"
#include "xbase/date.h"
#include "xbase/value.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TZtExcel;

namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}
namespace xbase { class WorkArea; struct FieldDef; }

namespace reports {

// What an empty report says as it cancels its job.
inline const QString kSinCorderos = QStringLiteral("No hay corderos que cumplan la selección");
inline const QString kSinOvejas = QStringLiteral("No hay ovejas que cumplan la selección");
inline const QString kSinDatos = QStringLiteral("No hay datos con las condiciones indicadas");
inline const QString kNoExistenDatos = QStringLiteral("No existen datos con las condiciones indicadas");
inline const QString kSinInseminaciones = QStringLiteral("No se han encontrado inseminaciones con las condiciones indicadas");

// The selection of a scan: the while block ends it, the for block keeps records.
struct Seleccion {
    std::function<bool()> bWhile;
    std::function<bool()> bFor;
};

// A report's walk over the records it keeps, calling its argument on each; false when the
// user cancelled it. What a list prints row by row takes one, so that the walk (bounds,
// progress, Cancel) stays the dialog's.
using Recorrido = std::function<bool(const std::function<void()>&)>;

// The walk every scan makes: from the record the area stands on, every record while bWhile
// holds, `accept` called for those bFor keeps, a step of the progress window (when there is
// one) per record. False when the user cancelled it; the caller closes the window.
bool CAMINA(xbase::WorkArea& area, const Seleccion& sel, kit::Progress* progreso, const std::function<void()>& accept);

class ReportDialog : public kit::TForm {
    Q_OBJECT
public:
    // --- Controls (null where the report has none)
    QGroupBox* oBevel1 = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;
    std::vector<QLabel*> aLabels;          // oLabel1..oLabelN, in the order they were added
    QLineEdit* oDesde = nullptr;
    QLineEdit* oHasta = nullptr;
    QLabel* oLabelGan = nullptr;
    QLineEdit* oGanaderia = nullptr;
    QLabel* oTxtGanaderia = nullptr;
    QLabel* oLabelProv = nullptr;
    QLineEdit* oProv = nullptr;
    kit::TCdxDataSource* oCdxDataSource1 = nullptr;
    kit::TDbfDataSet* oDbfSanas = nullptr;  // with ear tags (AppData lShowCrotal)
    kit::TDbfDataSet* oDbfOtras = nullptr;  // and the non-registered ewes (lCruce)

    // --- Working members
    xbase::Date dDesde, dHasta;
    ProgressRef oScr;

    void AceptarClick();
    // false: preview; true: print at once; a file name: spreadsheet file.
    Q_INVOKABLE void Imprimir(const QVariant& salida);

    // Field checks; false keeps the focus in the field.
    bool DesdeExit(QWidget*) { return FechaExit(oDesde); }
    bool HastaExit(QWidget* next) { return HastaExit(oDesde, oHasta, next); }
    bool FechaExit(QLineEdit* fecha);
    bool HastaExit(QLineEdit* desde, QLineEdit* hasta, QWidget* next);
    bool GanaderiaExit(QWidget* next);
    // Whether the mother's flock is of the province (server flock tables; the last record of
    // a flock that left decides).
    bool FiltroProvincia(const QString& cProv, const QString& madre);
    // The province of a flock by the same rule; empty when the flock is found nowhere. Each
    // flock is looked up once per run.
    QString ProvinciaGanaderia(const QString& flock);

    // The animal edit's check. Unless the focus went to one of its lookup buttons (nothing
    // checked: no value), the typed code is completed (EXPSIGLA) and written back, and the
    // registers are sought in the order given, in their controlling order, for the code padded
    // to 10 characters: the first that has it, positioned on it, else null (the report tells
    // what is missing).
    std::optional<kit::TDbfDataSet*> AnimalExit(QLineEdit* edit, QWidget* next,
                                                const std::vector<kit::TDbfDataSet*>& registros);

    // The for block of a report that does not seek: both dates given, the date between them;
    // only the lower, on or after it; only the upper, on or before it; none, every date.
    bool EnFechas(xbase::Date fecha) const;

    // The flock typed in the band (its first two characters, upper case); empty without one.
    QString cGanaderia() const;
    // The province typed in its band; empty without one (the band lives in the server modes).
    QString cProvincia() const;

    // The lower key of a date scan: DTOS, or "!" (the first printable key) for an open start.
    static std::string ClaveDesde(xbase::Date desde);
    // The lower key of a scan on a text: as stored, or "!" for an open start.
    static std::string ClaveTexto(const QString& desde);

protected:
    explicit ReportDialog(QWidget* parent);

    // --- Building (the report's CreateForm calls these in order)
    void SetCaption(const QString& caption, const QString& helpId = QString());
    // Data source, criteria panel and buttons.
    void CreateForm(bool lFull);
    // A table read-only (or not) on the data source, named by its member, opened at once or
    // left closed for FormInitialize to open.
    kit::TDbfDataSet* AddTable(const QString& member, const QString& file, const QString& index, bool readOnly = true,
                               bool openNow = true);
    // A table the report can do without (an association register the farm may not have yet):
    // opened read-only when its file is there, else left closed.
    kit::TDbfDataSet* AddTableOpcional(const QString& member, const QString& file, const QString& index);
    // In the server modes the registers (oDbfGenealo, oDbfAuxiliar, oDbfBajas and those the
    // keys name) are the association's, of every flock (AUXGENBAJSERVER).
    void RegistrosServidor(const QStringList& keys = QStringList());
    // The flock band of the server modes (first row of the panel; hidden elsewhere).
    void AddFlockBand();
    void AddProvinceBand();
    QLabel* AddLabel(const QString& text);
    // The report's explanation across the panel, word-wrapped over its rows.
    QLabel* AddTexto(const QString& text, int filas = 2);
    // A labelled edit on a new row of the panel.
    QLineEdit* AddEdit(const QString& label, int width = 75, int maxLength = 0);
    // An animal-code edit (10 characters, upper case) with the reader lookup of that kind,
    // completed with the farm's code on the way out (nothing is sought there).
    enum class Lector { Animal, Macho, Hembra };
    QLineEdit* AddCodigo(const QString& label, const QString& name, Lector lector = Lector::Animal);
    // A pair of date edits with the range checks; the first pair is oDesde and oHasta.
    std::pair<QLineEdit*, QLineEdit*> AddDateRange(const QString& desde, const QString& hasta);
    // The provisional-number range: "Desde el número provisional:" and "Hasta el número
    // provisional:", six characters in capitals, named oDesde and oHasta.
    std::pair<QLineEdit*, QLineEdit*> AddNumProvRange();
    // A button on a new row of the panel, in the fields' column.
    QPushButton* AddBoton(const QString& text, int width = 150);
    // Upper case as typed.
    static void Mayusculas(QLineEdit* edit);
    // A combo of items; typing one of `keys` picks the item of that position.
    QComboBox* AddCombo(const QString& label, const QStringList& items, const QString& keys = QString(), int width = 150);
    // Sizes the panel and the dialog to the rows and puts the buttons in the lower right corner.
    void EndLayout();
    // The Ver/Excel/Cancelar buttons of the server charts, in place of Aceptar and Cancelar.
    QPushButton* AddExcelButton();

    void FormInitialize() override;
    // The first show: once the report's own initialisation is done, its criteria in their
    // order, then the default button, then the others; the focus in the first criterion.
    void showEvent(QShowEvent* e) override;

    // --- What a report says
    // Report title (the caption unless it says otherwise).
    virtual QString Titulo() const;
    // Checks of the criteria together, before anything is computed; false stops the run.
    virtual bool CriteriosOk() { return true; }
    // The page header's criteria lines (the date range by default).
    virtual void Cabecera(QStringList& aCab);
    // Computes the rows; false when there is nothing to print (cancelled, or told the user).
    // Temporary tables go on the section, which erases them.
    virtual bool Calcula(ZtPrnSection& seccion) = 0;
    // Prints the rows: layout, columns, rows, totals; CancelPrint with the report's message
    // when there is nothing. The job is open.
    virtual void Listado(ZtPrnEngine& prn) = 0;
    // Where the rows go: by default the report engine chosen by VELMORPRN; charts replace it.
    virtual void Emite(const QVariant& salida, ZtPrnSection& seccion);
    // Whether this run prints its pages in landscape (asked at each run, after Calcula, so it
    // may follow the criteria); the next run starts in portrait unless it says so again.
    virtual bool Apaisado() const { return false; }

    // The report's company line in the association modes without a flock typed.
    QString cZolta = QStringLiteral("Zolta");
    // The report lists the farm's own flock only (it has no flock band): in the association
    // modes that flock counts as typed, and its name heads the page.
    bool lSoloPropia = false;
    // The flock band stays in the insemination-centre editions, where the flock is typed and used
    // without a name beside it (the centres have no table of flocks).
    bool lBandaInseminador = false;
    // The company line by the association rule (empty: the farm's).
    virtual QString Empresa() const;
    // Date edits start on today unless the report says otherwise.
    bool lFechasHoy = true;
    // Charts take the 700 x 400 size instead of the report buttons.
    bool lGrafico = false;
    // Aceptar only previews: the dialog never gets the print and spreadsheet buttons.
    bool lSoloVista = false;
    // The dialog stays on screen while the report is built.
    bool lSinOcultar = false;

    QString cTitulo;
    QStringList aCab;

    // --- Computing
    // The range scan: soft seek of the lower key in the area's controlling order (an empty
    // key starts at the top of the order), then every record while bWhile holds, `accept`
    // called for those bFor keeps. The progress window (report title, "Obteniendo datos")
    // moves per record; false when it was cancelled.
    bool Recorre(xbase::WorkArea& area, const std::string& desde, const Seleccion& sel,
                 const std::function<void()>& accept);
    // The same on an order whose key is not text (a date or a number): a soft seek of `desde`
    // (an empty text: from the top).
    bool Recorre(xbase::WorkArea& area, const xbase::Value& desde, const Seleccion& sel,
                 const std::function<void()>& accept);
    // The same scan, to be run later by what prints the rows.
    Recorrido RecorridoDe(xbase::WorkArea& area, const std::string& desde, const Seleccion& sel);
    // The farm's own animals (RECORREPROPIAS on the farm's flock code) under the same progress
    // window, `accept` called on each record; false when it was cancelled.
    bool RecorrePropias(const TRegistrosPropios& registros, bool fundir,
                        const std::function<void(QChar fichero, TDbfLookup& registro)>& accept);
    // The usual selection of a date scan on FechaParto: up to the upper date, flock filter
    // on the mother.
    Seleccion SeleccionPartos(xbase::WorkArea& area) const;
    // The same on the provisional number, up to the upper number typed (open when empty).
    Seleccion SeleccionNumeros(xbase::WorkArea& area, const QString& hasta) const;
    // A provisional-number range's header line, and its scan on the "NumProv" order: the lower
    // key and the selection.
    static void CabeceraNumProv(QStringList& lines, const QLineEdit* desde, const QLineEdit* hasta);
    std::pair<std::string, Seleccion> PosicionaNumProv(xbase::WorkArea& area, const QLineEdit* desde,
                                                       const QLineEdit* hasta) const;
    // The flock filter of the association rule on the mother's code (none without a flock).
    std::function<bool()> FiltroGanaderia(xbase::WorkArea& area) const;

private:
    void layoutRow(QLabel* label, QWidget* field, int fieldWidth);
    void installChecks();
    // The date checks of every range again, for a run started without leaving the field
    // (Enter in a date field, or the lower date changed after the upper one was left).
    bool RangosOk();
    // Takes a hidden band's row out of the panel and the dialog.
    void quitaFila(int y);
    std::optional<QString> provinciaDe(const QString& flock);
    std::map<QString, std::optional<QString>> provincias_;
    int nextRow_ = 0;
    std::optional<QStringList> serverRegisters_;
    std::vector<std::pair<QLineEdit*, QLineEdit*>> ranges_;
    bool flockBand_ = false;
    // The flock whose name the band shows (its check last ran on it).
    QString ganaderiaNombrada_;
    bool focoOrdenado_ = false;
};

// A temporary table of the report's own fields with one index tag, in the temporary folder;
// the section erases both files. Appends fill it; walk it in key order (ties in the order
// the rows were added).
class TTmpTabla {
public:
    TTmpTabla(ZtPrnSection& seccion, const std::vector<xbase::FieldDef>& campos, const QString& prefijo = QStringLiteral("tmp"));
    ~TTmpTabla();
    xbase::WorkArea& area() { return *area_; }
    // Builds the index on the key and goes to its first row.
    void Indexa(const QString& clave);

private:
    std::unique_ptr<xbase::WorkArea> area_;
    QString index_;
};

// Sorts rows by a text key keeping equal keys in their order.
template <class Row, class Key>
void ASORTSTABLE(std::vector<Row>& rows, Key key)
{
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) { return key(a) < key(b); });
}

// The one output step of every list: the report engine VELMORPRN chooses for the output (false:
// preview; true: print at once; a file name: that spreadsheet file), the company line, the page
// orientation, then the list printed inside the section, which lands its CancelPrint.
void EMITELISTADO(QWidget* owner, const QVariant& salida, const QString& empresa, bool apaisado, ZtPrnSection& seccion,
                  const std::function<void(ZtPrnEngine&)>& listado);

// The bold column titles and a rule at the top of every page.
PrnBlock SubCabecera(const QStringList& titulos, const std::vector<int>& alineacion = {});

// The compact lists: codes (or ear tags) a fixed number to a line, six as a rule, in the
// columns the report set. A new line starts before the first item and before every
// `porLinea`-th; an item of several cells (a code and its date) fills as many columns.
class TCodigosPorLinea {
public:
    explicit TCodigosPorLinea(ZtPrnEngine& prn, int porLinea = 6) : prn_(prn), porLinea_(porLinea) {}
    void Imprime(const QStringList& celdas);
    void Imprime(const QString& codigo) { Imprime(QStringList{codigo}); }
    // Items printed so far.
    int Cuenta() const { return n_; }

private:
    ZtPrnEngine& prn_;
    int porLinea_;
    int n_ = 0;
};

// Whether the folder Formatos holds the template of that name (any case).
bool EXISTEPLANTILLA(const QString& nombre);

// The Excel output of a chart: with the template of that name in the folder Formatos (any
// case) `plantilla` fills its "Datos" sheet and chart; without it `plano` fills a new sheet.
// The workbook, named by `titulo` as the reports' workbooks are by their window's title, is
// shown; any failure is told to the user.
void EXCELPLANTILLA(const QString& titulo, const QString& nombre, const std::function<void(TZtExcel&)>& plantilla,
                    const std::function<void(TZtExcel&)>& plano);

// A report's launcher: brings the open dialog of the class to the front, else shows a new one
// over the parent (the main form when none is given). The modal variant shows a new dialog
// every time and returns when it is closed. `propias` are the catalog keys of the farm's own
// tables the report reads: a folder that never had them gets them empty, and the report opens
// on them instead of failing.
template <class Form>
void MUESTRAREPORT(const QString& className, QWidget* parent, bool modal = false,
                   const std::vector<std::string>& propias = {})
{
    if (!modal && MUESTRAFORM(className)) return;
    if (!shell::makeMissingTables(propias)) return;
    auto* form = new Form(parent ? parent : kit::mainForm());
    form->setAttribute(Qt::WA_DeleteOnClose);
    if (modal) kit::execModal(*form);
    else form->show();
}

// A report run at once with its defaults: the dialog is made, runs to the preview (or the
// output the back-end choice gives) and closes without ever being seen. When `mostrar` is
// given and holds (the server editions, the print and spreadsheet buttons asked for in the
// settings) the dialog is shown instead, as MUESTRAREPORT does.
template <class Form>
void EJECUTAREPORT(const QString& className, QWidget* parent, const std::function<bool()>& mostrar = {},
                   const std::vector<std::string>& propias = {})
{
    if (mostrar && mostrar()) {
        MUESTRAREPORT<Form>(className, parent, false, propias);
        return;
    }
    if (!shell::makeMissingTables(propias)) return;
    // A register missing or damaged is said in a box; a fault of the program goes on to the
    // error dialog.
    common::sayingTableErrors([&] {
        auto* form = new Form(parent ? parent : kit::mainForm());
        form->setAttribute(Qt::WA_DeleteOnClose);
        // Closed however the run ends.
        struct Cierra {
            Form* form;
            ~Cierra() { form->close(); }
        } cierra{form};
        form->initializeOnce();
        form->Imprimir(false);
    });
}

} // namespace reports
