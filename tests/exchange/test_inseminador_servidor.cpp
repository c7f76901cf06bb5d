// An insemination centre's package from its upload to the server's insemination import: the
// server takes the package under the name the upload gave it.

#include "common/Cnc.h"
#include "common/Helpers.h"
#include "exchange/FrmVarExpInetZol.h"
#include "exchange/FrmVarImpInsemina.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Launchers.h"
#include "shell/ShellUtils.h"

#include "../support/local_servers.h"
#include "exchange_fixture.h"

#include <QAction>
#include <QPushButton>

namespace exchange_test {
namespace {


// Runs a centre's upload and then the server's import of the same package, with an FTP server that
// stands in for the association's server; each case switches the working folder between the two
// operating modes.
class CentroAServidorTest : public testsupport::WithFtpServer<ExchangeTest> {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // The upload lands in the server's "Enviar" folder, which this test reads the package back
        // from.
        ASSERT_NO_FATAL_FAILURE(emptyFtp("Enviar"));
        setting("FtpPort", QString::number(ftp_->port()), "Internet");
        setting("Email", "");
        setting("PathInsemina", "insem\\", "Insemina");
        ASSERT_TRUE(QDir().mkpath("insem"));
        ASSERT_TRUE(CNCGRABA(QDir::current().filePath("Velmor.cni"),
                             {"127.0.0.1", "", CODIFICA(ftp_->options().user), CODIFICA(ftp_->options().password),
                              "Enviar", "127.0.0.1", "", "", "velmor@ejemplo.es", "", "25", "1", "", ""}));
    }

    // The centre's upload from the main window's menu.
    void envia()
    {
        shell::FrmMain& w = open();
        QAction* entry = shell::findMenuPath(w.oMenu1, "Varios\\\\Exportar datos\\\\Internet para Zolta");
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        auto* form = static_cast<TFrmVarExpInetZol*>(GETFORM("TFrmVarExpInetZol"));
        ASSERT_NE(form, nullptr);
        form->oEnviar->click();
        // Deferred deletions are flushed so that the send form, if it closed itself, is gone
        // before the main window is dropped.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Dropping the window lets the server half of the case open its own window in the server's
        // mode.
        window.reset();
    }

};

TEST_F(CentroAServidorTest, TheServerImportsThePackageAsUploaded)
{
    // Each case pairs a centre code with the server code it is imported under; the package name
    // follows the centre, as DINSE-I1.ENV for centre I1.
    struct Case {
        const char* centro;  // the centre's code (setting Insemina)
        const char* servidor;
        const char* paquete;
        const char* prolific; // the farm's production: "S" meat
    } cases[] = {
        {"I1", "I0", "DINSE-I1.ENV", "N"}, // dairy
        {"C2", "IC", "DINSE-C2.ENV", "S"}, // meat
    };
    kit::FixedToday today(xbase::Date::fromYmd(2024, 6, 15));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paquete);
        // The farm record is written fresh for each case, so the second case does not keep the
        // first case's production flag.
        QFile::remove("ganaderi.dat");
        farm({{"SIGLA", "AB"}, {"GANADERO", "GANADERO AB"}, {"PROLIFIC", c.prolific}});
        mode("1", c.centro);
        shell::applyOperatingMode();
        // Two insemination coverings (type "I") on 2 and 3 May are what the upload carries.
        indexedTable("CUB", {{{"Madre", text("ABAB000101")}, {"Padre", text("IAAB900001")}, {"Fecha", date(2024, 5, 2)},
                              {"Tipo", text("I")}},
                             {{"Madre", text("ABAB000102")}, {"Padre", text("IAAB900001")}, {"Fecha", date(2024, 5, 3)},
                              {"Tipo", text("I")}}});
        {
            kit::ScriptedMessages msgs;
            envia();
            // Any error box is printed with the failure, so a failed upload shows its reason.
            EXPECT_TRUE(msgs.texts("ERROR").isEmpty()) << msgs.texts("ERROR").join('\n').toStdString();
        }
        const QString subido = QDir(ftp_->root()).filePath(QStringLiteral("Enviar/") + c.paquete);
        // The server imports from its own insem folder, so the package is copied there from the
        // FTP root under the name the upload gave it.
        ASSERT_TRUE(QFile::copy(subido, QStringLiteral("insem/") + c.paquete));

        // The server: its own coverings table, without the centre's coverings.
        mode("1", c.servidor);
        shell::applyOperatingMode();
        // An empty coverings table means every row found afterwards came from the package.
        indexedTable("CUB", {});
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TFrmVarImpInsemina")
            .fill("oFichero", QStringLiteral("insem/") + c.paquete)
            .fill("oFecha", "01/05/24")
            .click("oImportar")
            .click("oCancelar");
        msgs.expect("MSGAVISO", "Importadas 2 inseminaciones");
        MNUVARIMPINSEM();
        msgs.verify();
        EXPECT_EQ(rows("Cubricio.dat", {"Madre", "Fecha", "Padre"}),
                  (QStringList{"ABAB000101|20240502|IAAB900001", "ABAB000102|20240503|IAAB900001"}));
        // After the import, the package is found under insem/IMPORTADAS with its uploaded name.
        EXPECT_TRUE(exists(QStringLiteral("insem/IMPORTADAS/") + c.paquete));
    }
}

} // namespace
} // namespace exchange_test
