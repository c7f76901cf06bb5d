// Readings download: every line received reaches the readings file, and the reader is erased
// only once that file is on disk.
#include "support_reader.h"
#include "../kit/file_size_limit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>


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
    bench.ui.onAsk = [](const QString&) { return false; };
    bench.ops.AcDownloadExecute();

    ASSERT_EQ(bench.readingsFiles().size(), 1) << bench.ui.transcript().join("\n").toStdString();
    const QString file = bench.readingsFiles()[0];
    EXPECT_EQ(bench.fileLines(file), qlines(readings));
    EXPECT_EQ(bench.link.terminal().size(), Comunicacions::TerminalMaxLines);
    EXPECT_EQ(bench.link.terminal().last(), "[CSWOK]");
    // The working copy keeps the command lines the readings file leaves out.
    const QStringList tmp = bench.fileLines(bench.path("download.tmp"));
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
    QFile tmp(bench.path("download.tmp"));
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
    EXPECT_EQ(QDir(bench.dm.settings.download).entryList(QDir::Files), QStringList());
}
