// Display conversions that screens install on the catalog's tables.

#include "workdir_fixture.h"

#include "kit/DbfDataSet.h"
#include "shell/Estructura.h"
#include "shell/FileCampos.h"
#include "shell/FileDat.h"
#include "xbase/workarea.h"

#include <functional>
#include <memory>

namespace {

// table() takes the field list from the FILEDAT entry's aEstruct, creates the file under
// GetFileDat's name, writes one record and then opens that same file as a data set.
class FileCamposTest : public WorkDirTest {
protected:
    // The catalog's table of the key with one record written by `fill`, opened as a screen does.
    std::unique_ptr<kit::TDbfDataSet> table(const char* key, const std::function<void(xbase::WorkArea&)>& fill)
    {
        const TFileDat entry = FILEDAT(key);
        std::vector<xbase::FieldDef> fields;
        for (const CampoDef& c : entry.aEstruct) fields.push_back({c.name, c.type, c.width, c.decimals});
        xbase::WorkArea::create(entry.GetFileDat(), fields);
        {
            auto area = xbase::WorkArea::open(entry.GetFileDat(), {false, false, ""});
            EXPECT_TRUE(area->append());
            fill(*area);
            area->commit();
            area->close();
        }
        auto ds = std::make_unique<kit::TDbfDataSet>();
        ds->cName = QString::fromStdString(entry.GetFileDat());
        ds->open();
        return ds;
    }
};

// One field with the text it is expected to display.
struct Shown {
    const char* field;
    QString text;
};

void expectShown(kit::TDbfDataSet& ds, const std::vector<Shown>& cases)
{
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ds.displayText(c.field), c.text);
    }
}

} // namespace

TEST_F(FileCamposTest, LambingsShowTheirCodesAsText)
{
    auto ds = table("PARTOS", [](xbase::WorkArea& a) {
        a.putString("Sexo", "M");
        a.putNumber("NCrias", 0);
        a.putNumber("Puntos", 7);
        a.putDate("FechaParto", xbase::Date::fromYmd(2024, 3, 5));
        a.putString("EstadoIgp", "B");
        a.putString("Comentario", "PEQUE\xA5O"); // OEM "Ñ"
    });
    // Before FILECAMPOS the stored code shows unchanged, so the later "Baja no amparada" can only
    // come from the conversion FILECAMPOS installs.
    const QString stored = ds->displayText("EstadoIgp");
    EXPECT_EQ(stored, "B");
    FILECAMPOS("PARTOS", *ds);
    // A zero litter count shows as empty, an unset date as eight spaces, and a set date as
    // dd/mm/yy.
    expectShown(*ds, {{"Sexo", "Macho"},
                      {"NCrias", ""},
                      {"Puntos", "7"},
                      {"FechaParto", "05/03/24"},
                      {"FechaBaja", "        "},
                      {"EstadoIgp", "Baja no amparada"},
                      {"Comentario", "PEQUEÑO"}});
    EXPECT_EQ(ds->getString("Sexo"), "M"); // the stored value stays
}

TEST_F(FileCamposTest, NonRegisteredEwesShowEarTagBolusAndReasons)
{
    auto ds = table("OTRAS", [](xbase::WorkArea& a) {
        a.putString("CodSana", "ESP12345678");
        a.putString("Bolo", "0724080001234567");
        a.putString("Sexo", "H");
        a.putDate("Nacimiento", xbase::Date::fromYmd(2020, 12, 31));
        a.putString("Tipo_Nac", "D");
        a.putString("MotivoDesc", "N");
        a.putString("Maedi", "S");
    });
    // The lower-case key "otras" still installs the conversions.
    FILECAMPOS("otras", *ds);
    // Codes show grouped: "ESP12345678" as "ESP 12 3456 78", and the 16-character bolus is split
    // after its first six.
    expectShown(*ds, {{"CodSana", "ESP 12 3456 78"},
                      {"Bolo", "072408 0001234567"},
                      {"Sexo", "Hembra"},
                      {"Nacimiento", "31/12/20"},
                      {"Tipo_nac", "Doble"},
                      {"MotivoDesc", "Negra"},
                      {"Maedi", "Si"}});
}

TEST_F(FileCamposTest, KeysAreComparedAsTheCatalogDoes)
{
    auto ds = table("PARTOS", [](xbase::WorkArea& a) { a.putString("Sexo", "H"); });
    // "PARTO" does not begin with "PARTOS", and "OTRASBOLOS" is not "OTRAS".
    for (const char* key : {"PARTO", "OTRASBOLOS", "CUBRICION"}) {
        SCOPED_TRACE(key);
        FILECAMPOS(key, *ds);
        // With no conversion installed, the stored "H" comes through unchanged.
        EXPECT_EQ(ds->displayText("Sexo"), "H");
    }
    // "PARTOS2" begins with "PARTOS", so it installs the lambing conversions and Sexo shows as
    // "Hembra".
    FILECAMPOS("PARTOS2", *ds);
    EXPECT_EQ(ds->displayText("Sexo"), "Hembra");
}
