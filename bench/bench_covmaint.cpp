// The covering maintenance tools on an association's server folder, and the father assignment
// and the dry-ewe batch covering on a large farm, as their screens run them, offscreen.
//
//   bench_covmaint <server folder> <farm folder>
//
// The server folder is laid out by the flock generator (100 flocks x 300 ewes x 10 seasons);
// the farm folder is one flock of 3,000 ewes with ten seasons.

#include "usage.h"
#include "flockfolder.h"
#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessages.h"
#include "mating/FrmCubAsigna.h"
#include "mating/FrmCubBorrarFecha.h"
#include "mating/FrmCubBorrarIntervalo.h"
#include "mating/FrmCubCambiaFecha.h"
#include "mating/FrmCubLotesSecas.h"
#include "shell/Wiring.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Globals rather than locals so that the capture-less lambda timed at the server layout can reach
// serverFolder; both are set from argv before any use.
std::string serverFolder;
std::string farmFolder;

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs f once and returns the elapsed wall time in milliseconds; the layout timings divide by 1000
// to print seconds.
template <class F>
double timed(F f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return ms(std::chrono::steady_clock::now() - t0);
}

// The date with most coverings of the flock, and the type most of them have.
std::pair<xbase::Date, std::string> busiestDate(const std::string& flock)
{
    auto cub = xbase::WorkArea::open(serverFolder + "/Cubricio.dat", {true, true, ""});
    std::map<std::pair<int32_t, std::string>, int> n;
    std::map<int32_t, xbase::Date> dates;
    for (cub->goTop(); !cub->eof(); cub->skip()) {
        // Keeps only coverings whose MADRE code starts with the flock's two-letter sigla, e.g.
        // "AB" matches "AB0123".
        if (cub->getString("MADRE").compare(0, 2, flock) != 0) continue;
        const xbase::Date d = cub->getDate("FECHA");
        // The day offset from 1 Jan 2000 is the map key, so the counts iterate in date order;
        // dates maps each key back to its Date for printing and returning.
        const int32_t key = d - xbase::Date::fromYmd(2000, 1, 1);
        dates[key] = d;
        // One count per (day, first character of TIPO) pair, so a day with both M and C coverings
        // has two separate counts.
        ++n[{key, cub->getString("TIPO").substr(0, 1)}];
    }
    std::pair<int32_t, std::string> best{};
    int most = 0;
    // Strict > keeps the first of equal counts in map order: the earlier day, then the smaller
    // type. With no covering of the flock, most stays 0, best stays {0, ""}, and dates[0] yields a
    // default-constructed Date.
    for (const auto& [k, count] : n)
        if (count > most) most = count, best = k;
    std::printf("flock %s: busiest date %s, %d coverings of type %s\n", flock.c_str(),
                kit::dateToText(dates[best.first]).toUtf8().constData(), most, best.second.c_str());
    return {dates[best.first], best.second};
}

// Combo index for a covering type: "M" gives 0, "C" gives 1, and any other text gives 2.
int tipoIndex(const std::string& t) { return t == "M" ? 0 : t == "C" ? 1 : 2; }

} // namespace

int main(int argc, char** argv)
{
    // Two folders are required, and the check runs before the QApplication is built.
    if (bench::lacksArguments(argc, 2, "bench_covmaint <carpeta del servidor> <carpeta de la granja>")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    serverFolder = argv[1];
    farmFolder = argv[2];

    double t = timed([] { bench::layOutServerFolder(serverFolder); });
    std::printf("server folder laid out: %.1f s\n", t / 1000);
    const std::string flock = "AB";
    // Reads Cubricio.dat by the full server path, so it does not depend on the current directory
    // that is set on the next line.
    const auto [fecha, tipo] = busiestDate(flock);
    QDir::setCurrent(QString::fromStdString(serverFolder));
    kit::AppData().set(QStringLiteral("cSigla"), QString::fromStdString(flock));

    // Every box is answered by itself; the result boxes are counted.
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});
    // Text of the most recently recorded box, or an empty string when none has been recorded yet.
    auto lastBox = [&] { return msgs.records().empty() ? QString() : msgs.records().back().text; };

    // The change moves the busiest date to the next day, and the deletion below is then pointed at
    // that next day.
    const xbase::Date nueva = fecha.addDays(1);
    {
        TFrmCubCambiaFecha form;
        form.show();
        form.oGanaderia->setText(QString::fromStdString(flock));
        form.oFecha->setText(kit::dateToText(fecha));
        form.oFechaReal->setText(kit::dateToText(nueva));
        t = timed([&] { form.AceptarClick(); });
        std::printf("date change of one flock: %.1f ms (%s)\n", t, lastBox().toUtf8().constData());
    }
    {
        TFrmCubBorrarFecha form;
        form.show();
        form.oGanaderia->setText(QString::fromStdString(flock));
        form.oFecha->setText(kit::dateToText(nueva));
        form.oTipo->setCurrentIndex(tipoIndex(tipo));
        t = timed([&] { form.AceptarClick(); });
        std::printf("date deletion of one flock: %.1f ms (%s)\n", t, lastBox().toUtf8().constData());
    }
    {
        TFrmCubBorrarIntervalo form;
        form.show();
        // The interval starts on the first day of the busiest date's month.
        const xbase::Date desde = xbase::Date::fromYmd(fecha.year(), fecha.month(), 1);
        form.oDesde->setText(kit::dateToText(desde));
        form.oHasta->setText(kit::dateToText(SALTAMES(desde, 1).addDays(-1)));
        form.oTipo->setCurrentIndex(0);
        t = timed([&] { form.AceptarClick(); });
        std::printf("deletion of one month's coverings between dates (temporary tag built): %.1f ms (%s)\n", t,
                    lastBox().toUtf8().constData());
    }

    // Only the flock and ewe counts are set; lastYear and the rest keep FolderSpec's defaults.
    bench::FolderSpec farm;
    farm.flocks = 1;
    farm.ewes = 3000;
    t = timed([&] { bench::layOutFarmFolder(farmFolder, 0, farm); });
    std::printf("farm folder of 3,000 ewes laid out: %.1f s\n", t / 1000);
    QDir::setCurrent(QString::fromStdString(farmFolder));
    kit::AppData().set(QStringLiteral("cSigla"), QString::fromStdString(bench::flockSigla(0)));
    {
        TFrmCubAsigna form;
        form.lShowMsg = true;
        form.show();
        // The last season's lambings, fathers replaced so that every lamb is looked at.
        form.oDesde->setText(kit::dateToText(xbase::Date::fromYmd(farm.lastYear - 1, 9, 1)));
        // September 1 of the year before lastYear through August 31 of lastYear.
        form.oHasta->setText(kit::dateToText(xbase::Date::fromYmd(farm.lastYear, 8, 31)));
        form.oMantener->setCurrentIndex(1);
        // This box is scripted to be answered true before the click; any other box goes to the
        // do-nothing failure handler.
        msgs.expect("MSGNOSI").answer(true);
        t = timed([&] { form.AceptarClick(); });
        std::printf("father assignment of one season: %.1f ms (%s)\n", t, lastBox().toUtf8().constData());
    }
    {
        TFrmCubLotesSecas form;
        form.show();
        // The father's code is flock 0's sigla followed by "MACHO01".
        form.oPadre->setText(QString::fromStdString(bench::flockSigla(0)) + QStringLiteral("MACHO01"));
        const xbase::Date hoy = kit::today();
        form.oDesde->setText(kit::dateToText(hoy));
        form.oHasta->setText(kit::dateToText(SALTAMES(hoy, 1)));
        t = timed([&] { form.AceptarClick(); });
        std::printf("dry-ewe batch covering: %.1f ms (%s)\n", t, lastBox().toUtf8().constData());
    }
    return 0;
}
