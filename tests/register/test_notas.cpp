// Per-animal notes: the editor's caption and discard question, and what saving does to the note
// index IdentNot.dat and the notes store.

#include "register/Notas.h"

#include "notas_fixture.h"
#include "../kit/file_size_limit.h"
#include "common/Dbt.h"
#include "common/RedFile.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessagesGTest.h"
#include "register/FrmNotas.h"
#include "xbase/workarea.h"

#include <QAction>
#include <QLabel>
#include <QTextEdit>

namespace {

// The four-byte key that the first note written to an empty store receives. The tests compare both
// the index record's key and the store's chunk keys against it.
const std::string kKey1("\0\0\0\1", 4);

// The editor as the user leaves it: the text typed over everything, then a command.
std::function<int(QDialog&)> edit(const QString& text, const char* command)
{
    // The lambda keeps the text and the command by value because it only runs later, when the
    // scripted dialog opens. Selecting everything first makes the new text replace whatever the
    // note already held.
    return [text, command](QDialog& d) {
        auto& f = static_cast<TFrmNotas&>(d);
        f.oNota->selectAll();
        // An empty text deletes the selection, so this case leaves the note empty.
        if (text.isEmpty()) f.oNota->textCursor().removeSelectedText();
        else f.oNota->insertPlainText(text);
        // The command is looked up by its object name, so the name passed in must match the
        // action's object name exactly.
        f.findChild<QAction*>(command)->trigger();
        return 0;
    };
}

TEST_F(NotasTest, ANewNoteIsStoredConvertedAndShownBack)
{
    openIndex();
    {
        kit::ScriptedMessages msgs;
        // The text mixes non-ASCII letters with a newline, so the stored bytes below show both the
        // character conversion and the conversion of line ends.
        msgs.expectDialog("TFrmNotas").withTitle("Notas ES00000001").handle(edit("Año\nñandú", "oSave"));
        NOTAS("ES00000001", *index, &marker);
    }
    EXPECT_EQ(marker.text(), "Notas");
    // An index record reads as the code, a bar, then the four-byte store key.
    EXPECT_EQ(indexRecords(), QStringList{QString::fromStdString("ES00000001|" + kKey1)});
    {
        DbtHandle h = REDDBTABRE("Notas.Dat", "Notas.ind");
        EXPECT_EQ(REDDBTLEE(h, kKey1), "A\xa4o\r\n\xa4" "and\xa3"); // DOS code page, Windows line ends
        REDDBTCIERRA(h);
    }
    // Opening it again shows the text as typed; leaving untouched asks nothing and writes nothing.
    kit::ScriptedMessages msgs;
    QString shown;
    // The dialog is rejected without any edit, so no discard question is scripted.
    msgs.expectDialog("TFrmNotas").handle([&](QDialog& d) {
        shown = static_cast<TFrmNotas&>(d).oNota->toPlainText();
        static_cast<TFrmNotas&>(d).reject();
        return 0;
    });
    NOTAS("ES00000001", *index, &marker);
    EXPECT_EQ(shown, "Año\nñandú");
    // Still a single chunk: opening the note and closing it untouched added nothing to the store.
    EXPECT_EQ(storeKeys(), std::vector<std::string>{kKey1});
}

TEST_F(NotasTest, DiscardingChangesAsksFirst)
{
    openIndex();
    const struct {
        QString code;
        const char* answer;
        bool saved;
    } cases[] = {{"ES00000002", "Si", false}, {"ES00000005", "No", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TFrmNotas").handle([](QDialog& d) {
            auto& f = static_cast<TFrmNotas&>(d);
            EXPECT_FALSE(f.oDiscard->isEnabled()) << "nothing to discard yet";
            f.oNota->insertPlainText("borrador");
            EXPECT_TRUE(f.oDiscard->isEnabled());
            // Cancelar keeps the window open with its text.
            f.oDiscard->trigger();
            EXPECT_TRUE(f.isVisible());
            f.oDiscard->trigger();
            return 0;
        });
        // These expectations are used in order. The first oDiscard trigger gets Cancelar and the
        // second gets the case's answer.
        msgs.expect("MSGSINOCANCELAR", "¿Descartar los cambios realizados?").press("Cancelar");
        msgs.expect("MSGSINOCANCELAR", "¿Descartar los cambios realizados?").press(c.answer);
        NOTAS(c.code, *index, &marker);
        EXPECT_EQ(marker.text(), c.saved ? "Notas" : "");
        EXPECT_EQ(indexRecords().filter(c.code).size(), c.saved ? 1 : 0);
    }
}

TEST_F(NotasTest, ClearingANoteDeletesItsIndexRecordAndFreesItsChunks)
{
    openIndex();
    {
        kit::ScriptedMessages msgs;
        // 700 characters do not fit in one chunk. The store ends up with two chunks that share the
        // note's key, as the ASSERT below checks.
        msgs.expectDialog("TFrmNotas").handle(edit(QString(700, 'n'), "oSave"));
        NOTAS("ES00000003", *index, &marker);
    }
    ASSERT_EQ(storeKeys(), (std::vector<std::string>{kKey1, kKey1}));
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNotas").handle(edit(QString(), "oMnuSalir"));
    NOTAS("ES00000003", *index, &marker);
    EXPECT_EQ(marker.text(), "");
    // Clearing the note marks its index record deleted (the leading asterisk) and blanks its key,
    // and both chunks have their keys blanked.
    EXPECT_EQ(indexRecords(), QStringList{"*ES00000003|    "});
    EXPECT_EQ(storeKeys(), (std::vector<std::string>{"    ", "    "}));
}

TEST_F(NotasTest, AnEmptyNewNoteWritesNothingAndAFreeIndexRecordIsReused)
{
    // A live record for another animal, plus one record whose code is blank.
    addIndexRecords({"ES00000009", "          "});
    openIndex();
    {
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TFrmNotas").handle(edit(QString(), "oSave"));
        NOTAS("ES00000004", *index, &marker);
    }
    // Saving an empty new note changes neither the index nor the store.
    EXPECT_EQ(indexRecords(), (QStringList{"ES00000009|    ", "          |    "}));
    EXPECT_TRUE(storeKeys().empty());

    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNotas").handle([](QDialog& d) {
        auto& f = static_cast<TFrmNotas&>(d);
        f.oNota->insertPlainText("nota");
        // F9 sent to the text box leads to the note being stored. The blank record is then reused
        // rather than a new one appended, as the last check shows.
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QCoreApplication::sendEvent(f.oNota, &f9);
        return 0;
    });
    NOTAS("ES00000004", *index, &marker);
    EXPECT_EQ(indexRecords(), (QStringList{"ES00000009|    ", QString::fromStdString("ES00000004|" + kKey1)}));
}

// A note that cannot be written (a full disk) is reported, and neither the index nor the store
// keeps a half of it; once there is room the same note goes in.
TEST_F(NotasTest, ANoteThatCannotBeWrittenIsReportedAndLeavesNothingHalfDone)
{
    // The store file exists before the limit applies, so the failure comes from writing the note
    // itself.
    ASSERT_TRUE(DBTCREA("Notas.Dat"));
    openIndex();
    {
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TFrmNotas").handle(edit("Cojea", "oSave"));
        msgs.expectError("No se ha podido grabar la nota").containing();
        // The limit is created after the expectations and lasts only for this block, so the retry
        // below runs without it.
        FileSizeLimit full(1);
        NOTAS("ES00000001", *index, &marker);
    }
    // After the failure the marker stays empty and no index record names the animal.
    EXPECT_EQ(marker.text(), "");
    EXPECT_TRUE(indexRecords().filter(QStringLiteral("ES00000001")).isEmpty());
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNotas").handle(edit("Cojea", "oSave"));
    NOTAS("ES00000001", *index, &marker);
    EXPECT_EQ(marker.text(), "Notas");
    EXPECT_EQ(indexRecords().filter(QStringLiteral("ES00000001")).size(), 1);
}

} // namespace
