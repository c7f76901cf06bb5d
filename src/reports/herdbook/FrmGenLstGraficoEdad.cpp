/*
 * Counts animals by age class and shows the counts as a bar chart or a workbook. Calcula fills
 * serie_ either for one flock or, when no flock is set, for every flock in the flock table that
 * matches the production type. GetDatos walks the genealogy and auxiliary registers over a flock's
 * code prefix, and GetIntervalo turns each birth date into one of twelve classes. Emite charts
 * serie_ or, for the workbook, also gathers the association's counts and passes both to
 * GraficoToExcel as percentages. lHay records whether any record was read, so a run with no
 * records ends in an error.
 */
#include "reports/herdbook/FrmGenLstGraficoEdad.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtExcel.h"
#include "reports/base/FrmGraficoParidera.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QPushButton>

#include <cmath>
#include <numeric>

// There are twelve labels; the label for class c is aEdad[c - 1].
const QStringList TFrmGenLstGraficoEdad::aEdad = {
    QStringLiteral("<1"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),  QStringLiteral("5"),
    QStringLiteral("6"),  QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral(">10")};

namespace {

const QString kTitulo = QStringLiteral("Gráfico de edades de la ganadería");

// The company name the chart shows, put back however the chart ends.
class EmpresaDelGrafico {
public:
    // Both old values are saved before the new name is set, and copying is disabled so they are
    // put back exactly once.
    explicit EmpresaDelGrafico(const QString& nombre)
        : slot_(kit::AppData().get(QStringLiteral("cEmpresa"))), entorno_(prnEntorno().cEmpresa)
    {
        kit::AppData().set(QStringLiteral("cEmpresa"), nombre);
        prnEntorno().cEmpresa = nombre;
    }
    ~EmpresaDelGrafico()
    {
        kit::AppData().set(QStringLiteral("cEmpresa"), slot_);
        prnEntorno().cEmpresa = entorno_;
    }
    EmpresaDelGrafico(const EmpresaDelGrafico&) = delete;
    EmpresaDelGrafico& operator=(const EmpresaDelGrafico&) = delete;

private:
    QVariant slot_;
    QString entorno_;
};

// Each value as a percentage of the series' total (0 when the total is 0).
TFrmGenLstGraficoEdad::Serie porcentajes(const TFrmGenLstGraficoEdad::Serie& s)
{
    // Example: counts {1, 3, 0, …} have a total of 4 and give {25, 75, 0, …}.
    const double total = std::accumulate(s.begin(), s.end(), 0.0);
    TFrmGenLstGraficoEdad::Serie out{};
    if (total > 0)
        for (size_t i = 0; i < s.size(); ++i) out[i] = s[i] * 100.0 / total;
    return out;
}

} // namespace

TFrmGenLstGraficoEdad::TFrmGenLstGraficoEdad(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Gráfico de edades"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    RegistrosServidor({QStringLiteral("oDbfGenealo"), QStringLiteral("oDbfAuxiliar")});
    AddFlockBand();
    oLabelGan->setText(QStringLiteral("Sólo en ganadería:"));
    oGanaderia->setMaxLength(2);
    // The first letter of the chosen text is the production filter: empty means any production,
    // "Leche" gives "L" and "Carne" gives "C".
    oProduccion = AddCombo(QStringLiteral("Sólo con producción:"),
                           {QString(), QStringLiteral("Leche"), QStringLiteral("Carne")}, QStringLiteral(" LC"));
    oProduccion->setObjectName(QStringLiteral("oProduccion"));
    oExcel = AddExcelButton();
    // Any text asks for the workbook instead of the chart.
    connect(oExcel, &QPushButton::clicked, this, [this] { Imprimir(QStringLiteral("Excel")); });
    EndLayout();
}

// Example: 400 days old gives trunc(1.09) + 1 = 2, the "1" label; 5000 days gives 14, which is
// capped at 12, ">10". An empty date, or one more than a year ahead, returns 0 and is not counted.
int TFrmGenLstGraficoEdad::GetIntervalo(xbase::Date nacimiento)
{
    if (nacimiento.empty()) return 0;
    // INT truncates toward zero: a date less than a year ahead still falls in "<1".
    const int clase = int(std::trunc(double(kit::today() - nacimiento) / 365.0)) + 1;
    if (clase < 1) return 0;
    return std::min(clase, 12);
}

QString TFrmGenLstGraficoEdad::Flock() const
{
    // On a server this is the typed flock, and it may be empty, meaning every flock; elsewhere it
    // is always the farm's own prefix.
    return shell::ESSERVER() ? cGanaderia() : kit::AppData().cSigla();
}

bool TFrmGenLstGraficoEdad::GetDatos(const QString& flock, Serie& serie)
{
    const std::string prefijo = GETTEXTO(flock);
    struct Registro {
        kit::TDbfDataSet* dataSet;
        const char* tag;
        const char* codigo;
        const char* fecha;
        bool estimada;   // the auxiliary register dates its animals by the code's year digit
    };
    for (const Registro& r : {Registro{oDbfGenealo, "Identific", "Identific", "Nacimiento", false},
                              Registro{oDbfAuxiliar, "Codigo", "Codigo", "FechaI", true}}) {
        xbase::WorkArea* area = openArea(r.dataSet);
        if (!area) continue;
        area->setOrder(r.tag);
        const int codigo = area->fieldIndexOrThrow(r.codigo);
        const int fecha = area->fieldIndexOrThrow(r.fecha);
        reports::Seleccion sel;
        // The walk ends at the first code that no longer starts with the flock's prefix.
        sel.bWhile = [&] { return area->getString(codigo).starts_with(prefijo); };
        area->seek(prefijo, true);
        // CAMINA's result is passed up, so an unfinished walk makes the whole count fail.
        const bool completo = reports::CAMINA(*area, sel, progreso_.get(), [&] {
            lHay = true;
            xbase::Date nacimiento = area->getDate(fecha);
            if (r.estimada) nacimiento = FECHAESTNAC(SETTEXTO(area->getString(codigo)).trimmed(), nacimiento);
            // Classes 1 to 12 add to positions 0 to 11. The series is only ever added to, so
            // GetDatosTotal's repeated calls sum the flocks.
            if (const int clase = GetIntervalo(nacimiento)) serie[size_t(clase - 1)] += 1;
        });
        if (!completo) return false;
    }
    return true;
}

bool TFrmGenLstGraficoEdad::GetDatosTotal(Serie& serie)
{
    // The flocks first: counting a flock moves nothing in the flock table.
    const QString tipo = oProduccion->currentText().left(1);
    QStringList flocks;
    if (auto* ganaderias = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanaderia"))) {
        if (xbase::WorkArea* area = openArea(ganaderias)) {
            area->setOrder("Sigla");
            const int sigla = area->fieldIndexOrThrow("SIGLA");
            const int prolific = area->fieldIndexOrThrow("PROLIFIC");
            for (area->seek("!", true); !area->eof(); area->skip()) {
                const QString flock = SETTEXTO(area->getString(sigla)).trimmed();
                // A PROLIFIC value starting with 'S' counts the flock as meat ("C"); any other
                // value counts it as milk ("L").
                const QString suTipo = area->getString(prolific).starts_with('S') ? QStringLiteral("C") : QStringLiteral("L");
                // Flocks with an empty code are left out.
                if (!flock.isEmpty() && (tipo.isEmpty() || tipo == suTipo)) flocks << flock;
            }
        }
    }
    bool hay = false;
    for (const QString& flock : flocks) {
        // GetDatos only ever sets lHay to true, so it is cleared before each flock, while hay
        // keeps whether any flock had records.
        lHay = false;
        if (!GetDatos(flock, serie)) return false;
        hay = hay || lHay;
    }
    lHay = hay;
    return true;
}

bool TFrmGenLstGraficoEdad::Calcula(ZtPrnSection&)
{
    progreso_ = PROCESANDO(this, QStringLiteral("Gráfico de edades de los animales"), QStringLiteral("Obteniendo datos"));
    // The progress window made just above is closed whenever Calcula returns.
    const CierraProceso cierra(progreso_);
    const QString flock = Flock();
    // Both series are cleared so a second run does not add to the counts of the first.
    serie_ = {};
    asociacion_ = {};
    lHay = false;
    if (!(flock.isEmpty() ? GetDatosTotal(serie_) : GetDatos(flock, serie_))) return false;
    if (!lHay) {
        ERROR(reports::kSinDatos);
        return false;
    }
    return true;
}

void TFrmGenLstGraficoEdad::Emite(const QVariant& salida, ZtPrnSection&)
{
    const QString flock = Flock();
    // A text output, such as the one the workbook button sends, asks for the workbook instead of
    // the chart.
    if (salida.typeId() == QMetaType::QString) {
        // The workbook puts the flock beside the whole association.
        progreso_ = PROCESANDO(this, QStringLiteral("Gráfico de edades de los animales"), QStringLiteral("Obteniendo datos"));
        // With no flock, serie_ already holds every flock, so it is copied rather than counted
        // again.
        const bool completo = flock.isEmpty() ? (asociacion_ = serie_, true) : GetDatosTotal(asociacion_);
        progreso_->Close();
        progreso_.reset();
        if (!completo) return;
        // With no flock, an empty series is passed as the flock's counts.
        GraficoToExcel(flock.isEmpty() ? Serie{} : serie_, asociacion_);
        return;
    }
    std::vector<double> valores(serie_.begin(), serie_.end());
    if (!shell::ESSERVER()) {
        reports::GRAFICOBARRAS(this, kTitulo, valores, aEdad);
        return;
    }
    // This name is used when no flock is set.
    QString nombre = QStringLiteral("Ganaderías de Zolta");
    if (!flock.isEmpty()) {
        auto* ganaderias = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanaderia"));
        auto* bajas = findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanBaja"));
        nombre = shell::GANSERVER(ganaderias ? openArea(ganaderias) : nullptr, bajas ? openArea(bajas) : nullptr, flock);
    }
    // The name stays in place until this function ends, so the chart drawn next shows it.
    EmpresaDelGrafico empresa(nombre);
    reports::GRAFICOBARRAS(this, kTitulo, valores, aEdad);
}

void TFrmGenLstGraficoEdad::GraficoToExcel(const Serie& flock, const Serie& asociacion)
{
    const QString codigo = Flock();
    reports::EXCELPLANTILLA(
        windowTitle(),
        QStringLiteral("Gráfico_Edades.xls"),
        [&](TZtExcel& x) {
            // With no flock, both columns come from the association's counts.
            const Serie pf = porcentajes(codigo.isEmpty() ? asociacion : flock);
            const Serie pa = porcentajes(asociacion);
            std::vector<PrnValues> filas;
            for (size_t i = 0; i < pf.size(); ++i) filas.push_back({pf[i], pa[i]});
            x.Datos(QStringLiteral("B2"), PrnValues{codigo.isEmpty() ? QStringLiteral("Asociación")
                                                                     : QStringLiteral("Ganadería ") + codigo + QLatin1Char(' ')});
            x.Datos(QStringLiteral("B3"), filas);
            // The classes beside the rows, as the chart's categories.
            std::vector<PrnValues> clases;
            for (const QString& e : aEdad) clases.push_back({e});
            x.Datos(QStringLiteral("A3"), clases);
            // Rows 3 to 14 hold the twelve classes, one per row.
            x.SetChartCategories(QStringLiteral("A3:A14"));
            x.SetChartSource(QStringLiteral("B3:C14"));
            x.SetChartTitle(kTitulo);
            // With no flock, the two series are the same, so the second one is removed from the
            // chart.
            if (codigo.isEmpty()) x.DeleteChartSeries(2);
        },
        [&](TZtExcel& x) {
            // This sheet gets the raw counts under a header row, with one count column for the
            // association and a flock column before it when a flock is set.
            std::vector<PrnValues> filas;
            if (codigo.isEmpty()) {
                x.Datos(QStringLiteral("A1"), PrnValues{QStringLiteral("Edad"), QStringLiteral("Asociación")});
                for (size_t i = 0; i < asociacion.size(); ++i) filas.push_back({aEdad[int(i)], asociacion[i]});
            } else {
                x.Datos(QStringLiteral("A1"), PrnValues{QStringLiteral("Edad"), codigo, QStringLiteral("Asociación")});
                for (size_t i = 0; i < asociacion.size(); ++i) filas.push_back({aEdad[int(i)], flock[i], asociacion[i]});
            }
            x.Datos(QStringLiteral("A2"), filas);
        });
}

void MNUGENLSTGRAFICOEDAD(QWidget* parent)
{
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat")})) return;
    reports::EJECUTAREPORT<TFrmGenLstGraficoEdad>(QStringLiteral("TFrmGenLstGraficoEdad"), parent, [] { return shell::ESSERVER(); });
}
