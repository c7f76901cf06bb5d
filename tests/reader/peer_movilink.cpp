// The real peer: the simulated reader's readings downloaded by Movilink into the farm's
// DATOS\TMP, then imported; every table written passes the table checker.

#include "reader_fixture.h"

#include "reader/Equivalencias.h"
#include "reader/ImportMt.h"

// Both test benches print Qt texts for GoogleTest; the reader bench's own printers are renamed here.
#define PrintTo movilinkPrintTo
#include "../movilink/support_reader.h"
#undef PrintTo

#include <QProcess>

using namespace reader_test;

namespace {

// Adds to the reader fixture a way to run the external table checker named by DBFTOOL on a table
// the import has written.
class MovilinkPeerTest : public ReaderTest {
protected:
    // Runs the checker's "check" command on a data file and its index and returns standard output
    // followed by standard error as one text; the test treats a text that starts with "correcto"
    // as a pass. It waits at most 60 seconds, then returns whatever output has arrived.
    static std::string check(const QString& dat, const QString& ind)
    {
        QProcess p;
        p.start(QStringLiteral(DBFTOOL), {QStringLiteral("check"), dat, ind});
        p.waitForFinished(60000);
        return (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
    }
};

TEST_F(MovilinkPeerTest, ReadingsDownloadedByMovilinkAreImported)
{
    ReaderBench bench;
    // Downloads go to the farm's DATOS/TMP, the same folder the import reads from, so the file the
    // reader hands over is the one imported below.
    bench.dm.settings.download = path("DATOS/TMP") + "/";
    // One reading of each kind (P, C, T, L) on the two ewes' transponders; the P line carries two
    // lamb numbers, 123 and 124, which come back as the two Nacimien.dat rows with NumProv 24123
    // and 24124.
    bench.reader.setReadings({"[P|A000001" + std::string(kBoloOveja) + "|15032024|08:00|123|1|124|2||||5]",
                              "[C|" + std::string(kBoloOveja2) + "|15032024|08:30|01|02||]",
                              "[T|" + std::string(kBoloOveja) + "|15032024|09:00|01]",
                              "[L|" + std::string(kBoloOveja2) + "|15032024|09:30]"});
    // Every question the download asks is answered yes.
    bench.ui.onAsk = [](const QString&) { return true; };
    bench.ops.AcDownloadExecute();
    // Exactly one readings file must arrive; on failure the bench's message transcript is printed.
    ASSERT_EQ(filesIn("DATOS/TMP").size(), 1) << bench.ui.transcript().join("\n").toStdString();

    // The notices the import must show, one per kind of data and a closing one with the count of
    // files read.
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Importados datos de 2 partos");
    msgs.expect("MSGAVISO", "Importados datos de 1 cubriciones");
    msgs.expect("MSGAVISO", "Importados datos de 1 tratamientos");
    msgs.expect("MSGAVISO", "Importados datos de 1 lecturas");
    msgs.expect("MSGAVISO", "Proceso de importación terminado\nFicheros leídos: 1");
    IMPORTARMOVITAG();
    // The import removes the file it has read.
    EXPECT_TRUE(filesIn("DATOS/TMP").isEmpty());
    EXPECT_EQ(rows("Nacimien.dat", {"NumProv", "Madre", "NCrias", "Puntos"}),
              (std::vector<std::string>{"24123 ABAB000101 2 5", "24124 ABAB000101 2 5"}));
    EXPECT_EQ(rows("Cubricio.dat", {"Padre", "Madre", "Tipo"}),
              (std::vector<std::string>{"ABAB900001 ABAB000102 C"}));
    // The T reading gives ewe 101 code 01, and the L reading is stored for ewe 102 with code 99,
    // the "Lectura" code in the fixture's TABLAS.TXT.
    EXPECT_EQ(rows("Tratamie.dat", {"Ident", "codigo"}),
              (std::vector<std::string>{"ABAB000101 01", "ABAB000102 99"}));
    // The check is run a second time only in the failure message, which GoogleTest evaluates only
    // when the expectation fails.
    for (const auto& [dat, ind] : {std::pair{"Nacimien.dat", "Nacimien.ind"}, std::pair{"Cubricio.dat", "Cubricio.Ind"},
                                   std::pair{"Tratamie.dat", "Tratamie.ind"}})
        EXPECT_EQ(check(path(dat), path(ind)).rfind("correcto", 0), 0u) << dat << ": " << check(path(dat), path(ind));
}

TEST_F(MovilinkPeerTest, OurEquivalenceFileGoesToTheReaderAndComesBackUnchanged)
{
    // The round trip is repeated for each MoviDef model tried, since the exported file's layout
    // depends on it.
    for (const char* modelo : {"1", "2", "4"}) {
        SAVECNFPRG(QStringLiteral("MoviDef"), QLatin1String(modelo));
        std::unique_ptr<TFileExpEqui> tabla = OPENFILEEXPEQUI();
        ADDEXPEQUI(*tabla->oArea, QLatin1String(kBoloOveja2), QStringLiteral("AB000102 M P2"));
        ADDEXPEQUI(*tabla->oArea, QLatin1String(kBoloOveja), QStringLiteral("AB000101AM P3 *2"));
        ADDEXPEQUI(*tabla->oArea, QLatin1String(kBoloMacho), QStringLiteral("AB900001"));
        // All three equivalences must be exported.
        ASSERT_EQ(EXPORTAREQUIVALENCIAS(*tabla->oArea, nullptr, nullptr), 3);
        OPENFILEEXPEQUI(tabla);
        // These bytes are what the reader must give back unchanged.
        const QByteArray ours = readFile("DATOS/EQUIVALE.TXT");

        ReaderBench bench;
        bench.ui.fileToOpen = path("DATOS/EQUIVALE.TXT");
        // The reader loads our file; it must then hold exactly the three equivalences.
        bench.ops.Uploadequivalencies();
        ASSERT_EQ(bench.reader.equivalences().size(), 3u) << modelo << bench.ui.transcript().join("\n").toStdString();
        bench.ui.fileToSave = bench.path("vuelta.txt");
        // Downloading them again into vuelta.txt must reproduce our file byte for byte.
        bench.ops.Downloadequivalencies();
        EXPECT_EQ(bench.fileBytes(bench.ui.fileToSave), ours) << modelo;
    }
}

} // namespace
