// The registers read once must answer every lookup as the seeks on the registers do: which
// register holds a code (in the order asked), which of its records, and that record's fields;
// also for the same animal under another flock's code.

#include "checks_fixture.h"

#include "checks/RegistrosLeidos.h"
#include "common/DbfLookup.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QObject>

namespace {

using checks_test::ChecksTest;

struct Consulta {
    const char* codigo;
    std::initializer_list<Registro> orden;
    bool mismoAnimal;
};

class RegistrosLeidosTest : public ChecksTest {
protected:
    void SetUp() override
    {
        ChecksTest::SetUp();
        // Beside the flock: a ewe in the genealogies and in the leavings, one in the leavings
        // twice (the first record deleted), one of another flock with AB's number, and a ewe
        // whose first leaving record is the one kept.
        bajas({{"Identific", "ABAB000101"}, {"Sexo", "H"}, {"FBaja", "01/02/26"}});
        bajas({{"Identific", "ABAB000501"}, {"Sexo", "H"}, {"FBaja", "01/01/21"}});
        bajas({{"Identific", "ABAB000501"}, {"Sexo", "M"}, {"FBaja", "02/02/22"}});
        bajas({{"Identific", "CDAB000601"}, {"Sexo", "H"}, {"FBaja", "03/03/23"}});
        bajas({{"Identific", "ABAB000701"}, {"Sexo", "H"}, {"FBaja", "04/04/24"}});
        bajas({{"Identific", "ABAB000701"}, {"Sexo", "M"}, {"FBaja", "05/05/25"}});
        owner_ = std::make_unique<QObject>();
        registros_.oDbfGenealo = openTable(owner_.get(), QStringLiteral("Genealo.dat"), QStringLiteral("Genealo.ind"));
        registros_.oDbfAuxiliar = openTable(owner_.get(), QStringLiteral("Fundacio.dat"), QStringLiteral("Fundacio.ind"));
        registros_.oDbfBajas = openTable(owner_.get(), QStringLiteral("Bajas.dat"), QStringLiteral("Bajas.ind"), false);
        ASSERT_TRUE(registros_.oDbfGenealo && registros_.oDbfAuxiliar && registros_.oDbfBajas);
        // The first ABAB000501 deleted.
        xbase::WorkArea& b = registros_.oDbfBajas->workArea();
        b.setOrder(0);
        for (b.goTop(); !b.eof(); b.skip())
            if (b.getString("Identific") == "ABAB000501") break;
        ASSERT_FALSE(b.eof());
        ASSERT_TRUE(b.lockRecord());
        b.deleteRecord();
        b.commit();
        b.unlockAll();
    }
    void TearDown() override
    {
        owner_.reset();
        ChecksTest::TearDown();
    }
    TDbfRegistros registros_;
    std::unique_ptr<QObject> owner_;
};

TEST_F(RegistrosLeidosTest, AnswersEveryLookupAsTheSeeksDo)
{
    TBuscaRegistro busca(registros_, false);
    busca.TagsMismoAnimal({Registro::Genealo, Registro::Bajas});
    checks::RegistrosLeidos leidos(busca, {"FBaja", "Sexo"}, true);
    const Consulta consultas[] = {
        {"ABAB000101", TBuscaRegistro::kOrden, false},                  // genealogies before leavings
        {"ABAB000101", {Registro::Bajas, Registro::Genealo}, false},    // the order asked
        {"ABAB000201", TBuscaRegistro::kOrden, false},                  // auxiliary register
        {"ABAB000501", TBuscaRegistro::kOrden, false},                  // the deleted record passed over
        {"ABAB000701", {Registro::Bajas}, false},                       // the first of two records
        {" ABAB000301 ", TBuscaRegistro::kOrden, false},                // blanks around the code
        {"ABAB000999", TBuscaRegistro::kOrden, false},                  // nowhere
        {"", TBuscaRegistro::kOrden, false},                            // no code
        {"ZZAB000601", {Registro::Bajas}, true},                        // the same animal in another flock
        {"ZZAB000701", {Registro::Bajas}, true},
        {"ZZAB000102", {Registro::Genealo, Registro::Bajas}, true},
        {"ZZAB000888", {Registro::Bajas}, true},
    };
    for (const Consulta& c : consultas) {
        SCOPED_TRACE(std::string(c.codigo) + (c.mismoAnimal ? " (same animal)" : ""));
        const QString codigo = QString::fromLatin1(c.codigo);
        const Registro esperado = c.mismoAnimal ? busca.BuscaMismoAnimal(codigo, c.orden) : busca.Busca(codigo, c.orden);
        const auto h = c.mismoAnimal ? leidos.BuscaMismoAnimal(codigo, c.orden) : leidos.Busca(codigo, c.orden);
        ASSERT_EQ(h.registro, esperado);
        if (esperado == Registro::Ninguno) continue;
        EXPECT_EQ(h.recno, busca.dataSet(esperado)->workArea().recNo());
        if (esperado == Registro::Auxiliar) {
            // A field the register lacks is refused as the data set refuses it.
            EXPECT_THROW(leidos.text(h, 1), std::exception);
            continue;
        }
        EXPECT_EQ(leidos.text(h, 1), busca.text(esperado, "Sexo"));
        if (esperado == Registro::Bajas) {
            EXPECT_EQ(leidos.date(h, 0), busca.date(esperado, "FBaja"));
        }
    }
}

} // namespace
