#pragma once
// The consistency tests: small read-only dialogs that scan the lambing, covering or treatment
// table, print the records that contradict each other or the animal registers, and show
// themselves again. This base gives the family form (explanatory text over one or two fields),
// the family's tables, the register lookups, the temporary tags made once per open form, the
// progress window, the printed layouts the tests share and the way a test ends: rows printed,
// or its nothing-found text (through the report engine, or with ERROR for the tests that
// collect their rows before opening the report).

#include "common/TablaLeida.h"
#include "common/Registros.h"
#include "dialogs/ReportDialog.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace checks {

// One printed line: cells from column nCol on, then optionally a text running to the line's end.
struct TLinea {
    int nCol = 1;
    PrnValues aCeldas;
    QString cResto;
};

inline const QString kSinErrores = QStringLiteral("No se han encontrado errores en el test");

class TFrmTest : public reports::ReportDialog {
    Q_OBJECT
public:
    QLabel* oTexto = nullptr;
    kit::TDbfDataSet* oDbfPartos = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    kit::TDbfDataSet* oDbfOtrasReg = nullptr; // otras.dat as a register (crossbreeding on)
    kit::TDbfDataSet* oDbfTrat = nullptr;
    kit::TDbfDataSet* oDbfCub = nullptr;

    // The temporary tags of this form are built (they are kept until it closes).
    bool lIndTmp = false;
    // The date of the tests that check up to one date (required).
    QLineEdit* oFecha = nullptr;
    xbase::Date dFecha;
    // The rows collected by the last run of a test that collects before printing.
    std::vector<TLinea> aLineas;
    // The lines the last run found.
    int nLineas = 0;

    // The catalog keys of the farm's own tables the tests read: a new folder gets them empty.
    static const std::vector<std::string>& propias();

protected:
    explicit TFrmTest(QWidget* parent);

    // The family form: caption, explanatory text; the test then adds its fields and tables and
    // calls FinForm.
    void CreaTest(const QString& caption, const QString& texto);
    // The tables by their usual member names; the registers read-only, and with crossbreeding
    // the non-registered ewes as a register too.
    kit::TDbfDataSet* AbrePartos();
    void AbreRegistros(bool genealo, bool auxiliar, bool bajas, bool otras);
    kit::TDbfDataSet* AbreTrat();
    kit::TDbfDataSet* AbreCub();
    // A required date field: refused empty or wrong, the focus staying in it.
    QLineEdit* AddFechaObligatoria(const QString& label);
    void FinForm();
    void FormInitialize() override;

    // --- What each test says
    // The scan: fills aLineas (or the rows it sorts first); false when cancelled or when it
    // has already told the user.
    virtual bool Test() = 0;
    // Columns in millimetres, bold heads (none for the code lists) and their alignment.
    std::vector<double> aAnchos;
    QStringList aTitulos;
    std::vector<int> aAlinea;
    // A rule line closes the list; lines printed after it.
    bool lRayaFinal = false;
    QStringList aPie;
    QString cSinDatos = kSinErrores;
    // Rows collected first: nothing found is told with ERROR and no report is opened. The
    // other tests print while they scan, and cancel the report with their text when nothing
    // was printed.
    bool lErrorSinDatos = false;
    // The form closes once a run has ended, printed or not.
    bool lCierra = false;

    bool CriteriosOk() override;
    bool Calcula(ZtPrnSection& seccion) final;
    void Listado(ZtPrnEngine& prn) override;

    // --- Helpers of the tests
    // A line found: printed at once while the report is open, else kept for printing.
    void Linea(TLinea linea);
    std::unique_ptr<TBuscaRegistro> oRegistros;
    // Builds the form's temporary tags once, with a notice while it works.
    void TagsTemporales(const QString& aviso, const std::function<void()>& build);
    // Tag Madre_Parto on the lambing table: a mother's lambings, each litter's smallest
    // NCrias first and its numbers in order.
    void TagMadreParto();
    // Progress window of a scan; Sigue moves it and is false (window closed) once cancelled.
    void Progreso(const QString& titulo, const QString& texto = QString());
    bool Sigue();
    void FinProgreso();
    // The scans, from the first record whose key is not blank ("!" sought softly in the area's
    // order), moving the progress window per record or group; false once cancelled.
    bool RecorreTodo(xbase::WorkArea& a, const std::function<void()>& registro);
    // By groups of records with the same field: `grupo` gets the key with the area on the
    // group's first record and reads what it needs; the records it leaves are passed over.
    bool RecorreGrupos(xbase::WorkArea& a, int campo, const std::function<void(const std::string& clave)>& grupo);
    // The same scans over a table read once (TablaLeida): each record of `orden`, or each run of
    // records of `orden` with the same field `campo` (of those read), moving the progress window
    // per record or group; false once cancelled.
    bool RecorreLeidos(const std::vector<uint32_t>& orden, const std::function<void(uint32_t recno)>& registro);
    bool RecorreGruposLeidos(const TablaLeida& t, const std::vector<uint32_t>& orden, int campo,
                             const std::function<void(std::span<const uint32_t> grupo)>& grupo);
    // The distinct codes of the data set's fields, each in its tag's order, in the order found.
    bool CodigosDistintos(kit::TDbfDataSet& ds, const std::vector<std::pair<QString, QString>>& tagCampo,
                          QStringList& codigos);
    // Rows collected with their sort key, added in that order (equal keys as collected).
    void AddOrdenadas(std::vector<std::pair<QString, TLinea>>& filas);
    // The mother column: her code, or her health ear tag when the farm shows ear tags.
    QString ColMadre(const QString& madre);

    // Layouts shared by several tests.
    // A lambing line of the lamb list: the fixed cells, then the numbers five to a line, the
    // continuation lines starting in the column after the fixed ones.
    void AddCorderos(int nCol, const PrnValues& fijos, const QStringList& numeros);
    // The codes sorted, five to a line in five columns of 26, no heads.
    void ListaCodigos(QStringList codigos);
    // {code, date or text} pairs sorted by code then date (text values, such as a date with its
    // mark, keep the order given), three to a line under the pair of heads repeated.
    void ListaPares(std::vector<std::pair<QString, PrnValue>> pares, const QString& cab1, const QString& cab2);
    // "Mismo animal a y b" for each two neighbours, in the order of the code's number, that are
    // the same animal; `etiqueta` writes a code with its register. One column of 120.
    void MismoAnimal(QStringList codigos, const std::function<QString(const QString&)>& etiqueta);
    // The register that names a code in those lists: genealogies, leavings, auxiliary, others.
    Registro RegistroVendido(const QString& codigo);

private:
    bool FechaOk();
    void ImprimeLinea(ZtPrnEngine& prn, const TLinea& linea);
    ZtPrnEngine* oPrn = nullptr; // the report open during a scan
    ProgressRef oProgreso;
};

// A test's launcher: the open test of the class to the front, else a new one.
template <class Form>
void MUESTRATEST(const char* className, QWidget* parent)
{
    reports::MUESTRAREPORT<Form>(QString::fromLatin1(className), parent, false, TFrmTest::propias());
}

// A text field of the work area's record as screen text, trailing blanks removed.
QString texto(xbase::WorkArea& area, int field);
// The same of a field read by a TablaLeida.
QString texto(const TablaLeida& t, uint32_t recno, int campo);

} // namespace checks
