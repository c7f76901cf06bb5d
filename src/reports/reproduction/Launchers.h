#pragma once
// The launchers of the reproduction reports, under the names the main window's entries use.

void registerReproductionLaunchers();
