/*
 * Exercises the scripted message service used by tests and the field-exit checks of forms. A
 * ScriptedMessages object becomes kit::messages() for its lifetime and answers boxes and dialogs
 * from a list of expectations, sending each mismatch to a failure handler. The Collected helper
 * gathers those failures so the tests can inspect them instead of failing. The FieldExit fixture
 * builds a form whose first field refuses an empty value, and checks that leaving the field runs
 * the check toward the widget that would take the focus, that Cancelar and the field's lookup
 * button skip it, and that PauseChecks suspends it.
 */
#include "kit/FieldChecks.h"
#include "kit/Form.h"
#include "kit/ScriptedMessagesGTest.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Builds a box as the service would show it, with one line of text and &Si/&No buttons mapped to
// IdOk and IdNo, so a yes answer and the fallback No can be told apart by the returned id.
kit::BoxSpec box(const char* function, const char* text)
{
    kit::BoxSpec s;
    s.function = QLatin1String(function);
    s.lines = {QString::fromUtf8(text)};
    s.buttons = {{QStringLiteral("&Si"), kit::IdOk}, {QStringLiteral("&No"), kit::IdNo}};
    return s;
}

// A script whose failures are collected instead of failing the test.
struct Collected {
    std::vector<std::string> failures;
    kit::ScriptedMessages::FailureHandler handler()
    {
        // The lambda captures this, so a Collected must outlive the script it is given to; in the
        // first test it sits outside the inner scope because the unmet-expectation failure arrives
        // when msgs is destroyed.
        return [this](const std::string& m, const char*, int) { failures.push_back(m); };
    }
};

TEST(ScriptedMessages, UnexpectedWrongOrderAndUnmetBoxesAreFailures)
{
    Collected c;
    {
        kit::ScriptedMessages msgs;
        msgs.setFailureHandler(c.handler());
        msgs.expect("MSGSINO", "¿Borrar?").answer(true);
        msgs.expectError("Falta la madre");
        // Out of order: the error comes first and gets its safe answer (No).
        EXPECT_EQ(kit::messages().showBox(box("ERROR", "Falta la madre")), kit::IdNo);
        EXPECT_EQ(kit::messages().showBox(box("MSGSINO", "¿Borrar?")), kit::IdOk);
        // A box that matches no expectation is answered No and reported, so two failures follow
        // from these three boxes: the out-of-order ERROR and this one.
        EXPECT_EQ(kit::messages().showBox(box("MSGSINO", "otra")), kit::IdNo);
        ASSERT_EQ(c.failures.size(), 2u);
        EXPECT_NE(c.failures[0].find("unexpected box ERROR"), std::string::npos);
        EXPECT_NE(c.failures[0].find("MSGSINO"), std::string::npos);
        // texts() keeps the text of every box in the order shown, including those that matched
        // nothing.
        EXPECT_EQ(msgs.texts(), (QStringList{"Falta la madre", "¿Borrar?", "otra"}));
    }
    // The error expectation was never met: reported when the script ends.
    ASSERT_EQ(c.failures.size(), 3u);
    // The third failure comes from destroying msgs: the ERROR expectation is still pending because
    // its box arrived out of order and did not consume it.
    EXPECT_NE(c.failures[2].find("never shown"), std::string::npos);
}

TEST(ScriptedMessages, InstalledForItsScopeOnly)
{
    // Taken before any script exists, so the last check proves that the very same outer service is
    // restored.
    kit::MessageService* outer = &kit::messages();
    {
        kit::ScriptedMessages msgs;
        EXPECT_EQ(&kit::messages(), &msgs);
        {
            // Scripts nest: the innermost one is current, and destroying it brings back the
            // enclosing one.
            kit::ScriptedMessages inner;
            EXPECT_EQ(&kit::messages(), &inner);
        }
        EXPECT_EQ(&kit::messages(), &msgs);
    }
    EXPECT_EQ(&kit::messages(), outer);
}

TEST(ScriptedMessages, MissingButtonAndStuckDialogAreFailures)
{
    Collected c;
    kit::ScriptedMessages msgs;
    msgs.setFailureHandler(c.handler());
    // The box only has &Si and &No, so pressing "Cancelar" is reported as "has no button".
    msgs.expect("MSGSINO").press("Cancelar");
    kit::messages().showBox(box("MSGSINO", "x"));
    ASSERT_EQ(c.failures.size(), 1u);
    EXPECT_NE(c.failures[0].find("has no button"), std::string::npos);

    kit::TForm dlg;
    auto* nothing = new QPushButton(QStringLiteral("Nada"), &dlg);
    nothing->setObjectName(QStringLiteral("oNada"));
    // The clicked button does nothing, so the dialog stays open; execModal then returns Rejected
    // and reports "stayed open".
    msgs.expectDialog("TForm").click("oNada");
    EXPECT_EQ(kit::execModal(dlg), QDialog::Rejected);
    ASSERT_EQ(c.failures.size(), 2u);
    EXPECT_NE(c.failures[1].find("stayed open"), std::string::npos);
}

// Two fields, Aceptar and Cancelar; the first field refuses an empty value.
class FieldExit : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(300, 200);
        field = new QLineEdit(&form);
        next = new QLineEdit(&form);
        next->move(0, 30);
        aceptar = new QPushButton(QStringLiteral("&Aceptar"), &form);
        aceptar->move(0, 60);
        cancelar = new QPushButton(QStringLiteral("&Cancelar"), &form);
        cancelar->move(100, 60);
        lookup = new QPushButton(QStringLiteral("..."), &form);
        lookup->move(200, 0);
        // Registers lookup as the field's own button, which is why moving the focus to it runs no
        // check.
        kit::addLookupButton(field, lookup);
        QObject::connect(aceptar, &QPushButton::clicked, [this] { ++accepted; });
        // Records each widget the focus would move to and refuses while the field is empty.
        form.checks().check(field, [this](QWidget* to) {
            towards.push_back(to);
            return !field->text().isEmpty();
        });
        // Moving the focus to Cancelar never runs the check, so the user can always leave the
        // form.
        form.checks().skipTowardAlways(cancelar);
        form.show();
        // focusWidget() reports focus only inside the active window, so the form is made active
        // before the tests compare against it.
        QApplication::setActiveWindow(&form);
        field->setFocus();
    }
    kit::TForm form;
    QLineEdit* field = nullptr;
    QLineEdit* next = nullptr;
    QPushButton* aceptar = nullptr;
    QPushButton* cancelar = nullptr;
    QPushButton* lookup = nullptr;
    std::vector<QWidget*> towards;
    int accepted = 0;
};

TEST_F(FieldExit, RunsTowardTheNextFieldAndKeepsTheFocusWhenRefused)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // Tab from field runs the check toward next, the following field; the refusal leaves the focus
    // on field.
    QApplication::sendEvent(field, &tab);
    EXPECT_EQ(towards, std::vector<QWidget*>{next});
    EXPECT_EQ(QApplication::focusWidget(), field);

    field->setText(QStringLiteral("x"));
    QApplication::sendEvent(field, &tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    // The accepted Tab also ran the check, so towards now holds two entries.
    EXPECT_EQ(towards.size(), 2u);
}

TEST_F(FieldExit, SkippedTowardCancelarAndTheFieldsOwnButtons)
{
    // Uses the mouse reason a click would give; Cancelar is skipped, so the focus moves without
    // calling the check.
    cancelar->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), cancelar);
    field->setFocus();
    lookup->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), lookup);
    // Neither move called the check, though field was empty both times.
    EXPECT_TRUE(towards.empty());
}

TEST_F(FieldExit, ARefusedCheckStopsTheButtonBeingPressed)
{
    // The mouse press moves the focus to Aceptar; the refusal must cancel the click.
    QTest::mouseClick(aceptar, Qt::LeftButton);
    // The press tried to move the focus to aceptar, so the check ran toward it; once refused, the
    // focus returns to field and clicked never fires.
    EXPECT_EQ(towards, std::vector<QWidget*>{aceptar});
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(accepted, 0);

    QCoreApplication::processEvents();
    field->setText(QStringLiteral("x"));
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_EQ(accepted, 1);
}

TEST_F(FieldExit, PausedChecksLetTheScreenMoveTheFocus)
{
    {
        // Checks are suspended only while pause exists; leaving the scope resumes them and the
        // focus stays on next.
        kit::PauseChecks pause(form.checks());
        next->setFocus();
    }
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_TRUE(towards.empty());
}

} // namespace
