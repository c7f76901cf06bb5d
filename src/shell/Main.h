#pragma once
// Start-up of the main program: the command-line switches, the maintenance they ask for, the
// main window and the message loop.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace shell {

class FrmMain;

// A switch is present when an argument begins with its text (case counts).
struct Switches {
    bool lIni = false;          // /U: write the settings file again
    bool lVaciaLibros = false;  // /L: empty the official registers
    bool lMakeFiles = false;    // /A: create and upgrade the tables
    bool lReindexar = false;    // /I: rebuild every index
    bool lVersion = false;      // /V: show the version notes
    bool lExportarIA = false;   // /CARNE_EXPORTAR_RESULTADOS_IA: the AI-results export, then end
};
Switches parseSwitches(const QStringList& arguments);

// The work start-up does around the main window. Each defaults to the program's own
// function; tests and the program's entry replace them.
struct StartupActions {
    std::function<bool()> makeIni;
    std::function<void()> vaciaLibros;
    std::function<void()> makeFiles;
    std::function<void(QWidget* owner, bool test)> reindexar;
    std::function<void(const QString& versionFile)> showVersion;
    std::function<void(QWidget* owner)> exportarResultadosIA; // modal
    std::function<void()> testEstrDatos;
};
StartupActions& startupActions();
// Puts the defaults back.
void resetStartupActions();

// The steps before the message loop: the main window (created, initialised and shown) and the
// switches in their fixed order. Nothing when a switch ended the program.
std::unique_ptr<FrmMain> startUp(const QStringList& arguments);

// The whole life of the program; returns the process's exit code.
int INICIO(const QStringList& arguments);
// Entry of the program: title, icon, then INICIO with the process's arguments.
int MAIN();

// 22 December to 6 January: the sheep wears its hat.
bool hatSeason(const QDate& date);

// The folders the program writes into, made where missing: the data folder's DATOS and
// DATOS/TMP (reader files, equivalences, pre-lists) and the working folder's Tmp. The names
// of those that could not be made; none when all are there.
QStringList makeWorkFolders();

// "Velmor.ini" of the working folder.
QString settingsFileName();

} // namespace shell
