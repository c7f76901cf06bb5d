// The pre-list files of the reader software and the mark files of the marking window.

#include "reader_fixture.h"
#include "../kit/file_size_limit.h"

#include "kit/Form.h"
#include "reader/FrmVarEquMarcar2.h"
#include "reader/FrmVarLstPrevia.h"
#include "shell/VarBackup.h"
#include "shell/ZtError.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace reader_test;

namespace {

// The header every list begins with. The device and register values set in SetUp appear in it as
// DISP01, ES-01 and ES01.
const QByteArray kCabecera = "W002\r\n[CABECERA],2\r\n3842,DISP01\r\n3838,ES-01\r\n3845,05\r\n3858,01\r\n"
                             "3835,ES01\r\n\r\n[LINEAS],4\r\n";

class ListasPreviasTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // These values feed the header above. The lists are written under
        // shell::unidadBackupFolder(), created here.
        SAVECNFPRG(QStringLiteral("Unidad"), QStringLiteral("E:"));
        SAVECNFPRG(QStringLiteral("PrvDispositivo"), QStringLiteral("DISP01"));
        SAVECNFPRG(QStringLiteral("PrvRegistro01"), QStringLiteral("ES-01"));
        SAVECNFPRG(QStringLiteral("PrvRegistro"), QStringLiteral("ES01"));
        QDir().mkpath(shell::unidadBackupFolder());
    }
    void TearDown() override
    {
        // Any form still open after a test is deleted before the fixture's own teardown.
        for (kit::TForm* f : kit::TForm::openForms()) delete f;
        ReaderTest::TearDown();
    }
    QByteArray lista(const char* prefijo) const
    {
        // The day's list for the given prefix, or an empty array when it cannot be opened.
        QFile f(reader::ficheroListaPrevia(QLatin1String(prefijo)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray linea(const char* codigo, const char* bolo)
    {
        // One animal's line of a list. For example, linea("ABAB000104", "9410000000000104") gives
        // "3825,ABAB000104,7802,9410000000000104\r\n".
        return QByteArray("3825,") + codigo + ",7802," + bolo + "\r\n";
    }
};

TEST_F(ListasPreviasTest, AnEmptyListKeepsItsHeaderAndTotal)
{
    // The file name is the two-letter prefix, then 240320, then .PRV.
    EXPECT_TRUE(reader::ficheroListaPrevia(QStringLiteral("PE")).endsWith(QStringLiteral("/PE240320.PRV")));
    TFrmVarLstEdad form;
    form.oDesde->setText(QStringLiteral("01/01/24"));
    kit::ScriptedMessages msgs;
    msgs.expectError("No se ha exportado ningún registro");
    // No animal qualifies from 01/01/24, so an error is shown, yet the file is still written.
    form.oAceptar->click();
    // Even when empty, the list has its header, an empty line and [TOTAL],0.
    EXPECT_EQ(lista("PE"), kCabecera + "\r\n[TOTAL],0\r\n");
}

TEST_F(ListasPreviasTest, AnAnimalWithoutTransponderIsReportedNotWritten)
{
    // ABAB000103 has no transponder, while ABAB000104 and the Fundacio record ABAB000200 below
    // both have one.
    append("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000103"}, {"Sexo", "H"}, {"Nacimiento", "05/01/24"}});
    append("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000104"}, {"Sexo", "H"}, {"Nacimiento", "06/01/24"},
                                          {"Bolo", "9410000000000104"}});
    append("Fundacio.dat", "Fundacio.ind", {{"Codigo", "ABAB000200"}, {"FechaI", "07/01/24"}, {"Bolo", "9410000000000200"}});
    TFrmVarLstEdad form;
    form.oDesde->setText(QStringLiteral("01/01/24"));
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Exportados 2 registros");
    // The error list offered after the export is left with Salir.
    msgs.expect("MSGDEFNUM", "Existen errores en la generación de la lista previa").press("Salir");
    form.oAceptar->click();
    // Two lines and TOTAL 2; ABAB000103 is left out.
    EXPECT_EQ(lista("PE"), kCabecera + linea("ABAB000104", "9410000000000104") + linea("ABAB000200", "9410000000000200") +
                               "\r\n[TOTAL],2\r\n");
    // The error list as the selection leaves it.
    QStringList errores;
    msgs.expect("MSGAVISO", "Exportados 1 registros");
    msgs.expect("MSGDEFNUM", "Existen errores en la generación de la lista previa").press("Salir");
    // EXPORTALISTAPREVIA, here with prefix XX, hands the callback a writer taking an animal and
    // its transponder.
    reader::EXPORTALISTAPREVIA(QStringLiteral("XX"), [&](const reader::EscribeAnimal& escribe) {
        // A transponder of blanks counts as none.
        escribe(QStringLiteral("ABAB000103"), QStringLiteral("   "));
        escribe(QStringLiteral("ABAB000104"), QStringLiteral("9410000000000104"));
        // The errors are read inside the callback, after both writes and before the error list is
        // offered.
        errores = GETARRERROR();
    });
    EXPECT_EQ(errores, QStringList{"La oveja ABAB000103 no tiene bolo. No se la incluye en la lista previa"});
    EXPECT_EQ(lista("XX"), kCabecera + linea("ABAB000104", "9410000000000104") + "\r\n[TOTAL],1\r\n");
}

TEST_F(ListasPreviasTest, TheSameDaysListIsReplacedOnlyWhenConfirmed)
{
    append("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000104"}, {"Sexo", "H"}, {"Nacimiento", "06/01/24"},
                                          {"Bolo", "9410000000000104"}});
    {
        TFrmVarLstEdad form;
        form.oDesde->setText(QStringLiteral("01/01/24"));
        kit::ScriptedMessages msgs;
        msgs.expect("MSGAVISO", "Exportados 1 registros");
        form.oAceptar->click();
    }
    const QByteArray primera = lista("PE");
    TFrmVarLstEdad form;
    // The same day again, with another start date.
    form.oDesde->setText(QStringLiteral("01/02/24"));
    kit::ScriptedMessages msgs;
    // The day's list already exists, and Cancelar keeps it.
    msgs.expect("MSGREEMPLAZARCANCELAR", "¿Ya existe la lista previa?").press("Cancelar");
    form.oAceptar->click();
    // The list is byte for byte the first one.
    EXPECT_EQ(lista("PE"), primera);
}

// A list of the day that another program made with its name in small letters is the one asked
// about and replaced: no second list appears beside it.
TEST_F(ListasPreviasTest, AListNamedInOtherLetterCaseIsTheOneReplaced)
{
    append("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000104"}, {"Sexo", "H"}, {"Nacimiento", "06/01/24"},
                                          {"Bolo", "9410000000000104"}});
    const QString fichero = reader::ficheroListaPrevia(QStringLiteral("PE"));
    // The same name in small letters, in the same folder.
    const QString otra = QFileInfo(fichero).path() + QStringLiteral("/pe240320.prv");
    {
        QFile f(otra);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("otra lista") == 10);
    }
    TFrmVarLstEdad form;
    form.oDesde->setText(QStringLiteral("01/01/24"));
    kit::ScriptedMessages msgs;
    // The lowercase file is taken as the day's list and asked about.
    msgs.expect("MSGREEMPLAZARCANCELAR", "¿Ya existe la lista previa?").answer(true);
    msgs.expect("MSGAVISO", "Exportados 1 registros");
    form.oAceptar->click();
    msgs.verify();
    QFile f(otra);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The new list is written into the lowercase file.
    EXPECT_EQ(f.readAll(), kCabecera + linea("ABAB000104", "9410000000000104") + "\r\n[TOTAL],1\r\n");
    // Only the lowercase name exists; no uppercase PE240320.PRV was created beside it.
    EXPECT_EQ(QDir(shell::unidadBackupFolder()).entryList({QStringLiteral("PE240320*")}, QDir::Files | QDir::Hidden),
              QStringList{"pe240320.prv"});
}

TEST_F(ListasPreviasTest, AFullDiskKeepsTheReplacedListAsItWas)
{
    append("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000104"}, {"Sexo", "H"}, {"Nacimiento", "06/01/24"},
                                          {"Bolo", "9410000000000104"}});
    const QString fichero = reader::ficheroListaPrevia(QStringLiteral("PE"));
    // The day's earlier list, with one animal, which the export is to replace.
    const QByteArray anterior = kCabecera + linea("ABAB000001", "9410000000000001") + "\r\n[TOTAL],1\r\n";
    // atPointsOf writes the earlier list with the first function, runs the export with the second
    // and checks with the third. The last two take full, which is true in the runs where the disk
    // has no room.
    atPointsOf(fichero.toStdString(), [&] {
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(anterior) == anterior.size());
    }, [&](bool full) {
        TFrmVarLstEdad form;
        form.oDesde->setText(QStringLiteral("01/01/24"));
        kit::ScriptedMessages msgs;
        msgs.expect("MSGREEMPLAZARCANCELAR", "¿Ya existe la lista previa?").answer(true);
        // The list as the user knows it, under the working folder.
        if (full) msgs.expectError(QStringLiteral("Error al crear el fichero: DATOS/PE240320.PRV"));
        else msgs.expect("MSGAVISO", "Exportados 1 registros");
        form.oAceptar->click();
    }, [&](bool full) {
        // With a full disk the earlier list stays intact; otherwise the new one replaces it.
        EXPECT_EQ(lista("PE"), full ? anterior : kCabecera + linea("ABAB000104", "9410000000000104") + "\r\n[TOTAL],1\r\n");
        // Nothing left beside the list (the folder is the data folder, with the farm's own files).
        EXPECT_EQ(QDir(shell::unidadBackupFolder()).entryList({QStringLiteral("PE240320*")}, QDir::Files | QDir::Hidden),
                  QStringList{"PE240320.PRV"});
    });
}

// A ewe goes to milking when every lamb of her lambing has left her; a lamb gone with a reason
// and no date yet has left her as much as one with a date.
TEST_F(ListasPreviasTest, MothersToMilkingAreThoseWhoseLambsAllLeft)
{
    struct Cordero {
        const char* madre;
        const char* baja;
        const char* motivo;
    };
    const struct {
        const char* caso;
        std::vector<Cordero> corderos;
        const char* madre;
        const char* bolo;
    } cases[] = {
        {"one of ABAB000101's twins still with her",
         {{"ABAB000101", "10/03/24", "Venta"}, {"ABAB000101", "", ""}, {"ABAB000102", "08/03/24", "Venta"},
          {"ABAB000102", "12/03/24", "Venta"}},
         "ABAB000102", kBoloOveja2},
        {"a lamb gone without a date", {{"ABAB000101", "10/03/24", "Venta"}, {"ABAB000101", "", "Muerte"}}, "ABAB000101",
         kBoloOveja},
    };
    for (const auto& c : cases) {
        emptyTable("Nacimien.dat", "Nacimien.ind");
        // The day's list is removed so no replace question comes up.
        QFile::remove(reader::ficheroListaPrevia(QStringLiteral("OR")));
        for (const Cordero& l : c.corderos)
            append("Nacimien.dat", "Nacimien.ind",
                   {{"Madre", l.madre}, {"FechaParto", "01/03/24"}, {"NCrias", "2"}, {"FechaBaja", l.baja},
                    {"Motivos", l.motivo}});
        TFrmVarLstOrdeno form;
        // Lambings and leavings are both taken from 01/03/24.
        form.oPartoDesde->setText(QStringLiteral("01/03/24"));
        form.oBajaDesde->setText(QStringLiteral("01/03/24"));
        kit::ScriptedMessages msgs;
        msgs.expect("MSGAVISO", "Exportados 1 registros");
        form.oAceptar->click();
        // Exactly one mother qualifies in each case.
        EXPECT_EQ(lista("OR"), kCabecera + linea(c.madre, c.bolo) + "\r\n[TOTAL],1\r\n") << c.caso;
    }
}

TEST_F(ListasPreviasTest, MothersWithLambAndEwesNotLambed)
{
    // One lambing of ABAB000101 on 01/03/24.
    append("Nacimien.dat", "Nacimien.ind", {{"Madre", "ABAB000101"}, {"FechaParto", "01/03/24"}, {"NCrias", "1"}});
    {
        TFrmVarLstConCord form;
        form.oPartoDesde->setText(QStringLiteral("01/03/24"));
        kit::ScriptedMessages msgs;
        msgs.expect("MSGAVISO", "Exportados 1 registros");
        form.oAceptar->click();
        // The mother with a lamb from 01/03/24 is listed with her transponder.
        EXPECT_EQ(lista("CC"), kCabecera + linea("ABAB000101", kBoloOveja) + "\r\n[TOTAL],1\r\n");
    }
    // A ewe with a transponder, born 01/09/23.
    append("Genealo.dat", "Genealo.ind", {{"Identific", "ABAB000103"}, {"Sexo", "H"}, {"Nacimiento", "01/09/23"},
                                          {"Bolo", "9410000000000103"}});
    TFrmVarLstNoParidas form;
    // Ewes not lambed since 01/01/24.
    form.oNoParen->setText(QStringLiteral("01/01/24"));
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Exportados 1 registros");
    form.oAceptar->click();
    // ABAB000101 lambed, the ram is left out, ABAB000103 is not a year old.
    EXPECT_EQ(lista("NP"), kCabecera + linea("ABAB000102", kBoloOveja2) + "\r\n[TOTAL],1\r\n");
}

TEST_F(ListasPreviasTest, EwesByTreatmentInDateOrder)
{
    // Four Vacuna rows and one Baja row, given out of date order.
    for (const auto& [oveja, fecha, nombre] :
         {std::tuple{"ABAB000102", "05/03/24", "Vacuna"}, std::tuple{"ABAB000101", "02/03/24", "Vacuna"},
          std::tuple{"ABAB000101", "03/03/24", "Baja"}, std::tuple{"ABAB000101", "08/03/24", "Vacuna"},
          std::tuple{"ABAB000101", "25/03/24", "Vacuna"}})
        append("Tratamie.dat", "Tratamie.ind", {{"Ident", oveja}, {"Fecha", fecha}, {"Tratamien", nombre}});
    TFrmVarLstTrat form;
    form.oDesde->setText(QStringLiteral("01/03/24"));
    // The treatment name is given in capitals while the rows hold Vacuna.
    form.oTratamiento->setCurrentText(QStringLiteral("VACUNA"));
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Exportados 3 registros");
    form.oAceptar->click();
    // One line per treatment, not per ewe, ordered by date: ABAB000101 of 02/03, ABAB000102 of
    // 05/03, then ABAB000101 of 08/03. Neither the Baja row nor the one of 25/03 is listed.
    EXPECT_EQ(lista("TR"), kCabecera + linea("ABAB000101", kBoloOveja) + linea("ABAB000102", kBoloOveja2) +
                               linea("ABAB000101", kBoloOveja) + "\r\n[TOTAL],3\r\n");
}

TEST_F(ListasPreviasTest, AnEmptyTreatmentDateIsRefusedOnAccept)
{
    TFrmVarLstTrat form;
    // The end date is left empty.
    form.oHasta->clear();
    kit::ScriptedMessages msgs;
    msgs.expectError("La fecha no puede quedar en blanco");
    form.oAceptar->click();
    // No list file is made.
    EXPECT_FALSE(QFile::exists(reader::ficheroListaPrevia(QStringLiteral("TR"))));
}

// ---------------------------------------------------------------------------------------------
// Mark files

TEST_F(ListasPreviasTest, MarkFilesAreReadAndWritten)
{
    // Each row is an identifier and its mark: " " for unmarked, "S" for marked.
    MarkRows filas{{"ABAB000101", " "}, {"ABAB000102", " "}, {"ABAB900001", " "}};
    TFrmVarEquMarcar2 dlg(filas, QStringLiteral("OJO"));
    EXPECT_EQ(dlg.oContador->text(), "No hay ovejas marcadas");
    // The last line without its line end, then the end-of-file byte.
    writeFile("marcas.MRC", "ABAB000101\r\nABZZ999999\r\nABAB900001\x1a");
    // Two of the three file lines match rows. ABZZ999999 is in no row and is not counted, and
    // ABAB900001 is read despite the missing line end and the trailing byte.
    EXPECT_EQ(dlg.LeeMarcas(path("marcas.MRC")), 2);
    EXPECT_EQ(filas[0].second, "S");
    EXPECT_EQ(filas[1].second, " ");
    EXPECT_EQ(filas[2].second, "S");
    EXPECT_EQ(dlg.oContador->text(), "2 ovejas marcadas");
    // Invertir swaps every mark, so 2 marked of 3 becomes 1.
    dlg.Invertir();
    EXPECT_EQ(dlg.oContador->text(), "1 oveja marcada");
    ASSERT_TRUE(dlg.GrabaMarcas(path("otra.MRC")));
    // Only marked rows are written, one per line, each ending in CRLF.
    EXPECT_EQ(readFile("otra.MRC"), "ABAB000102\r\n");
    dlg.Todas();
    // nNum holds the number of marked rows.
    EXPECT_EQ(dlg.nNum, 3);
    dlg.Ninguna();
    EXPECT_EQ(dlg.nNum, 0);
    kit::ScriptedMessages msgs;
    // A path in a folder that does not exist fails with an error naming it.
    msgs.expectError("Error grabando: " + path("no/existe.MRC"));
    EXPECT_FALSE(dlg.GrabaMarcas(path("no/existe.MRC")));
}

// "Grabar" with a name typed without extension writes a marks file all the same.
TEST_F(ListasPreviasTest, MarksSavedUnderANameWithoutExtensionTakeTheMarksOwn)
{
    // Only ABAB000101 is marked.
    MarkRows filas{{"ABAB000101", "S"}, {"ABAB000102", " "}};
    TFrmVarEquMarcar2 dlg(filas, QStringLiteral("OJO"));
    kit::ScriptedMessages msgs;
    // The save dialog is answered by typing a name without extension into its file name field.
    msgs.expectDialog("QFileDialog").handle([&](QDialog& d) {
        auto* name = d.findChild<QLineEdit*>("fileNameEdit");
        if (!name) return -1;
        name->setText(path("marcadas"));
        return int(QDialog::Accepted);
    });
    dlg.GrabarClick();
    msgs.verify();
    // The marks go to marcadas.MRC, and no file without an extension is made.
    EXPECT_EQ(readFile("marcadas.MRC"), "ABAB000101\r\n");
    EXPECT_FALSE(QFile::exists(path("marcadas")));
}

} // namespace
