// Definitive numbers of replacement lambs (the proposal, which lambs may be opened, the
// mother's notices, numbers already given) and the meat-scheme data of a lamb.

#include "lambing_fixture.h"

#include "common/Pickers.h"
#include "common/Tablas.h"
#include "kit/DbfDataSet.h"
#include "kit/ScriptedMessagesGTest.h"
#include "lambing/FrmNacDatosCarneEdit.h"
#include "lambing/FrmNacDefEdit.h"

namespace {
namespace FILE_LOCAL {

using namespace lambing_test;

// Tests the definitive-number screen TFrmNacDefEdit and the meat-data screen TFrmNacDatosCarneEdit
// against births, genealogy and other registers that each test seeds. A test builds lambs with
// rec(), by default a female of ABAB000101. It then opens a screen with lambScreen and finds a
// lamb, either by number or, in mother mode, through the scripted TFrmLeeAnimal dialog. It checks
// the values the screen proposes, the messages raised when a field is left or Aceptar is pressed,
// and the births table written back. Messages and dialogs are scripted on kit::ScriptedMessages
// before the action that raises them and checked with verify().
Rec rec(const char* num, const char* madre = "ABAB000101", int nCrias = 1)
{
    return lamb(num, "H", madre, "ABAB900001", nCrias);
}

class DefNumTest : public LambScreenTest {
protected:
    // The screen searching by mother, on ABAB000101's only lamb of the period (she has no stars).
    std::unique_ptr<TFrmNacDefEdit> byMother(kit::ScriptedMessages& msgs)
    {
        // With cModoEdit set to "M", GetMadre asks for the mother through TFrmLeeAnimal. The
        // answer and the no-stars notice are scripted before the call, which must succeed and
        // leave the lamb open.
        auto f = lambScreen<TFrmNacDefEdit>();
        f->cModoEdit = "M";
        msgs.expectDialog("TFrmLeeAnimal").fill("oAnimal", "ABAB000101").click("oAceptar");
        msgs.expect("MSGAVISO", QStringLiteral("Madre sin estrellas. Valor genético bajo: "));
        EXPECT_TRUE(f->GetMadre());
        return f;
    }
};

// ---------------------------------------------------------------- definitive numbers

TEST_F(DefNumTest, NextNumberFollowsTheYearsNumbersAndSkipsTheRegisters)
{
    const struct {
        const char* name;
        std::vector<const char*> inBirths, inGenealo;
        const char* last; // remembered last number ("" none)
        const char* want;
    } cases[] = {
        {"first of the year", {}, {}, "", "ABAB24001"},
        {"first taken in genealo.dat", {}, {"ABAB24001"}, "", "ABAB24002"},
        {"after the highest of the births", {"ABAB24005", "ABAB23009"}, {}, "", "ABAB24006"},
        {"another year's numbers do not count", {"ABAB23009"}, {}, "", "ABAB24001"},
        {"from the last accepted", {"ABAB24005"}, {}, "ABAB24010", "ABAB24011"},
    };
    // For example, births holding ABAB24005 and ABAB23009 lead to a proposal of ABAB24006, because
    // the other year's 23009 is ignored. A remembered last number of ABAB24010 overrides the
    // births and gives ABAB24011.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tables are removed and rebuilt so that each case starts with no births and no
        // genealogy.
        QFile::remove("nacimien.dat");
        QFile::remove("nacimien.ind");
        QFile::remove("genealo.dat");
        QFile::remove("genealo.ind");
        make("nacimien.dat", "nacimien.ind", "PARTO", ESTRUCTURA("PARTO"));
        make("genealo.dat", "genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        int n = 100;
        // The seeded numbers go on lambs of another mother, numbered 101, 102 and so on, so that
        // only the searched lamb 000001 is open for editing.
        for (const char* def : c.inBirths) {
            Rec r = rec(std::to_string(++n).c_str(), "ABAB000102");
            r.numDef = def;
            birth(r);
        }
        for (const char* g : c.inGenealo) animal("genealo.dat", g, "H");
        birth(rec("000001"));
        kit::ScriptedMessages msgs;
        auto f = lambScreen<TFrmNacDefEdit>();
        // lRepNextNumDef makes the screen propose a number. Remembering is switched on only when
        // the case gives a last number.
        f->lRepNextNumDef = true;
        f->lRepRecordarUltNum = *c.last != 0;
        f->cLastNumDef = c.last;
        find(*f, "000001");
        ASSERT_TRUE(f->lEdicion);
        EXPECT_EQ(f->oNumDefEdit->text(), c.want);
        msgs.verify();
    }
}

TEST_F(DefNumTest, OnlyAReplacementLeftWithoutNumberReopens)
{
    const struct {
        const char* motivo;
        const char* numDef;
        bool opens;
    } cases[] = {
        {"", "", true},
        {"REPOSICION", "", true},
        {"REPOSICION", "ABAB24001", false},
        {"MUERTO", "", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // "00000" is put in front of n, so n = 1 gives "000001". A leaving date is set only on the
        // lambs that have a motive.
        Rec r = rec(std::to_string(++n).insert(0, "00000").c_str());
        if (*c.motivo) r.fechaBaja = dayText(1).toStdString();
        r.motivos = c.motivo;
        r.numDef = c.numDef;
        birth(r);
    }
    kit::ScriptedMessages msgs;
    auto f = lambScreen<TFrmNacDefEdit>();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        // Lambs that may not be opened raise this error, and lEdicion stays false.
        if (!c.opens) msgs.expectError("El cordero indicado ya figura de baja");
        find(*f, QString::number(++n).rightJustified(6, u'0'));
        EXPECT_EQ(f->lEdicion, c.opens);
        // An opened lamb is closed with oCancelar2 before the next search.
        if (f->lEdicion) click(f->oCancelar2);
    }
    msgs.verify();
}

TEST_F(DefNumTest, MotherNotices)
{
    kit::AppData().set(QStringLiteral("lCruce"), true);
    const QString suffix = QStringLiteral(". Madre sin estrellas. Valor genético bajo: ");
    // Mothers ABAB0002pp with the score pp (01 for -1); those of 0003.. have two stars.
    for (int puntos : {-1, 65, 66, 67, 68, 69, 70}) {
        // Mothers are coded by score: 65 gives ABAB000265, and -1 gives ABAB000201.
        const std::string code = "ABAB0002" + (puntos < 0 ? std::string("01") : std::to_string(puntos));
        append("genealo.dat", "genealo.ind", {{"Identific", code}, {"Sexo", "H"}, {"Puntos", std::to_string(puntos)}});
    }
    // ABAB000367 has score 67 but two stars, so its notice lacks the no-stars suffix. ABAB000300
    // has stars and no score, so it raises no notice.
    append("genealo.dat", "genealo.ind", {{"Identific", "ABAB000367"}, {"Sexo", "H"}, {"Puntos", "67"}, {"Estrellas", "2"}});
    append("genealo.dat", "genealo.ind", {{"Identific", "ABAB000300"}, {"Sexo", "H"}, {"Estrellas", "2"}});
    // ABAB000271 is found in fundacio.dat with score 71. The two otras.dat ewes differ only in
    // whether a motive is given.
    append("fundacio.dat", "fundacio.ind", {{"Codigo", "ABAB000271"}, {"Puntos", "71"}});
    append("otras.dat", "otras.ind", {{"Identific", "ABAB000301"}, {"MotivoDesc", "C"}});
    append("otras.dat", "otras.ind", {{"Identific", "ABAB000302"}});
    const struct {
        const char* madre;
        QString notice;
    } cases[] = {
        {"ABAB000201", "La madre es Belfa" + suffix},
        {"ABAB000265", "Madre sin pigmentación en la cara (Paloma)" + suffix},
        {"ABAB000266", "Madre con cara negra (Careta)" + suffix},
        {"ABAB000267", "Madre con cuernos" + suffix},
        {"ABAB000268", "La madre es rasa" + suffix},
        {"ABAB000269", "Madre con aplomos defectuosos (Pisa mal)" + suffix},
        {"ABAB000270", "Madre con exceso de pigmentación (Pinta)" + suffix},
        {"ABAB000271", "Madre sin pigmentación en la cara (Paloma)" + suffix},
        {"ABAB000367", "Madre con cuernos"},
        {"ABAB000300", ""}, // stars and no defect: nothing to tell
        {"ABAB000101", suffix.mid(2)},
        {"ABAB000301", "La madre no figura inscrita, motivo: " + ATXTDESCOTRAS("C")},
        {"ABAB000302", "La madre figura en ovejas no inscritas"},
        {"ABAB000999", "La madre no figura en los datos de esta ganadería"},
    };
    auto f = lambScreen<TFrmNacDefEdit>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.madre);
        kit::ScriptedMessages msgs;
        // A notice is scripted only when the case expects one.
        if (!c.notice.isEmpty()) msgs.expect("MSGAVISO", c.notice);
        f->TestMadreOk(c.madre);
        msgs.verify();
    }
}

TEST_F(DefNumTest, TheHealthCodeIsShownInItsDisplayForm)
{
    birth(rec("000001"));
    changeBirth(1, {{"CodSana", "AB123456"}});
    kit::ScriptedMessages msgs;
    auto f = lambScreen<TFrmNacDefEdit>();
    find(*f, "000001");
    ASSERT_TRUE(f->lEdicion);
    // The stored "AB123456" is shown with spaces after the 2nd and the 6th character.
    EXPECT_EQ(f->oCodSana->text(), "AB 1234 56");
    msgs.verify();
}

// This screen names the auxiliary register "Auxiliar" in its notice.
TEST_F(DefNumTest, ANumberInARegisterIsNoticedByTheRegistersName)
{
    birth(rec("000001"));
    animal("genealo.dat", "ABAB24001", "H");
    append("fundacio.dat", "fundacio.ind", {{"Codigo", "ABAB24002"}});
    animal("Bajas.dat", "ABAB24003", "H");
    const struct {
        const char* numDef;
        const char* notice;
    } cases[] = {
        {"ABAB24001", "La identificación ya figura en Genealogías"},
        {"ABAB24002", "La identificación ya figura en Auxiliar"},
        {"ABAB24003", "La identificación ya figura en Bajas"},
    };
    kit::ScriptedMessages msgs;
    auto f = lambScreen<TFrmNacDefEdit>();
    find(*f, "000001");
    ASSERT_TRUE(f->lEdicion);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numDef);
        f->oNumDefEdit->setText(QString::fromLatin1(c.numDef));
        msgs.expectError(QString::fromUtf8(c.notice));
        // A number found in a register gives only a notice: NumDefExit still returns true and the
        // number stays in the field.
        EXPECT_TRUE(f->NumDefExit());
        msgs.verify();
    }
}

TEST_F(DefNumTest, ANumberOfAnotherLambIsRefusedOneInTheRegisterOnlyNoticed)
{
    Rec other = rec("000002", "ABAB000102");
    other.numDef = "ABAB24007";
    birth(rec("000001"));
    birth(other);
    animal("genealo.dat", "ABAB24008", "H");
    kit::ScriptedMessages msgs;
    auto f = lambScreen<TFrmNacDefEdit>();
    find(*f, "000001");
    ASSERT_TRUE(f->lEdicion);
    // The leaving date is set, so the later Aceptar has a date to write.
    f->oFechaBajaEdit->setText(dayText(3));
    f->oNumDefEdit->setText("ABAB24007");
    msgs.expectError("La identificación ya figura indicada en nacimientos");
    // Another lamb's number raises the error on Aceptar, and editing stays open.
    click(f->oAceptar);
    EXPECT_TRUE(f->lEdicion);

    f->oNumDefEdit->setText("ABAB24008");
    f->oPuntosEdit->setText("4");
    msgs.expectError("La identificación ya figura en Genealogías");
    // With the focus on the number field, Aceptar raises the genealogy notice and still writes the
    // lamb, which ends editing.
    f->oNumDefEdit->setFocus();
    click(f->oAceptar);
    EXPECT_FALSE(f->lEdicion);
    Rec want = rec("000001");
    // The written lamb takes REPOSICION, status "B" and a meat date equal to its leaving date. The
    // other lamb is unchanged.
    want.fechaBaja = dayText(3).toStdString();
    want.numDef = "ABAB24008";
    want.motivos = "REPOSICION";
    want.estadoIgp = "B";
    want.fechaCarne = dayText(3).toStdString();
    want.puntos = "4";
    EXPECT_EQ(births(), (std::vector<Rec>{want, other}));
    msgs.verify();
}

TEST_F(DefNumTest, ByMotherAsksUntilALambOfThePeriodIsChosen)
{
    birth(rec("000001"));
    birth(rec("000002"));
    // ABAB000102's only lamb is 200 days before the base day, outside the period, so she is
    // reported as having no lambs in it.
    Rec old = rec("000003", "ABAB000102");
    old.fechaParto = dayText(-200).toStdString();
    birth(old);
    kit::ScriptedMessages msgs;
    auto f = lambScreen<TFrmNacDefEdit>();
    f->cModoEdit = "M";
    const QString noStars = QStringLiteral("Madre sin estrellas. Valor genético bajo: ");
    msgs.expectDialog("TFrmLeeAnimal").fill("oAnimal", "ABAB000103").click("oAceptar");
    msgs.expectError("La oveja indicada no figura en partos");
    msgs.expectDialog("TFrmLeeAnimal").fill("oAnimal", "ABAB000102").click("oAceptar");
    msgs.expect("MSGAVISO", noStars);
    msgs.expectError("La oveja indicada no tiene corderos en el periodo indicado");
    msgs.expectDialog("TFrmLeeAnimal").fill("oAnimal", "ABAB000101").click("oAceptar");
    msgs.expect("MSGAVISO", noStars);
    std::vector<QString> offered;
    msgs.expectDialog("TZtFrmArraySelect").withTitle("Seleccionar cordero").handle([&](QDialog& d) {
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        for (int r = 0; r < list.oBrowse->rowCount(); ++r) offered.push_back(list.oBrowse->item(r, 0)->text());
        // Row 1 picks 000002 out of the two lambs offered in number order.
        list.oBrowse->setCurrentCell(1, 0);
        list.oBtnAceptar->click();
        return 0;
    });
    ASSERT_TRUE(f->GetMadre());
    EXPECT_EQ(offered, (std::vector<QString>{"000001", "000002"}));
    EXPECT_EQ(f->oNumProv->text(), "000002");
    // Choosing the lamb fills REPOSICION as its motive.
    EXPECT_EQ(f->oMotivos->text(), "REPOSICION");
    // No mother given: the screen closes.
    msgs.expectDialog("TFrmLeeAnimal").click("oCancelar");
    EXPECT_FALSE(f->GetMadre());
    msgs.verify();
}

// Searching by mother, the second Cancelar goes back to that search: the next mother is asked.
TEST_F(DefNumTest, ByMotherTheSecondCancelarAsksTheNextMother)
{
    birth(rec("000001"));
    kit::ScriptedMessages msgs;
    auto f = byMother(msgs);
    ASSERT_TRUE(f->lEdicion);
    msgs.expectDialog("TFrmLeeAnimal").click("oCancelar");
    // oCancelar2 leaves the lamb and asks for the next mother. Draining the queue lets that
    // request run before verify(), and the table stays untouched.
    click(f->oCancelar2);
    QCoreApplication::processEvents();
    msgs.verify();
    EXPECT_EQ(births(), std::vector<Rec>{rec("000001")});
}

// A lamb reopened by its mother keeps its own number: it is no other lamb's.
TEST_F(DefNumTest, ALambsOwnNumberIsNoDuplicate)
{
    Rec r = rec("000001");
    r.fechaBaja = dayText(2).toStdString();
    r.motivos = "REPOSICION";
    r.estadoIgp = "B";
    r.numDef = "ABAB24001";
    r.fechaCarne = dayText(2).toStdString();
    birth(r);
    kit::ScriptedMessages msgs;
    auto f = byMother(msgs);
    ASSERT_TRUE(f->lEdicion);
    // The reopened lamb shows its own number, and accepting it raises no duplicate error.
    EXPECT_EQ(f->oNumDefEdit->text(), "ABAB24001");
    f->oFechaBajaEdit->setText(dayText(4));
    // After the write the next mother is asked; none closes the screen.
    msgs.expectDialog("TFrmLeeAnimal").click("oCancelar");
    click(f->oAceptar);
    QCoreApplication::processEvents();
    r.fechaBaja = dayText(4).toStdString();
    // The stored record differs from the seeded one only in the new leaving date.
    EXPECT_EQ(births(), std::vector<Rec>{r});
    msgs.verify();
}

// Aceptar pressed without taking the focus (its Alt+A) while a field holds it: the lamb is written
// and the screen goes back to the number, the checks of the fields it leaves not run on the
// blank display.
TEST_F(DefNumTest, AceptarPressedFromAFieldWritesAndTellsNothing)
{
    Rec r = rec("000001");
    birth(r);
    kit::ScriptedMessages msgs;
    auto f = lambScreen<TFrmNacDefEdit>();
    find(*f, "000001");
    ASSERT_TRUE(f->lEdicion);
    // After the find, the focus is on the leaving-date field. oAceptar->click() does not move the
    // focus, so the field is never left.
    ASSERT_EQ(QApplication::focusWidget(), f->oFechaBajaEdit);
    f->oFechaBajaEdit->setText(dayText(4));
    f->oNumDefEdit->setText("ABAB24001");
    f->oAceptar->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->lEdicion);
    // After the write, the focus returns to oCodigo.
    EXPECT_EQ(QApplication::focusWidget(), f->oCodigo);
    r.fechaBaja = dayText(4).toStdString();
    // The meat date stays empty here, whereas the Aceptar that took the focus in the test above
    // set it to the leaving date.
    r.fechaCarne = "";
    r.motivos = "REPOSICION";
    r.estadoIgp = "B";
    r.numDef = "ABAB24001";
    EXPECT_EQ(births(), std::vector<Rec>{r});
    msgs.verify();
}

// The year notice: a number of another year is told, unless it is the year of the last number
// accepted while the screen remembers it.
TEST_F(DefNumTest, ANumberOfAnotherYearIsToldUnlessItFollowsTheLastAccepted)
{
    birth(rec("000001"));
    const struct {
        bool recordar;
        const char* last;
        const char* typed;
        bool notice;
    } cases[] = {
        {false, "", "ABAB24003", false},
        {false, "", "ABAB23003", true},
        {true, "ABAB23002", "ABAB23003", false},
        {true, "ABAB22002", "ABAB23003", true},
    };
    auto f = lambScreen<TFrmNacDefEdit>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        kit::ScriptedMessages msgs;
        f->lRepRecordarUltNum = c.recordar;
        f->cLastNumDef = c.last;
        find(*f, "000001");
        ASSERT_TRUE(f->lEdicion);
        f->oNumDefEdit->setText(c.typed);
        if (c.notice) msgs.expectError("Distinto año de nacimiento en la identificación del animal");
        EXPECT_TRUE(f->NumDefExit());
        // Each case closes the lamb with oCancelar2 before the next find.
        click(f->oCancelar2);
        msgs.verify();
    }
}

// ---------------------------------------------------------------- meat-scheme data

TEST_F(DefNumTest, MeatDateUpToTheLeavingAndTheScoreToTheTwin)
{
    Rec a = rec("000001", "ABAB000101", 2);
    a.fechaBaja = dayText(5).toStdString();
    a.motivos = "VENDIDO";
    a.puntos = "3";
    Rec b = rec("000002", "ABAB000101", 2);
    b.puntos = "3";
    birth(a);
    birth(b);
    kit::ScriptedMessages msgs;
    auto f = lambScreen<TFrmNacDatosCarneEdit>();
    find(*f, "000001");
    ASSERT_TRUE(f->lEdicion);
    // The screen shows the stored score, 3.
    EXPECT_EQ(f->oPuntosEdit->text(), "3");
    f->oFechaCarneEdit->setText(dayText(6));
    // A meat date of day 6 is later than the leaving date of day 5, so Aceptar raises the error
    // and keeps the lamb open.
    msgs.expectError("La fecha de carne no puede ser posterior a la baja");
    click(f->oAceptar);
    EXPECT_TRUE(f->lEdicion);
    f->oFechaCarneEdit->setText(dayText(5));
    // With the score emptied, both twins are stored with "0": the score is copied to the twin.
    f->oPuntosEdit->clear();
    click(f->oAceptar);
    EXPECT_FALSE(f->lEdicion);
    a.fechaCarne = dayText(5).toStdString();
    a.puntos = b.puntos = "0";
    EXPECT_EQ(births(), (std::vector<Rec>{a, b}));

    find(*f, "000002");
    ASSERT_TRUE(f->lEdicion);
    // Setting 8 on 000002 likewise reaches its twin 000001.
    f->oPuntosEdit->setText("8");
    click(f->oAceptar);
    a.puntos = b.puntos = "8";
    EXPECT_EQ(births(), (std::vector<Rec>{a, b}));
    msgs.verify();
}

} // namespace FILE_LOCAL
} // namespace
