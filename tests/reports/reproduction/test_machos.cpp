// The male lambs of a lambing season ranked for bleeding, the mothers of male lambs, and the
// milk of the daughters of insemination against those of natural mating.
#include "inseminacion_fixture.h"
#include "../../common/append_record.h"

#include "reports/reproduction/FrmGenLstIns.h"
#include "reports/reproduction/FrmLstInsMachos.h"

#include <QComboBox>

using namespace report_test;

namespace {

// The shared season for both male-lamb forms. ABAB009001 insemination-covers ABAB000001 and
// ABAB000003, while ABAB009002 covers ABAB000002 with type "M". The births and milk indexes below
// build on those coverings.
class MaleLambs : public Inseminacion {
protected:
    // Pins the date the fixture treats as today, so the tests do not depend on the clock.
    kit::FixedToday today{xbase::Date::fromYmd(2024, 8, 1)};
    void SetUp() override
    {
        Inseminacion::SetUp();
        // The mothers list later marks the first sire's lambs IA and the second sire's lamb MN,
        // following these covering types.
        coverings({{"01/10/23", "ABAB009001", "ABAB000001", "I", ""},
                   {"01/10/23", "ABAB009002", "ABAB000002", "M", ""},
                   {"02/10/23", "ABAB009001", "ABAB000003", "I", ""}});
        // This male lamb left as VENDIDO. The bleeding list drops it, but the mothers list still
        // gives ABAB000002 a row for it.
        Cria vendido{"01/03/24", "000004", "M", "ABAB000002", "ABAB009002"};
        vendido.fechaBaja = "31/03/24";
        vendido.motivos = "VENDIDO";
        // ABAB000001's triplet (last field 3) has two males, each getting its own row, and a
        // female the bleeding list skips. ABAB000003 adds a single male a day later.
        births({{"01/03/24", "000001", "M", "ABAB000001", "ABAB009001", 3},
                {"01/03/24", "000002", "M", "ABAB000001", "ABAB009001", 3},
                {"01/03/24", "000003", "H", "ABAB000001", "ABAB009001", 3},
                vendido,
                {"02/03/24", "000005", "M", "ABAB000003", "ABAB009001"}});
        // Global milk indexes for two mothers and the sire; ABAB000002 has none and shows 0,00.
        // The bleeding rows end with the mean of mother and sire: (100+80)/2 = 90,00 and
        // (140+80)/2 = 110,00.
        for (auto [code, value] : {std::pair{"ABAB000001", "100"}, {"ABAB000003", "140"}, {"ABAB009001", "80"}})
            appendRecord("VgLeche.dat", "VgLeche.ind", {{"Identific", code}, {"Fecha", "01/01/24"}, {"Global", value}, {"Partos", "2"}});
        // ABAB000003 also gets a genealogy record with Filovi; only her bleeding row carries the F
        // mark.
        appendRecord("genealo.dat", "genealo.ind", {{"Identific", "ABAB000003"}, {"Sexo", "H"}, {"Filovi", "01/01/23"}});
    }
    // Opens a form on the window 01/03/24–02/03/24, which holds both birth dates of the fixture.
    template <class Form>
    std::unique_ptr<Form> season()
    {
        auto form = open<Form>();
        form->oDesde->setText("01/03/24");
        form->oHasta->setText("02/03/24");
        return form;
    }
    // Keeps only data rows, which start with a lamb number (0000…) or a mother code (ABAB…).
    // Headers and totals drop out.
    static QStringList rows(const QString& text)
    {
        QStringList out;
        for (const QString& l : text.split('\n'))
            if (QRegularExpression("^(0000|ABAB)").match(l).hasMatch()) out << l;
        return out;
    }
};

TEST_F(MaleLambs, LambsToBleedRankedByTheirIndexAndTheRunReused)
{
    kit::ScriptedMessages msgs;
    auto form = season<TFrmLstInsMachosASangrar>();
    QString text = pdfText(*form);
    EXPECT_TRUE(text.contains("Paridera desde 01/03/24 hasta 02/03/24")) << text.toStdString();
    // Sold lambs and female lambs are not listed; two males of one triplet, two rows.
    EXPECT_EQ(rows(text), (QStringList{"000005 02/03/24 ABAB000003 F 140,00 ABAB009001 80,00 110,00",
                                       "000001 01/03/24 ABAB000001 100,00 ABAB009001 80,00 90,00",
                                       "000002 01/03/24 ABAB000001 100,00 ABAB009001 80,00 90,00"}));
    EXPECT_TRUE(text.contains("3 machos"));
    // PROCESANDO messages measure how much the run read. Rerunning with nothing changed must leave
    // the count as it is.
    const int lecturas = msgs.count("PROCESANDO");
    EXPECT_GT(lecturas, 0);

    // The same question again: the rows of the last run, nothing read.
    EXPECT_EQ(rows(pdfText(*form)).size(), 3);
    EXPECT_EQ(msgs.count("PROCESANDO"), lecturas);

    // A lamb added in between: read again.
    births({{"02/03/24", "000006", "M", "ABAB000003", "ABAB009001", 2}});
    text = pdfText(*form);
    // A new birth record makes the form read again, so the count grows and a fourth row appears.
    EXPECT_GT(msgs.count("PROCESANDO"), lecturas);
    EXPECT_EQ(rows(text).size(), 4) << text.toStdString();

    // Another type of covering: none.
    form->oTipo->setCurrentIndex(2);
    // With oTipo on index 2 the form finds no covering and reports this message instead of
    // previewing.
    msgs.expectError("No existen inseminaciones en el día indicado");
    run(*form, false);
}

// Each blank date alone must stop the run with its own message. The defaults are checked first on
// every fresh form.
TEST_F(MaleLambs, DatesAreRequired)
{
    struct Case {
        const char* desde;
        const char* hasta;
        const char* error;
    } cases[] = {{"", "02/03/24", "Ha de indicar la fecha inicial de cubrición"},
                 {"01/03/24", "", "Ha de indicar la fecha final de cubrición"}};
    for (const Case& c : cases) {
        kit::ScriptedMessages msgs;
        auto form = open<TFrmLstInsMachosASangrar>();
        EXPECT_EQ(form->oDesde->text(), "28/02/24");
        EXPECT_EQ(form->oHasta->text(), "17/03/24");
        form->oDesde->setText(c.desde);
        form->oHasta->setText(c.hasta);
        msgs.expectError(c.error);
        run(*form, false);
    }
}

TEST_F(MaleLambs, MothersOfMaleLambs)
{
    // An abortion, which the entry screen stores with the sex "M": no male lamb, no row.
    births({{"02/03/24", "", "M", "ABAB000004", "ABAB009002", 0}});
    auto form = season<TFrmLstInsMadresConMachos>();
    QString text = pdfText(*form);
    // The mother without an evaluation stays with a minimum of 0.
    EXPECT_EQ(rows(text), (QStringList{"ABAB000001 000001 01/03/24 T 1 100,00 ABAB009001 IA 0,00",
                                       "ABAB000001 000002 01/03/24 T 1 100,00 ABAB009001 IA 0,00",
                                       "ABAB000002 000004 01/03/24 S 1 0,00 ABAB009002 MN 30,00",
                                       "ABAB000003 000005 02/03/24 S 1 140,00 ABAB009001 IA 0,00"}))
        << text.toStdString();
    EXPECT_TRUE(text.contains("4 madres con corderos machos"));

    // A minimum global index of 120 keeps only ABAB000003, whose index is 140,00; the other
    // mothers have 100 and 0.
    form->oMinVg->setText("120");
    EXPECT_EQ(rows(pdfText(*form)).size(), 1);
    form->oMinVg->setText("0");
    // A minimum of three lambings leaves no mother, so the form reports the error.
    form->oMinPartos->setText("3");
    kit::ScriptedMessages msgs;
    msgs.expectError("No existen partos de machos en las fechas indicadas");
    run(*form, false);
}

// Three daughters born 01/01/20. The Padre field with Cubricion "I" marks ABAB000001 as
// inseminated. ABAB000002 has "I" but no Padre, and ABAB000003 has Padre but "M"; both land under
// M. Natural.
class DaughtersOfInsemination : public Inseminacion {
protected:
    void SetUp() override
    {
        Inseminacion::SetUp();
        makeCatalogTable("produc.dat", "produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
        makeCatalogTable("rcontrol.dat", "rcontrol.ind", "RCONTROL", ESTRUCTURA("RCONTROL"));
        // Padre given and Cubricion "I": insemination; "I" without Padre: natural mating.
        appendRecord("genealo.dat", "genealo.ind",
                     {{"Identific", "ABAB000001"}, {"Sexo", "H"}, {"Nacimiento", "01/01/20"}, {"Padre", "ABAB009001"}, {"Cubricion", "I"}});
        appendRecord("genealo.dat", "genealo.ind", {{"Identific", "ABAB000002"}, {"Sexo", "H"}, {"Nacimiento", "01/01/20"}, {"Cubricion", "I"}});
        appendRecord("genealo.dat", "genealo.ind",
                     {{"Identific", "ABAB000003"}, {"Sexo", "H"}, {"Nacimiento", "01/01/20"}, {"Padre", "ABAB009001"}, {"Cubricion", "M"}});
        lactation("ABAB000001", "01/02/22", "200", "300", "150", true);
        lactation("ABAB000001", "01/02/23", "220", "500", "250", true);
        lactation("ABAB000001", "01/02/24", "100", "900", "900", false);   // not finished
        lactation("ABAB000002", "01/02/23", "180", "200", "100", true);
        lactation("ABAB000003", "01/02/23", "160", "400", "200", true);
    }
    // Writes a PRODUC record and an RCONTROL record keyed by ewe and lambing date. A SECADO date
    // marks the lactation finished; a blank one leaves it open and out of the averages.
    static void lactation(const char* code, const char* parto, const char* dias, const char* litros, const char* l120, bool seca)
    {
        appendRecord("produc.dat", "produc.ind",
                     {{"Ident", code}, {"Fech_Parto", parto}, {"Lac_T_Dias", dias}, {"Lact_Real", litros}, {"Orden_120D", l120}});
        appendRecord("rcontrol.dat", "rcontrol.ind", {{"Identific", code}, {"FPARTO", parto}, {"SECADO", seca ? "01/10/24" : ""}});
    }
};

TEST_F(DaughtersOfInsemination, FinishedLactationsByOrigin)
{
    auto form = open<TFrmGenLstIns>();
    // With oTipo on index 1 each ewe averages her finished lactations. ABAB000001: days
    // (200+220)/2 = 210, litres (300+500)/2 = 400, 120-day (150+250)/2 = 200. Her open 900-litre
    // lactation is ignored.
    form->oTipo->setCurrentIndex(1);
    QString text = pdfText(*form);
    QStringList lines = text.split('\n');
    EXPECT_EQ(lineWith(lines, "ABAB000001"), "ABAB000001 2 210,00 400,00 200,00") << text.toStdString();
    EXPECT_GT(lines.indexOf(lineWith(lines, "ABAB000002")), lines.indexOf("M. Natural"));
    EXPECT_EQ(lineWith(lines, "Inseminadas"), "Inseminadas 1 2,00 210,00 400,00 200,00");
    // ABAB000002 and ABAB000003 have one lactation each: (180+160)/2 = 170, (200+400)/2 = 300,
    // (100+200)/2 = 150.
    EXPECT_EQ(lineWith(lines, "M. Natural "), "M. Natural 2 1,00 170,00 300,00 150,00");
    // Averages of the ewe means rather than of lactations: (210+180+160)/3 = 183,33,
    // (400+200+400)/3 = 333,33, (200+100+200)/3 = 166,67. Lactations per ewe: 4/3 = 1,33.
    EXPECT_EQ(lineWith(lines, "Media total"), "Media total 3 1,33 183,33 333,33 166,67");

    // The lambing window leaves the ewe with one lactation; the birth window leaves out all.
    form->oTipo->setCurrentIndex(0);
    // A 2023 lambing window keeps only the 01/02/23 lactations, so the inseminated group shows
    // 220, 500 and 250.
    form->oDesde->setText("01/01/23");
    form->oHasta->setText("31/12/23");
    text = pdfText(*form);
    EXPECT_TRUE(text.contains("Desde la fecha de parto 01/01/23 hasta 31/12/23")) << text.toStdString();
    EXPECT_EQ(lineWith(text.split('\n'), "Inseminadas"), "Inseminadas 1 1,00 220,00 500,00 250,00");
    EXPECT_TRUE(lineWith(text.split('\n'), "ABAB000001").isEmpty()) << "summary";
    // Every daughter was born 01/01/20, so a birth window from 01/01/21 leaves nobody and only the
    // error remains.
    form->oNacDesde->setText("01/01/21");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors.value(ui.errors.size() - 1), "No hay ovejas con las condiciones indicadas");
}

} // namespace
