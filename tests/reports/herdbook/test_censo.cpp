// The flock counts and the listing of live animals.
#include "herdbook_fixture.h"

#include "common/Codigos.h"
#include "reports/herdbook/FrmGenLstNum.h"
#include "reports/herdbook/FrmGenLstVivas.h"

#include <QComboBox>

using namespace herdbook_test;
using report_test::lineWith;

namespace {

// Counts fixes today at 01/01/24, so each age and the breeding-ewe/ewe-lamb split below is
// measured from that date.
class Counts : public HerdBookTest {
protected:
    kit::FixedToday today{kit::textToDate(QStringLiteral("01/01/24"))};
};

// Ages come from 01/01/24: the ewes are 2 and 1 years old (mean 1,50), the ram is 3 (3,00), and
// all three together average (2+1+3)/3 = 2,00.
TEST_F(Counts, MeanAgesLeaveOutAnimalsWithoutBirthDate)
{
    genealo("ABAB000001", "H", "01/01/22");
    genealo("ABAB000002", "H", "01/01/23");
    genealo("ABAB000003", "M", "01/01/21");
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstNum>();
    // Each call to lines() runs the report again, so records added between calls show up in the
    // next result.
    QStringList pdf = lines(*form);
    EXPECT_EQ(linesStarting(pdf, "Genealogías"), (QStringList{"Genealogías 2 1 3", "Genealogías 1,50 3,00 2,00"}))
        << pdf.join('\n').toStdString();
    EXPECT_EQ(msgs.texts("AVISO"), QStringList{"Calculando genealogías"});

    // One more ewe, her birth date unknown: counted, but her age is not.
    genealo("ABAB000004", "H");
    pdf = lines(*form);
    EXPECT_EQ(linesStarting(pdf, "Genealogías"), (QStringList{"Genealogías 3 1 4", "Genealogías 1,50 3,00 2,00"}))
        << pdf.join('\n').toStdString();
    // The undated ewe is also counted among the breeding ewes, making three.
    EXPECT_EQ(lineWith(pdf, "Ovejas reproductoras"), "Ovejas reproductoras 3");
    // The spreadsheet export must agree with the PDF; its spaces are removed so that only the
    // comma-separated columns are compared.
    for (const QStringList& sheet : sheetRows(*form))
        EXPECT_EQ(linesStarting(sheet, "Genealogías").value(0).remove(' '), "Genealogías,3,1,4") << sheet.join('\n').toStdString();
}

// Each register is counted apart. Treatments marked MUERTE or BAJA take an animal out of its
// register's count and into the leavings row. Codes of another farm are left out.
TEST_F(Counts, RegistersLeavingsBreedingEwesAndNonRegistered)
{
    genealo("ABAB000001", "H", "01/01/23");  // 365 days: a breeding ewe
    genealo("ABAB000002", "H", "02/01/23");  // 364 days: a ewe lamb
    genealo("ABAB000003", "M", "01/01/20");
    genealo("ABAB000004", "M", "01/01/20");
    // ABAB000004 leaves through a treatment, so Genealogías keeps only ABAB000001, ABAB000002 and
    // ABAB000003.
    tratamiento("ABAB000004", "MUERTE");
    genealo("CDCD000005", "H", "01/01/20");
    auxiliar("ABAB000010", {{"RtroAux", "0"}});
    auxiliar("ABAB000011", {{"RtroAux", "5"}});
    auxiliar("ABAB000012", {{"RtroAux", "5"}});
    // Of the two RtroAux 5 animals, only ABAB000011 stays, which gives Auxiliar 1 1.
    tratamiento("ABAB000012", "BAJA VENDIDA");
    otra("ABAB000100", "H", "01/01/20");
    otra("ABAB000101", "M", "01/01/20");
    // An animal with a FechaBaja is no longer counted among the non-registered ones.
    otra("ABAB000102", "H", "01/01/20", {{"FechaBaja", "01/06/23"}});
    otra("CDCD000103", "H", "01/01/20");
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstNum>();
    QStringList pdf = lines(*form);
    const QStringList expected{"Fundacional 1 1", "Auxiliar 1 1", "Genealogías 2 1 3", "Total ovejas 4 1 5",
                               "Bajas en tratamientos 1 1 2", "Ovejas reproductoras 3", "Corderas 1", "Machos 1"};
    for (const QString& l : expected) EXPECT_TRUE(pdf.contains(l)) << l.toStdString() << "\n" << pdf.join('\n').toStdString();
    // Non-registered animals are reported only when lCruce is set. Without it, the otras records
    // add nothing.
    EXPECT_TRUE(lineWith(pdf, "No inscritas").isEmpty());

    kit::AppData().set(QStringLiteral("lCruce"), true);
    pdf = lines(*form);
    // With lCruce set, ABAB000100 and ABAB000101 form No inscritas 1 1 2 and raise Total ovejas
    // from 4 1 5 to 5 2 7.
    const QStringList cruce{"No inscritas 1 1 2", "Total ovejas 5 2 7", "Ovejas reproductoras 4", "Machos 2"};
    for (const QString& l : cruce) EXPECT_TRUE(pdf.contains(l)) << l.toStdString() << "\n" << pdf.join('\n').toStdString();
}

// When no treatment marks a leaving, the Bajas en tratamientos row is left out completely rather
// than printed with zeros.
TEST_F(Counts, NoLeavingNoLeavingRow)
{
    genealo("ABAB000001", "H", "01/01/23");
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstNum>();
    const QStringList pdf = lines(*form);
    EXPECT_FALSE(lineWith(pdf, "Total ovejas 1 1").isEmpty()) << pdf.join('\n').toStdString();
    EXPECT_TRUE(lineWith(pdf, "Bajas en tratamientos").isEmpty());
}

class LiveAnimals : public HerdBookTest {
protected:
    // One flock spans all the registers. Three animals have left it: ABAB000030 through a BAJA
    // treatment, ABAB000015 through its FechaBaja, and CDCD000011 through its farm code. The other
    // four are live.
    void SetUp() override
    {
        HerdBookTest::SetUp();
        const std::string cea = "ES000000000001";
        genealo("ABAB000020", "M", "01/02/19", {{"Cea", "ES000000000002"}});
        genealo("ABCD000012", "H", "01/02/20",
                {{"Cea", cea}, {"Tipo_Nac", "S"}, {"Puntos", "80"}, {"Padre", "ABAB900001"}, {"Madre", "ABAB000500"},
                 {"Bolo", "7240981000123456"}, {"Genotipo", "ARR/ARQ"}});
        genealo("ABAB000030", "H", "01/02/20", {{"Cea", cea}});
        tratamiento("ABAB000030", "BAJA");
        genealo("CDCD000011", "H", "01/02/20", {{"Cea", cea}});
        auxiliar("ABAB000013", {{"Cea", cea}, {"FechaI", "05/05/18"}, {"Puntos", "71"}});
        otra("ABAB000014", "H", "03/03/21", {{"CodSana", "ES0001"}, {"Maedi", "S"}, {"Genotipo", "ARQ/ARQ"}});
        otra("ABAB000015", "H", "03/03/21", {{"FechaBaja", "01/01/23"}});
        appendRecord("maedi.dat", "maedi.ind", {{"Identific", "ABCD000012"}, {"Anno", "2023"}});
        // saneadas.dat gives ABCD000012 a code that the listing prints in place of the genealogy
        // record's own.
        appendRecord("saneadas.dat", "saneadas.ind", {{"Identific", "ABCD000012"}, {"CodSana", "ES123456789012"}});
        appendRecord("ceas.dat", "ceas.ind", {{"Sigla", "AB"}, {"Cea", cea}, {"Nombre", "GRANJA NORTE"}});
        kit::AppData().set(QStringLiteral("lCruce"), true);
        // aCeas fills the holding combo. Index 0 lists every holding, and index 1 selects the
        // first CEA.
        kit::AppData().set(QStringLiteral("aCeas"), QStringList{QString::fromStdString(cea), "ES000000000002"});
    }
    // Keeps the first ten characters of each line that starts with a farm code followed by a
    // space, so the result is the code column in printed order.
    static QStringList codes(const QStringList& pdf)
    {
        QStringList out;
        for (const QString& l : pdf)
            if (l.size() > 10 && (l.startsWith("AB") || l.startsWith("CD")) && l[10] == ' ') out << l.left(10);
        return out;
    }
};

TEST_F(LiveAnimals, InNumberOrderWithTheirLines)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstVivas>();
    const QStringList pdf = lines(*form);
    // The order follows the number part, not the prefix, which is why ABCD000012 comes before
    // ABAB000013.
    EXPECT_EQ(codes(pdf), (QStringList{"ABCD000012", "ABAB000013", "ABAB000014", "ABAB000020"})) << pdf.join('\n').toStdString();
    EXPECT_FALSE(lineWith(pdf, TOTALLSTOVEJAS(1, 3).simplified()).isEmpty());
    const QString linea = lineWith(pdf, "ABCD000012");
    // The bolus is cut in the PDF and appears as 724098 after the sex. The spreadsheet keeps the
    // full bolus, and its dates have four-digit years.
    EXPECT_TRUE(linea.startsWith("ABCD000012 01/02/20 S 80 ABAB900001 ABAB000500 H 724098")) << linea.toStdString();
    EXPECT_TRUE(linea.endsWith("ES123456789012 ARR/ARQ Maedi")) << linea.toStdString();
    EXPECT_EQ(lineWith(pdf, "ABAB000013"), "ABAB000013 05/05/18 71 H");
    EXPECT_EQ(lineWith(pdf, "ABAB000014"), "ABAB000014 03/03/21 H ES0001 ARQ/ARQ Maedi");
    EXPECT_EQ(msgs.texts("AVISO"), QStringList{"Ordenando..."});
    for (const QStringList& sheet : sheetRows(*form)) {
        EXPECT_TRUE(lineWith(sheet, "ABCD000012").contains(",H,724098 1000123456,ES123456789012,ARR/ARQ,Maedi"))
            << sheet.join('\n').toStdString();
        EXPECT_TRUE(lineWith(sheet, "ABAB000014").startsWith("ABAB000014,03/03/2021,,,,,H,,ES0001,ARQ/ARQ,Maedi"))
            << sheet.join('\n').toStdString();
        EXPECT_TRUE(lineWith(sheet, "ABAB000013").startsWith("ABAB000013,05/05/2018,,71,,,H")) << sheet.join('\n').toStdString();
    }
}

TEST_F(LiveAnimals, SexHoldingAndNumberRange)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenLstVivas>();
    // Index 1 lists only the first CEA's animals. ABAB000014 has no CEA, so it drops out.
    form->oCea->setCurrentIndex(1);
    QStringList pdf = lines(*form);
    EXPECT_EQ(codes(pdf), (QStringList{"ABCD000012", "ABAB000013"})) << pdf.join('\n').toStdString();
    EXPECT_FALSE(lineWith(pdf, "Con C.E.A: ES000000000001 GRANJA NORTE").isEmpty()) << pdf.join('\n').toStdString();

    form->oCea->setCurrentIndex(0);
    form->oSexo->setCurrentIndex(1);
    EXPECT_EQ(codes(lines(*form)), QStringList{"ABAB000020"});
    form->oSexo->setCurrentIndex(2);
    EXPECT_EQ(codes(lines(*form)), (QStringList{"ABCD000012", "ABAB000013", "ABAB000014"}));

    form->oSexo->setCurrentIndex(0);
    // The range compares only the number part: XXXX matches no prefix, yet 13 to 14 selects
    // ABAB000013 and ABAB000014.
    form->oOvejaDesde->setText("XXXX000013");
    form->oOvejaHasta->setText("XXXX000014");
    pdf = lines(*form);
    EXPECT_EQ(codes(pdf), (QStringList{"ABAB000013", "ABAB000014"}));
    EXPECT_FALSE(lineWith(pdf, "Desde la oveja XXXX000013 hasta la XXXX000014").isEmpty());

    // No live animal has a number of 21 or more, so nothing is printed, the error is shown, and
    // the run must leave no temporary files behind.
    form->oOvejaDesde->setText("XXXX000021");
    form->oOvejaHasta->setText("");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay ovejas vivas en la ganadería"});
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();
}

} // namespace
