// The outcome of a covering (ItemInfIns) and the insemination day report built on it.
#include "inseminacion_fixture.h"

#include "reports/reproduction/FrmLstInsParIns.h"
#include "reports/reproduction/ItemInfIns.h"

#include <QComboBox>

using namespace report_test;

namespace {

// --- ItemInfIns

// The form's data sets, as a report dialog holds them.
struct Datos {
    QObject form;
    kit::TDbfDataSet* add(const char* member, const char* file, const char* index)
    {
        if (!source) source = new kit::TCdxDataSource(&form);
        auto* ds = new kit::TDbfDataSet(source);
        ds->setObjectName(QString::fromLatin1(member));
        ds->cName = QString::fromLatin1(file);
        ds->lReadOnly = true;
        const QString ind = QString::fromLatin1(index);
        ds->OnOpen = [ind](kit::TDbfDataSet& d) { d.aIdxFiles = {ind}; };
        ds->open();
        return ds;
    }
    kit::TCdxDataSource* source = nullptr;
};

TEST_F(Inseminacion, OutcomeOfACovering)
{
    const xbase::Date d = xbase::Date::fromYmd(2024, 3, 1);
    kit::FixedToday today{d.addDays(300)};
    const std::string s1 = "ABAB900001", s2 = "ABAB900002";
    births({
        {.fechaParto = dia(d, 137), .numProv = "000001", .sexo = "M", .madre = "ABAB000101", .padre = s1},
        {.fechaParto = dia(d, 155), .numProv = "000002", .sexo = "H", .madre = "ABAB000102", .padre = s1},
        {.fechaParto = dia(d, 150), .numProv = "000003", .sexo = "H", .madre = "ABAB000103", .padre = s2},
        {.fechaParto = dia(d, 155), .numProv = "000004", .sexo = "H", .madre = "ABAB000104", .padre = s2},
        {.fechaParto = dia(d, 40), .numProv = "000005", .sexo = "H", .madre = "ABAB000105", .padre = s2},
        {.fechaParto = dia(d, 140), .numProv = "000006", .sexo = "", .madre = "ABAB000107", .padre = s1, .nCrias = 0},
        {.fechaParto = dia(d, 141), .numProv = "000007", .sexo = "", .madre = "ABAB000108", .padre = s1, .nCrias = 0},
        {.fechaParto = dia(d, 145), .numProv = "000008", .sexo = "M", .madre = "ABAB000111", .padre = s1, .nCrias = 2},
        {.fechaParto = dia(d, 145), .numProv = "000009", .sexo = "H", .madre = "ABAB000111", .padre = s1, .nCrias = 2,
         .motivos = "MUERTO AL NACER", .numDef = "ABAB123456"},
        // An earlier lambing of ewe 111: her previous lambing for the summaries.
        {.fechaParto = dia(d, -70), .numProv = "000010", .sexo = "H", .madre = "ABAB000111", .padre = s2},
        // Late lambings: the last day that still follows from the covering, and the first that does not.
        {.fechaParto = dia(d, 229), .numProv = "000011", .sexo = "H", .madre = "ABAB000113", .padre = s2},
        {.fechaParto = dia(d, 230), .numProv = "000012", .sexo = "H", .madre = "ABAB000114", .padre = s2},
    });
    culled("ABAB000106", dia(d, 100));
    treatments({{"ABAB000107", dia(d, 150), "MUERTE"}, {"ABAB000112", dia(d, 20), "VACUNA"}});
    coverings({{dia(d, 0), s2, "ABAB000199", "I", "1"}});

    // Lambings of other flocks enough for the ewes judged to be sought one by one, unless the
    // caller expects many of them: both ways of reading judge alike.
    std::vector<Cria> otras;
    for (int i = 0; i < 1000; ++i)
        otras.push_back({.fechaParto = dia(d, -400), .numProv = "000000", .sexo = "H",
                         .madre = "CDCD" + std::to_string(100000 + i), .padre = s2});
    births(otras);
    for (const uint64_t previstas : {uint64_t(0), uint64_t(100000)}) {
        SCOPED_TRACE(previstas ? "tables read whole" : "ewes sought");
        Datos datos;
        datos.add("oDbfPartos", "nacimien.dat", "nacimien.ind");
        kit::TDbfDataSet* cub = datos.add("oDbfCub", "cubricio.dat", "cubricio.ind");
        datos.add("oDbfTrat", "tratamie.dat", "tratamie.ind");
        datos.add("oDbfBajas", "bajas.dat", "bajas.ind");
        ItemInfIns item;
        item.SetDbf(&datos.form);
        item.Previstas(previstas);
        // Standing on another covering, one with a note, changes nothing: the note judged is the
        // one given.
        cub->goTop();
        ASSERT_EQ(cub->getString("Observa"), "1");

        struct Case {
            const char* oveja;
            int cubierta;   // days before today... as an offset from d
            const char* nota;
            QString texto;
            bool valido, parto, lote;
            int diasParto;  // dFParto - d; -1 for none
        } cases[] = {
            {"ABAB000101", 0, "", "", true, true, true, 137},
            {"ABAB000102", 0, "", "", true, true, true, 155},
            {"ABAB000103", 0, "", "", true, false, false, -1},
            {"ABAB000104", 0, "", "Parto posterior a inseminación 0 días", true, false, true, 155},
            {"ABAB000104", 0, "4", "Parto posterior a inseminación 0 días", false, false, false, 155},
            {"ABAB000105", 0, "", "Parto anterior a inseminación -97 días", false, false, false, 40},
            {"ABAB000106", 0, "", "Oveja muerta antes del parto", false, false, false, -1},
            {"ABAB000107", 0, "", "Oveja muerta antes del parto.", false, false, false, -1},
            {"ABAB000108", 0, "", "Aborto posterior a la inseminación", true, false, true, 141},
            {"ABAB000108", 0, "2", "Aborto posterior a la inseminación", false, false, true, 141},
            {"ABAB000109", 0, "6", "", true, false, false, -1},
            {"ABAB000109", 0, "5", "", false, false, false, -1},
            {"ABAB000110", 200, "", "", true, false, false, -1},   // covered 100 days ago
            {"ABAB000112", 0, "", "", true, false, false, -1},     // a treatment that is no leaving
            {"ABAB000113", 0, "", "Parto posterior a inseminación 74 días", true, false, true, 229},
            {"ABAB000114", 0, "", "", true, false, false, -1},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.oveja) + " nota " + c.nota);
            const xbase::Date fecha = d.addDays(c.cubierta);
            item.Get(fecha, QString::fromStdString(s1), c.oveja, c.nota);
            EXPECT_EQ(item.cTexto, c.texto);
            EXPECT_EQ(item.EsValido(), c.valido);
            EXPECT_EQ(item.lParto, c.parto);
            EXPECT_EQ(item.lLote, c.lote);
            EXPECT_EQ(item.dFParto, c.diasParto < 0 ? xbase::Date() : d.addDays(c.diasParto));
        }

        // Twins, one kept with its definitive number: listed by it without the flock, one
        // replacement of her sex; the dead one is marked.
        item.Get(d, QString::fromStdString(s1), "ABAB000111", "");
        ASSERT_EQ(item.aCorderos.size(), 2u);
        EXPECT_EQ(item.aCorderos[0].cNumero, "000008");
        EXPECT_FALSE(item.aCorderos[0].lMuerto);
        EXPECT_EQ(item.aCorderos[1].cNumero, "AB123456");
        EXPECT_EQ(item.aCorderos[1].cSexo, "H");
        EXPECT_TRUE(item.aCorderos[1].lMuerto);
        EXPECT_EQ(item.nRepHembras, 1);
        EXPECT_EQ(item.nRepMachos, 0);
        EXPECT_EQ(item.dPartoPrevio, d.addDays(-70));
        EXPECT_EQ(CLASEDIASPARTO(d, item.dPartoPrevio), 1);
    }
}

// The outcome's day limits, counted from the covering: a leaving or a death treatment from the
// covering day to day 155 is a death before lambing; a lambing after the covering day up to
// day 137 came before its lambing; that is only told once the covering is more than 137 days old.
TEST_F(Inseminacion, OutcomeLimits)
{
    const xbase::Date d = xbase::Date::fromYmd(2024, 3, 1);
    const std::string s1 = "ABAB900001", s2 = "ABAB900002";
    births({
        {.fechaParto = dia(d, 137), .numProv = "000001", .sexo = "M", .madre = "ABAB000206", .padre = s2},
        {.fechaParto = dia(d, 40), .numProv = "000002", .sexo = "H", .madre = "ABAB000207", .padre = s2},
        {.fechaParto = dia(d, 0), .numProv = "000003", .sexo = "H", .madre = "ABAB000209", .padre = s2},
    });
    culled("ABAB000201", dia(d, 155));
    culled("ABAB000202", dia(d, 156));
    culled("ABAB000203", dia(d, 0));
    treatments({{"ABAB000204", dia(d, 155), "MUERTE"}, {"ABAB000205", dia(d, 156), "BAJA"}, {"ABAB000208", dia(d, 0), "MUERTE"}});
    Datos datos;
    datos.add("oDbfPartos", "nacimien.dat", "nacimien.ind");
    datos.add("oDbfCub", "cubricio.dat", "cubricio.ind");
    datos.add("oDbfTrat", "tratamie.dat", "tratamie.ind");
    datos.add("oDbfBajas", "bajas.dat", "bajas.ind");
    ItemInfIns item;
    item.SetDbf(&datos.form);
    const struct {
        const char* oveja;
        int hoy; // today, as days after the covering
        QString texto;
    } cases[] = {
        {"ABAB000201", 300, "Oveja muerta antes del parto"},
        {"ABAB000202", 300, ""},
        {"ABAB000203", 300, "Oveja muerta antes del parto"},
        {"ABAB000204", 300, "Oveja muerta antes del parto"},
        {"ABAB000205", 300, ""},
        {"ABAB000206", 300, "Parto anterior a inseminación 0 días"},
        {"ABAB000207", 137, ""},
        {"ABAB000207", 138, "Parto anterior a inseminación -97 días"},
        {"ABAB000208", 300, "Oveja muerta antes del parto"},
        {"ABAB000209", 300, ""}, // lambed on the covering day: no earlier lambing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.oveja) + " hoy " + std::to_string(c.hoy));
        kit::FixedToday today{d.addDays(c.hoy)};
        item.Get(d, QString::fromStdString(s1), c.oveja, "");
        EXPECT_EQ(item.cTexto, c.texto);
        EXPECT_EQ(item.EsValido(), c.texto.isEmpty());
    }
}

TEST(ClaseDiasParto, Limits)
{
    const xbase::Date d = xbase::Date::fromYmd(2024, 6, 1);
    const std::pair<int, QString> cases[] = {{0, "De 0 a 60 días"},      {60, "De 0 a 60 días"},     {61, "De 61 a 90 días"},
                                             {90, "De 61 a 90 días"},    {91, "De 91 a 120 días"},   {120, "De 91 a 120 días"},
                                             {121, "De 121 a 150 días"}, {150, "De 121 a 150 días"}, {151, "Después de 150 días"}};
    for (const auto& [dias, texto] : cases) EXPECT_EQ(TXTDIASPARTO(CLASEDIASPARTO(d, d.addDays(-dias))), texto) << dias;
    EXPECT_EQ(TXTDIASPARTO(CLASEDIASPARTO(d, xbase::Date())), "Sin parto previo");
}

// --- the day report

class ParteIns : public Inseminacion {
protected:
    void SetUp() override
    {
        Inseminacion::SetUp();
        const std::string s1 = "ABAB900001", s2 = "ABAB900002", dia0 = kit::dateToText(d).toStdString();
        coverings({
            {dia0, s1, "ABAB000101", "I", ""},
            {dia0, s1, "ABAB000102", "I", ""},
            {dia0, s1, "ABAB000103", "C", "3"},
            {dia0, s2, "ABAB000104", "C", "0"},
            {dia0, s2, "CDCD000001", "C", ""},
        });
        std::vector<Cria> crias;
        auto lamb = [&](const char* madre, int dias, const char* num, const char* sexo, int n) {
            crias.push_back({.fechaParto = dia(d, dias), .numProv = num, .sexo = sexo, .madre = madre, .padre = s1, .nCrias = n});
        };
        lamb("ABAB000101", 145, "000001", "M", 3);
        lamb("ABAB000101", 145, "000002", "H", 3);
        lamb("ABAB000101", 145, "000003", "H", 3);
        lamb("ABAB000102", 146, "000004", "M", 5);
        lamb("ABAB000102", 146, "000005", "M", 5);
        lamb("ABAB000102", 146, "000006", "H", 5);
        lamb("ABAB000102", 146, "000007", "H", 5);
        lamb("ABAB000102", 146, "000008", "H", 5);
        lamb("ABAB000103", 147, "000009", "M", 2);
        lamb("ABAB000103", 147, "000010", "H", 2);
        births(crias);
    }
    std::unique_ptr<TFrmLstInsParIns> dialog(xbase::Date fecha)
    {
        auto form = open<TFrmLstInsParIns>();
        form->oFecha->setText(kit::dateToText(fecha));
        return form;
    }
    const xbase::Date d = xbase::Date::fromYmd(2024, 3, 1);
    kit::FixedToday today{d.addDays(300)};
};

TEST_F(ParteIns, SiresLambsAndTotals)
{
    kit::ScriptedMessages msgs;
    auto form = dialog(d);
    const QStringList lines = pdfText(*form).split('\n');
    const QString all = lines.join('\n');
    EXPECT_FALSE(lineWith(lines, "De la fecha 01/03/24").isEmpty()) << all.toStdString();
    // The first sire had cervical and intrauterine coverings; the second, one ewe of the farm.
    EXPECT_FALSE(lineWith(lines, "Cordero: ABAB900001 Inseminación: Varios tipos 3 ovejas 3 partos").isEmpty()) << all.toStdString();
    EXPECT_FALSE(lineWith(lines, "Cordero: ABAB900002 Inseminación: Cervical 1 oveja").isEmpty());
    EXPECT_TRUE(lineWith(lines, "ABAB900002 Inseminación: Cervical 1 oveja 0").isEmpty());
    EXPECT_FALSE(all.contains("CDCD000001"));
    // Triplets on one line; five lambs on two.
    EXPECT_FALSE(lineWith(lines, "ABAB000101 24/07/24 000001 M 000002 H 000003 H").isEmpty());
    const int five = int(lines.indexOf(lineWith(lines, "ABAB000102 25/07/24 000004 M 000005 M 000006 H 000007 H")));
    ASSERT_GE(five, 0) << all.toStdString();
    EXPECT_EQ(lines[five + 1], "000008 H");
    // The note, and note "0" printed as none.
    EXPECT_FALSE(lineWith(lines, "ABAB000103 3 26/07/24 000009 M 000010 H").isEmpty());
    EXPECT_EQ(lineWith(lines, "ABAB000104"), "ABAB000104");
    // The sire table: coverings, not valid, lambings, their percentages.
    EXPECT_FALSE(lineWith(lines, "ABAB900001 3 3 100,00 3 100,00").isEmpty()) << all.toStdString();
    EXPECT_FALSE(lineWith(lines, "ABAB900002 1 0,00 0,00").isEmpty());
    EXPECT_FALSE(lineWith(lines, "2 Machos 4 3 75,00 3 75,00").isEmpty());

    // Exact texts, as the sheet keeps them.
    const auto sheets = sheetRows(*form);
    ASSERT_EQ(sheets.size(), 2u);
    for (const QStringList& rows : sheets) {
        EXPECT_FALSE(lineWith(rows, "Total 10 Corderos.  4 Machos (40,00%),  6 Hembras (60,00%)").isEmpty()) << rows.join('\n').toStdString();
        EXPECT_FALSE(lineWith(rows, "No figuran datos de reposición").isEmpty());
        EXPECT_FALSE(lineWith(rows, "Columna N:   1.- Sucia,   2.- Perdida,   3.- Enferma,   4.- Preñada,   5.- Pasada,   6.- Diluye").isEmpty());
        // The line to be filled in by hand has nothing past the ewe in a sheet.
        EXPECT_TRUE(lineWith(rows, "ABAB000104").remove(',').trimmed() == "ABAB000104") << lineWith(rows, "ABAB000104").toStdString();
    }
}

TEST_F(ParteIns, BlankLinesAreUnderlinedOnPaper)
{
    kit::ScriptedMessages msgs;
    auto form = dialog(d);
    ASSERT_FALSE(pdfText(*form).isEmpty());
    const kit::Page page = ui.previews.back()->page(0);
    auto renglon = [&](const QString& oveja) {
        double y = -1;
        for (const kit::PageOp& op : page)
            if (op.kind == kit::PageOp::Text && op.text == oveja) y = op.rect.top();
        int lineas = 0;
        for (const kit::PageOp& op : page)
            if (op.kind == kit::PageOp::Line && op.line.y1() == op.line.y2() && op.line.y1() > y && op.line.y1() < y + 60 &&
                op.line.x1() > 600)
                ++lineas;
        return lineas;
    };
    // From "F. Parto" to the last lamb's sex: nine columns; a ewe with lambs has none.
    EXPECT_EQ(renglon("ABAB000104"), 9);
    EXPECT_EQ(renglon("ABAB000101"), 0);
}

TEST_F(ParteIns, ReplacementsAndTypeFilter)
{
    kit::ScriptedMessages msgs;
    // One lamb of the triplets kept, one dead: replacement over the live ones.
    auto area = xbase::WorkArea::open("nacimien.dat", {true, false, ""});
    area->openIndex("nacimien.ind");
    area->setOrder("NumProv");
    ASSERT_TRUE(area->seek(std::string("000002")));
    ASSERT_TRUE(area->lockRecord());
    area->putString("NumDef", "ABAB000777");
    area->commit();
    ASSERT_TRUE(area->seek(std::string("000003")));
    ASSERT_TRUE(area->lockRecord());
    area->putString("Motivos", "MUERTA");
    area->commit();
    area->unlockAll();
    area.reset();
    auto form = dialog(d);
    form->oTipo->setCurrentIndex(3);   // Intrauterina
    const auto sheets = sheetRows(*form);
    ASSERT_EQ(sheets.size(), 2u);
    const QStringList& rows = sheets.front();
    // Ewes 101 and 102 only: 8 lambs, 3 males and 5 females of which one dead.
    EXPECT_FALSE(lineWith(rows, "Total 8 Corderos.  3 Machos (37,50%),  5 Hembras (62,50%)").isEmpty()) << rows.join('\n').toStdString();
    EXPECT_FALSE(lineWith(rows, "Reposición 1 Corderos.  0 Machos (0,00%),  1 Hembras (25,00%)").isEmpty());
    EXPECT_TRUE(lineWith(rows, "ABAB000103").isEmpty());
    // The kept lamb by its definitive number, the dead one marked.
    const QString triplets = lineWith(rows, "ABAB000101");
    EXPECT_TRUE(triplets.contains("AB000777") && triplets.contains("000003+")) << triplets.toStdString();
    EXPECT_FALSE(lineWith(rows, "Intrauterina").isEmpty());
}

TEST_F(ParteIns, NothingToReport)
{
    struct Case {
        QString fecha;
        QString error;     // ERROR before the report
        QString cancel;    // the job's own message
    } cases[] = {
        {"", "Ha de indicar la fecha de cubrición", ""},
        {"02/03/24", "No existen inseminaciones en el día indicado", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fecha.toStdString());
        kit::ScriptedMessages msgs;
        msgs.expectError(c.error);
        auto form = open<TFrmLstInsParIns>();
        form->oFecha->setText(c.fecha);
        EXPECT_TRUE(pdfText(*form).isEmpty());
        EXPECT_EQ(msgs.texts("ERROR"), QStringList{c.error});
    }
    // Only another flock's coverings that day.
    coverings({{"05/03/24", "ABAB900001", "CDCD000002", "I", ""}});
    kit::ScriptedMessages msgs;
    auto form = dialog(xbase::Date::fromYmd(2024, 3, 5));
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors, QStringList{reports::kSinInseminaciones});
}

TEST_F(ParteIns, ServerFlockBand)
{
    serverRegisters();
    kit::ScriptedMessages msgs;
    auto form = dialog(d);
    QString text = pdfText(*form);
    EXPECT_TRUE(text.contains("CDCD000001")) << text.toStdString();
    EXPECT_TRUE(text.contains("Zolta") || text.contains("ZOLTA"));
    form->oGanaderia->setText("CD");
    text = pdfText(*form);
    EXPECT_TRUE(text.contains("CDCD000001"));
    EXPECT_FALSE(text.contains("ABAB000101"));
    EXPECT_TRUE(text.contains("CARLOS DIAZ"));
}

} // namespace
