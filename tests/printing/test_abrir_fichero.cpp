// A report written to a spreadsheet file on a desktop that has no program to open it: the file
// is there and the user is told where, instead of nothing happening; so too when the desktop's
// opener starts, which it does before it knows whether a program for the file is there. The
// notice after a preview's PDF stays over that preview.
#include "printing/VelmorPrn.h"
#include "printing/ZtPrn.h"
#include "printing/ZtPrnUi.h"
#include "printing/ZtPreviewControl.h"
#include "kit/Form.h"
#include "kit/ScriptedMessagesGTest.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The program's own windows and boxes, files opened, and a PATH without any file opener; all
// put back at the end.
class AbrirFicheroSinPrograma : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(dir_.filePath("bin")));
        path_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir_.filePath("bin")));
        setZtPrnUi(nullptr);
        setZtPrnOpenFiles(true);
        // The program's folder, where the reports' files go.
        cwd_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(cwd_);
        setZtPrnOpenFiles(false);
        qputenv("PATH", path_);
    }
    QTemporaryDir dir_;
    QByteArray path_;
    QString cwd_;
};

// What the desktop's opener does with a file: answers that it started, as the openers of the
// Linux desktops do whether or not they then find a program for the file.
class OpenerThatStarts : public QObject {
    Q_OBJECT
public:
    QStringList handed;
public slots:
    void open(const QUrl& url) { handed << url.toLocalFile(); }
};

TEST_F(AbrirFicheroSinPrograma, TheNoticeNamesTheFileWritten)
{
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("Xml")));
    for (const bool opener : {false, true}) {
        SCOPED_TRACE(opener ? "an opener that starts" : "no opener");
        OpenerThatStarts started;
        if (opener) QDesktopServices::setUrlHandler(QStringLiteral("file"), &started, "open");
        const QString fichero = dir_.filePath("Xml/Partos.xlsx");
        kit::ScriptedMessages msgs;
        // Named as it lies in the program's folder, not by the machine's whole path.
        msgs.expect("MSGAVISO", "Se ha creado el fichero " + QDir::toNativeSeparators(QStringLiteral("Xml/Partos.xlsx")));
        auto prn = VELMORPRN(fichero);
        ASSERT_TRUE(prn);
        prn->AbrePrint(QStringLiteral("Partos"));
        prn->SetCols({30, 20});
        prn->ColLinea();
        prn->ColPrintStr(QStringLiteral("Abortos"));
        prn->ColPrintStr(QStringLiteral("5"));
        prn->ClosePrint();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        msgs.verify();
        EXPECT_TRUE(QFileInfo(fichero).size() > 0);
        EXPECT_EQ(started.handed, opener ? QStringList{fichero} : QStringList{});
    }
}

// The notice after the preview's "Pdf" belongs to the preview: the criteria dialog the report
// ran from, the form the user works in once the preview has lost the activation (to the save
// dialog, to the desktop's opener), would come back on top of the preview when the notice closes.
TEST_F(AbrirFicheroSinPrograma, ThePdfNoticeBelongsToThePreview)
{
    struct Owners : kit::ScriptedMessages {
        std::vector<QWidget*> owners;
        int showBox(const kit::BoxSpec& spec) override
        {
            owners.push_back(spec.owner);
            return kit::ScriptedMessages::showBox(spec);
        }
    } msgs;
    kit::TForm criterios;
    criterios.setWindowTitle(QStringLiteral("Criterios"));
    criterios.show();
    {
        PreviewOwner owner(&criterios);
        TZtPrn prn;
        prn.AbrePrint(QStringLiteral("Lista"));
        prn.PrintLinea(QStringLiteral("una línea"));
        prn.ClosePrint();
    }
    const QPointer<TZtPreviewWindow> preview = criterios.findChild<TZtPreviewWindow*>();
    ASSERT_TRUE(preview);
    QToolButton* pdf = nullptr;
    for (QToolButton* b : preview->findChildren<QToolButton*>())
        if (b->text() == u"Pdf") pdf = b;
    ASSERT_NE(pdf, nullptr);
    QApplication::setActiveWindow(&criterios);

    // The save dialog answered with a file of the program's folder as soon as it is up.
    const QString fichero = dir_.filePath(QStringLiteral("Lista.pdf"));
    QTimer answer;
    int tries = 0;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* save = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            answer.stop();
            save->selectFile(fichero);
            static_cast<QDialog*>(save)->accept();
        } else if (++tries > 500) {
            answer.stop();
        }
    });
    answer.start(10);
    msgs.expect("MSGAVISO", QStringLiteral("Se ha creado el fichero Lista.pdf"));
    pdf->click();
    msgs.verify();
    EXPECT_TRUE(QFileInfo(fichero).size() > 0);
    ASSERT_EQ(msgs.owners.size(), 1u);
    EXPECT_EQ(msgs.owners[0], preview.data());
    delete preview.data();
}

} // namespace

#include "test_abrir_fichero.moc"
