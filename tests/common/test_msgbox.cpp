/*
 * Tests the program's message boxes and progress forms: how boxes answer keys, the geometry they
 * compute from their lines and buttons, the parsing and measuring of marked-up text, the message
 * functions, the label and value form, and the progress ring and bar. Geometry and key tests build
 * real boxes from a kit::BoxSpec with kit::buildBox and send them real key events. The function
 * tests install a kit::ScriptedMessages, which takes the expected calls in the order they are
 * queued, answers each one and records what the box showed, so no window waits for a user.
 * Expected pixel values are the layout the forms produce.
 */
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "kit/MsgForms.h"
#include "kit/ProgressForms.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/TaggedText.h"

#include <QApplication>
#include <QKeyEvent>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Builds a one-line spec; def and cancel are indices into buttons, and cancel -1 means the box has
// no cancel button, so Esc cannot close it.
kit::BoxSpec spec(const char* function, std::vector<kit::BoxButton> buttons, int def = 0, int cancel = -1)
{
    kit::BoxSpec s;
    s.function = QLatin1String(function);
    s.lines = {QStringLiteral("¿Continuar?")};
    s.buttons = std::move(buttons);
    s.defaultButton = def;
    s.cancelButton = cancel;
    return s;
}

// Each button pairs its caption, where & marks the hot letter, with the result id the box returns
// when it is chosen.
const kit::BoxButton si{QStringLiteral("&Si"), kit::IdOk}, no{QStringLiteral("&No"), kit::IdNo},
    cancelar{QStringLiteral("&Cancelar"), kit::IdCancel};

// Shows a real box, types one key into it and returns its modal result (0: still open).
int typeInto(const kit::BoxSpec& s, int key, const QString& text = QString())
{
    auto box = kit::buildBox(s);
    box->show();
    QApplication::setActiveWindow(box.get());
    // Falls back to the box itself when nothing inside it has focus, so the key still reaches the
    // box.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : box.get();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    return box->isVisible() ? 0 : box->result();
}

TEST(MessageBoxKeys, EnterEscAndHotLetters)
{
    // Yes/No/Cancel defaults to Yes and cancels with its third button; No/Yes defaults to and
    // cancels with No, so Enter there gives IdNo.
    const auto sinoCancelar = spec("MSGSINOCANCELAR", {si, no, cancelar}, 0, 2);
    const auto noSi = spec("MSGNOSI", {si, no}, 1, 1);
    const auto sino = spec("MSGSINO", {si, no});
    // The lower-case 'n' reaches "&No" through its upper-case hot letter.
    EXPECT_EQ(typeInto(sinoCancelar, Qt::Key_N, QStringLiteral("n")), kit::IdNo);
    EXPECT_EQ(typeInto(sinoCancelar, Qt::Key_Escape), kit::IdCancel);
    EXPECT_EQ(typeInto(sinoCancelar, Qt::Key_S, QStringLiteral("S")), kit::IdOk);
    EXPECT_EQ(typeInto(noSi, Qt::Key_Return), kit::IdNo);
    EXPECT_EQ(typeInto(sino, Qt::Key_Return), kit::IdOk);
    EXPECT_EQ(typeInto(sino, Qt::Key_S, QStringLiteral("s")), kit::IdOk);
    // Without a cancel button Esc does not leave the box.
    EXPECT_EQ(typeInto(sino, Qt::Key_Escape), 0);
    // A lower-case hot letter is reached only with the mouse, Tab and Enter.
    const auto lower = spec("MSGDEFLOG", {{QStringLiteral("&uno"), 1}, {QStringLiteral("&Dos"), 7}});
    EXPECT_EQ(typeInto(lower, Qt::Key_U, QStringLiteral("u")), 0);
    // "&Dos" has an upper-case hot letter, so a lower-case 'd' still chooses it and gives its own
    // id, 7.
    EXPECT_EQ(typeInto(lower, Qt::Key_D, QStringLiteral("d")), 7);
}

TEST(MessageBoxGeometry, LinesGrowTheBoxAndWideRowsWidenIt)
{
    // A one-line box, the baseline the three-line box is measured against.
    auto one = kit::buildBox(spec("MSGSINO", {si, no}));
    kit::BoxSpec three = spec("MSGSINO", {si, no});
    three.lines = {QStringLiteral("corta"), QStringLiteral("una línea bastante más larga que las otras dos"), QStringLiteral("media línea")};
    auto box = kit::buildBox(three);
    const QFontMetrics fm(box->oTexto->font());
    // The box grows by what the two further lines take as the label lays them out.
    const int alto = static_cast<QLabel*>(box->oTexto)->sizeHint().height();
    // What the label needs beyond one line, the amount the button row moves down.
    const int growth = alto - fm.height();
    EXPECT_GE(alto - static_cast<QLabel*>(one->oTexto)->sizeHint().height(), 2 * fm.height());
    // The box grows by exactly what its label grows, with no further spacing.
    EXPECT_EQ(box->height() - one->height(), alto - static_cast<QLabel*>(one->oTexto)->sizeHint().height());
    // The width is 71 pixels beyond the widest line, here the second one.
    EXPECT_EQ(box->width(), fm.horizontalAdvance(three.lines[1]) + 71);
    EXPECT_EQ(box->oTexto->x(), 56);
    // The buttons of a one-line box start at y 60; more lines push them down by the label's
    // growth.
    EXPECT_EQ(box->buttons()[0]->y(), 60 + growth);

    // Four buttons are wider than the text, so the row sets the width: 395, with buttons at x 15,
    // 110, 205 and 300.
    kit::BoxSpec four = spec("MSGDEFNUM", {{"&1", 1}, {"&2", 2}, {"&3", 3}, {"&4", 4}});
    four.lines = {QStringLiteral("?")};
    auto wide = kit::buildBox(four);
    EXPECT_EQ(wide->width(), 395);
    EXPECT_EQ(wide->buttons()[0]->x(), 15);
    EXPECT_EQ(wide->buttons()[3]->x(), 15 + 3 * 95);
    EXPECT_EQ(wide->oTexto->x() + wide->oTexto->width(), 395 - 15); // widened to the row, text centred
    // cKeys gathers each button's hot letter in button order.
    EXPECT_EQ(wide->cKeys, QStringLiteral("1234"));

    // A long text keeps its width and centres the row of buttons under it.
    auto centred = kit::buildBox(three);
    // 205 pixels is the span the test takes for the two-button row; a box 405 wide, for example,
    // puts its first button at (405 - 205) / 2 + 15 = 115.
    const int row = 2 * 95 + 15;
    EXPECT_EQ(centred->buttons()[0]->x(), (centred->width() - row) / 2 + 15);
}

TEST(MessageBoxGeometry, TaggedLinesAreMeasuredWithoutTheirTags)
{
    QWidget w;
    // Holds bold and colour tags, plus a trailing '<' with no closing '>'; that '<' is dropped
    // while the letter after it stays.
    const QString tagged = QStringLiteral("Madre <B>ES1234</B> <#0000FF>sin<#000000> padre<x");
    QFont bold(w.font());
    bold.setBold(true);
    // The expected width sums each run measured in its own font: plain, bold, then plain again, so
    // tags add no width.
    const int expected = QFontMetrics(w.font()).horizontalAdvance(QStringLiteral("Madre ")) +
                         QFontMetrics(bold).horizontalAdvance(QStringLiteral("ES1234")) +
                         QFontMetrics(w.font()).horizontalAdvance(QStringLiteral(" sin padrex"));
    EXPECT_EQ(GETWIDTHEX(tagged, &w), expected);
    EXPECT_EQ(kit::stripTags(tagged), QStringLiteral("Madre ES1234 sin padrex"));
    // Tags match regardless of case: </u> closes <U> and </I> closes <i>, which gives three runs.
    const auto runs = kit::parseTagged(QStringLiteral("<i>a<U>b</u></I><#ff0000>c"));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[0].italic && !runs[0].underline);
    EXPECT_TRUE(runs[1].italic && runs[1].underline);
    EXPECT_EQ(runs[2].color, QColor(255, 0, 0));

    // The lines are split at CRLF, a trailing CRLF adds no empty line, the lines are rejoined with
    // CR, and the width is that of the widest line.
    const TTextEx t = TTextEx::New(QStringLiteral("uno\r\ndos más\r\n"), &w);
    EXPECT_EQ(t.nLines, 2);
    EXPECT_EQ(t.cText, QStringLiteral("uno\rdos más"));
    EXPECT_EQ(t.nWidth, QFontMetrics(w.font()).horizontalAdvance(QStringLiteral("dos más")));

    kit::BoxSpec s = spec("MSGEXTAVISO", {{QStringLiteral("&Aceptar"), 1}});
    s.style = kit::BoxStyle::Lined;
    s.lines = {QStringLiteral("a\r\nb\r\nc")};
    auto box = kit::buildBox(s);
    // Three lined rows give a text 55 pixels high starting at x 61, in a box 130 pixels high.
    EXPECT_EQ(box->oTexto->height(), 55);
    EXPECT_EQ(box->height(), 95 + 35);
    EXPECT_EQ(box->oTexto->x(), 61);
}

// A box of two lines in a large font keeps its second line whole, above the buttons.
TEST(MessageBoxGeometry, TheSecondLineOfATwoLineBoxIsWhole)
{
    // A 26-pixel font, large enough that a layout assuming the default size would clip the second
    // line.
    QFont grande = kit::boxFont();
    grande.setPixelSize(26);
    const QStringList lineas{QStringLiteral("La fecha final no puede ser anterior"), QStringLiteral("a la inicial")};
    // Both kinds of box, the plain label and the lined text, take the same two lines.
    std::unique_ptr<kit::TZtMsg> boxes[] = {std::make_unique<kit::TZtMsg>(), std::make_unique<kit::TZtMsgExt>()};
    for (auto& box : boxes) {
        box->setFont(grande);
        box->SetTexto(lineas);
        const QFontMetrics fm(box->oTexto->font());
        auto* plano = qobject_cast<QLabel*>(box->oTexto);
        // Plain text as the label lays it out; the lined form puts a line every 20 pixels.
        const int needed = plano ? plano->sizeHint().height() : 20 + fm.height();
        EXPECT_GE(box->oTexto->height(), needed) << box->metaObject()->className();
        // The buttons must start no higher than the bottom of the text.
        EXPECT_GE(box->buttons()[0]->y(), box->oTexto->geometry().bottom()) << box->metaObject()->className();
    }
}

TEST(MessageFunctions, ButtonsAndResultsGoThroughTheService)
{
    // Expectations are answered in the order they are queued. A press names a button by its
    // caption, ignoring case and the & mark, and answer gives a yes or no result.
    kit::ScriptedMessages msgs;
    msgs.expect("MSGSINOCANCELAR", "¿Guardar?").press("No");
    msgs.expect("MSGSINOCANCELAR", "¿Guardar?").press("cancelar");
    msgs.expect("MSGBORRAR").answer(false);
    // With no answer given the box returns its default button.
    msgs.expect("MSGNOSI");
    // containing matches part of the text rather than all of it.
    msgs.expect("MSGREEMPLAZARCANCELAR").containing("existe").answer(true);
    msgs.expect("MSGDEFNUM").press("Tres");
    msgs.expectError("Falta la madre");
    // Pressing No gives 7 and pressing Cancel gives 2.
    EXPECT_EQ(MSGSINOCANCELAR(QStringLiteral("¿Guardar?")), 7);
    EXPECT_EQ(MSGSINOCANCELAR(QStringLiteral("¿Guardar?")), 2);
    EXPECT_FALSE(MSGBORRAR(QStringLiteral("¿Borrar el registro?")));
    EXPECT_FALSE(MSGNOSI(QStringLiteral("¿Seguro?"))); // unanswered: its default, No
    EXPECT_TRUE(MSGREEMPLAZARCANCELAR(QStringLiteral("El fichero ya existe")));
    EXPECT_EQ(MSGDEFNUM(QStringLiteral("Elija"), QString(), {QStringLiteral("&Uno"), QStringLiteral("&Dos"), QStringLiteral("&Tres")}), 3);
    ERROR(QStringLiteral("Falta la madre"));
    EXPECT_EQ(msgs.last("MSGBORRAR")->buttons, (QStringList{"&Si", "&No"}));
    EXPECT_EQ(msgs.last("MSGSINOCANCELAR")->buttons, (QStringList{"&Si", "&No", "&Cancelar"}));

    MSGARRAY({}); // an empty list shows nothing
    msgs.expect("MSGARRAY");
    MSGARRAY({{QStringLiteral("Partos:"), QStringLiteral("12")}}, QStringLiteral("Resumen"));
    // A label and its value are shown joined by a tab.
    EXPECT_EQ(msgs.last("MSGARRAY")->text, QStringLiteral("Partos:\t12"));
}

TEST(PairList, LayoutOfLabelsAndValues)
{
    // The pairs come first, followed by two empty fields.
    kit::PairListSpec s{{{QStringLiteral("Uno:"), QStringLiteral("1")}, {QStringLiteral("Bastante largo:"), QStringLiteral("12.345")}}, {}, {}};
    kit::TZtFrmMsgArray form(s);
    const QFontMetrics fm(form.font());
    const int wl = fm.horizontalAdvance(QStringLiteral("Bastante largo:"));
    const int wv = fm.horizontalAdvance(QStringLiteral("12.345"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Aviso"));
    // The width is 45 beyond the widest label plus the widest value (15 left, between and right);
    // the rows start at y 15 and are 25 apart.
    EXPECT_EQ(form.size(), QSize(45 + wl + wv, 70 + 50));
    EXPECT_EQ(form.labels[1]->geometry(), QRect(15, 40, wl, 17));
    EXPECT_EQ(form.values[0]->geometry(), QRect(15 + wl + 15, 15, wv, 17));
}

TEST(Progress, RingStepsAtMostEveryTenthOfASecond)
{
    qint64 now = 86'399'950; // just before midnight: the monotonic clock does not wrap
    kit::TZtFrmProcesando form(nullptr, QString(), QString());
    // The injected clock lets the test set the exact time of each step.
    form.setClock([&now] { return now; });
    EXPECT_EQ(form.oTexto->text(), QStringLiteral("Procesando datos, espere por favor"));
    EXPECT_FALSE(form.isVisible());
    // After calls at 0 and 60 ms the ring stands at 1; at 100 ms it moves to 2, and a second call
    // at the same instant does not move it.
    form.Avanza();
    now += 60;
    form.Avanza();
    EXPECT_EQ(form.nInd, 1);
    now += 40;
    form.Avanza();
    form.Avanza();
    EXPECT_EQ(form.nInd, 2);
    // The current mark takes cClr1, the one before it cClr2, and the others cClr3.
    EXPECT_EQ(form.markColor(2), QColor(form.cClr1));
    EXPECT_EQ(form.markColor(1), QColor(form.cClr2));
    EXPECT_EQ(form.markColor(8), QColor(form.cClr3));
    // Seven more steps from 2 go 3, 4, 5, 6, 7, 8 and then back to 1, so the ring has eight marks.
    for (int i = 0; i < 7; ++i) {
        now += 100;
        form.Avanza();
    }
    EXPECT_EQ(form.nInd, 1);
    form.SetAncho(600);
    EXPECT_EQ(form.width(), 600);
    // On a form 600 wide the cancel button stands at x 260.
    EXPECT_EQ(form.oCancelar->x(), 260);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&form, &esc);
    // Esc sets the cancel flag that callers poll.
    EXPECT_TRUE(form.lCancelar);
}

TEST(Progress, BarWithoutMessageIsTwentyPixelsLower)
{
    kit::TZtFrmBarraProgreso with(nullptr, QString(), 100, true);
    kit::TZtFrmBarraProgreso without(nullptr, QString(), 100, false);
    // The box with a message is 146 high; without one the message is hidden and the box is 126
    // high.
    EXPECT_EQ(with.height(), 146);
    EXPECT_EQ(without.height(), 126);
    EXPECT_TRUE(without.oMsg->isHidden());
    without.Avanza();
    without.Msg(QStringLiteral("x"), true);
    // One Avanza and one Msg with true give a value of 2, so the flag steps the bar as well, even
    // though the message is hidden.
    EXPECT_EQ(without.oBarra->value(), 2);
    EXPECT_EQ(without.oBarra->maximum(), 100);
    without.oCancelar->click();
    EXPECT_TRUE(without.lCancelar);
}

TEST(Progress, ScriptedCancelAndRecordedNotices)
{
    kit::ScriptedMessages msgs;
    // cancelAt(3) makes the third Avanza report a cancel, so the loop finishes only two steps.
    msgs.expectProgress("PROCESANDO", "Buscando crotal...").cancelAt(3);
    auto proc = PROCESANDO(nullptr, QString(), QStringLiteral("Buscando crotal..."));
    int done = 0;
    for (int i = 0; i < 10; ++i) {
        proc->Avanza();
        if (proc->lCancelar()) break;
        ++done;
    }
    proc->Close();
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(msgs.last("PROCESANDO")->closed);

    auto notice = AVISO(QStringLiteral("Buscando oveja"));
    notice->Msg(QStringLiteral("Genealogías"));
    // ARESTORE closes the notice and clears the caller's reference.
    ARESTORE(notice);
    EXPECT_EQ(notice, nullptr);
    EXPECT_EQ(msgs.last("AVISO")->updates, QStringList{QStringLiteral("Genealogías")});
    EXPECT_TRUE(msgs.last("AVISO")->closed);
}

} // namespace
