// The animal record viewer on a small flock: moving through the three registers with the keys,
// the history, the General tab of each kind of register record, the older tables, the udder
// marks, the treatments and their filter, and the jumps to other screens.

#include "viewer_fixture.h"

#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "kit/AppData.h"
#include "kit/ArrayBrowse.h"
#include "register/FrmNotas.h"
#include "register/Launchers.h"
#include "shell/Aspecto.h"
#include "shell/Launchers.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>
#include <QTextEdit>

namespace {

using namespace register_test;

TEST_F(ViewerTest, HomeToEndAndEndToHome)
{
    // One key press, the area:code pair shown() must return after it, and the error text it must
    // raise, or null when the press raises none.
    struct Step {
        int key;
        const char* shown;
        const char* message;
    };
    const Step homeToEnd[] = {
        {Qt::Key_Home, "G:ABAB000001", nullptr},  {Qt::Key_PageDown, "A:ABAB000002", nullptr},
        {Qt::Key_PageDown, "G:ABAB000003", nullptr}, {Qt::Key_PageDown, "B:ABAB000003", nullptr},
        {Qt::Key_PageDown, "B:ABAB000004", nullptr}, {Qt::Key_PageDown, "A:ABAB000005", nullptr},
        {Qt::Key_PageDown, "A:ABAB000005", "Alcanzado el final del fichero"},
    };
    // Backwards only smaller codes are taken: the animal in two registers is met once.
    const Step endToHome[] = {
        {Qt::Key_End, "A:ABAB000005", nullptr},   {Qt::Key_PageUp, "B:ABAB000004", nullptr},
        {Qt::Key_PageUp, "G:ABAB000003", nullptr}, {Qt::Key_PageUp, "A:ABAB000002", nullptr},
        {Qt::Key_PageUp, "G:ABAB000001", nullptr},
        {Qt::Key_PageUp, "G:ABAB000001", "Alcanzado el inicio del fichero"},
    };
    open();
    EXPECT_EQ(shown(), "G:ABAB000001"); // the first animal at start
    // Both tables are copied into vectors so that one loop runs them in turn. The End-to-Home run
    // starts on the animal where the Home-to-End run stopped, and does not reopen the viewer.
    for (const auto& steps : {std::vector<Step>(std::begin(homeToEnd), std::end(homeToEnd)),
                              std::vector<Step>(std::begin(endToHome), std::end(endToHome))})
        for (const Step& s : steps) {
            // Failures inside the loop are labelled with the expected area:code, so a wrong step
            // can be told from its neighbours.
            SCOPED_TRACE(s.shown);
            // A new ScriptedMessages for each step keeps an expected error tied to that one key
            // press.
            kit::ScriptedMessages msgs;
            if (s.message) msgs.expectError(QLatin1String(s.message));
            key(s.key);
            EXPECT_EQ(shown(), s.shown);
        }
    // moving never joins the history
    EXPECT_TRUE(kit::AppData().aHstGen().isEmpty());
}

// The "+" after the bolus: the animal has more than one record in Equivale.dat from its own
// bolus on, in bolus order. What another program adds or deletes there shows at the next step.
TEST_F(ViewerTest, TheBolusMarkerCountsTheAnimalsRecordsFromItsOwnBolus)
{
    // ABAB000001 has two records here, but 111111000000001 sorts before her own bolus
    // 724098100000001, so only one of them counts. ABAB000003 has two records and ABAB000004 has
    // one.
    addRecords("EQUIVALE", {{{"Bolo", "111111000000001"}, {"Identific", "ABAB000001"}},
                            {{"Bolo", "724098100000001"}, {"Identific", "ABAB000001"}},
                            {{"Bolo", "724098300000003"}, {"Identific", "ABAB000003"}},
                            {{"Bolo", "724098300000004"}, {"Identific", "ABAB000003"}},
                            {{"Bolo", "724098400000004"}, {"Identific", "ABAB000004"}}});
    TFrmGenOvejas& v = open();
    struct Case {
        const char* code;
        bool marked;
    };
    // Seeks each code and checks only whether oBolo ends in '+'. The failure text shows the code
    // and the whole field, so a wrong mark can be seen at once.
    auto check = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            v.SeekOveja(QLatin1String(c.code));
            EXPECT_EQ(v.oBolo->text().endsWith(QLatin1Char('+')), c.marked) << c.code << " \"" << v.oBolo->text().toStdString() << '"';
        }
    };
    // ABAB000001's first record sorts before her bolus; ABAB000003 and ABAB000004 have no bolus
    // in the registers, so all their records count.
    check({{"ABAB000001", false}, {"ABAB000003", true}, {"ABAB000004", false}});

    // Another program gives ABAB000001 a record after her bolus and deletes one of ABAB000003's.
    {
        // The table is changed here through its own work area, not through the open viewer, as a
        // second program would change it.
        const TFileDat fd = FILEDAT("EQUIVALE");
        auto a = xbase::WorkArea::open(fd.cFileDat, {true, false, ""});
        a->openIndex(fd.cFileInd);
        // 724098199999999 sorts after 724098100000001, so ABAB000001 now has two records from her
        // bolus on.
        ASSERT_TRUE(a->append());
        a->putString("Bolo", "724098199999999");
        a->putString("Identific", "ABAB000001");
        a->commit();
        // Record 3 is the third one added above, 724098300000003 of ABAB000003, which leaves her a
        // single record.
        ASSERT_TRUE(a->goTo(3));
        // The record is locked before it is deleted, and all locks are released after the commit.
        ASSERT_TRUE(a->lockRecord());
        a->deleteRecord();
        a->commit();
        a->unlockAll();
    }
    // The viewer was not reopened, yet both marks flip: each seek reads the table again.
    check({{"ABAB000001", true}, {"ABAB000003", false}, {"ABAB000004", false}});

    // The mark is no part of the bolus a click copies.
    v.SeekOveja(QStringLiteral("ABAB000001"));
    // The field shows the mark, but the clipboard gets the bare bolus of the shown animal.
    QTest::mouseClick(v.oBolo, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QLatin1String("724098100000001"));
}

// Tables without a single animal.
class EmptyFlockTest : public ViewerTest {
protected:
    // Calls RegisterTest::SetUp instead of ViewerTest's own SetUp, so nothing of the usual flock
    // is written. Each of the fifteen tables the viewer reads is then created empty.
    void SetUp() override
    {
        RegisterTest::SetUp();
        for (const char* key : {"GENEALO", "BAJAS", "AUXILIAR", "EQUIVALE", "SANAS", "ANOTAR", "MAEDI", "PREMIOS",
                                "RCONTROL", "UBRES", "VGCARNE", "VGLECHE", "TRAT", "OVIS", "AGALAXIA"})
            makeTable(key);
    }
};

// With no record in any table, the header fields stay blank, and a step in either direction
// reports the same end messages as a full flock does.
TEST_F(EmptyFlockTest, ShowsNothingAndReportsTheEnds)
{
    TFrmGenOvejas& v = open();
    EXPECT_EQ(v.oCodigo->text(), QString());
    EXPECT_EQ(v.oSexo->text(), QString());
    EXPECT_EQ(v.oVg->text(), QString());
    // A single ScriptedMessages holds both expectations, and each is used up by the key press that
    // follows it.
    kit::ScriptedMessages msgs;
    msgs.expectError(QStringLiteral("Alcanzado el final del fichero"));
    key(Qt::Key_PageDown);
    msgs.expectError(QStringLiteral("Alcanzado el inicio del fichero"));
    key(Qt::Key_PageUp);
}

// History is newest first. Searching again for a code already in it moves that code to the front
// instead of adding it twice.
TEST_F(ViewerTest, HistoryOfTheAnimalsSearched)
{
    TFrmGenOvejas& v = open();
    // Backspace right after opening: nothing to go back to
    key(Qt::Key_Backspace);
    // Backspace with an empty history leaves the first animal on screen.
    EXPECT_EQ(shown(), "G:ABAB000001");
    // After these four searches ABAB000001 comes first, because it was searched last. Its first
    // entry is dropped, not repeated, which leaves three entries.
    for (const char* c : {"ABAB000001", "ABAB000002", "ABAB000004", "ABAB000001"}) v.SeekOveja(QLatin1String(c));
    // Entries are trimmed before they are compared, so any padding the stored codes carry does not
    // matter.
    auto hst = [] {
        QStringList l;
        for (const QString& c : kit::AppData().aHstGen()) l << c.trimmed();
        return l;
    };
    EXPECT_EQ(hst(), (QStringList{"ABAB000001", "ABAB000004", "ABAB000002"}));
    // Backspace removes the front entry and shows the one after it. ABAB000004 is found only in
    // register B.
    key(Qt::Key_Backspace);
    EXPECT_EQ(shown(), "B:ABAB000004");
    EXPECT_EQ(hst(), (QStringList{"ABAB000004", "ABAB000002"}));
    // a click on the mother's code is a search too
    v.SeekOveja(QStringLiteral("ABAB000001"));
    // ABAB000001's mother is ABAB000002, which is found in register A. The click puts ABAB000002
    // at the head of the history.
    QTest::mouseClick(v.oMadre, Qt::LeftButton);
    EXPECT_EQ(shown(), "A:ABAB000002");
    EXPECT_EQ(hst().first(), QLatin1String("ABAB000002"));
}

// F9 opens the TFrmLeeAnimal dialog. The scripted dialog types the code into oAnimal and presses
// oAceptar, and the viewer treats the result like any other search, history included.
TEST_F(ViewerTest, AnotherAnimalByCodeIsASearch)
{
    open();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmLeeAnimal").fill("oAnimal", "ABAB000004").click("oAceptar");
    key(Qt::Key_F9);
    EXPECT_EQ(shown(), "B:ABAB000004");
    EXPECT_EQ(kit::AppData().aHstGen().value(0).trimmed(), QLatin1String("ABAB000004"));
}

TEST_F(ViewerTest, UnknownCodeKeepsTheAnimalShown)
{
    TFrmGenOvejas& v = open();
    // Passing an area letter limits the search to that register. ABAB000003 is in register B, and
    // ABAB000001 is not.
    v.SeekOveja(QStringLiteral("ABAB000003"), QStringLiteral("B"));
    // a register letter without the animal shows nothing of the one shown before
    v.SeekOveja(QStringLiteral("ABAB000001"), QStringLiteral("B"));
    EXPECT_EQ(v.oCodigo->text(), QString());
    EXPECT_EQ(v.oVg->text(), QString());
    EXPECT_EQ(v.oSexo->text(), QString());
    // Put back an animal whose baja reason can be checked after the failed search.
    v.SeekOveja(QStringLiteral("ABAB000003"), QStringLiteral("B"));
    kit::ScriptedMessages msgs;
    msgs.expectError(QStringLiteral("Oveja XX1 no encontrada"));
    // With no area letter and no match, the error names the code exactly as it was typed. Nothing
    // shown before is cleared.
    v.SeekOveja(QStringLiteral("XX1"));
    EXPECT_EQ(shown(), "B:ABAB000003");
    EXPECT_EQ(v.oMotivoBaja->text(), QLatin1String("Venta"));
    // and the moves go on from it
    key(Qt::Key_PageDown);
    EXPECT_EQ(shown(), "B:ABAB000004");
}

TEST_F(ViewerTest, SearchPrefersGenealogyAndPadsTheCode)
{
    TFrmGenOvejas& v = open();
    // ABAB000003 is in both G and B. With no letter, the genealogy register wins.
    v.SeekOveja(QStringLiteral("ABAB000003"));
    EXPECT_EQ(shown(), "G:ABAB000003");
    kit::ScriptedMessages msgs;
    // a shorter code is not a prefix search
    msgs.expectError(QStringLiteral("Oveja ABAB00000 no encontrada"));
    // ABAB00000 is one character short. It fails rather than matching ABAB000001 to ABAB000005.
    v.SeekOveja(QStringLiteral("ABAB00000"));
    EXPECT_EQ(shown(), "G:ABAB000003");
}

TEST_F(ViewerTest, GeneralTabOfEachRegister)
{
    // One row for each register record. The fields hold the expected texts of the General tab,
    // which labels must be grey, and the colour of the VG value.
    struct Case {
        const char* code;
        const char* area;
        const char* title;
        const char* fecha;
        const char* numero;
        bool definitivo;
        bool baja;
        const char* fechaBaja;
        const char* motivo;
        const char* sexo;
        const char* tipoNac;
        const char* cubricion;
        const char* nacimiento;
        const char* madre;
        bool grey; // no birth data
        const char* puntos;
        const char* vg;
        QColor vgColour;
    };
    // In these cases VG is blue for 10,00, the mid grey index colour for 5,00, and the light grey
    // old colour for the records of register A and the auxiliary record of B.
    const QColor blue(0, 0, 255), old(128, 128, 128), index(85, 85, 85);
    // ABAB000003 appears twice. Her G record has no registry date or number and 0 points, while
    // her B record carries the baja date and the reason Venta. "Macho " keeps its trailing space
    // because the viewer shows it that way.
    const Case cases[] = {
        {"ABAB000001", "G", "Registro Nacimiento", "01/02/20", "11", true, false, "", "", "Hembra", "Simple",
         "Inseminación", "15/01/20", "ABAB000002", false, "64", "10,00", blue},
        {"ABAB000003", "G", "Registro Nacimiento", "", "", true, false, "", "", "Macho ", "Doble", "Inseminación", "",
         "ABAB000001", false, "0", "5,00", index},
        {"ABAB000002", "A", "Registro Fundacional", "01/01/19", "21", false, false, "", "", "Hembra", "", "", "", "",
         true, "", "", old},
        {"ABAB000005", "A", "Registro Auxiliar", "02/02/19", "55", false, false, "", "", "Hembra", "", "", "", "", true,
         "65", "", old},
        {"ABAB000003", "B", "Registro Nacimiento", "06/06/18", "33", true, true, "10/10/23", "Venta", "Macho ", "Doble",
         "", "01/06/18", "", false, "", "5,00", index},
        {"ABAB000004", "B", "Registro Auxiliar", "05/05/19", "44", false, true, "11/11/23", "Muerte", "Hembra", "", "", "",
         "", true, "", "", old},
    };
    TFrmGenOvejas& v = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.area) + ":" + c.code);
        v.SeekOveja(QLatin1String(c.code), QLatin1String(c.area));
        EXPECT_EQ(v.oGrpRegistro->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(v.oFechaReg->text(), QLatin1String(c.fecha));
        EXPECT_EQ(v.oNumeroReg->text(), QLatin1String(c.numero));
        // isHidden reads the widget's own hide flag, so the checks hold even if the window has not
        // been shown. The Definitivo and Meritos groups show and hide together.
        EXPECT_EQ(!v.oGrpDefinitivo->isHidden(), c.definitivo);
        EXPECT_EQ(!v.oGrpMeritos->isHidden(), c.definitivo);
        EXPECT_EQ(!v.oGrpBaja->isHidden(), c.baja);
        EXPECT_EQ(v.oFechaBaja->text(), QLatin1String(c.fechaBaja));
        EXPECT_EQ(v.oMotivoBaja->text(), QLatin1String(c.motivo));
        EXPECT_EQ(v.oSexo->text(), QLatin1String(c.sexo));
        EXPECT_EQ(v.oTipoNac->text(), QLatin1String(c.tipoNac));
        EXPECT_EQ(v.oCubricion->text(), QString::fromUtf8(c.cubricion));
        EXPECT_EQ(v.oNacimiento->text(), QLatin1String(c.nacimiento));
        EXPECT_EQ(v.oMadre->text(), QLatin1String(c.madre));
        // Records without birth data grey out all five birth labels, using the colour 192,192,192.
        for (QLabel* l : {v.oLblTipoNac, v.oLblNacimiento, v.oLblPadre, v.oLblMadre, v.oLblPaternidad})
            EXPECT_EQ(textColour(l) == QColor(192, 192, 192), c.grey) << l->text().toStdString();
        EXPECT_EQ(v.oPuntos->text(), QLatin1String(c.puntos));
        EXPECT_EQ(v.oVg->text(), QLatin1String(c.vg));
        EXPECT_EQ(textColour(v.oVg), c.vgColour);
    }
}

TEST_F(ViewerTest, HeaderAndHealthOfTheEwe)
{
    // ABAB000001 gets a Maedi year, both other diseases, a prize and a note. ABAB000002 gets only
    // B. Ovis, to check that nothing carries over when the viewer moves on.
    addRecord("MAEDI", {{"Identific", "ABAB000001"}, {"Anno", "2021"}});
    addRecord("OVIS", {{"Identific", "ABAB000001"}, {"Anno", "2021"}});
    addRecord("AGALAXIA", {{"Identific", "ABAB000001"}, {"Anno", "2022"}});
    addRecord("OVIS", {{"Identific", "ABAB000002"}, {"Anno", "2021"}});
    addRecord("PREMIOS", {{"Identific", "ABAB000001"}, {"Premio", "1º Premio Campeona"}});
    addRecord("ANOTAR", {{"Ident", "ABAB000001"}});
    TFrmGenOvejas& v = open();
    EXPECT_EQ(v.oCodigo->text(), QLatin1String("ABAB000001"));
    // Spaces are stripped only for this comparison. The copy made by the click below has none.
    EXPECT_EQ(v.oBolo->text().remove(QLatin1Char(' ')), QLatin1String("724098100000001"));
    EXPECT_EQ(v.oNotas->text(), QLatin1String("Notas"));
    EXPECT_EQ(v.oPaternidad->text(), QLatin1String("Ambos"));
    EXPECT_EQ(v.oFechaPater->text(), QLatin1String("01/05/20"));
    EXPECT_EQ(v.oSangrado->text(), QLatin1String("02/02/21"));
    // The Maedi label puts two spaces before the year. The other diseases are joined by " / ", in
    // the order B. Ovis, Agalaxia.
    EXPECT_EQ(v.oMaedi->text(), QLatin1String("Maedi  2021"));
    EXPECT_EQ(v.oEnfermedades->text(), QLatin1String("B. Ovis / Agalaxia"));
    EXPECT_EQ(v.oPremios->text(), QString::fromUtf8("1º Premio Campeona"));
    QTest::mouseClick(v.oBolo, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QLatin1String("724098100000001"));

    // Moving to another animal must blank every field the previous animal filled but this one has
    // no data for.
    v.SeekOveja(QStringLiteral("ABAB000002"));
    EXPECT_EQ(v.oEnfermedades->text(), QLatin1String("B. Ovis"));
    EXPECT_EQ(v.oMaedi->text(), QString());
    EXPECT_EQ(v.oPremios->text(), QString());
    EXPECT_EQ(v.oNotas->text(), QString());
}

TEST_F(ViewerTest, NotesOfTheShownRegisterRecord)
{
    TFrmGenOvejas& v = open();
    v.SeekOveja(QStringLiteral("ABAB000004"));
    EXPECT_EQ(v.oNotas->text(), QString());
    kit::ScriptedMessages msgs;
    // The handler types a note, saves it through the dialog's oSave action, and returns 0 as the
    // dialog's result.
    msgs.expectDialog("TFrmNotas").withTitle("Notas ABAB000004").handle([](QDialog& d) {
        auto& f = static_cast<TFrmNotas&>(d);
        f.oNota->insertPlainText(QStringLiteral("Cojea"));
        f.findChild<QAction*>("oSave")->trigger();
        return 0;
    });
    // the menu bar's "&Notas", which runs the tool bar's command
    QAction* notas = v.oMenu->actions().value(1);
    ASSERT_EQ(notas->text(), QLatin1String("&Notas"));
    notas->trigger();
    // The marker appears as soon as the dialog closes, without moving the viewer.
    EXPECT_EQ(v.oNotas->text(), QLatin1String("Notas"));
    // the marker's double-click opens the same note
    msgs.expectDialog("TFrmNotas").withTitle("Notas ABAB000004").handle([](QDialog& d) {
        EXPECT_EQ(static_cast<TFrmNotas&>(d).oNota->toPlainText(), QLatin1String("Cojea"));
        static_cast<TFrmNotas&>(d).findChild<QAction*>("oSave")->trigger();
        return 0;
    });
    QTest::mouseDClick(v.oNotas, Qt::LeftButton);
    // and F12 too
    msgs.expectDialog("TFrmNotas").withTitle("Notas ABAB000004").handle([](QDialog& d) {
        static_cast<TFrmNotas&>(d).findChild<QAction*>("oSave")->trigger();
        return 0;
    });
    key(Qt::Key_F12);
    // ABAB000001 has no note in this test, so the marker must clear when the viewer moves to her.
    key(Qt::Key_Home);
    EXPECT_EQ(v.oNotas->text(), QString());
}

class OlderTablesTest : public ViewerTest {
protected:
    // Starts from RegisterTest::SetUp and builds the flock with makeViewerFlock(false) instead of
    // ViewerTest's SetUp. The test below checks how the viewer behaves on that flock.
    void SetUp() override
    {
        RegisterTest::SetUp();
        makeViewerFlock(false);
    }
};

TEST_F(OlderTablesTest, NoPaternityBloodOrUdder)
{
    // A udder record is written, yet the list stays empty: with lUpdate false the viewer does not
    // show udder data. The points still come from the register record.
    addRecord("UBRES", {{"Identific", "ABAB000001"}, {"Fecha", "01/01/23"}, {"ProfUbre", "5"}});
    TFrmGenOvejas& v = open();
    EXPECT_FALSE(v.lUpdate);
    EXPECT_EQ(v.oPaternidad->text(), QString());
    EXPECT_EQ(v.oFechaPater->text(), QString());
    EXPECT_EQ(v.oSangrado->text(), QString());
    EXPECT_EQ(v.oPuntos->text(), QLatin1String("64"));
    v.setPagina(TFrmGenOvejas::kMorfologia);
    EXPECT_EQ(v.oArrayUbres->rowCount(), 0);
    EXPECT_EQ(v.aMorfo[0]->text(), QString());
    EXPECT_EQ(v.oPuntosMorfo->text(), QLatin1String("64"));
}

TEST_F(ViewerTest, UdderMarksOutOfTheirLimitsAreRed)
{
    // stored out of date order: the list is by date, the newest selected
    const char* dates[] = {"03/03/23", "01/01/23", "04/04/23", "02/02/23"};
    // The depth and global values are paired by date. The expected colours give 2 and 9 red and 3
    // and 8 blue for depth, and 3 red and 4 blue for the global mark.
    const char* prof[] = {"8", "2", "9", "3"};
    const char* cal[] = {"4", "3", "3", "4"};
    for (int i = 0; i < 4; ++i)
        addRecord("UBRES", {{"Identific", "ABAB000001"}, {"Fecha", dates[i]}, {"ProfUbre", prof[i]},
                            {"CalGlobal", cal[i]}, {"Turno", "M"}, {"Veedor", "PEREZ"}});
    TFrmGenOvejas& v = open();
    v.setPagina(TFrmGenOvejas::kMorfologia);
    ASSERT_EQ(v.oArrayUbres->rowCount(), 4);
    // The four rows are sorted by date, so row 3 (04/04/23) is the newest and is the one selected.
    // Turno "M" is shown as Mañana.
    EXPECT_EQ(v.oArrayUbres->currentRow(), 3);
    EXPECT_EQ(v.oArrayUbres->cell(0, 2), QString::fromUtf8("Mañana"));
    const QColor red(255, 0, 0), blue(0, 0, 255);
    struct Row {
        const char* fecha;
        const char* prof;
        QColor profColour;
        const char* cal;
        QColor calColour;
    };
    const Row rows[] = {{"01/01/23", "2", red, "3", red},
                        {"02/02/23", "3", blue, "4", blue},
                        {"03/03/23", "8", blue, "4", blue},
                        {"04/04/23", "9", red, "3", red}};
    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        // Selecting a row refills the morphology fields. aMorfo[0] holds the depth and aMorfo[9]
        // the global mark of that row.
        v.oArrayUbres->setCurrentRow(r);
        EXPECT_EQ(v.oArrayUbres->cell(r, 0), QLatin1String(rows[r].fecha));
        EXPECT_EQ(v.aMorfo[0]->text(), QLatin1String(rows[r].prof));
        EXPECT_EQ(textColour(v.aMorfo[0]), rows[r].profColour);
        EXPECT_EQ(v.aMorfo[9]->text(), QLatin1String(rows[r].cal));
        EXPECT_EQ(textColour(v.aMorfo[9]), rows[r].calColour);
    }
    EXPECT_EQ(v.oPuntosMorfo->text(), QLatin1String("64"));
    // 64 points are red and 65 blue, on animals with and without udder rows.
    EXPECT_EQ(textColour(v.oPuntosMorfo), red);
    // The tab stays on morphology. The new animal has no rows, so the fields are emptied rather
    // than left as they were.
    key(Qt::Key_End); // ABAB000005, 65 points, no scoring
    EXPECT_EQ(v.oPuntosMorfo->text(), QLatin1String("65"));
    EXPECT_EQ(textColour(v.oPuntosMorfo), blue);
    EXPECT_EQ(v.oArrayUbres->rowCount(), 0);
    EXPECT_EQ(v.aMorfo[0]->text(), QString());
}

TEST_F(ViewerTest, TreatmentsFilterAndOpening)
{
    // Two T500 entries in TABLAS.TXT give the filter its two texts, after a blank item that means
    // no filter.
    writeText(QStringLiteral("DATOS/TABLAS.TXT"), "[T500|01|VACUNA]\r\n[T500|02|DESPARASITADO]\r\n");
    addRecords("TRAT", {{{"Ident", "ABAB000001"}, {"Fecha", "01/01/23"}, {"Tratamien", "VACUNA A"}},
                        {{"Ident", "ABAB000001"}, {"Fecha", "02/02/23"}, {"Tratamien", "DESPARASITADO"}},
                        {{"Ident", "ABAB000001"}, {"Fecha", "03/03/23"}, {"Tratamien", "VACUNA B"}},
                        {{"Ident", "ABAB000002"}, {"Fecha", "03/03/23"}, {"Tratamien", "VACUNA C"}}});
    struct Call {
        QString codigo;
        xbase::Date fecha;
        QString texto;
    };
    std::vector<Call> calls;
    bool onAnimal = true;
    // The hook records every call and returns onAnimal, standing in for the treatments screen's
    // answer on whether the animal has data there.
    setTratamientosHook([&](QWidget*, const QString& c, xbase::Date f, const QString& t) {
        calls.push_back({c, f, t});
        return onAnimal;
    });
    TFrmGenOvejas& v = open();
    v.setPagina(TFrmGenOvejas::kTratamientos);
    EXPECT_EQ(v.oFiltroTrat->count(), 3); // the blank item and the two texts
    EXPECT_EQ(v.oArrayTrat->rowCount(), 3);
    // ABAB000001's three treatments are listed by date, and the newest (03/03/23) is selected.
    // ABAB000002's record is not listed.
    EXPECT_EQ(v.oArrayTrat->currentRow(), 2);
    // The VACUNA filter keeps VACUNA A and VACUNA B and leaves DESPARASITADO out.
    v.oFiltroTrat->setCurrentText(QStringLiteral("VACUNA"));
    ASSERT_EQ(v.oArrayTrat->rowCount(), 2);
    EXPECT_EQ(v.oArrayTrat->cell(0, 1), QLatin1String("VACUNA A"));
    EXPECT_EQ(v.oArrayTrat->cell(1, 1), QLatin1String("VACUNA B"));
    v.oArrayTrat->setCurrentRow(0);
    // Return passes the selected row's code, date and text to the screen.
    key(Qt::Key_Return);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].codigo, QLatin1String("ABAB000001"));
    EXPECT_EQ(calls[0].fecha, xbase::Date::fromYmd(2023, 1, 1));
    EXPECT_EQ(calls[0].texto, QLatin1String("VACUNA A"));
    v.oFiltroTrat->setCurrentText(QStringLiteral("DESPARASITADO"));
    EXPECT_EQ(v.oArrayTrat->rowCount(), 1);
    // Index 0 is the blank item, which lifts the filter.
    v.oFiltroTrat->setCurrentIndex(0);
    EXPECT_EQ(v.oArrayTrat->rowCount(), 3);

    // the menu's jump: the screen on the animal, or a message when it has no treatment
    v.MnuTrat();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].fecha.empty() && calls[1].texto.isEmpty());
    kit::ScriptedMessages msgs;
    // When the hook answers false, the viewer reports that the animal has no treatments.
    onAnimal = false;
    msgs.expectError(QStringLiteral("La oveja mostrada no tiene datos de tratamientos"));
    v.MnuTrat();
    // ABAB000005 has no treatments. Return on the empty list gives the same message without
    // calling the hook, so the count stays at 3.
    key(Qt::Key_End);
    EXPECT_EQ(v.oArrayTrat->rowCount(), 0);
    msgs.expectError(QStringLiteral("La oveja mostrada no tiene datos de tratamientos"));
    key(Qt::Key_Return);
    EXPECT_EQ(calls.size(), 3u);
    // The hook captures calls and onAnimal by reference, so it is cleared before those locals go
    // out of scope.
    setTratamientosHook({});
}

TEST_F(ViewerTest, JumpsByLauncherNameWithTheAnimalShown)
{
    // With no launcher registered and no lactation data, all seven jump actions start disabled.
    shell::clearLaunchers();
    TFrmGenOvejas& v = open();
    for (const char* a : {"oMnuProduc", "oMnuFichaMachos", "oMnuProducCarne", "oMnuFichaCarne", "oMnuControles",
                          "oMnuPartos", "oMnuTrat"})
        EXPECT_FALSE(v.action(a)->isEnabled()) << a;

    QStringList ran;
    for (const char* name : {"MNUNACEDITAR", "MNUPRODCONTROLES", "MNUPRODPRODUCCIONES"})
        shell::registerLauncher(QLatin1String(name), [&ran, name](QWidget*, const QString& arg) {
            ran << QLatin1String(name) + QLatin1Char(' ') + arg;
        });
    // Two lactations for ABAB000001: the 2023 one has controls 1 and 3, and the 2022 one is dried
    // off.
    addRecords("RCONTROL", {{{"Identific", "ABAB000001"}, {"FParto", "01/02/23"}, {"NCrias", "2"}, {"FCtrl1", "01/03/23"},
                             {"Litros1", "1500"}, {"Grasa1", "6.5"}, {"Turno1", "T"}, {"FCtrl3", "01/05/23"}},
                            {{"Identific", "ABAB000001"}, {"FParto", "01/02/22"}, {"NCrias", "1"}, {"Secado", "01/09/22"}}});
    // MuestraDatos redraws the animal, so the records and launchers added since open() are picked
    // up. Births and production become enabled, while the meat sheet stays disabled.
    v.MuestraDatos();
    EXPECT_TRUE(v.action("oMnuPartos")->isEnabled());
    EXPECT_TRUE(v.action("oMnuProduc")->isEnabled());
    EXPECT_FALSE(v.action("oMnuFichaCarne")->isEnabled());
    v.action("oMnuPartos")->trigger();
    v.action("oMnuProduc")->trigger();

    // the controls of the selected lactation: the newest unless another is chosen
    v.setPagina(TFrmGenOvejas::kControles);
    // Row 0 is the older 2022 lactation, with its drying-off date in column 2. The 2023 lactation
    // is selected, and its two controls are listed.
    ASSERT_EQ(v.oArrayControles->rowCount(), 2);
    EXPECT_EQ(v.oArrayControles->cell(0, 2), QLatin1String("01/09/22"));
    ASSERT_EQ(v.oArrayCtrl->rowCount(), 2);
    // 1500 litres is shown as 1.500, fat 6.5 as 6,50, and turno T as Tarde. The empty second
    // control is skipped, so row 1 is control 3.
    EXPECT_EQ(v.oArrayCtrl->rows()[0], (QStringList{"1", "01/03/23", "1.500", "6,50", "0,00", "0,00", "0", "0", "Tarde"}));
    EXPECT_EQ(v.oArrayCtrl->cell(1, 0), QLatin1String("3"));
    // Return on the controls tab runs MNUPRODCONTROLES with the code and the selected parto date,
    // written with a four-digit year.
    key(Qt::Key_Return);
    // Selecting the 2022 lactation empties the control list, and the jump then carries the 2022
    // date.
    v.oArrayControles->setCurrentRow(0);
    EXPECT_EQ(v.oArrayCtrl->rowCount(), 0);
    v.action("oMnuControles")->trigger();
    EXPECT_EQ(ran, (QStringList{"MNUNACEDITAR ABAB000001", "MNUPRODPRODUCCIONES ABAB000001",
                                "MNUPRODCONTROLES ABAB000001|01/02/2023", "MNUPRODCONTROLES ABAB000001|01/02/2022"}));

    // the controls jump from another tab takes the shown animal's lactations
    v.setPagina(TFrmGenOvejas::kGeneral);
    // ABAB000002 has no lactations. The controls jump reports this and runs no launcher, so ran
    // keeps four entries.
    key(Qt::Key_PageDown);
    kit::ScriptedMessages msgs;
    msgs.expectError(QStringLiteral("La oveja mostrada no tiene datos del histórico de controles"));
    v.action("oMnuControles")->trigger();
    EXPECT_EQ(ran.size(), 4);
    shell::clearLaunchers();
}

TEST_F(ViewerTest, TabsAndTheViewButtonGoRound)
{
    addRecords("VGLECHE", {{{"Identific", "ABAB000001"}, {"Fecha", "01/06/23"}, {"Global", "12.5"}, {"Estrellas", "3"},
                            {"Precision", "0.5"}, {"IndLeche", "1.25"}}});
    addRecord("VGCARNE", {{"Identific", "ABAB000001"}, {"Fecha", "01/06/23"}, {"Rebano", "AB"}, {"Global", "4"}});
    TFrmGenOvejas& v = open();
    // The view button steps through the six tabs and wraps from the last back to the first.
    for (int expected : {2, 3, 4, 5, 6, 1}) {
        v.action("oTbVista")->trigger();
        EXPECT_EQ(v.oPaginas->currentIndex() + 1, expected);
    }
    v.setPagina(TFrmGenOvejas::kLeche);
    // One VGLECHE record was added, yet two rows are listed. The second row's global is 10,00 and
    // its index is 0,00.
    ASSERT_EQ(v.oBrowseVgLeche->rowCount(), 2);
    // Numbers use decimal commas: 12.5 becomes 12,50, precision 0.5 becomes 0,500, and the milk
    // index 1.25 becomes 1,25 in oArrayIndices for the selected row.
    EXPECT_EQ(v.oBrowseVgLeche->rows()[0],
              (QStringList{"01/06/23", "", "12,50", "3", "", "0,500", "", "", "", "", ""}));
    EXPECT_EQ(v.oBrowseVgLeche->cell(1, 2), QLatin1String("10,00"));
    EXPECT_EQ(v.oArrayIndices->cell(0, 0), QLatin1String("1,25"));
    v.oBrowseVgLeche->setCurrentRow(1);
    EXPECT_EQ(v.oArrayIndices->cell(0, 0), QLatin1String("0,00"));
    v.setPagina(TFrmGenOvejas::kCarne);
    ASSERT_EQ(v.oBrowseVgCarne->rowCount(), 1);
    EXPECT_EQ(v.oBrowseVgCarne->rows()[0], (QStringList{"01/06/23", "AB", "4,00", "", "", ""}));
    // the tab stays while moving, and is filled for the new animal
    key(Qt::Key_PageDown);
    EXPECT_EQ(v.oBrowseVgCarne->rowCount(), 0);
}

TEST_F(ViewerTest, LauncherOpensOneViewerOnTheAnimalAndTab)
{
    registerRegisterLaunchers();
    // The launcher opens the viewer on ABAB000004, which exists only in register B.
    ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUGENOVEJAS"), nullptr, QStringLiteral("ABAB000004")));
    auto* v = qobject_cast<TFrmGenOvejas*>(GETFORM(QStringLiteral("TFrmGenOvejas")));
    ASSERT_NE(v, nullptr);
    QPointer<TFrmGenOvejas> guard(v);
    EXPECT_EQ(v->cArea + v->cCodigo.trimmed(), QLatin1String("BABAB000004"));
    EXPECT_TRUE(v->isVisible());
    // the common look given at the first show keeps the colours of what is shown
    EXPECT_EQ(textColour(v->oVg), QColor(128, 128, 128));
    v->close();
    // close() only schedules deletion. Posting the deferred deletes destroys the form now, so the
    // next call opens a new viewer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    addRecord("UBRES", {{"Identific", "ABAB000001"}, {"Fecha", "01/01/23"}, {"ProfUbre", "2"}});
    // The second argument picks the tab. A depth of 2 is red, and so are the points.
    MNUGENOVEJAS(QStringLiteral("ABAB000001"), TFrmGenOvejas::kMorfologia);
    v = qobject_cast<TFrmGenOvejas*>(GETFORM(QStringLiteral("TFrmGenOvejas")));
    ASSERT_NE(v, nullptr);
    guard = v;
    EXPECT_EQ(v->aMorfo[0]->text(), QLatin1String("2"));
    EXPECT_EQ(textColour(v->aMorfo[0]), QColor(255, 0, 0));
    EXPECT_EQ(textColour(v->oPuntosMorfo), QColor(255, 0, 0));
    // With a viewer already open, the call moves that same window to the new animal and to the
    // treatments tab at index 5.
    MNUGENOVEJAS(QStringLiteral("ABAB000002"), TFrmGenOvejas::kTratamientos);
    EXPECT_EQ(GETFORM(QStringLiteral("TFrmGenOvejas")), v);
    EXPECT_EQ(v->cArea + v->cCodigo.trimmed(), QLatin1String("AABAB000002"));
    EXPECT_EQ(v->oPaginas->currentIndex(), 5);
    v->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The guard confirms that closing destroys the window rather than hiding it.
    EXPECT_TRUE(guard.isNull());
    shell::clearLaunchers();
    // The launchers and the opener are reset so that later tests start without them.
    setAnimalRecordOpener({});
}

TEST_F(ViewerTest, AMissingTableIsReportedAndNothingOpens)
{
    // Without the Agalaxia data file, opening must fail as a whole.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(FILEDAT("AGALAXIA").cFileDat)));
    kit::ScriptedMessages msgs;
    // The error only has to contain the missing file's name, not match a full text.
    msgs.expectError(QStringLiteral("Agalaxia.dat")).containing();
    MNUGENOVEJAS(QStringLiteral("ABAB000001"));
    EXPECT_EQ(GETFORM(QStringLiteral("TFrmGenOvejas")), nullptr);
}

} // namespace
