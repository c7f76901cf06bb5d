// The serial link: field splitting, line assembly, port names, and the waits over a real
// pseudo-terminal with a simulated reader that splits, loses or withholds its replies.
#include "support_reader.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <ctime>

TEST(NextField, SplitsBracketedAndBareLines)
{
    struct Case {
        QString line;
        QStringList fields;
    };
    const Case cases[] = {
        {"[ABC|DEF]", {"ABC", "DEF"}},
        {"ABC|DEF", {"ABC", "DEF"}},
        {"ABC", {"ABC"}},
        {"[ 982000123456789|OVEJA 1 ]  ", {"982000123456789", "OVEJA 1 "}},
        {"[A||C]", {"A", "", "C"}},
        {"[E123|]", {"E123", ""}},
    };
    for (const Case& c : cases) {
        QString line = c.line;
        QStringList got;
        for (int i = 0; i < c.fields.size(); ++i)
            got << NextField(line);
        EXPECT_EQ(got, c.fields) << c.line.toStdString();
        EXPECT_TRUE(line.isEmpty()) << c.line.toStdString() << " left " << line.toStdString();
        EXPECT_EQ(NextField(line), QString()) << "an empty line gives an empty field";
    }
}

namespace {

QStringList assemble(const QList<QByteArray>& chunks)
{
    LineAssembler assembler;
    QStringList lines;
    for (const QByteArray& chunk : chunks)
        for (char c : chunk) {
            QString line;
            if (assembler.feed(c, line))
                lines << line;
        }
    return lines;
}

} // namespace

TEST(LineAssembler, JoinsPiecesAndDropsControlCharacters)
{
    struct Case {
        QList<QByteArray> chunks;
        QStringList lines;
    };
    const Case cases[] = {
        {{"[CS", "W", "OK", "]"}, {"[CSWOK]"}},
        {{"[CSW]\r\n[CSWOK]\r\n"}, {"[CSW]", "[CSWOK]"}},
        {{"[P|1\r", "\n|2]\r\n[C|"}, {"[P|1|2]"}},
        {{"\x02[V|1.0]\x03"}, {"[V|1.0]"}},
        {{"[CSWOK"}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(assemble(c.chunks), c.lines) << c.chunks.join("+").toStdString();
}

TEST(LineAssembler, OverlongLineKeepsItsStartAndEndsAtTheBracket)
{
    const QByteArray body(LineAssembler::BufferSize + 500, 'x');
    const QStringList lines = assemble({"[" + body + "]", "[NEXT]"});
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), LineAssembler::BufferSize);
    EXPECT_TRUE(lines[0].startsWith("[xxx"));
    EXPECT_TRUE(lines[0].endsWith("x]"));
    EXPECT_EQ(lines[1], "[NEXT]");
}

TEST(PortNames, OldComSettingsNameTheNthDeviceFound)
{
    const QStringList found{"ttyS0", "ttyS1", "ttyUSB0"};
    struct Case {
        QString setting;
        QString device;
    };
    const Case cases[] = {
        {"COM1", "ttyS0"},
        {"COM3", "ttyUSB0"},
        {"com2", "ttyS1"},
        {"COM4", "COM4"},  // no such device: kept, so the opening fails and the command times out
        {"COM0", "COM0"},
        {"ttyUSB0", "ttyUSB0"},
        {"/dev/pts/7", "/dev/pts/7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePortName(c.setting, found), c.device) << c.setting.toStdString();
    EXPECT_EQ(ResolvePortName("COM1", {}), "COM1");

    Comunicacions link;
    link.setPortName("");
    EXPECT_EQ(link.portName(), "COM1");
}

TEST(Link, ReplySplitAcrossPollsGivesWholeLines)
{
    ReaderBench bench;
    bench.reader.setSerialNumber("00098765");
    // Two bytes every 25 ms: each line spans many 10 ms polls.
    bench.reader.splitReplies(2, 25);
    bench.link.setTimeOut(1000);
    bench.ops.OpcioMenuVeureNumeroSerieClick();
    EXPECT_TRUE(bench.ui.said.empty()) << bench.ui.transcript().join("\n").toStdString();
    EXPECT_EQ(bench.link.terminal(), QStringList({"[CSS]", "[SN|00098765]", "[CSSOK]"}));
    EXPECT_FALSE(bench.link.isOpen());
}

TEST(Link, EachLineRestartsTheReplyTimeOut)
{
    ReaderBench bench;
    bench.reader.setReadings(makeReadings(6));
    // Lines 150 ms apart with a 600 ms time-out: the whole reply takes far longer than the
    // time-out, but no gap does, even on a busy machine.
    bench.link.setTimeOut(600);
    bench.reader.setLinePause(150);
    bench.ui.onAsk = [](const QString&) { return false; };
    bench.ops.AcDownloadExecute();
    EXPECT_EQ(bench.reader.countFrames("[CSW]"), 1);
    ASSERT_EQ(bench.readingsFiles().size(), 1);
    EXPECT_EQ(bench.fileLines(bench.readingsFiles()[0]).size(), 6);
    EXPECT_EQ(bench.ui.said.back().text, "Descarga finalizada");
}

TEST(Link, ThirdAttemptSucceedsAfterTwoSilences)
{
    ReaderBench bench;
    bench.reader.setReadings(makeReadings(3));
    bench.reader.staySilent(0, 2);
    bench.ui.onAsk = [](const QString&) { return false; };
    bench.ops.AcDownloadExecute();
    EXPECT_EQ(bench.reader.countFrames("[CSW]"), 3);
    ASSERT_EQ(bench.readingsFiles().size(), 1);
    EXPECT_EQ(bench.fileLines(bench.readingsFiles()[0]),
              QStringList({"[P|982000100000000|20240312|0000|0]", "[C|982000100000001|20240312|0001|1]",
                           "[T|982000100000002|20240312|0002|2]"}));
}

// A reply that breaks off inside a line: the retry's lines must not be glued onto that
// fragment, which would put a made-up record into the readings file.
TEST(Link, RetryAfterAReplyCutMidLineStoresOnlyWholeReadings)
{
    ReaderBench bench;
    const auto readings = makeReadings(3);
    bench.reader.setReadings(readings);
    // "[CSW]" and CR LF are 7 bytes, the first reading 37: the cut falls inside the second.
    bench.reader.cutReply(7 + 37 + 10);
    bench.ui.onAsk = [](const QString&) { return false; };
    bench.ops.AcDownloadExecute();
    EXPECT_EQ(bench.reader.countFrames("[CSW]"), 2);
    ASSERT_EQ(bench.readingsFiles().size(), 1) << bench.ui.transcript().join("\n").toStdString();
    QStringList expected;
    for (const std::string& r : readings)
        expected << QString::fromStdString(r);
    EXPECT_EQ(bench.fileLines(bench.readingsFiles()[0]), expected);
}

// A reader that stalls longer than the time-out and then finishes its reply: the retry is
// acknowledged by the rest of that reply, and the readings received before the retry are
// part of it, not to be dropped (the reader is erased afterwards).
TEST(Link, RetryAnsweredByTheRestOfAStalledReplyKeepsEveryReading)
{
    ReaderBench bench;
    const auto readings = makeReadings(4);
    bench.reader.setReadings(readings);
    // The echo and the first reading, then a stall past one time-out but well short of two.
    bench.link.setTimeOut(400);
    bench.reader.pauseReply(2, 600);
    bench.ui.onAsk = [](const QString&) { return true; };
    bench.ops.AcDownloadExecute();
    EXPECT_GE(bench.reader.countFrames("[CSW]"), 2) << "the stall must outlast the time-out";
    ASSERT_EQ(bench.readingsFiles().size(), 1) << bench.ui.transcript().join("\n").toStdString();
    QStringList expected;
    for (const std::string& r : readings)
        expected << QString::fromStdString(r);
    EXPECT_EQ(bench.fileLines(bench.readingsFiles()[0]), expected);
    EXPECT_EQ(bench.ui.said.back().text, "Descarga finalizada");
}

TEST(Link, ThreeSilencesEndInTimeOutAndLeaveTheReaderAlone)
{
    ReaderBench bench;
    bench.reader.setReadings(makeReadings(3));
    bench.reader.staySilent(0, -1);
    bench.ops.AcDownloadExecute();
    EXPECT_EQ(bench.reader.countFrames("[CSW]"), 3);
    EXPECT_EQ(bench.reader.frames().size(), 3u) << "nothing but the three attempts is sent";
    EXPECT_EQ(bench.ui.transcript(), QStringList({"error: Time out"}));
    EXPECT_TRUE(bench.readingsFiles().isEmpty());
    EXPECT_EQ(bench.reader.readings().size(), 3u);
    EXPECT_FALSE(bench.link.isOpen());
}

// A reader that never answers is waited for three time-outs; the wait reports its progress all
// the way, and its end.
TEST(Link, ASilentReaderShowsHowFarTheWaitHasGone)
{
    ReaderBench bench;
    bench.reader.setReadings(makeReadings(3));
    bench.reader.staySilent(0, -1);
    bench.link.setTimeOut(300);
    std::vector<std::pair<int, int>> reports;
    QObject::connect(&bench.link, &Comunicacions::waiting,
                     [&](int silentMs, int percent) { reports.emplace_back(silentMs, percent); });
    bench.ops.AcDownloadExecute();
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports.back(), std::make_pair(-1, -1));
    reports.pop_back();
    int highest = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_GE(reports[i].second, i ? reports[i - 1].second : 0) << "at report " << i;
        EXPECT_LE(reports[i].second, 100);
        highest = std::max(highest, reports[i].second);
    }
    EXPECT_GE(highest, 90) << "the last attempt's silence is reported too";
    EXPECT_GE(reports.back().first, 2 * 300) << "the silence adds up over the attempts";
}

TEST(Link, LostByteOrMissingPortEndInTimeOut)
{
    {
        ReaderBench bench;
        // "[CSV]\r\n" is 7 bytes, "[V|MT 2.10]\r\n" 13: byte 26 is the closing bracket of "[CSVOK]".
        bench.reader.dropByte(26);
        bench.ops.OpcioMenuVersioMovitagClick();
        EXPECT_EQ(bench.ui.transcript(), QStringList({"error: Time out"}));
        EXPECT_EQ(bench.link.terminal(), QStringList({"[CSV]", "[V|MT 2.10]"}));
    }
    {
        ReaderBench bench;
        bench.ops.OpcioMenuVersioMovitagClick();
        EXPECT_TRUE(bench.ui.said.empty()) << "the same exchange without the lost byte succeeds";
        EXPECT_EQ(bench.link.terminal(), QStringList({"[CSV]", "[V|MT 2.10]", "[CSVOK]"}));
    }
    {
        ReaderBench bench;
        bench.link.setPortName(bench.path("no-such-device"));
        bench.ops.OpcioMenuVersioMovitagClick();
        EXPECT_EQ(bench.ui.transcript(), QStringList({"error: Time out"}));
        EXPECT_FALSE(bench.link.isOpen());
    }
}

TEST(Link, ClosingTheWindowEndsARunningWait)
{
    ReaderBench bench;
    bench.reader.staySilent(0, -1);
    bench.link.setTimeOut(2000);
    // Stopped once the reader has the first attempt, however slowly the machine runs.
    QTimer stop;
    QObject::connect(&stop, &QTimer::timeout, [&] {
        if (bench.reader.countFrames("[CSW]") > 0) bench.link.StopWaits();
    });
    stop.start(5);
    bench.ops.AcDownloadExecute();
    EXPECT_EQ(bench.reader.countFrames("[CSW]"), 1) << "no further attempt after the stop";
    EXPECT_EQ(bench.ui.transcript(), QStringList({"error: Time out"}));
}

namespace {

double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

} // namespace

// The reader goes away in the middle of a reply (the cable pulled): the download ends in one
// "Time out", and neither the rest of the wait nor the open message box keeps the processor busy
// with the hung-up port. The bound on the processor time is loose, so a loaded machine does not
// fail it: a busy port takes all of the wall time.
TEST(Link, APulledCableEndsInTimeOutWithoutKeepingTheProcessorBusy)
{
    ReaderBench bench;
    bench.reader.setReadings(makeReadings(32));
    bench.reader.hangUp(8);
    // A time-out as long as the box stays open: a port that keeps the processor busy through
    // either of them takes it for half the time or more.
    bench.link.setTimeOut(600);
    bench.ui.onError = [](const QString&) {
        QEventLoop box;
        QTimer::singleShot(600, &box, &QEventLoop::quit);
        box.exec();
    };
    QElapsedTimer wall;
    wall.start();
    const double processorBefore = processorSeconds();
    bench.ops.AcDownloadExecute();
    const double processor = processorSeconds() - processorBefore;
    const double elapsed = wall.elapsed() / 1000.0;

    EXPECT_EQ(bench.ui.transcript(), QStringList({"error: Time out"}));
    EXPECT_LT(processor, 0.4 * elapsed) << processor << " s of processor time in " << elapsed << " s";
    EXPECT_EQ(bench.link.terminal().size(), 8) << "the cable is pulled half-way through the reply";
    EXPECT_TRUE(bench.readingsFiles().isEmpty());
    EXPECT_EQ(bench.reader.readings().size(), 32u);
    EXPECT_FALSE(bench.link.isOpen());
}
