// The covering entry driven as a user drives it, offscreen, with the scripted message service:
// the ram step and the ewe step, every refusal with the focus kept, the warnings that let the
// covering through, and the records written compared field by field.

#include "mating_fixture.h"

#include "kit/ArrayBrowse.h"
#include "kit/ScriptedMessagesGTest.h"
#include "mating/FrmCubAlta.h"
#include "mating/Launchers.h"
#include "shell/Launchers.h"

#include <QLabel>
#include <QPushButton>

namespace {

using namespace mating_test;

const QString kYaCubierta = QStringLiteral("Oveja ya cubierta en la fecha indicada");
const QString kDoce = QStringLiteral("No han pasado 12 días entre cubriciones");

class EntryTest : public MatingTest {
protected:
    // Today is pinned to 01/03/24, so the start and end dates the screen fills in, and every
    // refusal case that does not type dates, use that day.
    void SetUp() override
    {
        MatingTest::SetUp();
        today_ = std::make_unique<kit::FixedToday>(day("01/03/24"));
    }
    void TearDown() override
    {
        // The pinned day is dropped before the base tear-down, so it never outlives the test's
        // folder.
        today_.reset();
        MatingTest::TearDown();
    }

    std::unique_ptr<TFrmCubAlta> entry()
    {
        auto f = open<TFrmCubAlta>();
        // A fresh screen must start in the ram step with the ram's field focused.
        EXPECT_EQ(focused(), "oPadre");
        return f;
    }
    // The ram step typed field after field and confirmed by leaving the type for Aceptar.
    static void ramStep(TFrmCubAlta& f, const QString& padre, const QString& desde, const QString& hasta,
                        const QString& tipo)
    {
        // Each field is entered in order, so the exit check of the field before runs, as with Tab.
        type(f, "oPadre", padre);
        type(f, "oFecha", desde);
        type(f, "oHasta", hasta);
        type(f, "oTipo", tipo);
        go(f, "oAceptar");
        QCoreApplication::processEvents();
    }
    static void accept(TFrmCubAlta& f)
    {
        QTest::mouseClick(f.oAceptar, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    static void ewe(TFrmCubAlta& f, const QString& madre)
    {
        type(f, "oMadre", madre);
        accept(f);
    }

    std::unique_ptr<kit::FixedToday> today_;
};

TEST_F(EntryTest, NaturalMatingOfTwoEwesWritesTheirStepsAndGridRows)
{
    kit::ScriptedMessages msgs;
    auto f = entry();
    EXPECT_EQ(f->oFecha->text(), "01/03/24");
    EXPECT_EQ(f->oHasta->text(), "01/03/24");
    EXPECT_EQ(f->oTipo->currentIndex(), -1);
    // Codes typed short are completed with the farm's code.
    ramStep(*f, "900001", "01/03/24", "31/03/24", "Monta natural");
    ASSERT_EQ(f->paso(), 2);
    EXPECT_EQ(focused(), "oMadre");
    EXPECT_TRUE(f->oPadre->isHidden());
    EXPECT_EQ(f->oPadreCopia->text(), "ABAB900001");
    EXPECT_EQ(f->oTipoCopia->text(), "Monta natural");
    EXPECT_TRUE(f->oNota->isHidden()) << "notes are for the association editions";

    // After a stored ewe the field is cleared and keeps the focus, ready for the next ewe of the
    // same ram.
    ewe(*f, "ABAB000101");
    EXPECT_EQ(f->oMadre->text(), "");
    EXPECT_EQ(focused(), "oMadre");
    ewe(*f, "000102");
    const std::vector<Cub> expected{
        {"ABAB900001", "ABAB000101", "01/03/24", "M", "0"}, {"ABAB900001", "ABAB000101", "16/03/24", "M", "0"},
        {"ABAB900001", "ABAB000101", "31/03/24", "M", "0"}, {"ABAB900001", "ABAB000102", "01/03/24", "M", "0"},
        {"ABAB900001", "ABAB000102", "16/03/24", "M", "0"}, {"ABAB900001", "ABAB000102", "31/03/24", "M", "0"}};
    EXPECT_EQ(coverings(), expected);
    // The grid gets one row per ewe with the whole period, not one per stored record. The row just
    // added becomes the current one.
    EXPECT_EQ(f->oBrowse->rows(),
              (std::vector<QStringList>{{"ABAB900001", "01/03/24", "31/03/24", "M", "ABAB000101", ""},
                                        {"ABAB900001", "01/03/24", "31/03/24", "M", "ABAB000102", ""}}));
    EXPECT_EQ(f->oBrowse->currentRow(), 1);
    // Not a single message was shown during the whole entry.
    EXPECT_TRUE(msgs.records().empty());
}

// The association editions: the note list in the ewe step, its position stored as one digit.
struct NotaCase {
    const char* nota;   // chosen in the ewe step (nullptr: none)
    const char* stored; // Observa
    const char* shown;  // the grid's last column
};

class NotaTest : public EntryTest, public ::testing::WithParamInterface<NotaCase> {};

TEST_P(NotaTest, NoteStoredAsItsListPosition)
{
    const NotaCase& c = GetParam();
    // With cTipoServer set to L the ewe step shows the note list. Its seventh item is blank, and
    // the stored digit is the position from 1.
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
    kit::ScriptedMessages msgs;
    auto f = entry();
    EXPECT_TRUE(f->oNota->isHidden()) << "not in the ram step";
    ramStep(*f, "ABAB900002", "01/03/24", "05/03/24", "Intrauterina");
    EXPECT_TRUE(f->oNota->isVisible());
    EXPECT_EQ(f->oNota->count(), 7);
    type(*f, "oMadre", "ABAB000101");
    type(*f, "oNota", c.nota ? QString::fromUtf8(c.nota) : QString());
    accept(*f);
    EXPECT_EQ(coverings(), (std::vector<Cub>{{"ABAB900002", "ABAB000101", "01/03/24", "I", c.stored},
                                             {"ABAB900002", "ABAB000101", "05/03/24", "I", c.stored}}));
    EXPECT_EQ(f->oBrowse->cell(0, 5), QString::fromUtf8(c.shown));
    EXPECT_EQ(f->oNota->currentIndex(), -1) << "cleared for the next ewe";
}

// No choice stores "0", a note stores its position (Sucia 1, Preñada 4, Diluye 6), and the blank
// seventh item stores "7" yet shows as empty in the grid.
INSTANTIATE_TEST_SUITE_P(Notes, NotaTest,
                         ::testing::Values(NotaCase{nullptr, "0", ""}, NotaCase{"Sucia", "1", "Sucia"},
                                           NotaCase{"Preñada", "4", "Preñada"}, NotaCase{"Diluye", "6", "Diluye"},
                                           NotaCase{"", "7", ""}));

TEST_F(EntryTest, NoteKeysSelectAndMoveOn)
{
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
    struct KeyCase {
        Qt::Key key;
        int index; // -1: the key is not the list's
    };
    // The digit 4 selects position 4, at index 3, while letters select by their item, and Space
    // selects the blank seventh item. 7 is not one of the list's keys, so nothing is chosen and
    // the focus stays.
    const KeyCase cases[] = {{Qt::Key_4, 3}, {Qt::Key_S, 0}, {Qt::Key_E, 2}, {Qt::Key_D, 5},
                             {Qt::Key_Space, 6}, {Qt::Key_7, -1}};
    kit::ScriptedMessages msgs;
    auto f = entry();
    ramStep(*f, "ABAB900001", "01/03/24", "01/03/24", "Cervical");
    type(*f, "oMadre", "ABAB000101");
    for (const KeyCase& k : cases) {
        // The focus is brought back and the choice cleared before each key, because a matching key
        // moves the focus on to Aceptar. Otherwise the last key's choice would carry over.
        go(*f, "oNota");
        f->oNota->setCurrentIndex(-1);
        QTest::keyClick(f->oNota, k.key);
        if (k.index < 0) {
            EXPECT_EQ(focused(), "oNota") << QTest::toString(k.key);
            continue;
        }
        EXPECT_EQ(f->oNota->currentIndex(), k.index) << QTest::toString(k.key);
        EXPECT_EQ(focused(), "oAceptar") << QTest::toString(k.key);
    }
}

TEST_F(EntryTest, BlankNoteIsClearedWhenTheRamStepIsConfirmedAndDiluyeIsKept)
{
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
    kit::ScriptedMessages msgs;
    auto f = entry();
    ramStep(*f, "ABAB900002", "01/03/24", "01/03/24", "Cervical");
    // The blank item is the seventh; Diluye, the sixth, is a note like the others.
    for (const auto& [nota, after] : {std::pair{QString::fromUtf8(""), -1}, std::pair{QStringLiteral("Diluye"), 5}}) {
        type(*f, "oMadre", "ABAB000101");
        type(*f, "oNota", nota);
        ASSERT_EQ(f->oNota->currentIndex(), nota.isEmpty() ? 6 : 5);
        // Going back with Cancelar and confirming the ram step again clears the blank choice to
        // -1, but leaves Diluye selected.
        QTest::mouseClick(f->oCancelar, Qt::LeftButton);
        ASSERT_EQ(f->paso(), 1);
        go(*f, "oTipo");
        go(*f, "oAceptar");
        QCoreApplication::processEvents();
        ASSERT_EQ(f->paso(), 2);
        EXPECT_EQ(f->oNota->currentIndex(), after) << nota.toStdString();
    }
}

TEST_F(EntryTest, TypeKeysSelectAndConfirmTheRamStep)
{
    struct KeyCase {
        Qt::Key key;
        const char* tipo;
    };
    // A single key both selects the type and confirms the ram step: 1 for natural mating, C for
    // cervical, 3 for intrauterine.
    for (const KeyCase& k : {KeyCase{Qt::Key_1, "M"}, KeyCase{Qt::Key_C, "C"}, KeyCase{Qt::Key_3, "I"}}) {
        kit::ScriptedMessages msgs;
        auto f = entry();
        type(*f, "oPadre", "ABAB900001");
        type(*f, "oFecha", "01/03/24");
        type(*f, "oHasta", "01/03/24");
        go(*f, "oTipo");
        QTest::keyClick(f->oTipo, k.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->paso(), 2) << k.tipo;
        EXPECT_EQ(f->oTipo->currentText().left(1), QLatin1String(k.tipo));
        EXPECT_EQ(focused(), "oMadre");
    }
}

// Each refusal: its message, the focus kept on the field at fault, nothing written.
struct Refusal {
    const char* name;
    // An oAceptar entry confirms the ram step by moving the focus to the button. It does not press
    // it.
    std::vector<std::pair<const char*, QString>> typed; // after the ram and dates are given
    // The focus is sent to this field so that the exit check of the field at fault runs.
    const char* leaveToward;
    QString message;
    const char* focus;
};

class RefusalTest : public EntryTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, KeepsTheFocusAndWritesNothing)
{
    const Refusal& r = GetParam();
    // The seeded covering of ABAB000103 on the pinned day is what the last case hits. It is also
    // why one record must remain afterwards.
    covering({"ABAB900002", "ABAB000103", "01/03/24", "M", ""});
    kit::ScriptedMessages msgs;
    auto f = entry();
    for (const auto& [field, value] : r.typed) {
        if (QLatin1String(field) == QLatin1String("oAceptar")) {
            go(*f, "oAceptar");
            QCoreApplication::processEvents();
            continue;
        }
        type(*f, field, value);
    }
    // Each refusal is expected twice: once on leaving the field, and once more when Aceptar is
    // pressed.
    msgs.expectError(r.message);
    go(*f, r.leaveToward);
    QCoreApplication::processEvents();
    EXPECT_EQ(focused(), QLatin1String(r.focus));
    msgs.expectError(r.message);
    accept(*f); // pressing Aceptar is refused the same way
    EXPECT_EQ(focused(), QLatin1String(r.focus));
    EXPECT_TRUE(coverings().size() == 1);
}

const std::pair<const char*, QString> kRam{"oPadre", "ABAB900001"};
const std::pair<const char*, QString> kTipo{"oTipo", "Monta natural"};
const std::pair<const char*, QString> kConfirm{"oAceptar", {}};

INSTANTIATE_TEST_SUITE_P(
    Entry, RefusalTest,
    ::testing::Values(
        Refusal{"empty start", {kRam, {"oFecha", ""}}, "oHasta", "Ha de indicar la fecha de inicio de la cubrición", "oFecha"},
        Refusal{"bad start", {kRam, {"oFecha", "31/02/24"}}, "oHasta", "Fecha incorrecta", "oFecha"},
        Refusal{"empty end", {kRam, {"oHasta", ""}}, "oTipo", "Ha de indicar la fecha final de la cubrición", "oHasta"},
        Refusal{"end before start",
                {kRam, {"oFecha", "10/03/24"}, {"oHasta", "09/03/24"}},
                "oTipo",
                "La fecha final no puede ser anterior a la inicial",
                "oHasta"},
        Refusal{"no type", {kRam, {"oTipo", QString()}}, "oAceptar", "Ha de indicar el tipo de cubrición", "oTipo"},
        Refusal{"empty ewe", {kRam, kTipo, kConfirm, {"oMadre", ""}}, "oAceptar", "Ha de indicar el código de la oveja",
                "oMadre"},
        Refusal{"ewe covered on the start date",
                {kRam, kTipo, kConfirm, {"oMadre", "ABAB000103"}},
                "oAceptar",
                "Oveja ya cubierta en la fecha indicada",
                "oMadre"}),
    [](const auto& info) {
        // Test parameter names may hold only letters, digits and underscores, so the spaces are
        // replaced.
        std::string s = info.param.name;
        for (char& c : s)
            if (c == ' ') c = '_';
        return s;
    });

// A ewe covered a few days before the start: warned (and then not sex-checked) but stored.
TEST_F(EntryTest, TwelveDayWarningLetsTheCoveringThrough)
{
    struct Case {
        int daysBefore;
        QStringList messages;
    };
    // ABAB000109 is registered as a ram: the sex check speaks only when the 12-day test did not.
    animal("ABAB000109", "M");
    // A covering 12 days before still warns, while one 13 days before does not, which lets the sex
    // check speak. One day before warns as well.
    const Case cases[] = {{12, {kDoce}}, {13, {"La oveja indicada figura como Macho"}}, {1, {kDoce}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.daysBefore);
        // The coverings table is made afresh for each case, so that an earlier case's records
        // cannot set off the warning.
        QFile::remove("cubricio.dat");
        QFile::remove("cubricio.ind");
        make("cubricio.dat", "cubricio.ind", "CUB", ESTRUCTURA("CUB"));
        // For 12, the earlier covering is on 03/03/24; for 13 it is on 02/03/24; for 1 it is on
        // 14/03/24.
        const std::string before = kit::dateToText(day("15/03/24").addDays(-c.daysBefore)).toStdString();
        covering({"ABAB900002", "ABAB000109", before, "C", "0"});
        kit::ScriptedMessages msgs;
        for (const QString& m : c.messages) msgs.expectError(m);
        auto f = entry();
        ramStep(*f, "ABAB900001", "15/03/24", "15/03/24", "Cervical");
        ewe(*f, "ABAB000109");
        EXPECT_EQ(focused(), "oMadre") << "the warning leaves the user in the field";
        // The same ewe confirmed again is taken, with no second warning.
        accept(*f);
        EXPECT_EQ(coverings(), (std::vector<Cub>{{"ABAB900002", "ABAB000109", before, "C", "0"},
                                                 {"ABAB900001", "ABAB000109", "15/03/24", "C", "0"}}));
        // The screen is closed before the next case removes and recreates the table files.
        f.reset();
    }
}

// A ewe in no register is only a warning, but the user is left in her field with the code
// selected; the same code confirmed again is stored. Esc then asks nothing of the ewe typed.
TEST_F(EntryTest, UnknownEweIsWarnedInHerFieldAndStoredWhenConfirmedAgain)
{
    kit::ScriptedMessages msgs;
    auto f = entry();
    ramStep(*f, "ABAB900001", "01/03/24", "01/03/24", "Cervical");
    type(*f, "oMadre", "9999");
    msgs.expectError("La oveja indicada no figura en los datos de esta ganadería");
    // Short codes are completed the same way as the ram's, so "9999" becomes a code absent from
    // every register.
    QTest::keyClick(f->oMadre, Qt::Key_Return);
    QCoreApplication::processEvents();
    msgs.verify();
    EXPECT_TRUE(coverings().empty());
    EXPECT_EQ(focused(), "oMadre");
    EXPECT_EQ(f->oMadre->selectedText(), f->oMadre->text());
    EXPECT_FALSE(f->oMadre->text().isEmpty());

    // Corrected to another unknown code: warned again.
    f->oMadre->setText("9998");
    msgs.expectError("La oveja indicada no figura en los datos de esta ganadería");
    QTest::keyClick(f->oMadre, Qt::Key_Return);
    QCoreApplication::processEvents();
    msgs.verify();
    EXPECT_TRUE(coverings().empty());

    // Confirmed unchanged: stored as typed.
    QTest::keyClick(f->oMadre, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Pressing Return on the unchanged code stores it, without a third warning.
    ASSERT_EQ(coverings().size(), 1u);
    EXPECT_EQ(coverings()[0].madre, "ABAB9998");

    // The ewe just covered typed again, then Esc: back to the ram step without a word.
    type(*f, "oMadre", "ABAB9998");
    // Esc goes back to the ram step without the already-covered refusal, so only the two earlier
    // warnings are counted.
    QTest::keyClick(f->oMadre, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->paso(), 1);
    EXPECT_EQ(msgs.texts("ERROR").size(), 2) << msgs.texts("ERROR").join(" / ").toStdString();
}

// Another user holds the place of the ewe's second record: nothing of her period stays, and
// once the place is free she is given again as if for the first time.
TEST_F(EntryTest, AFailedSecondRecordTakesBackTheFirst)
{
    // With this record first, the ewe's two records would be the second and third. The place of
    // the third is held, so the second append fails.
    covering({"ABAB900002", "ABAB000103", "01/02/24", "M", ""});
    const int other = holdRecordPlace(3);
    ASSERT_GE(other, 0);

    kit::ScriptedMessages msgs;
    auto f = entry();
    ramStep(*f, "ABAB900001", "01/03/24", "05/03/24", "Cervical");
    msgs.expectError("No se ha podido grabar la cubrición: el fichero está bloqueado por otro usuario");
    ewe(*f, "ABAB000101");
    msgs.verify();
    // The first record of her period was written and then taken back, so only the seed remains and
    // the grid stays empty.
    EXPECT_EQ(coverings(), (std::vector<Cub>{{"ABAB900002", "ABAB000103", "01/02/24", "M", ""}}));
    EXPECT_EQ(f->oBrowse->rowCount(), 0);
    // Her code stays typed and focused, so pressing Aceptar again retries her.
    EXPECT_EQ(f->oMadre->text(), "ABAB000101");
    EXPECT_EQ(focused(), "oMadre");

    ::close(other);
    accept(*f);
    msgs.verify();
    EXPECT_EQ(coverings(), (std::vector<Cub>{{"ABAB900002", "ABAB000103", "01/02/24", "M", ""},
                                             {"ABAB900001", "ABAB000101", "01/03/24", "C", "0"},
                                             {"ABAB900001", "ABAB000101", "05/03/24", "C", "0"}}));
    EXPECT_EQ(f->oBrowse->rowCount(), 1);
}

TEST_F(EntryTest, CancelarInTheEweStepGoesBackToTheRamWithItsValues)
{
    kit::ScriptedMessages msgs;
    auto f = entry();
    ramStep(*f, "ABAB900001", "02/03/24", "20/03/24", "Intrauterina");
    type(*f, "oMadre", "ABAB000101");
    QTest::mouseClick(f->oCancelar, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->paso(), 1);
    EXPECT_EQ(focused(), "oPadre");
    EXPECT_EQ(f->oPadre->text(), "ABAB900001");
    EXPECT_EQ(f->oFecha->text(), "02/03/24");
    EXPECT_EQ(f->oHasta->text(), "20/03/24");
    EXPECT_EQ(f->oTipo->currentText(), "Intrauterina");
    EXPECT_TRUE(f->oMadre->isHidden());
    EXPECT_TRUE(coverings().empty());
    // Esc is Cancelar: from the ram step it closes the screen.
    QTest::keyClick(f->oPadre, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(EntryTest, ThreeMonthWarningOnLeavingTheEndDate)
{
    kit::ScriptedMessages msgs;
    auto f = entry();
    type(*f, "oPadre", "ABAB900001");
    type(*f, "oFecha", "31/01/24");
    type(*f, "oHasta", "01/05/24");
    // Three months counted from 31/01/24 are exceeded by 01/05/24. This gives a warning, not an
    // error, so the focus still moves on.
    msgs.expect("MSGAVISO", "Se exceden los tres meses entre las fechas de cubrición");
    go(*f, "oTipo");
    EXPECT_EQ(focused(), "oTipo") << "only a warning";
}

TEST_F(EntryTest, LeavingAnEmptyRamClosesTheScreenButNotTowardTheType)
{
    kit::ScriptedMessages msgs;
    auto f = entry();
    // Only one error is expected. Leaving an empty ram toward the type is refused, while leaving
    // toward the start date closes the screen silently.
    msgs.expectError("Ha de indicar el código del macho");
    go(*f, "oTipo");
    EXPECT_EQ(focused(), "oPadre");
    EXPECT_TRUE(f->isVisible());
    go(*f, "oFecha");
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
}

TEST_F(EntryTest, LauncherKeepsOneScreen)
{
    // The launchers are cleared and only the mating ones registered, so the name runs the covering
    // screen. They are cleared again at the end, and every form is closed, so later tests start
    // without them.
    shell::clearLaunchers();
    registerMatingLaunchers();
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUCUBCUBRICION")));
    QCoreApplication::processEvents();
    auto screens = [] {
        int n = 0;
        for (kit::TForm* form : kit::TForm::openForms()) n += form->isFormOf(QStringLiteral("TFrmCubAlta"));
        return n;
    };
    EXPECT_EQ(screens(), 1);
    // A second launch must reuse the open screen rather than add one.
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUCUBCUBRICION")));
    EXPECT_EQ(screens(), 1);
    for (kit::TForm* form : kit::TForm::openForms()) form->close();
    QCoreApplication::processEvents();
    shell::clearLaunchers();
}

} // namespace
