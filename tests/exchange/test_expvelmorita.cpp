// The companion export's screen: the drive variant into the drive's Velmorita folder and the
// internet variant onto the association's server, with their checks and messages.

#include "exchange/FrmVarExpVelmorita.h"
#include "common/Cnc.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Settings.h"
#include "shell/Estructura.h"

#include "../common/append_record.h"
#include "../support/local_servers.h"
#include "../kit/file_size_limit.h"
#include "../shell/catalog_table.h"
#include "../shell/workdir_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>


namespace {

// The cases step through units by 1024 and show a decimal comma only when needed. 1536 is 1.5 ×
// 1024, giving "1,5 Kb"; 1280 is 1.25 × 1024, giving "1,25 Kb"; 1024 gives "1 Kb" with no
// decimals. Zero stays in bytes.
TEST(FormatSizeDisk, UnitsAndDecimals)
{
    const std::pair<qint64, const char*> cases[] = {
        {500, "500 Bytes"}, {1024, "1 Kb"}, {1536, "1,5 Kb"}, {1280, "1,25 Kb"},
        {1048576, "1 Mb"}, {1073741824, "1 Gb"}, {0, "0 Bytes"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(FORMATSIZEDISK(bytes), QString(text)) << bytes;
}

// Each test gets a working folder with a genealogies table of two ewes, a lambings table with one
// lambing, and a drive folder saved in the settings. The FTP wrapper supplies the server that the
// internet variant uploads to.
class ExpVelmoritaTest : public testsupport::WithFtpServer<WorkDirTest> {
protected:
    // Today is pinned to 20 March 2024, so anything the export derives from the current date is
    // the same on every run.
    kit::FixedToday today_{xbase::Date::fromYmd(2024, 3, 20)};


    void SetUp() override
    {
        WorkDirTest::SetUp();
        kit::AppData().set(QStringLiteral("cIni"), QStringLiteral(".\\Velmor.ini"));
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        makeCatalogTable("Genealo.dat", "Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("Nacimien.dat", "Nacimien.ind", "PARTO", ESTRUCTURA("Parto"));
        appendRecord("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000001"}, {"Sexo", "H"}});
        appendRecord("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000002"}, {"Sexo", "H"}});
        // One lambing of ewe ABAB000001 with one lamb. It supplies the "<NumProv>41</NumProv>"
        // checked in the drive file and the "1 corderos" in the internet message.
        appendRecord("Nacimien.dat", "Nacimien.ind",
                     {{"NumProv", "41"}, {"Madre", "ABAB000001"}, {"FechaParto", "01/03/24"}, {"NCrias", "1"}});
        // The export writes into the Velmorita folder under the saved drive, so the folder must
        // exist before any form is built.
        QDir().mkpath(path("unidad/Velmorita"));
        // BuscaDestino reads this setting back; the first test checks that cDrive equals this
        // path.
        SAVECNFPRG(QStringLiteral("DriveVelmorita"), path("unidad"));
    }

    // The screen with its options; the date typed as given.
    static void options(TFrmVarExpVelmorita& form, const QString& fecha, bool bajas = true)
    {
        // Index 1 shows "No" on a later form. After an export with index 1, VelmoritaCopiarBajas
        // reads "2".
        form.oBajas->setCurrentIndex(bajas ? 0 : 1);
        // The date goes in as typed, with no check here. An empty text is what the lambs test
        // relies on for its refusal.
        form.oFecha->setText(fecha);
    }

    // Clears the server's "Recibir" folder and stores the server's port under the "Internet"
    // section. It then writes Velmorita.cni with the local host, the encoded user and password,
    // and the remaining fields empty.
    void connectionFile()
    {
        ASSERT_NO_FATAL_FAILURE(emptyFtp("Recibir"));
        SAVECNFPRG(QStringLiteral("FtpPort"), QString::number(ftp_->port()), QStringLiteral("Internet"));
        ASSERT_TRUE(CNCGRABA(path("Velmorita.cni"), {"127.0.0.1", "", CODIFICA(ftp_->options().user),
                                                     CODIFICA(ftp_->options().password), "", "", "", "", "", "", "",
                                                     "", "", ""}));
    }
    // The uploaded file lands in the server's "Recibir" folder under the name given, so tests can
    // read or block it there.
    static QString remote(const QString& name) { return QDir(ftp_->root()).filePath("Recibir/" + name); }

};


TEST_F(ExpVelmoritaTest, DriveExportWritesTheFileAndKeepsTheOptions)
{
    TFrmVarExpVelmorita form(nullptr, false);
    // The destination comes from the saved "DriveVelmorita" setting, not from the screen.
    form.BuscaDestino();
    EXPECT_EQ(form.cDrive, path("unidad"));
    options(form, "01/01/24", false);
    kit::ScriptedMessages msgs;
    // Two animals, the two genealogy records from SetUp.
    msgs.expect("MSGAVISO", "Exportados datos de 2 animales");
    form.oExportar->click();
    const QByteArray xml = readFile("unidad/Velmorita/VelmoritaDat.xml");
    EXPECT_TRUE(xml.startsWith("<Velmor>"));
    EXPECT_TRUE(xml.contains("<NumProv>41</NumProv>"));
    // The drive and both choices are saved only after a successful export; the refused export in
    // the next test leaves them empty.
    EXPECT_EQ(LOADCNFPRG("DriveVelmorita"), path("unidad"));
    EXPECT_EQ(LOADCNFPRG("VelmoritaCopiarBajas"), "2");
    EXPECT_EQ(LOADCNFPRG("VelmoritaCopiarCorderos"), "1");

    // The options come back on the next screen.
    TFrmVarExpVelmorita again(nullptr, false);
    EXPECT_EQ(again.oBajas->currentText(), "No");
    // With drops set to "No", the months field stays disabled on the restored screen.
    EXPECT_FALSE(again.oMeses->isEnabled());
}

TEST_F(ExpVelmoritaTest, LambsWithoutADateAreRefused)
{
    TFrmVarExpVelmorita form(nullptr, false);
    form.BuscaDestino();
    options(form, "");
    kit::ScriptedMessages msgs;
    // An empty date is refused before anything is written, so neither the XML nor the settings
    // appear.
    msgs.expectError("Ha de indicar la fecha desde la que se copian los corderos");
    form.oExportar->click();
    EXPECT_FALSE(QFile::exists(path("unidad/Velmorita/VelmoritaDat.xml")));
    EXPECT_EQ(LOADCNFPRG("VelmoritaCopiarBajas"), "");
}

TEST_F(ExpVelmoritaTest, InternetExportUploadsAndCounts)
{
    connectionFile();
    // The second argument selects the internet variant, which the window title confirms.
    TFrmVarExpVelmorita form(nullptr, true);
    EXPECT_EQ(form.windowTitle(), "Exportar datos para Velmorita en internet");
    options(form, "01/01/24");
    kit::ScriptedMessages msgs;
    // Only the prefix is matched here, so the full text with its markup can be checked exactly
    // just below.
    msgs.expect("MSGAVISO").containing("Exportados datos de ");
    form.oExportar->click();
    ASSERT_TRUE(msgs.last("MSGAVISO"));
    // The counts are wrapped in bold and colour tags: 2 ewes from the genealogies and 1 lamb from
    // the single lambing record.
    const QString aviso = msgs.texts("MSGAVISO").value(0);
    EXPECT_EQ(aviso, "Exportados datos de <B><#0044FF>2</B><#000000> ovejas\n"
                     "y <B><#0044FF>1</B><#000000> corderos");
    // The uploaded name carries the farm's code "AB" from cSigla. Its bytes must equal the copy
    // left in Tmp.
    QFile sent(remote("VelmoritaDat-AB.xml"));
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.readAll(), readFile("Tmp/VelmoritaDat-AB.xml"));
}

// A drive that fills while the file is written: the export says so, the previous file stays as
// it was and nothing is sent; a drive with room gets the whole file.
TEST_F(ExpVelmoritaTest, AFullDiskKeepsThePreviousFileAndSendsNothing)
{
    // Enough animals for the file to take several writes.
    for (int i = 3; i <= 250; ++i)
        appendRecord("Genealo.dat", "Genealo.ind",
                     {{"Identific", QStringLiteral("ABAB%1").arg(i, 6, 10, QLatin1Char('0')).toStdString()}, {"Sexo", "H"}});
    // The previous week's file must survive a failed export byte for byte.
    const QByteArray previous = "<Velmor>el fichero de la semana pasada</Velmor>";
    const QString file = "unidad/Velmorita/VelmoritaDat.xml";
    // atPointsOf gets the target file, a step that puts the previous file back, the export, and
    // the checks on the result. Each of the last two is told whether the drive was full.
    atPointsOf(path(file).toStdString(), [&] { writeFile(file, previous); }, [&](bool full) {
        TFrmVarExpVelmorita form(nullptr, false);
        form.BuscaDestino();
        options(form, "01/01/24", false);
        kit::ScriptedMessages msgs;
        // Only the prefix is matched because the message goes on to name the file.
        if (full) msgs.expect("ERROR", "Error al crear el fichero: ").containing();
        else msgs.expect("MSGAVISO", "Exportados datos de 250 animales");
        form.oExportar->click();
    }, [&](bool full) {
        const QByteArray xml = readFile(file);
        if (full) {
            EXPECT_EQ(xml, previous);
        } else {
            EXPECT_TRUE(xml.startsWith("<Velmor><Genealogias><Oveja><Identific>ABAB000001</Identific>"));
            EXPECT_TRUE(xml.endsWith("</Config></Velmor>"));
        }
        // Only the XML is left in the folder, so a failed write leaves no half-written or
        // temporary file beside it.
        EXPECT_EQ(QDir(path("unidad/Velmorita")).entryList(QDir::Files), QStringList{"VelmoritaDat.xml"});
    });

    connectionFile();
    {
        // A limit of zero lets no byte be written. The internet variant must then fail before
        // uploading, and nothing appears on the server.
        FileSizeLimit full(0);
        TFrmVarExpVelmorita form(nullptr, true);
        options(form, "01/01/24");
        kit::ScriptedMessages msgs;
        msgs.expect("ERROR", "Error al crear el fichero: ").containing();
        form.oExportar->click();
    }
    EXPECT_FALSE(QFile::exists(remote("VelmoritaDat-AB.xml")));
}

TEST_F(ExpVelmoritaTest, InternetFailuresSendNothingOrSayIt)
{
    connectionFile();
    {
        // The server refuses the file: a folder stands in its place.
        ASSERT_TRUE(QDir().mkpath(remote("VelmoritaDat-AB.xml")));
        TFrmVarExpVelmorita form(nullptr, true);
        options(form, "01/01/24");
        kit::ScriptedMessages msgs;
        msgs.expectError("Se ha producido un error enviando los datos");
        form.oExportar->click();
        // The blocking folder is removed so that later blocks can check for the file's absence.
        QDir(remote("VelmoritaDat-AB.xml")).removeRecursively();
    }
    {
        // No animal: nothing goes.
        auto area = xbase::WorkArea::open("Genealo.dat", {false, false, ""});
        area->openIndex("Genealo.ind");
        area->zap();
        // The work area is released before the form opens the emptied table.
        area.reset();
        TFrmVarExpVelmorita form(nullptr, true);
        options(form, "01/01/24");
        kit::ScriptedMessages msgs;
        // With no animals, the export reports that nothing was exported, and no file reaches the
        // server.
        msgs.expectError("No se han exportado datos");
        form.oExportar->click();
        EXPECT_FALSE(QFile::exists(remote("VelmoritaDat-AB.xml")));
    }
    {
        QFile::remove(path("Velmorita.cni"));
        // An animal is added back, so the only thing this block lacks is the connection file named
        // in the error.
        appendRecord("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000001"}, {"Sexo", "H"}});
        TFrmVarExpVelmorita form(nullptr, true);
        options(form, "01/01/24");
        kit::ScriptedMessages msgs;
        msgs.expectError("Falta el fichero de configuración de internet Velmorita.cni");
        form.oExportar->click();
    }
}

} // namespace
