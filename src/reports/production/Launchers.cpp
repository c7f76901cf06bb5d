/*
 * Registers every production report under its menu name with shell::registerLauncher, each entry
 * calling the function that opens that report. Most entries are typed as Owned and pass on the
 * widget they are started from. ESTADISTICAS instead receives a mode string, and
 * MNUCARNELSTMADGARVENZA takes no arguments. Registering only stores these calls, so no report
 * opens while this function runs.
 */
#include "reports/production/Launchers.h"

#include "reports/production/Estadisticas.h"
#include "reports/production/FrmCarneDesc.h"
#include "reports/production/FrmCarneLstMadGarvenza.h"
#include "reports/production/FrmCarneLstProd.h"
#include "reports/production/FrmLstMadCtrlLechero.h"
#include "reports/production/FrmLstMadDesvieje.h"
#include "reports/production/FrmLstMadDesviejeCarne.h"
#include "reports/production/FrmLstMadIndice.h"
#include "reports/production/FrmLstMadProdCarne.h"
#include "reports/production/FrmLstMadProduccion.h"
#include "reports/production/FrmLstResValoracion.h"
#include "reports/production/FrmLstServerHijasValoradas.h"
#include "reports/production/FrmLstTrat.h"
#include "reports/production/FrmProdCelulas.h"
#include "reports/production/FrmProdCtrlEmitir.h"
#include "reports/production/FrmProdDesc.h"
#include "reports/production/FrmProdHijas.h"
#include "reports/production/FrmProdLst.h"
#include "reports/production/FrmProdLstVg.h"
#include "reports/production/FrmProdMedias.h"
#include "reports/production/FrmProdPrimerParto.h"
#include "reports/production/FrmProdSinCtrl.h"
#include "reports/production/FrmProdVgCarne.h"
#include "shell/Launchers.h"

void registerProductionLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    shell::registerLauncher(QStringLiteral("MNULSTTRAT"), Owned([](QWidget* w) { MNULSTTRAT(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADCTRLLECHERO"), Owned([](QWidget* w) { MNULSTMADCTRLLECHERO(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODLST"), Owned([](QWidget* w) { MNUPRODLST(w); }));
    shell::registerLauncher(QStringLiteral("MNUCARNELSTPROD"), Owned([](QWidget* w) { MNUCARNELSTPROD(w); }));
    // These two names open the means table and the five-year chart declared together in
    // FrmProdMedias.h.
    shell::registerLauncher(QStringLiteral("MNUPRODMEDIAS"), Owned([](QWidget* w) { MNUPRODMEDIAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODMEDIASGRAF"), Owned([](QWidget* w) { MNUPRODMEDIASGRAF(w); }));
    // The mode text is converted with QString::toInt, which gives 0 for text that is not a number.
    // The widget is not used.
    shell::registerLauncher(QStringLiteral("ESTADISTICAS"), shell::Launcher([](QWidget*, const QString& modo) { ESTADISTICAS(modo.toInt()); }));
    shell::registerLauncher(QStringLiteral("MNUPRODCTRLEMITIR"), Owned([](QWidget* w) { MNUPRODCTRLEMITIR(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODSINCTRL"), Owned([](QWidget* w) { MNUPRODSINCTRL(w); }));
    // The widget is passed on, but MNUPRODPRIMERPARTO ignores it and opens its window without a
    // parent.
    shell::registerLauncher(QStringLiteral("MNUPRODPRIMERPARTO"), Owned([](QWidget* w) { MNUPRODPRIMERPARTO(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODCELULAS"), Owned([](QWidget* w) { MNUPRODCELULAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODHIJAS"), Owned([](QWidget* w) { MNUPRODHIJAS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADDESVIEJE"), Owned([](QWidget* w) { MNULSTMADDESVIEJE(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADPRODUCCION"), Owned([](QWidget* w) { MNULSTMADPRODUCCION(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADPRODCARNE"), Owned([](QWidget* w) { MNULSTMADPRODCARNE(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADDESVIEJECARNE"), Owned([](QWidget* w) { MNULSTMADDESVIEJECARNE(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADINDICE"), Owned([](QWidget* w) { MNULSTMADINDICE(w); }));
    // This entry is registered as a call with no arguments, so no widget reaches this report.
    shell::registerLauncher(QStringLiteral("MNUCARNELSTMADGARVENZA"), std::function<void()>([] { MNUCARNELSTMADGARVENZA(); }));
    shell::registerLauncher(QStringLiteral("MNUPRODLSTVG"), Owned([](QWidget* w) { MNUPRODLSTVG(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODVGCARNE"), Owned([](QWidget* w) { MNUPRODVGCARNE(w); }));
    shell::registerLauncher(QStringLiteral("MNUPRODDESC"), Owned([](QWidget* w) { MNUPRODDESC(w); }));
    shell::registerLauncher(QStringLiteral("MNUCARBEDESC"), Owned([](QWidget* w) { MNUCARBEDESC(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTSERVERHIJASVALORADAS"),
                            Owned([](QWidget* w) { MNULSTSERVERHIJASVALORADAS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRESVALORACION"), Owned([](QWidget* w) { MNULSTRESVALORACION(w); }));
}
