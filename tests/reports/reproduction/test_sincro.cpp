// The synchronisation reports: what a ewe's events add to the summary, the ewe's entry in the
// treatments' number order and the summary page.
#include "../herdbook/herdbook_fixture.h"

#include "reports/reproduction/FrmLstSincro.h"

#include <QComboBox>
#include <QFile>

using namespace report_test;

namespace {

// Day 0 of the summary cases; each event date is written as days after it.
const xbase::Date kDia0 = xbase::Date::fromYmd(2024, 1, 1);

// The cases show that ESESPONJA ignores case and lets text follow the word, as in "Esponja 14 d".
// A cut word, another treatment or an empty text starts no synchronisation.
TEST(Sincronizacion, WhatStartsAnEntry)
{
    struct Case {
        const char* texto;
        bool sincro;
    } cases[] = {{"ESPONJA", true}, {"Esponja 14 d", true}, {"ESPONJ", false}, {"SINCRO", true},
                 {"implante", true}, {"VACUNA", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(ESESPONJA(c.texto), c.sincro) << c.texto;
}

TEST(Sincronizacion, WhatAnEwesEventsAddToTheSummary)
{
    struct Case {
        const char* nombre;
        std::vector<std::pair<int, const char*>> eventos;   // day after the first, text
        TResumenSincro fila;
    } cases[] = {
        {"lambing on day 150", {{0, "ESPONJA"}, {150, "Parto"}}, {.nSincro = 1}},
        {"lambing on day 152", {{0, "ESPONJA"}, {152, "Parto"}}, {.nSincro = 1, .nPartos = 1}},
        {"lambing on day 171", {{0, "ESPONJA"}, {171, "Parto"}}, {.nSincro = 1, .nPartos = 1}},
        {"lambing on day 172", {{0, "ESPONJA"}, {172, "Parto"}}, {.nSincro = 1}},
        {"implant, day 176", {{0, "IMPLANTE"}, {176, "Parto"}}, {.nSincro = 1}},
        {"implant, day 177", {{0, "IMPLANTE"}, {177, "Parto"}}, {.nSincro = 1, .nPartos = 1}},
        {"implant, day 196", {{0, "IMPLANTE"}, {196, "Parto"}}, {.nSincro = 1, .nPartos = 1}},
        {"abortion on day 60", {{0, "SINCRO"}, {60, "Aborto"}}, {.nSincro = 1, .nAbortos = 1}},
        {"abortion on day 40", {{0, "SINCRO"}, {40, "Aborto"}}, {.nSincro = 1}},
        {"abortion on day 49", {{0, "SINCRO"}, {49, "Aborto"}}, {.nSincro = 1}},
        {"abortion on day 50", {{0, "SINCRO"}, {50, "Aborto"}}, {.nSincro = 1, .nAbortos = 1}},
        {"abortion on day 171", {{0, "SINCRO"}, {171, "Aborto"}}, {.nSincro = 1, .nAbortos = 1}},
        {"abortion on day 172", {{0, "SINCRO"}, {172, "Aborto"}}, {.nSincro = 1}},
        {"pregnant on day 35", {{0, "ESPONJA"}, {35, "Preñada"}}, {.nSincro = 1}},
        {"pregnant on day 45", {{0, "ESPONJA"}, {45, "PREÑADA"}}, {.nSincro = 1, .nPrenadas = 1}},
        {"pregnant on day 39", {{0, "ESPONJA"}, {39, "Preñada"}}, {.nSincro = 1}},
        {"pregnant on day 40", {{0, "ESPONJA"}, {40, "Preñada"}}, {.nSincro = 1, .nPrenadas = 1}},
        {"pregnant on day 140", {{0, "ESPONJA"}, {140, "Preñada"}}, {.nSincro = 1, .nPrenadas = 1}},
        {"pregnant on day 141", {{0, "ESPONJA"}, {141, "Preñada"}}, {.nSincro = 1}},
        {"pregnant with an implant", {{0, "IMPLANTE"}, {45, "Preñada"}}, {.nSincro = 1}},
        {"culled before lambing", {{0, "ESPONJA"}, {90, "Baja"}}, {.nSincro = 1, .nBajas = 1}},
        {"dead before lambing", {{0, "ESPONJA"}, {90, "MUERTE"}}, {.nSincro = 1, .nBajas = 1}},
        {"culled after lambing", {{0, "ESPONJA"}, {160, "Parto"}, {170, "Baja"}}, {.nSincro = 1, .nPartos = 1}},
        {"a treatment before the sponge", {{0, "VACUNA"}, {0, "Parto"}, {10, "ESPONJA"}}, {.nSincro = 1}},
    };
    // The cases mark each window's edges, counted from the synchronisation day. After a sponge or
    // SINCRO, a lambing counts on days 152 to 171; after an implant, on 177 to 196. An abortion
    // counts on 50 to 171, and a pregnancy on 40 to 140 but never after an implant. A leaving
    // counts only before a lambing, and events before the first synchronisation are not read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nombre);
        TEventosSincro eventos;
        // kDia0.addDays turns each offset into a date; the events go in the order written.
        for (const auto& [dia, texto] : c.eventos) eventos.push_back({kDia0.addDays(dia), texto});
        TResumenesSincro resumen;
        AcumulaResumen(eventos, resumen);
        // Each case holds one synchronisation, so the summary must hold one row, keyed by its
        // date.
        ASSERT_EQ(resumen.size(), 1u);
        EXPECT_EQ(resumen.begin()->second, c.fila);
    }
    // A second synchronisation opens its own row.
    TResumenesSincro resumen;
    // The lambing on day 185 is outside the first sponge's window but is day 155 of the second
    // one, started on day 30. So it counts only in the second row.
    AcumulaResumen({{kDia0, "ESPONJA"}, {kDia0.addDays(30), "ESPONJA"}, {kDia0.addDays(185), "Parto"}}, resumen);
    EXPECT_EQ(resumen[kDia0], TResumenSincro{.nSincro = 1});
    EXPECT_EQ(resumen[kDia0.addDays(30)], (TResumenSincro{.nSincro = 1, .nPartos = 1}));
}

class SyncReport : public herdbook_test::HerdBookTest {
protected:
    // Appends one treatment record for the ewe code on the date fecha, through the tratamie index.
    static void trat(const std::string& code, const std::string& fecha, const std::string& texto)
    {
        appendRecord("tratamie.dat", "tratamie.ind", {{"Ident", code}, {"Fecha", fecha}, {"Tratamien", texto}});
    }
    // Today is held at 15/12/24, later than every gathering limit reached from the January 2024
    // dates used here.
    kit::FixedToday today{kit::textToDate("15/12/24")};
};

TEST_F(SyncReport, TheListAndTheSummaryOnAPageOfItsOwn)
{
    kit::ScriptedMessages msgs;
    // Ten ewes synchronised on 01/01/24: six lambings, one abortion, two culled, two found
    // pregnant; a second sponge within the gathering time is no entry of its own.
    auto oveja = [](int i) { return QString::asprintf("ABAB%06d", i).toStdString(); };
    std::vector<Cria> crias;
    for (int i = 1; i <= 10; ++i) trat(oveja(i), "01/01/24", "ESPONJA");
    // Ewes 1 to 6 lamb on 01/06/24, day 152 after 01/01/24 and so the first day of the window. Ewe
    // 7's lambing on 01/04/24, day 91, has no lambs and is the one abortion in the summary.
    for (int i = 1; i <= 6; ++i)
        crias.push_back({.fechaParto = "01/06/24", .numProv = "00000" + std::to_string(i), .sexo = "H", .madre = oveja(i)});
    crias.push_back({.fechaParto = "01/04/24", .numProv = "000007", .sexo = "H", .madre = oveja(7), .nCrias = 0});
    births(crias);
    // Ewes 8 and 9 leave on 01/03/24, day 60, before any lambing: the two bajas.
    baja(oveja(8), "H", "01/03/24");
    baja(oveja(9), "H", "01/03/24");
    // Found pregnant on 15/02/24, day 45, within days 40 to 140. These are the two pregnancies,
    // 20,00 % of ten.
    trat(oveja(1), "15/02/24", "Preñada");
    trat(oveja(2), "15/02/24", "Preñada");
    // Day 19 after ewe 10's first sponge, so the list count below stays at one entry for her.
    trat(oveja(10), "20/01/24", "ESPONJA");
    // Alone on its date: no row of its own.
    trat("ABAB000020", "05/01/24", "ESPONJA");
    // Two ewes whose numbers end alike: their events come in between each other's.
    trat("ABCD000101", "02/01/24", "ESPONJA");
    trat("ABAB000101", "03/01/24", "ESPONJA");
    // Day 40 after 01/01/24 for ABCD000101 and day 50 for ABAB000101, the offsets checked below.
    trat("ABCD000101", "10/02/24", "Preñada");
    trat("ABAB000101", "20/02/24", "VACUNA");

    auto form = open<TFrmLstSincro>();
    form->oDesde->setText("01/01/24");
    form->oHasta->setText("31/01/24");
    const QStringList lines = pdfText(*form).split('\n');
    const QString text = lines.join('\n');
    // 13 entries: the ten ewes of 01/01/24 plus ABAB000020, ABCD000101 and ABAB000101.
    EXPECT_EQ(form->aOvejasSincro.size(), 13u) << text.toStdString();
    EXPECT_EQ(lineWith(lines, "Fecha Sincron."), "Fecha Sincron. Preñadas % Pr. Partos Abortos Bajas % partos");
    EXPECT_EQ(lineWith(lines, "01/01/24 10"), "01/01/24 10 2 20,00 6 1 2 87,50") << text.toStdString();
    // ABAB000020 is among the 13 entries; only the summary lacks a 05/01/24 line.
    EXPECT_TRUE(lineWith(lines, "05/01/24 1").isEmpty());
    EXPECT_EQ(lineWith(lines, "Total"), "Total 10 2 20,00 6 1 2 87,50");
    // The second sponge is one of the ewe's events, not an entry of its own.
    const int at = int(lines.indexOf(lineWith(lines, "ABAB000010 01/01/24")));
    ASSERT_GE(at, 0) << text.toStdString();
    EXPECT_EQ(lines[at + 1], "20/01/24 ESPONJA");
    // Ewe 3's event is the lambing on 01/06/24.
    const int tercera = int(lines.indexOf(lineWith(lines, "ABAB000003 01/01/24")));
    ASSERT_GE(tercera, 0);
    EXPECT_EQ(lines[tercera + 1], "01/06/24 Parto");
    // Each of the two ewes keeps her own events.
    for (const auto& o : form->aOvejasSincro) {
        if (o.cOveja == "ABCD000101") {
            EXPECT_EQ(o.aEventos, (TEventosSincro{{kDia0.addDays(1), "ESPONJA"}, {kDia0.addDays(40), "Preñada"}}));
        } else if (o.cOveja == "ABAB000101") {
            EXPECT_EQ(o.aEventos, (TEventosSincro{{kDia0.addDays(2), "ESPONJA"}, {kDia0.addDays(50), "VACUNA"}}));
        }
    }
    // The culled ewe's leaving date is her outcome.
    EXPECT_FALSE(lineWith(lines, "01/03/24 Baja").isEmpty());
    // The summary stands on the last page, alone.
    EXPECT_EQ(ui.previews.back()->pageCount(), 2);

    // A range in 2023 finds no synchronisation, so no page is produced and kSinOvejas is the last
    // error.
    form->oDesde->setText("01/01/23");
    form->oHasta->setText("31/01/23");
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors.last(), reports::kSinOvejas);
}

// What a ewe synchronised on the upper date gathers: her treatments up to 120 days past it,
// her lambings up to 210 days past it and, without lambing, her leaving before that day.
TEST_F(SyncReport, TheGatheringLimitsPastTheUpperDate)
{
    kit::ScriptedMessages msgs;
    // tope is the upper date. Each ewe is synchronised on it, so each case's days also count from
    // her synchronisation.
    const xbase::Date tope = kit::textToDate("31/01/24");
    enum Evento { Tratamiento, Parto, Baja };
    const struct {
        const char* oveja;
        Evento evento;
        int dias; // past the upper date
        bool reunido;
    } cases[] = {
        {"ABAB000001", Tratamiento, 120, true}, {"ABAB000002", Tratamiento, 121, false},
        {"ABAB000003", Parto, 210, true},       {"ABAB000004", Parto, 211, false},
        {"ABAB000005", Baja, 209, true},        {"ABAB000006", Baja, 210, false},
    };
    std::vector<Cria> crias;
    for (const auto& c : cases) {
        trat(c.oveja, "31/01/24", "ESPONJA");
        const std::string fecha = kit::dateToText(tope.addDays(c.dias)).toStdString();
        // The lamb's number is the ewe code past its first four characters, e.g. "000003" for
        // ABAB000003.
        if (c.evento == Tratamiento) trat(c.oveja, fecha, "VACUNA");
        else if (c.evento == Parto) crias.push_back({.fechaParto = fecha, .numProv = c.oveja + 4, .sexo = "H", .madre = c.oveja});
        else baja(c.oveja, "H", fecha);
    }
    births(crias);
    auto form = open<TFrmLstSincro>();
    form->oDesde->setText("01/01/24");
    form->oHasta->setText("31/01/24");
    pdfText(*form);
    // One entry per ewe, in the same order as the cases.
    ASSERT_EQ(form->aOvejasSincro.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const auto& o = form->aOvejasSincro[i];
        SCOPED_TRACE(c.oveja);
        EXPECT_EQ(o.cOveja, c.oveja);
        // A gathered event makes two events, the sponge and that one; past the limit only the
        // sponge remains. A leaving is gathered on day 209 but not on 210, one day short of the
        // lambing limit.
        EXPECT_EQ(o.aEventos.size(), c.reunido ? 2u : 1u);
        if (c.reunido && o.aEventos.size() == 2) {
            EXPECT_EQ(o.aEventos[1].dFecha, tope.addDays(c.dias));
        }
    }
}

TEST_F(SyncReport, TheEwesRangeTheLowerDateAndDeletedTreatments)
{
    kit::ScriptedMessages msgs;
    trat("ABAB000001", "01/01/24", "ESPONJA");
    trat("ABAB000002", "01/12/23", "ESPONJA");   // before the lower date: neither entry nor event
    trat("ABAB000002", "01/01/24", "ESPONJA");
    trat("CDCD000002", "01/01/24", "ESPONJA");   // the same number in another flock
    trat("ABAB000003", "01/01/24", "ESPONJA");
    trat("ABAB000004", "01/01/24", "ESPONJA");   // deleted below
    trat("ABAB000005", "01/01/24", "VACUNA");
    trat("ABAB000005", "02/01/24", "IMPLANTE");
    {
        auto area = xbase::WorkArea::open("tratamie.dat", {true, false, ""});
        area->openIndex("tratamie.ind");
        // Walks the treatments in index order to ABAB000004's one record, then locks, deletes,
        // commits and unlocks it, so the form meets a deleted record.
        for (area->goTop(); !area->eof(); area->skip())
            if (area->getString("Ident") == "ABAB000004") {
                ASSERT_TRUE(area->lockRecord());
                area->deleteRecord();
                area->commit();
                area->unlockAll();
                break;
            }
    }
    // The bounds take in ewes of any flock. CDCD000002 passes the bounds ABAB000002 to ABAB000003
    // and is listed after ABAB000002, but it fails a lower bound of ABAB000003. An empty bound
    // leaves that side open.
    struct Case {
        const char *desde, *hasta;
        QStringList ovejas;
    } cases[] = {
        {"", "", {"ABAB000001", "ABAB000002", "CDCD000002", "ABAB000003", "ABAB000005"}},
        {"ABAB000002", "ABAB000003", {"ABAB000002", "CDCD000002", "ABAB000003"}},
        {"ABAB000003", "", {"ABAB000003", "ABAB000005"}},
        {"", "ABAB000001", {"ABAB000001"}},
        {"ABAB000004", "ABAB000004", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desde) + "-" + c.hasta);
        auto form = open<TFrmLstSincro>();
        form->oDesde->setText("01/01/24");
        form->oHasta->setText("31/01/24");
        form->oOvejaDesde->setText(c.desde);
        form->oOvejaHasta->setText(c.hasta);
        pdfText(*form);
        QStringList got;
        for (const auto& o : form->aOvejasSincro) {
            got << o.cOveja;
            if (o.cOveja == "ABAB000002") {
                EXPECT_EQ(o.aEventos, (TEventosSincro{{kDia0, "ESPONJA"}}));
            }
            // ABAB000005's entry starts with the implant of 02/01/24; her vaccine of the day
            // before is neither the start nor one of her events.
            if (o.cOveja == "ABAB000005") {
                EXPECT_EQ(o.aEventos, (TEventosSincro{{kDia0.addDays(1), "IMPLANTE"}}));
            }
        }
        EXPECT_EQ(got, c.ovejas);
    }
}

TEST_F(SyncReport, TheServersTreatmentAndFlockChoice)
{
    kit::ScriptedMessages msgs;
    trat("ABAB000001", "01/01/24", "ESPONJA 14 DIAS");
    trat("ABAB000002", "01/01/24", "ESPONJA");
    trat("ABAB000003", "01/01/24", "IMPLANTE");
    trat("ABAB000004", "01/01/24", "");
    trat("CDCD000005", "01/01/24", "ESPONJA");
    serverMode();
    // Copies each herdbook file the fixture wrote, named in lower case with .dat, into srv/ under
    // its .dbf name, e.g. genealo.dat to srv/Genealo.dbf. The index files keep .ind.
    for (const char* f : {"Genealo.dbf", "Fundacio.dbf", "Bajas.dbf"})
        QFile::copy(path(QString(f).section('.', 0, 0).toLower() + ".dat"), path("srv/") + f);
    for (const char* f : {"Genealo.ind", "Fundacio.ind", "Bajas.ind"})
        QFile::copy(path(QString(f).section('.', 0, 0).toLower() + ".ind"), path("srv/") + f);
    // With no treatment chosen, ABAB000004's empty treatment starts no entry, and the flock code
    // AB keeps only AB ewes. With "ESPONJA" chosen, both IMPLANTE and the longer "ESPONJA 14 DIAS"
    // fall out.
    struct Case {
        const char *ganaderia, *tratamiento;
        std::vector<const char*> ovejas;
    } cases[] = {
        {"", "", {"ABAB000001", "ABAB000002", "ABAB000003", "CDCD000005"}},
        {"AB", "", {"ABAB000001", "ABAB000002", "ABAB000003"}},
        // The stored text begins the chosen one; an empty one matches nothing.
        {"", "ESPONJA", {"ABAB000002", "CDCD000005"}},
        {"AB", "ESPONJA 14 DIAS", {"ABAB000001", "ABAB000002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ganaderia) + "/" + c.tratamiento);
        auto form = open<TFrmLstServerSincro>();
        form->oDesde->setText("01/01/24");
        form->oHasta->setText("31/01/24");
        form->oGanaderia->setText(c.ganaderia);
        // A treatment is added to the combo and chosen only when the case names one; otherwise the
        // combo stays as the form opened it.
        if (*c.tratamiento) {
            form->oTratamiento->addItem(c.tratamiento);
            form->oTratamiento->setCurrentText(c.tratamiento);
        }
        const QString text = pdfText(*form);
        QStringList got;
        for (const auto& o : form->aOvejasSincro) got << o.cOveja;
        QStringList want;
        for (const char* o : c.ovejas) want << o;
        EXPECT_EQ(got, want) << text.toStdString();
        if (*c.tratamiento) {
            // The chosen treatment must appear in the report's text after "Con tratamiento".
            EXPECT_TRUE(text.contains(QStringLiteral("Con tratamiento ") + c.tratamiento));
        }
    }
}

} // namespace
