// The lambing browse over a small births table: its orders and end messages, deleting with the
// litter recounted, editing a lamb (its siblings following it), adding a twin, the rulings on
// comments, locks and definitive numbers, and the launcher with a mother.

#include "lambing_fixture.h"

#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessagesGTest.h"
#include "lambing/FrmNacEditar.h"
#include "lambing/FrmNacEditarEdit.h"
#include "lambing/FrmNacEditarMellizos.h"
#include "lambing/Launchers.h"
#include "shell/Launchers.h"

#include <QLabel>

namespace {

using namespace lambing_test;

// Drives the births browse TFrmNacEditar with key presses over a births table that each test seeds
// with birth(), and checks which record the form shows after each move. Expected messages and
// dialog answers are scripted on a kit::ScriptedMessages before the key that raises them, and
// checked with verify(). Changes to the table are checked after the form is gone, by reading every
// record back and comparing whole Rec values keyed by provisional number. EditTest adds a helper
// that scripts the edit dialog, lets a test fill it, and accepts it.
const QString kFinal = QStringLiteral("Alcanzado el final del fichero");
// These two texts are the errors expected when PageDown or PageUp runs past the last or the first
// record of the current order; the shown record does not change.
const QString kInicio = QStringLiteral("Alcanzado el inicio del fichero");

// A lamb of the given day (days after the lambing day), mother and litter size.
Rec rec(const char* num, const char* madre, int nCrias, int days = 0, const char* padre = "ABAB900001")
{
    // lamb() builds the record and only the lambing date is replaced afterwards, so every other
    // field keeps lamb()'s values. The default padre ABAB900001 is the value later compared
    // against when siblings are or are not synchronised.
    Rec r = lamb(num, "H", madre, padre, nCrias);
    r.fechaParto = dayText(days).toStdString();
    return r;
}

// Each helper either drains the event queue after acting or reads the displayed widgets, so an
// assertion sees the form as it stands after the key's handlers have run.
class BrowseTest : public LambingTest {
protected:
    // The browse has no field to take the focus: shown and active is all a user sees.
    static std::unique_ptr<TFrmNacEditar> browse()
    {
        auto b = std::make_unique<TFrmNacEditar>();
        b->show();
        // Activating the form and draining the queue lets it finish its show-time setup before the
        // first assertion reads the shown record.
        QApplication::setActiveWindow(b.get());
        QCoreApplication::processEvents();
        return b;
    }

    static void press(TFrmNacEditar& b, Qt::Key k)
    {
        // Draining the queue after the click makes any posted work from the key handler finish
        // before the caller checks the display or the scripted messages.
        QTest::keyClick(&b, k);
        QCoreApplication::processEvents();
    }
    // Number and mother of the shown record.
    static std::string shown(const TFrmNacEditar& b)
    {
        // Joins the two displayed fields with one space, for example "000001 ABAB000102", which is
        // the format of every expectation on shown().
        return (b.oNumProv->text() + u' ' + b.oMadre->text()).toStdString();
    }
    static void seekNumber(TFrmNacEditar& b, const char* num)
    {
        // The seek works on the active index, so the order is forced to NumProv first. The key is
        // padded with spaces to six characters, so "000001" and "24A001" stay as they are.
        b.oDbfParto->setOrder(QStringLiteral("NumProv"));
        ASSERT_TRUE(b.oDbfParto->seek(kit::DbfKey(QString::fromLatin1(num).leftJustified(6))));
        // After the seek, ShowDatos is called so that the displayed fields match the record that
        // is now current.
        b.ShowDatos();
    }
    static std::map<std::string, Rec> byNumber()
    {
        std::map<std::string, Rec> out;
        // Records with the same numProv overwrite one another, so the map keeps the last one read.
        for (const Rec& r : births()) out[r.numProv] = r;
        return out;
    }
};

// ---------------------------------------------------------------- moves

TEST_F(BrowseTest, NumberOrderSkipsBlankNumbersAndStopsAtTheEnds)
{
    // The blank-numbered record is stored first, yet the form opens on 000001, and PageUp from
    // there reports the start instead of reaching it.
    birth(rec("", "ABAB000104", 1));
    birth(rec("000002", "ABAB000101", 1));
    birth(rec("000001", "ABAB000102", 1));
    kit::ScriptedMessages msgs;
    auto b = browse();
    EXPECT_EQ(shown(*b), "000001 ABAB000102");
    msgs.expectError(kInicio);
    press(*b, Qt::Key_PageUp);
    EXPECT_EQ(shown(*b), "000001 ABAB000102");
    press(*b, Qt::Key_PageDown);
    EXPECT_EQ(shown(*b), "000002 ABAB000101");
    // Each expectError is set just before the press that should raise it, which ties every end
    // message to that press.
    msgs.expectError(kFinal);
    press(*b, Qt::Key_PageDown);
    EXPECT_EQ(shown(*b), "000002 ABAB000101");
    press(*b, Qt::Key_Home);
    EXPECT_EQ(shown(*b), "000001 ABAB000102");
    msgs.verify();
}

TEST_F(BrowseTest, MotherOrderWalksEachMothersLambingsByDateThenTheNextMother)
{
    // ABAB000101: two lambings, the later one stored first; ABAB000102: one.
    birth(rec("000010", "ABAB000101", 1, 200));
    // 000010 is stored first but dated 200 days later, so in Madre order 000001 comes first for
    // ABAB000101. The last record has neither a number nor a mother.
    birth(rec("000003", "ABAB000102", 1));
    birth(rec("000001", "ABAB000101", 1));
    birth(rec("", "", 1));
    kit::ScriptedMessages msgs;
    auto b = browse();
    // lNumProv is cleared and the Madre index selected before Home, so Home starts at the first
    // record of that order.
    b->lNumProv = false;
    b->oDbfParto->setOrder(QStringLiteral("Madre"));
    press(*b, Qt::Key_Home);
    EXPECT_EQ(shown(*b), "000001 ABAB000101");
    const char* forward[] = {"000010 ABAB000101", "000003 ABAB000102"};
    for (const char* s : forward) {
        press(*b, Qt::Key_PageDown);
        EXPECT_EQ(shown(*b), s);
    }
    msgs.expectError(kFinal);
    press(*b, Qt::Key_PageDown);
    EXPECT_EQ(shown(*b), "000003 ABAB000102");
    press(*b, Qt::Key_PageUp);
    EXPECT_EQ(shown(*b), "000010 ABAB000101");
    press(*b, Qt::Key_PageUp);
    EXPECT_EQ(shown(*b), "000001 ABAB000101");
    // The record without a mother before her is the beginning.
    msgs.expectError(kInicio);
    // The motherless record sorts before 000001, yet PageUp stops on 000001 and raises the start
    // message.
    press(*b, Qt::Key_PageUp);
    EXPECT_EQ(shown(*b), "000001 ABAB000101");
    press(*b, Qt::Key_End);
    EXPECT_EQ(shown(*b), "000003 ABAB000102");
    msgs.verify();
}

TEST_F(BrowseTest, AFixedMotherInNumberOrderEndsAtHerLastLambing)
{
    birth(rec("000001", "ABAB000101", 1));
    birth(rec("000002", "ABAB000102", 1));
    birth(rec("000003", "ABAB000101", 1, 200));
    birth(rec("000004", "ABAB000101", 1, 400));
    kit::ScriptedMessages msgs;
    auto b = browse();
    // Inicializa with the mother opens on her latest lambing, 000004 at 400 days, and leaves
    // lNumProv set.
    ASSERT_TRUE(b->Inicializa(nullptr, QStringLiteral("ABAB000101")));
    EXPECT_EQ(shown(*b), "000004 ABAB000101");
    ASSERT_TRUE(b->lNumProv);
    // In NumProv order, another mother's 000002 lies between her records, so the moves must skip
    // it and stop at her own ends.
    b->oDbfParto->setOrder(QStringLiteral("NumProv"));
    press(*b, Qt::Key_PageUp);
    EXPECT_EQ(shown(*b), "000003 ABAB000101");
    // 000002 is another mother's.
    msgs.expectError(QStringLiteral("Alcanzado el primer parto"));
    press(*b, Qt::Key_PageUp);
    EXPECT_EQ(shown(*b), "000003 ABAB000101");
    // The first PageDown returns to 000004 without a message; only the second one, past her last
    // lambing, raises one.
    press(*b, Qt::Key_PageDown);
    msgs.expectError(QStringLiteral("Alcanzado el último parto"));
    press(*b, Qt::Key_PageDown);
    EXPECT_EQ(shown(*b), "000004 ABAB000101");
    msgs.verify();
}

TEST_F(BrowseTest, LauncherWithAMotherShowsHerLatestLambingOrSaysSheHasNone)
{
    // Registering makes MNUNACEDITAR available to runLauncher; clearLaunchers at the end removes
    // it for later tests.
    registerLambingLaunchers();
    birth(rec("000001", "ABAB000101", 1, 200));
    birth(rec("000007", "ABAB000101", 2, 400));
    birth(rec("000002", "ABAB000101", 2, 400));
    birth(rec("000003", "ABAB000102", 1));
    kit::ScriptedMessages msgs;
    msgs.expectError(QStringLiteral("No existen partos de la oveja"));
    // For a ewe with no lambings, runLauncher still returns true, but it raises the error and
    // leaves no browse open.
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUNACEDITAR"), nullptr, QStringLiteral("ABAB000104")));
    EXPECT_EQ(GETFORM(QStringLiteral("TFrmNacEditar")), nullptr);
    // The number breaks the tie of the latest date.
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUNACEDITAR"), nullptr, QStringLiteral("000101")));
    auto* b = qobject_cast<TFrmNacEditar*>(GETFORM(QStringLiteral("TFrmNacEditar")));
    ASSERT_NE(b, nullptr);
    // 000007 and 000002 share the latest date, 400 days, and 000007, the higher number, is the one
    // shown.
    EXPECT_EQ(shown(*b), "000007 ABAB000101");
    EXPECT_EQ(b->windowTitle(), "Editar nacimientos por madre");
    msgs.expectError(kFinal);
    press(*b, Qt::Key_PageDown);
    press(*b, Qt::Key_Home);
    EXPECT_EQ(shown(*b), "000001 ABAB000101");
    msgs.verify();
    // The form comes from GETFORM rather than from browse(), so the test deletes it itself before
    // clearing the launchers.
    delete b;
    shell::clearLaunchers();
}

// ---------------------------------------------------------------- deleting

TEST_F(BrowseTest, DeletingRecountsTheLitterAndTouchesNothingElse)
{
    // nCriasAfter lists the litter size expected on each remaining record; every other record must
    // stay exactly as it was before the deletion.
    struct Case {
        const char* name;
        std::vector<Rec> table;
        const char* shownNumber; // the record deleted
        std::map<std::string, std::string> nCriasAfter;
    };
    const Case cases[] = {
        {"one of twins", {rec("000001", "ABAB000101", 2), rec("000002", "ABAB000101", 2)}, "000001", {{"000002", "1"}}},
        {"an abortion",
         {with(rec("24A001", "ABAB000101", 0), [](Rec& r) { r.comentario = "ABORTO"; }),
          rec("000005", "ABAB000101", 1, 200), rec("000006", "ABAB000102", 2), rec("000007", "ABAB000102", 2)},
         "24A001",
         {{"000005", "1"}, {"000006", "2"}, {"000007", "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty births table, so one case's records cannot reach the
        // next.
        freshBirths();
        for (const Rec& r : c.table) birth(r);
        std::map<std::string, Rec> before = byNumber();
        kit::ScriptedMessages msgs;
        auto b = browse();
        seekNumber(*b, c.shownNumber);
        // The deletion is confirmed by answering yes to the confirmation question.
        msgs.expect("MSGBORRAR", "¿Borrar el parto mostrado?").answer(true);
        press(*b, Qt::Key_Delete);
        msgs.verify();
        // The form is destroyed before the table is read back.
        b.reset();
        std::map<std::string, Rec> after = byNumber();
        // The expected map is built from the earlier snapshot. For example, with twins 000001 and
        // 000002 both at 2, deleting 000001 leaves only 000002, now with "1". Deleting the
        // abortion 24A001 leaves 000005 at 1 and the other mother's twins at 2.
        before.erase(c.shownNumber);
        for (const auto& [num, nCrias] : c.nCriasAfter) before[num].nCrias = nCrias;
        EXPECT_EQ(after, before);
    }
}

// Browsing one ewe's lambings, a deletion leaves the browse on another of hers, never on
// another ewe's lamb (which a second Delete would then remove).
TEST_F(BrowseTest, DeletingWithAMotherFixedStaysAmongHerLambings)
{
    registerLambingLaunchers();
    birth(rec("000001", "ABAB000101", 1, 0));
    birth(rec("000002", "ABAB000101", 1, 200));
    birth(rec("000003", "ABAB000102", 1));
    kit::ScriptedMessages msgs;
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUNACEDITAR"), nullptr, QStringLiteral("ABAB000101")));
    auto* b = qobject_cast<TFrmNacEditar*>(GETFORM(QStringLiteral("TFrmNacEditar")));
    ASSERT_NE(b, nullptr);
    // The launcher opens on her latest lambing, 000002. After the deletion the browse shows her
    // other lambing, 000001, and not ABAB000102's 000003.
    EXPECT_EQ(shown(*b), "000002 ABAB000101");
    msgs.expect("MSGBORRAR", "¿Borrar el parto mostrado?").answer(true);
    press(*b, Qt::Key_Delete);
    EXPECT_EQ(shown(*b), "000001 ABAB000101");
    msgs.expectError(kFinal);
    // PageDown from her only remaining lambing raises the end message instead of moving to the
    // other ewe's 000003.
    press(*b, Qt::Key_PageDown);
    EXPECT_EQ(shown(*b), "000001 ABAB000101");
    msgs.verify();
    delete b;
    shell::clearLaunchers();
}

TEST_F(BrowseTest, ALockHeldElsewhereMakesTheRecountAndTheSiblingCopyReportAndStop)
{
    // Triplets with litter size 3. The second work area locks record 3, which is 000003 in storage
    // order.
    birth(rec("000001", "ABAB000101", 3));
    birth(rec("000002", "ABAB000101", 3));
    birth(rec("000003", "ABAB000101", 3));
    auto other = xbase::WorkArea::open("nacimien.dat", {true, false, ""});
    ASSERT_TRUE(other->goTo(3));
    ASSERT_TRUE(other->lockRecord());

    kit::ScriptedMessages msgs;
    auto b = browse();
    seekNumber(*b, "000001");
    msgs.expect("MSGBORRAR").answer(true);
    // Answering the retry-or-cancel question with cancel makes the recount give up and raise the
    // error below.
    msgs.expect("MSGREINTENTARCANCELAR").answer(false);
    msgs.expectError(QStringLiteral("Se ha producido un error actualizando el número de crías"));
    press(*b, Qt::Key_Delete);
    msgs.verify();

    // 000002 now differs from its locked sibling: F12 cannot copy to it.
    seekNumber(*b, "000002");
    {
        // Padre is changed on 000002 straight through the dataset, so 000002 now differs from its
        // siblings.
        kit::TDbfDataSet& p = *b->oDbfParto;
        ASSERT_TRUE(p.edit());
        p.putString(QStringLiteral("Padre"), QStringLiteral("ABAB900002"));
        p.update();
    }
    msgs.expectError(QStringLiteral("No se ha podido sincronizar los datos de los hermanos"));
    press(*b, Qt::Key_F12);
    msgs.verify();
    other->unlockAll();
    b.reset();
    const auto after = byNumber();
    // The locked sibling keeps both its padre and its litter size of 3: neither the recount nor
    // the copy reached it.
    EXPECT_EQ(after.at("000003").padre, "ABAB900001");
    EXPECT_EQ(after.at("000003").nCrias, "3");
}

TEST_F(BrowseTest, TenLambRecordsCountAsNine)
{
    // Numbers are zero-padded to six digits, so i = 7 gives "000007"; all ten lambs share one
    // mother and one date.
    for (int i = 1; i <= 10; ++i) birth(rec(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')).toLatin1().constData(), "ABAB000101", 1));
    kit::ScriptedMessages msgs;
    auto b = browse();
    msgs.expectError(QStringLiteral("Número de crías: 10"));
    press(*b, Qt::Key_F12);
    msgs.verify();
    b.reset();
    // F12 reports the count of 10, yet every record ends with nCrias "9".
    for (const Rec& r : births()) EXPECT_EQ(r.nCrias, "9") << r.numProv;
}

// ---------------------------------------------------------------- editing

class EditTest : public BrowseTest {
protected:
    // Runs the edit window on the shown record: `change` fills it, then Aceptar.
    void edit(TFrmNacEditar& b, kit::ScriptedMessages& msgs, std::function<void(TFrmNacEditarEdit&)> change)
    {
        // The dialog is scripted before Return opens it. The handler runs change on the dialog,
        // then the script clicks oAceptar.
        msgs.expectDialog(QStringLiteral("TFrmNacEditarEdit"))
            .handle([change](QDialog& d) {
                change(static_cast<TFrmNacEditarEdit&>(d));
                return 0;
            })
            .click("oAceptar");
        press(b, Qt::Key_Return);
    }
};

TEST_F(EditTest, TheLitterFollowsItsRecordsWhateverIsTyped)
{
    birth(rec("000001", "ABAB000101", 1));
    kit::ScriptedMessages msgs;
    auto b = browse();
    edit(*b, msgs, [](TFrmNacEditarEdit& e) {
        // The dialog shows the stored litter size, "1". Typing "2" changes neither the browse nor
        // the stored value, because the litter has only one record.
        EXPECT_EQ(e.oNCrias->text(), "1");
        e.oNCrias->setText("2");
    });
    msgs.verify();
    EXPECT_EQ(b->oNCrias->text(), "1");
    b.reset();
    EXPECT_EQ(births()[0].nCrias, "1");
}

TEST_F(EditTest, MovingALambMovesItsSiblingsAndRecountsAtTheNewPlace)
{
    struct Case {
        const char* name;
        const char* madre;
        int days;
    };
    // "000102" is typed without its prefix and is stored as ABAB000102. The second case keeps the
    // mother and moves the lambing 3 days later.
    const Case cases[] = {{"another mother", "000102", 0}, {"another date", "000101", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshBirths();
        birth(rec("000001", "ABAB000101", 2));
        birth(rec("000002", "ABAB000101", 2));
        // A lamb already at the new place, and an unrelated one.
        birth(rec("000003", ("ABAB" + std::string(c.madre)).c_str(), 1, c.days));
        birth(rec("000004", "ABAB000103", 1));
        kit::ScriptedMessages msgs;
        // An empty failure handler keeps the notices about the new mother, which are not scripted,
        // from failing the test.
        msgs.setFailureHandler([](const std::string&, const char*, int) {}); // the mother's notices
        auto b = browse();
        edit(*b, msgs, [&](TFrmNacEditarEdit& e) {
            e.oMadre->setText(QString::fromLatin1(c.madre));
            e.oFechaParto->setText(dayText(c.days));
            e.oPadre->setText("ABAB900003");
        });
        EXPECT_EQ(b->oMadre->text().toStdString(), "ABAB" + std::string(c.madre));
        b.reset();
        const auto after = byNumber();
        // 000001 was edited, yet its twin 000002 follows it. With 000003 already at the new place,
        // all three now read litter size 3.
        for (const char* num : {"000001", "000002", "000003"}) {
            EXPECT_EQ(after.at(num).madre, "ABAB" + std::string(c.madre)) << num;
            EXPECT_EQ(after.at(num).fechaParto, dayText(c.days).toStdString()) << num;
            EXPECT_EQ(after.at(num).nCrias, "3") << num;
        }
        // The new padre reaches the edited lamb and its twin; the unrelated 000004 stays equal to
        // its seeded record.
        EXPECT_EQ(after.at("000001").padre, "ABAB900003");
        EXPECT_EQ(after.at("000002").padre, "ABAB900003");
        EXPECT_EQ(after.at("000004"), rec("000004", "ABAB000103", 1));
    }
}

TEST_F(EditTest, ACommentKeepsADisqualifiedLambsStatusAndDate)
{
    Rec d = rec("000001", "ABAB000101", 1);
    d.estadoIgp = "D";
    d.fechaDescl = dayText(10).toStdString();
    birth(d);
    kit::ScriptedMessages msgs;
    auto b = browse();
    edit(*b, msgs, [](TFrmNacEditarEdit& e) {
        // Status "D" shows as "Descalificado", together with its disqualification date.
        EXPECT_EQ(e.oIgp->currentText(), "Descalificado");
        EXPECT_EQ(e.oFechaDescl->text(), dayText(10));
        // ComentarioExit runs for each typed comment and must leave the status as it is. The
        // stored record differs from the original only in the last comment, "BAJA".
        for (const char* typed : {"2", "VENDIDO", "BAJA"}) {
            e.oComentario->setText(typed);
            EXPECT_TRUE(e.ComentarioExit());
            EXPECT_EQ(e.oIgp->currentText(), "Descalificado") << typed;
        }
    });
    msgs.verify();
    b.reset();
    Rec expected = d;
    expected.comentario = "BAJA";
    EXPECT_EQ(births()[0], expected);
}

TEST_F(EditTest, AnEditedLambKeepsItsOwnDefinitiveNumberButNotAnothers)
{
    Rec a = rec("000001", "ABAB000101", 1);
    a.numDef = "ABAB240001";
    Rec other = rec("000002", "ABAB000102", 1);
    other.numDef = "ABAB240002";
    birth(a);
    birth(other);
    kit::ScriptedMessages msgs;
    auto b = browse();
    edit(*b, msgs, [&](TFrmNacEditarEdit& e) {
        // The lamb's own definitive number passes the check.
        EXPECT_TRUE(e.NumDefExit());
        e.oNumDef->setText("ABAB240002");
        // Another lamb's number raises the error and NumDefExit returns false. Putting the own
        // number back lets the dialog be accepted.
        msgs.expectError(QStringLiteral("La identificación ya figura indicada en nacimientos"));
        EXPECT_FALSE(e.NumDefExit());
        e.oNumDef->setText("ABAB240001");
        e.oComentario->setText("REPUESTA");
    });
    msgs.verify();
    b.reset();
    Rec expected = a;
    expected.comentario = "REPUESTA";
    // Apart from the comment, the record is saved exactly as it was, with its own definitive
    // number.
    EXPECT_EQ(byNumber().at("000001"), expected);
}

// ---------------------------------------------------------------- twins

TEST_F(EditTest, AnEmptiedLitterSizeIsRefusedNotTakenForAnAbortion)
{
    // Twins with a score and a disqualification: an emptied litter size would read as 0, the
    // lamb would turn into an abortion and its sibling would lose the score.
    Rec one = rec("000001", "ABAB000101", 2);
    one.puntos = "4";
    one.estadoIgp = "D";
    one.fechaDescl = dayText(10).toStdString();
    Rec two = rec("000002", "ABAB000101", 2);
    two.puntos = "4";
    birth(one);
    birth(two);
    const auto before = births();
    kit::ScriptedMessages msgs;
    auto b = browse();
    msgs.expectDialog(QStringLiteral("TFrmNacEditarEdit")).handle([&](QDialog& d) {
        auto& e = static_cast<TFrmNacEditarEdit&>(d);
        // Backspace with the cursor after the digit, Delete with the cursor before it, and typing
        // X all leave "2" in the field.
        for (Qt::Key k : {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_X}) {
            e.oNCrias->setFocus();
            e.oNCrias->setCursorPosition(k == Qt::Key_Delete ? 0 : 1);
            QTest::keyClick(e.oNCrias, k);
            EXPECT_EQ(e.oNCrias->text(), "2") << k;
        }
        // Pasted or cut away all the same: Aceptar refuses it.
        e.oNCrias->clear();
        msgs.expectError(QStringLiteral("Ha de indicar el tipo de parto"));
        QTest::mouseClick(e.oAceptar, Qt::LeftButton);
        EXPECT_TRUE(e.isVisible());
        EXPECT_TRUE(e.oNCrias->hasFocus());
        return 0;
    }).click("oCancelar");
    press(*b, Qt::Key_Return);
    msgs.verify();
    b.reset();
    EXPECT_EQ(births(), before);
}

TEST_F(EditTest, TwinsAreRefusedOnAbortionsAndAskedOnLargerLitters)
{
    birth(rec("24A001", "ABAB000101", 0));
    birth(rec("000002", "ABAB000102", 2));
    birth(rec("000003", "ABAB000102", 2));
    const auto before = births();
    kit::ScriptedMessages msgs;
    auto b = browse();
    seekNumber(*b, "24A001");
    // On a lambing with litter size 0, MNUNACEDITARMELLIZOS raises the error and returns 0.
    msgs.expectError(QStringLiteral("No se permiten mellizos en aportos"));
    EXPECT_EQ(MNUNACEDITARMELLIZOS(*b), 0);
    seekNumber(*b, "000002");
    // On a litter of 2 it asks first; answering no returns 0 and adds nothing.
    msgs.expect("MSGNOSI", "El parto ya figura con 2 crías. ¿Añadir una nueva cría?").answer(false);
    EXPECT_EQ(MNUNACEDITARMELLIZOS(*b), 0);
    msgs.verify();
    b.reset();
    EXPECT_EQ(births(), before);
}

TEST_F(EditTest, ATwinJoinsTheLambingAndTheBrowseShowsIt)
{
    Rec first = rec("000001", "ABAB000101", 1);
    first.puntos = "3";
    birth(first);
    kit::ScriptedMessages msgs;
    auto b = browse();
    msgs.expectDialog(QStringLiteral("TFrmNacEditarMellizos"))
        .handle([](QDialog& d) {
            auto& m = static_cast<TFrmNacEditarMellizos&>(d);
            // The twin dialog receives the litter size plus one, 2, and the first lamb's mother.
            EXPECT_EQ(m.nCrias, 2);
            EXPECT_EQ(m.cMadre, "ABAB000101");
            return 0;
        })
        .fill("oNumProv", "000002")
        .fill("oSexo", "Macho")
        .click("oAceptar");
    EXPECT_EQ(MNUNACEDITARMELLIZOS(*b), QDialog::Accepted);
    msgs.verify();
    // After acceptance the browse shows the new twin.
    EXPECT_EQ(shown(*b), "000002 ABAB000101");
    b.reset();
    // The twin takes the first lamb's score of 3, "Macho" is stored as "M", and the first lamb's
    // litter size becomes 2.
    Rec twin = rec("000002", "ABAB000101", 2);
    twin.sexo = "M";
    twin.puntos = "3";
    first.nCrias = "2";
    EXPECT_EQ(births(), (std::vector<Rec>{first, twin}));
}

} // namespace
