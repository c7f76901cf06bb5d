// Sending the error history by e-mail to a real SMTP server on loopback.

#include "../support/local_servers.h"

#include "shell/ErrorForm.h"

#include "common/Cnc.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessagesGTest.h"
#include "workdir_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using testsupport::LocalSmtpServer;

// Each test starts in the work directory with farm sigla "AB", cCnc pointing at Velmor.cni, and an
// error history file whose exact bytes the failure cases compare again after sending.
class ErrorMailTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        // The subject and body checks later expect this sigla as "ganadero AB".
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        kit::AppData().set(QStringLiteral("cCnc"), QStringLiteral(".\\Velmor.cni"));
        ASSERT_TRUE(testsupport::writeFile(dir_.filePath("Errores.Hst"), "Velmor 6.3.1   Ganadero: AB\r\n\x1a"));
    }
    void writeCnc(int port)
    {
        const QStringList entries = {"ftp.no.usado", "", "", "", "", "127.0.0.1", "", CODIFICA(QString()),
                                     "velmor@ejemplo.es", "soporte@ejemplo.es", QString::number(port), "", "", ""};
        ASSERT_TRUE(CNCGRABA(dir_.filePath("Velmor.cni"), entries));
    }
    void setIgnore(const char* value)
    {
        // The value goes in unquoted, so an empty string writes "MailIgnorarErr=" with nothing
        // after it.
        ASSERT_TRUE(testsupport::writeFile(dir_.filePath("Velmor.ini"),
                                           QByteArray("[General]\r\nMailIgnorarErr=") + value + "\r\n"));
    }
    // A loopback port nobody listens on.
    static int closedPort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // sin_port stays zero from the value-initialisation, so bind lets the kernel pick a free
        // loopback port; getsockname reads it back, and closing the socket leaves that port
        // unbound.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), len);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        // getsockname returns the port in network byte order.
        return ntohs(a.sin_port);
    }
    static void send()
    {
        TFrmVerErroresHst form;
        form.show();
        // Runs the send as a press of the send button would, after the form has been shown.
        form.EnviarClick();
    }
};

TEST_F(ErrorMailTest, TheHistoryGoesToTheNoticeRecipientWithTheFarmInSubjectAndBody)
{
    LocalSmtpServer server;
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    writeCnc(server.port());
    // Only the date is pinned, so the body regex below accepts any two-digit hour and minute.
    kit::FixedToday today(xbase::Date::fromYmd(2024, 3, 5));
    kit::ScriptedMessages msgs;
    msgs.expectNotice(QStringLiteral("Enviando errores por correo electrónico"));
    send();
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());

    // An empty object stops the test before the field checks read from it.
    const QJsonObject got = server.waitForMail(1);
    ASSERT_FALSE(got.isEmpty());
    EXPECT_EQ(got.value("rcpt_tos").toArray(), QJsonArray({"soporte@ejemplo.es"}));
    EXPECT_EQ(got.value("subject").toString(), QStringLiteral("Velmor: Envío de errores ganadero AB"));
    const QJsonArray parts = got.value("parts").toArray();
    ASSERT_EQ(parts.size(), 2);
    // The first part's data is base64; decoding it and reading the bytes as UTF-8 gives the body
    // text.
    const QString body = QString::fromUtf8(QByteArray::fromBase64(parts[0].toObject().value("data").toString().toLatin1()));
    // The body spells "envio" without an accent, puts two spaces before the time and ends with an
    // empty CRLF line.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Velmor: envio de errores ganadero AB con fecha 05/03/24  \\d\\d:\\d\\d\\r\\n\\r\\n$"))
                    .match(body)
                    .hasMatch())
        << body.toStdString();
    EXPECT_EQ(parts[1].toObject().value("filename").toString(), QStringLiteral("Errores.Hst"));
}

TEST_F(ErrorMailTest, FailuresAreReportedUnlessTheSettingIgnoresThem)
{
    struct Case {
        const char* what;
        bool cnc;
        const char* ignore;
        QStringList errors;
        int stops;
    };
    const QString missing = QStringLiteral("Falta el fichero de configuración de internet Velmor.cni");
    const QString failed = QStringLiteral("Se ha producido un error enviando los errores por correo electrónico");
    // Without Velmor.cni, the missing-file error shows with the setting at "0" or "1", and only
    // the send failure is hidden by "1"; a down server with an empty setting shows the failure
    // after one MSGSTOP.
    const Case cases[] = {
        {"no connection file", false, "0", {missing, failed}, 0},
        {"no connection file, ignored", false, "1", {missing}, 0},
        {"server down", true, "", {failed}, 1},
        {"server down, ignored", true, "1", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the file first keeps one written by an earlier case from leaking into a case
        // that has none.
        QFile::remove(dir_.filePath("Velmor.cni"));
        if (c.cnc) writeCnc(closedPort());
        setIgnore(c.ignore);
        kit::ScriptedMessages msgs;
        for (int i = 0; i < c.stops; ++i) msgs.expect("MSGSTOP");
        for (const QString& e : c.errors) msgs.expectError(e);
        send();
        // An unreadable file yields an empty array, which then fails the comparison.
        const QByteArray hst = [&] {
            QFile f(dir_.filePath("Errores.Hst"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // No case, whether failed or ignored, may change the history.
        EXPECT_EQ(hst, "Velmor 6.3.1   Ganadero: AB\r\n\x1a");
    }
}

} // namespace
