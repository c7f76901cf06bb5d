// The farm identity screen and the association's rams window, over tables made here.

#include "shell/FrmVarGanaderia.h"

#include "../printing/support_prn.h"
#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/ScriptedMessagesGTest.h"
#include "workdir_fixture.h"
#include "shell/Estructura.h"
#include "shell/FileDat.h"
#include "shell/FrmTblMachosIns.h"
#include "shell/TablaMac.h"
#include "shell/TblMachos.h"
#include "xbase/workarea.h"

#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include <map>

namespace {

std::vector<xbase::FieldDef> fields(const char* key)
{
    std::vector<xbase::FieldDef> out;
    for (const CampoDef& c : ESTRUCTURAASOCIACION(key)) out.push_back({c.name, c.type, c.width, c.decimals});
    return out;
}

// The catalog's tags of a table, to build its index as the association delivers it.
std::vector<xbase::TagSpec> catalogTags(const char* key)
{
    // Each catalog tag gives only its name and key; the other TagSpec members keep their defaults.
    std::vector<xbase::TagSpec> out;
    for (const TagInfo& t : FILEDAT(key).aIndices) {
        xbase::TagSpec spec;
        spec.name = t.name;
        spec.key = t.key;
        out.push_back(spec);
    }
    return out;
}

// A table of the association's structure with the given records (screen text).
void makeTable(const QString& file, const char* key, const std::vector<std::map<std::string, QString>>& records,
               const QString& index = QString(), const std::vector<xbase::TagSpec>& tags = {})
{
    // The table is created empty from the association's field list, then opened unshared so the
    // records can be written into it.
    xbase::WorkArea::create(file.toStdString(), fields(key));
    xbase::AreaOptions o;
    o.shared = false;
    auto area = xbase::WorkArea::open(file.toStdString(), o);
    for (const auto& r : records) {
        // An ASSERT inside a helper that returns void returns from makeTable only. After a failed
        // append, the calling test goes on with a partial table.
        ASSERT_TRUE(area->append());
        // Values are passed through GETTEXTO before they are stored. The table therefore holds the
        // converted form, and the screen has to convert it back; the first test checks that round
        // trip with accented letters.
        for (const auto& [name, value] : r) area->putString(name, GETTEXTO(value));
        area->commit();
    }
    // An index is built only when a file name is given. Without tags, createIndex gets an empty
    // list.
    if (!index.isEmpty()) {
        ASSERT_TRUE(area->createIndex(index.toStdString(), tags));
    }
    area->close();
}

class GanaderiaTest : public WorkDirTest {
protected:
    void makeGanaderia()
    {
        // The record is a single farm, AB. OTROSCODEX packs two further holding codes with a run
        // of 14 spaces between them. The holdings test expects both codes to follow CODEXPLOT in
        // the tool tip.
        makeTable(dir_.filePath("ganaderi.dat"), "GANADERI",
                  {{{"SIGLA", "AB"},
                    {"GANADERO", "Íñigo Peña"},
                    {"CIF", "12345678Z"},
                    {"POBLACION", "Aranda"},
                    {"PROVINCIA", "Burgos"},
                    {"CPROVINCIA", "09"},
                    {"CPOSTAL", "09400"},
                    {"CODEXPLOT", "ES090000000001"},
                    {"OTROSCODEX", QStringLiteral("ES090000000002") + QString(14, ' ') + "ES090000000003"}}});
    }
    // The screen as it is shown: `look` runs on it while it is open. `error`: a fragment of the
    // error expected while it opens.
    void show(const std::function<void(TFrmVarGanaderia&)>& look, const QString& error = QString())
    {
        // The dialog is modal, so `look` runs inside the handler and then OK is clicked to let
        // MNUVARGANADERIA return. The error expectation is scripted before the menu call, so a
        // message raised while the screen opens is matched.
        kit::ScriptedMessages msgs;
        msgs.expectDialog("TFrmVarGanaderia").handle([&](QDialog& d) {
            look(static_cast<TFrmVarGanaderia&>(d));
            static_cast<TFrmVarGanaderia&>(d).oAceptar->click();
            return 0;
        });
        if (!error.isEmpty()) msgs.expect("ERROR").containing(error);
        MNUVARGANADERIA();
    }
};

TEST_F(GanaderiaTest, TheRecordIsShownConvertedForTheScreen)
{
    makeGanaderia();
    // Each field is read back as screen text, so the accented name shows whether the conversion
    // done in makeTable is undone.
    show([](TFrmVarGanaderia& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Datos de la ganadería"));
        EXPECT_EQ(f.oSigla->text(), QStringLiteral("AB"));
        EXPECT_EQ(f.oGanadero->text(), QStringLiteral("Íñigo Peña"));
        EXPECT_EQ(f.oCif->text(), QStringLiteral("12345678Z"));
        EXPECT_EQ(f.oProvincia->text(), QStringLiteral("Burgos"));
        EXPECT_EQ(f.oCProvincia->text(), QStringLiteral("09"));
        EXPECT_EQ(f.oCPostal->text(), QStringLiteral("09400"));
        EXPECT_EQ(f.oCodExplot->text(), QStringLiteral("ES090000000001"));
        // Without Ceas.dat the holding code has no tool tip.
        EXPECT_TRUE(f.oCodExplot->toolTip().isEmpty());
    });
}

TEST_F(GanaderiaTest, TheHoldingsAreListedWithTheirNamesWhenKnown)
{
    makeGanaderia();
    const std::vector<xbase::TagSpec> tags = catalogTags("CEAS");
    // The holdings are matched per farm. ES…001 has an AB record, "La Dehesa". ES…002 has none and
    // is listed bare. ES…003 is named by the AB record "El Páramo", not by the CD record. Each
    // name follows its code after two spaces, and codes are separated by newlines.
    makeTable(dir_.filePath("Ceas.dat"), "CEAS",
              {{{"Sigla", "AB"}, {"Cea", "ES090000000001"}, {"Nombre", "La Dehesa"}},
               {{"Sigla", "CD"}, {"Cea", "ES090000000003"}, {"Nombre", "De otra ganadería"}},
               {{"Sigla", "AB"}, {"Cea", "ES090000000003"}, {"Nombre", "El Páramo"}}},
              dir_.filePath("Ceas.ind"), tags);
    show([](TFrmVarGanaderia& f) {
        EXPECT_EQ(f.oCodExplot->toolTip(),
                  QStringLiteral("ES090000000001  La Dehesa\nES090000000002\nES090000000003  El Páramo"));
    });
}

// A holdings table without its index, or a farm table that is not a table, is reported and the
// screen still opens with what could be read.
TEST_F(GanaderiaTest, AnUnreadableTableIsReportedAndTheScreenStillOpens)
{
    makeGanaderia();
    // No index name is passed here, so Ceas.ind is never made. Reading the holdings then fails
    // with an error naming "Ceas", while the farm fields still load.
    makeTable(dir_.filePath("Ceas.dat"), "CEAS",
              {{{"Sigla", "AB"}, {"Cea", "ES090000000001"}, {"Nombre", "La Dehesa"}}});
    show(
        [](TFrmVarGanaderia& f) {
            EXPECT_EQ(f.oSigla->text(), QStringLiteral("AB"));
            EXPECT_TRUE(f.oCodExplot->toolTip().isEmpty());
        },
        QStringLiteral("Ceas"));
    // Ceas.dat is removed so that the only failure in the second run is the farm table itself. The
    // screen then opens with an empty sigla.
    QFile::remove(dir_.filePath("Ceas.dat"));
    writeFile("ganaderi.dat", "no es una tabla");
    show([](TFrmVarGanaderia& f) { EXPECT_TRUE(f.oSigla->text().isEmpty()); }, QStringLiteral("ganaderi.dat"));
}

// The identity arrives with the association's data: without it a blank screen would not say
// so; the box names the table and how it is brought in, and no screen opens.
TEST_F(GanaderiaTest, WithoutTheTableTheUserIsToldWhereTheIdentityComesFrom)
{
    kit::ScriptedMessages msgs;
    // With no ganaderi.dat at all, the only scripted message is the error naming the missing
    // table; no dialog handler is scripted.
    msgs.expectError("Faltan los registros de la asociación: ganaderi.dat").containing();
    MNUVARGANADERIA();
    msgs.verify();
}

TEST_F(GanaderiaTest, TheAssociationRamsAreBrowsedAndPrintedFromTheFirstCode)
{
    kit::AppData().set(QStringLiteral("cTipoServer"), QStringLiteral("I"));
    kit::AppData().set(QStringLiteral("cTipoInsemina"), QStringLiteral("L"));
    const std::vector<xbase::TagSpec> tags = catalogTags("TBLMACHO");
    // An empty tag list would leave the index without the catalog's order, so the test stops here
    // rather than checking rows.
    ASSERT_FALSE(tags.empty());
    // The records are stored out of code order, and one has a blank code. The browse shows the
    // blank code in row 0, then "001" in row 1 and "002" in row 2, so its order comes from the
    // index, not from record order.
    makeTable(dir_.filePath("TblMacho.dat"), "TBLMACHO",
              {{{"Codigo", "002"}, {"Macho", "ES0000222"}},
               {{"Codigo", " "}, {"Macho", "SINCODIGO"}},
               {{"Codigo", "001"}, {"Macho", "ES0000111"}}},
              dir_.filePath("tblmacho.ind"), tags);

    kit::ScriptedMessages msgs;
    TBLMACHOS();
    TFrmTblMachosIns* form = nullptr;
    // TBLMACHOS does not return its window, so it is looked up among the open forms; the last
    // match found is kept.
    for (kit::TForm* f : kit::TForm::openForms())
        if (auto* w = qobject_cast<TFrmTblMachosIns*>(f)) form = w;
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Machos de inseminación"));
    ASSERT_EQ(form->oBrowse->rowCount(), 3);
    EXPECT_EQ(form->oBrowse->item(1, 0)->text(), QStringLiteral("001"));
    EXPECT_EQ(form->oBrowse->item(2, 1)->text(), QStringLiteral("ES0000222"));
    EXPECT_EQ(form->oBrowse->item(1, 0)->textAlignment(), int(Qt::AlignCenter));

    PrnRecorder ui;
    setZtPrnOpenFiles(false);
    setZtPrnUi(&ui);
    // The cursor is put on the last row before printing and checked afterwards: printing must
    // leave the browse where the user had it.
    form->oBrowse->setCurrentCell(2, 0);
    form->Imprimir();
    // The recorder is unhooked before any ASSERT can leave the test early, so later tests never
    // print into a dead object.
    setZtPrnUi(nullptr);
    EXPECT_EQ(form->oBrowse->currentRow(), 2);
    ASSERT_EQ(ui.previews.size(), 1u);
    const kit::PageDoc& doc = *ui.previews.front();
    // Printed fields are padded to ten characters. "001" and "ES0000222" appear, but the record
    // with the blank code is left out even though row 2 was current when printing started.
    EXPECT_TRUE(findText(doc, 0, QStringLiteral("001       ")));
    EXPECT_TRUE(findText(doc, 0, QStringLiteral("ES0000222 ")));
    EXPECT_FALSE(findText(doc, 0, QStringLiteral("SINCODIGO ")));
    // Nothing else in the test closes the window found above, so it is deleted here.
    delete form;
}

} // namespace
