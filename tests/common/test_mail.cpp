// Mail objects configured from a connection file, sending to a real SMTP server.

#include "common/Cnc.h"
#include "common/ZtCdoMail.h"
#include "../support/local_servers.h"
#include "support_recording_ui.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::LocalSmtpServer;
using testsupport::RecordingUi;

// The login the local server demands and the connection file carries. The password holds a
// non-ASCII letter and a '#', so both the scrambling round trip and the SMTP login have to cope
// with such characters.
const QString kUser = QStringLiteral("ganadero_ab");
const QString kPassword = QStringLiteral("Pañ0#clave");

// Decodes a part's base64 "data" field as the server reported it, so that tests compare the exact
// bytes that travelled.
QByteArray partData(const QJsonValue& part)
{
    return QByteArray::fromBase64(part.toObject().value("data").toString().toLatin1());
}

// Each test gets a fresh temporary directory for the connection file and attachments, and a
// RecordingUi that collects the errors shown and holds settings such as cCaFile.
class MailTest : public ::testing::Test {
protected:
    // A connection file whose mail entries point at the server.
    QString writeCnc(const LocalSmtpServer& server, const QString& ssl = QString(), const QString& html = QString(),
                     const QString& password = kPassword)
    {
        // The first five entries are for another service and are left unused. After them come the
        // host, user, scrambled password, the envelope sender and a second address, the server's
        // port, an empty slot, and the SSL and HTML flags the caller passes.
        QStringList entries = {"ftp.no.usado", "", "", "", "",
                               "127.0.0.1", kUser, CODIFICA(password), "velmor@ejemplo.es", "avisos@ejemplo.es",
                               QString::number(server.port()), "", ssl, html};
        // Always the same name, so a later call overwrites the file, for example with a new
        // server's port.
        const QString file = dir_.filePath(QStringLiteral("Velmor.cni"));
        // EXPECT, because ASSERT cannot be used in a function that returns a value; a failed write
        // still fails the test.
        EXPECT_TRUE(CNCGRABA(file, entries));
        return file;
    }
    QTemporaryDir dir_;
    RecordingUi ui_;
};

// The defaults a new mail object has before any connection file is read.
TEST_F(MailTest, NewGivesPort25AuthenticationAndNoSsl)
{
    TZtCdoMail mail;
    ASSERT_TRUE(mail.oCdoMail);
    EXPECT_EQ(mail.oCdoMail->nPort, 25);
    EXPECT_TRUE(mail.oCdoMail->lAuthenticate);
    EXPECT_FALSE(mail.oCdoMail->lSSL);
    EXPECT_TRUE(mail.oCdoMail->lInstalled());
    EXPECT_TRUE(mail.aFiles.isEmpty());
    EXPECT_TRUE(mail.cSubject.isEmpty());
}

// A full round trip: the local server records the message it received as JSON, and the test checks
// the headers, envelope, login and each MIME part.
TEST_F(MailTest, AMailWithAnAttachmentAndASpanishSubjectArrivesDecoded)
{
    LocalSmtpServer server({kUser, kPassword, LocalSmtpServer::Security::None});
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    const QString attachment = dir_.filePath(QStringLiteral("Errores.Hst"));
    // A 20000-byte attachment, long enough to span many base64 lines.
    const QByteArray content = testsupport::patternBytes(20000, 5);
    ASSERT_TRUE(testsupport::writeFile(attachment, content));

    TZtCdoMail mail;
    ASSERT_TRUE(mail.SetSmtpFromCnc(writeCnc(server)));
    // Undoing the file's scrambled form must give back the original password.
    EXPECT_EQ(mail.oCdoMail->cPassword, kPassword);
    // Two recipients are set, but the envelope is expected to carry only the first, as checked
    // below.
    mail.aTo = {QStringLiteral("avisos@ejemplo.es"), QStringLiteral("ignorado@ejemplo.es")};
    mail.cSubject = QStringLiteral("Aviso de envío");
    mail.cBody = QStringLiteral("Velmor: envío de errores ganadero AB con fecha 05/03/24  14:30\r\n\r\n");
    mail.aFiles = {attachment};
    // ASSERT, so a failed send prints cError and the test does not wait on the server.
    ASSERT_TRUE(mail.SendMail()) << mail.cError.toStdString();
    EXPECT_TRUE(mail.cError.isEmpty());

    // An empty object means the server received no message.
    const QJsonObject got = server.waitForMail(1);
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(got.value("subject").toString(), QStringLiteral("Aviso de envío"));
    // On the wire the subject is an encoded word, never raw 8-bit text.
    EXPECT_TRUE(got.value("raw_headers").toString().contains(QStringLiteral("Subject: =?UTF-8?B?")));
    EXPECT_EQ(got.value("mail_from").toString(), QStringLiteral("velmor@ejemplo.es"));
    EXPECT_EQ(got.value("rcpt_tos").toArray(), QJsonArray({"avisos@ejemplo.es"}));
    EXPECT_EQ(got.value("auth_user").toString(), kUser);
    // The body and the attachment travel as two parts: the text first, then the file under its own
    // name.
    const QJsonArray parts = got.value("parts").toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].toObject().value("content_type").toString(), QStringLiteral("text/plain"));
    // The body, trailing blank line included, must come back byte for byte as UTF-8.
    EXPECT_EQ(QString::fromUtf8(partData(parts[0])), mail.cBody);
    EXPECT_EQ(parts[1].toObject().value("filename").toString(), QStringLiteral("Errores.Hst"));
    EXPECT_EQ(partData(parts[1]), content);
}

TEST_F(MailTest, APasswordWhoseScrambledFormEndsInABlankStillAuthenticates)
{
    const QString password = QStringLiteral("#Clave22");
    // Checks the precondition first so the test keeps its point; reading the file must not trim
    // that trailing blank.
    ASSERT_TRUE(CODIFICA(password).endsWith(QLatin1Char(' ')));
    LocalSmtpServer server({kUser, password, LocalSmtpServer::Security::None});
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    TZtCdoMail mail;
    ASSERT_TRUE(mail.SetSmtpFromCnc(writeCnc(server, QString(), QString(), password)));
    EXPECT_EQ(mail.oCdoMail->cPassword, password);
    mail.aTo = {QStringLiteral("avisos@ejemplo.es")};
    mail.cSubject = QStringLiteral("Prueba");
    EXPECT_TRUE(mail.SendMail()) << mail.cError.toStdString();
}

TEST_F(MailTest, TheConnectionFileChoosesHtmlAndTls)
{
    struct Case {
        const char* what;
        const char* ssl;
        const char* html;
        LocalSmtpServer::Security security;
        const char* contentType;
    };
    // The HTML flag alone makes the body text/html; the SSL flag alone makes the client use
    // STARTTLS with a plain body.
    const Case cases[] = {
        {"HTML body", "", "1", LocalSmtpServer::Security::None, "text/html"},
        {"STARTTLS", "1", "", LocalSmtpServer::Security::StartTls, "text/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts its own server, so writeCnc writes that server's port.
        LocalSmtpServer server({kUser, kPassword, c.security});
        ASSERT_TRUE(server.ok()) << server.error().toStdString();
        // The local server's CA file goes into the UI settings before the send, so the TLS case
        // can complete its handshake.
        ui_.cnf.cCaFile = server.caFile();
        TZtCdoMail mail;
        ASSERT_TRUE(mail.SetSmtpFromCnc(writeCnc(server, c.ssl, c.html)));
        mail.aTo = {QStringLiteral("avisos@ejemplo.es")};
        mail.cSubject = QStringLiteral("Prueba");
        mail.cBody = QStringLiteral("<p>Señal</p>");
        ASSERT_TRUE(mail.SendMail()) << mail.cError.toStdString();
        const QJsonObject got = server.waitForMail(1);
        ASSERT_FALSE(got.isEmpty());
        EXPECT_EQ(got.value("tls").toBool(), c.security != LocalSmtpServer::Security::None);
        const QJsonArray parts = got.value("parts").toArray();
        // With no attachment the message is a single part.
        ASSERT_EQ(parts.size(), 1);
        EXPECT_EQ(parts[0].toObject().value("content_type").toString(), QString::fromUtf8(c.contentType));
        EXPECT_EQ(QString::fromUtf8(partData(parts[0])), mail.cBody);
    }
}

TEST_F(MailTest, FailuresComeBackAsFalseWithTheirText)
{
    LocalSmtpServer server({kUser, kPassword, LocalSmtpServer::Security::None});
    ASSERT_TRUE(server.ok()) << server.error().toStdString();

    TZtCdoMail mail;
    const QString missing = dir_.filePath(QStringLiteral("Velmor2.cni"));
    EXPECT_FALSE(mail.SetSmtpFromCnc(missing));
    // The error goes through the UI, as fixed text followed by the path.
    EXPECT_EQ(ui_.errors, QStringList{QStringLiteral("Falta el fichero de configuración de internet ") + missing});

    ui_.errors.clear();
    const QString damaged = dir_.filePath(QStringLiteral("roto.cni"));
    ASSERT_TRUE(testsupport::writeFile(damaged, "no es un fichero de conexión"));
    EXPECT_FALSE(mail.SetSmtpFromCnc(damaged));
    EXPECT_EQ(ui_.errors, QStringList{QStringLiteral("Error de formato de ") + damaged});

    // The file carries a wrong password while the server expects kPassword, so the login fails
    // after the file has been read.
    ASSERT_TRUE(mail.SetSmtpFromCnc(writeCnc(server, "", "", QStringLiteral("equivocada"))));
    mail.aTo = {QStringLiteral("avisos@ejemplo.es")};
    mail.cSubject = QStringLiteral("Prueba");
    EXPECT_FALSE(mail.SendMail());
    EXPECT_FALSE(mail.cError.isEmpty());
    // The error text must not reveal the password.
    EXPECT_FALSE(mail.cError.contains(QStringLiteral("equivocada")));
    // cError repeats the inner object's error description.
    EXPECT_EQ(mail.cError, mail.oCdoMail->oError.cDescription);
    EXPECT_EQ(server.mailCount(), 0);
}

} // namespace
