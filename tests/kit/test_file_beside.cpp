// The whole-file writer as the file system sees it: the file a link names, the rights a new or
// replaced file has, a name in other letter case, a delivery of several files, what a refused
// write or a failing read of a copy's source leaves, and a file moved into place.

#include "../support/file_bytes.h"
#include "kit/FileBeside.h"
#include "file_size_limit.h"
#include "refused_renames.h"
#include "xbase/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

// A disk whose reads of one file fail part way, as at a bad sector. Every read of the process
// comes here (this program's own definition of read() is the one the libraries call); while a
// FailingRead lives, the file it names gives its first bytes and then EIO.
namespace {
std::string failingFile;
size_t readableLeft = 0;
} // namespace

extern "C" ssize_t read(int fd, void* buf, size_t count)
{
    if (!failingFile.empty()) {
        char link[32];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        char name[4096];
        const ssize_t n = ::readlink(link, name, sizeof name);
        if (n > 0 && failingFile == std::string(name, size_t(n))) {
            if (readableLeft == 0) {
                errno = EIO;
                return -1;
            }
            const ssize_t got = ::syscall(SYS_read, fd, buf, std::min(count, readableLeft));
            if (got > 0) readableLeft -= size_t(got);
            return got;
        }
    }
    return ::syscall(SYS_read, fd, buf, count);
}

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

class FailingRead {
public:
    // `file` by its whole path, links resolved.
    FailingRead(const QString& file, size_t readable)
    {
        failingFile = QFile::encodeName(file).toStdString();
        readableLeft = readable;
    }
    ~FailingRead() { failingFile.clear(); }
    FailingRead(const FailingRead&) = delete;
    FailingRead& operator=(const FailingRead&) = delete;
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

// A copy whose source stops reading part way (after some of the writer's pieces went in) is
// refused with the reason, so that the file it was to replace is never given a cut one.
TEST_F(FileBesideTest, ACopyWhoseSourceFailsToReadPartWayIsRefused)
{
    const QByteArray source(200 * 1024, 's');
    velmortest::writeBytes(path("origen.dat"), source);
    kit::FileBeside beside(path("copia.dat"));
    ASSERT_TRUE(beside.ok());
    QString why;
    FailingRead bad(path("origen.dat"), size_t(source.size() / 2));
    EXPECT_FALSE(kit::copyInto(beside, path("origen.dat"), &why));
    EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EIO)));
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

    // Both written, but the last one's place is taken by a folder, which cannot be kept aside:
    // nothing is put in place.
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

// A file of a delivery that cannot be put in place: those put in place before it get their
// previous files back, and a previous file that cannot be put back either stays beside under
// the name the message gives, with its data.
TEST_F(FileBesideTest, APreviousFileThatCannotBePutBackIsKeptAndNamed)
{
    struct Case {
        const char* what;
        std::set<int> refused;          // renames refused: one per file put in place, then the undoing
        std::vector<bool> previous;     // which files of the delivery were there before
        std::set<size_t> notBack;       // files whose previous one could not be put back
    };
    const Case cases[] = {
        {"the second fails, the first goes back", {2}, {true, true}, {}},
        {"the second fails and so does putting the first back", {2, 3}, {true, true}, {0}},
        {"the third fails, a new first is taken away, the second goes back", {3}, {false, true, true}, {}},
        {"the third fails, the first cannot go back, the second does", {3, 4}, {true, true, true}, {0}},
        {"the third fails and neither can go back", {3, 4, 5}, {true, true, true}, {0, 1}},
    };
    const QStringList names{"NACIMIEN.DAT", "TRATAMIE.DAT", "PARTOS.DAT"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        std::vector<kit::WholeFile> delivery;
        QStringList present;
        for (size_t i = 0; i < c.previous.size(); ++i) {
            if (c.previous[i]) {
                velmortest::writeBytes(path(names[i]), "previous " + names[i].toUtf8());
                present << names[i];
            }
            delivery.push_back({path(names[i]), "new " + names[i].toUtf8()});
        }
        QString kept;
        {
            RefusedRenames refused(c.refused);
            EXPECT_FALSE(kit::writeWhole(delivery, nullptr, &kept));
        }
        QStringList left = others(present);
        for (size_t i = 0; i < c.previous.size(); ++i) {
            const QByteArray previous = "previous " + names[i].toUtf8();
            if (!c.previous[i]) {
                EXPECT_FALSE(QFile::exists(path(names[i]))) << names[i].toStdString();
                continue;
            }
            if (!c.notBack.count(i)) {
                EXPECT_EQ(velmortest::readBytes(path(names[i])), previous);
                continue;
            }
            // The previous file under the second name the message gives.
            const QStringList copies = left.filter(QRegularExpression("^" + QRegularExpression::escape(names[i]) + "\\.[0-9a-f]{6}$"));
            ASSERT_EQ(copies.size(), 1) << left.join(", ").toStdString();
            EXPECT_EQ(velmortest::readBytes(path(copies.first())), previous);
            // The message says which file holds the new data, and where its previous one is.
            EXPECT_TRUE(kept.split('\n').contains("El fichero " + path(names[i]) +
                                                   " tiene ya los datos nuevos y el anterior no se ha podido volver "
                                                   "a poner en su sitio: queda guardado como " + path(copies.first()) + "."))
                << kept.toStdString();
            left.removeAll(copies.first());
        }
        EXPECT_EQ(kept.isEmpty(), c.notBack.empty()) << kept.toStdString();
        // Nothing else is left beside the files.
        EXPECT_EQ(left, QStringList());
    }
}

// A file moved to another folder: on one disk by a rename, from another disk by a copy put in
// place before the file goes. A name already taken, or a move the disk refuses, leaves the file
// where it was, the name's file as it was and nothing beside either.
TEST_F(FileBesideTest, AMovedFileIsEitherWhereItWentOrWhereItWas)
{
    struct Case {
        const char* what;
        bool taken;              // a file of that name is already there
        std::set<int> refused;   // renames refused, numbered as tried
        std::set<int> otherDisk; // renames answered as from another disk
        int error;               // why the move was refused; 0 when done
    };
    const Case cases[] = {
        {"to a free name", false, {}, {}, 0},
        {"to a name taken", true, {}, {}, EEXIST},
        {"to a folder that cannot be written", false, {1}, {}, EIO},
        {"from another disk", false, {}, {1}, 0},
        {"from another disk, to a name taken", true, {}, {1}, EEXIST},
        {"from another disk, the copy refused its place", false, {2}, {1}, EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(path("recibidos")));
        ASSERT_TRUE(QDir().mkpath(path("procesados")));
        velmortest::writeBytes(path("recibidos/SEGDAT.ZIP"), "received");
        if (c.taken) velmortest::writeBytes(path("procesados/SEGDAT.ZIP"), "processed before");
        QString why;
        bool moved = false;
        {
            RefusedRenames disk(c.refused, {}, c.otherDisk);
            moved = kit::moveWhole(path("recibidos/SEGDAT.ZIP"), path("procesados/SEGDAT.ZIP"), &why);
        }
        const QStringList received = QDir(path("recibidos")).entryList(QDir::Files | QDir::Hidden);
        const QStringList processed = QDir(path("procesados")).entryList(QDir::Files | QDir::Hidden);
        if (c.error == 0) {
            EXPECT_TRUE(moved) << why.toStdString();
            EXPECT_EQ(received, QStringList());
            EXPECT_EQ(processed, QStringList{"SEGDAT.ZIP"});
            EXPECT_EQ(velmortest::readBytes(path("procesados/SEGDAT.ZIP")), "received");
            continue;
        }
        EXPECT_FALSE(moved);
        EXPECT_EQ(why, QString::fromStdString(xbase::io::reason(c.error)));
        EXPECT_EQ(received, QStringList{"SEGDAT.ZIP"});
        EXPECT_EQ(velmortest::readBytes(path("recibidos/SEGDAT.ZIP")), "received");
        EXPECT_EQ(processed, c.taken ? QStringList{"SEGDAT.ZIP"} : QStringList());
        if (c.taken) {
            EXPECT_EQ(velmortest::readBytes(path("procesados/SEGDAT.ZIP")), "processed before");
        }
    }
}
