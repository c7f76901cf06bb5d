// The Orlix reader's typed files: recognised by their identifier, moved to the per-kind folders
// under dated names and imported with that reader's checks.

#include "reader_fixture.h"

#include "../kit/file_size_limit.h"

#include "reader/FrmVarImpMt.h"
#include "reader/ImportMt.h"
#include "shell/Areas.h"
#include "shell/Reindexar.h"
#include "xbase/cdx.h"

#include <QDate>
#include <QLineEdit>
#include <QRegularExpression>

using namespace reader_test;

namespace {

class OrlixTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        SAVECNFPRG(QStringLiteral("MoviDef"), QStringLiteral("3"));
        SAVECNFPRG(QStringLiteral("LectorDemora"), QStringLiteral("0"));
    }
    // The dated name the move gives, by serial.
    static QString dated(const char* serial)
    {
        return QDate::currentDate().toString("yyMMdd") + QLatin1String(serial) + ".TXT";
    }
};

TEST_F(OrlixTest, TypedFilesAreRecognisedInAnyCase)
{
    struct Case {
        QByteArray content;
        const char* type;
    } cases[] = {
        {"cabecera xfc 1\r\n\r\nB|01032024|08:00|01|02|||\r\n", "C"},
        {"[XFP]\r\n", "P"},
        {"..XFT..\r\n", "T"},
        {"XFL\r\n", "L"},
        {"B|x|15032024|08:00|L\r\n", "T2"},
        {"B|x|15032024|08:00|Q\r\n", ""},
        {"B|15032024|08:00\r\n", ""},
    };
    for (const Case& c : cases) {
        writeFile("f.TXT", c.content);
        EXPECT_EQ(reader::orlixType(path("f.TXT")), QString::fromLatin1(c.type)) << c.content.constData();
    }
}

TEST_F(OrlixTest, FilesMoveUnderDatedNamesAndReadingListsStay)
{
    QDir().mkpath(path("DATOS/PARTOS"));
    writeFile("DATOS/PARTOS/" + dated("00").replace(".TXT", ".SEG"), "imported before");
    deliver("a.TXT", "XFP\r\nx\r\n");   // two lines: no data
    deliver("b.TXT", "XFL\r\nx\r\ny\r\n");
    QDir().mkpath(path("DATOS/TMP/sub"));
    writeFile("DATOS/TMP/sub/c.txt", "XFP\r\n\r\n");
    kit::ScriptedMessages msgs;
    msgs.expectError("El fichero " + dated("01") + "\nno contiene datos");
    msgs.expectError("El fichero " + dated("02") + "\nno contiene datos");
    IMPORTARORLIX();
    EXPECT_EQ(filesIn("DATOS/PARTOS"),
              (QStringList{dated("00").replace(".TXT", ".SEG"), dated("01"), dated("02")}));
    EXPECT_EQ(filesIn("DATOS/TMP"), QStringList{"b.TXT"});
    EXPECT_FALSE(QFileInfo::exists(path("DATOS/TMP/sub")));
}

TEST_F(OrlixTest, ALambingFileIsImportedWithTheReadersChecks)
{
    QDir().mkpath(path("DATOS/PARTOS"));
    // A readings file's lambing file in the same folder has no identifier.
    writeFile("DATOS/PARTOS/20240315-080000.TXT", QByteArray(kBoloOveja) + "|15032024|08:00|123|1\r\n");
    deliver("p.TXT", QByteArray("XFP\r\ncabecera\r\n[") + kBoloOveja + "|15032024|08:00|123|1|||||U]\r\n" +
                         kBoloOveja2 + "|15032024|08:00|||||||\r\n" + kBoloOveja2 + "|15032024|08:00|||||||\r\n" +
                         kBoloBaja + "|15032024|08:00|1234|2|||||\r\n");
    kit::ScriptedMessages msgs;
    msgs.expectError("La identificación del fichero 20240315-080000.TXT no corresponde a partos");
    msgs.expect("MSGAVISO", "Importados datos de 2 partos");
    leaveErrors(msgs, "Existen errores en la importación de partos");
    IMPORTARORLIX();
    EXPECT_EQ(rows("Nacimien.dat", {"NumProv", "Sexo", "Madre", "NCrias", "Motivos"}),
              (std::vector<std::string>{"24123 M ABAB000101 2 ", "24M001 H ABAB000101 2 MUERTO",
                                        "24A001 H ABAB000102 0 ABORTO", "241234 H ABAB000900 1 "}));
    const QStringList logs = QDir(path("DATOS/PARTOS")).entryList({"*.LOG"});
    ASSERT_EQ(logs.size(), 1);
    // The abortion delivered twice is recorded once (the second is also warned of as too close to
    // the first); the culled ewe's lambing goes in all the same.
    EXPECT_EQ(readText("DATOS/PARTOS/" + logs[0]),
              "Oveja ABAB000102 no hace 5 meses desde el parto anterior\r\n"
              "Aborto de la oveja ABAB000102 ya anotado en la fecha indicada\r\n"
              "La oveja ABAB000900 esta de baja. Cordero 241234 H\r\n");
    EXPECT_TRUE(QFileInfo::exists(path("DATOS/PARTOS/20240315-080000.TXT")));
}

TEST_F(OrlixTest, ATreatmentWhoseDateDoesNotReadIsLoggedNotWrittenUndated)
{
    deliver("t.TXT", QByteArray("XFT\r\ncabecera\r\n[") + kBoloOveja + "|3103202|08:00|01]\r\n");
    kit::ScriptedMessages msgs;
    msgs.expectError("No se han importado tratamientos");
    leaveErrors(msgs, "Existen errores en la importación de tratamientos");
    IMPORTARORLIX();
    EXPECT_TRUE(rows("Tratamie.dat", {"Ident"}).empty());
    EXPECT_EQ(readFile("DATOS/TRATAMIE/" + dated("00").replace(".TXT", ".LOG")),
              QByteArray("L\xEDnea 3 fecha incorrecta: ") + kBoloOveja + " | 3103202 | 08:00 | 01\r\n");
}

TEST_F(OrlixTest, WithoutTheCodeTablesTreatmentFilesWaitForTheNextImport)
{
    QFile::remove(path("DATOS/TABLAS.TXT"));
    deliver("t.TXT", QByteArray("XFT\r\ncabecera\r\n[") + kBoloOveja + "|15032024|08:00|01]\r\n");
    kit::ScriptedMessages msgs;
    msgs.expectError("No se encuentra el fichero DATOS/TABLAS.TXT. No se importan tratamientos ni lecturas");
    IMPORTARORLIX();
    EXPECT_TRUE(rows("Tratamie.dat", {"Ident"}).empty());
    EXPECT_EQ(filesIn("DATOS/TRATAMIE"), QStringList{dated("00")});
}

// ------------------------------------------------------------------ coverings

// The import as the user starts it: the reader's screen, accepted (no reader tool here).
void fromTheScreen(kit::ScriptedMessages& msgs) { msgs.expectDialog("TFrmVarImpMt").click("oAceptar"); }

TEST_F(OrlixTest, ACoveringFileIsImportedWithTheReadersChecks)
{
    // The ewe was vaccinated that morning through a treatment file.
    append("Tratamie.dat", "Tratamie.ind",
           {{"Ident", "ABAB000101"}, {"Fecha", "15/03/24"}, {"codigo", "01"}, {"Tratamien", "VACUNA"}});
    const QByteArray b1(kBoloOveja), b2(kBoloOveja2), baja(kBoloBaja), macho(kBoloMacho);
    deliver("c.TXT", "XFC\r\ncabecera\r\n"
                     "[" + b1 + "|15032024|08:00|01|02|01|]\r\n"       // 3: covered; her vaccine again
                     + b2 + "|15032024|08:10|01|03|07|9\r\n"           // 4: covered; no such observation or treatment
                     + b1 + "|15032024|09:00|01|02||\r\n"              // 5: covered already
                     + macho + "|15032024|09:00|01|02||\r\n"           // 6: a ram
                     "9410000000000777|15032024|09:00|01|02||\r\n"     // 7: no such transponder
                     + baja + "|15032024|09:00|05|02||\r\n"            // 8: culled, and no such ram
                     + b2 + "|16032024|08:00|01\r\n"                   // 9: short
                     + baja + "|16032024|0815|01|02|05|1\r\n");         // 10: culled, covered and treated
    kit::ScriptedMessages msgs;
    fromTheScreen(msgs);
    msgs.expect("MSGAVISO", "Importados datos de 3 cubriciones");
    leaveErrors(msgs, "Existen errores en la importación de cubriciones");
    MNUVARIMPMT(nullptr);
    msgs.verify();
    EXPECT_EQ(rows("Cubricio.dat", {"Padre", "Madre", "Fecha", "Tipo", "Observa"}),
              (std::vector<std::string>{"ABAB900001 ABAB000101 15/03/24 C ", "ABAB900001 ABAB000102 15/03/24 I ",
                                        "ABAB900001 ABAB000900 16/03/24 C 1"}));
    EXPECT_EQ(rows("Tratamie.dat", {"Ident", "Fecha", "Hora", "codigo", "Tratamien"}),
              (std::vector<std::string>{"ABAB000101 15/03/24  01 VACUNA", "ABAB000900 16/03/24 0815 05 BAJA"}));
    EXPECT_EQ(filesIn("DATOS/CUBRICIO"),
              (QStringList{dated("00").replace(".TXT", ".LOG"), dated("00").replace(".TXT", ".SEG")}));
    EXPECT_EQ(readText("DATOS/CUBRICIO/" + dated("00").replace(".TXT", ".LOG")),
              "Oveja ABAB000101 tratamiento repetido. Fecha 15/03/24 Tratamiento 01\r\n"
              "Oveja ABAB000102 observación inexistente: 9\r\n"
              "Oveja ABAB000102 tratamiento inexistente. Fecha 15/03/24 Tratamiento 07 Observ.:  9\r\n"
              "Oveja ABAB000101 ya cubierta el día 15/03/24\r\n"
              "La oveja ABAB900001 es un macho. Macho 01 Tipo 02\r\n"
              "Identificación 9410000000000777 inexistente. Macho 01 Tipo 02\r\n"
              "La oveja ABAB000900 esta de baja. Macho 05 Tipo 02\r\n"
              "Oveja ABAB000900 padre inexistente. Macho 05 Tipo 02\r\n"
              "Línea 9 número de campos incorrecto: " + QString::fromLatin1(b2) + " | 16032024 | 08:00 | 01\r\n"
              "La oveja ABAB000900 esta de baja. Macho 01 Tipo 02 Observ.:  1\r\n");
}

// A file opening with a natural mating asks its period, from that record's date; cancelled, the
// file waits for the next import.
TEST_F(OrlixTest, ANaturalMatingFileAsksItsPeriodOnce)
{
    const QByteArray file = QByteArray("XFC\r\ncabecera\r\n") + kBoloOveja + "|15032024|08:00|01|01||\r\n" +
                            kBoloOveja + "|16032024|08:00|01|01||\r\n" + kBoloOveja2 + "|16032024|08:00|01|01||3\r\n";
    deliver("c.TXT", file);
    {
        kit::ScriptedMessages msgs;
        fromTheScreen(msgs);
        msgs.expectDialog("TFrmImpMtGetDia").click("oCancelar");
        MNUVARIMPMT(nullptr);
        msgs.verify();
    }
    EXPECT_TRUE(rows("Cubricio.dat", {"Madre"}).empty());
    EXPECT_EQ(filesIn("DATOS/CUBRICIO"), QStringList{dated("00")});

    kit::ScriptedMessages msgs;
    fromTheScreen(msgs);
    msgs.expectDialog("TFrmImpMtGetDia")
        .handle([](QDialog& d) {
            EXPECT_EQ(d.findChild<QLineEdit*>("oDesde")->text(), "15/03/24");
            EXPECT_EQ(d.findChild<QLineEdit*>("oHasta")->text(), "15/03/24");
            return 0;
        })
        .fill("oHasta", "14/04/24")
        .click("oAceptar");
    msgs.expect("MSGAVISO", "Importados datos de 2 cubriciones");
    leaveErrors(msgs, "Existen errores en la importación de cubriciones");
    MNUVARIMPMT(nullptr);
    msgs.verify();
    EXPECT_EQ(rows("Cubricio.dat", {"Madre", "Fecha", "Tipo", "Observa"}),
              (std::vector<std::string>{"ABAB000101 15/03/24 M ", "ABAB000101 30/03/24 M ", "ABAB000101 14/04/24 M ",
                                        "ABAB000102 15/03/24 M 3", "ABAB000102 30/03/24 M 3",
                                        "ABAB000102 14/04/24 M 3"}));
    EXPECT_EQ(readText("DATOS/CUBRICIO/" + dated("00").replace(".TXT", ".LOG")),
              "Oveja ABAB000101 ya cubierta el día 15/03/24 (MN)\r\n");
}

// A drive that fills while the coverings and their treatments are written: the failure is told
// and never as an import done, the file waits in its folder for the next import, and every
// covering and treatment stored before is found through the indexes (rebuilt first when the
// failure left one half updated, as the next start does).
TEST_F(OrlixTest, ADriveFillingDuringACoveringFileLosesNothingStoredBefore)
{
    struct Earlier {
        std::string ewe;
        xbase::Date when;
    };
    std::vector<Earlier> earlier;
    QByteArray lines = "XFC\r\ncabecera\r\n";
    for (int i = 0; i < 24; ++i) {
        const std::string ewe = "ABAB" + std::to_string(300000 + i * 7919 % 99991);
        const std::string bolo = "94100000003" + std::to_string(100000 + i).substr(1);
        append("Genealo.dat", "Genealo.ind", {{"Identific", ewe}, {"Sexo", "H"}, {"Bolo", bolo}});
        if (i < 12) earlier.push_back({ewe, ymd(2023, 10, 1).addDays(i)});
        lines += QByteArray("[") + bolo.c_str() + "|15032024|08:00|01|02|01|]\r\n";
    }
    const std::string cub = shell::indexFilePath(FILEDAT("CUB"));
    auto prepare = [&] {
        emptyTable("Cubricio.dat", "Cubricio.Ind");
        emptyTable("Tratamie.dat", "Tratamie.ind");
        for (const Earlier& e : earlier) {
            const std::string fecha = kit::dateToText(e.when).toStdString();
            append("Cubricio.dat", "Cubricio.Ind",
                   {{"Padre", "ABAB900001"}, {"Madre", e.ewe}, {"Fecha", fecha}, {"Tipo", "I"}});
            append("Tratamie.dat", "Tratamie.ind",
                   {{"Ident", e.ewe}, {"Fecha", fecha}, {"codigo", "01"}, {"Tratamien", "VACUNA"}});
        }
        QDir(path("DATOS/CUBRICIO")).removeRecursively();
        deliver("c.TXT", lines);
    };
    auto import = [&](bool full) {
        kit::ScriptedMessages msgs;
        fromTheScreen(msgs);
        if (full) msgs.expectError("Error grabando los datos importados\nError escribiendo el fichero ").containing();
        else msgs.expect("MSGAVISO", "Importados datos de 24 cubriciones");
        // Told once, and nothing escapes the screen: the tables' closing, refused too, is not
        // told again.
        EXPECT_NO_THROW(MNUVARIMPMT(nullptr));
        msgs.verify();
        if (full) {
            // The first write refused: the index's, or, on a drive full from its first byte, the
            // one that enters the first line in the file's mark before its covering is written.
            const QRegularExpression refusal("^Error grabando los datos importados\nError escribiendo el fichero "
                                             "(Cubricio\\.Ind|DATOS/CUBRICIO/\\w+\\.EMP): el fichero ha alcanzado "
                                             "el tamaño máximo$");
            for (const QString& t : msgs.texts("ERROR")) EXPECT_TRUE(refusal.match(t).hasMatch()) << t.toStdString();
            for (const QString& t : msgs.texts()) EXPECT_FALSE(t.startsWith("Importados datos de")) << t.toStdString();
        }
    };
    auto nextStart = [&](bool full) {
        // Not imported: the file, marked as begun, is tried again by the next import.
        const QStringList left = full ? QStringList{dated("00").replace(".TXT", ".EMP"), dated("00")}
                                      : QStringList{dated("00").replace(".TXT", ".SEG")};
        EXPECT_EQ(filesIn("DATOS/CUBRICIO"), left);
        for (const char* key : {"CUB", "TRAT"}) {
            const std::string ind = shell::indexFilePath(FILEDAT(key));
            if (xbase::CdxFile::needsRebuild(ind)) {
                kit::ScriptedMessages msgs;
                msgs.expect("MSGAVISO").containing("quedó a medio actualizar");
                REINDEXARTEST(nullptr, {key});
                msgs.verify();
            }
        }
        auto cubs = xbase::WorkArea::open(shell::dataFilePath(FILEDAT("CUB")), {true, true, "LEIDA"});
        ASSERT_NO_THROW(cubs->openIndex(cub));
        ASSERT_TRUE(cubs->setOrder("Madre"));
        auto trats = xbase::WorkArea::open(shell::dataFilePath(FILEDAT("TRAT")), {true, true, "LEIDAT"});
        ASSERT_NO_THROW(trats->openIndex(shell::indexFilePath(FILEDAT("TRAT"))));
        ASSERT_TRUE(trats->setOrder("Identific"));
        for (const Earlier& e : earlier) {
            EXPECT_TRUE(cubs->seek(e.ewe + e.when.dtos())) << "covering of " << e.ewe;
            EXPECT_TRUE(trats->seek(e.ewe + e.when.dtos())) << "treatment of " << e.ewe;
        }
        for (const auto& f : cubs->verifyIndexes()) ADD_FAILURE() << f;
        for (const auto& f : trats->verifyIndexes()) ADD_FAILURE() << f;
    };
    atPointsOf(cub, prepare, import, nextStart);
}

} // namespace
