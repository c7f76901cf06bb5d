#pragma once
// The animal that carries a transponder, looked up in the registers the readings import and
// the milk-control treatments open as work areas (aliases GENEALO, BAJAS, AUXILIAR, EQUIVALE
// and, with crossbreeding, OTRAS).

#include <QString>

// The animal carrying the 16-character transponder among the open registers, or empty.
QString PS_BOLO2ZOLTA(const QString& bolo);
// Forgets the second transponders of the non-registered ewes, read once per run: each run
// calls it before its first look-up, so that a ewe given one since the last run is found.
void RESETBOLOS2();
