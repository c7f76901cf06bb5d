// The reversal of the codes of animals moved into flock PT: their records from before their
// entry get back the code of their birth flock.

#include "checks_fixture.h"

#include "checks/FrmHerDesasignarPadres.h"

using namespace checks_test;

namespace {

// Fixture for the reversal. SetUp builds the server's transponder table (Bolos) and reading table
// (CmTrazas), each with its index. It then gives PTAB123456 a treatment, a covering and a lambing
// on three dates around its entry into PT. The hoy field fixes today so that the animal without
// transponders has a record on each side of it.
class Desasignar : public ChecksTest {
protected:
    void SetUp() override
    {
        ChecksTest::SetUp();
        serverMode();
        // Bolos holds an animal's transponders by Identific, with FechaBaja set on retired ones;
        // CmTrazas holds the readings of a transponder, each with its centre and entry date.
        tabla("srv/Bolos.dat", "srv/Bolos.ind",
              {{"Identific", 'C', 10, 0}, {"Bolo", 'C', 16, 0}, {"Fecha", 'D', 8, 0}, {"FechaBaja", 'D', 8, 0}},
              {{"Identific", "Identific", "", false, false}, {"Bolo", "Bolo", "", false, false}});
        tabla("srv/CmTrazas.dat", "srv/CmTrazas.ind",
              {{"Entrada", 'D', 8, 0}, {"Bolo", 'C', 16, 0}, {"Centro", 'C', 20, 0}},
              {{"Bolo", "Bolo", "", false, false}});
        // PTAB123456 entered PT on 01/03/25 with its active transponder; its retired one
        // (sorted first) was read in another centre.
        add("srv/Bolos.dat", "srv/Bolos.ind", {{"Identific", "PTAB123456"}, {"Bolo", "724000000000001"}});
        add("srv/Bolos.dat", "srv/Bolos.ind",
            {{"Identific", "PTAB123456"}, {"Bolo", "724000000000002"}, {"FechaBaja", "01/01/24"}});
        // By the expected results, only PTAB123456's record of 15/02/25 is reverted. The 01/03/25
        // reading therefore marks the entry, and a record dated on the entry day counts as after
        // it.
        add("srv/CmTrazas.dat", "srv/CmTrazas.ind",
            {{"Bolo", "724000000000002"}, {"Centro", "PT GRANJA"}, {"Entrada", "01/10/24"}});
        add("srv/CmTrazas.dat", "srv/CmTrazas.ind",
            {{"Bolo", "724000000000002"}, {"Centro", "XX OTRA"}, {"Entrada", "01/03/24"}});
        add("srv/CmTrazas.dat", "srv/CmTrazas.ind",
            {{"Bolo", "724000000000002"}, {"Centro", "PT GRANJA"}, {"Entrada", "01/03/25"}});
        // One date before the entry, one on it and one after it, in each of the three tables, so
        // each table's test sees both sides of the boundary.
        for (const char* fecha : {"15/02/25", "01/03/25", "10/03/25"}) {
            trat({{"Ident", "PTAB123456"}, {"Fecha", fecha}, {"Tratamien", "VACUNA"}});
            cub({{"Madre", "PTAB123456"}, {"Padre", "ABAB900001"}, {"Fecha", fecha}, {"Tipo", "M"}});
            parto({{"NumProv", "25P001"}, {"Madre", "PTAB123456"}, {"FechaParto", fecha}, {"NCrias", "1"}});
        }
        // Born in PT: never touched. Without transponders: every record before today.
        trat({{"Ident", "PTPT123456"}, {"Fecha", "01/01/25"}, {"Tratamien", "VACUNA"}});
        // With no transponder rows, today (01/06/26) is the boundary: the 01/01/26 treatment
        // becomes CDCD000777 and the 02/06/26 one keeps PTCD000777.
        trat({{"Ident", "PTCD000777"}, {"Fecha", "01/01/26"}, {"Tratamien", "VACUNA"}});
        trat({{"Ident", "PTCD000777"}, {"Fecha", "02/06/26"}, {"Tratamien", "VACUNA"}});
    }
    // Creates the .dat with its fields, then reopens it to build the index file from the tags.
    static void tabla(const char* dat, const char* ind, const std::vector<xbase::FieldDef>& campos,
                      const std::vector<xbase::TagSpec>& tags)
    {
        xbase::WorkArea::create(dat, campos);
        xbase::WorkArea::open(dat, {false, false, ""})->createIndex(ind, tags);
    }
    // Code and date of every record of the table, in record order.
    static QStringList registros(const char* dat, const char* codigo, const char* fecha)
    {
        auto area = xbase::WorkArea::open(dat, {true, true, ""});
        QStringList out;
        for (area->goTop(); !area->eof(); area->skip()) {
            const QString c = SETTEXTO(area->getString(codigo)).trimmed();
            // Only the test animals' codes, in either their PT or reverted form, are listed. Other
            // rows the fixture's tables may hold do not disturb the comparison.
            if (c.startsWith(u"PT") || c.startsWith(u"ABAB12") || c.startsWith(u"CDCD"))
                out << c + QLatin1Char(' ') + DTOC2(area->getDate(fecha));
        }
        return out;
    }
    // Queues the form's handling. It presses Aceptar, checks the dialog result (IdOk for a
    // finished run, 0 for a cancelled or failed one) and answers IdCancel, so the launcher closes
    // the form after one run.
    static void desasignar(kit::ScriptedMessages& msgs, bool termina)
    {
        msgs.expectDialog("TFrmHerDesasignarPadres").handle([termina](QDialog& d) {
            d.findChild<QPushButton*>(QStringLiteral("oAceptar"))->click();
            EXPECT_EQ(d.result(), termina ? kit::IdOk : 0) << "a cancelled run shows the form again";
            return kit::IdCancel;
        });
    }
    kit::FixedToday hoy{xbase::Date::fromYmd(2026, 6, 1)};
};

// Intact is the seeded state. In the reverted list, only the two records before their boundaries
// change: PTAB123456 becomes ABAB123456 and PTCD000777 becomes CDCD000777.
const QStringList kTratIntactos{"PTAB123456 15/02/25", "PTAB123456 01/03/25", "PTAB123456 10/03/25",
                                "PTPT123456 01/01/25", "PTCD000777 01/01/26", "PTCD000777 02/06/26"};
const QStringList kTratRevertidos{"ABAB123456 15/02/25", "PTAB123456 01/03/25", "PTAB123456 10/03/25",
                                  "PTPT123456 01/01/25", "CDCD000777 01/01/26", "PTCD000777 02/06/26"};

// A finished run reverts the early records in treatments, coverings and lambings alike. The second
// run must leave the reverted treatments exactly as they are.
TEST_F(Desasignar, RecordsBeforeTheEntryIntoPTGetTheBirthFlockCode)
{
    kit::ScriptedMessages msgs;
    desasignar(msgs, true);
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUHERDESASIGNARPADRES")));
    msgs.verify();
    EXPECT_EQ(registros("Tratamie.dat", "Ident", "Fecha"), kTratRevertidos);
    EXPECT_EQ(registros("Cubricio.dat", "Madre", "Fecha"),
              QStringList({"ABAB123456 15/02/25", "PTAB123456 01/03/25", "PTAB123456 10/03/25"}));
    EXPECT_EQ(registros("nacimien.dat", "Madre", "FechaParto"),
              QStringList({"ABAB123456 15/02/25", "PTAB123456 01/03/25", "PTAB123456 10/03/25"}));
    // Nothing but the progress: no summary.
    for (const char* caja : {"ERROR", "MSGAVISO", "MSGINFO", "MSGARRAY"}) EXPECT_EQ(msgs.count(caja), 0) << caja;

    // A second run finds nothing before the entries.
    desasignar(msgs, true);
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUHERDESASIGNARPADRES")));
    msgs.verify();
    EXPECT_EQ(registros("Tratamie.dat", "Ident", "Fecha"), kTratRevertidos);
}

// The progress counts 3 treatment animals plus 5 of their records, 8 steps in all, so step 9 is
// the first covering animal. Treatments stay reverted, coverings and lambings stay untouched, and
// each table must then open without an exception.
TEST_F(Desasignar, CancelStopsTheRemainingSteps)
{
    kit::ScriptedMessages msgs;
    // Three animals of the treatments and five of their records are looked at: the coverings'
    // first animal is cancelled.
    msgs.expectProgress("PROCESANDO").cancelAt(9);
    desasignar(msgs, false);
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUHERDESASIGNARPADRES")));
    msgs.verify();
    EXPECT_EQ(registros("Tratamie.dat", "Ident", "Fecha"), kTratRevertidos);
    EXPECT_EQ(registros("Cubricio.dat", "Madre", "Fecha"),
              QStringList({"PTAB123456 15/02/25", "PTAB123456 01/03/25", "PTAB123456 10/03/25"}));
    EXPECT_EQ(registros("nacimien.dat", "Madre", "FechaParto"),
              QStringList({"PTAB123456 15/02/25", "PTAB123456 01/03/25", "PTAB123456 10/03/25"}));
    // The tables are let go.
    for (const char* dat : {"Cubricio.dat", "nacimien.dat", "Tratamie.dat"})
        EXPECT_NO_THROW(xbase::WorkArea::open(dat, {false, false, ""})) << dat;
}

// An area held open on nacimien.dat makes the run fail with "Error abriendo Nacimientos". The
// treatments stay intact, so the run opens the lambing table before it changes any table.
TEST_F(Desasignar, ALambingTableInUseStopsItBeforeAnyChange)
{
    auto otro = xbase::WorkArea::open("nacimien.dat", {true, true, ""});
    kit::ScriptedMessages msgs;
    desasignar(msgs, false);
    msgs.expectError("Error abriendo Nacimientos").containing();
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUHERDESASIGNARPADRES")));
    msgs.verify();
    EXPECT_EQ(registros("Tratamie.dat", "Ident", "Fecha"), kTratIntactos);
}

} // namespace
