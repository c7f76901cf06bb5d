// The association's reports over every flock or one: the fates of the lambs, the lambing
// scores, and the general report that joins the lambing-season result, the scores and the fates.
#include "../report_fixture.h"

#include "reports/reproduction/FrmLstServer.h"

#include <QFileInfo>

using namespace report_test;

namespace {

// Builds one lamb. The leading fields of Cria take, in order, the lambing date, the lamb's number,
// sex, mother, an empty text and the litter size. The leaving reason, leaving date, fechaCarne and
// score are set afterwards. crias defaults to 1, so only the two lambs given 2 are twins.
Cria lamb(const char* parto, const char* num, const char* sexo, const char* madre, const char* motivos, const char* baja,
          const char* carne, int puntos, int crias = 1)
{
    Cria c{parto, num, sexo, madre, "", crias};
    c.motivos = motivos;
    c.fechaBaja = baja;
    c.fechaCarne = carne;
    c.puntos = puntos;
    return c;
}

class Association : public ReportTest {
protected:
    // Holds today at 1 June 2024 for every test, so the results do not depend on the day the tests
    // run.
    kit::FixedToday today{xbase::Date::fromYmd(2024, 6, 1)};
    void SetUp() override
    {
        ReportTest::SetUp();
        serverMode();
        // Eight AB lambs come from seven ewes, with 000101 bearing the twins 000001 and 000002.
        // There are two CD lambs, all born in 2024, plus one AB lamb from 2023 that the dialog's
        // date range leaves out.
        births({lamb("01/02/24", "000001", "M", "ABAB000101", "VENDIDO I.G.P.", "01/03/24", "02/03/24", 5, 2),
                lamb("01/02/24", "000002", "H", "ABAB000101", "VENDIDO CEBO", "10/03/24", "11/03/24", 5, 2),
                lamb("05/02/24", "000003", "M", "ABAB000102", "VENDIDO IGP", "20/03/24", "", 7),
                lamb("06/02/24", "000004", "H", "ABAB000103", "VENTA", "20/03/24", "", 7),
                lamb("07/02/24", "000005", "M", "ABAB000104", "MUERTO", "07/02/24", "", 3),
                lamb("08/02/24", "000006", "H", "ABAB000105", "MUERTO", "15/02/24", "", 3),
                lamb("09/02/24", "000007", "H", "ABAB000106", "REPOSICION", "01/04/24", "", 2),
                lamb("10/02/24", "000008", "M", "ABAB000107", "", "", "", 2),
                lamb("01/03/24", "000009", "H", "CDCD000101", "VENDIDO", "01/04/24", "30/03/24", 0),
                lamb("02/03/24", "000010", "M", "CDCD000102", "", "", "", 4),
                // Out of the dates.
                lamb("01/02/23", "000011", "H", "ABAB000108", "VENDIDO", "01/03/23", "", 9)});
    }
    // Opens a report form over the whole of 2024 and types the flock code, which is empty for
    // every flock. The Tab then leaves the flock field the way a user would, before the report is
    // taken.
    template <class Form>
    std::unique_ptr<Form> dialog(const char* flock = "")
    {
        auto form = open<Form>();
        form->oDesde->setText("01/01/24");
        form->oHasta->setText("31/12/24");
        type(form->oGanaderia, flock);
        key(Qt::Key_Tab);
        return form;
    }
};

TEST_F(Association, FatesOfEveryFlock)
{
    auto form = dialog<TFrmLstServerVentas>();
    const QString text = pdfText(*form);
    const QStringList lines = text.split('\n');
    EXPECT_TRUE(lineWith(lines, "Sg.").contains("Sg. Ganadería V. IGP % Días Ventas % Días Muertes % Días Reposic. % Días Total"))
        << text.toStdString();
    // "VENDIDO IGP" and "VENDIDO CEBO" are sales, "VENTA" and a lamb born dead are nothing, a
    // lamb not yet gone stays out of the total.
    EXPECT_EQ(lineWith(lines, "AB "), "AB ANA GRANJA 1 20,00 30 2 40,00 39 1 20,00 0 1 20,00 0 5");
    // In the AB row, the 30 days of the I.G.P. sale 000001 run from its 01/02/24 lambing to
    // fechaCarne 02/03/24, not to its leaving date 01/03/24. That one sale is 1 of the 5 lambs
    // counted, 20,00 %.
    EXPECT_EQ(lineWith(lines, "CD "), "CD CARLOS DIAZ 0 0,00 0 1 100,00 29 0 0,00 0 0 0,00 0 1");
    // The one CD sale, 000009, shows 29 days: from 01/03/24 to fechaCarne 30/03/24, which comes
    // before its leaving date.
    EXPECT_EQ(lineWith(lines, "TOTAL"), "TOTAL 1 16,67 30 3 50,00 34 1 16,67 0 1 16,67 0 6");
    // The totals join both flocks: 6 lambs, and 3 sales for 50,00 %. The 34 days are the mean of
    // the flock rows' 39 and 29, while CD's empty I.G.P. column leaves the 30 as it is.
    EXPECT_GT(ui.previews.back()->paper.width(), ui.previews.back()->paper.height()) << "landscape";
}

TEST_F(Association, FatesOfOneFlockAndTheSpreadsheetName)
{
    auto form = dialog<TFrmLstServerVentas>("AB");
    const QString text = pdfText(*form);
    const QStringList lines = text.split('\n');
    EXPECT_TRUE(text.contains("De la ganadería AB ANA GRANJA")) << text.toStdString();
    // With one flock chosen, the fates come as a list and the lamb not yet gone counts: 6 in all.
    // So one lamb is 16,67 % and two are 33,33 %, unlike the every-flock row, where AB's total is
    // 5.
    EXPECT_EQ(lineWith(lines, "Vendido I.G.P.:"), "Vendido I.G.P.: 1 16,67 30");
    EXPECT_EQ(lineWith(lines, "Vendido:"), "Vendido: 2 33,33 39");
    EXPECT_EQ(lineWith(lines, "Muertes:"), "Muertes: 1 16,67 0");
    EXPECT_EQ(lineWith(lines, "Reposición:"), "Reposición: 1 16,67 0");
    EXPECT_EQ(lineWith(lines, "Sin dar baja:"), "Sin dar baja: 1 16,67 0");
    EXPECT_EQ(lineWith(lines, "Total"), "Total 6");

    // The oExcel button writes the report as a spreadsheet; only the name of the file it opens is
    // checked here.
    auto* excel = form->findChild<QPushButton*>("oExcel");
    ASSERT_NE(excel, nullptr);
    QTest::mouseClick(excel, Qt::LeftButton);
    ASSERT_FALSE(ui.opened.isEmpty());
    EXPECT_EQ(QFileInfo(ui.opened.back()).fileName(), "Informe de ventas - bajas por ganadería.xlsx");

    // A flock without fates.
    type(form->oGanaderia, "EF");
    key(Qt::Key_Tab);
    // EF has no lambs, so no page is produced and the last error shown is kSinDatos.
    EXPECT_TRUE(pdfText(*form).isEmpty());
    EXPECT_EQ(ui.errors.value(ui.errors.size() - 1), reports::kSinDatos);
}

TEST_F(Association, ScoresOfOneFlockAndOfEveryFlock)
{
    auto form = dialog<TFrmLstServerCalificaciones>("AB");
    QString text = pdfText(*form);
    QStringList lines = text.split('\n');
    // Every lambing scored: twins are one lambing.
    EXPECT_TRUE(lines.contains("2 2 28,57")) << text.toStdString();
    // So 5 points is the one lambing of ewe 000101, 1 of 7, 14,29 %. The 9-point lamb is from 2023
    // and falls outside the range.
    EXPECT_TRUE(lines.contains("5 1 14,29"));
    EXPECT_TRUE(lines.contains("9 0 0,00"));
    EXPECT_TRUE(lines.contains("Clf. 7 100,00"));
    EXPECT_TRUE(lines.contains("S/C 0 0,00"));
    EXPECT_TRUE(lines.contains("Total 7"));

    // Clearing the flock turns the same form to the table of every flock.
    type(form->oGanaderia, "");
    key(Qt::Key_Tab);
    text = pdfText(*form);
    lines = text.split('\n');
    EXPECT_TRUE(lineWith(lines, "Sg.").contains("Ptos 1 % Ptos 2 %")) << text.toStdString();
    // Each score from 1 to 9 has a count and a percentage of the flock's lambings, followed by the
    // scored count and the unscored count with its percentage. CD's 0-point lamb 000009 is its one
    // unscored lambing, 1 of 2, 50,00 %.
    EXPECT_EQ(lineWith(lines, "AB "), "AB ANA GRANJA 0 0,00 2 28,57 2 28,57 0 0,00 1 14,29 0 0,00 2 28,57 0 0,00 0 0,00 7 0 0,00");
    EXPECT_EQ(lineWith(lines, "CD "), "CD CARLOS DIAZ 0 0,00 0 0,00 0 0,00 1 50,00 0 0,00 0 0,00 0 0,00 0 0,00 0 0,00 1 1 50,00");
    // Over all nine lambings the total row shows whole-number percentages: 2 of 9 shows 22 and 1
    // of 9 shows 11.
    EXPECT_EQ(lineWith(lines, "TOTAL"), "TOTAL 0 0 2 22 2 22 1 11 1 11 0 0 2 22 0 0 0 0 8 1 11");
    // A sheet's cell cannot stand over two columns: there the count and the percentage of each
    // score have titles of their own, over their own columns.
    run(*form, path("calificaciones.Xml"));
    QDir().mkpath(path("csv"));
    const QStringList csv = sofficeCsv({ui.opened.back()}, path("csv"));
    ASSERT_EQ(csv.size(), 1);
    EXPECT_TRUE(QString(csv[0]).remove('"').contains("Sg.,Ganadería,Ptos 1,%,Ptos 2,%,Ptos 3,%,")) << csv[0].toStdString();

    type(form->oGanaderia, "EF");
    key(Qt::Key_Tab);
    EXPECT_TRUE(pdfText(*form).isEmpty());
    // The scores report names its own message for a flock without data, a literal text rather than
    // kSinDatos.
    EXPECT_EQ(ui.errors.value(ui.errors.size() - 1), "No hay datos de calificación");
}

TEST_F(Association, GeneralReportPutsTheFatesBesideTheScores)
{
    auto form = dialog<TFrmLstServerInfGeneral>();
    const QString text = pdfText(*form);
    const QStringList lines = text.split('\n');
    // Nine lambings: the seven of AB and the two of CD.
    EXPECT_TRUE(lineWith(lines, "Número de partos:").contains("9")) << text.toStdString();
    EXPECT_TRUE(lineWith(lines, "Puntos Número %").contains("Motivo Corderos % Días"));
    // The lambs not yet gone count in the total here.
    EXPECT_TRUE(lineWith(lines, "Sin dar baja:").contains("Sin dar baja: 2 25,00 0"));
    // Against 8 lambs (the 6 gone plus the 2 not gone), 3 sales are 37,50 %. The 34 days are the
    // same figure as the every-flock total.
    EXPECT_TRUE(lineWith(lines, "Vendido:").contains("Vendido: 3 37,50 34"));

    // With the Excel output set, "Ver" still previews; "Imprimir" and "Excel" write the
    // spreadsheets, where the fates go below the scores.
    prnEntorno().lExcel = true;
    // Counts taken before the runs, so only the previews and opened files these runs add are
    // checked.
    const size_t previews = ui.previews.size();
    const qsizetype before = ui.opened.size();
    // The preview run adds a preview and opens no file, even with lExcel set.
    run(*form, false);
    EXPECT_EQ(ui.previews.size(), previews + 1);
    EXPECT_EQ(ui.opened.size(), before);
    run(*form, true);
    // lExcel is cleared again before the third run, which writes to the given path. Together with
    // the print run, that gives the two new files.
    prnEntorno().lExcel = false;
    run(*form, path("general.Xml"));
    ASSERT_EQ(ui.opened.size(), before + 2);
    QDir().mkpath(path("csv"));
    for (QString csv : sofficeCsv(ui.opened.mid(before), path("csv"))) {
        const QStringList rows = csv.remove('"').remove('\r').split('\n');
        // -1 marks a row not found. total keeps only the first Total row after the Puntos row, the
        // one closing the scores, so a later Total row cannot replace it.
        int puntos = -1, motivo = -1, total = -1;
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].startsWith("Puntos,")) puntos = i;
            if (rows[i].startsWith("Total,") && puntos >= 0 && total < 0) total = i;
            if (rows[i].startsWith("Motivo,")) motivo = i;
        }
        ASSERT_GE(puntos, 0) << rows.join('\n').toStdString();
        // The fates' heading row must stand three rows below the scores' Total row.
        EXPECT_EQ(motivo, total + 3) << rows.join('\n').toStdString();
    }
}

} // namespace
