#pragma once
// Registers the launchers of every screen the program has under the names its menu entries,
// tool-bar buttons and hot keys use.

void registerAllLaunchers();
