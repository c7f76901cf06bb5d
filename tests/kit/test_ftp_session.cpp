// The FTP session against a real server on loopback.

#include "kit/FtpSession.h"
#include "../support/local_servers.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <thread>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using kit::FtpEntry;
using kit::FtpSession;
using testsupport::LocalFtpServer;

namespace {

// A time in UTC for setting file times and for expected listing times.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Writes the file and, when a time is given, sets its modification time. setFileTime works only on
// an open file, hence the ReadWrite open.
bool putFile(const QString& path, const QByteArray& data, const QDateTime& modified = {})
{
    if (!testsupport::writeFile(path, data))
        return false;
    if (!modified.isValid())
        return true;
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(modified, QFileDevice::FileModificationTime);
}

// One server serves the whole suite. SetUp checks it started and empties its root, so each test
// sees only the files it puts there.
class FtpSessionTest : public ::testing::Test {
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
    }
    // The server's files are on the local disk, so a test can put files there and check the effect
    // of a session directly.
    QString served(const QString& name) const { return QDir(server_->root()).filePath(name); }
    // Takes user and password from the server's options and tries passive or active mode as asked.
    bool connect(FtpSession& ftp, bool passive = true)
    {
        ftp.user = server_->options().user;
        ftp.password = server_->options().password;
        ftp.port = server_->port();
        ftp.passive = passive;
        return ftp.connect(QStringLiteral("127.0.0.1"));
    }
    static LocalFtpServer* server_;
};
LocalFtpServer* FtpSessionTest::server_ = nullptr;

TEST_F(FtpSessionTest, ListingGivesSizesAndTimesAndTheMaskIgnoresCase)
{
    ASSERT_TRUE(QDir(server_->root()).mkpath(QStringLiteral("Enviar")));
    ASSERT_TRUE(putFile(served("VEZO-AB.ENV"), QByteArray(1234, 'e'), utc(2024, 3, 5, 14, 30, 15)));
    ASSERT_TRUE(putFile(served("VEZO-AB.SEG"), QByteArray(10, 's'), utc(2023, 11, 28, 8, 5, 0)));
    ASSERT_TRUE(putFile(served("vezo-ac.env"), QByteArray(3, 'x')));

    // The same listing is checked in both transfer modes, each on a fresh session.
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        FtpSession ftp;
        ASSERT_TRUE(connect(ftp, passive)) << ftp.errorText().toStdString();

        QList<FtpEntry> entries;
        // The lower-case mask still matches the upper-case names, and vezo-ac.env stays out.
        ASSERT_TRUE(ftp.list(entries, QStringLiteral("vezo-ab.*"))) << ftp.errorText().toStdString();
        ASSERT_EQ(entries.size(), 2);
        std::sort(entries.begin(), entries.end(), [](const FtpEntry& a, const FtpEntry& b) { return a.name < b.name; });
        EXPECT_EQ(entries[0].name, QStringLiteral("VEZO-AB.ENV"));
        EXPECT_EQ(entries[0].size, 1234);
        EXPECT_FALSE(entries[0].isDir);
        // Listing times arrive as local time, so the UTC time the file was given is converted
        // before comparing.
        EXPECT_EQ(entries[0].modified, utc(2024, 3, 5, 14, 30, 15).toLocalTime());
        EXPECT_EQ(entries[1].name, QStringLiteral("VEZO-AB.SEG"));
        EXPECT_EQ(entries[1].modified, utc(2023, 11, 28, 8, 5, 0).toLocalTime());

        // *.* matches every name, including the folder Enviar, which has no dot.
        ASSERT_TRUE(ftp.list(entries, QStringLiteral("*.*")));
        QStringList names;
        for (const FtpEntry& e : entries)
            names << (e.isDir ? e.name + QLatin1Char('/') : e.name);
        names.sort();
        EXPECT_EQ(names, QStringList({"Enviar/", "VEZO-AB.ENV", "VEZO-AB.SEG", "vezo-ac.env"}));
    }
}

TEST_F(FtpSessionTest, TransfersWorkInPassiveAndActiveMode)
{
    const QByteArray data = testsupport::patternBytes(70000, 7);
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        FtpSession ftp;
        ASSERT_TRUE(connect(ftp, passive)) << ftp.errorText().toStdString();
        qsizetype pos = 0;
        // Copies at most capacity bytes starting at pos and advances pos. Once all the data is
        // sent it returns 0.
        const FtpSession::Source source = [&](char* out, qint64 capacity) -> qint64 {
            const qint64 n = qMin<qint64>(capacity, data.size() - pos);
            memcpy(out, data.constData() + pos, size_t(n));
            pos += n;
            return n;
        };
        // The upload is given the total size along with the source.
        ASSERT_TRUE(ftp.upload(QStringLiteral("subida.zip"), source, data.size())) << ftp.errorText().toStdString();
        EXPECT_EQ(testsupport::readAll(served("subida.zip")), data);
        EXPECT_EQ(ftp.fileSize(QStringLiteral("subida.zip")), data.size());

        QByteArray received;
        // The sink returns true to take each piece and keep the download going.
        ASSERT_TRUE(ftp.download(QStringLiteral("subida.zip"), [&](const char* p, qint64 n) {
            received.append(p, n);
            return true;
        })) << ftp.errorText().toStdString();
        EXPECT_EQ(received, data);
    }
}

TEST_F(FtpSessionTest, SinkRefusalCancelsTheDownload)
{
    ASSERT_TRUE(putFile(served("grande.bin"), testsupport::patternBytes(300000)));
    FtpSession ftp;
    ASSERT_TRUE(connect(ftp));
    qint64 got = 0;
    // The sink refuses the first piece, so got holds at most what came before the refusal.
    EXPECT_FALSE(ftp.download(QStringLiteral("grande.bin"), [&](const char*, qint64 n) {
        got += n;
        return false;
    }));
    // wasCancelled tells a download stopped by its sink from one that failed.
    EXPECT_TRUE(ftp.wasCancelled());
    EXPECT_LT(got, 300000);
    // The session stays usable after an aborted transfer.
    QList<FtpEntry> entries;
    // SetUp emptied the root, so the root holds only grande.bin.
    EXPECT_TRUE(ftp.list(entries)) << ftp.errorText().toStdString();
    EXPECT_EQ(entries.size(), 1);
}

TEST_F(FtpSessionTest, RenameAndDeleteWorkInTheCurrentFolder)
{
    ASSERT_TRUE(QDir(server_->root()).mkpath(QStringLiteral("datos/Enviar")));
    ASSERT_TRUE(putFile(served("datos/Enviar/VEZO-AB.ENV"), "nuevo"));
    ASSERT_TRUE(putFile(served("datos/Enviar/VEZO-AB.SEG"), "viejo"));
    ASSERT_TRUE(putFile(served("VEZO-AB.ENV"), "en la raiz"));

    FtpSession ftp;
    ASSERT_TRUE(connect(ftp));
    // Two relative changes build up the path "datos/Enviar", with no leading slash.
    ASSERT_TRUE(ftp.setCurrentDir(QStringLiteral("datos")));
    ASSERT_TRUE(ftp.setCurrentDir(QStringLiteral("Enviar")));
    EXPECT_EQ(ftp.currentDir(), QStringLiteral("datos/Enviar"));

    // A rename onto an older .SEG replaces it.
    ASSERT_TRUE(ftp.rename(QStringLiteral("VEZO-AB.ENV"), QStringLiteral("VEZO-AB.SEG"))) << ftp.errorText().toStdString();
    EXPECT_FALSE(QFile::exists(served("datos/Enviar/VEZO-AB.ENV")));
    EXPECT_EQ(testsupport::readAll(served("datos/Enviar/VEZO-AB.SEG")), QByteArray("nuevo"));
    // The root's VEZO-AB.ENV is untouched, so the rename acted in the current folder.
    EXPECT_TRUE(QFile::exists(served("VEZO-AB.ENV")));

    EXPECT_FALSE(ftp.rename(QStringLiteral("NOEXISTE.ENV"), QStringLiteral("NOEXISTE.SEG")));
    EXPECT_NE(ftp.errorCode(), 0);

    ASSERT_TRUE(ftp.remove(QStringLiteral("VEZO-AB.SEG"))) << ftp.errorText().toStdString();
    EXPECT_FALSE(QFile::exists(served("datos/Enviar/VEZO-AB.SEG")));
    // A second delete of the same name fails now that the file is gone.
    EXPECT_FALSE(ftp.remove(QStringLiteral("VEZO-AB.SEG")));
    EXPECT_TRUE(QFile::exists(served("VEZO-AB.ENV")));
}

// Names reach the session from server listings and callers: a line end in one must not send
// a further command.
TEST_F(FtpSessionTest, ANameWithALineEndSendsNoFurtherCommand)
{
    ASSERT_TRUE(putFile(served("VEZO-AB.ENV"), "nuevo"));
    ASSERT_TRUE(putFile(served("GUARDAR.DAT"), "no se toca"));
    FtpSession ftp;
    ASSERT_TRUE(connect(ftp));
    // A carriage return and line feed followed by a DELE of a file that must survive.
    const QString injected = QStringLiteral("NOEXISTE.ENV\r\nDELE GUARDAR.DAT");
    struct Case {
        const char* what;
        std::function<bool()> run;
    };
    const Case cases[] = {
        {"delete", [&] { return ftp.remove(injected); }},
        {"rename from", [&] { return ftp.rename(injected, QStringLiteral("OTRO.ENV")); }},
        {"rename to", [&] { return ftp.rename(QStringLiteral("VEZO-AB.ENV"), injected); }},
        {"download", [&] { return ftp.download(injected, [](const char*, qint64) { return true; }); }},
        {"upload", [&] { return ftp.upload(injected, [](char*, qint64) -> qint64 { return 0; }, 0); }},
        {"size", [&] { return ftp.fileSize(injected) >= 0; }},
        {"folder", [&] { return ftp.setCurrentDir(injected); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each operation fails with a nonzero error code. GUARDAR.DAT still existing shows that no
        // DELE reached the server.
        EXPECT_FALSE(c.run());
        EXPECT_NE(ftp.errorCode(), 0);
        EXPECT_TRUE(QFile::exists(served("GUARDAR.DAT")));
        EXPECT_TRUE(QFile::exists(served("VEZO-AB.ENV")));
    }
}

TEST_F(FtpSessionTest, FolderChangesAreCheckedAndRelative)
{
    ASSERT_TRUE(QDir(server_->root()).mkpath(QStringLiteral("a/b")));
    ASSERT_TRUE(QDir(server_->root()).mkpath(QStringLiteral("c")));
    ASSERT_TRUE(putFile(served("c/en-c.txt"), "c"));
    FtpSession ftp;
    ASSERT_TRUE(connect(ftp));

    struct Step {
        const char* dir;
        bool ok;
        const char* after;
    };
    // Trace of the steps. "a" then "b" joins to a/b. A folder that does not exist is refused and
    // a/b is kept. ".." drops the last part, giving a. An absolute "/c" replaces the path.
    // "../a/b" from /c gives /a/b.
    const Step steps[] = {
        {"a", true, "a"},       {"b", true, "a/b"}, {"noexiste", false, "a/b"},
        {"..", true, "a"},      {"/c", true, "/c"}, {"../a/b", true, "/a/b"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dir);
        EXPECT_EQ(ftp.setCurrentDir(QString::fromUtf8(s.dir)), s.ok);
        EXPECT_EQ(ftp.currentDir(), QString::fromUtf8(s.after));
    }
    ASSERT_TRUE(ftp.setCurrentDir(QStringLiteral("/c")));
    QList<FtpEntry> entries;
    ASSERT_TRUE(ftp.list(entries));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, QStringLiteral("en-c.txt"));
    // A missing file's size is -1.
    EXPECT_EQ(ftp.fileSize(QStringLiteral("no-esta.txt")), -1);
}

TEST_F(FtpSessionTest, WrongPasswordIsRefusedWithoutShowingIt)
{
    FtpSession ftp;
    ftp.user = server_->options().user;
    ftp.password = QStringLiteral("ClaveMala99");
    ftp.port = server_->port();
    EXPECT_FALSE(ftp.connect(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(ftp.isConnected());
    // libcurl's login-denied code is passed through as the session's error code.
    EXPECT_EQ(ftp.errorCode(), int(CURLE_LOGIN_DENIED));
    EXPECT_FALSE(ftp.errorText().isEmpty());
    // The error text may say what failed, but never the password.
    EXPECT_FALSE(ftp.errorText().contains(QStringLiteral("ClaveMala99")));
}

TEST(FtpSessionTimeout, ASilentServerTimesOut)
{
    // A listening socket: the kernel accepts the connection, nobody ever greets.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Port 0 from the zeroed address lets the kernel choose; getsockname reads back the port it
    // chose.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // With a backlog and no accept(), connections are completed but never answered, so no greeting
    // ever arrives.
    ASSERT_EQ(listen(fd, 4), 0);
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    FtpSession ftp;
    ftp.port = ntohs(addr.sin_port);
    // The timeout is 300 ms, so the silent greeting ends the connect with libcurl's timeout code.
    ftp.timeoutMs = 300;
    EXPECT_FALSE(ftp.connect(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(ftp.errorCode(), int(CURLE_OPERATION_TIMEDOUT)) << ftp.errorText().toStdString();
    close(fd);
}

TEST(FtpSessionTls, ExplicitTlsIsUsedAndTheCertificateChecked)
{
    LocalFtpServer::Options options;
    options.tls = true;
    LocalFtpServer server(options);
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    ASSERT_TRUE(testsupport::writeFile(QDir(server.root()).filePath("dato.txt"), "cifrado"));

    struct Case {
        const char* what;
        bool tls;
        bool trusted;
        bool connects;
    };
    // The certificate is checked against caFile. Without it the server's certificate is unknown
    // and the connect fails. Plain login is refused because this server requires TLS.
    const Case cases[] = {
        {"TLS with the server's certificate trusted", true, true, true},
        {"TLS with an unknown certificate", true, false, false},
        {"plain, refused by a server that requires TLS", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FtpSession ftp;
        ftp.user = options.user;
        ftp.password = options.password;
        ftp.port = server.port();
        ftp.passive = true;
        ftp.explicitTls = c.tls;
        // Without caFile set, the session has no file that vouches for the server's certificate.
        if (c.trusted)
            ftp.caFile = server.caFile();
        ASSERT_EQ(ftp.connect(QStringLiteral("127.0.0.1")), c.connects) << ftp.errorText().toStdString();
        if (!c.connects)
            continue;
        QByteArray got;
        ASSERT_TRUE(ftp.download(QStringLiteral("dato.txt"), [&](const char* p, qint64 n) {
            got.append(p, n);
            return true;
        })) << ftp.errorText().toStdString();
        EXPECT_EQ(got, QByteArray("cifrado"));
    }
}

// A control connection that hands the active-mode data connection to somebody else: it
// answers the login, and on RETR the data port is reached from 127.0.0.2 instead of the
// server's own address, carrying bytes of that other party.
class ForeignDataServer {
public:
    // Listens on a kernel-chosen loopback port. If bind, listen or getsockname fails, port_ stays
    // 0, which the test asserts against. One thread serves a single control connection.
    ForeignDataServer()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&a), len) == 0 && listen(listener_, 1) == 0
            && getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // Shutting the listener down lets a serve() still waiting in accept() return before the join.
    ~ForeignDataServer()
    {
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    int port() const { return port_; }

private:
    // The write's result is ignored; a lost reply shows up as a failure on the client side.
    static void say(int fd, const char* text) { (void)!write(fd, text, strlen(text)); }
    // Reads one byte at a time up to a line feed, dropping carriage returns. It returns false when
    // the peer closes, on an error, or when the receive timeout runs out.
    static bool readLine(int fd, std::string& line)
    {
        line.clear();
        char ch;
        while (read(fd, &ch, 1) == 1) {
            if (ch == '\n')
                return true;
            if (ch != '\r')
                line += ch;
        }
        return false;
    }
    void serve()
    {
        const int control = accept(listener_, nullptr, nullptr);
        if (control < 0)
            return;
        // A five-second receive timeout, so a client that stops talking cannot keep the thread,
        // and the destructor's join, waiting for ever.
        timeval wait{5, 0};
        setsockopt(control, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        say(control, "220 listo\r\n");
        int dataPort = 0;
        std::string line;
        while (readLine(control, line)) {
            // The verb is the text up to the first space, or the whole line when there is no
            // space.
            const std::string verb = line.substr(0, line.find(' '));
            if (verb == "USER") {
                say(control, "331 clave\r\n");
            } else if (verb == "PASS") {
                say(control, "230 dentro\r\n");
            } else if (verb == "PWD") {
                say(control, "257 \"/\"\r\n");
            } else if (verb == "EPRT") {
                // |1|127.0.0.1|port|
                const std::string args = line.substr(5);
                const size_t end = args.rfind('|');
                const size_t start = args.rfind('|', end - 1);
                dataPort = std::stoi(args.substr(start + 1, end - start - 1));
                say(control, "200 vale\r\n");
            } else if (verb == "PORT") {
                int h1, h2, h3, h4, p1, p2;
                // The last two numbers of PORT give the port: 156,64 gives 156*256+64 = 40000.
                if (sscanf(line.c_str() + 5, "%d,%d,%d,%d,%d,%d", &h1, &h2, &h3, &h4, &p1, &p2) == 6)
                    dataPort = p1 * 256 + p2;
                say(control, "200 vale\r\n");
            } else if (verb == "RETR" && dataPort > 0) {
                const int data = socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in from{};
                from.sin_family = AF_INET;
                from.sin_addr.s_addr = inet_addr("127.0.0.2");
                bind(data, reinterpret_cast<sockaddr*>(&from), sizeof from);
                sockaddr_in to{};
                to.sin_family = AF_INET;
                to.sin_port = htons(uint16_t(dataPort));
                to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                // The 150 and the bytes are sent only when the connection back succeeds; 226 is
                // sent either way.
                if (::connect(data, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
                    say(control, "150 datos\r\n");
                    say(data, "ajeno");
                }
                close(data);
                say(control, "226 hecho\r\n");
            } else if (verb == "QUIT") {
                say(control, "221 adios\r\n");
                break;
            } else {
                // TYPE and CWD are accepted without doing anything; any other verb gets 502.
                say(control, verb == "TYPE" || verb == "CWD" ? "200 vale\r\n" : "502 no\r\n");
            }
        }
        close(control);
    }
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// In active mode the server connects back: a connection from any other address is refused,
// whatever it carries.
TEST(FtpSessionActive, ADataConnectionFromAnotherAddressIsRefused)
{
    ForeignDataServer server;
    ASSERT_GT(server.port(), 0);
    FtpSession ftp;
    ftp.user = QStringLiteral("pastor");
    ftp.password = QStringLiteral("clave");
    ftp.port = server.port();
    ftp.passive = false;
    // Three seconds is enough for the exchange with this local server, yet bounds the test if it
    // goes wrong.
    ftp.timeoutMs = 3000;
    ASSERT_TRUE(ftp.connect(QStringLiteral("127.0.0.1"))) << ftp.errorText().toStdString();
    QByteArray received;
    EXPECT_FALSE(ftp.download(QStringLiteral("VEZO-AB.ENV"), [&](const char* p, qint64 n) {
        received.append(p, n);
        return true;
    }));
    // The bytes from the other address must not reach the sink at all, not even in part.
    EXPECT_TRUE(received.isEmpty()) << received.toStdString();
    EXPECT_EQ(ftp.errorText(), QStringLiteral("La conexión de datos no viene del servidor FTP"));
    ftp.disconnect();
}

TEST(FtpListLine, ParsesTheUsualServerFormats)
{
    const QDateTime now(QDate(2024, 6, 15), QTime(12, 0), Qt::UTC);
    struct Case {
        const char* line;
        // machine chooses the fact=value form of a machine listing over a ls-style or Windows
        // line.
        bool machine;
        bool ok;
        const char* name;
        qint64 size;
        bool dir;
        QDateTime modifiedUtc;   // invalid: local time given by the server, checked apart
    };
    const Case cases[] = {
        {"type=file;size=100000;modify=20240305143015; VEZO-AB.ENV", true, true, "VEZO-AB.ENV", 100000, false,
         utc(2024, 3, 5, 14, 30, 15)},
        {"modify=20240305143015.123;perm=r;Type=dir; Con espacios", true, true, "Con espacios", -1, true,
         utc(2024, 3, 5, 14, 30, 15)},
        {"type=cdir;modify=20240305143015; .", true, false, "", -1, false, {}},
        {"-rw-r--r--   1 owner group   100000 Mar 05 14:30 VEZO-AB.ENV", false, true, "VEZO-AB.ENV", 100000,
         false, utc(2024, 3, 5, 14, 30)},
        // Dated after "now" without a year: it was last year's.
        {"-rw-r--r--   1 owner group        7 Dec 24 09:05 navidad.txt", false, true, "navidad.txt", 7, false,
         utc(2023, 12, 24, 9, 5)},
        {"-rw-r--r--   1 1000  1000       12 Jan  2  2019 viejo fichero.dat", false, true, "viejo fichero.dat", 12,
         false, utc(2019, 1, 2, 0, 0)},
        {"drwxr-xr-x   2 owner group     4096 Jun 01 10:00 Enviar", false, true, "Enviar", 4096, true,
         utc(2024, 6, 1, 10, 0)},
        {"lrwxrwxrwx   1 owner group        9 Jun 01 10:00 enlace -> destino", false, true, "enlace", 9, false,
         utc(2024, 6, 1, 10, 0)},
        {"total 12", false, false, "", -1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        FtpEntry e;
        // Lines that name no file are refused: the cdir entry "." and the "total" line.
        ASSERT_EQ(FtpSession::parseListLine(QString::fromUtf8(c.line), c.machine, e, now), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(e.name, QString::fromUtf8(c.name));
        EXPECT_EQ(e.size, c.size);
        EXPECT_EQ(e.isDir, c.dir);
        // An entry without a size fact gets -1. A symbolic link's name stops before " -> ". A date
        // without a year later than now is put in the year before.
        EXPECT_EQ(e.modified, c.modifiedUtc.toLocalTime());
    }

    // Windows servers print their own local time.
    FtpEntry e;
    ASSERT_TRUE(FtpSession::parseListLine(QStringLiteral("03-05-24  02:30PM               100000 VEZO-AB.ENV"), false, e, now));
    EXPECT_EQ(e.name, QStringLiteral("VEZO-AB.ENV"));
    EXPECT_EQ(e.size, 100000);
    // A Windows line gives the server's local time, so it is taken as local time as it stands,
    // with no conversion from UTC.
    EXPECT_EQ(e.modified, QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    ASSERT_TRUE(FtpSession::parseListLine(QStringLiteral("11-28-23  12:05AM       <DIR>          Recibir"), false, e, now));
    EXPECT_TRUE(e.isDir);
    EXPECT_EQ(e.name, QStringLiteral("Recibir"));
    // 12:05AM is five past midnight.
    EXPECT_EQ(e.modified, QDateTime(QDate(2023, 11, 28), QTime(0, 5)));
}

TEST(FtpMask, WildcardsIgnoreCase)
{
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    // Each ? stands for one character, so TRT2024.TXT, with four, fails eight. A mask must match
    // the whole name, so *.ENV misses a.ENV.bak. VEZO-AB.* needs the dot, yet *.* matches a name
    // with none. An empty mask matches anything. Brackets are plain characters.
    const Case cases[] = {
        {"VEZO-AB.ENV", "vezo-ab.*", true},   {"vezo-ab.seg", "VEZO-AB.*", true},
        {"VEZO-AC.ENV", "VEZO-AB.*", false},  {"VEZO-AB", "VEZO-AB.*", false},
        {"sin_punto", "*.*", true},           {"x", "", true},
        {"TRT20240101.TXT", "TRT????????.TXT", true}, {"TRT2024.TXT", "TRT????????.TXT", false},
        {"a.ENV.bak", "*.ENV", false},        {"[1].txt", "[1].txt", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FtpSession::matchesMask(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.match)
            << c.name << " ~ " << c.mask;
}

} // namespace
