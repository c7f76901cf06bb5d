// An animal's register record in the order a caller asks the registers, and its age: at today,
// or at its culling date for a culled animal; 0 in no register or without a date.
#include "register_fixture.h"

#include "register/DatosAnimal.h"

namespace {

using namespace register_test;

class DatosAnimalTest : public RegisterTest {
protected:
    void SetUp() override
    {
        RegisterTest::SetUp();
        for (const char* key : {"GENEALO", "BAJAS", "AUXILIAR"}) makeTable(key);
        addRecord("GENEALO", {{"Identific", "ABAB000001"}, {"Sexo", "H"}, {"Nacimiento", "14/06/20"}});
        addRecord("GENEALO", {{"Identific", "ABAB000004"}, {"Sexo", "H"}});
        addRecord("GENEALO", {{"Identific", "ABAB000005"}, {"Sexo", "M"}, {"Nacimiento", "01/02/19"}, {"Puntos", "82"},
                              {"Bolo", "982000000000123"}, {"Padre", "ABAB900001"}, {"Madre", "ABAB800001"}, {"Tipo_Nac", "D"}});
        // Left two years after her birth, and also in the auxiliary register.
        addRecord("BAJAS", {{"Identific", "ABAB000002"}, {"Sexo", "H"}, {"Nacimiento", "14/06/20"}, {"FBaja", "14/06/22"}});
        addRecord("AUXILIAR", {{"Codigo", "ABAB000002"}, {"FechaI", "14/06/21"}});
        addRecord("AUXILIAR", {{"Codigo", "ABAB000003"}, {"FechaI", "15/06/23"}});
        genealo = open("oDbfGenealo", "GENEALO");
        bajas = open("oDbfBajas", "BAJAS");
        auxiliar = open("oDbfAuxiliar", "AUXILIAR");
    }
    kit::TDbfDataSet* genealo = nullptr;
    kit::TDbfDataSet* bajas = nullptr;
    kit::TDbfDataSet* auxiliar = nullptr;
    kit::FixedToday today{kit::textToDate("14/06/24")};
};

void expectSame(const registro::DatosRegistro& a, const registro::DatosRegistro& b)
{
    EXPECT_EQ(a.cFile, b.cFile);
    EXPECT_EQ(a.dNace, b.dNace);
    EXPECT_EQ(a.dBaja, b.dBaja);
    EXPECT_DOUBLE_EQ(a.nPuntos, b.nPuntos);
    EXPECT_EQ(a.cBolo, b.cBolo);
    EXPECT_EQ(a.cGenotipo, b.cGenotipo);
    EXPECT_EQ(a.cSexo, b.cSexo);
    EXPECT_EQ(a.cPadre, b.cPadre);
    EXPECT_EQ(a.cMadre, b.cMadre);
    EXPECT_DOUBLE_EQ(a.nRtroNac, b.nRtroNac);
    EXPECT_DOUBLE_EQ(a.nRtroDef, b.nRtroDef);
    EXPECT_EQ(a.cTipoNac, b.cTipoNac);
}

TEST_F(DatosAnimalTest, RegisterOrderAndAge)
{
    struct Case {
        const char* codigo;
        const char* orden;
        QString fichero;
        double edad;
    } cases[] = {
        {"ABAB000001", "GBA", "G", 4 * 365 + 1},
        // The culled record first, aged at its leaving; passed over, the auxiliary register's.
        {"ABAB000002", "GBA", "B", 730},
        {"ABAB000002", "GA", "A", 1096},
        {"ABAB000002", "AB", "A", 1096},
        {"ABAB000003", "GA", "A", 365},
        {"ABAB000003", "GB", " ", 0},
        // In the register without a birth date.
        {"ABAB000004", "GA", "G", 0},
        {"ABAB000009", "GBA", " ", 0},
        {"ABAB000005", "A", " ", 0},
    };
    const registro::RegistrosLeidos leidos(genealo, bajas, auxiliar);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.orden);
        const registro::DatosRegistro r = registro::leeRegistro(c.codigo, c.orden, genealo, bajas, auxiliar);
        EXPECT_EQ(r.cFile, c.fichero);
        EXPECT_DOUBLE_EQ(registro::edadRegistro(r, kit::today()), c.edad / 365.0);
        // The registers read once give the same record.
        expectSame(registro::leeRegistro(c.codigo, c.orden, leidos), r);
    }
    const registro::DatosRegistro macho = registro::leeRegistro("ABAB000005", "GBA", genealo, bajas, auxiliar);
    EXPECT_EQ(macho.cPadre, "ABAB900001");
    EXPECT_DOUBLE_EQ(macho.nPuntos, 82);
    expectSame(registro::leeRegistro("ABAB000005", "GBA", leidos), macho);
    // Without registers, read once or not, nothing is found.
    const registro::RegistrosLeidos ninguno(nullptr, nullptr, nullptr);
    EXPECT_FALSE(registro::leeRegistro("ABAB000001", "GBA", ninguno).enRegistro());
    // The three-register call keeps its order.
    EXPECT_EQ(registro::leeRegistro("ABAB000002", genealo, bajas, auxiliar).cFile, "B");
}

} // namespace
