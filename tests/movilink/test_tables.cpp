// Equivalence and message tables: downloads, uploads row by row, and the reader information views.
#include "support_reader.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// WriteOnly truncates any earlier content. A failed ASSERT leaves only this helper, so the calling
// test goes on with the failure recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The fourth row has an empty text. A download writes it as "[982000123456792|]", and an upload
// must bring it back as an empty field, not drop the row.
const std::vector<SimReader::Row> Table{
    {"982000123456789", "OVEJA 0001"}, {"982000123456790", "OVEJA 0002"}, {"982000123456791", "CARNERO 7"},
    {"982000123456792", ""}, {"982000123456793", "OVEJA 0005"}};

} // namespace

// The table makes a round trip: the download writes one bracketed line per row, ended by CR LF,
// and the upload of that same file must give the reader back the five rows unchanged.
TEST(Equivalences, DownloadThenUploadGivesTheReaderTheSameTable)
{
    ReaderBench bench;
    bench.reader.setEquivalences(Table);
    bench.ui.fileToSave = bench.path("equivale.txt");
    bench.ops.Downloadequivalencies();
    EXPECT_EQ(bench.ui.transcript(), QStringList({"message: Descarga finalizada"}));
    EXPECT_EQ(bench.ui.dialogFolder, bench.dm.settings.download);
    EXPECT_EQ(bench.fileBytes(bench.ui.fileToSave),
              "[982000123456789|OVEJA 0001]\r\n[982000123456790|OVEJA 0002]\r\n[982000123456791|CARNERO 7]\r\n"
              "[982000123456792|]\r\n[982000123456793|OVEJA 0005]\r\n");

    // An unrelated one-row table takes its place, so the equality after the upload can only hold
    // if the upload replaced the reader's table.
    bench.reader.setEquivalences({{"OLD", "ROW"}});
    // Cleared so that the transcript holds only the upload's question and message.
    bench.ui.said.clear();
    bench.ui.fileToOpen = bench.ui.fileToSave;
    bench.ops.Uploadequivalencies();
    EXPECT_EQ(bench.ui.transcript(), QStringList({"ask: ¿Desea cargar las equivalencias?", "message: Carga finalizada"}));
    EXPECT_EQ(bench.reader.equivalences(), Table);
    EXPECT_EQ(bench.ui.grid, OperatorUi::Grid::Equivalences);
    EXPECT_EQ(bench.ui.selected, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(Equivalences, UploadSendsTheRowsInTheirWireForm)
{
    ReaderBench bench;
    // A main-program export of 16-character fields; a line without brackets loses the blanks
    // around it, a bracketed one keeps those inside its brackets.
    writeFile(bench.path("modelo1.txt"),
              "[0982000123456789|OVEJA 0001      ]\r\n0982000123456790|OVEJA 0002      \r\n  [A1|B2]  \r\n");
    bench.ui.fileToOpen = bench.path("modelo1.txt");
    bench.ops.Uploadequivalencies();
    // The start command "[CEE]" comes first, then each row with "E" put before it inside brackets.
    // The bracketed row keeps its trailing blanks, the bare row loses them, and the blanks outside
    // "[A1|B2]" are gone.
    EXPECT_EQ(bench.reader.frames(),
              (std::vector<std::string>{"[CEE]", "[E0982000123456789|OVEJA 0001      ]",
                                        "[E0982000123456790|OVEJA 0002]", "[EA1|B2]"}));
    EXPECT_EQ(bench.ui.said.back().text, "Carga finalizada");
}

TEST(Equivalences, UploadNamesTheRowTheReaderDidNotAcknowledge)
{
    ReaderBench bench;
    writeFile(bench.path("t.txt"), "[1|A]\r\n[2|B]\r\n[3|C]\r\n[4|D]\r\n");
    bench.ui.fileToOpen = bench.path("t.txt");
    // The start command and two rows are answered, then the reader goes quiet.
    bench.reader.staySilent(3, -1);
    bench.ops.Uploadequivalencies();
    // The error gives the row's number, counted from 1, and its identification and text as they
    // stood between the brackets.
    EXPECT_EQ(bench.ui.transcript(),
              QStringList({"ask: ¿Desea cargar las equivalencias?", "error: Time out\n3: 3|C"}));
    // Only the rows the reader acknowledged are in its table.
    EXPECT_EQ(bench.reader.equivalences(), (std::vector<SimReader::Row>{{"1", "A"}, {"2", "B"}}));
    EXPECT_EQ(bench.reader.countFrames("[E4|D]"), 0) << "nothing is sent after the failed row";
}

TEST(Equivalences, UploadStopsWithoutSendingWhenDeclinedEmptyOrUnreadable)
{
    struct Case {
        const char* name;
        QByteArray content;  // empty: no file
        bool answer;
        QStringList said;
    };
    // None of the three cases sends a frame. An empty file or a row without identification stops
    // the upload before the question is asked; "no identification" stops it with no message at
    // all.
    const Case cases[] = {
        {"declined", "[1|A]\r\n", false, {"ask: ¿Desea cargar las equivalencias?"}},
        {"empty", "", true, {"error: Imposible abrir el archivo"}},
        {"no identification", "[|A]\r\n[2|B]\r\n", true, {}},
    };
    for (const Case& c : cases) {
        ReaderBench bench;
        const QString file = bench.path("t.txt");
        // Empty content stands for no file, so the "empty" case opens a path that does not exist.
        if (!c.content.isEmpty())
            writeFile(file, c.content);
        bench.ui.fileToOpen = file;
        bench.ui.onAsk = [&](const QString&) { return c.answer; };
        bench.ops.Uploadequivalencies();
        EXPECT_EQ(bench.ui.transcript(), c.said) << c.name;
        EXPECT_TRUE(bench.reader.frames().empty()) << c.name;
    }
}

TEST(Equivalences, ReplaceQuestionGuardsAnExistingFile)
{
    // Declining keeps the old content and sends nothing. Accepting sends one frame, the download
    // command, and writes the single row.
    for (bool replace : {false, true}) {
        ReaderBench bench;
        bench.dm.settings.language = LanguageEnglish;
        bench.reader.setEquivalences({{"1", "A"}});
        bench.ui.fileToSave = bench.path("equivale.txt");
        writeFile(bench.ui.fileToSave, "previous\r\n");
        bench.ui.onAsk = [&](const QString&) { return replace; };
        bench.ops.Downloadequivalencies();
        // The question names the file without its folder, in the language set here.
        EXPECT_EQ(bench.ui.said.front().text, "Do you want to replace the file equivale.txt?");
        EXPECT_EQ(bench.fileBytes(bench.ui.fileToSave), replace ? QByteArray("[1|A]\r\n") : QByteArray("previous\r\n"));
        EXPECT_EQ(bench.reader.frames().size(), replace ? 1u : 0u);
    }
}

// A reader that does not answer leaves the chosen file as it was: an earlier table is not
// emptied, and no empty table file appears that could later be uploaded.
TEST(Equivalences, DownloadTimeOutLeavesTheFileAsItWas)
{
    for (bool existed : {true, false}) {
        ReaderBench bench;
        bench.reader.staySilent(0, -1);
        bench.ui.fileToSave = bench.path("equivale.txt");
        if (existed)
            writeFile(bench.ui.fileToSave, "[1|A]\r\n");
        bench.ops.Downloadequivalencies();
        EXPECT_EQ(bench.ui.said.back().text, "Time out") << existed;
        // A time-out on a file that did not exist creates none.
        EXPECT_EQ(QFile::exists(bench.ui.fileToSave), existed);
        if (existed) {
            EXPECT_EQ(QString::fromLatin1(bench.fileBytes(bench.ui.fileToSave)), "[1|A]\r\n");
        }
    }
}

TEST(Messages, UploadTakesOnlyBracketedLines)
{
    ReaderBench bench;
    bench.dm.settings.language = LanguageEnglish;
    writeFile(bench.path("mensajes.txt"), "Mensajes de la granja\r\n[01|VACUNAR]\r\n02|IGNORED\r\n[03|REVISAR UBRE]\r\n");
    bench.ui.fileToOpen = bench.path("mensajes.txt");
    bench.ops.Uploadmessages();
    EXPECT_EQ(bench.ui.transcript(), QStringList({"ask: Do you want to upload messages?", "message: Upload Complete"}));
    // Message rows are sent exactly as they are bracketed, with no "E" before them. The heading
    // line and the bare "02|IGNORED" line reach neither the reader nor the grid.
    EXPECT_EQ(bench.reader.frames(), (std::vector<std::string>{"[CEM]", "[01|VACUNAR]", "[03|REVISAR UBRE]"}));
    EXPECT_EQ(bench.ui.grid, OperatorUi::Grid::Messages);
    EXPECT_EQ(bench.ui.gridRows, (QList<GridRow>{{"01", "VACUNAR"}, {"03", "REVISAR UBRE"}}));
}

TEST(ReaderInformation, ViewsLeaveTheRepliesInTheTerminal)
{
    ReaderBench bench;
    bench.reader.setEquivalences({{"1", "A"}});
    bench.reader.setSerialNumber("77");
    bench.ops.OpcioMenuVeureEquivalenciesClick();
    // Each view replaces the terminal's lines with its own exchange rather than adding to them,
    // and neither view shows a message.
    EXPECT_EQ(bench.link.terminal(), QStringList({"[CSE]", "[E1|A]", "[CSEOK]"}));
    bench.ops.OpcioMenuVeureNumeroSerieClick();
    EXPECT_EQ(bench.link.terminal(), QStringList({"[CSS]", "[SN|77]", "[CSSOK]"}));
    EXPECT_TRUE(bench.ui.said.empty());
}
