// The imports of the non-registered ewes' screen: laboratory text files, health ear tags,
// genotype and Maedi workbooks made by the spreadsheet program, and culled batches.

#include "genotras_import_fixture.h"

#include "../printing/support_prn.h"
#include "common/Helpers.h"
#include "kit/DateText.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Settings.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QLineEdit>

namespace {

// Question raised after the closing box whenever the import collected errors; every case that
// expects an error answers it with "&Salir".
const char* const kErrores = "Existen errores en la importación";

// One laboratory line each, on the same folder: what is stored for the line's bolus, the
// closing box and the error collected.
TEST_F(GenOtrasImportTest, LaboratoryLinesMakeEwes)
{
    // The one ewe already here. Its bolus 0724080000000001 makes the first known-bolus case count
    // as an existing datum rather than a new ewe.
    ewes({{{"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}, {"BOLO", "0724080000000001"}}});
    // Each case is imported alone. stored is compared with the rows carrying the line's bolus,
    // rebuilt without the bolus field. result is the closing box, MSGAVISO when a ewe is stored
    // and ERROR otherwise, and error is the line the log must hold. The cases show four digits or
    // fewer prefixed (1234 gives ABAB-1234, 7 gives ABAB-7), five digits joined (12345 gives
    // ABAB12345), a full code kept and eight digits refused.
    const struct {
        const char* line;
        const char* stored; // code|sex|birth|reason|type of the new ewe, or nullptr for none
        const char* result;
        const char* error;
    } cases[] = {
        {"[|0000000724080012345678|1234|010720||AB||999||00|01]", "ABAB-1234|M|20200103|C|S",
         "Importados datos de 1 ovejas", nullptr},
        {"0000000724080012345601|12345|010720||AB||UNK||00|02", "ABAB12345|H|20200103|C|S",
         "Importados datos de 1 ovejas", nullptr},
        {"[|0724080012345602|ABAB000777|01072020||XY||123||00|00]", "ABAB000777|H|20200103|O|S",
         "Importados datos de 1 ovejas", nullptr},
        {"[|0724080012345603|7|010720||AB||999||02|00]", "ABAB-7|H|20200103|N|S", "Importados datos de 1 ovejas", nullptr},
        {"[|0724080012345604|12345678|010720||AB||999||00|01]", nullptr, "No se han importado ovejas",
         "La oveja 12345678 debe ajustarse a cinco caracteres (línea 1)"},
        {"[|0724080012345605|1235|310220||AB||999||00|01]", nullptr, "No se han importado ovejas",
         "Oveja ABAB-1235 con bolo 0724080012345605 fecha incorrecta (310220) (línea 1)"},
        {"[|0724080012345606|ABAB50|010720||AB||999||00|01]", nullptr, "No se han importado ovejas",
         "Oveja ABAB50 con bolo 0724080012345606 ya figura en Genealogías (línea 1)"},
        {"[|0724080012345607|ABAB70|010720||AB||999||00|01]", nullptr, "No se han importado ovejas",
         "Oveja ABAB70 con bolo 0724080012345607 ya figura en Auxiliar (línea 1)"},
        {"[|0724080012345608|ABAB000001|010720||AB||999||00|01]", nullptr, "No se han importado ovejas",
         "Oveja ABAB000001 con bolo 0724080012345608 ya figura en Otras (línea 1)"},
        // Known boluses, of a ewe here, of the genealogy and of the bolus-header table.
        {"[|0724080000000001|1236|010720||AB||999||00|01]", nullptr, "No se han importado ovejas\n1 datos ya existentes",
         nullptr},
        {"[|0724080000000050|1237|010720||AB||999||00|01]", nullptr, "No se han importado ovejas\n1 datos ya existentes",
         nullptr},
        {"[|0724080000000080|1238|010720||AB||999||00|01]", nullptr, "No se han importado ovejas\n1 datos ya existentes",
         nullptr},
        // Fewer than 10 fields: not a ewe's line, and the file has no other.
        {"[|0724080012345609|1239|010720||AB||999||00]", nullptr,
         "El fichero lab.txt no tiene ninguna línea con 10 campos separados por \"|\" y un bolo:\nno se ha importado nada",
         "Línea 1 con 9 campos, se esperan al menos 10"},
    };
    // Each expected box is queued in order before the call, and verify afterwards checks that all
    // of them were raised.
    kit::ScriptedMessages msgs;
    TFrmGenOtras* s = open();
    ASSERT_NE(s, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        // A fresh one-line lab.txt per case, plus a snapshot of every stored bolus so a refused
        // line can be shown to have added nothing.
        const QString file = textFile("lab.txt", {line});
        const QStringList before = stored({"BOLO"});
        // The file choice is queued before the boxes because the import asks for the file before
        // it raises any of them.
        chooses(msgs, file);
        msgs.expect(c.stored ? "MSGAVISO" : "ERROR", QString::fromUtf8(c.result));
        // With errors collected, the error question follows the closing box and "&Salir" answers
        // it.
        if (c.error) msgs.expect("MSGDEFNUM", QString::fromUtf8(kErrores)).press(QStringLiteral("&Salir"));
        s->MnuImportar();
        msgs.verify();
        // The bolus is the field after a leading "[", or else the first field. right(16) drops the
        // laboratory's padding, so "0000000724080012345678" (22 characters) gives
        // "0724080012345678".
        const int first = line.startsWith(u'[') ? 1 : 0;
        const QString bolo = line.section(u'|', first, first).right(16);
        QStringList added;
        // Keeps the rows holding the line's bolus as the code plus the fields after the bolus, so
        // "ABAB-1234|0724080012345678|M|20200103|C|S" becomes "ABAB-1234|M|20200103|C|S".
        for (const QString& row : stored({"BOLO", "SEXO", "NACIMIENTO", "MOTIVODESC", "TIPO_NAC"}))
            if (row.section(u'|', 1, 1) == bolo) added << row.section(u'|', 0, 0) + u'|' + row.section(u'|', 2);
        if (c.stored) {
            EXPECT_EQ(added, QStringList{QString::fromUtf8(c.stored)});
            // The screen shows the ewe just imported.
            EXPECT_EQ(s->oCodigo->text(), QString::fromUtf8(c.stored).section(u'|', 0, 0));
        } else {
            // A refused or already known line must leave the bolus list exactly as it was.
            EXPECT_EQ(stored({"BOLO"}), before);
        }
        if (c.error) {
            // The log beside the file names the file and holds the line.
            QFile log(path(QStringLiteral("lab.LOG")));
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            const QString text = QString::fromLatin1(log.readAll());
            EXPECT_TRUE(text.startsWith(QStringLiteral("Fichero: ") + file + QStringLiteral("\r\n"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.error) + QStringLiteral("\r\n"))) << text.toStdString();
            log.close();
            QFile::remove(log.fileName());
        }
    }
}

TEST_F(GenOtrasImportTest, HealthEarTagsFillTheEmptyOnesOnly)
{
    // The ear tags' two letters are the 4th and 5th of the setting.
    SAVECNFPRG(QStringLiteral("CodSana"), QStringLiteral("724ES"));
    // Ewe 1 has no ear tag and receives one. Ewe 2 has a different tag that must be kept and
    // logged. Ewe 3 already has the same tag and is counted as existing.
    ewes({{{"IDENTIFIC", "ABAB000001"}, {"BOLO", "0724080000000001"}},
          {{"IDENTIFIC", "ABAB000002"}, {"BOLO", "0724080000000002"}, {"CODSANA", "ES349999999999"}},
          {{"IDENTIFIC", "ABAB000003"}, {"BOLO", "0724080000000003"}, {"CODSANA", "ES340000000003"}}});
    kit::ScriptedMessages msgs;
    TFrmGenOtras* s = open();
    ASSERT_NE(s, nullptr);
    // The first line's bolus field carries two extra letters yet still reaches ewe 1. The fourth
    // bolus belongs to no ewe and appears in neither the box counts nor the log.
    const QString file = textFile("sanea.txt", {"[|XX0724080000000001|340000000001]", "[|0724080000000002|340000000002]",
                                                "[|0724080000000003|340000000003]", "[|0724089999999999|340000000004]"});
    chooses(msgs, file);
    msgs.expect("MSGAVISO", QStringLiteral("Importados datos de 1 saneamientos\n1 saneamientos ya existentes"));
    msgs.expect("MSGDEFNUM", QString::fromUtf8(kErrores)).press(QStringLiteral("&Salir"));
    s->MnuImpSanea();
    msgs.verify();
    QFile log(path(QStringLiteral("sanea.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(log.readAll()),
              QStringLiteral("Fichero: ") + file +
                  QStringLiteral("\r\nOveja ABAB000002 con bolo 0724080000000002 tiene otro código de saneamiento "
                                 "(ES340000000002) (línea 2)\r\n"));
    // Only the empty tag was filled, with "ES" from the setting placed before the laboratory's
    // twelve digits.
    EXPECT_EQ(stored({"CODSANA"}),
              (QStringList{"ABAB000001|ES340000000001", "ABAB000002|ES349999999999", "ABAB000003|ES340000000003"}));
    // The same file again: nothing new.
    chooses(msgs, file);
    // On the second run ewes 1 and 3 both hold the file's tag, so 2 data already exist and nothing
    // is imported, which turns the closing box into ERROR. Ewe 2 still differs and logs its error
    // again.
    msgs.expect("ERROR", QStringLiteral("No se han importado saneamientos\n2 datos ya existentes"));
    msgs.expect("MSGDEFNUM", QString::fromUtf8(kErrores)).press(QStringLiteral("&Salir"));
    s->MnuImpSanea();
    msgs.verify();
}

// The culls: by the first or the second bolus; the registers' boluses and unknown ones are told
// apart; otras.ind is not touched (other users hold it open).
TEST_F(GenOtrasImportTest, CullsComeByEitherBolusAndLeaveTheIndexAlone)
{
    // Ewe 2 is reached only by its second bolus. Ewe 3 already has a leaving date, so it is
    // counted apart and its date is kept.
    ewes({{{"IDENTIFIC", "ABAB000001"}, {"BOLO", "0724080000000001"}},
          {{"IDENTIFIC", "ABAB000002"}, {"BOLO", "0724080000000002"}, {"BOLO2", "0724080000000902"}},
          {{"IDENTIFIC", "ABAB000003"}, {"BOLO", "0724080000000003"}, {"FECHABAJA", "20240101"}}});
    // SHA-1 of the OTRAS index file's bytes, or empty when the file can't be opened. The assertion
    // after the first call makes sure a real hash is compared.
    const auto hash = [](const char*) {
        QFile f(QString::fromStdString(FILEDAT("OTRAS").cFileInd));
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray();
    };
    kit::ScriptedMessages msgs;
    TFrmGenOtras* s = open();
    ASSERT_NE(s, nullptr);
    const QByteArray indexBefore = hash("otras.ind");
    ASSERT_FALSE(indexBefore.isEmpty());
    // Five non-blank lines. 902 and the bracketed 001 make two ewes leave, 003 has already left,
    // and 050 and 099 are the two unknown boluses; the blank line counts nowhere.
    const QString file = textFile("bajas.txt", {"0724080000000902", "0724080000000003", "0724080000000050",
                                                "0724080000000099", "", "[|0724080000000001]"});
    const QString day = DTOC2(xbase::Date::fromYmd(2025, 3, 4));
    // The leaving date is asked before the file. 2025-03-04, typed in the dialog's text form, is
    // stored as 20250304.
    msgs.expectDialog("TZtFrmDlgGetFecha").withTitle(QStringLiteral("Baja de ovejas no inscritas")).fill("oValor", day).click("oAceptar");
    chooses(msgs, file);
    msgs.expect("MSGARRAY").withTitle(QStringLiteral("Resultado de la importación"));
    msgs.expect("MSGDEFNUM", QString::fromUtf8(kErrores)).press(QStringLiteral("&Salir"));
    s->MnuImpBajas();
    msgs.verify();
    const auto* box = msgs.last("MSGARRAY");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text, QStringLiteral("Número de ovejas dadas de bajas:\t2\nOvejas que ya figuraban de baja:\t1\n"
                                        "Número de ovejas desconocidas:\t2"));
    EXPECT_EQ(stored({"FECHABAJA"}), (QStringList{"ABAB000001|20250304", "ABAB000002|20250304", "ABAB000003|20240101"}));
    QFile log(path(QStringLiteral("bajas.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(log.readAll()),
              QStringLiteral("Fichero: ") + file +
                  QStringLiteral("\r\nBolo 0724080000000050 figura en genealogías\r\nBolo 0724080000000099 no encontrado\r\n"));

    // The screen is back in code order, its second-bolus order gone.
    EXPECT_EQ(hash("otras.ind"), indexBefore);
    // No Bolo2 tag remains on the open table and a seek by the second bolus fails. Moving to the
    // start and then next lands on ABAB000002, the second ewe in code order.
    EXPECT_FALSE(s->oDbfOtras->tagNames().contains(QStringLiteral("Bolo2"), Qt::CaseInsensitive));
    EXPECT_FALSE(s->SeekPorBolo(QStringLiteral("0724080000000902")));
    s->MnuInicio();
    s->MnuSiguiente();
    EXPECT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000002"));
}

// A leaving without its date would leave the ewe among the living: the date is asked again.
TEST_F(GenOtrasImportTest, CullsAreNotTakenWithoutALeavingDate)
{
    ewes({{{"IDENTIFIC", "ABAB000001"}, {"BOLO", "0724080000000001"}}});
    kit::ScriptedMessages msgs;
    TFrmGenOtras* s = open();
    ASSERT_NE(s, nullptr);
    const QString file = textFile("bajas.txt", {"0724080000000001"});
    const QString day = DTOC2(xbase::Date::fromYmd(2025, 3, 4));
    // Each blank date brings the error and then the dialog again. Only the third, filled date is
    // taken, and only after it is the file asked for.
    msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", "").click("oAceptar");
    msgs.expectError("La fecha no puede quedar en blanco");
    msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", "").click("oAceptar");
    msgs.expectError("La fecha no puede quedar en blanco");
    msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", day).click("oAceptar");
    chooses(msgs, file);
    msgs.expect("MSGARRAY").withTitle(QStringLiteral("Resultado de la importación"));
    s->MnuImpBajas();
    msgs.verify();
    EXPECT_EQ(stored({"FECHABAJA"}), QStringList{"ABAB000001|20250304"});

    // Given up at the question, nothing is read.
    msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", "").click("oAceptar");
    msgs.expectError("La fecha no puede quedar en blanco");
    msgs.expectDialog("TZtFrmDlgGetFecha").click("oCancelar");
    s->MnuImpBajas();
    msgs.verify();
}

// --- workbooks made by the spreadsheet program from CSV files

class GenOtrasWorkbookTest : public GenOtrasImportTest {
protected:
    void SetUp() override
    {
        GenOtrasImportTest::SetUp();
        // ARR/ARR and ARQ/ARR are the genotype codes the import accepts. XXX/YYY is not among them
        // and is logged as not valid.
        xbase::WorkArea::create("CodGenot.dat", {{"GENOTIPO", 'C', 7, 0}});
        auto area = xbase::WorkArea::open("CodGenot.dat", {false, false, ""});
        for (const char* code : {"ARR/ARR", "ARQ/ARR"}) appendRow(*area, {{"GENOTIPO", code}});
        area->close();
    }
    // Real .xls files (BIFF), one per CSV text, converted at once.
    void workbooks(const std::vector<std::pair<const char*, QString>>& csvs)
    {
        // Every CSV is written into the test folder first, so a single sofficeConvert call turns
        // them all into .xls files beside them. Each expected .xls is then checked by name.
        QStringList files;
        for (const auto& [name, csv] : csvs) {
            const QString file = path(QString::fromLatin1(name) + QStringLiteral(".csv"));
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(csv.toUtf8());
            files << file;
        }
        ASSERT_TRUE(sofficeConvert(files, QStringLiteral("xls"), dir_.path())) << "soffice is missing";
        for (const auto& [name, csv] : csvs)
            ASSERT_TRUE(QFile::exists(path(QString::fromLatin1(name) + QStringLiteral(".xls")))) << name;
    }
};

TEST_F(GenOtrasWorkbookTest, GenotypesByHeadingWithTheBolusAsNumbers)
{
    // Rows by ewe: ewe 1 fills an empty genotype, ewe 2 repeats its own and counts as existing,
    // ewe 3 differs and is logged, and ewe 4 has a code outside CodGenot and is logged. The
    // unknown bolus is passed over silently. Ewe 5's row comes after the row without a bolus, and
    // ewe 5 is expected to stay blank.
    ewes({{{"IDENTIFIC", "ABAB000001"}, {"BOLO", "0724080000000001"}},
          {{"IDENTIFIC", "ABAB000002"}, {"BOLO", "0724080000000002"}, {"GENOTIPO", "ARR/ARR"}},
          {{"IDENTIFIC", "ABAB000003"}, {"BOLO", "0724080000000003"}, {"GENOTIPO", "ARQ/ARR"}},
          {{"IDENTIFIC", "ABAB000004"}, {"BOLO", "0724080000000004"}},
          {{"IDENTIFIC", "ABAB000005"}, {"BOLO", "0724080000000005"}}});
    // The bolus column is digits, which the spreadsheet program turns into numbers.
    workbooks({{"genotipo", "Muestra,Fecha,ID. Electronica,Lab,Notas,Resultado\n"
                            "1,x,0724080000000001,L,,ARR/ARR\n"
                            "2,x,0724080000000002,L,,ARR/ARR\n"
                            "3,x,0724080000000003,L,,ARR/ARR\n"
                            "4,x,0724080000000004,L,,XXX/YYY\n"
                            "5,x,0724089999999999,L,,ARR/ARR\n"
                            "6,x,,L,,ARR/ARR\n"
                            "7,x,0724080000000005,L,,ARR/ARR\n"},
               {"sincabecera", "Bolo,Genotipo\n0724080000000001,ARR/ARR\n"}});
    kit::ScriptedMessages msgs;
    TFrmGenOtras* s = open();
    ASSERT_NE(s, nullptr);

    // A sheet headed "Bolo,Genotipo" is refused with the header error. Its row for ewe 1 is not
    // applied, so every genotype stays as the fixture set it.
    chooses(msgs, path(QStringLiteral("sincabecera.xls")));
    msgs.expectError(QStringLiteral("Formato de cabecera incorrecto"));
    s->MnuImpGenotipo();
    msgs.verify();
    EXPECT_EQ(stored({"GENOTIPO"}), (QStringList{"ABAB000001|", "ABAB000002|ARR/ARR", "ABAB000003|ARQ/ARR",
                                                 "ABAB000004|", "ABAB000005|"}));

    chooses(msgs, path(QStringLiteral("genotipo.xls")));
    // Only ewe 1 counts as imported and only ewe 2 as existing; ewes 3 and 4 go to the log.
    msgs.expect("MSGAVISO", QStringLiteral("Importados datos de 1 genotipos\n1 genotipos ya existentes"));
    msgs.expect("MSGDEFNUM", QString::fromUtf8(kErrores)).press(QStringLiteral("&Salir"));
    s->MnuImpGenotipo();
    msgs.verify();
    EXPECT_EQ(stored({"GENOTIPO"}), (QStringList{"ABAB000001|ARR/ARR", "ABAB000002|ARR/ARR", "ABAB000003|ARQ/ARR",
                                                 "ABAB000004|", "ABAB000005|"}));
    QFile log(path(QStringLiteral("genotipo.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(log.readAll()),
              QStringLiteral("Fichero: ") + path(QStringLiteral("genotipo.xls")) +
                  QStringLiteral("\r\nOveja ABAB000003 con bolo 0724080000000003 tiene otro genotipo (ARR/ARR)\r\n"
                                 "Oveja ABAB000004 con bolo 0724080000000004 genotipo no válido: XXX/YYY\r\n"));
}

TEST_F(GenOtrasWorkbookTest, MaediStopsAtAShortBolusKeepingTheRowsBefore)
{
    ewes({{{"IDENTIFIC", "ABAB000001"}, {"BOLO", "0724080000000001"}},
          {{"IDENTIFIC", "ABAB000002"}, {"BOLO", "0724080000000002"}},
          {{"IDENTIFIC", "ABAB000003"}, {"BOLO", "0724080000000003"}, {"MAEDI", "N"}},
          {{"IDENTIFIC", "ABAB000004"}, {"BOLO", "0724080000000004"}}});
    // Rows carry the bolus after the seven-character "ES-LAB-" prefix. The third row has the bare
    // 16 digits, which is refused as the wrong length.
    workbooks({{"maedi", "ES-LAB-0724080000000001,Positivo\n"
                         "ES-LAB-0724080000000003, positivo debil\n"
                         "0724080000000002,Positivo\n"
                         "ES-LAB-0724080000000004,Positivo\n"}});
    kit::ScriptedMessages msgs;
    TFrmGenOtras* s = open();
    ASSERT_NE(s, nullptr);
    chooses(msgs, path(QStringLiteral("maedi.xls")));
    // The length error comes first, then the summary counting only ewe 1. "Positivo" sets S, the
    // weak positive leaves ewe 3's N, and ewe 4's row after the bad line is not applied.
    msgs.expectError(QStringLiteral("Longitud del bolo en la línea 3 incorrecta"));
    msgs.expect("MSGAVISO", QStringLiteral("Añadidos 1 análisis de Maedi"));
    s->MnuImpMaedi();
    msgs.verify();
    EXPECT_EQ(stored({"MAEDI"}), (QStringList{"ABAB000001|S", "ABAB000002|", "ABAB000003|N", "ABAB000004|"}));
}

} // namespace
