// The milk and meat genetic-value listings: which animals are taken (evaluation, bounds, code
// range, sex, Maedi and defect choices, the Garvenza rule), the order of the work table, and
// what a row prints.
#include "genetica_fixture.h"

#include "reports/production/FrmProdLstVg.h"
#include "reports/production/FrmProdVgCarne.h"

#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/Settings.h"

#include <QComboBox>
#include <QLineEdit>

using namespace genetica_test;
using report_test::lineWith;

namespace {

// Adds to the genetic fixture the milk flock and a filter that reads animal codes from a report;
// the meat fixture below builds on it.
class Valoracion : public GeneticaTest {
protected:
    // The milk flock: scores and udders for every kind of defect, an animal evaluated twice,
    // one never evaluated, a ram, an auxiliary ewe and another flock's ewe.
    static void rebanoLeche()
    {
        // ABAB000001 has a score of 0, udders 0, Maedi and every index, so its row fills every
        // printed column and still shows no defect word.
        genealo("ABAB000001", "H", {{"Puntos", "0"}});
        ubres("ABAB000001", 0);
        vgLeche("ABAB000001", "01/01/24", "120", {{"Estrellas", "2"}, {"EstrellasR", "3"}, {"DecilR", "9"},
                                                 {"Precision", "0.75"}, {"Partos", "4"}, {"IndLeche", "33"},
                                                 {"IndProt", "1.5"}, {"IndUbre", "2.25"}, {"IndCorp", "-1"}});
        // Gives the trailing "Maedi" on the row; this is the only Maedi ewe, so it alone passes
        // the Maedi-only choice.
        maedi("ABAB000001");
        // Score 80 with udders 0 prints "Mala conform."; score 71 with no udder record prints
        // "Extrem. claros"; score 74 with udders 5 prints no defect.
        genealo("ABAB000002", "H", {{"Puntos", "80"}});
        ubres("ABAB000002", 0);
        vgLeche("ABAB000002", "01/01/24", "110");
        genealo("ABAB000003", "H", {{"Puntos", "71"}});
        vgLeche("ABAB000003", "01/01/24", "60");
        // The value -3 keeps ABAB000010 out of the default listing; it appears only when the lower
        // bound is negative.
        genealo("ABAB000010", "H");
        vgLeche("ABAB000010", "01/01/24", "-3");
        genealo("ABAB000004", "H", {{"Puntos", "74"}});
        ubres("ABAB000004", 5);
        vgLeche("ABAB000004", "01/01/24", "130");
        // The 2022 value of 150 is hidden by the 2024 value of 90. The bound 100 therefore leaves
        // this ewe out, and her row shows the newer evaluation's 2 lambings.
        genealo("ABAB000005", "H");
        vgLeche("ABAB000005", "01/01/22", "150");
        vgLeche("ABAB000005", "01/01/24", "90", {{"Partos", "2"}});
        // Never evaluated, so no run lists her.
        genealo("ABAB000006", "H");
        // The ram, and the only animal the male choice keeps.
        genealo("ABAB000007", "M");
        vgLeche("ABAB000007", "01/01/24", "105");
        // The auxiliary ewe is listed with the register's animals and counts as a female.
        auxiliar("ABAB000008");
        vgLeche("ABAB000008", "01/01/24", "100", {{"Partos", "1"}});
        // This code also matches the pattern codigos looks for, so its absence from every list
        // shows that the listing keeps to flock AB.
        genealo("CDAB000009", "H");
        vgLeche("CDAB000009", "01/01/24", "100");
    }
    // Keeps the lines that start with four capitals and six digits and returns their first ten
    // characters, in printed order; header and total lines drop out.
    static QStringList codigos(const QStringList& lines)
    {
        QStringList out;
        for (const QString& l : lines)
            if (l.contains(QRegularExpression(QStringLiteral("^[A-Z]{4}\\d{6}")))) out << l.left(10);
        return out;
    }
};

// The default run leaves out ABAB000006, ABAB000010 and CDAB000009, and the total counts the seven
// rows left.
TEST_F(Valoracion, MilkListTakesTheNewestEvaluationAndMarksDefects)
{
    rebanoLeche();
    kit::ScriptedMessages msgs;
    auto* form = launch<TFrmProdLstVg>(QStringLiteral("MNUPRODLSTVG"));
    ASSERT_TRUE(form);
    const QStringList pdf = lines(*form);
    EXPECT_EQ(codigos(pdf), QStringList({"ABAB000001", "ABAB000002", "ABAB000003", "ABAB000004", "ABAB000005",
                                         "ABAB000007", "ABAB000008"}))
        << pdf.join('\n').toStdString();
    // Stars 2 and 3 give two; the defect of a score 0 with bad udders prints nothing.
    EXPECT_EQ(lineWith(pdf, "ABAB000001"), "ABAB000001 01/01/24 120,00 ** 9 0,750 4 33 1,50 2,25 -1,00 Maedi");
    EXPECT_TRUE(lineWith(pdf, "ABAB000002").endsWith("Mala conform.")) << lineWith(pdf, "ABAB000002").toStdString();
    EXPECT_TRUE(lineWith(pdf, "ABAB000003").endsWith("Extrem. claros"));
    EXPECT_EQ(lineWith(pdf, "ABAB000004"), "ABAB000004 01/01/24 130,00");
    // Prints the value and lambings of the newest evaluation; pdftotext joins the runs of blanks
    // left by the empty columns.
    EXPECT_EQ(lineWith(pdf, "ABAB000005"), "ABAB000005 01/01/24 90,00 2");
    EXPECT_EQ(lineWith(pdf, "Total"), "Total 7 Ovejas");
    ASSERT_FALSE(ui.previews.empty());
    // The milk listing prints on landscape paper; MeatListRows checks that the meat listing prints
    // on portrait.
    EXPECT_GT(ui.previews.back()->paper.width(), ui.previews.back()->paper.height()) << "landscape";
}

TEST_F(Valoracion, MilkListCriteria)
{
    rebanoLeche();
    kit::ScriptedMessages msgs;
    auto form = open<TFrmProdLstVg>();
    // One run of the listing: code range, value bounds, least lambings, oMostrar and oSexo
    // indices, the codes expected and the header lines that must appear.
    struct Caso {
        const char* nombre;
        const char* desde;
        const char* hasta;
        const char* vgDesde;
        const char* vgHasta;
        const char* partos;
        int mostrar;
        int sexo;
        QStringList esperados;
        QStringList cabecera;
    };
    // From 100 to 999 the run keeps ABAB000008 at exactly 100 and drops ABAB000005, whose older
    // 150 no longer counts. From -5 to 100 it keeps 000010 at -3 and 000008 at 100 but drops the
    // ram at 105, so both bounds are inclusive. In the range 000002 to 000005, only 000005 reaches
    // 2 lambings.
    const std::vector<Caso> casos{
        {"bounds judged on the newest value", "", "", "100", "999", "0", 0, 0,
         {"ABAB000001", "ABAB000002", "ABAB000004", "ABAB000007", "ABAB000008"},
         {"Valor genético entre 100 y 999"}},
        {"a negative lower bound", "", "", "-5", "100", "0", 0, 0,
         {"ABAB000003", "ABAB000005", "ABAB000008", "ABAB000010"}, {"Valor genético entre -5 y 100"}},
        {"code range and least lambings", "ABAB000002", "ABAB000005", "0", "999", "2", 0, 0,
         {"ABAB000005"}, {"Número de partos mínimo: 2"}},
        {"without defect", "", "", "0", "999", "0", 2, 0,
         {"ABAB000004", "ABAB000005", "ABAB000007", "ABAB000008"}, {"Ovejas: Sin Defecto"}},
        {"without Maedi", "", "", "0", "999", "0", 1, 0,
         {"ABAB000002", "ABAB000003", "ABAB000004", "ABAB000005", "ABAB000007", "ABAB000008"}, {"Ovejas: Sin Maedi"}},
        {"only with Maedi", "", "", "0", "999", "0", 4, 0, {"ABAB000001"}, {"Ovejas: Sólo con Maedi"}},
        {"males", "", "", "0", "999", "0", 0, 1, {"ABAB000007"}, {"Sólo con sexo: Macho"}},
        {"females", "", "", "0", "999", "0", 0, 2,
         {"ABAB000001", "ABAB000002", "ABAB000003", "ABAB000004", "ABAB000005", "ABAB000008"},
         {"Sólo con sexo: Hembra"}},
    };
    // Every case sets all seven controls, so no choice carries over from the case before.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        form->oOvejaDesde->setText(c.desde);
        form->oOvejaHasta->setText(c.hasta);
        form->oVgDesde->setText(c.vgDesde);
        form->oVgHasta->setText(c.vgHasta);
        form->oPartos->setText(c.partos);
        // As the cases use them: oMostrar 1 drops the Maedi ewe, 2 drops ABAB000001 to 000003, and
        // 4 keeps only Maedi; oSexo 1 keeps males and 2 keeps females.
        form->oMostrar->setCurrentIndex(c.mostrar);
        form->oSexo->setCurrentIndex(c.sexo);
        const QStringList pdf = lines(*form);
        EXPECT_EQ(codigos(pdf), c.esperados) << pdf.join('\n').toStdString();
        // QStringList::contains compares whole lines, so each header must come out of pdftotext as
        // a line of its own.
        for (const QString& cab : c.cabecera) EXPECT_TRUE(pdf.contains(cab)) << cab.toStdString();
    }
    // The range header is checked after the loop, while the last case's other choices are still
    // set.
    form->oOvejaDesde->setText("ABAB000002");
    form->oOvejaHasta->setText("ABAB000005");
    EXPECT_TRUE(lines(*form).contains("Desde la oveja ABAB000002 hasta la ABAB000005"))
        << lines(*form).join('\n').toStdString();
}

// An evaluation too wide for the listing's column leaves that ewe's row out with a word; the
// listing goes on with the others.
TEST_F(Valoracion, AValueTooWideLeavesOutOnlyItsEwe)
{
    rebanoLeche();
    genealo("ABAB000011", "H");
    // -150 lies outside the default bounds. The lower bound of -200 set below brings it into the
    // run, where its row fails.
    vgLeche("ABAB000011", "01/01/24", "-150");
    kit::ScriptedMessages msgs;
    auto form = open<TFrmProdLstVg>();
    form->oVgDesde->setText("-200");
    // The error is scripted before the run that raises it; verify then checks that it was shown.
    msgs.expectError("Error en datos de la oveja: ABAB000011");
    const QStringList pdf = lines(*form);
    msgs.verify();
    const QStringList listed = codigos(pdf);
    EXPECT_FALSE(listed.contains("ABAB000011"));
    // ABAB000010 at -3 and ABAB000001 still print, so only the failing ewe is skipped.
    EXPECT_TRUE(listed.contains("ABAB000010") && listed.contains("ABAB000001")) << pdf.join('\n').toStdString();
}

TEST_F(Valoracion, MilkListOrders)
{
    rebanoLeche();
    // The health tags ES01 to ES07 are handed out in an order unlike the codes, so an order by tag
    // can be told from an order by code.
    for (const auto& [codigo, crotal] : {std::pair{"ABAB000004", "ES01"}, {"ABAB000001", "ES02"}, {"ABAB000005", "ES03"},
                                         {"ABAB000002", "ES04"}, {"ABAB000003", "ES05"}, {"ABAB000007", "ES06"},
                                         {"ABAB000008", "ES07"}})
        appendRecord("saneadas.dat", "saneadas.ind", {{"Identific", codigo}, {"CodSana", crotal}});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmProdLstVg>();
    // oTipo 1 lists the rows in tag order: 000004 (ES01), 000001 (ES02), 000005 (ES03) and so on.
    form->oTipo->setCurrentIndex(1);
    EXPECT_EQ(codigos(lines(*form)), QStringList({"ABAB000004", "ABAB000001", "ABAB000005", "ABAB000002", "ABAB000003",
                                                  "ABAB000007", "ABAB000008"}));
    // oOrden 1 sorts by the newest value, highest first: 130, 120, 110, 105, 100, 90, 60.
    form->oOrden->setCurrentIndex(1);
    EXPECT_EQ(codigos(lines(*form)), QStringList({"ABAB000004", "ABAB000001", "ABAB000002", "ABAB000007", "ABAB000008",
                                                  "ABAB000005", "ABAB000003"}));
}

TEST_F(Valoracion, MilkListNeedsTheFlockAndSaysWhenEmpty)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmProdLstVg>();
    // With the flock set but no evaluations, the run adds no preview and reports the missing data.
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay datos de valoración genética"});
    // With the flock code cleared, the run stops at the flock message and still shows nothing.
    kit::AppData().set(QStringLiteral("cSigla"), QString());
    msgs.expectError("Ha de indicar la ganadería a listar");
    EXPECT_TRUE(pdfText(*form).isEmpty());
}

TEST_F(Valoracion, BoundsTakeDigitsAndTheMinusSign)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmProdVgCarne>();
    form->oVgDesde->clear();
    form->oVgDesde->setFocus();
    // The letter and the full stop are refused; the digits and the minus sign are kept.
    QTest::keyClicks(form->oVgDesde, "-5a.");
    EXPECT_EQ(form->oVgDesde->text(), "-5");
    EXPECT_EQ(TFrmListaValoracion::Limite("-5"), -5);
    // As the three cases show, a trailing minus is ignored and an empty text gives 0.
    EXPECT_EQ(TFrmListaValoracion::Limite("12-"), 12);
    EXPECT_EQ(TFrmListaValoracion::Limite(""), 0);
}

// The meat flock: a value at the top bound, a newest value 0, defects, a ram, auxiliary ewes
// with equal values, a ewe of five lambings evaluated on two.
class VgCarne : public Valoracion {
protected:
    static void rebanoCarne()
    {
        // The auxiliary ewe's value of 50 equals the ram 000013's, so the order by value shows
        // which of the two comes first.
        auxiliar("ABAB000020");
        vgCarne("ABAB000020", "01/01/24", "50", {{"Partos", "3"}});
        genealo("ABAB000011", "H");
        // 999, the top bound, is still listed, and the herd AB set in the evaluation prints after
        // the code.
        vgCarne("ABAB000011", "01/01/24", "999", {{"Partos", "5"}, {"Rebano", "AB"}});
        genealo("ABAB000012", "H", {{"Puntos", "71"}});
        // The 2023 value of 80 is hidden by the 2024 value of 0, whose row prints only herd ZZ and
        // the date, then the defect of score 71.
        vgCarne("ABAB000012", "01/01/23", "80");
        vgCarne("ABAB000012", "01/01/24", "0", {{"Rebano", "ZZ"}, {"Estrellas", "3"}, {"Precision", "0.5"}});
        genealo("ABAB000013", "M");
        vgCarne("ABAB000013", "01/01/24", "50", {{"Partos", "3"}, {"Estrellas", "1"}, {"EstrellasR", "1"},
                                                {"DecilR", "7"}, {"Precision", "0.81"}});
        // Score 80 with no udder record prints no defect here.
        genealo("ABAB000014", "H", {{"Puntos", "80"}});
        vgCarne("ABAB000014", "01/01/24", "120", {{"Partos", "5"}});
        // Score -1 together with Maedi prints "Maedi Belfa".
        genealo("ABAB000015", "H", {{"Puntos", "-1"}});
        maedi("ABAB000015");
        vgCarne("ABAB000015", "01/01/24", "130", {{"Partos", "2"}});
        // Never evaluated, so never listed.
        genealo("ABAB000016", "H");
    }
};

TEST_F(VgCarne, MeatListRows)
{
    rebanoCarne();
    kit::ScriptedMessages msgs;
    auto* form = launch<TFrmProdVgCarne>(QStringLiteral("MNUPRODVGCARNE"));
    ASSERT_TRUE(form);
    const QStringList pdf = lines(*form);
    EXPECT_EQ(codigos(pdf), QStringList({"ABAB000011", "ABAB000012", "ABAB000013", "ABAB000014", "ABAB000015", "ABAB000020"}))
        << pdf.join('\n').toStdString();
    EXPECT_EQ(lineWith(pdf, "ABAB000011"), "ABAB000011 AB 01/01/24 999,00 5");
    // The newest value 0 hides the older one: herd and date, nothing else, and the defect.
    EXPECT_EQ(lineWith(pdf, "ABAB000012"), "ABAB000012 ZZ 01/01/24 Extrem. claros");
    EXPECT_EQ(lineWith(pdf, "ABAB000013"), "ABAB000013 01/01/24 50,00 1 7 0,810 3");
    EXPECT_EQ(lineWith(pdf, "ABAB000014"), "ABAB000014 01/01/24 120,00 5");
    EXPECT_EQ(lineWith(pdf, "ABAB000015"), "ABAB000015 01/01/24 130,00 2 Maedi Belfa");
    EXPECT_EQ(lineWith(pdf, "Total"), "Total 6 Ovejas");
    EXPECT_LT(ui.previews.back()->paper.width(), ui.previews.back()->paper.height()) << "portrait";

    // Highest value first; equal values as they were added, the auxiliary register first.
    form->oOrden->setCurrentIndex(1);
    // The values run 999, 130, 120, then the two values of 50, then 0.
    EXPECT_EQ(codigos(lines(*form)),
              QStringList({"ABAB000011", "ABAB000015", "ABAB000014", "ABAB000020", "ABAB000013", "ABAB000012"}));
    form->oOrden->setCurrentIndex(0);
    form->oSexo->setCurrentIndex(1);
    EXPECT_EQ(codigos(lines(*form)), QStringList{"ABAB000013"});
    form->oSexo->setCurrentIndex(0);
    // oMostrar 3 drops ABAB000012 and ABAB000015, the two rows that carry a defect word.
    form->oMostrar->setCurrentIndex(3);
    EXPECT_EQ(codigos(lines(*form)), QStringList({"ABAB000011", "ABAB000013", "ABAB000014", "ABAB000020"}));
}

TEST_F(VgCarne, OnlyGarvenzaAppliesTheThresholdsToTheEvaluation)
{
    rebanoCarne();
    // Five lambings in the register, two in her evaluation.
    genealo("ABAB000017", "H");
    // 200 clears the value threshold, but the evaluation's 2 lambings fall short of 3.
    vgCarne("ABAB000017", "01/01/24", "200", {{"Partos", "2"}});
    genealo("ABAB000018", "H");
    vgCarne("ABAB000018", "01/01/24", "200", {{"Partos", "4"}});
    // ABAB000018 passes on both value and lambings; only its CmSuspensas entry keeps it out.
    appendRecord("CmSuspensas.dat", "CmSuspensas.Ind", {{"Identific", "ABAB000018"}});
    // The Garvenza settings are a least value of 100, least lambings of 3, stars of 0 and "S" for
    // Maedi. ABAB000012 and 000013 fall below the value of 100.
    for (const auto& [clave, valor] : {std::pair{"GarvenzaVg", "100"}, {"GarvenzaPartos", "3"},
                                       {"GarvenzaEstrellas", "0"}, {"GarvenzaMaedi", "S"}})
        SAVECNFPRG(QString::fromLatin1(clave), QString::fromLatin1(valor));
    kit::ScriptedMessages msgs;
    auto form = open<TFrmProdVgCarne>();
    // Index 5 is the choice headed "Sólo Garvenza".
    form->oMostrar->setCurrentIndex(5);
    const QStringList pdf = lines(*form);
    // 000020 (auxiliary, 3 lambings) never; 000015 has Maedi; 000017 two lambings; 000018 suspended.
    EXPECT_EQ(codigos(pdf), QStringList({"ABAB000011", "ABAB000014"})) << pdf.join('\n').toStdString();
    EXPECT_TRUE(pdf.contains("Ovejas: Sólo Garvenza"));
    EXPECT_EQ(lineWith(pdf, "Total"), "Total 2 Ovejas");
}

} // namespace
