// The offspring of a ewe: her registered offspring and her lamb records in a span of lambing
// dates, and the checks of the ewe's code and the dates.
#include "../report_fixture.h"

#include "reports/reproduction/FrmNacProcDescendencia.h"

using namespace report_test;

namespace {

class Offspring : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        makeCatalogTable("genealo.dat", "genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("bajas.dat", "bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        makeCatalogTable("fundacio.dat", "fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        // Ewe ABAB000101 with a daughter in the register, a son culled and one outside the
        // dates; ewe ABAB000102 with lambs only; ABAB000103 without anything; a ram; a ewe of
        // the auxiliary register.
        animal("genealo.dat", "genealo.ind", "ABAB000101", "H", "01/01/20", "");
        animal("genealo.dat", "genealo.ind", "ABAB000102", "H", "01/01/20", "");
        animal("genealo.dat", "genealo.ind", "ABAB000103", "H", "01/01/20", "");
        animal("genealo.dat", "genealo.ind", "ABAB900001", "M", "01/01/19", "");
        animal("genealo.dat", "genealo.ind", "ABAB000301", "H", "12/03/23", "ABAB000101", "ABAB900001");
        animal("genealo.dat", "genealo.ind", "ABAB000250", "H", "01/03/22", "ABAB000101", "ABAB900001");
        animal("bajas.dat", "bajas.ind", "ABAB000302", "M", "12/03/23", "ABAB000101", "ABAB900001");
        {
            auto area = xbase::WorkArea::open("fundacio.dat", {true, false, ""});
            area->openIndex("fundacio.ind");
            ASSERT_TRUE(area->append());
            area->putString("Codigo", "ABAB000104");
            area->commit();
            area->unlockAll();
        }
        births({
            {.fechaParto = "12/03/23", .numProv = "000302", .sexo = "M", .madre = "ABAB000101", .padre = "ABAB900001",
             .nCrias = 2, .fechaBaja = "20/04/23", .motivos = "VENDIDO", .numDef = ""},
            {.fechaParto = "12/03/23", .numProv = "000301", .sexo = "H", .madre = "ABAB000101", .padre = "ABAB900001",
             .nCrias = 2, .numDef = "ABAB000301"},
            {.fechaParto = "05/03/23", .numProv = "000200", .sexo = "H", .madre = "ABAB000102", .padre = "IA0001"},
            {.fechaParto = "05/03/24", .numProv = "000900", .sexo = "H", .madre = "ABAB000102", .padre = "IA0001"},
        });
    }
    static void animal(const char* dat, const char* ind, const char* code, const char* sexo, const char* nacimiento,
                       const char* madre, const char* padre = "")
    {
        auto area = xbase::WorkArea::open(dat, {true, false, ""});
        area->openIndex(ind);
        ASSERT_TRUE(area->append());
        area->putString("Identific", code);
        area->putString("Sexo", sexo);
        area->putDate("Nacimiento", kit::textToDate(nacimiento));
        area->putString("Madre", madre);
        area->putString("Padre", padre);
        area->commit();
        area->unlockAll();
    }
    std::unique_ptr<TFrmNacProcDescendencia> dialog(const char* oveja)
    {
        auto form = open<TFrmNacProcDescendencia>();
        form->oDesde->setText("01/01/23");
        form->oHasta->setText("31/12/23");
        form->oOveja->setText(oveja);
        return form;
    }
};

TEST_F(Offspring, RegisteredOffspringThenLambs)
{
    kit::ScriptedMessages msgs;
    auto form = dialog("ABAB000101");
    const QStringList lines = pdfText(*form).split('\n');
    EXPECT_FALSE(lineWith(lines, "Oveja: ABAB000101").isEmpty());
    EXPECT_FALSE(lineWith(lines, "Zolta").isEmpty()) << lines.join('\n').toStdString();
    const QString text = lines.join('\n');
    const QStringList order{"Animal F.Nacim. Sexo Padre", "ABAB000301 12/03/23 Hembra ABAB900001",
                            "ABAB000302 12/03/23 Macho ABAB900001", "Cordero F.Nacim. Sexo Padre Motivo baja",
                            "000301 12/03/23 Hembra ABAB900001 ABAB000301", "000302 12/03/23 Macho ABAB900001 VENDIDO"};
    qsizetype at = -1;
    for (const QString& l : order) {
        EXPECT_TRUE(lines.contains(l)) << l.toStdString() << "\n" << text.toStdString();
        EXPECT_GT(text.indexOf(l), at) << l.toStdString();
        at = text.indexOf(l);
    }
    EXPECT_FALSE(text.contains("ABAB000250")) << "born outside the dates";
    EXPECT_TRUE(ui.errors.isEmpty());

    // The second run finds the same with the tags built by the first.
    EXPECT_EQ(pdfText(*form), text);
}

TEST_F(Offspring, OnlyLambsPrintOnlyTheLambPart)
{
    kit::ScriptedMessages msgs;
    auto form = dialog("ABAB000102");
    const QString text = pdfText(*form);
    EXPECT_FALSE(text.contains("Animal F.Nacim."));
    EXPECT_TRUE(text.split('\n').contains("000200 05/03/23 Hembra IA0001")) << text.toStdString();
    EXPECT_FALSE(text.contains("000900"));
}

// The lambing table's own tag on the mother keeps her lambs in the order they were entered:
// a lamb entered first but born after the span, or before it, must not decide which of her
// lambs are listed.
TEST_F(Offspring, LambsAreTakenByDateWhateverTheOrderOfEntry)
{
    births({{.fechaParto = "05/03/25", .numProv = "000950", .sexo = "H", .madre = "ABAB000103"},
            {.fechaParto = "05/03/22", .numProv = "000050", .sexo = "M", .madre = "ABAB000103"},
            {.fechaParto = "06/06/23", .numProv = "000630", .sexo = "H", .madre = "ABAB000103"},
            {.fechaParto = "01/02/23", .numProv = "000120", .sexo = "M", .madre = "ABAB000103"}});
    kit::ScriptedMessages msgs;
    auto form = dialog("ABAB000103");
    const QString text = pdfText(*form);
    const QStringList lines = text.split('\n');
    EXPECT_TRUE(lines.contains("000120 01/02/23 Macho")) << text.toStdString();
    EXPECT_TRUE(lines.contains("000630 06/06/23 Hembra")) << text.toStdString();
    EXPECT_LT(text.indexOf("000120"), text.indexOf("000630"));
    EXPECT_FALSE(text.contains("000950")) << "born after the span";
    EXPECT_FALSE(text.contains("000050")) << "born before the span";
}

TEST_F(Offspring, TheChecksOfTheCriteria)
{
    struct Case {
        const char *desde, *hasta, *oveja;
        QString error;
    } cases[] = {
        {"01/01/23", "31/12/23", "ABAB000103", "No hay datos de descendencia"},
        {"01/01/23", "31/12/23", "ABAB900001", "El animal indicado es un macho"},
        {"01/01/23", "31/12/23", "ABAB777777", "Código de oveja no encontrada"},
        {"", "31/12/23", "ABAB000101", "Ha de indicar la fecha solicitada"},
        {"01/01/23", "", "ABAB000101", "Ha de indicar la fecha solicitada"},
        {"01/01/23", "31/12/22", "ABAB000101", "La fecha final no puede ser anterior a la inicial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oveja);
        kit::ScriptedMessages msgs;
        msgs.expectError(c.error);
        auto form = dialog(c.oveja);
        form->oDesde->setText(c.desde);
        form->oHasta->setText(c.hasta);
        EXPECT_TRUE(pdfText(*form).isEmpty());
        EXPECT_EQ(msgs.texts("ERROR"), QStringList{c.error});
    }
    // A ewe of the auxiliary register is a ewe.
    kit::ScriptedMessages msgs;
    msgs.expectError("No hay datos de descendencia");
    auto form = dialog("ABAB000104");
    EXPECT_TRUE(pdfText(*form).isEmpty());
}

// A folder without the association's registers is told what is missing, and the registers are
// not made empty behind the user's back.
TEST_F(Offspring, MissingRegistersAreNamedAndNotMadeEmpty)
{
    for (const char* f : {"bajas.dat", "bajas.ind", "fundacio.dat", "fundacio.ind"}) QFile::remove(f);
    kit::ScriptedMessages msgs;
    msgs.expectError("Faltan los registros de la asociación: Fundacio.dat, Bajas.dat").containing();
    MNUNACPROCDESCENDENCIA(nullptr);
    msgs.verify();
    EXPECT_FALSE(QFile::exists("bajas.dat"));
    EXPECT_FALSE(QFile::exists("fundacio.dat"));
}

} // namespace
