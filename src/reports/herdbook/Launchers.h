#pragma once
// The launchers of the herd-book, identification, health and genetics listings and charts, under the names the main window's entries use.

void registerHerdbookLaunchers();
