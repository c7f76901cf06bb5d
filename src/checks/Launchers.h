#pragma once
// The launchers of the consistency tests, under the names the main window's entries use.

void registerChecksLaunchers();
