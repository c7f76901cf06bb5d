// The lambing browse and the treatments browse over the synthetic association's server folder
// (100 flocks x 300 ewes x 10 seasons by default), on a copy of the tables they write.
//
//   bench_lambbrowse <folder> [steps]
//
// The folder is laid out by the flock generator when it has no Genealo.dat yet; the births,
// treatments, coverings and registers are copied to "<folder>-lambbrowse" first. Steps:
//  - Page Down in provisional-number order and in mother order;
//  - Delete of a lamb of a twin lambing, with the recount of its litter;
//  - an accepted edit that moves one lamb of twins to another mother: Aceptar alone (checks,
//    write, sibling copy, recounts) and the window's whole round trip, the window filled and
//    accepted through the scripted message service;
//  - opening the treatments browse (on the last treatment appended).

#include "usage.h"
#include "flockfolder.h"
#include "timing.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessages.h"
#include "lambing/FrmNacEditar.h"
#include "lambing/FrmNacEditarEdit.h"
#include "lambing/FrmNacTratamientos.h"
#include "shell/Wiring.h"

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

using bench::Clock;
using bench::ms;
void print(const char* what, const std::vector<double>& t) { bench::printTimes(what, t); }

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
    if (bench::lacksArguments(argc, 1, "bench_lambbrowse <carpeta del servidor> [pasos]")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    const std::string folder = argv[1];
    const int steps = argc > 2 ? std::atoi(argv[2]) : 1000;
    // The writes go to a copy: the laid-out folder serves the other benchmarks.
    const fs::path work = bench::workCopy(folder, "-lambbrowse", {"genealo", "fundacio", "bajas", "otras", "cubricio", "nacimien", "tratamie"});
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
