/*
 * Exercises form handling on real kit::TForm windows: finding open forms by class, closing every
 * form opened after a given one, swapping a form with its parent for editing, F1 help and the
 * bevel group's disabled colours. TFrmPrueba is a TForm whose close can be refused, and it shows
 * where a close-all run stops. The tests change global settings through kit::setMainForm,
 * kit::setHelpFile and kit::setHelpOpener, and each resets them before it ends so later tests
 * start clear.
 */
#include "common/BevelGroup.h"
#include "common/Helpers.h"
#include "kit/Form.h"
#include "kit/Help.h"
#include "kit/ScriptedMessagesGTest.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTemporaryFile>
#include <QLabel>

#include <gtest/gtest.h>

// While refuse is set, closeEvent ignores the close; otherwise TForm's own handling runs
// unchanged.
class TFrmPrueba : public kit::TForm {
public:
    using TForm::TForm;
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (refuse) e->ignore();
        else TForm::closeEvent(e);
    }
};

namespace {

TEST(OpenForms, OneScreenPerClassAndCloseAll)
{
    kit::TForm main;
    kit::setMainForm(&main);
    main.show();
    EXPECT_FALSE(MUESTRAFORM(QStringLiteral("TFrmNoAbierto")));

    kit::TForm a(&main), b(&main), c(&main);
    a.show();
    b.show();
    c.show();
    EXPECT_TRUE(EXISTEFORM(QStringLiteral("TForm")));
    // With four TForms open, the lookup by class name gives main, the one shown first.
    EXPECT_EQ(GETFORM(QStringLiteral("TForm")), &main);
    // GETFRMPADRE goes from a widget inside b up to the form that holds it.
    EXPECT_EQ(GETFRMPADRE(new QLabel(&b)), &b);
    EXPECT_EQ(b.parentForm(), &main);

    // A form that refuses to close stops the run; the newer ones are closed already.
    TFrmPrueba refusing(&main);
    refusing.refuse = true;
    refusing.show();
    kit::TForm newest(&main);
    newest.show();
    // Closing from a goes newest first: newest closes and refusing stops the run, so c, opened
    // before refusing, stays open and the call returns false.
    EXPECT_FALSE(CERRARALLFORM(&a));
    EXPECT_FALSE(newest.isVisible());
    EXPECT_TRUE(refusing.isVisible());
    EXPECT_TRUE(c.isVisible());

    // With setEndOnCloseAll the same form no longer stops the run: c and b close, while a itself
    // and main stay.
    refusing.setEndOnCloseAll(true);
    EXPECT_TRUE(CERRARALLFORM(&a));
    EXPECT_FALSE(c.isVisible());
    EXPECT_FALSE(b.isVisible());
    EXPECT_TRUE(a.isVisible());
    EXPECT_TRUE(main.isVisible());
    const auto open = kit::TForm::openForms();
    // c is gone from the list of open forms, not merely hidden.
    EXPECT_EQ(std::count(open.begin(), open.end(), &c), 0);
    kit::setMainForm(nullptr);
}

TEST(OpenForms, EditFormStandsInForItsParent)
{
    kit::TForm parent;
    parent.move(40, 50);
    parent.show();
    kit::TForm edit(&parent);
    // Mode 0 shows the edit form and hides its parent. Mode 1 shows the parent again at the edit
    // form's position (70,80), not at its own earlier (40,50).
    SETFORMEDIT(&edit, 0);
    EXPECT_TRUE(edit.isVisible());
    EXPECT_FALSE(parent.isVisible());
    EXPECT_TRUE(edit.editMode());
    edit.move(70, 80);
    SETFORMEDIT(&edit, 1);
    EXPECT_TRUE(parent.isVisible());
    EXPECT_EQ(parent.pos(), QPoint(70, 80));
    EXPECT_FALSE(edit.editMode());
}

TEST(OpenForms, F1OpensTheHelpAtTheFormsTopic)
{
    QStringList opened;
    // The opener records "file#topic" instead of opening anything, so each call can be counted.
    kit::setHelpOpener([&](const QString& file, const QString& topic) {
        opened << file + "#" + topic;
        return true;
    });
    kit::TForm form;
    form.setProperty("helpTopic", "Ganadería");
    auto pressF1 = [&](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, modifiers);
        QApplication::sendEvent(&form, &press);
    };

    kit::setHelpFile({});
    pressF1();
    kit::setHelpFile("no-such-help.chm");
    pressF1();
    // Neither an empty help file nor a missing one lets F1 open anything.
    EXPECT_TRUE(opened.isEmpty()) << "no help file bound, or it is missing";

    QTemporaryFile help;
    ASSERT_TRUE(help.open());
    kit::setHelpFile(help.fileName());
    // Shift+F1 opens nothing, and plain F1 opens the file once at the form's helpTopic.
    pressF1(Qt::ShiftModifier);
    pressF1();
    EXPECT_EQ(opened, QStringList{help.fileName() + "#Ganadería"});
    kit::setHelpFile({});
    kit::setHelpOpener({});
}

TEST(BevelGroup, DisablingTwiceKeepsTheOriginalColours)
{
    QWidget w;
    auto* g = TBevelGroup::New(&w);
    auto* on = new QLabel(QStringLiteral("Activa"), g);
    auto* off = new QLabel(QStringLiteral("Inactiva"), g);
    QPalette p = on->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    on->setPalette(p);
    p.setColor(QPalette::WindowText, Qt::red);
    off->setPalette(p);
    off->setEnabled(false);
    const QColor frame = g->framePen(), text = g->textColor();
    EXPECT_EQ(frame, QColor(0, 128, 0));
    EXPECT_EQ(g->title(), QStringLiteral("Título"));

    // Two Disable calls, then two Enable calls, done twice: the second Disable must not save the
    // greyed colours, or Enable would restore grey instead of the originals.
    for (int round = 0; round < 2; ++round) {
        g->Disable();
        g->Disable();
        EXPECT_FALSE(g->lEnabled());
        EXPECT_FALSE(g->isEnabled());
        EXPECT_EQ(g->framePen(), QColor(181, 178, 173));
        EXPECT_EQ(on->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        g->Enable();
        g->Enable();
        EXPECT_TRUE(g->isEnabled());
        EXPECT_EQ(g->framePen(), frame);
        EXPECT_EQ(g->textColor(), text);
        EXPECT_EQ(on->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // A label that was disabled before keeps its own colour.
        EXPECT_EQ(off->palette().color(QPalette::WindowText), QColor(Qt::red));
    }
}

} // namespace
