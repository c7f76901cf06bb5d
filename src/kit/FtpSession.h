#pragma once
// An FTP client session over libcurl: one control connection kept alive between
// operations, a current folder, listings with dates, transfers fed or drained by the
// caller (so the caller decides about blocks, progress and cancel), rename and delete.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kit {

struct FtpEntry {
    QString name;
    qint64 size = -1;        // -1 when the server did not tell
    QDateTime modified;      // local time; invalid when the server did not tell
    bool isDir = false;
};

class FtpSession {
public:
    // Receives each piece of a download; false stops the transfer as cancelled.
    using Sink = std::function<bool(const char* data, qint64 length)>;
    // Fills at most `capacity` bytes of an upload; returns the count, 0 at the end,
    // -1 to stop the transfer (cancel or read error).
    using Source = std::function<qint64(char* buffer, qint64 capacity)>;

    FtpSession();
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    // Settings read at each operation.
    QString user;
    QString password;
    int port = 21;
    int timeoutMs = 3000;        // connect, server reply and stalled data
    bool passive = false;
    bool explicitTls = false;    // AUTH TLS on the control and data connections, required
    QString caFile;              // extra trusted certificates (PEM); empty: the system's

    // The "internet session": false when the transfer library cannot be used.
    bool open();
    // Logs in to the server; the session stays bound to it until disconnect().
    bool connect(const QString& host);
    bool isConnected() const { return connected_; }
    void disconnect();
    QString host() const { return host_; }

    // A relative folder is taken from the current one, "/x" from the server's root,
    // ".." goes up one level. The folder must exist.
    bool setCurrentDir(const QString& dir);
    QString currentDir() const;

    // Files and folders of the current folder whose names match the mask
    // ("*" and "?" wildcards, case ignored, "*.*" is everything).
    bool list(QList<FtpEntry>& entries, const QString& mask = QStringLiteral("*"));
    // Size of a file of the current folder; -1 when it does not exist or the server will not say.
    qint64 fileSize(const QString& name);

    bool download(const QString& name, const Sink& sink);
    // `size` is passed on to the server where it helps; -1 when unknown.
    bool upload(const QString& name, const Source& source, qint64 size = -1);
    bool rename(const QString& from, const QString& to);
    bool remove(const QString& name);

    // The last failure: the transfer library's code (0 for none) and a description.
    int errorCode() const { return errorCode_; }
    QString errorText() const { return errorText_; }
    bool wasCancelled() const { return cancelled_; }
    struct Failure {
        int code = 0;
        QString text;
        bool cancelled = false;
    };
    Failure failure() const { return {errorCode_, errorText_, cancelled_}; }
    void setFailure(const Failure& f) { errorCode_ = f.code; errorText_ = f.text; cancelled_ = f.cancelled; }

    static bool matchesMask(const QString& name, const QString& mask);
    // One line of an MLSD or LIST answer; false when the line is not an entry.
    static bool parseListLine(const QString& line, bool machineFormat, FtpEntry& entry,
                              const QDateTime& now = QDateTime::currentDateTime());

    struct Request;   // one operation's settings, shared with the transfer callbacks

private:
    bool perform(Request& request);
    QByteArray urlFor(bool inCurrentDir, const QString& file, bool asDir) const;
    QString pathFor(const QString& name) const;
    bool fitsInCommand(const QString& path);
    void setError(int code, const QString& text);

    void* curl_ = nullptr;
    QString host_;
    QStringList dirs_;           // segments from the login folder (or root when absolute_)
    bool absolute_ = false;
    bool connected_ = false;
    int errorCode_ = 0;
    QString errorText_;
    bool cancelled_ = false;
};

} // namespace kit
