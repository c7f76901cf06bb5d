// The import screen, the plain-reading import of a chosen file and the lamb-number check of a
// lambing file.

#include "reader_fixture.h"

#include "reader/FrmVarImpMt.h"
#include "reader/ImportMt.h"
#include "shell/Launchers.h"

using namespace reader_test;

namespace {

class ToolsTest : public ReaderTest {};

TEST_F(ToolsTest, TheMovitagScreenFetchesAndImports)
{
    SAVECNFPRG(QStringLiteral("LectorDemora"), QStringLiteral("0"));
    // A single L line for the bolus of kBoloOveja is delivered as lector.TXT, framed by '[' and
    // ']' and ended by CR LF.
    deliver("lector.TXT", QByteArray("[L|") + kBoloOveja + "|15032024|08:00]\r\n");
    kit::ScriptedMessages msgs;
    // The import screen is answered by clicking its accept button.
    msgs.expectDialog("TFrmVarImpMt").click("oAceptar");
    msgs.expect("MSGAVISO", "Importados datos de 1 lecturas");
    msgs.expect("MSGAVISO", "Proceso de importación terminado\nFicheros leídos: 1");
    // The whole path runs from this one call: the screen, the wait for the reader, the import, and
    // then both notices in the order they were scripted.
    MNUVARIMPMT();
    // The single reading becomes one treatment row for ABAB000101 with code 99 and treatment
    // "Lectura".
    EXPECT_EQ(rows("Tratamie.dat", {"Ident", "codigo", "Tratamien"}),
              (std::vector<std::string>{"ABAB000101 99 Lectura"}));
    // The reader was waited for before the import.
    bool waited = false;
    // The notice is searched for among every message recorded, since it is not one of the scripted
    // answers.
    for (const auto& r : msgs.records())
        if (r.kind == kit::ScriptedMessages::Kind::Notice && r.text == "Esperando al lector") waited = true;
    EXPECT_TRUE(waited);
}

TEST_F(ToolsTest, AChosenReadingsFileKeepsItsNameAndGetsItsLogBeside)
{
    // The file has three unframed lines: two readings of the same bolus on the same day at 08:00
    // and 09:00, and a third line with no bolus.
    writeFile("DATOS/guardado.seg", QByteArray(kBoloOveja) + "|15032024|08:00\r\n" + kBoloOveja + "|15032024|09:00\r\n"
                                        "|15032024|10:00\r\n");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Importados datos de 1 lecturas");
    // The error prompt for this run is scripted with its expected text, so the import can report
    // its rejected lines.
    leaveErrors(msgs, "Existen errores en la importación de lecturas");
    LECTURASIMPLE(path("DATOS/guardado.seg"));
    // Only the first line is stored. The second is rejected as a repeated treatment and the third
    // as an unknown bolus.
    EXPECT_EQ(rows("Tratamie.dat", {"Ident", "Fecha", "Hora", "codigo"}),
              (std::vector<std::string>{"ABAB000101 15/03/24 08:0 99"}));
    // The import reads the chosen file without removing or renaming it.
    EXPECT_TRUE(QFile::exists(path("DATOS/guardado.seg")));
    // The log takes the file's base name with extension .LOG in the same folder. It holds one CR
    // LF line per rejected input line, with lines counted from 1.
    EXPECT_EQ(readText("DATOS/guardado.LOG"),
              "Oveja ABAB000101 tratamiento repetido. Fecha 15/03/24 Procedente de lectura\r\n"
              "Línea 3 bolo inexistente. Fecha 15/03/24 Procedente de lectura\r\n");
}

TEST_F(ToolsTest, LambNumbersOfALambingFileAreCheckedAsTheyWillBeStored)
{
    // Each case sets NumProv and the second lamb's number, and gives the log expected. The first
    // lamb is always 123.
    struct Case {
        const char* numProv;
        const char* second; // the other lamb's number
        QString log;        // empty: no problem
    } cases[] = {
        {"0", "0123", ""},
        {"1", "0123", ""}, // 4123 and 40123
        {"1", "123", "123 en línea 1 y 123 en línea 2 dan el mísmo código 4123\r\n"},
        {"2", "123456", "123456 en línea 2 excede los 6 caracteres. Quedaría como 241234\r\n"},
    };
    for (const Case& c : cases) {
        // NumProv is stored before the file is written and checked, so each case is checked under
        // its own setting.
        SAVECNFPRG(QStringLiteral("NumProv"), QString::fromLatin1(c.numProv));
        // There are two lambing lines, one per ewe's bolus, with the lamb numbers 123 and the
        // case's second number in the fourth field.
        writeFile("partos.TXT", QByteArray(kBoloOveja) + "|15032024|08:00|123|1\r\n" + kBoloOveja2 +
                                    "|15032024|08:00|" + c.second + "|2\r\n");
        // The log left by the previous case is removed, so readText sees only what this case
        // writes.
        QFile::remove(path("partos.LOG"));
        kit::ScriptedMessages msgs;
        // The duplicates prompt is scripted only for cases that expect a problem.
        if (!c.log.isEmpty())
            leaveErrors(msgs, "Existen números de cordero duplicados en el fichero de partos");
        // The check returns true exactly when no problem was found, which is when the expected log
        // is empty.
        EXPECT_EQ(TESTFILEPARTOSNUMDUPLICADO(path("partos.TXT")), c.log.isEmpty()) << c.numProv << c.second;
        EXPECT_EQ(readText("partos.LOG"), c.log) << c.numProv << c.second;
    }
}

} // namespace

#include "kit/ArrayBrowse.h"
#include "reader/FrmVarHerCorregirFechaPartosShow.h"

#include <QPushButton>

namespace {

class DateToolTest : public ReaderTest {};

TEST_F(DateToolTest, AutomaticCorrectionKeepsTheGapsAndSavesBeside)
{
    // The file holds three T lines dated 01012000 and 02012000, an L line already dated 15032024,
    // and an X line.
    writeFile("DATOS/TMP/LECT-3.TXT", QByteArray("[T|") + kBoloOveja + "|01012000|08:00|01]\r\n[T|" + kBoloOveja2 +
                                          "|01012000|08:05|01]\r\n[T|" + kBoloBaja + "|02012000|09:00|01]\r\n[L|" +
                                          kBoloOveja + "|15032024|10:00]\r\n[X|x]\r\n");
    kit::ScriptedMessages msgs;
    TFrmVarHerCorregirFechaPartosShow show(path("DATOS/TMP/LECT-3.TXT"));
    // Four rows appear: the three T lines and the L line. The X line is not listed.
    ASSERT_EQ(show.oBrowse->rowCount(), 4);
    EXPECT_EQ(show.oBrowse->currentRow(), 0);
    // The date asked for by the automatic correction is answered with 15/03/24.
    msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", "15/03/24").click("oAceptar");
    // The first wrong date becomes 15032024 and the others keep their gap from it, so 02012000
    // becomes 16032024. Times and the L line are unchanged.
    show.oAutomatico->click();
    EXPECT_TRUE(show.oGrabar->isEnabled());
    // The saved notice names LECT-4.TXT, which is the number after the dash in LECT-3.TXT plus
    // one.
    msgs.expect("MSGEXAVISO").containing("LECT-4.TXT");
    show.oGrabar->click();
    EXPECT_EQ(readText("DATOS/TMP/LECT-4.TXT"),
              QByteArray("[T|") + kBoloOveja + "|15032024|08:00|01]\r\n[T|" + kBoloOveja2 + "|15032024|08:05|01]\r\n[T|" +
                  kBoloBaja + "|16032024|09:00|01]\r\n[L|" + kBoloOveja + "|15032024|10:00]\r\n[X|x]\r\n");
    // The file read stays as it was.
    EXPECT_TRUE(readFile("DATOS/TMP/LECT-3.TXT").contains("01012000"));
    // With LECT-4.TXT now on disk, the next name for LECT-3.TXT is LECT-5.TXT. A name with no dash
    // and number gets -1.
    EXPECT_TRUE(TFrmVarHerCorregirFechaPartosShow::nextName(path("DATOS/TMP/LECT-3.TXT")).endsWith("/LECT-5.TXT"));
    EXPECT_TRUE(TFrmVarHerCorregirFechaPartosShow::nextName(path("DATOS/TMP/lect.TXT")).endsWith("/lect-1.TXT"));
}

TEST_F(DateToolTest, EditChangesOnlyTheRowsOfTheSameOldDateAndNextFindsTheRest)
{
    // Rows 0 and 2 share the old date 01012000, while row 1 has 02012000.
    writeFile("DATOS/TMP/l.TXT", QByteArray("[T|") + kBoloOveja + "|01012000|08:00|01]\r\n[T|" + kBoloOveja2 +
                                     "|02012000|08:05|01]\r\n[T|" + kBoloBaja + "|01012000|09:00|01]\r\n");
    kit::ScriptedMessages msgs;
    TFrmVarHerCorregirFechaPartosShow show(path("DATOS/TMP/l.TXT"));
    msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", "15/03/24").click("oAceptar");
    // Column 2 of the browse holds the date. The edit at row 0 changes it to 15032024 and leaves
    // row 1's different old date alone.
    show.oEditar->click();
    EXPECT_EQ(show.oBrowse->cell(0, 2).trimmed(), "15032024");
    EXPECT_EQ(show.oBrowse->cell(1, 2).trimmed(), "02012000");
    // Each press of Siguiente moves the current row forward, first to row 1 and then to row 2.
    show.oSiguiente->click();
    EXPECT_EQ(show.oBrowse->currentRow(), 1);
    show.oSiguiente->click();
    EXPECT_EQ(show.oBrowse->currentRow(), 2);
    // The error is scripted before the third press, which finds no further wrong date.
    msgs.expectError("No se ha encontrado más fechas erroneas");
    show.oSiguiente->click();
}

} // namespace

#include "kit/Form.h"
#include "reader/LlamadaMt.h"

namespace {

class HandOverTest : public ReaderTest {
protected:
    // The script writes its working directory into ran.txt, so datos/ran.txt exists only if a tool
    // ran with datos as its current folder. Owner execute permission lets the shell run it.
    void tool(const QString& name)
    {
        QDir().mkpath(path("datos"));
        writeFile("datos/" + name, "#!/bin/sh\necho $PWD > ran.txt\n");
        QFile::setPermissions(path("datos/" + name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

TEST_F(HandOverTest, TheToolOfTheModelRunsInTheDataFolder)
{
    SAVECNFPRG(QStringLiteral("LectorDemora"), QStringLiteral("0"));
    // Each case gives the MoviDef model, the tool files placed in datos, and whether one of them
    // is expected to run.
    struct Case {
        const char* movi;
        QStringList tools;
        bool runs;
    } cases[] = {
        {"2", {"zoltawin"}, true},
        {"2", {"zolta"}, true},
        {"3", {"zoltawin"}, false}, // model 3 has its own tool
        {"3", {"orlix"}, true},
        {"0", {"zoltawin", "zolta"}, false},
        {"2", {"zoltawin.exe", "zolta.bat"}, false}, // Windows programs cannot run here
    };
    for (const Case& c : cases) {
        // The datos folder is emptied for each case, so neither an earlier case's tools nor its
        // ran.txt can count.
        QDir(path("datos")).removeRecursively();
        for (const QString& t : c.tools) tool(t);
        SAVECNFPRG(QStringLiteral("MoviDef"), QString::fromLatin1(c.movi));
        kit::ScriptedMessages msgs;
        // The call returns true in every case, whether or not a tool ran.
        EXPECT_TRUE(LLAMADAMT(QStringLiteral("D")));
        EXPECT_EQ(QFile::exists(path("datos/ran.txt")), c.runs) << c.movi << " " << c.tools.join(",").toStdString();
    }
}

TEST_F(HandOverTest, TheMainWindowComesBackAsItWasBeforeTheWait)
{
    SAVECNFPRG(QStringLiteral("LectorDemora"), QStringLiteral("0"));
    // Both window states are tried, each with a new main widget.
    for (const bool maximised : {true, false}) {
        QWidget main;
        maximised ? main.showMaximized() : main.show();
        // The widget is registered as the main form for this pass and unregistered at its end,
        // before the widget goes out of scope.
        kit::setMainForm(&main);
        kit::ScriptedMessages msgs;
        EXPECT_TRUE(LLAMADAMT(QStringLiteral("D")));
        // After the wait, the window is back in the state it was shown in, and it is visible.
        EXPECT_EQ(main.windowState(), maximised ? Qt::WindowMaximized : Qt::WindowNoState) << maximised;
        EXPECT_TRUE(main.isVisible());
        kit::setMainForm(nullptr);
    }
}

TEST_F(HandOverTest, Model4OnlyTellsWhereToLoadTheEquivalences)
{
    SAVECNFPRG(QStringLiteral("MoviDef"), QStringLiteral("4"));
    tool("zolta");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Cargar las equivalencias en el lector desde el programa Dravilon");
    // For model 4, the "C" call gives the single scripted notice. The "D" call runs nothing, even
    // with zolta present.
    EXPECT_TRUE(LLAMADAMT(QStringLiteral("C")));
    EXPECT_TRUE(LLAMADAMT(QStringLiteral("D")));
    EXPECT_FALSE(QFile::exists(path("datos/ran.txt")));
}

} // namespace

#include "reader/FrmNacProcNumDuplicados.h"
#include "reader/FrmVarImpLecturaSimple.h"

#include <QLineEdit>

namespace {

class FileScreensTest : public ReaderTest {};

TEST_F(FileScreensTest, TheNumberCheckScreenSaysWhenNothingIsDuplicated)
{
    writeFile("DATOS/partos.TXT", QByteArray(kBoloOveja) + "|15032024|08:00|123|1\r\n");
    kit::ScriptedMessages msgs;
    TFrmNacProcNumDuplicados form;
    // Each expectation is scripted just before its click: first an empty field, then a missing
    // file, then a file with one lamb.
    msgs.expectError("Ha de indicar el nombre del fichero a importar");
    form.oAceptar->click();
    form.oCampo.oFichero->setText(path("DATOS/nada.TXT"));
    msgs.expectError("No se encuentra el nombre de fichero indicado");
    form.oAceptar->click();
    form.oCampo.oFichero->setText(path("DATOS/partos.TXT"));
    msgs.expect("MSGAVISO", "No se han detectado duplicidades");
    form.oAceptar->click();
}

TEST_F(FileScreensTest, TheReadingsScreenImportsTheFileGiven)
{
    writeFile("DATOS/lecturas.seg", QByteArray(kBoloOveja) + "|15032024|08:00\r\n");
    kit::ScriptedMessages msgs;
    TFrmVarImpLecturaSimple form;
    form.oCampo.oFichero->setText(path("DATOS/lecturas.seg"));
    msgs.expect("MSGAVISO", "Importados datos de 1 lecturas");
    form.oAceptar->click();
    // The one reading is stored as a treatment row with code 99.
    EXPECT_EQ(rows("Tratamie.dat", {"Ident", "codigo"}), (std::vector<std::string>{"ABAB000101 99"}));
}

} // namespace

namespace {

// A name typed in the field as the farm writes it ("DATOS\..."), in another case than on disk:
// the log of the run goes beside the file read.
class TypedNamesTest : public ReaderTest {};

TEST_F(TypedNamesTest, TheLogGoesBesideTheFileWhateverTheTypedNameLooksLike)
{
    QDir().mkpath(path("DATOS/LECHE"));
    QDir().mkpath(path("DATOS/PARTOS"));
    writeFile("DATOS/LECHE/guardado.seg", QByteArray(kBoloOveja) + "|15032024|08:00\r\n|15032024|10:00\r\n");
    {
        kit::ScriptedMessages msgs;
        TFrmVarImpLecturaSimple form;
        // The name uses backslashes and lower case, yet it resolves to DATOS/LECHE/guardado.seg on
        // disk.
        form.oCampo.oFichero->setText("datos\\leche\\guardado.seg");
        msgs.expect("MSGAVISO", "Importados datos de 1 lecturas");
        leaveErrors(msgs, "Existen errores en la importación de lecturas");
        form.oAceptar->click();
    }
    EXPECT_EQ(readText("DATOS/LECHE/guardado.LOG"),
              "Línea 2 bolo inexistente. Fecha 15/03/24 Procedente de lectura\r\n");

    writeFile("DATOS/PARTOS/p.TXT", QByteArray(kBoloOveja) + "|15032024|08:00|123|1\r\n" + kBoloOveja2 +
                                        "|15032024|08:00|123|2\r\n");
    {
        kit::ScriptedMessages msgs;
        TFrmNacProcNumDuplicados form;
        form.oCampo.oFichero->setText("Datos\\Partos\\p.TXT");
        leaveErrors(msgs, "Existen números de cordero duplicados en el fichero de partos");
        form.oAceptar->click();
    }
    // No NumProv is stored in this fixture, and both 123 lambs give the code 24123.
    EXPECT_EQ(readText("DATOS/PARTOS/p.LOG"), "123 en línea 1 y 123 en línea 2 dan el mísmo código 24123\r\n");
    // No log is left in the working folder itself.
    EXPECT_EQ(QDir(path(".")).entryList({"*.LOG"}), QStringList());
}

} // namespace

#include "reader/FrmVarHerCorregirFechaPartos.h"

namespace {

class ChosenFileTest : public ReaderTest {};

TEST_F(ChosenFileTest, AFileChosenWithTheOpenButtonOpensWhateverItsPathsLength)
{
    const QString file = path("DATOS/TMP/lector-de-la-paridera/LECT.TXT");
    // The test needs a full path longer than 51 characters.
    ASSERT_GT(file.size(), 51);
    QDir().mkpath(path("DATOS/TMP/lector-de-la-paridera"));
    writeFile("DATOS/TMP/lector-de-la-paridera/LECT.TXT", QByteArray("[T|") + kBoloOveja + "|01012000|08:00|01]\r\n");
    kit::ScriptedMessages msgs;
    TFrmVarHerCorregirFechaPartos form;
    // The file dialog is answered through its name field. The handler returns -1 when that field
    // is not found.
    msgs.expectDialog("QFileDialog").handle([&](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>("fileNameEdit");
        if (!name) return -1;
        name->setText(file);
        d.accept();
        return 0;
    });
    // The field's own open button puts the chosen file into the form before the form's Abrir is
    // pressed.
    form.oCampo.oAbrir->click();
    // The viewer dialog is checked for the file's single row and then closed through oSalir.
    msgs.expectDialog("TFrmVarHerCorregirFechaPartosShow").handle([](QDialog& d) {
        EXPECT_EQ(static_cast<TFrmVarHerCorregirFechaPartosShow&>(d).oBrowse->rowCount(), 1);
        return 0;
    }).click("oSalir");
    form.oAbrir->click();
}

} // namespace
