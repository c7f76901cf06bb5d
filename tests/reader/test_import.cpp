// The readings import on a farm: the readers' files distributed by kind, each kind imported
// with its checks, the error logs and the names the files end with.

#include "reader_fixture.h"

#include "common/Pickers.h"
#include "reader/ImportMt.h"

#include <QLineEdit>

using namespace reader_test;

namespace {

// Columns read back from the lambing table. rows() joins each record's values with single spaces,
// so an empty field shows as an extra space, as in the two spaces after "A" for the empty Motivos
// and FechaBaja.
const std::vector<std::string> kLamb{"NumProv", "Sexo", "FechaParto", "Padre", "Madre", "NCrias", "Puntos",
                                     "EstadoIgp", "Motivos", "FechaBaja"};

class ImportTest : public ReaderTest {};

TEST_F(ImportTest, LambingImportedOnceAndReportedAsRecordedTheSecondTime)
{
    // Covered 145 days before: the ram of that covering is the father.
    append("Cubricio.dat", "Cubricio.Ind",
           {{"Madre", "ABAB000101"}, {"Padre", "ABAB900001"}, {"Fecha", "22/10/23"}, {"Tipo", "M"}});
    // Between "[P|" and "]" a lambing line holds the transponder, the date as DDMMYYYY, the time,
    // then each lamb's number and sex code, and the points in the last field. Here lamb 123 with
    // code 1 and lamb 124 with code 2 become 24123 M and 24124 H, with the year 24 of the date in
    // front of each number.
    const QByteArray line = QByteArray("[P|") + kBoloOveja + "|15032024|08:00|123|1|124|2||||5]\r\n";
    {
        // Scoped to this block so the messages expected of the first import are kept apart from
        // those of the second import below.
        kit::ScriptedMessages msgs;
        // deliver places the readings file where the import takes it from.
        deliver("lector.TXT", line);
        // The count is of lambs, not of lines: the one line with two lambs reports 2.
        msgs.expect("MSGAVISO", "Importados datos de 2 partos");
        msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
        IMPORTARMOVITAG();
    }
    // Both lambs get the ram of the covering appended above as father, NCrias 2 from the two lambs
    // of the line, the line's 5 points and state A.
    EXPECT_EQ(rows("Nacimien.dat", kLamb),
              (std::vector<std::string>{"24123 M 15/03/24 ABAB900001 ABAB000101 2 5 A  ",
                                        "24124 H 15/03/24 ABAB900001 ABAB000101 2 5 A  "}));
    // Once distributed, the delivered readings file is no longer in the working folder.
    EXPECT_TRUE(filesIn("DATOS/TMP").isEmpty());
    const QStringList done = filesIn("DATOS/PARTOS");
    ASSERT_EQ(done.size(), 1);
    // After a clean import the per-kind file ends with .SEG.
    EXPECT_TRUE(done[0].endsWith(".SEG"));
    // The per-kind file keeps each line without its "[P|" and closing "]", so "[P|X|...|5]" is
    // stored as "X|...|5".
    EXPECT_EQ(readFile("DATOS/PARTOS/" + done[0]), QByteArray(kBoloOveja) + "|15032024|08:00|123|1|124|2||||5\r\n");

    kit::ScriptedMessages msgs;
    // The same line again under another file name, after this ewe's lambing of that date is
    // already in the table.
    deliver("otra.TXT", line);
    msgs.expectError("No se han importado partos");
    leaveErrors(msgs, "Existen errores en la importación de partos");
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    // Still two rows: the repeated lambing wrote nothing.
    EXPECT_EQ(rows("Nacimien.dat", {"NumProv"}).size(), 2u);
    // The log sits beside the per-kind file and names the ewe, the date, each lamb with its sex,
    // and the points.
    QStringList logs = QDir(path("DATOS/PARTOS")).entryList({"*.LOG"});
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(readFile("DATOS/PARTOS/" + logs[0]),
              "Oveja ABAB000101 parto de 15/03/24 ya anotado. Cordero 24123 M, 24124 H. Ptos: 5\r\n");
}

TEST_F(ImportTest, AbortionsAndDeadLambsTakeTheirSeriesNumbers)
{
    kit::ScriptedMessages msgs;
    // N and U lines carry no lamb numbers.
    deliver("lector.TXT", QByteArray("[P|") + kBoloOveja + "|15032024|08:00|||||||N]\r\n[P|" + kBoloOveja2 +
                              "|15032024|08:00|||||||U]\r\n");
    msgs.expect("MSGAVISO", "Importados datos de 1 partos");
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    // N gives an abortion row numbered 24A001 with no lambs and reason ABORTO. U gives 24M001 with
    // one lamb and reason MUERTO. Both rows are in state N, leave on the lambing date and have an
    // empty Padre.
    EXPECT_EQ(rows("Nacimien.dat", kLamb),
              (std::vector<std::string>{"24A001 H 15/03/24  ABAB000101 0 0 N ABORTO 15/03/24",
                                        "24M001 H 15/03/24  ABAB000102 1 0 N MUERTO 15/03/24"}));
}

TEST_F(ImportTest, LambingsCloserThanFiveMonthsToAnotherAreRefusedEitherSide)
{
    struct Case {
        const char* existing; // another lambing of the ewe
        bool imported;
    } cases[] = {{"05/12/23", false}, {"23/06/24", false}, {"01/12/24", false}, {"10/02/23", true}};
    for (const Case& c : cases) {
        // Each case starts from an empty table holding only its one existing lambing, so the row
        // count below is 2 when the new lambing is imported and 1 when it is not.
        emptyTable("Nacimien.dat", "Nacimien.ind");
        append("Nacimien.dat", "Nacimien.ind",
               {{"NumProv", "23999"}, {"Madre", "ABAB000101"}, {"FechaParto", c.existing}, {"NCrias", "1"}});
        kit::ScriptedMessages msgs;
        // A single lamb, 123 with sex code 1, and no points field.
        deliver("lector.TXT", QByteArray("[P|") + kBoloOveja + "|15032024|08:00|123|1]\r\n");
        if (c.imported) {
            msgs.expect("MSGAVISO", "Importados datos de 1 partos");
        } else {
            msgs.expectError("No se han importado partos");
            leaveErrors(msgs, "Existen errores en la importación de partos");
        }
        msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
        IMPORTARMOVITAG();
        // Streaming the existing date names the case that failed.
        EXPECT_EQ(rows("Nacimien.dat", {"NumProv"}).size(), c.imported ? 2u : 1u) << c.existing;
    }
}

TEST_F(ImportTest, NaturalMatingOverAPeriodWritesOneCoveringEvery15Days)
{
    kit::ScriptedMessages msgs;
    // Ram code 01 and type 01 with nothing after. Type 01 makes the import ask, through
    // TFrmImpMtGetDia, up to which date the mating lasted.
    deliver("lector.TXT", QByteArray("[C|") + kBoloOveja + "|01032024|08:00|01|01||]\r\n");
    msgs.expectDialog("TFrmImpMtGetDia").fill("oHasta", "31/03/24").click("oAceptar");
    // One reading line counts as one covering however many rows it writes.
    msgs.expect("MSGAVISO", "Importados datos de 1 cubriciones");
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    // From 01/03/24 to 31/03/24 in steps of 15 days gives 01/03, 16/03 and 31/03: three rows, all
    // of type M, with ram 01 stored as ABAB900001.
    EXPECT_EQ(rows("Cubricio.dat", {"Padre", "Madre", "Fecha", "Tipo"}),
              (std::vector<std::string>{"ABAB900001 ABAB000101 01/03/24 M", "ABAB900001 ABAB000101 16/03/24 M",
                                        "ABAB900001 ABAB000101 31/03/24 M"}));
}

TEST_F(ImportTest, CoveringsWithAnUnknownRamAreLoggedWithTheirFields)
{
    kit::ScriptedMessages msgs;
    // First line: unknown ram 77, type 02, observation 3. Second line: no ram code. Third line:
    // ram 01, type 03, treatment code 01, observation 4.
    deliver("lector.TXT", QByteArray("[C|") + kBoloOveja + "|15032024|08:00|77|02||3]\r\n[C|" + kBoloOveja2 +
                              "|15032024|08:00||02||]\r\n[C|" + kBoloOveja2 + "|15032024|08:00|01|03|01|4]\r\n");
    // Only the third line is written.
    msgs.expect("MSGAVISO", "Importados datos de 1 cubriciones");
    leaveErrors(msgs, "Existen errores en la importación de cubriciones");
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    // Type 03 is stored as I, and the observation field keeps 4.
    EXPECT_EQ(rows("Cubricio.dat", {"Padre", "Madre", "Fecha", "Tipo", "Observa"}),
              (std::vector<std::string>{"ABAB900001 ABAB000102 15/03/24 I 4"}));
    // The treatment given at the covering.
    EXPECT_EQ(rows("Tratamie.dat", {"Ident", "Fecha", "codigo", "Tratamien"}),
              (std::vector<std::string>{"ABAB000102 15/03/24 01 VACUNA"}));
    const QStringList logs = QDir(path("DATOS/CUBRICIO")).entryList({"*.LOG"});
    ASSERT_EQ(logs.size(), 1);
    // Each refused line gets one log line. The observation part appears only when the line had
    // one, as the second entry shows.
    EXPECT_EQ(readFile("DATOS/CUBRICIO/" + logs[0]),
              "Oveja ABAB000101 padre inexistente. Macho 77 Tipo 02 Observ.:  3\r\n"
              "Oveja ABAB000102 padre inexistente. Macho  Tipo 02\r\n");
}

TEST_F(ImportTest, TreatmentOfACulledEweIsImportedAndLogged)
{
    kit::ScriptedMessages msgs;
    deliver("lector.TXT", QByteArray("[T|") + kBoloBaja + "|15032024|08:00|01]\r\n[T|941000000000|15032024|08:00|01]\r\n");
    // The culled ewe's treatment is still written; the unknown transponder is what is left out.
    msgs.expect("MSGAVISO", "Importados datos de 1 tratamientos");
    leaveErrors(msgs, "Existen errores en la importación de tratamientos");
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    EXPECT_EQ(rows("Tratamie.dat", {"Ident", "Fecha", "Hora", "codigo", "Tratamien"}),
              (std::vector<std::string>{"ABAB000900 15/03/24 08:0 01 VACUNA"}));
    const QStringList logs = QDir(path("DATOS/TRATAMIE")).entryList({"*.LOG"});
    ASSERT_EQ(logs.size(), 1);
    // A short transponder is no prefix of a stored one.
    EXPECT_EQ(readText("DATOS/TRATAMIE/" + logs[0]),
              "La oveja ABAB000900 está de baja desde 01/02/24\r\n"
              "Bolo 941000000000 no encontrado\r\n");
}

TEST_F(ImportTest, OneReadingsFileGivesPerKindFilesOfOneStamp)
{
    kit::ScriptedMessages msgs;
    // One file mixing lambing, covering and milk-reading lines with a line that is no reading.
    deliver("lector.txt", QByteArray("[P|") + kBoloOveja + "|15032024|08:00|123|1]\r\n[C|" + kBoloOveja +
                              "|15032024|08:00|01|02]\r\n[L|" + kBoloOveja + "|15032024|08:00]\r\nbasura\r\n");
    // Only the splitting step runs here, not the import of each kind.
    reader::distributeReadings();
    const QStringList p = filesIn("DATOS/PARTOS"), c = filesIn("DATOS/CUBRICIO"), l = filesIn("DATOS/LECHE");
    ASSERT_EQ(p.size(), 1);
    // The per-kind files share one name, so one stamp ties them to the same delivered file.
    EXPECT_EQ(c, p);
    EXPECT_EQ(l, p);
    // There are no treatment lines, so no treatment file is made.
    EXPECT_TRUE(filesIn("DATOS/TRATAMIE").isEmpty());
    // The line "basura" goes to no kind. The milk file holds its one line without brackets.
    EXPECT_EQ(readFile("DATOS/LECHE/" + l[0]), QByteArray(kBoloOveja) + "|15032024|08:00\r\n");
    EXPECT_TRUE(filesIn("DATOS/TMP").isEmpty());
}

// The end message counts the files read and names those that held no readings line, which are
// set aside (.IGN) instead of being read again at the next import.
TEST_F(ImportTest, TheEndCountsTheFilesAndSetsAsideThoseWithoutReadings)
{
    {
        kit::ScriptedMessages msgs;
        // With nothing delivered, the end message counts 0 files and lists none.
        msgs.expect("MSGAVISO", "Proceso de importación terminado\nFicheros leídos: 0");
        IMPORTARMOVITAG();
    }
    deliver("lector.TXT", QByteArray("[L|") + kBoloOveja + "|15032024|08:00]\r\n");
    // A file of text with no readings line, then an empty file.
    deliver("notas.TXT", "Esto no son lecturas\r\n");
    deliver("vacio.TXT", "");
    {
        kit::ScriptedMessages msgs;
        msgs.expect("MSGAVISO", "Importados datos de 1 lecturas");
        // Three files are read. The one with a reading is imported, and the other two are each
        // named with their .IGN rename.
        msgs.expect("MSGAVISO",
                    "Proceso de importación terminado\nFicheros leídos: 3\n"
                    "El fichero notas.TXT no contiene lecturas: se ha renombrado con extensión .IGN\n"
                    "El fichero vacio.TXT no contiene lecturas: se ha renombrado con extensión .IGN");
        IMPORTARMOVITAG();
    }
    // Renamed in place, with their content untouched.
    EXPECT_EQ(filesIn("DATOS/TMP"), (QStringList{"notas.IGN", "vacio.IGN"}));
    EXPECT_EQ(readFile("DATOS/TMP/notas.IGN"), "Esto no son lecturas\r\n");
    kit::ScriptedMessages msgs;
    // The .IGN files are not read again, so the count is back to 0.
    msgs.expect("MSGAVISO", "Proceso de importación terminado\nFicheros leídos: 0");
    IMPORTARMOVITAG();
}

TEST_F(ImportTest, OldDatesAreAskedOncePerKindOrTheFileIsSetAside)
{
    // Two treatment lines dated 10/01/24 and 09/01/24, both taken as old by the checks below.
    const QByteArray old = QByteArray("[T|") + kBoloOveja + "|10012024|08:00|01]\r\n[T|" + kBoloOveja2 +
                           "|09012024|08:00|01]\r\n";
    {
        kit::ScriptedMessages msgs;
        deliver("viejo.TXT", old);
        // The question quotes the first old date found. Answering yes lets the rest of the kind
        // through with no second question.
        msgs.expect("MSGNOSI", "Se han detectado datos con fecha 10/01/24. ¿La fecha es correcta?").answer(true);
        reader::distributeReadings();
        // Once accepted, the treatment file is made and the delivered file leaves TMP.
        EXPECT_EQ(filesIn("DATOS/TRATAMIE").size(), 1);
        EXPECT_TRUE(filesIn("DATOS/TMP").isEmpty());
    }
    {
        kit::ScriptedMessages msgs;
        deliver("viejo.TXT", old);
        // Answering no offers to change the date or to cancel.
        msgs.expect("MSGNOSI").containing().answer(false);
        msgs.expect("MSGDEFLOG", "¿Desea modificar la fecha o cancelar la grabación?").press("Cancelar");
        msgs.expectError("Se ha cancelado la grabación de los datos. El fichero se ha renombrado con extensión .IGN");
        reader::distributeReadings();
        // Cancelling makes no new treatment file, so the count stays at the one made in the first
        // block.
        EXPECT_EQ(filesIn("DATOS/TRATAMIE").size(), 1);
        EXPECT_EQ(filesIn("DATOS/TMP"), QStringList{"viejo.IGN"});
        // The set-aside file keeps the delivered bytes.
        EXPECT_EQ(readFile("DATOS/TMP/viejo.IGN"), old);
    }
    {
        kit::ScriptedMessages msgs;
        deliver("nuevo.TXT", old);
        msgs.expect("MSGNOSI").containing().answer(false);
        msgs.expect("MSGDEFLOG").containing().press("Modificar");
        // Choosing Modificar opens the date dialog titled "Modificar fecha".
        msgs.expectDialog("TFrmGetFecha")
            .withTitle("Modificar fecha")
            .handle([](QDialog& d) {
                // The dialog comes up with the reading's date.
                EXPECT_EQ(d.findChild<QLineEdit*>("oFecha")->text(), "10/01/24");
                return 0;
            })
            .fill("oFecha", "18/03/24")
            .click("oAceptar");
        // The changed date is no longer old, but the next line's 09/01/24 is, and it is asked
        // about on its own.
        msgs.expect("MSGNOSI").containing("09/01/24").answer(true);
        reader::distributeReadings();
        const QStringList files = filesIn("DATOS/TRATAMIE");
        ASSERT_EQ(files.size(), 2);
        // Only the first line takes the new date 18032024. The second keeps 09012024, as the user
        // accepted it.
        EXPECT_EQ(readFile("DATOS/TRATAMIE/" + files[1]), QByteArray(kBoloOveja) + "|18032024|08:00|01\r\n" +
                                                              kBoloOveja2 + "|09012024|08:00|01\r\n");
    }
    {
        // The date dialog closed without confirming gives the kind up as "Cancelar" does.
        kit::ScriptedMessages msgs;
        deliver("otro.TXT", old);
        msgs.expect("MSGNOSI").containing().answer(false);
        msgs.expect("MSGDEFLOG").containing().press("Modificar");
        // Closing the date dialog with oCancelar instead of oAceptar.
        msgs.expectDialog("TFrmGetFecha").click("oCancelar");
        msgs.expectError("Se ha cancelado la grabación de los datos. El fichero se ha renombrado con extensión .IGN");
        reader::distributeReadings();
        EXPECT_EQ(filesIn("DATOS/TRATAMIE").size(), 2);
        EXPECT_TRUE(filesIn("DATOS/TMP").contains("otro.IGN"));
    }
}

TEST_F(ImportTest, WithoutTheCodeTablesTreatmentsAndReadingsWait)
{
    // The import runs without the code tables file.
    QFile::remove(path("DATOS/TABLAS.TXT"));
    kit::ScriptedMessages msgs;
    deliver("lector.TXT", QByteArray("[T|") + kBoloOveja + "|15032024|08:00|01]\r\n[C|" + kBoloOveja +
                              "|15032024|08:00|01|02]\r\n");
    // Coverings import regardless of the missing tables.
    msgs.expect("MSGAVISO", "Importados datos de 1 cubriciones");
    msgs.expectError("No se encuentra el fichero DATOS/TABLAS.TXT. No se importan tratamientos ni lecturas");
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    const QStringList t = filesIn("DATOS/TRATAMIE");
    ASSERT_EQ(t.size(), 1);
    // The treatment file stays as .TXT rather than .SEG, left for a later import, and no treatment
    // row is written.
    EXPECT_TRUE(t[0].endsWith(".TXT"));
    EXPECT_TRUE(rows("Tratamie.dat", {"Ident"}).empty());
}

TEST_F(ImportTest, LambLeavingsAreAppliedThroughTheDialog)
{
    // Two lambs of one ewe: this one in state A, the next in state N.
    append("Nacimien.dat", "Nacimien.ind",
           {{"NumProv", "240123"}, {"Madre", "ABAB000101"}, {"FechaParto", "01/03/24"}, {"NCrias", "1"},
            {"EstadoIgp", "A"}});
    append("Nacimien.dat", "Nacimien.ind",
           {{"NumProv", "240124"}, {"Madre", "ABAB000101"}, {"FechaParto", "01/03/24"}, {"NCrias", "1"},
            {"EstadoIgp", "N"}});
    kit::ScriptedMessages msgs;
    // None of these three lines imports as a treatment. The first two end up as leavings of lambs
    // 240123 and 240124, and the third, ending in 999, matches no stored lamb and is reported.
    deliver("lector.TXT", "[T|2000000000000123|18032024|08:00|3|4]\r\n[T|1000000000000124|18032024|08:00|2]\r\n"
                          "[T|2000000000000999|18032024|08:00|1]\r\n");
    msgs.expectError("No se han importado tratamientos");
    // The leavings dialog is accepted as it comes.
    msgs.expectDialog("TFrmVarImpMtBajas").click("oAceptar");
    leaveErrors(msgs, "Existen errores en la importación");
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    // Reason code 3 with points 4 on the state-A lamb gives VENDIDO I.G.P., state S and 4 points.
    // Code 2 on the state-N lamb gives VENDIDO, keeps N and 0 points. Both lambs get 18/03/24 as
    // FechaBaja and FechaCarne.
    EXPECT_EQ(rows("Nacimien.dat", {"NumProv", "Motivos", "FechaBaja", "FechaCarne", "EstadoIgp", "Puntos"}),
              (std::vector<std::string>{"240123 VENDIDO I.G.P. 18/03/24 18/03/24 S 4",
                                        "240124 VENDIDO 18/03/24 18/03/24 N 0"}));
}

} // namespace

namespace {

class LeavingTest : public ReaderTest {};

TEST_F(LeavingTest, ReasonsStatesAndPointsOfTheReadersCodes)
{
    struct Lamb {
        const char* num;
        const char* estado;
        const char* puntos;
    };
    // The states and points are chosen so each line meets a different case: a plain lamb, a
    // state-D lamb, a lamb with points, and a lamb without them.
    const Lamb lambs[] = {{"240121", "A", "0"}, {"240122", "D", "0"}, {"240123", "A", "2"}, {"240124", "A", "0"}};
    for (const Lamb& l : lambs)
        append("Nacimien.dat", "Nacimien.ind",
               {{"NumProv", l.num}, {"Madre", "ABAB000101"}, {"FechaParto", "01/03/24"}, {"NCrias", "1"},
                {"EstadoIgp", l.estado}, {"Puntos", l.puntos}});
    kit::ScriptedMessages msgs;
    // Reason codes 1, 3, 4 and 4, with points 3 on the first line and 5 on the last two.
    deliver("lector.TXT", "[T|2000000000000121|18032024|08:00|1|3]\r\n[T|2000000000000122|18032024|08:00|3]\r\n"
                          "[T|2000000000000123|18032024|08:00|4|5]\r\n[T|2000000000000124|18032024|08:00|4|5]\r\n");
    msgs.expectError("No se han importado tratamientos");
    // Accepted as it comes, the dialog applies each line. Code 1 gives MUERTO, state B and no
    // FechaCarne. Code 3 on the state-D lamb gives VENDIDO I.G.P. and keeps D. Code 4 gives
    // REPOSICION and state B.
    msgs.expectDialog("TFrmVarImpMtBajas").click("oAceptar");
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    // Points replace the lamb's own only when it had none (SustituirPuntosMadre not set).
    EXPECT_EQ(rows("Nacimien.dat", {"NumProv", "Motivos", "FechaCarne", "EstadoIgp", "Puntos"}),
              (std::vector<std::string>{"240121 MUERTO  B 3", "240122 VENDIDO I.G.P. 18/03/24 D 0",
                                        "240123 REPOSICION 18/03/24 B 2", "240124 REPOSICION 18/03/24 B 5"}));
}

TEST_F(LeavingTest, SeveralLambsOfTheNumberArePickedFromAList)
{
    // Two lambs numbered 240123, one of each ewe, both in state A.
    for (const char* madre : {"ABAB000101", "ABAB000102"})
        append("Nacimien.dat", "Nacimien.ind",
               {{"NumProv", "240123"}, {"Madre", madre}, {"FechaParto", "01/03/24"}, {"NCrias", "1"}, {"EstadoIgp", "A"}});
    kit::ScriptedMessages msgs;
    // This one reading matches both lambs numbered 240123.
    deliver("lector.TXT", "[T|0000000000000123|18032024|08:00|03]\r\n");
    msgs.expectError("No se han importado tratamientos");
    // The dialog's reason field is set to MUERTO before accepting.
    msgs.expectDialog("TFrmVarImpMtBajas").fill("oMotivo", "MUERTO").click("oAceptar");
    // With two lambs of that number, the user picks one from a list. Row 1 is the second,
    // ABAB000102's lamb.
    msgs.expectDialog("TZtFrmArraySelect")
        .handle([](QDialog& d) {
            static_cast<TZtFrmArraySelect&>(d).oBrowse->setCurrentCell(1, 0);
            return 0;
        })
        .click("oBtnAceptar");
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    // Only the picked lamb gets the reason and date; the other keeps its fields empty.
    EXPECT_EQ(rows("Nacimien.dat", {"Madre", "Motivos", "FechaBaja"}),
              (std::vector<std::string>{"ABAB000101  ", "ABAB000102 MUERTO 18/03/24"}));
}

} // namespace

namespace {

class ImportEdgeTest : public ReaderTest {};

// A readings file whose kinds cannot all be written gives none of them (the kinds written of it
// would be imported now and again with the file), and the message names where the file is: kept
// for the next import, which takes it whole; or, a kind given up by the user too, set aside, and
// renamed back by hand it is taken whole as well.
TEST_F(ImportEdgeTest, AFileThatCannotBeSplitWholeIsImportedWholeTheNextTime)
{
    // The treatment's date is old: the user is asked about it.
    const QByteArray readings = QByteArray("[P|") + kBoloOveja + "|15032024|08:00|123|1]\r\n[C|" + kBoloOveja +
                                "|15032024|08:00|01|02]\r\n[T|" + kBoloOveja + "|10012024|08:00|01]\r\n";
    // The two cases differ only in the answer to the old-date question.
    const struct {
        bool fechaAceptada;
        QString queda;  // the file's name in DATOS\TMP afterwards
        QString aviso;
    } casos[] = {
        {true, "lector.TXT",
         "No se ha importado ningún dato del fichero DATOS/TMP/lector.TXT, que queda para la próxima importación"},
        {false, "lector.IGN", "No se ha importado ningún dato del fichero DATOS/TMP/lector.IGN"},
    };
    // Row counts of the lambing, covering and treatment tables, in that order.
    auto importados = [] {
        return std::vector<size_t>{rows("Nacimien.dat", {"NumProv"}).size(), rows("Cubricio.dat", {"Madre"}).size(),
                                   rows("Tratamie.dat", {"Ident"}).size()};
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.queda.toStdString());
        // Each case starts with empty tables and freshly made folders, so the counts and listings
        // below belong to that case alone.
        emptyTable("Nacimien.dat", "Nacimien.ind");
        emptyTable("Cubricio.dat", "Cubricio.Ind");
        emptyTable("Tratamie.dat", "Tratamie.ind");
        for (const char* folder : {"DATOS/TMP", "DATOS/PARTOS", "DATOS/CUBRICIO", "DATOS/TRATAMIE"})
            QDir(path(folder)).removeRecursively();
        QDir().mkpath(path("DATOS/TMP"));
        // A file where the coverings' folder should be: their file cannot be made, the lambings'
        // before it can.
        writeFile("DATOS/CUBRICIO", "x");
        deliver("lector.TXT", readings);
        {
            kit::ScriptedMessages msgs;
            // The treatment line of 10/01/24 brings up the question before anything is written.
            msgs.expect("MSGNOSI", "Se han detectado datos con fecha 10/01/24. ¿La fecha es correcta?").answer(c.fechaAceptada);
            if (!c.fechaAceptada) {
                msgs.expect("MSGDEFLOG").containing().press("Cancelar");
                msgs.expectError("Se ha cancelado la grabación de los datos. El fichero se ha renombrado con extensión .IGN");
            }
            // One error message carries the creation failure and, after a line break, the notice
            // of where the file now is.
            msgs.expectError(QStringLiteral("\n") + c.aviso).containing();
            msgs.expect("MSGAVISO", "Proceso de importación terminado\nFicheros leídos: 1");
            IMPORTARMOVITAG();
            msgs.verify();
            ASSERT_FALSE(msgs.texts("ERROR").isEmpty());
            // The last error is checked as a whole: it starts with the failure to create the
            // coverings' file and ends with the case's notice.
            EXPECT_TRUE(msgs.texts("ERROR").last().startsWith("Error al crear el fichero DATOS/CUBRICIO/"))
                << msgs.texts("ERROR").last().toStdString();
            EXPECT_TRUE(msgs.texts("ERROR").last().endsWith(c.aviso)) << msgs.texts("ERROR").last().toStdString();
        }
        // Nothing of the file reaches the tables, not even the lambings, whose file could be made.
        EXPECT_EQ(importados(), (std::vector<size_t>{0, 0, 0}));
        EXPECT_EQ(filesIn("DATOS/TMP"), QStringList{c.queda});
        EXPECT_EQ(readFile("DATOS/TMP/" + c.queda), readings);
        // No per-kind file is left behind either.
        EXPECT_TRUE(filesIn("DATOS/PARTOS").isEmpty());
        EXPECT_TRUE(filesIn("DATOS/TRATAMIE").isEmpty());

        // With room, and the file set aside renamed back by hand.
        QFile::remove(path("DATOS/CUBRICIO"));
        // In the set-aside case, lector.IGN is renamed back to lector.TXT, as the user would do by
        // hand.
        if (c.queda != "lector.TXT") {
            ASSERT_TRUE(QFile::rename(path("DATOS/TMP/" + c.queda), path("DATOS/TMP/lector.TXT")));
        }
        kit::ScriptedMessages msgs;
        // On the second pass the old date is asked about again and accepted.
        msgs.expect("MSGNOSI").containing().answer(true);
        msgs.expect("MSGAVISO", "Importados datos de 1 partos");
        msgs.expect("MSGAVISO", "Importados datos de 1 cubriciones");
        msgs.expect("MSGAVISO", "Importados datos de 1 tratamientos");
        msgs.expect("MSGAVISO", "Proceso de importación terminado\nFicheros leídos: 1");
        IMPORTARMOVITAG();
        msgs.verify();
        // Each kind imports its one line.
        EXPECT_EQ(importados(), (std::vector<size_t>{1, 1, 1}));
        EXPECT_TRUE(filesIn("DATOS/TMP").isEmpty());
    }
}

TEST_F(ImportEdgeTest, ARecordWhoseDateDoesNotReadIsLoggedNotWrittenUndated)
{
    kit::ScriptedMessages msgs;
    // 31022024 is no real day, 15/03/24 is not in the DDMMYYYY form, and the milk line has no date
    // at all.
    deliver("lector.TXT", QByteArray("[P|") + kBoloOveja + "|31022024|08:00|123|1]\r\n[C|" + kBoloOveja +
                              "|31022024|08:00|01|02]\r\n[T|" + kBoloOveja + "|15/03/24|08:00|01]\r\n[L|" +
                              kBoloOveja + "||08:00]\r\n");
    struct Kind {
        const char* folder;
        const char* plural;
        QByteArray log;
    };
    // Each log line gives the line number within the kind's file, here always 1, followed by the
    // line's fields joined by " | ".
    const Kind kinds[] = {
        {"PARTOS", "partos", QByteArray("Línea 1 fecha incorrecta: ") + kBoloOveja + " | 31022024 | 08:00 | 123 | 1"},
        {"CUBRICIO", "cubriciones", QByteArray("Línea 1 fecha incorrecta: ") + kBoloOveja + " | 31022024 | 08:00 | 01 | 02"},
        {"TRATAMIE", "tratamientos", QByteArray("Línea 1 fecha incorrecta: ") + kBoloOveja + " | 15/03/24 | 08:00 | 01"},
        {"LECHE", "lecturas", QByteArray("Línea 1 fecha incorrecta: ") + kBoloOveja + " |  | 08:00"},
    };
    // Every kind refuses its only line and reports it, in this order.
    for (const Kind& k : kinds) {
        msgs.expectError(QStringLiteral("No se han importado ") + k.plural);
        leaveErrors(msgs, QStringLiteral("Existen errores en la importación de ") + k.plural);
    }
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    EXPECT_TRUE(rows("Nacimien.dat", {"NumProv"}).empty());
    EXPECT_TRUE(rows("Cubricio.dat", {"Madre"}).empty());
    EXPECT_TRUE(rows("Tratamie.dat", {"Ident"}).empty());
    for (const Kind& k : kinds) {
        const QString folder = QStringLiteral("DATOS/") + k.folder;
        const QStringList logs = QDir(path(folder)).entryList({"*.LOG"});
        ASSERT_EQ(logs.size(), 1) << k.folder;
        // The log is read as Latin-1 and compared with the UTF-8 text, so the í of Línea must be
        // stored as a single Latin-1 byte.
        EXPECT_EQ(QString::fromLatin1(readFile(folder + "/" + logs[0])), QString::fromUtf8(k.log) + "\r\n") << k.folder;
    }
}

TEST_F(ImportEdgeTest, ANaturalMatingAfterAnotherTypeIsOneMatingOnItsDate)
{
    kit::ScriptedMessages msgs;
    // First a type 02 line for one ewe, then a type 01 line for another.
    deliver("lector.TXT", QByteArray("[C|") + kBoloOveja + "|15032024|08:00|01|02]\r\n[C|" + kBoloOveja2 +
                              "|14032024|08:00|01|01]\r\n");
    // No end-date dialog is expected: the type 01 line coming after another type is written once,
    // on its own date.
    msgs.expect("MSGAVISO", "Importados datos de 2 cubriciones");
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    // Type 02 is stored as C, and type 01 as M.
    EXPECT_EQ(rows("Cubricio.dat", {"Madre", "Fecha", "Tipo"}),
              (std::vector<std::string>{"ABAB000101 15/03/24 C", "ABAB000102 14/03/24 M"}));
}

TEST_F(ImportEdgeTest, DuplicatedLambNumbersLetTheUserKeepTheFileForLater)
{
    kit::ScriptedMessages msgs;
    // Both lines give lamb number 123.
    deliver("lector.TXT", QByteArray("[P|") + kBoloOveja + "|15032024|08:00|123|1]\r\n[P|" + kBoloOveja2 +
                              "|15032024|08:00|123|2]\r\n");
    leaveErrors(msgs, "Existen números de cordero duplicados en el fichero de partos");
    // Cancelling keeps the file for a later import and writes no lamb.
    msgs.expect("MSGCANCELARACEPTAR", "¿Continuar la importación de partos?").press("Cancelar");
    msgs.expect("MSGAVISO", "Proceso de importación terminado").containing();
    IMPORTARMOVITAG();
    const QStringList files = filesIn("DATOS/PARTOS");
    ASSERT_EQ(files.size(), 2); // the lambing file and the check's log
    // The lambing file stays as .TXT.
    EXPECT_EQ(files.filter(".TXT").size(), 1);
    EXPECT_TRUE(rows("Nacimien.dat", {"NumProv"}).empty());
}

} // namespace
