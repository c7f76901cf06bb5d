// System information: sizes as text, the rows, and the saved, printed and shown forms.

#include "shell/SysInfo.h"

#include "kit/AppData.h"
#include "kit/ScriptedMessagesGTest.h"
#include "../printing/support_prn.h"

#include <QCoreApplication>
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSysInfo>

#include <sys/sysinfo.h>

namespace {

// The cases pin the unit rule: a value stays in a unit until it exceeds 1024 of it, so 1024 Kb
// prints as "1.024 Kb." and 1048576 Kb as "1.024,00 Mb.". Kb has no decimals, while Mb and Gb have
// two. The dot groups thousands and the comma marks decimals. For example, 1536 / 1024 gives "1,50
// Mb.", and 5·1024³ Kb stays at 5.120 Gb because Gb is the top unit.
TEST(SysInfo, SizesAreShownInTheLargestUnitAbove1024)
{
    struct Case {
        double kb;
        const char* text;
    };
    const Case cases[] = {
        {3145728, "3,00 Gb."}, {2048, "2,00 Mb."},      {900, "900 Kb."},      {1024, "1.024 Kb."},
        {1048576, "1.024,00 Mb."}, {1536, "1,50 Mb."}, {5 * 1048576.0 * 1024, "5.120,00 Gb."},
    };
    // Streaming the input names the failing case in the gtest output.
    for (const Case& c : cases) EXPECT_EQ(TZtInfoSys::GetSize(c.kb), QString::fromUtf8(c.text)) << c.kb;
}

TEST(SysInfo, TheRowsComeFromTheMachineAndTheProgram)
{
    QCoreApplication::setApplicationVersion(QStringLiteral("6.3.5.12"));
    TZtInfoSys info;
    const QStringList names = info.GetArrayNames();
    const QStringList values = info.GetArrayInfo();
    ASSERT_EQ(names.size(), 15);
    ASSERT_EQ(values.size(), 15);
    // Rows 4, 7, 11 and 14 are separators, with both the name and the value empty.
    for (int empty : {4, 7, 11, 14}) {
        EXPECT_TRUE(names[empty].isEmpty());
        EXPECT_TRUE(values[empty].isEmpty());
    }
    struct sysinfo si {};
    // RAM is recomputed from the same kernel call: totalram counts units of mem_unit bytes, so
    // multiplying and dividing by 1024 gives the Kb that GetSize expects.
    ASSERT_EQ(sysinfo(&si), 0);
    EXPECT_EQ(values[3], TZtInfoSys::GetSize(double(si.totalram) * si.mem_unit / 1024.0));
    EXPECT_FALSE(values[5].isEmpty());
    EXPECT_EQ(values[8], QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(values[9], QStringLiteral("6.03.05"));
    EXPECT_EQ(values[10], QCoreApplication::applicationDirPath());
    // Free disk space can change between calls, so only the joining words are checked.
    EXPECT_TRUE(values[12].contains(QStringLiteral(" disponibles de "))) << values[12].toStdString();
    // GetArrayAll pairs each name with its value, in the same order as the two lists.
    const auto all = info.GetArrayAll();
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(all[9], std::make_pair(QStringLiteral("Versión del programa:"), QStringLiteral("6.03.05")));
    // The third row is the kernel's, named in the program's words.
    EXPECT_EQ(all[2], std::make_pair(QStringLiteral("Núcleo del sistema:"),
                                     QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion()));
}

class SysInfoOutput : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        // Every form heads its output with the farm line, and this fixes its value; TearDown
        // clears it again for the other tests.
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
    }
    void TearDown() override
    {
        kit::AppData().clear();
        PrnTest::TearDown();
    }
};

TEST_F(SysInfoOutput, TheSavedTextPadsEveryLabelToOneWidth)
{
    const QString file = path("InfoPC.TXT");
    ZTINFOSYSTEM(QStringLiteral("grabar"), file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Each line, the last one included, ends in CRLF.
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    QByteArray body = bytes.chopped(2);
    // Once every CRLF is turned into LF, any CR left would be a lone one.
    EXPECT_FALSE(body.replace("\r\n", "\n").contains('\r'));
    const QList<QByteArray> lines = body.split('\n');
    // The four heading lines are the title, a blank line, the farm line and another blank line;
    // the 15 rows follow them.
    ASSERT_EQ(lines.size(), 4 + 15);
    EXPECT_EQ(lines[0], "Informaci\xf3n del sistema");
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_TRUE(lines[3].isEmpty());
    // "Versión del sistema operativo:" is the longest label: 30 characters, values at 32.
    const int width = 32;
    // The farm line uses the same column width as the rows.
    EXPECT_EQ(lines[2], QByteArray("Ganader\xed" "a:").leftJustified(width) + "AB");
    TZtInfoSys info;
    const auto rows = info.GetArrayAll();
    for (int i = 0; i < 15; ++i) {
        const QByteArray& line = lines[4 + i];
        // The file is written as Latin-1 bytes, so it is decoded that way before comparing against
        // the labels; blank rows are padded to 32 spaces as well.
        EXPECT_EQ(QString::fromLatin1(line.left(width)), rows[size_t(i)].first.leftJustified(width)) << i;
        // Blank rows are only checked for their padding.
        if (!rows[size_t(i)].first.isEmpty()) {
            EXPECT_EQ(QString::fromLatin1(line.mid(width)), rows[size_t(i)].second) << i;
        }
    }
}

TEST_F(SysInfoOutput, AFileThatCannotBeWrittenIsReported)
{
    // The folder does not exist, so the file cannot be created; the single letter "G" selects
    // saving just as "grabar" does.
    const QString file = path("no-existe/InfoPC.TXT");
    kit::ScriptedMessages msgs;
    msgs.expectError(QStringLiteral("No se puede crear el fichero ") + file);
    ZTINFOSYSTEM(QStringLiteral("G"), file);
    msgs.verify();
    // A failed save leaves no partial file behind.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(SysInfoOutput, ThePrintedFormListsTheFarmAndEveryRow)
{
    ZTINFOSYSTEM(QStringLiteral("i"));
    // Depending on the print setup, the form goes either to a preview or to the printer, so
    // exactly one document in either list is accepted.
    ASSERT_EQ(ui.previews.size() + ui.printed.size(), 1u);
    const auto doc = ui.previews.empty() ? ui.printed.front() : ui.previews.front();
    EXPECT_TRUE(findText(*doc, 0, QStringLiteral("Información del sistema")));
    EXPECT_TRUE(findText(*doc, 0, QStringLiteral("Ganadería:")));
    EXPECT_TRUE(findText(*doc, 0, QStringLiteral("AB")));
    EXPECT_TRUE(findText(*doc, 0, QStringLiteral("Espacio en disco:")));
    EXPECT_TRUE(findText(*doc, 0, QStringLiteral("Impresora seleccionada:")));
}

TEST_F(SysInfoOutput, TheWindowShowsLabelsAndValuesInTwoColumns)
{
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TZtShowInfoDlg").handle([](QDialog& d) {
        auto& dlg = static_cast<TZtShowInfoDlg&>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Información"));
        const QList<QLabel*> labels = dlg.oScrollBox->findChildren<QLabel*>();
        EXPECT_EQ(labels.size(), 3);
        QLabel* names = nullptr;
        QLabel* values = nullptr;
        for (QLabel* l : labels) {
            // The two columns are told apart by position: names at x 50 and values at x 300, both
            // at y 55.
            if (l->pos() == QPoint(50, 55)) names = l;
            if (l->pos() == QPoint(300, 55)) values = l;
        }
        if (!names || !values) return -1;
        EXPECT_EQ(names->width(), 200);
        // The names are joined with <br>, which gives one label per line.
        EXPECT_TRUE(names->text().contains(QStringLiteral("Memoria RAM:<br>")));
        EXPECT_TRUE(values->text().contains(QCoreApplication::applicationDirPath()));
        // One of the two actions is oMnuGrabar, which the next test triggers.
        EXPECT_EQ(dlg.oScrollBox->actions().size(), 2);
        dlg.oCancelar->click();
        return 0;
    });
    ZTINFOSYSTEM();
}

// "Grabar como:" in the window: a name typed without extension is saved as a text file, also
// with "Todos los archivos" chosen in the list.
TEST_F(SysInfoOutput, TheWindowsSaveGivesANameWithoutExtensionTheTextFiles)
{
    struct Case {
        const char* typed;
        const char* filter;
        const char* saved;
    };
    // A typed name with no extension gets .TXT whichever filter is selected; "propio.log" keeps
    // its own extension.
    for (const Case& c : {Case{"info", "Archivo de texto (*.TXT)", "info.TXT"},
                          Case{"todo", "Todos los archivos (*.*)", "todo.TXT"},
                          Case{"propio.log", "Archivo de texto (*.TXT)", "propio.log"}}) {
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TZtShowInfoDlg").handle([](QDialog& d) {
            auto& dlg = static_cast<TZtShowInfoDlg&>(d);
            for (QAction* a : dlg.oScrollBox->actions())
                if (a->objectName() == QLatin1String("oMnuGrabar")) a->trigger();
            return 2;
        });
        msgs.expectDialog("QFileDialog").handle([&](QDialog& d) {
            auto& fd = static_cast<QFileDialog&>(d);
            EXPECT_EQ(fd.windowTitle(), QStringLiteral("Guardar información en archivo"));
            fd.selectNameFilter(QString::fromUtf8(c.filter));
            // "fileNameEdit" is the object name of the name field in Qt's widget-based file
            // dialog.
            auto* name = fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name) return -1;
            name->setText(path(c.typed));
            return int(QDialog::Accepted);
        });
        ZTINFOSYSTEM();
        msgs.verify();
        EXPECT_TRUE(QFile::exists(path(c.saved))) << c.typed;
        // When an extension was added, the bare name must not have been written as well.
        if (QString(c.typed) != QString(c.saved)) {
            EXPECT_FALSE(QFile::exists(path(c.typed))) << c.typed;
        }
    }
}

} // namespace
