// The herd-book listings over bench/flockgen's folder read as one farm's tables (the farm's
// code one of its flocks), offscreen, each run twice to its last page: the genealogy and
// auxiliary registers, the culled animals, the rams with their genetic values, the live
// animals, the defects and the flock counts (one treatment seek per animal). Then the first
// 1,000 animals of the flock in the genealogy register (all of them when it has fewer) are each
// given a note and the notes listing runs; then the offspring of a ram.
//
//   bench_herdbook <folder> [flock code, AA when none]
//
// The notes are written to the folder given (Notas.Dat and IdentNot.dat, which flockgen leaves
// empty), again at every run: give it a folder of its own or a copy.
//
// Lay the folder out first:
//
//   build/bench/flockgen /tmp/velmor-server 100 430 10

#include "usage.h"
#include "keep_preview.h"
#include "common/Dbt.h"
#include "common/Helpers.h"
#include "common/RedFile.h"
#include "printing/VelmorPrn.h"
#include "printing/ZtPrnUi.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/PageCanvas.h"
#include "kit/ScriptedMessages.h"
#include "register/Notas.h"
#include "reports/herdbook/FrmGenLstBajas.h"
#include "reports/herdbook/FrmGenLstDefecto.h"
#include "reports/herdbook/FrmGenLstDesc.h"
#include "reports/herdbook/FrmGenLstFun.h"
#include "reports/herdbook/FrmGenLstGen.h"
#include "reports/herdbook/FrmGenLstMachos.h"
#include "reports/herdbook/FrmGenLstNotas.h"
#include "reports/herdbook/FrmGenLstNum.h"
#include "reports/herdbook/FrmGenLstVivas.h"
#include "shell/Wiring.h"
#include "xbase/filename.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Notes for the first `n` animals of the flock in the genealogy register.
int addNotes(const std::string& sigla, int n)
{
    DbtHandle store = QFile::exists(QString::fromStdString(xbase::resolvePath("Notas.Dat")))
                          ? REDDBTABRE(QStringLiteral("Notas.Dat"), QStringLiteral("Notas.ind"))
                          : REDDBTCREA(QStringLiteral("Notas.Dat"), QStringLiteral("Notas.ind"));
    auto genealo = xbase::WorkArea::open(xbase::resolvePath("Genealo.dat"), {true, true, {}});
    genealo->openIndex(xbase::resolvePath("Genealo.ind"));
    genealo->setOrder("Identific");
    auto index = xbase::WorkArea::open(xbase::resolvePath("IdentNot.dat"), {true, false, {}});
    index->openIndex(xbase::resolvePath("IdentNot.ind"));
    int made = 0;
    genealo->seek(sigla, true);
    for (; !genealo->eof() && made < n && genealo->getString("Identific").starts_with(sigla); genealo->skip()) {
        const std::string code = genealo->getString("Identific");
        const std::string text = notas::toStored(QStringLiteral("Revisada el %1 por el veterinario de la asociación; "
                                                                "cojera leve de la pata trasera izquierda|"
                                                                "Tratada con antibiótico durante cinco días")
                                                     .arg(made));
        const std::string key = REDDBTGRABA(store, kDbtNoKey, text);
        if (!index->append()) break;
        index->putString("Ident", code);
        index->putString("Notas", key);
        index->commit();
        index->unlockAll();
        ++made;
    }
    REDDBTCIERRA(store);
    return made;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    if (bench::lacksArguments(argc, 1,
                               "bench_herdbook <carpeta> [ganadería]\n"
                               "     añade a la carpeta una nota a cada uno de los 1.000 primeros animales de la\n"
                               "     ganadería (Notas.Dat, IdentNot.dat), de nuevo en cada ejecución"))
        return 2;
    if (!QDir::setCurrent(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath())) {
        std::fprintf(stderr, "no existe la carpeta %s\n", argv[1]);
        return 2;
    }
    const QString sigla = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("AA");
    kit::AppData().set("cSigla", sigla);
    kit::AppData().set("lCruce", true);
    bench::KeepPreview ui;
    setZtPrnUi(&ui);
    kit::ScriptedMessages msgs;

    auto timed = [&](reports::ReportDialog& form, const QString& step) {
        for (int run = 1; run <= 2; ++run) {
            ui.doc.reset();
            const auto start = Clock::now();
            form.Imprimir(false);
            const double t = seconds(Clock::now() - start);
            std::printf("%s, run %d: %d pages: %.3f s\n", step.toUtf8().constData(), run, ui.doc ? ui.doc->pageCount() : 0, t);
        }
        form.done(2);
    };
    {
        TFrmGenLstGen form;
        timed(form, "genealogy register of " + sigla);
    }
    {
        TFrmGenLstFun form;
        timed(form, "auxiliary register of " + sigla);
    }
    {
        TFrmGenLstBajas form;
        form.show();
        timed(form, "culled animals of " + sigla);
    }
    {
        TFrmGenLstMachos form;
        form.show();
        timed(form, "rams of " + sigla);
    }
    {
        TFrmGenLstVivas form;
        form.show();
        timed(form, "live animals of " + sigla);
    }
    {
        TFrmGenLstDefecto form;
        form.show();
        timed(form, "defects of " + sigla);
    }
    {
        TFrmGenLstNum form;
        form.show();
        timed(form, "flock counts of " + sigla);
    }
    {
        const int notes = addNotes(sigla.toStdString(), 1000);
        TFrmGenLstNotas form;
        form.show();
        timed(form, QStringLiteral("notes of %1 animals").arg(notes));
    }
    {
        // The sire of the flock's first animal.
        QString padre;
        {
            auto genealo = xbase::WorkArea::open(xbase::resolvePath("Genealo.dat"), {true, true, {}});
            genealo->openIndex(xbase::resolvePath("Genealo.ind"));
            genealo->setOrder("Identific");
            for (genealo->seek(sigla.toStdString(), true); !genealo->eof() && padre.isEmpty(); genealo->skip())
                padre = QString::fromStdString(genealo->getString("Padre")).trimmed();
        }
        TFrmGenLstDesc form;
        form.show();
        form.oOveja->setText(padre);
        timed(form, "offspring of the ram " + padre);
    }
    for (const QString& e : ui.errors) std::printf("message: %s\n", e.toUtf8().constData());
    setZtPrnUi(nullptr);
    return ui.errors.isEmpty() ? 0 : 1;
}
