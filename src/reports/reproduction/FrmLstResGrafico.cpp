/*
 * Counts lambings per day over a window of dates and draws them as bars with one date label per
 * day. CriteriosOk or TestFechas must set dIni and dFin first. Calcula then sizes aDias to the
 * window and copies the window into dDesde and dHasta, so that the shared selection and start key
 * use it. Each lambing adds one to the counter at its offset from dIni. The farm dialog takes
 * lambing dates. The server dialog can take covering dates instead, refuses an empty result, and
 * can write a workbook.
 */
#include "reports/reproduction/FrmLstResGrafico.h"

#include "common/Gestacion.h"

#include "common/MsgBox.h"
#include "printing/ZtExcel.h"
#include "reports/base/FrmGraficoParidera.h"
#include "reports/reproduction/OrdenPartos.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Every date of a window, both ends included, as the chart's x labels.
QStringList fechas(xbase::Date ini, xbase::Date fin)
{
    QStringList out;
    // Both ends are included, so the label count is dFin - dIni + 1, the same as the size of
    // aDias. A start after the end gives no labels.
    for (xbase::Date d = ini; d <= fin; d = d.addDays(1)) out << DTOC2(d);
    return out;
}

} // namespace

TFrmLstResGraficoBase::TFrmLstResGraficoBase(QWidget* parent) : ReportDialog(parent)
{
    lGrafico = true;
    lFechasHoy = false;
}

void TFrmLstResGraficoBase::CreateTables()
{
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
}

bool TFrmLstResGraficoBase::VentanaOk()
{
    // A difference of 366 days passes, giving 367 daily counters. A difference of 367 is refused.
    if (dFin - dIni > 366) {
        ERROR(QStringLiteral("El máximo periodo permitido es un año"));
        return false;
    }
    return true;
}

QString TFrmLstResGraficoBase::TituloGrafico() const
{
    return QStringLiteral("Gráfico de paridera de ") + oDesde->text() + QStringLiteral(" a ") + oHasta->text();
}

QStringList TFrmLstResGraficoBase::Rotulos() const { return fechas(dIni, dFin); }

bool TFrmLstResGraficoBase::Calcula(ZtPrnSection&)
{
    // Sets the scan order that keeps one lambing's lambs next to each other, which the repeat
    // check below relies on.
    reports::ORDENPARTOS(*oDbfPartos);
    xbase::WorkArea& area = oDbfPartos->workArea();
    // A window whose ends are 10 days apart gets 11 counters, all reset to zero.
    aDias.assign(size_t(dFin - dIni + 1), 0.0);
    // SeleccionPartos and ClaveDesde read dDesde and dHasta, so the window is copied into them
    // before they are used.
    dDesde = dIni;
    dHasta = dFin;
    const reports::Seleccion sel = SeleccionPartos(area);
    const int fecha = area.fieldIndexOrThrow("FechaParto");
    const int madre = area.fieldIndexOrThrow("Madre");
    // The lambs of one lambing share date and mother and come together in this order: the
    // first of them counts the lambing.
    xbase::Date lastDate;
    std::string lastMother;
    return Recorre(area, ClaveDesde(dIni), sel, [&] {
        const xbase::Date d = area.getDate(fecha);
        // A date the key holds but the field does not (a date another program wrote wrong)
        // falls on no day of the window.
        if (d.empty() || d < dIni || dFin < d) return;
        std::string m = area.getString(madre);
        // Only the previous record is compared. A lamb with the same date and mother as the one
        // before is not counted again.
        if (d == lastDate && m == lastMother) return;
        lastDate = d;
        lastMother = std::move(m);
        // A lambing 3 days after dIni adds one to aDias[3].
        aDias[size_t(d - dIni)] += 1;
    });
}

void TFrmLstResGraficoBase::Emite(const QVariant&, ZtPrnSection&)
{
    reports::GRAFICOBARRAS(this, TituloGrafico(), aDias, Rotulos());
}

// --- the farm's chart

TFrmLstResGrafico::TFrmLstResGrafico(QWidget* parent) : TFrmLstResGraficoBase(parent) { CreateForm(true); }

void TFrmLstResGrafico::CreateForm(bool lFull)
{
    if (lFull) SetCaption(QStringLiteral("Gráfico de paridera"));
    ReportDialog::CreateForm(lFull);
    CreateTables();
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    EndLayout();
}

void TFrmLstResGrafico::FormInitialize()
{
    TFrmLstResGraficoBase::FormInitialize();
    // The default window is 366 days back to today, which is exactly the largest difference
    // VentanaOk accepts.
    oDesde->setText(kit::dateToText(kit::today().addDays(-366)));
    oHasta->setText(kit::dateToText(kit::today()));
}

bool TFrmLstResGrafico::CriteriosOk()
{
    dIni = kit::textToDate(oDesde->text());
    dFin = kit::textToDate(oHasta->text());
    // The final date is checked before the start date.
    if (dFin.empty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha final de la paridera"));
        return false;
    }
    if (dIni.empty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha solicitada"));
        return false;
    }
    return VentanaOk();
}

// --- the association's chart

TFrmLstResServerGrafico::TFrmLstResServerGrafico(QWidget* parent) : TFrmLstResGraficoBase(parent) { CreateForm(true); }

void TFrmLstResServerGrafico::CreateForm(bool lFull)
{
    if (lFull) SetCaption(QStringLiteral("Gráfico de paridera"));
    ReportDialog::CreateForm(lFull);
    CreateTables();
    AddFlockBand();
    oLabelGan->setText(QStringLiteral("Sólo en ganadería:"));
    oGanaderia->setMaxLength(2);
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    // A second pair of date fields for covering dates. Both are named so their values can be found
    // by name.
    std::tie(oCubDesde, oCubHasta) =
        AddDateRange(QStringLiteral("Desde la fecha cubrición:"), QStringLiteral("Hasta la fecha cubrición:"));
    oCubDesde->setObjectName(QStringLiteral("oCubDesde"));
    oCubHasta->setObjectName(QStringLiteral("oCubHasta"));
    oExcel = AddExcelButton();
    // Any text asks for the workbook instead of the chart.
    connect(oExcel, &QPushButton::clicked, this, [this] { Imprimir(QStringLiteral("Excel")); });
    EndLayout();
}

bool TFrmLstResServerGrafico::TestFechas()
{
    const xbase::Date cub1 = kit::textToDate(oCubDesde->text());
    const xbase::Date cub2 = kit::textToDate(oCubHasta->text());
    if (!cub1.empty() && !cub2.empty()) {
        // Only when both covering dates are given does the window become the lambings those
        // coverings can produce: the first plus the shortest gestation to the last plus the
        // longest. With one or neither, the lambing dates are used.
        dIni = cub1.addDays(kGestacionMin);
        dFin = cub2.addDays(kGestacionMax);
    } else {
        dIni = kit::textToDate(oDesde->text());
        dFin = kit::textToDate(oHasta->text());
        if (dIni.empty() || dFin.empty()) {
            ERROR(QStringLiteral("No se han indicado fechas de filtro correctas"));
            return false;
        }
    }
    // Checked for both sources, so that the counter count in Calcula is never below one.
    if (dFin < dIni) {
        ERROR(QStringLiteral("La fecha final no puede ser anterior a la inicial"));
        return false;
    }
    return VentanaOk();
}

bool TFrmLstResServerGrafico::Calcula(ZtPrnSection& seccion)
{
    if (!TFrmLstResGraficoBase::Calcula(seccion)) return false;
    // A window with no lambing at all shows kSinDatos and produces neither a chart nor a workbook.
    if (std::all_of(aDias.begin(), aDias.end(), [](double n) { return n == 0; })) {
        ERROR(reports::kSinDatos);
        return false;
    }
    return true;
}

void TFrmLstResServerGrafico::Emite(const QVariant& salida, ZtPrnSection& seccion)
{
    // Output that is not a string falls back to the shared bar chart.
    if (salida.typeId() != QMetaType::QString) {
        TFrmLstResGraficoBase::Emite(salida, seccion);
        return;
    }
    const QString flock = cGanaderia();
    const QStringList dias = Rotulos();
    std::vector<PrnValues> filas;
    // One row per day: the date from dIni on, then that day's count.
    for (size_t i = 0; i < aDias.size(); ++i) filas.push_back({dIni.addDays(int(i)), aDias[i]});
    reports::EXCELPLANTILLA(
        windowTitle(),
        QStringLiteral("Gráfico_Paridera.xls"),
        [&](TZtExcel& x) {
            x.Datos(QStringLiteral("A1"), PrnValues{flock.isEmpty() ? QStringLiteral("Asociación")
                                                                    : QStringLiteral("Ganadería ") + flock + QLatin1Char(' ')});
            x.Datos(QStringLiteral("A4"), filas);
            // Rows start at 4, so 31 days end at row 34 and the chart reads A4:A34 and B4:B34.
            const QString last = QString::number(3 + int(filas.size()));
            x.SetChartCategories(QStringLiteral("A4:A") + last);
            x.SetChartSource(QStringLiteral("B4:B") + last);
            x.SetChartTitle(TituloGrafico() + (flock.isEmpty() ? QString() : QStringLiteral(" ganadería ") + flock));
        },
        [&](TZtExcel& x) {
            // The second writer gets a plain table with headers in A1 and the same rows from A2.
            x.Datos(QStringLiteral("A1"), PrnValues{QStringLiteral("Fecha"), QStringLiteral("Partos")});
            x.Datos(QStringLiteral("A2"), filas);
        });
}

// Menu entries for the farm and server charts, both opened with "PARTOS" and "CUB".
void MNULSTRESGRAFICO(QWidget* parent) { reports::MUESTRAREPORT<TFrmLstResGrafico>(QStringLiteral("TFrmLstResGrafico"), parent, false, {"PARTOS", "CUB"}); }

void MNULSTRESSERVERGRAFICO(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstResServerGrafico>(QStringLiteral("TFrmLstResServerGrafico"), parent, false, {"PARTOS", "CUB"});
}
