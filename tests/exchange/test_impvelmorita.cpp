// The companion's files gathered from the drive and from the association's server into the
// readings folder, marked as taken at their source, and the server's old marks cleared.

#include "exchange/FrmVarImpVelmorita.h"
#include "common/Cnc.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Settings.h"
#include "shell/Estructura.h"

#include "../support/local_servers.h"
#include "../shell/catalog_table.h"
#include "../shell/workdir_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QPushButton>


namespace {

class ImpVelmoritaTest : public testsupport::WithFtpServer<WorkDirTest> {
protected:
    kit::FixedToday today_{xbase::Date::fromYmd(2024, 3, 20)};


    void SetUp() override
    {
        WorkDirTest::SetUp();
        kit::AppData().set(QStringLiteral("cIni"), QStringLiteral(".\\Velmor.ini"));
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        QDir().mkpath(path("DATOS/TMP"));
        QDir().mkpath(path("unidad/Velmorita"));
        SAVECNFPRG(QStringLiteral("DriveVelmorita"), path("unidad"));
        SAVECNFPRG(QStringLiteral("VelmoritaInet"), QStringLiteral("0"));
        // The registers the readings import checks the records against.
        makeCatalogTable("Genealo.dat", "Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("Fundacio.dat", "Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("Bajas.dat", "Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        makeCatalogTable("Equivale.dat", "Equivale.ind", "EQUIVALE", ESTRUCTURAASOCIACION("EQUIVALE"));
        makeCatalogTable("Cubricio.dat", "Cubricio.Ind", "CUB", ESTRUCTURA("CUB"));
        makeCatalogTable("Nacimien.dat", "Nacimien.ind", "PARTO", ESTRUCTURA("PARTO"));
        makeCatalogTable("Tratamie.dat", "Tratamie.ind", "TRAT", ESTRUCTURA("TRAT"));
    }

    void connectionFile()
    {
        SAVECNFPRG(QStringLiteral("VelmoritaInet"), QStringLiteral("1"));
        ASSERT_NO_FATAL_FAILURE(emptyFtp("Enviar"));
        SAVECNFPRG(QStringLiteral("FtpPort"), QString::number(ftp_->port()), QStringLiteral("Internet"));
        ASSERT_TRUE(CNCGRABA(path("Velmorita.cni"), {"127.0.0.1", "", CODIFICA(ftp_->options().user),
                                                     CODIFICA(ftp_->options().password), "", "", "", "", "", "", "",
                                                     "", "", ""}));
    }
    // A file on the server dated as given.
    static void onServer(const QString& name, const QDateTime& when)
    {
        QFile f(QDir(ftp_->root()).filePath("Enviar/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[B|" + name.toLatin1() + "]\r\n");
        f.setFileTime(when, QFileDevice::FileModificationTime);
    }
    static QStringList serverNames() { return QDir(ftp_->root() + "/Enviar").entryList(QDir::Files, QDir::Name); }
    QStringList driveNames() const { return QDir(path("unidad/Velmorita")).entryList(QDir::Files, QDir::Name); }

    // "&Aceptar" pressed, with the error boxes expected; without them the readings import runs.
    static void importa(const QStringList& errores = {})
    {
        kit::ScriptedMessages msgs;
        for (const QString& e : errores) msgs.expectError(e);
        // The end message goes on with the files read (and those without readings set aside).
        if (errores.isEmpty()) msgs.expect("MSGAVISO").containing("Proceso de importación terminado");
        TFrmVarImpVelmorita form;
        form.oAceptar->click();
    }

};


TEST_F(ImpVelmoritaTest, DriveFilesAreCopiedAndMarkedOnce)
{
    for (const char* name : {"AB_Vlt_Bc_20240301.txt", "ab_vlt_tt_20240302.TXT", "AB_Vlt_Bc_20240201.SEG",
                             "CD_Vlt_Bc_20240301.txt"})
        writeFile(QString("unidad/Velmorita/") + name, "X\r\n");
    TFrmVarImpVelmorita form;
    EXPECT_FALSE(form.lInet);
    importa();
    EXPECT_EQ(driveNames(), (QStringList{"AB_Vlt_Bc_20240201.SEG", "AB_Vlt_Bc_20240301.SEG", "CD_Vlt_Bc_20240301.txt",
                                         "ab_vlt_tt_20240302.SEG"}));
    // A second run finds nothing more to take.
    importa();
    EXPECT_EQ(driveNames().size(), 4);
}

TEST_F(ImpVelmoritaTest, ServerFilesAreTakenMarkedAndOldMarksCleared)
{
    connectionFile();
    const QDateTime marzo(QDate(2024, 3, 2), QTime(10, 0));
    onServer("AB_Vlt_Bc_20240301.txt", marzo);
    onServer("AB_Vlt_Tt_20240305.txt", marzo.addDays(-1));
    onServer("CD_Vlt_Bc_20240301.txt", marzo);
    // Six months back from 20/03/24 is 20/09/23: that mark goes, the next day's stays.
    onServer("AB_Vlt_Bc_20230920.SEG", marzo);
    onServer("AB_Vlt_Bc_20230921.SEG", marzo);
    onServer("AB_Vlt_Tt_20230101.SEG", marzo);
    EXPECT_TRUE(TFrmVarImpVelmorita().lInet);
    importa();
    EXPECT_EQ(serverNames(), (QStringList{"AB_Vlt_Bc_20230921.SEG", "AB_Vlt_Bc_20240301.SEG", "AB_Vlt_Tt_20240305.SEG",
                                          "CD_Vlt_Bc_20240301.txt"}));

    // Nothing left to take.
    importa({"No existen datos que descargar"});
}

TEST_F(ImpVelmoritaTest, MissingConnectionFileIsTold)
{
    connectionFile();
    QFile::remove(path("Velmorita.cni"));
    onServer("AB_Vlt_Bc_20240301.txt", QDateTime::currentDateTime());
    importa({"Falta el fichero de configuración de internet Velmorita.cni"});
    EXPECT_EQ(serverNames(), QStringList{"AB_Vlt_Bc_20240301.txt"});
}

} // namespace
