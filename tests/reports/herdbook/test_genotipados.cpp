// The genotyped animals listing and the genomics bleeding list: the merged walk of the three
// registers, the genotype, sex, situation, date and saleability filters and the four layouts;
// the bleeding list's two thresholds, its sex choice and what it saves.
#include "herdbook_fixture.h"

#include "reports/herdbook/FrmGenBolLstSangrarGenomica.h"
#include "reports/herdbook/FrmLstGeno.h"
#include "kit/Settings.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

using namespace report_test;
using herdbook_test::HerdBookTest;

namespace {

// The fixture's codgenot rows hold a genotype and two S/N flags. The saleability cases below read
// the second column as saleable for males and the third as saleable for females.
class Genotyped : public HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        // ARQ/ARQ appears only on the culled record of ABAB000002, so any filter that leaves the
        // culls out finds no animal of that genotype.
        codgenot({{"ARR/ARR", "S", "S"}, {"ARQ/ARR", "N", "S"}, {"ARQ/ARQ", "N", "N"}});
        genealo("ABAB000001", "M", "", {{"Genotipo", "ARR/ARR"}, {"Analisis", "01/02/24"}});
        genealo("ABAB000002", "H", "", {{"Genotipo", "ARQ/ARR"}, {"Analisis", "02/02/24"}});
        genealo("ABAB000003", "H", "", {{"Analisis", "03/02/24"}});           // sent, no result yet
        // A cull with the same code as a genealogy animal but a different sex and genotype; the
        // listing shows both as separate lines.
        baja("ABAB000002", "M", "01/01/24", {{"Genotipo", "ARQ/ARQ"}, {"Tipo_nac", "S"}});
        baja("ABAB000004", "", "01/01/24", {{"Genotipo", "ARQ/ARR"}});         // no birth type: a female
        // The auxiliary register has no sex column here, and the expected lines print this animal
        // as Hembra.
        auxiliar("ABAB000005", {{"Genotipo", "ARR/ARR"}});
        genealo("CDCD000001", "M", "", {{"Genotipo", "ARR/ARR"}});             // another flock
    }
};

// Gathers every ABAB code found on each line, in line order and with several per line allowed. The
// word boundaries skip codes embedded in longer tokens, and the CD flock never matches.
QStringList codigos(const QStringList& lines)
{
    QStringList out;
    static const QRegularExpression code(QStringLiteral("\\bABAB\\d{6}\\b"));
    for (const QString& l : lines)
        for (auto it = code.globalMatch(l); it.hasNext();) out << it.next().captured();
    return out;
}

// Each case opens a fresh form and sets its criteria. It then finds the first expected line in the
// report and compares only the slice of that length from there, so headers before it and anything
// after the total are ignored.
TEST_F(Genotyped, TheFiltersAndTheirLayouts)
{
    kit::ScriptedMessages msgs;
    struct Case {
        const char* nombre;
        std::function<void(TFrmLstGeno&)> criterios;
        QStringList lineas;   // the report's lines from the first animal on, with the total
    } cases[] = {
        // The same number in the genealogy and the culls twice, the genealogy first.
        {"every genotyped animal", [](TFrmLstGeno&) {},
         {"ABAB000001 ARR/ARR Macho", "ABAB000002 ARQ/ARR Hembra", "ABAB000002 ARQ/ARQ Macho", "ABAB000004 ARQ/ARR Hembra",
          "ABAB000005 ARR/ARR Hembra", "5 ovejas"}},
        {"part of a genotype", [](TFrmLstGeno& f) { f.oGenotipo->setText("ARQ"); },
         {"ABAB000002 ARQ/ARR Hembra", "ABAB000002 ARQ/ARQ Macho", "ABAB000004 ARQ/ARR Hembra", "3 ovejas"}},
        {"part and sex: three pairs a line", [](TFrmLstGeno& f) {
             // A part of a code plus a chosen sex packs code and genotype pairs three to a line;
             // with sex index 2 (females) the culled male ARQ/ARQ drops out.
             f.oGenotipo->setText("ARR");
             f.oSexo->setCurrentIndex(2);
         },
         {"ABAB000002 ARQ/ARR ABAB000004 ARQ/ARR ABAB000005 ARR/ARR", "3 ovejas"}},
        {"a whole code", [](TFrmLstGeno& f) { f.oGenotipo->setText("ARR/ARR"); },
         {"ABAB000001 Macho ABAB000005 Hembra", "2 ovejas"}},
        {"a whole code and the sex: codes only", [](TFrmLstGeno& f) {
             f.oGenotipo->setText("ARQ/ARR");
             f.oSexo->setCurrentIndex(2);
         },
         {"ABAB000002 ABAB000004", "2 ovejas"}},
        {"males", [](TFrmLstGeno& f) { f.oSexo->setCurrentIndex(1); }, {"ABAB000001 ARR/ARR ABAB000002 ARQ/ARQ", "2 machos"}},
        {"culled", [](TFrmLstGeno& f) { f.oSituacion->setCurrentIndex(2); },
         {"ABAB000002 ARQ/ARQ Macho", "ABAB000004 ARQ/ARR Hembra", "2 ovejas"}},
        {"analysis date", [](TFrmLstGeno& f) { f.oFecAnalisis->setText("02/02/24"); }, {"ABAB000002 ARQ/ARR Hembra", "1 ovejas"}},
        // Saleable males and females by their genotype's table row.
        {"saleable males", [](TFrmLstGeno& f) {
             // Sex index 1 keeps males, and oMachosVend index 1 keeps those whose row flags them
             // saleable, so ABAB000002's ARQ/ARQ (N) is dropped.
             f.oSexo->setCurrentIndex(1);
             f.oMachosVend->setCurrentIndex(1);
         }, {"ABAB000001 ARR/ARR", "1 machos"}},
        {"females not saleable", [](TFrmLstGeno& f) { f.oHembrasVend->setCurrentIndex(2); },
         {"ABAB000001 ARR/ARR Macho", "ABAB000002 ARQ/ARQ Macho", "2 ovejas"}},
        // Marks replace the saleability asked for before.
        {"marked genotypes", [](TFrmLstGeno& f) {
             // With marks set, ABAB000005's ARR/ARR passes even though the not-saleable filter
             // alone would have dropped it.
             f.oHembrasVend->setCurrentIndex(2);
             for (auto& [g, marca] : f.aGenotipos)
                 if (g == "ARQ/ARQ" || g == "ARR/ARR") marca = "Si";
         },
         {"ABAB000001 ARR/ARR Macho", "ABAB000002 ARQ/ARQ Macho", "ABAB000005 ARR/ARR Hembra", "3 ovejas"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        auto f = open<TFrmLstGeno>();
        c.criterios(*f);
        const QStringList lines = this->lines(*f);
        // indexOf needs an exact line match, so the expected text must equal the report line after
        // the helper's spacing.
        const qsizetype first = lines.indexOf(c.lineas.first());
        ASSERT_GE(first, 0) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.mid(first, c.lineas.size()), c.lineas) << lines.join('\n').toStdString();
    }
}

TEST_F(Genotyped, TheGenotypeFieldAndTheAnalysisList)
{
    kit::ScriptedMessages msgs;
    auto f = open<TFrmLstGeno>();
    // Each value is rejected with the error and an empty report, including ARR/AR, a prefix of a
    // real code.
    for (const char* g : {"ARR/AR", "XYZ", "ZZZ/ZZZ"}) {
        f->oGenotipo->setText(g);
        msgs.expectError("Código de genotipo no válido");
        EXPECT_TRUE(pdfText(*f).isEmpty()) << g;
        EXPECT_TRUE(msgs.allMet()) << g;
    }
    // Clearing the field keeps the last invalid code from rejecting the analysis run below.
    f->oGenotipo->clear();
    // The animals sent for analysis without a result; the other filters are hidden.
    f->oAnalisis->setCurrentIndex(0);
    // Index 0 of oAnalisis lists animals sent without a result and hides the other filters; index
    // 1 shows them again.
    EXPECT_FALSE(f->oSexo->isVisible());
    const QStringList lines = this->lines(*f);
    EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Análisis Sexo");
    // Only the genealogy animal with an analysis date and no genotype qualifies.
    EXPECT_EQ(codigos(lines), QStringList{"ABAB000003"});
    EXPECT_EQ(lineWith(lines, "ABAB000003"), "ABAB000003 03/02/24 Hembra");
    EXPECT_EQ(lineWith(lines, "1 ovejas"), "1 ovejas");
    f->oAnalisis->setCurrentIndex(1);
    EXPECT_TRUE(f->oSexo->isVisible());
}

TEST_F(Genotyped, EmptyRegistersAndNothingToList)
{
    kit::ScriptedMessages msgs;
    {
        // The braces close this form before the register files below are removed and rebuilt.
        auto f = open<TFrmLstGeno>();
        f->oGenotipo->setText("ARQ/ARQ");
        // Situation index 1 leaves out the culls register, the only place ARQ/ARQ occurs, so
        // nothing matches.
        f->oSituacion->setCurrentIndex(1);
        EXPECT_TRUE(pdfText(*f).isEmpty());
        EXPECT_EQ(ui.errors.last(), "No hay ovejas que cumplan las condiciones indicadas");
    }
    for (const char* t : {"genealo", "bajas", "fundacio"}) {
        QFile::remove(path(QString(t) + ".dat"));
        QFile::remove(path(QString(t) + ".ind"));
    }
    // The three registers are recreated empty with their catalog structures. This separates the
    // "No existen datos" message from the no-match message above.
    makeCatalogTable("genealo.dat", "genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
    makeCatalogTable("bajas.dat", "bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
    makeCatalogTable("fundacio.dat", "fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
    auto f = open<TFrmLstGeno>();
    msgs.expectError("No existen datos");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_TRUE(msgs.allMet());
}

// Each animal gets one VgLeche record whose precision is compared with the young or the adult
// threshold, chosen by age on the fixed date.
class Bleeding : public HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        // An empty genomica table, so only the record added below marks an animal as already
        // genotyped.
        makeCatalogTable("genomica.dat", "genomica.ind", "GENOMICA", ESTRUCTURAASOCIACION("GENOMICA"));
        // Today 15/06/24: 1825 days back is 17/06/19.
        animal("ABAB000001", "M", "17/06/19", "0.42");   // young by one day: 0.40 applies
        animal("ABAB000002", "H", "16/06/19", "0.42");   // adult: 0.45 applies
        // Listed, so the threshold is inclusive: precision equal to 0.45 passes.
        animal("ABAB000003", "H", "16/06/19", "0.45");   // equal to the threshold
        animal("ABAB000004", "H", "01/01/20", "0.90");   // already genotyped
        appendRecord("genomica.dat", "genomica.ind", {{"Identific", "ABAB000004"}});
        // The auxiliary animal's age comes from its entry date; at 0.50 it clears either
        // threshold.
        auxiliar("ABAB000005", {{"FechaI", "01/01/24"}});
        vg("ABAB000005", "0.50");
    }
    static void vg(const std::string& code, const std::string& precision)
    {
        appendRecord("VgLeche.dat", "VgLeche.ind", {{"Identific", code}, {"Fecha", "01/01/24"}, {"Global", "1"}, {"Precision", precision}});
    }
    static void animal(const std::string& code, const std::string& sexo, const std::string& nacido, const std::string& precision)
    {
        genealo(code, sexo, nacido);
        vg(code, precision);
    }
    // Held as a member so every age in the test is measured from 15/06/24.
    kit::FixedToday today{kit::textToDate("15/06/24")};
};

TEST_F(Bleeding, TheThresholdsByAgeAndTheSex)
{
    kit::ScriptedMessages msgs;
    struct Case {
        int sexo;
        QStringList codigos;
    } cases[] = {
        {0, {"ABAB000001", "ABAB000003", "ABAB000005"}},
        {1, {"ABAB000001"}},                                   // no auxiliary animal for males
        {2, {"ABAB000003", "ABAB000005"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sexo);
        auto f = open<TFrmGenBolLstSangrarGenomica>();
        // The dialog shows the thresholds with a decimal comma, while the saved settings below use
        // a point.
        EXPECT_EQ(f->oGnmFia->text(), "0,45");
        EXPECT_EQ(f->oGnmFiaJoven->text(), "0,40");
        // Index 0 is both sexes, 1 males, 2 females.
        f->oSexo->setCurrentIndex(c.sexo);
        const QStringList lines = this->lines(*f);
        EXPECT_EQ(codigos(lines), c.codigos) << lines.join('\n').toStdString();
        EXPECT_EQ(lineWith(lines, "Total"), QString("Total %1 animales").arg(c.codigos.size()));
    }
    EXPECT_EQ(LOADCNFPRG("CnfEquivGnmFia"), "0.45");
    EXPECT_EQ(LOADCNFPRG("CnfEquivGnmFiaJoven"), "0.40");
    auto f = open<TFrmGenBolLstSangrarGenomica>();
    // At 0.99 nothing qualifies. The new thresholds are still saved even though the report is
    // empty and errors out.
    f->oGnmFia->setText("0,99");
    f->oGnmFiaJoven->setText("0,99");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors.last(), "No hay animales que sangrar");
    EXPECT_EQ(LOADCNFPRG("CnfEquivGnmFia"), "0.99");
}

// An animal whose age is not known gets neither threshold: it is left out and counted.
TEST_F(Bleeding, AnimalsWithoutBirthDateAreLeftOutAndCounted)
{
    animal("ABAB000006", "H", "", "0.90");
    // Counted despite a precision of 0.10, so the missing date is counted before any threshold
    // applies. The three are ABAB000006, ABAB000007 and ABAB000008; ABAB000009 is not counted.
    animal("ABAB000007", "M", "", "0.10");
    auxiliar("ABAB000008", {});
    vg("ABAB000008", "0.90");
    animal("ABAB000009", "H", "", "0.90");
    appendRecord("genomica.dat", "genomica.ind", {{"Identific", "ABAB000009"}}); // already genotyped: not counted
    kit::ScriptedMessages msgs;
    auto f = open<TFrmGenBolLstSangrarGenomica>();
    const QStringList lines = this->lines(*f);
    EXPECT_EQ(codigos(lines), (QStringList{"ABAB000001", "ABAB000003", "ABAB000005"})) << lines.join('\n').toStdString();
    EXPECT_EQ(lineWith(lines, "sin fecha"), "3 animales sin fecha de nacimiento");
}

TEST_F(Bleeding, WithoutTheGenomicsTableNothingOpens)
{
    kit::ScriptedMessages msgs;
    QFile::remove(path("genomica.dat"));
    // Removing genomica.dat makes the menu entry refuse with this message, and no form is
    // registered under the dialog's class name.
    msgs.expectError("Los datos procedentes de Zolta no están actualizados para utilizar esta opción");
    MNUGENBOLLSTSANGRARGENOMICA();
    EXPECT_TRUE(msgs.allMet());
    EXPECT_FALSE(GETFORM("TFrmGenBolLstSangrarGenomica"));
}

} // namespace
