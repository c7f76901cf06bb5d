// A meat flock's mothers with production and the Garvenza list: the mothers' summary, the
// bounds in whole hundredths, the orders, the filters and the Garvenza rule.
#include "madres_fixture.h"

#include "kit/Settings.h"
#include "reports/production/FrmCarneLstMadGarvenza.h"
#include "reports/production/FrmLstMadProdCarne.h"

#include <QComboBox>
#include <QLineEdit>

using namespace madres_test;

namespace {

// Base for the meat tests. It turns meat mode on and provides two helpers: one writes lambings,
// and one opens a form with a period starting 1000 days ago and a chosen order.
class Carne : public MadresTest {
protected:
    void SetUp() override
    {
        MadresTest::SetUp();
        kit::AppData().set("lCarne", true);
    }
    // Her lambings: so many lambs on each date, a 0 an abortion.
    void partos(const std::string& madre, const std::vector<std::pair<std::string, int>>& camadas)
    {
        std::vector<report_test::Cria> crias;
        // Each date writes n lambs with litter size n. An n of 0 still writes one record, of size
        // 0, which is the abortion.
        for (const auto& [fecha, n] : camadas)
            for (int i = 0; i < std::max(n, 1); ++i)
                crias.push_back({.fechaParto = fecha, .numProv = std::to_string(++numero_), .sexo = "H", .madre = madre, .nCrias = n});
        // All the lambs of the call are written in one go.
        births(crias);
    }
    // Order 1 is by production and order 0 by mother, as the tests use them.
    template <class Form>
    std::unique_ptr<Form> form(int orden = 1)
    {
        auto f = open<Form>();
        f->oDesde->setText(QString::fromStdString(hace(1000)));
        f->oOrden->setCurrentIndex(orden);
        return f;
    }
    // Shared across calls, so every lamb written in a test gets its own provisional number from
    // 100001 up.
    int numero_ = 100000;
};

// Four mothers with lambings in the period are listed. Three ewes are left out: one culled only,
// one in no register, and one that lambed only before the period.
class Resumen : public Carne {
protected:
    void SetUp() override
    {
        Carne::SetUp();
        genealo("ABAB000001", "H", hace(1460));
        // Twins 730 days ago and a single 365 days ago: 3 lambs in 2 lambings, a mean of 1,50 and
        // an interval of 365 days.
        partos("ABAB000001", {{hace(730), 2}, {hace(365), 1}});
        genealo("ABAB000002", "H", hace(1000));
        // An abortion: one lambing with no lambs, which is ordered last.
        partos("ABAB000002", {{hace(100), 0}});
        auxiliar("ABAB000003", {{"FechaI", hace(2000)}});
        partos("ABAB000003", {{hace(50), 1}});
        // Culled only, and in no register at all.
        baja("ABAB000004", "H", hace(1), {{"Nacimiento", hace(1460)}});
        partos("ABAB000004", {{hace(50), 1}});
        partos("ABAB000009", {{hace(50), 1}});
        // Another flock's ewe whose number ends like the first one's.
        genealo("CDAB000001", "H", hace(1460));
        partos("CDAB000001", {{hace(20), 1}});
        // Lambed before the period only.
        genealo("ABAB000008", "H", hace(3000));
        // Her one lambing falls before the 1000-day period, so she is not listed.
        partos("ABAB000008", {{hace(1200), 1}});
    }
};

TEST_F(Resumen, TheMothersSummary)
{
    kit::ScriptedMessages msgs;
    auto f = form<TFrmLstMadProdCarne>();
    const QStringList lines = pdfText(*f).split('\n');
    // Most lambs per lambing first; the abortion last; ties as the mothers came.
    EXPECT_EQ(codes(lines.join('\n')), (QStringList{"ABAB000001", "ABAB000003", "CDAB000001", "ABAB000002"})) << lines.join('\n').toStdString();
    // Age 1460/365 = 4,00 and first lambing at 730/365 = 2,00.
    EXPECT_EQ(lineWith(lines, "ABAB000001"), "ABAB000001 4,00 2,00 2 3 1,50 365");
    // Age 1000/365 = 2,74 and first lambing at 900/365 = 2,47. With no lambs, the lamb count, mean
    // and interval are absent.
    EXPECT_EQ(lineWith(lines, "ABAB000002"), "ABAB000002 2,74 2,47 1");
    // The auxiliary register gives no age at first lambing.
    EXPECT_EQ(lineWith(lines, "ABAB000003"), "ABAB000003 5,48 1 1 1,00");
    EXPECT_EQ(lineWith(lines, "Código"), "Código Edad Primer Intervalo");
    EXPECT_EQ(lineWith(lines, "Oveja"), "Oveja Años Parto Partos Crías Media Partos V.G. Est Maedi");
    EXPECT_EQ(lineWith(lines, "Total"), "Total 4 Ovejas");
    EXPECT_EQ(tempFiles(), QStringList());

    // By the animal number: the two flocks' ewes ending alike side by side.
    auto g = form<TFrmLstMadProdCarne>(0);
    // Ordered on the number at the end of the code, so the two ewes ending in 000001 come first.
    EXPECT_EQ(codes(pdfText(*g)), (QStringList{"ABAB000001", "CDAB000001", "ABAB000002", "ABAB000003"}));
}

TEST_F(Resumen, AnUnknownAgeIsToldAndAnOpenEndIsToday)
{
    kit::ScriptedMessages msgs;
    genealo("ABAB000005", "H");
    partos("ABAB000005", {{hace(50), 1}});
    auto f = form<TFrmLstMadProdCarne>();
    f->oHasta->clear();
    // The ewe without a birth date is reported and left out, so four mothers remain.
    msgs.expectError("Error en datos de la oveja: ABAB000005");
    const QStringList lines = pdfText(*f).split('\n');
    EXPECT_TRUE(msgs.allMet());
    EXPECT_EQ(codes(lines.join('\n')).size(), 4);
    // Clearing the end date runs the period up to today, which appears on a line of the page.
    EXPECT_FALSE(lineWith(lines, "14/06/24").isEmpty()) << lines.join('\n').toStdString();

    // Dates left at today: only who lambed today, with her whole history.
    partos("ABAB000001", {{hace(0), 1}});
    auto g = open<TFrmLstMadProdCarne>();
    // With both dates left at today only she lambed in the period, yet her line counts all three
    // lambings. That is 4 lambs, 4/3 = 1,33, and intervals of 365 and 365 days averaging 365.
    EXPECT_EQ(codes(pdfText(*g)), QStringList{"ABAB000001"});
    EXPECT_EQ(lineWith(pdfText(*g).split('\n'), "ABAB000001"), "ABAB000001 4,00 2,00 3 4 1,33 365");
}

TEST_F(Carne, BoundsInWholeHundredths)
{
    kit::ScriptedMessages msgs;
    // 8 lambs in 7 lambings (1,14) and 23 in 10 (2,30).
    genealo("ABAB000007", "H", hace(3000));
    std::vector<std::pair<std::string, int>> siete, diez;
    for (int i = 0; i < 7; ++i) siete.push_back({hace(100 + 200 * i), i == 0 ? 2 : 1});
    partos("ABAB000007", siete);
    genealo("ABAB000008", "H", hace(3000));
    // Three triplet litters and seven twin litters: 23/10 = 2,30.
    for (int i = 0; i < 10; ++i) diez.push_back({hace(100 + 200 * i), i < 3 ? 3 : 2});
    partos("ABAB000008", diez);
    // A lower bound of 1,14 keeps the 1,14 ewe and 1,15 drops her; an upper bound of 2,30 keeps
    // the 2,30 ewe and 2,29 drops her. Both bounds are inclusive at two decimals, a dot is
    // accepted as the separator, and the header prints commas.
    struct Case {
        const char* mayor;
        const char* inferior;
        QStringList ovejas; // by production
        QString cabecera;
    } cases[] = {
        {"1,15", "9,99", {"ABAB000008"}, "Media crías / parto mayor a 1,15"},
        {"1,14", "9,99", {"ABAB000008", "ABAB000007"}, "Media crías / parto mayor a 1,14"},
        {"0", "2,29", {"ABAB000007"}, "Media crías / parto inferior a 2,29"},
        {"0,00", "2,30", {"ABAB000008", "ABAB000007"}, "Media crías / parto inferior a 2,30"},
        {"1.14", "2.30", {"ABAB000008", "ABAB000007"}, "Media crías / parto mayor a 1,14 e inferior a 2,30"},
    };
    for (const Case& c : cases)
        for (int orden : {1, 0}) {
            SCOPED_TRACE(std::string(c.mayor) + " " + c.inferior + (orden ? " by production" : " by mother"));
            // Each bound case runs in both orders.
            auto f = form<TFrmLstMadProdCarne>(orden);
            f->oProdMayor->setText(c.mayor);
            f->oProdInferior->setText(c.inferior);
            const QStringList lines = pdfText(*f).split('\n');
            QStringList esperadas = c.ovejas;
            // In the mother order the expected codes come in code order.
            if (orden == 0) std::sort(esperadas.begin(), esperadas.end());
            EXPECT_EQ(codes(lines.join('\n')), esperadas) << lines.join('\n').toStdString();
            EXPECT_FALSE(lineWith(lines, c.cabecera).isEmpty()) << lines.join('\n').toStdString();
        }
}

// Adds to the summary ewes: ABAB000001 with value -1, ABAB000003 with value 12 and two stars, and
// ABAB000002 with Maedi.
TEST_F(Resumen, ValueStarsAndMaediFilters)
{
    kit::ScriptedMessages msgs;
    vgCarne("ABAB000001", "-1");
    vgCarne("ABAB000003", "12", "2");
    maedi("ABAB000002");
    // Each case has a name, the criteria to type, the codes expected in mother order, and a header
    // line that must appear.
    struct Case {
        const char* nombre;
        std::function<void(TFrmLstMadProdCarne&)> criterios;
        QStringList ovejas; // by mother
        QString cabecera;
    } cases[] = {
        // A negative value is below the default lower bound 0.
        {"defaults", [](auto&) {}, {"CDAB000001", "ABAB000002", "ABAB000003"}, {}},
        {"value from -5", [](auto& f) { f.oVgMayor->setText("-5"); },
         {"ABAB000001", "CDAB000001", "ABAB000002", "ABAB000003"}, "V. G. mayor de -5"},
        {"value to 11", [](auto& f) { f.oVgInferior->setText("11"); }, {"CDAB000001", "ABAB000002"}, "V. G. inferior a 11"},
        {"stars", [](auto& f) { f.oEstrellas->setText("2"); }, {"ABAB000003"}, "Con al menos 2 estrellas"},
        {"Maedi", [](auto& f) { f.oMaedi->setCurrentIndex(1); }, {"ABAB000002"}, "Ovejas con Maedi"},
        {"no Maedi", [](auto& f) { f.oMaedi->setCurrentIndex(2); }, {"CDAB000001", "ABAB000003"}, "Ovejas sin Maedi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        auto f = form<TFrmLstMadProdCarne>(0);
        // Applies this case's criteria to a fresh form.
        c.criterios(*f);
        const QStringList lines = pdfText(*f).split('\n');
        EXPECT_EQ(codes(lines.join('\n')), c.ovejas) << lines.join('\n').toStdString();
        // With the default criteria the header has no value line and no mean line.
        if (!c.cabecera.isEmpty()) {
            EXPECT_FALSE(lineWith(lines, c.cabecera).isEmpty());
        } else {
            EXPECT_TRUE(lineWith(lines, "V. G.").isEmpty());
            EXPECT_TRUE(lineWith(lines, "Media crías").isEmpty());
        }
        // The Maedi column only when every ewe may be listed.
        EXPECT_EQ(lineWith(lines, "Oveja Años").endsWith("Maedi"), f->oMaedi->currentIndex() == 0);
    }
}

// Five ewes born 2000 days ago. 011 has two lambings and no value; 012 has three but is suspended;
// 013 has one and a negative value; 014 has three, value 5, two stars and Maedi; 015 has one,
// value 5 and one star.
class Garvenza : public Carne {
protected:
    void SetUp() override
    {
        Carne::SetUp();
        for (const char* c : {"ABAB000011", "ABAB000012", "ABAB000013", "ABAB000014", "ABAB000015"}) genealo(c, "H", hace(2000));
        partos("ABAB000011", {{hace(400), 1}, {hace(10), 1}});
        partos("ABAB000012", {{hace(800), 1}, {hace(400), 1}, {hace(10), 1}});
        // The record in the suspended file keeps ABAB000012 off the Garvenza list.
        appendRecord("CmSuspensas.dat", "CmSuspensas.Ind", {{"Identific", "ABAB000012"}});
        partos("ABAB000013", {{hace(10), 1}});
        vgCarne("ABAB000013", "-1");
        partos("ABAB000014", {{hace(800), 1}, {hace(400), 1}, {hace(10), 1}});
        vgCarne("ABAB000014", "5", "2");
        maedi("ABAB000014");
        partos("ABAB000015", {{hace(10), 1}});
        vgCarne("ABAB000015", "5", "1");
    }
    // Stores the Garvenza settings; the value setting is left empty in every case.
    static void ajustes(const QString& maedi, const QString& partos, const QString& estrellas)
    {
        SAVECNFPRG("GarvenzaMaedi", maedi);
        SAVECNFPRG("GarvenzaVg", QString());
        SAVECNFPRG("GarvenzaPartos", partos);
        SAVECNFPRG("GarvenzaEstrellas", estrellas);
    }
};

TEST_F(Garvenza, TheRuleOnTheList)
{
    kit::ScriptedMessages msgs;
    // Each case gives the three settings, the codes expected in mother order and whether the Maedi
    // column shows. In the cases, "C" keeps only the Maedi ewe, "S" keeps only the others and
    // hides the column, and "T" or empty keep all. A lambings or stars setting keeps the ewes with
    // at least that many.
    struct Case {
        const char* maedi;
        const char* partos;
        const char* estrellas;
        QStringList ovejas;
        bool columna; // the Maedi column
    } cases[] = {
        // Suspended and negative values out; a value of 0 in.
        {"", "", "", {"ABAB000011", "ABAB000014", "ABAB000015"}, true},
        {"C", "", "", {"ABAB000014"}, true},
        {"S", "", "", {"ABAB000011", "ABAB000015"}, false},
        {"T", "", "", {"ABAB000011", "ABAB000014", "ABAB000015"}, true},
        {"", "3", "", {"ABAB000014"}, true},
        {"", "2", "", {"ABAB000011", "ABAB000014"}, true},
        {"", "", "2", {"ABAB000014"}, true},
        {"", "", "1", {"ABAB000014", "ABAB000015"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("maedi ") + c.maedi + " partos " + c.partos + " estrellas " + c.estrellas);
        ajustes(c.maedi, c.partos, c.estrellas);
        // A fresh form for each case prints with the settings just stored.
        auto f = form<TFrmCarneLstMadGarvenza>(0);
        const QStringList lines = pdfText(*f).split('\n');
        EXPECT_EQ(codes(lines.join('\n')), c.ovejas) << lines.join('\n').toStdString();
        EXPECT_EQ(lineWith(lines, "Oveja Años").endsWith("Maedi"), c.columna);
        if (QString(c.maedi) == "C") {
            // The ewe's row is the same as on the workbook test's page.
            EXPECT_EQ(lineWith(lines, "ABAB000014"), "ABAB000014 5,48 3,29 3 3 1,00 395 5 ** Maedi");
        }
        // Only the date line in the header.
        EXPECT_TRUE(lineWith(lines, "V. G.").isEmpty());
    }
}

TEST_F(Garvenza, OnTheMothersWithProduction)
{
    kit::ScriptedMessages msgs;
    ajustes("", "3", "");
    auto f = form<TFrmLstMadProdCarne>(0);
    // Before the Garvenza option is chosen the usual filters apply: suspended 012 is listed, and
    // 013 is out for her negative value.
    EXPECT_EQ(codes(pdfText(*f)), (QStringList{"ABAB000011", "ABAB000012", "ABAB000014", "ABAB000015"}));
    // Index 0 of the Garvenza choice applies the rule, which keeps only 014 with her three
    // lambings.
    f->oGarvenza->setCurrentIndex(0);
    const QStringList lines = pdfText(*f).split('\n');
    EXPECT_EQ(codes(lines.join('\n')), QStringList{"ABAB000014"});
    EXPECT_FALSE(lineWith(lines, "Sólo ovejas de Garvenza").isEmpty());
    // Nothing left: told.
    ajustes("", "4", "");
    EXPECT_TRUE(pdfText(*f).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{"No hay datos de producciones"});
}

} // namespace
