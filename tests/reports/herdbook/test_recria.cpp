// The replacement lists: the selection list's filters on the lamb and its mother (Maedi,
// genetic value, genotype, milk yield) and its number order; the replacement rams and ewes
// with their mothers' genetic-value line.
#include "herdbook_fixture.h"

#include "reports/herdbook/FrmLstRecria.h"

#include <QComboBox>
#include <QLineEdit>

using namespace report_test;
using herdbook_test::HerdBookTest;

namespace {

// A farm of three mothers and their lambs, with Maedi tests, genetic values and lactations, for
// the replacement listings.
class Replacement : public HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        makeCatalogTable("produc.dat", "produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
        codgenot({{"ARR/ARR", "S", "S"}, {"ARQ/ARR", "N", "S"}});
        // Mothers: 1 weak Maedi at her last test, 2 positive, 3 none; values 1,50 / 1,49 / none.
        genealo("ABAB000001", "H", "", {{"Genotipo", "ARR/ARR"}});
        genealo("ABAB000002", "H", "", {{"Genotipo", "ARQ/ARR"}});
        genealo("ABAB000003", "H");
        maedi("ABAB000001", "2022", "P");
        maedi("ABAB000001", "2023", "D");
        maedi("ABAB000002", "2023", "S");
        vg("ABAB000001", "1.50", "1");
        vg("ABAB000002", "1.49", "0");
        // Mother 1's mean yield is 300, and mother 2's two lactations of 300 and 302 give 301.
        lactacion("ABAB000001", "01/01/23", 300);
        lactacion("ABAB000002", "01/01/23", 300);
        lactacion("ABAB000002", "01/01/22", 302);
        // Lamb 000004 left the farm and the last lamb has no number, so neither is ever listed.
        // 000001 is a twin.
        births({{.fechaParto = "10/03/24", .numProv = "000003", .sexo = "M", .madre = "ABAB000001", .padre = "ABAB000009"},
                {.fechaParto = "05/03/24", .numProv = "000001", .sexo = "H", .madre = "ABAB000002", .nCrias = 2},
                {.fechaParto = "05/03/24", .numProv = "000002", .sexo = "H", .madre = "ABAB000003"},
                {.fechaParto = "06/03/24", .numProv = "000004", .sexo = "M", .madre = "ABAB000003", .fechaBaja = "01/04/24"},
                {.fechaParto = "06/03/24", .numProv = "", .sexo = "M", .madre = "ABAB000003"}});
    }
    static void maedi(const std::string& code, const std::string& anno, const std::string& letra)
    {
        appendRecord("maedi.dat", "maedi.ind", {{"Identific", code}, {"Anno", anno}, {"Maedi", letra}});
    }
    static void vg(const std::string& code, const std::string& valor, const std::string& estrellas)
    {
        appendRecord("VgLeche.dat", "VgLeche.ind",
                     {{"Identific", code}, {"Fecha", "01/01/24"}, {"Global", valor}, {"Estrellas", estrellas}, {"EstrellasR", estrellas}});
    }
    static void lactacion(const std::string& code, const std::string& parto, int litros)
    {
        appendRecord("produc.dat", "produc.ind", {{"Ident", code}, {"Fech_Parto", parto}, {"Lact_Real", std::to_string(litros)}});
    }
    template <class Form>
    std::unique_ptr<Form> form()
    {
        auto f = open<Form>();
        f->oDesde->setText("01/03/24");
        f->oHasta->setText("31/03/24");
        return f;
    }
    // Pins today's date so that date-dependent output stays fixed.
    kit::FixedToday today{kit::textToDate("15/06/24")};
};

// Takes the six-digit lamb number from every line that begins with one, keeping print order.
QStringList numeros(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        if (QRegularExpression("^\\d{6} ").match(l).hasMatch()) out << l.left(6);
    return out;
}

TEST_F(Replacement, TheSelectionFilters)
{
    kit::ScriptedMessages msgs;
    // Traced: males leaves only 000003. Weak Maedi matches mother 1's last test and positive
    // matches mother 2's. A value of 1,50 keeps 1,50 and drops 1,49. A production of 300 drops
    // mother 1's mean of 300 and keeps mother 2's 301. Marking ARR/ARR keeps only mother 1's lamb.
    struct Case {
        const char* nombre;
        std::function<void(TFrmLstNacRecria&)> criterios;
        QStringList numeros;
    } cases[] = {
        // A lamb that left and one without number never; the rest in number order.
        {"every lamb", [](TFrmLstNacRecria&) {}, {"000001", "000002", "000003"}},
        {"males", [](TFrmLstNacRecria& f) { f.oSexo->setCurrentIndex(0); }, {"000003"}},
        {"weak Maedi", [](TFrmLstNacRecria& f) { f.oMaedi->setCurrentIndex(0); }, {"000003"}},
        {"positive", [](TFrmLstNacRecria& f) { f.oMaedi->setCurrentIndex(1); }, {"000001"}},
        {"both", [](TFrmLstNacRecria& f) { f.oMaedi->setCurrentIndex(2); }, {"000001", "000003"}},
        {"without Maedi", [](TFrmLstNacRecria& f) { f.oMaedi->setCurrentIndex(3); }, {"000002"}},
        {"value 1,50", [](TFrmLstNacRecria& f) { f.oVg->setText("1,50"); }, {"000003"}},
        {"value 1,49", [](TFrmLstNacRecria& f) { f.oVg->setText("1,49"); }, {"000001", "000003"}},
        // Means of 300 and 301.
        {"production 300", [](TFrmLstNacRecria& f) { f.oProduccion->setText("300"); }, {"000001"}},
        {"genotypes", [](TFrmLstNacRecria& f) {
             for (auto& [g, marca] : f.aGenotipos)
                 if (g == "ARR/ARR") marca = "Si";
         }, {"000003"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from a fresh form, so criteria never accumulate.
        auto f = form<TFrmLstNacRecria>();
        c.criterios(*f);
        const QStringList lines = this->lines(*f);
        EXPECT_EQ(numeros(lines), c.numeros) << lines.join('\n').toStdString();
    }
    auto f = form<TFrmLstNacRecria>();
    const QStringList lines = this->lines(*f);
    EXPECT_EQ(lineWith(lines, "Núm."), "Núm. F.Parto Sexo Madre Padre T V.G. Maedi Genotipo Comentario Media");
    // The row shows mother 1's single birth, her value 1,50, weak Maedi at her last test, her
    // genotype and her mean of 300.
    EXPECT_EQ(herdbook_test::linesStarting(lines, "000003").value(0), "000003 10/03/24 Macho ABAB000001 ABAB000009 1 1,50 Débil ARR/ARR 300");
    EXPECT_EQ(herdbook_test::linesStarting(lines, "000001").value(0), "000001 05/03/24 Hembra ABAB000002 2 1,49 Positivo ARQ/ARR 301");
    // No lactation: no mean printed.
    EXPECT_EQ(herdbook_test::linesStarting(lines, "000002").value(0), "000002 05/03/24 Hembra ABAB000003 1");
    // Three lambs remain: 000004 and the unnumbered lamb are left out.
    EXPECT_FALSE(lineWith(lines, "Total 3 corderos").isEmpty());
}

// In a meat flock the production filter is hidden. Males whose mother has no Maedi test leave
// nothing, since the only listed male's mother has one.
TEST_F(Replacement, AMeatFlockAndNothingToList)
{
    kit::ScriptedMessages msgs;
    kit::AppData().set("lCarne", true);
    auto f = form<TFrmLstNacRecria>();
    EXPECT_FALSE(f->oProduccion->isVisible());
    f->oSexo->setCurrentIndex(0);
    f->oMaedi->setCurrentIndex(3);
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors.last(), reports::kSinCorderos);
}

// Only lambs with a definitive number are listed, ordered by it: ABAB000101 puts 000011 before
// 000010, and the fixture's lambs without one are left out.
TEST_F(Replacement, RamsAndEwesKeptWithTheirNumber)
{
    kit::ScriptedMessages msgs;
    births({{.fechaParto = "07/03/24", .numProv = "000010", .sexo = "M", .madre = "ABAB000001", .numDef = "ABAB000102"},
            {.fechaParto = "08/03/24", .numProv = "000011", .sexo = "M", .madre = "ABAB000003", .numDef = "ABAB000101"},
            {.fechaParto = "08/03/24", .numProv = "000012", .sexo = "H", .madre = "ABAB000002", .numDef = "ABAB000103"}});
    {
        TFrmLstRecMachos f(nullptr, "M");
        f.show();
        f.oDesde->setText("01/03/24");
        f.oHasta->setText("31/03/24");
        const QStringList lines = this->lines(f);
        EXPECT_EQ(numeros(lines), (QStringList{"000011", "000010"})) << lines.join('\n').toStdString();
        EXPECT_EQ(herdbook_test::linesStarting(lines, "000010").value(0), "000010 07/03/24 Macho ABAB000001 1,50 * 1 ABAB000102");
        // 000010's mother is valued 1,50 and counted high, while 000011's mother has no value.
        EXPECT_FALSE(lineWith(lines, "Total 2 corderos. 2 Machos V.G. de la madre: 1 alto, 0 bajo y 1 sin valorar").isEmpty())
            << lines.join('\n').toStdString();
        // Index 1 keeps sons of mothers with a Maedi test, which among these two is only mother 1.
        f.oAnimales->setCurrentIndex(1);
        const QStringList conMaedi = this->lines(f);
        EXPECT_EQ(numeros(conMaedi), QStringList{"000010"});
        EXPECT_FALSE(lineWith(conMaedi, "Hijos de madre con Maedi").isEmpty());
    }
    // The "H" argument turns the same form into the ewes' list, with its own title and option
    // text.
    TFrmLstRecMachos f(nullptr, "H");
    f.show();
    f.oDesde->setText("01/03/24");
    f.oHasta->setText("31/03/24");
    EXPECT_EQ(f.windowTitle(), "Listado de hembras de recría");
    EXPECT_EQ(f.oAnimales->itemText(1), "Hijas de madre con Maedi");
    EXPECT_EQ(numeros(this->lines(f)), QStringList{"000012"});
}

} // namespace

namespace {

// Adds a mother of another flock valued 2.00, and three lambs with definitive numbers, one of them
// hers.
class AssociationList : public Replacement {
protected:
    void SetUp() override
    {
        Replacement::SetUp();
        genealo("CDCD000001", "H");
        vg("CDCD000001", "2.00", "2");
        births({{.fechaParto = "07/03/24", .numProv = "000010", .sexo = "M", .madre = "ABAB000001", .padre = "ABAB000009",
                 .numDef = "ABAB000102"},
                {.fechaParto = "08/03/24", .numProv = "000011", .sexo = "H", .madre = "ABAB000002", .numDef = "ABAB000101"},
                {.fechaParto = "08/03/24", .numProv = "000012", .sexo = "H", .madre = "CDCD000001", .numDef = "CDCD000103"}});
    }
};

// Only the three lambs with a definitive number are counted: mothers valued 1,50 and 2,00 are
// high, and 1,49 is low.
TEST_F(AssociationList, TheFarmsDetailedListAndTheMaediDaughters)
{
    kit::ScriptedMessages msgs;
    auto f = form<TFrmLstRecZolta>();
    QStringList lines = this->lines(*f);
    EXPECT_EQ(lineWith(lines, "Nº Def."), "Nº Def. T Nº Prov. F.Parto Sexo Madre Vg * Padre Vg");
    EXPECT_EQ(lineWith(lines, "ABAB000102"), "ABAB000102 1 000010 07/03/24 Macho ABAB000001 1,50 1 ABAB000009");
    EXPECT_FALSE(lineWith(lines, "Total 3 corderos. 1 Macho y 2 Hembras V.G. de la madre: 2 alto, 1 bajo y 0 sin valorar").isEmpty())
        << lines.join('\n').toStdString();
    // Daughters of mothers with a Maedi test: ABAB000001 and ABAB000002.
    f->oAnimales->setCurrentIndex(1);
    lines = this->lines(*f);
    EXPECT_FALSE(lineWith(lines, "Hijos de madre con Maedi").isEmpty());
    EXPECT_GT(ui.previews.back()->paper.width(), ui.previews.back()->paper.height()) << "the Maedi list is printed in landscape";
    EXPECT_FALSE(lineWith(lines, "Total 2 corderos").isEmpty()) << lines.join('\n').toStdString();
    // CDCD000001 has no Maedi test, so her daughter drops out.
    EXPECT_TRUE(lineWith(lines, "CDCD000103").isEmpty());
}

TEST_F(AssociationList, TheServerSummaryByFlock)
{
    kit::ScriptedMessages msgs;
    serverMode();
    // The local tables are copied under the server's names, so the server summary reads the same
    // data.
    for (const char* t : {"Genealo", "Fundacio", "Bajas"}) {
        QFile::copy(path(QString(t).toLower() + ".dat"), path("srv/") + t + ".dbf");
        QFile::copy(path(QString(t).toLower() + ".ind"), path("srv/") + t + ".ind");
    }
    for (const QString t : {"maedi", "VgLeche", "VgCarne"}) {
        const QString servidor = t == "maedi" ? "Maedi" : t;
        QFile::copy(path(t + ".dat"), path("srv/" + servidor + ".dat"));
        QFile::copy(path(t + ".ind"), path("srv/" + servidor + ".ind"));
    }
    auto f = form<TFrmLstRecZolta>();
    const QStringList lines = this->lines(*f);
    EXPECT_FALSE(lineWith(lines, "Listado resumen V.G.").isEmpty()) << lines.join('\n').toStdString();
    EXPECT_EQ(lineWith(lines, "Gan VG."), "Gan VG. Alto VG. Bajo Sin valorar");
    // Per flock, AB has 000010 (high) and 000011 (low), and CD has 000012 (high). The last line
    // sums two flocks: 2 high, 1 low, 0 unvalued.
    EXPECT_EQ(herdbook_test::linesStarting(lines, "AB ").value(0), "AB 1 1 0");
    EXPECT_EQ(herdbook_test::linesStarting(lines, "CD ").value(0), "CD 1 0 0");
    EXPECT_EQ(lineWith(lines, "Gan."), "2 Gan. 2 1 0");
    EXPECT_FALSE(lineWith(lines, "Zolta").isEmpty());
}

} // namespace
