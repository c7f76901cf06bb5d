// The association server's files for the university and a farm's births taken in, over a whole
// association's tables, as the screens do it, offscreen:
//
//   bench_university <folder> [lambs]
//
// The folder is laid out first by the flock generator (100 flocks, bench/flockfolder.h) and is
// the working folder. Then: .\datos\DatosPartos.dbf of every birth (a covering seek for each),
// IA.Dbf of every covering (a births seek for each AI one), and a farm backup SEGDAT.ZIP holding
// `lambs` new births of flock "AC" in 2027 imported into the folder's births table; then
// `lambs` births of 2028 imported from a bare births table (the import without the archive).

#include "usage.h"
#include "exchange/FrmLstInsResMadreIA.h"
#include "exchange/FrmVarExpUniversidad.h"
#include "exchange/FrmVarImpPartos.h"
#include "flockfolder.h"
#include "kit/DateText.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessages.h"
#include "kit/Zip.h"
#include "shell/Areas.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/Modos.h"
#include "shell/Wiring.h"
#include "xbase/workarea.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string folder;
uint32_t lambs = 3000;

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

uint32_t records(const std::string& path) { return xbase::WorkArea::open(path, {true, true, ""})->recCount(); }

// `lambs` lambings of the flock's ewes in `year`, new to the folder, as the farm's births table
// Nacimien.dat in `farm`.
void farmBirths(const std::string& farm, int year)
{
    fs::create_directories(farm);
    const std::string path = farm + "/Nacimien.dat";
    fs::remove(path);
    xbase::WorkArea::create(path, shell::fieldDefs(ESTRUCTURA("PARTO")));
    auto out = xbase::WorkArea::open(path, {false, false, ""});
    auto source = xbase::WorkArea::open(shell::dataFilePath(FILEDAT("GENEALO")), {true, true, ""});
    std::vector<std::string> ewes;
    for (source->goTop(); !source->eof(); source->skip()) {
        const std::string e = source->getString("Identific");
        if (e.rfind("AC", 0) == 0 && source->getString("Sexo") != "M") ewes.push_back(e);
    }
    for (uint32_t i = 0; i < lambs && !ewes.empty(); ++i) {
        out->append();
        out->putString("Madre", ewes[i % ewes.size()]);
        // Every ewe lambs once: her lambs share the date and differ in number.
        out->putDate("FechaParto", xbase::Date::fromYmd(year, 2, 1).addDays(int((i % ewes.size()) % 40)));
        char num[16];
        std::snprintf(num, sizeof num, "%02d%04u", year % 100, i);
        out->putString("NumProv", num);
        out->putString("Sexo", i % 2 ? "M" : "H");
        out->putNumber("NCrias", 1);
        out->commit();
    }
}

// The backup: the births of 2027 packed as SEGDAT.ZIP.
void backup(const std::string& farm)
{
    farmBirths(farm, 2027);
    const std::string path = farm + "/Nacimien.dat";
    kit::ZipWriter zip(QString::fromStdString(farm + "/SEGDAT.ZIP"));
    zip.addFile(QString::fromStdString(path), QStringLiteral("Nacimien.dat"));
    zip.close();
    fs::remove(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (bench::lacksArguments(argc, 1, "bench_university <carpeta> [corderos]")) return 2;
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    shell::installWiring();
    folder = argv[1];
    if (argc > 2) lambs = uint32_t(std::strtoul(argv[2], nullptr, 10));

    auto start = std::chrono::steady_clock::now();
    const bench::FolderCounts counts = bench::layOutServerFolder(folder);
    uint64_t total = 0;
    for (const auto& [file, n] : counts) total += n;
    std::printf("server folder: %llu records: %.1f s\n", static_cast<unsigned long long>(total),
                seconds(std::chrono::steady_clock::now() - start));
    QDir::setCurrent(QString::fromStdString(folder));
    const QString ini = QDir::current().filePath(QStringLiteral("Velmor.ini"));
    kit::IniFile::write(ini, QStringLiteral("Insemina"), QStringLiteral("Zolta"), QStringLiteral("1"));
    kit::IniFile::write(ini, QStringLiteral("Insemina"), QStringLiteral("Insemina"), QStringLiteral("I0"));
    kit::IniFile::write(ini, QStringLiteral("Insemina"), QStringLiteral("PathZolta"), QString::fromStdString(folder + "/"));
    kit::IniFile::write(ini, QStringLiteral("Insemina"), QStringLiteral("PathPartos"), QString::fromStdString(folder + "/granja/"));
    shell::applyOperatingMode();

    // Every box is answered by itself.
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler([](const std::string&, const char*, int) {});

    {
        TFrmVarExpUniversidad form;
        start = std::chrono::steady_clock::now();
        form.GenerarClick();
        std::printf("DatosPartos.dbf: %u births: %.2f s\n", records(folder + "/datos/DatosPartos.dbf"),
                    seconds(std::chrono::steady_clock::now() - start));
    }
    {
        TFrmLstInsResMadreIA form;
        const std::string ia = folder + "/Blup leche/IA.Dbf";
        fs::create_directories(folder + "/Blup leche");
        start = std::chrono::steady_clock::now();
        form.ExportarDbf(QString::fromStdString(ia), QStringLiteral("IA.Dbf"));
        std::printf("IA.Dbf: %u results of %u coverings: %.2f s\n", fs::exists(ia) ? records(ia) : 0,
                    records(shell::dataFilePath(FILEDAT("CUB"))), seconds(std::chrono::steady_clock::now() - start));
    }
    // The births screen takes `file` from PathPartos, births from the year on; one line with the
    // time and the births table's records before and after.
    auto importBirths = [](const char* step, const QString& file, int year) {
        const uint32_t before = records(shell::dataFilePath(FILEDAT("PARTO")));
        TFrmVarImpPartos form;
        form.oFichero->setText(file);
        form.oFecha->setText(kit::dateToText(xbase::Date::fromYmd(year, 1, 1)));
        const auto start = std::chrono::steady_clock::now();
        form.ImportarClick();
        const double took = seconds(std::chrono::steady_clock::now() - start);
        std::printf("%s of %u lambs imported: %.2f s (Nacimien.dat %u -> %u records)\n", step, lambs, took, before,
                    records(shell::dataFilePath(FILEDAT("PARTO"))));
    };
    backup(folder + "/granja");
    importBirths("farm backup", QStringLiteral("SEGDAT.ZIP"), 2027);
    // The same import from a bare births table: no archive to unpack, so no unpacking notice,
    // which stays at least 2 s on screen.
    farmBirths(folder + "/granja", 2028);
    importBirths("bare births table", QStringLiteral("Nacimien.dat"), 2028);
    int boxes = 0;
    for (const auto& r : msgs.records())
        if (r.kind == kit::ScriptedMessages::Kind::Box) {
            ++boxes;
            std::printf("  box: %s\n", r.text.toUtf8().constData());
        }
    return 0;
}
