// Readings download: every line received reaches the readings file, and the reader is erased
// only once that file is on disk.
#include "support_reader.h"
#include "../kit/file_size_limit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>


namespace {

QStringList qlines(const std::vector<std::string>& lines)
{
    QStringList out;
    for (const std::string& l : lines)
        out << QString::fromStdString(l);
    return out;
}

} // namespace

TEST(Download, MoreReadingsThanTheTerminalShowsAllReachTheFile)
{
    ReaderBench bench;
    const auto readings = makeReadings(Comunicacions::TerminalMaxLines + 500);
    bench.reader.setReadings(readings);
    bench.link.setTimeOut(2000);
    QStringList tmp;
    bench.ui.onAsk = [&](const QString&) {
        tmp = bench.fileLines(bench.dm.settings.download + "download.tmp");
        return false;
    };
    bench.ops.AcDownloadExecute();

    ASSERT_EQ(bench.readingsFiles().size(), 1) << bench.ui.transcript().join("\n").toStdString();
    const QString file = bench.readingsFiles()[0];
    EXPECT_EQ(bench.fileLines(file), qlines(readings));
    EXPECT_EQ(bench.link.terminal().size(), Comunicacions::TerminalMaxLines);
    EXPECT_EQ(bench.link.terminal().last(), "[CSWOK]");
    // The working copy keeps the command lines the readings file leaves out.
    ASSERT_EQ(tmp.size(), int(readings.size()) + 2);
    EXPECT_EQ(tmp.first(), "[CSW]");
    EXPECT_EQ(tmp.last(), "[CSWOK]");
    EXPECT_EQ(bench.ui.transcript(), QStringList({"ask: ¿Eliminar los controles?", "message: Descarga finalizada"}));
}

TEST(Download, FileNameIsUserCodeAndTimeInANewFolder)
{
    ReaderBench bench;
    bench.dm.settings.download = bench.path("a/b/c") + "/";
    bench.reader.setReadings(makeReadings(2));
    bench.ui.onAsk = [](const QString&) { return false; };
    bench.ops.AcDownloadExecute();
    ASSERT_EQ(bench.readingsFiles().size(), 1);
    const QFileInfo info(bench.readingsFiles()[0]);
    EXPECT_EQ(info.absolutePath(), bench.path("a/b/c"));
    EXPECT_TRUE(QRegularExpression("^U01[0-9]{14}\\.txt$").match(info.fileName()).hasMatch()) << info.fileName().toStdString();
}

// Names go by the second: a download in the same second as an earlier one must not replace
// that one's file, whose readings may already be erased from the reader.
TEST(Download, ADownloadInTheSameSecondKeepsTheEarlierFile)
{
    ReaderBench bench;
    ASSERT_TRUE(QDir().mkpath(bench.dm.settings.download));
    const QDateTime now = QDateTime::currentDateTime();
    QStringList earlier;
    for (int s = 0; s < 2; ++s) {
        earlier << bench.dm.settings.download + "U01" + now.addSecs(s).toString("yyyyMMddhhmmss") + ".txt";
        QFile f(earlier.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[P|EARLIER]\r\n");
    }
    const auto readings = makeReadings(4);
    bench.reader.setReadings(readings);
    bench.ui.onAsk = [](const QString&) { return true; };
    bench.ops.AcDownloadExecute();
    for (const QString& file : earlier)
        EXPECT_EQ(QString::fromLatin1(bench.fileBytes(file)), "[P|EARLIER]\r\n") << file.toStdString();
    const QStringList files = bench.readingsFiles();
    ASSERT_EQ(files.size(), 3);
    EXPECT_FALSE(earlier.contains(files.last()));
    EXPECT_EQ(bench.fileLines(files.last()), qlines(readings));
}

TEST(Download, EraseIsAskedOnlyWithTheReadingsOnDisk)
{
    ReaderBench bench;
    const auto readings = makeReadings(40);
    bench.reader.setReadings(readings);
    QStringList onDiskWhenAsked;
    bench.ui.onAsk = [&](const QString&) {
        const QStringList files = bench.readingsFiles();
        if (files.size() == 1)
            onDiskWhenAsked = bench.fileLines(files[0]);
        return true;
    };
    bench.ops.AcDownloadExecute();
    EXPECT_EQ(onDiskWhenAsked, qlines(readings));
    EXPECT_EQ(bench.reader.countFrames("[CEW]"), 1);
    EXPECT_TRUE(bench.reader.readings().empty());
    EXPECT_EQ(bench.ui.said.back().text, "Descarga finalizada");
}

TEST(Download, ReaderKeepsItsReadingsWhenTheFileCannotBeWritten)
{
    ReaderBench bench;
    bench.reader.setReadings(makeReadings(5));
    // The download folder cannot be made: a plain file stands where its parent should be.
    QFile blocker(bench.path("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    bench.dm.settings.download = bench.path("blocker/descargas") + "/";
    bench.ops.AcDownloadExecute();
    EXPECT_EQ(bench.ui.transcript(), QStringList({"error: Imposible grabar el archivo"}));
    EXPECT_EQ(bench.reader.countFrames("[CEW]"), 0);
    EXPECT_EQ(bench.reader.readings().size(), 5u);
}

TEST(Download, AnsweringNoKeepsTheReadingsInTheReader)
{
    ReaderBench bench;
    bench.dm.settings.language = LanguageItalian;
    bench.reader.setReadings(makeReadings(5));
    bench.ui.onAsk = [](const QString&) { return false; };
    bench.ops.AcDownloadExecute();
    EXPECT_EQ(bench.ui.transcript(), QStringList({"ask: Cancellare Controllo?", "message: Scaricamento terminato"}));
    EXPECT_EQ(bench.reader.countFrames("[CEW]"), 0);
    EXPECT_EQ(bench.reader.readings().size(), 5u);
}

TEST(Download, EmptyReaderSaysSoAndAsksNothingAboutErasing)
{
    ReaderBench bench;
    bench.dm.settings.language = LanguageEnglish;
    bench.ui.onAsk = [](const QString&) { return true; };
    bench.ops.AcDownloadExecute();
    ASSERT_EQ(bench.readingsFiles().size(), 1);
    EXPECT_EQ(QFileInfo(bench.readingsFiles()[0]).size(), 0);
    EXPECT_EQ(bench.ui.transcript(), QStringList({"information: The file is empty"}));
    EXPECT_EQ(bench.reader.countFrames("[CEW]"), 0);
}

TEST(Download, ViewingReadingsWritesNothing)
{
    ReaderBench bench;
    bench.reader.setReadings(makeReadings(3));
    bench.ops.OpcioMenuVeureLecturesClick();
    EXPECT_TRUE(bench.ui.said.empty());
    EXPECT_EQ(bench.link.terminal().size(), 5);
    EXPECT_FALSE(QFileInfo::exists(bench.path("download.tmp")));
    EXPECT_FALSE(QFileInfo::exists(bench.dm.settings.download));
    EXPECT_EQ(bench.reader.frames(), std::vector<std::string>{"[CSW]"}) << "no wake-up byte, one attempt";
}

// A disk that fills up half-way through the readings file (here: a file-size limit the working
// copy is already past): one message, and no part-written file in the folder the main program
// imports from, where it would be taken for a whole download.
TEST(Download, ReadingsFileThatCannotBeWrittenWholeIsNotLeftBehind)
{
    ReaderBench bench;
    ASSERT_TRUE(QDir().mkpath(bench.dm.settings.download));
    QFile tmp(bench.dm.settings.download + "download.tmp");
    ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
    tmp.write("[CSW]\r\n");
    for (const std::string& r : makeReadings(200))
        tmp.write(QByteArray::fromStdString(r) + "\r\n");
    tmp.write("[CSWOK]\r\n");
    tmp.close();

    bool stored = true;
    {
        FileSizeLimit small(2000);
        stored = bench.ops.StoreReadings();
    }

    EXPECT_FALSE(stored);
    EXPECT_EQ(bench.ui.transcript(), QStringList({"error: Imposible grabar el archivo"}));
    // Only the working copy, which the download that wrote it removes.
    EXPECT_EQ(QDir(bench.dm.settings.download).entryList(QDir::Files), QStringList({"download.tmp"}));
}

// The working copy of a download is written beside the readings files, never in whatever folder
// the program was started from, and none is left there however the download ends.
TEST(Download, WorkingCopyLiesBesideTheReadingsAndGoesHoweverTheDownloadEnds)
{
    enum class End { Done, ReaderSilent, WindowClosed, DiskFull };
    struct Case {
        const char* name;
        End end;
        QString said;  // the last thing the program says
    };
    const Case cases[] = {
        {"done", End::Done, "message: Descarga finalizada"},
        {"failure: the reader does not answer", End::ReaderSilent, "error: Time out"},
        {"given up: the window closed during the wait", End::WindowClosed, "error: Time out"},
        {"failure: the working copy cannot be written whole", End::DiskFull, "error: Imposible grabar el archivo"},
    };
    for (const Case& c : cases) {
        QTemporaryDir started;
        const QString before = QDir::currentPath();
        QDir::setCurrent(started.path());
        ReaderBench bench;
        bench.reader.setReadings(makeReadings(200));
        bench.ui.onAsk = [](const QString&) { return false; };
        if (c.end == End::ReaderSilent || c.end == End::WindowClosed)
            bench.reader.staySilent(0, -1);
        const QString beside = bench.dm.settings.download + "download.tmp";
        const QString inStarted = started.filePath("download.tmp");
        bool seenBeside = false;
        bool seenInStarted = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            seenBeside = seenBeside || QFileInfo::exists(beside);
            seenInStarted = seenInStarted || QFileInfo::exists(inStarted);
            if (c.end == End::WindowClosed && bench.reader.countFrames("[CSW]") > 0)
                bench.link.StopWaits();
        });
        watch.start(5);
        {
            // The readings (over 7 KB with the command lines) outgrow the room left.
            std::unique_ptr<FileSizeLimit> full(c.end == End::DiskFull ? new FileSizeLimit(2000) : nullptr);
            bench.ops.AcDownloadExecute();
        }
        watch.stop();
        QDir::setCurrent(before);

        ASSERT_FALSE(bench.ui.said.empty()) << c.name;
        EXPECT_EQ(bench.ui.transcript().last(), c.said) << c.name;
        EXPECT_TRUE(seenBeside) << c.name;
        EXPECT_FALSE(seenInStarted) << c.name;
        EXPECT_FALSE(QFileInfo::exists(beside)) << c.name;
        EXPECT_FALSE(QFileInfo::exists(inStarted)) << c.name;
        EXPECT_EQ(bench.readingsFiles().size(), c.end == End::Done ? 1 : 0) << c.name;
    }
}
