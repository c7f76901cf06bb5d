// The settings file: where it lives, and that rewriting it keeps what it does not manage.
#include "support_reader.h"

#include "IniFile.h"
#include "../kit/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFile, RewriteKeepsCommentsUnknownKeysOrderAndLineEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("movilink.ini");
    writeAll(path, "; puesto 2\r\n[Users]\r\nLanguage=1\r\nExtra=keep me\r\n\r\n[Communications]\r\nport=COM3\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(ini.readString("communications", "Port"), "COM3") << "names are matched without case";
    ini.writeInteger("Users", "Language", 3);
    ini.writeString("Users", "UserCode", "AB12");
    ini.writeString("Communications", "Port", "ttyUSB0");
    ini.writeInteger("Communications", "TimeOut", 4);
    ini.writeString("Directories", "Download", "/srv/lecturas/");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path), "; puesto 2\r\n[Users]\r\nLanguage=3\r\nExtra=keep me\r\nUserCode=AB12\r\n\r\n"
                             "[Communications]\r\nPort=ttyUSB0\r\nTimeOut=4\r\n\r\n[Directories]\r\n"
                             "Download=/srv/lecturas/\r\n");
}

// The settings on a disk that fills at any point of the new file: save() says it failed, and
// the file keeps what it held, with nothing left beside it.
TEST(IniFile, AFullDiskLeavesTheSettingsAsTheyWere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("movilink.ini");
    const QByteArray before = "[Users]\r\nLanguage=1\r\n";
    bool saved = false;
    atPointsOf(
        path.toStdString(), [&] { writeAll(path, before); },
        [&](bool) {
            IniFile ini(path);
            ASSERT_TRUE(ini.load());
            ini.writeString("Directories", "Download", QString(3000, QLatin1Char('d')));
            saved = ini.save();
        },
        [&](bool full) {
            EXPECT_EQ(saved, !full);
            if (full) {
                EXPECT_EQ(readAll(path), before);
            }
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"movilink.ini"});
        });
}

// Settings kept in another folder and reached through a link, readable by their owner alone: a
// save writes the file the link names, the link stays, and the file keeps its rights (not those
// the user's mask gives a new file).
TEST(IniFile, ASaveKeepsTheLinkAndTheRightsOfTheFile)
{
    const mode_t mask = ::umask(022);
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("compartido"));
    const QString real = dir.filePath("compartido/movilink.ini"), path = dir.filePath("movilink.ini");
    writeAll(real, "[Users]\r\nLanguage=1\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(real, path));
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    ini.writeInteger("Users", "Language", 2);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), real);
    EXPECT_EQ(readAll(real), "[Users]\r\nLanguage=2\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
    EXPECT_EQ(QDir(dir.filePath("compartido")).entryList(QDir::Files), QStringList{"movilink.ini"});
    ::umask(mask);
}

TEST(IniFile, ReadsDefaultsAndBooleans)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("m.ini");
    writeAll(path, "[Position]\nLeft=0\nWidth=800\nMaximized=1\nPanel1=abc\n[Communications]\nTimeOut=\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    const Configuracio c = ReadSettings(ini);
    EXPECT_EQ(c.width, 0) << "the size is read only with a position";
    EXPECT_TRUE(c.maximized);
    EXPECT_EQ(c.panel1, 250);
    EXPECT_EQ(c.timeOut, 10);
    EXPECT_EQ(c.language, 0);
    EXPECT_EQ(c.port, "");
}

TEST(IniFile, MaximisedWindowLeavesTheLastNormalPosition)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("m.ini");
    writeAll(path, "[Position]\nLeft=120\nTop=80\nWidth=700\nHeight=600\nMaximized=0\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    Configuracio c = ReadSettings(ini);
    c.maximized = true;
    c.left = c.top = c.width = c.height = 0;  // whatever the maximised geometry is
    WriteSettings(ini, c);
    ASSERT_TRUE(ini.save());
    IniFile again(path);
    ASSERT_TRUE(again.load());
    const Configuracio back = ReadSettings(again);
    EXPECT_EQ(back.left, 120);
    EXPECT_EQ(back.top, 80);
    EXPECT_EQ(back.width, 700);
    EXPECT_EQ(back.height, 600);
    EXPECT_TRUE(back.maximized);
}

TEST(SettingsFile, BesideTheProgramWhenItsFolderIsWritable)
{
    QTemporaryDir dir;
    const QString config = dir.filePath("config/Movilink");
    EXPECT_EQ(SettingsFilePath(dir.filePath("movilink"), config), dir.filePath("movilink.ini"));
    // A program folder that cannot take files (here: one that does not exist).
    EXPECT_EQ(SettingsFilePath(dir.filePath("missing/movilink"), config), config + "/movilink.ini");
    EXPECT_TRUE(QDir(config).exists());
}

TEST(SettingsFile, FoldersEndWithASeparator)
{
    const std::pair<QString, QString> cases[] = {
        {"", ""}, {"   ", ""}, {"/srv/lecturas", "/srv/lecturas/"}, {" /srv/lecturas/ ", "/srv/lecturas/"},
        {"C:\\LECTURAS\\", "C:\\LECTURAS\\"}};
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(FolderSetting(typed), stored) << typed.toStdString();
}
