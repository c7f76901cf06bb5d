// The error dialog, the error history and its screen, and the handlers that catch an error.

#include "shell/ErrorForm.h"

#include "../printing/support_prn.h"
#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/ScriptedMessagesGTest.h"
#include "workdir_fixture.h"
#include "xbase/error.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <stdexcept>

namespace {

const QByteArray kHeader = "Velmor 6.3.1   Ganadero: AB          \r\n\r\n";

class ErrorTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        // The header reads cSigla and the version set here, so kHeader depends on these values.
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        kit::AppData().set(QStringLiteral("cCnc"), QStringLiteral(".\\Velmor.cni"));
        QCoreApplication::setApplicationVersion(QStringLiteral("6.3.1.5"));
    }
    // An error as the handler records it: Error.log written, then the dialog made.
    void recordError(const QString& log)
    {
        // Error.log must exist before the dialog is built, because the dialog takes its details
        // from that file.
        ASSERT_TRUE(shell::writeErrorLog(log));
        // Building the form alone, with no exec, is enough to add the entry to the history; the
        // form is destroyed at once.
        TErrorForm form(QStringLiteral("mensaje"), shell::errorOptions());
    }
};

// --- the history written by the dialog

TEST_F(ErrorTest, TwoErrorsPutTheNewestEntryFirstEachWithItsHeader)
{
    // Each entry is the header followed by the log text, and one 0x1A byte closes the whole file.
    recordError(QStringLiteral("primero\r\n"));
    EXPECT_EQ(readFile("Errores.Hst"), kHeader + "primero\r\n" + "\x1a");

    recordError(QStringLiteral("segundo\r\n"));
    // The newer entry goes first, separated from the older one by two CRLFs, and the 0x1A byte
    // stays only at the very end.
    EXPECT_EQ(readFile("Errores.Hst"),
              kHeader + "segundo\r\n" + "\r\n\r\n" + kHeader + "primero\r\n" + "\x1a");
}

TEST_F(ErrorTest, OlderEntriesLoseEveryEndByteAndLinesBecomeWindowsLines)
{
    // Every 0x1A byte of the old history is removed, both in the middle and at the end, before the
    // single final one is written.
    writeFile("Errores.Hst", "viejo\x1a" "con fin\r\n\x1a");
    recordError(QStringLiteral("línea 1\nlínea 2"));
    // Text stays in the Windows code page of the history.
    EXPECT_EQ(readFile("Errores.Hst"),
              kHeader + "l\xednea 1\r\nl\xednea 2\r\n" + "\r\n\r\n" + "viejocon fin\r\n" + "\x1a");
}

TEST_F(ErrorTest, TheHistoryIsFoundWhateverTheCaseOfItsName)
{
    writeFile("ERRORES.HST", "antiguo\r\n\x1a");
    recordError(QStringLiteral("nuevo\r\n"));
    // The existing ERRORES.HST is extended in place rather than getting a twin with the other
    // spelling.
    EXPECT_FALSE(QFile::exists(path("Errores.Hst")));
    EXPECT_EQ(readFile("ERRORES.HST"), kHeader + "nuevo\r\n\r\n\r\nantiguo\r\n\x1a");
}

// --- the dialog

TEST_F(ErrorTest, TheDialogOffersItsOptionsAndShowsTheLogAsDetails)
{
    ASSERT_TRUE(shell::writeErrorLog(QStringLiteral("Error: división por cero\r\nLlamadas:\r\n")));
    TErrorForm form(QStringLiteral("división por cero"), {QStringLiteral("&Continuar"), QStringLiteral("&Salir")});
    ASSERT_EQ(form.aButtons.size(), 2u);
    // Buttons are 75 by 25 pixels at y 75, placed 80 pixels apart from x 5: the first at 5, the
    // second at 85.
    EXPECT_EQ(form.aButtons[0]->geometry(), QRect(5, 75, 75, 25));
    EXPECT_EQ(form.aButtons[1]->geometry(), QRect(85, 75, 75, 25));
    EXPECT_TRUE(form.aButtons[0]->isDefault());
    // The short message goes into the main memo, and the Error.log text goes into the details
    // memo.
    EXPECT_EQ(form.oMemo->toPlainText(), QStringLiteral("división por cero"));
    EXPECT_TRUE(form.oDetailsMemo->toPlainText().contains(QStringLiteral("Error: división por cero")));

    form.show();
    EXPECT_FALSE(form.detailsShown());
    // The dialog is 107 pixels high with the details collapsed and 265 with them shown; Details
    // toggles between the two and flips the button's arrows.
    EXPECT_EQ(form.height(), 107);
    form.Details();
    EXPECT_TRUE(form.detailsShown());
    EXPECT_EQ(form.height(), 265);
    EXPECT_TRUE(form.oBtnDetails->text().startsWith(QStringLiteral("<<< ")));
    // Opening the details also copies the error text to the clipboard.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("división por cero")));
    form.Details();
    EXPECT_FALSE(form.detailsShown());
    EXPECT_EQ(form.height(), 107);
    EXPECT_TRUE(form.oBtnDetails->text().endsWith(QStringLiteral(" >>>")));

    form.aButtons[1]->click();
    // The result is the button's position counted from 1: the second button gives 2.
    EXPECT_EQ(form.result(), 2);
}

TEST_F(ErrorTest, ACaptionDoubleClickMaximisesWithTheDetailsAndBack)
{
    ASSERT_TRUE(shell::writeErrorLog(QStringLiteral("detalle\r\n")));
    TErrorForm form(QStringLiteral("fallo"), shell::errorOptions());
    form.show();
    // A double click on the caption maximises the dialog and forces the details open, with the
    // Details button disabled until a second double click restores the dialog.
    form.WMNCLButtonDblClk();
    EXPECT_TRUE(form.isMaximized());
    EXPECT_TRUE(form.detailsShown());
    EXPECT_FALSE(form.oBtnDetails->isEnabled());
    form.WMNCLButtonDblClk();
    EXPECT_FALSE(form.isMaximized());
    EXPECT_TRUE(form.oBtnDetails->isEnabled());
}

// --- an exception escaping an event handler

class Throwing : public QObject {
public:
    bool event(QEvent* e) override
    {
        // Only QEvent::User throws; every other event goes through the base class.
        if (e->type() == QEvent::User) throw std::runtime_error("cantidad fuera de rango");
        return QObject::event(e);
    }
};

TEST_F(ErrorTest, AnExceptionOutOfAnEventHandlerIsShownLoggedAndRecorded)
{
    kit::ScriptedMessages msgs;
    int shownWithDetails = 0;
    // ScriptedMessages stands in for the modal run: the handler checks the form and its return
    // value becomes the dialog's result.
    msgs.expectDialog("TErrorForm").handle([&](QDialog& d) {
        auto& f = static_cast<TErrorForm&>(d);
        EXPECT_EQ(f.oMemo->toPlainText(), QStringLiteral("cantidad fuera de rango"));
        shownWithDetails = f.oDetailsMemo->toPlainText().contains(QStringLiteral("cantidad fuera de rango"));
        return 1;
    });
    Throwing target;
    target.setObjectName(QStringLiteral("oCantidad"));
    QEvent ev(QEvent::User);
    // deliverGuarded returns false when the handler throws, after showing the dialog and writing
    // both Error.log and the history.
    const bool handled = shell::deliverGuarded(&target, &ev, [&] { return target.event(&ev); });
    EXPECT_FALSE(handled);
    EXPECT_TRUE(shownWithDetails);

    const QString log = QString::fromLatin1(readFile("Error.log"));
    EXPECT_TRUE(log.startsWith(QStringLiteral("Error: cantidad fuera de rango\r\n")));
    // The log names the object's class and objectName, then its call list.
    EXPECT_TRUE(log.contains(QStringLiteral("Objeto: QObject \"oCantidad\"")));
    EXPECT_TRUE(log.contains(QStringLiteral("Llamadas:")));
    EXPECT_TRUE(readFile("Errores.Hst").startsWith(kHeader + "Error: cantidad fuera de rango"));
}

// What a drive or a file refuses is told by its file, as the screens tell it, and is no
// program fault to log; the engine's other errors still are.
TEST_F(ErrorTest, AFileErrorOutOfAnEventHandlerIsToldByItsFile)
{
    // The thrown messages carry the absolute path, and the expected box text shows only the file
    // name, so the path is shortened before it is shown.
    const std::string table = QDir::current().absoluteFilePath(QStringLiteral("Cubricio.dat")).toStdString();
    struct Case {
        const char* name;
        std::function<void()> raise;
        // A null told means the error is expected to open the error dialog and to be logged.
        const char* told; // the error box's text; none: the error window
    } cases[] = {
        {"a full drive",
         [&] { throw xbase::FileRefused("Error escribiendo el fichero " + table + ": no queda espacio libre en el disco", table); },
         "Error escribiendo el fichero Cubricio.dat: no queda espacio libre en el disco"},
        {"a damaged file",
         [&] { throw xbase::CorruptFile("El fichero " + table + " está dañado", table); },
         "El fichero Cubricio.dat está dañado"},
        {"a file held by another user",
         [&] { throw xbase::FileInUse("El fichero " + table + " lo está usando otro usuario", table); },
         "El fichero Cubricio.dat lo está usando otro usuario"},
        {"a record written unlocked",
         [&] { throw xbase::Error("El registro 3 del fichero " + table + " no está bloqueado", table); },
         nullptr},
        {"a value too wide", [&] { throw xbase::DataWidth("El valor no cabe en el campo Numero", table); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is removed before each case so the check at the end reflects that case alone.
        QFile::remove(path("Error.log"));
        kit::ScriptedMessages msgs;
        if (c.told) msgs.expectError(QString::fromUtf8(c.told));
        else msgs.expectDialog("TErrorForm").handle([](QDialog&) { return 1; });
        QObject target;
        QEvent ev(QEvent::User);
        EXPECT_FALSE(shell::deliverGuarded(&target, &ev, [&]() -> bool {
            c.raise();
            return true;
        }));
        msgs.verify();
        // Error.log is written only for the cases that open the error dialog.
        EXPECT_EQ(QFile::exists(path("Error.log")), c.told == nullptr);
    }
}

TEST_F(ErrorTest, AnEventDeliveredWithoutErrorShowsNothing)
{
    kit::ScriptedMessages msgs;
    Throwing target;
    // The lambda does not throw, so the event type does not matter here; the lambda's true is
    // passed back unchanged.
    QEvent ev(QEvent::DynamicPropertyChange);
    EXPECT_TRUE(shell::deliverGuarded(&target, &ev, [] { return true; }));
    EXPECT_TRUE(msgs.records().empty());
    EXPECT_FALSE(QFile::exists(path("Error.log")));
}

// --- fatal errors (in a child process)

TEST_F(ErrorTest, AFatalSignalWritesTheLogAndTheNextStartRecordsIt)
{
    // Forked, so the child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child must still die by SIGSEGV after the installed handler has written Error.log.
    EXPECT_EXIT(
        {
            shell::installErrorHandler(*qApp);
            std::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const QByteArray log = readFile("Error.log");
    EXPECT_TRUE(log.startsWith("Error fatal: se\xf1" "al SIGSEGV")) << log.left(80).toStdString();
    // The crashing process writes no history; that is left for the next start.
    EXPECT_FALSE(QFile::exists(path("Errores.Hst")));

    shell::installErrorHandler(*qApp);
    // On the next start the handler is installed first, and recordPendingCrash then moves the
    // pending log into the history.
    shell::recordPendingCrash();
    EXPECT_TRUE(readFile("Errores.Hst").startsWith(kHeader + "Error fatal: se\xf1" "al SIGSEGV"));
    // Recorded once: a second start adds nothing.
    const QByteArray once = readFile("Errores.Hst");
    shell::installErrorHandler(*qApp);
    // The log was used up by the first recording, so a second start finds nothing to add.
    shell::recordPendingCrash();
    EXPECT_EQ(readFile("Errores.Hst"), once);
}

TEST_F(ErrorTest, TerminateShowsTheDialogRecordsTheErrorAndAborts)
{
    // Forked, so the child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // std::terminate is called inside catch(...), so the terminate handler still sees the current
    // exception and puts its message after the termination text. The dialog is shown, the log and
    // history are written, and the child ends by SIGABRT.
    EXPECT_EXIT(
        {
            kit::ScriptedMessages msgs;
            msgs.expectDialog("TErrorForm");
            shell::installErrorHandler(*qApp);
            try {
                throw std::logic_error("estado imposible");
            } catch (...) {
                std::terminate();
            }
        },
        ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_TRUE(readFile("Error.log").startsWith("Error: Terminaci\xf3n inesperada del programa: estado imposible"));
    EXPECT_TRUE(readFile("Errores.Hst").startsWith(kHeader + "Error: Terminaci\xf3n inesperada"));
}

// --- the history screen

TEST_F(ErrorTest, WithoutAHistoryTheScreenIsNotShown)
{
    kit::ScriptedMessages msgs;
    // With no history file, an error box is shown instead of the screen.
    msgs.expectError(QStringLiteral("No existe fichero de errores del programa"));
    VERERRORESHST();
}

TEST_F(ErrorTest, TheScreenShowsTheHistoryWithoutItsEndByte)
{
    // The lower-case name is found too. The screen shows CRLF as LF and drops the final 0x1A byte.
    writeFile("errores.hst", "Velmor 6.3.1   Ganadero: AB          \r\n\r\nfallo\r\n\x1a");
    kit::ScriptedMessages msgs;
    QString shown;
    msgs.expectDialog("TFrmVerErroresHst").handle([&](QDialog& d) {
        shown = static_cast<TFrmVerErroresHst&>(d).oMemo->toPlainText();
        return 1;
    });
    VERERRORESHST();
    EXPECT_EQ(shown, QStringLiteral("Velmor 6.3.1   Ganadero: AB          \n\nfallo\n"));
}

TEST_F(ErrorTest, OpeningWithALogLeftPutsTheClosingLineOnTopOnce)
{
    writeFile("Errores.Hst", "entrada\r\n\x1a");
    // A leftover Error.log makes the screen write a closing line on top of the history when it
    // opens, and then delete the log.
    writeFile("Error.log", "pendiente\r\n");
    QCoreApplication::setApplicationName(QStringLiteral("Velmor"));
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVerErroresHst");
    VERERRORESHST();
    const QByteArray hst = readFile("Errores.Hst");
    EXPECT_TRUE(hst.endsWith("\r\n\x1a"));
    // chopped(1) drops the 0x1A byte, and splitting on LF leaves the closing line, a blank line,
    // the old entry and an empty tail: four parts.
    const QList<QByteArray> lines = hst.chopped(1).split('\n');
    // Newest first: the closing line goes on top of the older entries.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "\r");
    EXPECT_EQ(lines[2], "entrada\r");
    const QString closing = QString::fromLatin1(lines[0]);
    const QString head = QStringLiteral("Velmor Versi\u00f3n 6.3.1 ");
    EXPECT_TRUE(closing.startsWith(head)) << lines[0].toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Velmor Versi.n 6\\.3\\.1 =+ \\d\\d/\\d\\d/\\d\\d  \\d\\d:\\d\\d\\r$"))
                    .match(closing)
                    .hasMatch())
        << closing.toStdString();
    // head is 21 characters long, so the run of '=' fills indices 21 to 59, and the space before
    // the date always falls at index 60.
    EXPECT_EQ(closing.indexOf(QStringLiteral(" "), head.size()), 60);
    EXPECT_FALSE(QFile::exists(path("Error.log")));

    msgs.expectDialog("TFrmVerErroresHst");
    VERERRORESHST();
    // The log was deleted at the first opening, so reopening does not write the closing line
    // again.
    EXPECT_EQ(readFile("Errores.Hst"), hst) << "a second opening adds nothing";
}

TEST_F(ErrorTest, BorrarDeletesTheHistoryOnlyWhenConfirmed)
{
    writeFile("Errores.Hst", "x\r\n\x1a");
    for (bool yes : {false, true}) {
        kit::ScriptedMessages msgs;
        // BorrarClick asks for confirmation. The handler's result shows whether the screen closed
        // itself after a confirmed delete.
        msgs.expectDialog("TFrmVerErroresHst").handle([](QDialog& d) {
            static_cast<TFrmVerErroresHst&>(d).BorrarClick();
            return d.isVisible() ? 1 : 0;
        });
        msgs.expect("MSGBORRAR", QStringLiteral("¿Borrar el fichero de errores?")).withTitle("Velmor").answer(yes);
        VERERRORESHST();
        // The file survives a no answer and is gone after a yes, with the loop running no first.
        EXPECT_EQ(QFile::exists(path("Errores.Hst")), !yes);
    }
}

class GrabarTest : public ErrorTest {
protected:
    // "&Grabar" on the history screen, the save dialog answered with `target`; gives the name
    // the dialog proposed. `error`: the start of the error expected after the dialog.
    QString grabarComo(const QString& target, const QString& error = QString())
    {
        kit::ScriptedMessages msgs;
        QString proposed;
        msgs.expectDialog("TFrmVerErroresHst").handle([](QDialog& d) {
            static_cast<TFrmVerErroresHst&>(d).GrabarClick();
            return 1;
        });
        msgs.expectDialog("QFileDialog").handle([&](QDialog& d) {
            auto& fd = static_cast<QFileDialog&>(d);
            // This is the name proposed before anything is typed.
            proposed = QFileInfo(fd.selectedFiles().value(0)).fileName();
            // fileNameEdit is the name field of Qt's own file dialog; typing the target into it
            // decides what selectedFiles returns.
            auto* name = fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) return -1;
            name->setText(target);
            EXPECT_EQ(fd.selectedFiles(), QStringList{target});
            return int(QDialog::Accepted);
        });
        // An error is expected only when the caller passes the start of its text.
        if (!error.isEmpty()) msgs.expect("ERROR").containing(error);
        VERERRORESHST();
        return proposed;
    }
};

TEST_F(GrabarTest, GrabarProposesTheExchangeFolderJoinedToTheNameAndCopies)
{
    writeFile("Velmor.ini", "[General]\r\nUnidad=A:\r\n");
    writeFile("Errores.Hst", "historia\r\n\x1a");
    QDir().mkdir(path("copia"));
    // The proposed name is the Unidad folder joined directly to the history's name, with no
    // separator: A: gives A:Errores.Hst.
    EXPECT_EQ(grabarComo(path("copia/errores.txt")), QStringLiteral("A:Errores.Hst"));
    EXPECT_EQ(readFile("copia/errores.txt"), "historia\r\n\x1a");
}

// The history saved under a name typed without extension is still a history file.
TEST_F(GrabarTest, ANameTypedWithoutExtensionTakesTheHistorysOwn)
{
    writeFile("Errores.Hst", "historia\r\n");
    // A name with no extension gets .Hst added, while a name that has one keeps it.
    for (const auto& [typed, saved] : {std::pair{"copia", "copia.Hst"}, std::pair{"otra.txt", "otra.txt"}}) {
        grabarComo(path(typed));
        EXPECT_EQ(readFile(saved), "historia\r\n") << typed;
        if (QString(typed) != QString(saved)) {
            EXPECT_FALSE(QFile::exists(path(typed))) << typed;
        }
    }
}

TEST_F(GrabarTest, ACopyThatCannotBeWrittenIsReported)
{
    writeFile("Errores.Hst", "historia\r\n\x1a");
    // The target folder does not exist, so the copy fails, the error is reported and no file is
    // left behind.
    grabarComo(path("sin carpeta/errores.txt"), QStringLiteral("No se ha podido grabar el fichero"));
    EXPECT_FALSE(QFile::exists(path("sin carpeta/errores.txt")));
}

class ErrorPrnTest : public ErrorTest {
protected:
    void SetUp() override
    {
        ErrorTest::SetUp();
        // Printing is routed to the recorder and files are not opened; TearDown unhooks the
        // recorder before the base class clears the folder.
        setZtPrnOpenFiles(false);
        setZtPrnUi(&ui_);
    }
    void TearDown() override
    {
        setZtPrnUi(nullptr);
        ErrorTest::TearDown();
    }
    PrnRecorder ui_;
};

TEST_F(ErrorPrnTest, ImprimirPrintsOneLinePerLineOfTheHistory)
{
    writeFile("Errores.Hst", "primera\r\nsegunda\r\n\x1a");
    TFrmVerErroresHst form;
    form.show();
    form.ImprimirClick();
    // Printing yields exactly one preview document, searched on its first page.
    ASSERT_EQ(ui_.previews.size(), 1u);
    const auto& doc = *ui_.previews.front();
    EXPECT_TRUE(findText(doc, 0, QStringLiteral("Fichero de errores del programa: Velmor")));
    EXPECT_TRUE(findText(doc, 0, QStringLiteral("primera")));
    EXPECT_TRUE(findText(doc, 0, QStringLiteral("segunda")));
    EXPECT_TRUE(ui_.errors.isEmpty());
}

TEST_F(ErrorPrnTest, ImprimirWithAnEmptyHistoryCancelsWithItsMessage)
{
    // A history holding only the 0x1A byte counts as empty, so printing stops with a message and
    // no preview.
    writeFile("Errores.Hst", "\x1a");
    TFrmVerErroresHst form;
    form.show();
    form.ImprimirClick();
    EXPECT_TRUE(ui_.previews.empty());
    EXPECT_EQ(ui_.errors, QStringList{QStringLiteral("No existe fichero de errores")});
}

} // namespace
