// The company line of the listings that only ever show the farm's own flock: in the server
// editions the flock's name heads the page, as for a flock typed in a report with a flock band,
// never the association's.
#include "herdbook_fixture.h"

#include "reports/herdbook/FrmGenLstGen.h"
#include "reports/herdbook/FrmGenLstNum.h"

using namespace herdbook_test;
using report_test::lineWith;

namespace {

class EmpresaPropia : public HerdBookTest {
protected:
    void SetUp() override
    {
        HerdBookTest::SetUp();
        serverMode();
        makeCatalogTable("srv/Genealo.dbf", "srv/Genealo.ind", "GENEALO", ESTRUCTURAASOCIACION("GENEALO"));
        makeCatalogTable("srv/Fundacio.dbf", "srv/Fundacio.ind", "AUXILIAR", ESTRUCTURAASOCIACION("AUXILIAR"));
        makeCatalogTable("srv/Bajas.dbf", "srv/Bajas.ind", "BAJAS", ESTRUCTURAASOCIACION("BAJAS"));
        for (const char* code : {"ABAB000001", "ABAB000002", "CDCD000001"})
            appendRecord("srv/Genealo.dbf", "srv/Genealo.ind",
                         {{"Identific", code}, {"Sexo", "H"}, {"Nacimiento", "01/02/21"}});
    }
};

TEST_F(EmpresaPropia, TheFarmsFlockNameHeadsTheListingsOfItsOwnAnimals)
{
    const struct {
        const char* listado;
        std::function<QStringList()> ejecuta;
    } casos[] = {
        {"genealogías", [this] { auto f = open<TFrmGenLstGen>(); return lines(*f); }},
        {"cantidad", [this] { auto f = open<TFrmGenLstNum>(); return lines(*f); }},
    };
    kit::ScriptedMessages msgs;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.listado);
        const QStringList pdf = c.ejecuta();
        ASSERT_GT(pdf.size(), 1) << ui.errors.join('\n').toStdString();
        EXPECT_FALSE(lineWith(pdf, "ANA GRANJA").isEmpty()) << pdf.join('\n').toStdString();
        EXPECT_TRUE(lineWith(pdf, "Zolta").isEmpty()) << pdf.join('\n').toStdString();
        EXPECT_TRUE(lineWith(pdf, "CDCD000001").isEmpty());
    }

    // A farm code the flock table does not know: the association's line, as before.
    kit::AppData().set(QStringLiteral("cSigla"), QStringLiteral("XY"));
    appendRecord("srv/Genealo.dbf", "srv/Genealo.ind", {{"Identific", "XYXY000001"}, {"Sexo", "H"}});
    auto f = open<TFrmGenLstGen>();
    EXPECT_FALSE(lineWith(lines(*f), "Zolta").isEmpty());
}

} // namespace
