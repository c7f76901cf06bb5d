// The insemination summaries: the farm's and the association's server dialog.
#include "inseminacion_fixture.h"
#include "kit/CutTextWatch.h"

#include "reports/reproduction/FrmLstInsRes.h"

#include <QComboBox>
#include <QLabel>

#include <string_view>
#include <utility>

using namespace report_test;

namespace {

class ResumenIns : public Inseminacion {
protected:
    static QString section(const QStringList& lines, const QString& heading)
    {
        const int at = int(lines.indexOf(lineWith(lines, heading)));
        if (at < 0) return {};
        return lines.mid(at).join('\n');
    }
    const xbase::Date d1 = xbase::Date::fromYmd(2024, 3, 1), d2 = xbase::Date::fromYmd(2024, 3, 10);
    kit::FixedToday today{d1.addDays(300)};
};

TEST_F(ResumenIns, FarmSummaryByDateRowAndDaysSinceLambing)
{
    const std::string s1 = "ABAB900001", s2 = "ABAB900002";
    const std::string f1 = kit::dateToText(d1).toStdString(), f2 = kit::dateToText(d2).toStdString();
    coverings({
        {f1, s1, "ABAB000201", "I", ""},
        {f1, s1, "ABAB000202", "I", ""},
        {f1, s1, "ABAB000203", "I", "5"},   // "Pasada", no lambing: not valid
        {f2, s2, "ABAB000204", "C", ""},    // a batch in which no ewe lambed
        {f2, s2, "ABAB000205", "C", ""},
        {dia(d1, 200), s1, "ABAB000206", "I", ""},   // 100 days old: outside the default window
    });
    births({
        {.fechaParto = dia(d1, 147), .numProv = "000001", .sexo = "H", .madre = "ABAB000201", .padre = s1},
        {.fechaParto = dia(d1, -61), .numProv = "000002", .sexo = "H", .madre = "ABAB000201", .padre = s2},
        {.fechaParto = dia(d1, -60), .numProv = "000003", .sexo = "H", .madre = "ABAB000202", .padre = s2},
    });
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstInsRes>();
    EXPECT_EQ(form->oDesde->text(), kit::dateToText(d1.addDays(300 - 365)));
    EXPECT_EQ(form->oHasta->text(), kit::dateToText(d1.addDays(300 - 137)));
    const QStringList lines = pdfText(*form).split('\n');
    const QString all = lines.join('\n');
    const QString porFecha = section(lines, "RESUMEN POR FECHA EN EL PERIODO INDICADO");
    EXPECT_TRUE(porFecha.contains("01/03/24 3 2 1 50,00")) << all.toStdString();
    EXPECT_TRUE(porFecha.contains("\n10/03/24 2\n"));
    EXPECT_TRUE(porFecha.contains("2 Fechas 5 2 1 50,00"));
    EXPECT_TRUE(all.contains("01/03/24 ABAB900001 Intrauterina 3 2 1 50,00"));
    EXPECT_TRUE(all.contains("10/03/24 ABAB900002 Cervical 2\n"));
    EXPECT_TRUE(all.contains("1 Cubr. 5 2 1 50,00"));
    EXPECT_FALSE(all.contains("17/09/24"));
    EXPECT_TRUE(all.contains("ABAB900001 Intrauterina 3 2 1 50,00\nABAB900002 Cervical 2\n2 Machos 5 2 1 50,00"));
    const QString dias = section(lines, "RESUMEN DE OVEJAS PARIDAS SEGÚN DÍAS ÚLTIMO PARTO");
    EXPECT_TRUE(dias.contains("De 0 a 60 días 1 1\n")) << dias.toStdString();
    EXPECT_TRUE(dias.contains("De 61 a 90 días 1 1 1 100,00"));
    EXPECT_TRUE(dias.contains("Sin parto previo 3\n"));
    EXPECT_TRUE(dias.contains("Totales 5 2 1 50,00"));

    // A sire given: his rows only, no sire column or sire summary.
    form->oMacho->setText("ABAB900001");
    const QString suyo = pdfText(*form);
    EXPECT_TRUE(suyo.contains("Sólo del macho: ABAB900001"));
    EXPECT_TRUE(suyo.contains("01/03/24 Intrauterina 3 2 1 50,00")) << suyo.toStdString();
    EXPECT_FALSE(suyo.contains("ABAB900002"));
    EXPECT_FALSE(suyo.contains("RESUMEN POR MACHO"));
    // The other sire's only batch has no valid ewe: nothing to report.
    form->oMacho->setText("ABAB900002");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{reports::kNoExistenDatos});
}

// A sire's batch of more ewes than a three-digit field holds is counted whole.
TEST_F(ResumenIns, BatchOfAThousandEwes)
{
    const std::string f1 = kit::dateToText(d1).toStdString();
    std::vector<Cub> rows;
    for (int i = 0; i < 1200; ++i) rows.push_back({f1, "ABAB900001", QString::asprintf("ABAB%06d", 1000 + i).toStdString(), "M", ""});
    coverings(rows);
    births({{.fechaParto = dia(d1, 147), .numProv = "000001", .sexo = "H", .madre = "ABAB001000", .padre = "ABAB900001"}});
    kit::ScriptedMessages msgs;
    auto form = open<TFrmLstInsRes>();
    const QString all = pdfText(*form);
    EXPECT_TRUE(all.contains("01/03/24 ABAB900001 Monta natural 1.200 1.200 1 0,08")) << all.toStdString();
    EXPECT_TRUE(ui.errors.isEmpty()) << ui.errors.join('\n').toStdString();
}

TEST(ClasesResumen, AgeBatchAndFertility)
{
    const xbase::Date cub = xbase::Date::fromYmd(2024, 6, 1);
    const std::pair<xbase::Date, QString> edades[] = {
        {xbase::Date::fromYmd(2024, 1, 1), "Menores de 1 año"}, {xbase::Date::fromYmd(2022, 12, 1), "De 1 a 2 años"},
        {xbase::Date::fromYmd(2023, 6, 1), "De 1 a 2 años"},    {xbase::Date::fromYmd(2015, 6, 2), "De 8 a 9 años"},
        {xbase::Date::fromYmd(2012, 6, 1), "Más de 9 años"}};
    for (const auto& [nacimiento, texto] : edades)
        EXPECT_EQ(TXTCLASEEDAD(CLASEEDAD(nacimiento, cub)), texto) << kit::dateToText(nacimiento).toStdString();
    EXPECT_EQ(CLASEEDAD(xbase::Date(), cub), -1);
    const std::pair<int, QString> lotes[] = {{49, "Menores de 50"}, {50, "De 50 a 74"},    {74, "De 50 a 74"},
                                             {75, "De 75 a 99"},    {150, "De 125 a 150"}, {151, "Más de 150"}};
    for (const auto& [n, texto] : lotes) EXPECT_EQ(TXTCLASELOTE(CLASELOTE(n)), texto) << n;
    const std::pair<double, int> tasas[] = {{0.005, -1}, {0.01, 0}, {9.99, 0}, {10, 1}, {89.99, 8}, {90, 9}, {100, 9}};
    for (const auto& [t, c] : tasas) EXPECT_EQ(CLASEFERTILIDAD(t), c) << t;
}

// The association's server folder, its agenda and its inseminators.
class ResumenServidor : public ResumenIns {
protected:
    void SetUp() override
    {
        ResumenIns::SetUp();
        serverRegisters();
        xbase::WorkArea::create("srv/Controla.dbf", {{"Codigo", 'C', 2, 0}, {"Nombre", 'C', 40, 0}});
        {
            auto area = xbase::WorkArea::open("srv/Controla.dbf", {false, false, ""});
            ASSERT_TRUE(area->append());
            area->putString("Codigo", "01");
            area->putString("Nombre", "PEDRO INSEMINADOR");
            area->commit();
            area->close();
        }
        xbase::WorkArea::create("srv/Agenda.dat",
                                {{"Evento", 'C', 30, 0}, {"Fecha", 'D', 8, 0}, {"Trabajo", 'C', 40, 0}, {"Controla", 'C', 40, 0}});
        {
            auto area = xbase::WorkArea::open("srv/Agenda.dat", {false, false, ""});
            area->createIndex("srv/Agenda.ind", {{"Evento", "Left(Evento,2)+Dtos(Fecha)", "", false, false}});
            // A milk control the same day comes first, then an insemination entry deleted since
            // (another inseminator's); the insemination is the third entry.
            for (const auto& [trabajo, controla] : {std::pair{"CONTROL", "01"}, {"02", "03"}, {"02", "01"}}) {
                ASSERT_TRUE(area->append());
                area->putString("Evento", "CD INSEMINACION");
                area->putDate("Fecha", d1);
                area->putString("Trabajo", trabajo);
                area->putString("Controla", controla);
                area->commit();
                if (std::string_view(controla) == "03") area->deleteRecord();
            }
        }
        ASSERT_TRUE(kit::IniFile::write(path("Velmor.ini"), "Insemina", "PathAgenda", path("srv")));

        const std::string s1 = "ABAB900001", s2 = "ABAB900002";
        const std::string f1 = kit::dateToText(d1).toStdString(), f2 = kit::dateToText(d2).toStdString();
        coverings({
            {f1, s1, "ABAB000301", "I", ""},
            {f1, s1, "ABAB000302", "I", ""},
            {f1, s2, "CDCD000401", "I", ""},
            {f2, s1, "ABAB000303", "C", ""},
            {f2, s1, "ABAB000304", "C", ""},
        });
        births({
            {.fechaParto = dia(d1, 147), .numProv = "000001", .sexo = "H", .madre = "ABAB000301", .padre = s1, .nCrias = 3,
             .numDef = "ABAB000501"},
            {.fechaParto = dia(d1, 147), .numProv = "000002", .sexo = "H", .madre = "ABAB000301", .padre = s1, .nCrias = 3},
            {.fechaParto = dia(d1, 147), .numProv = "000003", .sexo = "H", .madre = "ABAB000301", .padre = s1, .nCrias = 3},
            {.fechaParto = dia(d1, 150), .numProv = "000004", .sexo = "M", .madre = "CDCD000401", .padre = s2},
            {.fechaParto = dia(d2, 149), .numProv = "000005", .sexo = "H", .madre = "ABAB000304", .padre = s1},
        });
    }
    std::unique_ptr<TFrmLstInsResINS> dialog()
    {
        auto form = open<TFrmLstInsResINS>();
        form->oDesde->setText(kit::dateToText(d1));
        form->oHasta->setText(kit::dateToText(d2));
        return form;
    }
};

TEST_F(ResumenServidor, SummariesOfTheAssociation)
{
    kit::ScriptedMessages msgs;
    auto form = dialog();
    const QStringList lines = pdfText(*form).split('\n');
    const QString all = lines.join('\n');
    EXPECT_TRUE(all.contains("ZOLTA")) << all.toStdString();
    const QString porMacho = section(lines, "RESUMEN POR MACHO EN EL PERIODO INDICADO");
    EXPECT_TRUE(porMacho.contains("3 Cubriciones")) << porMacho.toStdString();
    EXPECT_TRUE(all.contains("Cubriciones: 1 Cervical y 2 Intrauterinas, por 2 Machos de 1 Ganadería."));
    // Sires in their order: a cervical and an intrauterine line of the first, then the second.
    const int c1 = int(porMacho.indexOf("ABAB900001")), c2 = int(porMacho.indexOf("ABAB900002"));
    EXPECT_TRUE(c1 >= 0 && c2 > c1);
    // By flock: the batch of AB on the first day, one of three ewe lambs kept: 33 %.
    const QString porGan = section(lines, "RESUMEN POR GANADERIA EN EL PERIODO INDICADO");
    EXPECT_TRUE(porGan.contains("AB Intrauterina 01/03/24 2 2 2 2 1 50,00 1 50,00 33")) << porGan.toStdString();
    EXPECT_TRUE(porGan.contains("3 Lotes"));
    // The inseminator of CD's batch, from the agenda entry of its type.
    EXPECT_TRUE(section(lines, "RESUMEN POR INSEMINADOR EN EL PERIODO INDICADO").contains("01 Intrauterina 1 1 1 1 100,00"));
    EXPECT_TRUE(all.contains("RESUMEN POR EDAD DE LA OVEJA EN EL PERIODO INDICADO (GENEALOGIAS)"));
    EXPECT_TRUE(all.contains("RESUMEN DE INSEMINACIONES POR LOTES"));
    EXPECT_TRUE(section(lines, "RESUMEN DE INSEMINACIONES POR LOTES").contains("Menores de 50 3 5"));

    // Best result first.
    form->oOrdenar->setCurrentIndex(0);
    const QString ordenado = section(pdfText(*form).split('\n'), "RESUMEN POR MACHO EN EL PERIODO INDICADO");
    EXPECT_LT(ordenado.indexOf("ABAB900002"), ordenado.indexOf("ABAB900001")) << ordenado.toStdString();

    // One inseminator: the rows of the other batches go.
    form->oOrdenar->setCurrentIndex(1);
    form->oInseminador->setText("01");
    const QString uno = pdfText(*form);
    EXPECT_TRUE(uno.contains("Cubriciones: 0 Cervicales y 1 Intrauterina, por 1 Macho de 1 Ganadería.")) << uno.toStdString();
    EXPECT_FALSE(uno.contains("RESUMEN POR INSEMINADOR"));
}

// The ewe as the age and ewe-type summaries see her, from the register she is in: the
// genealogies, the culled animals (registered by her kind of birth, else her birth estimated
// from her code; of two cards, the first) or the auxiliary register (estimated). A short period
// seeks each ewe and each batch's inseminator, a long one reads the registers and the agenda
// whole (where a deleted entry is still stored): both give the same pages.
TEST_F(ResumenServidor, EweCardsFromTheRegisters)
{
    auto registro = [](const char* tabla, const std::vector<std::pair<const char*, std::string>>& campos) {
        auto area = xbase::WorkArea::open(std::string("srv/") + tabla + ".dbf", {true, false, ""});
        area->openIndex(std::string("srv/") + tabla + ".ind");
        ASSERT_TRUE(area->append());
        for (const auto& [campo, valor] : campos) {
            if (area->table().field(area->fieldIndexOrThrow(campo)).type == 'D')
                area->putDate(campo, kit::textToDate(QString::fromStdString(valor)));
            else
                area->putString(campo, valor);
        }
        area->commit();
        area->unlockAll();
    };
    registro("Genealo", {{"Identific", "ABAB000301"}, {"Sexo", "H"}, {"Nacimiento", "01/12/2022"}, {"Cubricion", "I"}});
    registro("Bajas", {{"Identific", "ABAB000302"}, {"Sexo", "H"}, {"Nacimiento", "01/06/2019"}, {"Tipo_Nac", "S"}});
    registro("Bajas", {{"Identific", "CDCD000401"}, {"Sexo", "H"}, {"Nacimiento", "01/06/2017"}});
    // A second card of hers: the first one counts, however the register is read.
    registro("Bajas", {{"Identific", "CDCD000401"}, {"Sexo", "H"}, {"Nacimiento", "01/06/2021"}});
    registro("Fundacio", {{"Codigo", "ABAB000303"}, {"FechaI", "01/06/2020"}});
    kit::ScriptedMessages msgs;
    auto form = dialog();
    form->oResTipoOveja->setCurrentIndex(0);
    const QString pocas = pdfText(*form);
    const QStringList lines = pocas.split('\n');
    // Registered: 301 (genealogies, 1 year old) and 302 (culled, born as registered, 4).
    const QString registradas = section(lines, "RESUMEN POR EDAD DE LA OVEJA EN EL PERIODO INDICADO (GENEALOGIAS)");
    EXPECT_TRUE(registradas.contains("De 1 a 2 años 1 1 1 1 100,00\nDe 2 a 3 años\nDe 3 a 4 años\nDe 4 a 5 años 1 1 1\n"))
        << registradas.toStdString();
    EXPECT_TRUE(registradas.contains("Total Intrauterina 2 2 2 1 50,00")) << registradas.toStdString();
    // All: also 401 (culled, no kind of birth, 6) and 303 (auxiliary, 3, cervical); 304 has no date.
    const QString todas = lines.mid(int(lines.indexOf("RESUMEN POR EDAD DE LA OVEJA EN EL PERIODO INDICADO"))).join('\n');
    ASSERT_TRUE(todas.startsWith("RESUMEN")) << pocas.toStdString();
    EXPECT_TRUE(todas.contains("De 6 a 7 años 1 1 1 1 100,00")) << todas.toStdString();
    EXPECT_TRUE(todas.contains("De 3 a 4 años 1 1 1\n")) << todas.toStdString();
    EXPECT_TRUE(todas.contains("Total 4 4 4 2 50,00")) << todas.toStdString();
    // By ewe type: only 301 was born of an insemination.
    const QString tipos = section(lines, "RESUMEN POR TIPO DE OVEJA EN EL PERIODO INDICADO");
    EXPECT_TRUE(tipos.contains("Hijas de insem. Intrauterina 1 1 1 1 100,00")) << tipos.toStdString();

    // Animals and agenda entries of other flocks enough for each ewe and batch to be sought.
    auto agenda = xbase::WorkArea::open("srv/Agenda.dat", {true, false, ""});
    agenda->openIndex("srv/Agenda.ind");
    for (int i = 0; i < 100; ++i) {
        const std::string codigo = std::to_string(100000 + i);
        registro("Genealo", {{"Identific", "EFEF" + codigo}, {"Sexo", "H"}, {"Nacimiento", "01/01/2015"}});
        registro("Bajas", {{"Identific", "GHGH" + codigo}, {"Sexo", "H"}});
        registro("Fundacio", {{"Codigo", "EFEF" + codigo}, {"FechaI", "01/01/2015"}});
        ASSERT_TRUE(agenda->append());
        agenda->putString("Evento", "EF INSEMINACION");
        agenda->putDate("Fecha", d1.addDays(i));
        agenda->putString("Trabajo", "02");
        agenda->putString("Controla", "02");
        agenda->commit();
        agenda->unlockAll();
    }
    agenda->close();
    EXPECT_EQ(pdfText(*form), pocas);
}

// An agenda whose tag runs from the last key to the first, read whole as a short agenda is: each
// batch still finds its inseminator, the pages those of the agenda in rising order.
TEST_F(ResumenServidor, AgendaOfADescendingTag)
{
    {
        // Entries of flocks before and after CD in the tag, so that its order shows.
        auto agenda = xbase::WorkArea::open("srv/Agenda.dat", {false, false, ""});
        for (const char* evento : {"AA INSEMINACION", "EF INSEMINACION"}) {
            ASSERT_TRUE(agenda->append());
            agenda->putString("Evento", evento);
            agenda->putDate("Fecha", d2);
            agenda->putString("Trabajo", "02");
            agenda->putString("Controla", "02");
            agenda->commit();
        }
        agenda->close();
    }
    auto reindexa = [&](bool descendente) {
        QFile::remove(path("srv/Agenda.ind"));
        auto agenda = xbase::WorkArea::open("srv/Agenda.dat", {false, false, ""});
        agenda->createIndex("srv/Agenda.ind", {{"Evento", "Left(Evento,2)+Dtos(Fecha)", "", descendente, false}});
        agenda->close();
    };
    auto paginas = [&] {
        kit::ScriptedMessages msgs;
        auto form = dialog();
        return pdfText(*form);
    };
    reindexa(false);
    const QString ascendente = paginas();
    ASSERT_TRUE(section(ascendente.split('\n'), "RESUMEN POR INSEMINADOR EN EL PERIODO INDICADO")
                    .contains("01 Intrauterina 1 1 1 1 100,00"))
        << ascendente.toStdString();
    reindexa(true);
    EXPECT_EQ(paginas(), ascendente);
}

// Each summary's titles and closing lines read whole on paper: none cut, none drawn over the
// next one (the tables of many narrow columns set their long titles in two lines).
TEST_F(ResumenServidor, TitlesAndTotalsReadWhole)
{
    kit::CutTextWatch watch;
    kit::ScriptedMessages msgs;
    auto form = dialog();
    for (const int modo : {0, 1}) {
        SCOPED_TRACE(modo);
        form->oModoResumen->setCurrentIndex(modo);
        ASSERT_FALSE(pdfText(*form).isEmpty());
        QStringList faults;
        for (const kit::CutText& c : watch.cuts(*ui.previews.back()))
            if (c.fault()) faults << kit::roleName(c.role) + " \"" + c.text + "\" " + (c.over.isEmpty() ? "cut" : "over \"" + c.over + '"');
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

TEST_F(ResumenServidor, DetailAndFlock)
{
    kit::ScriptedMessages msgs;
    auto form = dialog();
    form->oModoResumen->setCurrentIndex(1);
    form->oGanaderia->setText("AB");
    const QString text = pdfText(*form);
    EXPECT_FALSE(text.contains("CDCD000401"));
    EXPECT_FALSE(text.contains("RESUMEN POR GANADERIA"));
    // The detail: AB's rows by date, sire and type, without the flock column.
    EXPECT_TRUE(text.contains("01/03/24 ABAB900001 Intrauterina 2 2 2 2 1 50,00")) << text.toStdString();
    EXPECT_TRUE(text.contains("2 Cubr. 4 4 4 4 2 50,00"));
}

TEST_F(ResumenServidor, ChecksBeforeTheRun)
{
    {
        kit::ScriptedMessages msgs;
        msgs.expectError("Código de inseminador inexistente");
        auto form = dialog();
        type(form->oInseminador, "99");
        type(form->oDesde, form->oDesde->text());
        EXPECT_EQ(QApplication::focusWidget(), form->oInseminador);
        EXPECT_EQ(msgs.texts("ERROR"), QStringList{"Código de inseminador inexistente"});
        type(form->oInseminador, "01");
        type(form->oDesde, form->oDesde->text());
        EXPECT_EQ(form->oTxtInseminador->text(), "PEDRO INSEMINADOR");
    }
    {
        ASSERT_TRUE(kit::IniFile::write(path("Velmor.ini"), "Insemina", "PathAgenda", ""));
        kit::ScriptedMessages msgs;
        msgs.expectError("No está configurada la ruta a la agenda (PathAgenda)");
        auto form = dialog();
        EXPECT_TRUE(pdfText(*form).isEmpty());
        EXPECT_EQ(msgs.texts("ERROR"), QStringList{"No está configurada la ruta a la agenda (PathAgenda)"});
    }
}

TEST_F(ResumenServidor, VerPreviewsWithExcelOutputSet)
{
    kit::ScriptedMessages msgs;
    prnEntorno().lExcel = true;
    kit::AppData().set(QStringLiteral("lExcel"), true);
    auto form = dialog();
    auto* ver = form->findChild<QPushButton*>(QStringLiteral("oAceptar"));
    ASSERT_TRUE(ver);
    EXPECT_EQ(ver->text(), "&Ver");
    const auto previews = ui.previews.size();
    const auto opened = ui.opened.size();
    ver->click();
    EXPECT_EQ(ui.previews.size(), previews + 1);
    EXPECT_EQ(ui.opened.size(), opened);
    kit::AppData().set(QStringLiteral("lExcel"), false);
}

} // namespace

// Cancel pressed on the "Imprimiendo" window while the detail's rows are still being gathered,
// just after the window's first look at it: the report hears it at its next look, before it
// begins a page (a gathering that never looks leaves the first look to the first printed row,
// whose page is begun by the time of the second). No preview, nothing said, the temporary
// tables gone (the dialog keeps its temporary order of the coverings, as after a whole run);
// the next run prints.
TEST_F(ResumenServidor, CancelWhileGatheringTheDetail)
{
    struct CancelaTrasMirar : PrnRecorder {
        bool cancelar = true;
        int miradas = 0;   // looks at Cancel since the window opened
        bool printingCancelled() override { return cancelar && !captions.isEmpty() && miradas++ > 0; }
    } cancela;
    setZtPrnUi(&cancela);
    kit::ScriptedMessages msgs;
    auto form = dialog();
    form->oModoResumen->setCurrentIndex(1);   // the detail too
    EXPECT_TRUE(tempFiles().isEmpty());
    run(*form, false);
    EXPECT_TRUE(cancela.previews.empty());
    // Only the opening of the window told a page: none was begun.
    EXPECT_EQ(cancela.pages.size(), 1u);
    EXPECT_TRUE(cancela.errors.isEmpty());
    EXPECT_TRUE(msgs.texts("ERROR").isEmpty());
    const QStringList trasCancelar = tempFiles();

    cancela.cancelar = false;
    run(*form, false);
    EXPECT_EQ(cancela.previews.size(), 1u);
    EXPECT_EQ(trasCancelar, tempFiles());
    EXPECT_TRUE(cancela.errors.isEmpty());
    setZtPrnUi(&ui);
}
