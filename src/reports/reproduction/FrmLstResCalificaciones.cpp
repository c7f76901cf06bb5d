/*
 * Counts how many lamb records got each lambing score from 1 to 9 in the chosen lambing dates, and
 * shows the nine counts as a bar chart. Calcula fills aPuntos, and Emite draws it with
 * TituloPuntos as the title. The farm dialog only asks for dates. The server dialog also takes a
 * flock code and an Excel button; its Emite sends any QString output to a workbook template and
 * everything else to the shared chart. Each constructor must run CreateForm, then add its
 * controls, then call EndLayout.
 */
#include "reports/reproduction/FrmLstResCalificaciones.h"

#include "printing/ZtExcel.h"
#include "reports/base/FrmGraficoParidera.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void TFrmLstResCalificacionesBase::CreateForm(bool lFull)
{
    if (lFull) SetCaption(QStringLiteral("Gráfico de calificaciones"));
    ReportDialog::CreateForm(lFull);
    // Opens the lambing table from the lambing-chart base. The caller finishes the layout after
    // adding its own fields.
    CreateTables();
}

bool TFrmLstResCalificacionesBase::Calcula(ZtPrnSection&)
{
    xbase::WorkArea& area = oDbfPartos->workArea();
    // In "Madre" order a flock's records sit together, because their mother codes start with the
    // flock code. The scan starts at that code, and bWhile stops it once the prefix no longer
    // matches.
    area.setOrder("Madre");
    // Nine zeros on every run, one per score. Index 0 is score 1.
    aPuntos.assign(9, 0.0);
    const std::string flock = GETTEXTO(cGanaderia());
    const int fecha = area.fieldIndexOrThrow("FechaParto");
    const int madre = area.fieldIndexOrThrow("Madre");
    const int puntos = area.fieldIndexOrThrow("Puntos");
    reports::Seleccion sel;
    // With no flock there is no stop condition, so only the date filter limits the scan.
    if (!flock.empty()) sel.bWhile = [&] { return area.getString(madre).starts_with(flock); };
    sel.bFor = [&] { return EnFechas(area.getDate(fecha)); };
    // Every lamb record counts its score.
    return Recorre(area, flock, sel, [&] {
        const int p = int(area.getNumber(puntos));
        // A score of 3 adds to aPuntos[2]. Scores of 0 or outside 1..9 count nowhere.
        if (p >= 1 && p <= 9) aPuntos[size_t(p - 1)] += 1;
    });
}

QString TFrmLstResCalificacionesBase::TituloPuntos() const
{
    const QString base = QStringLiteral("Gráfico de puntuación");
    // The title uses the typed text of the date fields, so a range set at both ends reads "... de
    // <desde> a <hasta>". A missing end uses "desde" or "hasta" alone.
    const bool desde = !dDesde.empty(), hasta = !dHasta.empty();
    if (desde && hasta) return base + QStringLiteral(" de ") + oDesde->text() + QStringLiteral(" a ") + oHasta->text();
    if (desde) return base + QStringLiteral(" desde ") + oDesde->text();
    if (hasta) return base + QStringLiteral(" hasta ") + oHasta->text();
    return base;
}

void TFrmLstResCalificacionesBase::Emite(const QVariant&, ZtPrnSection&)
{
    QStringList rotulos;
    // Labels "1" to "9" line up with the nine counters.
    for (int p = 1; p <= 9; ++p) rotulos << QString::number(p);
    reports::GRAFICOBARRAS(this, TituloPuntos(), aPuntos, rotulos);
}

TFrmLstResCalificaciones::TFrmLstResCalificaciones(QWidget* parent) : TFrmLstResCalificacionesBase(parent)
{
    CreateForm(true);
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto"));
    EndLayout();
}

TFrmLstResServerCalificaciones::TFrmLstResServerCalificaciones(QWidget* parent) : TFrmLstResCalificacionesBase(parent)
{
    CreateForm(true);
    AddFlockBand();
    oLabelGan->setText(QStringLiteral("Sólo en ganadería:"));
    // Flock codes are at most two characters.
    oGanaderia->setMaxLength(2);
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto"));
    oExcel = AddExcelButton();
    // A QString output makes Emite write the workbook instead of the chart.
    connect(oExcel, &QPushButton::clicked, this, [this] { Imprimir(QStringLiteral("Excel")); });
    EndLayout();
}

void TFrmLstResServerCalificaciones::Emite(const QVariant& salida, ZtPrnSection& seccion)
{
    // Output that is not a string falls back to the shared bar chart.
    if (salida.typeId() != QMetaType::QString) {
        TFrmLstResCalificacionesBase::Emite(salida, seccion);
        return;
    }
    const QString flock = cGanaderia();
    reports::EXCELPLANTILLA(
        windowTitle(),
        QStringLiteral("Gráfico_Calificaciones.xls"),
        [&](TZtExcel& x) {
            // A1 names the whole association when no flock is given, and the flock otherwise.
            x.Datos(QStringLiteral("A1"), PrnValues{flock.isEmpty() ? QStringLiteral("Asociación")
                                                                    : QStringLiteral("Ganadería ") + flock + QLatin1Char(' ')});
            std::vector<PrnValues> filas;
            // Nine rows starting at A4 fill rows 4 to 12. This matches the fixed A4:A12 and B4:B12
            // ranges the chart reads below.
            for (size_t i = 0; i < aPuntos.size(); ++i) filas.push_back({QString::number(i + 1), aPuntos[i]});
            x.Datos(QStringLiteral("A4"), filas);
            x.SetChartCategories(QStringLiteral("A4:A12"));
            x.SetChartSource(QStringLiteral("B4:B12"));
            x.SetChartTitle(TituloPuntos() + (flock.isEmpty() ? QString() : QStringLiteral(" ganadería ") + flock));
        },
        [&](TZtExcel& x) {
            std::vector<PrnValues> filas;
            // The second writer gets a plain table: headers in A1, then score numbers as numbers
            // and their counts from A2.
            for (size_t i = 0; i < aPuntos.size(); ++i) filas.push_back({double(i + 1), aPuntos[i]});
            x.Datos(QStringLiteral("A1"), PrnValues{QStringLiteral("Puntos"), QStringLiteral("Animales")});
            x.Datos(QStringLiteral("A2"), filas);
        });
}

void MNULSTRESCALIFICACIONES(QWidget* parent)
{
    // Menu entries for the farm and server versions, both opened with "PARTOS".
    reports::MUESTRAREPORT<TFrmLstResCalificaciones>(QStringLiteral("TFrmLstResCalificaciones"), parent, false, {"PARTOS"});
}

void MNULSTRESSERVERCALIFICACIONES(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstResServerCalificaciones>(QStringLiteral("TFrmLstResServerCalificaciones"), parent, false,
                                                          {"PARTOS"});
}
