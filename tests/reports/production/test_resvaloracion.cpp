// The evaluation test workbook: each listed ewe's age, lambings, lambs, leavings, meat dates,
// inseminations and what they gave, written beside her in the workbook.
#include "genetica_fixture.h"

#include "reports/production/FrmLstResValoracion.h"

#include "printing/ZtExcel.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace genetica_test;
using report_test::Cria;

namespace {

// Each test stores its registers through the fixture, builds the user's workbook, runs the
// launcher under scripted dialogs and then reads the workbook of results back.
class ResValoracion : public GeneticaTest {
protected:
    static void cub(const std::string& madre, const std::string& padre, const std::string& fecha, const std::string& tipo)
    {
        appendRecord("Cubricio.dat", "Cubricio.Ind", {{"Madre", madre}, {"Padre", padre}, {"Fecha", fecha}, {"Tipo", tipo}});
    }
    // A workbook of (column A, column B) rows under a heading row.
    QString libro(const std::vector<std::pair<QString, QString>>& filas, const QString& nombre = QStringLiteral("ovejas.xlsx"))
    {
        // The workbook is built from scratch. Row 1 is the heading, and ewe i goes on row i + 2,
        // so the first ewe's age is cell C2 and the fourth ewe's is C5.
        TZtExcel x;
        x.New();
        x.Datos(QStringLiteral("A1"), PrnValues{QStringLiteral("Oveja"), QStringLiteral("Ganadería")});
        for (size_t i = 0; i < filas.size(); ++i)
            x.Datos(QStringLiteral("A%1").arg(i + 2), PrnValues{filas[i].first, filas[i].second});
        const QString file = path(nombre);
        // A failed save only marks the test as failed. The path is still returned, so the run goes
        // on and reports what it found.
        EXPECT_TRUE(x.Graba(file)) << x.cError.toStdString();
        return file;
    }
    // The workbook's rows as LibreOffice reads them.
    QStringList csv(const QString& file)
    {
        // LibreOffice writes its CSV into this folder, so the folder must exist before the
        // conversion.
        QDir().mkpath(path(QStringLiteral("csv")));
        const QStringList texts = sofficeCsv({file}, path(QStringLiteral("csv")));
        // If the conversion fails, this returns no rows, so the callers' row-count checks fail and
        // print the empty result.
        if (texts.isEmpty()) return {};
        // Quotes and carriage returns are removed so that each row compares as a plain
        // comma-joined string. Empty lines are dropped, so the row count is the heading plus one
        // row per ewe.
        return QString(texts.first()).remove(QLatin1Char('"')).remove(QLatin1Char('\r')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The launcher run with the file, as the user fills it and presses Aceptar, then Cancelar.
    static void importa(kit::ScriptedMessages& msgs, const QString& file)
    {
        // The order matters. Aceptar starts the import while the dialog is still open, and
        // Cancelar is only clicked afterwards, to close the dialog and let the launcher return.
        msgs.expectDialog(QStringLiteral("TFrmLstResValoracion"))
            .fill(QStringLiteral("oFichero"), file)
            .click(QStringLiteral("oAceptar"))
            .click(QStringLiteral("oCancelar"));
    }
};

TEST_F(ResValoracion, WorkbookFiguresPerEwe)
{
    // Two years old today; twins (one with a leaving, one with a meat date, one kept as
    // AB000811) of an insemination, then an abortion after another.
    genealo("ABAB000801", "H", {{"Nacimiento", "14/06/22"}});
    // The first lambing lists one lamb with a leaving and one with a meat date, and only one lamb
    // is kept under a final code. The second lambing, with no lambs, is the abortion.
    births({Cria{"10/01/23", "23A001", "H", "ABAB000801", "IAMACHO001", 2, "", "01/03/23", "VENDIDO", "", 5, "ABAB000811"},
            Cria{"10/01/23", "23A002", "M", "ABAB000801", "IAMACHO001", 2, "", "", "", "20/02/23", 0},
            Cria{"10/01/24", "", "", "ABAB000801", "", 0}});
    // Ten days short of five months before the 10/01/23 twins, which is 153 days and inside the
    // window that InseminationLambingWindow checks, so this lambing counts as an insemination
    // lambing.
    cub("ABAB000801", "IAMACHO001", "10/08/22", "I");
    cub("ABAB000801", "ICMACHO002", "01/11/23", "C");
    // A natural mating: it is not counted under Inseminadas, which stays at 2.
    cub("ABAB000801", "ABAB900001", "01/08/24", "M");
    // Known nowhere here; lambed in flock AB.
    births({Cria{"01/02/24", "24A001", "H", "ABAB000802", "ABAB900001", 1, "", "", "", "", 7}});
    // In the auxiliary register since a year ago.
    auxiliar("ABAB000804", {{"FechaI", "14/06/23"}});

    // The ewe with no flock, the blank code and the unknown AB000805 are kept as rows but get no
    // figures. Only 801, 802 and 804 count towards the three imported animals.
    const QString file = libro({{"AB000801", "AB"}, {"AB000802", "CD"}, {"AB000803", ""}, {"AB000804", "AB"},
                                {"", "AB"}, {"AB000805", "AB"}});
    // Read before the run so the check after it can show that the input workbook is byte-for-byte
    // untouched.
    const QByteArray userBook = readFile("ovejas.xlsx");
    kit::ScriptedMessages msgs;
    importa(msgs, file);
    msgs.expect("MSGAVISO", "Importados 3 datos de animales\nGuardados en el libro ovejas resultados.xlsx");
    EXPECT_TRUE(shell::runLauncher(QStringLiteral("MNULSTRESVALORACION")));
    msgs.verify();
    EXPECT_EQ(readFile("ovejas.xlsx"), userBook) << "the user's workbook is never rewritten";
    const QString results = path(QStringLiteral("ovejas resultados.xlsx"));
    const QStringList rows = csv(results);
    // The heading plus all six rows, the blank-coded one included, which is row 5 and is not
    // checked.
    ASSERT_EQ(rows.size(), 7) << rows.join('\n').toStdString();
    EXPECT_EQ(rows[0], "Oveja,Ganadería,Edad,Nº partos,Calificados,Nacidos,Partos con baja,Partos con fecha 10Kg,"
                       "Inseminadas,Partos IA,Hijos IA");
    EXPECT_EQ(rows[1], "AB000801,AB,2.00,2,1,2,1,1,2,2,1");
    EXPECT_EQ(rows[2], "AB000802,CD,0.00,1,1,1,0,0,0,0,0");
    EXPECT_EQ(rows[3], "AB000803,,,,,,,,,,");
    EXPECT_EQ(rows[4], "AB000804,AB,1.00,0,0,0,0,0,0,0,0");
    // AB000805 is in no register, so she gets empty cells rather than zeros, unlike AB000804.
    EXPECT_EQ(rows[6], "AB000805,AB,,,,,,,,,");
    TZtExcel x;
    ASSERT_TRUE(x.AbreFichero(results));
    // AB000804 has been in the auxiliary register from 14/06/23 to 14/06/24, a span that crosses
    // 29/02/24, so 366 days divided by 365. The cell holds the full quotient and the CSV shows
    // 1.00.
    EXPECT_DOUBLE_EQ(x.DevuelveN("C5"), 366 / 365.0) << "the age is kept whole, only shown with two decimals";
}

TEST_F(ResValoracion, AnOldWorkbookGetsItsFiguresBesideItAndNoneIsToldApart)
{
    births({Cria{"01/02/24", "24A001", "H", "ABAB000802", "", 1}});
    const QString xlsx = libro({{"AB000802", "AB"}}, QStringLiteral("viejo.xlsx"));
    // The .xls is made from an .xlsx by LibreOffice, so the tool has to read the older format.
    ASSERT_TRUE(sofficeConvert({xlsx}, QStringLiteral("xls"), path(QStringLiteral("xls"))));
    const QString xls = path(QStringLiteral("xls/viejo.xls"));
    // A workbook of the same name beside it is the user's too.
    writeFile("xls/viejo.xlsx", "otro libro");
    QFile original(xls);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray antes = original.readAll();
    original.close();

    kit::ScriptedMessages msgs;
    importa(msgs, xls);
    msgs.expect("MSGAVISO", "Importados 1 datos de animales\nGuardados en el libro viejo resultados.xlsx");
    EXPECT_TRUE(shell::runLauncher(QStringLiteral("MNULSTRESVALORACION")));
    msgs.verify();
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), antes) << "the .xls is left as it was";
    EXPECT_EQ(readFile("xls/viejo.xlsx"), "otro libro");
    const QStringList rows = csv(path(QStringLiteral("xls/viejo resultados.xlsx")));
    ASSERT_EQ(rows.size(), 2);
    // The figures match what the .xlsx input would give, and the results file sits beside the
    // .xls.
    EXPECT_EQ(rows[1], "AB000802,AB,0.00,1,0,1,0,0,0,0,0");

    // A ewe with a blank flock is not imported, so a workbook holding only her ends in the error
    // and no results file.
    const QString vacio = libro({{"AB000802", ""}}, QStringLiteral("vacio.xlsx"));
    importa(msgs, vacio);
    msgs.expectError("No se han importado datos");
    EXPECT_TRUE(shell::runLauncher(QStringLiteral("MNULSTRESVALORACION")));
}

// A run given up half-way saves nothing; each finished run gets a workbook of its own.
TEST_F(ResValoracion, CancelSavesNothingAndEachRunGetsItsOwnWorkbook)
{
    births({Cria{"01/02/24", "24A001", "H", "ABAB000802", "", 1}});
    const QString file = libro({{"AB000802", "AB"}, {"AB000803", "AB"}});
    kit::ScriptedMessages msgs;
    importa(msgs, file);
    // Cancelling the progress dialog while the second ewe is being processed must leave no results
    // workbook behind.
    msgs.expectProgress("PROCESANDO").cancelAt(2); // at the second ewe
    EXPECT_TRUE(shell::runLauncher(QStringLiteral("MNULSTRESVALORACION")));
    msgs.verify();
    // Only the input workbook remains in the folder.
    EXPECT_EQ(QDir(path(QString())).entryList({QStringLiteral("*.xlsx")}), QStringList{"ovejas.xlsx"});

    // The first finished run takes the plain name. The second finds that name taken and adds " 2"
    // rather than overwriting it.
    for (const char* name : {"ovejas resultados.xlsx", "ovejas resultados 2.xlsx"}) {
        importa(msgs, file);
        msgs.expect("MSGAVISO", QStringLiteral("Importados 2 datos de animales\nGuardados en el libro ") + name);
        EXPECT_TRUE(shell::runLauncher(QStringLiteral("MNULSTRESVALORACION")));
        msgs.verify();
        TZtExcel x;
        ASSERT_TRUE(x.AbreFichero(path(name)));
        // Column D is Nº partos, and row 2 is AB000802 with her one lambing.
        EXPECT_EQ(x.DevuelveN("D2"), 1) << "her lambing";
    }
}

TEST_F(ResValoracion, TheServerReadsTheAssociationsRegisters)
{
    serverMode();
    // In server mode the association's registers are catalog tables under srv, separate from the
    // farm's own files.
    makeCatalogTable("srv/Genealo.dbf", "srv/Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
    makeCatalogTable("srv/Fundacio.dbf", "srv/Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
    makeCatalogTable("srv/Bajas.dbf", "srv/Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
    // Known to the association only; the farm's register says otherwise.
    appendRecord("srv/Bajas.dbf", "srv/Bajas.ind", {{"Identific", "CDAB000801"}, {"Sexo", "H"}, {"Nacimiento", "14/06/22"}});
    // The farm's record gives a birth one year later than the association's leaving record.
    genealo("CDAB000801", "H", {{"Nacimiento", "14/06/23"}});
    const QString file = libro({{"AB000801", "CD"}});
    kit::ScriptedMessages msgs;
    importa(msgs, file);
    msgs.expect("MSGAVISO", "Importados 1 datos de animales\nGuardados en el libro ovejas resultados.xlsx");
    EXPECT_TRUE(shell::runLauncher(QStringLiteral("MNULSTRESVALORACION")));
    msgs.verify();
    TZtExcel x;
    ASSERT_TRUE(x.AbreFichero(path(QStringLiteral("ovejas resultados.xlsx"))));
    // 14/06/22 to 14/06/24 is 365 + 366 days. This shows the age came from the association's
    // leaving record and not from the farm's 14/06/23, which would give 366.
    EXPECT_DOUBLE_EQ(x.DevuelveN("C2"), 731 / 365.0);
}

TEST_F(ResValoracion, FileField)
{
    kit::ScriptedMessages msgs;
    TFrmLstResValoracion form;
    form.show();
    QApplication::setActiveWindow(&form);
    // A blank file name and a name with no file behind it are each refused with their own message.
    for (const auto& [texto, mensaje] : {std::pair{"", "Ha de indicar el nombre del fichero a importar"},
                                         std::pair{"noesta.xlsx", "No se encuentra el nombre de fichero indicado"}}) {
        // The expected error is queued before the click, because the dialog is shown while Aceptar
        // is being handled.
        msgs.expectError(mensaje);
        form.oCampo.oFichero->setText(texto);
        form.oAceptar->click();
        // Lets any queued event from the click run before the next case queues its own message.
        QCoreApplication::processEvents();
    }
}

TEST_F(ResValoracion, InseminationLambingWindow)
{
    kit::ScriptedMessages msgs;
    // One lambing per case: it happens dias after the mating on 01/01/23, by padre, with crias
    // lambs, and numDef is the code of a lamb that is kept. parido and hijos are what HaParido
    // should give for IAMACHO001.
    struct Caso {
        const char* nombre;
        std::string oveja;
        int dias;
        std::string padre;
        int crias;
        std::string numDef;
        bool parido;
        int hijos;
    };
    // The lamb cases bound the window at 137 and 155 days inclusive. Abortions count at 60 days
    // but not at 50. A lambing by another ram never counts, and an abortion with no sire recorded
    // does count.
    const std::vector<Caso> casos{
        {"a lamb a day early", "ABAB000901", 136, "IAMACHO001", 1, "", false, 0},
        {"on the first day", "ABAB000902", 137, "IAMACHO001", 1, "", true, 0},
        {"on the last day", "ABAB000903", 155, "IAMACHO001", 1, "", true, 0},
        {"a day late", "ABAB000904", 156, "IAMACHO001", 1, "", false, 0},
        {"by another ram", "ABAB000905", 145, "ABAB900001", 1, "", false, 0},
        {"kept for breeding", "ABAB000906", 145, "IAMACHO001", 1, "ABAB000999", true, 1},
        {"an abortion without sire", "ABAB000907", 60, "", 0, "", true, 0},
        {"an abortion too early", "ABAB000908", 50, "", 0, "", false, 0},
        {"an abortion by another ram", "ABAB000909", 60, "ABAB900001", 0, "", false, 0},
    };
    const xbase::Date cubricion = kit::textToDate(QStringLiteral("01/01/23"));
    for (const Caso& c : casos)
        births({Cria{kit::dateToText(cubricion.addDays(c.dias)).toStdString(), "", "H", c.oveja, c.padre, c.crias,
                     "", "", "", "", 0, c.numDef}});
    TFrmLstResValoracion form;
    // Done by hand because the form is never shown, and HaParido is called directly.
    form.initializeOnce();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Reset before each case because HaParido adds to nHijosIA instead of setting it. Only the
        // kept lamb raises it, to 1.
        form.nHijosIA = 0;
        EXPECT_EQ(form.HaParido(QStringLiteral("IAMACHO001"), QString::fromStdString(c.oveja), cubricion), c.parido);
        EXPECT_EQ(form.nHijosIA, c.hijos);
    }
}

} // namespace
