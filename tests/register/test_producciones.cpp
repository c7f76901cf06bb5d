// The milk production screen and the controls screen on a small farm: the totals over the
// dried-off lactations however the ewe is reached, the moves and their ends, the printed sheet,
// both charts and the workbook of the controls chart, and the controls screen's lactation
// lookup and grid layout.

#include "production_fixture.h"

#include "printing/FrmGrafico.h"
#include "kit/ArrayBrowse.h"
#include "kit/DateText.h"
#include "kit/DbfModel.h"
#include "kit/AppData.h"
#include "kit/IniFile.h"
#include "register/FrmCarneFicha.h"
#include "register/FrmCarneProduccion.h"
#include "register/FrmGenOvejas.h"
#include "register/FrmProdControles.h"
#include "register/FrmProdFicha.h"
#include "register/FrmProducciones.h"
#include "register/Launchers.h"
#include "shell/Config.h"
#include "shell/Launchers.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include <functional>

namespace {

using namespace register_test;
using register_test::lineWith;

// Ewe 1 (genealogy): two dried-off lactations and an open one; ewe 2 (auxiliary register): one
// open lactation; ewe 3 (in no register): one dried-off lactation.
class ProduccionesTest : public ProductionTest {
protected:
    // Builds three ewes, one per kind of record: ABAB000001 in the genealogy with two dried-off
    // lactations and an open one, ABAB000002 only in the auxiliary register with one open
    // lactation, and ABAB000003 with one dried-off lactation and no register record. The five
    // fields of each lactation are the ewe, the lambing date, days, litres, lambs and, when
    // present, the drying-off date. For ABAB000001 the dried-off ones add up to 350 days, 500
    // litres and 3 lambs.
    void SetUp() override
    {
        ProductionTest::SetUp();
        lactaciones({{"ABAB000001", "01/03/20", 200, 300, 2, "01/10/20"},
                     {"ABAB000001", "01/03/21", 150, 200, 1, "01/09/21"},
                     {"ABAB000001", "01/03/22", 90, 100, 1},
                     {"ABAB000002", "01/03/22", 60, 80, 1},
                     {"ABAB000003", "01/03/21", 100, 150, 1, "01/08/21"}});
        // The points stored here come back on the printed sheet as "Puntos: 70", and as 60 for the
        // auxiliary record below.
        addRecord("GENEALO", {{"Identific", "ABAB000001"}, {"Sexo", "H"}, {"Nacimiento", "01/01/18"}, {"Puntos", "70"}});
        addRecord("AUXILIAR", {{"Codigo", "ABAB000002"}, {"FechaI", "01/01/19"}, {"Puntos", "60"}});
    }
    // The screen is released before the base fixture's teardown runs, so it never outlives the
    // tables it reads.
    void TearDown() override
    {
        screen.reset();
        ProductionTest::TearDown();
    }
    // Creates the fixture's screen, moves it to the first ewe through MnuInicio and shows it; the
    // tests then reach it through `screen`.
    TFrmProducciones& open()
    {
        screen = std::make_unique<TFrmProducciones>();
        screen->MnuInicio();
        show(*screen);
        return *screen;
    }
    // Reads the foreground role of the lambing-date column. An invalid colour means the row is
    // drawn in the default colour.
    QColor dateColour(int row) const
    {
        return screen->oModel->data(screen->oModel->index(row, 0), Qt::ForegroundRole).value<QColor>();
    }
    // The lambing dates the grid draws grey, with the focus out of the grid.
    QStringList greyDates() const
    {
        // With the grid focused, the selected open lactation is drawn silver instead of grey (see
        // the silver test below). Clearing the focus makes every open lactation read grey here.
        screen->oDBBrowse->clearFocus();
        QStringList out;
        // Every row must be either grey or uncoloured; any other colour fails on the `else`
        // branch, tagged with its row.
        for (int r = 0; r < screen->oModel->rowCount(); ++r)
            if (dateColour(r) == QColor(128, 128, 128)) out << screen->oModel->data(screen->oModel->index(r, 0)).toString();
            else EXPECT_FALSE(dateColour(r).isValid()) << r;
        return out;
    }
    // Owned by the fixture so that TearDown can destroy it at a known point.
    std::unique_ptr<TFrmProducciones> screen;
};

// The totals take only the dried-off lactations. For ABAB000001 that is 2 lactations, 2+1=3 lambs,
// 300+200=500 litres and a mean of 500/2=250; her open 01/03/22 lactation is left out of them and
// drawn grey. ABAB000003 has no open lactation, so nothing is grey, and her state reads "No
// encontrada" because she is in no register.
TEST_F(ProduccionesTest, TotalsCountOnlyDriedOffLactationsHoweverTheEweIsReached)
{
    // One row per way of reaching a ewe: the ewe sought first, the keys pressed afterwards, and
    // what the band, the totals and the grid must then show.
    struct Case {
        const char* seek;
        std::vector<int> keys;
        const char* shown;
        int partos;
        const char* crias, *litros, *media, *estado, *lblNace;
        QStringList grey;
    };
    const Case cases[] = {
        {"ABAB000001", {}, "ABAB000001", 2, "3", "500", "250", "", "Fecha nac:", {"01/03/22"}},
        {"ABAB000002", {}, "ABAB000002", 0, "0", "0", "0", "", "Inscrita:", {"01/03/22"}},
        {"ABAB000003", {}, "ABAB000003", 1, "1", "150", "150", "No encontrada", "Fecha nac:", {}},
        // Stepping back lands on her last lactation; the totals still take all of them.
        {"ABAB000003", {Qt::Key_PageUp, Qt::Key_PageUp}, "ABAB000001", 2, "3", "500", "250", "", "Fecha nac:",
         {"01/03/22"}},
        {"ABAB000001", {Qt::Key_PageDown}, "ABAB000002", 0, "0", "0", "0", "", "Inscrita:", {"01/03/22"}},
        {"ABAB000002", {Qt::Key_End, Qt::Key_Home}, "ABAB000001", 2, "3", "500", "250", "", "Fecha nac:", {"01/03/22"}},
    };
    // A single screen serves every case, so each case starts from wherever the previous one left
    // the screen and then seeks its own ewe.
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.seek) + " then " + std::to_string(c.keys.size()) + " keys");
        // Each case seeks its own starting ewe first, so the keys that follow move from a known
        // record.
        screen->SeekOtra(QLatin1String(c.seek));
        for (int k : c.keys) key(screen.get(), k);
        EXPECT_EQ(screen->oCodigo->text(), QLatin1String(c.shown));
        EXPECT_EQ(screen->nPartos, c.partos);
        EXPECT_EQ(screen->oCrias->text(), QLatin1String(c.crias));
        EXPECT_EQ(screen->oLitros->text(), QLatin1String(c.litros));
        EXPECT_EQ(screen->oMedia->text(), QLatin1String(c.media));
        EXPECT_EQ(screen->oEstado->text(), QLatin1String(c.estado));
        EXPECT_EQ(screen->oLblNace->text(), QLatin1String(c.lblNace));
        // greyDates clears the grid's focus, so the colours are read as they are with the grid
        // unfocused.
        EXPECT_EQ(greyDates(), c.grey);
        // the grid holds her lactations only, the newest selected
        EXPECT_EQ(screen->oModel->currentRow(), screen->oModel->rowCount() - 1);
        // Every grid row's record, read through oDbfProduc2, must carry the shown ewe's code, so
        // the grid never holds another ewe's lactations.
        for (int r = 0; r < screen->oModel->rowCount(); ++r)
            screen->oDbfProduc2->withRecord(screen->oModel->recordAt(r), [&] {
                EXPECT_EQ(screen->oDbfProduc2->getString(QStringLiteral("Ident")).trimmed(), QLatin1String(c.shown));
            });
    }
}

// The milk and the meat production screens head the ewe with the same band.
TEST_F(ProduccionesTest, BothProductionScreensHeadTheEweAlike)
{
    // ABAB000004 gets every part of the band filled, as the first expected list shows. ABAB000001
    // has none of those extras, so the same fields must come back blank.
    lactaciones({{"ABAB000004", "01/03/21", 100, 150, 1, "01/08/21"}});
    addRecord("GENEALO", {{"Identific", "ABAB000004"}, {"Sexo", "H"}, {"Nacimiento", "02/02/19"}, {"Genotipo", "ARR/ARR"},
                          {"Bolo", "0724090012345678"}});
    // A MAEDI record is what makes "Maedi" appear in the band, and an ANOTAR record does the same
    // for "Notas".
    addRecord("MAEDI", {{"Identific", "ABAB000004"}, {"Anno", "2021"}});
    addRecord("ANOTAR", {{"Ident", "ABAB000004"}});
    // The 16-digit bolus is shown split after its first six digits: "0724090012345678" becomes
    // "072409 0012345678".
    const std::pair<const char*, QStringList> cases[] = {
        {"ABAB000004", {"ABAB000004", "ARR/ARR", "072409 0012345678", "", "Fecha nac:", "02/02/19", "Notas", "Maedi"}},
        {"ABAB000001", {"ABAB000001", "", "", "", "Fecha nac:", "01/01/18", "", ""}},
    };
    // The lambda is generic so that one body checks both TFrmProducciones and TFrmCarneProduccion.
    // Both screens expose the same band members by name.
    auto check = [&](auto& s) {
        for (const auto& [code, expected] : cases) {
            s.SeekOtra(QLatin1String(code));
            EXPECT_EQ((QStringList{s.oCodigo->text(), s.oGenotipo->text(), s.oBolo->text(), s.oEstado->text(),
                                   s.oLblNace->text(), s.oNace->text(), s.oNotas->text(), s.oMaedi->text()}),
                      expected)
                << s.objectName().toStdString() << " " << code;
        }
    };
    check(open());
    // The meat screen is built without a launcher and sought directly, the same way as the milk
    // one.
    TFrmCarneProduccion carne;
    check(carne);
}

// ABAB000001 has three lactations, so the newest, which is the open one, is row 2. While the grid
// has the focus and that row is selected, its date is silver (192,192,192).
TEST_F(ProduccionesTest, AnOpenLactationOnTheSelectedRowOfTheFocusedGridIsSilver)
{
    open();
    screen->SeekOtra(QStringLiteral("ABAB000001"));
    screen->oDBBrowse->setFocus();
    ASSERT_TRUE(screen->oDBBrowse->hasFocus());
    EXPECT_EQ(screen->oModel->currentRow(), 2);
    EXPECT_EQ(dateColour(2), QColor(192, 192, 192));
    // Moving the selection to the dried-off row 0 turns the open lactation back to grey. Row 0
    // gets no colour even though it is now selected.
    screen->oModel->setCurrentRow(0);
    screen->oModel->showCurrent();
    EXPECT_EQ(dateColour(2), QColor(128, 128, 128));
    EXPECT_FALSE(dateColour(0).isValid());
    // One Esc in the grid closes the screen.
    key(screen.get(), Qt::Key_Escape);
    EXPECT_FALSE(screen->isVisible());
}

// Past either end, the screen reports the end and keeps the ewe it is on. A seek for a ewe without
// lactations is refused, and the shown ewe stays the same.
TEST_F(ProduccionesTest, MovesStopAtTheEndsAndAnEweWithoutLactationsIsRefused)
{
    open();
    EXPECT_EQ(screen->oCodigo->text(), QStringLiteral("ABAB000001"));
    {
        // Each block gets its own ScriptedMessages, so the expected message belongs only to the
        // key press inside that block.
        kit::ScriptedMessages msgs;
        msgs.expectError(QStringLiteral("Alcanzado el inicio del fichero"));
        key(screen.get(), Qt::Key_PageUp);
        EXPECT_EQ(screen->oCodigo->text(), QStringLiteral("ABAB000001"));
    }
    key(screen.get(), Qt::Key_End);
    {
        kit::ScriptedMessages msgs;
        msgs.expectError(QStringLiteral("Alcanzado el final del fichero"));
        key(screen.get(), Qt::Key_PageDown);
        EXPECT_EQ(screen->oCodigo->text(), QStringLiteral("ABAB000003"));
    }
    {
        kit::ScriptedMessages msgs;
        msgs.expectError(QStringLiteral("La oveja indicada no tiene producción"));
        screen->SeekOtra(QStringLiteral("ABAB000009"));
        EXPECT_EQ(screen->oCodigo->text(), QStringLiteral("ABAB000003"));
    }
    // the end message does not lose her place: the next step back is the ewe before her
    key(screen.get(), Qt::Key_PageUp);
    EXPECT_EQ(screen->oCodigo->text(), QStringLiteral("ABAB000002"));
}

// The launcher does not refuse ABAB000009. It opens the screen on an empty record: a blank code,
// the "No encontrada" state and an empty grid.
TEST_F(ProduccionesTest, TheLauncherLeavesAnEweWithoutLactationsOnAnEmptyRecord)
{
    MNUPRODPRODUCCIONES(QStringLiteral("ABAB000009"));
    auto* form = qobject_cast<TFrmProducciones*>(GETFORM(QStringLiteral("TFrmProducciones")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->oCodigo->text(), QString());
    EXPECT_EQ(form->oEstado->text(), QStringLiteral("No encontrada"));
    EXPECT_EQ(form->oModel->rowCount(), 0);
    // From the empty record the next step is past the end: the message, then the last ewe.
    {
        kit::ScriptedMessages msgs;
        msgs.expectError(QStringLiteral("Alcanzado el final del fichero"));
        key(form, Qt::Key_PageDown);
        EXPECT_EQ(form->oCodigo->text(), QStringLiteral("ABAB000003"));
    }
    // the same screen, on her when she has lactations
    MNUPRODPRODUCCIONES(QStringLiteral("ABAB000002"));
    // Launching again with another ewe moves the same open form; it does not create a second one.
    EXPECT_EQ(GETFORM(QStringLiteral("TFrmProducciones")), form);
    EXPECT_EQ(form->oCodigo->text(), QStringLiteral("ABAB000002"));
    delete form;
}

// ABAB000003 has lactations but no genealogy or auxiliary record, so MnuGenea can only report the
// error.
TEST_F(ProduccionesTest, AnEweInNoRegisterHasNoGenealogyToShow)
{
    open();
    screen->SeekOtra(QStringLiteral("ABAB000003"));
    kit::ScriptedMessages msgs;
    msgs.expectError(QStringLiteral("No se encuentran datos genealógicos de la oveja"));
    screen->MnuGenea();
}

// Today is pinned to 01/01/24 so that the age printed for ABAB000001 is always 6,00 years.
TEST_F(ProduccionesTest, TheSheetMarksDriedOffLactationsAndLeavesTheFatMeanBlankWhenNothingCounted)
{
    kit::FixedToday today(kit::textToDate(QStringLiteral("01/01/24")));
    open();
    // The SANAS record feeds the "Crotal Junta" line of the sheet.
    addRecord("SANAS", {{"Identific", "ABAB000001"}, {"CodSana", "LE1234567"}});
    screen->SeekOtra(QStringLiteral("ABAB000001"));
    screen->MnuPrint();
    QStringList lines = previewLines();
    EXPECT_TRUE(lineWith(lines, QStringLiteral("Producciones de la oveja: ABAB000001")).size());
    EXPECT_TRUE(lineWith(lines, QStringLiteral("Crotal Junta: LE1234567")).size());
    // A dried-off lactation is marked "Seca" after its lamb count, while the open 01/03/22 row has
    // no mark.
    EXPECT_EQ(lineWith(lines, QStringLiteral("01/03/20")), QStringLiteral("01/03/20 2 Seca 200 300 0 0,00 0,00 0,00 0 0,00 0,00 0,00 0,00 0"));
    EXPECT_EQ(lineWith(lines, QStringLiteral("01/03/22")), QStringLiteral("01/03/22 1 90 100 0 0,00 0,00 0,00 0 0,00 0,00 0,00 0,00 0"));
    // Born 01/01/18: 2191 days old; two lactations, 350 days, 500 litres, nothing milked.
    const qsizetype heading = lines.indexOf(lineWith(lines, QStringLiteral("Años")));
    ASSERT_GE(heading, 0);
    // After the age, the totals line holds 2 lactations, 3 lambs, 350 days, 500 litres, and
    // further on the mean of 500/2=250 litres.
    EXPECT_EQ(lines.value(heading + 1), QStringLiteral("6,00 2 3 350 500 0 0,00 0,00 0,00 0 250 0 83"));
    EXPECT_EQ(lineWith(lines, QStringLiteral("Puntos:")).trimmed(), QStringLiteral("Puntos: 70"));

    // Only an open lactation: the fat mean is left blank, the other means are 0; an auxiliary
    // register ewe has no age.
    screen->SeekOtra(QStringLiteral("ABAB000002"));
    screen->MnuPrint();
    lines = previewLines();
    const qsizetype heading2 = lines.indexOf(lineWith(lines, QStringLiteral("Años")));
    ASSERT_GE(heading2, 0);
    EXPECT_EQ(lines.value(heading2 + 1), QStringLiteral("0,00 0 0 0 0 0 0,00 0,00 0 0 0 0"));
    EXPECT_EQ(lineWith(lines, QStringLiteral("Puntos:")).trimmed(), QStringLiteral("Puntos: 60"));

    // No register: no points line.
    screen->SeekOtra(QStringLiteral("ABAB000003"));
    screen->MnuPrint();
    EXPECT_EQ(lineWith(previewLines(), QStringLiteral("Puntos:")), QString());
}

// Controls records with litres in the controls given (1-based), the others empty.
void controles(const std::string& ewe, const std::string& parto, const std::vector<std::pair<std::string, int>>& ks)
{
    // Puts the i-th control into fields FCtrl<i> and Litros<i>, while the tenth control takes the
    // suffix "A". For example, the third pair fills FCtrl3 and Litros3.
    Row row{{"Identific", ewe}, {"FParto", parto}};
    int n = 1;
    for (const auto& [fecha, litros] : ks) {
        const std::string s = n == 10 ? "A" : std::to_string(n);
        row["FCtrl" + s] = fecha;
        row["Litros" + s] = std::to_string(litros);
        ++n;
    }
    // Writes one RCONTROL record per lactation: the ewe, the lambing date and its controls.
    addRecord("RCONTROL", row);
}

// Uses the production fixture as it stands, with no ewes or lactations; each test writes only the
// records it needs.
class GraficoTest : public ProductionTest {};

// The axis stops at the fourth control because no lactation has a fifth. The shorter lactation is
// padded with 0 for controls 3 and 4, and every series starts with 0 at "P".
TEST_F(GraficoTest, TheProductionChartDropsControlsEmptyInEveryLactation)
{
    controles("ABAB000007", "01/03/21", {{"01/04/21", 2}, {"01/05/21", 3}, {"01/06/21", 2}, {"01/07/21", 1}});
    controles("ABAB000007", "01/03/22", {{"01/04/22", 3}, {"01/05/22", 2}});
    // Both ewes get a PRODUC record so that the screen can seek them. Only ABAB000007 has
    // controls, so the second chart request must fail.
    for (const char* ewe : {"ABAB000007", "ABAB000008"}) addRecord("PRODUC", {{"Ident", ewe}, {"Fech_Parto", "01/03/21"}});
    TFrmProducciones screen;
    screen.SeekOtra(QStringLiteral("ABAB000007"));
    kit::ScriptedMessages msgs;
    msgs.expectDialog(QStringLiteral("TFrmGrafico")).handle([](QDialog& d) {
        auto& g = static_cast<TFrmGrafico&>(d);
        EXPECT_EQ(g.cTitulo, QStringLiteral("Producción oveja ABAB000007"));
        EXPECT_EQ(g.aRotulosX, (QStringList{"P", "1º", "2º", "3º", "4º"}));
        EXPECT_EQ(g.aTitSeries, (QStringList{"01/03/21", "01/03/22"}));
        EXPECT_EQ(g.aSeries, (std::vector<std::vector<double>>{{0, 2, 3, 2, 1}, {0, 3, 2, 0, 0}}));
        return 1;
    });
    screen.MnuGrafico();
    msgs.verify();
    // ewe 8 has lactations but no controls record
    screen.SeekOtra(QStringLiteral("ABAB000008"));
    msgs.expectError(QStringLiteral("No existen datos de controles"));
    screen.MnuGrafico();
}

// The controls screen labels its points with each control's day and month, for example 05/04/21
// becomes "05/04". Its single series is titled with "P." and the lambing date.
TEST_F(GraficoTest, TheControlsChartLabelsEachControlWithItsDayAndMonth)
{
    controles("ABAB000007", "01/03/21", {{"05/04/21", 2}, {"06/05/21", 3}});
    controles("ABAB000007", "01/03/22", {});
    TFrmProdControles screen;
    screen.Inicializa(QStringLiteral("ABAB000007"), kit::textToDate(QStringLiteral("01/03/21")));
    kit::ScriptedMessages msgs;
    msgs.expectDialog(QStringLiteral("TFrmGrafico")).handle([](QDialog& d) {
        auto& g = static_cast<TFrmGrafico&>(d);
        EXPECT_EQ(g.aRotulosX, (QStringList{"P.", "05/04", "06/05"}));
        EXPECT_EQ(g.aTitSeries, QStringList{"P. 01/03/21"});
        EXPECT_EQ(g.aSeries, (std::vector<std::vector<double>>{{0, 2, 3}}));
        return 1;
    });
    screen.MnuGrafico();
    msgs.verify();

    // The workbook is offered only in the server editions, and only with the template there.
    struct Offer {
        const char* server;
        bool plantilla;
        bool excel;
    };
    // Three settings are tried: no server type, server "L" without the template, and server "L"
    // with it. Only the last one must offer the workbook.
    for (const Offer& o : {Offer{"", true, false}, Offer{"L", false, false}, Offer{"L", true, true}}) {
        SCOPED_TRACE(std::string(o.server) + (o.plantilla ? " with template" : " without template"));
        kit::AppData().set(QStringLiteral("cTipoServer"), QLatin1String(o.server));
        QFile::remove(path(QStringLiteral("Formatos/Gráfico_Control.xls")));
        QDir().mkpath(path(QStringLiteral("Formatos")));
        if (o.plantilla) writeFile(QStringLiteral("Formatos/Gráfico_Control.xls"), "plantilla");
        msgs.expectDialog(QStringLiteral("TFrmGrafico")).handle([&](QDialog& d) {
            // The workbook offer shows up as the chart dialog's oPadre pointing at the controls
            // screen.
            EXPECT_EQ(static_cast<TFrmGrafico&>(d).oPadre.data() == &screen, o.excel);
            return 1;
        });
        screen.MnuGrafico();
        msgs.verify();
    }
    // Clears the server type so that the later chart request, and any later test, runs without it.
    kit::AppData().set(QStringLiteral("cTipoServer"), QString());

    // The 01/03/22 lactation was written with no controls, so charting it reports that there is no
    // data.
    screen.Inicializa(QStringLiteral("ABAB000007"), kit::textToDate(QStringLiteral("01/03/22")));
    msgs.expectError(QStringLiteral("No existen datos de controles"));
    screen.MnuGrafico();
}

// GraficoToExcel must open exactly one file. It is converted to CSV, and once the quotes and
// carriage returns are stripped, row 2 starts with the lambing heading and rows 3 to 5 pair each
// label with its litres.
TEST_F(GraficoTest, TheControlsWorkbookHoldsTheLambingAndTheLitresAsTheTemplateLaysThemOut)
{
    controles("ABAB000007", "01/03/21", {{"05/04/21", 2}, {"06/05/21", 3}});
    TFrmProdControles screen;
    screen.Inicializa(QStringLiteral("ABAB000007"), kit::textToDate(QStringLiteral("01/03/21")));
    screen.GraficoToExcel();
    ASSERT_EQ(ui.opened.size(), 1);
    const QStringList csv = sofficeCsv(ui.opened, path(QStringLiteral("csv")));
    ASSERT_EQ(csv.size(), 1);
    // Quotes and CR characters are removed so that the rows compare as plain comma-separated text.
    QStringList rows = QString(csv.front()).remove(QLatin1Char('"')).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    ASSERT_GE(rows.size(), 6);
    EXPECT_EQ(rows[2].split(QLatin1Char(',')).value(0), QStringLiteral("Parto 01/03/21"));
    EXPECT_EQ(rows[3], QStringLiteral("P.,0"));
    EXPECT_EQ(rows[4], QStringLiteral("05/04,2"));
    EXPECT_EQ(rows[5], QStringLiteral("06/05,3"));
}

// ABAB000001 has two lactations with controls; the 01/03/21 one has two controls. ABAB000002 has
// one lactation with an empty controls record.
class ControlesTest : public ProductionTest {
protected:
    void SetUp() override
    {
        ProductionTest::SetUp();
        controles("ABAB000001", "01/03/20", {{"05/04/20", 2}});
        controles("ABAB000001", "01/03/21", {{"05/04/21", 3}, {"05/05/21", 2}});
        controles("ABAB000002", "01/03/21", {});
    }
};

// An unknown lambing date or an unknown ewe each give their own error. Either way, the screen
// stays on the lactation it was showing.
TEST_F(ControlesTest, ALambingDateTheEweDoesNotHaveKeepsTheLactationShown)
{
    TFrmProdControles screen;
    screen.Inicializa(QStringLiteral("ABAB000001"), kit::textToDate(QStringLiteral("01/03/21")));
    EXPECT_EQ(screen.oParto->text(), QStringLiteral("01/03/21"));
    EXPECT_EQ(screen.oArrayBrowse->rowCount(), 2);
    kit::ScriptedMessages msgs;
    msgs.expectError(QStringLiteral("No se ha encontrado el control de fecha: 01/03/19"));
    screen.Inicializa(QStringLiteral("ABAB000001"), kit::textToDate(QStringLiteral("01/03/19")));
    EXPECT_EQ(screen.oCodigo->text(), QStringLiteral("ABAB000001"));
    EXPECT_EQ(screen.oParto->text(), QStringLiteral("01/03/21"));
    msgs.verify();
    msgs.expectError(QStringLiteral("No existen controles de la oveja indicada"));
    screen.Inicializa(QStringLiteral("ABAB000009"), kit::textToDate(QStringLiteral("01/03/21")));
    EXPECT_EQ(screen.oParto->text(), QStringLiteral("01/03/21"));
}

// The controls and the meat production screens close with one Esc, the grid focused.
TEST_F(ControlesTest, OneEscInTheGridClosesTheScreen)
{
    // Each screen is shown and its grid focused before Esc, because the single-Esc close is tested
    // from inside the grid.
    TFrmProdControles controls;
    TFrmCarneProduccion carne;
    const std::pair<kit::TForm*, QWidget*> screens[] = {{&controls, controls.oArrayBrowse}, {&carne, carne.oDBBrowse}};
    for (const auto& [form, grid] : screens) {
        show(*form);
        grid->setFocus();
        ASSERT_TRUE(grid->hasFocus()) << form->objectName().toStdString();
        key(form, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible()) << form->objectName().toStdString();
    }
}

// The moves walk through the controls records one lactation at a time, across ewes. At either end
// the message is shown and the current lactation is kept.
TEST_F(ControlesTest, MovesGoLactationByLactation)
{
    TFrmProdControles screen;
    show(screen);
    // MnuInicio puts the screen on the first lactation, ABAB000001 on 01/03/20.
    screen.MnuInicio();
    struct Step {
        int key;
        const char* ewe;
        const char* parto;
        const char* message;
    };
    const Step steps[] = {
        {Qt::Key_PageDown, "ABAB000001", "01/03/21", nullptr},
        {Qt::Key_PageDown, "ABAB000002", "01/03/21", nullptr},
        {Qt::Key_PageDown, "ABAB000002", "01/03/21", "Alcanzado el final del fichero"},
        {Qt::Key_Home, "ABAB000001", "01/03/20", nullptr},
        {Qt::Key_PageUp, "ABAB000001", "01/03/20", "Alcanzado el inicio del fichero"},
        {Qt::Key_End, "ABAB000002", "01/03/21", nullptr},
    };
    EXPECT_EQ(screen.oParto->text(), QStringLiteral("01/03/20"));
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string(st.ewe) + " " + st.parto);
        kit::ScriptedMessages msgs;
        if (st.message) msgs.expectError(QLatin1String(st.message));
        key(&screen, st.key);
        EXPECT_EQ(screen.oCodigo->text(), QLatin1String(st.ewe));
        EXPECT_EQ(screen.oParto->text(), QLatin1String(st.parto));
    }
    // a ewe of the register without any lactation
    addRecord("GENEALO", {{"Identific", "ABAB000003"}, {"Sexo", "H"}});
    kit::ScriptedMessages msgs;
    // F9 asks for an animal through TFrmLeeAnimal. ABAB000003 is in the genealogy but has no
    // controls, so the error is shown and the screen stays on ABAB000002.
    msgs.expectDialog(QStringLiteral("TFrmLeeAnimal")).fill(QStringLiteral("oAnimal"), QStringLiteral("ABAB000003")).click(QStringLiteral("oAceptar"));
    msgs.expectError(QStringLiteral("No se dispone de datos de controles de la oveja indicada"));
    key(&screen, Qt::Key_F9);
    EXPECT_EQ(screen.oCodigo->text(), QStringLiteral("ABAB000002"));
}

// A layout saved with Guardar is written to the ini file but not applied to a new screen until
// BrowseLeeCnfUsuario is set to 1. Defecto then puts column 2 back to width 60.
TEST_F(ControlesTest, AGridLayoutSavedComesBackWhenTheUserAsksForIt)
{
    {
        TFrmProdControles screen;
        // The screen is scoped so that it is destroyed right after saving, and the next screen
        // reads only what was written.
        screen.oArrayBrowse->setColumnWidth(2, 123);
        screen.oCnfBrowse.Guardar();
    }
    // The layout is stored in the "Controles" key of the "Browses" section.
    EXPECT_FALSE(kit::IniFile::read(path(QStringLiteral("Velmor.ini")), "Browses", "Controles").isEmpty());
    {
        TFrmProdControles screen;
        EXPECT_NE(screen.oArrayBrowse->columnWidth(2), 123);
    }
    // The flag under General is what makes the next screen load the saved widths.
    ASSERT_TRUE(kit::IniFile::write(path(QStringLiteral("Velmor.ini")), "General", "BrowseLeeCnfUsuario", "1"));
    TFrmProdControles screen;
    EXPECT_EQ(screen.oArrayBrowse->columnWidth(2), 123);
    screen.oCnfBrowse.Defecto();
    EXPECT_EQ(screen.oArrayBrowse->columnWidth(2), 60);
}

// The launchers must be registered for the Return key's jump to find TFrmProdControles by class
// name.
TEST_F(ControlesTest, EnterOnALactationOfTheProductionScreenOpensItsControls)
{
    registerRegisterLaunchers();
    lactaciones({{"ABAB000001", "01/03/20", 200, 300}, {"ABAB000001", "01/03/21", 200, 300}});
    TFrmProducciones prod;
    prod.SeekOtra(QStringLiteral("ABAB000001"));
    show(prod);
    prod.oDBBrowse->setFocus();
    // Selecting row 0, the older lactation, checks that the controls opened follow the selected
    // row rather than the newest one.
    prod.oModel->setCurrentRow(0);
    prod.oModel->showCurrent();
    key(&prod, Qt::Key_Return);
    auto* controls = qobject_cast<TFrmProdControles*>(GETFORM(QStringLiteral("TFrmProdControles")));
    ASSERT_NE(controls, nullptr);
    EXPECT_EQ(controls->oCodigo->text(), QStringLiteral("ABAB000001"));
    EXPECT_EQ(controls->oParto->text(), QStringLiteral("01/03/20"));
    delete controls;
}

// A lactation before 1990 is opened on its own lambing date from both screens that jump to
// the controls: the date's century must survive the jump.
TEST_F(ControlesTest, ALactationBefore1990OpensFromTheViewerAndTheProductionScreen)
{
    // These tables are created empty, and the viewer opens them along with the genealogy.
    makeTable("UBRES");
    for (const char* key : {"TRAT", "OVIS", "AGALAXIA"}) makeTable(key);
    addRecord("GENEALO", {{"Identific", "ABAB000007"}, {"Sexo", "H"}});
    // The lambing date is given with its four-digit year, so the stored lactation is plainly in
    // 1989.
    lactaciones({{"ABAB000007", "01/03/1989", 200, 300}});
    registerRegisterLaunchers();
    TFrmGenOvejas viewer;
    viewer.SeekOveja(QStringLiteral("ABAB000007"));
    // The viewer is set to its controls page before its jump is used.
    viewer.setPagina(TFrmGenOvejas::kControles);
    TFrmProducciones prod;
    prod.SeekOtra(QStringLiteral("ABAB000007"));
    const std::function<void()> jumps[] = {[&] { viewer.MnuControles(); }, [&] { prod.MnuControles(); }};
    for (const auto& jump : jumps) {
        kit::ScriptedMessages msgs;
        jump();
        auto* controls = qobject_cast<TFrmProdControles*>(GETFORM(QStringLiteral("TFrmProdControles")));
        ASSERT_NE(controls, nullptr);
        EXPECT_EQ(controls->oCodigo->text(), QStringLiteral("ABAB000007"));
        // Compares against DTOC2 of 1 March 1989, the same formatting the screens use, so any lost
        // century shows up as a mismatch.
        EXPECT_EQ(controls->oParto->text(), DTOC2(xbase::Date::fromYmd(1989, 3, 1)));
        delete controls;
    }
}

} // namespace

namespace {

using namespace register_test;

// The record viewer's jumps reach the production screens by their launchers' names.
TEST_F(ControlesTest, TheViewersJumpsOpenTheProductionScreensOnTheAnimalShown)
{
    // ABAB000001 gets a genealogy record and one lactation, so every production jump of the viewer
    // has something to open.
    makeTable("UBRES");
    for (const char* key : {"TRAT", "OVIS", "AGALAXIA"}) makeTable(key);
    addRecord("GENEALO", {{"Identific", "ABAB000001"}, {"Sexo", "H"}});
    lactaciones({{"ABAB000001", "01/03/20", 200, 300}});
    registerRegisterLaunchers();
    TFrmGenOvejas viewer;
    viewer.SeekOveja(QStringLiteral("ABAB000001"));
    for (const char* a : {"oMnuProduc", "oMnuFichaMachos", "oMnuProducCarne", "oMnuFichaCarne", "oMnuControles"})
        EXPECT_TRUE(viewer.action(a)->isEnabled()) << a;
    // The lambing-browse jump stays disabled both on the viewer and on the production screen
    // opened from it.
    EXPECT_FALSE(viewer.action("oMnuPartos")->isEnabled());
    viewer.MnuProduc();
    auto* prod = qobject_cast<TFrmProducciones*>(GETFORM(QStringLiteral("TFrmProducciones")));
    ASSERT_NE(prod, nullptr);
    EXPECT_EQ(prod->oCodigo->text(), QStringLiteral("ABAB000001"));
    EXPECT_FALSE(prod->action("oMnuPartos")->isEnabled()); // the lambing browse is not in the program
    viewer.MnuProducCarne();
    auto* carne = qobject_cast<TFrmCarneProduccion*>(GETFORM(QStringLiteral("TFrmCarneProduccion")));
    ASSERT_NE(carne, nullptr);
    EXPECT_EQ(carne->oCodigo->text(), QStringLiteral("ABAB000001"));
    viewer.MnuIrFichaCarne();
    auto* ficha = qobject_cast<TFrmCarneFicha*>(GETFORM(QStringLiteral("TFrmCarneFicha")));
    ASSERT_NE(ficha, nullptr);
    EXPECT_EQ(ficha->campo("oCodigo")->text(), QStringLiteral("ABAB000001"));
    delete prod;
    delete carne;
    delete ficha;
}

// Every production screen's and card's launcher brings the open screen forward, and opens none when a table will
// not open (the user told which).
TEST_F(ProduccionesTest, TheLaunchersReuseTheOpenScreenAndOpenNoneWithoutATable)
{
    // Each entry pairs a form's class name with the launcher that opens it. The controls launcher
    // takes the ewe and the lambing date joined by '|'.
    const std::pair<const char*, std::function<void()>> launchers[] = {
        {"TFrmProducciones", [] { MNUPRODPRODUCCIONES(QStringLiteral("ABAB000001")); }},
        {"TFrmCarneProduccion", [] { MNUCARNEPRODUCCION(QStringLiteral("ABAB000001")); }},
        {"TFrmProdFicha", [] { MNUPRODFICHA(nullptr, QStringLiteral("ABAB000001")); }},
        {"TFrmCarneFicha", [] { MNUCARNEFICHA(QStringLiteral("ABAB000001")); }},
        {"TFrmProdControles", [] { MNUPRODCONTROLES(nullptr, QStringLiteral("ABAB000001|01/03/20")); }},
    };
    // One ScriptedMessages is held for the whole first loop, around every launch and close.
    kit::ScriptedMessages quiet;
    for (const auto& [clase, launch] : launchers) {
        launch();
        QPointer<kit::TForm> form = GETFORM(QLatin1String(clase));
        ASSERT_NE(form, nullptr) << clase;
        // Each launched form deletes itself on close. Flushing the deferred deletes then leaves
        // the QPointer null.
        EXPECT_TRUE(form->testAttribute(Qt::WA_DeleteOnClose)) << clase;
        launch();
        EXPECT_EQ(GETFORM(QLatin1String(clase)), form.data()) << clase;
        // Closing the form and flushing DeferredDelete lets the check below see it actually
        // deleted, not merely hidden.
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull()) << clase;
    }

    // Removing the genealogy data file makes every launcher fail to open its tables.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(FILEDAT("GENEALO").cFileDat)));
    for (const auto& [clase, launch] : launchers) {
        kit::ScriptedMessages msgs;
        // The expected text omits the first letter, so the check matches the file name whichever
        // case that letter is written in.
        msgs.expectError(QStringLiteral("enealo.dat")).containing();
        launch();
        msgs.verify();
        // After the error, no form of that class may be registered.
        EXPECT_EQ(GETFORM(QLatin1String(clase)), nullptr) << clase;
    }
}

} // namespace
