/*
 * Runs test servers as child Python processes and gives tests the port each one listens on.
 * LocalServer::start launches a script, reads its standard output until a "PORT n" line shows up,
 * and stops the process by closing its input when the object is destroyed. The FTP and SMTP
 * servers first create their folders in the object's temporary folder, and can first make a
 * self-signed TLS certificate with openssl. The SMTP server writes each mail it receives as a
 * numbered mail-N.json file, and tests poll for those files. The file helpers and seeded pattern
 * bytes give tests data they can write and check.
 */
#include "local_servers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QThread>

namespace testsupport {

namespace {

const char* kPython = "/usr/bin/python3";   // the one with Debian's server modules

QString scriptPath(const char* name)
{
    // The script folder comes from the source tree, built in at compile time, so tests find the
    // scripts from any working folder.
    return QStringLiteral(VELMOR_SOURCE_DIR "/tests/support/servers/") + QLatin1String(name);
}

} // namespace

bool makeSelfSignedCert(const QString& dir, TlsFiles& files, QString* error)
{
    files.cert = QDir(dir).filePath(QStringLiteral("cert.pem"));
    files.key = QDir(dir).filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                   "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout", files.key, "-out",
                   files.cert});
    // This fails on a timeout, a crash or a nonzero exit. The kill only matters after a timeout,
    // when openssl may still be running.
    if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
        openssl.kill();
        openssl.waitForFinished(1000);
        return false;
    }
    return true;
}

LocalServer::~LocalServer()
{
    // Stops in three steps: close the server's input, wait up to 5 s, then kill and wait 2 s more.
    if (process_.state() != QProcess::NotRunning) {
        process_.closeWriteChannel();   // the server stops when its input closes
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }
}

bool LocalServer::makeTls()
{
    // The certificate and key go in this server's own temporary folder, and any openssl message is
    // kept in error_.
    return makeSelfSignedCert(dir_.path(), tls_, &error_);
}

bool LocalServer::start(const QString& script, const QStringList& args)
{
    process_.setProgram(QLatin1String(kPython));
    process_.setArguments(QStringList{script} + args);
    // Standard output is kept apart from standard error, so the port line is parsed from output
    // alone and the error text is left for the failure message.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    if (!process_.waitForStarted(10000)) {
        error_ = QStringLiteral("no arranca ") + script + QStringLiteral(": ") + process_.errorString();
        return false;
    }
    // There are 20 s in total. Each wait lasts at most 500 ms, so a server that has exited is
    // noticed by the state check and does not hold up the loop.
    QDeadlineTimer deadline(20000);
    QByteArray out;
    while (!deadline.hasExpired()) {
        if (process_.canReadLine() || process_.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 500)))) {
            out += process_.readAllStandardOutput();
            const qsizetype at = out.indexOf("PORT ");
            const qsizetype eol = out.indexOf('\n', at);
            if (at >= 0 && eol > at) {
                // For example, output "PORT 40123\n" gives at=0 and eol=10, so mid(5, 5) is
                // "40123". Text that isn't a number gives 0, which counts as failure.
                port_ = out.mid(at + 5, eol - at - 5).trimmed().toInt();
                return port_ > 0;
            }
        }
        if (process_.state() == QProcess::NotRunning)
            break;
    }
    // Reached when the deadline passes or the server exits before giving its port. Its standard
    // error explains why.
    error_ = QStringLiteral("el servidor no dio su puerto: ") + QString::fromLocal8Bit(process_.readAllStandardError());
    process_.kill();
    process_.waitForFinished(2000);
    return false;
}

LocalFtpServer::LocalFtpServer() : LocalFtpServer(Options()) {}

LocalFtpServer::LocalFtpServer(const Options& options) : options_(options)
{
    // The root folder must exist before the server is given it as --root.
    QDir(dir_.path()).mkpath(QStringLiteral("root"));
    QStringList args = {"--root", root(), "--user", options.user, "--password", options.password};
    if (options.tls) {
        // If the certificate can't be made, the server is never started, and error_ holds the
        // openssl text.
        if (!makeTls())
            return;
        args << "--cert" << tls_.cert << "--key" << tls_.key;
    }
    start(scriptPath("ftp_server.py"), args);
}

void LocalFtpServer::clear()
{
    QDir r(root());
    // Removes everything the tests uploaded and puts back an empty root at the same path.
    r.removeRecursively();
    QDir(dir_.path()).mkpath(QStringLiteral("root"));
}

LocalSmtpServer::LocalSmtpServer() : LocalSmtpServer(Options()) {}

LocalSmtpServer::LocalSmtpServer(const Options& options)
{
    QDir(dir_.path()).mkpath(QStringLiteral("mail"));
    QStringList args = {"--out", outDir()};
    // A login is only passed when a user is set, so by default the server takes mail without
    // authentication.
    if (!options.user.isEmpty())
        args << "--user" << options.user << "--password" << options.password;
    if (options.security != Security::None) {
        if (!makeTls())
            return;
        args << "--cert" << tls_.cert << "--key" << tls_.key << "--security"
             << (options.security == Security::StartTls ? "starttls" : "implicit");
    }
    start(scriptPath("smtp_server.py"), args);
}

int LocalSmtpServer::mailCount() const
{
    // Counts the mails received so far, each saved as a mail-*.json file in the output folder.
    return int(QDir(outDir()).entryList({QStringLiteral("mail-*.json")}, QDir::Files).size());
}

QJsonObject LocalSmtpServer::waitForMail(int n, int timeoutMs) const
{
    const QString path = QDir(outDir()).filePath(QStringLiteral("mail-%1.json").arg(n));
    QDeadlineTimer deadline(timeoutMs);
    // The loop tries at least once even with a zero timeout, then polls every 20 ms. It returns an
    // empty object if mail-N.json never appears.
    do {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            return QJsonDocument::fromJson(f.readAll()).object();
        QThread::msleep(20);
    } while (!deadline.hasExpired());
    return {};
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // False when the file can't be opened or not every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray patternBytes(qsizetype size, quint32 seed)
{
    // A fixed seed always gives the same bytes, so a test can rebuild the expected content and
    // compare it.
    QRandomGenerator random(seed);
    QByteArray out(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        out[i] = char(random.bounded(256));
    return out;
}

} // namespace testsupport
