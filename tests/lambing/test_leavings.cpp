// Lamb comments, single leavings and batch leavings over a small births table: finding a lamb of
// the period by its number, what each leaving writes (status and meat date), the lambing's
// score reaching the twin, and the batch marks, kinds and refusals.

#include "lambing_fixture.h"

#include "common/FrmLeeSelect.h"
#include "common/Pickers.h"
#include "common/Tablas.h"
#include "kit/ArrayBrowse.h"
#include "kit/IniFile.h"
#include "kit/ScriptedMessagesGTest.h"
#include "shell/Aspecto.h"
#include "shell/Estructura.h"
#include "lambing/FrmNacBajas.h"
#include "lambing/FrmNacBajasEdit.h"
#include "lambing/FrmNacComentariosEdit.h"
#include "lambing/FrmNacSituacion.h"
#include "lambing/FrmNacSituacionConfirmar.h"
#include "lambing/FrmNacAmamantadoraLotes.h"
#include "lambing/FrmNacSituacionSeleccionar.h"
#include "lambing/FrmNacDatosCarneEdit.h"
#include "lambing/FrmNacDefEdit.h"
#include "lambing/Launchers.h"
#include "shell/Launchers.h"

namespace {
namespace FILE_LOCAL {

using namespace lambing_test;

// Builds a male lamb of father ABAB900001 born `days` after the lambing day. With the defaults it
// is a single lamb of ewe ABAB000101 born on the lambing day itself. A negative `days`, such as
// -40, puts the lamb before the period the screens open on.
Rec rec(const char* num, const char* madre = "ABAB000101", int days = 0, int nCrias = 1)
{
    Rec r = lamb(num, "M", madre, "ABAB900001", nCrias);
    r.fechaParto = dayText(days).toStdString();
    return r;
}

// Fixture for the lamb screens of the lambing: comments, single leavings and batch leavings, all
// reading and writing the births table that `birth` fills.
class LeavingsTest : public LambScreenTest {
protected:
    // Keys the births table by lamb number, so a test can check one lamb without depending on the
    // order of the records. A later record with the same number replaces an earlier one in the
    // map.
    static std::map<std::string, Rec> byNumber()
    {
        std::map<std::string, Rec> out;
        for (const Rec& r : births()) out[r.numProv] = r;
        return out;
    }
};

// ---------------------------------------------------------------- finding a lamb

TEST_F(LeavingsTest, NumberFindsTheLambsOfThePeriodThatBeginSo)
{
    // Two lambs in the period whose number begins with 2500, one of them born 3 days later. A
    // third begins with 2500 but is born 40 days before. A fourth has a number that begins
    // otherwise.
    birth(rec("250011"));
    birth(rec("250012", "ABAB000102", 3));
    birth(rec("250013", "ABAB000103", -40)); // before the period
    birth(rec("300001"));
    kit::ScriptedMessages msgs;
    auto f = lambScreen<TFrmNacComentariosEdit>();

    // Collects the mother column (column 2) of each row the selection list offers, to show which
    // lambs the typed prefix found.
    std::vector<QStringList> offered;
    msgs.expectDialog("TZtFrmArraySelect").withTitle("Seleccione cordero").handle([&](QDialog& d) {
        auto& list = static_cast<TZtFrmArraySelect&>(d);
        for (int r = 0; r < list.oBrowse->rowCount(); ++r) offered.push_back({list.oBrowse->item(r, 2)->text()});
        // Row 1 is the second lamb offered, so accepting it must load 250012 into the screen.
        list.oBrowse->setCurrentCell(1, 0);
        list.oBtnAceptar->click();
        return 0;
    });
    // "2500" is the beginning of three numbers, but 250013 lies outside the period. So the list
    // must offer only the lambs of ABAB000101 and ABAB000102.
    find(*f, "2500");
    EXPECT_EQ(offered, (std::vector<QStringList>{{"ABAB000101"}, {"ABAB000102"}}));
    EXPECT_TRUE(f->lEdicion);
    EXPECT_EQ(f->oNumProv->text(), "250012");
    // The second Cancelar leaves the edit step and empties the fields loaded from the lamb.
    click(f->oCancelar2);
    EXPECT_FALSE(f->lEdicion);
    EXPECT_TRUE(f->oMadre->text().isEmpty());

    // "2599" matches no lamb at all, while "250013" exists but was born 40 days before the period.
    // Each must give its own message and leave the screen out of its edit step.
    const struct {
        const char* typed;
        const char* error;
    } refused[] = {
        {"2599", "Cordero no dado de alta en esta paridera"},
        {"250013", "Cordero no dado de alta en las fechas indicadas de paridera"},
    };
    for (const auto& c : refused) {
        msgs.expectError(QString::fromUtf8(c.error));
        find(*f, c.typed);
        EXPECT_FALSE(f->lEdicion) << c.typed;
    }
    // One lamb alone is taken without a list.
    find(*f, "3000");
    EXPECT_EQ(f->oNumProv->text(), "300001");
    msgs.verify();
}

// Enter in the number edit looks the lamb up, as leaving it does; it does not just move on to
// Aceptar, which would take a second Enter and leave a wrong number unreported.
TEST_F(LeavingsTest, EnterOnTheNumberLooksTheLambUp)
{
    birth(rec("250011"));
    // With Enter turned into Tab, a Return in the number edit would only move the focus. The test
    // checks that the lookup still runs.
    shell::installEnterAsTab(); // as the program runs
    kit::ScriptedMessages msgs;
    // Focuses the number edit, types the number and presses Return. Events are then processed, so
    // the lookup and any message have run before the checks.
    auto enter = [](TFrmNacCordero& f, const char* num) {
        f.activateWindow();
        f.oCodigo->setFocus(Qt::OtherFocusReason);
        f.oCodigo->setText(QString::fromLatin1(num));
        QTest::keyClick(f.oCodigo, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    auto comments = lambScreen<TFrmNacComentariosEdit>();
    msgs.expectError(QStringLiteral("Cordero no dado de alta en esta paridera"));
    enter(*comments, "2599");
    EXPECT_FALSE(comments->lEdicion);
    enter(*comments, "250011");
    EXPECT_TRUE(comments->lEdicion);
    EXPECT_EQ(comments->oNumProv->text(), "250011");
    comments->close();

    // The leavings screen shares the number edit and must look the lamb up on Enter in the same
    // way.
    auto leavings = lambScreen<TFrmNacBajasEdit>();
    enter(*leavings, "250011");
    EXPECT_TRUE(leavings->lEdicion);
    msgs.verify();
}

// A digit or the beginning of a keyword gives the keyword; "AMAMANTA:" (digit 6) asks the foster
// ewe, whose code completes it. Only the comment is written.
TEST_F(LeavingsTest, CommentKeywordsAndTheFosterEwe)
{
    // Each case ends with Aceptar, which leaves the edit step, so the lamb is found again at the
    // start of every case.
    birth(rec("000001"));
    // "1" is a digit standing for the first keyword, and the first three letters of the second
    // keyword complete it. "6" gives "AMAMANTA:", which waits for a ewe chosen from the female
    // list.
    const struct {
        QString typed;
        const char* ewe; // chosen in the female list
        QString want;
    } cases[] = {
        {"1", nullptr, COMENTARIOS(1)},
        {COMENTARIOS(2).left(3), nullptr, COMENTARIOS(2)},
        {"6", "ABAB000103", "AMAMANTA: ABAB000103"},
    };
    auto f = lambScreen<TFrmNacComentariosEdit>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        kit::ScriptedMessages msgs;
        find(*f, "000001");
        ASSERT_TRUE(f->lEdicion);
        f->oComentarioEdit->setText(c.typed);
        // Only the foster case scripts the female list. Its handler accepts the row whose first
        // column, trimmed, is the wanted ewe, and cancels when no row matches.
        if (c.ewe)
            msgs.expectDialog("TFrmLeeSelect").withTitle("Seleccionar oveja").handle([&](QDialog& d) {
                auto& list = static_cast<TFrmLeeSelect&>(d);
                for (int r = 0; r < list.oModel->rowCount(); ++r)
                    if (list.oModel->index(r, 0).data().toString().trimmed() == QLatin1String(c.ewe)) {
                        list.oModel->setCurrentRow(r);
                        list.oAceptar->click();
                        return 0;
                    }
                list.oCancelar->click();
                return 0;
            });
        click(f->oAceptar);
        EXPECT_FALSE(f->lEdicion);
        // The whole table is compared, so no field but the comment, and no other record, may have
        // been written.
        Rec want = rec("000001");
        want.comentario = c.want.toStdString();
        EXPECT_EQ(births(), std::vector<Rec>{want});
        msgs.verify();
    }
}

// ---------------------------------------------------------------- single leavings

TEST_F(LeavingsTest, SingleLeavingStatusAndMeatDateByReason)
{
    // Reason 2 turns an "A" status into "S", while reasons 1, 3 and 6 give "B". Only reasons 2 and
    // 3 set the meat date to the leaving date. A lamb with status "N" or "D" keeps it, and the "D"
    // lamb keeps its disqualification date too.
    const struct {
        int motivo; // place in the list
        const char* estado;
        const char* descl;
        const char* wantEstado;
        bool carne;
    } cases[] = {
        {2, "A", "", "S", true},  {1, "A", "", "B", false}, {6, "A", "", "B", false},
        {3, "A", "", "B", true},  {2, "N", "", "N", true},  {3, "D", "16/03/24", "D", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.motivo);
        // The table is emptied for each case, so the screen finds this case's lamb only.
        freshBirths();
        Rec r = rec("000001");
        r.estadoIgp = c.estado;
        r.fechaDescl = c.descl;
        birth(r);
        kit::ScriptedMessages msgs;
        auto f = lambScreen<TFrmNacBajasEdit>();
        // The reason and leaving date are set before the lookup, as a launcher would set them, so
        // the screen proposes day 5.
        f->nMotivo = c.motivo;
        f->dBaja = lambingDay().addDays(5);
        find(*f, "000001");
        ASSERT_TRUE(f->lEdicion);
        EXPECT_EQ(f->oPuntosEdit->text(), "5");
        click(f->oAceptar);
        EXPECT_FALSE(f->lEdicion);
        Rec want = r;
        want.fechaBaja = dayText(5).toStdString();
        want.motivos = MOTIVOBAJA(c.motivo).toStdString();
        want.estadoIgp = c.wantEstado;
        // The meat date is expected to be the leaving date only when the reason gives one;
        // otherwise it stays empty.
        want.fechaCarne = c.carne ? want.fechaBaja : "";
        want.puntos = "5";
        EXPECT_EQ(births(), std::vector<Rec>{want});
        msgs.verify();
    }
}

TEST_F(LeavingsTest, SingleLeavingRefusesALambAlreadyLeftAndDatesBeforeBirth)
{
    // A lamb that already left on day 1 as dead. The screen must refuse it instead of giving it a
    // second leaving.
    Rec gone = rec("000002");
    gone.fechaBaja = dayText(1).toStdString();
    gone.motivos = "MUERTO";
    birth(gone);
    birth(rec("000001"));
    kit::ScriptedMessages msgs;
    auto f = lambScreen<TFrmNacBajasEdit>();
    f->nMotivo = 3;
    msgs.expectError("El cordero indicado ya figura de baja");
    find(*f, "000002");
    EXPECT_FALSE(f->lEdicion);

    find(*f, "000001");
    ASSERT_TRUE(f->lEdicion);
    // The lamb was born on day 0, so day -1 is before its birth.
    f->oFechaBajaEdit->setText(dayText(-1));
    msgs.expectError("La fecha de baja no puede ser anterior al parto");
    click(f->oAceptar);
    // The screen stays in its edit step so the date can be corrected. Record 1, lamb 000001, keeps
    // an empty leaving date.
    EXPECT_TRUE(f->lEdicion);
    EXPECT_TRUE(births()[1].fechaBaja.empty());
    msgs.verify();
}

// The lamb shown may change while the screen waits on it (a batch leaving, another user): a
// leaving given meanwhile, or its record deleted and taken by another lamb, is not written over.
TEST_F(LeavingsTest, SingleLeavingDoesNotWriteOverALambChangedWhileShown)
{
    // Each case is a change written to record 1 between the lookup and Aceptar, and the message
    // the save must give for it.
    const struct {
        const char* name;
        FieldValues change;
        const char* message;
    } cases[] = {
        {"left meanwhile", {{"FechaBaja", dayText(2).toStdString()}, {"Motivos", "MUERTO"}},
         "El cordero indicado ya figura de baja"},
        {"record taken by another lamb", {{"NumProv", "000009"}, {"Madre", "ABAB000109"}},
         "Cordero no dado de alta en esta paridera"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshBirths();
        birth(rec("000001"));
        kit::ScriptedMessages msgs;
        auto f = lambScreen<TFrmNacBajasEdit>();
        f->nMotivo = 3;
        f->dBaja = lambingDay().addDays(5);
        find(*f, "000001");
        ASSERT_TRUE(f->lEdicion);
        // Writes record 1 directly, as a batch leaving or another user would, while the screen
        // still holds the lamb it found.
        changeBirth(1, c.change);
        // The refused save must leave the table exactly as the change left it.
        const auto before = births();
        msgs.expectError(QString::fromUtf8(c.message));
        click(f->oAceptar);
        msgs.verify();
        EXPECT_EQ(births(), before);
        EXPECT_FALSE(f->lEdicion);
    }
    // The comment screen, whose own write is apart, the same.
    auto f = lambScreen<TFrmNacComentariosEdit>();
    kit::ScriptedMessages msgs;
    find(*f, "000009");
    ASSERT_TRUE(f->lEdicion);
    changeBirth(1, {{"NumProv", "000010"}});
    const auto before = births();
    f->oComentarioEdit->setText("X");
    msgs.expectError("Cordero no dado de alta en esta paridera");
    click(f->oAceptar);
    msgs.verify();
    EXPECT_EQ(births(), before);
    EXPECT_FALSE(f->lEdicion);
}

TEST_F(LeavingsTest, TheScoreTypedOnALeavingReachesTheTwin)
{
    // Twins: the same mother and the same day, each with two lambs to the lambing.
    birth(rec("000001", "ABAB000101", 0, 2));
    birth(rec("000002", "ABAB000101", 0, 2));
    kit::ScriptedMessages msgs;
    auto f = lambScreen<TFrmNacBajasEdit>();
    f->nMotivo = 1;
    f->dBaja = lambingDay().addDays(2);
    find(*f, "000001");
    ASSERT_TRUE(f->lEdicion);
    f->oPuntosEdit->setText("7");
    click(f->oAceptar);
    const auto got = byNumber();
    EXPECT_EQ(got.at("000001").puntos, "7");
    EXPECT_EQ(got.at("000002").puntos, "7");
    // The twin takes the score typed for its sibling, but no leaving date.
    EXPECT_TRUE(got.at("000002").fechaBaja.empty());
    // The next lamb is proposed the date accepted.
    EXPECT_EQ(f->dBaja, lambingDay().addDays(2));
    msgs.verify();
}

// Keys 1 to 3 on the reason pick it and move on; the meat date shown follows the reason: the
// leaving date for a sale or a replacement, none for a death or a sale for fattening.
TEST_F(LeavingsTest, ReasonKeysAndTheMeatDatePreview)
{
    birth(rec("000001"));
    kit::ScriptedMessages msgs;
    auto f = lambScreen<TFrmNacBajasEdit>();
    // Reason 6 gives no meat date, so the preview starts empty.
    f->nMotivo = 6;
    f->dBaja = lambingDay().addDays(2);
    find(*f, "000001");
    ASSERT_TRUE(f->lEdicion);
    EXPECT_EQ(f->oFechaCarneEdit->text(), "");
    f->oMotivo->setFocus();
    const struct {
        Qt::Key key;
        const char* motivo;
        bool carne;
    } cases[] = {{Qt::Key_3, "VENDIDO", true}, {Qt::Key_1, "MUERTO", false}, {Qt::Key_2, "VENDIDO I.G.P.", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.motivo);
        f->oMotivo->setFocus();
        QTest::keyClick(f->oMotivo, c.key);
        EXPECT_EQ(f->oMotivo->currentText(), c.motivo);
        EXPECT_EQ(f->oFechaCarneEdit->text(), c.carne ? dayText(2) : QString());
        // After the key the focus has moved on from the reason list.
        EXPECT_NE(QApplication::focusWidget(), f->oMotivo);
    }
    msgs.verify();
}

TEST_F(LeavingsTest, LeavingDialogRefusesDatesOutOfOrder)
{
    kit::ScriptedMessages msgs;
    // The dialog is used without showing it. Each AceptarClick is refused in turn: first an end
    // date before the start, then a leaving date before the start, then an empty end date. It is
    // never accepted, so the result stays 0.
    TFrmNacBajas dlg;
    dlg.oDesdeFecha->setText(dayText(0));
    dlg.oHastaFecha->setText(dayText(-1));
    msgs.expectError("La fecha final no puede ser anterior a la inicial");
    dlg.AceptarClick();
    dlg.oHastaFecha->setText(dayText(10));
    dlg.oFechaBaja->setText(dayText(-1));
    msgs.expectError("La fecha de baja no puede ser anterior al inicio de la paridera");
    dlg.AceptarClick();
    dlg.oHastaFecha->clear();
    msgs.expectError("Ha de indicar la fecha solicitada");
    dlg.AceptarClick();
    EXPECT_EQ(dlg.result(), 0);
    msgs.verify();
}

// ---------------------------------------------------------------- batches

class BatchTest : public LeavingsTest {
protected:
    // Opens the batch screen on flock AB and a period of 10 days either side of the lambing day.
    // The screen is shown before GetCorderos fills the list. Nothing is returned when GetCorderos
    // fails, as it does when no lamb is a candidate.
    std::unique_ptr<TFrmNacSituacionSeleccionar> batch(bool amamantadora = false)
    {
        std::unique_ptr<TFrmNacSituacionSeleccionar> f(amamantadora ? new TFrmNacAmamantadoraLotes
                                                                    : new TFrmNacSituacionSeleccionar);
        f->cGan = "AB";
        f->dIni = lambingDay().addDays(-10);
        f->dFin = lambingDay().addDays(10);
        f->show();
        if (!f->GetCorderos()) return nullptr;
        return f;
    }
    // Space on the current row marks it. MarksAndCount shows that a second Space on a marked row
    // leaves it marked.
    static void mark(TFrmNacSituacionSeleccionar& f, int row)
    {
        f.oBrowse->setCurrentRow(row);
        QTest::keyClick(f.oBrowse, Qt::Key_Space);
    }
    static QPushButton* button(TFrmNacSituacionSeleccionar& f, const char* name)
    {
        return f.findChild<QPushButton*>(QLatin1String(name));
    }
};

TEST_F(BatchTest, EachKindWritesItsReasonCommentStatusAndMeatDate)
{
    // Each batch button with the reason, comment and status it writes, and whether the meat date
    // becomes the leaving date. 'A' writes only the comment and no leaving, and 'B' writes a death
    // with its own comment.
    const struct {
        char kind;
        const char* button;
        const char* motivo;
        const char* comentario;
        const char* estado;
        bool carne;
    } cases[] = {
        {'M', "oMuerte", "MUERTO", "X", "B", false},
        {'I', "oVentaIgp", "VENDIDO I.G.P.", "X", "S", true},
        {'V', "oVenta", "VENDIDO", "X", "B", true},
        {'R', "oReposicion", "REPOSICION", "X", "B", true},
        {'C', "oVentaCebo", "VENDIDO CEBO", "X", "B", false},
        {'B', "oBajaSin10Kg", "MUERTO", "BAJA SIN 10 KG", "B", false},
        {'A', "oAmamantadora", "", "AMAMANTADORA", "A", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        freshBirths();
        Rec r = rec("000001");
        r.comentario = "X";
        // The second lamb already has a meat date. The expected record keeps it whatever the kind,
        // so a batch leaving must not overwrite an existing meat date.
        Rec kept = rec("000002", "ABAB000102");
        kept.fechaCarne = dayText(1).toStdString();
        birth(r);
        birth(kept);
        kit::ScriptedMessages msgs;
        auto f = batch(c.kind == 'A');
        ASSERT_TRUE(f);
        mark(*f, 0);
        mark(*f, 1);
        // Only the kinds that give a leaving ask its date, which is day 4 here. The foster kind
        // goes straight to the confirmation.
        if (c.kind != 'A')
            msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", dayText(4)).click("oAceptar");
        msgs.expectDialog("TFrmNacSituacionConfirmar").click("oAceptar");
        click(button(*f, c.button));
        Rec want = r;
        Rec wantKept = kept;
        for (Rec* w : {&want, &wantKept}) {
            // Only the foster and the under-10-kg kinds replace the comment; the others keep "X".
            w->comentario = c.kind == 'A' || c.kind == 'B' ? c.comentario : w->comentario;
            if (c.kind == 'A') continue;
            w->fechaBaja = dayText(4).toStdString();
            w->motivos = c.motivo;
            w->estadoIgp = c.estado;
        }
        want.fechaCarne = c.carne ? dayText(4).toStdString() : "";
        EXPECT_EQ(births(), (std::vector<Rec>{want, wantKept}));
        msgs.verify();
    }
}

// A death given in a batch writes its reason, but a disqualified ("D") lamb and an excluded ("N")
// lamb keep their status, and the "D" lamb its date.
TEST_F(BatchTest, DisqualifiedAndExcludedLambsKeepTheirStatus)
{
    Rec d = rec("000001");
    d.estadoIgp = "D";
    d.fechaDescl = dayText(1).toStdString();
    Rec n = rec("000002");
    n.estadoIgp = "N";
    birth(d);
    birth(n);
    kit::ScriptedMessages msgs;
    auto f = batch();
    ASSERT_TRUE(f);
    mark(*f, 0);
    mark(*f, 1);
    msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", dayText(4)).click("oAceptar");
    msgs.expectDialog("TFrmNacSituacionConfirmar").click("oAceptar");
    click(button(*f, "oMuerte"));
    const auto got = births();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].estadoIgp, "D");
    EXPECT_EQ(got[0].fechaDescl, dayText(1).toStdString());
    EXPECT_EQ(got[1].estadoIgp, "N");
    EXPECT_EQ(got[0].motivos, "MUERTO");
    msgs.verify();
}

TEST_F(BatchTest, ASaleBeforeOneBirthIsRefusedAsAWhole)
{
    // Lambs born on day -5 and on day 3 are candidates. The lamb that already left and the lamb of
    // flock EF are not.
    birth(rec("000001", "ABAB000101", -5));
    birth(rec("000002", "ABAB000102", 3));
    Rec left = rec("000003", "ABAB000103");
    left.fechaBaja = dayText(1).toStdString();
    birth(left);
    birth(rec("000004", "EFEF000001")); // another flock
    const auto before = births();
    kit::ScriptedMessages msgs;
    auto f = batch();
    ASSERT_TRUE(f);
    // Neither the lamb that left nor another flock's lamb is a candidate.
    EXPECT_EQ(f->oBrowse->rowCount(), 2);
    mark(*f, 0);
    mark(*f, 1);
    // A sale on day 0 precedes the birth on day 3. The whole batch is refused, the lamb born on
    // day -5 included, and the table stays as it was.
    msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", dayText(0)).click("oAceptar");
    msgs.expectError("Hay animales que han nacido antes de la fecha indicada de venta");
    click(button(*f, "oVenta"));
    EXPECT_EQ(births(), before);
    msgs.verify();
}

// A record held elsewhere stops the batch: the records before it stay written, the list is built
// again from the table.
TEST_F(BatchTest, ARecordHeldElsewhereStopsTheBatch)
{
    birth(rec("000001"));
    birth(rec("000002", "ABAB000102"));
    birth(rec("000003", "ABAB000103"));
    // A second work area on the births table locks record 2, as another station would while
    // editing that lamb.
    auto other = xbase::WorkArea::open("nacimien.dat", {true, false, ""});
    ASSERT_TRUE(other->goTo(2));
    ASSERT_TRUE(other->lockRecord());
    kit::ScriptedMessages msgs;
    auto f = batch();
    ASSERT_TRUE(f);
    // All three lambs are marked. The write of record 2 fails after record 1 is written, and
    // record 3 is never reached.
    for (int row : {0, 1, 2}) mark(*f, row);
    msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", dayText(4)).click("oAceptar");
    msgs.expectDialog("TFrmNacSituacionConfirmar").click("oAceptar");
    msgs.expectError("Se ha podido un error actualizando los datos de situación");
    click(button(*f, "oMuerte"));
    msgs.verify();
    other->unlockAll();
    const auto got = byNumber();
    EXPECT_EQ(got.at("000001").motivos, "MUERTO");
    EXPECT_EQ(got.at("000002").motivos, "");
    EXPECT_EQ(got.at("000003").motivos, "");
    // The list is rebuilt from the table without 000001, which now has a leaving, and the mark
    // count starts again at 0.
    EXPECT_EQ(f->oBrowse->rowCount(), 2);
    EXPECT_EQ(f->nNum, 0);
}

// The list is made when the screen opens; a lamb that another screen has meanwhile given a
// leaving, or whose record was deleted and taken by another lamb, is not written over.
TEST_F(BatchTest, ALambChangedSinceTheListWasMadeIsNotWrittenOver)
{
    birth(rec("000001"));
    birth(rec("000002", "ABAB000102"));
    birth(rec("000003", "ABAB000103"));
    kit::ScriptedMessages msgs;
    auto f = batch();
    ASSERT_TRUE(f);
    for (int row : {0, 1, 2}) mark(*f, row);
    // 000001 leaves through the single-leaving screen, and the record of 000002 is deleted and
    // taken by a lamb of another mother.
    changeBirth(1, {{"FechaBaja", dayText(2).toStdString()}, {"Motivos", "MUERTO"}, {"EstadoIgp", "B"}});
    changeBirth(2, {{"NumProv", "000009"}, {"Madre", "ABAB000109"}});
    const auto before = byNumber();
    msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", dayText(4)).click("oAceptar");
    msgs.expectDialog("TFrmNacSituacionConfirmar").click("oAceptar");
    msgs.expectError("Se ha podido un error actualizando los datos de situación");
    click(button(*f, "oVenta"));
    msgs.verify();
    const auto got = byNumber();
    // Neither changed record may carry the sale. Each must equal what the other screen left in it.
    EXPECT_EQ(got.at("000001"), before.at("000001"));
    EXPECT_EQ(got.at("000009"), before.at("000009"));
    // The list is built again from the table: only the lambs still without a leaving.
    EXPECT_EQ(f->oBrowse->rowCount(), int(std::count_if(got.begin(), got.end(),
                                                         [](const auto& r) { return r.second.fechaBaja.empty(); })));
}

// Only the marked lambs go to the confirmation and are written; the list is made again of those
// left, and the screen goes once none is left.
TEST_F(BatchTest, OnlyTheMarkedAreWrittenAndTheScreenGoesWhenNoneIsLeft)
{
    birth(rec("000001"));
    birth(rec("000002", "ABAB000102"));
    kit::ScriptedMessages msgs;
    auto f = batch();
    ASSERT_TRUE(f);
    QStringList confirmed;
    // Scripts the date and confirmation dialogs and records column 0 of each confirmation row, the
    // lamb numbers. It then gives the death by the oMuerte button.
    const auto confirm = [&] {
        msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", dayText(4)).click("oAceptar");
        msgs.expectDialog("TFrmNacSituacionConfirmar")
            .handle([&](QDialog& d) {
                const kit::TArrayBrowse& rows = *static_cast<TFrmNacSituacionConfirmar&>(d).oBrowse;
                confirmed.clear();
                for (int row = 0; row < rows.rowCount(); ++row) confirmed << rows.cell(row, 0);
                return 0;
            })
            .click("oAceptar");
        click(button(*f, "oMuerte"));
    };
    // Only the second lamb is marked, so only it may reach the confirmation and the table.
    mark(*f, 1);
    confirm();
    EXPECT_EQ(confirmed, QStringList{"000002"});
    EXPECT_EQ(byNumber().at("000001").motivos, "");
    EXPECT_EQ(byNumber().at("000002").motivos, "MUERTO");
    ASSERT_EQ(f->oBrowse->rowCount(), 1);
    // Column 0 of the batch list holds the mark, and column 1 the lamb number.
    EXPECT_EQ(f->oBrowse->cell(0, 1), "000001");
    EXPECT_TRUE(f->isVisible());

    mark(*f, 0);
    confirm();
    EXPECT_EQ(confirmed, QStringList{"000001"});
    EXPECT_EQ(byNumber().at("000001").motivos, "MUERTO");
    // With no lamb left after the second death, the screen has hidden itself.
    EXPECT_FALSE(f->isVisible());
    msgs.verify();
}

TEST_F(BatchTest, MarksAndCount)
{
    birth(rec("000001"));
    birth(rec("000002", "ABAB000102"));
    kit::ScriptedMessages msgs;
    auto f = batch();
    ASSERT_TRUE(f);
    // Without any mark, the death button gives a message and writes nothing.
    msgs.expectError("No se han seleccionado corderos");
    click(button(*f, "oMuerte"));
    mark(*f, 0);
    mark(*f, 1);
    EXPECT_EQ(f->oNum->text(), "2");
    mark(*f, 1);
    mark(*f, 1);
    EXPECT_EQ(f->nNum, 2);
    // Marking an already marked row neither unmarks it nor counts it twice.
    EXPECT_EQ(f->oBrowse->cell(1, 0), "S");
    click(f->oDesmarcar);
    EXPECT_EQ(f->nNum, 0);
    EXPECT_EQ(f->oNum->text(), "0");
    EXPECT_EQ(f->oBrowse->cell(0, 0).trimmed(), "");
    msgs.verify();
}

TEST_F(BatchTest, NoCandidateOpensNothing)
{
    // The only lamb has already left, so GetCorderos finds no candidate. The message is shown and
    // batch returns nothing.
    Rec left = rec("000001");
    left.fechaBaja = dayText(1).toStdString();
    birth(left);
    kit::ScriptedMessages msgs;
    msgs.expectError("No hay corderos pendientes de baja con los datos indicados");
    EXPECT_FALSE(batch());
    msgs.verify();
}

// Each menu entry's launcher asks its period and opens its screen on that period; a second run
// brings the open screen forward without asking again.
TEST_F(BatchTest, LaunchersAskThePeriodAndOpenTheirScreen)
{
    registerLambingLaunchers();
    birth(rec("000001"));
    const struct {
        const char* launcher;
        const char* dialog;
        const char* screen;
    } cases[] = {
        {"MNUNACCOMEN", "TFrmNacComentarios", "TFrmNacComentariosEdit"},
        {"MNUNACBAJA", "TFrmNacBajas", "TFrmNacBajasEdit"},
        {"MNUNACDEF", "TFrmNacDef", "TFrmNacDefEdit"},
        {"MNUNACDATOSCARNE", "TFrmNacComentarios", "TFrmNacDatosCarneEdit"},
        {"MNUNACSITUACIONSELECCIONAR", "TFrmNacSituacion", "TFrmNacSituacionSeleccionar"},
        {"MNUNACAMAMANTADORALOTES", "TFrmNacSituacion", "TFrmNacAmamantadoraLotes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.launcher);
        kit::ScriptedMessages msgs;
        // Each launcher's period dialog is filled with the day before and the day after the
        // lambing day.
        msgs.expectDialog(c.dialog).fill("oDesdeFecha", dayText(-1)).fill("oHastaFecha", dayText(1)).click("oAceptar");
        ASSERT_TRUE(shell::runLauncher(QString::fromLatin1(c.launcher)));
        // The launcher must have left its screen open under that class name.
        kit::TForm* form = GETFORM(QString::fromLatin1(c.screen));
        ASSERT_NE(form, nullptr);
        // Lamb screens carry the period they were opened on. Batch screens are checked instead by
        // their list holding the one lamb born in it.
        if (auto* lamb = qobject_cast<TFrmNacCordero*>(form)) {
            EXPECT_EQ(lamb->dIni, lambingDay().addDays(-1));
            EXPECT_EQ(lamb->dFin, lambingDay().addDays(1));
        } else {
            EXPECT_EQ(static_cast<TFrmNacSituacionSeleccionar*>(form)->aDat.size(), 1u);
        }
        // No second period dialog is scripted, so verify fails if the second run asks again.
        ASSERT_TRUE(shell::runLauncher(QString::fromLatin1(c.launcher)));
        msgs.verify();
        // The screen is deleted so that the next case's launcher opens a new one instead of
        // bringing this one forward.
        delete form;
    }
    shell::clearLaunchers();
}

TEST_F(BatchTest, ServerCriteriaNeedAFlock)
{
    // The ini entry points the server path at srv, where two flock tables indexed on Sigla each
    // hold flock AB.
    ASSERT_TRUE(QDir().mkpath(path("srv")));
    ASSERT_TRUE(kit::IniFile::write(path("Velmor.ini"), "Insemina", "PathZolta", path("srv")));
    for (const char* dat : {"srv/Ganaderi.dbf", "srv/GanBaja.dat"}) {
        std::vector<xbase::FieldDef> defs;
        for (const CampoDef& c : ESTRUCTURAASOCIACION("GANADERI")) defs.push_back({c.name, c.type, c.width, c.decimals});
        xbase::WorkArea::create(dat, defs);
        auto area = xbase::WorkArea::open(dat, {false, false, ""});
        // The index takes the table's path before the dot, so srv/Ganaderi.dbf gets
        // srv/Ganaderi.ind.
        area->createIndex(QString::fromLatin1(dat).section('.', 0, 0).toStdString() + ".ind",
                          {{"SIGLA", "Sigla", "", false, false}});
        ASSERT_TRUE(area->append());
        area->putString("Sigla", "AB");
        area->putString("Ganadero", "ANA GRANJA");
        area->commit();
        area->unlockAll();
    }
    // With cTipoServer set to "L" the period dialog shows a flock edit. The setting is cleared at
    // the end so later tests run without it.
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("L"));
    kit::ScriptedMessages msgs;
    auto dlg = open<TFrmNacSituacion>(nullptr, QStringLiteral("Introducción de Bajas por lotes"));
    ASSERT_NE(dlg->oGanaderia, nullptr);
    msgs.expectError("Ha de indicar la sigla de la ganadería");
    dlg->AceptarClick();
    // Refused for lack of a flock, the dialog stays open and unaccepted. Once "AB" is typed, the
    // same Aceptar accepts it.
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_TRUE(dlg->isVisible());
    dlg->oGanaderia->setText("AB");
    dlg->AceptarClick();
    EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg->ganaderia(), "AB");
    msgs.verify();
    kit::AppData().set(QStringLiteral("cTipoServer"), QString());
}

} // namespace FILE_LOCAL
} // namespace
