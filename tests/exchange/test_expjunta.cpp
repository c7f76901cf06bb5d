// The ear-tag equivalence file for the health inspectors' readers: which transponders become
// rows, the line of each reader model, and when the reader tool is started.

#include "exchange/FrmVarExpJunta.h"
#include "exchange/Launchers.h"
#include "kit/AppData.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Settings.h"
#include "shell/Estructura.h"
#include "shell/Launchers.h"

#include "../common/append_record.h"
#include "../kit/file_size_limit.h"
#include "../shell/catalog_table.h"
#include "../shell/workdir_fixture.h"

#include <QDir>
#include <QPushButton>

#include <optional>

namespace {

const char* kBoloPropia = "0964000000012345";

class ExpJuntaTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        tmp_.emplace(path("tmp"));
        kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
        QDir().mkpath(path("DATOS/TMP"));
        SAVECNFPRG(QStringLiteral("LectorDemora"), QStringLiteral("0"));
        makeCatalogTable("Genealo.dat", "Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("Fundacio.dat", "Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("Equivale.dat", "Equivale.ind", "EQUIVALE", ESTRUCTURAASOCIACION("EQUIVALE"));
        makeCatalogTable("Saneadas.dat", "Saneadas.ind", "SANAS", ESTRUCTURAASOCIACION("SANAS"));
        makeCatalogTable("Maedi.dat", "Maedi.ind", "MAEDI", ESTRUCTURAASOCIACION("MAEDI"));
        makeCatalogTable("Otras.dat", "Otras.ind", "OTRAS", ESTRUCTURA("Otras"));
        makeCatalogTable("TblBolos.dat", "TblBolos.ind", "TBLBOLOS", ESTRUCTURA("TblBolos"));
        appendRecord("TblBolos.dat", "TblBolos.ind", {{"Raiz", "096400"}, {"Cabecera", "H123456"}});
        // The ear tag is stored with blanks, as typed.
        appendRecord("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000001"}, {"Sexo", "H"}, {"Bolo", kBoloPropia}});
        appendRecord("Saneadas.dat", "Saneadas.ind", {{"Identific", "ABAB000001"}, {"CodSana", "ES 0123 45678"}});
        appendRecord("Maedi.dat", "Maedi.ind", {{"Identific", "ABAB000001"}, {"Anno", "2019"}, {"Maedi", "N"}});
    }

    void TearDown() override
    {
        tmp_.reset();
        WorkDirTest::TearDown();
    }

    static void model(const char* value) { SAVECNFPRG(QStringLiteral("MoviDef"), QLatin1String(value)); }

    // A reader tool that leaves a mark when it runs.
    void readerTool()
    {
        QDir().mkpath(path("datos"));
        writeFile("datos/zolta", "#!/bin/sh\necho ran > ran.txt\n");
        QFile::setPermissions(path("datos/zolta"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool toolRan() const { return QFile::exists(path("datos/ran.txt")); }

    std::optional<OwnTempFolder> tmp_;

    // Presses "&Exportar" on a fresh form.
    static void exportar()
    {
        TFrmVarExpJunta form;
        form.oExportar->click();
    }
};

TEST_F(ExpJuntaTest, EachReaderModelWritesItsLineAndTheToolLoadsIt)
{
    readerTool();
    struct Case {
        const char* modelo;
        const char* fichero;
        QByteArray contenido;
        bool herramienta;
    } cases[] = {
        {"0", "DATOS/EQUIVALE.TXT", "[E0964000000012345|ES012345678    M]\r\n", false},
        {"1", "DATOS/EQUIVALE.TXT", "[0964000000012345|ES012345678    M]\r\n", true},
        {"2", "DATOS/EQUIVALE.TXT", "[H1234560964000000012345|ES012345678    M]\r\n", true},
        {"3", "DATOS/TMP/EQUIVALE.TXT", "Bolo|Oveja\r\nH1234560964000000012345|ES012345678    M\r\n", true},
        {"4", "DATOS/EQUIVALE.TXT", "[H1234560964000000012345|ES012345678    M]\r\n", false},
        {"5", "DATOS/EQUIVALE.TXT", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelo);
        QFile::remove(path("DATOS/EQUIVALE.TXT"));
        QFile::remove(path("DATOS/TMP/EQUIVALE.TXT"));
        QFile::remove(path("datos/ran.txt"));
        model(c.modelo);
        kit::ScriptedMessages msgs;
        if (!c.contenido.isEmpty()) msgs.expect("MSGAVISO", "Exportados 1 registros");
        if (QByteArray(c.modelo) == "4")
            msgs.expect("MSGAVISO", "Cargar las equivalencias en el lector desde el programa Dravilon");
        exportar();
        msgs.verify();
        EXPECT_TRUE(QFile::exists(path(c.fichero)));
        EXPECT_EQ(readFile(c.fichero), c.contenido);
        EXPECT_EQ(toolRan(), c.herramienta);
        // The work table and its index do not outlive the export.
        EXPECT_EQ(QDir(path("tmp")).entryList(QDir::Files), QStringList());
    }
}

TEST_F(ExpJuntaTest, RowsComeFromEveryRegisterOnceByTransponder)
{
    model("1");
    kit::AppData().set(QStringLiteral("lCruce"), true);
    // Another flock's ewe: out by her code, in again through the extra identifications.
    appendRecord("Genealo.dat", "Genealo.ind", {{"Identific", "CDCD000002"}, {"Sexo", "H"}, {"Bolo", "0964000000000002"}});
    appendRecord("Saneadas.dat", "Saneadas.ind", {{"Identific", "CDCD000002"}, {"CodSana", "ES99"}});
    appendRecord("Equivale.dat", "Equivale.ind", {{"Bolo", "0964000000000002"}, {"Identific", "CDCD000002"}});
    // The own ewe's transponder listed again, and a second one of hers.
    appendRecord("Equivale.dat", "Equivale.ind", {{"Bolo", kBoloPropia}, {"Identific", "ABAB000001"}});
    appendRecord("Equivale.dat", "Equivale.ind", {{"Bolo", "0964000000000009"}, {"Identific", "ABAB000001"}});
    // A registered ewe without a transponder, an auxiliary one without an ear tag.
    appendRecord("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000004"}, {"Sexo", "H"}});
    appendRecord("Fundacio.dat", "Fundacio.ind", {{"Codigo", "ABAB000003"}, {"Bolo", "0964000000000003"}});
    appendRecord("Fundacio.dat", "Fundacio.ind", {{"Codigo", "CDCD000005"}, {"Bolo", "0964000000000005"}});
    // Non-registered ewes: two transponders and an ear tag, one gone, one without an ear tag.
    appendRecord("Otras.dat", "Otras.ind",
                 {{"Identific", "ABX0000001"}, {"Bolo", "0964000000000006"}, {"Bolo2", "0964000000000007"},
                  {"CodSana", "1234 5"}, {"Maedi", "S"}});
    appendRecord("Otras.dat", "Otras.ind",
                 {{"Identific", "ABX0000002"}, {"Bolo", "0964000000000008"}, {"CodSana", "777"},
                  {"FechaBaja", "01/02/24"}});
    appendRecord("Otras.dat", "Otras.ind", {{"Identific", "ABX0000003"}, {"Bolo", "0964000000000010"}, {"Maedi", "S"}});

    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Exportados 7 registros");
    exportar();
    EXPECT_EQ(readFile("DATOS/EQUIVALE.TXT").toStdString(), std::string("[0964000000000002|ES99            ]\r\n"
                                                         "[0964000000000003|                ]\r\n"
                                                         "[0964000000000006|ESP12345       M]\r\n"
                                                         "[0964000000000007|ESP12345       M]\r\n"
                                                         "[0964000000000009|ES012345678    M]\r\n"
                                                         "[0964000000000010|                ]\r\n"
                                                         "[0964000000012345|ES012345678    M]\r\n"));

    // Without non-registered ewes enabled their table is not read.
    kit::AppData().set(QStringLiteral("lCruce"), false);
    msgs.expect("MSGAVISO", "Exportados 4 registros");
    exportar();
    EXPECT_FALSE(readFile("DATOS/EQUIVALE.TXT").contains("ESP"));
}

// A non-registered ewe's health code may be the bare number or the whole tag; a character that
// frames the reader's lines is written as a blank.
TEST_F(ExpJuntaTest, ANonRegisteredEwesTagIsPrefixedOnlyWhenBare)
{
    model("1");
    kit::AppData().set(QStringLiteral("lCruce"), true);
    struct Case {
        const char* bolo;
        const char* codSana;
        const char* linea;
    } cases[] = {
        {"0964000000000021", "ES123456789012", "[0964000000000021|ES123456789012 M]\r\n"},
        {"0964000000000022", "123456789012", "[0964000000000022|ESP12345678901 M]\r\n"},
        {"0964000000000023", "12[3]4|5", "[0964000000000023|ESP12 3 4 5    M]\r\n"},
    };
    QByteArray esperado;
    int n = 0;
    for (const Case& c : cases) {
        appendRecord("Otras.dat", "Otras.ind",
                     {{"Identific", "ABX000002" + std::to_string(++n)}, {"Bolo", c.bolo}, {"CodSana", c.codSana},
                      {"Maedi", "S"}});
        esperado += c.linea;
    }
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Exportados 4 registros");
    exportar();
    EXPECT_TRUE(readFile("DATOS/EQUIVALE.TXT").startsWith(esperado)) << readFile("DATOS/EQUIVALE.TXT").toStdString();
}

TEST_F(ExpJuntaTest, NoRowWritesAnEmptyFileAndSaysNothing)
{
    readerTool();
    model("3");
    {
        auto area = xbase::WorkArea::open("Genealo.dat", {false, false, ""});
        area->openIndex("Genealo.ind");
        area->zap();
    }
    kit::ScriptedMessages msgs;
    exportar();
    EXPECT_TRUE(QFile::exists(path("DATOS/TMP/EQUIVALE.TXT")));
    EXPECT_EQ(readFile("DATOS/TMP/EQUIVALE.TXT"), QByteArray());
    EXPECT_FALSE(toolRan());
    EXPECT_EQ(msgs.texts("MSGAVISO"), QStringList());
}

TEST_F(ExpJuntaTest, AFileThatCannotBeMadeIsReported)
{
    model("1");
    QDir(path("DATOS")).removeRecursively();
    kit::ScriptedMessages msgs;
    msgs.expectError("Error al crear el fichero: DATOS/EQUIVALE.TXT");
    exportar();
}

// The reader must not be loaded from a cut list: a drive that fills keeps the previous one.
TEST_F(ExpJuntaTest, AFullDiskKeepsThePreviousListAndStartsNoReaderTool)
{
    readerTool();
    model("1");
    // More of the farm's animals, so that the list is the largest file the export writes: its
    // work table and index come first, and the drive can then fill within the list.
    constexpr int kMore = 300;
    for (int i = 0; i < kMore; ++i) {
        const std::string n = std::to_string(100000 + i);
        appendRecord("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB" + n}, {"Sexo", "H"}, {"Bolo", "0964000000" + n}});
    }
    const QByteArray previous = "[0964000000000001|ES1             ]\r\n";
    auto run = [&](bool full) {
        writeFile("DATOS/EQUIVALE.TXT", previous);
        QFile::remove(path("datos/ran.txt"));
        kit::ScriptedMessages msgs;
        if (full) msgs.expectError("Error al crear el fichero: DATOS/EQUIVALE.TXT");
        else msgs.expect("MSGAVISO", "Exportados " + QString::number(kMore + 1) + " registros");
        exportar();
    };
    run(false);
    const QByteArray list = readFile("DATOS/EQUIVALE.TXT");
    EXPECT_TRUE(list.startsWith("[0964000000012345|ES012345678    M]\r\n")) << list.left(80).toStdString();
    EXPECT_EQ(list.count('\n'), kMore + 1);
    EXPECT_TRUE(toolRan());
    // Where the list's last line begins, and one byte short of the whole list.
    const qsizetype line = list.indexOf('\n') + 1;
    for (const qsizetype at : {list.size() - line, list.size() - 1}) {
        SCOPED_TRACE("the drive full at " + std::to_string(at) + " of " + std::to_string(list.size()) + " bytes");
        {
            FileSizeLimit full{rlim_t(at)};
            run(true);
        }
        const QByteArray left = readFile("DATOS/EQUIVALE.TXT");
        EXPECT_TRUE(left == previous) << "a list of " << left.size() << " bytes was left";
        EXPECT_FALSE(toolRan());
        EXPECT_EQ(QDir(path("DATOS")).entryList(QDir::Files), QStringList{"EQUIVALE.TXT"});
    }
}

TEST_F(ExpJuntaTest, TheMenuShowsOneFormWithoutBlocking)
{
    shell::clearLaunchers();
    registerExchangeLaunchers();
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUVAREXPJUNTA"), nullptr));
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUVAREXPJUNTA"), nullptr));
    int open = 0;
    for (kit::TForm* f : kit::TForm::openForms())
        if (f->isFormOf(QStringLiteral("TFrmVarExpJunta"))) {
            ++open;
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Exportar crotales para la Junta de C. y L."));
            f->close();
        }
    EXPECT_EQ(open, 1);
    shell::clearLaunchers();
}

} // namespace
