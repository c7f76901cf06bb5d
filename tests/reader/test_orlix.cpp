// The Orlix reader's typed files: recognised by their identifier, moved to the per-kind folders
// under dated names and imported with that reader's checks.

#include "reader_fixture.h"

#include "reader/ImportMt.h"

#include <QDate>

using namespace reader_test;

namespace {

class OrlixTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        SAVECNFPRG(QStringLiteral("MoviDef"), QStringLiteral("3"));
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
    msgs.expectError("No se encuentra el fichero DATOS\\TABLAS.TXT. No se importan tratamientos ni lecturas");
    IMPORTARORLIX();
    EXPECT_TRUE(rows("Tratamie.dat", {"Ident"}).empty());
    EXPECT_EQ(filesIn("DATOS/TRATAMIE"), QStringList{dated("00")});
}

} // namespace
