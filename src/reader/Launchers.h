#pragma once
// The reader exchange screens' launchers, registered with the main window.
void registerReaderLaunchers();
