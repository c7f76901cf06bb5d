// The package taken from the association's FTP server: which file is offered, what becomes of it
// on the server after a good or a failed import, and the flock asked in the association's modes.

#include "common/Cnc.h"
#include "exchange/FrmVarImpInet.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/ShellUtils.h"

#include "../support/local_servers.h"
#include "exchange_fixture.h"

#include <QLineEdit>
#include <QPushButton>

namespace exchange_test {
namespace {

// Tests the import of the association's package from a local FTP server into farm AB, whose
// genealogies start as the single record G-OLD.
class InternetTest : public testsupport::WithFtpServer<ExchangeTest> {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(emptyFtp("Enviar"));
        setting("FtpPort", QString::number(ftp_->port()), "Internet");
        connectionFile();
        farm({{"SIGLA", "AB"}, {"GANADERO", "GANADERO AB"}});
        farmTable("GENEALO", {{{"Identific", text("G-OLD")}}});
        // The genealogy table is dated ten days back.
        touch("Genealo.dat", QDateTime::currentDateTime().addDays(-10));
    }

    static void connectionFile()
    {
        // The fifth field names the server folder "Enviar" where serve() puts the packages.
        ASSERT_TRUE(CNCGRABA(QDir::current().filePath("Velmor.cni"),
                             {"127.0.0.1", "", CODIFICA(ftp_->options().user),
                              CODIFICA(ftp_->options().password), "Enviar"}));
    }
    static QString remote(const QString& name) { return QDir(ftp_->root()).filePath("Enviar/" + name); }
    static QStringList remoteNames() { return QDir(ftp_->root() + "/Enviar").entryList(QDir::Files, QDir::Name); }
    // A package on the server under `name`: its genealogies hold `genealogy` (none when empty).
    static void serve(const QString& name, const char* genealogy, const QDateTime& when)
    {
        // Every package carries the dropouts table with record B1.
        QDir().mkpath("paquete");
        driveTable("../paquete/Bajas.dat", "BAJAS", {{{"Identific", text("B1")}}});
        QStringList members{"Bajas.dat"};
        if (*genealogy) {
            table("paquete/Genealo.dat", fieldsOf("GENEALO"), {{{"Identific", text(genealogy)}}});
            members << "Genealo.dat";
        }
        zipFiles("paquete.zip", "paquete", members);
        QFile::remove(remote(name));
        ASSERT_TRUE(QFile::copy("paquete.zip", remote(name)));
        // The file's modification time is what the offer message shows, so it is set to `when`.
        datafiles::setModified(remote(name).toStdString(), time_t(when.toSecsSinceEpoch()));
    }
    // Builds the text the offer box must show, such as "Ultimos datos disponibles del día <date> a
    // las 10:30" for newer_.
    static QString offer(const QDateTime& when)
    {
        return "Ultimos datos disponibles del día " + kit::dateToText(xbase::Date::fromYmd(
                   when.date().year(), when.date().month(), when.date().day())) +
               " a las " + when.toString("hh:mm");
    }
    // The screen from the main window's menu, in the farmer's mode.
    void importFromMenu()
    {
        shell::FrmMain& w = open();
        QAction* entry = shell::findMenuPath(w.oMenu1, "Varios\\\\Importar datos\\\\Datos de Internet");
        ASSERT_NE(entry, nullptr);
        // The menu entry must be enabled in the farmer's mode before it is triggered.
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
    }

    // newer_ is yesterday at 10:30 and older_ is twenty days back at 08:15, so a ".ENV" package is
    // always newer than a ".SEG" one.
    const QDateTime newer_ = QDateTime(QDate::currentDate().addDays(-1), QTime(10, 30));
    const QDateTime older_ = QDateTime(QDate::currentDate().addDays(-20), QTime(8, 15));
};

// With only the ".SEG" package on the server, it is offered, its genealogy replaces G-OLD, and it
// keeps its name.
TEST_F(InternetTest, ATakenPackageIsOfferedAgainAndStaysAsItWas)
{
    serve("VEZO-AB.SEG", "G-SEG", older_);
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarImpInet").click("oAceptar");
    msgs.expect("MSGDEFNUM", offer(older_)).press("Actualizar");
    importFromMenu();
    EXPECT_EQ(rows("Genealo.dat", {"Identific"}), QStringList{"G-SEG"});
    EXPECT_EQ(remoteNames(), QStringList{"VEZO-AB.SEG"});
    EXPECT_EQ(window->windowTitle(), "Velmor - Ganadería: AB  GANADERO AB");
    // The downloaded copy is not left in Tmp.
    EXPECT_TRUE(QDir("Tmp").entryList(QDir::Files).isEmpty()) << "the local copy is gone";
}

// When both packages are there, the ".ENV" package's date is offered and its genealogy is
// imported.
TEST_F(InternetTest, ANewPackageIsTakenBeforeTheOldOneAndThenReplacesIt)
{
    serve("VEZO-AB.SEG", "G-SEG", older_);
    serve("VEZO-AB.ENV", "G-ENV", newer_);
    const QByteArray package = testsupport::readAll(remote("VEZO-AB.ENV"));
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarImpInet").click("oAceptar");
    msgs.expect("MSGDEFNUM", offer(newer_)).press("Actualizar");
    importFromMenu();
    EXPECT_EQ(rows("Genealo.dat", {"Identific"}), QStringList{"G-ENV"});
    EXPECT_EQ(remoteNames(), QStringList{"VEZO-AB.SEG"});
    // After the import, the ".ENV" package's bytes sit under the ".SEG" name and the ".ENV" name
    // is gone.
    EXPECT_EQ(testsupport::readAll(remote("VEZO-AB.SEG")), package);
    EXPECT_TRUE(exists("Genealo.ind")) << "the replaced tables are reindexed";
}

TEST_F(InternetTest, AFailedImportLeavesTheNewPackageForNextTime)
{
    // Without a genealogy table the import fails, and the ".ENV" package stays on the server under
    // its own name.
    serve("VEZO-AB.ENV", "", newer_);
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarImpInet").click("oAceptar");
    msgs.expect("MSGDEFNUM", offer(newer_)).press("Actualizar");
    msgs.expectError("Los datos no se han actualizado correctamente");
    importFromMenu();
    EXPECT_EQ(remoteNames(), QStringList{"VEZO-AB.ENV"});
    EXPECT_EQ(rows("Bajas.dat", {"Identific"}), QStringList{"B1"});
    // The dropouts table is still replaced and indexed even though the import failed.
    EXPECT_TRUE(exists("Bajas.ind")) << "a replaced table is reindexed even when the import failed";
}

TEST_F(InternetTest, LeavingOrMissingPiecesChangeNothing)
{
    struct Case {
        const char* name;
        bool connectionFile;
        bool package;
        const char* error;  // or the offer is answered Salir
    };
    for (const Case& c : std::vector<Case>{{"Salir", true, true, nullptr},
                                           {"no connection file", false, true, "Falta el fichero de configuración de internet Velmor.cni"},
                                           {"nothing on the server", true, false, "No existen datos para actualizar"}}) {
        SCOPED_TRACE(c.name);
        // The server folder is emptied for each case, so a package from an earlier case cannot be
        // found.
        ASSERT_NO_FATAL_FAILURE(emptyFtp("Enviar"));
        if (c.package) serve("VEZO-AB.ENV", "G-ENV", newer_);
        if (c.connectionFile) connectionFile();
        else QFile::remove("Velmor.cni");
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TFrmVarImpInet").click("oAceptar");
        if (c.error) msgs.expectError(c.error);
        else msgs.expect("MSGDEFNUM", offer(newer_)).press("Salir");
        importFromMenu();
        EXPECT_EQ(rows("Genealo.dat", {"Identific"}), QStringList{"G-OLD"});
        EXPECT_EQ(remoteNames(), c.package ? QStringList{"VEZO-AB.ENV"} : QStringList{});
        // The window is reset so each case opens the menu entry in a new window.
        window.reset();
    }
}

TEST_F(InternetTest, AnAssociationOperatorTypesTheFlockToImport)
{
    // In the association's mode the operator types the flock code.
    association(true);
    serve("VEZO-VZ.ENV", "G-VZ", newer_);
    shell::FrmMain& w = open();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarImpInet").handle([](QDialog& d) {
        auto& f = static_cast<TFrmVarImpInet&>(d);
        EXPECT_EQ(f.size(), QSize(700, 400)) << "a report dialog's size";
        f.oAceptar->click();
        // The first accept shows the flock field and keeps accept disabled until the text is
        // accepted: "v" leaves it off, "v/" turns it on.
        EXPECT_FALSE(f.oGanaderia->isHidden());
        EXPECT_FALSE(f.oAceptar->isEnabled());
        f.oGanaderia->setText("v");
        EXPECT_FALSE(f.oAceptar->isEnabled());
        f.oGanaderia->setText("v/");
        EXPECT_TRUE(f.oAceptar->isEnabled());
        return 0;
    }).click("oAceptar").fill("oGanaderia", "vz").click("oAceptar");
    msgs.expectError("Código de ganadería erroneo");
    msgs.expect("MSGDEFNUM", offer(newer_)).press("Actualizar");
    MNUVARIMPINET(&w);
    EXPECT_EQ(rows("Genealo.dat", {"Identific"}), QStringList{"G-VZ"});
    EXPECT_EQ(remoteNames(), QStringList{"VEZO-VZ.SEG"});
}

TEST_F(InternetTest, OnTheServerTheFlockIsPickedFromTheAssociationsFlocks)
{
    // Server mode I0 looks up flocks in the association's registers under PathZolta.
    mode("1", "I0");
    shell::applyOperatingMode();
    ASSERT_TRUE(QDir().mkpath("srv"));
    setting("PathZolta", QDir::current().filePath("srv"), "Insemina");
    for (const char* file : {"srv/ganaderi.dbf", "srv/GanBaja.dat"}) {
        // file[4] is 'g' only for "srv/ganaderi.dbf", so the active flock is ZZ and the dropped
        // flock in GanBaja is BA; both farmers are named ZOILO.
        table(file, fieldsOf("GANADERI"), {{{"SIGLA", text(file[4] == 'g' ? "ZZ" : "BA")}, {"GANADERO", text("ZOILO")}}});
        auto area = xbase::WorkArea::open(QDir::current().filePath(file).toStdString(), {false, false, {}});
        // Each register gets an index on SIGLA named after its base name, for example
        // srv/ganaderi.ind.
        ASSERT_TRUE(area->createIndex(QDir::current().filePath(QString(file).section('.', 0, 0) + ".ind").toStdString(),
                                      {{"SIGLA", "Sigla", "", false, false}}));
    }
    serve("VEZO-ZZ.ENV", "G-ZZ", newer_);
    shell::FrmMain& w = open();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarImpInet").handle([](QDialog& d) {
        auto& f = static_cast<TFrmVarImpInet&>(d);
        f.oAceptar->click();
        f.oGanaderia->setText("zz");
        // Emitting editingFinished runs the flock lookup, which fills in the farmer's name ZOILO
        // and enables accept.
        emit f.oGanaderia->editingFinished();
        EXPECT_EQ(f.oTxtGanaderia->text(), "ZOILO");
        EXPECT_TRUE(f.oAceptar->isEnabled());
        return 0;
    }).click("oAceptar");
    msgs.expect("MSGDEFNUM", offer(newer_)).press("Actualizar");
    MNUVARIMPINET(&w);
    EXPECT_EQ(rows("Genealo.dat", {"Identific"}), QStringList{"G-ZZ"});
    EXPECT_EQ(remoteNames(), QStringList{"VEZO-ZZ.SEG"});
}

} // namespace
} // namespace exchange_test
