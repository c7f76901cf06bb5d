// The lambing interval: ewes at the start and end of a period, lambings, days between
// lambings, lambings per ewe and year and the ewes that did not lamb; one flock's sheet and the
// association's table of every flock.
#include "ewes_fixture.h"

#include "reports/reproduction/FrmLstResIntervalo.h"

using namespace report_test;

namespace {

class Interval : public ewes_test::EweTest {
protected:
    kit::FixedToday today{xbase::Date::fromYmd(2024, 6, 1)};
    // The figure the sheet gives beside its text.
    static QString figure(const QString& text, const QString& label)
    {
        const QString l = lineWith(text.split('\n'), label);
        return l.mid(l.indexOf(label) + label.size()).trimmed();
    }
    QString sheet()
    {
        auto form = open<TFrmLstResIntervalo>();
        form->oDesde->setText("01/06/23");
        form->oHasta->setText("31/05/24");
        return pdfText(*form);
    }
};

TEST_F(Interval, AYearOfAHundredEwesAndAHundredAndTwentyLambings)
{
    std::vector<Cria> crias;
    for (int i = 1; i <= 100; ++i) {
        const QString n = QString::number(i).rightJustified(5, '0');
        const std::string code = ("ABAB0" + n).toStdString();
        genealo(code, "H", "01/01/20");
        crias.push_back({"10/01/24", ("1" + n).toStdString(), "H", code});
        if (i <= 20) crias.push_back({"10/09/23", ("2" + n).toStdString(), "H", code});
    }
    // Twins of one lambing count once.
    crias.push_back({"10/01/24", "300001", "M", "ABAB000001", "", 2});
    births(crias);
    const QString text = sheet();
    EXPECT_EQ(figure(text, "Ovejas al inicio:"), "100") << text.toStdString();
    EXPECT_EQ(figure(text, "Ovejas al final:"), "100");
    EXPECT_EQ(figure(text, "Número de ovejas:"), "100");
    EXPECT_EQ(figure(text, "Ovejas no paridas:"), "0");
    EXPECT_EQ(figure(text, "Días del intervalo estudiado:"), "365");
    EXPECT_EQ(figure(text, "Número de partos:"), "120");
    EXPECT_EQ(figure(text, "Días entre partos:"), "304");
    EXPECT_EQ(figure(text, "Partos por oveja y año:"), "1,20");
}

TEST_F(Interval, WhichEwesCountAtTheStartTheEndAndAsNotLambed)
{
    genealo("ABAB000001", "H", "01/01/19");        // lambed
    genealo("ABAB000002", "H", "01/01/19");        // died: never "not lambed"
    tratamiento("ABAB000002", "MUERTE");
    genealo("ABAB000003", "H", "01/01/24");        // under a year old at the end
    genealo("ABAB000004", "M", "01/01/19");        // a ram
    genealo("ABAB000008", "H", "01/01/19");        // a lactation in the last twelve months
    lactacion("ABAB000008", "01/02/24");
    // A genealogy ewe born three years ago that left mid-period: at the start only.
    baja("ABAB000005", "H", "01/12/23", {{"Nacimiento", "01/06/21"}, {"Tipo_nac", "G"}});
    // Inscribed in the auxiliary register a year and a half ago: at the end only, not lambed.
    auxiliar("ABAB000006", {{"FechaI", "01/01/23"}});
    // Another flock's ewe.
    genealo("CDCD000001", "H", "01/01/19");
    births({{"10/01/24", "000001", "H", "ABAB000001"}, {"10/01/24", "000002", "H", "CDCD000001"}});
    const QString text = sheet();
    EXPECT_EQ(figure(text, "Ovejas al inicio:"), "4") << text.toStdString();
    EXPECT_EQ(figure(text, "Ovejas al final:"), "4");
    EXPECT_EQ(figure(text, "Ovejas no paridas:"), "1");
    EXPECT_EQ(figure(text, "Número de partos:"), "1");
    EXPECT_EQ(figure(text, "Días entre partos:"), "1.460");
    EXPECT_EQ(figure(text, "Partos por oveja y año:"), "0,25");
}

TEST_F(Interval, DatesAreRequired)
{
    struct Case {
        const char* desde;
        const char* hasta;
        const char* error;
    } cases[] = {
        {"", "31/05/24", "Ha de indicar la fecha inicial"},
        {"01/06/23", "", "Ha de indicar la fecha final"},
    };
    for (const Case& c : cases) {
        kit::ScriptedMessages msgs;
        auto form = open<TFrmLstResIntervalo>();
        EXPECT_EQ(form->oDesde->text(), "02/06/23") << "a year back by default";
        form->oDesde->setText(c.desde);
        form->oHasta->setText(c.hasta);
        msgs.expectError(c.error);
        run(*form, false);
        EXPECT_TRUE(ui.previews.empty());
    }
}

TEST_F(Interval, EveryFlockOfTheAssociationWithLambings)
{
    serverMode();
    makeCatalogTable("srv/Genealo.dbf", "srv/Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
    makeCatalogTable("srv/Fundacio.dbf", "srv/Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
    makeCatalogTable("srv/Bajas.dbf", "srv/Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
    for (const char* code : {"ABAB000001", "ABAB000002", "CDCD000001"})
        appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", code}, {"Sexo", "H"}, {"Nacimiento", "01/01/19"}});
    births({{"10/01/24", "000001", "H", "ABAB000001"}});
    const QString text = sheet();
    EXPECT_TRUE(text.contains("Días del intervalo estudiado: 365")) << text.toStdString();
    EXPECT_TRUE(text.contains("Ganaderia Nº Ovejas No paridas Nº Partos Dias entre partos Partos O/A"));
    EXPECT_EQ(lineWith(text.split('\n'), "AB "), "AB 2 1 1 730 0,50");
    EXPECT_TRUE(lineWith(text.split('\n'), "CD ").isEmpty()) << "a flock without lambings";
}

} // namespace
