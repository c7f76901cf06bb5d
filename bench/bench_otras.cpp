// The genotyping laboratory's ewe file imported on the non-registered ewes' screen, against
// the registers of the 100-flock server folder, offscreen.
//
//   bench_otras <folder> [lines]
//
// The folder is laid out first by the flock generator (bench/flockfolder.h) and is the working
// folder, farm "AB". The file has `lines` lines: nine in ten are new ewes (code "ZZZZ-n"), the
// rest boluses the genealogy register already has (counted as existing). Every line costs a
// seek per register on bolus and on code.

#include "usage.h"
#include "flockfolder.h"
#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/ScriptedMessages.h"
#include "register/FrmGenOtras.h"
#include "shell/Wiring.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string folder;
int lines = 5000;

double ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

uint32_t records(const char* file)
{
    return xbase::WorkArea::open(file, {true, true, ""})->recCount();
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_otras <carpeta> [líneas]")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    folder = argv[1];
    if (argc > 2) lines = std::atoi(argv[2]);

    auto start = std::chrono::steady_clock::now();
    const bench::FolderCounts counts = bench::layOutServerFolder(folder);
    uint64_t total = 0;
    for (const auto& [file, n] : counts) total += n;
    std::printf("server folder: %llu records: %.1f s\n", static_cast<unsigned long long>(total),
                ms(std::chrono::steady_clock::now() - start) / 1000);
    QDir::setCurrent(QString::fromStdString(folder));
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));

    // Boluses the genealogy register has, for the lines of known ewes.
    std::vector<std::string> known;
    {
        auto genealo = xbase::WorkArea::open("Genealo.dat", {true, true, ""});
        for (genealo->goTop(); !genealo->eof() && int(known.size()) < lines / 10; genealo->skip()) {
            const std::string bolo = genealo->getString("Bolo");
            if (bolo.find_first_not_of(' ') != std::string::npos) known.push_back(bolo);
        }
    }
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("laboratorio.txt"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        for (int i = 0; i < lines; ++i) {
            const bool old = i % 10 == 9 && size_t(i / 10) < known.size();
            const QString bolo = old ? QString::fromStdString(known[size_t(i / 10)])
                                     : QStringLiteral("072408%1").arg(9000000000LL + i);
            out.write(QStringLiteral("[|0000%1|%2|010720||ZZ||%3||00|%4]\r\n")
                          .arg(bolo)
                          .arg(i)
                          .arg(i % 3 ? QStringLiteral("999") : QStringLiteral("123"))
                          .arg(i % 2 ? QStringLiteral("01") : QStringLiteral("02"))
                          .toLatin1());
        }
    }
    const uint32_t before = records("otras.dat");

    // The file dialog gets the file; every box is answered by itself.
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});
    msgs.expectDialog("QFileDialog").handle([file](QDialog& d) {
        if (auto* name = d.findChild<QLineEdit*>("fileNameEdit")) name->setText(file);
        d.accept();
        return 0;
    });
    MNUGENOTRAS();
    auto* screen = qobject_cast<TFrmGenOtras*>(GETFORM(QStringLiteral("TFrmGenOtras")));
    if (!screen) {
        std::printf("the screen did not open\n");
        return 1;
    }
    start = std::chrono::steady_clock::now();
    screen->MnuImportar();
    const double imported = ms(std::chrono::steady_clock::now() - start);
    std::printf("laboratory file of %d lines imported: %.0f ms\n", lines, imported);
    std::printf("  otras.dat %u -> %u records\n", before, records("otras.dat"));
    for (const auto& r : msgs.records())
        if (r.kind == kit::ScriptedMessages::Kind::Box)
            std::printf("  box %s: %s\n", qPrintable(r.function), qPrintable(QString(r.text).replace(u'\n', u' ')));
    screen->close();
    return 0;
}
