// The import error collectors (their question, log file, preview and file) and the error history.

#include "shell/ZtError.h"

#include "../kit/file_size_limit.h"
#include "../shell/workdir_fixture.h"
#include "printing/VelmorPrn.h"
#include "kit/Form.h"
#include "kit/ScriptedMessagesGTest.h"
#include "../printing/support_prn.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

class ZtErrorTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        // Each case starts from these print settings, whatever the previous case left.
        setZtPrnOpenFiles(false);
        // Previews and printouts are recorded in ui, where the tests read them back.
        setZtPrnUi(&ui);
        // Resets the print environment, so lServer set by one case doesn't carry into the next.
        prnEntorno() = PrnEntorno();
        // The history's closing line starts with the application name, which the history test
        // expects to be "Velmor".
        QCoreApplication::setApplicationName("Velmor");
        ADDERR();
    }
    void TearDown() override
    {
        // ui dies with the fixture, so the printing code must not keep a pointer to it after the
        // case.
        setZtPrnUi(nullptr);
        prnEntorno() = PrnEntorno();
        WorkDirTest::TearDown();
    }
    // Every text the first preview drew.
    QStringList previewTexts() const
    {
        QStringList out;
        // With no preview the list is empty, so the contains checks fail instead of the test
        // crashing.
        if (ui.previews.empty()) return out;
        for (const auto& op : textOps(*ui.previews.front(), 0)) out << op.text;
        return out;
    }
    PrnRecorder ui;
};

// The buttons offered outside server mode when no file was asked for.
const QStringList kFarmer{"&Mostrar", "&Imprimir", "&Salir"};

TEST_F(ZtErrorTest, NothingCollectedShowsNothingAndWritesNoLog)
{
    kit::ScriptedMessages msgs;
    // With no errors collected, no question is asked and no log is created.
    TESTERROR("¿Ver errores?", "Errores", {}, path("import.LOG"));
    EXPECT_TRUE(msgs.records().empty());
    EXPECT_FALSE(QFile::exists(path("import.LOG")));
}

TEST_F(ZtErrorTest, ShowLinesThenLeaveEmptiesTheList)
{
    ADDERR("Oveja ES1 no encontrada");
    ADDERR("Cordero 7 esta de baja");
    EXPECT_EQ(GETARRERROR().size(), 2);
    {
        kit::ScriptedMessages msgs;
        // After Mostrar the question comes back, and only Salir ends the exchange.
        msgs.expect("MSGDEFNUM", "¿Ver errores?").press("Mostrar");
        msgs.expect("MSGDEFNUM", "¿Ver errores?").press("Salir");
        TESTERROR("¿Ver errores?", "Errores de importación", {"Fichero lector.txt"}, path("import.LOG"));
        EXPECT_EQ(msgs.last("MSGDEFNUM")->buttons, kFarmer);
    }
    // Each error is one line of the log, ended by CR LF, in the order it was added.
    EXPECT_EQ(readFile("import.LOG"), "Oveja ES1 no encontrada\r\nCordero 7 esta de baja\r\n");
    ASSERT_EQ(ui.previews.size(), 1u);
    // Showing the list only previews it, and nothing is printed.
    EXPECT_TRUE(ui.printed.empty());
    const QStringList texts = previewTexts();
    for (const char* t : {"Errores de importación", "Fichero lector.txt", "Oveja ES1 no encontrada",
                             "Cordero 7 esta de baja"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(GETARRERROR().isEmpty());
    kit::ScriptedMessages again;
    // After the exchange the list is empty, so a second call asks nothing.
    TESTERROR("¿Ver errores?", "Errores");
    EXPECT_TRUE(again.records().empty());
}

TEST_F(ZtErrorTest, ServerModesOfferAFileAndAnUncreatableLogIsReported)
{
    // Server mode adds the "&A Fichero" button, which saves the list to a file the user picks.
    prnEntorno().lServer = true;
    ADDERR("línea uno");
    const QString saved = path("guardado.txt");
    // The log's folder doesn't exist, so the log can't be created and an error is reported. The
    // exchange still goes on.
    const QString badLog = path("no/existe/import.LOG");
    kit::ScriptedMessages msgs;
    // Named under the working folder, never by the machine's whole path.
    msgs.expectError("No se puede crear el fichero no/existe/import.LOG");
    msgs.expect("MSGDEFNUM").press("A Fichero");
    msgs.expectDialog("QFileDialog").handle([&](QDialog& d) {
        auto& dlg = static_cast<QFileDialog&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Grabar fichero de errores");
        auto* name = dlg.findChild<QLineEdit*>("fileNameEdit");
        // Without the dialog's file-name field there is nothing to type into.
        if (!name) return -1;
        name->setText(saved);
        return int(QDialog::Accepted);
    });
    msgs.expect("MSGDEFNUM").press("Imprimir");
    msgs.expect("MSGDEFNUM").press("Salir");
    TESTERROR("¿Ver errores?", "Errores", {}, badLog);
    EXPECT_EQ(msgs.last("MSGDEFNUM")->buttons, (QStringList{"&Mostrar", "&Imprimir", "&A Fichero", "&Salir"}));
    // The accented letter is saved as a single byte, so the file is not written in UTF-8.
    EXPECT_EQ(readFile("guardado.txt"), "l\xednea uno\r\n");
    // Imprimir prints once, and the question is asked again until Salir.
    EXPECT_EQ(ui.printed.size(), 1u);
}

TEST_F(ZtErrorTest, ALinesFileTypedWithoutExtensionIsSavedAsText)
{
    prnEntorno().lServer = true;
    ADDERR("línea uno");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGDEFNUM").press("A Fichero");
    msgs.expectDialog("QFileDialog").handle([&](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>("fileNameEdit");
        if (!name) return -1;
        name->setText(path("guardado"));
        return int(QDialog::Accepted);
    });
    msgs.expect("MSGDEFNUM").press("Salir");
    TESTERROR("¿Ver errores?", "Errores");
    // A name typed without an extension gets ".txt" added, and no file is left under the bare
    // name.
    EXPECT_EQ(readFile("guardado.txt"), "l\xednea uno\r\n");
    EXPECT_FALSE(QFile::exists(path("guardado")));
}

// A log cut short by a full disk would be read back later as the whole list.
TEST_F(ZtErrorTest, ALogCutShortByAFullDiskIsReported)
{
    // Each line is about 40 bytes with its CR LF, so 40 lines come to well over the 1024-byte
    // limit.
    for (int i = 0; i < 40; ++i) ADDERR(QString("Oveja ES%1 no encontrada en el registro").arg(i));
    const QString log = path("import.LOG");
    kit::ScriptedMessages msgs;
    msgs.expectError("No se puede crear el fichero import.LOG");
    msgs.expect("MSGDEFNUM").press("Salir");
    {
        // The limit holds only inside this block, so the checks after it run without it.
        FileSizeLimit full(1024);
        TESTERROR("¿Ver errores?", "Errores", {}, log);
    }
    msgs.verify();
    // The part of the log that was written is removed rather than left behind.
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(ZtErrorTest, TheObjectEndsAfterPrintingAndOffersItsFileOnlyWhenAsked)
{
    for (bool withFile : {false, true}) {
        SCOPED_TRACE(withFile);
        TZtError err;
        // lFile adds "&Fichero" to the buttons, as the expected list shows.
        err.lFile = withFile;
        err.AddErr("fallo");
        kit::ScriptedMessages msgs;
        // A single Imprimir ends the exchange, with no Salir needed, and the collected errors are
        // emptied.
        msgs.expect("MSGDEFNUM").press("Imprimir");
        err.TestError("¿Ver?", "Errores");
        const QStringList expected = withFile ? QStringList{"&Mostrar", "&Imprimir", "&Fichero", "&Salir"} : kFarmer;
        EXPECT_EQ(msgs.last("MSGDEFNUM")->buttons, expected);
        EXPECT_TRUE(err.aErr.isEmpty());
    }
}

// --- the error history

QRegularExpression closingLine(const QString& head)
{
    // Matches the date and time by the shape of their digits only, so the test doesn't depend on
    // the clock.
    return QRegularExpression("^" + QRegularExpression::escape(head) + "=+ \\d\\d/\\d\\d/\\d\\d  \\d\\d:\\d\\d$");
}

TEST_F(ZtErrorTest, TheHistoryKeepsTheNewestLogFirstWithItsClosingLine)
{
    writeFile("Errores.Hst", "anterior\r\n\x1a");
    writeFile("import.LOG", "uno\x1a" "dos\r\n");
    kit::ScriptedMessages msgs;
    // The newest log goes on top of the history, and the log file is then removed.
    ASSERT_TRUE(TOERRORESHST(path("import.LOG"), "Versión 6.3.1"));
    EXPECT_FALSE(QFile::exists(path("import.LOG")));

    const QByteArray hst = readFile("Errores.Hst");
    ASSERT_TRUE(hst.endsWith("\r\nanterior\r\n\x1a")) << hst.toStdString();
    // The 0x1A byte inside the log is dropped, and the history keeps just one, at its very end.
    EXPECT_EQ(hst.count('\x1a'), 1);
    const QList<QByteArray> lines = hst.split('\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], "uno\r");
    EXPECT_EQ(lines[1], "dos\r");
    const QString closing = QString::fromLatin1(lines[2]).chopped(1);
    EXPECT_TRUE(closingLine("Velmor Versi\u00f3n 6.3.1 ").match(closing).hasMatch()) << closing.toStdString();
    // "Velmor Versión 6.3.1 " is 21 characters, so the search starts after the header's own
    // spaces. The first space found, at 60, follows a run of '=' filling columns 21 to 59.
    EXPECT_EQ(closing.indexOf(' ', 21), 60) << "the '=' run ends at column 60";
    // An empty line separates the new entry from the older history below it.
    EXPECT_EQ(lines[3], "\r");

    // Without a log only the closing line goes in, on top again; without a tag it has none.
    ASSERT_TRUE(TOERRORESHST(QString()));
    const QByteArray next = readFile("Errores.Hst");
    EXPECT_TRUE(closingLine("Velmor ").match(QString::fromLatin1(next.split('\n')[0]).chopped(1)).hasMatch());
    EXPECT_TRUE(next.endsWith("\r\n" + hst)) << next.toStdString();
}

TEST_F(ZtErrorTest, AHistoryThatCannotBeWrittenKeepsTheLog)
{
    writeFile("import.LOG", "uno\r\n");
    // A folder with the history's name can't be opened as a file, so the history can't be written.
    ASSERT_TRUE(QDir().mkdir(path("Errores.Hst"))); // there, but not a file that can be read
    kit::ScriptedMessages msgs;
    msgs.expectError("Error abriendo el histórico de errores");
    EXPECT_FALSE(TOERRORESHST(path("import.LOG"), "x"));
    EXPECT_TRUE(QFile::exists(path("import.LOG")));
}

} // namespace

namespace {

// "Mostrar" shows the list on top of the window the user works in, and the question comes back
// only once the list is closed.
TEST_F(ZtErrorTest, TheListShownIsReadBeforeTheQuestionComesBack)
{
    // With no recorder set, a real preview window is built, and the dialog handler below catches
    // it.
    setZtPrnUi(nullptr);
    kit::TForm importacion;
    importacion.show();
    // The preview takes the active window as its parent, so this form should own it.
    QApplication::setActiveWindow(&importacion);
    QCoreApplication::processEvents();
    ADDERR("Oveja ES1 no encontrada");
    QWidget* owner = nullptr;
    bool questionWaited = false;
    {
        kit::ScriptedMessages msgs;
        msgs.expect("MSGDEFNUM", "¿Ver errores?").press("Mostrar");
        msgs.expectDialog("TZtPreviewWindow").handle([&](QDialog& d) {
            owner = d.parentWidget();
            // When the preview is handled, only the first question has been asked, so the second
            // waits until the list closes.
            questionWaited = msgs.count("MSGDEFNUM") == 1;
            return int(QDialog::Accepted);
        });
        msgs.expect("MSGDEFNUM", "¿Ver errores?").press("Salir");
        TESTERROR("¿Ver errores?", "Errores de importación");
    }
    EXPECT_EQ(owner, &importacion);
    EXPECT_TRUE(questionWaited);
    // No dialog is left as a child of the form after the run.
    EXPECT_TRUE(importacion.findChildren<QDialog*>().isEmpty()) << "the list stays open after it was read";
}

} // namespace
