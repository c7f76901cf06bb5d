// The rich-text notes editor of the server editions: what closing stores, how stored notes
// are read back, its options, its paragraph dialog and its keys.

#include "register/FrmNP_Notas.h"

#include "notas_fixture.h"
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
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <optional>

namespace {

const QString kPregunta = QStringLiteral("¿Desea guardar los cambios realizados en el texto?");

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
        msgs.expectDialog("TFrmNP_Notas").withTitle(QStringLiteral("Notas de la oveja ") + code).handle([edit](QDialog& d) {
            edit(static_cast<TFrmNP_Notas&>(d));
            return 0;
        });
    }
    void open(const QString& code, std::function<void(TFrmNP_Notas&)> edit)
    {
        kit::ScriptedMessages msgs;
        expectEditor(msgs, code, std::move(edit));
        NOTAS(code, *index, &marker);
    }

    // The plain text of the animal's stored note; nothing when the index has no record for it.
    std::optional<QString> noteOf(const QString& code)
    {
        auto a = xbase::WorkArea::open(path("IdentNot.dat").toStdString(), {true, true, "L"});
        for (uint32_t r = 1; r <= a->recCount(); ++r) {
            a->goTo(r);
            if (a->deleted() || QString::fromStdString(a->getString("IDENT")).trimmed() != code) continue;
            auto store = TDbt::Abre(QStringLiteral("Notas.dat"), QStringLiteral("Notas.ind"));
            return rtf::plainText(notas::fromStored(store->Lee(a->getString("NOTAS"))));
        }
        return std::nullopt;
    }

    static void type(TFrmNP_Notas& f, const QString& text) { QTest::keyClicks(f.oNota, text); }
    static void clear(TFrmNP_Notas& f)
    {
        f.oNota->selectAll();
        QTest::keyClick(f.oNota, Qt::Key_Delete);
    }
    static void key(TFrmNP_Notas& f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(f.oNota, k, m); }
};

TEST_F(NpNotasTest, ClosingStoresWhatTheUserChose)
{
    addIndexRecords({"ES00000009", "          "});
    openIndex();
    // A note to change and one to clear.
    for (const char* code : {"ES00000002", "ES00000003"}) {
        open(code, [](TFrmNP_Notas& f) {
            type(f, "vieja");
            key(f, Qt::Key_G, Qt::ControlModifier);
            key(f, Qt::Key_Escape); // saved: nothing to ask
        });
    }
    ASSERT_EQ(noteOf("ES00000002"), QStringLiteral("vieja"));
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
             key(f, Qt::Key_F9);
         },
         "No", QStringLiteral("guardada"), "Notas"},
        {"No without Guardar stores nothing", "ES00000006", [](TFrmNP_Notas& f) { type(f, "perdida"); key(f, Qt::Key_Escape); },
         "No", std::nullopt, ""},
        {"an empty new note writes nothing", "ES00000007",
         [](TFrmNP_Notas& f) {
             type(f, "x");
             clear(f);
             f.oMnuSalir->trigger();
         },
         "Si", std::nullopt, ""},
        {"a changed note is stored over the old one", "ES00000002",
         [](TFrmNP_Notas& f) {
             EXPECT_EQ(f.oNota->toPlainText(), "vieja");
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
        marker.setText(QStringLiteral("?"));
        msgs.expectDialog("TFrmNP_Notas").handle([&tc](QDialog& d) {
            tc.edit(static_cast<TFrmNP_Notas&>(d));
            return 0;
        });
        if (tc.answer) msgs.expect("MSGSINOCANCELAR", kPregunta).press(tc.answer);
        NOTAS(tc.code, *index, &marker);
        msgs.verify();
        EXPECT_EQ(noteOf(tc.code), tc.stored);
        EXPECT_EQ(marker.text(), tc.marker);
    }
    EXPECT_TRUE(indexRecords().contains("*ES00000003|    "));
    // The cleared note's chunks are free again; the others' are in use.
    const std::vector<std::string> keys = storeKeys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), kDbtNoKey), 1);
    EXPECT_EQ(keys.size(), 4u);
}

TEST_F(NpNotasTest, CancelKeepsTheEditorOpen)
{
    openIndex();
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNP_Notas").handle([](QDialog& d) {
        auto& f = static_cast<TFrmNP_Notas&>(d);
        type(f, "texto");
        key(f, Qt::Key_Escape);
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
    addIndexRecords({"ES00000001", "ES00000002"});
    // A note of another word processor with a soft line break (141 + LF in the DOS code page),
    // and a long note with a blank as the last character of its first chunk.
    const std::string soft = "{\\rtf1\\ansi una pala\x8d\nbra\\par}";
    std::string prefix = "{\\rtf1\\ansi ";
    std::string longText = std::string(kDbtChunk - 1 - prefix.size(), 'a') + " b" + std::string(600, 'c');
    const std::string long_ = prefix + longText + "\\par}";
    ASSERT_EQ(long_[kDbtChunk - 1], ' ');
    {
        auto store = TDbt::Abre(QStringLiteral("Notas.dat"), QStringLiteral("Notas.ind"));
        auto a = xbase::WorkArea::open(path("IdentNot.dat").toStdString(), {false, false, "I"});
        a->goTo(1);
        a->putString("NOTAS", store->Graba(kDbtNoKey, soft));
        a->goTo(2);
        a->putString("NOTAS", store->Graba(kDbtNoKey, long_));
        a->commit();
    }
    openIndex();
    const struct {
        QString code;
        QString text;
    } cases[] = {{"ES00000001", "una palabra"}, {"ES00000002", QString::fromStdString(longText)}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.code.toStdString());
        QString shown;
        bool modified = true;
        open(tc.code, [&](TFrmNP_Notas& f) {
            shown = f.oNota->toPlainText();
            modified = f.oNota->document()->isModified();
            key(f, Qt::Key_Escape);
        });
        EXPECT_EQ(shown.toStdString(), tc.text.toStdString());
        EXPECT_FALSE(modified);
        EXPECT_EQ(marker.text(), "Notas");
    }
}

// ---------------------------------------------------------------- options

class NpOpcionesTest : public NpNotasTest {
protected:
    static QString cnf(const char* key) { return LOADCNFPRG(QLatin1String(key), WNETGETUSER()); }
    static QRect screen() { return QGuiApplication::primaryScreen()->geometry(); }
};

TEST_F(NpOpcionesTest, WithoutOptionsTheEditorOpensCentredWithTheRuler)
{
    openIndex();
    kit::ScriptedMessages msgs;
    expectEditor(msgs, "ES00000001", [&](TFrmNP_Notas& f) {
        EXPECT_EQ(f.size(), QSize(800, 500));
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
        EXPECT_TRUE(c.aSize[2]->isChecked());
        EXPECT_TRUE(c.aPos[0]->isChecked());
        EXPECT_FALSE(c.oAncho->isEnabled());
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

} // namespace
