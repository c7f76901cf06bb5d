// Accepting ewes on the covering entry against a large coverings table and the registers of a
// synthetic association: every check the ewe step runs (completion of the code, the ewe in the
// registers, a covering of hers on the start date, her coverings in the 12 days before, her
// sex) and the three natural-mating records of the period, as the screen runs them, offscreen.
//
//   bench_mating <folder> [covering records] [ewes]
//
// The folder is laid out by the flock generator (100 flocks x 300 ewes x 10 seasons); its
// coverings are topped up to the number asked with coverings of its ewes on random days of the
// ten seasons, and the index is built again.

#include "usage.h"
#include "flockfolder.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/ScriptedMessages.h"
#include "mating/FrmCubAlta.h"
#include "shell/FileDat.h"
#include "shell/Wiring.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

std::string folder;
uint32_t coverings = 500000;
int ewes = 1000;

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string trimmed(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

struct Animals {
    std::vector<std::string> ewes, rams;
};

Animals registered()
{
    Animals out;
    auto genealo = xbase::WorkArea::open(folder + "/Genealo.dat", {true, true, ""});
    for (genealo->goTop(); !genealo->eof(); genealo->skip()) {
        const std::string code = trimmed(genealo->getString("IDENTIFIC"));
        (genealo->getString("SEXO") == "M" ? out.rams : out.ewes).push_back(code);
    }
    return out;
}

// Coverings of the registered ewes on random days up to the number asked, and the index again.
void topUpCoverings(const Animals& animals)
{
    auto cub = xbase::WorkArea::open(folder + "/Cubricio.dat", {false, false, ""});
    std::mt19937 rng(777);
    const xbase::Date first = xbase::Date::fromYmd(2017, 8, 1);
    std::uniform_int_distribution<size_t> ewe(0, animals.ewes.size() - 1), ram(0, animals.rams.size() - 1);
    std::uniform_int_distribution<int> days(0, 9 * 365);
    while (cub->recCount() < coverings) {
        cub->append();
        cub->putString("MADRE", animals.ewes[ewe(rng)]);
        cub->putString("PADRE", animals.rams[ram(rng)]);
        cub->putDate("FECHA", first.addDays(days(rng)));
        cub->putString("TIPO", "M");
        cub->commit();
    }
    std::vector<xbase::TagSpec> tags;
    for (const TagInfo& t : FILEDAT("CUB").aIndices) tags.push_back({t.name, t.key, "", false, false});
    cub->createIndex(folder + "/Cubricio.Ind", tags);
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_mating <carpeta> [cubriciones] [ovejas]")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    folder = argv[1];
    if (argc > 2) coverings = uint32_t(std::strtoul(argv[2], nullptr, 10));
    if (argc > 3) ewes = std::atoi(argv[3]);

    auto start = std::chrono::steady_clock::now();
    bench::layOutServerFolder(folder);
    const Animals animals = registered();
    topUpCoverings(animals);
    std::printf("tables: %u coverings, %zu ewes and %zu rams registered: %.1f s\n", coverings, animals.ewes.size(),
                animals.rams.size(), ms(std::chrono::steady_clock::now() - start) / 1000);
    QDir::setCurrent(QString::fromStdString(folder));
    const QString sigla = QStringLiteral("AA");
    kit::AppData().set(QStringLiteral("cSigla"), sigla);

    // Every box is answered by itself; a box here is only a warning.
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    start = std::chrono::steady_clock::now();
    TFrmCubAlta form;
    form.show();
    std::printf("screen opened: %.1f ms\n", ms(std::chrono::steady_clock::now() - start));

    // The ram step: natural mating for a month after the generated seasons.
    form.oPadre->setText(QString::fromStdString(animals.rams.front()));
    form.checks().run(form.oPadre, form.oFecha);
    form.oFecha->setText(QStringLiteral("01/03/27"));
    form.oHasta->setText(QStringLiteral("31/03/27"));
    form.oTipo->setCurrentIndex(0);
    form.AceptarClick();
    if (form.paso() != 2) {
        std::fprintf(stderr, "the ram step was not accepted\n");
        return 1;
    }

    std::vector<double> times;
    const uint32_t before = form.oDbfCub->recCount();
    const size_t step = std::max<size_t>(1, animals.ewes.size() / size_t(ewes));
    for (int i = 0; i < ewes; ++i) {
        // A different ewe each time; the farm's own typed without its code, as the user does.
        const QString code = QString::fromStdString(animals.ewes[(size_t(i) * step) % animals.ewes.size()]);
        const QString typed = code.startsWith(sigla) ? code.mid(2) : code;
        const auto t0 = std::chrono::steady_clock::now();
        form.oMadre->setText(typed);
        form.checks().run(form.oMadre, form.oAceptar);
        form.AceptarClick();
        times.push_back(ms(std::chrono::steady_clock::now() - t0));
    }
    const int written = int(form.oDbfCub->recCount() - before);
    const double firstEwe = times.front();
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times) sum += t;
    std::printf("ewes accepted: %d (records added %d), boxes shown %d\n", ewes, written, int(msgs.records().size()));
    std::printf("per ewe: first %.2f ms, median %.2f ms, mean %.2f ms, 95%% %.2f ms, max %.2f ms\n", firstEwe,
                times[times.size() / 2], sum / double(times.size()), times[times.size() * 95 / 100], times.back());
    std::map<QString, int> kinds;
    for (const auto& r : msgs.records()) ++kinds[r.text];
    for (const auto& [text, n] : kinds) std::printf("  %5d x %s\n", n, text.toUtf8().constData());
    form.close();
    return 0;
}
