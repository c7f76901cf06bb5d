// The lambing browse and the treatments browse over the synthetic association's server folder
// (100 flocks x 300 ewes x 10 seasons by default), on a copy of the tables they write.
//
//   bench_lambbrowse [folder] [steps]
//
// The folder is laid out by the flock generator when it has no Genealo.dat yet; the births,
// treatments, coverings and registers are copied to "<folder>-lambbrowse" first. Steps:
//  - Page Down in provisional-number order and in mother order;
//  - Delete of a lamb of a twin lambing, with the recount of its litter;
//  - an accepted edit that moves one lamb of twins to another mother: Aceptar alone (checks,
//    write, sibling copy, recounts) and the window's whole round trip, the window filled and
//    accepted through the scripted message service;
//  - opening the treatments browse (on the last treatment appended).

#include "flockfolder.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessages.h"
#include "lambing/FrmNacEditar.h"
#include "lambing/FrmNacEditarEdit.h"
#include "lambing/FrmNacTratamientos.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
    double median, mean, p95, max;
};
Stats stats(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    double sum = 0;
    for (double x : t) sum += x;
    return {t[t.size() / 2], sum / double(t.size()), t[t.size() * 95 / 100], t.back()};
}

void print(const char* what, const std::vector<double>& t)
{
    const Stats s = stats(t);
    std::printf("%s: %zu times: median %.2f ms, mean %.2f ms, 95%% %.2f ms, max %.2f ms\n", what, t.size(), s.median,
                s.mean, s.p95, s.max);
}

void press(QWidget& w, Qt::Key key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
    QCoreApplication::processEvents();
}

// The browse on the first lamb of a twin lambing at or after the current record.
bool toTwin(TFrmNacEditar& b)
{
    kit::TDbfDataSet& p = *b.oDbfParto;
    for (; !p.eof(); p.skip())
        if (int(p.getNumber(QStringLiteral("NCrias"))) == 2 && !p.getString(QStringLiteral("Madre")).trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string folder = argc > 1 ? argv[1] : "/tmp/velmor-server";
    const int steps = argc > 2 ? std::atoi(argv[2]) : 1000;
    if (!fs::exists(fs::path(folder) / "Genealo.dat")) {
        const auto start = Clock::now();
        bench::layOutServerFolder(folder);
        std::printf("server folder laid out: %.1f s\n", ms(Clock::now() - start) / 1000);
    }
    // The deletes and edits go to a copy: the laid-out folder serves the other benchmarks.
    const fs::path work = folder + "-lambbrowse";
    fs::remove_all(work);
    fs::create_directories(work);
    const std::set<std::string> tables{"genealo", "fundacio", "bajas", "otras", "cubricio", "nacimien", "tratamie"};
    for (const auto& f : fs::directory_iterator(folder)) {
        std::string stem = f.path().stem().string();
        std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (tables.count(stem)) fs::copy_file(f.path(), work / f.path().filename());
    }
    QDir::setCurrent(QString::fromStdString(work.string()));
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AA"));
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    TFrmNacEditar browse;
    browse.show();
    QCoreApplication::processEvents();
    std::vector<double> t;
    for (int i = 0; i < steps; ++i) {
        const auto t0 = Clock::now();
        press(browse, Qt::Key_PageDown);
        t.push_back(ms(Clock::now() - t0));
    }
    print("Page Down in number order", t);

    browse.lNumProv = false;
    browse.oDbfParto->setOrder(QStringLiteral("Madre"));
    press(browse, Qt::Key_Home);
    t.clear();
    for (int i = 0; i < steps; ++i) {
        const auto t0 = Clock::now();
        press(browse, Qt::Key_PageDown);
        t.push_back(ms(Clock::now() - t0));
    }
    print("Page Down in mother order", t);

    // Deletes answer yes; each one takes a twin further on in number order.
    browse.lNumProv = true;
    browse.oDbfParto->setOrder(QStringLiteral("NumProv"));
    browse.oDbfParto->goTop();
    t.clear();
    for (int i = 0; i < 100 && toTwin(browse); ++i) {
        browse.ShowDatos();
        msgs.expect("MSGBORRAR").answer(true);
        const auto t0 = Clock::now();
        press(browse, Qt::Key_Delete);
        t.push_back(ms(Clock::now() - t0));
    }
    if (!t.empty()) print("Delete with its recount", t);

    // Edits: one lamb of twins to another mother. Timed twice: Aceptar alone (the checks, the
    // write, the sibling copy and the recounts) and the whole round trip of the window.
    t.clear();
    std::vector<double> accept;
    browse.oDbfParto->goTop();
    for (int i = 0; i < 100 && toTwin(browse); ++i) {
        const uint32_t recno = browse.oDbfParto->recNo();
        const QString madre = browse.oDbfParto->getString(QStringLiteral("Madre")).trimmed();
        const QString otra = madre.left(4) + QString::number(madre.mid(4).toInt() % 999999 + 1).rightJustified(6, u'0');
        browse.ShowDatos();
        msgs.expectDialog(QStringLiteral("TFrmNacEditarEdit")).handle([&](QDialog& d) {
            auto& e = static_cast<TFrmNacEditarEdit&>(d);
            e.oMadre->setText(otra);
            const auto a0 = Clock::now();
            e.AceptarClick();
            accept.push_back(ms(Clock::now() - a0));
            return d.result();
        });
        const auto t0 = Clock::now();
        press(browse, Qt::Key_Return);
        t.push_back(ms(Clock::now() - t0));
        browse.oDbfParto->goTo(recno);
        browse.oDbfParto->skip();
    }
    if (!accept.empty()) print("Aceptar of an edit moving one of twins", accept);
    if (!t.empty()) print("Edit window moving one of twins, opened to closed", t);

    t.clear();
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        auto trat = std::make_unique<TFrmNacTratamientos>();
        trat->show();
        QCoreApplication::processEvents();
        t.push_back(ms(Clock::now() - t0));
    }
    print("Treatments browse opened", t);
    return 0;
}
