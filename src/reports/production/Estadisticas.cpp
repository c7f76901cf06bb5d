/*
 * Draws the year-by-year charts that compare a flock with the association. ESTADISTICAS takes the
 * mode's title and template from MODOESTADISTICA. Outside server mode it reads the local
 * ResEstad.dat as an ini file's Datos section and shows the chart with PS_SHOWGRAFICO. In server
 * mode it opens TFrmServerEstadistica through SERVERESTADISTICA. That dialog reads RESESTAD.DAT as
 * a table in Calcula through GetDatos and keeps the points in oDatos. Emite then either shows the
 * chart or fills the mode's workbook template.
 */
#include "reports/production/Estadisticas.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/ShownPath.h"
#include "printing/FrmGrafico.h"
#include "printing/ZtExcel.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <map>

namespace {

const QString kSinFichero = QStringLiteral("No se dispone del fichero con los datos estadísticos");
// Indexed by nModo - 1: mode 1 reads LECHE, 2 PROLLECHE, 3 PROLCARNE; the clamp in Inicializa
// keeps the index in range.
const char* const kCampos[] = {"LECHE", "PROLLECHE", "PROLCARNE"};

// The file is delivered by the association: the user is told its name and where it is looked for.
void sinFichero(const QString& fichero)
{
    const QFileInfo f(fichero);
    // An empty or "." folder is shown to the user as the working folder rather than as a path.
    const QString carpeta = kit::shownPath(f.absolutePath());
    ERROR(QStringList{kSinFichero, QStringLiteral("Falta el fichero ") + f.fileName() + QStringLiteral(" en la carpeta ") +
                                       (carpeta.isEmpty() || carpeta == u"." ? QStringLiteral("de trabajo")
                                                                             : QDir::toNativeSeparators(carpeta))});
}

// A figure of the farm file: a decimal point; empty or not a number reads 0.
double cifra(const QString& texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? v : 0;
}

// The template's file name within Formatos.
QString nombrePlantilla(const QString& plantilla) { return plantilla.section(QLatin1Char('\\'), -1); }

} // namespace

// Any mode other than 2 or 3, such as 0 or 4, gets the milk production chart.
TModoEstadistica MODOESTADISTICA(int modo)
{
    switch (modo) {
    case 2:
        return {QStringLiteral("Gráfico comparativo de prolificidad producción lechera"),
                QStringLiteral("Formatos\\Gráfico_Estad_Prolif_Leche.xls")};
    case 3:
        return {QStringLiteral("Gráfico comparativo de prolificidad producción carne"),
                QStringLiteral("Formatos\\Gráfico_Estad_Prolif_Carne.xls")};
    default:
        return {QStringLiteral("Gráfico comparativo de producción lechera"),
                QStringLiteral("Formatos\\Gráfico_Estad_Prod_Lechera.xls")};
    }
}

void PS_SHOWGRAFICO(const QString& titulo, const QStringList& rotulos, const std::vector<std::vector<double>>& series,
                    const QString& fecha)
{
    TFrmGrafico f;
    f.resize(850, 600);
    f.nMaxAnchoGraf = 580;
    f.nMaxAltoGraf = 380;
    f.aTitSeries = {QStringLiteral("Ganadero"), QStringLiteral("Asociación")};
    f.cTitulo = titulo;
    f.cSubTitulo = QStringLiteral("Datos actualizados a fecha ") + fecha;
    f.aSeries = series;
    f.aRotulosX = rotulos;
    f.GetMaxY();
    f.nOrigenX = 50;
    // With the 850×600 size set above, the Y origin falls 80 pixels above the bottom edge, at 520.
    f.nOrigenY = f.height() - 80;
    kit::centerOnScreen(&f);
    kit::execModal(f);
}

void ESTADISTICAS(int modo)
{
    const TModoEstadistica m = MODOESTADISTICA(modo);
    // In server mode the local file is not read; the dialog gets the mode's title and template
    // instead.
    if (shell::ESSERVER()) {
        SERVERESTADISTICA(modo, m.cTit, m.cFileXls);
        return;
    }
    const QString fichero = kit::localPath(QStringLiteral("ResEstad.dat"));
    kit::IniFile ini(fichero);
    // A missing file and one that fails to load both get the same message naming the file and its
    // folder.
    if (!QFileInfo(fichero).isFile() || !ini.load()) {
        sinFichero(fichero);
        return;
    }
    const QString datos = QStringLiteral("Datos");
    QStringList rotulos;
    std::vector<double> ganadero, asociacion;
    // Looks at the keys Dato1..Dato10 and Asoc1..Asoc10 in Datos; a number missing either key
    // gives no point, and the later numbers are still read.
    for (int i = 1; i <= 10; ++i) {
        const QString n = QString::number(i);
        if (!ini.contains(datos, QStringLiteral("Dato") + n) || !ini.contains(datos, QStringLiteral("Asoc") + n)) continue;
        const QStringList dato = ini.value(datos, QStringLiteral("Dato") + n).split(QLatin1Char('|'));
        const QStringList asoc = ini.value(datos, QStringLiteral("Asoc") + n).split(QLatin1Char('|'));
        // A row without its four fields gives no point.
        if (dato.size() < 4 || asoc.size() < 4) continue;
        // Field 0 holds the label, so modes 1 to 3 read the second to fourth field; with
        // "x|12.5|1.6|1.4", mode 2 reads 1.6. The size check above keeps that index in range for
        // these modes.
        const double valor = cifra(dato[modo]);
        // A zero flock figure drops the whole point, but a zero association figure is plotted as
        // it stands.
        if (valor == 0) continue;
        rotulos << asoc[0].trimmed();
        ganadero.push_back(valor);
        asociacion.push_back(cifra(asoc[modo]));
    }
    const QString fecha = ini.value(datos, QStringLiteral("Fecha"));
    // A chart needs at least two points; one point or none gives the message instead.
    if (rotulos.size() <= 1) {
        ERROR(QStringLiteral("No existen datos suficientes de la ganadería"));
        return;
    }
    PS_SHOWGRAFICO(m.cTit, rotulos, {ganadero, asociacion}, fecha);
}

void SERVERESTADISTICA(int modo, const QString& titulo, const QString& plantilla)
{
    // When MUESTRAFORM returns true no new form is created.
    if (MUESTRAFORM(QStringLiteral("TFrmServerEstadistica"))) return;
    auto* form = new TFrmServerEstadistica(kit::mainForm());
    // The dialog frees itself on close, so no caller keeps ownership of it.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->Inicializa(modo, titulo, plantilla);
    form->show();
}

// --- the server dialog

TFrmServerEstadistica::TFrmServerEstadistica(QWidget* parent) : ReportDialog(parent)
{
    lGrafico = true;
    SetCaption(QStringLiteral("Gráfico de paridera"));
    ReportDialog::CreateForm(true);
    AddFlockBand();
    oLabelGan->setText(QStringLiteral("De la ganadería:"));
    // Flock codes here take at most two characters.
    oGanaderia->setMaxLength(2);
    oExcel = AddExcelButton();
    connect(oExcel, &QPushButton::clicked, this, [this] { ExcelClick(); });
    EndLayout();
    // Starts in mode 1 so the fields and the Excel button are set before SERVERESTADISTICA calls
    // Inicializa with the real mode.
    Inicializa(1, MODOESTADISTICA(1).cTit, MODOESTADISTICA(1).cFileXls);
}

void TFrmServerEstadistica::Inicializa(int modo, const QString& titulo, const QString& plantilla)
{
    // Keeps kCampos[nModo - 1] in range: 0 becomes 1 and 5 becomes 3.
    nModo = std::clamp(modo, 1, 3);
    cTit = titulo;
    cFileXls = plantilla;
    // The Excel button is enabled only when the template named by the last part of cFileXls
    // exists.
    oExcel->setEnabled(reports::EXISTEPLANTILLA(nombrePlantilla(cFileXls)));
}

std::optional<TFrmServerEstadistica::Datos> TFrmServerEstadistica::GetDatos()
{
    const QString fichero = shell::serverFile(QStringLiteral("RESESTAD.DAT"));
    if (!QFileInfo(fichero).isFile()) {
        sinFichero(fichero);
        return std::nullopt;
    }
    ProgressRef scr = PROCESANDO(this, cTit, QStringLiteral("Obteniendo datos"));
    // With no flock typed, the association's own ZOLTA rows fill both series.
    const QString flock = cGanaderia().isEmpty() ? QStringLiteral("ZOLTA") : cGanaderia();
    Datos d;
    // The "updated on" date in the chart is the file's modification date, not a value stored in
    // it.
    const QDate dia = QFileInfo(fichero).lastModified().date();
    d.cFecha = DTOC2(xbase::Date::fromYmd(dia.year(), dia.month(), dia.day()));
    struct Fila {
        int anno;
        double valor;
    };
    std::vector<Fila> asociacion;
    std::map<int, double> ganadero;
    {
        auto area = xbase::WorkArea::open(fichero.toStdString(), {true, true, {}});
        const int fGanadero = area->fieldIndexOrThrow("GANADERO"), fAnno = area->fieldIndexOrThrow("ANNO"),
                  fValor = area->fieldIndexOrThrow(kCampos[nModo - 1]);
        // Every row advances the progress; a cancel closes it and GetDatos returns nothing without
        // showing a message.
        for (area->goTop(); !area->eof(); area->skip()) {
            scr->Avanza();
            if (scr->lCancelar()) {
                scr->Close();
                return std::nullopt;
            }
            const QString quien = SETTEXTO(area->getString(fGanadero)).trimmed();
            const int anno = int(area->getNumber(fAnno));
            const double valor = area->getNumber(fValor);
            // emplace keeps only the first flock row of a year; later rows with the same year are
            // ignored.
            if (quien == flock) ganadero.emplace(anno, valor);
            // Association rows are all kept, duplicate years included, and each becomes a separate
            // candidate point.
            if (quien == QLatin1String("ZOLTA")) asociacion.push_back({anno, valor});
        }
    }
    scr->Close();
    // The stable sort orders the rows by ascending year, and rows of the same year keep their file
    // order.
    std::stable_sort(asociacion.begin(), asociacion.end(), [](const Fila& a, const Fila& b) { return a.anno < b.anno; });
    // The ten oldest years of the association, each against the flock's figure of that year.
    for (size_t i = 0; i < asociacion.size() && i < 10; ++i) {
        const auto propio = ganadero.find(asociacion[i].anno);
        // A year the flock lacks, or has as zero, is skipped but still counts among the ten. With
        // association years 2001 to 2012 and no flock figure for 2004, nine points result.
        if (propio == ganadero.end() || propio->second == 0) continue;
        // The year is right-justified to 4 characters as the category label.
        d.aRotulos << QString::number(asociacion[i].anno).rightJustified(4, QLatin1Char(' '));
        d.aGanadero.push_back(propio->second);
        d.aAsociacion.push_back(asociacion[i].valor);
    }
    if (d.aRotulos.isEmpty()) {
        ERROR(QStringLiteral("No hay datos da la ganadería indicada"));
        return std::nullopt;
    }
    return d;
}

bool TFrmServerEstadistica::Calcula(ZtPrnSection&)
{
    // Kept for Emite, which dereferences oDatos and so relies on Calcula having succeeded.
    oDatos = GetDatos();
    return oDatos.has_value();
}

void TFrmServerEstadistica::ExcelClick() { Imprimir(QStringLiteral("Excel")); }

void TFrmServerEstadistica::Emite(const QVariant& salida, ZtPrnSection&)
{
    const Datos& d = *oDatos;
    // Any output that is not a string, such as the screen, gets the chart; the "Excel" string from
    // ExcelClick gets the workbook.
    if (salida.typeId() != QMetaType::QString) {
        PS_SHOWGRAFICO(cTit, d.aRotulos, {d.aGanadero, d.aAsociacion}, d.cFecha);
        return;
    }
    std::vector<PrnValues> filas;
    for (qsizetype i = 0; i < d.aRotulos.size(); ++i)
        filas.push_back({d.aRotulos[i], d.aGanadero[size_t(i)], d.aAsociacion[size_t(i)]});
    // Data rows start at row 4, so n points end at row n + 3; with 10 points the ranges end at row
    // 13.
    const QString ultima = QString::number(d.aRotulos.size() + 3);
    reports::EXCELPLANTILLA(
        windowTitle(),
        nombrePlantilla(cFileXls),
        [&](TZtExcel& x) {
            // Clears the template's eleven data rows before the new points are written, so no
            // figures are left over from the template.
            x.Clear(QStringLiteral("A4:C14"));
            x.Datos(QStringLiteral("B3"), PrnValues{QStringLiteral("Ganadero"), QStringLiteral("Asociación")});
            x.Datos(QStringLiteral("A4"), filas);
            x.SetChartTitle(cTit + QLatin1Char('\n') + QStringLiteral("Datos actualizados a fecha ") + d.cFecha);
            // The source range includes the header row 3, so the series are named "Ganadero" and
            // "Asociación".
            x.SetChartSource(QStringLiteral("B3:C") + ultima);
            x.SetChartCategories(QStringLiteral("A4:A") + ultima);
        },
        [&](TZtExcel& x) {
            // The second callback writes a plain table instead: headings in row 1 and the data
            // from row 2.
            x.Datos(QStringLiteral("A1"), PrnValues{QStringLiteral("Año"), QStringLiteral("Ganadero"), QStringLiteral("Asociación")});
            x.Datos(QStringLiteral("A2"), filas);
        });
}
