#pragma once
// The launchers of the flock-register screens, under the names the main window's entries use.

void registerRegisterLaunchers();
