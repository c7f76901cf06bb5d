// The processes that rewrite lamb records from the lambing menu: the replacement lambs' meat
// dates, late sales turned into fattening sales, and the provisional numbers repeated in a
// lambing.

#include "checks_fixture.h"

#include "checks/FrmNacProcCambiarBaja.h"
#include "checks/FrmNacProcDuplicados.h"
#include "checks/FrmNacProcRep10k.h"
#include "kit/ArrayBrowse.h"
#include "lambing/FrmNacEditar.h"

#include <QLabel>
#include <QTest>

#include <QPushButton>

using namespace checks_test;

namespace {

class ProcesosNac : public ChecksTest {
protected:
    // A lamb of ewe ABAB000102 born on 01/03/26.
    static void cordero(const char* numProv, int nCrias, const char* motivos, const char* baja, const char* carne = "")
    {
        parto({{"NumProv", numProv}, {"Madre", "ABAB000102"}, {"FechaParto", "01/03/26"},
               {"NCrias", std::to_string(nCrias)}, {"Motivos", motivos}, {"FechaBaja", baja}, {"FechaCarne", carne}});
    }
    // Scans nacimien.dat record by record and answers from the first lamb whose trimmed NumProv
    // matches. A date field comes back as DTOC2 text (e.g. "04/04/26"), and any other field goes
    // through SETTEXTO; both are trimmed, so a blank field compares equal to "". An unknown field
    // name throws from fieldIndexOrThrow.
    static std::string campo(const std::string& numProv, const char* field)
    {
        auto area = xbase::WorkArea::open("nacimien.dat", {true, true, ""});
        for (area->goTop(); !area->eof(); area->skip()) {
            if (QString::fromStdString(area->getString("NumProv")).trimmed().toStdString() != numProv) continue;
            const xbase::FieldDef& f = area->fields()[size_t(area->fieldIndexOrThrow(field))];
            if (f.type == 'D') return DTOC2(area->getDate(field)).trimmed().toStdString();
            return SETTEXTO(area->getString(field)).trimmed().toStdString();
        }
        // A missing lamb is a non-fatal failure; the empty string returned then fails the caller's
        // comparison as well, labelled with the lamb's number.
        ADD_FAILURE() << "no lamb " << numProv;
        return {};
    }
};

// ---------------------------------------------------------------- meat-date purge

class Rep10k : public ProcesosNac {
protected:
    void SetUp() override
    {
        // The base set-up must run first so the flock's tables, including its own lamb 24A001,
        // exist before these lambs are added.
        ProcesosNac::SetUp();
        // Single lambs sold at 30 and 50 days: mean 40. Twins: the flock's 24A001 at 51 days.
        // Triplets: none sold.
        cordero("26V001", 1, "VENDIDO", "31/03/26");
        // 26V001 left after 30 days (01/03 to 31/03) and this one after 50 (01/03 to 20/04),
        // giving the single-birth mean of 40 shown in the question.
        cordero("26V002", 1, "VENDIDO I.G.P.", "20/04/26");
        cordero("26V003", 3, "VENDIDO CEBO", "20/05/26", "10/04/26"); // not a sale for the means
        cordero("26R001", 1, "REPOSICION", "09/06/26", "04/04/26");   // 34 days: kept
        cordero("26R002", 1, "REPOSICION", "09/06/26", "05/04/26");   // 35 days: replaced
        // With no meat date, this lamb ends up with its leaving date 21/03/26 rather than 01/03
        // plus 40 days.
        cordero("26R003", 1, "REPOSICION", "21/03/26");               // left at 20 days
        cordero("26R004", 0, "REPOSICION", "09/06/26");               // no litter size
        cordero("26R005", 3, "REPOSICION", "09/06/26");               // a class without sales
    }
    // Scripts the form's Aceptar and the confirmation showing the three means; aceptar is the
    // answer given. Triplets show 0 because no triplet lamb was sold.
    static void depurar(kit::ScriptedMessages& msgs, bool aceptar)
    {
        msgs.expectDialog("TFrmNacProcRep10k").click("oAceptar");
        msgs.expect("MSGACEPTARCANCELAR",
                    "Las medias de días de baja por venta son:\nNacimientos simples: 40\nNacimientos dobles:  51\n"
                    "Nacimientos triples: 0")
            .withTitle("Depurar fecha carne en reposición")
            .answer(aceptar);
    }
};

TEST_F(Rep10k, ReplacementLambsTakeTheMeanOfTheirLitterSize)
{
    kit::ScriptedMessages msgs;
    depurar(msgs, true);
    // The lamb with zero litter size is reported and skipped, but the run goes on to the others.
    msgs.expectError("Cordero: 26R004, madre: ABAB000102, no indica número de crías");
    // The two purged dates are 26R002's and 26R003's; the cleared meat date of the fattening lamb
    // 26V003 is not part of the count.
    msgs.expect("MSGAVISO", "Depuradas 2 fechas de carne en reposición");
    shell::runLauncher(QStringLiteral("MNUNACPROCREP10K"));
    msgs.verify();
    // 26R002 takes 01/03/26 plus the single mean of 40 days, which is 10/04/26 (30 days to 31/03,
    // then 10 more). 26R005, a triplet, and 24A001 are left as they were.
    const std::pair<const char*, const char*> carne[] = {
        {"26R001", "04/04/26"}, {"26R002", "10/04/26"}, {"26R003", "21/03/26"}, {"26R004", ""},
        {"26R005", ""},         {"26V003", ""},         {"26V001", ""},         {"24A001", "20/02/24"}};
    // Streaming numProv labels each failed comparison with the lamb it concerns.
    for (auto [numProv, fecha] : carne) EXPECT_EQ(campo(numProv, "FechaCarne"), fecha) << numProv;

    // Again: nothing left to purge.
    depurar(msgs, true);
    // 26R004 still has no litter size, so its error repeats. 26R002 now sits at exactly 40 days,
    // so nothing else changes and the run ends with an error rather than the notice.
    msgs.expectError("Cordero: 26R004, madre: ABAB000102, no indica número de crías");
    msgs.expectError("No se ha depurado ningun dato");
    shell::runLauncher(QStringLiteral("MNUNACPROCREP10K"));
    msgs.verify();
}

TEST_F(Rep10k, CancelAtTheMeansLeavesTheReplacementLambs)
{
    kit::ScriptedMessages msgs;
    depurar(msgs, false);
    shell::runLauncher(QStringLiteral("MNUNACPROCREP10K"));
    msgs.verify();
    // Declining the means leaves the replacement lambs as seeded, 26R003 still without a meat
    // date.
    EXPECT_EQ(campo("26R002", "FechaCarne"), "05/04/26");
    EXPECT_EQ(campo("26R003", "FechaCarne"), "");
    // The fattening lamb's meat date went in the first pass, before the question.
    EXPECT_EQ(campo("26V003", "FechaCarne"), "");
}

TEST_F(Rep10k, RefusedInTheServerEditions)
{
    serverMode();
    kit::ScriptedMessages msgs;
    // Under a server edition the form is accepted and then cancelled; the refusal comes between
    // the two clicks.
    msgs.expectDialog("TFrmNacProcRep10k").click("oAceptar").click("oCancelar");
    msgs.expectError("Esta opción no está disponible para las versiones Server");
    shell::runLauncher(QStringLiteral("MNUNACPROCREP10K"));
    msgs.verify();
    // The refusal comes before the first pass, so even the fattening lamb keeps its meat date.
    EXPECT_EQ(campo("26V003", "FechaCarne"), "10/04/26");
}

// ---------------------------------------------------------------- leaving-reason change

TEST_F(ProcesosNac, LateSalesBecomeFatteningSalesAsTheyArePrinted)
{
    // 01/03 to 01/05 is 31 + 30 = 61 days. The 60-day lamb below stays a plain sale, so only
    // leavings past 60 days are changed.
    cordero("26C001", 1, "VENDIDO", "01/05/26", "05/04/26"); // 61 days
    cordero("26C002", 1, "VENDIDO", "30/04/26", "05/04/26"); // 60 days
    cordero("26C003", 1, "MUERTO", "30/05/26");
    cordero("26C004", 1, "REPOSICION", "30/05/26", "05/04/26");
    cordero("26C005", 1, "VENDIDO CEBO", "30/05/26", "05/04/26");
    auto form = open<TFrmNacProcCambiarBaja>();
    kit::ScriptedMessages msgs;
    // The one cleared 10 kg date is 26C001's. The fattening lamb 26C005 already has a blank meat
    // date afterwards and is not counted.
    msgs.expect("MSGAVISO", "Borrada la fecha en que alcanza los 10 Kg. de 1 partos");
    // The preview count taken beforehand shows whether this run printed a list.
    const size_t antes = ui.previews.size();
    run(*form, false);
    msgs.verify();
    ASSERT_EQ(ui.previews.size(), antes + 1);
    const QStringList l = lines(*ui.previews.back());
    // Only 26C001 is listed: the death, the replacement and the existing fattening sale are not
    // sales past 60 days.
    EXPECT_EQ(datos(l), QStringList({"26C001 | 01/03/26 | 01/05/26 | 61 | ABAB000102 | VENDIDO"}));
    EXPECT_TRUE(l.contains("Modificado el motivo de baja de 1 partos")) << l.join('\n').toStdString();
    const std::tuple<const char*, const char*, const char*> despues[] = {
        {"26C001", "VENDIDO CEBO", ""},     {"26C002", "VENDIDO", "05/04/26"}, {"26C003", "MUERTO", ""},
        {"26C004", "REPOSICION", "05/04/26"}, {"26C005", "VENDIDO CEBO", ""}, {"24A001", "VENDIDO", "20/02/24"}};
    for (auto [numProv, motivos, carne] : despues) {
        EXPECT_EQ(campo(numProv, "Motivos"), motivos) << numProv;
        EXPECT_EQ(campo(numProv, "FechaCarne"), carne) << numProv;
    }

    // Nothing left: the list is cancelled with its message.
    run(*form, false);
    msgs.verify();
    EXPECT_EQ(ui.previews.size(), antes + 1);
    EXPECT_EQ(ui.errors.mid(ui.errors.size() - 1), QStringList{"No se ha modificado ningún motivo de baja"});
}

// ---------------------------------------------------------------- duplicate provisional numbers

class Duplicados : public ProcesosNac {
protected:
    void SetUp() override
    {
        ProcesosNac::SetUp();
        // The tables of the register viewer that the flock lacks.
        for (const char* key : {"ANOTAR", "MAEDI", "PREMIOS", "RCONTROL", "UBRES", "VGCARNE", "VGLECHE", "OVIS", "AGALAXIA"}) {
            const TFileDat f = FILEDAT(key);
            std::vector<CampoDef> campos = ESTRUCTURAASOCIACION(key);
            if (campos.empty()) campos = ESTRUCTURA(key);
            makeCatalogTable(f.cFileDat.c_str(), f.cFileInd.c_str(), key, campos);
        }
    }
    static void nacido(const char* numProv, const char* madre, const char* fecha, const char* sexo)
    {
        // Each lamb is recorded as a twin with no leaving data, so only the number, mother, date
        // and sex tell them apart.
        parto({{"NumProv", numProv}, {"Madre", madre}, {"FechaParto", fecha}, {"Sexo", sexo}, {"NCrias", "2"}});
    }
    // The form its launcher opens (null, with the test failed, when none).
    static TFrmNacProcDuplicados* abrir()
    {
        // The pending events are processed so the launched form exists before GETFORM looks it up;
        // a form of another class casts to null.
        EXPECT_TRUE(shell::runLauncher(QStringLiteral("MNUNACPROCDUPLICADOS")));
        QCoreApplication::processEvents();
        auto* form = qobject_cast<TFrmNacProcDuplicados*>(GETFORM(QStringLiteral("TFrmNacProcDuplicados")));
        EXPECT_TRUE(form);
        return form;
    }
    // Aceptar on the form its launcher opened.
    static void comprobar()
    {
        TFrmNacProcDuplicados* form = abrir();
        ASSERT_TRUE(form);
        // Flushing the deferred deletes destroys any form that closed itself, so a later GETFORM
        // sees it gone.
        form->oAceptar->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Two flocks' duplicate numbers: ABAB000102's twins of either sex, CDCD000102's both ewe lambs.
    static void dosGanaderias()
    {
        nacido("26D001", "ABAB000102", "01/03/26", "H");
        nacido("26D001", "ABAB000102", "01/03/26", "M");
        nacido("26D007", "CDCD000102", "01/03/26", "H");
        nacido("26D007", "CDCD000102", "01/03/26", "H");
    }
    static QStringList filas(const TFrmNacProcDuplEdit& e)
    {
        QStringList out;
        // Each list row is joined with '|'. Its last column is blank until the row has been edited
        // or deleted, when it shows "S".
        for (const QStringList& r : e.oBrowse->rows()) out << r.join(QLatin1Char('|'));
        return out;
    }
    // Another user rewrites a lamb record.
    static void cambia(uint32_t recno, const char* field, const char* value)
    {
        // Rewrites the record through its index under a record lock, committing and unlocking, as
        // a second user would between the list being built and being acted on. A failed lock ends
        // the helper without writing.
        auto area = xbase::WorkArea::open("nacimien.dat", {true, false, ""});
        area->openIndex("nacimien.ind");
        area->goTo(recno);
        ASSERT_TRUE(area->lockRecord());
        area->putString(field, value);
        area->commit();
        area->unlockAll();
    }
    static QStringList numeros()
    {
        auto area = xbase::WorkArea::open("nacimien.dat", {true, true, ""});
        QStringList out;
        // Only the 26D lambs are listed, in record order, as number/birth date, so a renumbered,
        // rewritten or deleted record shows in its own place.
        for (area->goTop(); !area->eof(); area->skip())
            if (SETTEXTO(area->getString("NumProv")).startsWith(u"26D"))
                out << SETTEXTO(area->getString("NumProv")).trimmed() + QLatin1Char('/') +
                           DTOC2(area->getDate("FechaParto"));
        return out;
    }
};

TEST_F(Duplicados, TheFlockHasNone)
{
    nacido("26D001", "ABAB000102", "01/03/26", "H");
    nacido("26D001", "ABAB000102", "02/03/26", "M"); // another date
    nacido("26D001", "ABAB000101", "01/03/26", "M"); // another mother
    kit::ScriptedMessages msgs;
    msgs.expectError("No se han encontrado números provisionales duplicados");
    comprobar();
    msgs.verify();
}

TEST_F(Duplicados, RepeatedNumbersAreRenumberedOrDeleted)
{
    nacido("26D001", "ABAB000102", "01/03/26", "H");
    nacido("26D001", "ABAB000102", "01/03/26", "M");
    nacido("26D001", "ABAB000102", "02/03/26", "M"); // another date
    nacido("26D001", "ABAB000101", "01/03/26", "M"); // another mother
    nacido("26D002", "ABAB000102", "01/03/26", "H");
    nacido("26D002", "ABAB000102", "01/03/26", "H");
    nacido("26D003", "ABAB000102", "01/03/26", "H");
    nacido("26D003", "ABAB000102", "01/03/26", "M");
    nacido("26D004", "ABAB000101", "15/03/26", "M"); // the same month
    kit::ScriptedMessages msgs;
    msgs.expectDialog("TFrmNacProcDuplEdit").handle([&](QDialog& d) {
        auto& e = static_cast<TFrmNacProcDuplEdit&>(d);
        // Only the three pairs that share number, mother and date are listed; the 02/03 lamb and
        // the other mother's lamb are left out.
        EXPECT_EQ(filas(e), QStringList({"     26D001|01/03/26|Hembra|ABAB000102|", "     26D001|01/03/26|Macho|ABAB000102|",
                                         "     26D002|01/03/26|Hembra|ABAB000102|", "     26D002|01/03/26|Hembra|ABAB000102|",
                                         "     26D003|01/03/26|Hembra|ABAB000102|", "     26D003|01/03/26|Macho|ABAB000102|"}));
        // The lamb's record in the lambing editor, its mother in the register viewer (Enter
        // and G on the list).
        e.oBrowse->setCurrentRow(1);
        QTest::keyClick(e.oBrowse, Qt::Key_Return);
        QTest::keyClick(e.oBrowse, Qt::Key_G);
        // A number of the same month, none, the same: refused. Then a free one.
        for (int i = 0; i < 4; ++i) {
            e.oBrowse->setCurrentRow(1);
            e.oEditar->click();
        }
        EXPECT_EQ(filas(e).mid(0, 2), QStringList({"     26D001|01/03/26|Hembra|ABAB000102|S",
                                                   "     26D005|01/03/26|Macho|ABAB000102|S"}));
        // Deleted, the other of the pair is no longer repeated.
        e.oBrowse->setCurrentRow(2);
        // The deletion is confirmed by the MSGBORRAR answer scripted below, which shows the date
        // as yyyymmdd.
        e.oBorrar->click();
        EXPECT_EQ(filas(e).mid(2, 1), QStringList({"     26D002|01/03/26|Hembra|ABAB000102|S"}));
        // Changed by someone else since the list was made: neither edited nor deleted.
        cambia(e.aDatos[3].nRecno, "NumProv", "26D009");
        e.oBrowse->setCurrentRow(3);
        // Editing and deleting are both refused, each with the same "modificaciones" error
        // scripted twice below.
        e.oEditar->click();
        e.oBorrar->click();
        // Six listed rows less the one deleted; the refused row stays in the list.
        EXPECT_EQ(e.aDatos.size(), 5u);
        e.oSalir->click();
        return kit::IdCancel;
    });
    msgs.expectDialog("TFrmNacEditar").handle([](QDialog& d) {
        auto& nac = static_cast<TFrmNacEditar&>(d);
        EXPECT_EQ(nac.oNumProv->text().trimmed(), "26D001");
        EXPECT_EQ(nac.oSexo->text().trimmed(), "Macho");
        return kit::IdCancel;
    });
    msgs.expectDialog("TFrmGenOvejas").handle([](QDialog& d) {
        QStringList textos;
        for (auto* l : d.findChildren<QLineEdit*>()) textos << l->text();
        for (auto* l : d.findChildren<QLabel*>()) textos << l->text();
        EXPECT_TRUE(textos.join('|').contains("ABAB000102")) << textos.join('|').toStdString();
        return kit::IdCancel;
    });
    const auto numero = [&](const char* n) { msgs.expectDialog("TZtFrmDlgGetTexto").fill("oValor", n).click("oAceptar"); };
    numero("26D004");
    msgs.expectError("Número provisional ya existente en el mismo año y mes");
    numero("");
    msgs.expectError("No se ha indicado número provisional");
    numero("26D001");
    msgs.expectError("No se ha cambiado el número provisional");
    numero("26d005");
    // Only the three mistaken numbers are refused before 26d005 is taken.
    msgs.expect("MSGBORRAR", "¿Borrar el nacimiento número 26D002 de fecha 20260301 y madre ABAB000102?").answer(true);
    msgs.expectError("Se han realizado modificaciones en el Nacimiento. Proceso cancelado");
    msgs.expectError("Se han realizado modificaciones en el Nacimiento. Proceso cancelado");
    comprobar();
    msgs.verify();
    // Eight records: the nine seeded less the deleted 26D002, with 26D005 and 26D009 in place of
    // the renumbered and rewritten lambs.
    EXPECT_EQ(numeros(), QStringList({"26D001/01/03/26", "26D005/01/03/26", "26D001/02/03/26", "26D001/01/03/26",
                                      "26D002/01/03/26", "26D009/01/03/26", "26D003/01/03/26", "26D004/15/03/26"}));
    // Outside the association editions the form closes after the editor.
    EXPECT_FALSE(GETFORM(QStringLiteral("TFrmNacProcDuplicados")));
}

// An insemination centre has no table of the association's flocks: the flock is typed and used
// without a name beside it.
TEST_F(Duplicados, AnInseminationCentreTypesTheFlockWithoutItsName)
{
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("I"));
    kit::AppData().set(QStringLiteral("cTipoInsemina"), QStringLiteral("L"));
    dosGanaderias();
    TFrmNacProcDuplicados* form = abrir();
    ASSERT_TRUE(form);
    // The flock is typed into oGanaderia with its label, while the name field beside it stays
    // hidden.
    EXPECT_TRUE(form->oGanaderia->isVisible());
    EXPECT_TRUE(form->oLabelGan->isVisible());
    EXPECT_FALSE(form->oTxtGanaderia->isVisible());
    kit::ScriptedMessages msgs;
    // Typing "CD" limits the search to CDCD000102's pair, so ABAB000102's twins are not listed.
    form->oGanaderia->setText(QStringLiteral("CD"));
    msgs.expectDialog("TFrmNacProcDuplEdit").handle([&](QDialog& d) {
        EXPECT_EQ(Duplicados::filas(static_cast<TFrmNacProcDuplEdit&>(d)),
                  QStringList({"     26D007|01/03/26|Hembra|CDCD000102|", "     26D007|01/03/26|Hembra|CDCD000102|"}));
        return kit::IdCancel;
    });
    form->oAceptar->click();
    msgs.verify();
    // msgs.texts("ERROR") holds any error shown during the run; the typed flock must be accepted
    // without one.
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty()) << msgs.texts("ERROR").join('\n').toStdString();
    EXPECT_TRUE(form->isVisible()) << "the centre stays for another flock";
    form->close();
}

TEST_F(Duplicados, TheAssociationChecksTheFlockTypedAndStaysForAnother)
{
    serverMode();
    dosGanaderias();
    TFrmNacProcDuplicados* form = abrir();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->oGanaderia->isVisible());
    kit::ScriptedMessages msgs;
    // A typed flock lists only its own pairs, and an empty one lists both flocks' pairs, so the
    // same form is run twice.
    for (auto [flock, filas] : {std::pair{"CD", QStringList({"     26D007|01/03/26|Hembra|CDCD000102|",
                                                             "     26D007|01/03/26|Hembra|CDCD000102|"})},
                                std::pair{"", QStringList({"     26D001|01/03/26|Hembra|ABAB000102|",
                                                           "     26D001|01/03/26|Macho|ABAB000102|",
                                                           "     26D007|01/03/26|Hembra|CDCD000102|",
                                                           "     26D007|01/03/26|Hembra|CDCD000102|"})}}) {
        // The trace names the flock in any failure inside this pass of the loop.
        SCOPED_TRACE(flock);
        form->oGanaderia->setText(QString::fromLatin1(flock));
        msgs.expectDialog("TFrmNacProcDuplEdit").handle([&](QDialog& d) {
            EXPECT_EQ(Duplicados::filas(static_cast<TFrmNacProcDuplEdit&>(d)), filas);
            return kit::IdCancel;
        });
        form->oAceptar->click();
        msgs.verify();
        // After each search the association's form stays open for the next flock.
        EXPECT_TRUE(form->isVisible());
    }
    form->close();
}

} // namespace
