// A report written to a spreadsheet file on a desktop that has no program to open it: the file
// is there and the user is told where, instead of nothing happening; so too when the desktop's
// opener starts, which it does before it knows whether a program for the file is there.
#include "printing/VelmorPrn.h"
#include "printing/ZtPrn.h"
#include "printing/ZtPrnUi.h"
#include "kit/ScriptedMessagesGTest.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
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

} // namespace

#include "test_abrir_fichero.moc"
