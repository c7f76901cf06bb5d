#include "shellwindow_fixture.h"

#include "shell/ServerSets.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace shell;

namespace {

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
        setting("PathZolta", QDir::current().filePath("srv"), "Insemina");
        table("srv/ganaderi.dbf", {{"PE", "JUAN PE\xA5" "A", "49", "N"},
                                   {"AB", "ANA", "37", "S"},
                                   {" 0", "PRUEBAS", "00", "N"},
                                   {"ZZ", "ZOILO", "24", "S"}});
        table("srv/GanBaja.dat", {{"AB", "ANA VIEJA", "37", "S"}, {"BA", "BAJA SL", "05", "N"}, {"CC", "CARNE SA", "09", "S"}});
    }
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
    static std::unique_ptr<xbase::WorkArea> openArea(const QString& file)
    {
        return xbase::WorkArea::open(serverFile(file).toStdString(), {true, true, {}});
    }
};

} // namespace

TEST_F(ServerFolder, FlockListsOfTheServer)
{
    kit::ScriptedMessages msgs;
    EXPECT_EQ(GETGANADERIAS(), QStringList({"AB", "PE", "ZZ", "BA", "CC"}));
    EXPECT_EQ(GETGANADERIAS("C"), QStringList({"AB", "ZZ", "CC"}));
    EXPECT_EQ(GETGANADERIAS("L"), QStringList({"PE", "BA"}));
}

TEST_F(ServerFolder, FlockNamesAndProvinces)
{
    auto gan = openArea("ganaderi.dbf");
    auto baja = openArea("GanBaja.dat");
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
    for (const Case& c : cases) {
        kit::ScriptedMessages msgs;
        if (!c.error.isEmpty())
            msgs.expectError(c.error);
        EXPECT_EQ(GANSERVER(gan.get(), baja.get(), c.code, c.what), c.result) << c.code.toStdString();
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
    auto* inside = new QLineEdit(bevel);
    inside->move(10, 80);
    screen.show();
    HIDEBANDAGAN(&screen);
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(field->isVisible());
    EXPECT_EQ(inside->pos(), QPoint(10, 50));
}
