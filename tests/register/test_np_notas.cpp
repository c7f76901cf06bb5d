// The rich-text notes editor of the server editions: what closing stores, how stored notes
// are read back, its options, its paragraph dialog and its keys.

#include "register/FrmNP_Notas.h"

#include "notas_fixture.h"
#include "../kit/file_size_limit.h"
#include "common/BevelGroup.h"
#include "common/Dbt.h"
#include "common/Helpers.h"
#include "common/Rtf.h"
#include "kit/AppData.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Settings.h"
#include "register/FrmNP_Cnf.h"
#include "register/FrmNP_DlgParrafo.h"
#include "register/Notas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>
#include <QPushButton>

#include <optional>

namespace {

// The question the rich-text editor asks when it is left with unsaved changes. Several tests
// script the answer to it.
const QString kPregunta = QStringLiteral("¿Desea guardar los cambios realizados en el texto?");

// A cTipoServer of "L" and an installed notes server make NOTAS open TFrmNP_Notas instead of the
// plain editor. TearDown removes the server before the base teardown, so later tests do not
// inherit it.
class NpNotasTest : public NotasTest {
protected:
    void SetUp() override
    {
        NotasTest::SetUp();
        kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
        installNotasServer();
    }
    void TearDown() override
    {
        setNotasServer({});
        NotasTest::TearDown();
    }

    // The editor of the animal's note, as the record screens open it, with what the user does in it.
    static void expectEditor(kit::ScriptedMessages& msgs, const QString& code, std::function<void(TFrmNP_Notas&)> edit)
    {
        // The title check ties the caption to "Notas de la oveja " plus the code. The callback is
        // captured by value because it runs after this function has returned, when NOTAS opens the
        // dialog.
        msgs.expectDialog("TFrmNP_Notas").withTitle(QStringLiteral("Notas de la oveja ") + code).handle([edit](QDialog& d) {
            edit(static_cast<TFrmNP_Notas&>(d));
            return 0;
        });
    }
    // Only the editor is scripted. Callers therefore save the note, or reset the modified flag,
    // before leaving, so that no save question appears.
    void open(const QString& code, std::function<void(TFrmNP_Notas&)> edit)
    {
        kit::ScriptedMessages msgs;
        expectEditor(msgs, code, std::move(edit));
        NOTAS(code, *index, &marker);
    }

    // The plain text of the animal's stored note; nothing when the index has no record for it.
    std::optional<QString> noteOf(const QString& code)
    {
        // Scans every physical record, skipping deleted ones. It returns the first record whose
        // trimmed IDENT matches the code, reading that record's NOTAS key from the store and
        // turning the stored RTF into plain text.
        auto a = xbase::WorkArea::open(path("IdentNot.dat").toStdString(), {true, true, "L"});
        for (uint32_t r = 1; r <= a->recCount(); ++r) {
            a->goTo(r);
            if (a->deleted() || QString::fromStdString(a->getString("IDENT")).trimmed() != code) continue;
            auto store = TDbt::Abre(QStringLiteral("Notas.dat"), QStringLiteral("Notas.ind"));
            return rtf::plainText(notas::fromStored(store->Lee(a->getString("NOTAS"))));
        }
        // No live record is found both for a note that was never saved and for one that was
        // cleared.
        return std::nullopt;
    }

    // keyClicks sends real key events, so the editor's own key handling and modified flag take
    // part, unlike with insertPlainText.
    static void type(TFrmNP_Notas& f, const QString& text) { QTest::keyClicks(f.oNota, text); }
    static void clear(TFrmNP_Notas& f)
    {
        f.oNota->selectAll();
        // Delete over a whole selection empties the document through the key path, which leaves it
        // marked modified.
        QTest::keyClick(f.oNota, Qt::Key_Delete);
    }
    static void key(TFrmNP_Notas& f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(f.oNota, k, m); }
};

TEST_F(NpNotasTest, ClosingStoresWhatTheUserChose)
{
    // One live record for another animal and one blank record. The blank one lets the test check
    // that a free record is reused.
    addIndexRecords({"ES00000009", "          "});
    openIndex();
    // A note to change and one to clear.
    for (const char* code : {"ES00000002", "ES00000003"}) {
        open(code, [](TFrmNP_Notas& f) {
            type(f, "vieja");
            // Ctrl+G saves, so the Escape that follows closes the editor without asking.
            key(f, Qt::Key_G, Qt::ControlModifier);
            key(f, Qt::Key_Escape); // saved: nothing to ask
        });
    }
    ASSERT_EQ(noteOf("ES00000002"), QStringLiteral("vieja"));
    // Record 1, the second record, is the blank one, now holding ES00000002 instead of a new
    // appended record.
    ASSERT_EQ(indexRecords().value(1).left(10), "ES00000002") << "the free index record is taken first";

    const struct {
        const char* name;
        QString code;
        std::function<void(TFrmNP_Notas&)> edit;
        const char* answer; // nullptr: no question
        std::optional<QString> stored;
        const char* marker;
    } cases[] = {
        {"Si stores the text", "ES00000004", [](TFrmNP_Notas& f) { type(f, "nueva"); key(f, Qt::Key_Escape); }, "Si",
         QStringLiteral("nueva"), "Notas"},
        {"Guardar, then No keeps what was saved", "ES00000005",
         [](TFrmNP_Notas& f) {
             type(f, "guardada");
             f.oMnuGuardar->trigger();
             type(f, " y perdida");
             // F9 leaves the editor with " y perdida" unsaved. Answering No drops that part, but
             // the earlier Guardar has already stored "guardada", so the marker still shows Notas.
             key(f, Qt::Key_F9);
         },
         "No", QStringLiteral("guardada"), "Notas"},
        {"No without Guardar stores nothing", "ES00000006", [](TFrmNP_Notas& f) { type(f, "perdida"); key(f, Qt::Key_Escape); },
         "No", std::nullopt, ""},
        {"an empty new note writes nothing", "ES00000007",
         [](TFrmNP_Notas& f) {
             // Typing and then clearing leaves an empty document that is still marked modified.
             // The question is therefore asked, yet Si writes nothing.
             type(f, "x");
             clear(f);
             f.oMnuSalir->trigger();
         },
         "Si", std::nullopt, ""},
        {"a changed note is stored over the old one", "ES00000002",
         [](TFrmNP_Notas& f) {
             EXPECT_EQ(f.oNota->toPlainText(), "vieja");
             // The cursor opens at the start, so it is moved to the end to make the typed text
             // extend the old note.
             f.oNota->moveCursor(QTextCursor::End);
             type(f, " y cambiada");
             key(f, Qt::Key_Escape);
         },
         "Si", QStringLiteral("vieja y cambiada"), "Notas"},
        {"a cleared note loses its index record", "ES00000003",
         [](TFrmNP_Notas& f) {
             clear(f);
             key(f, Qt::Key_Escape);
         },
         "Si", std::nullopt, ""},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        kit::ScriptedMessages msgs;
        // The marker is set to "?" so that each case proves NOTAS itself set it, either to "Notas"
        // or to empty.
        marker.setText(QStringLiteral("?"));
        msgs.expectDialog("TFrmNP_Notas").handle([&tc](QDialog& d) {
            tc.edit(static_cast<TFrmNP_Notas&>(d));
            return 0;
        });
        // A null answer would mean the editor closes without a question, so nothing is scripted
        // for it.
        if (tc.answer) msgs.expect("MSGSINOCANCELAR", kPregunta).press(tc.answer);
        NOTAS(tc.code, *index, &marker);
        msgs.verify();
        EXPECT_EQ(noteOf(tc.code), tc.stored);
        EXPECT_EQ(marker.text(), tc.marker);
    }
    // The cleared note keeps only a deleted index record with a blank key.
    EXPECT_TRUE(indexRecords().contains("*ES00000003|    "));
    // The cleared note's chunks are free again; the others' are in use.
    const std::vector<std::string> keys = storeKeys();
    // Worked count: the notes of ES00000002, 04 and 05 hold one chunk each, and the changed
    // ES00000002 reuses its chunk. ES00000003's chunk is freed. That gives 4 keys, 1 of them free.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), kDbtNoKey), 1);
    EXPECT_EQ(keys.size(), 4u);
}

// A note that cannot be written (a full disk) is reported and leaves no index record behind;
// once there is room the same note goes in.
TEST_F(NpNotasTest, ANoteThatCannotBeWrittenIsReportedAndLeavesNothingHalfDone)
{
    // Opening and closing the store creates its file, so the later failure comes from writing the
    // note.
    TDbt::Abre(QStringLiteral("Notas.dat"), QStringLiteral("Notas.ind"))->Close();
    openIndex();
    // The limit is held in an optional, so only the run with full set writes under it. The limit
    // is lifted when the lambda returns.
    const auto write = [this](bool full) {
        kit::ScriptedMessages msgs;
        expectEditor(msgs, "ES00000001", [](TFrmNP_Notas& f) {
            type(f, "cojea");
            key(f, Qt::Key_Escape);
        });
        msgs.expect("MSGSINOCANCELAR", kPregunta).press("Si");
        if (full) msgs.expectError(QStringLiteral("No se ha podido grabar la nota")).containing();
        std::optional<FileSizeLimit> limit;
        if (full) limit.emplace(1);
        NOTAS("ES00000001", *index, &marker);
    };
    // The failed save leaves no index record and an empty marker.
    write(true);
    EXPECT_EQ(marker.text(), "");
    EXPECT_EQ(noteOf("ES00000001"), std::nullopt);
    // With room again, the same steps store the note.
    write(false);
    EXPECT_EQ(marker.text(), "Notas");
    EXPECT_EQ(noteOf("ES00000001"), QStringLiteral("cojea"));
}

TEST_F(NpNotasTest, CancelKeepsTheEditorOpen)
{
    openIndex();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNP_Notas").handle([](QDialog& d) {
        auto& f = static_cast<TFrmNP_Notas&>(d);
        type(f, "texto");
        key(f, Qt::Key_Escape);
        // Cancelar answers the first Escape, so the editor stays open with its text. The second
        // Escape is answered Si.
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.oNota->toPlainText(), "texto");
        key(f, Qt::Key_Escape);
        return 0;
    });
    msgs.expect("MSGSINOCANCELAR", kPregunta).press("Cancelar");
    msgs.expect("MSGSINOCANCELAR", kPregunta).press("Si");
    NOTAS("ES00000001", *index, &marker);
    EXPECT_EQ(noteOf("ES00000001"), QStringLiteral("texto"));
}

TEST_F(NpNotasTest, StoredNotesAreReadWhole)
{
    // Three records for these codes, each with an empty note key.
    addIndexRecords({"ES00000001", "ES00000002", "ES00000003"});
    // A note of another word processor with a soft line break (141 + LF in the DOS code page),
    // and a long note with a blank as the last character of its first chunk.
    const std::string soft = "{\\rtf1\\ansi una pala\x8d\nbra\\par}";
    // prefix is 12 characters. Padding with kDbtChunk - 13 'a's puts the blank of " b" at index
    // kDbtChunk - 1, the last byte of the first chunk, as the ASSERT confirms. Reading back must
    // keep that blank across the chunk boundary.
    std::string prefix = "{\\rtf1\\ansi ";
    std::string longText = std::string(kDbtChunk - 1 - prefix.size(), 'a') + " b" + std::string(600, 'c');
    const std::string long_ = prefix + longText + "\\par}";
    ASSERT_EQ(long_[kDbtChunk - 1], ' ');
    {
        auto store = TDbt::Abre(QStringLiteral("Notas.dat"), QStringLiteral("Notas.ind"));
        auto a = xbase::WorkArea::open(path("IdentNot.dat").toStdString(), {false, false, "I"});
        a->goTo(1);
        // Graba with kDbtNoKey writes a new entry and returns its key, which is then put into the
        // record's NOTAS field.
        a->putString("NOTAS", store->Graba(kDbtNoKey, soft));
        a->goTo(2);
        a->putString("NOTAS", store->Graba(kDbtNoKey, long_));
        a->goTo(3); // a plain note of the farmer's edition
        a->putString("NOTAS", store->Graba(kDbtNoKey, "nota sin formato\r\nl\xa1nea dos"));
        a->commit();
    }
    openIndex();
    const struct {
        QString code;
        QString text;
    } cases[] = {{"ES00000001", "una palabra"},
                 {"ES00000002", QString::fromStdString(longText)},
                 {"ES00000003", QStringLiteral("nota sin formato\nlínea dos")}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.code.toStdString());
        QString shown;
        // modified starts as true, so the check below proves that the editor cleared the flag
        // after loading.
        bool modified = true;
        open(tc.code, [&](TFrmNP_Notas& f) {
            shown = f.oNota->toPlainText();
            modified = f.oNota->document()->isModified();
            key(f, Qt::Key_Escape);
        });
        EXPECT_EQ(shown.toStdString(), tc.text.toStdString());
        // Loading a note must not count as a change, otherwise Escape would ask the save question.
        EXPECT_FALSE(modified);
        EXPECT_EQ(marker.text(), "Notas");
    }
}

// ---------------------------------------------------------------- options

class NpOpcionesTest : public NpNotasTest {
protected:
    // Reads the program option under the current user's name, as SAVECNFPRG stores it.
    static QString cnf(const char* key) { return LOADCNFPRG(QLatin1String(key), WNETGETUSER()); }
    static QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }
};

TEST_F(NpOpcionesTest, WithoutOptionsTheEditorOpensCentredWithTheRuler)
{
    openIndex();
    kit::ScriptedMessages msgs;
    expectEditor(msgs, "ES00000001", [&](TFrmNP_Notas& f) {
        EXPECT_EQ(f.size(), QSize(800, 500));
        // The frame's centre may be at most 2 pixels (Manhattan distance) from the screen's
        // centre.
        EXPECT_LE((f.frameGeometry().center() - screen().center()).manhattanLength(), 2);
        EXPECT_TRUE(f.oRegla->isVisible());
        EXPECT_TRUE(f.oToolBar->isVisible());
        EXPECT_TRUE(f.oFormato->isVisible());
        EXPECT_TRUE(f.oStatus->isVisible());
        EXPECT_EQ(f.oNota->lineWrapMode(), QTextEdit::WidgetWidth);
        f.oMnuOpciones->trigger();
        f.move(12, 34);
        key(f, Qt::Key_Escape);
    });
    msgs.expectDialog("TFrmNP_Cnf").handle([](QDialog& d) {
        auto& c = static_cast<TFrmNP_Cnf&>(d);
        EXPECT_FALSE(c.oVerRegla->isChecked());
        EXPECT_TRUE(c.oVerHerramientas->isChecked());
        // The third size choice and the first position choice are selected by default. The custom
        // width stays disabled because the custom size is not chosen.
        EXPECT_TRUE(c.aSize[2]->isChecked());
        EXPECT_TRUE(c.aPos[0]->isChecked());
        EXPECT_FALSE(c.oAncho->isEnabled());
        // Cancelar writes no option. The position is stored only because the editor is moved to
        // 12,34 and then closed.
        c.oCancelar->click();
        return 0;
    });
    NOTAS("ES00000001", *index, &marker);
    msgs.verify();
    // A missing position mode counts as "remember" at close; the size is not remembered.
    EXPECT_EQ(cnf("NP_PosLeft"), "12");
    EXPECT_EQ(cnf("NP_PosTop"), "34");
    EXPECT_EQ(cnf("NP_SizeAncho"), "");
    EXPECT_EQ(cnf("NP_VerRegla"), "") << "Cancelar writes nothing";
}

TEST_F(NpOpcionesTest, TheCustomSizeStaysBetweenTheMinimumAndTheScreen)
{
    openIndex();
    const struct {
        const char* width;
        const char* height;
        QSize expected;
    } cases[] = {
        {"100", "9999", QSize(570, screen().height())},
        {"9999", "450", QSize(screen().width(), 450)},
        {"640", "420", QSize(640, 420)},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.width);
        kit::ScriptedMessages msgs;
        QSize applied;
        expectEditor(msgs, "ES00000001", [&](TFrmNP_Notas& f) {
            f.oMnuOpciones->trigger();
            applied = f.size();
            key(f, Qt::Key_Escape);
        });
        msgs.expectDialog("TFrmNP_Cnf").handle([&tc](QDialog& d) {
            auto& c = static_cast<TFrmNP_Cnf&>(d);
            // The fourth size choice is the custom one. Choosing it enables the width field, and
            // it is stored as NP_SizeModo 4.
            c.aSize[3]->setChecked(true);
            EXPECT_TRUE(c.oAncho->isEnabled());
            c.oAncho->setText(QLatin1String(tc.width));
            c.oAlto->setText(QLatin1String(tc.height));
            c.oVerRegla->setChecked(true);
            // This wrap choice makes the next editor open with NoWrap, as the final open below
            // checks.
            c.aAjuste[2]->setChecked(true);
            c.oAceptar->click();
            return 0;
        });
        NOTAS("ES00000001", *index, &marker);
        msgs.verify();
        EXPECT_EQ(applied, tc.expected);
        // The stored width and height are the clamped values, not the text that was typed.
        EXPECT_EQ(cnf("NP_SizeModo"), "4");
        EXPECT_EQ(cnf("NP_SizeAncho"), QString::number(tc.expected.width()));
        EXPECT_EQ(cnf("NP_SizeAlto"), QString::number(tc.expected.height()));
        EXPECT_EQ(cnf("NP_VerRegla"), "1");
        EXPECT_EQ(cnf("NP_PosModo"), "1");
    }
    // The next editor opens with the stored options.
    open("ES00000001", [&](TFrmNP_Notas& f) {
        EXPECT_EQ(f.size(), QSize(640, 420));
        EXPECT_EQ(f.oNota->lineWrapMode(), QTextEdit::NoWrap);
        key(f, Qt::Key_Escape);
    });
}

TEST_F(NpOpcionesTest, TheLastPositionIsTakenBackOnTheScreen)
{
    openIndex();
    const QString user = WNETGETUSER();
    // Position mode 3 together with a fixed 600 by 400 size makes the editor open at the stored
    // left and top.
    for (const auto& [key, value] : {std::pair{"NP_PosModo", "3"}, {"NP_SizeModo", "4"}, {"NP_SizeAncho", "600"},
                                     {"NP_SizeAlto", "400"}})
        SAVECNFPRG(QLatin1String(key), QLatin1String(value), user);
    const QRect s = screen();
    const struct {
        const char* left;
        const char* top;
        QPoint expected;
    } cases[] = {
        {"30", "40", QPoint(30, 40)},
        {"5000", "-300", QPoint(s.right() - 600, s.top())},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.left);
        SAVECNFPRG(QStringLiteral("NP_PosLeft"), QLatin1String(tc.left), user);
        SAVECNFPRG(QStringLiteral("NP_PosTop"), QLatin1String(tc.top), user);
        QPoint opened;
        open("ES00000001", [&](TFrmNP_Notas& f) {
            opened = f.pos();
            EXPECT_EQ(f.size(), QSize(600, 400));
            key(f, Qt::Key_Escape);
        });
        EXPECT_EQ(opened, tc.expected);
        // At close the corrected position is stored, not the value saved before.
        EXPECT_EQ(cnf("NP_PosLeft"), QString::number(tc.expected.x())) << "remembered again at close";
    }
}

TEST_F(NpOpcionesTest, TheParagraphDialogChecksItsMeasures)
{
    openIndex();
    kit::ScriptedMessages msgs;
    QTextBlockFormat applied;
    expectEditor(msgs, "ES00000001", [&](TFrmNP_Notas& f) {
        type(f, "texto");
        f.oMnuParrafo->trigger();
        applied = f.oNota->textCursor().blockFormat();
        f.oMnuSalir->trigger();
    });
    msgs.expectDialog("TFrmNP_DlgParrafo").handle([](QDialog& d) {
        auto& p = static_cast<TFrmNP_DlgParrafo&>(d);
        // Measures are shown with a decimal comma. 1,25 is the tab stop given to a note that has
        // none of its own.
        EXPECT_EQ(p.oTabulador->text(), "1,25") << "a note without tab stops of its own";
        EXPECT_EQ(p.oIzquierda->text(), "0,00");
        // 25 cm is above the 22 cm bound. The warning is shown, the dialog stays open and the
        // focus returns to the field.
        p.oIzquierda->setText(QStringLiteral("25"));
        p.oAceptar->click();
        EXPECT_TRUE(p.isVisible()) << "a wrong measure keeps the dialog open";
        EXPECT_EQ(QApplication::focusWidget(), p.oIzquierda);
        p.oIzquierda->setText(QStringLiteral("1,5"));
        p.oPrimera->setText(QStringLiteral("0,5"));
        p.oFrancesa->setChecked(true);
        p.oAlineacion->setCurrentIndex(3);
        p.oInterlineado->setCurrentIndex(2);
        p.oAceptar->click();
        return 0;
    });
    msgs.expect("MSGAVISO", "La medida debe estar entre 0 cm y 22 cm");
    msgs.expect("MSGSINOCANCELAR", kPregunta).press("Si");
    NOTAS("ES00000001", *index, &marker);
    msgs.verify();
    // Measures in cm are converted with kNpPxPerCm. The hanging indent of 0,5 cm becomes a
    // negative first-line indent.
    EXPECT_NEAR(applied.leftMargin(), 1.5 * kNpPxPerCm, 0.01);
    EXPECT_NEAR(applied.textIndent(), -0.5 * kNpPxPerCm, 0.01) << "a hanging indent is a negative first line";
    EXPECT_EQ(applied.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // Line spacing choice 2 gives a line height of 200.
    EXPECT_EQ(applied.lineHeight(), 200);
    EXPECT_EQ(applied.rightMargin(), 0) << "unchanged measures are left alone";
}

// RANGE parses the text with a decimal comma and accepts it only between the two bounds,
// inclusive. On a refusal it warns with the bounds and the suffix and gives the field the focus.
// For example 2,6 is refused against 2,5, while 0 and 2,5 pass.
TEST(NpRange, MeasuresOutsideTheirBoundsAreRefused)
{
    const struct {
        const char* text;
        int unitCode;
        bool ok;
    } cases[] = {{"0", 0, true}, {"2,5", 0, true}, {"2,6", 0, false}, {"-0,1", 2, false}, {"2,5", 1, true}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.text);
        kit::ScriptedMessages msgs;
        QWidget w;
        auto* edit = new QLineEdit(QLatin1String(tc.text), &w);
        auto* other = new QLineEdit(&w);
        w.show();
        // The window is made active and the other field focused, so any focus move to edit comes
        // from RANGE.
        QApplication::setActiveWindow(&w);
        other->setFocus();
        if (!tc.ok) msgs.expect("MSGAVISO", "La medida debe estar entre 0 cm y 2,5 cm");
        EXPECT_EQ(RANGE(edit, 0, 2.5, tc.unitCode, QStringLiteral(" cm")), tc.ok);
        EXPECT_EQ(QApplication::focusWidget(), tc.ok ? other : edit);
    }
}

// ---------------------------------------------------------------- keys and commands

class NpTeclasTest : public NpNotasTest {};

TEST_F(NpTeclasTest, CtrlKeysToggleTheEmphasisAndTheButtonsFollow)
{
    openIndex();
    open("ES00000001", [](TFrmNP_Notas& f) {
        type(f, "palabra");
        f.oNota->selectAll();
        const struct {
            Qt::Key key;
            QAction* button;
            std::function<bool(const QTextCharFormat&)> on;
        } cases[] = {
            {Qt::Key_N, f.oBtnNegrita, [](const QTextCharFormat& c) { return c.fontWeight() > QFont::Normal; }},
            {Qt::Key_K, f.oBtnCursiva, [](const QTextCharFormat& c) { return c.fontItalic(); }},
            {Qt::Key_S, f.oBtnSubrayado, [](const QTextCharFormat& c) { return c.fontUnderline(); }},
            {Qt::Key_T, f.oBtnTachado, [](const QTextCharFormat& c) { return c.fontStrikeOut(); }},
        };
        for (const auto& tc : cases) {
            SCOPED_TRACE(tc.button->toolTip().toStdString());
            EXPECT_FALSE(tc.button->isChecked());
            // Ctrl plus the letter turns the emphasis on and checks its button. The same keys
            // again turn both off.
            key(f, tc.key, Qt::ControlModifier);
            EXPECT_TRUE(tc.on(f.oNota->currentCharFormat()));
            EXPECT_TRUE(tc.button->isChecked());
            EXPECT_EQ(f.oNota->toPlainText(), "palabra") << "the text control's own binding must not run";
            key(f, tc.key, Qt::ControlModifier);
            EXPECT_FALSE(tc.on(f.oNota->currentCharFormat()));
            EXPECT_FALSE(tc.button->isChecked());
        }
        // Resetting the flag lets Salir close the editor without a question.
        f.oNota->document()->setModified(false);
        f.oMnuSalir->trigger();
    });
}

TEST_F(NpTeclasTest, FontListsFollowTheCaretAndChangeTheSelection)
{
    openIndex();
    open("ES00000001", [](TFrmNP_Notas& f) {
        type(f, "palabra");
        f.oNota->selectAll();
        EXPECT_EQ(f.oTamano->currentText(), "12");
        const struct {
            const char* typed;
            double size;
        } cases[] = {{"14", 14}, {"10,5", 10.5}, {"abc", 10.5}, {"0", 10.5}};
        for (const auto& tc : cases) {
            SCOPED_TRACE(tc.typed);
            f.ChangeFontSize(QLatin1String(tc.typed));
            EXPECT_EQ(f.oNota->currentCharFormat().fontPointSize(), tc.size);
            EXPECT_EQ(f.oTamano->currentText(), QString::number(tc.size)) << "the list shows the text's size";
        }
        f.ChangeFontName(QStringLiteral("Courier New"));
        EXPECT_EQ(f.oNota->currentCharFormat().fontFamilies().toStringList(), QStringList{"Courier New"});
        f.oNota->document()->setModified(false);
        key(f, Qt::Key_Escape);
    });
}

TEST_F(NpTeclasTest, HelpAndPreviewOpenFromTheirKeys)
{
    openIndex();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNP_Notas").handle([](QDialog& d) {
        auto& f = static_cast<TFrmNP_Notas&>(d);
        // With no text, Ctrl+P opens nothing. Only one preview dialog is scripted, and it belongs
        // to the second Ctrl+P.
        key(f, Qt::Key_P, Qt::ControlModifier); // nothing to print yet
        // F1 opens the shortcut list checked by the TZtShowInfoDlg expectation.
        key(f, Qt::Key_F1);
        type(f, "texto");
        key(f, Qt::Key_P, Qt::ControlModifier);
        f.oNota->document()->setModified(false);
        key(f, Qt::Key_Escape);
        return 0;
    });
    msgs.expectDialog("TZtShowInfoDlg").handle([](QDialog& d) {
        QStringList shown;
        for (const QLabel* l : d.findChildren<QLabel*>()) shown << l->text();
        const QString all = shown.join(QLatin1Char('|'));
        EXPECT_TRUE(all.contains(QStringLiteral("Teclas de método abreviado")));
        EXPECT_TRUE(all.contains(QStringLiteral("Ctrl-N"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("Negrita")));
        d.reject();
        return 0;
    });
    msgs.expectDialog("QPrintPreviewDialog").handle([](QDialog& d) {
        d.reject();
        return 0;
    });
    NOTAS("ES00000001", *index, &marker);
    msgs.verify();
}

TEST_F(NpTeclasTest, PasteNeedsTextOnTheClipboard)
{
    openIndex();
    open("ES00000001", [](TFrmNP_Notas& f) {
        // The clipboard takes ownership of the mime data. Without text in it, Ctrl+V pastes
        // nothing and does not mark the document modified.
        auto* html = new QMimeData; // formatted content without its text
        html->setHtml(QStringLiteral("<b>negrita</b>"));
        ASSERT_FALSE(html->hasText());
        QApplication::clipboard()->setMimeData(html);
        key(f, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.oNota->toPlainText(), "");
        EXPECT_FALSE(f.oNota->document()->isModified());
        QApplication::clipboard()->setText(QStringLiteral("pegado"));
        key(f, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.oNota->toPlainText(), "pegado");
        f.oNota->document()->setModified(false);
        key(f, Qt::Key_Escape);
    });
}

TEST_F(NpTeclasTest, StateOfTheCommands)
{
    openIndex();
    open("ES00000001", [](TFrmNP_Notas& f) {
        EXPECT_EQ(f.oStaMod->text(), "");
        EXPECT_FALSE(f.oMnuGuardar->isEnabled());
        EXPECT_FALSE(f.oMnuImprimir->isEnabled()) << "nothing to print";
        type(f, "uno");
        EXPECT_EQ(f.oStaMod->text(), "Modficado");
        EXPECT_TRUE(f.oMnuGuardar->isEnabled());
        EXPECT_TRUE(f.oMnuImprimir->isEnabled());
        EXPECT_EQ(f.oStaPos->text(), "Lin.1   Col.4");

        // Numbering and bullets exclude each other.
        f.oMnuNumeracion->trigger();
        EXPECT_TRUE(f.oMnuNumeracion->isChecked());
        EXPECT_FALSE(f.oMnuVinetas->isEnabled());
        EXPECT_FALSE(f.oBtnVineta->isEnabled());
        // The fourth numbering choice gives lower-case Roman numerals.
        f.aNumeracion[3]->trigger();
        EXPECT_EQ(f.oNota->textCursor().currentList()->format().style(), QTextListFormat::ListLowerRoman);
        EXPECT_TRUE(f.aNumeracion[3]->isChecked());
        f.aNumeracion[3]->trigger(); // the same choice again ends the numbering
        EXPECT_EQ(f.oNota->textCursor().currentList(), nullptr);
        EXPECT_TRUE(f.oMnuVinetas->isEnabled());
        f.oBtnVineta->trigger();
        EXPECT_TRUE(f.oMnuVinetas->isChecked());
        EXPECT_FALSE(f.oMnuNumeracion->isEnabled());
        EXPECT_FALSE(f.oBtnNumeracion->isEnabled());

        // The second spacing choice is 1,5 and is stored as a line height of 150, as checked after
        // saving.
        f.aInterlineado[1]->trigger();
        EXPECT_EQ(f.oBtnInterlineado->toolTip(), "Interlineado (1,5)");

        f.oMnuGuardar->trigger();
        EXPECT_EQ(f.oStaMod->text(), "");
        EXPECT_FALSE(f.oMnuGuardar->isEnabled());
        key(f, Qt::Key_Escape);
    });
    // The bullet and the spacing were stored with the text.
    auto a = xbase::WorkArea::open(path("IdentNot.dat").toStdString(), {true, true, "L"});
    // The editor had only ES00000001 to store, so its note is in record 1.
    a->goTo(1);
    auto store = TDbt::Abre(QStringLiteral("Notas.dat"), QStringLiteral("Notas.ind"));
    QTextDocument doc;
    ASSERT_TRUE(rtf::read(notas::fromStored(store->Lee(a->getString("NOTAS"))), doc));
    ASSERT_NE(doc.begin().textList(), nullptr);
    EXPECT_EQ(doc.begin().textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(doc.begin().blockFormat().lineHeight(), 150);
}

TEST_F(NpTeclasTest, FindReplaceAndF3OfTheEditorAlone)
{
    openIndex();
    QWidget main;
    // An application-wide F3 on another window. The editor must disable it while open and restore
    // it at close, so its counter stays 0.
    auto* mainF3 = new QShortcut(QKeySequence(Qt::Key_F3), &main);
    mainF3->setContext(Qt::ApplicationShortcut);
    int mainCalls = 0;
    QObject::connect(mainF3, &QShortcut::activated, [&] { ++mainCalls; });
    main.show();
    open("ES00000001", [&](TFrmNP_Notas& f) {
        EXPECT_FALSE(mainF3->isEnabled());
        type(f, "oveja, cordero, oveja");
        f.oNota->moveCursor(QTextCursor::Start);
        f.oMnuBuscar->trigger();
        auto* find = f.findChild<TFindDlg*>();
        ASSERT_NE(find, nullptr);
        find->oBuscar->setText(QStringLiteral("oveja"));
        find->oSiguiente->click();
        EXPECT_EQ(f.oNota->textCursor().selectionStart(), 0);
        find->close();
        QApplication::setActiveWindow(&f);
        key(f, Qt::Key_F3);
        // "oveja, cordero, " is 16 characters, so F3 selects the second "oveja" at 16.
        EXPECT_EQ(f.oNota->textCursor().selectionStart(), 16);

        key(f, Qt::Key_R, Qt::ControlModifier);
        auto* replace = f.findChild<TReplaceDlg*>();
        ASSERT_NE(replace, nullptr);
        // The search ignores case, so "OVEJA" matches both occurrences.
        replace->oBuscar->setText(QStringLiteral("OVEJA"));
        replace->oReemplazar->setText(QStringLiteral("carnero"));
        replace->oTodos->click();
        EXPECT_EQ(f.oNota->toPlainText(), "carnero, cordero, carnero");
        replace->close();
        f.oNota->document()->setModified(false);
        key(f, Qt::Key_Escape);
    });
    EXPECT_EQ(mainCalls, 0);
    EXPECT_TRUE(mainF3->isEnabled()) << "the previous F3 comes back at close";
}

TEST_F(NpTeclasTest, ExportsWriteEachFormat)
{
    openIndex();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNP_Notas").handle([&](QDialog& d) {
        auto& f = static_cast<TFrmNP_Notas&>(d);
        f.oNota->insertPlainText(QStringLiteral("ñandú "));
        // Ctrl+N makes the rest bold, so the RTF export carries formatting while the text export
        // carries only the characters.
        key(f, Qt::Key_N, Qt::ControlModifier);
        f.oNota->insertPlainText(QStringLiteral("5 €"));
        const struct {
            int format;
            const char* typed;
            const char* written;
            QByteArray starts;
        } cases[] = {
            {1, "nota.doc", "nota.rtf", "{\\rtf1"},
            {2, "nota.htm", "nota.htm", "<!DOCTYPE"},
            {3, "nota.pdf", "nota.pdf", "%PDF"},
            {4, "nota", "nota.txt", "\xf1" "and\xfa" " 5 \x80"},
        };
        // Exporta returns the path it wrote. A .doc name becomes .rtf, and a name without an
        // extension gets .txt.
        for (const auto& tc : cases) {
            SCOPED_TRACE(tc.written);
            EXPECT_EQ(f.Exporta(path(QLatin1String(tc.typed)), tc.format), path(QLatin1String(tc.written)));
            EXPECT_TRUE(readFile(QLatin1String(tc.written)).startsWith(tc.starts));
        }
        // A PDF that cannot be written is reported, even where something of that name is there.
        EXPECT_TRUE(QDir().mkpath(path("carpeta.pdf")));
        // An empty result means the export failed. The error for it is scripted below.
        EXPECT_TRUE(f.Exporta(path("carpeta.pdf"), 3).isEmpty());
        QTextDocument back;
        EXPECT_TRUE(rtf::read(QString::fromLatin1(readFile("nota.rtf")), back));
        EXPECT_EQ(back.toPlainText(), "ñandú 5 €");

        // "Exportar como..." opens on the folder and format last used.
        f.oMnuExportar->trigger();
        f.oMnuExportar->trigger();
        f.oMnuExportar->trigger();
        f.oNota->document()->setModified(false);
        key(f, Qt::Key_Escape);
        return 0;
    });
    msgs.expectError(QStringLiteral("No se ha podido grabar el fichero ") + path("carpeta.pdf"));
    const QString folder = path("exportes");
    ASSERT_TRUE(QDir().mkpath(folder));
    msgs.expectDialog("QFileDialog").handle([&](QDialog& d) {
        auto& dlg = static_cast<QFileDialog&>(d);
        EXPECT_EQ(dlg.windowTitle(), "Guardar archivo");
        // The first dialog opens on the folder of the earlier exports, with the RTF filter
        // selected.
        EXPECT_EQ(QDir(dlg.directory()).canonicalPath(), QDir(path(".")).canonicalPath());
        EXPECT_EQ(dlg.selectedNameFilter(), "Formato de texto enriquecido (*.rtf)");
        EXPECT_EQ(dlg.nameFilters().size(), 4) << "no Word or Write entries";
        dlg.selectNameFilter(QStringLiteral("Documento de texto (*.txt)"));
        auto* name = dlg.findChild<QLineEdit*>("fileNameEdit");
        // Without its line edit the dialog cannot be filled, so the handler returns -1.
        if (!name) return -1;
        // The .doc name is written with the .txt extension of the chosen filter, as the check for
        // copia.txt shows.
        name->setText(folder + QStringLiteral("/copia.doc"));
        return int(QDialog::Accepted);
    });
    msgs.expectDialog("QFileDialog").handle([&](QDialog& d) {
        auto& dlg = static_cast<QFileDialog&>(d);
        EXPECT_EQ(QDir(dlg.directory()).canonicalPath(), QDir(folder).canonicalPath());
        EXPECT_EQ(dlg.selectedNameFilter(), "Documento de texto (*.txt)");
        dlg.reject();
        return 0;
    });
    // A PDF or a page named without extension gets that of the kind chosen.
    msgs.expectDialog("QFileDialog").handle([&](QDialog& d) {
        auto& dlg = static_cast<QFileDialog&>(d);
        dlg.selectNameFilter(QStringLiteral("Documento Adobe PDF (*.pdf)"));
        auto* name = dlg.findChild<QLineEdit*>("fileNameEdit");
        if (!name) return -1;
        name->setText(folder + QStringLiteral("/sinext"));
        return int(QDialog::Accepted);
    });
    NOTAS("ES00000001", *index, &marker);
    msgs.verify();
    EXPECT_EQ(readFile("exportes/copia.txt"), "\xf1" "and\xfa" " 5 \x80");
    EXPECT_TRUE(readFile("exportes/sinext.pdf").startsWith("%PDF"));
    // Only sinext.pdf is written, with no file left under the bare name.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/sinext")));
}

} // namespace
