#pragma once
// The launchers of the official registers, under the names the main window's entries use.

void registerFarmbooksLaunchers();
