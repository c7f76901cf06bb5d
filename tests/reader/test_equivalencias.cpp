// The equivalence files of each reader model, the extended layout's two files, the display
// format's preview and limits, and the values the display codes show.

#include "reader_fixture.h"
#include "../kit/file_size_limit.h"

#include "common/DbfLookup.h"
#include "common/EquivaleCnf.h"
#include "common/SeleccionVg.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "reader/Equivalencias.h"
#include "reader/ValoresEquiv.h"
#include "shell/FrmVarCnf.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>

using namespace reader_test;

namespace {

// Fixture for the export tests: every test starts with a TblBolos catalog row pairing the root
// 012345 with the header B123456, which is the prefix the expected lines of models 2, 3 and 4 put
// before a transponder code starting with 012345.
class EquivalenciasTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        makeCatalogTable("TblBolos.dat", "TblBolos.ind", "TBLBOLOS", ESTRUCTURA("TblBolos"));
        append("TblBolos.dat", "TblBolos.ind", {{"Raiz", "012345"}, {"Cabecera", "B123456"}});
    }

    // The work table holding the rows given, written for the model.
    int exporta(const char* modelo, const std::vector<std::pair<QString, QString>>& filas, int ancho = 23)
    {
        // The MoviDef setting picks the reader model, and the model decides both the file the
        // export writes and the layout of each line.
        SAVECNFPRG(QStringLiteral("MoviDef"), QLatin1String(modelo));
        // The bolos table is opened under this local owner, so it goes away when exporta returns
        // and each call starts from a freshly opened table.
        QObject owner;
        kit::TDbfDataSet* bolos = openTable(&owner, QStringLiteral("tblbolos.dat"), QStringLiteral("tblbolos.ind"));
        // Called with no argument it creates an empty work table; the rows added below are the
        // only content the export sees.
        std::unique_ptr<TFileExpEqui> tabla = OPENFILEEXPEQUI();
        for (const auto& [bolo, texto] : filas) ADDEXPEQUI(*tabla->oArea, bolo, texto);
        // The result is the number of lines written, 0 for an empty table or an unknown model, and
        // -1 when the output file cannot be created; ancho is the text width that model 3 pads or
        // cuts to.
        const int n = EXPORTAREQUIVALENCIAS(*tabla->oArea, bolos, nullptr, ancho);
        // The path is copied before the closing call below, because that call takes the table back
        // and the check after it still needs the file name.
        const QString dat = tabla->cDat;
        OPENFILEEXPEQUI(tabla);
        EXPECT_FALSE(QFile::exists(dat)) << "the work table is deleted";
        return n;
    }
};

// One row per case; the cases show how each model frames the same transponder and text, and where
// it writes the file.
TEST_F(EquivalenciasTest, EachModelWritesItsOwnLineLayout)
{
    const QString bolo = QStringLiteral("0123456789012345");
    const QString dieciseis = QStringLiteral("ABCDEFGHIJKLMNOP");
    // Seventeen characters, one more than the sixteen-character display, so models that pad to the
    // display must drop the last one.
    const QString diecisiete = QStringLiteral("ABAB000101  IV+MI");
    // The expected bytes include the CRLF ending, and for model 3 the trailing blanks that pad the
    // text to the default width of 23.
    struct Case {
        const char* modelo;
        QString texto;
        const char* fichero;
        QByteArray linea;
    } cases[] = {
        {"1", dieciseis, "DATOS/EQUIVALE.TXT", "[0123456789012345|ABCDEFGHIJKLMNOP]\r\n"},
        {"0", dieciseis, "DATOS/EQUIVALE.TXT", "[E0123456789012345|ABCDEFGHIJKLMNOP]\r\n"},
        {"", dieciseis, "DATOS/EQUIVALE.TXT", "[E0123456789012345|ABCDEFGHIJKLMNOP]\r\n"},
        {"2", dieciseis, "DATOS/EQUIVALE.TXT", "[B1234560123456789012345|ABCDEFGHIJKLMNOP]\r\n"},
        {"4", dieciseis, "DATOS/EQUIVALE.TXT", "[B1234560123456789012345|ABCDEFGHIJKLMNOP]\r\n"},
        {"3", dieciseis, "DATOS/TMP/EQUIVALE.TXT", "B1234560123456789012345|ABCDEFGHIJKLMNOP       \r\n"},
        // A code and seven flags: the 16-character display loses the last one.
        {"1", diecisiete, "DATOS/EQUIVALE.TXT", "[0123456789012345|ABAB000101  IV+M]\r\n"},
        {"3", diecisiete, "DATOS/TMP/EQUIVALE.TXT", "B1234560123456789012345|ABAB000101  IV+MI      \r\n"},
        // The reader's framing characters inside a text are written as blanks.
        {"1", QStringLiteral("[AB000101 V|A]X"), "DATOS/EQUIVALE.TXT", "[0123456789012345| AB000101 V A X ]\r\n"},
        {"3", QStringLiteral("[AB000101 V|A]X"), "DATOS/TMP/EQUIVALE.TXT",
         "B1234560123456789012345| AB000101 V A X        \r\n"},
    };
    // The two possible outputs are removed first, so a file left by an earlier case cannot satisfy
    // the read of a later one.
    for (const Case& c : cases) {
        QFile::remove(path("DATOS/EQUIVALE.TXT"));
        QFile::remove(path("DATOS/TMP/EQUIVALE.TXT"));
        EXPECT_EQ(exporta(c.modelo, {{bolo, c.texto}}), 1) << c.modelo;
        // Worked example for the framing case: the 15-character text with its brackets and bar
        // blanked becomes " AB000101 V A X", one blank pads it to 16 for model 1, and eight blanks
        // pad it to 23 for model 3.
        EXPECT_EQ(readFile(c.fichero), c.linea) << c.modelo << " " << c.texto.toStdString();
    }
}

// The rows are added out of order, yet the file lists 000001 before 000002; a width of 5 cuts
// PRIMERA to PRIME and SEGUNDA to SEGUN.
TEST_F(EquivalenciasTest, LinesGoInTransponderOrderAndTheWidthCutsModelThree)
{
    EXPECT_EQ(exporta("3", {{"0123456789000002", "SEGUNDA"}, {"0123456789000001", "PRIMERA"}}, 5), 2);
    EXPECT_EQ(readFile("DATOS/TMP/EQUIVALE.TXT"),
              "B1234560123456789000001|PRIME\r\nB1234560123456789000002|SEGUN\r\n");
}

// An old file is replaced rather than kept when there is nothing to write: the file still exists
// afterwards but holds no bytes.
TEST_F(EquivalenciasTest, AnEmptyWorkTableGivesAnEmptyFile)
{
    writeFile("DATOS/EQUIVALE.TXT", "old");
    EXPECT_EQ(exporta("1", {}), 0);
    EXPECT_TRUE(QFile::exists(path("DATOS/EQUIVALE.TXT")));
    EXPECT_EQ(readFile("DATOS/EQUIVALE.TXT"), QByteArray());
    // An unknown model gets an empty file too, whatever the table holds.
    EXPECT_EQ(exporta("7", {{"0123456789012345", "X"}}), 0);
    EXPECT_EQ(readFile("DATOS/EQUIVALE.TXT"), QByteArray());
}

// Model 3 writes into DATOS/TMP, so an ordinary file at that path stops the folder and the file
// from being made.
TEST_F(EquivalenciasTest, AFileThatCannotBeMadeIsReportedAndCountsNothing)
{
    // A missing folder is made; a file standing where the folder goes cannot be made into one.
    QDir(path("DATOS/TMP")).removeRecursively();
    QFile stray(path("DATOS/TMP"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    // The scripted message object expects exactly the error named below, and verify checks that it
    // was shown.
    kit::ScriptedMessages msgs;
    msgs.expectError("Error al crear el fichero: DATOS/TMP/EQUIVALE.TXT");
    // The error names the path relative to the data folder, and the count is -1 rather than 0 so
    // that callers can tell a failure from an empty export.
    EXPECT_EQ(exporta("3", {{"0123456789012345", "X"}}), -1);
    msgs.verify();
    // The stray file is removed so that the folder can be made again.
    QFile::remove(path("DATOS/TMP"));
}

// ---------------------------------------------------------------------------------------------
// The extended layout

TExpEquivItem oveja()
{
    // A fully filled item shared by the layout tests; each value is picked so that it shows up in
    // a known field of the CSV or the display.
    TExpEquivItem it;
    it.New(QStringLiteral("ABAB000101"));
    it.cBolo = QString::fromLatin1(kBoloOveja);
    it.dNacimiento = ymd(2020, 2, 1);
    it.cHijaIa = QStringLiteral("I");
    it.cEdad = QStringLiteral("V");
    it.cNoPare = QStringLiteral("N");
    // Three lambings and five lambs appear in the CSV as " 3p" and " 5c", padded to three
    // characters.
    it.nPartos = 3;
    it.nCrias = 5;
    // Shown in the CSV as 250L, without the decimal.
    it.nLeche = 250.4;
    it.dUltimoParto = ymd(2024, 1, 10);
    // Shown as 105, with the year 2023 taken from dFechaVg and the two stars as 2*.
    it.nVg = 105.4;
    it.dFechaVg = ymd(2023, 6, 1);
    it.nEstrellas = 2;
    // The CSV shows this genotype as R\V.
    it.cGenotipo = QStringLiteral("ARR/VRQ");
    it.cSangrar = QStringLiteral("Z");
    it.cGenomica = QStringLiteral("G");
    it.lMaedi = true;
    // Above the four-digit field, so the CSV shows it capped at 9999.
    it.nNumCelulas = 12000;
    it.lInseminada = true;
    return it;
}

TEST_F(EquivalenciasTest, TheDefaultDairyLayoutWritesItsHeaderAndItsFourFields)
{
    // A CnfEquivExt value of 1 turns on the extended layout, which also writes SEARCH.CSV
    // alongside the display file.
    SAVECNFPRG(QStringLiteral("CnfEquivExt"), QStringLiteral("1"));
    std::unique_ptr<TFrmExtS3> frm = LOADFRMMOVI3S();
    ASSERT_TRUE(frm->lExtendido);
    // The option codes in their display order; the header titles and the fields of each CSV row
    // follow these groups.
    EXPECT_EQ(frm->aOpciones.join(u','), "ID,-,FN,HI,VJ,SP,NP,NC,LE,UP,VG,AV,**,TP,GN,SF,SG,MD,CE");
    // The letter format and the number of code characters shown on the display, both read when the
    // display text is built.
    frm->cFrmTxt = QStringLiteral("AM P");
    frm->nLenCod = 8;
    ASSERT_TRUE(frm->FileOpenTxt(QStringLiteral("DATOS/EQUIVALE.TXT")));
    ASSERT_TRUE(frm->FileOpenCSV(path("SEARCH.CSV")));
    frm->FileWriteTxt(oveja());
    frm->FileWriteCSV(oveja());
    frm->FileCloseTxt();
    frm->FileCloseCSV();
    EXPECT_EQ(frm->nReg, 1);
    // Each CSV row is the EIC code followed by the four field groups, each group joined with
    // hyphens, and the header line names the same groups.
    EXPECT_EQ(readFile("SEARCH.CSV"),
              "EIC;Iden-NAC-Hija ins-Vieja;Nop-Part-Cord-Prod-Ulpar;VG-Ano-Estr-Pater-Geno;Filo-Gnom-Maedi-Celul;\r\n"
              "A0000009410000000000101;ABAB000101-01/02/20-I-V;N- 3p- 5c-250L-10/01/24;105-2023-2*-     -R\\V;"
              "Z-G-M-9999\r\n");
    // The code's last eight characters and the letter format, padded to the display.
    EXPECT_EQ(readFile("DATOS/EQUIVALE.TXT"), "[A0000009410000000000101|AB000101AM P3   ]\r\n");
}

// With the extended layout off, the text after the bar is padded or cut to nLendisplay whatever
// the format holds, even when the format is empty.
TEST_F(EquivalenciasTest, TheDisplayTextIsExactlyAsWideAsTheDisplay)
{
    SAVECNFPRG(QStringLiteral("CnfEquivExt"), QStringLiteral("0"));
    std::unique_ptr<TFrmExtS3> frm = LOADFRMMOVI3S();
    EXPECT_FALSE(frm->lExtendido);
    for (const auto& [ancho, formato] : {std::pair{16, "AMP*LXCJ"}, std::pair{26, "AMP*LXCJ"}, std::pair{16, ""}}) {
        frm->nLendisplay = ancho;
        frm->nLenCod = 6;
        frm->cFrmTxt = QLatin1String(formato);
        ASSERT_TRUE(frm->FileOpenTxt(QStringLiteral("DATOS/EQUIVALE.TXT")));
        // Without the extended layout no SEARCH.CSV is made.
        EXPECT_TRUE(frm->FileOpenCSV(path("SEARCH.CSV")));
        frm->FileWriteTxt(oveja());
        frm->FileCloseTxt();
        const QByteArray linea = readFile("DATOS/EQUIVALE.TXT");
        const qsizetype bar = linea.indexOf('|');
        // The width is measured between the bar and the closing bracket, so the framing characters
        // are not counted.
        EXPECT_EQ(linea.mid(bar + 1, linea.indexOf(']') - bar - 1).size(), ancho) << linea.toStdString();
    }
    // FileOpenCSV reports success in the loop, yet no CSV appears when the layout is not extended.
    EXPECT_FALSE(QFile::exists(path("SEARCH.CSV")));
}

// The reader takes the two files of the extended layout together: when either cannot be
// written whole, both previous files stay, the user is told which, and nothing else is left.
TEST_F(EquivalenciasTest, TheExtendedFilesAreWrittenBothOrNeither)
{
    SAVECNFPRG(QStringLiteral("CnfEquivExt"), QStringLiteral("1"));
    // Each call rewrites both previous files first, then opens a new form that has one item
    // pending for each file, so every case starts from the same state.
    const auto open = [&] {
        writeFile("DATOS/EQUIVALE.TXT", "previous txt");
        writeFile("SEARCH.CSV", "previous csv");
        std::unique_ptr<TFrmExtS3> frm = LOADFRMMOVI3S();
        EXPECT_TRUE(frm->FileOpenTxt(QStringLiteral("DATOS/EQUIVALE.TXT")));
        EXPECT_TRUE(frm->FileOpenCSV(path("SEARCH.CSV")));
        frm->FileWriteTxt(oveja());
        frm->FileWriteCSV(oveja());
        return frm;
    };
    // The list is written before the file of the extended layout, which is the longer: a drive
    // that fills at once refuses the list, one that holds the list refuses the other file.
    ASSERT_TRUE(open()->FileClose());
    const qint64 txt = QFileInfo(path("DATOS/EQUIVALE.TXT")).size();
    ASSERT_GT(QFileInfo(path("SEARCH.CSV")).size(), txt);
    const struct {
        const char* full;
        qint64 room;
    } cases[] = {{"DATOS/EQUIVALE.TXT", 0}, {"SEARCH.CSV", txt}};
    for (const auto& [full, room] : cases) {
        SCOPED_TRACE(full);
        std::unique_ptr<TFrmExtS3> frm = open();
        kit::ScriptedMessages msgs;
        msgs.expectError(QStringLiteral("Error al crear el fichero: ") + QLatin1String(full));
        {
            // The limit on file size holds only inside this block, so the checks that follow read
            // the files without it.
            FileSizeLimit disk{rlim_t(room)};
            EXPECT_FALSE(frm->FileClose());
        }
        msgs.verify();
        // Both files must hold their previous content, so a close that fails leaves neither new
        // file in place.
        EXPECT_EQ(readFile("DATOS/EQUIVALE.TXT"), "previous txt");
        EXPECT_EQ(readFile("SEARCH.CSV"), "previous csv");
        // Only the real file names may remain, so nothing written during the failed close is left
        // beside them.
        EXPECT_EQ(QDir(path("DATOS")).entryList({QStringLiteral("EQUIVALE*")}, QDir::Files), QStringList{"EQUIVALE.TXT"});
        EXPECT_EQ(QDir(path(".")).entryList({QStringLiteral("SEARCH*")}, QDir::Files), QStringList{"SEARCH.CSV"});
    }
}

// Titles are trimmed, semicolons inside them become blanks, and an empty title still leaves its
// column, so the header always keeps its column count.
TEST_F(EquivalenciasTest, TitlesLoseTheirSemicolonsInTheHeader)
{
    TFrmExtS3 frm;
    frm.cTexto1 = QStringLiteral(" Iden;NAC ");
    frm.cTexto2 = QString();
    frm.cTexto3 = QStringLiteral("Uno");
    frm.cTexto4 = QStringLiteral("Dos");
    ASSERT_TRUE(frm.FileOpenCSV(path("SEARCH.CSV")));
    frm.FileCloseCSV();
    EXPECT_EQ(readFile("SEARCH.CSV"), "EIC;Iden NAC;;Uno;Dos;\r\n");
}

TEST_F(EquivalenciasTest, ParentageTextFillsTheFieldUpToItsWidth)
{
    TFrmExtS3 frm;
    TExpEquivItem it = oveja();
    // With no paternity set, the paternity code fills its field with five blanks, then the hyphen,
    // then the genotype code.
    EXPECT_EQ(frm.SetDatos(it, QStringLiteral("/TP-/GN")), "     -R\\V");
    it.cPaternidad = QStringLiteral("M");
    // The longer request keeps the start and the end of the text, and the result is exactly 24
    // characters.
    const QString largo = frm.SetDatos(it, QStringLiteral("/ID-/FN-/TP-/GN"));
    EXPECT_EQ(largo.size(), 24) << largo.toStdString();
    EXPECT_TRUE(largo.startsWith(QStringLiteral("ABAB000101-01/02/20-"))) << largo.toStdString();
    EXPECT_TRUE(largo.endsWith(QStringLiteral("R\\V")));
}

// ---------------------------------------------------------------------------------------------
// Values of the codes

TEST(CodigosEquivale, GenotypeTexts)
{
    // PS_GENOTIPO gives a three-character text; unlisted pairs give ---, and an empty genotype
    // gives three blanks.
    const std::pair<const char*, const char*> ps[] = {{"ARR/VRQ", "R/V"}, {"ARR/ARR", "2AR"}, {"ARR/ARQ", "ARR"},
                                                      {"VRQ/VRQ", "2VR"}, {"ARQ/VRQ", "VRQ"}, {"ARQ/AHQ", "---"},
                                                      {"", "   "}};
    for (const auto& [g, texto] : ps) EXPECT_EQ(PS_GENOTIPO(QLatin1String(g)), QLatin1String(texto)) << g;
    // SetGenotipo shows each allele as one letter around a backslash, an unknown allele as a
    // blank, and three blanks when neither allele is known or the genotype is empty.
    const std::pair<const char*, const char*> gn[] = {{"ARR/VRQ", "R\\V"}, {"AHQ/ARK", "H\\K"}, {"ARQ/XXX", "Q\\ "},
                                                      {"XXX/ARH", " \\H"}, {"XXX/YYY", "   "}, {"", "   "}};
    for (const auto& [g, texto] : gn) EXPECT_EQ(TFrmExtS3::SetGenotipo(QLatin1String(g)), QLatin1String(texto)) << g;
}

// Each code keeps a fixed width: P takes two characters and caps at P9, NP and NC take three and
// cap at 99, CE takes four and caps at 9999, and zero or negative counts give blanks.
TEST(CodigosEquivale, CountsAndFiguresKeepTheirWidths)
{
    TExpEquivItem it;
    it.New(QStringLiteral("ABAB000101"));
    struct Case {
        int partos;
        int crias;
        int celulas;
        const char* p;
        const char* np;
        const char* nc;
        const char* ce;
    } cases[] = {
        {0, -1, 0, "  ", "   ", "   ", "    "},
        {1, 2, 350, "P1", " 1p", " 2c", " 350"},
        {12, 25, 9999, "P9", "12p", "25c", "9999"},
        {120, 240, 10000, "P9", "99p", "99c", "9999"},
    };
    for (const Case& c : cases) {
        it.nPartos = c.partos;
        it.nCrias = c.crias;
        it.nNumCelulas = c.celulas;
        EXPECT_EQ(reader::valorCodigo(it, QStringLiteral("P"), true), QLatin1String(c.p)) << c.partos;
        EXPECT_EQ(reader::valorCodigo(it, QStringLiteral("NP"), false), QLatin1String(c.np)) << c.partos;
        EXPECT_EQ(reader::valorCodigo(it, QStringLiteral("NC"), false), QLatin1String(c.nc)) << c.crias;
        EXPECT_EQ(reader::valorCodigo(it, QStringLiteral("CE"), false), QLatin1String(c.ce)) << c.celulas;
    }
    it.nLeche = 1234;
    // The short form of L has three places, so 1234 does not fit and shows as ***; the long form
    // shows the full 1234.
    EXPECT_EQ(reader::valorCodigo(it, QStringLiteral("L"), true), "***");
    EXPECT_EQ(reader::valorCodigo(it, QStringLiteral("L"), false), "1234");
    it.nLeche = 0;
    EXPECT_EQ(reader::valorCodigo(it, QStringLiteral("L"), false), "   ");
    // With no milk, L gives three blanks and LE four, matching the width of each code.
    EXPECT_EQ(reader::valorCodigo(it, QStringLiteral("LE"), false), "    ");
}

// A sheep passes when VG, lambings and stars are each at least the threshold and it is not
// suspended; the maedi setting adds C (must have maedi), S (must not) or nothing.
TEST(SeleccionVg, GarvenzaThresholds)
{
    // The fields are, in order, the maedi setting, the minimum VG, the minimum lambings and the
    // minimum stars.
    const TUmbralGarvenza base{QString(), 100, 2, 1};
    struct Case {
        const char* maedi;
        bool conMaedi;
        double vg;
        double partos;
        int estrellas;
        bool suspensa;
        bool pasa;
    } cases[] = {
        {"", false, 100, 2, 1, false, true},  {"", true, 100, 2, 1, false, true},
        {"", false, 99.9, 2, 1, false, false}, {"", false, 100, 1, 1, false, false},
        {"", false, 100, 2, 0, false, false}, {"", false, 150, 5, 3, true, false},
        {"C", false, 150, 5, 3, false, false}, {"C", true, 150, 5, 3, false, true},
        {"S", true, 150, 5, 3, false, false},  {"S", false, 150, 5, 3, false, true},
        // the setting as typed in full: its first letter counts
        {"CON", false, 150, 5, 3, false, false}, {"SIN", true, 150, 5, 3, false, false},
        {"CON", true, 150, 5, 3, false, true},
    };
    // Each case copies the base threshold and changes only the maedi setting, so the other
    // thresholds stay at 100, 2 and 1.
    for (const Case& c : cases) {
        TUmbralGarvenza u = base;
        u.cMaedi = QLatin1String(c.maedi);
        EXPECT_EQ(PASAGARVENZA(u, c.conMaedi, c.vg, c.partos, c.estrellas, c.suspensa), c.pasa)
            << c.maedi << c.conMaedi << " " << c.vg << " " << c.partos << " " << c.estrellas << c.suspensa;
    }
}

TEST_F(EquivalenciasTest, GarvenzaAndGenomicsThresholdsComeFromTheSettings)
{
    SAVECNFPRG(QStringLiteral("GarvenzaVg"), QStringLiteral("110"));
    SAVECNFPRG(QStringLiteral("GarvenzaPartos"), QStringLiteral("3"));
    SAVECNFPRG(QStringLiteral("GarvenzaEstrellas"), QStringLiteral("2"));
    SAVECNFPRG(QStringLiteral("GarvenzaMaedi"), QStringLiteral("s"));
    const TUmbralGarvenza g = UMBRALGARVENZA();
    // The maedi setting was saved as lowercase s and is read back uppercased.
    EXPECT_EQ(g.cMaedi, "S");
    EXPECT_EQ(g.nVg, 110);
    EXPECT_EQ(g.nPartos, 3);
    EXPECT_EQ(g.nEstrellas, 2);
    // Without saved settings the genomics thresholds default to 0.45 for adults and 0.40 for young
    // animals.
    EXPECT_DOUBLE_EQ(UMBRALGENOMICA().nFia, 0.45);
    EXPECT_DOUBLE_EQ(UMBRALGENOMICA().nFiaJoven, 0.40);
    SAVEUMBRALGENOMICA({0.5, 0.3});
    // The adult threshold is stored with two decimals, so 0.5 is saved as 0.50.
    EXPECT_EQ(LOADCNFPRG(QStringLiteral("CnfEquivGnmFia")), "0.50");
    EXPECT_DOUBLE_EQ(UMBRALGENOMICA().nFiaJoven, 0.3);
}

// An animal not yet in genomics is sampled when its reliability reaches the threshold for its age:
// 0.45 above 1825 days and 0.40 at 1825 days or younger; an animal with no birth date is never
// sampled.
TEST(SeleccionVg, GenomicsSamplingByAgeAndReliability)
{
    const TUmbralGenomica u{0.45, 0.40};
    const xbase::Date hoy = ymd(2024, 3, 20);
    struct Case {
        bool enGenomica;
        double precision;
        int diasEdad; // 0: unknown birth
        bool sangrar;
    } cases[] = {
        {false, 0.45, 1826, true},  {false, 0.44, 1826, false}, {false, 0.44, 1825, true},
        {false, 0.40, 1825, true},  {false, 0.39, 300, false},   {true, 0.90, 2000, false},
        {false, 0.41, 0, false}, // no birth date: left out
    };
    for (const Case& c : cases) {
        const xbase::Date nace = c.diasEdad ? hoy.addDays(-c.diasEdad) : xbase::Date();
        EXPECT_EQ(SANGRARGENOMICA(u, c.enGenomica, c.precision, nace, hoy), c.sangrar)
            << c.precision << " " << c.diasEdad;
    }
}

// Adds the milk control and production tables that the value lookups read, on top of the base
// fixture.
class ValoresTest : public EquivalenciasTest {
protected:
    void SetUp() override
    {
        EquivalenciasTest::SetUp();
        makeCatalogTable("RControl.dat", "RControl.ind", "RCONTROL", ESTRUCTURA("RControl"));
        makeCatalogTable("Produc.dat", "Produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
    }
    // Builds the minimal animal the lookups need: the file letter, the code, the birth date and
    // the sex, which defaults to female.
    static reader::TAnimalEquiv animal(QChar fichero, xbase::Date nace, const char* codigo = "ABAB000101",
                                       const char* sexo = "H")
    {
        reader::TAnimalEquiv a;
        a.cFichero = fichero;
        a.cCodigo = QLatin1String(codigo);
        a.dNace = nace;
        a.cSexo = QLatin1String(sexo);
        return a;
    }
};

TEST_F(ValoresTest, LambingsWithinFiveDaysCountOnce)
{
    // Three records within four days in March 2022 count as one lambing, and the March 2023 record
    // as another, giving two lambings and four lambs.
    append("Nacimien.dat", "Nacimien.ind", {{"Madre", "ABAB000101"}, {"FechaParto", "01/03/22"}, {"NCrias", "2"}});
    append("Nacimien.dat", "Nacimien.ind", {{"Madre", "ABAB000101"}, {"FechaParto", "01/03/22"}, {"NCrias", "2"}});
    append("Nacimien.dat", "Nacimien.ind", {{"Madre", "ABAB000101"}, {"FechaParto", "04/03/22"}, {"NCrias", "1"}});
    append("Nacimien.dat", "Nacimien.ind", {{"Madre", "ABAB000101"}, {"FechaParto", "02/03/23"}, {"NCrias", "1"}});
    // An abortion is no lambing.
    append("Nacimien.dat", "Nacimien.ind", {{"Madre", "ABAB000101"}, {"FechaParto", "02/09/23"}, {"NCrias", "0"}});
    reader::TValoresEquiv v;
    const reader::TPartos p = v.partos(QStringLiteral("ABAB000101"));
    EXPECT_EQ(p.nPartos, 2);
    EXPECT_EQ(p.nCrias, 4);
    // The abortion in September 2023 has no lambs, so the last lambing stays in March 2023.
    EXPECT_EQ(p.dUltimo, ymd(2023, 3, 2));
    // A mother with no records gets zero lambings.
    EXPECT_EQ(v.partos(QStringLiteral("ABAB000102")).nPartos, 0);
}

TEST_F(ValoresTest, TheRecentCellCountIsTheLatestHighest)
{
    append("RControl.dat", "RControl.ind",
           {{"Identific", "ABAB000101"}, {"FCtrl1", "01/01/24"}, {"Celulas1", "300"}, {"FCtrl2", "01/02/24"},
            {"Celulas2", "200"}, {"FCtrl4", "01/03/24"}, {"Celulas4", "900"}});
    append("RControl.dat", "RControl.ind",
           {{"Identific", "ABAB000101"}, {"FCtrl1", "15/02/24"}, {"Celulas1", "500"}, {"FCtrl2", "01/12/23"},
            {"Celulas2", "800"}});
    reader::TValoresEquiv v;
    // The fourth control comes after an empty date; the December one is older than the kept.
    EXPECT_EQ(v.celulasRecientes(QStringLiteral("ABAB000101")), 500);
    // celulasAltas compares each control inside the date range with nCelulas: between 1 January
    // and 31 March the 900 of 1 March is above 850.
    v.p.nCelulas = 850;
    v.p.dCel1 = ymd(2024, 1, 1);
    v.p.dCel2 = ymd(2024, 3, 31);
    // Any control counts here, the one after an empty date too.
    EXPECT_TRUE(v.celulasAltas(QStringLiteral("ABAB000101")));
    // At 950 no control in that range is higher, so the result is false.
    v.p.nCelulas = 950;
    EXPECT_FALSE(v.celulasAltas(QStringLiteral("ABAB000101")));
    // In December only the 800 control falls in the range, and it is above 799.
    v.p.nCelulas = 799;
    v.p.dCel1 = ymd(2023, 12, 1);
    v.p.dCel2 = ymd(2023, 12, 31);
    EXPECT_TRUE(v.celulasAltas(QStringLiteral("ABAB000101")));
    // In February the controls are 200 and 500, both under 799.
    v.p.dCel1 = ymd(2024, 2, 1);
    v.p.dCel2 = ymd(2024, 2, 28);
    EXPECT_FALSE(v.celulasAltas(QStringLiteral("ABAB000101")));
}

TEST_F(ValoresTest, NotLambedCountsForAdultsOnly)
{
    append("Nacimien.dat", "Nacimien.ind", {{"Madre", "ABAB000102"}, {"FechaParto", "05/02/24"}, {"NCrias", "1"}});
    append("Produc.dat", "Produc.ind", {{"Ident", "ABAB000103"}, {"Fech_Parto", "10/01/24"}});
    reader::TValoresEquiv v;
    // Ages are counted in days before 2024-03-20; lambings on or after desde clear the mark.
    const xbase::Date desde = ymd(2024, 1, 1);
    const xbase::Date hoy = ymd(2024, 3, 20);
    struct Case {
        reader::TAnimalEquiv a;
        const char* n;
    } cases[] = {
        {animal(u'G', hoy.addDays(-548)), "N"},
        {animal(u'G', hoy.addDays(-547)), " "},
        {animal(u'G', hoy.addDays(-900), "ABAB000101", "M"), " "},
        {animal(u'G', hoy.addDays(-900), "ABAB000102"), " "},
        {animal(u'G', hoy.addDays(-900), "ABAB000103"), " "},
        {animal(u'A', hoy.addDays(-366)), "N"},
        {animal(u'A', hoy.addDays(-365)), " "},
        {animal(u' ', hoy.addDays(-900)), " "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(v.noPare(c.a, desde), QLatin1String(c.n))
            << c.a.cFichero.toLatin1() << " " << (hoy - c.a.dNace) << " " << c.a.cCodigo.toStdString();
}

TEST_F(ValoresTest, HoldingPositionAmongTheFarmsCodes)
{
    // The expected positions follow the AB row's list: its own code first, then the other codes in
    // order, counting from 1; a code not in the list, or an empty code, gives 0, while the O
    // letter with an empty code gives 1.
    makeCatalogTable("Ganaderi.dat", "Ganaderi.ind", "GANADERI", ESTRUCTURAASOCIACION("GANADERI"));
    {
        auto area = xbase::WorkArea::open("Ganaderi.dat", {false, false, ""});
        for (const char* sigla : {"ZZ", "AB"}) {
            area->append();
            putValues(*area, {{"SIGLA", sigla}, {"CODEXPLOT", sigla == std::string("AB") ? "ES0001" : "ES0002"},
                              {"OTROSCODEX", "ES0002        ES0003        "}});
            area->commit();
        }
        area->close();
    }
    reader::TValoresEquiv v;
    struct Case {
        QChar fichero;
        const char* cea;
        int pos;
    } cases[] = {{u'G', "ES0001", 1}, {u'G', "ES0003", 3}, {u'A', "ES0002", 2}, {u'G', "ES0009", 0},
                 {u'G', "", 0},       {u'O', "", 1}};
    for (const Case& c : cases) {
        reader::TAnimalEquiv a = animal(c.fichero, {});
        a.cCea = QLatin1String(c.cea);
        EXPECT_EQ(v.cea(a), c.pos) << c.cea;
    }
}

TEST_F(ValoresTest, InseminatedOnTheFirstDateElseOnTheSecond)
{
    append("Cubricio.dat", "Cubricio.Ind", {{"Madre", "ABAB000101"}, {"Fecha", "01/03/24"}, {"Tipo", "N"}});
    append("Cubricio.dat", "Cubricio.Ind", {{"Madre", "ABAB000101"}, {"Fecha", "02/03/24"}, {"Tipo", "I"}});
    append("Cubricio.dat", "Cubricio.Ind", {{"Madre", "ABAB000102"}, {"Fecha", "02/03/24"}, {"Tipo", "C"}});
    reader::TValoresEquiv v;
    const auto a101 = animal(u'G', {}, "ABAB000101");
    const auto a102 = animal(u'G', {}, "ABAB000102");
    EXPECT_FALSE(v.inseminada(a101)) << "no date given";
    v.p.dInsem1 = ymd(2024, 3, 1);
    EXPECT_FALSE(v.inseminada(a101));
    EXPECT_FALSE(v.inseminada(a102));
    v.p.dInsem2 = ymd(2024, 3, 2);
    // The first date's covering decides.
    EXPECT_FALSE(v.inseminada(a101));
    // Sheep 102 has no covering on the first date, so its covering of type C on the second date
    // makes it true.
    EXPECT_TRUE(v.inseminada(a102));
}

TEST_F(ValoresTest, EmptyAtUltrasoundReadsTheStoredTreatmentNames)
{
    // The names are matched as stored, so the lowercase "vacía 2" still counts as an empty
    // ultrasound.
    for (const auto& [oveja, fecha, nombre] :
         {std::tuple{"ABAB000101", "05/03/24", "Preñada"}, std::tuple{"ABAB000101", "06/03/24", "Vacía"},
          std::tuple{"ABAB000102", "05/03/24", "Vacía"}, std::tuple{"ABAB000102", "06/03/24", "vacía 2"},
          std::tuple{"ABAB000103", "05/03/24", "Vacía"}})
        append("Tratamie.dat", "Tratamie.ind", {{"Ident", oveja}, {"Fecha", fecha}, {"Tratamien", nombre}});
    reader::TValoresEquiv v;
    v.p.dEco1 = ymd(2024, 3, 5);
    v.p.dEco2 = ymd(2024, 3, 6);
    // Sheep 101 was pregnant on the first date, so being empty on the second does not give E; both
    // dates must show empty.
    EXPECT_EQ(v.ecografia(animal(u'G', {}, "ABAB000101")), " ");
    EXPECT_EQ(v.ecografia(animal(u'G', {}, "ABAB000102")), "E");
    EXPECT_EQ(v.ecografia(animal(u'G', {}, "ABAB000103")), " ") << "empty on one date only";
    // A male never shows the mark.
    EXPECT_EQ(v.ecografia(animal(u'G', {}, "ABAB000102", "M")), " ");
    // With the second date cleared, the first date alone decides, so one empty record is enough.
    v.p.dEco2 = {};
    EXPECT_EQ(v.ecografia(animal(u'G', {}, "ABAB000103")), "E") << "one date stands for both";
}

TEST_F(ValoresTest, TreatmentBetweenDatesShowsTheChosenName)
{
    append("Tratamie.dat", "Tratamie.ind", {{"Ident", "ABAB000101"}, {"Fecha", "05/03/24"}, {"Tratamien", "Vacuna"}});
    reader::TValoresEquiv v;
    v.p.dTrat1 = ymd(2024, 3, 1);
    v.p.dTrat2 = ymd(2024, 3, 10);
    v.p.cTrat = QStringLiteral("VACUNA");
    // The stored name Vacuna matches the chosen VACUNA without regard to case, and the display
    // shows its first three letters.
    EXPECT_EQ(v.tratamiento(QStringLiteral("ABAB000101")), "VAC");
    EXPECT_EQ(v.tratamiento(QStringLiteral("ABAB000102")), "   ");
    v.p.dTrat2 = ymd(2024, 3, 4);
    // With the range ending on 4 March, the treatment of 5 March falls outside it and the field is
    // three blanks.
    EXPECT_EQ(v.tratamiento(QStringLiteral("ABAB000101")), "   ");
}

// ---------------------------------------------------------------------------------------------
// The format's preview

TEST(EquivaleCnf, PreviewAndLimitsPerModel)
{
    // P previews as P plus a placeholder, so the four-character format AM P previews as five
    // characters.
    EXPECT_EQ(TEquivaleCnf::ToMuestraEquivale(QStringLiteral("AM P")), "AM P?");
    EXPECT_EQ(TEquivaleCnf::ToMuestraEquivale(QStringLiteral("CTSW*Q")), "????SG*?");
    EXPECT_TRUE(TEquivaleCnf::Cabe(QStringLiteral("AM P"), false, 1));
    EXPECT_EQ(TEquivaleCnf::LenCod(QStringLiteral("AM P"), 1), 8);
    struct Case {
        int largo; // of the preview
        bool crotal;
        int modelo;
        bool cabe;
        int lenCod;
    } cases[] = {
        {8, true, 1, true, 8},   {9, true, 1, false, 6},  {10, false, 2, true, 6}, {11, false, 4, false, 6},
        {18, true, 3, true, 8},  {19, true, 3, false, 6}, {20, false, 3, true, 6}, {21, false, 3, false, 6},
    };
    for (const Case& c : cases) {
        // P previews as two characters, A as one.
        const QString formato = QString(c.largo / 2, u'P') + QString(c.largo % 2, u'A');
        EXPECT_EQ(TEquivaleCnf::Cabe(formato, c.crotal, c.modelo), c.cabe) << c.largo << " " << c.modelo;
        EXPECT_EQ(TEquivaleCnf::LenCod(formato, c.modelo), c.lenCod) << c.largo << " " << c.modelo;
    }
    // The table has one entry for each of the 23 valid characters.
    EXPECT_EQ(TEquivaleCnf::TablaEquivCnf().size(), 23u);
    EXPECT_EQ(TEquivaleCnf::ValidChar(), "ACEFGHIJKLMNOPTRSVWXZ* ");
}

TEST(EquivaleCnf, ExplanationText)
{
    // Each letter takes a line indented with eight spaces, then a tab and its description; entries
    // are separated by a blank line, and the space in the format gives no entry.
    EXPECT_EQ(TEquivaleCnf::ToTextoEquivale(QStringLiteral("A M")),
              "        A\tInseminada en una fecha\r\n\r\n        M\tIndica si la oveja tiene Maedi");
    // With 3, entries before the third character are left out, so only M remains.
    EXPECT_EQ(TEquivaleCnf::ToTextoEquivale(QStringLiteral("A M"), 3), "        M\tIndica si la oveja tiene Maedi");
    // A character with no description, such as #, gives no entry.
    EXPECT_EQ(TEquivaleCnf::ToTextoEquivale(QStringLiteral("A#")), "        A\tInseminada en una fecha");
}

TEST_F(EquivalenciasTest, TooLongAFormatIsReported)
{
    kit::ScriptedMessages msgs;
    msgs.expectError("Se excede el número de caracteres que puede mostrar el visor");
    // Only one error is scripted for the two calls, so the format must fail the ear-tag limit and
    // pass the code limit.
    TEquivaleCnf cnf;
    // Nine characters: past the eight beside the ear tag, within the ten beside the code.
    cnf.CnfEquivaleOk(QStringLiteral("AMPPPH"), true, 1);
    cnf.CnfEquivaleOk(QStringLiteral("AMPPPH"), false, 1);
}

TEST_F(EquivalenciasTest, TheSettingsDialogPreviewsTheFormat)
{
    // Model 1 is set before the dialog is built, since the selection button and both preview
    // fields are checked as enabled right after initialisation.
    SAVECNFPRG(QStringLiteral("MoviDef"), QStringLiteral("1"));
    TFrmVarCnf dlg;
    dlg.initializeOnce();
    ASSERT_TRUE(dlg.oBtnSelectEquiv->isEnabled());
    ASSERT_TRUE(dlg.oEquivMuestra1->isEnabled() && dlg.oEquivMuestra2->isEnabled());
    dlg.oEquiv->setText(QStringLiteral("am p"));
    // EquivChange uppercases the typed format before it previews it.
    dlg.EquivChange();
    EXPECT_EQ(dlg.oEquiv->text(), "AM P");
    // The visible cells, from 1 to 29, are joined in order, so hidden overflow cells are left out
    // of the text.
    const auto celdas = [&] {
        QString t;
        for (int i = 1; i <= 29; ++i)
            if (auto* l = dlg.findChild<QLabel*>(QStringLiteral("oCelda%1").arg(i)); l && !l->isHidden()) t += l->text();
        return t;
    };
    EXPECT_EQ(celdas(), "**CódigoAM P?");
    EXPECT_EQ(dlg.oEquivMuestra2->text(), "AM P?");
    EXPECT_TRUE(dlg.oEquivMuestra1->toolTip().contains(QStringLiteral("Número de partos")));
    // Index 1 switches the preview label from Código to Crotal; the format cells stay the same.
    dlg.oCnfEquivMostrar->setCurrentIndex(1);
    EXPECT_EQ(celdas(), "**CrotalAM P?");
    // Past the display the overflow cells show the rest; while typing nothing is said (a box would
    // take the next keys), leaving the field says it.
    kit::ScriptedMessages msgs;
    dlg.oEquiv->setText(QStringLiteral("AM PPPL"));
    dlg.EquivChange();
    // The longer format spills into the overflow cells, and no message appears while typing.
    EXPECT_EQ(celdas(), "**CrotalAM P?P?P???");
    EXPECT_TRUE(msgs.records().empty());
    msgs.expectError("Se excede el número de caracteres que puede mostrar el visor");
    // Running the field checks as focus moves from the format field to the accept button is what
    // raises the scripted error.
    dlg.checks().run(dlg.oEquiv, dlg.oAceptar);
    msgs.verify();
}

} // namespace
