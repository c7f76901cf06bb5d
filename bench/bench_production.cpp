// The milk and meat production screens and the sire cards over the synthetic association's
// server folder (100 flocks x 300 ewes x 10 seasons by default), offscreen.
//
//   bench_production <folder> [page downs]
//
// The folder is laid out by the flock generator when it has no Genealo.dat yet. Steps, each a
// run of Page Down key events through the screen's own key handling (refresh included):
//  - "Producciones" (TFrmProducciones) over the ewes with lactations;
//  - "Consulta de controles" (TFrmProdControles) over the lactations;
//  - the milk sire card (TFrmProdFicha) over the animals with lactations;
//  - the meat sire card (TFrmCarneFicha) over the three registers;
//  - the meat consultation (TFrmCarneProduccion) with "Buscar en todas las ganaderías" on, so
//    that each step gathers the animal's lambings in every meat flock.

#include "usage.h"
#include "flockfolder.h"
#include "kit/AppData.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessages.h"
#include "register/FrmCarneFicha.h"
#include "register/FrmCarneProduccion.h"
#include "register/FrmProdControles.h"
#include "register/FrmProdFicha.h"
#include "register/FrmProducciones.h"
#include "shell/Wiring.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

template <class Screen>
void pageDowns(const char* name, Screen& screen, int steps, const std::function<QString()>& shown)
{
    screen.show();
    QCoreApplication::processEvents();
    std::vector<double> t;
    for (int i = 0; i < steps; ++i) {
        const auto t0 = Clock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(&screen, &press);
        QCoreApplication::processEvents();
        t.push_back(ms(Clock::now() - t0));
    }
    std::sort(t.begin(), t.end());
    double sum = 0;
    for (double x : t) sum += x;
    std::printf("%s: %d steps to %s: median %.2f ms, mean %.2f ms, 95%% %.2f ms, max %.2f ms\n", name, steps,
                qPrintable(shown()), t[t.size() / 2], sum / double(t.size()), t[t.size() * 95 / 100], t.back());
    screen.hide();
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_production <carpeta del servidor> [avances de página]")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    const std::string folder = argv[1];
    const int steps = argc > 2 ? std::atoi(argv[2]) : 1000;
    if (!fs::exists(fs::path(folder) / "Genealo.dat")) {
        const auto start = Clock::now();
        bench::layOutServerFolder(folder);
        std::printf("server folder laid out: %.1f s\n", ms(Clock::now() - start) / 1000);
    }
    QDir::setCurrent(QString::fromStdString(folder));
    kit::IniFile::write(QDir::current().filePath(QStringLiteral("Velmor.ini")), "Insemina", "PathZolta",
                        QString::fromStdString(folder));
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AA"));
    // The end of a table is the only box; it is answered by itself.
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    {
        TFrmProducciones screen;
        screen.MnuInicio();
        pageDowns("Producciones Page Down", screen, steps, [&] { return screen.oCodigo->text(); });
    }
    {
        TFrmProdControles screen;
        screen.MnuInicio();
        pageDowns("Consulta de controles Page Down", screen, steps,
                  [&] { return screen.oCodigo->text() + QLatin1Char(' ') + screen.oParto->text(); });
    }
    {
        TFrmProdFicha screen;
        screen.MnuInicio();
        pageDowns("Ficha de machos Page Down", screen, steps, [&] { return screen.cCodigo; });
    }
    {
        TFrmCarneFicha screen;
        screen.SeekOtra(QStringLiteral("ABAB000001")); // flock AB breeds for meat
        pageDowns("Ficha de machos carne Page Down", screen, steps, [&] { return screen.cCodigo; });
    }
    {
        TFrmCarneProduccion screen;
        screen.SeekOtra(QStringLiteral("ABAB000001"));
        screen.VerVentasClick();
        pageDowns("Consulta producciones carne, todas las ganaderias, Page Down", screen, steps / 10,
                  [&] { return screen.cCodigo + QStringLiteral(" (") + QString::number(screen.vEzo.size()) +
                               QStringLiteral(" meat flocks)"); });
    }
    return 0;
}
