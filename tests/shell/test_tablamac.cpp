// The farmer's rams table: the TablaMac.dat file and its screen.

#include "shell/TablaMac.h"
#include "shell/TblMachos.h"

#include "../common/registros_fixture.h"
#include "../kit/file_size_limit.h"
#include "../printing/support_prn.h"
#include "common/FrmLeeAnimal.h"
#include "common/Pickers.h"
#include "kit/AppData.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shellwindow_fixture.h"
#include "workdir_fixture.h"
#include "shell/FrmTblMachos.h"
#include "shell/FrmTblMachosIns.h"
#include "xbase/workarea.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <optional>

namespace {

const QByteArray kBlankCode = "C   10          ";

QByteArray table(const QList<QByteArray>& codes)
{
    QByteArray out = "A  15";
    for (int i = 0; i < 15; ++i) out += "C   10" + codes.value(i).leftJustified(10, ' ');
    return out + '\x1a';
}

class TablaMacTest : public WorkDirTest {
protected:
    void SetUp() override
    {
        WorkDirTest::SetUp();
        kit::AppData().set(QStringLiteral("cTipoServer"), QString());
        kit::AppData().set(QStringLiteral("cTipoInsemina"), QStringLiteral(" "));
    }
    void TearDown() override
    {
        for (kit::TForm* f : kit::TForm::openForms()) delete f;
        WorkDirTest::TearDown();
    }
    // The screen TBLMACHOS opened, or nothing.
    static TFrmTblMachos* screen()
    {
        for (kit::TForm* f : kit::TForm::openForms())
            if (auto* s = qobject_cast<TFrmTblMachos*>(f)) return s;
        return nullptr;
    }
};

// The table is written on closing only when a place was changed: a drive that takes nothing
// brings no box for a save nobody asked for, and a missing file stays missing.
TEST_F(TablaMacTest, ClosingWritesTheTableOnlyWhenAPlaceChanged)
{
    const struct {
        const char* name;
        bool file;       // TablaMac.dat there when the screen opens
        bool change;     // this user puts a ram at place 02
        bool full;       // the drive takes no byte of the table
    } cases[] = {
        {"no file, nothing changed", false, false, true},
        {"a file, nothing changed", true, false, true},
        {"no file, a change", false, true, false},
        {"a file, a change", true, true, false},
        {"a change the drive refuses", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("TablaMac.dat"));
        if (c.file) writeFile("TablaMac.dat", table({"AB0001"}));
        kit::ScriptedMessages msgs;
        TBLMACHOS();
        TFrmTblMachos* s = screen();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->oCodigo->text(), QStringLiteral("01"));
        if (c.change) s->aDat[1] = QStringLiteral("AB0002    ");
        {
            std::optional<TargetSizeLimit> full;
            if (c.full) full.emplace(std::vector<std::string>{(QDir(dir_.path()).canonicalPath() + "/TablaMac.dat").toStdString()}, 0);
            if (c.change && c.full) msgs.expectError(QStringLiteral("No se ha podido grabar la tabla de machos"));
            s->close();
        }
        msgs.verify();
        const QByteArray before = c.file ? table({"AB0001"}) : QByteArray();
        const QByteArray after = c.change && !c.full ? table({c.file ? "AB0001" : "", "AB0002"}) : before;
        EXPECT_EQ(QFile::exists(path("TablaMac.dat")), !after.isEmpty());
        if (!after.isEmpty()) {
            EXPECT_EQ(readFile("TablaMac.dat"), after);
        }
        for (kit::TForm* f : kit::TForm::openForms()) delete f;
    }
}

TEST_F(TablaMacTest, TheFileIsReadBackAndWrittenWhole)
{
    writeFile("TABLAMAC.DAT", table({"ES0012345", "", "AB1234"}));
    const auto codes = shell::readTablaMac();
    ASSERT_TRUE(codes);
    ASSERT_EQ(codes->size(), 15);
    EXPECT_EQ(codes->at(0), QStringLiteral("ES0012345 "));
    EXPECT_EQ(codes->at(1), QString(10, QLatin1Char(' ')));
    EXPECT_EQ(codes->at(2), QStringLiteral("AB1234    "));
    EXPECT_EQ(shell::tablaMacBytes(*codes), table({"ES0012345", "", "AB1234"}));
}

TEST_F(TablaMacTest, ADamagedFileIsReportedAndLeftAsItIs)
{
    const QList<QByteArray> damaged = {
        "basura",
        "A  15C   10ABC",                  // cut short
        "A   1N 25",                       // a number where a code belongs
        "A  16" + kBlankCode.repeated(16) + '\x1a',   // more places than the table has
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toStdString());
        writeFile("TablaMac.dat", bytes);
        EXPECT_FALSE(shell::readTablaMac());
        kit::ScriptedMessages msgs;
        msgs.expectError(QString()).containing(QStringLiteral("tabla de machos"));
        TBLMACHOS();
        EXPECT_FALSE(screen());
        EXPECT_EQ(readFile("TablaMac.dat"), bytes);
    }
}

TEST_F(TablaMacTest, MovingPastEitherEndIsRefused)
{
    struct Case {
        int from;
        void (TFrmTblMachos::*move)();
        int to;
        const char* error;
    };
    const Case cases[] = {
        {15, &TFrmTblMachos::Siguiente, 15, "Alcanzado el último macho"},
        {1, &TFrmTblMachos::Anterior, 1, "Alcanzado el primer macho"},
        {7, &TFrmTblMachos::Siguiente, 8, nullptr},
        {7, &TFrmTblMachos::Anterior, 6, nullptr},
        {7, &TFrmTblMachos::Inicio, 1, nullptr},
        {7, &TFrmTblMachos::Final, 15, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        TFrmTblMachos s(QStringList{});
        s.nInd = c.from;
        s.Muestra();
        kit::ScriptedMessages msgs;
        if (c.error) msgs.expectError(QString::fromUtf8(c.error));
        (s.*c.move)();
        EXPECT_EQ(s.nInd, c.to);
        EXPECT_EQ(s.oCodigo->text(), QStringLiteral("%1").arg(c.to, 2, 10, QLatin1Char('0')));
    }
}

TEST_F(TablaMacTest, PageDownOnTheLastPlaceShowsTheEndMessage)
{
    TFrmTblMachos s(QStringList{});
    s.show();
    s.Final();
    kit::ScriptedMessages msgs;
    msgs.expectError(QStringLiteral("Alcanzado el último macho"));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&s, &key);
    EXPECT_EQ(s.nInd, 15);
}

TEST_F(TablaMacTest, EditingClearingAndChoosingAPlace)
{
    // The farm's ram 123 is in the register: a bare number typed in the code dialog is completed.
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("AB"));
    const QString ram = EXPSIGLA(QStringLiteral("123"));
    registros_test::makeTable(registros_test::genealo(), {{{"IDENTIFIC", ram.toStdString()}, {"SEXO", "M"}}});
    kit::ScriptedMessages msgs;
    TBLMACHOS();
    TFrmTblMachos* s = screen();
    ASSERT_TRUE(s);

    msgs.expectDialog("TFrmAEligeBtn").withTitle(QStringLiteral("Seleccionar código")).handle([](QDialog& d) {
        auto& list = static_cast<TFrmAEligeBtn&>(d);
        EXPECT_EQ(list.oBrowse->rowCount(), 15);
        EXPECT_EQ(list.oBrowse->currentRow(), 0);
        EXPECT_EQ(list.oBrowse->item(6, 0)->text(), QStringLiteral("07             "));
        list.oBrowse->setCurrentCell(6, 0);
        list.oBtnAceptar->click();
        return 0;
    });
    s->Otro();
    EXPECT_EQ(s->nInd, 7);

    const auto typeCode = [&](const QString& typed, const QString& prefilled) {
        msgs.expectDialog("TFrmLeeAnimal").handle([typed, prefilled](QDialog& d) {
            auto& f = static_cast<TFrmLeeAnimal&>(d);
            EXPECT_EQ(f.oAnimal->text(), prefilled);
            f.oAnimal->setText(typed);
            f.oAceptar->click();
            return 0;
        });
        s->Editar();
    };
    typeCode(QStringLiteral("123"), QString());
    EXPECT_EQ(s->oMacho->text(), ram);
    EXPECT_EQ(s->aDat[6], ram.leftJustified(10, QLatin1Char(' ')));

    // An empty answer leaves the code; a code in no register is refused and leaves it too.
    typeCode(QString(), ram);
    EXPECT_EQ(s->aDat[6].trimmed(), ram);
    msgs.expectDialog("TFrmLeeAnimal").fill("oAnimal", "999").click("oAceptar").click("oCancelar");
    msgs.expectError(QStringLiteral("No se ha encontrado la oveja indicada"));
    s->Editar();
    EXPECT_EQ(s->aDat[6].trimmed(), ram);

    s->nInd = 8;
    typeCode(QStringLiteral("123"), QString());
    msgs.expect("MSGBORRAR", QStringLiteral("¿Dar de baja este macho?")).answer(false);
    s->Borrar();
    EXPECT_EQ(s->aDat[7].trimmed(), ram);
    msgs.expect("MSGBORRAR", QStringLiteral("¿Dar de baja este macho?")).answer(true);
    s->Borrar();
    EXPECT_EQ(s->aDat[7], QString(10, QLatin1Char(' ')));
    EXPECT_TRUE(s->oMacho->text().isEmpty());

    s->close();
    EXPECT_EQ(readFile("TablaMac.dat"), table({"", "", "", "", "", "", ram.toLatin1()}));
}

// Another station writes the table while the screen is open: the places only it changed keep
// its rams (a ram it deleted, one it put in a place it had cleared), the places only this user
// changed get this user's, and where both changed one the user says whose ram stays. The file
// is looked at again once the user has answered: what the other station saved while the question
// was open stays too, or is asked about when it is the same place. Each time the user is told;
// a user who changed nothing writes nothing.
TEST_F(TablaMacTest, AnotherStationsChangesAreKeptWhenTheScreenCloses)
{
    const struct {
        const char* name;
        bool clears;                      // this user clears place 01
        QList<QByteArray> theirs;         // the file as the other station writes it meanwhile
        const char* answer;               // whose ram, when both changed a place: nullptr for no question
        QList<QByteArray> whileAsked;     // the file as the other station saves it while the question is open
        const char* answerAgain;          // the answer when that save is asked about too
        const char* told;                 // the places named as kept in a notice, nullptr for none
        QList<QByteArray> after;
    } cases[] = {
        {"other places", true, {"AB0001", "AB0002", "OTRO3"}, nullptr, {}, nullptr, "03", {"", "AB0002", "OTRO3"}},
        {"a ram deleted", true, {"AB0001", ""}, nullptr, {}, nullptr, "02", {"", ""}},
        {"a ram deleted and another put in its place", true, {"AB0001", "OTRO2"}, nullptr, {}, nullptr, "02",
         {"", "OTRO2"}},
        {"the same place, theirs stays", true, {"OTRO1", "AB0002", "OTRO3"}, "No", {}, nullptr, nullptr,
         {"OTRO1", "AB0002", "OTRO3"}},
        {"the same place, this user's wins", true, {"OTRO1", "AB0002", "OTRO3"}, "Si", {}, nullptr, nullptr,
         {"", "AB0002", "OTRO3"}},
        {"another place saved while asked", true, {"OTRO1", "AB0002"}, "Si", {"OTRO1", "AB0002", "", "", "OTRO5"},
         nullptr, nullptr, {"", "AB0002", "", "", "OTRO5"}},
        {"the same place saved again while asked", true, {"OTRO1", "AB0002"}, "Si", {"OTRO1B", "AB0002"}, "No",
         nullptr, {"OTRO1B", "AB0002"}},
        {"nothing changed here", false, {"AB0001", "AB0002", "OTRO3"}, nullptr, {}, nullptr, nullptr,
         {"AB0001", "AB0002", "OTRO3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("TablaMac.dat", table({"AB0001", "AB0002"}));
        kit::ScriptedMessages msgs;
        TBLMACHOS();
        TFrmTblMachos* s = screen();
        ASSERT_TRUE(s);
        if (c.clears) {
            msgs.expect("MSGBORRAR", QStringLiteral("¿Dar de baja este macho?")).answer(true);
            s->Borrar();
        }
        writeFile("TablaMac.dat", table(c.theirs));
        if (c.answer) {
            auto& question = msgs.expect("MSGSINO").containing(QStringLiteral("Los dos han cambiado: 01")).answer(*c.answer == 'S');
            if (!c.whileAsked.isEmpty()) question.onAnswer([&] { writeFile("TablaMac.dat", table(c.whileAsked)); });
        }
        if (c.answerAgain) msgs.expect("MSGSINO").containing(QStringLiteral("Los dos han cambiado: 01")).answer(*c.answerAgain == 'S');
        if (c.told)
            msgs.expect("MSGAVISO").containing(QStringLiteral("Se conservan los cambios del otro usuario en: ") + QLatin1String(c.told) + '.');
        s->close();
        msgs.verify();
        EXPECT_EQ(readFile("TablaMac.dat"), table(c.after));
        for (kit::TForm* f : kit::TForm::openForms()) delete f;
    }
}

TEST_F(TablaMacTest, ASecondLaunchBringsTheOpenScreenForward)
{
    kit::ScriptedMessages msgs;
    TBLMACHOS();
    TFrmTblMachos* first = screen();
    ASSERT_TRUE(first);
    first->nInd = 4;
    TBLMACHOS();
    int screens = 0;
    for (kit::TForm* f : kit::TForm::openForms()) screens += qobject_cast<TFrmTblMachos*>(f) != nullptr;
    EXPECT_EQ(screens, 1);
    EXPECT_EQ(screen()->nInd, 4);
}

TEST_F(TablaMacTest, TheListPrintsEveryPlaceUnderItsHeadings)
{
    PrnRecorder ui;
    setZtPrnOpenFiles(false);
    setZtPrnUi(&ui);
    TFrmTblMachos s(QStringList{"ES0012345 "});
    s.Listar();
    setZtPrnUi(nullptr);
    ASSERT_EQ(ui.previews.size(), 1u);
    const kit::PageDoc& doc = *ui.previews.front();
    EXPECT_TRUE(findText(doc, 0, QStringLiteral("Tabla de Machos")));
    EXPECT_TRUE(findText(doc, 0, QStringLiteral("Cód.")));
    EXPECT_TRUE(findText(doc, 0, QStringLiteral("Macho")));
    EXPECT_TRUE(findText(doc, 0, QStringLiteral("01")));
    EXPECT_TRUE(findText(doc, 0, QStringLiteral("15")));
    EXPECT_TRUE(findText(doc, 0, QStringLiteral("ES0012345 ")));
}

TEST_F(TablaMacTest, TheAssociationModesNeedTheirRamsTable)
{
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
    kit::ScriptedMessages msgs;
    msgs.expectError(QStringLiteral("No existe la tabla de machos de inseminación"));
    TBLMACHOS();
    EXPECT_TRUE(kit::TForm::openForms().empty());

    // A table of another structure is named in the message and no window is left open.
    xbase::WorkArea::create(path("TblMacho.dat").toStdString(), {{"NOMBRE", 'C', 20, 0}});
    {
        auto area = xbase::WorkArea::open(path("TblMacho.dat").toStdString(), {false, false, "T"});
        ASSERT_TRUE(area->append());
        area->commit();
        xbase::TagSpec tag;
        tag.name = "Nombre";
        tag.key = "NOMBRE";
        ASSERT_TRUE(area->createIndex(path("tblmacho.ind").toStdString(), {tag}));
    }
    msgs.expect("ERROR").containing(QStringLiteral("El campo Codigo no existe"));
    TBLMACHOS();
    EXPECT_TRUE(kit::TForm::openForms().empty());
}

// The program ends by destroying the main window with its screens: a rams window still open
// then has not been closed, and its changes must not be lost.
TEST_F(ShellFolder, TheRamsTableIsWrittenWhenTheProgramEndsWithItsWindowOpen)
{
    setting("Debug", "1"); // leaves without the closing question
    write("TablaMac.dat", table({"ES0012345", "AB1234"}));
    shell::FrmMain& main = open();
    kit::ScriptedMessages msgs;
    TBLMACHOS(&main);
    TFrmTblMachos* s = nullptr;
    for (kit::TForm* f : kit::TForm::openForms())
        if (auto* w = qobject_cast<TFrmTblMachos*>(f)) s = w;
    ASSERT_TRUE(s);
    msgs.expect("MSGBORRAR", QStringLiteral("¿Dar de baja este macho?")).answer(true);
    s->Borrar();
    main.close();
    window.reset();
    EXPECT_EQ(read("TablaMac.dat"), table({"", "AB1234"}));
}

} // namespace
