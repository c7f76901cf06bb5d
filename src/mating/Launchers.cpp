/*
 * Maps each menu key of the mating windows to the function that opens its window, with one
 * shell::registerLauncher call per key. Each key is the name of the function it calls. Functions
 * that take a parent widget are wrapped in Owned and receive the widget passed at launch; those
 * that take none are registered as plain lambdas.
 */
#include "mating/Launchers.h"

#include "mating/FrmCalcCubricion.h"
#include "mating/FrmCalcCubricionGan.h"
#include "mating/FrmCalcFechas.h"
#include "mating/FrmCubAlta.h"
#include "mating/FrmCubAsigna.h"
#include "mating/FrmCubBorrarFecha.h"
#include "mating/FrmCubBorrarIntervalo.h"
#include "mating/FrmCubCambiaFecha.h"
#include "mating/FrmCubConectados.h"
#include "mating/FrmCubEdit.h"
#include "mating/FrmCubLotesConCord.h"
#include "mating/FrmCubLotesEnOrdeno.h"
#include "mating/FrmCubLotesNoParidas.h"
#include "mating/FrmCubLotesOrdeno.h"
#include "mating/FrmCubLotesSecas.h"
#include "mating/FrmCubLstCordero.h"
#include "mating/FrmCubLstFecha.h"
#include "mating/FrmCubLstOvejas.h"
#include "mating/FrmCubResumen.h"
#include "mating/FrmCubTrata.h"
#include "mating/FrmCubVuelta.h"
#include "shell/Launchers.h"

void registerMatingLaunchers()
{
    using Owned = std::function<void(QWidget*)>;
    // The Owned wrapper gives the lambda an explicit type taking the parent widget, which it
    // passes straight on to the menu function.
    shell::registerLauncher(QStringLiteral("MNUCUBCUBRICION"), Owned([](QWidget* w) { MNUCUBCUBRICION(w); }));
    // The three calculators take no parent widget, so they are registered as lambdas with no
    // arguments.
    shell::registerLauncher(QStringLiteral("CALCULADORAFECHAS"), [] { CALCULADORAFECHAS(); });
    shell::registerLauncher(QStringLiteral("CALCULADORACUBRICION"), [] { CALCULADORACUBRICION(); });
    shell::registerLauncher(QStringLiteral("CALCULADORACUBRICIONGAN"), [] { CALCULADORACUBRICIONGAN(); });
    shell::registerLauncher(QStringLiteral("MNUCUBEDICION"), Owned([](QWidget* w) { MNUCUBEDICION(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBASIGNAPADRE"), Owned([](QWidget* w) { MNUCUBASIGNAPADRE(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBCAMBIAFECHA"), Owned([](QWidget* w) { MNUCUBCAMBIAFECHA(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBBORRARFECHA"), Owned([](QWidget* w) { MNUCUBBORRARFECHA(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBBORRARINTERVALO"),
                            Owned([](QWidget* w) { MNUCUBBORRARINTERVALO(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBTRATA"), Owned([](QWidget* w) { MNUCUBTRATA(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBVUELTA"), Owned([](QWidget* w) { MNUCUBVUELTA(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBLOTESNOPARIDAS"), Owned([](QWidget* w) { MNUCUBLOTESNOPARIDAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBLOTESORDENO"), Owned([](QWidget* w) { MNUCUBLOTESORDENO(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBLOTESENORDENO"), Owned([](QWidget* w) { MNUCUBLOTESENORDENO(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBLOTESCONCORD"), Owned([](QWidget* w) { MNUCUBLOTESCONCORD(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBLOTESSECAS"), Owned([](QWidget* w) { MNUCUBLOTESSECAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBLSTFECHA"), Owned([](QWidget* w) { MNUCUBLSTFECHA(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBLSTCORDERO"), Owned([](QWidget* w) { MNUCUBLSTCORDERO(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBLSTOVEJAS"), Owned([](QWidget* w) { MNUCUBLSTOVEJAS(w); }));
    shell::registerLauncher(QStringLiteral("MNUCUBRESUMEN"), Owned([](QWidget* w) { MNUCUBRESUMEN(w); }));
    // MNUCUBCONECTADOS, like the calculators, is registered without a parent widget.
    shell::registerLauncher(QStringLiteral("MNUCUBCONECTADOS"), [] { MNUCUBCONECTADOS(); });
}
