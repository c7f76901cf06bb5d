/*
 * Tests for the helpers that read flock data from a server folder and that rewire a screen's
 * widgets and data sets to that folder. The ServerFolder fixture points the PathZolta setting at a
 * fresh srv folder. It fills an active flock table and a table of removed flocks, both with the
 * catalog's GANADERI layout. The flock tests call the helpers on those two tables, first read
 * through and then sought on a SIGLA index. The screen tests build screens from named widgets and
 * data sets, then check what the helpers hide, move, reopen or create.
 */
#include "shellwindow_fixture.h"

#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/Form.h"
#include "shell/ServerSets.h"
#include "xbase/error.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace shell;

namespace {

// One flock record as table() writes it: the four strings go into SIGLA, GANADERO, CPROVINCIA and
// PROLIFIC, in that order.
struct Row {
    const char* sigla;
    const char* ganadero;
    const char* provincia;
    const char* prolific;
};

class ServerFolder : public ShellFolder {
protected:
    void SetUp() override
    {
        ShellFolder::SetUp();
        ASSERT_TRUE(QDir().mkpath("srv"));
        // The server folder is reached through this setting, so it is written before any test
        // calls a helper.
        setting("PathZolta", QDir::current().filePath("srv"), "Insemina");
        // Active flocks: " 0" is a test flock that the lists leave out, and AB also appears among
        // the removed flocks, so the tests can show which table wins.
        table("srv/ganaderi.dbf", {{"PE", "JUAN PE\xA5" "A", "49", "N"},
                                   {"AB", "ANA", "37", "S"},
                                   {" 0", "PRUEBAS", "00", "N"},
                                   {"ZZ", "ZOILO", "24", "S"}});
        // Removed flocks: AB repeats an active code under another name, while BA and CC exist only
        // here.
        table("srv/GanBaja.dat", {{"AB", "ANA VIEJA", "37", "S"}, {"BA", "BAJA SL", "05", "N"}, {"CC", "CARNE SA", "09", "S"}});
    }
    // Creates a table with the catalog's GANADERI field layout and appends the rows, so both
    // server tables share one layout whatever their extension.
    static void table(const QString& file, const std::vector<Row>& rows)
    {
        std::vector<xbase::FieldDef> defs;
        for (const CampoDef& c : ESTRUCTURAASOCIACION("GANADERI"))
            defs.push_back({c.name, c.type, c.width, c.decimals});
        const std::string path = QDir::current().filePath(file).toStdString();
        xbase::WorkArea::create(path, defs);
        auto area = xbase::WorkArea::open(path);
        for (const Row& r : rows) {
            ASSERT_TRUE(area->append());
            area->putString("SIGLA", r.sigla);
            area->putString("GANADERO", r.ganadero);
            area->putString("CPROVINCIA", r.provincia);
            area->putString("PROLIFIC", r.prolific);
            area->commit();
        }
    }
    // Opens a table of the server folder by its bare name, resolved through serverFile.
    static std::unique_ptr<xbase::WorkArea> openArea(const QString& file)
    {
        return xbase::WorkArea::open(serverFile(file).toStdString(), {true, true, {}});
    }
};

} // namespace

TEST_F(ServerFolder, FlockListsOfTheServer)
{
    kit::ScriptedMessages msgs;
    // Active flocks come first, sorted as AB, PE, ZZ, with " 0" dropped. The removed ones follow
    // as BA and CC, with AB dropped because it is already listed.
    EXPECT_EQ(GETGANADERIAS(), QStringList({"AB", "PE", "ZZ", "BA", "CC"}));
    // "C" keeps the flocks whose PROLIFIC is "S", and "L" keeps those with "N"; " 0" is dropped
    // from both.
    EXPECT_EQ(GETGANADERIAS("C"), QStringList({"AB", "ZZ", "CC"}));
    EXPECT_EQ(GETGANADERIAS("L"), QStringList({"PE", "BA"}));
}

TEST_F(ServerFolder, FlockNamesAndProvinces)
{
    // Each case gives the code, the what argument (1 for the name, while 2 and 0 give the province
    // here), the expected text, and the error the call must raise (empty for none). AB returns the
    // active name ANA, not ANA VIEJA. A removed flock's name comes back in parentheses. An empty
    // code returns empty text silently, a one-letter code is rejected, and an unknown code is
    // reported as not found.
    struct Case {
        QString code;
        int what;
        QString result;
        QString error;
    } cases[] = {
        {"PE", 1, "JUAN PEÑA", ""},
        {"PE", 2, "49", ""},
        {"AB", 1, "ANA", ""},
        {"BA", 1, "(BAJA SL)", ""},
        {"BA", 0, "05", ""},
        {"", 1, "", ""},
        {"P", 1, "", "Código de ganadería erroneo"},
        {"QQ", 1, "", "No se ha encontrado la ganadería con el código indicado"},
    };
    // The tables read through, and sought on their flock tag.
    for (bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "read through");
        auto gan = openArea("ganaderi.dbf");
        auto baja = openArea("GanBaja.dat");
        if (indexed) {
            // The index files go in the working folder, not in srv; the two tag expressions differ
            // only in case.
            ASSERT_TRUE(gan->createIndex(QDir::current().filePath("g.ind").toStdString(), {{"SIGLA", "SIGLA", "", false, false}}));
            ASSERT_TRUE(baja->createIndex(QDir::current().filePath("b.ind").toStdString(), {{"SIGLA", "Sigla", "", false, false}}));
            ASSERT_TRUE(gan->setOrder("SIGLA") && baja->setOrder("SIGLA"));
        }
        for (const Case& c : cases) {
            // A fresh ScriptedMessages for each case ties an expected error to that one call.
            kit::ScriptedMessages msgs;
            if (!c.error.isEmpty())
                msgs.expectError(c.error);
            EXPECT_EQ(GANSERVER(gan.get(), baja.get(), c.code, c.what), c.result) << c.code.toStdString();
        }
    }
}

TEST_F(ServerFolder, ProductionTypeOfAnAnimalsFlock)
{
    auto gan = openArea("ganaderi.dbf");
    auto baja = openArea("GanBaja.dat");
    struct Case {
        QString animal;
        QString type;
    } cases[] = {{"AB12345", "C"}, {"AB99999", "C"}, {"PE00001", "L"}, {"CC00001", "C"}, {"QQ00001", "L"}, {"ZZ1", "C"}};
    for (const Case& c : cases)
        EXPECT_EQ(GETTIPOGAN(c.animal, gan.get(), baja.get()), c.type) << c.animal.toStdString();
}

TEST(ServerSets, HidingTheFlockBand)
{
    QWidget screen;
    auto* label = new QLabel("De la ganadería:", &screen);
    label->setObjectName("oLabelGan");
    auto* field = new QLineEdit(&screen);
    field->setObjectName("oTxtGanaderia");
    auto* bevel = new QGroupBox(&screen);
    bevel->setObjectName("oBevel1");
    // The control sits 80 pixels down inside the bevel; the call must leave it at 50, 30 pixels
    // higher.
    auto* inside = new QLineEdit(bevel);
    inside->move(10, 80);
    // The screen is shown first, so isVisible reflects the helper's hiding rather than a hidden
    // parent.
    screen.show();
    HIDEBANDAGAN(&screen);
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(field->isVisible());
    EXPECT_EQ(inside->pos(), QPoint(10, 50));
}

namespace {

// A register with one tag on Identific and the given animals.
void registerTable(const QString& data, const QString& index, const QStringList& animals)
{
    const std::string path = QDir::current().filePath(data).toStdString();
    // A single character field, IDENTIFIC, 10 wide, which is all the register tests need.
    xbase::WorkArea::create(path, {{"IDENTIFIC", 'C', 10, 0}});
    auto area = xbase::WorkArea::open(path, {false, false, {}});
    for (const QString& a : animals) {
        ASSERT_TRUE(area->append());
        area->putString("IDENTIFIC", a.toStdString());
        area->commit();
    }
    // The index is built after the records, so its tag covers all of them. Its file name is the
    // one the data sets list in aIdxFiles.
    ASSERT_TRUE(area->createIndex(QDir::current().filePath(index).toStdString(), {{"IDENTIFIC", "Identific", "", false, false}}));
}

} // namespace

TEST_F(ServerFolder, RegistersOfTheAssociationReplaceTheFarmsOwn)
{
    // The local and server registers hold different animals, so a seek shows which file a data set
    // has open.
    registerTable("genealo.dat", "genealo.ind", {"GT0000001"});
    registerTable("maedi.dat", "maedi.ind", {"GT0000001"});
    registerTable("srv/Genealo.dbf", "srv/Genealo.ind", {"PE0000009", "AB0000002"});
    registerTable("srv/Maedi.dat", "srv/Maedi.ind", {"PE0000009"});

    QWidget screen;
    auto* source = new kit::TCdxDataSource(&screen);
    // Builds a local data set as a screen would: OnOpen names its index, and OnPostOpen sets a
    // display that wraps the ID in angle brackets.
    auto localSet = [&](const char* name, const QString& file) {
        auto* ds = new kit::TDbfDataSet(source);
        ds->setObjectName(name);
        ds->cName = file + ".dat";
        ds->OnOpen = [file](kit::TDbfDataSet& d) { d.aIdxFiles = {file + ".ind"}; };
        ds->OnPostOpen = [](kit::TDbfDataSet& d) {
            d.setDisplay("IDENTIFIC", [](kit::TDbfDataSet& x) { return "<" + x.getString("IDENTIFIC").trimmed() + ">"; });
        };
        ds->open();
        return ds;
    };
    auto* genealo = localSet("oDbfGenealo", "genealo");
    auto* maedi = localSet("oDbfMaedi", "maedi");

    // Without the key MAEDI only the three registers move to the server (two of them are
    // missing on this screen and are skipped).
    AUXGENBAJSERVER(&screen);
    EXPECT_TRUE(genealo->lReadOnly);
    // Two records and the bracketed display mean genealo was reopened on srv/Genealo.dbf, set
    // read-only, and had its OnPostOpen hook run again.
    EXPECT_EQ(genealo->recCount(), 2u);
    EXPECT_TRUE(genealo->seek(kit::DbfKey("AB0000002")));
    EXPECT_EQ(genealo->displayText("IDENTIFIC"), "<AB0000002>");
    EXPECT_FALSE(genealo->seek(kit::DbfKey("GT0000001")));
    // maedi stays on the farm's own file because "maedi" was not passed.
    EXPECT_EQ(maedi->recCount(), 1u);
    EXPECT_TRUE(maedi->seek(kit::DbfKey("GT0000001")));

    // Passing the key moves maedi to the server too, and the reopened set refuses edit with
    // xbase::Error.
    AUXGENBAJSERVER(&screen, {"maedi"});
    EXPECT_TRUE(maedi->seek(kit::DbfKey("PE0000009")));
    EXPECT_THROW(maedi->edit(), xbase::Error);

    // NEWDATASETSERVER opens a server table as a new data set on the screen's TCdxDataSource; for
    // a missing file it throws instead of returning.
    auto* gan = NEWDATASETSERVER(&screen, QDir::current().filePath("srv"), "ganaderi.dbf");
    EXPECT_TRUE(gan->isOpen());
    EXPECT_EQ(gan->recCount(), 4u);
    EXPECT_EQ(gan->oDataSource, source);
    EXPECT_THROW(NEWDATASETSERVER(&screen, QDir::current().filePath("srv"), "nada.dbf"), xbase::Error);
}

TEST_F(ServerFolder, TheFlockFilterShowsAndOpensTheServersFlocks)
{
    for (const char* file : {"ganaderi", "GanBaja"}) {
        // ganaderi is a .dbf and GanBaja a .dat, told apart by the case of the first letter.
        const QString data = QDir::current().filePath(QStringLiteral("srv/%1.%2").arg(file, file[0] == 'g' ? "dbf" : "dat"));
        auto area = xbase::WorkArea::open(data.toStdString(), {false, false, {}});
        ASSERT_TRUE(area->createIndex(QDir::current().filePath(QStringLiteral("srv/%1.ind").arg(file)).toStdString(),
                                      {{"SIGLA", "Sigla", "", false, false}}));
    }
    kit::TForm screen;
    auto* source = new kit::TCdxDataSource(&screen);
    auto* label = new QLabel("Sólo ganadería:", &screen);
    label->setObjectName("oLabelGan");
    auto* name = new QLabel("[ Ganadería ]", &screen);
    name->setObjectName("oTxtGanaderia");
    auto* field = new QLineEdit(&screen);
    field->setObjectName("oGanaderia");
    // All three widgets start hidden, so the test sees the helper show them.
    for (QWidget* w : std::initializer_list<QWidget*>{label, name, field})
        w->hide();
    screen.show();

    ACTIVARFILTROGANADERIA(&screen);
    for (QWidget* w : std::initializer_list<QWidget*>{label, name, field})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(name->text().isEmpty());
    // A maximum length of 2 matches the width of a flock code.
    EXPECT_EQ(field->maxLength(), 2) << "the field has its flock lookup";
    auto* gan = screen.findChild<kit::TDbfDataSet*>("oDbfGanaderia");
    auto* baja = screen.findChild<kit::TDbfDataSet*>("oDbfGanBaja");
    ASSERT_TRUE(gan && baja);
    EXPECT_EQ(gan->oDataSource, source);
    // The helper creates both flock data sets on the form's data source, read-only, with their
    // SIGLA indexes open, so the seeks find ZZ and CC.
    EXPECT_TRUE(gan->lReadOnly);
    EXPECT_TRUE(gan->seek(kit::DbfKey("ZZ")));
    EXPECT_EQ(gan->getString("GANADERO").trimmed(), "ZOILO");
    EXPECT_TRUE(baja->seek(kit::DbfKey("CC")));
}
