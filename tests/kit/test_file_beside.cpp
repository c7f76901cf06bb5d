// The whole-file writer as the file system sees it: the file a link names, the rights a new or
// replaced file has, a name in other letter case, a delivery of several files, and what a refused
// write leaves.

#include "../support/file_bytes.h"
#include "kit/FileBeside.h"
#include "file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(0);
}

class FileBesideTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // What the folder holds besides the names given: a temporary file left behind shows here.
    QStringList others(const QStringList& expected) const
    {
        QStringList out = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& e : expected) out.removeAll(e);
        return out;
    }
    QTemporaryDir dir;
};

class CreationMask {
public:
    explicit CreationMask(mode_t mask) : old_(::umask(mask)) {}
    ~CreationMask() { ::umask(old_); }

private:
    mode_t old_;
};

} // namespace

TEST_F(FileBesideTest, ALinkKeepsPointingAtTheFileItNamesWhichGetsTheNewData)
{
    ASSERT_TRUE(QDir().mkpath(path("real")));
    velmortest::writeBytes(path("real/EQUIVALE.TXT"), "old");
    ASSERT_TRUE(QFile::link(path("real/EQUIVALE.TXT"), path("EQUIVALE.TXT")));
    // A link to a file not made yet: the file is made where it points.
    ASSERT_TRUE(QFile::link(path("real/SEARCH.CSV"), path("SEARCH.CSV")));

    ASSERT_TRUE(kit::writeWhole({{path("EQUIVALE.TXT"), "new"}, {path("SEARCH.CSV"), "csv"}}));

    for (const char* name : {"EQUIVALE.TXT", "SEARCH.CSV"}) {
        EXPECT_TRUE(QFileInfo(path(name)).isSymLink()) << name;
        EXPECT_EQ(QFileInfo(path(name)).symLinkTarget(), path(QStringLiteral("real/") + QLatin1String(name)));
    }
    EXPECT_EQ(velmortest::readBytes(path("real/EQUIVALE.TXT")), "new");
    EXPECT_EQ(velmortest::readBytes(path("real/SEARCH.CSV")), "csv");
    EXPECT_EQ(QDir(path("real")).entryList(QDir::Files).size(), 2);
}

TEST_F(FileBesideTest, ANewFileTakesTheUsersMaskAndAReplacedOneKeepsItsRights)
{
    struct Case {
        mode_t mask;
        bool previous;
        mode_t previousMode;
        mode_t expected;
    };
    const Case cases[] = {
        {022, false, 0, 0644},
        {002, false, 0, 0664},
        {077, false, 0, 0600},
        {022, true, 0600, 0600},   // a file the user kept to themselves stays so
        {077, true, 0664, 0664},   // and a shared one stays shared whatever the mask
    };
    for (const Case& c : cases) {
        const QString file = path(QStringLiteral("mask%1-%2.txt").arg(c.mask, 3, 8, QLatin1Char('0')).arg(c.previousMode, 0, 8));
        if (c.previous) {
            velmortest::writeBytes(file, "old");
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.previousMode), 0);
        }
        {
            CreationMask mask(c.mask);
            ASSERT_TRUE(kit::writeWhole(file, "new"));
        }
        EXPECT_EQ(modeOf(file), c.expected) << file.toStdString();
        EXPECT_EQ(velmortest::readBytes(file), "new");
    }
}

TEST_F(FileBesideTest, AFileWhoseNameDiffersInLetterCaseIsTheOneReplaced)
{
    velmortest::writeBytes(path("np261216.prv"), "made by another program");
    EXPECT_EQ(kit::wholeTarget(path("NP261216.PRV")), path("np261216.prv"));
    ASSERT_TRUE(kit::writeWhole(path("NP261216.PRV"), "ours"));
    EXPECT_EQ(velmortest::readBytes(path("np261216.prv")), "ours");
    EXPECT_EQ(others({"np261216.prv"}), QStringList());

    // Two such names: neither is the one meant, the exact name is made.
    velmortest::writeBytes(path("Datos.txt"), "one");
    velmortest::writeBytes(path("DATOS.txt"), "two");
    EXPECT_EQ(kit::wholeTarget(path("datos.TXT")), path("datos.TXT"));
}

TEST_F(FileBesideTest, ARefusedWriteLeavesThePreviousFileAndNothingTemporary)
{
    const QByteArray previous(3000, 'p');
    const QByteArray next(70000, 'n');   // more than one of the writer's pieces
    for (const rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(65536), rlim_t(next.size() - 1)}) {
        velmortest::writeBytes(path("out.dat"), previous);
        {
            FileSizeLimit full(limit);
            EXPECT_FALSE(kit::writeWhole(path("out.dat"), next)) << limit;
        }
        EXPECT_EQ(velmortest::readBytes(path("out.dat")), previous) << limit;
        EXPECT_EQ(others({"out.dat"}), QStringList()) << limit;
    }
    {
        FileSizeLimit full(rlim_t(next.size()));
        EXPECT_TRUE(kit::writeWhole(path("out.dat"), next));
    }
    EXPECT_EQ(velmortest::readBytes(path("out.dat")), next);
}

// A delivery of several files: a file that cannot be written, or cannot be put in place, keeps
// every previous file of the delivery.
TEST_F(FileBesideTest, SeveralFilesArePutInPlaceAllOrNone)
{
    velmortest::writeBytes(path("NACIMIEN.DAT"), "old births");
    velmortest::writeBytes(path("TRATAMIE.DAT"), "old treatments");
    {
        // The second cannot be written whole.
        FileSizeLimit full(100);
        QString failed;
        EXPECT_FALSE(kit::writeWhole({{path("NACIMIEN.DAT"), "new births"}, {path("TRATAMIE.DAT"), QByteArray(200, 't')}}, &failed));
        EXPECT_EQ(failed, path("TRATAMIE.DAT"));
    }
    EXPECT_EQ(velmortest::readBytes(path("NACIMIEN.DAT")), "old births");
    EXPECT_EQ(velmortest::readBytes(path("TRATAMIE.DAT")), "old treatments");
    EXPECT_EQ(others({"NACIMIEN.DAT", "TRATAMIE.DAT"}), QStringList());

    // Both written, but the second's place is taken by a folder: the first one put in place
    // goes back, and a file that did not exist before is taken away again.
    ASSERT_TRUE(QDir().mkpath(path("LOTES.DAT/x")));
    EXPECT_FALSE(kit::writeWhole({{path("NACIMIEN.DAT"), "new births"}, {path("NUEVO.DAT"), "new"},
                                  {path("LOTES.DAT"), "lots"}}));
    EXPECT_EQ(velmortest::readBytes(path("NACIMIEN.DAT")), "old births");
    EXPECT_FALSE(QFile::exists(path("NUEVO.DAT")));
    EXPECT_EQ(others({"NACIMIEN.DAT", "TRATAMIE.DAT", "LOTES.DAT"}), QStringList());

    ASSERT_TRUE(kit::writeWhole({{path("NACIMIEN.DAT"), "new births"}, {path("TRATAMIE.DAT"), "new treatments"}}));
    EXPECT_EQ(velmortest::readBytes(path("NACIMIEN.DAT")), "new births");
    EXPECT_EQ(velmortest::readBytes(path("TRATAMIE.DAT")), "new treatments");
    EXPECT_EQ(others({"NACIMIEN.DAT", "TRATAMIE.DAT", "LOTES.DAT"}), QStringList());
}
