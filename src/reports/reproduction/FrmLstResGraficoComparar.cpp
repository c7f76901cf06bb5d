/*
 * Builds a workbook that compares the lambings per day of two years. CriteriosOk checks both years
 * and stores them in nAno1 and nAno2. Calcula then runs the shared daily count once per year by
 * setting dIni and dFin to that year's 1 January and 31 December, and copies aDias out each time,
 * because the next run overwrites it. Emite writes one row per day of the first year, with the
 * second year's count on the same day-of-year index next to it.
 */
#include "reports/reproduction/FrmLstResGraficoComparar.h"

#include "common/MsgBox.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "printing/ZtExcel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

TFrmLstResServerGraficoComparar::TFrmLstResServerGraficoComparar(QWidget* parent) : TFrmLstResGraficoBase(parent)
{
    SetCaption(QStringLiteral("Gráfico de paridera anual comparativo"));
    // The form is built here rather than in a CreateForm override, so the caption and fields are
    // set once at construction.
    ReportDialog::CreateForm(true);
    CreateTables();
    AddFlockBand();
    oLabelGan->setText(QStringLiteral("De la ganadería:"));
    oGanaderia->setMaxLength(2);
    oAno1 = AddEdit(QStringLiteral("Compra paridera del año:"), 45, 4);
    oAno1->setObjectName(QStringLiteral("oAno1"));
    oAno2 = AddEdit(QStringLiteral("Con la paridera del año:"), 45, 4);
    oAno2->setObjectName(QStringLiteral("oAno2"));
    // The workbook is the only output.
    oAceptar->setText(QStringLiteral("&Excel"));
    EndLayout();
}

void TFrmLstResServerGraficoComparar::FormInitialize()
{
    TFrmLstResGraficoBase::FormInitialize();
    const int ano = kit::today().year();
    oAno1->setText(QString::number(ano - 1));
    oAno2->setText(QString::number(ano));
    // Remembers the value the program put in the second year, to tell it apart from a user's edit.
    ano2Puesto_ = oAno2->text();
    // Once a valid first year is entered, the second year follows it as first year + 1, but only
    // while it still holds the value the program last set.
    checks().check(oAno1, [this](QWidget*) {
        if (!AnoOk(oAno1)) return false;
        if (oAno2->text() == ano2Puesto_) {
            oAno2->setText(QString::number(oAno1->text().toInt() + 1));
            ano2Puesto_ = oAno2->text();
        }
        return true;
    });
    checks().check(oAno2, [this](QWidget*) { return AnoOk(oAno2); });
}

bool TFrmLstResServerGraficoComparar::AnoOk(QLineEdit* edit)
{
    bool ok = false;
    const int ano = edit->text().trimmed().toInt(&ok);
    // Text that is not a number, a year before 2000, and a year after the current one are all
    // refused.
    if (!ok || ano < 2000 || ano > kit::today().year()) {
        ERROR(QStringLiteral("El año indicado es incorrecto"));
        return false;
    }
    return true;
}

bool TFrmLstResServerGraficoComparar::CriteriosOk()
{
    if (!AnoOk(oAno1) || !AnoOk(oAno2)) return false;
    // Parsed only after both years passed AnoOk.
    nAno1 = oAno1->text().trimmed().toInt();
    nAno2 = oAno2->text().trimmed().toInt();
    return true;
}

bool TFrmLstResServerGraficoComparar::CuentaAno(int ano, std::vector<double>& dias, ZtPrnSection& seccion)
{
    // A whole year gives 365 or 366 daily counters.
    dIni = xbase::Date::fromYmd(ano, 1, 1);
    dFin = xbase::Date::fromYmd(ano, 12, 31);
    if (!TFrmLstResGraficoBase::Calcula(seccion)) return false;
    // Copied before the empty check, because the next year's count reuses aDias.
    dias = aDias;
    // A year with no lambings shows kSinDatos and is left empty. The result is still true, so the
    // other year is still counted.
    if (std::all_of(dias.begin(), dias.end(), [](double n) { return n == 0; })) {
        ERROR(reports::kSinDatos);
        dias.clear();
    }
    return true;
}

bool TFrmLstResServerGraficoComparar::Calcula(ZtPrnSection& seccion)
{
    aAno1.clear();
    aAno2.clear();
    // The second year is counted first, so dIni, dFin and aDias hold the first year's values when
    // this returns.
    if (!CuentaAno(nAno2, aAno2, seccion)) return false;
    if (!CuentaAno(nAno1, aAno1, seccion)) return false;
    // A first year without lambings writes nothing.
    return !aAno1.empty();
}

void TFrmLstResServerGraficoComparar::Emite(const QVariant&, ZtPrnSection&)
{
    const QString flock = cGanaderia();
    const xbase::Date ini = xbase::Date::fromYmd(nAno1, 1, 1);
    std::vector<PrnValues> filas;
    // Rows follow the first year's days. A 366-day first year against a 365-day second one gets 0
    // in the last row. A 365-day first year drops the second year's last day. An empty second year
    // gives a column of zeros.
    for (size_t i = 0; i < aAno1.size(); ++i)
        filas.push_back({ini.addDays(int(i)), aAno1[i], i < aAno2.size() ? aAno2[i] : 0.0});
    const QString ano1 = QString::number(nAno1), ano2 = QString::number(nAno2);
    reports::EXCELPLANTILLA(
        windowTitle(),
        QStringLiteral("Gráfico_Paridera_Comparativa.xls"),
        [&](TZtExcel& x) {
            x.Datos(QStringLiteral("A1"), PrnValues{flock.isEmpty() ? QStringLiteral("Asociación")
                                                                    : QStringLiteral("Ganadería ") + flock + QLatin1Char(' ')});
            // The titles of the year columns name the two series.
            x.Datos(QStringLiteral("A3"), PrnValues{QStringLiteral("Fecha"), QStringLiteral(" Año ") + ano1,
                                                     QStringLiteral(" Año ") + ano2});
            // Row 3 holds the titles, so the B3:C range read below takes the year names from it as
            // series names.
            x.Datos(QStringLiteral("A4"), filas);
            // For 365 rows the data ends at row 368.
            const QString last = QString::number(3 + int(filas.size()));
            x.SetChartCategories(QStringLiteral("A4:A") + last);
            x.SetChartSource(QStringLiteral("B3:C") + last);
            x.SetChartTitle(QStringLiteral("Gráfico comparativo de parideras") +
                            (flock.isEmpty() ? QString() : QStringLiteral(" de la ganadería ") + flock));
        },
        [&](TZtExcel& x) {
            // The second writer gets a plain table with headers in A1 and the same rows from A2.
            x.Datos(QStringLiteral("A1"), PrnValues{QStringLiteral("Fecha"), QStringLiteral("Año ") + ano1,
                                                     QStringLiteral("Año ") + ano2});
            x.Datos(QStringLiteral("A2"), filas);
        });
}

void MNULSTRESSERVERGRAFICOCOMPARAR(QWidget* parent)
{
    // With no parent given, the main form is used as the parent.
    reports::MUESTRAREPORT<TFrmLstResServerGraficoComparar>(QStringLiteral("TFrmLstResServerGraficoComparar"),
                                                           parent ? parent : kit::mainForm(), false, {"PARTOS"});
}
