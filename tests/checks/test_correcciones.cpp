// The one-shot corrections started from the settings dialog: the change of a ewe's code in
// every table that records her, the normalisation of the lamb and treatment texts, and the
// emptying of the production tables.

#include "checks_fixture.h"

#include "checks/FrmVarCambiarCodigo.h"
#include "checks/FrmVarCnfNormalizar.h"
#include "checks/FrmVarHerDelProduc.h"
#include "kit/Settings.h"
#include "shell/FrmVarCnf.h"
#include "shell/FrmMain.h"
#include "shell/Main.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace checks_test;

namespace {

class Correcciones : public ChecksTest {
protected:
    void SetUp() override
    {
        ChecksTest::SetUp();
        // IdentNot is made here because oveja777 writes a note into it and cuenta counts its Ident
        // field, so every code-change test needs the table to exist before the fixture's helpers
        // run.
        makeCatalogTable("IdentNot.dat", "IdentNot.ind", "IDENTNOT", ESTRUCTURA("ANOTAR"));
    }
    // A field of every live record of a table, trimmed, in record order.
    static QStringList columna(const char* dat, const char* field)
    {
        // Opened with the same options the tests use to play another user holding a table, so
        // reading a column does not need the table to be free.
        auto area = xbase::WorkArea::open(dat, {true, true, ""});
        QStringList out;
        // Fields are padded in the table, so each value is trimmed before it is compared with a
        // bare code; a blanked code therefore reads back as an empty string.
        for (area->goTop(); !area->eof(); area->skip()) out << SETTEXTO(area->getString(field)).trimmed();
        return out;
    }
    // The code change as the user runs it: both codes typed, Aceptar.
    static void cambiar(kit::ScriptedMessages& msgs, const QString& viejo, const QString& nuevo)
    {
        // The handler runs later, inside runLauncher, after this helper has returned, which is why
        // both codes are captured by value; the errors, questions and summaries the tests expect
        // come after the Aceptar click.
        msgs.expectDialog("TFrmVarCambiarCodigo").handle([=](QDialog& d) {
            auto& f = static_cast<TFrmVarCambiarCodigo&>(d);
            f.oDesde->setText(viejo);
            f.oHasta->setText(nuevo);
            f.oAceptar->click();
            return kit::IdCancel;
        });
    }
    // The question before the change, answered Si.
    static void confirmar(kit::ScriptedMessages& msgs, const QString& texto = QString())
    {
        // answer(true) is the Si button; tests that want the default No leave the answer out.
        auto& e = msgs.expect("MSGNOSI", texto).withTitle("Cambiar código de una oveja").answer(true);
        // containing() with no text turns the expectation into a match on part of the text, so
        // with texto empty any MSGNOSI with this title is accepted.
        if (texto.isEmpty()) e.containing();
    }
    // The program started again on the folder: the indexes a failure left half written are
    // rebuilt (and said so).
    static void arrancar()
    {
        // The data-structure test and the version box are taken out of the startup actions for
        // this run only, and the actions are reset afterwards so later tests start from the
        // defaults.
        shell::resetStartupActions();
        shell::startupActions().testEstrDatos = nullptr;
        shell::startupActions().showVersion = nullptr;
        {
            kit::ScriptedMessages msgs;
            // Startup may show boxes, such as the notice of rebuilt indexes, that this helper does
            // not check one by one.
            kit::tolerateUnexpectedBoxes(msgs);
            EXPECT_TRUE(shell::startUp({}));
        }
        shell::resetStartupActions();
    }
    // The ewe under a mistyped code in every table that records animals by code.
    static void oveja777()
    {
        // The ewe appears as the mother in one covering and as the father in the next; with the
        // lambings, treatments and note below this is the layout that todas(1, 1, 1, 1) describes.
        cub({{"Madre", "ABAB000777"}, {"Padre", "ABAB900001"}, {"Fecha", "01/09/24"}, {"Tipo", "M"}});
        cub({{"Madre", "ABAB000102"}, {"Padre", "ABAB000777"}, {"Fecha", "02/09/24"}, {"Tipo", "M"}});
        // The ewe is the mother in two lambings, which is why todas doubles the lambing-mother
        // count.
        parto({{"NumProv", "25B001"}, {"Madre", "ABAB000777"}, {"FechaParto", "01/02/25"}, {"NCrias", "1"}});
        parto({{"NumProv", "25B002"}, {"Madre", "ABAB000777"}, {"FechaParto", "01/02/26"}, {"NCrias", "1"}});
        parto({{"NumProv", "25B003"}, {"Madre", "ABAB000101"}, {"Padre", "ABAB000777"}, {"FechaParto", "03/02/25"},
               {"NCrias", "1"}});
        // The ewe also appears as the NumDef of a lamb, so the lambing total in the question is 4:
        // two as mother, one as father and one as NumDef.
        parto({{"NumProv", "23B004"}, {"Madre", "ABAB000102"}, {"FechaParto", "03/02/23"}, {"NCrias", "1"},
               {"NumDef", "ABAB000777"}});
        trat({{"Ident", "ABAB000777"}, {"Fecha", "01/10/24"}, {"Tratamien", "VACUNA"}});
        trat({{"Ident", "ABAB000777"}, {"Fecha", "01/11/24"}, {"Tratamien", "ESPONJA"}});
        add("IdentNot.dat", "IdentNot.ind", {{"Ident", "ABAB000777"}});
    }
    // Where the code is, table by table.
    static std::map<std::string, int> cuenta(const QString& codigo)
    {
        std::map<std::string, int> n;
        // Each key joins the table and the field, for example "nacimien.dat.NumDef". A record
        // counts only when its trimmed field equals the code exactly.
        for (auto [dat, field] : {std::pair{"Cubricio.dat", "Madre"}, std::pair{"Cubricio.dat", "Padre"},
                                  std::pair{"nacimien.dat", "Madre"}, std::pair{"nacimien.dat", "Padre"},
                                  std::pair{"nacimien.dat", "NumDef"}, std::pair{"Tratamie.dat", "Ident"},
                                  std::pair{"IdentNot.dat", "Ident"}})
            n[std::string(dat) + "." + field] = int(columna(dat, field).count(codigo));
        return n;
    }
    // Builds the counts cuenta should give for the oveja777 layout, each group switched on (1) or
    // off (0). The lambing mother and the treatments are doubled because oveja777 writes two of
    // each. For example, todas(1, 0, 0, 0) means one covering as mother and one as father, and
    // nothing elsewhere.
    static std::map<std::string, int> todas(int cub, int nac, int trat, int notas)
    {
        return {{"Cubricio.dat.Madre", cub}, {"Cubricio.dat.Padre", cub},  {"nacimien.dat.Madre", 2 * nac},
                {"nacimien.dat.Padre", nac}, {"nacimien.dat.NumDef", nac}, {"Tratamie.dat.Ident", 2 * trat},
                {"IdentNot.dat.Ident", notas}};
    }
};

// Only the old code is checked against the registers: a registered old code is refused. A short
// code such as 000201 is completed with the ABAB prefix before the check, and for the same reason
// 000777 counts as equal to ABAB000777.
TEST_F(Correcciones, CodeChangeRefusesRegisteredOldCodesAndEqualCodes)
{
    oveja777();
    const struct {
        const char *viejo, *nuevo, *error;
    } casos[] = {
        {"ABAB000101", "ABAB000999", "El código de la oveja que se quiere cambiar ya figura en Genealogías"},
        {"000201", "ABAB000999", "El código de la oveja que se quiere cambiar ya figura en Auxiliar"},
        {"ABAB000301", "ABAB000999", "El código de la oveja que se quiere cambiar ya figura en Bajas"},
        {"", "ABAB000999", "Ha de indicar el código de la oveja a cambiar"},
        {"ABAB000777", "000777", "El código nuevo es igual al código viejo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.error);
        kit::ScriptedMessages msgs;
        cambiar(msgs, QString::fromUtf8(c.viejo), QString::fromUtf8(c.nuevo));
        msgs.expectError(QString::fromUtf8(c.error));
        shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
        msgs.verify();
        // A refused change must not reach the MSGARRAY summary of changes made.
        EXPECT_EQ(msgs.count("MSGARRAY"), 0);
    }
    // After all five refusals every record of the ewe is still under ABAB000777.
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000777")), todas(1, 1, 1, 1));
}

TEST_F(Correcciones, CodeChangeRewritesEveryTableAndCountsIt)
{
    oveja777();
    kit::ScriptedMessages msgs;
    // Here a registered code is accepted as the new code; the question then warns that the two
    // ewes' data will be merged.
    cambiar(msgs, QStringLiteral("ABAB000777"), QStringLiteral("000101")); // a registered ewe: allowed
    confirmar(msgs, "Se va a cambiar el código ABAB000777 por ABAB000101:\n"
                    "     Datos de cubriciones: 2\n     Datos de nacimientos: 4\n     Datos de tratamientos: 2\n"
                    "     Anotaciones: 1\n"
                    "El código ABAB000101 ya es de otra oveja (Genealogías): sus datos y estos quedarán juntos en ella.\n"
                    "¿Realizar el cambio?");
    // The summary repeats the counts from the question, tab-separated: 2 coverings (mother and
    // father), 4 lambings and 2 treatments.
    msgs.expect("MSGARRAY", "Datos de cubriciones:\t2\nDatos de nacimientos:\t4\nDatos de tratamientos:\t2\n"
                            "Anotaciones:\t1")
        .withTitle("Cambios realizados");
    shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
    msgs.verify();
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000777")), todas(0, 0, 0, 0));
    // The flock's own records of ABAB000101 are there too: 2 coverings, 4 lambings, 2 treatments.
    const std::map<std::string, int> despues{{"Cubricio.dat.Madre", 3}, {"Cubricio.dat.Padre", 1},
                                             {"nacimien.dat.Madre", 6}, {"nacimien.dat.Padre", 1},
                                             {"nacimien.dat.NumDef", 1}, {"Tratamie.dat.Ident", 4},
                                             {"IdentNot.dat.Ident", 1}};
    // Each count is the moved records plus those of ABAB000101 herself; for example, 6 lambing
    // mothers are the 2 moved and her own 4.
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000101")), despues);

    // Nothing left under the old code: the second run says so.
    msgs.clearRecords();
    cambiar(msgs, QStringLiteral("ABAB000777"), QStringLiteral("ABAB000101"));
    // With no record left under the old code there is no question, only this notice.
    msgs.expect("MSGAVISO", "No se ha realizado ningún cambio");
    shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
    msgs.verify();
}

TEST_F(Correcciones, CodeChangeToNothingBlanksTheOldCode)
{
    oveja777();
    kit::ScriptedMessages msgs;
    cambiar(msgs, QStringLiteral("ABAB000777"), QString());
    confirmar(msgs, "Se va a quitar el código ABAB000777: estos datos quedarán sin ninguna oveja.\n"
                    "     Datos de cubriciones: 2\n     Datos de nacimientos: 4\n     Datos de tratamientos: 2\n"
                    "     Anotaciones: 1\n¿Realizar el cambio?");
    msgs.expect("MSGARRAY").containing("Datos de nacimientos:\t4");
    shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
    msgs.verify();
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000777")), todas(0, 0, 0, 0));
    // The two treatments are kept, with an empty Ident, rather than deleted.
    EXPECT_EQ(columna("Tratamie.dat", "Ident").count(QString()), 2);
}

TEST_F(Correcciones, CodeChangeAsksBeforeBlankingOrMergingAndNoChangesNothing)
{
    oveja777();
    // ABAB000555 is in no register but has a treatment of its own.
    trat({{"Ident", "ABAB000555"}, {"Fecha", "01/12/24"}, {"Tratamien", "VACUNA"}});
    const struct {
        const char *nuevo, *aviso;
    } casos[] = {
        {"", "estos datos quedarán sin ninguna oveja"},
        {"ABAB000101", "El código ABAB000101 ya es de otra oveja (Genealogías): sus datos y estos quedarán juntos en ella."},
        {"000201", "El código ABAB000201 ya es de otra oveja (Auxiliar)"},
        {"ABAB000555", "El código ABAB000555 ya tiene 1 datos de otra oveja: sus datos y estos quedarán juntos."},
        {"ABAB000888", "Se va a cambiar el código ABAB000777 por ABAB000888:"},
    };
    // Each case reaches the question and stops there; the five texts show how the question changes
    // between blanking, a code in Genealogías, a code in Auxiliar, a code that is only in data
    // (ABAB000555 has its 1 treatment) and a new unused code.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.aviso);
        kit::ScriptedMessages msgs;
        cambiar(msgs, QStringLiteral("ABAB000777"), QString::fromUtf8(c.nuevo));
        // No answer: the box's default button.
        msgs.expect("MSGNOSI").containing(QString::fromUtf8(c.aviso));
        shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
        msgs.verify();
        ASSERT_NE(msgs.last("MSGNOSI"), nullptr);
        // With no answer scripted, the question must fall to its default button, No.
        EXPECT_EQ(msgs.last("MSGNOSI")->answer, kit::IdNo);
        // No summary and no notice means the No answer stopped the run before anything was
        // written.
        EXPECT_EQ(msgs.count("MSGARRAY") + msgs.count("MSGAVISO"), 0);
        EXPECT_EQ(cuenta(QStringLiteral("ABAB000777")), todas(1, 1, 1, 1));
    }
    // The other ewe's treatment is left as it was.
    EXPECT_EQ(columna("Tratamie.dat", "Ident").count(QStringLiteral("ABAB000555")), 1);
}

TEST_F(Correcciones, CodeChangeWithALambingTableInUseChangesNothing)
{
    oveja777();
    {
        // Another user of the folder has the lambings open.
        auto otro = xbase::WorkArea::open("nacimien.dat", {true, true, ""});
        kit::ScriptedMessages msgs;
        cambiar(msgs, QStringLiteral("ABAB000777"), QStringLiteral("ABAB000888"));
        // containing() accepts any error text that includes this phrase.
        msgs.expectError("Error abriendo Nacimientos").containing();
        shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
        msgs.verify();
        EXPECT_EQ(msgs.count("MSGARRAY") + msgs.count("MSGAVISO"), 0);
    }
    // The coverings come before the lambings, yet they are also unchanged, so the change opens
    // every table before it writes to any of them.
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000777")), todas(1, 1, 1, 1));
    // Nothing stays open or locked: the tables can be had alone again.
    for (const char* dat : {"Cubricio.dat", "IdentNot.dat", "nacimien.dat", "Tratamie.dat"})
        EXPECT_NO_THROW(xbase::WorkArea::open(dat, {false, false, ""})) << dat;
}

TEST_F(Correcciones, CodeChangeCancelledKeepsWhatWasDoneAndReleasesTheTables)
{
    oveja777();
    kit::ScriptedMessages msgs;
    msgs.expectProgress("PROCESANDO").cancelAt(3); // at the first lambing, the two coverings done
    cambiar(msgs, QStringLiteral("ABAB000777"), QStringLiteral("ABAB000888"));
    confirmar(msgs);
    // The summary lists only the coverings, the part done before the cancel.
    msgs.expect("MSGARRAY", "Datos de cubriciones:\t2");
    shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
    msgs.verify();
    // Both coverings moved to ABAB000888, and the lambings, treatments and note stayed behind: the
    // work done before a cancel is not rolled back.
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000888")), todas(1, 0, 0, 0));
    EXPECT_EQ(cuenta(QStringLiteral("ABAB000777")), todas(0, 1, 1, 1));
    for (const char* dat : {"Cubricio.dat", "IdentNot.dat", "nacimien.dat", "Tratamie.dat"})
        EXPECT_NO_THROW(xbase::WorkArea::open(dat, {false, false, ""})) << dat;
}

// A change stopped by a full drive and run again with room ends as one run that never stopped:
// the records it had moved to the new code before it stopped are the ewe's own, so its question
// counts as another ewe's only what the new code held before the first run. The second change
// takes the ewe on to a code that has a treatment of another ewe.
TEST_F(Correcciones, CodeChangeRunAgainAfterAFullDriveCountsAsAnotherEwesOnlyWhatWasThere)
{
    oveja777();
    trat({{"Ident", "ABAB000555"}, {"Fecha", "01/12/24"}, {"Tratamien", "VACUNA"}});
    const struct {
        const char *viejo, *nuevo, *otra;
    } casos[] = {
        {"ABAB000777", "ABAB000888", ""},
        {"ABAB000888", "ABAB000555", "El código ABAB000555 ya tiene 1 datos de otra oveja: sus datos y estos quedarán juntos.\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nuevo);
        const QString viejo = QString::fromUtf8(c.viejo), nuevo = QString::fromUtf8(c.nuevo);
        {
            // The coverings and lambings are changed; the drive fills at the treatments (what the
            // closing of the tables then tells is not the point here).
            kit::ScriptedMessages msgs;
            // The closing of the tables after the full drive may raise boxes that this block does
            // not check.
            kit::tolerateUnexpectedBoxes(msgs);
            cambiar(msgs, viejo, nuevo);
            confirmar(msgs);
            // full is scoped to this block, so the rerun after arrancar does not have it.
            FullDriveFrom full(QStringLiteral("tratamie"));
            shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
            msgs.verify();
            EXPECT_TRUE(msgs.texts("ERROR").join(u'\n').contains(QStringLiteral("no queda espacio libre en el disco")))
                << msgs.texts("ERROR").join(u'\n').toStdString();
            EXPECT_EQ(msgs.count("MSGARRAY"), 0);
        }
        // The failed run moved the coverings and the lambings; the two treatments and the note are
        // still under the old code.
        EXPECT_EQ(cuenta(viejo), todas(0, 0, 1, 1));
        // Restarting rebuilds the indexes the failure left half written before the rerun.
        arrancar();
        kit::ScriptedMessages msgs;
        cambiar(msgs, viejo, nuevo);
        // The rerun asks only about the 2 treatments and 1 note that are left. For ABAB000555,
        // only its own treatment from before the first run counts as another ewe's, not the
        // coverings and lambings already moved to it.
        confirmar(msgs, QStringLiteral("Se va a cambiar el código ") + viejo + QStringLiteral(" por ") + nuevo +
                            QStringLiteral(":\n     Datos de tratamientos: 2\n     Anotaciones: 1\n") + QString::fromUtf8(c.otra) +
                            QStringLiteral("¿Realizar el cambio?"));
        msgs.expect("MSGARRAY", "Datos de tratamientos:\t2\nAnotaciones:\t1");
        shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
        msgs.verify();
        EXPECT_EQ(cuenta(viejo), todas(0, 0, 0, 0));
        // The new code ends with the 2 moved treatments, plus the 1 of ABAB000555 when it held
        // one: 2 for ABAB000888 and 3 for ABAB000555.
        EXPECT_EQ(cuenta(nuevo)["Tratamie.dat.Ident"], 2 + (c.otra[0] ? 1 : 0));
    }
    // A record that came under the old code since: the change of the same codes takes it to the
    // ewe's records, and again only the new code's own are another ewe's.
    trat({{"Ident", "ABAB000888"}, {"Fecha", "02/12/24"}, {"Tratamien", "VACUNA"}});
    kit::ScriptedMessages msgs;
    cambiar(msgs, QStringLiteral("ABAB000888"), QStringLiteral("ABAB000555"));
    confirmar(msgs, "Se va a cambiar el código ABAB000888 por ABAB000555:\n     Datos de tratamientos: 1\n"
                    "El código ABAB000555 ya tiene 1 datos de otra oveja: sus datos y estos quedarán juntos.\n"
                    "¿Realizar el cambio?");
    msgs.expect("MSGARRAY", "Datos de tratamientos:\t1");
    shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
    msgs.verify();
}

TEST_F(Correcciones, CodeChangeOffersToDeleteTheOldCodeFromOtras)
{
    oveja777();
    add("otras.dat", "otras.ind", {{"Identific", "ABAB000777"}});
    add("otras.dat", "otras.ind", {{"Identific", "ABAB000778"}});
    // The first pass does the change and answers No to the deletion, so the record in Otras
    // remains. The second pass finds nothing left to change, is still asked about Otras, answers
    // Si, and deletes only ABAB000777.
    for (bool si : {false, true}) {
        SCOPED_TRACE(si);
        kit::ScriptedMessages msgs;
        cambiar(msgs, QStringLiteral("ABAB000777"), QStringLiteral("ABAB000888"));
        // The second run finds nothing left to change, but the record in Otras still.
        if (si) msgs.expect("MSGAVISO", "No se ha realizado ningún cambio");
        else {
            confirmar(msgs);
            msgs.expect("MSGARRAY").containing();
        }
        msgs.expect("MSGBORRAR", "La oveja ABAB000777 figura en Otras, ¿Eliminarla?").answer(si);
        shell::runLauncher(QStringLiteral("MNUVARCAMBIARCODIGO"));
        msgs.verify();
        EXPECT_EQ(columna("otras.dat", "Identific"),
                  si ? QStringList{"ABAB000778"} : QStringList({"ABAB000777", "ABAB000778"}));
    }
}

// ---------------------------------------------------------------- normalisation

class Normalizar : public Correcciones {
protected:
    // The open form of the launcher; Aceptar pressed.
    static void normalizar()
    {
        // The launcher opens the form without blocking; processEvents lets it show before the
        // search for a visible form.
        ASSERT_TRUE(shell::runLauncher(QStringLiteral("MNUVARCNFNORMALIZAR")));
        QCoreApplication::processEvents();
        TFrmVarCnfNormalizar* form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TFrmVarCnfNormalizar*>(w); f && f->isVisible()) form = f;
        ASSERT_TRUE(form);
        form->oAceptar->click();
        // Flushes deferred deletions so that a form closed by Aceptar is destroyed before the next
        // call searches the top-level widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Returns the six fields the cases compare, for the first lamb whose trimmed NumProv matches.
    // Dates go through DTOC2, so an empty date reads as an empty string. A missing lamb fails the
    // test and returns an empty map.
    static Campos cordero(const std::string& numProv)
    {
        auto area = xbase::WorkArea::open("nacimien.dat", {true, true, ""});
        for (area->goTop(); !area->eof(); area->skip()) {
            if (QString::fromStdString(area->getString("NumProv")).trimmed().toStdString() != numProv) continue;
            Campos c;
            for (const char* f : {"Comentario", "Motivos", "EstadoIgp", "Sexo"})
                c[f] = SETTEXTO(area->getString(f)).trimmed().toStdString();
            for (const char* f : {"FechaCarne", "FechaBaja"}) c[f] = DTOC2(area->getDate(f)).trimmed().toStdString();
            return c;
        }
        ADD_FAILURE() << "no lamb " << numProv;
        return {};
    }
};

TEST_F(Normalizar, LambsAndTreatmentsTakeTheirCanonicalFormsOnce)
{
    const struct Caso {
        const char* numProv;
        Campos antes, despues; // despues: Comentario, Motivos, EstadoIgp, Sexo, FechaCarne, FechaBaja
    } casos[] = {
        {"26N001", {{"Comentario", "MUERTE AL NACER"}, {"Sexo", "M"}},
         {{"Comentario", "MUERTO AL NACER"}, {"Motivos", ""}, {"EstadoIgp", ""}, {"Sexo", "M"}, {"FechaCarne", ""},
          {"FechaBaja", ""}}},
        {"26N002", {{"Motivos", "MUERTA"}, {"EstadoIgp", "A"}, {"FechaCarne", "20/02/26"}, {"Sexo", "H"}},
         {{"Comentario", ""}, {"Motivos", "MUERTO"}, {"EstadoIgp", "B"}, {"Sexo", "H"}, {"FechaCarne", ""},
          {"FechaBaja", ""}}},
        {"26N003", {{"Motivos", "MUERTE SUBITA"}, {"EstadoIgp", "B"}},
         {{"Comentario", ""}, {"Motivos", "MUERTO"}, {"EstadoIgp", "B"}, {"Sexo", ""}, {"FechaCarne", ""},
          {"FechaBaja", ""}}},
        {"26N004", {{"Motivos", "VENTA"}, {"FechaCarne", "20/02/26"}},
         {{"Comentario", ""}, {"Motivos", "VENDIDO"}, {"EstadoIgp", "B"}, {"Sexo", ""}, {"FechaCarne", "20/02/26"},
          {"FechaBaja", ""}}},
        {"26N005", {{"Motivos", "VENDIDO I.G.P."}, {"EstadoIgp", "B"}},
         {{"Comentario", ""}, {"Motivos", "VENDIDO I.G.P."}, {"EstadoIgp", "S"}, {"Sexo", ""}, {"FechaCarne", ""},
          {"FechaBaja", ""}}},
        {"26N006", {{"Motivos", "VENDIDO CEBO"}, {"EstadoIgp", "S"}},
         {{"Comentario", ""}, {"Motivos", "VENDIDO CEBO"}, {"EstadoIgp", "B"}, {"Sexo", ""}, {"FechaCarne", ""},
          {"FechaBaja", ""}}},
        // Replacement: the registers' sex (genealogies, auxiliary, leavings; none keeps the lamb's),
        // a leaving date a month after birth when there is none, state B, reason REPOSICION.
        {"26N007", {{"NumDef", "ABAB000101"}, {"Sexo", "M"}, {"Motivos", "VENDIDO"}, {"EstadoIgp", "S"}},
         {{"Comentario", ""}, {"Motivos", "REPOSICION"}, {"EstadoIgp", "B"}, {"Sexo", "H"}, {"FechaCarne", ""},
          {"FechaBaja", "10/02/26"}}},
        {"26N008", {{"NumDef", "ABAB000201"}, {"Sexo", "M"}, {"FechaBaja", "01/05/26"}},
         {{"Comentario", ""}, {"Motivos", "REPOSICION"}, {"EstadoIgp", "B"}, {"Sexo", "H"}, {"FechaCarne", ""},
          {"FechaBaja", "01/05/26"}}},
        {"26N009", {{"NumDef", "ABAB900003"}, {"Sexo", "H"}},
         {{"Comentario", ""}, {"Motivos", "REPOSICION"}, {"EstadoIgp", "B"}, {"Sexo", "M"}, {"FechaCarne", ""},
          {"FechaBaja", "10/02/26"}}},
        {"26N010", {{"NumDef", "ABAB005555"}, {"Sexo", "M"}},
         {{"Comentario", ""}, {"Motivos", "REPOSICION"}, {"EstadoIgp", "B"}, {"Sexo", "M"}, {"FechaCarne", ""},
          {"FechaBaja", "10/02/26"}}},
        // Already canonical: not counted.
        {"26N011", {{"Motivos", "VENDIDO CEBO"}, {"EstadoIgp", "B"}, {"Sexo", "M"}},
         {{"Comentario", ""}, {"Motivos", "VENDIDO CEBO"}, {"EstadoIgp", "B"}, {"Sexo", "M"}, {"FechaCarne", ""},
          {"FechaBaja", ""}}},
    };
    // Every case has the same mother and the birth date 10/01/26, so the leaving date added one
    // month after birth is 10/02/26.
    for (const Caso& c : casos) {
        Campos r = c.antes;
        r["NumProv"] = c.numProv;
        r["Madre"] = "ABAB000102";
        r["FechaParto"] = "10/01/26";
        parto(r);
    }
    // MUERTE and "muerto de repente" are changed to "Muerta", while "Muerta" is already in that
    // form, which gives the 2 changed treatments.
    trat({{"Ident", "ABAB000102"}, {"Fecha", "01/03/26"}, {"Tratamien", "MUERTE"}});
    trat({{"Ident", "ABAB000301"}, {"Fecha", "01/03/25"}, {"Tratamien", "muerto de repente"}});
    trat({{"Ident", "ABAB000301"}, {"Fecha", "02/03/25"}, {"Tratamien", "Muerta"}});
    kit::ScriptedMessages msgs;
    // 10 of the cases and two of the flock's lambs: 24A001 sold without a state, 24A003 kept.
    msgs.expect("MSGAVISO", "Cambiados 12 datos en nacimientos y 2 en tratamientos");
    // Expectations build up in msgs across the calls below; the last verify checks all four
    // notices.
    normalizar();
    msgs.verify();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numProv);
        EXPECT_EQ(cordero(c.numProv), c.despues);
    }
    // The first four values are the flock's own treatments, which normalisation leaves as they
    // are.
    EXPECT_EQ(columna("Tratamie.dat", "Tratamien"),
              QStringList({"ESPONJA", "ECOGRAFIA", "VACUNA", "VACUNA", "Muerta", "Muerta", "Muerta"}));

    // A second run right away finds nothing to change: the forms it writes are fixed points.
    msgs.expect("MSGAVISO", "No se han realizado cambios");
    normalizar();
    trat({{"Ident", "ABAB000102"}, {"Fecha", "02/03/26"}, {"Tratamien", "MUERTO"}});
    // When only treatments change, the notice names only them.
    msgs.expect("MSGAVISO", "Cambiados 1 tratamientos de baja");
    normalizar();
    // VENTA becomes VENDIDO even when the state is already B, and the notice then names only the
    // lambings.
    parto({{"NumProv", "26N012"}, {"Madre", "ABAB000102"}, {"FechaParto", "12/01/26"}, {"Motivos", "VENTA"},
           {"EstadoIgp", "B"}});
    msgs.expect("MSGAVISO", "Cambiados 1 datos en nacimientos");
    normalizar();
    msgs.verify();
}

TEST_F(Normalizar, CancelledItLeavesTheRecordsAndShowsTheFormAgain)
{
    parto({{"NumProv", "26N001"}, {"Madre", "ABAB000102"}, {"FechaParto", "10/01/26"}, {"Motivos", "VENTA"}});
    kit::ScriptedMessages msgs;
    // Cancelling at the first progress step stops before any record is written and before the
    // notice.
    msgs.expectProgress("PROCESANDO").cancelAt(0);
    normalizar();
    msgs.verify();
    EXPECT_EQ(msgs.count("MSGAVISO"), 0);
    EXPECT_EQ(cordero("26N001")["Motivos"], "VENTA");
    bool visible = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFrmVarCnfNormalizar*>(w)) visible = visible || w->isVisible();
    // After a cancel the form is shown again, so the user can run it once more.
    EXPECT_TRUE(visible);
}

// ---------------------------------------------------------------- production emptying

class BorrarProducciones : public Correcciones {
protected:
    void SetUp() override
    {
        Correcciones::SetUp();
        // Two production records and three control records are added below; the dialog's labels
        // and the emptying are checked against these counts.
        makeCatalogTable("Produc.dat", "Produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
        makeCatalogTable("RControl.dat", "RControl.ind", "RCONTROL", ESTRUCTURA("RControl"));
        for (const char* e : {"ABAB000101", "ABAB000102"}) add("Produc.dat", "Produc.ind", {{"Ident", e}});
        for (const char* e : {"ABAB000101", "ABAB000102", "ABAB000201"})
            add("RControl.dat", "RControl.ind", {{"Identific", e}});
    }
    // Counts through a shared open, so it works whether or not another area holds the table.
    static uint32_t registros(const char* dat) { return xbase::WorkArea::open(dat, {true, true, ""})->recCount(); }
};

TEST_F(BorrarProducciones, ATableInUseElsewhereClosesTheDialogUntouched)
{
    // Each table in turn is held by another area; either one stops the launcher before the dialog
    // opens.
    for (auto [dat, error] : {std::pair{"Produc.dat", "Producciones"}, std::pair{"RControl.dat", "Controles"}}) {
        SCOPED_TRACE(dat);
        auto otro = xbase::WorkArea::open(dat, {true, true, ""});
        kit::ScriptedMessages msgs;
        msgs.expectError(QStringLiteral("No se puede tener acceso en modo exclusivo al fichero de ") +
                         QString::fromUtf8(error));
        shell::runLauncher(QStringLiteral("MNUVARHERDELPRODUC"));
        msgs.verify();
        // The dialog never opened, so the scripted messages have no record of it.
        EXPECT_EQ(msgs.count("TFrmVarHerDelProduc"), 0);
    }
    EXPECT_EQ(registros("Produc.dat"), 2u);
    EXPECT_EQ(registros("RControl.dat"), 3u);
}

TEST_F(BorrarProducciones, TheCheckedTablesAreEmptiedAndTheChoiceRemembered)
{
    // Only DelProdLeche is saved here, so the production box starts checked and the control box
    // does not.
    ASSERT_TRUE(SAVECNFPRG(QStringLiteral("DelProdLeche"), QStringLiteral("S"), QStringLiteral("Server")));
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarHerDelProduc").handle([&](QDialog& d) {
        auto& f = static_cast<TFrmVarHerDelProduc&>(d);
        EXPECT_EQ(f.oProduc->text(), " Producciones leche   (2 Registros)");
        EXPECT_EQ(f.oControl->text(), " Datos de controles de leche   (3 Registros)");
        EXPECT_TRUE(f.oProduc->isChecked());
        EXPECT_FALSE(f.oControl->isChecked());
        f.oProduc->setChecked(false);
        // With nothing checked, Aceptar shows the error expected below and leaves the dialog open
        // with result 0.
        f.oAceptar->click(); // nothing checked: refused, the dialog stays
        EXPECT_EQ(f.result(), 0);
        f.oProduc->setChecked(true);
        f.oControl->setChecked(true);
        f.oAceptar->click();
        // Both tables are checked, and the dialog's own result is passed back so the emptying and
        // the notice follow.
        return f.result();
    });
    msgs.expectError("No se ha indicado ningún fichero a borrar");
    msgs.expect("MSGAVISO", "Borrado realizado");
    shell::runLauncher(QStringLiteral("MNUVARHERDELPRODUC"));
    msgs.verify();
    EXPECT_EQ(registros("Produc.dat"), 0u);
    EXPECT_EQ(registros("RControl.dat"), 0u);
    // Both ticks are saved as S under Server for the next opening.
    EXPECT_EQ(LOADCNFPRG(QStringLiteral("DelProdLeche"), QStringLiteral("Server")), "S");
    EXPECT_EQ(LOADCNFPRG(QStringLiteral("DelControl"), QStringLiteral("Server")), "S");

    // The next time both boxes start checked.
    msgs.expectDialog("TFrmVarHerDelProduc").handle([&](QDialog& d) {
        auto& f = static_cast<TFrmVarHerDelProduc&>(d);
        EXPECT_TRUE(f.oProduc->isChecked());
        EXPECT_TRUE(f.oControl->isChecked());
        // The label now shows the emptied table's count, 0.
        EXPECT_EQ(f.oProduc->text(), " Producciones leche   (0 Registros)");
        return kit::IdCancel;
    });
    shell::runLauncher(QStringLiteral("MNUVARHERDELPRODUC"));
    msgs.verify();
}

// The three corrections are the settings dialog's buttons.
TEST_F(BorrarProducciones, TheSettingsDialogOpensTheCorrections)
{
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmVarCnf").handle([](QDialog& d) {
        auto& f = static_cast<TFrmVarCnf&>(d);
        // All three buttons must be enabled. Cambiar código and the production emptying open modal
        // dialogs that are cancelled by the expectations below, while the settings dialog stays
        // open behind them.
        for (QPushButton* b : {f.oBtnCambiarCodigo, f.oBtnNormalizar, f.oBtnDelProd}) EXPECT_TRUE(b->isEnabled());
        f.oBtnCambiarCodigo->click();
        EXPECT_TRUE(f.isVisible()) << "the settings dialog stays open";
        f.oBtnDelProd->click();
        // Modeless over the settings dialog, which is modal.
        f.oBtnNormalizar->click();
        kit::TForm* normalizar = GETFORM(QStringLiteral("TFrmVarCnfNormalizar"));
        // The normalisation form is found by name and must be showing with the settings dialog as
        // its parent.
        EXPECT_TRUE(normalizar && normalizar->isVisible() && normalizar->parentWidget() == &f);
        return 0;
    }).click("oCancelar");
    msgs.expectDialog("TFrmVarCambiarCodigo").click("oCancelar");
    msgs.expectDialog("TFrmVarHerDelProduc").click("oCancelar");
    MNUVARCNF();
    msgs.verify();
}

} // namespace
