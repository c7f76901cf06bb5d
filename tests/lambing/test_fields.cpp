// The lambing screens' field helpers: the mother's bolus reading, the comment list and the
// foster ewe of "AMAMANTA:", and the one-key handling of the sex, PGI, litter-size and score
// fields (Esc in the lists closes the screen).

#include "lambing_fixture.h"

#include "common/FrmLeeSelect.h"
#include "common/Pickers.h"
#include "kit/DbfModel.h"
#include "kit/ScriptedMessagesGTest.h"
#include "lambing/FrmNacAltaMadre.h"

#include <QTableWidget>

#include <functional>

namespace {

using namespace lambing_test;
using Layout = lambing::LambingEntryForm::Layout;

class FieldTest : public LambingTest {
protected:
    // Puts the focus in a field as the screen itself would, running no check.
    static void enter(lambing::LambingEntryForm& form, QWidget* field)
    {
        kit::PauseChecks pause(form.checks());
        field->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    static QString focused()
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QStringLiteral("(none)");
    }
};

// The female list of the picker: chooses the ewe of that code (nullptr: cancels).
std::function<int(QDialog&)> chooseEwe(const char* code)
{
    return [code](QDialog& d) {
        auto& list = static_cast<TFrmLeeSelect&>(d);
        if (!code) {
            list.oCancelar->click();
            return 0;
        }
        for (int r = 0; r < list.oModel->rowCount(); ++r) {
            if (list.oModel->index(r, 0).data().toString().trimmed() == QLatin1String(code)) {
                list.oModel->setCurrentRow(r);
                list.oAceptar->click();
                return 0;
            }
        }
        ADD_FAILURE() << code << " is not in the list";
        list.oCancelar->click();
        return 0;
    };
}

// ---------------------------------------------------------------- the mother's bolus

TEST_F(FieldTest, ByMotherLauncherReadsTheFirstEwesBolusWhenBolusReadingIsOn)
{
    kit::FixedToday today(lambingDay());
    append("genealo.dat", "genealo.ind", {{"Identific", "ABAB000105"}, {"Sexo", "H"}, {"Bolo", "0724080000005678"}});
    for (const bool bolo : {true, false}) {
        SCOPED_TRACE(bolo);
        SAVECNFPRG(QStringLiteral("AltaPartosBolo"), bolo);
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TFrmNacFechaAlta").click("oAceptar");
        if (bolo) msgs.expectDialog("TFrmLeeBolo").handle(backToOwner()).fill("oBolo", "+5678").click("oAceptar");
        MNUNACALTAMADRE();
        auto* form = qobject_cast<TFrmNacAltaMadre*>(GETFORM(QStringLiteral("TFrmNacAltaMadre")));
        ASSERT_NE(form, nullptr);
        msgs.verify();
        EXPECT_EQ(form->oMadre->text(), bolo ? QStringLiteral("ABAB000105") : QString());
        EXPECT_EQ(form->oBoloMadre->text(), bolo ? QStringLiteral("ES080000005678") : QString());
        EXPECT_EQ(form->oBoloMadre->isVisible(), bolo);
        if (bolo) {
            EXPECT_EQ(focused(), QStringLiteral("oPadre"));
        }
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FieldTest, MotherFieldEnteredEmptyStartsABolusReading)
{
    SAVECNFPRG(QStringLiteral("AltaPartosBolo"), true);
    kit::ScriptedMessages msgs;
    auto form = screen(Layout::ByNumber);
    type(*form, "oNumProv", "24001");
    go(*form, "oSexo");
    // Entering it empty: a reading the user cancels leaves the field empty, the focus in it.
    msgs.expectDialog("TFrmLeeBolo").handle(backToOwner()).click("oCancelar");
    go(*form, "oMadre");
    msgs.verify();
    EXPECT_EQ(focused(), QStringLiteral("oMadre"));
    EXPECT_EQ(form->oMadre->text(), QString());
    // Coming back to a mother already given reads nothing.
    form->oMadre->setText(QStringLiteral("ABAB000101"));
    go(*form, "oPadre");
    go(*form, "oMadre");
    EXPECT_EQ(focused(), QStringLiteral("oMadre"));
    EXPECT_EQ(form->oMadre->text(), QStringLiteral("ABAB000101"));
    // Nor does an empty mother field with the reading off.
    SAVECNFPRG(QStringLiteral("AltaPartosBolo"), false);
    auto plain = screen(Layout::ByMother);
    EXPECT_EQ(focused(), QStringLiteral("oMadre"));
    msgs.verify();
}

// ---------------------------------------------------------------- comments

// F9 in the comment: the list of comments, with or without "REPOSICION".
TEST_F(FieldTest, CommentListPutsTheKeywordAndMovesOn)
{
    struct Row {
        Layout layout;
        int pick;            // list row, -1 cancels
        const char* comment; // the field afterwards
        const char* focus;
        const char* label;   // of the leaving date, when shown
    };
    const Row rows[] = {
        {Layout::ByNumber, 3, "BAJA", "oFechaBaja", "Fecha de baja:"},
        {Layout::ByNumber, 2, "VENDIDO", "oFechaBaja", "Fecha de venta:"},
        {Layout::ByNumber, 4, "AMAMANTADORA", "oIgp", nullptr},
        {Layout::ByNumber, 6, "BAJA SIN 10 KG", "oFechaBaja", "Fecha de baja:"},
        {Layout::ByMother, 7, "VENDIDO CEBO", "oFechaBaja", "Fecha de baja:"},
        {Layout::ByDate, 6, "REPOSICION", "oFechaBaja", "Fecha de baja:"},
        {Layout::ByDate, 8, "VENDIDO CEBO", "oFechaBaja", "Fecha de baja:"},
        {Layout::ByNumber, -1, "ALGO", "oComentario", nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.layout) << " row " << r.pick);
        kit::ScriptedMessages msgs;
        QStringList offered;
        msgs.expectDialog("TZtFrmArraySelect").handle(backToOwner()).handle([&](QDialog& d) {
            auto& list = static_cast<TZtFrmArraySelect&>(d);
            for (int i = 0; i < list.oBrowse->rowCount(); ++i) offered << list.oBrowse->item(i, 0)->text().trimmed();
            if (r.pick < 0) {
                list.oBtnCancelar->click();
            } else {
                list.oBrowse->setCurrentCell(r.pick, 0);
                list.oBtnAceptar->click();
            }
            return 0;
        });
        auto form = screen(r.layout);
        form->oNumProv->setText(QStringLiteral("24001"));
        form->oMadre->setText(QStringLiteral("ABAB000101"));
        if (r.pick < 0) form->oComentario->setText(QStringLiteral("ALGO"));
        enter(*form, form->oComentario);
        key(Qt::Key_F9);
        msgs.verify();
        EXPECT_EQ(offered.size(), r.layout == Layout::ByDate ? 9 : 8);
        EXPECT_EQ(offered.contains(QStringLiteral("REPOSICION")), r.layout == Layout::ByDate);
        EXPECT_EQ(form->oComentario->text(), QLatin1String(r.comment));
        EXPECT_EQ(focused(), QLatin1String(r.focus));
        EXPECT_EQ(form->oFechaBaja->isVisible(), r.label != nullptr);
        if (r.label) {
            EXPECT_EQ(form->oLblFechaBaja->text(), QLatin1String(r.label));
        }
        if (form->oNumDef) {
            EXPECT_EQ(form->oNumDef->isVisible(), QLatin1String(r.comment) == u"REPOSICION");
        }
    }
}

// The foster ewe of "AMAMANTA:": picked when the comment is left, or on F9; the list may be
// cancelled, and the comment is then kept as it was.
TEST_F(FieldTest, FosterEweCompletesTheComment)
{
    struct Row {
        const char* how; // "6", "AMAMANTA:" typed and left, "list" (chosen in the comment list), "F9"
        const char* ewe; // chosen in the female list; nullptr cancels it
        const char* comment;
    };
    const Row rows[] = {
        {"6", "ABAB000102", "AMAMANTA: ABAB000102"},
        {"AMAMANTA:", "ABAB000104", "AMAMANTA: ABAB000104"},
        {"list", "ABAB000103", "AMAMANTA: ABAB000103"},
        {"F9", "ABAB000102", "AMAMANTA: ABAB000102"},
        {"6", nullptr, "AMAMANTA:"},
        {"F9", nullptr, "AMAMANTA:"},
    };
    // Each row its own mother: the lambs accepted are no second lambing of one ewe.
    for (const char* ewe : {"ABAB000105", "ABAB000106"}) animal("genealo.dat", ewe, "H");
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.how << " " << (r.ewe ? r.ewe : "cancelled"));
        const std::string num = "2410" + std::to_string(n);
        const std::string madre = "ABAB00010" + std::to_string(++n);
        kit::ScriptedMessages msgs;
        auto form = screen(Layout::ByNumber);
        type(*form, "oNumProv", QString::fromStdString(num));
        type(*form, "oMadre", QString::fromStdString(madre));
        type(*form, "oNCrias", "1");
        const QString how = QLatin1String(r.how);
        if (how == u"list") {
            go(*form, "oComentario");
            msgs.expectDialog("TZtFrmArraySelect").handle(backToOwner()).handle([](QDialog& d) {
                auto& list = static_cast<TZtFrmArraySelect&>(d);
                list.oBrowse->setCurrentCell(5, 0);
                list.oBtnAceptar->click();
                return 0;
            });
            key(Qt::Key_F9);
            // The keyword stays in the field for the ewe to be added.
            EXPECT_EQ(form->oComentario->text(), QStringLiteral("AMAMANTA:"));
            EXPECT_EQ(focused(), QStringLiteral("oComentario"));
        } else {
            type(*form, "oComentario", how == u"F9" ? QStringLiteral("AMAMANTA:") : how);
        }
        msgs.expectDialog("TFrmLeeSelect").withTitle("Seleccionar oveja").handle(backToOwner()).handle(chooseEwe(r.ewe));
        if (how == u"F9") {
            key(Qt::Key_F9);
            EXPECT_EQ(focused(), QStringLiteral("oComentario"));
            EXPECT_EQ(form->oComentario->text(), QLatin1String(r.comment));
            // Leaving the completed comment asks for no ewe; leaving the bare keyword asks again.
            if (!r.ewe)
                msgs.expectDialog("TFrmLeeSelect").withTitle("Seleccionar oveja").handle(backToOwner()).handle(chooseEwe(nullptr));
        }
        go(*form, "oIgp");
        msgs.verify();
        EXPECT_EQ(form->oComentario->text(), QLatin1String(r.comment));
        EXPECT_FALSE(form->oFechaBaja->isVisible());
        if (how == u"F9" || !r.ewe) continue;
        accept(*form);
        msgs.verify();
        ASSERT_FALSE(births().empty());
        Rec want = lamb(num, "H", madre);
        want.comentario = r.comment;
        EXPECT_EQ(births().back(), want);
    }
}

// ---------------------------------------------------------------- one-key fields

TEST_F(FieldTest, OneKeyFieldsChooseAndMoveOn)
{
    struct Row {
        Layout layout;
        const char* field;
        int start; // the list's item before the key (-1: not a list)
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* value; // the field's text afterwards
        const char* focus;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier;
    const Row rows[] = {
        {Layout::ByNumber, "oSexo", 0, Qt::Key_M, none, "Macho", "oMadre"},
        {Layout::ByNumber, "oSexo", 1, Qt::Key_H, shift, "Hembra", "oMadre"},
        {Layout::ByNumber, "oSexo", 0, Qt::Key_Space, none, "Macho", "oMadre"},
        {Layout::ByNumber, "oSexo", 1, Qt::Key_Plus, none, "Hembra", "oMadre"},
        {Layout::ByMother, "oSexo", 0, Qt::Key_Minus, none, "Macho", "oComentario"},
        {Layout::ByMother, "oSexo", 0, Qt::Key_X, none, "Hembra", "oSexo"},
        {Layout::ByNumber, "oIgp", 0, Qt::Key_S, none, "Salida", "oPuntos"},
        {Layout::ByNumber, "oIgp", 0, Qt::Key_B, shift, "Baja no amparada", "oPuntos"},
        {Layout::ByNumber, "oIgp", 0, Qt::Key_D, none, "Descalificado", "oFechaDescl"},
        {Layout::ByDate, "oIgp", 0, Qt::Key_N, none, "No incluido", "oPuntos"},
        {Layout::ByDate, "oIgp", 4, Qt::Key_A, none, "Alta", "oPuntos"},
        {Layout::ByDate, "oIgp", 0, Qt::Key_X, none, "Alta", "oIgp"},
        {Layout::ByNumber, "oNCrias", -1, Qt::Key_3, none, "3", "oComentario"},
        {Layout::ByMother, "oNCrias", -1, Qt::Key_2, none, "2", "oNumProv"},
        {Layout::ByMother, "oNCrias", -1, Qt::Key_X, none, "1", "oNCrias"},
        {Layout::ByDate, "oNCrias", -1, Qt::Key_Minus, none, "1", "oNCrias"},
        {Layout::ByMother, "oPuntos", -1, Qt::Key_7, none, "7", "oAceptar"},
        {Layout::ByDate, "oPuntos", -1, Qt::Key_0, none, "0", "oAceptar"},
    };
    SAVECNFPRG(QStringLiteral("PuntosAltaPartos"), true);
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.layout) << " " << r.field << " key " << r.key);
        kit::ScriptedMessages msgs;
        auto form = screen(r.layout);
        form->oNumProv->setText(QStringLiteral("24001"));
        form->oMadre->setText(QStringLiteral("ABAB000101"));
        form->oPuntos->setText(QStringLiteral("5"));
        auto* w = form->findChild<QWidget*>(QLatin1String(r.field));
        ASSERT_NE(w, nullptr);
        auto* list = qobject_cast<QComboBox*>(w);
        if (list) list->setCurrentIndex(r.start);
        enter(*form, w);
        QTest::keyClick(w, r.key, r.mods);
        QCoreApplication::processEvents();
        EXPECT_EQ(list ? list->currentText() : static_cast<QLineEdit*>(w)->text(), QLatin1String(r.value));
        EXPECT_EQ(focused(), QLatin1String(r.focus));
        EXPECT_TRUE(form->isVisible());
        msgs.verify();
    }
}

TEST_F(FieldTest, TheScoreTakesOnlyADigit)
{
    SAVECNFPRG(QStringLiteral("PuntosAltaPartos"), true);
    kit::ScriptedMessages msgs;
    auto form = screen(Layout::ByNumber);
    form->oPuntos->clear();
    enter(*form, form->oPuntos);
    QTest::keyClicks(form->oPuntos, QStringLiteral("X-"));
    EXPECT_TRUE(form->oPuntos->text().isEmpty());
    EXPECT_EQ(focused(), QStringLiteral("oPuntos"));
    msgs.verify();
}

// The by-number screen lets the litter-size edit take any key: a text that is no litter size
// is refused, on leaving the field and on Aceptar, and never read as 0 (an abortion).
TEST_F(FieldTest, LitterSizeThatIsNoNumberIsRefused)
{
    kit::ScriptedMessages msgs;
    auto form = screen(Layout::ByNumber);
    type(*form, "oNumProv", "24001");
    type(*form, "oMadre", "ABAB000101");
    type(*form, "oNCrias", "X");
    msgs.expectError("Ha de indicar el tipo de parto");
    go(*form, "oComentario");
    msgs.verify();
    EXPECT_EQ(focused(), QStringLiteral("oNCrias"));
    EXPECT_FALSE(form->lAborto);
    EXPECT_EQ(form->oNumProv->text(), QStringLiteral("24001"));
    // Going back to the mother is not leaving the field; Aceptar checks it again.
    go(*form, "oMadre");
    msgs.expectError("Ha de indicar el tipo de parto");
    accept(*form);
    msgs.verify();
    EXPECT_EQ(focused(), QStringLiteral("oNCrias"));
    EXPECT_TRUE(births().empty());
    type(*form, "oNCrias", "1");
    accept(*form);
    EXPECT_EQ(births(), std::vector<Rec>{lamb("24001", "H", "ABAB000101")});
}

TEST_F(FieldTest, EscInTheListsClosesTheScreen)
{
    const std::pair<Layout, const char*> rows[] = {
        {Layout::ByNumber, "oSexo"}, {Layout::ByMother, "oIgp"}, {Layout::ByDate, "oSexo"}, {Layout::ByDate, "oIgp"}};
    for (const auto& [layout, field] : rows) {
        SCOPED_TRACE(testing::Message() << int(layout) << " " << field);
        kit::ScriptedMessages msgs;
        auto form = screen(layout);
        auto* w = form->findChild<QWidget*>(QLatin1String(field));
        enter(*form, w);
        QTest::keyClick(w, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(births().empty());
    }
}

} // namespace
