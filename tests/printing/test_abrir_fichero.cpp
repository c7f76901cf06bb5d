// A report written to a spreadsheet file on a desktop that has no program to open it: the file
// is there and the user is told where, instead of nothing happening.
#include "printing/VelmorPrn.h"
#include "printing/ZtPrn.h"
#include "printing/ZtPrnUi.h"
#include "kit/ScriptedMessagesGTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
    }
    void TearDown() override
    {
        setZtPrnOpenFiles(false);
        qputenv("PATH", path_);
    }
    QTemporaryDir dir_;
    QByteArray path_;
};

TEST_F(AbrirFicheroSinPrograma, TheNoticeNamesTheFileWritten)
{
    ASSERT_TRUE(QDir().mkpath(dir_.filePath("Xml")));
    const QString fichero = dir_.filePath("Xml/Partos.Xml");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Se ha creado el fichero " + QDir::toNativeSeparators(fichero));
    auto prn = VELMORPRN(fichero);
    ASSERT_TRUE(prn);
    prn->AbrePrint(QStringLiteral("Partos"));
    prn->SetCols({30, 20});
    prn->ColLinea();
    prn->ColPrintStr(QStringLiteral("Abortos"));
    prn->ColPrintStr(QStringLiteral("5"));
    prn->ClosePrint();
    msgs.verify();
    EXPECT_TRUE(QFileInfo(fichero).size() > 0);
}

} // namespace
