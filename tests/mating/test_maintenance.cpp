// The covering maintenance tools: a flock's insemination date moved or deleted, and the
// coverings of a type deleted between dates, each under its cancellable progress window.

#include "mating_fixture.h"

#include "kit/ScriptedMessagesGTest.h"
#include "mating/FrmCubBorrarFecha.h"
#include "mating/FrmCubBorrarIntervalo.h"
#include "mating/FrmCubCambiaFecha.h"
#include "kit/IniFile.h"
#include "../kit/file_size_limit.h"

#include <QLabel>

#include <QDir>
#include <QPushButton>
#include <QTimer>

namespace {

using namespace mating_test;

class MaintenanceTest : public MatingTest {
protected:
    void SetUp() override
    {
        MatingTest::SetUp();
        // Every test sees 01/03/24 as today, so no date the tools check depends on the day the
        // suite runs.
        today_ = std::make_unique<kit::FixedToday>(day("01/03/24"));
        tmp_ = std::make_unique<OwnTempFolder>(path(QStringLiteral("tmp")));
        animal("CDCD000101", "H");
    }
    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the temporary folder and the fixed day go
        // before the base fixture cleans up.
        tmp_.reset();
        today_.reset();
        MatingTest::TearDown();
    }
    // Fills the form's fields in the order given, presses Aceptar as a user would, and then drains
    // pending events so the run and its message boxes finish before the dialog is checked; the
    // messages a test scripts beforehand must match that run exactly.
    template <class Form>
    void runTool(const std::vector<std::pair<const char*, QString>>& fields)
    {
        auto f = open<Form>();
        for (const auto& [name, value] : fields) type(*f, name, value);
        QTest::mouseClick(f->oAceptar, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->isVisible()) << "the dialog comes back after its run";
    }

    std::unique_ptr<kit::FixedToday> today_;
    std::unique_ptr<OwnTempFolder> tmp_;
};

// Three flock AB coverings on 10/02/24 must move, whatever their type. The one of 11/02/24 and the
// one of flock CD must stay. The real date is tried after, before and equal to the wrong one,
// since moving a key can put it back ahead of the walk.
TEST_F(MaintenanceTest, DateChangeMovesEveryCoveringOfTheFlockOnTheDate)
{
    // After and before the wrong date, and the wrong date itself: the walk must still end.
    for (const char* real : {"12/02/24", "08/02/24", "10/02/24"}) {
        SCOPED_TRACE(real);
        // The tables are rebuilt on each pass, so every real date starts from the same five
        // coverings.
        QFile::remove("cubricio.dat");
        QFile::remove("cubricio.ind");
        make("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
        covering({"ABAB900001", "ABAB000101", "10/02/24", "M", ""});
        covering({"ABAB900002", "ABAB000101", "10/02/24", "I", ""});
        covering({"ABAB900001", "ABAB000102", "10/02/24", "C", ""});
        covering({"ABAB900001", "ABAB000102", "11/02/24", "M", ""});
        covering({"CDCD900001", "CDCD000101", "10/02/24", "I", ""});
        kit::ScriptedMessages msgs;
        // A bound on the steps, so that a walk that never ends fails instead of hanging.
        msgs.expectProgress("PROCESANDO", "Cambiando fechas").cancelAt(100);
        // The count is 3 although ewe ABAB000101 appears twice, once under each ram: the tool
        // counts coverings changed, not distinct ewes.
        msgs.expect("MSGAVISO", "Actualizada la fecha de inseminación de 3 ovejas");
        runTool<TFrmCubCambiaFecha>({{"oGanaderia", "AB"}, {"oFecha", "10/02/24"}, {"oFechaReal", real}});
        msgs.verify();
        const std::vector<Cub> expected{{"ABAB900001", "ABAB000101", real, "M", ""},
                                        {"ABAB900002", "ABAB000101", real, "I", ""},
                                        {"ABAB900001", "ABAB000102", real, "C", ""},
                                        {"ABAB900001", "ABAB000102", "11/02/24", "M", ""},
                                        {"CDCD900001", "CDCD000101", "10/02/24", "I", ""}};
        // Only the three AB coverings of 10/02/24 carry the real date; the 11/02/24 one keeps its
        // date, and so does the CD one despite sharing the date.
        EXPECT_EQ(coverings(), expected);
    }
}

TEST_F(MaintenanceTest, DateDeletionTakesBothDuplicatesOfTheType)
{
    covering({"ABAB900001", "ABAB000101", "10/02/24", "I", ""});
    covering({"ABAB900001", "ABAB000101", "10/02/24", "I", ""});
    covering({"ABAB900001", "ABAB000101", "10/02/24", "M", ""});
    covering({"ABAB900001", "ABAB000102", "11/02/24", "I", ""});
    covering({"CDCD900001", "CDCD000101", "10/02/24", "I", ""});
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Borrada la inseminación de 2 ovejas");
    runTool<TFrmCubBorrarFecha>({{"oGanaderia", "AB"}, {"oFecha", "10/02/24"}, {"oTipo", "Intrauterina"}});
    msgs.verify();
    const std::vector<Cub> expected{{"ABAB900001", "ABAB000101", "10/02/24", "M", ""},
                                    {"ABAB900001", "ABAB000102", "11/02/24", "I", ""},
                                    {"CDCD900001", "CDCD000101", "10/02/24", "I", ""}};
    EXPECT_EQ(coverings(), expected);
}

TEST_F(MaintenanceTest, UnknownFlockFindsNothing)
{
    covering({"ABAB900001", "ABAB000101", "10/02/24", "I", ""});
    // A snapshot taken before the runs, so the final check proves neither tool touched the table.
    const auto before = coverings();
    kit::ScriptedMessages msgs;
    msgs.expectError("No se encontraron ovejas con las condiciones indicadas");
    runTool<TFrmCubCambiaFecha>({{"oGanaderia", "ZZ"}, {"oFecha", "10/02/24"}, {"oFechaReal", "12/02/24"}});
    msgs.expectError("No se encontraron ovejas con las condiciones indicadas");
    runTool<TFrmCubBorrarFecha>({{"oGanaderia", "ZZ"}, {"oFecha", "10/02/24"}, {"oTipo", "Intrauterina"}});
    msgs.verify();
    EXPECT_EQ(coverings(), before);
}

// A flock is two letters: one alone would take in every flock beginning with it.
TEST_F(MaintenanceTest, OneLetterIsNoFlock)
{
    // Both flocks begin with A, so taking "A" as a prefix would reach both of them.
    covering({"ABAB900001", "ABAB000101", "10/02/24", "I", ""});
    covering({"ACAC900001", "ACAC000101", "10/02/24", "I", ""});
    const auto before = coverings();
    kit::ScriptedMessages msgs;
    auto f = open<TFrmCubBorrarFecha>();
    type(*f, "oGanaderia", "A");
    msgs.expectError("Ha de indicar la ganadería a cambiar");
    // Leaving the flock field with a single letter raises the error and puts focus back on that
    // field.
    go(*f, "oFecha");
    msgs.verify();
    EXPECT_EQ(focused(), "oGanaderia");
    // The text and type are set directly, without passing through each field's own leave checks,
    // so AceptarClick's own flock check is what stops the run.
    f->oFecha->setText("10/02/24");
    f->oTipo->setCurrentIndex(2);
    msgs.expectError("Ha de indicar la ganadería a cambiar");
    f->AceptarClick();
    msgs.verify();
    EXPECT_EQ(coverings(), before);
}

// The cancel comes at the second progress step, so only the first of the three coverings gets the
// new date. The report still gives that one, and nothing is undone.
TEST_F(MaintenanceTest, CancelKeepsWhatWasDoneAndReportsIt)
{
    for (const char* ewe : {"ABAB000101", "ABAB000102", "ABAB000103"})
        covering({"ABAB900001", ewe, "10/02/24", "I", ""});
    kit::ScriptedMessages msgs;
    msgs.expectProgress("PROCESANDO", "Cambiando fechas").cancelAt(2);
    msgs.expect("MSGAVISO", "Actualizada la fecha de inseminación de 1 ovejas");
    runTool<TFrmCubCambiaFecha>({{"oGanaderia", "AB"}, {"oFecha", "10/02/24"}, {"oFechaReal", "12/02/24"}});
    msgs.verify();
    const std::vector<Cub> expected{{"ABAB900001", "ABAB000101", "12/02/24", "I", ""},
                                    {"ABAB900001", "ABAB000102", "10/02/24", "I", ""},
                                    {"ABAB900001", "ABAB000103", "10/02/24", "I", ""}};
    EXPECT_EQ(coverings(), expected);
}

// Each field is checked as it is left, in order. A missing flock sends focus back to oGanaderia
// and a missing date back to oFecha. Pressing Aceptar with no real date sends it to oFechaReal.
TEST_F(MaintenanceTest, FlockAndDatesAreRequired)
{
    kit::ScriptedMessages msgs;
    auto f = open<TFrmCubCambiaFecha>();
    msgs.expectError("Ha de indicar la ganadería a cambiar");
    go(*f, "oFecha");
    EXPECT_EQ(focused(), "oGanaderia");
    type(*f, "oGanaderia", "AB");
    go(*f, "oFecha");
    msgs.expectError("Ha de indicar la fecha a cambiar");
    go(*f, "oFechaReal");
    EXPECT_EQ(focused(), "oFecha");
    type(*f, "oFecha", "10/02/24");
    msgs.expectError("Ha de indicar la fecha correcta de la inseminación");
    QTest::mouseClick(f->oAceptar, Qt::LeftButton);
    msgs.verify();
    EXPECT_EQ(focused(), "oFechaReal");
}

// In a server edition the flock tools show the flock band and name the flock's farmer.
TEST_F(MaintenanceTest, ServerEditionNamesTheFlock)
{
    // The server path written to the ini file under Insemina/PathZolta points at the srv folder,
    // where the flock tables are built next.
    ASSERT_TRUE(QDir().mkpath(path("srv")));
    ASSERT_TRUE(kit::IniFile::write(path("Velmor.ini"), "Insemina", "PathZolta", path("srv")));
    std::vector<xbase::FieldDef> defs;
    // Both server tables take the association's GANADERI layout. Only Ganaderi.dbf gets a row,
    // flock AB with its farmer's name; GanBaja.dat stays empty.
    for (const CampoDef& c : ESTRUCTURAASOCIACION("GANADERI")) defs.push_back({c.name, c.type, c.width, c.decimals});
    for (const char* name : {"srv/Ganaderi.dbf", "srv/GanBaja.dat"}) {
        xbase::WorkArea::create(name, defs);
        auto area = xbase::WorkArea::open(name, {false, false, ""});
        // Each table's index file name is its own with the extension replaced by .ind. The index
        // is keyed on SIGLA, so the flock can be looked up by its two letters.
        area->createIndex(QString(name).replace(".dbf", ".ind").replace(".dat", ".ind").toStdString(),
                          {{"SIGLA", "Sigla", "", false, false}});
        if (QString(name).endsWith("dbf")) {
            ASSERT_TRUE(area->append());
            area->putString("SIGLA", "AB");
            area->putString("GANADERO", "ANA GRANJA");
            area->commit();
        }
    }
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
    kit::ScriptedMessages msgs;
    auto f = open<TFrmCubBorrarFecha>();
    EXPECT_TRUE(f->oGanaderia->isVisible());
    type(*f, "oGanaderia", "AB");
    go(*f, "oFecha");
    // The farmer's name shows once focus leaves the flock field.
    EXPECT_EQ(f->oTxtGanaderia->text(), "ANA GRANJA");
    msgs.verify();
}

// Of the seven coverings, three fall within 10/02 to 20/02 with ram ABAB900001 and type I: the one
// on the start, the 15/02 one of ewe ABAB000102, and the one on the end. Hence the "Borradas 3".
TEST_F(MaintenanceTest, IntervalIncludesBothEndsAndHonoursTheRam)
{
    covering({"ABAB900001", "ABAB000101", "09/02/24", "I", ""}); // before the start
    covering({"ABAB900001", "ABAB000101", "10/02/24", "I", ""}); // on the start
    covering({"ABAB900001", "ABAB000102", "15/02/24", "I", ""});
    covering({"ABAB900002", "ABAB000103", "15/02/24", "I", ""}); // another ram
    covering({"ABAB900001", "ABAB000103", "15/02/24", "M", ""}); // another type
    covering({"ABAB900001", "ABAB000102", "20/02/24", "I", ""}); // on the end
    covering({"ABAB900001", "ABAB000102", "21/02/24", "I", ""}); // after the end
    // The index bytes are kept so the run can be shown to leave cubricio.ind byte for byte as it
    // was.
    const QByteArray index = readFile("cubricio.ind");
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Borradas 3 cubriciones");
    auto f = open<TFrmCubBorrarIntervalo>();
    type(*f, "oDesde", "10/02/24");
    type(*f, "oHasta", "20/02/24");
    type(*f, "oTipo", "Intrauterina");
    type(*f, "oPadre", "900001"); // completed with the farm's code
    QTest::mouseClick(f->oAceptar, Qt::LeftButton);
    msgs.verify();
    // The six-digit ram is completed with the flock's letters before the search, and the field
    // keeps the full code.
    EXPECT_EQ(f->oPadre->text(), "ABAB900001");
    const std::vector<Cub> expected{{"ABAB900001", "ABAB000101", "09/02/24", "I", ""},
                                    {"ABAB900002", "ABAB000103", "15/02/24", "I", ""},
                                    {"ABAB900001", "ABAB000103", "15/02/24", "M", ""},
                                    {"ABAB900001", "ABAB000102", "21/02/24", "I", ""}};
    EXPECT_EQ(coverings(), expected);
    EXPECT_EQ(readFile("cubricio.ind"), index);
    // No temporary file may be left behind after a run that succeeds.
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(",").toStdString();

    // Nothing more of that ram and type.
    msgs.expectError("No se encontraron cubriciones con las condiciones indicadas");
    // A second run with the same conditions has nothing left to delete and says so.
    QTest::mouseClick(f->oAceptar, Qt::LeftButton);
    msgs.verify();
}

// Run modally, as its launcher runs it: hidden during the run, the dialog is there again
// afterwards for the next deletion.
TEST_F(MaintenanceTest, IntervalDialogComesBackAfterItsModalRun)
{
    covering({"ABAB900001", "ABAB000101", "10/02/24", "I", ""});
    kit::ScriptedMessages msgs;
    msgs.expect("MSGAVISO", "Borradas 1 cubriciones");
    TFrmCubBorrarIntervalo f;
    bool returned = false;
    bool openAfterRun = false;
    // The zero-delay timer runs inside exec's own event loop, so the typing and the click happen
    // while the dialog is modal.
    QTimer::singleShot(0, &f, [&] {
        type(f, "oDesde", "10/02/24");
        type(f, "oHasta", "10/02/24");
        type(f, "oTipo", "Intrauterina");
        QTest::mouseClick(f.oAceptar, Qt::LeftButton);
        // This runs only after the click's deletion has returned, and still inside exec. If
        // returned is still false, exec has not ended, and a visible dialog shows it came back for
        // the next deletion.
        QTimer::singleShot(0, &f, [&] {
            openAfterRun = !returned && f.isVisible();
            // Rejecting ends exec, so the test goes on; without it the modal loop would never
            // return.
            f.reject();
        });
    });
    f.exec();
    returned = true;
    QCoreApplication::processEvents();
    msgs.verify();
    EXPECT_TRUE(openAfterRun);
    EXPECT_TRUE(coverings().empty());
}

TEST_F(MaintenanceTest, IntervalChecksAtAceptar)
{
    kit::ScriptedMessages msgs;
    auto f = open<TFrmCubBorrarIntervalo>();
    // The texts are set directly, so the checks seen here are Aceptar's alone. The reversed
    // interval sends focus to oDesde; once the end is fixed, the missing type sends focus to
    // oTipo.
    f->oDesde->setText("20/02/24");
    f->oHasta->setText("10/02/24");
    msgs.expectError("La fecha final no puede ser anterior a la inicial");
    f->AceptarClick();
    EXPECT_EQ(focused(), "oDesde");
    f->oHasta->setText("25/02/24");
    msgs.expectError("Ha de indicar el tipo de cubrición");
    f->AceptarClick();
    msgs.verify();
    EXPECT_EQ(focused(), "oTipo");
}

// A covering that another station holds is waited for with the program's retry rule. Released
// meanwhile, it is done with the rest; when the user gives up, the run stops there with its
// error and the count of what it did, instead of telling of a success over a covering it passed
// over.
TEST_F(MaintenanceTest, AHeldCoveringIsWaitedForOrStopsTheRunWithItsCount)
{
    // Each tool differs only in how it is run, its progress caption, its error text, its two count
    // messages and the table expected after all three coverings or after the first alone.
    struct Case {
        const char* tool;
        std::function<void()> run;
        const char* progress;
        const char* error;
        const char* done;   // the count message after the two first coverings
        const char* stopped; // ... after the first alone
        std::vector<Cub> allDone;
        std::vector<Cub> firstDone;
    };
    const std::vector<Cub> before{{"ABAB900001", "ABAB000101", "10/02/24", "I", ""},
                                  {"ABAB900001", "ABAB000102", "10/02/24", "I", ""},
                                  {"ABAB900001", "ABAB000103", "10/02/24", "I", ""}};
    // For example, moved(1) gives ewe ABAB000101 the date 12/02/24 and leaves the other two on
    // 10/02/24.
    auto moved = [&](size_t n) {
        std::vector<Cub> out = before;
        for (size_t i = 0; i < n; ++i) out[i].fecha = "12/02/24";
        return out;
    };
    // For example, deleted(1) drops the first covering and keeps those of ewes ABAB000102 and
    // ABAB000103.
    auto deleted = [&](size_t n) { return std::vector<Cub>(before.begin() + long(n), before.end()); };
    const std::vector<Case> cases{
        {"date change",
         [this] {
             runTool<TFrmCubCambiaFecha>({{"oGanaderia", "AB"}, {"oFecha", "10/02/24"}, {"oFechaReal", "12/02/24"}});
         },
         "Cambiando fechas", "Error cambiando fechas de inseminación",
         "Actualizada la fecha de inseminación de 3 ovejas", "Actualizada la fecha de inseminación de 1 ovejas",
         moved(3), moved(1)},
        {"date deletion",
         [this] {
             runTool<TFrmCubBorrarFecha>({{"oGanaderia", "AB"}, {"oFecha", "10/02/24"}, {"oTipo", "Intrauterina"}});
         },
         "Borrando inseminación", "Error borrando inseminación", "Borrada la inseminación de 3 ovejas",
         "Borrada la inseminación de 1 ovejas", deleted(3), deleted(1)},
        {"deletion between dates",
         [] {
             auto f = open<TFrmCubBorrarIntervalo>();
             type(*f, "oDesde", "10/02/24");
             type(*f, "oHasta", "10/02/24");
             type(*f, "oTipo", "Intrauterina");
             QTest::mouseClick(f->oAceptar, Qt::LeftButton);
         },
         "Borrando cubriciones", "Error borrando cubriciones", "Borradas 3 cubriciones", "Borradas 1 cubriciones",
         deleted(3), deleted(1)},
    };
    // Each tool is run twice: once with the lock released while the run waits, and once with the
    // user giving up.
    for (const Case& c : cases) {
        for (bool giveUp : {false, true}) {
            SCOPED_TRACE(std::string(c.tool) + (giveUp ? ", the user gives up" : ", released meanwhile"));
            QFile::remove("cubricio.dat");
            QFile::remove("cubricio.ind");
            make("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
            for (const Cub& cub : before) covering(cub);
            // The other station holds the second record, so each run gets through the first
            // covering before meeting the lock.
            OtherStation other("cubricio.dat", 2);
            ASSERT_TRUE(other.holding());
            kit::ScriptedMessages msgs;
            // A bound on the steps, as in the date-change test, so that a run that never ends
            // fails instead of hanging.
            msgs.expectProgress("PROCESANDO", c.progress).cancelAt(100);
            if (giveUp) {
                // Answering false to the retry box is the user giving up. The run must then stop
                // with the error text and the count of one on separate lines.
                msgs.expect("MSGREINTENTARCANCELAR", "El registro se está editando").answer(false);
                msgs.expectError(QString::fromUtf8(c.error) + u'\n' + QString::fromUtf8(c.stopped));
            } else {
                // The other station saves while the tries go on.
                QTimer::singleShot(700, [&other] { other.release(); });
                // Once the lock is released mid-wait, all three coverings are done and the success
                // count reports 3.
                msgs.expect("MSGAVISO", c.done);
            }
            c.run();
            msgs.verify();
            // After giving up, only the first covering has changed. The held one and the one after
            // it are as before.
            EXPECT_EQ(coverings(), giveUp ? c.firstDone : c.allDone);
            EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(",").toStdString();
        }
    }
}

// A write that fails during the deletion between dates (a full disk) stops it with one box of its
// error and count, and its temporary tag goes all the same.
TEST_F(MaintenanceTest, IntervalWriteErrorStopsWithItsCountAndDropsTheTemporaryTag)
{
    // Coverings of another day ahead of those deleted: the drive fills where the deleted ones
    // begin, and the temporary tag, built first over the whole table, still fits under that
    // (a key takes less room than a record).
    constexpr unsigned kAhead = 300;
    for (unsigned i = 0; i < kAhead; ++i) covering({"ABAB900001", "ABAB000101", "10/01/24", "I", ""});
    // This is the file offset of record kAhead + 1, the first deleted covering. The size limit
    // therefore lets the 300 earlier records stand and fails the first write of the deletion.
    const rlim_t firstDeleted = layout().offsetOf(kAhead + 1);
    const std::vector<Cub> deleted{{"ABAB900001", "ABAB000101", "10/02/24", "I", ""},
                                   {"ABAB900001", "ABAB000102", "10/02/24", "I", ""}};
    for (const Cub& c : deleted) covering(c);
    const QByteArray index = readFile("cubricio.ind");
    kit::ScriptedMessages msgs;
    // The write fails on the first covering to delete, so the single error box reports a count of
    // 0.
    msgs.expectError("Error borrando cubriciones\nBorradas 0 cubriciones");
    auto f = open<TFrmCubBorrarIntervalo>();
    type(*f, "oDesde", "10/02/24");
    type(*f, "oHasta", "10/02/24");
    type(*f, "oTipo", "Intrauterina");
    {
        // The size limit holds only within this block, for the click and its run; the checks after
        // it read files under no limit.
        FileSizeLimit full(firstDeleted);
        QTest::mouseClick(f->oAceptar, Qt::LeftButton);
    }
    msgs.verify();
    EXPECT_TRUE(f->isVisible());
    f->close();
    // The dialog is closed and destroyed before the table is read back.
    f.reset();
    const std::vector<Cub> all = coverings();
    ASSERT_EQ(all.size(), kAhead + deleted.size());
    // All 302 records are still there, and the last two are the coverings the failed run was to
    // delete, unchanged.
    EXPECT_EQ(std::vector<Cub>(all.begin() + kAhead, all.end()), deleted);
    EXPECT_EQ(readFile("cubricio.ind"), index);
    // The temporary tag built over the whole table must be gone even though the run failed.
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(",").toStdString();
}

} // namespace
