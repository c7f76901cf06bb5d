// The uploads to the association's FTP server: what each package holds, what is left behind
// here and on the server, and the notice mail the association's mailbox receives.

#include "common/Cnc.h"
#include "common/Helpers.h"
#include "exchange/FrmVarExpInetZol.h"
#include "exchange/FrmVarExpSegInetZol.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Areas.h"
#include "shell/ShellUtils.h"

#include "../support/local_servers.h"
#include "exchange_fixture.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTime>

namespace exchange_test {
namespace {

using testsupport::LocalSmtpServer;

// The credentials the local SMTP server demands. The connection file stores the same user and the
// encoded password.
const QString kSmtpUser = QStringLiteral("velmor");
const QString kSmtpPassword = QStringLiteral("Cl@ve-2024");

// The lines a program prints, or its error output when it failed.
QStringList run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // QProcess waits 30 seconds by default. A timeout or a non-zero exit gives a one-line list
    // starting with "failed:", so any comparison with an expected list fails and shows the error.
    if (!p.waitForFinished() || p.exitCode() != 0)
        return {QStringLiteral("failed: ") + QString::fromLocal8Bit(p.readAllStandardError())};
    // Empty lines are dropped, so a program that prints nothing gives an empty list. This is how a
    // quiet unzip is checked for success.
    return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The member names of an archive, as Info-ZIP lists them.
QStringList members(const QString& archive) { return run("unzip", {"-Z1", archive}); }

class UploadTest : public testsupport::WithFtpServer<ExchangeTest> {
protected:
    static void SetUpTestSuite()
    {
        WithFtpServer::SetUpTestSuite();
        // One SMTP server, without encryption, serves the whole suite. It is created after the FTP
        // server and deleted before it.
        smtp_ = new LocalSmtpServer({kSmtpUser, kSmtpPassword, LocalSmtpServer::Security::None});
    }
    static void TearDownTestSuite()
    {
        delete smtp_;
        smtp_ = nullptr;
        WithFtpServer::TearDownTestSuite();
    }
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ASSERT_TRUE(smtp_->ok()) << smtp_->error().toStdString();
        ASSERT_NO_FATAL_FAILURE(emptyFtp("Enviar"));
        setting("FtpPort", QString::number(ftp_->port()), "Internet");
        // Email is the mailbox that receives the notice.
        setting("Email", "avisos@zolta.es");
        connectionFile(smtp_->port());
        farm({{"SIGLA", "AB"}, {"GANADERO", "GANADERO AB"}});
        // The mail count at the start is stored so that newMail and newMails see only this test's
        // mails.
        mails_ = smtp_->mailCount();
    }

    // The connection file in use: the FTP account and a mail server on `smtpPort`.
    static void connectionFile(int smtpPort)
    {
        // The connection file's fields in order: FTP host, user, password and folder, then the
        // mail server host, user, encoded password, sender, port and a flag. The mail server
        // shares the FTP host.
        ASSERT_TRUE(CNCGRABA(QDir::current().filePath("Velmor.cni"),
                             {"127.0.0.1", "", CODIFICA(ftp_->options().user), CODIFICA(ftp_->options().password),
                              "Enviar", "127.0.0.1", kSmtpUser, CODIFICA(kSmtpPassword), "velmor@ejemplo.es", "",
                              QString::number(smtpPort), "1", "", ""}));
    }
    static QString remote(const QString& name) { return QDir(ftp_->root()).filePath("Enviar/" + name); }
    static QStringList remoteNames() { return QDir(ftp_->root() + "/Enviar").entryList(QDir::Files, QDir::Name); }

    // The farm upload from the main window's menu: the screen opens and "&Enviar" is pressed.
    void sendFarmData()
    {
        shell::FrmMain& w = open();
        QAction* entry = shell::findMenuPath(w.oMenu1, "Varios\\\\Exportar datos\\\\Internet para Zolta");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
        auto* form = static_cast<TFrmVarExpInetZol*>(GETFORM("TFrmVarExpInetZol"));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Exportar datos por internet para Zolta");
        EXPECT_FALSE(form->isModal());
        // The upload's time is taken on both sides of the click, so the notice's HH:mm matches one
        // of them even across a minute change.
        before_ = QTime::currentTime();
        form->oEnviar->click();
        after_ = QTime::currentTime();
        // Deferred deletes are flushed so that a screen closed during the upload is really gone
        // when it is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(EXISTEFORM("TFrmVarExpInetZol")) << "the screen closes after the upload";
    }

    // The mail received since the test began, or an empty object.
    QJsonObject newMail() const { return smtp_->waitForMail(mails_ + 1); }
    int newMails() const { return smtp_->mailCount() - mails_; }
    static QString body(const QJsonObject& mail)
    {
        // The body is the first MIME part, stored in base64 under "data". A mail with no parts
        // gives an empty string.
        const QJsonArray parts = mail.value("parts").toArray();
        return parts.isEmpty() ? QString()
                               : QString::fromUtf8(QByteArray::fromBase64(
                                     parts[0].toObject().value("data").toString().toLatin1()));
    }
    // The body's date line with either time the upload ran at.
    QStringList stampsOf(const QString& line1) const
    {
        QStringList out;
        for (const QTime& t : {before_, after_})
            out << line1 + "con fecha " + kit::dateToText(kit::today()) + "  " + t.toString("HH:mm") + "\r\n";
        return out;
    }

    static LocalSmtpServer* smtp_;
    int mails_ = 0;
    QTime before_, after_;
};
LocalSmtpServer* UploadTest::smtp_ = nullptr;

TEST_F(UploadTest, TheFarmPackageHoldsTheBackupTablesAndTheExtractsThatHaveLines)
{
    indexedTable("CUB", {{{"Madre", text("AB0001")}, {"Fecha", date(2024, 3, 1)}}});
    indexedTable("OTRAS", {{{"Identific", text("O1")}}});
    farmTable("OTRASBOLOS", {});
    farmTable("LIBROENTREGAS", {});
    ASSERT_TRUE(QDir().mkpath("Datos/Partos"));
    write("Datos/Partos/lecturas.LOG", "Oveja AB0002 esta de baja\r\nsiguiente linea\r\n");
    kit::ScriptedMessages msgs;
    sendFarmData();
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty()) << msgs.texts("ERROR").join('\n').toStdString();
    // Only the farm's package reaches the server, named DGAN- followed by the farm's letters.
    ASSERT_EQ(remoteNames(), QStringList{"DGAN-AB.ENV"});
    // The farm's own tables are made when missing, so every one of them goes (the second
    // boluses of the non-registered ewes aside).
    EXPECT_EQ(members(remote("DGAN-AB.ENV")),
              (QStringList{"Cubricio.dat", "Nacimien.dat", "Tratamie.dat", "IdentNot.dat", "Notas.dat", "TablaMac.dat",
                           "Otras.dat", "Voltras.dat", "LibroAlimentacion.dat", "LibroAltasBajas.dat",
                           "LibroEntregas.dat", "LibroMedicamentos.dat", "LibroPiensos.dat", "LibroAltasBajasLotes.dat",
                           "Bajas con partos.TXT", "InfoPC.TXT"}));
    // The text files written for the package are removed from the working folder, including the
    // one that does not go into it.
    for (const char* made : {"InfoPC.TXT", "Bajas con partos.TXT", "Ovejas no encontradas.TXT"})
        EXPECT_FALSE(exists(made)) << made;
    // No temporary package or staging folder is left behind.
    EXPECT_TRUE(QDir(GETTMP()).entryList({"DGAN-*", "envio*"}, QDir::Files | QDir::Dirs).isEmpty());

    const QJsonObject mail = newMail();
    ASSERT_FALSE(mail.isEmpty());
    EXPECT_EQ(mail.value("subject").toString(), "Aviso de envío de partos ganadero AB");
    // The sender is Ganadero_ plus the farm's letters at the default domain zolta.es.
    EXPECT_EQ(mail.value("mail_from").toString(), "Ganadero_AB@zolta.es");
    EXPECT_EQ(mail.value("rcpt_tos").toArray(), QJsonArray({"avisos@zolta.es"}));
    EXPECT_TRUE(stampsOf("Remitidos datos actualizados por el ganadero AB\r\n").contains(body(mail)))
        << body(mail).toStdString();
}

TEST_F(UploadTest, TheNoticeFollowsTheSettings)
{
    struct Case {
        const char* name;
        const char* email;
        const char* cncAlt;
        const char* dominio;
        const char* subject;  // nullptr: no mail
        const char* from;
    };
    // An empty mailbox sends no mail. CncAlt "1" adds "  Servidor alternativo", with two spaces,
    // to the subject. DominioCorreo replaces the sender's domain.
    const Case cases[] = {
        {"no mailbox", "", "", "", nullptr, nullptr},
        {"alternative server", "avisos@zolta.es", "1", "", "Aviso de envío de partos ganadero AB  Servidor alternativo",
         "Ganadero_AB@zolta.es"},
        {"own domain", "avisos@zolta.es", "0", "correo.example", "Aviso de envío de partos ganadero AB",
         "Ganadero_AB@correo.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setting("Email", c.email);
        setting("CncAlt", c.cncAlt);
        setting("DominioCorreo", c.dominio, "Internet");
        // The count is taken again on each pass so that every case sees only its own mail.
        mails_ = smtp_->mailCount();
        // The swapped slots are taken at start-up: the file in use is the one the slot names.
        if (QString(c.cncAlt) == "1") QFile::copy("Velmor.cni", "Velmor2.cni");
        kit::ScriptedMessages msgs;
        sendFarmData();
        EXPECT_EQ(remoteNames(), QStringList{"DGAN-AB.ENV"});
        if (!c.subject) {
            EXPECT_EQ(newMails(), 0);
        } else {
            const QJsonObject mail = newMail();
            EXPECT_EQ(mail.value("subject").toString(), QString(c.subject));
            EXPECT_EQ(mail.value("mail_from").toString(), QString(c.from));
        }
        window.reset();
        // The package is removed so the next case finds a single fresh one.
        QFile::remove(remote("DGAN-AB.ENV"));
    }
}

TEST_F(UploadTest, AFailedSendingLeavesNothingOnTheServerAndSendsNoMail)
{
    // A folder in the package's place: the server refuses the file.
    ASSERT_TRUE(QDir().mkpath(remote("DGAN-AB.ENV")));
    kit::ScriptedMessages msgs;
    msgs.expectError("Se ha producido un error remitiendo los datos");
    sendFarmData();
    EXPECT_TRUE(remoteNames().isEmpty());
    EXPECT_EQ(newMails(), 0);
    EXPECT_FALSE(exists("InfoPC.TXT"));
    EXPECT_TRUE(QDir(GETTMP()).entryList({"envio*"}, QDir::Dirs).isEmpty());
}

TEST_F(UploadTest, AMailServerThatCannotBeReachedIsToldUnlessIgnored)
{
    // With MailIgnorarErr "1" no box is expected. In both cases the package stays on the server.
    connectionFile(1);  // nothing listens there
    for (const char* ignore : {"0", "1"}) {
        SCOPED_TRACE(ignore);
        setting("MailIgnorarErr", ignore);
        kit::ScriptedMessages msgs;
        if (QString(ignore) != "1") msgs.expectError("Se ha producido un error enviando el aviso por correo electrónico");
        sendFarmData();
        EXPECT_EQ(remoteNames(), QStringList{"DGAN-AB.ENV"}) << "the upload stands";
        window.reset();
    }
}

TEST_F(UploadTest, AMissingConnectionFileIsNamed)
{
    QFile::remove("Velmor.cni");
    kit::ScriptedMessages msgs;
    msgs.expectError("Falta el fichero de configuración de internet Velmor.cni");
    sendFarmData();
    // A missing connection file stops the upload before any package file is written.
    EXPECT_FALSE(exists("InfoPC.TXT"));
}

// The coverings of the insemination centre's package, read back with a DBF reader of its own.
QStringList coveringsOf(const QString& table)
{
    // Prints the field names in lower case on the first line, then each covering's ewe and ISO
    // date.
    return run("/usr/bin/python3", {"-c",
                           "import sys, dbfread\n"
                           "t = dbfread.DBF(sys.argv[1], lowernames=True)\n"
                           "print(' '.join(t.field_names))\n"
                           "for r in t: print(r['madre'], r['fecha'].isoformat())\n",
                           table});
}

TEST_F(UploadTest, AnInseminationCentreSendsTheCoveringsOfTheLastTwoYears)
{
    mode("1", "I1");
    const xbase::Date today = xbase::Date::fromYmd(2024, 6, 15);
    // From 2024-06-15, going back 731 days reaches 2022-06-15, because 2024 is a leap year. That
    // day is in the window, 732 days back is out, today is in and tomorrow is out.
    kit::FixedToday fixed(today);
    const auto day = [](xbase::Date d) { return xbase::Value::ofDate(d); };
    struct Case {
        const char* name;
        std::vector<Record> coverings;
        QStringList expected;
    };
    const Case cases[] = {
        {"in and out of the window",
         {{{"Madre", text("M731")}, {"Fecha", day(today.addDays(-731))}},
          {{"Madre", text("M732")}, {"Fecha", day(today.addDays(-732))}},
          {{"Madre", text("HOY")}, {"Fecha", day(today)}},
          {{"Madre", text("MANANA")}, {"Fecha", day(today.addDays(1))}}},
         {"M731 2022-06-15", "HOY 2024-06-15"}},
        {"none", {{{"Madre", text("VIEJA")}, {"Fecha", day(today.addDays(-800))}}}, {}},
    };
    QStringList fields;
    // The expected header is built from CUB's own field list, so the exported table must keep
    // every field of CUB.
    for (const CampoDef& f : fieldsOf("CUB")) fields << QString::fromStdString(f.name).toLower();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server folder is emptied for each case so that the listing shows this case's package
        // only.
        ASSERT_NO_FATAL_FAILURE(emptyFtp("Enviar"));
        indexedTable("CUB", c.coverings);
        mails_ = smtp_->mailCount();
        kit::ScriptedMessages msgs;
        sendFarmData();
        // An insemination centre's package is named DINSE- followed by the centre's code from the
        // mode.
        ASSERT_EQ(remoteNames(), QStringList{"DINSE-I1.ENV"});
        EXPECT_EQ(members(remote("DINSE-I1.ENV")), (QStringList{"Cubricio.Dat", "InfoPC.TXT"}));
        ASSERT_TRUE(QDir().mkpath("leido"));
        // A quiet unzip prints nothing when it succeeds, so an empty list means it extracted
        // cleanly.
        ASSERT_EQ(run("unzip", {"-o", "-q", "-d", "leido", remote("DINSE-I1.ENV")}), QStringList{});
        EXPECT_EQ(coveringsOf("leido/Cubricio.Dat"), QStringList{fields.join(' ')} + c.expected);
        EXPECT_FALSE(exists("InfoPC.TXT"));
        const QJsonObject mail = newMail();
        EXPECT_EQ(mail.value("subject").toString(), "Aviso de envío de inseminaciones. Inseminador I1");
        EXPECT_EQ(mail.value("mail_from").toString(), "Inseminador_I1@zolta.es");
        EXPECT_TRUE(stampsOf("Remitidos datos actualizados por el inseminador I1\r\n").contains(body(mail)))
            << body(mail).toStdString();
        window.reset();
    }
}

// The data-folder upload from the main window's menu (a modal screen).
class DataFolderTest : public UploadTest {
protected:
    void sendDataFolder()
    {
        shell::FrmMain& w = open();
        QAction* entry = shell::findMenuPath(w.oMenu1, "Varios\\\\Exportar datos\\\\Carpeta Datos por Internet");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        // The times bracket the whole modal run, because the upload happens inside trigger.
        before_ = QTime::currentTime();
        entry->trigger();
        after_ = QTime::currentTime();
    }
};

TEST_F(DataFolderTest, EverySubfolderGoesAsAnArchiveOfItsFiles)
{
    // Only first-level subfolders not starting with a dot are packed, each as a zip named after
    // the folder. Their own subfolders and the files lying loose in Datos are left out.
    ASSERT_TRUE(QDir().mkpath("Datos/Partos/viejos"));
    ASSERT_TRUE(QDir().mkpath("Datos/Equiv"));
    ASSERT_TRUE(QDir().mkpath("Datos/.copia"));
    write("Datos/Partos/P240301.TXT", "lecturas");
    write("Datos/Partos/lecturas.LOG", "registro");
    write("Datos/Partos/viejos/P230301.TXT", "viejas");
    write("Datos/Equiv/EQUIVALE.TXT", "[0964|AB]");
    write("Datos/.copia/x.txt", "no");
    write("Datos/suelto.txt", "no");
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarExpSegInetZol").click("oEnviar");
    sendDataFolder();
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty()) << msgs.texts("ERROR").join('\n').toStdString();
    ASSERT_EQ(remoteNames(), QStringList{"SEGGAN-AB.ENV"});
    EXPECT_EQ(members(remote("SEGGAN-AB.ENV")), (QStringList{"Equiv.zip", "Partos.zip"}));
    ASSERT_EQ(run("unzip", {"-o", "-q", "-d", "leido", remote("SEGGAN-AB.ENV")}), QStringList{});
    EXPECT_EQ(members("leido/Equiv.zip"), QStringList{"EQUIVALE.TXT"});
    // Partos.zip holds only its direct files, so viejos/P230301.TXT is not in it.
    EXPECT_EQ(members("leido/Partos.zip"), (QStringList{"P240301.TXT", "lecturas.LOG"}));
    EXPECT_TRUE(QDir(GETTMP()).entryList({"envio*"}, QDir::Dirs).isEmpty());

    const QJsonObject mail = newMail();
    EXPECT_EQ(mail.value("subject").toString(), "Aviso de envío de DATOS ganadero AB");
    // This body line ends with a space before the stamp, where the farm upload's line ends with a
    // CRLF.
    EXPECT_TRUE(stampsOf("Remitidos datos de carpetas del ganadero AB ").contains(body(mail)))
        << body(mail).toStdString();
}

TEST_F(DataFolderTest, AFileThatCannotBeReadStopsTheUpload)
{
    ASSERT_TRUE(QDir().mkpath("Datos/Equiv"));
    ASSERT_TRUE(QDir().mkpath("Datos/Partos"));
    write("Datos/Equiv/EQUIVALE.TXT", "[0964|AB]");
    // A link to a file that is gone cannot be read, whoever runs the program.
    ASSERT_TRUE(QFile::link(QDir::current().filePath("borrado.txt"), "Datos/Equiv/perdido.txt"));
    write("Datos/Partos/P240301.TXT", "lecturas");
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarExpSegInetZol").click("oEnviar");
    msgs.expectError("Se ha producido un error comprimiendo los datos");
    sendDataFolder();
    EXPECT_TRUE(remoteNames().isEmpty());
    EXPECT_EQ(newMails(), 0);
    EXPECT_TRUE(QDir(GETTMP()).entryList({"envio*"}, QDir::Dirs).isEmpty());
}

TEST_F(DataFolderTest, WithoutSubfoldersAnEmptyPackageIsSent)
{
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarExpSegInetZol").click("oEnviar");
    sendDataFolder();
    ASSERT_EQ(remoteNames(), QStringList{"SEGGAN-AB.ENV"});
    // Info-ZIP will not list an archive without members; Python's reader opens it.
    EXPECT_EQ(run("/usr/bin/python3", {"-c", "import sys, zipfile\nprint(zipfile.ZipFile(sys.argv[1]).namelist())",
                              remote("SEGGAN-AB.ENV")}),
              QStringList{"[]"});
    // The empty package still counts as an upload, so the notice is sent.
    EXPECT_EQ(newMails(), 1);
}

} // namespace
} // namespace exchange_test
