// The non-registered ewes register: the screen, its navigation, notes, leaving and deletion,
// and the editor of new and existing ewes.

#include "genotras_fixture.h"

#include "../shell/catalog_tables.h"
#include "../shell/workdir_fixture.h"
#include "../kit/file_size_limit.h"
#include "common/Codigos.h"
#include "common/Dbt.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/Tablas.h"
#include "common/Pickers.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/Settings.h"
#include "register/FrmGenOtrasEdit.h"
#include "register/FrmNotas.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextEdit>

#include <map>

namespace {

TEST_F(GenOtrasTest, OpensOnTheSoughtEweOrTheLastAndMovesInCodeOrder)
{
    // The rows are given out of code order, with ABAB000003 first, so the moves below show that
    // navigation follows the codes and not the order of insertion; this first ewe fills every
    // shown field so each display format is checked once.
    ewes({{{"IDENTIFIC", "ABAB000003"}, {"SEXO", "H"}, {"TIPO_NAC", "D"}, {"MOTIVODESC", "N"}, {"MAEDI", "S"},
           {"NACIMIENTO", "20200410"}, {"BOLO", "0724080000000123"}, {"CODSANA", "ES012345678901"}},
          {{"IDENTIFIC", "ABAB000001"}, {"SEXO", "M"}, {"MOTIVODESC", "C"}},
          {{"IDENTIFIC", "ABAB000002"}, {"SEXO", "H"}, {"FECHABAJA", "20230102"}}});
    // Each box that a call raises must already be expected here, so errors are announced before
    // the call that shows them.
    kit::ScriptedMessages msgs;
    MNUGENOTRAS(nullptr, QStringLiteral("ABAB000003"));
    TFrmGenOtras* s = screen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000003"));
    EXPECT_EQ(s->oSexo->text(), QStringLiteral("Hembra"));
    EXPECT_EQ(s->oTipoNac->text(), TIPOPARTO(QStringLiteral("D")));
    // The stored letters are shown as words: MOTIVODESC "N" as "Negra", MAEDI "S" as "Si".
    EXPECT_EQ(s->oMotivoDesc->text(), QStringLiteral("Negra"));
    EXPECT_EQ(s->oMaedi->text(), QStringLiteral("Si"));
    // The 16-digit bolus is shown split after its sixth digit: "0724080000000123" becomes the
    // header "072408" and the number "0000000123".
    EXPECT_EQ(s->oBolo->text(), QStringLiteral("072408 0000000123"));
    EXPECT_EQ(s->oNacimiento->text(), DTOC2(xbase::Date::fromYmd(2020, 4, 10)));
    // Its border is fixed: the window keeps its size.
    const QSize size = s->size();
    // A request to grow by 200 by 100 pixels must leave the size unchanged.
    s->resize(size + QSize(200, 100));
    EXPECT_EQ(s->size(), size);

    // Each step calls a move through its member pointer and then checks the code shown. A non-null
    // error means the move hits an end: the box appears and the ewe stays. Trace: starting on
    // 000003, Siguiente fails and stays, Inicio goes to 000001, Anterior fails, Siguiente gives
    // 000002, Final gives 000003, and Anterior gives 000002.
    struct Step {
        void (TFrmGenOtras::*move)();
        const char* code;
        const char* error;
    } steps[] = {
        {&TFrmGenOtras::MnuSiguiente, "ABAB000003", "Alcanzado el final del fichero"},
        {&TFrmGenOtras::MnuInicio, "ABAB000001", nullptr},
        {&TFrmGenOtras::MnuAnterior, "ABAB000001", "Alcanzado el inicio del fichero"},
        {&TFrmGenOtras::MnuSiguiente, "ABAB000002", nullptr},
        {&TFrmGenOtras::MnuFinal, "ABAB000003", nullptr},
        {&TFrmGenOtras::MnuAnterior, "ABAB000002", nullptr},
    };
    for (const Step& st : steps) {
        // The error is registered before the move so that the box raised inside it is matched.
        if (st.error) msgs.expectError(QString::fromUtf8(st.error));
        (s->*st.move)();
        EXPECT_EQ(s->oCodigo->text(), QLatin1String(st.code));
    }
    // The steps end on ABAB000002, the only ewe with a leaving date, so this shows that the date
    // field follows the moves.
    EXPECT_EQ(s->oFechaBaja->text(), DTOC2(xbase::Date::fromYmd(2023, 1, 2)));

    // Another ewe by code: an absent one leaves the ewe shown.
    msgs.expectDialog("TFrmLeeAnimal").fill("oAnimal", "1").click("oAceptar");
    // Typing only "1" in the dialog lands on ABAB000001, so the typed number is completed to a
    // full code before the seek.
    s->MnuOtraOveja();
    EXPECT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000001"));
    msgs.expectError(QStringLiteral("La oveja indicada no figura como no inscrita"));
    // SeekOtra reports the absence with the error box and returns false rather than moving.
    EXPECT_FALSE(s->SeekOtra(QStringLiteral("ABAB50")));
    EXPECT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000001"));

    // A second launch keeps the one screen and seeks the code.
    MNUGENOTRAS(nullptr, QStringLiteral("ABAB000002"));
    // The same window pointer comes back, so no second screen is created.
    EXPECT_EQ(screen(), s);
    EXPECT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000002"));
}

// The keys of the numeric keypad do what their twins do.
TEST_F(GenOtrasTest, TheKeypadsKeysMoveAndEdit)
{
    // The screen is opened without a code, so it starts on the last ewe, ABAB000002.
    ewes({{{"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}}, {{"IDENTIFIC", "ABAB000002"}, {"SEXO", "H"}}});
    kit::ScriptedMessages msgs;
    MNUGENOTRAS();
    TFrmGenOtras* s = screen();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000002"));
    // Home, PageDown and Enter are sent with KeypadModifier, as the keypad sends them, and must
    // act like first, next and edit.
    QTest::keyClick(s, Qt::Key_Home, Qt::KeypadModifier);
    EXPECT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000001"));
    QTest::keyClick(s, Qt::Key_PageDown, Qt::KeypadModifier);
    EXPECT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000002"));
    msgs.expectDialog("TFrmGenOtrasEdit").click("oCancelar");
    QTest::keyClick(s, Qt::Key_Enter, Qt::KeypadModifier);
    // The verify fails unless keypad Enter really opened the editor that was expected above.
    msgs.verify();
}

TEST_F(GenOtrasTest, F12EditsTheEwesNoteAndSetsTheMarker)
{
    ewes({{{"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}}});
    kit::ScriptedMessages msgs;
    MNUGENOTRAS();
    TFrmGenOtras* s = screen();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->oNotas->text().isEmpty());
    // The notes dialog's title carries the shown ewe's code.
    msgs.expectDialog("TFrmNotas").withTitle(QStringLiteral("Notas ABAB000001")).handle([](QDialog& d) {
        auto& f = static_cast<TFrmNotas&>(d);
        f.oNota->insertPlainText(QStringLiteral("Cojea de la pata izquierda"));
        f.oSave->trigger();
        return 0;
    });
    QTest::keyClick(s, Qt::Key_F12);
    msgs.verify();
    // After a note is saved, the marker label reads "Notas"; it was empty before.
    EXPECT_EQ(s->oNotas->text(), QStringLiteral("Notas"));

    // The note is there the next time.
    msgs.expectDialog("TFrmNotas").handle([](QDialog& d) {
        // The text saved by the first dialog is read back into the second.
        EXPECT_EQ(static_cast<TFrmNotas&>(d).oNota->toPlainText(), QStringLiteral("Cojea de la pata izquierda"));
        return 2;
    });
    s->MnuNotas();
}

// A code typed short stays short ("ABAB7"), so another ewe's code can begin with it: the
// marker must be the shown ewe's own note only.
TEST_F(GenOtrasTest, TheNotesMarkerIsTheShownEwesOwn)
{
    // "ABAB7" is a prefix of "ABAB71", and only ABAB71 gets a note, so a lookup by prefix would
    // wrongly mark ABAB7.
    ewes({{{"IDENTIFIC", "ABAB7"}, {"SEXO", "H"}}, {{"IDENTIFIC", "ABAB71"}, {"SEXO", "H"}}});
    {
        auto area = xbase::WorkArea::open("IdentNot.dat", {true, false, ""});
        area->openIndex("IdentNot.ind");
        // The note is written straight into IdentNot.dat, keyed by IDENT, without going through
        // the screen.
        appendRow(*area, {{"IDENT", "ABAB71"}, {"NOTAS", "0001"}});
        area->unlockAll();
    }
    kit::ScriptedMessages msgs;
    MNUGENOTRAS(nullptr, QStringLiteral("ABAB7"));
    TFrmGenOtras* s = screen();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->oCodigo->text(), QStringLiteral("ABAB7"));
    // ABAB7 shows no marker even though ABAB71 begins with her code.
    EXPECT_TRUE(s->oNotas->text().isEmpty());
    s->MnuSiguiente();
    ASSERT_EQ(s->oCodigo->text(), QStringLiteral("ABAB71"));
    EXPECT_EQ(s->oNotas->text(), QStringLiteral("Notas"));
}

TEST_F(GenOtrasTest, LeavingDateAndDeletion)
{
    ewes({{{"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}}, {{"IDENTIFIC", "ABAB000002"}, {"SEXO", "H"}}});
    kit::ScriptedMessages msgs;
    MNUGENOTRAS();
    TFrmGenOtras* s = screen();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000002"));

    const QString day = DTOC2(xbase::Date::fromYmd(2024, 5, 6));
    // Answer 1 to the type question chooses the leaving date; answer 2, used below, chooses
    // deletion.
    msgs.expect("MSGDEFNUM", QStringLiteral("Seleccione el tipo de baja de la oveja")).answer(1);
    msgs.expectDialog("TZtFrmDlgGetFecha").withTitle(QStringLiteral("Ovejas no inscritas")).fill("oValor", day).click("oAceptar");
    s->MnuBaja();
    EXPECT_EQ(s->oFechaBaja->text(), day);
    // The date is shown through DTOC2 but stored as yyyymmdd, here "20240506"; the other ewe keeps
    // an empty FECHABAJA.
    EXPECT_EQ(stored({"FECHABAJA"}), (QStringList{"ABAB000001|", "ABAB000002|20240506"}));

    // Cancelling the question keeps the ewe; confirming deletes her and shows the new last.
    msgs.expect("MSGDEFNUM").answer(2);
    msgs.expect("MSGBORRAR", QStringLiteral("¿Está seguro que quiere eliminar los datos de la oveja ABAB000002?"))
        .answer(false);
    // Answering no to the deletion question leaves both records.
    s->MnuBaja();
    EXPECT_EQ(stored({}).size(), 2);
    msgs.expect("MSGDEFNUM").answer(2);
    msgs.expect("MSGBORRAR").answer(true);
    s->MnuBaja();
    EXPECT_EQ(stored({}), QStringList{"ABAB000001"});
    // After the last ewe is deleted, the screen falls back to the one before her.
    EXPECT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000001"));
}

// Whether the edit shows its whole text in the room its style leaves inside the frame (the
// line edit keeps two pixels clear on each side and needs one for the caret).
bool showsWhole(const QLineEdit& e)
{
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    opt.rect = e.rect();
    // The frame's width counts only when the edit draws a frame.
    opt.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    opt.state |= QStyle::State_Sunken;
    // The contents rectangle comes from the style, minus the edit's own text margins.
    const QRect room = e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e).marginsRemoved(e.textMargins());
    // Text 60 pixels wide needs at least 60 + 4 + 1 = 65 pixels of room.
    return e.fontMetrics().horizontalAdvance(e.text()) + 2 * 2 + 1 <= room.width();
}

TEST_F(GenOtrasTest, NewEwesAreCheckedCompletedAndFollowedByTheNextCode)
{
    // "981000" is the header filled in when the transponder's header is left empty; see
    // BoloFinExit below.
    SAVECNFPRG(QStringLiteral("CodBolo"), QStringLiteral("981000"));
    ewes({{{"IDENTIFIC", "ABAB7"}, {"SEXO", "H"}}});
    kit::ScriptedMessages msgs;
    MNUGENOTRAS();
    TFrmGenOtras* s = screen();
    ASSERT_NE(s, nullptr);

    const QString born = DTOC2(xbase::Date::fromYmd(2023, 2, 1));
    msgs.expectDialog("TFrmGenOtrasEdit").handle([&](QDialog& d) {
        auto& e = static_cast<TFrmGenOtrasEdit&>(d);
        EXPECT_FALSE(e.oAceptar->isEnabled());
        // A new ewe's header field still opens on "072408", not on the configured one.
        EXPECT_EQ(e.oBoloIni->text(), QStringLiteral("072408"));
        // The transponder's header shows whole, its picker button clear of the number.
        EXPECT_TRUE(showsWhole(*e.oBoloIni)) << e.oBoloIni->width();
        const XLeeToolBar* picker = e.oBoloIni->findChild<XLeeToolBar*>(QStringLiteral("oLee"));
        EXPECT_TRUE(picker && picker->oToolBar);
        if (picker && picker->oToolBar) {
            // The picker's toolbar starts right at the header edit's right edge and ends before
            // the number field starts.
            EXPECT_EQ(picker->oToolBar->x(), e.oBoloIni->x() + e.oBoloIni->width());
            EXPECT_LT(picker->oToolBar->geometry().right(), e.oBoloFin->x());
        }
        // A new ewe's reason defaults to "Otros", stored later as "O".
        EXPECT_EQ(e.oMotivoDesc->currentText(), QStringLiteral("Otros"));
        // Each field's refusals; the code is completed before the registers are searched.
        struct Refusal {
            QLineEdit* field;
            bool (TFrmGenOtrasEdit::*exit)();
            const char* typed;
            const char* error;
        } refusals[] = {
            {e.oCodigo, &TFrmGenOtrasEdit::CodigoExit, "", "Ha de indicar el código de la oveja"},
            {e.oCodigo, &TFrmGenOtrasEdit::CodigoExit, "7", "La oveja ya figura de alta como no inscrita"},
            {e.oCodigo, &TFrmGenOtrasEdit::CodigoExit, "50", "La oveja ya figura de alta en Genealogías"},
            {e.oCodigo, &TFrmGenOtrasEdit::CodigoExit, "60", "La oveja ya figura de baja en Zolta"},
            {e.oCodigo, &TFrmGenOtrasEdit::CodigoExit, "70", "La oveja ya figura de alta en Auxiliar"},
            {e.oCodSana, &TFrmGenOtrasEdit::CrotalExit, "ES01234", "Longitud del crotal incorrecta"},
            {e.oCodSana, &TFrmGenOtrasEdit::CrotalExit, "FR012345678901", "El código del crotal no empieza por ES"},
            {e.oCodSana, &TFrmGenOtrasEdit::CrotalExit, "ES01234567890X",
             "Hay caracteres incorrectos en el número del crotal"},
        };
        for (const Refusal& r : refusals) {
            msgs.expectError(QString::fromUtf8(r.error));
            r.field->setText(QLatin1String(r.typed));
            EXPECT_FALSE((e.*r.exit)()) << r.typed;
        }
        e.oCodigo->setText(QStringLiteral("123"));
        // "123" passes, its completed form is shown as text, and only now is Aceptar enabled.
        EXPECT_TRUE(e.CodigoExit());
        EXPECT_EQ(e.oCodigoTxt->text(), EXPSIGLA(QStringLiteral("123")));
        EXPECT_TRUE(e.oAceptar->isEnabled());

        e.oCodSana->setText(QStringLiteral("ES012345678901"));
        e.oBoloIni->clear();
        e.oBoloFin->setText(QStringLiteral("123"));
        // With the header cleared, the number "123" is padded to ten digits and the header is
        // taken from the setting, which gives 981000 + 0000000123 = "9810000000000123" in storage.
        EXPECT_TRUE(e.BoloFinExit());
        EXPECT_EQ(e.oBoloFin->text(), QStringLiteral("0000000123"));
        EXPECT_EQ(e.oBoloIni->text(), QStringLiteral("981000"));
        // Index 1 of the sex list is stored as "M".
        e.oSexo->setCurrentIndex(1);

        // No birth date: refused at Aceptar, nothing stored.
        msgs.expectError(QStringLiteral("Ha de indicar la fecha de nacimiento"));
        e.oAceptar->click();
        // The refused Aceptar wrote nothing; only ABAB7 is stored.
        EXPECT_EQ(stored({}).size(), 1);
        e.oNacimiento->setText(born);
        e.oAceptar->click();
        // Stored, and the next entry proposed with the same birth date.
        EXPECT_EQ(e.oCodigo->text(), SIGUESERIE(EXPSIGLA(QStringLiteral("123"))));
        EXPECT_EQ(e.oNacimiento->text(), born);
        EXPECT_FALSE(e.oAceptar->isEnabled());
        return 2;
    });
    s->MnuAlta();
    msgs.verify();
    const QString code = EXPSIGLA(QStringLiteral("123"));
    // Each stored line is the code and the asked fields joined by "|"; ABAB7's unset fields come
    // out empty.
    EXPECT_EQ(stored({"SEXO", "NACIMIENTO", "BOLO", "CODSANA", "MOTIVODESC", "TIPO_NAC"}),
              (QStringList{code + "|M|20230201|9810000000000123|ES012345678901|O|S", "ABAB7|H|||||"}));
    // On closing, the screen shows the ewe just added.
    EXPECT_EQ(s->oCodigo->text(), code);
}

// Each list of the editor takes the first letter of its texts (a blank for the unknown Maedi
// status) and moves on to the next field.
TEST_F(GenOtrasTest, TheEditorsListsTakeTheirLetters)
{
    ewes({{{"IDENTIFIC", "ABAB000007"}, {"SEXO", "H"}, {"NACIMIENTO", "20210303"}, {"MAEDI", "S"}}});
    kit::ScriptedMessages msgs;
    MNUGENOTRAS();
    TFrmGenOtras* s = screen();
    ASSERT_NE(s, nullptr);
    msgs.expectDialog("TFrmGenOtrasEdit").handle([](QDialog& d) {
        auto& e = static_cast<TFrmGenOtrasEdit&>(d);
        // Each key is sent with its text to the focused list, which must pick the first entry that
        // starts with that letter. For Maedi, "n" gives "No" and a space gives the blank entry for
        // the unknown state.
        struct Key {
            QComboBox* list;
            Qt::Key key;
            const char* text;
            const char* chosen;
        } keys[] = {
            {e.oSexo, Qt::Key_M, "m", "Macho"},          {e.oTipoNac, Qt::Key_T, "t", "Triple"},
            {e.oMotivoDesc, Qt::Key_N, "n", "Negra"},    {e.oMaedi, Qt::Key_N, "n", "No"},
            {e.oMaedi, Qt::Key_Space, " ", " "},
        };
        for (const Key& k : keys) {
            k.list->setFocus();
            QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, QLatin1String(k.text));
            QApplication::sendEvent(k.list, &press);
            EXPECT_EQ(k.list->currentText(), QLatin1String(k.chosen)) << k.text;
        }
        e.oAceptar->click();
        return 0;
    });
    s->MnuEditar();
    msgs.verify();
    // The space came last for Maedi, so MAEDI is stored blank while the other three lists store
    // their letters.
    EXPECT_EQ(stored({"SEXO", "TIPO_NAC", "MOTIVODESC", "MAEDI"}), QStringList{"ABAB000007|M|T|N|"});
}

// A ewe that cannot be written (a full disk) is reported, leaves nothing behind and can be
// stored once there is room again.
TEST_F(GenOtrasTest, AWriteThatFailsIsReportedAndLeavesNothingHalfDone)
{
    ewes({{{"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}}});
    kit::ScriptedMessages msgs;
    MNUGENOTRAS();
    TFrmGenOtras* s = screen();
    ASSERT_NE(s, nullptr);
    msgs.expectDialog("TFrmGenOtrasEdit").handle([&](QDialog& d) {
        auto& e = static_cast<TFrmGenOtrasEdit&>(d);
        e.oCodigo->setText(QStringLiteral("ABAB000002"));
        EXPECT_TRUE(e.CodigoExit());
        e.oNacimiento->setText(DTOC2(xbase::Date::fromYmd(2023, 2, 1)));
        {
            // The limit is the current size of otras.dat, so the new record cannot be added; the
            // limit holds only inside this block.
            FileSizeLimit full(QFileInfo(QStringLiteral("otras.dat")).size());
            msgs.expectError(QStringLiteral("No se ha podido grabar la oveja")).containing();
            e.oAceptar->click();
        }
        EXPECT_EQ(stored({}), QStringList{"ABAB000001"});
        // The failed store leaves the code in place, so the very same entry can be accepted again.
        EXPECT_EQ(e.oCodigoTxt->text(), QStringLiteral("ABAB000002"));
        // Outside the block the limit is gone, and this second Aceptar stores the ewe.
        e.oAceptar->click();
        EXPECT_EQ(stored({}), (QStringList{"ABAB000001", "ABAB000002"}));
        return 2;
    });
    s->MnuAlta();
    msgs.verify();
    EXPECT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000002"));

    // The leaving date and the deletion alike: the error, the ewe as she was, and the screen
    // free to go on.
    {
        // A one-byte limit makes both the leaving date and the deletion fail to write.
        FileSizeLimit full(1);
        msgs.expect("MSGDEFNUM").answer(1);
        msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", DTOC2(xbase::Date::fromYmd(2024, 5, 6))).click("oAceptar");
        msgs.expectError(QStringLiteral("No se ha podido grabar la oveja")).containing();
        s->MnuBaja();
        msgs.expect("MSGDEFNUM").answer(2);
        msgs.expect("MSGBORRAR").answer(true);
        msgs.expectError(QStringLiteral("No se ha podido grabar la oveja")).containing();
        s->MnuBaja();
        msgs.verify();
    }
    // Neither the date nor the deletion reached the table.
    EXPECT_EQ(stored({"FECHABAJA"}), (QStringList{"ABAB000001|", "ABAB000002|"}));
    EXPECT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000002"));
    // After both failures, the screen still moves normally.
    s->MnuInicio();
    EXPECT_EQ(s->oCodigo->text(), QStringLiteral("ABAB000001"));
}

// The ear tag typed without leaving its field is checked by "&Aceptar" too.
TEST_F(GenOtrasTest, AMalformedEarTagIsRefusedOnAccept)
{
    ewes({{{"IDENTIFIC", "ABAB000007"}, {"SEXO", "H"}, {"NACIMIENTO", "20210303"}, {"CODSANA", "ES012345678901"}}});
    kit::ScriptedMessages msgs;
    MNUGENOTRAS();
    TFrmGenOtras* s = screen();
    ASSERT_NE(s, nullptr);
    msgs.expectDialog("TFrmGenOtrasEdit").handle([&](QDialog& d) {
        auto& e = static_cast<TFrmGenOtrasEdit&>(d);
        // The tag is set without calling CrotalExit, so only Aceptar's own check can catch the
        // 'X'.
        e.oCodSana->setText(QStringLiteral("ES0123X5678901"));
        msgs.expectError(QStringLiteral("Hay caracteres incorrectos en el número del crotal"));
        e.oAceptar->click();
        EXPECT_EQ(stored({"CODSANA"}), QStringList{"ABAB000007|ES012345678901"});
        // The refused dialog stays open, and the tag already stored is untouched.
        EXPECT_TRUE(e.isVisible());
        return 2;
    });
    s->MnuEditar();
    msgs.verify();
    EXPECT_EQ(stored({"CODSANA"}), QStringList{"ABAB000007|ES012345678901"});
}

TEST_F(GenOtrasTest, EditingChangesTheEweShown)
{
    ewes({{{"IDENTIFIC", "ABAB000007"}, {"SEXO", "H"}, {"NACIMIENTO", "20210303"}, {"MOTIVODESC", "C"}}});
    kit::ScriptedMessages msgs;
    MNUGENOTRAS();
    TFrmGenOtras* s = screen();
    ASSERT_NE(s, nullptr);
    msgs.expectDialog("TFrmGenOtrasEdit").handle([](QDialog& d) {
        auto& e = static_cast<TFrmGenOtrasEdit&>(d);
        // When editing, the code cannot be changed: its field is hidden and the code is shown as a
        // label.
        EXPECT_FALSE(e.oCodigo->isVisibleTo(&e));
        EXPECT_EQ(e.oCodigoTxt->text(), QStringLiteral("ABAB000007"));
        EXPECT_EQ(e.oMotivoDesc->currentText(), QStringLiteral("Cruce"));
        // Maedi index 2 is stored as "N" and shown as "No".
        e.oMaedi->setCurrentIndex(2);
        e.oAceptar->click();
        return 0;
    });
    // Return on the screen opens the editor on the shown ewe.
    QTest::keyClick(s, Qt::Key_Return);
    msgs.verify();
    // Only MAEDI changed; the reason and the birth date keep the values they had.
    EXPECT_EQ(stored({"MAEDI", "MOTIVODESC", "NACIMIENTO"}), QStringList{"ABAB000007|N|C|20210303"});
    EXPECT_EQ(s->oMaedi->text(), QStringLiteral("No"));
}

} // namespace
