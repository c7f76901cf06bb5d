#pragma once
// The launchers of the flock-register screens, under the names the main window's entries use,
// and the opening of an animal's record that the animal search ("Buscar oveja") asks for.

void registerRegisterLaunchers();
