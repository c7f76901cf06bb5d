#pragma once
// The start of the report benchmarks over the synthetic association's server folder: the
// folder named on the command line, laid out when it has no Genealo.dat yet and made the working
// folder, then opened as a dairy server edition.

#include "flockfolder.h"
#include "usage.h"
#include "printing/VelmorPrn.h"
#include "kit/AppData.h"
#include "kit/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>

namespace bench {

// The folder of argv[1] as the working folder, laid out first when needed ("server folder laid
// out: .. s"); empty after printing the usage or the error when there is none.
inline QString serverFolder(int argc, char** argv, const char* usage)
{
    if (lacksArguments(argc, 1, usage)) return {};
    if (!std::filesystem::exists(std::filesystem::path(argv[1]) / "Genealo.dat")) {
        const auto start = std::chrono::steady_clock::now();
        layOutServerFolder(argv[1]);
        std::printf("server folder laid out: %.1f s\n",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "no existe la carpeta %s\n", argv[1]);
        return {};
    }
    return folder;
}

// The association of argv[2..4] (flocks, ewes, seasons), the generator's default without them.
inline FolderSpec specOf(int argc, char** argv)
{
    FolderSpec spec;
    if (argc >= 5) {
        spec.flocks = std::atoi(argv[2]);
        spec.ewes = std::atoi(argv[3]);
        spec.seasons = std::atoi(argv[4]);
    }
    return spec;
}

// The folder laid out from `spec` (over whatever it held), then made the working folder.
inline FolderCounts freshServerFolder(const QString& folder, const FolderSpec& spec)
{
    const FolderCounts counts = layOutServerFolder(folder.toStdString(), spec);
    QDir::setCurrent(folder);
    return counts;
}

// The records the layout wrote into `file` (any case).
inline uint32_t recordsOf(const FolderCounts& counts, const char* file)
{
    for (const auto& [name, n] : counts)
        if (QString::fromStdString(name).compare(QLatin1String(file), Qt::CaseInsensitive) == 0) return n;
    return 0;
}

// A dairy server edition on the folder (its PathZolta), the farm code given, the report engine
// in its server mode.
inline void dairyServerEdition(const QString& folder, const QString& sigla)
{
    kit::IniFile::write(QDir(folder).filePath("Velmor.ini"), "Insemina", "PathZolta", folder);
    kit::AppData().set("cTipoServer", "L");
    kit::AppData().set("cSigla", sigla);
    prnEntorno().lServer = true;
}

} // namespace bench
