#pragma once
// Sending one mail through an SMTP server with libcurl: the MIME message is built
// here (UTF-8 texts, encoded headers, base64 attachments), libcurl carries it.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace kit {

struct MailMessage {
    QString from;
    QStringList to;
    QStringList cc;
    QStringList bcc;             // receive the mail, never appear in its headers
    QString subject;
    QString body;
    bool html = false;
    QStringList attachments;     // paths of files
};

enum class SmtpSecurity {
    None,
    StartTls,    // plain connection upgraded with STARTTLS, refused when the server cannot
    Implicit,    // TLS from the first byte (smtps, usually port 465)
};

class SmtpMail {
public:
    QString server;
    int port = 25;
    SmtpSecurity security = SmtpSecurity::None;
    bool authenticate = true;    // only with a user name
    QString user;
    QString password;
    int timeoutMs = 30000;
    QString caFile;              // extra trusted certificates (PEM); empty: the system's

    bool send(const MailMessage& message);
    int errorCode() const { return errorCode_; }
    QString errorText() const { return errorText_; }

    // The message as it goes on the wire (CRLF lines). Fails only when an attachment
    // cannot be read; `error` then names it.
    static bool compose(const MailMessage& message, QByteArray& out, QString* error = nullptr,
                        const QDateTime& date = QDateTime::currentDateTime());
    // "Name <a@b>" gives "a@b"; a bare address is returned trimmed.
    static QString addressOf(const QString& mailbox);
    // A list as people write it: separated by commas or semicolons.
    static QStringList splitAddresses(const QString& list);
    // A header value in RFC 2047 encoded words when it is not plain ASCII.
    static QByteArray encodeHeader(const QString& text);

private:
    int errorCode_ = 0;
    QString errorText_;
};

} // namespace kit
