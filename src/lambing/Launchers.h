#pragma once
// The launchers of the lambing screens, under the names the main window's entries use.

void registerLambingLaunchers();
