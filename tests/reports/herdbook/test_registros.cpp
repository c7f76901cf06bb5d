// The register listings of the herd book: genealogies and auxiliary register printed at once,
// culled animals with their filters, the farm's rams with genetic values, and an animal's
// registered offspring.
#include "herdbook_fixture.h"

#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "reports/herdbook/FrmGenLstBajas.h"
#include "reports/herdbook/FrmGenLstDesc.h"
#include "reports/herdbook/FrmGenLstFun.h"
#include "reports/herdbook/FrmGenLstGen.h"
#include "reports/herdbook/FrmGenLstMachos.h"

#include <QRegularExpression>
#include <QApplication>

using namespace herdbook_test;
using report_test::lineWith;

namespace {

// Adds nothing to HerdBookTest, so these tests share its registers and its helpers genealo,
// auxiliar, baja and otra, as well as open, lines and the ui capture.
class Registers : public HerdBookTest {};

// What a dialog run at once leaves behind: nothing of it once the events are through.
bool dialogOpen(const QString& className)
{
    // Deferred deletes are flushed first, so a dialog closed with a pending deleteLater is gone
    // before the check. Otherwise it would still count as open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // True only if a form of that class name still exists after both event passes.
    return EXISTEFORM(className);
}

TEST_F(Registers, GenealogyListingCountsTheFarmsAnimalsAndRunsAtOnce)
{
    // Three males born in 2020 and, below, five females born in 2021. These eight AB-flock animals
    // make the total of 8 = 3 + 5 checked further down.
    for (const char* code : {"ABAB000001", "ABAB000003", "ABCD000005"}) genealo(code, "M", "01/02/20");
    for (const char* code : {"ABAB000002", "ABAB000004", "ABAB000006", "ABAB000007", "ABCD000008"})
        genealo(code, "H", "01/02/21", {{"Padre", "ABAB000001"}, {"Madre", "XXAB000100"}, {"Tipo_Nac", "D"}, {"Puntos", "69"}});
    // The CDCD animal belongs to another flock, so it stays out of the count and off the listing.
    genealo("CDCD000009", "H", "01/02/21");
    kit::ScriptedMessages msgs;

    // Run from its launcher: the preview, and no dialog left over.
    MNUGENLSTGEN();
    // The launcher builds its report at once, so exactly one preview must exist when it returns.
    ASSERT_EQ(ui.previews.size(), 1u);
    EXPECT_FALSE(dialogOpen("TFrmGenLstGen"));

    auto form = open<TFrmGenLstGen>();
    const QStringList pdf = lines(*form);
    EXPECT_EQ(lineWith(pdf, "Total"), "Total 8 ovejas. 3 Machos y 5 Hembras.") << pdf.join('\n').toStdString();
    EXPECT_EQ(lineWith(pdf, "ABAB000002"), "ABAB000002 01/02/21 D 69 ABAB000001 XXAB000100 Hembra");
    EXPECT_EQ(lineWith(pdf, "ABCD000005"), "ABCD000005 01/02/20 Macho");
    EXPECT_TRUE(lineWith(pdf, "CDCD000009").isEmpty()) << "another flock's animal";
    // Rows run in code order whatever the sex. The female ABAB000007 sorts before the male
    // ABCD000005, so her line comes first.
    EXPECT_LT(pdf.indexOf(lineWith(pdf, "ABAB000007")), pdf.indexOf(lineWith(pdf, "ABCD000005")));
    for (const QStringList& sheet : sheetRows(*form)) {
        // The sheet may write the date with a two- or four-digit year, so the pattern accepts 21
        // or 2021.
        EXPECT_TRUE(lineWith(sheet, "ABAB000004").contains(QRegularExpression("^ABAB000004,01/02/(20)?21,D,69,ABAB000001,XXAB000100,Hembra")))
            << sheet.join('\n').toStdString();
        EXPECT_FALSE(lineWith(sheet, "Total 8 ovejas.").isEmpty());
    }
}

TEST_F(Registers, GenealogyListingOfFemalesOnlyAndOfNone)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstGen>();
    // With an empty genealogy register no page is made and one error names that register.
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay ovejas en el fichero de genealogías"});

    for (const char* code : {"ABAB000002", "ABAB000004", "ABAB000006", "ABAB000007", "ABAB000008"}) genealo(code, "H");
    // The same form is run again after the females are added. Five females and no males give "0
    // Machos".
    EXPECT_EQ(lineWith(lines(*form), "Total"), "Total 5 ovejas. 0 Machos y 5 Hembras.");
}

TEST_F(Registers, AuxiliaryListingLeavesAnEmptyRegisterNumberBlank)
{
    kit::ScriptedMessages msgs;
    // With no auxiliary records the launcher only reports the error: no preview is made and no
    // dialog remains.
    MNUGENLSTFUN();
    EXPECT_EQ(ui.errors, QStringList{"No hay ovejas en el fichero de Fundacional-Auxiliar"});
    EXPECT_TRUE(ui.previews.empty());
    EXPECT_FALSE(dialogOpen("TFrmGenLstFun"));

    // Each record fills one register number and leaves the other at 0. The printed line shows
    // whichever is non-zero: 345 here, 12 for the next record.
    auxiliar("ABAB000010", {{"FechaI", "03/04/19"}, {"Puntos", "71"}, {"RtroAux", "0"}, {"RtroFund", "345"}});
    auxiliar("ABAB000011", {{"FechaI", "03/04/19"}, {"Puntos", "80"}, {"RtroAux", "12"}, {"RtroFund", "0"}});
    // The CDAB animal is outside the AB farm, so the total is 2 and not 3.
    auxiliar("CDAB000012");
    auto form = open<TFrmGenLstFun>();
    const QStringList pdf = lines(*form);
    EXPECT_EQ(lineWith(pdf, "ABAB000010"), "ABAB000010 03/04/19 71 345");
    EXPECT_EQ(lineWith(pdf, "ABAB000011"), "ABAB000011 03/04/19 80 12");
    EXPECT_EQ(lineWith(pdf, "Total"), "Total 2 ovejas.");
    for (const QStringList& sheet : sheetRows(*form))
        EXPECT_TRUE(lineWith(sheet, "ABAB000010").contains(QRegularExpression("^ABAB000010,03/04/(20)?19,71,,345"))) << sheet.join('\n').toStdString();
}

TEST(SireFilter, PatternsOnTheSiresCode)
{
    // none is an empty code, which checks how each filter treats an animal with no sire.
    const QString s1 = "ABCD000001", s2 = "CDAB000002", s3 = "XXCD000003", none;
    struct Case {
        const char* filtro;
        std::vector<QString> kept;
    } cases[] = {
        {"", {s1, s2, s3, none}}, {"#AB", {s2, s3, none}}, {"<>CD", {s2, none}},
        {"??CD", {s1, s3}},       {"AB", {s1}},           {"CDAB  ", {s2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filtro);
        std::vector<QString> kept;
        for (const QString& code : {s1, s2, s3, none})
            if (PS_EVALPADRE(c.filtro, code)) kept.push_back(code);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(Registers, CulledListingByCodesDatesAndParents)
{
    baja("ABAB000001", "H", "10/05/23", {{"Padre", "ABCD900001"}, {"Madre", "ABAB000100"}, {"Nacimiento", "01/01/20"}});
    baja("ABAB000002", "M", "10/06/23", {{"Padre", "CDAB900002"}});
    baja("ABAB000003", "H", "10/07/23", {{"Padre", "XXCD900003"}});
    baja("ABCD000004", "H", "10/08/23");
    baja("ACAA000005", "H", "10/08/23");
    baja("CDAB000006", "H", "10/08/23");
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstBajas>();
    // An empty date field may still show its separators, so the slashes are removed before
    // checking that nothing remains.
    EXPECT_TRUE(form->oDesde->text().remove('/').trimmed().isEmpty()) << "the leaving window starts open";

    // Only a lower code: up to the end of the farm's own codes.
    type(form->oOvejaDesde, "ABAB000002");
    QStringList pdf = lines(*form);
    QStringList codes;
    for (const QString& l : pdf)
        if (l.startsWith("AB") || l.startsWith("AC") || l.startsWith("CD")) codes << l.section(' ', 0, 0);
    EXPECT_EQ(codes, (QStringList{"ABAB000002", "ABAB000003", "ABCD000004"})) << pdf.join('\n').toStdString();
    EXPECT_EQ(lineWith(pdf, "Total"), "Total 3 ovejas. 1 Machos y 2 Hembras.");
    EXPECT_FALSE(lineWith(pdf, "Desde la oveja ABAB000002").isEmpty());

    struct Case {
        const char *desde, *hasta, *fDesde, *fHasta, *padre, *madre;
        QStringList codes;
    } cases[] = {
        {"", "", "", "", "#AB", "", {"ABAB000002", "ABAB000003", "ABCD000004"}},
        {"", "", "", "", "??CD", "", {"ABAB000001", "ABAB000003"}},
        {"", "", "", "", "", "ABAB000100", {"ABAB000001"}},
        {"", "", "01/06/23", "31/07/23", "", "", {"ABAB000002", "ABAB000003"}},
        {"", "", "01/07/23", "", "", "", {"ABAB000003", "ABCD000004"}},
        {"", "", "", "30/06/23", "", "", {"ABAB000001", "ABAB000002"}},
        {"ABAB000002", "ACAA000005", "", "", "", "", {"ABAB000002", "ABAB000003", "ABCD000004", "ACAA000005"}},
    };
    for (const Case& c : cases) {
        // The trace joins sire filter, start date and lower code, which is enough to tell the
        // seven cases apart.
        SCOPED_TRACE(std::string(c.padre) + c.fDesde + c.desde);
        form->oOvejaDesde->setText(c.desde);
        form->oOvejaHasta->setText(c.hasta);
        form->oDesde->setText(c.fDesde);
        form->oHasta->setText(c.fHasta);
        form->oPadre->setText(c.padre);
        form->oMadre->setText(c.madre);
        pdf = lines(*form);
        codes.clear();
        for (const QString& l : pdf)
            if (l.startsWith("AB") || l.startsWith("AC") || l.startsWith("CD")) codes << l.section(' ', 0, 0);
        EXPECT_EQ(codes, c.codes) << pdf.join('\n').toStdString();
    }
    // The header left by the last case names both code bounds.
    EXPECT_FALSE(lineWith(pdf, "Desde la oveja ABAB000002 hasta la ACAA000005").isEmpty()) << pdf.join('\n').toStdString();

    form->oOvejaDesde->setText("");
    form->oOvejaHasta->setText("");
    // The dates are already empty from the last case. A sire filter no code matches leaves nothing
    // to print, so the generic no-match error is shown.
    form->oPadre->setText("ZZ");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay ovejas con las condiciones indicadas"});
}

TEST_F(Registers, RamsWithTheirParentsGeneticValues)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstMachos>();
    // A female alone is not enough: the listing needs a male, so it refuses.
    genealo("ABAB000002", "H");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No existen machos en la explotación"});

    genealo("ABAB000001", "M", "02/03/22", {{"Padre", "CDCD900001"}, {"Madre", "ABAB000100"}, {"Genotipo", "ARR/ARR"}});
    genealo("CDCD900001", "M", "02/03/18");
    // The sire's milk value of 1.5 prints as 1,50, with a comma and two decimals, between the sire
    // and the dam.
    appendRecord("VgLeche.dat", "VgLeche.ind", {{"Identific", "CDCD900001"}, {"Fecha", "01/01/24"}, {"Global", "1.5"}});
    appendRecord("VgCarne.dat", "VgCarne.ind", {{"Identific", "CDCD900001"}, {"Fecha", "01/01/24"}, {"Global", "-2.25"}});
    QStringList pdf = lines(*form);
    EXPECT_TRUE(lineWith(pdf, "ABAB000001").startsWith("ABAB000001 02/03/22 CDCD900001 1,50 ABAB000100")) << pdf.join('\n').toStdString();
    EXPECT_TRUE(lineWith(pdf, "ABAB000001").contains("ARR/ARR"));
    // CDCD900001 is in the genealogies as a male, but it is of another flock. It appears only as a
    // sire, so the total stays at 1.
    EXPECT_TRUE(lineWith(pdf, "CDCD900001 02/03/18").isEmpty()) << "a ram of another flock";
    EXPECT_EQ(lineWith(pdf, "Total"), "Total 1 machos.");

    // With the meat flag set, the sire's meat value -2,25 replaces the milk value.
    kit::AppData().set(QStringLiteral("lCarne"), true);
    pdf = lines(*form);
    EXPECT_TRUE(lineWith(pdf, "ABAB000001").contains("CDCD900001 -2,25 ABAB000100")) << pdf.join('\n').toStdString();
}

class Offspring : public HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        // One sire, a dam kept in the auxiliary register, and four offspring. ABAB000203 has no
        // dam, ABAB000150 is culled, and ABAB000500 sits only in the other-animals register.
        genealo("ABAB900001", "M");
        auxiliar("ABAB000100");
        // The Puntos scores choose the defect text shown on each offspring row: none for 2 and 72,
        // "Pisa mal" for 69 and "Paloma cara" for 71.
        genealo("ABAB000201", "H", "", {{"Padre", "ABAB900001"}, {"Madre", "ABAB000100"}, {"Puntos", "2"}});
        genealo("ABAB000202", "M", "", {{"Padre", "ABAB900001"}, {"Madre", "ABAB000100"}, {"Puntos", "69"}});
        genealo("ABAB000203", "H", "", {{"Padre", "ABAB900001"}, {"Puntos", "72"}});
        baja("ABAB000150", "H", "01/01/23", {{"Padre", "ABAB900001"}, {"Madre", "ABAB000100"}, {"Puntos", "71"}});
        otra("ABAB000500", "H");
    }
};

TEST_F(Offspring, ARamsBySireAEwesByMotherCulledLast)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstDesc>();
    type(form->oOveja, "ABAB900001");
    QStringList pdf = lines(*form);
    EXPECT_FALSE(lineWith(pdf, "DESCENDENCIA DEL MACHO ABAB900001").isEmpty()) << pdf.join('\n').toStdString();
    QStringList rows;
    for (const QString& l : pdf)
        if (l.startsWith("ABAB0")) rows << l;
    // Registered offspring come in code order and the culled one comes last, even though its code
    // is lower.
    EXPECT_EQ(rows, (QStringList{"ABAB000201 Hembra", "ABAB000202 Macho Pisa mal", "ABAB000203 Hembra",
                                 "ABAB000150 Hembra Paloma cara"}));
    // One male and three females: the helper's total text is simplified to match the single-spaced
    // PDF line.
    EXPECT_FALSE(lineWith(pdf, TOTALLSTOVEJAS(1, 3).simplified()).isEmpty());

    type(form->oOveja, "ABAB000100");
    pdf = lines(*form);
    EXPECT_FALSE(lineWith(pdf, "DESCENDENCIA DE LA HEMBRA ABAB000100").isEmpty());
    rows.clear();
    for (const QString& l : pdf)
        if (l.startsWith("ABAB0")) rows << l.section(' ', 0, 0);
    // ABAB000203 has no dam, so the dam's listing has three offspring.
    EXPECT_EQ(rows, (QStringList{"ABAB000201", "ABAB000202", "ABAB000150"}));
    for (const QStringList& sheet : sheetRows(*form))
        EXPECT_TRUE(lineWith(sheet, "ABAB000150").startsWith("ABAB000150,Hembra,Paloma cara")) << sheet.join('\n').toStdString();

    // A ewe without offspring.
    type(form->oOveja, "ABAB000201");
    // ABAB000201 has no offspring of her own, so no page is made and the last error says so.
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors.last(), "No hay descendencia de la oveja indicada");
}

TEST_F(Offspring, AnimalsWithoutRegisterKeepTheFocus)
{
    struct Case {
        const char* code;
        QString error;
    } cases[] = {{"ABAB000500", "Oveja no inscrita, sin datos de descendencia"}, {"ABAB777777", "Código de oveja inexistente"}};
    auto form = open<TFrmGenLstDesc>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Messages are scripted afresh for each case, so each expects and collects exactly its own
        // error.
        kit::ScriptedMessages msgs;
        msgs.expectError(c.error);
        type(form->oOveja, c.code);
        EXPECT_TRUE(pdfText(*form).isEmpty());
        EXPECT_EQ(msgs.texts("ERROR"), QStringList{c.error});
        // After the error, focus goes back to the code field so the user can type again.
        EXPECT_EQ(QApplication::focusWidget(), form->oOveja);
    }
    // An empty code does nothing.
    kit::ScriptedMessages msgs;
    type(form->oOveja, "");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
}

TEST(Defects, TheOffspringListingsOwnTable)
{
    // Scores missing from the table, such as 2, 72 and 0, give an empty text.
    const std::pair<int, QString> cases[] = {{-1, "Belfa"}, {2, ""},       {65, "Paloma"}, {69, "Pisa mal"},
                                             {71, "Paloma cara"}, {72, ""}, {0, ""}};
    for (const auto& [score, text] : cases) EXPECT_EQ(TFrmGenLstDesc::Defecto(score), text) << score;
}

} // namespace

namespace {

// The walk of the farm's own animals the herd-book listings share: prefix seeks on every
// register, register after register or merged in one code order with ties in register order.
TEST_F(Registers, OwnFlockWalkMergedOrRegisterAfterRegister)
{
    // Three genealogy records, in an order that differs from code order, plus records in every
    // register. CDAB000001 and AAAB000009 fall outside the AB prefix.
    genealo("ABAB000003", "H");
    genealo("ABAB000001", "H");
    genealo("CDAB000001", "H");
    auxiliar("ABAB000001");
    auxiliar("ABAB000002");
    baja("ABAB000001", "H", "01/01/23");
    baja("AAAB000009", "H", "01/01/23");
    otra("ABAB000000", "H");
    QObject owner;
    // The four registers are given in the order genealogies, auxiliary, culled and other. Walked
    // one after another, that is the output order, and in the merged walk it breaks ties between
    // equal codes.
    const TRegistrosPropios registros{openTable(&owner, "genealo.dat", "genealo.ind"),
                                      openTable(&owner, "fundacio.dat", "fundacio.ind"),
                                      openTable(&owner, "bajas.dat", "bajas.ind"), openTable(&owner, "otras.dat", "otras.ind")};
    auto walk = [&](bool fundir, const QString& sigla) {
        QStringList out;
        EXPECT_TRUE(RECORREPROPIAS(registros, sigla, fundir, [&](QChar f, TDbfLookup& r) {
            // The auxiliary register keys on Codigo and the others on Identific. Each visit yields
            // the register's letter plus the code's last two digits.
            out << QString(f) + r.text(f == u'A' ? "Codigo" : "Identific").right(2);
            return true;
        }));
        return out;
    };
    // Register by register, in code order within each: genealogies 01 and 03, auxiliary 01 and 02,
    // culled 01, other 00.
    EXPECT_EQ(walk(false, "AB"), (QStringList{"G01", "G03", "A01", "A02", "B01", "O00"}));
    // Merged, 00 comes first. The three 01 records follow in register order G, A, B, then 02 and
    // 03.
    EXPECT_EQ(walk(true, "AB"), (QStringList{"O00", "G01", "A01", "B01", "A02", "G03"}));
    // An empty prefix visits all eight records, the CDAB and AAAB ones included.
    EXPECT_EQ(walk(true, "").size(), 8);
    // The visit stops it.
    int seen = 0;
    // The first visit returns true (1 < 2) and the second returns false (2 < 2). The walk stops
    // there and reports false.
    EXPECT_FALSE(RECORREPROPIAS(registros, "AB", true, [&](QChar, TDbfLookup&) { return ++seen < 2; }));
    EXPECT_EQ(seen, 2);
}

} // namespace
