// The association's reports on daughters of insemination: the first lambings of a period per
// meat flock.
#include "genetica_fixture.h"

#include "reports/production/FrmLstServerHijasValoradas.h"

#include <QLineEdit>
#include <QPushButton>

using namespace genetica_test;
using report_test::Cria;
using report_test::lineWith;

namespace {

// Sets up server mode. Every existing flock gets milk recording, and PROLIFIC is set only for AB.
// A GH flock is appended with both flags set. The server's genealogy, culls and auxiliary tables
// are created empty for the tests to fill.
class HijasIA : public GeneticaTest {
protected:
    void SetUp() override
    {
        GeneticaTest::SetUp();
        serverMode();
        // AB and GH meat flocks with milk recording; CD a flock of another kind.
        {
            // The braces end the work area's scope before the catalog tables are made.
            auto area = xbase::WorkArea::open(path("srv/Ganaderi.dbf").toStdString(), {false, false, ""});
            area->openIndex(path("srv/Ganaderi.ind").toStdString());
            // Walks every flock record in index order, rewriting both flags and committing each
            // record.
            for (area->goTop(); !area->eof(); area->skip()) {
                area->putString("PROLIFIC", area->getString("SIGLA") == "AB" ? "S" : "N");
                area->putString("HAYCONTROL", "S");
                area->commit();
            }
            // A failed append stops the setup here.
            ASSERT_TRUE(area->append());
            putValues(*area, {{"SIGLA", "GH"}, {"GANADERO", "GINES HERRERO"}, {"PROLIFIC", "S"}, {"HAYCONTROL", "S"}});
            area->commit();
        }
        makeCatalogTable("srv/Genealo.dbf", "srv/Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("srv/Bajas.dbf", "srv/Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        makeCatalogTable("srv/Fundacio.dbf", "srv/Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
    }
    // Appends a female with the given mating type to a server table. The table name selects both
    // its data file and its index file.
    static void animal(const char* tabla, const std::string& code, const std::string& cubricion)
    {
        const std::string dat = std::string("srv/") + tabla + ".dbf", ind = std::string("srv/") + tabla + ".ind";
        appendRecord(dat, ind, {{"Identific", code}, {"Sexo", "H"}, {"Cubricion", cubricion}});
    }
    // Writes one female lamb per call, with the given provisional number.
    static void parto(const std::string& madre, const std::string& fecha, const std::string& numProv)
    {
        births({Cria{fecha, numProv, "H", madre}});
    }
};

TEST_F(HijasIA, FirstLambingsInThePeriodPerMeatFlock)
{
    animal("Genealo", "ABAB000501", "I");
    parto("ABAB000501", "10/02/24", "24A001");
    // First lambing before the period.
    animal("Genealo", "ABAB000502", "I");
    parto("ABAB000502", "10/12/23", "23A001");
    parto("ABAB000502", "10/03/24", "24A002");
    // Conceived by natural mating.
    animal("Genealo", "ABAB000503", "M");
    parto("ABAB000503", "10/02/24", "24A003");
    // Culled.
    animal("Bajas", "ABAB000504", "I");
    parto("ABAB000504", "01/03/24", "24A004");
    animal("Genealo", "ABAB000505", "I");
    parto("ABAB000505", "01/06/24", "24A005");
    // Both ends of the period.
    animal("Genealo", "ABAB000506", "I");
    parto("ABAB000506", "31/05/24", "24A006");
    animal("Genealo", "ABAB000507", "I");
    parto("ABAB000507", "01/01/24", "24A007");
    // Not a meat flock.
    animal("Genealo", "CDAB000601", "I");
    parto("CDAB000601", "10/02/24", "24A008");
    // The GH ewe is by natural mating, so GH has no daughters and gets no line.
    animal("Genealo", "GHAB000701", "M");
    parto("GHAB000701", "10/02/24", "24A009");

    kit::ScriptedMessages msgs;
    // Launched through its menu entry; a null pointer fails the test.
    auto* form = launch<TFrmLstServerHijasValoradas>(QStringLiteral("MNULSTSERVERHIJASVALORADAS"));
    ASSERT_TRUE(form);
    form->oDesde->setText("01/01/24");
    form->oHasta->setText("31/05/24");
    const QStringList pdf = lines(*form);
    // The 4 counted for AB are ABAB000501, 000506 and 000507 plus the culled 000504. 000502's
    // first lambing is before the period, 000503 is by natural mating, and 000505 lambs after the
    // period.
    EXPECT_EQ(lineWith(pdf, "ANA GRANJA"), "AB ANA GRANJA 4") << pdf.join('\n').toStdString();
    EXPECT_TRUE(lineWith(pdf, "CARLOS").isEmpty());
    EXPECT_TRUE(lineWith(pdf, "GINES").isEmpty());
    // The total is one flock with four daughters.
    EXPECT_EQ(lineWith(pdf, "Total"), "Total 1 ganaderías 4");
    EXPECT_TRUE(pdf.contains("Sg. Ganadería Hijas"));
    // The report leaves no temporary files behind.
    EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(' ').toStdString();

    // A period with no first lambings gives no page and the single error below.
    form->oDesde->setText("01/01/20");
    form->oHasta->setText("31/12/20");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No se encontraron hijas en las fechas indicadas"});
}

TEST_F(HijasIA, PeriodChecks)
{
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstServerHijasValoradas>();
    // One invalid period: the two dates, the expected error and a member pointer to the field that
    // must end up with the focus.
    struct Caso {
        const char* desde;
        const char* hasta;
        const char* mensaje;
        QLineEdit* TFrmLstServerHijasValoradas::*campo;
    };
    // The cases are a missing start, a missing end, a month of 13 and an end before the start.
    // Only the first puts the focus on the start date.
    const std::vector<Caso> casos{
        {"", "31/05/24", "Ha de indicar desde que fecha se realiza el informe", &TFrmLstServerHijasValoradas::oDesde},
        {"01/01/24", "", "Ha de indicar hasta que fecha se realiza el informe", &TFrmLstServerHijasValoradas::oHasta},
        {"01/01/24", "31/13/24", "Fecha incorrecta", &TFrmLstServerHijasValoradas::oHasta},
        {"01/06/24", "31/05/24", "La fecha final no puede ser anterior a la inicial", &TFrmLstServerHijasValoradas::oHasta},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje);
        form->oDesde->setText(c.desde);
        form->oHasta->setText(c.hasta);
        // A run with the criteria as they are (Enter in a field).
        msgs.expectError(c.mensaje);
        form->Imprimir(false);
        // Processing events lets the pending focus change take effect before it is checked.
        QCoreApplication::processEvents();
        // Dereferencing the member pointer gets this form's field.
        EXPECT_EQ(QApplication::focusWidget(), (*form).*c.campo);
        // A rejected period opens no preview.
        EXPECT_TRUE(ui.previews.empty());
    }
    // Leaving the final date empty.
    form->oDesde->setText("01/01/24");
    msgs.expectError("Ha de indicar hasta que fecha se realiza el informe");
    // Typing an empty end date and tabbing to the accept button checks the field as it is left.
    // This gives the same error and sends the focus back to it.
    type(form->oHasta, "");
    form->oAceptar->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), form->oHasta);
}

} // namespace
