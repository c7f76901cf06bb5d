#pragma once
// The office program (soffice) run headless to convert files: the tests read back with it what
// the spreadsheet and text back ends wrote, and make with it the workbooks a user would bring.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "process_folder.h"

#include <memory>

namespace velmortest {

// The office's "major.minor" ("7.4"): from the installation's bootstrap settings beside the
// program, else as the program reports it; empty when neither says.
inline QString sofficeVersion(const QString& soffice)
{
    const QRegularExpression majorMinor(QStringLiteral("(\\d+)\\.(\\d+)"));
    QString said;
    QFile rc(QFileInfo(QFileInfo(soffice).canonicalFilePath()).dir().filePath(QStringLiteral("bootstraprc")));
    if (rc.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : rc.readAll().split('\n'))
            if (line.startsWith("ProductKey=")) said = QString::fromUtf8(line);
    }
    if (!majorMinor.match(said).hasMatch()) {
        QProcess p;
        p.start(soffice, {QStringLiteral("--version")});
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
        said = QString::fromUtf8(p.readAllStandardOutput());
    }
    const QRegularExpressionMatch m = majorMinor.match(said);
    return m.hasMatch() ? m.captured(1) + QLatin1Char('.') + m.captured(2) : QString();
}

// The profile's folder: none before the first call, and none again after a call the office did
// not finish.
inline std::unique_ptr<QTemporaryDir>& sofficeProfileSlot()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// The office's user profile of this test process: made on first use, in the temporary folder
// the process started with, and kept for the calls that follow, which run one after another
// (each waits for the office to finish); every process makes its own, so that parallel tests
// never share one. It starts out saying that this version has been started before: otherwise
// each start in a profile the office has never marked as started (and it never marks one
// headless) runs its drawing self-checks, about two thirds of a short conversion's time.
inline QString sofficeProfile(const QString& soffice)
{
    auto& dir = sofficeProfileSlot();
    if (!dir || !QFileInfo::exists(dir->path())) {
        dir = std::make_unique<QTemporaryDir>(startTempPath + QStringLiteral("/soffice-profile-XXXXXX"));
        const QString version = sofficeVersion(soffice);
        QFile settings(dir->filePath(QStringLiteral("user/registrymodifications.xcu")));
        if (!version.isEmpty() && QDir().mkpath(dir->filePath(QStringLiteral("user")))
            && settings.open(QIODevice::WriteOnly)) {
            settings.write(QStringLiteral(
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                               "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                               "<item oor:path=\"/org.openoffice.Setup/Product\"><prop oor:name=\"ooSetupLastVersion\" "
                               "oor:op=\"fuse\"><value>%1</value></prop></item>\n"
                               "</oor:items>\n")
                               .arg(version)
                               .toUtf8());
        }
    }
    return QStringLiteral("file://") + dir->path();
}

} // namespace velmortest

// Converts files with the office to the format of `filter` ("csv:...", "xlsx", "rtf:..."), all
// in one start; each output file takes its input's base name; `inFilter` reads the inputs with
// those import options (a CSV's separators and character set). False when the program is
// missing or did not finish.
inline bool sofficeConvert(const QStringList& files, const QString& filter, const QString& outDir,
                           const QString& inFilter = {})
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return false;
    QProcess p;
    QStringList args{QStringLiteral("-env:UserInstallation=") + velmortest::sofficeProfile(soffice),
                     QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"), filter,
                     QStringLiteral("--outdir"), outDir};
    if (!inFilter.isEmpty()) args << QStringLiteral("--infilter=") + inFilter;
    args += files;
    p.start(soffice, args);
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        // An office left running would still hold the profile: the next call makes a new one.
        velmortest::sofficeProfileSlot().reset();
        return false;
    }
    return true;
}

// Converts files to CSV with the office. Returns the CSV texts (first sheet) by input file,
// empty on failure.
inline QStringList sofficeCsv(const QStringList& files, const QString& outDir)
{
    if (!sofficeConvert(files, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"), outDir))
        return {};
    QStringList out;
    for (const QString& f : files) {
        QFile csv(outDir + QLatin1Char('/') + QFileInfo(f).completeBaseName() + QStringLiteral(".csv"));
        out << (csv.open(QIODevice::ReadOnly) ? QString::fromUtf8(csv.readAll()) : QString());
    }
    return out;
}
