/*
 * Index-rebuild progress window whose pause waits only when pauses are on.
 */
#include "shell/FrmReindex.h"

TFrmReindex::TFrmReindex(QWidget* parent) : shell::FrmFicheros(parent, QStringLiteral("Generando índices")) {}

void TFrmReindex::Pausa()
{
    if (lSleep) Espera(nTimeSleep);
}
