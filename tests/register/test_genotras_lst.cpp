// The list of non-registered ewes: its filters, orders and layout, read back from the preview.

#include "register/FrmGenOtrasLst.h"

#include "../reports/report_fixture.h"
#include "../shell/catalog_tables.h"

#include <QComboBox>

using namespace report_test;

namespace {

// Three genotype codes and four ewes. Ewe 1 has a health ear tag and Maedi S, ewe 2 is a male with
// a second bolus, ewe 3 has a leaving date and Maedi N, and ewe 4 has the lowest bolus and little
// else. unlockAll runs after the appends, before any form reads the table.
class GenOtrasLstTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        xbase::WorkArea::create("CodGenot.dat", {{"GENOTIPO", 'C', 7, 0}});
        auto codes = xbase::WorkArea::open("CodGenot.dat", {false, false, ""});
        for (const char* code : {"ARR/ARR", "ARQ/ARR", "ARR/VRQ"}) appendRow(*codes, {{"GENOTIPO", code}});
        codes->close();
        auto otras = xbase::WorkArea::open("otras.dat", {true, false, ""});
        otras->openIndex("otras.ind");
        const std::vector<std::map<std::string, std::string>> ewes{
            {{"IDENTIFIC", "ABAB000001"}, {"SEXO", "H"}, {"BOLO", "0724080000000030"}, {"GENOTIPO", "ARR/ARR"},
             {"MAEDI", "S"}, {"NACIMIENTO", "20200105"}, {"TIPO_NAC", "D"}, {"MOTIVODESC", "C"}, {"CODSANA", "ES010000000001"}},
            {{"IDENTIFIC", "ABAB000002"}, {"SEXO", "M"}, {"BOLO", "0724080000000010"}, {"BOLO2", "9810000000000099"},
             {"GENOTIPO", "ARQ/ARR"}, {"NACIMIENTO", "20210105"}, {"TIPO_NAC", "S"}, {"MOTIVODESC", "N"}},
            {{"IDENTIFIC", "ABAB000003"}, {"SEXO", "H"}, {"BOLO", "0724080000000020"}, {"GENOTIPO", "ARR/VRQ"},
             {"MAEDI", "N"}, {"NACIMIENTO", "20190105"}, {"FECHABAJA", "20240301"}, {"MOTIVODESC", "O"}},
            {{"IDENTIFIC", "ABAB000004"}, {"SEXO", "H"}, {"BOLO", "0724080000000005"}, {"GENOTIPO", "ARR/ARR"}},
        };
        for (const auto& e : ewes) appendRow(*otras, e);
        otras->unlockAll();
    }
    // The preview's lines that begin with a ewe's code or hold a bolus alone.
    QStringList rows(TFrmGenOtrasLst& form)
    {
        // Ewe lines, second-bolus lines and the total line, taken from the preview text in printed
        // order.
        QStringList out;
        for (const QString& l : pdfText(form).split(u'\n'))
            if (l.startsWith(QStringLiteral("ABAB")) || l.startsWith(QStringLiteral("981000 ")) || l.startsWith(QStringLiteral("Total ")))
                out << l;
        return out;
    }
};

TEST_F(GenOtrasLstTest, TransponderOrderWithACodeRange)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenOtrasLst>();
    form->oOvejaDesde->setText(QStringLiteral("ABAB000001"));
    form->oOvejaHasta->setText(QStringLiteral("ABAB000003"));
    // Index 2 is the bolus order: 010, 020, 030. Ewe 4's lowest bolus, 005, is left out by the
    // code range.
    form->oOrden->setCurrentIndex(2);
    // Expected dates are built with DTOC2, as the preview prints them. A bolus prints as its first
    // six and last ten digits, the health tag comes before it and the leaving date comes last; C,
    // N and O print as Cruce, Negra and Otros.
    const QString born1 = DTOC2(xbase::Date::fromYmd(2020, 1, 5)), born2 = DTOC2(xbase::Date::fromYmd(2021, 1, 5)),
                  born3 = DTOC2(xbase::Date::fromYmd(2019, 1, 5)), left3 = DTOC2(xbase::Date::fromYmd(2024, 3, 1));
    // In bolus order; the second bolus on a line of its own; a blank Maedi prints blank.
    EXPECT_EQ(rows(*form),
              (QStringList{"ABAB000002 072408 0000000010 Macho " + born2 + " " + TIPOPARTO("S") + " Negra ARQ/ARR",
                           "981000 0000000099",
                           "ABAB000003 072408 0000000020 Hembra " + born3 + " Otros No ARR/VRQ " + left3,
                           "ABAB000001 ES010000000001 072408 0000000030 Hembra " + born1 + " " + TIPOPARTO("D") +
                               " Cruce Si ARR/ARR",
                           "Total 3 ovejas."}));
}

// The code range holds both its ends in every order; "Crotal Junta" lists by health ear tag,
// the ewes without one first.
TEST_F(GenOtrasLstTest, CodeOrderAndEarTagOrderWithACodeRange)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenOtrasLst>();
    struct Case {
        int orden;
        const char* desde;
        const char* hasta;
        QStringList codigos;
    } cases[] = {
        {0, "ABAB000002", "ABAB000003", {"ABAB000002", "ABAB000003"}},
        {0, "", "ABAB000001", {"ABAB000001"}},
        {1, "", "", {"ABAB000002", "ABAB000003", "ABAB000004", "ABAB000001"}},
        {1, "ABAB000001", "ABAB000003", {"ABAB000002", "ABAB000003", "ABAB000001"}},
    };
    // Each case sets the order and both ends before reading, and an empty end leaves that side
    // open. Order 1 lists ewes 2, 3 and 4, which have no health tag, first in code order, and ewe
    // 1 last.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.orden) + " " + c.desde + "-" + c.hasta);
        form->oOrden->setCurrentIndex(c.orden);
        form->oOvejaDesde->setText(QLatin1String(c.desde));
        form->oOvejaHasta->setText(QLatin1String(c.hasta));
        QStringList codigos;
        for (const QString& r : rows(*form))
            if (r.startsWith(QStringLiteral("ABAB"))) codigos << r.section(u' ', 0, 0);
        EXPECT_EQ(codigos, c.codigos);
    }
}

TEST_F(GenOtrasLstTest, FiltersAndTheGenotypeTypedOverTheMarks)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenOtrasLst>();
    // Codes of the printed lines, leaving out the second-bolus lines; the total line contributes
    // the word Total.
    const auto codes = [&] {
        QStringList out;
        for (const QString& r : rows(*form))
            if (!r.startsWith(QStringLiteral("981000"))) out << r.section(u' ', 0, 0);
        return out;
    };
    // Genotypes marked in the multi-select.
    msgs.expectDialog("TFrmMarcaGenotipo").handle([](QDialog& d) {
        auto& list = static_cast<TFrmMarcaGenotipo&>(d);
        list.Toggle(1); // ARR/ARR, second in code order
        return 1;
    });
    form->oSeleccionarGenotipos->click();
    msgs.verify();
    // The mark lands in aGeno, and ARR/ARR selects ewes 1 and 4.
    EXPECT_EQ(form->aGeno, QStringList{"ARR/ARR"});
    EXPECT_EQ(codes(), (QStringList{"ABAB000001", "ABAB000004", "Total"}));
    // Three letters typed take over from the marks; seven letters are a code's start.
    form->oGenotipo->setText(QStringLiteral("VRQ"));
    // Only ewe 3's ARR/VRQ contains VRQ.
    EXPECT_EQ(codes(), (QStringList{"ABAB000003", "Total"}));
    form->oGenotipo->setText(QStringLiteral("ARQ/ARR"));
    EXPECT_EQ(codes(), (QStringList{"ABAB000002", "Total"}));
    // Both the typed text and the marks are cleared, otherwise either would keep filtering the
    // cases below.
    form->oGenotipo->clear();
    form->aGeno.clear();

    struct Case {
        QComboBox* list;
        int item;
        QStringList expected;
    } cases[] = {
        {form->oSexo, 1, {"ABAB000002", "Total"}},
        {form->oSituacion, 2, {"ABAB000003", "Total"}},
        {form->oSituacion, 1, {"ABAB000001", "ABAB000002", "ABAB000004", "Total"}},
        {form->oDesc, 1, {"ABAB000001", "Total"}},
        {form->oMaedi, 2, {"ABAB000003", "Total"}},
    };
    // Each list goes back to its first item after its case, so only one filter acts at a time. By
    // the data, sex 1 is male, situation 2 is the ewe with a leaving date, situation 1 is those
    // without one, and Maedi 2 is the N ewe.
    for (const Case& c : cases) {
        c.list->setCurrentIndex(c.item);
        EXPECT_EQ(codes(), c.expected) << c.list->objectName().toStdString() << " " << c.item;
        c.list->setCurrentIndex(0);
    }
    // Born in 2020 keeps only ewe 1 (20200105).
    form->oDesde->setText(DTOC2(xbase::Date::fromYmd(2020, 1, 1)));
    form->oHasta->setText(DTOC2(xbase::Date::fromYmd(2020, 12, 31)));
    EXPECT_EQ(codes(), (QStringList{"ABAB000001", "Total"}));

    // None left: the message, no output.
    form->oSexo->setCurrentIndex(1);
    // Males born in 2020 leave nobody: there is no preview text, and the message is recorded in
    // ui.errors.
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay ovejas que cumplan la selección"});
}

TEST_F(GenOtrasLstTest, AGenotypeThatIsNoCodeIsRefused)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenOtrasLst>();
    // Each typed value is refused before any output. XYZ is no code, ARR/AR is too short, and
    // ARR/ARQ is absent even though ARQ/ARR exists, so the halves are not swapped to find a match.
    for (const char* typed : {"XYZ", "ARR/AR", "ARR/ARQ"}) {
        form->oGenotipo->setText(QLatin1String(typed));
        msgs.expectError(QStringLiteral("Código de genotipo no válido"));
        EXPECT_TRUE(pdfText(*form).isEmpty()) << typed;
        msgs.verify();
    }
}

} // namespace
