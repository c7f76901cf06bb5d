// The company line of the herd-book lists that only ever show the farm's own flock: in the
// server editions that flock counts as typed, so its name heads the page, never the association's.
#include "../production/empresa_propia_fixture.h"

#include "reports/herdbook/FrmGenLstBajas.h"
#include "reports/herdbook/FrmGenLstFun.h"
#include "reports/herdbook/FrmGenLstGen.h"
#include "reports/herdbook/FrmGenLstNum.h"
#include "reports/herdbook/FrmGenLstVivas.h"

#include <QFile>
#include <QLineEdit>

namespace {

using empresa_test::EmpresaPropia;

TEST_F(EmpresaPropia, TheFarmsFlockNameHeadsItsOwnHerdBookLists)
{
    expectOwnFlockName({
        {"genealogías", [](EmpresaPropia& t) { return page<TFrmGenLstGen>(t); }},
        {"auxiliar", [](EmpresaPropia& t) { return page<TFrmGenLstFun>(t); }},
        {"bajas",
         [](EmpresaPropia& t) {
             return page<TFrmGenLstBajas>(t, [](TFrmGenLstBajas& f) {
                 f.oDesde->setText("01/01/24");
                 f.oHasta->setText("31/03/24");
             });
         }},
        {"vivas", [](EmpresaPropia& t) { return page<TFrmGenLstVivas>(t); }},
        {"cantidad", [](EmpresaPropia& t) { return page<TFrmGenLstNum>(t); }},
    });
}

// A farm the association's flock tables do not name keeps its own line, not the association's.
TEST_F(EmpresaPropia, AFarmTheFlockTablesDoNotNameKeepsItsOwnLine)
{
    kit::ScriptedMessages msgs;
    for (const char* f : {"srv/Ganaderi.dbf", "srv/Ganaderi.ind"})
        ASSERT_TRUE(QFile::remove(path(f))) << f;
    flocks("srv/Ganaderi.dbf", "srv/Ganaderi.ind", {{"CD", "CARLOS DIAZ", "24"}});
    const QString text = page<TFrmGenLstGen>(*this);
    ASSERT_FALSE(text.isEmpty()) << ui.errors.join('\n').toStdString();
    EXPECT_FALSE(report_test::lineWith(text.split('\n'), "GRANJA DE AB").isEmpty()) << text.toStdString();
    EXPECT_FALSE(text.contains("Zolta"));
}

} // namespace
