// The company line of the production lists that only ever show the farm's own flock: in the
// server editions that flock counts as typed, so its name heads the page, never the association's.
#include "empresa_propia_fixture.h"

#include "reports/production/FrmLstMadDesvieje.h"
#include "reports/production/FrmProdCtrlEmitir.h"
#include "reports/production/FrmProdPrimerParto.h"
#include "reports/production/FrmProdSinCtrl.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

using empresa_test::EmpresaPropia;

TEST_F(EmpresaPropia, TheFarmsFlockNameHeadsItsOwnProductionLists)
{
    expectOwnFlockName({
        {"desvieje",
         [](EmpresaPropia& t) {
             return page<TFrmLstMadDesvieje>(t, [](TFrmLstMadDesvieje& f) { f.oTipo->setCurrentIndex(1); });
         }},
        {"control de una fecha",
         [](EmpresaPropia& t) {
             return page<TFrmProdCtrlEmitir>(t, [](TFrmProdCtrlEmitir& f) {
                 f.oFecha->setText("10/04/24");
                 f.oControl->setCurrentIndex(0);
             });
         }},
        {"primer parto",
         [](EmpresaPropia& t) {
             return page<TFrmProdPrimerParto>(t, [](TFrmProdPrimerParto& f) { f.oFecha->setText("14/06/24"); });
         }},
        {"partos no controlados",
         [](EmpresaPropia& t) {
             return page<TFrmProdSinCtrl>(t, [](TFrmProdSinCtrl& f) { f.oFecha->setText("01/01/23"); });
         }},
    });
}

} // namespace
