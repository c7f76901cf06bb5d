// The ewe lists: mothers of a period, ewes with a lamb at foot, lambings per mother, ewes to
// milking and ewes not lambed.
#include "ewes_fixture.h"

#include "reports/reproduction/FrmLstMadres.h"

#include <QComboBox>
#include <QPushButton>

using namespace report_test;
using ewes_test::codes;

namespace {

// dates() opens any of these forms with its two period fields filled in.
class EweLists : public ewes_test::EweTest {
protected:
    template <class Form>
    std::unique_ptr<Form> dates(const char* desde, const char* hasta)
    {
        auto form = open<Form>();
        form->oDesde->setText(desde);
        form->oHasta->setText(hasta);
        return form;
    }
    // oNoParen later defaults to this same 15/06/24.
    kit::FixedToday today{kit::textToDate("15/06/24")};
};

TEST_F(EweLists, MothersOfAPeriodWithAnOpenUpperDate)
{
    kit::ScriptedMessages msgs;
    // Lamb 000006 has no lambing date and 000007 no mother.
    births({
        {.fechaParto = "10/02/24", .numProv = "000001", .sexo = "M", .madre = "ABAB000003"},
        {.fechaParto = "12/02/24", .numProv = "000002", .sexo = "H", .madre = "ABAB000001"},
        {.fechaParto = "13/02/24", .numProv = "000003", .sexo = "H", .madre = "ABAB000001"},
        {.fechaParto = "10/05/24", .numProv = "000004", .sexo = "H", .madre = "ABAB000002"},
        {.fechaParto = "10/12/23", .numProv = "000005", .sexo = "H", .madre = "ABAB000004"},
        {.fechaParto = "", .numProv = "000006", .sexo = "H", .madre = "ABAB000005"},
        {.fechaParto = "11/02/24", .numProv = "000007", .sexo = "H", .madre = ""},
    });
    struct Case {
        const char *desde, *hasta;
        QStringList madres;
    } cases[] = {
        {"01/01/24", "31/03/24", {"ABAB000001", "ABAB000003"}},
        {"01/01/24", "", {"ABAB000001", "ABAB000002", "ABAB000003"}},
        // A lamb without a date is not before the upper date; with both dates open, every
        // lamb record counts.
        {"", "31/03/24", {"ABAB000001", "ABAB000003", "ABAB000004"}},
        {"", "", {"ABAB000001", "ABAB000002", "ABAB000003", "ABAB000004", "ABAB000005"}},
    };
    // ABAB000001 appears once despite two February lambs, and the total counts mothers, not lambs.
    // The motherless 000007 never yields a row in any case.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desde) + "-" + c.hasta);
        auto form = dates<TFrmLstMadMadres>(c.desde, c.hasta);
        const QString text = pdfText(*form);
        EXPECT_EQ(codes(text), c.madres) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Total %1 ovejas.").arg(c.madres.size())));
    }
    // A window with no lambings gives no preview and only the kSinOvejas error.
    auto form = dates<TFrmLstMadMadres>("01/01/25", "31/03/25");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{reports::kSinOvejas});
}

TEST_F(EweLists, EwesWithALambAtFoot)
{
    kit::ScriptedMessages msgs;
    births({
        // Her only lamb is nursed by ABAB000002, whose own lamb died.
        {.fechaParto = "10/02/24", .numProv = "000001", .sexo = "M", .madre = "ABAB000001", .comentario = "AMAMANTA: ABAB000002"},
        {.fechaParto = "11/02/24", .numProv = "000002", .sexo = "M", .madre = "ABAB000002", .fechaBaja = "12/02/24",
         .motivos = "MUERTO"},
        // Kept for replacement.
        {.fechaParto = "12/02/24", .numProv = "000003", .sexo = "H", .madre = "ABAB000003", .fechaBaja = "10/05/24",
         .motivos = "REPOSICION"},
        {.fechaParto = "13/02/24", .numProv = "000004", .sexo = "H", .madre = "ABAB000004"},
        // Out of the period.
        {.fechaParto = "13/05/24", .numProv = "000005", .sexo = "H", .madre = "ABAB000005"},
    });
    struct Case {
        int reposicion;   // 0 "Si" (ignore), 1 "No"
        QStringList ovejas;
    } cases[] = {
        {0, {"ABAB000002", "ABAB000004"}},
        {1, {"ABAB000002", "ABAB000003", "ABAB000004"}},
    };
    // Index 1 also lists ABAB000003, whose lamb left as REPOSICION. ABAB000001 is never listed,
    // her lamb being nursed by ABAB000002, who stays listed though her own lamb died. ABAB000005
    // lambed after 31/03/24.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reposicion);
        auto form = dates<TFrmLstMadCordero>("01/01/24", "31/03/24");
        form->oReposicion->setCurrentIndex(c.reposicion);
        const QString text = pdfText(*form);
        EXPECT_EQ(codes(text), c.ovejas) << text.toStdString();
    }
}

TEST_F(EweLists, LambingsPerMotherSummarised)
{
    kit::ScriptedMessages msgs;
    births({
        {.fechaParto = "10/02/24", .numProv = "000001", .sexo = "M", .madre = "ABAB000001"},
        {.fechaParto = "01/02/23", .numProv = "000002", .sexo = "H", .madre = "ABAB000002", .nCrias = 2},
        {.fechaParto = "01/02/23", .numProv = "000003", .sexo = "H", .madre = "ABAB000002", .nCrias = 2},
        {.fechaParto = "05/02/24", .numProv = "000004", .sexo = "M", .madre = "ABAB000002"},
        {.fechaParto = "05/02/24", .numProv = "000005", .sexo = "M", .madre = "ABAB000003"},
        {.fechaParto = "06/02/24", .numProv = "000006", .sexo = "M", .madre = ""},
    });
    auto form = open<TFrmLstMadPartos>();
    // The mothers of the lambing records are the defaults; a lamb without mother gives none.
    EXPECT_EQ(form->oMadreDesde->text(), "ABAB000001");
    EXPECT_EQ(form->oMadreHasta->text(), "ABAB000003");
    // Narrowing the range to ABAB000002 drops ABAB000003 and her lamb 000005.
    form->oMadreHasta->setText("ABAB000002");
    form->oResumen->setCurrentIndex(0);
    const QStringList lines = pdfText(*form).split('\n');
    // ABAB000002's 01/02/23 twins count as one lambing. With her 05/02/24 male that makes two
    // lambings and three lambs.
    EXPECT_EQ(lineWith(lines, "Total 1 Parto"), "Total 1 Parto. 1 cordero macho") << lines.join('\n').toStdString();
    EXPECT_EQ(lineWith(lines, "Total 2 Partos"), "Total 2 Partos. 3 corderos. 1 Macho y 2 Hembras");
    EXPECT_EQ(lineWith(lines, "Desde la madre"), "Desde la madre ABAB000001 hasta la ABAB000002");
    EXPECT_TRUE(lineWith(lines, "000005").isEmpty());
    // The lambs' total of the lamb list closes it.
    EXPECT_FALSE(lineWith(lines, "Total 4 corderos").isEmpty());

    // Not summarised: the lamb list as it is.
    form->oResumen->setCurrentIndex(1);
    const QString plain = pdfText(*form);
    // The lamb list with ABAB000001 and ABAB000002 in the header gives six codes.
    EXPECT_FALSE(plain.contains("Parto."));
    // Four lambs, and the two mothers of the range in the header.
    EXPECT_EQ(codes(plain).size(), 6);

    // No mother in the range.
    form->oMadreDesde->setText("ABAB000007");
    // A range holding no mother empties the preview and leaves kSinOvejas as the last error.
    form->oMadreHasta->setText("ABAB000009");
    form->oResumen->setCurrentIndex(0);
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors.last(), reports::kSinOvejas);
}

TEST_F(EweLists, EwesToMilking)
{
    kit::ScriptedMessages msgs;
    births({
        // Twins, one sold in the leaving period, one at foot.
        {.fechaParto = "10/02/24", .numProv = "000001", .sexo = "M", .madre = "ABAB000011", .nCrias = 2,
         .fechaBaja = "10/04/24", .motivos = "VENDIDO"},
        {.fechaParto = "10/02/24", .numProv = "000002", .sexo = "M", .madre = "ABAB000011", .nCrias = 2},
        // Twins, both gone.
        {.fechaParto = "11/02/24", .numProv = "000003", .sexo = "M", .madre = "ABAB000012", .nCrias = 2,
         .fechaBaja = "10/04/24", .motivos = "VENDIDO"},
        {.fechaParto = "11/02/24", .numProv = "000004", .sexo = "H", .madre = "ABAB000012", .nCrias = 2,
         .fechaBaja = "15/04/24", .motivos = "MUERTO"},
        // Lone abortions, with and without a reason.
        {.fechaParto = "12/02/24", .numProv = "000005", .sexo = "H", .madre = "ABAB000013", .nCrias = 0,
         .fechaBaja = "05/04/24", .motivos = "ABORTO"},
        {.fechaParto = "12/02/24", .numProv = "000006", .sexo = "H", .madre = "ABAB000014", .nCrias = 0},
        // Her lamb sold, but she nurses ABAB000016's lamb.
        {.fechaParto = "13/02/24", .numProv = "000007", .sexo = "H", .madre = "ABAB000015", .fechaBaja = "10/04/24",
         .motivos = "VENDIDO"},
        {.fechaParto = "13/02/24", .numProv = "000008", .sexo = "H", .madre = "ABAB000016", .comentario = "AMAMANTA: ABAB000015"},
        // Kept for replacement.
        {.fechaParto = "14/02/24", .numProv = "000009", .sexo = "H", .madre = "ABAB000017", .fechaBaja = "12/04/24",
         .motivos = "REPOSICION"},
        // Two lambings in the period, both lambs gone: her count ends below 0.
        {.fechaParto = "10/01/24", .numProv = "000010", .sexo = "H", .madre = "ABAB000018", .fechaBaja = "05/04/24",
         .motivos = "VENDIDO"},
        {.fechaParto = "20/03/24", .numProv = "000011", .sexo = "H", .madre = "ABAB000018", .fechaBaja = "06/04/24",
         .motivos = "VENDIDO"},
    });
    struct Case {
        int reposicion;
        QStringList ovejas;
    } cases[] = {
        {0, {"ABAB000012", "ABAB000013", "ABAB000017", "ABAB000018"}},
        {1, {"ABAB000012", "ABAB000013", "ABAB000018"}},
    };
    // Index 0 counts a REPOSICION lamb as gone, adding ABAB000017. ABAB000011 keeps a twin,
    // ABAB000015 nurses another's lamb and ABAB000014's abortion has no leaving date, so none of
    // these is listed. ABAB000018 is listed with both lambs gone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reposicion);
        auto form = dates<TFrmLstMadresOrdeno>("01/01/24", "31/03/24");
        // This leaving window holds every leaving date the fixture writes.
        form->oBajaDesde->setText("01/04/24");
        form->oBajaHasta->setText("30/04/24");
        form->oReposicion->setCurrentIndex(c.reposicion);
        const QStringList lines = pdfText(*form).split('\n');
        EXPECT_EQ(codes(lines.join('\n')), c.ovejas) << lines.join('\n').toStdString();
        EXPECT_FALSE(lineWith(lines, "Parto desde 01/01/24 hasta 31/03/24").isEmpty());
        EXPECT_FALSE(lineWith(lines, "Baja desde 01/04/24 hasta 30/04/24").isEmpty());
    }
    // Every date is required.
    auto form = dates<TFrmLstMadresOrdeno>("01/01/24", "31/03/24");
    // One blank leaving date is enough to block the run.
    form->oBajaDesde->setText("");
    form->oBajaHasta->setText("30/04/24");
    msgs.expectError("La fecha no puede quedar en blanco");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    // allMet confirms the expected message was actually shown.
    EXPECT_TRUE(msgs.allMet());
}

TEST_F(EweLists, EwesNotLambed)
{
    kit::ScriptedMessages msgs;
    genealo("ABAB000021", "H", "01/01/20");
    genealo("ABAB000022", "H", "01/01/20");
    genealo("ABAB000023", "H", "01/01/20");
    genealo("ABAB000024", "H", "01/01/20");
    genealo("ABAB000025", "H", "01/01/20");
    genealo("ABAB000028", "H", "01/10/23");   // under a year old
    genealo("ABAB000029", "M", "01/01/20");
    auxiliar("ABAB000026", {{"FechaI", "27/11/23"}});   // inscribed 200 days ago
    auxiliar("ABAB000027", {{"FechaI", "01/01/22"}});
    births({
        {.fechaParto = "10/02/24", .numProv = "000001", .sexo = "M", .madre = "ABAB000022"},
        {.fechaParto = "10/02/24", .numProv = "000002", .sexo = "M", .madre = "ABAB000024", .nCrias = 0},
        {.fechaParto = "10/02/23", .numProv = "000003", .sexo = "M", .madre = "ABAB000027"},
    });
    // A MUERTE treatment keeps ABAB000023 off the list.
    appendRecord("tratamie.dat", "tratamie.ind", {{"Ident", "ABAB000023"}, {"Fecha", "01/03/24"}, {"Tratamien", "MUERTE"}});
    // A lactation after the 01/01/24 limit counts as a lambing for ABAB000025. ABAB000021's
    // lactation of 10/03/23 falls before it.
    lactacion("ABAB000025", "20/01/24");
    lactacion("ABAB000021", "10/03/23");

    struct Case {
        int abortos;   // 0 "Si", 1 "No"
        QStringList ovejas;
    } cases[] = {
        {0, {"ABAB000021", "ABAB000027"}},
        {1, {"ABAB000021", "ABAB000024", "ABAB000027"}},
    };
    // With abortos on index 1, ABAB000024, whose only lambing has nCrias 0, counts as not lambed.
    // Neither case lists the ram, the young ewe ABAB000028 or the recently inscribed ABAB000026.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.abortos);
        auto form = open<TFrmLstMadNoParidas>();
        // The form proposes today as its not-lambed date.
        EXPECT_EQ(form->oNoParen->text(), "15/06/24");
        form->oNoParen->setText("01/01/24");
        form->oAbortos->setCurrentIndex(c.abortos);
        const QString text = pdfText(*form);
        EXPECT_EQ(codes(text), c.ovejas) << text.toStdString();
        EXPECT_TRUE(text.contains("Ovejas no paridas desde: 01/01/24"));
    }

    auto form = open<TFrmLstMadNoParidas>();
    form->oNoParen->setText("01/01/24");
    // The latest lambing, from a lactation alone or a lamb record.
    form->oUltimo->setCurrentIndex(0);
    // Index 0 of oUltimo adds each ewe's latest lambing. ABAB000021 takes it from a lactation
    // alone, ABAB000027 from a lamb record.
    const QStringList lines = pdfText(*form).split('\n');
    EXPECT_EQ(lineWith(lines, "ABAB000021"), "ABAB000021 10/03/23 ABAB000027 10/02/23") << lines.join('\n').toStdString();
    EXPECT_FALSE(lineWith(lines, "Total 2 ovejas.").isEmpty());

    // Born before a date later than the lambing date: refused.
    form->oNacidas->setText("01/02/24");
    msgs.expectError("La fecha de nacimiento no puede ser posterior a la de parto");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_TRUE(msgs.allMet());
    // Under a birth limit, ABAB000027, inscribed in the auxiliary register with no Nacimiento,
    // drops out.
    form->oNacidas->setText("01/01/21");
    EXPECT_EQ(codes(pdfText(*form)), QStringList{"ABAB000021"});
    // Aceptar only previews.
    EXPECT_EQ(form->findChild<QPushButton*>("oImprimir"), nullptr);
}

} // namespace
