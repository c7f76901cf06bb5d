// The AI results: every covering of a period with the ewe's age, her last lambing, the milk
// control before it with its urea, her next lambing and what became of the covering.
#include "inseminacion_fixture.h"
#include "kit/CutTextWatch.h"
#include "../../common/append_record.h"

#include "reports/reproduction/FrmLstInsResultados.h"

#include <cstring>

using namespace report_test;

namespace {

class AiResults : public Inseminacion {
protected:
    kit::FixedToday today{xbase::Date::fromYmd(2024, 12, 1)};
    void SetUp() override
    {
        Inseminacion::SetUp();
        serverRegisters();
        makeCatalogTable("srv/RControl.dbf", "srv/RControl.ind", "RCONTROL", ESTRUCTURA("RCONTROL"));
        // The census of the controls: urea by flock, control date and ewe.
        xbase::WorkArea::create("srv/Censyra.dat", {{"Sigla", 'C', 2, 0}, {"Fecha", 'D', 8, 0}, {"Identific", 'C', 10, 0}, {"Urea", 'N', 5, 0}});
        xbase::WorkArea::open("srv/Censyra.dat", {false, false, ""})
            ->createIndex("srv/Censyra.ind", {{"Censyra", "Sigla+Dtos(Fecha)+Identific", "", false, false}});
        urea("ABAB000001", "10/02/24", 35);
        for (const char* code : {"ABAB000001", "ABAB000002", "ABAB000003"})
            appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", code}, {"Sexo", "H"}, {"Nacimiento", "01/01/20"}});
        control("ABAB000001", "01/12/23", {{"FCTRL1", "10/01/24"}, {"LITROS1", "150"}, {"CELULAS1", "300"},
                                           {"FCTRL2", "10/02/24"}, {"LITROS2", "140"}, {"CELULAS2", "250"},
                                           {"FCTRL3", "10/03/24"}, {"LITROS3", "130"}, {"CELULAS3", "200"}});
        // Her latest lactation has no control yet: the one before gives it.
        control("ABAB000003", "01/01/23", {{"FCTRL1", "01/02/23"}, {"LITROS1", "100"}, {"CELULAS1", "90"}});
        control("ABAB000003", "01/01/24", {});
        coverings({{"01/03/24", "ABAB009001", "ABAB000001", "I", ""},
                   {"05/03/24", "ABAB009002", "ABAB000001", "I", ""},
                   {"01/05/24", "ABAB009002", "ABAB000002", "I", ""},
                   {"01/03/24", "ABAB009001", "ABAB000003", "I", ""}});
        births({{"01/12/23", "000001", "H", "ABAB000001", "ABAB009000"},
                {"20/07/24", "000002", "H", "ABAB000001", "ABAB009001"},
                // 20 days after her covering: an earlier covering's lambing.
                {"21/05/24", "000003", "M", "ABAB000002", "ABAB009000"}});
    }
    static void control(const char* code, const char* parto, FieldValues more)
    {
        more["Identific"] = code;
        more["FPARTO"] = parto;
        appendRecord("srv/RControl.dbf", "srv/RControl.ind", more);
    }
    static void urea(const char* code, const char* fecha, double value)
    {
        auto area = xbase::WorkArea::open("srv/Censyra.dat", {false, false, ""});
        area->openIndex("srv/Censyra.ind");
        ASSERT_TRUE(area->append());
        area->putString("Sigla", std::string(code, 2));
        area->putDate("Fecha", kit::textToDate(QString::fromLatin1(fecha)));
        area->putString("Identific", code);
        area->putNumber("Urea", value);
        area->commit();
    }
    std::unique_ptr<TFrmLstInsResultados> dialog(const char* macho = "", const char* oveja = "")
    {
        auto form = open<TFrmLstInsResultados>();
        form->oDesde->setText("01/01/24");
        form->oHasta->setText("30/06/24");
        form->oMacho->setText(macho);
        form->oOveja->setText(oveja);
        return form;
    }
    // The columns that lead each covering's line (ewe, sire and date, as printed).
    static QStringList leads(const QString& text, int n)
    {
        QStringList out;
        for (const QString& l : text.split('\n'))
            if (QRegularExpression("^(ABAB|\\d\\d/)").match(l).hasMatch()) out << l.section(' ', 0, n - 1);
        return out;
    }
};

TEST_F(AiResults, SituationOfTheEweAtEachCovering)
{
    auto form = dialog();
    const QString text = pdfText(*form);
    const QStringList lines = text.split('\n');
    EXPECT_TRUE(text.contains("Desde la Cubrición 01/01/24 hasta la 30/06/24")) << text.toStdString();
    EXPECT_TRUE(lineWith(lines, "Fecha IA").contains("Oveja Macho Fecha IA Edad parto Ult. P Control Ult. C Urea Prod. Células Post IA IV Observaciones"));
    // Control of the lactation before the covering, with its urea.
    EXPECT_EQ(lineWith(lines, "ABAB000001 ABAB009001"), "ABAB000001 ABAB009001 01/03/24 4,17 01/12/23 91 10/02/24 20 35 140 250 20/07/24 Si");
    // Never controlled: no control date, 0 days, urea and production 0.
    const QString nunca = lineWith(lines, "ABAB000002");
    EXPECT_TRUE(nunca.startsWith("ABAB000002 ABAB009002 01/05/24 4,33 0 0 0 0 0 21/05/24 No Parto anterior a")) << nunca.toStdString();
    // Its days too: the words that do not fit beside the row go on the line below, in its column,
    // before the next ewe's row.
    const qsizetype fila = lines.indexOf(nunca);
    ASSERT_GE(fila, 0);
    const QString observacion = nunca.section(QStringLiteral(" No "), 1) + QLatin1Char(' ') + lines.value(fila + 1).trimmed();
    EXPECT_EQ(observacion, QStringLiteral("Parto anterior a inseminación -117 días")) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
    EXPECT_TRUE(lines.value(fila + 2).startsWith(QStringLiteral("ABAB000003"))) << text.toStdString();
    EXPECT_GT(ui.previews.back()->paper.width(), ui.previews.back()->paper.height()) << "both columns: landscape";
    // The observation in full, as the spreadsheet keeps it.
    run(*form, path("resultados.Xml"));
    ASSERT_FALSE(ui.opened.isEmpty());
    const QStringList csv = sofficeCsv({ui.opened.back()}, path("tmp"));
    ASSERT_EQ(csv.size(), 1);
    EXPECT_TRUE(QString(csv[0]).remove(QLatin1Char('"')).contains("No,Parto anterior a inseminación -117 días")) << csv[0].toStdString();
    EXPECT_TRUE(lineWith(lines, "ABAB000003").contains(" 01/02/23 394 0 100 90")) << text.toStdString();
}

TEST_F(AiResults, LastControlOfEachCoveringAmongHerLactations)
{
    // Two ewes one after the other whose lactations began on the same days, each written
    // older first, with controls and ureas of their own.
    control("ABAB000004", "01/01/23", {{"FCTRL1", "01/02/23"}, {"LITROS1", "100"}, {"CELULAS1", "10"},
                                       {"FCTRL2", "01/03/23"}, {"LITROS2", "110"}, {"CELULAS2", "11"}});
    control("ABAB000004", "01/01/24", {{"FCTRL1", "01/02/24"}, {"LITROS1", "200"}, {"CELULAS1", "20"},
                                       {"FCTRL2", "01/03/24"}, {"LITROS2", "210"}, {"CELULAS2", "21"}});
    control("ABAB000005", "01/01/23", {{"FCTRL1", "01/02/23"}, {"LITROS1", "300"}, {"CELULAS1", "30"}});
    control("ABAB000005", "01/01/24", {{"FCTRL1", "01/02/24"}, {"LITROS1", "400"}, {"CELULAS1", "40"},
                                       {"FCTRL2", "01/03/24"}, {"LITROS2", "410"}, {"CELULAS2", "41"}});
    urea("ABAB000004", "01/02/24", 44);
    urea("ABAB000005", "01/02/24", 55);
    urea("ABAB000005", "01/03/24", 56);
    // Another ewe's lactations: the table is then large enough that a report of one ewe seeks
    // hers, while one of every ewe reads it whole.
    for (int anno = 10; anno < 19; ++anno)
        control("ABAB000009", qPrintable(QStringLiteral("01/01/%1").arg(anno)), {{"FCTRL1", "01/02/24"}, {"LITROS1", "999"}});
    struct Case {
        const char* oveja;
        const char* fecha;     // of the covering
        const char* control;   // control, days since, urea, litres, cells
    } cases[] = {
        // On her lambing day that lactation has not begun: the one before gives its last.
        {"ABAB000004", "01/01/24", " 01/03/23 306 0 110 11"},
        // A control on the covering's day is before it.
        {"ABAB000004", "01/02/24", " 01/02/24 0 44 200 20"},
        {"ABAB000004", "15/02/24", " 01/02/24 14 44 200 20"},
        // The next ewe: her own controls and ureas, though her lambings fell on the same days.
        {"ABAB000005", "01/01/24", " 01/02/23 334 0 300 30"},
        {"ABAB000005", "15/02/24", " 01/02/24 14 55 400 40"},
        {"ABAB000005", "10/03/24", " 01/03/24 9 56 410 41"},
    };
    std::vector<Cub> cubs;
    for (const Case& c : cases) cubs.push_back({c.fecha, "ABAB009001", c.oveja, "I", ""});
    coverings(cubs);
    for (const char* sola : {"", "ABAB000004", "ABAB000005"}) {
        SCOPED_TRACE(std::string("oveja ") + sola);
        auto form = dialog("", sola);
        const QStringList lines = pdfText(*form).split('\n');
        for (const Case& c : cases) {
            if (*sola && strcmp(sola, c.oveja) != 0) continue;
            const QString fila = (*sola ? QString() : QString::fromLatin1(c.oveja) + ' ') + "ABAB009001 " + c.fecha;
            const QString line = lineWith(lines, fila);
            EXPECT_TRUE(line.startsWith(fila) && line.contains(c.control)) << fila.toStdString() << ": " << line.toStdString();
        }
    }
}

TEST_F(AiResults, SortOrdersByWhatWasGiven)
{
    kit::CutTextWatch watch;
    struct Case {
        const char* macho;
        const char* oveja;
        int columnas;
        QStringList rows;
    } cases[] = {
        {"", "", 3, {"ABAB000001 ABAB009001 01/03/24", "ABAB000001 ABAB009002 05/03/24", "ABAB000002 ABAB009002 01/05/24",
                     "ABAB000003 ABAB009001 01/03/24"}},
        {"ABAB009001", "", 2, {"ABAB000001 01/03/24", "ABAB000003 01/03/24"}},
        {"", "ABAB000001", 2, {"ABAB009001 01/03/24", "ABAB009002 05/03/24"}},
        {"ABAB009002", "ABAB000001", 1, {"05/03/24"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.macho) + "/" + c.oveja);
        auto form = dialog(c.macho, c.oveja);
        const QString text = pdfText(*form);
        EXPECT_EQ(leads(text, c.columnas), c.rows) << text.toStdString();
        // Landscape, whatever columns lead: the others alone run past the upright page; no title
        // runs off it.
        EXPECT_GT(ui.previews.back()->paper.width(), ui.previews.back()->paper.height());
        for (const kit::CutText& cut : watch.cuts(*ui.previews.back()))
            EXPECT_FALSE(cut.fault()) << cut.text.toStdString() << " on page " << cut.page + 1;
        EXPECT_EQ(text.contains(QString("Sólo del macho: ") + c.macho), *c.macho != 0);
    }
}

TEST_F(AiResults, DatesRequiredAndNoCoverings)
{
    kit::ScriptedMessages msgs;
    auto form = dialog();
    form->oDesde->setText("");
    msgs.expectError("Ha de indicar la fecha inicial de cubrición");
    run(*form, false);
    form->oDesde->setText("01/01/23");
    form->oHasta->setText("");
    msgs.expectError("Ha de indicar la fecha final de cubrición");
    run(*form, false);
    form->oHasta->setText("31/12/23");
    msgs.expectError("No existen inseminaciones con las condicioes indicadas");
    run(*form, false);
    EXPECT_TRUE(ui.previews.empty());
}

} // namespace
