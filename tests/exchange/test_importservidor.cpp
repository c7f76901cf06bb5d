// The server's imports: an insemination centre's coverings and a farm's births (and, on the
// meat server, its treatments), each archive moved aside once taken.

#include "exchange/FrmVarImpInsemina.h"
#include "exchange/FrmVarImpPartos.h"
#include "common/Helpers.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Launchers.h"
#include "shell/Reindexar.h"
#include "xbase/cdx.h"
#include "../kit/file_size_limit.h"

#include "exchange_fixture.h"

#include <QComboBox>
#include <QLineEdit>

namespace exchange_test {
namespace {

// Fixture for both import screens: it points PathInsemina and PathPartos at folders under the
// working directory and offers builders for covering, birth and treatment records, archives and
// the scripted screen runs.
class ImportServidorTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the settings and folders below are made inside the
        // environment it prepares.
        ExchangeTest::SetUp();
        // The values keep their trailing backslash. The test of a bare name expects the screen to
        // give back "partos\SEGDAT.ZIP", which is this setting followed by the name.
        setting("PathInsemina", "insem\\", "Insemina");
        setting("PathPartos", "partos\\", "Insemina");
        // ASSERT stops the test here if a folder cannot be made. Without the folders, the archives
        // below would have nowhere to go.
        ASSERT_TRUE(QDir().mkpath("insem"));
        ASSERT_TRUE(QDir().mkpath("partos"));
    }
    static void serverMode(bool meat)
    {
        // "IC" selects the meat server and "I0" the dairy one. The shell then has to apply the
        // mode. Tests whose cases change mode call this once per case.
        mode("1", meat ? "IC" : "I0");
        shell::applyOperatingMode();
    }
    static Record covering(const char* ewe, xbase::Date when, const char* ram = "IA001")
    {
        // Tipo and Observa are fixed, so every expected row ends in "|I|X" and only the ewe, the
        // date and the ram vary between coverings.
        return {{"Madre", text(ewe)}, {"Padre", text(ram)}, {"Fecha", xbase::Value::ofDate(when)},
                {"Tipo", text("I")}, {"Observa", text("X")}};
    }
    // An archive in the folder holding the member made from the records.
    static void archive(const QString& folder, const QString& name, const QString& member,
                        const std::vector<CampoDef>& fields, const std::vector<Record>& records)
    {
        // The member table is written into the folder first, and then only that member is packed
        // into the named archive.
        table(folder + "/" + member, fields, records);
        zipFiles(folder + "/" + name, folder, {member});
    }
    // Rows come back with their fields joined by '|' and dates written as yyyymmdd, e.g.
    // "M1|20240305|IA001|I|X".
    static QStringList coverings() { return rows("Cubricio.dat", {"Madre", "Fecha", "Padre", "Tipo", "Observa"}); }

    // The insemination screen from its launcher: the file and the date given, "&Importar"
    // pressed, then "&Cancelar". The boxes the import shows are expected by the caller after it.
    static kit::ScriptedMessages::Expectation& importInseminations(kit::ScriptedMessages& msgs, const QString& file,
                                                                  const QString& from)
    {
        // The expectation is returned so the caller can chain what follows Importar. That is
        // either a handle that inspects the dialog, or a click on oCancelar.
        return msgs.expectDialog("TFrmVarImpInsemina").fill("oFichero", file).fill("oFecha", from).click("oImportar");
    }
};

// This date is typed into the screen as "01/03/24" throughout the insemination tests.
const xbase::Date kDesde = xbase::Date::fromYmd(2024, 3, 1);

TEST_F(ImportServidorTest, InseminationsFromTheDateOnAreAddedOnceAndTheArchiveGoesToImportadas)
{
    serverMode(false);
    // The server already holds M1 covered on 5 March 2024 by IA001. The archive's M1 row on that
    // date must count as present.
    indexedTable("CUB", {covering("M1", kDesde.addDays(4))});
    // There are four coverings. M1 on 05/03 by IA009 is already there, so the server's IA001 row
    // stays. M2 on 29/02 falls before the from-date. M3 on 01/03, the from-date itself, is
    // included. M4 on 10/03 is taken. That makes two added.
    archive("insem", "I0001.ZIP", "Cubricio.dat", fieldsOf("CUB"),
            {covering("M1", kDesde.addDays(4), "IA009"), covering("M2", kDesde.addDays(-1)), covering("M3", kDesde),
             covering("M4", kDesde.addDays(9))});
    kit::ScriptedMessages msgs;
    // After a successful import the screen stays open with its file box emptied. Returning
    // IdCancel closes it.
    importInseminations(msgs, "insem\\I0001.ZIP", "01/03/24").handle([](QDialog& d) {
        EXPECT_TRUE(d.isVisible()) << "the screen comes back for a further archive";
        EXPECT_EQ(d.findChild<QLineEdit*>("oFichero")->text(), "");
        return kit::IdCancel;
    });
    // The count of 2 is M3 and M4.
    msgs.expect("MSGAVISO", "Importadas 2 inseminaciones");
    // Here the screen is reached through the launcher by name. The second import calls
    // MNUVARIMPINSEM directly, and both routes must behave the same.
    ASSERT_TRUE(shell::runLauncher("MNUVARIMPINSEM"));
    msgs.verify();
    // M1 keeps ram IA001, which shows the duplicate was not written over.
    EXPECT_EQ(coverings(), (QStringList{"M1|20240305|IA001|I|X", "M3|20240301|IA001|I|X", "M4|20240310|IA001|I|X"}));
    EXPECT_TRUE(exists("insem/IMPORTADAS/I0001.ZIP"));
    EXPECT_FALSE(exists("insem/I0001.ZIP"));

    // The same coverings again: nothing new, and the archive is moved all the same.
    archive("insem", "I0002.ZIP", "Cubricio.dat", fieldsOf("CUB"), {covering("M3", kDesde)});
    kit::ScriptedMessages again;
    // A forward slash is used here where the first run used a backslash. The screen must accept
    // both forms of the path.
    importInseminations(again, "insem/I0002.ZIP", "01/03/24").click("oCancelar");
    again.expectError("No se han importado inseminaciones");
    MNUVARIMPINSEM();
    again.verify();
    EXPECT_EQ(coverings().size(), 3);
    EXPECT_TRUE(exists("insem/IMPORTADAS/I0002.ZIP"));
}

TEST_F(ImportServidorTest, AnArchiveThatIsNotTakenStaysWhereItWas)
{
    indexedTable("CUB", {});
    std::vector<CampoDef> shifted = fieldsOf("CUB");
    std::swap(shifted[0], shifted[1]); // Madre before Padre: values would land in the wrong field
    struct Case {
        const char* name;
        bool meat;
        const char* file;
        std::vector<CampoDef> fields;
        const char* member;
        QString error;
    };
    const std::vector<Case> cases{
        {"a meat archive on the dairy server", false, "C0001.ZIP", fieldsOf("CUB"), "Cubricio.dat",
         "El nombre del fichero no corresponde a una inseminación del esquema de Leche"},
        {"a dairy archive on the meat server", true, "I0001.ZIP", fieldsOf("CUB"), "Cubricio.dat",
         "El nombre del fichero no corresponde a una inseminación del esquema de Carne"},
        {"fields in another order", false, "I0002.ZIP", shifted, "Cubricio.dat",
         "El fichero de cubriciones no tiene la estructura esperada"},
        {"no coverings in the archive", false, "I0003.ZIP", fieldsOf("CUB"), "Otro.dat",
         "Se han producido errores en el proceso de descompresión"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode is set for every case, since the cases alternate between the dairy and meat
        // servers.
        serverMode(c.meat);
        archive("insem", c.file, c.member, c.fields, {covering("M1", kDesde)});
        kit::ScriptedMessages msgs;
        importInseminations(msgs, QString("insem/") + c.file, "01/03/24").click("oCancelar");
        msgs.expectError(c.error);
        MNUVARIMPINSEM();
        msgs.verify();
        // The CUB table is created once, before the loop. It stays empty only because no case adds
        // anything.
        EXPECT_TRUE(coverings().isEmpty());
        EXPECT_TRUE(exists(QString("insem/") + c.file));
    }
}

TEST_F(ImportServidorTest, FieldAndDateChecksOfTheInseminationScreen)
{
    serverMode(false);
    // With today fixed at 10 April 2024, the default from-date is 1 March 2024. Ten days back
    // reaches 31 March, and thirty more reach 1 March.
    kit::FixedToday today(xbase::Date::fromYmd(2024, 4, 10));
    kit::ScriptedMessages msgs;
    TFrmVarImpInsemina form;
    EXPECT_EQ(form.oFecha->text(), "01/03/24") << "forty days back";
    msgs.expectError("Ha de indicar el nombre del fichero a importar");
    // With an empty file box, FicheroExit shows an error and returns false, so focus cannot leave
    // the field.
    EXPECT_FALSE(form.FicheroExit());
    form.oFichero->setText("insem/NOHAY.ZIP");
    msgs.expectError("No se encuentra el nombre de fichero indicado");
    EXPECT_FALSE(form.FicheroExit());
    // ImportarClick checks existence again and names the path in its message. This differs from
    // the field exit's message above.
    msgs.expectError("No se encuentra el fichero indicado insem/NOHAY.ZIP");
    form.ImportarClick();
    // An empty file with that name is enough to get past the existence check and reach the date
    // check.
    write("insem/I0001.ZIP", "");
    form.oFichero->setText("insem/I0001.ZIP");
    form.oFecha->clear();
    msgs.expectError("Ha de indicar desde que fecha se importan los datos");
    form.ImportarClick();
    // Each typed value is run through the checks from oFecha to oImportar. An impossible date like
    // 31/02/24 and an empty one are each refused with their own message.
    const std::vector<std::pair<QString, QString>> dates{
        {"31/02/24", "Fecha incorrecta"}, {"", "Ha de indicar la fecha desde la que se importan los datos"}};
    for (const auto& [typed, error] : dates) {
        form.oFecha->setText(typed);
        msgs.expectError(error);
        EXPECT_FALSE(form.checks().run(form.oFecha, form.oImportar));
    }
    // This verify fails if any expected box did not appear, or appeared in another order.
    msgs.verify();
}

// --- Births

class PartosTest : public ImportServidorTest {
protected:
    static Record birth(const char* ewe, xbase::Date when, const char* lamb, const char* sire = "P1")
    {
        // Every birth has one lamb, and the default sire is P1.
        return {{"Madre", text(ewe)}, {"FechaParto", xbase::Value::ofDate(when)}, {"NumProv", text(lamb)},
                {"Padre", text(sire)}, {"NCrias", number(1)}};
    }
    // A farm's births as its table may come: a field the server lacks, none of the comment.
    static std::vector<CampoDef> farmBirthFields()
    {
        // The import matches fields by name. The server's Comentario is left out and an unknown
        // Granja field is added. The expected rows show an empty comment for births taken this
        // way.
        std::vector<CampoDef> out;
        for (const CampoDef& f : fieldsOf("PARTO"))
            if (QString::fromStdString(f.name).compare("Comentario", Qt::CaseInsensitive) != 0) out.push_back(f);
        out.push_back({"Granja", 'C', 5, 0});
        return out;
    }
    static QStringList births() { return rows("Nacimien.dat", {"Madre", "FechaParto", "NumProv", "Padre", "Comentario"}); }
    // Hora is stored as "0930". The meat test expects the screen to show it as "09:30".
    static Record treatment(const char* animal, xbase::Date when, const char* what)
    {
        return {{"Ident", text(animal)}, {"Fecha", xbase::Value::ofDate(when)}, {"Tratamien", text(what)},
                {"Hora", text("0930")}};
    }

    static kit::ScriptedMessages::Expectation& importBirths(kit::ScriptedMessages& msgs, const QString& file,
                                                           const QString& replace)
    {
        // The from-date is always 01/02/24. oReemplazar takes "Si" or "No", and Cancelar follows
        // Importar so the launcher returns. Message expectations are added by the caller after
        // this.
        return msgs.expectDialog("TFrmVarImpPartos")
            .fill("oFichero", file)
            .fill("oFecha", "01/02/24")
            .fill("oReemplazar", replace)
            .click("oImportar")
            .click("oCancelar");
    }
};

// kParto is the lambing date of the farm's births. kAnterior is the earlier lambing the server
// already holds for M2 and M3.
const xbase::Date kParto = xbase::Date::fromYmd(2024, 3, 1);
const xbase::Date kAnterior = xbase::Date::fromYmd(2023, 11, 1);

TEST_F(PartosTest, BirthsAreAddedUnlessTooCloseToAnotherOrReplacedAsAsked)
{
    serverMode(false);
    // Worked gaps: kAnterior plus 100 days is 9 February 2024 and is refused, while plus 137 days
    // is 17 March and is taken. The closeness check also sees M4's birth taken earlier in the same
    // run. M5 on 31 January falls one day before the from-date.
    const std::vector<Record> farm{
        birth("M1", kParto, "L2"),                      // a second lamb of the litter
        birth("M2", kAnterior.addDays(100), "L7"),      // too close to her November lambing
        birth("M3", kAnterior.addDays(137), "L8"),      // far enough
        birth("M1", kParto, "L1", "P9"),                // already there
        birth("M5", xbase::Date::fromYmd(2024, 1, 31), "L3"), // before the from-date
        birth("M6", xbase::Date(), "L4"),               // no lambing date
        birth("M4", kParto, "L9"),                      // a ewe new to the server
        birth("M4", kParto.addDays(50), "L10"),         // too close to the lamb just taken
    };
    struct Run {
        const char* replace;
        QString message;
        bool error;
        QStringList want;
    };
    // With "No" the server's M1 L1 row is kept as it was. With "Si" it takes the farm's sire P9,
    // yet keeps VIEJO, because the farm's table has no Comentario field.
    const QString kept = "M1|20240301|L1|P1|VIEJO";
    const QString replaced = "M1|20240301|L1|P9|VIEJO";
    const QStringList older{"M2|20231101|L5|P1|", "M3|20231101|L6|P1|"};
    const QStringList added{"M1|20240301|L2|P1|", "M3|20240317|L8|P1|", "M4|20240301|L9|P1|"};
    const std::vector<Run> runs{
        {"Si", "Importados 3 partos y 1 reemplazados", false, QStringList{replaced} + older + added},
        {"No", "Importados 3 partos", false, QStringList{kept} + older + added},
    };
    // Each run rebuilds the table and the archive, so the "No" run does not see the rows the "Si"
    // run wrote.
    for (const Run& r : runs) {
        SCOPED_TRACE(r.replace);
        Record present = birth("M1", kParto, "L1");
        present["Comentario"] = text("VIEJO");
        indexedTable("PARTO", {present, birth("M2", kAnterior, "L5"), birth("M3", kAnterior, "L6")});
        archive("partos", "SEGDAT.ZIP", "Nacimien.dat", farmBirthFields(), farm);
        kit::ScriptedMessages msgs;
        // A bare name is looked up in PathPartos, as the last test shows.
        importBirths(msgs, "SEGDAT.ZIP", r.replace);
        msgs.expect("MSGAVISO", r.message);
        ASSERT_TRUE(shell::runLauncher("MNUVARIMPPARTOS"));
        msgs.verify();
        EXPECT_EQ(births(), r.want);
        // Births go to "procesados", whereas inseminations went to "IMPORTADAS".
        EXPECT_TRUE(exists("partos/procesados/SEGDAT.ZIP"));
        EXPECT_FALSE(exists("partos/SEGDAT.ZIP"));

        // The same births once more: every one is there now.
        QDir().rename("partos/procesados/SEGDAT.ZIP", "partos/SEGDAT.ZIP");
        kit::ScriptedMessages again;
        importBirths(again, "partos/SEGDAT.ZIP", r.replace);
        // On "Si", the four rows that now match are replaced: M1 L1, M1 L2, M3 L8 and M4 L9. M2 L7
        // and M4 L10 are still refused as too close.
        if (QString(r.replace) == "Si") again.expect("MSGAVISO", "Reemplazados 4 partos");
        else again.expectError("No se han importado partos");
        MNUVARIMPPARTOS();
        again.verify();
        // The count of 6 is the three rows held before plus the three added.
        EXPECT_EQ(births().size(), 6);
        // The moved archive is removed so the next run's archive and its existence checks start
        // from nothing.
        QFile::remove(kit::localPath("partos/procesados/SEGDAT.ZIP"));
    }
}

TEST_F(PartosTest, TheMeatServerTakesTheTreatmentsTooOnceEach)
{
    serverMode(true);
    indexedTable("PARTO", {});
    // The server already holds M1's SECADO on kParto, so the identical row in the source must be
    // skipped.
    indexedTable("TRAT", {treatment("M1", kParto, "SECADO")});
    table("partos/Nacimien.dat", fieldsOf("PARTO"), {birth("M1", kParto, "L1")});
    table("partos/Tratamie.dat", fieldsOf("TRAT"),
          {treatment("M1", kParto, "SECADO"), treatment("M1", kParto, "VACUNA"), treatment("M1", kParto.addDays(1), "SECADO"),
           treatment("M1", xbase::Date::fromYmd(2024, 1, 15), "ANTES"), treatment("", kParto, "SIN ANIMAL")});
    ASSERT_TRUE(QDir().mkpath("partos/Procesados"));
    // The archive sits inside Procesados from the start, to check it is not moved into a folder
    // under itself.
    zipFiles("partos/Procesados/SEGDAT.ZIP", "partos", {"Nacimien.dat", "Tratamie.dat"});
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarImpPartos").handle([](QDialog& d) {
        auto* screen = static_cast<TFrmVarImpPartos*>(&d);
        EXPECT_EQ(screen->oReemplazar->currentText(), "Si") << "the meat server replaces by default";
        screen->oFichero->setText("partos/Procesados/SEGDAT.ZIP");
        screen->oFecha->setText("01/02/24");
        screen->oImportar->click();
        // The treatments as the screen shows them: the time with its colon.
        screen->oDbfTrat->open();
        screen->oDbfTrat->goTop();
        EXPECT_EQ(screen->oDbfTrat->displayText("Hora"), "09:30");
        screen->oDbfTrat->close();
        return kit::IdCancel;
    });
    // The births message comes before the treatments message.
    msgs.expect("MSGAVISO", "Importados 1 partos");
    msgs.expect("MSGAVISO", "Importados 2 tratamientos");
    MNUVARIMPPARTOS();
    msgs.verify();
    EXPECT_EQ(rows("Tratamie.dat", {"Ident", "Fecha", "Tratamien"}),
              (QStringList{"M1|20240301|SECADO", "M1|20240301|VACUNA", "M1|20240302|SECADO"}));
    EXPECT_TRUE(exists("partos/Procesados/SEGDAT.ZIP")) << "already in its processed folder";
    EXPECT_FALSE(exists("partos/Procesados/procesados"));
}

TEST_F(PartosTest, ABareBirthsTableIsTakenAsItIsWithoutTreatments)
{
    serverMode(true);
    indexedTable("PARTO", {});
    indexedTable("TRAT", {});
    // A plain table, not an archive, is imported and then moved to procesados like an archive. No
    // treatments message is expected.
    table("partos/NACIMIEN.DAT", fieldsOf("PARTO"), {birth("M1", kParto, "L1")});
    kit::ScriptedMessages msgs;
    importBirths(msgs, "NACIMIEN.DAT", "Si");
    msgs.expect("MSGAVISO", "Importados 1 partos");
    MNUVARIMPPARTOS();
    msgs.verify();
    EXPECT_EQ(births(), QStringList{"M1|20240301|L1|P1|"});
    EXPECT_TRUE(exists("partos/procesados/NACIMIEN.DAT"));
}

// A table cut short on its way (a copy that stopped, a farm's full disk) is refused whole:
// nothing of it is taken and the file stays. A header counting fewer records than the file
// holds (a writer stopped before it wrote the count) or bytes after the last record are read
// as any table is.
TEST_F(PartosTest, ASourceWhoseHeaderPromisesMoreThanItHoldsIsRefused)
{
    serverMode(false);
    struct Case {
        const char* name;
        const char* file; // in "partos" or "insem"
        const char* member;
        int headerCount;  // the count written into the header; -1 leaves it
        int cutBytes;     // bytes cut off the end; negative: that many bytes added
        QString error;    // empty: the three records are taken
    };
    const std::vector<Case> cases{
        {"births cut inside their second record", "partos/NACIMIEN.DAT", nullptr, -1, 40,
         "Error abriendo NACIMIEN.DAT\nEl fichero NACIMIEN.DAT está incompleto"},
        {"coverings cut in an archive", "insem/I0001.ZIP", "Cubricio.dat", -1, 40,
         "Error abriendo Cubricio.dat\nEl fichero Cubricio.dat está incompleto"},
        {"births holding more than their header says", "partos/NACIMIEN.DAT", nullptr, 2, 0, {}},
        {"births followed by padding", "partos/NACIMIEN.DAT", nullptr, -1, -7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        indexedTable("PARTO", {});
        indexedTable("CUB", {});
        // The folder is the part of the path before the first slash, either "partos" or "insem".
        const QString folder = QString(c.file).section('/', 0, 0);
        const QString table = c.member ? folder + "/" + c.member : QString(c.file);
        if (c.member)
            ExchangeTest::table(table, fieldsOf("CUB"),
                                {covering("M1", kParto), covering("M2", kParto), covering("M3", kParto)});
        else
            ExchangeTest::table(table, fieldsOf("PARTO"),
                                {birth("M1", kParto, "L1"), birth("M2", kParto, "L1"), birth("M3", kParto, "L1")});
        {
            // Byte offset 4 of the dBase header holds the record count. Bytes 8–9 hold the header
            // length and 10–11 the record length, both little-endian.
            QFile f(table);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            if (c.headerCount >= 0) {
                ASSERT_TRUE(f.seek(4));
                // Only the low byte is set, which is enough for the count of 2 used here.
                const char count[4] = {char(c.headerCount), 0, 0, 0};
                ASSERT_EQ(f.write(count, 4), 4);
                ASSERT_TRUE(f.seek(0));
            }
            const QByteArray h = f.read(12);
            const int header = uchar(h[8]) | uchar(h[9]) << 8, record = uchar(h[10]) | uchar(h[11]) << 8;
            // Without its end mark, as other tools leave it; padding is blanks after a mark.
            ASSERT_TRUE(f.resize(header + 3 * record - std::max(c.cutBytes, 0)));
            if (c.cutBytes < 0) {
                ASSERT_TRUE(f.seek(header + 3 * record));
                // For a negative cutBytes, the end mark 0x1A and blanks are appended. For -7 that
                // is one mark and six spaces, seven bytes in all.
                ASSERT_EQ(f.write(QByteArray(1, '\x1A') + QByteArray(-c.cutBytes - 1, ' ')), -c.cutBytes);
            }
        }
        // Only the covering case is packed into an archive. The birth cases are offered as bare
        // tables.
        if (c.member) zipFiles(c.file, folder, {c.member});
        kit::ScriptedMessages msgs;
        if (c.member) {
            // The from-date 01/02/24 lets kParto's rows through, so a refusal can only come from
            // the cut.
            importInseminations(msgs, c.file, "01/02/24").click("oCancelar");
            msgs.expectError(c.error);
            MNUVARIMPINSEM();
        } else if (!c.error.isEmpty()) {
            importBirths(msgs, "NACIMIEN.DAT", "No");
            msgs.expectError(c.error);
            MNUVARIMPPARTOS();
        } else {
            importBirths(msgs, "NACIMIEN.DAT", "No");
            msgs.expect("MSGAVISO", "Importados 3 partos");
            MNUVARIMPPARTOS();
        }
        msgs.verify();
        // On a refusal, neither table gains a row and the source stays where it was. It is deleted
        // here so the next case can write it again.
        if (!c.error.isEmpty()) {
            EXPECT_TRUE(births().isEmpty());
            EXPECT_TRUE(coverings().isEmpty());
            EXPECT_TRUE(exists(c.file)) << "not moved aside";
            QFile::remove(c.file);
        } else {
            EXPECT_EQ(births(), (QStringList{"M1|20240301|L1|P1|", "M2|20240301|L1|P1|", "M3|20240301|L1|P1|"}));
            // On success the births table went to procesados. Both paths are removed, whichever
            // one still exists.
            for (const QString& moved : {QStringLiteral("partos/procesados/NACIMIEN.DAT"), QString(c.file)})
                QFile::remove(moved);
        }
    }
}

// A drive that fills during the import, at points of the births' index (the largest file it
// writes): the import says so, and the next start (its check of the indexes) finds every lambing
// the server had before, by mother and in date order.
TEST_F(PartosTest, ADiskFillingDuringTheImportLosesNoEarlierLambing)
{
    serverMode(false);
    std::vector<Record> earlier, farm;
    for (int i = 0; i < 24; ++i) {
        // i*7 % 24 visits every value from 0 to 23 once, since 7 and 24 share no factor. So the
        // ewes M1000 to M1023 appear once each, e.g. i=1 gives M1007 lambing on 29 October 2023.
        const std::string ewe = "M" + std::to_string(1000 + i * 7 % 24);
        earlier.push_back(birth(ewe.c_str(), kAnterior.addDays(-3 * i), "L1"));
    }
    for (int i = 0; i < 6; ++i) {
        // Six new ewes, N1000 to N1005, lamb on successive days from kParto.
        const std::string ewe = "N" + std::to_string(1000 + i);
        farm.push_back(birth(ewe.c_str(), kParto.addDays(i), "L2"));
    }
    // This rebuilds the server's births and the farm archive before each run of the import.
    auto prepare = [&] {
        indexedTable("PARTO", earlier);
        archive("partos", "SEGDAT.ZIP", "Nacimien.dat", farmBirthFields(), farm);
    };
    auto import = [&](bool full) {
        kit::ScriptedMessages msgs;
        importBirths(msgs, "SEGDAT.ZIP", "No");
        // When the drive is full any error text is accepted here. The wording is checked
        // afterwards against the two failures possible.
        if (full) msgs.expectError(QString());
        else msgs.expect("MSGAVISO", "Importados 6 partos");
        ASSERT_TRUE(shell::runLauncher("MNUVARIMPPARTOS"));
        msgs.verify();
        // Below the archive's unpacked table nothing can be taken; past it the births' writes fail.
        const QString said = msgs.texts("ERROR").value(0);
        if (full) {
            EXPECT_TRUE(said == "Se han producido errores en el proceso de descompresión" ||
                        said.contains("el fichero ha alcanzado el tamaño máximo"))
                << said.toStdString();
        }
    };
    auto nextStart = [&](bool) {
        const std::string index = shell::indexFilePath(FILEDAT("PARTO"));
        kit::ScriptedMessages msgs;
        // A rebuild notice is expected only when the index reports it needs one.
        if (xbase::CdxFile::needsRebuild(index))
            msgs.expect("MSGAVISO", "El índice de Nacimientos quedó a medio actualizar: se reconstruye a partir de la tabla");
        REINDEXARTEST(nullptr, {"PARTO"});
        msgs.verify();
        auto area = xbase::WorkArea::open(shell::dataFilePath(FILEDAT("PARTO")), {true, true, "LEIDA"});
        ASSERT_NO_THROW(area->openIndex(index));
        ASSERT_TRUE(area->setOrder("Madre"));
        // Every earlier mother must be found by the Madre order after the failed import and the
        // reindex.
        for (const Record& r : earlier)
            EXPECT_TRUE(area->seek(r.at("Madre").str)) << r.at("Madre").str;
        // Counting rows dated before kParto in the Parto_Madre order must give all 24 earlier
        // lambings.
        ASSERT_TRUE(area->setOrder("Parto_Madre"));
        QStringList byDate;
        for (area->goTop(); !area->eof(); area->skip())
            if (area->getDate("FechaParto") < kParto) byDate << QString::fromStdString(area->getString("Madre")).trimmed();
        EXPECT_EQ(byDate.size(), int(earlier.size()));
        // Each problem verifyIndexes reports is recorded as a separate failure.
        for (const auto& f : area->verifyIndexes()) ADD_FAILURE() << f;
    };
    atPointsOf(shell::indexFilePath(FILEDAT("PARTO")), prepare, import, nextStart);
}

// A source lacking a field the import reads is told, field by field, and the screen is not
// left hidden; on the meat server the births are in when the treatments lack theirs.
TEST_F(PartosTest, ASourceLackingAFieldSaysWhichOne)
{
    serverMode(true);
    indexedTable("PARTO", {});
    indexedTable("TRAT", {});
    std::vector<CampoDef> sinFecha;
    for (const CampoDef& f : fieldsOf("PARTO"))
        if (QString::fromStdString(f.name).compare("FechaParto", Qt::CaseInsensitive) != 0) sinFecha.push_back(f);
    // The source lacks FechaParto. The import must name that field and leave the file where it
    // was.
    table("partos/NACIMIEN.DAT", sinFecha, {{{"Madre", text("M1")}, {"NumProv", text("L1")}}});
    kit::ScriptedMessages msgs;
    importBirths(msgs, "NACIMIEN.DAT", "Si");
    msgs.expectError("Al fichero NACIMIEN.DAT le faltan los campos FechaParto");
    MNUVARIMPPARTOS();
    msgs.verify();
    EXPECT_TRUE(births().isEmpty());
    EXPECT_TRUE(exists("partos/NACIMIEN.DAT"));

    // The treatments table is built without Ident and Tratamien, to check both are listed,
    // comma-separated, in one message.
    std::vector<CampoDef> tratamientos;
    for (const CampoDef& f : fieldsOf("TRAT")) {
        const QString name = QString::fromStdString(f.name);
        if (name.compare("Ident", Qt::CaseInsensitive) != 0 && name.compare("Tratamien", Qt::CaseInsensitive) != 0)
            tratamientos.push_back(f);
    }
    // The refused bare table is removed so only the archive's members remain in partos.
    QFile::remove("partos/NACIMIEN.DAT");
    table("partos/Nacimien.dat", fieldsOf("PARTO"), {birth("M1", kParto, "L1")});
    table("partos/Tratamie.dat", tratamientos, {{{"Fecha", xbase::Value::ofDate(kParto)}}});
    zipFiles("partos/SEGDAT.ZIP", "partos", {"Nacimien.dat", "Tratamie.dat"});
    msgs.expectDialog("TFrmVarImpPartos").handle([](QDialog& d) {
        auto* screen = static_cast<TFrmVarImpPartos*>(&d);
        screen->oFichero->setText("partos/SEGDAT.ZIP");
        screen->oFecha->setText("01/02/24");
        screen->oImportar->click();
        // After the treatments error the screen is still shown, not left hidden.
        EXPECT_TRUE(d.isVisible()) << "the screen comes back";
        return kit::IdCancel;
    });
    // The births are reported as imported before the treatments error, so they stay in even though
    // the treatments fail.
    msgs.expect("MSGAVISO", "Importados 1 partos");
    msgs.expectError("Al fichero Tratamie.dat le faltan los campos Ident, Tratamien");
    MNUVARIMPPARTOS();
    msgs.verify();
    EXPECT_EQ(births(), QStringList{"M1|20240301|L1|P1|"});
    EXPECT_TRUE(rows("Tratamie.dat", {"Fecha"}).isEmpty());
}

// A value wider than the server's field is an error line, never cut to fit: cut, a lamb's
// number passes for its twin's, and the twin is dropped as already there.
TEST_F(PartosTest, AValueWiderThanItsFieldIsAnErrorLine)
{
    serverMode(false);
    indexedTable("PARTO", {});
    std::vector<CampoDef> wide = fieldsOf("PARTO");
    int numProvWidth = 0;
    for (CampoDef& f : wide)
        if (QString::fromStdString(f.name).compare("NumProv", Qt::CaseInsensitive) == 0) {
            numProvWidth = f.width;
            // The source's NumProv is widened to 8 characters, while the server keeps its narrower
            // width.
            f.width = 8;
        }
    // This guard makes sure the server field really is narrower, or the test would prove nothing.
    ASSERT_LT(numProvWidth, 8);
    // The two M1 lambs differ only in their last characters. Cut to the server's width they would
    // look the same.
    table("partos/NACIMIEN.DAT", wide,
          {birth("M1", kParto, "10000001"), birth("M1", kParto, "10000002"), birth("M2", kParto, "L1")});
    kit::ScriptedMessages msgs;
    importBirths(msgs, "NACIMIEN.DAT", "No");
    msgs.expect("MSGAVISO", "Importados 1 partos");
    // Both wide rows go to an error list that is closed with "&Salir". Only M2's row is imported.
    msgs.expect("MSGDEFNUM", "Existen errores en la importación de partos").press("&Salir");
    MNUVARIMPPARTOS();
    msgs.verify();
    EXPECT_EQ(births(), QStringList{"M2|20240301|L1|P1|"});
}

TEST_F(PartosTest, ANameWithoutFolderIsLookedForInPathPartos)
{
    serverMode(false);
    write("partos/SEGDAT.ZIP", "");
    kit::ScriptedMessages msgs;
    TFrmVarImpPartos form;
    // The dairy server preselects "No" for replacing.
    EXPECT_EQ(form.oReemplazar->currentText(), "No");
    form.oFichero->setText("SEGDAT.ZIP");
    EXPECT_TRUE(form.FicheroExit());
    // The name found in PathPartos is written back into the box with the setting's backslash.
    EXPECT_EQ(form.oFichero->text(), "partos\\SEGDAT.ZIP");
    form.oFichero->setText("OTRO.ZIP");
    msgs.expectError("No se encuentra el nombre de fichero indicado");
    // A bare name not present in PathPartos is refused with the not-found message.
    EXPECT_FALSE(form.FicheroExit());
    msgs.verify();
}

} // namespace
} // namespace exchange_test
