#pragma once
// The fields the server's import screens share: the archive to take ("Desde:", open button and
// F9) and the date from which its records are taken, with their exit checks.

#include "common/FicheroCampo.h"
#include "xbase/date.h"

#include <QString>

#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
namespace kit { class TForm; }

namespace exchange {

struct CamposImportacion {
    ficheros::FicheroCampo oCampo;
    QLabel* oFechaTexto = nullptr;
    QLineEdit* oFecha = nullptr; // today minus 40 days to begin with
    QPushButton* oImportar = nullptr;
    QPushButton* oCancelar = nullptr;
};

// The fields on the form: the file dialog starts in `folder`; the form is `width` wide and
// the buttons stand at `buttonsY`. "&Cancelar" ends the form.
CamposImportacion layoutCamposImportacion(kit::TForm* form, const QString& dateLabel, const QString& folder,
                                          int width, int buttonsY);

// Leaving the date: "Fecha incorrecta", or, when empty, "Ha de indicar la fecha desde la que se
// importan los datos"; false keeps the focus.
bool fechaImportacionExit(QLineEdit* fecha);

// The archive `nombre` (typed in `fichero`) as a local path; when there is no such file, an empty
// text after "No se encuentra el fichero indicado " and the name, the focus back on the field.
QString archivoImportacion(QLineEdit* fichero, const QString& nombre);

// A key field's value of the archive's table padded with blanks or cut to the server's width.
std::string ajustado(std::string text, int width);

} // namespace exchange
