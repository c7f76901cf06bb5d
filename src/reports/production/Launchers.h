#pragma once
// The launchers of the production, milk-recording, genetic-value, meat and treatment reports and charts, under the names the main window's entries use.

void registerProductionLaunchers();
