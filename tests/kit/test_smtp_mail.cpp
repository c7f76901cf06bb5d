// The SMTP sender against a real server on loopback; the server decodes every message
// with its own mail parser, so these tests see what a mail reader would.

#include "kit/SmtpMail.h"
#include "../support/local_servers.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using kit::MailMessage;
using kit::SmtpMail;
using kit::SmtpSecurity;
using testsupport::LocalSmtpServer;

// Turns a JSON array of strings into a QStringList; a value that is not an array gives an empty
// list.
QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

// Each part's payload arrives base64-encoded under "data"; decoding it lets text and binary parts
// be compared byte for byte.
QByteArray partData(const QJsonObject& part)
{
    return QByteArray::fromBase64(part.value("data").toString().toLatin1());
}

// Points the sender at the loopback server with a 10-second timeout; security, user and password
// keep SmtpMail's defaults unless a test sets them.
SmtpMail senderFor(const LocalSmtpServer& server)
{
    SmtpMail smtp;
    smtp.server = QStringLiteral("127.0.0.1");
    smtp.port = server.port();
    smtp.timeoutMs = 10000;
    return smtp;
}

TEST(SmtpMail, RecipientsHeadersBodyAndAttachmentsArriveIntact)
{
    LocalSmtpServer server;
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    QTemporaryDir dir;
    const QString attachment = dir.filePath(QStringLiteral("Partes de cría.zip"));
    // A 5000-byte attachment whose name has a space and an accented letter, so the filename must
    // survive header encoding.
    const QByteArray zip = testsupport::patternBytes(5000, 9);
    ASSERT_TRUE(testsupport::writeFile(attachment, zip));

    MailMessage m;
    m.from = QStringLiteral("Ganadero_AB <ganadero_ab@ejemplo.es>");
    m.to = {QStringLiteral("asociacion@ejemplo.es")};
    m.cc = {QStringLiteral("\"Peña, José\" <jose@ejemplo.es>")};
    // The Bcc address must receive the mail yet appear in no header; both are checked below.
    m.bcc = {QStringLiteral("oculto@ejemplo.es")};
    m.subject = QStringLiteral("Envío de datos de la ganadería AB: partos, cubriciones, tratamientos y señales");
    // The body mixes a bare \n with \r\n and has a line starting with a dot; the received text has
    // every line end as \r\n and keeps the dot, which a lone leading dot in SMTP data would not
    // survive unless doubled.
    m.body = QStringLiteral("Línea uno\n.línea que empieza por punto\r\n\r\nAdiós");
    m.attachments = {attachment};
    SmtpMail smtp = senderFor(server);
    ASSERT_TRUE(smtp.send(m)) << smtp.errorText().toStdString();

    const QJsonObject got = server.waitForMail(1);
    ASSERT_FALSE(got.isEmpty());
    // The envelope sender is the bare address, stripped of its display name.
    EXPECT_EQ(got.value("mail_from").toString(), QStringLiteral("ganadero_ab@ejemplo.es"));
    // The envelope lists the To, Cc and Bcc addresses in that order, each without its display
    // name.
    EXPECT_EQ(strings(got.value("rcpt_tos")),
              QStringList({"asociacion@ejemplo.es", "jose@ejemplo.es", "oculto@ejemplo.es"}));
    EXPECT_EQ(got.value("subject").toString(), m.subject);
    EXPECT_TRUE(got.value("cc").toString().contains(QStringLiteral("Peña, José")));
    EXPECT_FALSE(got.value("bcc_header").toBool());
    EXPECT_FALSE(got.value("raw_headers").toString().contains(QStringLiteral("oculto")));

    const QJsonArray parts = got.value("parts").toArray();
    // One text part for the body and one part for the attachment.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].toObject().value("content_type").toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(QString::fromUtf8(partData(parts[0].toObject())),
              QStringLiteral("Línea uno\r\n.línea que empieza por punto\r\n\r\nAdiós"));
    EXPECT_EQ(parts[1].toObject().value("filename").toString(), QStringLiteral("Partes de cría.zip"));
    EXPECT_EQ(parts[1].toObject().value("disposition").toString(), QStringLiteral("attachment"));
    EXPECT_EQ(partData(parts[1].toObject()), zip);
}

TEST(SmtpMail, AuthenticationAndTlsAreUsedAsAsked)
{
    const QString user = QStringLiteral("ganadero");
    const QString password = QStringLiteral("Cl@ve ñ");
    struct Case {
        const char* what;
        LocalSmtpServer::Security serverSecurity;
        SmtpSecurity clientSecurity;
        bool trusted;
        QString password;
        bool sent;
    };
    // Each case starts its own server; trusted sets caFile to the server's CA, so "unknown
    // certificate" leaves it unset and sending must fail.
    const Case cases[] = {
        {"STARTTLS", LocalSmtpServer::Security::StartTls, SmtpSecurity::StartTls, true, password, true},
        {"TLS from the start", LocalSmtpServer::Security::Implicit, SmtpSecurity::Implicit, true, password, true},
        {"unknown certificate", LocalSmtpServer::Security::StartTls, SmtpSecurity::StartTls, false, password, false},
        {"plain to a server that wants STARTTLS", LocalSmtpServer::Security::StartTls, SmtpSecurity::None, true,
         password, false},
        {"wrong password", LocalSmtpServer::Security::None, SmtpSecurity::None, false, "mala", false},
        {"plain", LocalSmtpServer::Security::None, SmtpSecurity::None, false, password, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalSmtpServer server({user, password, c.serverSecurity});
        ASSERT_TRUE(server.ok()) << server.error().toStdString();
        SmtpMail smtp = senderFor(server);
        smtp.security = c.clientSecurity;
        smtp.user = user;
        smtp.password = c.password;
        if (c.trusted)
            smtp.caFile = server.caFile();
        MailMessage m;
        m.from = QStringLiteral("a@ejemplo.es");
        m.to = {QStringLiteral("b@ejemplo.es")};
        m.subject = QStringLiteral("Prueba");
        m.body = QStringLiteral("Hola");
        EXPECT_EQ(smtp.send(m), c.sent) << smtp.errorText().toStdString();
        if (!c.sent) {
            EXPECT_FALSE(smtp.errorText().isEmpty());
            // The error text must never echo the password that was sent, right or wrong.
            EXPECT_FALSE(smtp.errorText().contains(c.password));
            // A failed send leaves no mail at the server.
            EXPECT_EQ(server.mailCount(), 0);
            continue;
        }
        const QJsonObject got = server.waitForMail(1);
        ASSERT_FALSE(got.isEmpty());
        EXPECT_EQ(got.value("auth_user").toString(), user);
        // TLS is seen exactly when the client asked for STARTTLS or implicit TLS.
        EXPECT_EQ(got.value("tls").toBool(), c.clientSecurity != SmtpSecurity::None);
    }
}

TEST(SmtpMail, FailuresBeforeSendingAreReported)
{
    LocalSmtpServer server;
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    MailMessage m;
    m.from = QStringLiteral("a@ejemplo.es");
    m.to = {QStringLiteral("b@ejemplo.es")};
    // A missing attachment is caught before anything is sent, and the message names its path.
    m.attachments = {QStringLiteral("/no/existe/adjunto.zip")};
    SmtpMail smtp = senderFor(server);
    EXPECT_FALSE(smtp.send(m));
    EXPECT_EQ(smtp.errorText(), QStringLiteral("No se puede leer el fichero adjunto /no/existe/adjunto.zip"));

    m.attachments.clear();
    m.to.clear();
    // With no recipients left, sending also fails with a non-empty error.
    EXPECT_FALSE(smtp.send(m));
    EXPECT_FALSE(smtp.errorText().isEmpty());
    EXPECT_EQ(server.mailCount(), 0);
}

// Addresses come from connection files and from what the user types: a line end in one
// must not add a recipient, a command or a header.
TEST(SmtpMail, AnAddressWithALineEndIsRefused)
{
    LocalSmtpServer server;
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    struct Case {
        const char* what;
        QString from;
        QStringList to;
        QStringList cc;
    };
    const QString ok = QStringLiteral("b@ejemplo.es");
    // Each case hides CR LF or LF inside an address, where it could start a new SMTP command or
    // header if passed through.
    const Case cases[] = {
        {"sender carrying a command", QStringLiteral("a@ejemplo.es>\r\nRCPT TO:<intruso@ejemplo.es"), {ok}, {}},
        {"recipient carrying a command", QStringLiteral("a@ejemplo.es"),
         {QStringLiteral("b@ejemplo.es>\r\nRCPT TO:<intruso@ejemplo.es")}, {}},
        {"bare copy carrying a header", QStringLiteral("a@ejemplo.es"), {ok},
         {QStringLiteral("c@ejemplo.es\r\nBcc: intruso@ejemplo.es")}},
        {"named recipient carrying a header", QStringLiteral("a@ejemplo.es"),
         {QStringLiteral("Asociación <b@ejemplo.es>\nX-Inyectada: 1")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailMessage m;
        m.from = c.from;
        m.to = c.to;
        m.cc = c.cc;
        m.subject = QStringLiteral("Prueba");
        m.body = QStringLiteral("Hola");
        SmtpMail smtp = senderFor(server);
        EXPECT_FALSE(smtp.send(m));
        EXPECT_FALSE(smtp.errorText().isEmpty());
        QByteArray composed;
        // compose refuses the same messages, so the refusal does not depend on the network path.
        EXPECT_FALSE(SmtpMail::compose(m, composed));
    }
    // One server serves every case, and none of them delivered anything.
    EXPECT_EQ(server.mailCount(), 0);
}

TEST(SmtpMail, EncodedHeaderWordsStayShortAndKeepCharactersWhole)
{
    EXPECT_EQ(SmtpMail::encodeHeader(QStringLiteral("Aviso")), QByteArray("Aviso"));
    // Pure ASCII is left as is; other characters make the whole text a base64 encoded word in
    // UTF-8.
    EXPECT_EQ(SmtpMail::encodeHeader(QStringLiteral("Aviso de envío")), QByteArray("=?UTF-8?B?QXZpc28gZGUgZW52w61v?="));
    // Forty two-byte ñ, a three-byte euro sign, a four-byte emoji (a surrogate pair in QString)
    // and 30 x's need several encoded words, and each split must fall between whole UTF-8
    // sequences.
    const QString longText = QString(40, QChar(0x00f1)) + QStringLiteral("€ y 🐑 ") + QString(30, QLatin1Char('x'));
    const QByteArray encoded = SmtpMail::encodeHeader(longText);
    QString decoded;
    // Encoded words are folded onto separate lines; trimmed drops the folding whitespace.
    for (const QByteArray& line : encoded.split('\n')) {
        const QByteArray word = line.trimmed();
        // 75 characters is the RFC 2047 limit for an encoded word.
        EXPECT_LE(word.size(), 75);
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?="));
        // Each word must decode alone to valid UTF-8.
        const QByteArray bytes = QByteArray::fromBase64(word.mid(10, word.size() - 12));
        const QString part = QString::fromUtf8(bytes);
        // A multi-byte sequence cut in two would be replaced by fromUtf8, and re-encoding would
        // then not give back the same bytes.
        EXPECT_EQ(part.toUtf8(), bytes);
        decoded += part;
    }
    EXPECT_EQ(decoded, longText);
}

TEST(SmtpMail, AddressListsAsPeopleWriteThem)
{
    // Both ; and , separate addresses, but a comma inside quotes does not; spaces are trimmed and
    // the empty entry after the last ; is dropped.
    EXPECT_EQ(SmtpMail::splitAddresses(QStringLiteral("a@x.es; b@x.es,\"Peña, José\" <c@x.es> ;")),
              QStringList({"a@x.es", "b@x.es", "\"Peña, José\" <c@x.es>"}));
    // addressOf keeps what lies between the angle brackets, or the trimmed text when there are
    // none.
    EXPECT_EQ(SmtpMail::addressOf(QStringLiteral("\"Peña, José\" <c@x.es>")), QStringLiteral("c@x.es"));
    EXPECT_EQ(SmtpMail::addressOf(QStringLiteral("  d@x.es ")), QStringLiteral("d@x.es"));
}

} // namespace
