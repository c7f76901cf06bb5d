// The program's update check against the update server, and the refresh of the connection files
// from the association's server.

#include "common/Cnc.h"
#include "common/ZipUtil.h"
#include "exchange/FrmVarCnfUpdateCni.h"
#include "exchange/UpdateVersion.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/FrmVarCnf.h"
#include "shell/ShellUtils.h"

#include "../kit/file_size_limit.h"
#include "../kit/refused_renames.h"
#include "../support/local_servers.h"
#include "exchange_fixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>
#include <set>

namespace exchange_test {
namespace {


// Versions are compared part by part as numbers, so "10" is above "6" and "6.3.7" equals
// "6.03.07". An empty string sorts below any version. The result is -1, 0 or 1.
TEST(VersionOrder, PartsCompareAsNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"6.03.07", "6.03.07", 0}, {"6.03.08", "6.03.07", 1}, {"6.04.00", "6.03.99", 1},
        {"10.00.00", "6.03.07", 1}, {"6.03.07", "7.00.00", -1}, {"", "6.03.07", -1}, {"6.3.7", "6.03.07", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exchange::compareVersions(c.a, c.b), c.order) << c.a << " / " << c.b;
}

// Each test starts with an empty FTP root and the server's port stored in the Internet section.
// The farm is AB.
class ServerTest : public testsupport::WithFtpServer<ExchangeTest> {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(emptyFtp());
        setting("FtpPort", QString::number(ftp_->port()), "Internet");
        farm({{"SIGLA", "AB"}, {"GANADERO", "GANADERO AB"}});
    }
    // Writes a connection file through CNCGRABA for the local server, with the user and password
    // passed through CODIFICA and `folder` as the remote working folder. The `password` parameter
    // lets a test store a wrong one.
    static void connectionFile(const QString& file, const QString& folder, const QString& password)
    {
        ASSERT_TRUE(CNCGRABA(QDir::current().filePath(file), {"127.0.0.1", "", CODIFICA(ftp_->options().user),
                                                              CODIFICA(password), folder}));
    }
    // Creates the parent folders under the FTP root first, so any nested path can be served.
    static void serve(const QString& path, const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir(ftp_->root()).mkpath(QFileInfo(path).path()));
        ASSERT_TRUE(testsupport::writeFile(QDir(ftp_->root()).filePath(path), bytes));
    }
};

class UpdateTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // The application version is saved here and put back in TearDown, so other tests see the
        // real one.
        oldVersion_ = QCoreApplication::applicationVersion();
        // "6.3.7" compares equal to "6.03.07", which is the version the descriptors below are
        // judged against.
        QCoreApplication::setApplicationVersion("6.3.7");
        // The update connection file points to the Prg folder. Descriptors and notes are read from
        // its Update subfolder.
        connectionFile("VelmorUpdate.cni", "Prg", ftp_->options().password);
        ASSERT_TRUE(QDir(ftp_->root()).mkpath("Prg/Update"));
    }
    void TearDown() override
    {
        QCoreApplication::setApplicationVersion(oldVersion_);
        ServerTest::TearDown();
    }
    // "Actualizar Velmor" from the main window's menu, with Shift or without.
    void updateFromMenu(bool shift)
    {
        shell::FrmMain& w = open();
        // The menu path uses doubled backslashes as its level separator.
        QAction* entry = shell::findMenuPath(w.oMenu1, "Varios\\\\Actualizar Velmor");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->isEnabled());
        // With Shift the handler is called directly with true, since a triggered action carries no
        // modifier.
        if (shift) w.MnuVarActualizar(true);
        else entry->trigger();
    }
    QString oldVersion_;
};

TEST_F(UpdateTest, TheDescriptorDecidesWhetherThereIsANewVersion)
{
    const QString announce = "Existe la versión %1 del programa. En este sistema se instala compilando la nueva "
                             "versión desde su código fuente";
    struct Case {
        const char* name;
        const char* descriptor;  // nullptr: none on the server
        QString error;           // empty: the new version is announced
        const char* version;
    };
    // A descriptor with the same or an older version, or no descriptor at all, gives the same "no
    // newer version" error. A VerMin above the current version names the minimum needed. When
    // Programa names another program, its Version is announced even though it equals the current
    // one, and its VerMin is ignored. Key names match in any case, while VersionX is not read as
    // Version.
    const Case cases[] = {
        {"same version", "[Update]\r\nPrograma=Velmor6\r\nVersion=6.03.07\r\nVerMin=6.00.00\r\n",
         "No se encuentra una versión más actual del programa", ""},
        {"older version", "[Update]\r\nPrograma=Velmor6\r\nVersion=6.03.06\r\n",
         "No se encuentra una versión más actual del programa", ""},
        {"too old to update", "[Update]\r\nPrograma=Velmor6\r\nVersion=6.04.00\r\nVerMin=6.03.08\r\n",
         "Se necesita al menos la versión 6.03.08 para la actualización automática", ""},
        {"another program", "[Update]\r\nPrograma=VelmorServer\r\nVersion=6.03.07\r\nVerMin=9.00.00\r\n", "",
         "6.03.07"},
        {"keys in any case", "[Update]\r\nprograma=Velmor6\r\nVERMIN=6.03.00\r\nversion=6.04.00\r\nVersionX=1\r\n", "",
         "6.04.00"},
        {"two-digit major", "[Update]\r\nPrograma=Velmor6\r\nVersion=10.00.00\r\nVerMin=6.00.00\r\n", "", "10.00.00"},
        {"no descriptor", nullptr, "No se encuentra una versión más actual del programa", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The descriptor is removed on every pass so the missing-descriptor case does not find the
        // previous one.
        QFile::remove(QDir(ftp_->root()).filePath("Prg/Update/Update_Velmor6.txt"));
        if (c.descriptor) serve("Prg/Update/Update_Velmor6.txt", c.descriptor);
        // The notes are a Windows text file.
        serve("Prg/Update/Versión_Velmor6.txt", "Novedades:\r\n- Correcci\xf3n de partos\r\n");
        // The local notes are removed first, so the check at the end shows whether this run
        // downloaded them.
        QFile::remove("Versión_Velmor6.txt");
        kit::ScriptedMessages msgs;
        if (!c.error.isEmpty()) {
            msgs.expectError(c.error);
        } else {
            msgs.expectDialog("TZtUpdateShowVersion").handle([](QDialog& d) {
                EXPECT_EQ(static_cast<TZtUpdateShowVersion&>(d).oTexto->toPlainText(),
                          "Novedades:\n- Corrección de partos\n");
                return int(kit::IdOk);
            });
            msgs.expect("MSGAVISO", announce.arg(c.version));
        }
        updateFromMenu(false);
        msgs.verify();
        EXPECT_FALSE(exists("Update_Velmor6.txt")) << "the descriptor is not kept";
        // The notes are kept locally only when a new version was announced.
        EXPECT_EQ(exists("Versión_Velmor6.txt"), c.error.isEmpty());
        // The main window is dropped so the next case opens a fresh one.
        window.reset();
    }
}

TEST_F(UpdateTest, TheServerEditionAsksForItsOwnProgram)
{
    // The I0 mode makes the program look for Update_VelmorServer.txt. The served version equals
    // the current one, so the answer is "no newer version".
    mode("1", "I0");
    serve("Prg/Update/Update_VelmorServer.txt", "Programa=VelmorServer\r\nVersion=6.03.07\r\n");
    kit::ScriptedMessages msgs;
    msgs.expectError("No se encuentra una versión más actual del programa");
    updateFromMenu(false);
}

TEST_F(UpdateTest, AMissingOrEmptyConnectionFileEndsWithoutAWord)
{
    open();
    for (const bool empty : {false, true}) {
        QFile::remove("VelmorUpdate.cni");
        if (empty) write("VelmorUpdate.cni", "");
        kit::ScriptedMessages msgs;
        EXPECT_FALSE(UPDATECOGERVERSION("Velmor6.exe"));
        // Other kinds of record may appear here; only a message box would break the rule that a
        // missing or empty file ends silently.
        for (const auto& r : msgs.records())
            EXPECT_NE(r.kind, kit::ScriptedMessages::Kind::Box) << r.text.toStdString();
    }
}

TEST_F(UpdateTest, AServerWithoutTheUpdateFolderIsTold)
{
    // Without Prg/Update on the server, changing into the working folder fails, and that failure
    // is reported in a box.
    ASSERT_TRUE(QDir(QDir(ftp_->root()).filePath("Prg/Update")).removeRecursively());
    open();
    kit::ScriptedMessages msgs;
    msgs.expectError("Se ha producido un error al establecer la carpeta de trabajo en el servidor FTP");
    EXPECT_FALSE(UPDATECOGERVERSION("Velmor6"));
}

TEST_F(UpdateTest, PreviousVersionsNeedTheUpdaterThisSystemHasNot)
{
    // An older versioned executable lies in the working folder. The Shift path then needs an
    // updater this system does not have, and says so.
    write("Velmor6_6.03.05.exe", "MZ");
    kit::ScriptedMessages msgs;
    msgs.expectError("Falta el fichero de actualización de programas");
    updateFromMenu(true);
}

class RefreshTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        // Velmor.cni points at the Enviar folder. Enviar/Cni holds the files that replace the
        // local ones.
        connectionFile("Velmor.cni", "Enviar", ftp_->options().password);
        ASSERT_TRUE(QDir(ftp_->root()).mkpath("Enviar/Cni"));
        // The program's start names the connection files in use.
        open();
    }
    // The refresh run to its end; its texts as "row: text". `said`: the box it shows, if any.
    QStringList refresh(QString* said = nullptr)
    {
        QStringList shown;
        kit::ScriptedMessages msgs;
        // Records each block as "title: main / alternative / status". A block whose panel is
        // disabled gets " (gris)" after its title.
        msgs.expectDialog("TFrmVarCnfUpdateCni").handle([&](QDialog& d) {
            auto& f = static_cast<TFrmVarCnfUpdateCni&>(d);
            EXPECT_EQ(f.windowTitle(), "Actualizar configurarción eMail");
            EXPECT_TRUE(f.oAceptar->isEnabled()) << "processed once on screen";
            for (const auto* b : {&f.oServidor, &f.oServidorAlt}) {
                const QString block = b->oPanel->isEnabled() ? b->oTitulo->text() : b->oTitulo->text() + " (gris)";
                shown << block + ": " + b->oPrincipal->text() + " / " + b->oAlternativa->text() + " / " +
                             b->oEstado->text();
            }
            return 0;
        }).click("oAceptar");
        // An ERROR box is expected only when the caller asks for its text.
        if (said) msgs.expect("ERROR");
        exchange::refreshConnectionFiles(nullptr);
        msgs.verify();
        if (said) *said = msgs.texts("ERROR").value(0);
        return shown;
    }
};

// After the refresh the new file is in use and the file it replaced is kept as Velmor.Cns. No
// Velmor.Tmp is left, and Velmor2.cni is not created when the server has none.
TEST_F(RefreshTest, TheFilesOnTheServerReplaceTheLocalOnesWhichAreKept)
{
    const QByteArray old = read("Velmor.cni");
    serve("Enviar/Cni/Velmor.cni", "nuevo principal");
    EXPECT_EQ(refresh(), (QStringList{"<b>Servidor principal</b>: Fichero de configuración actualizado / Fichero "
                                      "inexistente / Procesando ficheros de configuración",
                                      "<b>Servidor alternativo</b>:  /  / Falta el fichero de configuración"}));
    EXPECT_EQ(read("Velmor.cni"), "nuevo principal");
    EXPECT_EQ(read("Velmor.Cns"), old);
    EXPECT_FALSE(exists("Velmor.Tmp"));
    EXPECT_FALSE(exists("Velmor2.cni"));
}

// When both files are refreshed, the alternative block is greyed out with empty texts, and the
// earlier Velmor.Cns is replaced by the file just swapped out.
TEST_F(RefreshTest, BothFilesRefreshedLeaveTheAlternativeServerAlone)
{
    write("Velmor.Cns", "anterior");
    write("Velmor2.cni", "alternativo viejo");
    serve("Enviar/Cni/Velmor.cni", "nuevo principal");
    serve("Enviar/Cni/Velmor2.cni", "nuevo alternativo");
    EXPECT_EQ(refresh(), (QStringList{"<b>Servidor principal</b>: Fichero de configuración actualizado / Fichero de "
                                      "configuración actualizado / Procesando ficheros de configuración",
                                      "<b>Servidor alternativo</b> (gris):  /  / "}));
    EXPECT_EQ(read("Velmor2.cni"), "nuevo alternativo");
    EXPECT_EQ(read("Velmor2.Cns"), "alternativo viejo");
    EXPECT_NE(read("Velmor.Cns"), "anterior") << "the older copy gives way to the file just replaced";
}

TEST_F(RefreshTest, FailuresAreToldOnTheBlockAndChangeNothing)
{
    struct Case {
        const char* name;
        bool local;
        const char* password;  // of the connection file in use
        QString status;
    };
    // Both a missing local file and a failed login leave the main block with empty texts and the
    // failure as its status.
    const Case cases[] = {
        {"no local file", false, nullptr, "Falta el fichero de configuración"},
        {"bad login", true, "equivocada", "Error en la conexión con el servidor"},
    };
    serve("Enviar/Cni/Velmor.cni", "nuevo principal");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove("Velmor.cni");
        // With a wrong password the connection file exists but the login fails.
        if (c.local) connectionFile("Velmor.cni", "Enviar", c.password);
        const QByteArray before = read("Velmor.cni");
        EXPECT_EQ(refresh(), (QStringList{"<b>Servidor principal</b>:  /  / " + c.status,
                                          "<b>Servidor alternativo</b>:  /  / Falta el fichero de configuración"}));
        EXPECT_EQ(read("Velmor.cni"), before);
        // A failed refresh does not create a kept copy.
        EXPECT_FALSE(exists("Velmor.Cns"));
    }
}

// A disk that refuses the new file, the copy kept, or their renames: the file in use stays as it
// was, as does the older copy, and the block says the refresh failed. When even putting the
// file in use back is refused, a box says where it is.
TEST_F(RefreshTest, AFileThatCannotBePutInPlaceLeavesTheOneInUse)
{
    struct Case {
        const char* what;
        const char* fullFile;    // the file whose writes a full disk refuses
        std::set<int> refused;   // renames refused, in the order tried
        bool keptAside;          // the file in use is left under a second name
    };
    // Refusing the first rename stops the new file from taking its place. Refusing the second and
    // third means the kept copy cannot move and the file in use cannot return, so it is left under
    // a second name and a box says where.
    const Case cases[] = {
        {"no room for the new file", "Velmor.cni", {}, false},
        {"no room for the copy kept", "Velmor.Cns", {}, false},
        {"the new file refused its place", nullptr, {1}, false},
        {"the copy kept refused its place and the file in use its way back", nullptr, {2, 3}, true},
    };
    serve("Enviar/Cni/Velmor.cni", "nuevo principal");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        connectionFile("Velmor.cni", "Enviar", ftp_->options().password);
        write("Velmor.Cns", "anterior");
        const QByteArray inUse = read("Velmor.cni");
        QString said;
        QStringList shown;
        {
            // The disk limit and the refused renames live only inside this block, so the checks
            // below run against a normal disk.
            std::optional<TargetSizeLimit> full;
            if (c.fullFile) full.emplace(std::vector<std::string>{QDir::current().absoluteFilePath(c.fullFile).toStdString()}, 0);
            RefusedRenames renames(c.refused, {"Velmor.cni", "Velmor.Cns"});
            shown = refresh(c.keptAside ? &said : nullptr);
        }
        EXPECT_EQ(shown, (QStringList{"<b>Servidor principal</b>: Error procesando fichero de configuración / Fichero "
                                      "inexistente / Procesando ficheros de configuración",
                                      "<b>Servidor alternativo</b>:  /  / Falta el fichero de configuración"}));
        EXPECT_EQ(read("Velmor.Cns"), "anterior");
        EXPECT_FALSE(exists("Velmor.Tmp"));
        // The file in use, when set aside, is the only file matching Velmor.cni.*.
        const QStringList aside = QDir().entryList({"Velmor.cni.*"}, QDir::Files);
        if (!c.keptAside) {
            EXPECT_EQ(read("Velmor.cni"), inUse);
            EXPECT_EQ(aside, QStringList());
            continue;
        }
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(read(aside.first()), inUse);
        EXPECT_EQ(said, "El fichero Velmor.cni tiene ya los datos nuevos y el anterior no se ha podido volver a poner "
                        "en su sitio: queda guardado como " + aside.first() + ".");
        // The set-aside file is removed so the next case starts with none.
        QFile::remove(aside.first());
    }
}

TEST_F(RefreshTest, TheSettingsDialogOpensTheRefresh)
{
    serve("Enviar/Cni/Velmor.cni", "nuevo principal");
    kit::ScriptedMessages msgs;
    // The refresh is opened from the settings dialog's button. That dialog is then cancelled, and
    // the refresh it opened is accepted on its own.
    msgs.expectDialog("TFrmVarCnf").handle([](QDialog& d) {
        auto& f = static_cast<TFrmVarCnf&>(d);
        EXPECT_TRUE(f.oBtnUpdateCni->isEnabled());
        f.oBtnUpdateCni->click();
        return 0;
    }).click("oCancelar");
    msgs.expectDialog("TFrmVarCnfUpdateCni").click("oAceptar");
    MNUVARCNF();
    msgs.verify();
    EXPECT_EQ(read("Velmor.cni"), "nuevo principal");
}

} // namespace
} // namespace exchange_test
