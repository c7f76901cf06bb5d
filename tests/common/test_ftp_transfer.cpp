// Sessions opened from connection files and block transfers, against a real FTP server.

#include "common/Cnc.h"
#include "common/ZtFtp.h"
#include "../kit/file_size_limit.h"
#include "../support/local_servers.h"
#include "support_recording_ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

using testsupport::LocalFtpServer;
using testsupport::RecordingUi;

// One local FTP server serves the whole suite and is emptied before each test, which then
// recreates its Enviar folder. ui_ collects error messages and progress windows, and its cnf has
// lIni set and points at the server's port, so settings are applied.
class FtpTransferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new LocalFtpServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(server_->ok()) << server_->error().toStdString();
        server_->clear();
        ASSERT_TRUE(QDir(server_->root()).mkpath(QStringLiteral("Enviar")));
        ui_.cnf.lIni = true;
        ui_.cnf.nFtpPort = server_->port();
    }
    // Writes a connection file with two servers, the scrambled user, the password and the folder
    // using CNCGRABA, then reads it back with CNCLEE. A null password means the server's own. If
    // writing fails the list is empty, and opening then fails.
    QVariantList cnc(const QString& server1, const QString& server2 = QString(),
                     const QString& folder = QStringLiteral("Enviar"), const QString& password = QString())
    {
        QStringList entries = {server1, server2, CODIFICA(server_->options().user),
                               CODIFICA(password.isNull() ? server_->options().password : password), folder};
        const QString file = local_.filePath(QStringLiteral("Velmor.cni"));
        if (!CNCGRABA(file, entries))
            return {};
        return CNCLEE(file);
    }
    bool open(kit::FtpSession& ftp)
    {
        return ZTABREFTP(ftp, cnc(QStringLiteral("127.0.0.1")));
    }
    // Maps a name to the server's Enviar folder on disk, so tests can seed and inspect remote
    // files directly.
    QString remote(const QString& name) const { return QDir(server_->root()).filePath("Enviar/" + name); }
    QString local(const QString& name) const { return local_.filePath(name); }
    QStringList localNames() const { return QDir(local_.path()).entryList(QDir::Files | QDir::Hidden); }

    static LocalFtpServer* server_;
    RecordingUi ui_;
    QTemporaryDir local_;
};
LocalFtpServer* FtpTransferTest::server_ = nullptr;

// The session takes its user from the scrambled entry, its folder from the file and its port from
// cnf.
TEST_F(FtpTransferTest, OpensWithTheAccountOfTheConnectionFile)
{
    kit::FtpSession ftp;
    ASSERT_TRUE(ZTABREFTP(ftp, cnc(QStringLiteral("127.0.0.1")))) << ui_.errors.join('|').toStdString();
    EXPECT_TRUE(ui_.errors.isEmpty());
    EXPECT_EQ(ftp.user, server_->options().user);
    EXPECT_EQ(ftp.currentDir(), QStringLiteral("Enviar"));
    EXPECT_EQ(ftp.port, server_->port());
}

TEST_F(FtpTransferTest, TheSecondServerIsTriedWhenTheFirstRefuses)
{
    // Nothing listens on 127.0.0.2 at the server's port.
    kit::FtpSession ftp;
    ASSERT_TRUE(ZTABREFTP(ftp, cnc(QStringLiteral("127.0.0.2"), QStringLiteral("127.0.0.1"))))
        << ui_.errors.join('|').toStdString();
    EXPECT_EQ(ftp.host(), QStringLiteral("127.0.0.1"));
}

// Each failure runs with show on and off. Only with show on is one message recorded: a refused
// connection and a wrong password share one text, while a missing folder has its own.
TEST_F(FtpTransferTest, EachFailingStepGivesItsMessageOnlyWhenAsked)
{
    struct Case {
        const char* what;
        QString server1, server2, folder, password;
        const char* message;
    };
    const Case cases[] = {
        {"refused, no second server", "127.0.0.2", "", "Enviar", QString(),
         "Se ha producido un error conectando con el servidor FTP"},
        {"both refused", "127.0.0.2", "127.0.0.3", "Enviar", QString(),
         "Se ha producido un error conectando con el servidor FTP"},
        {"wrong password", "127.0.0.1", "", "Enviar", "otra",
         "Se ha producido un error conectando con el servidor FTP"},
        {"missing folder", "127.0.0.1", "", "Recibir", QString(),
         "Se ha producido un error al establecer la carpeta de trabajo en el servidor FTP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool show : {true, false}) {
            ui_.errors.clear();
            kit::FtpSession ftp;
            EXPECT_FALSE(ZTABREFTP(ftp, cnc(c.server1, c.server2, c.folder, c.password), show));
            EXPECT_EQ(ui_.errors, show ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        }
    }
}

// Each setting overrides the session only when lIni is set and its text holds a usable value.
TEST_F(FtpTransferTest, SettingsApplyOnlyWhatTheyHold)
{
    struct Case {
        const char *port, *timeOut, *passive;
        bool ini;
        int wantPort, wantTimeOut;
        bool wantPassive;
    };
    // Empty texts keep port 2121 and timeout 4000 and leave passive off; "0" also leaves passive
    // off. With lIni off nothing changes, and "abc" for the port or "-5" for the timeout is
    // ignored.
    const Case cases[] = {
        {"", "", "", true, 2121, 4000, false},
        {"990", "500", "1", true, 990, 500, true},
        {"", "", "0", true, 2121, 4000, false},
        {"990", "500", "1", false, 2121, 4000, false},   // no settings file: nothing changes
        {"abc", "-5", "", true, 2121, 4000, false},
    };
    for (const Case& c : cases) {
        kit::FtpSession ftp;
        ftp.port = 2121;
        ftp.timeoutMs = 4000;
        ZtInternetCnf cnf = ZtInternetCnf::fromTexts(c.port, c.timeOut, c.passive, "");
        cnf.lIni = c.ini;
        ZTFTPLOADCNF(ftp, cnf);
        EXPECT_EQ(ftp.port, c.wantPort) << c.port;
        EXPECT_EQ(ftp.timeoutMs, c.wantTimeOut) << c.timeOut;
        EXPECT_EQ(ftp.passive, c.wantPassive) << c.passive;
    }
    // The block text counts kilobytes, so "1" gives 1024 bytes and "64" gives 65536; an empty text
    // or "0" gives the 10240 default.
    for (const auto& [text, bytes] : std::vector<std::pair<const char*, qint64>>{
             {"", 10240}, {"0", 10240}, {"1", 1024}, {"64", 65536}}) {
        EXPECT_EQ(ZTSIZEBLOCKFTP(ZtInternetCnf::fromTexts("", "", "", text)), bytes) << text;
    }
}

// With 64 KB blocks, 100000 bytes take two blocks. The window's maximum is the file size and its
// step is 65536. It shows the start message, then one report after the first block: 65536/1024 =
// 64 and 100000/1024 rounded up = 98. The last block is not reported.
TEST_F(FtpTransferTest, Downloads100000BytesIn64KbBlocksWithTheProgressWindow)
{
    const QByteArray data = testsupport::patternBytes(100000, 3);
    ASSERT_TRUE(testsupport::writeFile(remote("VEZO-AB.ENV"), data));
    ui_.cnf.nBloqueftp = 64;
    kit::FtpSession ftp;
    ASSERT_TRUE(open(ftp));

    ASSERT_TRUE(ZTGETFILEFTP(ftp, QStringLiteral("VEZO-AB.ENV"), local("VEZO-AB.ENV"))) << ftp.errorText().toStdString();
    EXPECT_EQ(testsupport::readAll(local("VEZO-AB.ENV")), data);
    ASSERT_EQ(ui_.windows.size(), 1u);
    const auto& w = ui_.windows[0];
    EXPECT_EQ(w.title, QStringLiteral("Descargando fichero"));
    EXPECT_EQ(w.maximum, 100000);
    EXPECT_EQ(w.step, 65536);
    EXPECT_EQ(w.messages, QStringList({"Iniciando descarga", "Descargados 64 de 98 Kb."}));
    EXPECT_EQ(w.stepped, (std::vector<bool>{false, true}));
    EXPECT_TRUE(w.closed);
}

// An upload shows the same two messages with the title given to ZTPUTFILEFTP.
TEST_F(FtpTransferTest, Uploads100000BytesIn64KbBlocksWithTheProgressWindow)
{
    const QByteArray data = testsupport::patternBytes(100000, 4);
    ASSERT_TRUE(testsupport::writeFile(local("VEZO-AB.ZIP"), data));
    ui_.cnf.nBloqueftp = 64;
    kit::FtpSession ftp;
    ASSERT_TRUE(open(ftp));

    ASSERT_TRUE(ZTPUTFILEFTP(ftp, local("VEZO-AB.ZIP"), QStringLiteral("VEZO-AB.ZIP"), {}, QStringLiteral("Enviando datos")))
        << ftp.errorText().toStdString();
    EXPECT_EQ(testsupport::readAll(remote("VEZO-AB.ZIP")), data);
    ASSERT_EQ(ui_.windows.size(), 1u);
    const auto& w = ui_.windows[0];
    EXPECT_EQ(w.title, QStringLiteral("Enviando datos"));
    EXPECT_EQ(w.messages, QStringList({"Iniciando envío", "Enviados 64 de 98 Kb."}));
    EXPECT_TRUE(w.closed);
}

// The action is called after each full block that has more data after it. With 10240-byte blocks,
// 35000 bytes give calls at 10240, 20480 and 30720, while exactly 10240 or 20480 bytes report
// nothing more. Sizes 0 and 1 give no call.
TEST_F(FtpTransferTest, TheActionHearsAfterEveryBlockButTheLast)
{
    struct Case {
        qint64 size;
        std::vector<qint64> calls;   // block of 10240 bytes
    };
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {10240, {}},
        {10241, {10240}},
        {20480, {10240}},
        {35000, {10240, 20480, 30720}},
    };
    kit::FtpSession ftp;
    ASSERT_TRUE(open(ftp));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray data = testsupport::patternBytes(c.size, quint32(c.size));
        ASSERT_TRUE(testsupport::writeFile(remote("abajo.bin"), data));
        ASSERT_TRUE(testsupport::writeFile(local("arriba.bin"), data));
        for (const bool download : {true, false}) {
            SCOPED_TRACE(download ? "download" : "upload");
            std::vector<qint64> calls;
            const ZtFtpAction action = [&](qint64 done, qint64 size) {
                EXPECT_EQ(size, c.size);
                calls.push_back(done);
                return true;
            };
            if (download) {
                ASSERT_TRUE(ZTGETFILEFTP(ftp, "abajo.bin", local("abajo.bin"), action));
                EXPECT_EQ(testsupport::readAll(local("abajo.bin")), data);
            } else {
                ASSERT_TRUE(ZTPUTFILEFTP(ftp, local("arriba.bin"), "arriba.bin", action));
                EXPECT_EQ(testsupport::readAll(remote("arriba.bin")), data);
            }
            EXPECT_EQ(calls, c.calls);
        }
    }
    // Because an action was given, no progress window is opened.
    EXPECT_TRUE(ui_.windows.empty());
}

// Each failed download, whether cancelled, missing on the server or stopped by a full disk, must
// leave no part of the file and keep an earlier copy intact.
TEST_F(FtpTransferTest, CancelledOrFailedDownloadsLeaveNoPartAndKeepAnEarlierFile)
{
    ASSERT_TRUE(testsupport::writeFile(remote("VEZO-AB.ENV"), testsupport::patternBytes(100000)));
    kit::FtpSession ftp;
    ASSERT_TRUE(open(ftp));

    struct Case {
        const char* what;
        const char* remoteName;
        bool earlierCopy;
        int cancelAfterSteps;
        uint64_t fullAt = 0;  // the disk fills at this byte of the file (0: room)
    };
    const Case cases[] = {
        {"cancel, no earlier copy", "VEZO-AB.ENV", false, 1},
        {"cancel, earlier copy", "VEZO-AB.ENV", true, 1},
        {"cancel at the last block", "VEZO-AB.ENV", true, 9},
        {"missing on the server", "VEZO-ZZ.ENV", true, -1},
        {"a full disk at the second block", "VEZO-AB.ENV", true, -1, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The local folder is recreated empty, so localNames sees only what this case left behind.
        QDir(local_.path()).removeRecursively();
        QDir().mkpath(local_.path());
        const QString target = local("VEZO-AB.ENV");
        if (c.earlierCopy) {
            ASSERT_TRUE(testsupport::writeFile(target, "copia anterior"));
        }
        ui_.windows.clear();
        ui_.cancelAfterSteps = c.cancelAfterSteps;

        {
            // The size limit lives only inside this block, so the transfers after it have room
            // again.
            std::optional<TargetSizeLimit> full;
            if (c.fullAt) full.emplace(std::vector<std::string>{QFileInfo(target).canonicalFilePath().toStdString()}, c.fullAt);
            EXPECT_FALSE(ZTGETFILEFTP(ftp, QString::fromUtf8(c.remoteName), target));
        }
        // localNames includes hidden files, so any leftover part would show up. Only the earlier
        // copy may remain, with its old content.
        EXPECT_EQ(localNames(), c.earlierCopy ? QStringList{"VEZO-AB.ENV"} : QStringList());
        if (c.earlierCopy) {
            EXPECT_EQ(testsupport::readAll(target), QByteArray("copia anterior"));
        }
        EXPECT_EQ(ui_.openWindows(), 0);
    }
    // The session is still good for the next transfer.
    ui_.cancelAfterSteps = -1;
    // After all the failures, the same session still downloads the whole 100000 bytes.
    EXPECT_TRUE(ZTGETFILEFTP(ftp, "VEZO-AB.ENV", local("VEZO-AB.ENV")));
    EXPECT_EQ(testsupport::readAll(local("VEZO-AB.ENV")).size(), 100000);
}

TEST_F(FtpTransferTest, AFailedUploadLeavesNoRemotePartAndNoWindow)
{
    ASSERT_TRUE(testsupport::writeFile(local("datos.zip"), testsupport::patternBytes(50000)));
    kit::FtpSession ftp;
    ASSERT_TRUE(open(ftp));

    // Cancelling after two steps must leave no remote file. The window has got the start message
    // and two block reports, and is closed.
    ui_.cancelAfterSteps = 2;
    EXPECT_FALSE(ZTPUTFILEFTP(ftp, local("datos.zip"), "datos.zip"));
    EXPECT_TRUE(ftp.wasCancelled());
    EXPECT_FALSE(QFile::exists(remote("datos.zip")));
    ASSERT_EQ(ui_.windows.size(), 1u);
    EXPECT_EQ(ui_.windows[0].messages.size(), 3);   // "Iniciando envío" and two blocks
    EXPECT_EQ(ui_.openWindows(), 0);

    ui_.windows.clear();
    // A local file that does not exist fails the upload without creating a remote file or leaving
    // a window open.
    EXPECT_FALSE(ZTPUTFILEFTP(ftp, local("no-existe.zip"), "no-existe.zip"));
    EXPECT_FALSE(QFile::exists(remote("no-existe.zip")));
    EXPECT_EQ(ui_.openWindows(), 0);
}

} // namespace

namespace {

// The scrambled form of an account can begin or end in a blank ("#" shifted down is one);
// the blank is part of it and the account must still open.
TEST(FtpTransferAccount, AnAccountWhoseScrambledFormEndsInABlankOpens)
{
    LocalFtpServer::Options options;
    options.user = QStringLiteral("#Pastor1");
    options.password = QStringLiteral("#Clave22");
    LocalFtpServer server(options);
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    ASSERT_TRUE(QDir(server.root()).mkpath(QStringLiteral("Enviar")));
    RecordingUi ui;
    ui.cnf.lIni = true;
    ui.cnf.nFtpPort = server.port();
    // Checks that both scrambled forms really end in a blank, so the test covers that case.
    ASSERT_TRUE(CODIFICA(options.user).endsWith(QLatin1Char(' ')));
    ASSERT_TRUE(CODIFICA(options.password).endsWith(QLatin1Char(' ')));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Velmor.cni"));
    ASSERT_TRUE(CNCGRABA(file, {"127.0.0.1", "", CODIFICA(options.user), CODIFICA(options.password), "Enviar"}));
    kit::FtpSession ftp;
    EXPECT_TRUE(ZTABREFTP(ftp, CNCLEE(file))) << ftp.errorText().toStdString();
    // The blank survives the connection file, and the user and password read back as the
    // originals.
    EXPECT_EQ(ftp.user, options.user);
    EXPECT_EQ(ftp.password, options.password);
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('|').toStdString();
}

TEST(FtpTransferTls, AnFtpesServerEntryAsksForExplicitTls)
{
    LocalFtpServer::Options options;
    options.tls = true;
    LocalFtpServer server(options);
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    ASSERT_TRUE(QDir(server.root()).mkpath(QStringLiteral("Enviar")));
    const QByteArray data = testsupport::patternBytes(30000, 11);
    ASSERT_TRUE(testsupport::writeFile(QDir(server.root()).filePath("Enviar/VEZO-AB.ENV"), data));

    RecordingUi ui;
    ui.cnf.lIni = true;
    ui.cnf.nFtpPort = server.port();
    ui.cnf.lFtpPassive = true;
    // The server's CA file is given so its certificate is accepted.
    ui.cnf.cCaFile = server.caFile();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Velmor.cni"));

    struct Case {
        const char* server;
        bool opens;
    };
    for (const Case& c : {Case{"ftpes://127.0.0.1", true}, Case{"127.0.0.1", false}}) {
        SCOPED_TRACE(c.server);
        ui.errors.clear();
        ASSERT_TRUE(CNCGRABA(file, {c.server, "", CODIFICA(options.user), CODIFICA(options.password), "Enviar"}));
        kit::FtpSession ftp;
        ASSERT_EQ(ZTABREFTP(ftp, CNCLEE(file)), c.opens) << ftp.errorText().toStdString();
        if (!c.opens) {
            EXPECT_EQ(ui.errors, QStringList{"Se ha producido un error conectando con el servidor FTP"});
            continue;
        }
        // The download over the TLS session returns the same 30000 bytes that were written.
        EXPECT_TRUE(ftp.explicitTls);
        ASSERT_TRUE(ZTGETFILEFTP(ftp, "VEZO-AB.ENV", dir.filePath("VEZO-AB.ENV"))) << ftp.errorText().toStdString();
        EXPECT_EQ(testsupport::readAll(dir.filePath("VEZO-AB.ENV")), data);
    }
}

} // namespace
