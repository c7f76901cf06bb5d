// The report dialogs over the synthetic association's server folder, offscreen: the live-lamb
// list of a season of every flock by mother, with every page of its preview drawn, and the
// server lambing chart of 366 days; each run twice; the chart of 334 days once more, its window
// shown and painted. Then a temporary tag on the lambing table,
// asked for twice, as the reports that need an order of their own do. Then the season's
// lists: the season result of every flock and of one province, the lamb list by date in the
// season layout to its last page, the offspring of a ewe (first run building the temporary
// tags on the lambs and the registers, then later runs) and the leavings by leaving date. Then
// the ewe lists: the ewes to milking of the season, the ewes of the farm's flock not lambed
// since its start, and over the calendar year the synchronisations of every flock and the
// treatments with their production. Then the association's yearly figures: the lambing
// interval and the seasonality of every flock, the fates and scores of the year's lambs, the
// coming lambing seasons of 15 days in detail and the AI results of the year. Then the
// insemination summary of the folder's whole history, every flock, and its PDF. Last, every
// report the program's launchers open, run once over the season and every flock, one line per
// launcher.
//
//   bench_reports <server folder> [first day of the season, dd/mm/yyyy]
//
// BENCH_STEPS="ewes to milking,report MNULSTSINCRO" runs only the steps whose printed name
// begins with one of the comma-separated texts (a launcher's step is "report <launcher>");
// BENCH_PREVIEW_DIGEST=1 adds a digest of each run's preview texts to its line.
// BENCH_PDF=<file> keeps the insemination summary's PDF in that file.
// BENCH_XLSX=<file> keeps the AI results' workbook in that file.
// BENCH_INS_FLOCK=<code> limits the insemination summary of the whole history to that flock.
// BENCH_SECOND_RUN=1 runs each dialog of the last step a second time and prints that run too.
// Each launcher's line ends with the engine's system calls of its (first) run and its memory peak.
//
// Lay the folder out first (about 500,000 lambs):
//
//   build/bench/flockgen /tmp/velmor-server 100 430 10

#include "keep_preview.h"
#include "server_edition.h"
#include "run_peak.h"
#include "Lanzadores.h"
#include "common/Helpers.h"
#include "common/TempTags.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrnUi.h"
#include "kit/HeapPages.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/IniFile.h"
#include "kit/MessageService.h"
#include "kit/SilentMessages.h"
#include "kit/PageCanvas.h"
#include "kit/ScriptedMessages.h"
#include "reports/base/FrmGraficoParidera.h"
#include "dialogs/ReportDialog.h"
#include "reports/reproduction/FrmLstMadTrat.h"
#include "reports/reproduction/FrmLstMadres.h"
#include "reports/reproduction/FrmLstNacVivos.h"
#include "reports/reproduction/FrmLstSincro.h"
#include "reports/reproduction/FrmLstEstacionalidad.h"
#include "reports/reproduction/FrmLstInsRes.h"
#include "reports/reproduction/FrmLstInsResultados.h"
#include "reports/reproduction/FrmLstResIntervalo.h"
#include "reports/reproduction/FrmLstServer.h"
#include "reports/reproduction/FrmLstServerParideras.h"
#include "shell/FrmMain.h"
#include "shell/Launchers.h"
#include "shell/Main.h"
#include "shell/Wiring.h"
#include "reports/reproduction/FrmLstResGrafico.h"
#include "reports/reproduction/FrmNacProcDescendencia.h"
#include "reports/reproduction/LstBajas.h"
#include "reports/reproduction/LstCordExt.h"
#include "reports/reproduction/ResultadoParidera.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include "xbase/filename.h"
#include "xbase/fileio.h"

#include <chrono>
#include <cstdio>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The steps asked for in BENCH_STEPS (every step when it is unset).
bool wanted(const QString& step)
{
    static const QStringList only = qEnvironmentVariable("BENCH_STEPS").split(',', Qt::SkipEmptyParts);
    if (only.isEmpty()) return true;
    for (const QString& o : only)
        if (step.startsWith(o.trimmed(), Qt::CaseInsensitive)) return true;
    return false;
}

// "   preview <digest>" of the preview's texts when BENCH_PREVIEW_DIGEST is set; else nothing.
QString digestOf(const kit::PageDoc* doc)
{
    static const bool digest = !qEnvironmentVariableIsEmpty("BENCH_PREVIEW_DIGEST");
    if (!digest) return QString();
    return QStringLiteral("   preview %1").arg(bench::previewDigest(doc), 16, 16, QLatin1Char('0'));
}

// Size and modification time of every index file of the folder.
std::map<QString, std::pair<qint64, QDateTime>> indexStamps()
{
    std::map<QString, std::pair<qint64, QDateTime>> out;
    for (const QFileInfo& f : QDir().entryInfoList({"*.ind", "*.Ind", "*.IND"}, QDir::Files))
        out[f.fileName()] = {f.size(), f.lastModified()};
    return out;
}

// The mother of the first lamb born on or after `desde`.
QString primeraMadre(const xbase::Date& desde)
{
    auto partos = xbase::WorkArea::open("Nacimien.dat", {true, true, {}});
    partos->openIndex("Nacimien.ind");
    partos->setOrder("Parto_Madre");
    partos->seek(desde.dtos(), true);
    return QString::fromStdString(partos->getString("Madre")).trimmed();
}

// The dates of the first and the last covering of the folder.
std::pair<xbase::Date, xbase::Date> coveringSpan()
{
    auto cub = xbase::WorkArea::open(xbase::resolvePath("Cubricio.dat"), {true, true, {}});
    const int fFecha = cub->fieldIndexOrThrow("Fecha");
    xbase::Date primera, ultima;
    for (cub->goTop(); !cub->eof(); cub->skip()) {
        const xbase::Date d = cub->getDate(fFecha);
        if (d.empty()) continue;
        if (primera.empty() || d < primera) primera = d;
        if (ultima.empty() || ultima < d) ultima = d;
    }
    return {primera, ultima};
}

// Boxes get their safe answer, a dialog that is not a report is cancelled, a report that comes
// up modal is run (through `report`) and then cancelled; no progress window is drawn.
class RunReports : public kit::MessageService {
public:
    std::function<void(reports::ReportDialog&)> report;

    QStringList said;   // the texts of the boxes, in order

    int showBox(const kit::BoxSpec& spec) override
    {
        said << spec.text();
        return spec.safeResult();
    }
    void showPairs(const kit::PairListSpec&) override {}
    std::unique_ptr<kit::Notice> openNotice(const QString&, const QString&, const QString&) override
    {
        return std::make_unique<kit::SilentNotice>();
    }
    std::unique_ptr<kit::Progress> openProgress(const kit::ProgressSpec&) override
    {
        return std::make_unique<kit::SilentProgress>();
    }
    int execDialog(QDialog& dialog, const QString&) override
    {
        if (auto* r = qobject_cast<reports::ReportDialog*>(&dialog); r && report) report(*r);
        return QDialog::Rejected;
    }

};

} // namespace

int main(int argc, char** argv)
{
    kit::backHeapWithLargePages(argv);   // as the program starts
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    if (argc < 2) {
        std::fprintf(stderr, "uso: bench_reports <carpeta del servidor> [dd/mm/aaaa]\n");
        return 2;
    }
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "no existe la carpeta %s\n", argv[1]);
        return 2;
    }
    kit::setCenturyDisplay(true);
    const xbase::Date desde = kit::textToDate(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("01/09/2025"));
    kit::setCenturyDisplay(false);
    const xbase::Date hasta = desde.addDays(365);   // a season: 366 days

    bench::dairyServerEdition(folder, QStringLiteral("AA"));
    bench::KeepPreview ui;
    setZtPrnUi(&ui);
    kit::ScriptedMessages msgs;
    const auto indexesBefore = indexStamps();
    // The digest of a launcher chains the texts of every preview it printed.
    const bool digest = !qEnvironmentVariableIsEmpty("BENCH_PREVIEW_DIGEST");

    if (wanted(QStringLiteral("live lambs by mother"))) {
        TFrmLstNacVivos form;
        form.show();
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(hasta));
        form.oOrden->setCurrentIndex(1);   // Madre
        for (int run = 1; run <= 2; ++run) {
            ui.doc.reset();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            std::printf("live lambs by mother %s-%s, run %d: %zu lambs, %d pages: %.2f s%s\n",
                        DTOC2(desde).toUtf8().constData(), DTOC2(hasta).toUtf8().constData(), run, form.aCrias.size(),
                        ui.doc ? ui.doc->pageCount() : 0, t, qPrintable(digestOf(ui.doc.get())));
        }
        form.done(2);
    }
    if (wanted(QStringLiteral("server lambing chart"))) {
        TFrmLstResServerGrafico form;
        form.show();
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(hasta));
        for (int run = 1; run <= 2; ++run) {
            msgs.expectDialog("TFrmGraficoParidera").handle([](QDialog&) { return 1; });
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            double lambings = 0;
            for (double n : form.aDias) lambings += n;
            std::printf("server lambing chart, %zu days, run %d: %.0f lambings: %.3f s\n", form.aDias.size(), run,
                        lambings, t);
        }
        form.done(2);
    }
    if (wanted(QStringLiteral("server lambing chart window"))) {
        // The association's chart as the user sees it: 334 days, the window built, shown and
        // painted five times over.
        TFrmLstResServerGrafico form;
        form.show();
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(desde.addDays(333)));
        Clock::time_point abierto;
        double mostrado = 0;
        std::vector<double> pintado;
        size_t rotulos = 0;
        msgs.expectDialog("TFrmGraficoParidera").handle([&](QDialog& d) {
            abierto = Clock::now();
            d.show();
            QCoreApplication::processEvents();
            mostrado = seconds(Clock::now() - abierto);
            QImage img(d.size(), QImage::Format_RGB32);
            for (int i = 0; i < 5; ++i) {
                const auto a = Clock::now();
                d.render(&img);
                pintado.push_back(seconds(Clock::now() - a));
            }
            rotulos = static_cast<TFrmGraficoParidera&>(d).aCajasRotulos.size();
            return 1;
        });
        const auto start = Clock::now();
        form.Imprimir(false);
        std::printf("server lambing chart window, %zu days: data %.3f s, shown %.3f s, paints %.4f-%.4f s, %zu labels\n",
                    form.aDias.size(), seconds(abierto - start), mostrado,
                    pintado.empty() ? 0 : *std::min_element(pintado.begin(), pintado.end()),
                    pintado.empty() ? 0 : *std::max_element(pintado.begin(), pintado.end()), rotulos);
        form.done(2);
    }
    if (wanted(QStringLiteral("temporary tag"))) {
        kit::TForm form;
        auto* source = new kit::TCdxDataSource(&form);
        auto* partos = source->openTable("oDbfPartos", "Nacimien.dat", "Nacimien.ind", true);
        for (int run = 1; run <= 2; ++run) {
            const auto start = Clock::now();
            const bool built = ADDTEMPTAG(*partos, "Madre", "Madre+Dtos(FechaParto)");
            std::printf("temporary tag Madre+Dtos(FechaParto) on %u lambs, ask %d: %s, %.3f s\n", partos->recCount(), run,
                        built ? "built" : "reused", seconds(Clock::now() - start));
        }
        form.done(2);
    }
    // The season's lists.
    auto timed = [&](reports::ReportDialog& form, const char* step, int runs, auto&& extra) {
        if (!wanted(QString::fromUtf8(step))) return;
        for (int run = 1; run <= runs; ++run) {
            ui.doc.reset();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            std::printf("%s, run %d: %d pages%s: %.3f s%s\n", step, run, ui.doc ? ui.doc->pageCount() : 0,
                        extra().toUtf8().constData(), t, qPrintable(digestOf(ui.doc.get())));
        }
    };
    auto none = [] { return QString(); };
    const xbase::Date anno = xbase::Date::fromYmd(desde.year(), 1, 1);
    const xbase::Date finAnno = xbase::Date::fromYmd(desde.year(), 12, 31);
    {
        // The province of the first flock of the association.
        QString provincia;
        {
            auto gan = xbase::WorkArea::open(xbase::resolvePath("Ganaderi.dbf"), {true, true, {}});
            gan->goTop();
            provincia = QString::fromStdString(gan->getString("CPROVINCIA")).trimmed();
        }
        TFrmLstResFecha form;
        form.show();
        form.oDesde->setText(kit::dateToText(anno));
        form.oHasta->setText(kit::dateToText(finAnno));
        timed(form, qPrintable("season result " + DTOC2(anno) + "-" + DTOC2(finAnno) + ", all flocks"), 2,
              [&] { return QStringLiteral(", %1 lambs").arg(form.oRes.nNacidos); });
        form.oProv->setText(provincia);
        timed(form, qPrintable("season result, province " + provincia), 2,
              [&] { return QStringLiteral(", %1 lambs").arg(form.oRes.nNacidos); });
        form.done(2);
    }
    {
        TFrmLstNacFecha form;
        form.show();
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(hasta));
        form.oTipo->setCurrentText("Paridera");
        form.oPuntos->setCurrentText("Todos");
        timed(form, qPrintable("lamb list by date, season layout, " + DTOC2(desde) + "-" + DTOC2(hasta)), 2, none);
        form.done(2);
    }
    // A ewe with lambs in the season: the mother of its first lamb.
    const QString oveja = primeraMadre(desde);
    {
        TFrmNacProcDescendencia form;
        form.show();
        form.oDesde->setText(kit::dateToText(xbase::Date::fromYmd(desde.year() - 9, 1, 1)));
        form.oHasta->setText(kit::dateToText(hasta));
        form.oOveja->setText(oveja);
        timed(form, qPrintable("offspring of " + oveja), 3, [&] {
            return QStringLiteral(", %1 registered, %2 lambs").arg(form.aHijos.size()).arg(form.aCrias.size());
        });
        form.done(2);
    }
    {
        TFrmLstBajFecha form;
        form.show();
        form.oDesde->setText(kit::dateToText(anno));
        form.oHasta->setText(kit::dateToText(finAnno));
        timed(form, qPrintable("leavings by leaving date " + DTOC2(anno) + "-" + DTOC2(finAnno)), 2, none);
        form.done(2);
    }
    // The ewe lists of the season, the not-lambed ewes of the farm's flock and a year of
    // treatments: synchronisations of every flock and treatment and production.
    {
        TFrmLstMadresOrdeno form;
        form.show();
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(hasta));
        form.oBajaDesde->setText(kit::dateToText(desde));
        form.oBajaHasta->setText(kit::dateToText(hasta.addDays(120)));
        timed(form, qPrintable("ewes to milking " + DTOC2(desde) + "-" + DTOC2(hasta)), 2,
              [&] { return QStringLiteral(", %1 ewes").arg(form.aOvejas.size()); });
        form.done(2);
    }
    {
        TFrmLstMadNoParidas form;
        form.show();
        form.oNoParen->setText(kit::dateToText(desde));
        timed(form, qPrintable("ewes of AA not lambed since " + DTOC2(desde)), 2,
              [&] { return QStringLiteral(", %1 ewes").arg(form.aOvejas.size()); });
        form.done(2);
    }
    {
        TFrmLstServerSincro form;
        form.show();
        form.oDesde->setText(kit::dateToText(anno));
        form.oHasta->setText(kit::dateToText(finAnno));
        timed(form, qPrintable("server synchronisations " + DTOC2(anno) + "-" + DTOC2(finAnno) + ", all flocks"), 2,
              [&] { return QStringLiteral(", %1 ewes").arg(form.aOvejasSincro.size()); });
        form.done(2);
    }
    {
        TFrmLstMadTrat form;
        form.show();
        form.oDesde->setText(kit::dateToText(anno));
        form.oHasta->setText(kit::dateToText(finAnno));
        timed(form, qPrintable("treatment and production " + DTOC2(anno) + "-" + DTOC2(finAnno)), 2,
              [&] { return QStringLiteral(", %1 treatments").arg(form.aFilas.size()); });
        form.done(2);
    }

    // The association's yearly figures: the lambing interval and the seasonality of every flock,
    // the fates and scores of the lambs of the year, the coming lambing seasons of 15 days in
    // detail and the AI results of the year.
    {
        TFrmLstResIntervalo form;
        form.show();
        form.oDesde->setText(kit::dateToText(anno));
        form.oHasta->setText(kit::dateToText(finAnno));
        timed(form, qPrintable("lambing interval " + DTOC2(anno) + "-" + DTOC2(finAnno) + ", all flocks"), 2,
              [&] { return QStringLiteral(", %1 flocks").arg(form.aRes.size()); });
        form.done(2);
    }
    {
        // The monthly sums of the association pass 9999: the report says so, and goes on.
        RunReports service;
        kit::MessageServiceGuard guard(service);
        TFrmLstEstacionalidad form;
        form.show();
        timed(form, "seasonality by month, all flocks (first run builds its temporary tags)", 2, [&] {
            const QString said = service.said.isEmpty() ? QString() : ", said \"" + service.said.last() + "\"";
            service.said.clear();
            return said;
        });
        form.done(2);
    }
    {
        TFrmLstServerVentas ventas;
        ventas.show();
        ventas.oDesde->setText(kit::dateToText(anno));
        ventas.oHasta->setText(kit::dateToText(finAnno));
        timed(ventas, qPrintable("sales and leavings " + DTOC2(anno) + "-" + DTOC2(finAnno) + ", all flocks"), 2,
              [&] { return QStringLiteral(", %1 flocks").arg(ventas.aVentas.size()); });
        ventas.done(2);
        TFrmLstServerCalificaciones puntos;
        puntos.show();
        puntos.oDesde->setText(kit::dateToText(anno));
        puntos.oHasta->setText(kit::dateToText(finAnno));
        timed(puntos, qPrintable("scores " + DTOC2(anno) + "-" + DTOC2(finAnno) + ", all flocks"), 2,
              [&] { return QStringLiteral(", %1 flocks").arg(puntos.aCalificaciones.size()); });
        puntos.done(2);
    }
    {
        // Lambings due from coverings of the season's first weeks.
        const xbase::Date pDesde = desde.addDays(140), pHasta = pDesde.addDays(15);
        TFrmLstServerParideras form;
        form.show();
        form.oDesde->setText(kit::dateToText(pDesde));
        form.oHasta->setText(kit::dateToText(pHasta));
        form.oTipo->setCurrentIndex(1);
        timed(form, qPrintable("coming lambings in detail " + DTOC2(pDesde) + "-" + DTOC2(pHasta) + ", all flocks"), 2,
              [&] { return QStringLiteral(", %1 sessions").arg(form.aSesiones.size()); });
        form.done(2);
    }
    {
        TFrmLstInsResultados form;
        form.show();
        form.oDesde->setText(kit::dateToText(anno));
        form.oHasta->setText(kit::dateToText(finAnno));
        timed(form, qPrintable("AI results " + DTOC2(anno) + "-" + DTOC2(finAnno) + ", all flocks"), 1,
              [&] { return QStringLiteral(", %1 coverings").arg(form.aDatos.size()); });
        form.done(2);
    }
    // The AI results of the folder's whole history in a workbook, as the dialog's Excel button
    // writes it where the reports' workbooks go: its rows given, saved and packed (the file is
    // erased after).
    if (const char* libro = "AI results workbook of the whole history, all flocks"; wanted(QString::fromUtf8(libro))) {
        const auto [primera, ultima] = coveringSpan();
        setZtPrnOpenFiles(false);
        TFrmLstInsResultados form;
        form.show();
        form.oDesde->setText(kit::dateToText(primera));
        form.oHasta->setText(kit::dateToText(ultima));
        const QString file = FILENAMEPRNXML(form.windowTitle());
        ui.told.clear();
        const auto start = Clock::now();
        form.Imprimir(file);
        const auto end = Clock::now();
        const double t = seconds(end - start);
        const bool written = QFileInfo::exists(file);
        std::printf("%s, run 1: %zu rows, %.1f MB%s: %.3f s\n", libro, form.aDatos.size(),
                    double(QFileInfo(file).size()) / 1e6, written ? "" : ", NOT WRITTEN", t);
        // Its phases, from the steps its window was told: the rows the report gave (with the
        // coverings read before them), the rows saved (from the last row given to the packing,
        // with whatever ran before the first row saved said apart) and the packing.
        using Steps = ZtPrnUi::Steps;
        const auto at = [&](Steps s, bool last, Clock::time_point otherwise) {
            const auto it = ui.told.find(s);
            return it == ui.told.end() ? otherwise : last ? it->second.second : it->second.first;
        };
        const auto rowsGiven = at(Steps::Rows, true, start), packing = at(Steps::Packing, false, end);
        const auto firstSaved = at(Steps::Saving, false, packing);
        std::printf("%s, run 1, rows given: %.3f s\n", libro, seconds(rowsGiven - start));
        std::printf("%s, run 1, rows saved: %.3f s (%.3f s before the first)\n", libro, seconds(packing - rowsGiven),
                    seconds(firstSaved - rowsGiven));
        std::printf("%s, run 1, packing: %.3f s\n", libro, seconds(end - packing));
        if (!written) ui.errors << QStringLiteral("workbook of the AI results not written");
        // BENCH_XLSX names a file to keep it in, to compare two builds' workbooks.
        if (const QString keep = qEnvironmentVariable("BENCH_XLSX"); !keep.isEmpty()) {
            QFile::remove(keep);
            QFile::copy(file, keep);
        }
        QFile::remove(file);
        form.done(2);
    }

    // The preview just made written as a PDF file, in the step named: its pages, size, time
    // and time a page. BENCH_PDF names a file to keep it in, to compare two builds' PDFs.
    const auto pdfStep = [&](const char* step, const char* what) {
        if (!ui.doc) return;
        QTemporaryDir dir;
        const QString keep = qEnvironmentVariable("BENCH_PDF");
        const QString file = keep.isEmpty() ? dir.filePath(QStringLiteral("listado.pdf")) : keep;
        const auto start = Clock::now();
        const bool written = kit::writePdf(file, *ui.doc);
        const double t = seconds(Clock::now() - start);
        const int pages = ui.doc->pageCount();
        std::printf("%s, run 1: %d pages, %.1f MB%s: %.3f s, %.2f ms a page\n", step, pages,
                    double(QFileInfo(file).size()) / 1e6, written ? "" : ", NOT WRITTEN", t, t * 1000 / pages);
        if (!written) ui.errors << QStringLiteral("PDF of the %1 not written").arg(QString::fromUtf8(what));
    };

    // The AI results of the folder's whole history, every flock, on screen, then that preview
    // written as a PDF file ("AI results of the whole history PDF"): over
    // build/bench/flockgen /tmp/velmor-20 20 800 10, 140,369 rows on about 5,400 pages.
    const char* resultados = "AI results of the whole history, all flocks";
    const char* resultadosPdf = "AI results of the whole history PDF";
    if (wanted(QString::fromUtf8(resultados)) || wanted(QString::fromUtf8(resultadosPdf))) {
        const auto [primera, ultima] = coveringSpan();
        TFrmLstInsResultados form;
        form.show();
        form.oDesde->setText(kit::dateToText(primera));
        form.oHasta->setText(kit::dateToText(ultima));
        if (!wanted(QString::fromUtf8(resultados))) form.Imprimir(false);   // the preview the PDF is written from
        timed(form, resultados, 1, [&] { return QStringLiteral(", %1 rows").arg(form.aDatos.size()); });
        if (wanted(QString::fromUtf8(resultadosPdf))) pdfStep(resultadosPdf, "AI results");
        form.done(2);
    }

    // The coverings of the folder's whole history in the association's summary, every flock,
    // with its detail, then its preview written as a PDF file ("insemination summary PDF"):
    // over build/bench/flockgen /tmp/velmor-20 20 800 10, 140,000 coverings on 1,863 pages.
    const char* resumen = "insemination summary of the whole history, all flocks";
    const bool resumenPdf = wanted(QStringLiteral("insemination summary PDF"));
    if (wanted(QString::fromUtf8(resumen)) || resumenPdf) {
        const auto [primera, ultima] = coveringSpan();
        TFrmLstInsResINS form;
        form.show();
        form.oDesde->setText(kit::dateToText(primera));
        form.oHasta->setText(kit::dateToText(ultima));
        form.oModoResumen->setCurrentIndex(1);   // the detail too
        // BENCH_INS_FLOCK=<code>: one flock's summary of the same history.
        if (const QString flock = qEnvironmentVariable("BENCH_INS_FLOCK"); !flock.isEmpty()) form.oGanaderia->setText(flock);
        if (!wanted(QString::fromUtf8(resumen))) form.Imprimir(false);   // the preview the PDF is written from
        timed(form, resumen, 1, [&] {
            return ", " + DTOC2(primera) + "-" + DTOC2(ultima) + QStringLiteral(", %1 rows").arg(form.aFilas.size());
        });
        if (resumenPdf) pdfStep("insemination summary PDF", "insemination summary");
        form.done(2);
    }

    const bool untouched = indexStamps() == indexesBefore;
    std::printf("index files of the folder written by the runs: %s\n", untouched ? "none" : "SOME");
    for (const QString& e : ui.errors) std::printf("message: %s\n", e.toUtf8().constData());
    bool ok = untouched && ui.errors.isEmpty();

    // Every report of the program, from its launcher on the main window: the season, every
    // flock, the other criteria at their defaults. A report that runs at once is timed with
    // its launcher; one that opens its dialog is timed from its "Ver".
    {
        auto& startup = shell::startupActions();
        startup.reindexar = nullptr;
        startup.testEstrDatos = nullptr;
        registerAllLaunchers();
        RunReports service;
        kit::MessageServiceGuard guard(service);
        shell::FrmMain main;
        main.show();
        QStringList escaped;
        const bool otraVez = !qEnvironmentVariableIsEmpty("BENCH_SECOND_RUN");
        int reportsRun = 0;
        double slowest = 0;
        QString slowestName;
        for (const QString& name : shell::registeredLaunchers()) {
            if (!wanted("report " + name)) continue;
            int pages = 0, runs = 0;
            unsigned long long preview = bench::previewDigest(nullptr);
            double t = 0;
            auto run = [&](reports::ReportDialog& r) {
                if (r.oDesde) r.oDesde->setText(kit::dateToText(desde));
                if (r.oHasta) r.oHasta->setText(kit::dateToText(hasta));
                // The date a check runs up to, and the ewe of a report of one animal.
                if (auto* e = r.findChild<QLineEdit*>(QStringLiteral("oFecha")); e && e->text().trimmed().isEmpty())
                    e->setText(kit::dateToText(hasta));
                if (auto* e = r.findChild<QLineEdit*>(QStringLiteral("oOveja")); e && e->text().trimmed().isEmpty())
                    e->setText(oveja);
                ui.doc.reset();
                const auto start = Clock::now();
                try {
                    r.Imprimir(false);
                } catch (const std::exception& e) {
                    escaped << name + ": " + QString::fromLocal8Bit(e.what());
                }
                t += seconds(Clock::now() - start);
                pages += ui.doc ? ui.doc->pageCount() : 0;
                if (digest) preview = bench::previewDigest(ui.doc.get(), preview);
                ++runs;
            };
            service.report = run;
            service.said.clear();
            ui.errors.clear();
            const std::vector<kit::TForm*> before = kit::TForm::openForms();
            ui.doc.reset();
            bench::resetPeak();
            xbase::io::resetCallCounts();
            const auto start = Clock::now();
            try {
                shell::runLauncher(name, &main);
            } catch (const std::exception& e) {
                escaped << name + ": " + QString::fromLocal8Bit(e.what());
            }
            const double launcher = seconds(Clock::now() - start);
            const bool atOnce = ui.doc != nullptr;   // it printed before any dialog was asked to
            if (atOnce) {
                t += launcher;
                pages += ui.doc->pageCount();
                if (digest) preview = bench::previewDigest(ui.doc.get(), preview);
                ++runs;
            }
            QCoreApplication::processEvents();
            // BENCH_SECOND_RUN: a dialog's report run again on the same open form (its temporary
            // tags built by the first), printed on a line of its own after the first run's.
            QString segunda;
            unsigned long long llamadas = 0;  // the engine's system calls up to the end of the first run
            for (kit::TForm* f : kit::TForm::openForms()) {
                if (std::find(before.begin(), before.end(), f) != before.end()) continue;
                if (auto* r = qobject_cast<reports::ReportDialog*>(f)) {
                    run(*r);
                    if (otraVez) {
                        const double t1 = t;
                        const int p1 = pages;
                        llamadas = xbase::io::callCounts().total();
                        run(*r);
                        segunda += QStringLiteral("report %1, run 2: %2 pages: %3 s\n")
                                       .arg(name)
                                       .arg(pages - p1)
                                       .arg(t - t1, 0, 'f', 3);
                        t = t1;
                        pages = p1;
                        --runs;
                    }
                }
                f->close();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (runs == 0) continue;
            ++reportsRun;
            if (t > slowest) slowest = t, slowestName = name;
            // What it said instead of printing (nothing found, a criterion missing).
            const QStringList said = ui.errors + service.said;
            const QString dicho = said.isEmpty() ? QString() : " (" + said.join(" / ").simplified() + ")";
            if (segunda.isEmpty()) llamadas = xbase::io::callCounts().total();
            std::printf("report %s: %d pages%s: %.3f s   calls %llu   peak %ld MB", name.toUtf8().constData(), pages,
                        dicho.toUtf8().constData(), t, llamadas, bench::runPeakMb());
            if (digest) std::printf("   preview %016llx", preview);
            std::printf("\n%s", segunda.toUtf8().constData());
            std::fflush(stdout);
        }
        std::printf("every report, %d launchers: slowest %s, %.3f s\n", reportsRun, slowestName.toUtf8().constData(),
                    slowest);
        main.close();
        for (const QString& e : escaped) std::printf("error: %s\n", e.toUtf8().constData());
        ok = ok && escaped.isEmpty();
    }
    setZtPrnUi(nullptr);
    return ok ? 0 : 1;
}
