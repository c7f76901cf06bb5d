#include "common/DlgGet.h"
#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/FieldChecks.h"
#include "kit/ScriptedMessagesGTest.h"
#include "kit/TaggedText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Typed {
    const char* text;
    const char* result; // nullptr: refused
};

TEST(EditFecha, TypedPatternsWithAFixedToday)
{
    kit::FixedToday today(xbase::Date::fromYmd(2025, 6, 30));
    const Typed cases[] = {
        {"512", "05/12/25"},     {"0512", "05/12/25"},   {"51224", "05/12/24"},  {"050224", "05/02/24"},
        {"05022024", "05/02/24"}, {"5/2", "05/02/25"},   {"5-2-24", "05/02/24"}, {"15/2/2024", "15/02/24"},
        {"15\\02", "15/02/25"},  {"5/12", "05/12/25"},   {"5/02/24", "05/02/24"}, {"5/2/2024", "05/02/24"},
        {"15/02/2024", "15/02/24"}, {"15-2", "15/02/25"}, {"15/2/24", "15/02/24"}, {"05/02/24", "05/02/24"},
        {"290224", "29/02/24"},  {"010189", "01/01/89"}, {"1", nullptr},         {"12", nullptr},
        {"1234567", nullptr},    {"123456789", nullptr}, {"310424", nullptr},    {"31/04/24", nullptr},
        {"29/02/23", nullptr},   {"011324", nullptr},    {"ab/cd", nullptr},     {"1/2/3/4", nullptr},
        // A four-digit year keeps its meaning; one the two digits shown would read as another
        // year (1985 as "85", read back as 2085) is refused, not changed.
        {"01/01/2024", "01/01/24"}, {"31/12/2089", "31/12/89"}, {"1/1/1990", "01/01/90"},
        {"01/01/1985", nullptr}, {"01011985", nullptr},  {"01/01/2090", nullptr}, {"01/01/20245", nullptr},
    };
    for (const auto& c : cases) {
        QString out;
        const bool ok = normalizeDateText(QString::fromUtf8(c.text), out);
        EXPECT_EQ(ok, c.result != nullptr) << c.text;
        if (ok && c.result) {
            EXPECT_EQ(out, QString::fromUtf8(c.result)) << c.text;
        }
    }
}

TEST(EditFecha, EpochAndCenturyFormat)
{
    kit::setCenturyDisplay(true);
    QString out;
    ASSERT_TRUE(normalizeDateText(QStringLiteral("010189"), out));
    EXPECT_EQ(out, QStringLiteral("01/01/2089"));
    ASSERT_TRUE(normalizeDateText(QStringLiteral("010190"), out));
    EXPECT_EQ(out, QStringLiteral("01/01/1990"));
    // Shown with its century, any four-digit year reads back as itself.
    ASSERT_TRUE(normalizeDateText(QStringLiteral("1/1/1985"), out));
    EXPECT_EQ(out, QStringLiteral("01/01/1985"));
    kit::setCenturyDisplay(false);
}

TEST(EditFecha, EditIsRewrittenAndEmptyIsAccepted)
{
    QLineEdit edit;
    edit.setText(QStringLiteral("5-2-24"));
    EXPECT_TRUE(EDITFECHA(&edit));
    EXPECT_EQ(edit.text(), QStringLiteral("05/02/24"));
    edit.setText(QStringLiteral("  /  /  "));
    EXPECT_TRUE(EDITFECHA(&edit));
    edit.setText(QString());
    EXPECT_TRUE(EDITFECHA(&edit));
    edit.setText(QStringLiteral("31/04/24"));
    EXPECT_FALSE(EDITFECHA(&edit));
    EXPECT_EQ(edit.text(), QStringLiteral("31/04/24"));
}

// Each character as a key pressed in the field.
void type(QLineEdit* edit, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &key);
    }
}

TEST(DateField, SizeFollowsTheDateFormat)
{
    // A font small enough for the date to fit the format's own width.
    QWidget form;
    form.setFont(QFont(QStringLiteral("MS Sans Serif"), 6));
    auto* edit = new QLineEdit(&form);
    GETFECHA(edit);
    EXPECT_EQ(edit->width(), 60);
    // A four-digit year fits whatever the format shows, and no more.
    type(edit, QStringLiteral("12345678901"));
    EXPECT_EQ(edit->text(), QStringLiteral("1234567890"));
    ASSERT_NE(QApplication::clipboard(), nullptr);
    QApplication::clipboard()->setText(QStringLiteral("30/11/2026 10:45"));
    edit->selectAll();
    edit->paste();
    EXPECT_EQ(edit->text(), QStringLiteral("1234567890"));
    ASSERT_NE(dateFieldButton(edit), nullptr);
    EXPECT_TRUE(kit::isLookupButton(edit, dateFieldButton(edit)));
    kit::setCenturyDisplay(true);
    auto* edit2 = new QLineEdit(&form);
    LEEFECHA(edit2);
    EXPECT_EQ(edit2->width(), 75);
    kit::setCenturyDisplay(false);
}

// A date typed or pasted with a four-digit year, in a field of either set-up, is shown at once
// as the program writes it and read as that year, blanks around it or not; a year the field
// cannot show as itself is left as typed, without the blanks, for the exit check to refuse.
TEST(DateField, FourDigitYearTypedOrPastedKeepsItsYear)
{
    struct Case {
        const char* typed;
        const char* shown;
        bool valid;
    } cases[] = {{"01/01/2024", "01/01/24", true},     {"1-2-2024", "01/02/24", true},
                 {"29022024", "29/02/24", true},       {"01/01/1985", "01/01/1985", false},
                 {"31/02/2024", "31/02/2024", false},  {" 30/11/2024", "30/11/24", true},
                 {"30/11/2024 ", "30/11/24", true},    {" 1/12/2024 ", "01/12/24", true},
                 {" 01/01/1985 ", "01/01/1985", false}};
    QClipboard* clipboard = QApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    for (const bool toolBar : {true, false}) {
        QWidget form;
        auto* edit = new QLineEdit(&form);
        if (toolBar) GETFECHA(edit);
        else LEEFECHA(edit, &form);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (toolBar ? " (tool bar)" : " (button)"));
            edit->setText(QStringLiteral("05/02/24"));
            edit->selectAll();
            type(edit, QString::fromLatin1(c.typed));
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
            EXPECT_TRUE(edit->isModified());
            clipboard->setText(QString::fromLatin1(c.typed));
            edit->selectAll();
            edit->paste();
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(EDITFECHA(edit), c.valid);
            if (c.valid) {
                EXPECT_EQ(kit::textToDate(edit->text()).year(), 2024);
            }
        }
    }
}

// The report dialogs' font is wider here than the one the 60 and 75 pixels were chosen for: a
// date must still show whole, not scrolled past its first digit; so must a four-digit year the
// field refuses, day and year.
TEST(DateField, WholeDateShowsInTheFormsFont)
{
    struct Case {
        bool century;
        const char* text;
    } cases[] = {{false, "14/12/26"}, {false, "30/11/1985"}, {true, "14/12/2026"}};
    for (const Case& c : cases) {
        kit::setCenturyDisplay(c.century);
        QWidget form;
        form.setFont(QFont(QStringLiteral("MS Sans Serif"), 10));
        auto* edit = new QLineEdit(&form);
        GETFECHA(edit);
        edit->setText(QString::fromLatin1(c.text));
        form.show();
        QApplication::processEvents();
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit);
        const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        // QLineEdit keeps two more pixels clear on each side of the text.
        EXPECT_GE(contents.width() - 4, edit->fontMetrics().horizontalAdvance(edit->text()))
            << edit->text().toStdString() << " in " << edit->width() << " px";
        EXPECT_GE(edit->width(), c.century ? 75 : 60);
    }
    kit::setCenturyDisplay(false);
}

TEST(DropCalendar, StaysInsideTheWorkAreaAndGoesAboveAtTheBottom)
{
    const QRect area(0, 0, 1000, 700);
    const QSize size(200, 150);
    EXPECT_EQ(TDropCalendar::placement(QRect(100, 100, 60, 20), size, area), QPoint(98, 118));
    EXPECT_EQ(TDropCalendar::placement(QRect(0, 100, 60, 20), size, area), QPoint(0, 118));
    EXPECT_EQ(TDropCalendar::placement(QRect(900, 100, 60, 20), size, area), QPoint(799, 118));
    EXPECT_EQ(TDropCalendar::placement(QRect(100, 650, 60, 20), size, area), QPoint(98, 500));
}

TEST(DropCalendar, EnterWritesTheDateEscLeavesTheField)
{
    kit::TForm form;
    auto* edit = new QLineEdit(&form);
    auto* next = new QLineEdit(&form);
    next->move(0, 40);
    edit->setText(QStringLiteral("05/02/24"));
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();

    auto* cal = TDropCalendar::New(edit);
    EXPECT_EQ(cal->oCalendar->selectedDate(), QDate(2024, 2, 5));
    cal->oCalendar->setSelectedDate(QDate(2024, 3, 9));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(cal->oCalendar, &esc);
    EXPECT_EQ(edit->text(), QStringLiteral("05/02/24"));

    cal = TDropCalendar::New(edit);
    cal->oCalendar->setSelectedDate(QDate(2024, 3, 9));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(cal->oCalendar, &enter);
    EXPECT_EQ(edit->text(), QStringLiteral("09/03/24"));
    EXPECT_EQ(QApplication::focusWidget(), next);

    edit->setReadOnly(true);
    cal = TDropCalendar::New(edit);
    cal->Ok(QDate(2024, 4, 1));
    EXPECT_EQ(edit->text(), QStringLiteral("09/03/24"));
}

TEST(Prompts, TextPromptGetsItsColonOnce)
{
    TZtFrmDlgGetTexto a;
    a.SetDatos(QStringLiteral("Nombre"), QString(), QString());
    EXPECT_EQ(a.oMsg->lines(), QStringList{QStringLiteral("Nombre:")});
    TZtFrmDlgGetTexto b;
    b.SetDatos(QStringLiteral("Nombre:"), QString(), QString(), 150, 12);
    EXPECT_EQ(b.oMsg->lines(), QStringList{QStringLiteral("Nombre:")});
    EXPECT_EQ(b.oValor->width(), 150);
    EXPECT_EQ(b.oValor->maxLength(), 12);
    // A prompt shorter than the default one keeps the form; a wider edit widens it.
    EXPECT_EQ(a.width(), 252);
    EXPECT_EQ(b.width(), 252 + 80);
    TZtFrmDlgGetTexto base, c;
    c.SetDatos(QStringLiteral("Un texto de pregunta bastante más largo que el inicial"), QString(), QString());
    EXPECT_EQ(c.width() - 252, c.oMsg->width() - base.oMsg->width());
    EXPECT_EQ(c.oValor->x() - 125, c.width() - 252);
}

// The date prompt takes the tool-bar date field when the program's data ask for it (the
// start-up sets the logical lLeeToolBar), and the older button otherwise.
TEST(Prompts, DatePromptFollowsTheToolBarFlagOfTheProgramsData)
{
    struct Case {
        QVariant flag;
        const char* button;
    };
    const std::vector<Case> cases{{QVariant(true), "BtnFecha"},
                                  {QVariant(false), "DownVerde"},
                                  {QVariant(), "DownVerde"},
                                  {QVariant(QStringLiteral("S")), "DownVerde"}};
    const QVariant before = kit::AppData().get(QStringLiteral("lLeeToolBar"));
    for (const Case& c : cases) {
        kit::AppData().set(QStringLiteral("lLeeToolBar"), c.flag);
        EXPECT_EQ(LLEETOOLBAR(), QLatin1String(c.button) == QLatin1String("BtnFecha")) << c.button;
        TZtFrmDlgGetFecha dlg;
        QAbstractButton* b = dateFieldButton(dlg.oValor);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), QLatin1String(c.button)) << c.flag.toString().toStdString();
    }
    kit::AppData().set(QStringLiteral("lLeeToolBar"), before);
}

TEST(Prompts, DateAndTextPromptsAnsweredByScript)
{
    kit::FixedToday today(xbase::Date::fromYmd(2025, 6, 30));
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", "31/04/24").click("oAceptar").fill("oValor", "5/2").click("oAceptar");
    msgs.expectError("Fecha incorrecta");
    xbase::Date date = xbase::Date::fromYmd(2024, 1, 1);
    EXPECT_TRUE(DLGGETFECHA(QStringLiteral("Fecha del parto:"), QString(), date));
    EXPECT_EQ(date, xbase::Date::fromYmd(2025, 2, 5));

    msgs.expectDialog("TZtFrmDlgGetTexto").click("oCancelar");
    QString text = QStringLiteral("igual");
    EXPECT_FALSE(DLGGETTEXTO(QStringLiteral("Nombre"), QString(), text));
    EXPECT_EQ(text, QStringLiteral("igual"));

    msgs.expectDialog("TZtFrmDlgGetTexto").fill("oValor", "nuevo").click("oAceptar");
    EXPECT_TRUE(DLGGETTEXTO(QStringLiteral("Nombre"), QString(), text));
    EXPECT_EQ(text, QStringLiteral("nuevo"));
}

TEST(Prompts, OneDateDialogRefusesAnEmptyDateUnlessAllowed)
{
    kit::ScriptedMessages msgs;
    TFrmGetFecha dlg;
    EXPECT_EQ(dlg.oFecha->text(), kit::dateToText(kit::today()));
    dlg.oFecha->clear();
    msgs.expectError("Ha de indicar la nueva fecha");
    EXPECT_FALSE(dlg.FechaExit());
    dlg.lEmpty = true;
    EXPECT_TRUE(dlg.FechaExit());
    dlg.oFecha->setText(QStringLiteral("32/01/24"));
    msgs.expectError("Fecha incorrecta");
    EXPECT_FALSE(dlg.FechaExit());
}

// A screen with a date field between two others and a Cancelar button.
class DateFieldExit : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(300, 200);
        before = new QLineEdit(&form);
        fecha = new QLineEdit(&form);
        fecha->move(0, 30);
        after = new QLineEdit(&form);
        after->move(0, 60);
        cancelar = new QPushButton(QStringLiteral("&Cancelar"), &form);
        cancelar->move(0, 90);
        GETFECHA(fecha);
        addDateCheck(&form, fecha, {before});
        form.checks().skipTowardAlways(cancelar);
        form.show();
        QApplication::setActiveWindow(&form);
        fecha->setFocus();
        fecha->setText(QStringLiteral("31/02/24"));
    }
    kit::TForm form;
    QLineEdit* before = nullptr;
    QLineEdit* fecha = nullptr;
    QLineEdit* after = nullptr;
    QPushButton* cancelar = nullptr;
};

TEST_F(DateFieldExit, CheckedTowardTheNextFieldAndKeepsTheFocus)
{
    kit::ScriptedMessages msgs;
    msgs.expectError("Fecha incorrecta");
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), fecha);
    msgs.verify();

    fecha->setText(QStringLiteral("1/3"));
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(fecha->text().left(5), QStringLiteral("01/03"));
    EXPECT_EQ(msgs.count("ERROR"), 1);
}

// A year outside the years the program shows with two digits is named as the fault; any other
// refused date is told as such. Shown with its century, the year is no fault.
TEST_F(DateFieldExit, AYearOutsideTheProgramsYearsIsToldSo)
{
    const char* outside = "Fecha incorrecta: el año ha de estar entre 1990 y 2089";
    struct Case {
        const char* text;
        const char* told;
    } cases[] = {{"31/02/24", "Fecha incorrecta"},  {"01/01/1989", outside}, {"31/12/2090", outside},
                 {"31/02/2024", "Fecha incorrecta"}, {"1/1/1989", outside}};
    for (const Case& c : cases) {
        kit::ScriptedMessages msgs;
        msgs.expectError(c.told);
        fecha->setFocus();
        fecha->setText(QString::fromLatin1(c.text));
        after->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), fecha) << c.text;
        msgs.verify();
    }
    kit::setCenturyDisplay(true);
    fecha->setText(QStringLiteral("01/01/1989"));
    after->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), after);
    fecha->setText(QStringLiteral("31/02/1989"));
    EXPECT_EQ(fechaIncorrecta(fecha), QStringLiteral("Fecha incorrecta"));
    kit::setCenturyDisplay(false);
}

// Enter given to an accept button that reads the fields as they are: the field's check runs
// first, and a date it refuses presses nothing.
TEST_F(DateFieldExit, EnterPressesTheAcceptButtonOnlyPastTheFieldsCheck)
{
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), &form);
    int pressed = 0;
    QObject::connect(aceptar, &QPushButton::clicked, [&] { ++pressed; });
    dateFieldAccepts(fecha, aceptar);
    struct Case {
        const char* text;
        const char* told; // nullptr: nothing
        int presses;
    } cases[] = {{"31/02/24", "Fecha incorrecta", 0}, {"1/3/24", nullptr, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        pressed = 0;
        kit::ScriptedMessages msgs;
        if (c.told) msgs.expectError(c.told);
        fecha->setFocus();
        fecha->setText(QString::fromLatin1(c.text));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(fecha, &enter);
        msgs.verify();
        EXPECT_EQ(pressed, c.presses);
        EXPECT_EQ(QApplication::focusWidget(), fecha);
    }
    EXPECT_EQ(fecha->text(), QStringLiteral("01/03/24"));
}

// The fields of a window in Tab order, one letter each: d a date, c a code, l a list to choose
// from, h a code hidden, r a code that only shows; and which of them Enter accepts the window from.
TEST(LastDateAccepts, OnlyAWindowOfDatesFromItsFirstDateOn)
{
    struct Case {
        const char* fields;
        int accepts; // -1: none
    } cases[] = {
        {"cdd", 2}, {"dd", 1}, {"d", 0},   {"cddhr", 2}, // a ram or a flock first, then dates only
        {"cdl", -1}, {"cdld", -1}, {"cdc", -1}, {"c", -1}, // a code or a type to choose after a date
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        kit::TForm form;
        std::vector<QLineEdit*> edits; // one a letter, none for a list
        for (const char* f = c.fields; *f; ++f) {
            if (*f == 'l') {
                new QComboBox(&form);
                edits.push_back(nullptr);
                continue;
            }
            auto* e = new QLineEdit(&form);
            if (*f == 'd') GETFECHA(e);
            if (*f == 'h') e->hide();
            if (*f == 'r') e->setReadOnly(true);
            edits.push_back(e);
        }
        auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), &form);
        lastDateAccepts(&form, aceptar);
        int accepts = -1;
        for (size_t i = 0; i < edits.size(); ++i)
            if (edits[i] && dateFieldAccept(edits[i]) == aceptar) {
                EXPECT_EQ(accepts, -1) << "more than one date accepts";
                accepts = int(i);
            }
        EXPECT_EQ(accepts, c.accepts);
    }
}

// A last date that already presses a button of its own keeps it.
TEST(LastDateAccepts, KeepsAButtonOfItsOwn)
{
    kit::TForm form;
    auto* desde = new QLineEdit(&form);
    auto* hasta = new QLineEdit(&form);
    for (QLineEdit* e : {desde, hasta}) GETFECHA(e);
    auto* calcular = new QPushButton(QStringLiteral("Calcular"), &form);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), &form);
    dateFieldAccepts(hasta, calcular);
    lastDateAccepts(&form, aceptar);
    EXPECT_EQ(dateFieldAccept(hasta), calcular);
    EXPECT_EQ(dateFieldAccept(desde), nullptr);
}

TEST_F(DateFieldExit, SkippedTowardCancelarThePreviousFieldAndItsOwnButton)
{
    kit::ScriptedMessages msgs; // any box would fail the test
    cancelar->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), cancelar);
    fecha->setFocus();
    before->setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_TRUE(form.checks().skips(fecha, dateFieldButton(fecha)));
    EXPECT_FALSE(form.checks().skips(fecha, after));
    EXPECT_EQ(fecha->text(), QStringLiteral("31/02/24"));
}

} // namespace
