/*
 * Binds each reproduction report's entry name to the function that opens it, so the shell can
 * start a report by name and pass it the parent widget. registerReproductionLaunchers is the only
 * function here. Each of its calls gives shell::registerLauncher a name and a std::function. That
 * function passes the QWidget* it receives, unchanged, to one MNU function declared in the
 * included report headers. Each name is spelled exactly like the function it opens, so a name can
 * be traced to its code by search.
 */
#include "reports/reproduction/Launchers.h"

#include "reports/reproduction/FrmLstNacVivos.h"
#include "reports/reproduction/FrmLstIgpVol.h"
#include "reports/reproduction/FrmLstMadTrat.h"
#include "reports/reproduction/FrmLstMadres.h"
#include "reports/reproduction/FrmLstSincro.h"
#include "reports/reproduction/FrmLstTratAnexo.h"
#include "reports/reproduction/FrmLstInsParIns.h"
#include "reports/reproduction/FrmLstInsRes.h"
#include "reports/reproduction/FrmLstResGrafico.h"
#include "reports/reproduction/FrmLstResCalificaciones.h"
#include "reports/reproduction/FrmLstResGraficoComparar.h"
#include "reports/reproduction/FrmLstResIntervalo.h"
#include "reports/reproduction/FrmLstServer.h"
#include "reports/reproduction/FrmLstEstacionalidad.h"
#include "reports/reproduction/FrmLstServerParideras.h"
#include "reports/reproduction/FrmLstInsMachos.h"
#include "reports/reproduction/FrmGenLstIns.h"
#include "reports/reproduction/FrmLstInsResultados.h"
#include "reports/reproduction/FrmNacProcDescendencia.h"
#include "reports/reproduction/LstBajas.h"
#include "reports/reproduction/LstCordExt.h"
#include "reports/reproduction/ResultadoParidera.h"
#include "shell/Launchers.h"

// Must run before the shell looks up any of these names. Each call adds one pair; nothing here
// reads the pairs back or checks whether a name is already taken. A second call passes every pair
// again, and the effect of a repeated name is whatever registerLauncher does with one.
void registerReproductionLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    // Each line pairs a name with the function of the same name. To add a report, include its
    // header above and add one such line, spelling the name and the function alike.
    shell::registerLauncher(QStringLiteral("MNULSTNACVIVOS"), Owned([](QWidget* w) { MNULSTNACVIVOS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRESNUM"), Owned([](QWidget* w) { MNULSTRESNUM(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRESFECHA"), Owned([](QWidget* w) { MNULSTRESFECHA(w); }));
    // These four are the birth lists defined in LstCordExt: by order of entry, by mother, by
    // provisional number and by lambing date. Each opens its own dialog class.
    shell::registerLauncher(QStringLiteral("MNULSTNACENTRADA"), Owned([](QWidget* w) { MNULSTNACENTRADA(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACMADRE"), Owned([](QWidget* w) { MNULSTNACMADRE(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACNUM"), Owned([](QWidget* w) { MNULSTNACNUM(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTNACFECHA"), Owned([](QWidget* w) { MNULSTNACFECHA(w); }));
    // These three are the lists of lambs that left, defined in LstBajas: the sales of a season,
    // the leavings by leaving date, and the leavings of a season.
    shell::registerLauncher(QStringLiteral("MNULSTBAJVENTA"), Owned([](QWidget* w) { MNULSTBAJVENTA(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTBAJFECHA"), Owned([](QWidget* w) { MNULSTBAJFECHA(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTBAJBAJAS"), Owned([](QWidget* w) { MNULSTBAJBAJAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUNACPROCDESCENDENCIA"), Owned([](QWidget* w) { MNUNACPROCDESCENDENCIA(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTIGPVOL"), Owned([](QWidget* w) { MNULSTIGPVOL(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTIGPVOLLST"), Owned([](QWidget* w) { MNULSTIGPVOLLST(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRESGRAFICO"), Owned([](QWidget* w) { MNULSTRESGRAFICO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRESSERVERGRAFICO"), Owned([](QWidget* w) { MNULSTRESSERVERGRAFICO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADMADRES"), Owned([](QWidget* w) { MNULSTMADMADRES(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADCORDERO"), Owned([](QWidget* w) { MNULSTMADCORDERO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADPARTOS"), Owned([](QWidget* w) { MNULSTMADPARTOS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADRESORDENO"), Owned([](QWidget* w) { MNULSTMADRESORDENO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADNOPARIDAS"), Owned([](QWidget* w) { MNULSTMADNOPARIDAS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTMADTRAT"), Owned([](QWidget* w) { MNULSTMADTRAT(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTSINCRO"), Owned([](QWidget* w) { MNULSTSINCRO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTSERVERSINCRO"), Owned([](QWidget* w) { MNULSTSERVERSINCRO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTTRATANEXO"), Owned([](QWidget* w) { MNULSTTRATANEXO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTINSPARINS"), Owned([](QWidget* w) { MNULSTINSPARINS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTINSRES"), Owned([](QWidget* w) { MNULSTINSRES(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTINSRESINS"), Owned([](QWidget* w) { MNULSTINSRESINS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRESCALIFICACIONES"), Owned([](QWidget* w) { MNULSTRESCALIFICACIONES(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRESSERVERCALIFICACIONES"), Owned([](QWidget* w) { MNULSTRESSERVERCALIFICACIONES(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRESSERVERGRAFICOCOMPARAR"), Owned([](QWidget* w) { MNULSTRESSERVERGRAFICOCOMPARAR(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTRESINTERVALO"), Owned([](QWidget* w) { MNULSTRESINTERVALO(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTSERVERVENTAS"), Owned([](QWidget* w) { MNULSTSERVERVENTAS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTSERVERCALIFICACIONES"), Owned([](QWidget* w) { MNULSTSERVERCALIFICACIONES(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTSERVERINFGENERAL"), Owned([](QWidget* w) { MNULSTSERVERINFGENERAL(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTESTACIONALIDAD"), Owned([](QWidget* w) { MNULSTESTACIONALIDAD(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTSERVERPARIDERAS"), Owned([](QWidget* w) { MNULSTSERVERPARIDERAS(w); }));
    // Several names differ only by a SERVER part, yet each still has its own function and its own
    // line here.
    shell::registerLauncher(QStringLiteral("MNULSTINSMACHOSASANGRAR"), Owned([](QWidget* w) { MNULSTINSMACHOSASANGRAR(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTINSMADRESCONMACHOS"), Owned([](QWidget* w) { MNULSTINSMADRESCONMACHOS(w); }));
    shell::registerLauncher(QStringLiteral("MNUGENLSTINS"), Owned([](QWidget* w) { MNUGENLSTINS(w); }));
    shell::registerLauncher(QStringLiteral("MNULSTINSRESULTADOS"), Owned([](QWidget* w) { MNULSTINSRESULTADOS(w); }));
}
