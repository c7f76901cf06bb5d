// The disease test lists (Maedi, agalactia, B. ovis) and the yearly evolution of Maedi.
#include "herdbook_fixture.h"

#include "common/Codigos.h"
#include "reports/herdbook/FrmGenBolMaedi.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <functional>

using namespace herdbook_test;
using report_test::lineWith;

namespace {

class Disease : public HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        // Agalactia, B. ovis, production and milk-recording tables are made empty for each test.
        // Maedi and the registers come from HerdBookTest.
        makeCatalogTable("Agalaxia.dat", "Agalaxia.ind", "AGALAXIA", ESTRUCTURAASOCIACION("AGALAXIA"));
        makeCatalogTable("Ovis.dat", "Ovis.ind", "OVIS", ESTRUCTURAASOCIACION("OVIS"));
        makeCatalogTable("produc.dat", "produc.ind", "PRODUC", ESTRUCTURAASOCIACION("PRODUC"));
        makeCatalogTable("rcontrol.dat", "rcontrol.ind", "RCONTROL", ESTRUCTURA("RCONTROL"));
    }
    static void positiva(const std::string& tabla, const std::string& code, const std::string& anno)
    {
        // The index name comes from the table name: "Agalaxia.dat" gives "Agalaxia.ind".
        const std::string ind = tabla.substr(0, tabla.find('.')) + ".ind";
        appendRecord(tabla, ind, {{"Identific", code}, {"Anno", anno}});
    }
    // The report's rows: the lines that begin with an animal code.
    static QStringList rows(const QStringList& pdf)
    {
        QStringList out;
        for (const QString& l : pdf)
            if (l.size() > 10 && (l.startsWith("AB") || l.startsWith("CD")) && l[10] == ' ') out << l;
        return out;
    }
    // Fixing today at 01/06/26 makes 2026 the last year each list accepts.
    kit::FixedToday today{kit::textToDate(QStringLiteral("01/06/26"))};
};

TEST_F(Disease, YearsFrom1995ToThisYearInEachList)
{
    genealo("ABAB000001", "H", "01/02/90", {{"Bolo", "7240981000000001"}});
    genealo("ABAB000002", "M", "01/02/20");
    const struct {
        std::string tabla;
        std::function<std::unique_ptr<TFrmGenBolMaedi>()> abre;
        QString sinDatos;
    } listas[] = {
        {"maedi.dat", [this] { return std::unique_ptr<TFrmGenBolMaedi>(open<TFrmGenBolMaedi>()); },
         "No hay datos Maedi con las condiciones indicadas"},
        {"Agalaxia.dat", [this] { return std::unique_ptr<TFrmGenBolMaedi>(open<TFrmGenBolAgalaxia>()); },
         "No hay datos Agalaxia con las condiciones indicadas"},
        {"Ovis.dat", [this] { return std::unique_ptr<TFrmGenBolMaedi>(open<TFrmGenBolOvis>()); },
         "No hay datos B. Ovis con las condiciones indicadas"},
    };
    for (const auto& lista : listas) {
        // Each list's own table gets the same two positives: 1995, the lowest year accepted, and
        // 2026, this year.
        positiva(lista.tabla, "ABAB000001", "1995");
        positiva(lista.tabla, "ABAB000002", "2026");
        auto form = lista.abre();
        const struct {
            QString anno;
            QString fila;  // empty: refused
        } cases[] = {
            {"1994", ""},
            {"2027", ""},
            {"95", ""},
            {"1995", "ABAB000001 724098 1000000001 Hembra Gen."},
            {"2026", "ABAB000002 Macho Gen."},
        };
        for (const auto& c : cases) {
            kit::ScriptedMessages msgs;
            if (c.fila.isEmpty()) msgs.expectError("Año incorrecto");
            form->oAnno->setText(c.anno);
            const QStringList pdf = lines(*form);
            if (c.fila.isEmpty()) {
                EXPECT_EQ(pdf, QStringList{""}) << lista.tabla << " " << c.anno.toStdString();
                EXPECT_EQ(QApplication::focusWidget(), form->oAnno);
                continue;
            }
            EXPECT_TRUE(msgs.texts("ERROR").isEmpty()) << c.anno.toStdString();
            EXPECT_EQ(rows(pdf), QStringList{c.fila}) << pdf.join('\n').toStdString();
            EXPECT_FALSE(lineWith(pdf, "Del año: " + c.anno).isEmpty());
        }
        // No culled animal is positive.
        form->oAnno->setText("");
        // Index 1 of the animals choice lists culled animals. None is planted here, so the list's
        // own no-data error is the last one.
        form->oOvejas->setCurrentIndex(1);
        EXPECT_TRUE(pdfText(*form).isEmpty());
        // value() gives an empty string if no error was raised, so that case fails the comparison
        // instead of reading out of range.
        EXPECT_EQ(ui.errors.value(ui.errors.size() - 1), lista.sinDatos);
    }
}

TEST_F(Disease, FirstFoundInTheYearOrAnyRecordOfIt)
{
    genealo("ABAB000003", "H", "01/02/15");
    // Positive in 2021, 2019 and 2023: her first positive year is 2019.
    positiva("maedi.dat", "ABAB000003", "2021");
    positiva("maedi.dat", "ABAB000003", "2019");
    positiva("maedi.dat", "ABAB000003", "2023");
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenBolMaedi>();
    const struct {
        QString anno;
        int soloAnno;  // 0 "Si", 1 "No"
        QStringList filas;
    } cases[] = {
        {"2021", 0, {}},
        // A year between her first and her last record.
        {"2021", 1, {"ABAB000003 Hembra Gen."}},
        {"2019", 0, {"ABAB000003 Hembra Gen."}},
        {"", 0, {"ABAB000003 Hembra 2019 Gen."}},
    };
    for (const auto& c : cases) {
        form->oAnno->setText(c.anno);
        form->oSoloAnno->setCurrentIndex(c.soloAnno);
        EXPECT_EQ(form->oSoloAnno->isVisibleTo(form.get()), !c.anno.isEmpty());
        const QStringList pdf = lines(*form);
        EXPECT_EQ(rows(pdf), c.filas) << c.anno.toStdString() << c.soloAnno << pdf.join('\n').toStdString();
    }
    // Only the empty first case raises the error, so exactly one is collected.
    EXPECT_EQ(ui.errors, QStringList{"No hay datos Maedi con las condiciones indicadas"});
}

TEST_F(Disease, CulledPositiveWithAPositiveMother)
{
    genealo("ABAB000005", "H", "01/02/14");
    positiva("maedi.dat", "ABAB000005", "2015");
    // A culled son of a positive dam. His row ends in "Positiva", and the sanitary code "ES 0000
    // 0004" prints without spaces.
    baja("CDCD000004", "M", "01/01/23", {{"Bolo", "7240981000000004"}, {"Madre", "ABAB000005"}, {"Nacimiento", "01/02/20"}});
    positiva("maedi.dat", "CDCD000004", "2022");
    appendRecord("saneadas.dat", "saneadas.ind", {{"Identific", "CDCD000004"}, {"CodSana", "ES 0000 0004"}});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenBolMaedi>();
    const struct {
        int ovejas;
        QStringList filas;
    } cases[] = {
        {0, {"ABAB000005 Hembra 2015 Gen."}},
        {1, {"CDCD000004 ES00000004 724098 1000000004 Macho 2022 Baj. Positiva"}},
        {2, {"ABAB000005 Hembra 2015 Gen.", "CDCD000004 ES00000004 724098 1000000004 Macho 2022 Baj. Positiva"}},
    };
    for (const auto& c : cases) {
        form->oOvejas->setCurrentIndex(c.ovejas);
        const QStringList pdf = lines(*form);
        EXPECT_EQ(rows(pdf), c.filas) << c.ovejas << pdf.join('\n').toStdString();
    }
}

TEST_F(Disease, ProductionOfDairyAndMeatFarms)
{
    genealo("ABAB000006", "H", "01/02/18");
    positiva("maedi.dat", "ABAB000006", "2024");
    const struct {
        std::string parto;
        int litros;
        std::string secado;
    } lactaciones[] = {{"01/02/20", 200, "01/09/20"}, {"01/02/21", 300, "01/09/21"}, {"01/02/22", 500, ""}};
    for (const auto& l : lactaciones) {
        appendRecord("produc.dat", "produc.ind", {{"Ident", "ABAB000006"}, {"Fech_Parto", l.parto}, {"Lact_Real", std::to_string(l.litros)}});
        appendRecord("rcontrol.dat", "rcontrol.ind", {{"Identific", "ABAB000006"}, {"FPARTO", l.parto}, {"SECADO", l.secado}});
    }
    for (const char* fecha : {"01/01/24", "01/01/25"})
        appendRecord("VgCarne.dat", "VgCarne.ind", {{"Identific", "ABAB000006"}, {"Fecha", fecha}, {"Global", "1.5"}});
    appendRecord("VgLeche.dat", "VgLeche.ind", {{"Identific", "ABAB000006"}, {"Fecha", "01/01/25"}, {"Global", "12.25"}});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenBolMaedi>();
    // The dairy figures come from the milk evaluation, 12,25. With the meat flag set the row shows
    // the meat value 1,50 and a 2 instead.
    EXPECT_EQ(rows(lines(*form)), QStringList{"ABAB000006 Hembra 2024 12,25 250 Gen."});
    kit::AppData().set(QStringLiteral("lCarne"), true);
    EXPECT_EQ(rows(lines(*form)), QStringList{"ABAB000006 Hembra 2024 1,50 2 Gen."});
}

TEST_F(Disease, NonRegisteredPositivesByLeavingDateWhateverTheYear)
{
    otra("ABAB000007", "H", "01/02/20", {{"Maedi", "S"}, {"CodSana", "ES07"}, {"Bolo", "7240981000000007"}});
    otra("ABAB000008", "H", "01/02/20", {{"Maedi", "S"}, {"FechaBaja", "01/01/25"}});
    otra("ABAB000009", "H", "01/02/20");
    kit::ScriptedMessages msgs;
    auto form = open<TFrmGenBolMaedi>();
    // Other-animal records are read only once crossbreeding is switched on.
    EXPECT_EQ(rows(lines(*form)), QStringList{}) << "without crossbreeding they are not read";
    kit::AppData().set(QStringLiteral("lCruce"), true);
    const struct {
        QString anno;
        int ovejas;
        QStringList filas;
    } cases[] = {
        {"", 0, {"ABAB000007 ES07 724098 1000000007 Hembra No inscr."}},
        {"2021", 0, {"ABAB000007 ES07 724098 1000000007 Hembra No inscr."}},
        {"", 1, {"ABAB000008 Hembra No inscr."}},
        {"", 2, {"ABAB000007 ES07 724098 1000000007 Hembra No inscr.", "ABAB000008 Hembra No inscr."}},
    };
    for (const auto& c : cases) {
        form->oAnno->setText(c.anno);
        form->oOvejas->setCurrentIndex(c.ovejas);
        const QStringList pdf = lines(*form);
        EXPECT_EQ(rows(pdf), c.filas) << c.anno.toStdString() << c.ovejas << pdf.join('\n').toStdString();
    }
}

TEST_F(Disease, MaediEvolutionByYear)
{
    kit::ScriptedMessages msgs;
    MNUGENBOLEVOL();
    EXPECT_TRUE(ui.previews.empty());
    EXPECT_EQ(ui.errors, QStringList{"No existen datos de maedi"});

    {
        // All 398 records are appended in one open work area, which is unlocked once at the end.
        auto area = xbase::WorkArea::open("genealo.dat", {true, false, ""});
        area->openIndex("genealo.ind");
        for (int i = 1; i <= 398; ++i) {
            ASSERT_TRUE(area->append());
            putValues(*area, {{"Identific", QString("ABAB%1").arg(i, 6, 10, QChar('0')).toStdString()}, {"Sexo", "H"}, {"Nacimiento", "01/02/20"}});
            area->commit();
        }
        area->unlockAll();
    }
    // The extra animals test the census edges. ABAB000900 is born in 2025 and counts in no year.
    // ABAB000903 leaves on 31/12/23, so it counts in 2023 only. The CDCD ewe and her positive
    // belong to another flock.
    genealo("ABAB000900", "H", "01/02/25");                    // born after 2024
    auxiliar("ABAB000901", {{"FechaI", "31/12/23"}});
    baja("ABAB000902", "H", "01/03/24", {{"Nacimiento", "01/02/20"}});
    baja("ABAB000903", "H", "31/12/23", {{"Nacimiento", "01/02/20"}});   // gone before 2024
    genealo("CDCD000904", "H", "01/02/20");                    // another flock
    for (int i = 1; i <= 12; ++i) positiva("maedi.dat", QString("ABAB%1").arg(i, 6, 10, QChar('0')).toStdString(), "2024");
    positiva("maedi.dat", "ABAB000100", "2023");
    positiva("maedi.dat", "CDCD000904", "2024");
    MNUGENBOLEVOL();
    ASSERT_EQ(ui.previews.size(), 1u);
    const QStringList pdf = previewText(0).split('\n');
    // 2023 counts 398 + 901 + 902 + 903 = 401 with one positive, and 1/401 gives 0,25. 2024 loses
    // 903, giving 400 with 12 positives, which is 3,00.
    EXPECT_EQ(linesStarting(pdf, "20"), (QStringList{"2023 401 1 0,25", "2024 400 12 3,00"})) << pdf.join('\n').toStdString();
    // The "Obteniendo datos" notice appears twice over the two runs of the menu entry.
    EXPECT_EQ(msgs.texts("AVISO"), (QStringList{"Obteniendo datos", "Obteniendo datos"}));
}

} // namespace
