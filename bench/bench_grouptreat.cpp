// The treatments by groups of animals and the sponge assignment, offscreen, on a farm of 3,000
// ewes with ten seasons of records; then the screens that walk the registers (females, males,
// dry ewes) on one flock of the 100-flock server folder and on that flock alone.
//
//   bench_grouptreat <farm folder> <server folder> <one-flock folder>

#include "usage.h"
#include "flockfolder.h"
#include "timing.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessages.h"
#include "lambing/FrmNacTratBajaParidera.h"
#include "lambing/FrmNacTratBorrar.h"
#include "lambing/FrmNacTratConCord.h"
#include "lambing/FrmNacTratEnOrdeno.h"
#include "lambing/FrmNacTratEsponja.h"
#include "lambing/FrmNacTratHembras.h"
#include "lambing/FrmNacTratMachos.h"
#include "lambing/FrmNacTratNoPare.h"
#include "lambing/FrmNacTratOrdeno.h"
#include "lambing/FrmNacTratProduccion.h"
#include "lambing/FrmNacTratSecas.h"
#include "shell/Wiring.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <cstdio>
#include <string>

namespace {

std::string farmFolder;
std::string serverFolder;
std::string flockFolder;

template <class F>
double timed(F f)
{
    const auto t0 = bench::Clock::now();
    f();
    return bench::ms(bench::Clock::now() - t0);
}

kit::ScriptedMessages* gMsgs = nullptr;

QString lastBox()
{
    for (auto it = gMsgs->records().rbegin(); it != gMsgs->records().rend(); ++it)
        if (it->kind == kit::ScriptedMessages::Kind::Box) return it->text;
    return QString();
}

// One run of a group screen as it opens (its criteria at their defaults), the first treatment
// of its list chosen; each run on a date of its own, so that no run finds another's records.
int gRun = 0;
QString nextDate() { return kit::dateToText(kit::today().addDays(-gRun++)); }

template <class Form>
void runScreen(const char* name, const QString& fecha = nextDate())
{
    Form form;
    form.show();
    form.oFecha->setText(fecha);
    form.oTratamiento->setCurrentIndex(0);
    const double t = timed([&] { form.AceptarClick(); });
    std::printf("%s: %.1f ms (%s)\n", name, t, lastBox().toUtf8().constData());
}

void setFolder(const std::string& folder, const std::string& sigla)
{
    QDir::setCurrent(QString::fromStdString(folder));
    QDir().mkpath(QStringLiteral("DATOS"));
    QFile tablas(QStringLiteral("DATOS/TABLAS.TXT"));
    if (tablas.open(QIODevice::WriteOnly)) tablas.write("[T500|01|VACUNA]\r\n[T500|02|DESPARASITADA]\r\n");
    kit::AppData().set(QStringLiteral("cSigla"), QString::fromStdString(sigla));
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 3, "bench_grouptreat <carpeta de la granja> <carpeta del servidor> "
                                       "<carpeta de una ganadería>"))
        return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    farmFolder = argv[1];
    serverFolder = argv[2];
    flockFolder = argv[3];

    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});
    gMsgs = &msgs;

    bench::FolderSpec farm;
    farm.flocks = 1;
    farm.ewes = 3000;
    double t = timed([&] { bench::layOutFarmFolder(farmFolder, 0, farm); });
    std::printf("farm folder of 3,000 ewes laid out: %.1f s\n", t / 1000);
    setFolder(farmFolder, bench::flockSigla(0));
    // After the last season's lambings, so that every group has members.
    kit::FixedToday today(xbase::Date::fromYmd(farm.lastYear, 4, 15));

    runScreen<TFrmNacTratOrdeno>("mothers to milking");
    runScreen<TFrmNacTratConCord>("mothers with lamb");
    runScreen<TFrmNacTratNoPare>("ewes not lambed");
    runScreen<TFrmNacTratSecas>("dry ewes");
    runScreen<TFrmNacTratEnOrdeno>("ewes in milk");
    {
        TFrmNacTratProduccion form;
        form.show();
        form.oFecha->setText(nextDate());
        form.oTratamiento->setCurrentIndex(0);
        form.oDesde->setText(kit::dateToText(xbase::Date::fromYmd(farm.lastYear, 1, 1)));
        form.oSuperior->setText(QStringLiteral("200"));
        t = timed([&] { form.AceptarClick(); });
        std::printf("mothers by production: %.1f ms (%s)\n", t, lastBox().toUtf8().constData());
    }
    runScreen<TFrmNacTratBajaParidera>("leavings of a season");
    runScreen<TFrmNacTratMachos>("males");
    const QString hembras = nextDate();
    runScreen<TFrmNacTratHembras>("females", hembras);
    runScreen<TFrmNacTratBorrar>("deleting the females' treatment", hembras);
    {
        TFrmNacTratEsponja form;
        form.show();
        form.oDesde->setText(kit::dateToText(xbase::Date::fromYmd(farm.lastYear - 1, 8, 1)));
        form.oHasta->setText(kit::dateToText(xbase::Date::fromYmd(farm.lastYear - 1, 12, 31)));
        t = timed([&] { form.AceptarClick(); });
        std::printf("sponges of a season: %.1f ms (%s)\n", t, lastBox().toUtf8().constData());
    }

    // The register walks seek the farm's code: flock "AB" among a hundred as fast as alone.
    bench::FolderSpec server;
    t = timed([&] {
        bench::layOutServerFolder(serverFolder, server);
        bench::layOutFarmFolder(flockFolder, 1, server);
    });
    std::printf("server folder and flock AB alone laid out: %.1f s\n", t / 1000);
    const QString hoy = kit::dateToText(kit::today());
    for (const auto& [folder, what] : {std::pair{flockFolder, "alone"}, std::pair{serverFolder, "among 100"}}) {
        setFolder(folder, bench::flockSigla(1));
        std::printf("flock %s %s:\n", bench::flockSigla(1).c_str(), what);
        runScreen<TFrmNacTratHembras>("  females", hoy);
        runScreen<TFrmNacTratMachos>("  males", hoy);
        runScreen<TFrmNacTratSecas>("  dry ewes", kit::dateToText(kit::today().addDays(-1)));
    }
    return 0;
}
