#pragma once
// Real FTP and SMTP servers on loopback for the tests, each in its own Python process
// on a port the system chooses. A server that does not come up within the wait is
// reported through ok()/error(); it never makes a test hang.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

struct TlsFiles {
    QString cert;   // also the file a client trusts
    QString key;
};

// A self-signed certificate for "localhost" and 127.0.0.1, made with openssl.
bool makeSelfSignedCert(const QString& dir, TlsFiles& files, QString* error = nullptr);

class LocalServer {
public:
    virtual ~LocalServer();
    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    QString error() const { return error_; }
    QString caFile() const { return tls_.cert; }

protected:
    bool start(const QString& script, const QStringList& args);
    bool makeTls();
    QTemporaryDir dir_;
    TlsFiles tls_;
    QString error_;

private:
    QProcess process_;
    int port_ = 0;
};

class LocalFtpServer : public LocalServer {
public:
    struct Options {
        QString user = QStringLiteral("pastor");
        QString password = QStringLiteral("Oveja#2024");
        bool tls = false;   // explicit TLS required on control and data
    };
    LocalFtpServer();
    explicit LocalFtpServer(const Options& options);
    const Options& options() const { return options_; }
    // The folder the account sees as its login folder.
    QString root() const { return dir_.filePath(QStringLiteral("root")); }
    // Empties the served folder.
    void clear();

private:
    Options options_;
};

class LocalSmtpServer : public LocalServer {
public:
    enum class Security { None, StartTls, Implicit };
    struct Options {
        QString user;       // empty: no authentication asked
        QString password;
        Security security = Security::None;
    };
    LocalSmtpServer();
    explicit LocalSmtpServer(const Options& options);
    // The n-th message received (from 1), as the server's mail parser decoded it;
    // an empty object when it has not come within the wait.
    QJsonObject waitForMail(int n, int timeoutMs = 10000) const;
    int mailCount() const;

private:
    QString outDir() const { return dir_.filePath(QStringLiteral("mail")); }
};

// A test suite's own FTP server, started once for the suite; `Base` is the suite's fixture.
template <class Base>
class WithFtpServer : public Base {
protected:
    static void SetUpTestSuite() { ftp_ = new LocalFtpServer(); }
    static void TearDownTestSuite()
    {
        delete ftp_;
        ftp_ = nullptr;
    }
    // The server empty, with `folder` (when given) made in it; a fatal failure when it is not
    // running.
    static void emptyFtp(const QString& folder = QString())
    {
        ASSERT_TRUE(ftp_->ok()) << ftp_->error().toStdString();
        ftp_->clear();
        if (!folder.isEmpty()) {
            ASSERT_TRUE(QDir(ftp_->root()).mkpath(folder));
        }
    }
    static inline LocalFtpServer* ftp_ = nullptr;
};

// Serialises the bytes of a file for comparisons in failure messages.
QByteArray readAll(const QString& path);
bool writeFile(const QString& path, const QByteArray& data);
// Repeatable bytes that are not all alike.
QByteArray patternBytes(qsizetype size, quint32 seed = 1);

} // namespace testsupport
