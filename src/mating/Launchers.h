#pragma once
// The launchers of the covering screens, their lists and the breeding-date calculators, under
// the names the main window's entries use.

void registerMatingLaunchers();
