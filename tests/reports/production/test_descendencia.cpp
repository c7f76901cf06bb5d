// The daughters of an animal: which records are daughters (sire or mother matched in full,
// sons left out, culled ones in), their milk production in the summary and detailed forms
// with the means over the finished lactations, and their meat values.
#include "genetica_fixture.h"

#include "reports/production/FrmCarneDesc.h"
#include "reports/production/FrmProdDesc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace genetica_test;
using report_test::lineWith;

namespace {

class Descendencia : public GeneticaTest {
protected:
    // Ram ABAB0001 (a short code, stored padded): two daughters in the genealogy, one culled,
    // a son, and a ewe whose sire's code only begins with the ram's.
    static void hijasDelMacho()
    {
        genealo("ABAB0001", "M");
        genealo("ABAB000201", "H", {{"Padre", "ABAB0001"}, {"Nacimiento", "01/01/20"}});
        genealo("ABAB000202", "H", {{"Padre", "ABAB0001"}, {"Nacimiento", "01/01/21"}});
        // A son is not listed: only female offspring count, so ABAB000203 never appears.
        genealo("ABAB000203", "M", {{"Padre", "ABAB0001"}});
        // ABAB000123 begins with ABAB0001, yet 204 is not listed, because the sire's code must
        // match in full.
        genealo("ABAB000204", "H", {{"Padre", "ABAB000123"}});
        // A culled daughter still counts. Her code sorts her before ABAB000201.
        baja("ABAB000150", "H", {{"Padre", "ABAB0001"}, {"Nacimiento", "01/06/20"}, {"FBaja", "01/01/24"}});
        // 732 days after her birth.
        produc("ABAB000201", "02/01/22", {{"N_Crias", "2"}, {"Lac_T_Dias", "200"}, {"Lact_Real", "300"},
                                          {"Produccion", "280"}, {"Grasa", "6.5"}, {"Proteinas", "5.25"},
                                          {"Orden_120D", "150.5"}, {"Fijo_A6", "310"}, {"KgGrasa", "19.5"},
                                          {"KgProt", "15.75"}, {"KgExtrac", "35.25"}, {"Extracto", "11.75"},
                                          {"Celulas", "250"}});
        // A control with an end date marks the lactation as finished. Only finished lactations
        // enter the detailed means.
        control("ABAB000201", "02/01/22", "01/08/22");
        // Ages print in whole months, truncated. 732 days after birth give 24, ABAB000150's 730
        // days give 23, and 10/01/23 and 15/01/24 give 36 and 48.
        produc("ABAB000201", "10/01/23", {{"N_Crias", "1"}, {"Lac_T_Dias", "180"}, {"Lact_Real", "250"},
                                          {"Orden_120D", "140"}});
        control("ABAB000201", "10/01/23", "01/08/23");
        // Still milked.
        produc("ABAB000201", "15/01/24", {{"N_Crias", "1"}, {"Lac_T_Dias", "100"}, {"Lact_Real", "120"},
                                          {"Orden_120D", "90"}});
        control("ABAB000201", "15/01/24", "");
        produc("ABAB000150", "01/06/22", {{"N_Crias", "1"}, {"Lac_T_Dias", "100"}, {"Lact_Real", "100"},
                                          {"Orden_120D", "100"}});
        control("ABAB000150", "01/06/22", "01/12/22");
    }
    // Keeps only the data lines: each daughter's row (it starts with her code), the totals, and a
    // daughter's further lactations, which start with her age and a date instead of a code.
    static QStringList datos(const QStringList& lines)
    {
        QStringList out;
        for (const QString& l : lines)
            if (l.startsWith("ABAB") || l.startsWith("Total") || l.contains(QRegularExpression("^\\d+ \\d\\d/\\d\\d/\\d\\d")))
                out << l;
        return out;
    }
};

TEST_F(Descendencia, SummaryTakesEachDaughtersFirstLactation)
{
    hijasDelMacho();
    kit::ScriptedMessages msgs;
    auto* form = launch<TFrmProdDesc>(QStringLiteral("MNUPRODDESC"));
    ASSERT_TRUE(form);
    form->oOveja->setText("ABAB0001");
    const QStringList pdf = lines(*form);
    // The summary takes one lactation per daughter. 150.5 at 120 days prints rounded as 151.
    // ABAB000202 has no lactation, prints her code alone, and still counts among the 3 ovejas.
    EXPECT_EQ(pdf.value(0), "Descendencia del Macho ABAB0001 14/06/24") << pdf.join('\n').toStdString();
    // Means over the two first lactations: (100 + 200) / 2 days, (100 + 300) / 2 litres,
    // (100 + 150.5) / 2 at 120 days.
    EXPECT_EQ(datos(pdf), QStringList({"ABAB000150 23 01/06/22 1 100 100 100", "ABAB000201 24 02/01/22 2 200 300 151",
                                       "ABAB000202", "Total 3 ovejas 150 200 125"}))
        << pdf.join('\n').toStdString();
    EXPECT_TRUE(lineWith(pdf, "Hijas").startsWith("Hijas 1 Parto 1 Parto Crías Días Litros 120 Días"));
}

TEST_F(Descendencia, DetailedPrintsEveryLactationAndAveragesTheFinishedOnes)
{
    hijasDelMacho();
    kit::ScriptedMessages msgs;
    auto form = open<TFrmProdDesc>();
    form->oOveja->setText("ABAB0001");
    form->oTipo->setCurrentIndex(1);
    // The detailed form prints every lactation, including the still-milked one (90 at 120 days),
    // but leaves that one out of the means. Figures with decimals print with two here, so 150.5
    // reads 150,50.
    const QStringList pdf = lines(*form);
    // Means over three finished lactations: 480 / 3 days, 650 / 3 litres, 390.5 / 3 at 120 days.
    EXPECT_EQ(datos(pdf), QStringList({"ABAB000150 23 01/06/22 1 100 100 100,00",
                                       "ABAB000201 24 02/01/22 2 200 300 280 6,50 5,25 150,50 310 19,50 15,75 35,25 11,75 250",
                                       "36 10/01/23 1 180 250 140,00", "48 15/01/24 1 100 120 90,00", "ABAB000202",
                                       "Total 3 ovejas 160 217 130,17"}))
        << pdf.join('\n').toStdString();
}

TEST_F(Descendencia, AnEweWithoutDaughtersAndTheCodeChecks)
{
    hijasDelMacho();
    kit::ScriptedMessages msgs;
    auto form = open<TFrmProdDesc>();
    // ABAB000202 is a ewe with no offspring at all, so the listing stops with an error and no PDF.
    form->oOveja->setText("ABAB000202");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay descendencia de la oveja indicada"});

    // Leaving the field: an empty code and an unknown one keep the focus there.
    for (const char* codigo : {"", "ABAB999999"}) {
        msgs.expectError(*codigo ? "Código de oveja inexistente" : "Ha de indicar el código de la oveja");
        type(form->oOveja, codigo);
        form->oTipo->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), form->oOveja) << codigo;
    }
    // The flock's code completes a typed number.
    type(form->oOveja, "000201");
    form->oTipo->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->oOveja->text(), "ABAB000201");
    EXPECT_EQ(QApplication::focusWidget(), form->oTipo);
}

TEST_F(Descendencia, MeatDaughtersWithTheirValues)
{
    hijasDelMacho();
    // The mother is an auxiliary ewe, and her daughters are found through Madre. 302 is entered
    // before 301 yet listed after it, because the list is sorted by code.
    auxiliar("ABAB000300");
    genealo("ABAB000302", "H", {{"Madre", "ABAB000300"}});
    genealo("ABAB000301", "H", {{"Madre", "ABAB000300"}});
    // The values show the formats: 110.5 prints 110,50 and precision 0.66 prints 0,660. A daughter
    // without a meat value prints her code alone.
    vgCarne("ABAB000301", "01/01/24", "110.5", {{"Partos", "3"}, {"Estrellas", "3"}, {"DecilR", "8"}, {"Precision", "0.66"}});
    vgCarne("ABAB000201", "01/01/24", "95", {{"Partos", "2"}, {"EstrellasR", "1"}, {"DecilR", "4"}, {"Precision", "0.5"}});
    kit::ScriptedMessages msgs;
    auto* form = launch<TFrmCarneDesc>(QStringLiteral("MNUCARBEDESC"));
    ASSERT_TRUE(form);
    form->oOveja->setText("ABAB000300");
    QStringList pdf = lines(*form);
    EXPECT_EQ(pdf.value(0), "DESCENDENCIA DE LA HEMBRA ABAB000300 14/06/24") << pdf.join('\n').toStdString();
    EXPECT_EQ(datos(pdf), QStringList({"ABAB000301 3 110,50 3 8 0,660", "ABAB000302", "Total 2 ovejas"}));

    // The heading names the parent's sex: HEMBRA for ABAB000300, MACHO for the ram.
    form->oOveja->setText("ABAB0001");
    pdf = lines(*form);
    EXPECT_EQ(pdf.value(0), "DESCENDENCIA DEL MACHO ABAB0001 14/06/24");
    EXPECT_EQ(datos(pdf), QStringList({"ABAB000150", "ABAB000201 2 95,00 1 4 0,500", "ABAB000202", "Total 3 ovejas"}));
    EXPECT_TRUE(lineWith(pdf, "Oveja").startsWith("Oveja Partos V. G. * Decil Precisión"));

    // An unknown code is refused there; an empty one closes the dialog.
    msgs.expectError("Código de oveja inexistente");
    form->oOveja->setText("ABAB999999");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), form->oOveja);
    EXPECT_TRUE(form->isVisible());
    // QPointer turns null once the form is destroyed, so the check tells a deleted dialog apart
    // from one merely hidden.
    const QPointer<TFrmCarneDesc> shown(form);
    form->oOveja->clear();
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_TRUE(shown.isNull()) << "the dialog stayed";
}

} // namespace
