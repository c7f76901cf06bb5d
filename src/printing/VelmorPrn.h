#pragma once
// Choice of the report back end and the report buttons of report dialogs.

#include "printing/ZtPrn.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// What the choice depends on. The shell fills it from the settings and the operating mode;
// until then the defaults below hold (farmer's mode, two-button dialogs, no Excel).
struct PrnEntorno {
    bool lServer = false;          // a server mode of the association
    bool lShowPrnExcel = false;    // setting ShowPrnExcel = "1"
    bool lExcel = false;           // application slot lExcel
    QString cEmpresa;              // application slot cEmpresa: the farmer's name
    QString cPathPrnXml;           // setting PathPrnXml
    QString cProgramDir;           // the program's folder (empty: the current folder)
};
PrnEntorno& prnEntorno();
// Where the environment comes from while the program runs: read again each time a report
// starts, so that a changed setting counts at once. Without a source the values stand as set.
void setPrnEntornoSource(std::function<void(PrnEntorno&)> source);
// The environment as it is now (read from its source first, when there is one).
const PrnEntorno& prnEntornoActual();

// A report engine for a report: without choice, or with the flag "print without preview",
// or with a spreadsheet file name. The active form (default: the application's active
// window) tells whether the dialog has the three report buttons.
std::unique_ptr<ZtPrnEngine> VELMORPRN(QWidget* formActivo = nullptr);
std::unique_ptr<ZtPrnEngine> VELMORPRN(bool sinPreview, QWidget* formActivo = nullptr);
std::unique_ptr<ZtPrnEngine> VELMORPRN(const QString& fichero, QWidget* formActivo = nullptr);
std::unique_ptr<ZtPrnEngine> VELMORPRN(const char* fichero, QWidget* formActivo = nullptr);

void SETPRNDEF(ZtPrnEngine& prn, const QString& empresa = {});

// The report buttons of a report dialog: its push buttons named "oAceptar" and "oCancelar"
// become "&Imprimir", "E&xcel", "&Ver" and "&Cancelar" in the server modes or with
// ShowPrnExcel. The dialog receives the choice through its invokable Imprimir(QVariant):
// false (preview), true (print at once) or the spreadsheet file name.
void SHOWBTNPRNEXCEL(QWidget* dialogo, bool redimensiona = true);
void BTNPRNEXCEL(QWidget* dialogo);

// The folder the program's written lists go to (the setting PathPrnXml, else "Xml" in the
// program's folder), made when missing; ends with "/".
QString PRNOUTPUTDIR();
// The spreadsheet file (.xlsx) of a report titled so, in that folder. A file of that name stays
// as it is: the workbook written there replaces it only once it is whole.
QString FILENAMEPRNXML(const QString& titulo);
// Whether a file is there that cannot be written now (the spreadsheet program holds it open):
// a new one is not put in its place.
bool ztPrnFileHeld(const QString& fichero);

// The property that marks a form with the three report buttons, and its value.
inline constexpr const char* kPrnCargo = "cargo";
inline constexpr const char* kBtnPrnExcel = "BtnPrnExcel";
