#pragma once
// The launchers of the exchange screens and processes, under the names the main window's
// entries and the developer utilities use.

void registerExchangeLaunchers();
