#pragma once
// The file field of the screens that read a file the user picks (reader file tools, milk-control
// treatments): a text box with an open button (F9 too) that asks for the file, and the checks on
// leaving it.

#include <QString>

class QLineEdit;
class QPushButton;
namespace kit { class TForm; }

namespace ficheros {

struct FicheroCampo {
    QLineEdit* oFichero = nullptr;
    QPushButton* oAbrir = nullptr;
};

// The field at (x, y) of the form, `width` wide, its label before it. The open button runs
// the file dialog with that title, filter ("description|patterns|..." pairs) and start folder.
FicheroCampo newFicheroCampo(kit::TForm* form, const QString& label, int x, int y, int width, const QString& title,
                             const QString& filter, const QString& folder);
// The open button (and F9 in the field) of a file field a screen laid out itself.
void ABREFICHERO(kit::TForm* form, QLineEdit* edit, QPushButton* boton, const QString& title, const QString& filter,
                 const QString& folder);
// The file dialog alone: the chosen file, or empty.
QString askFile(QWidget* owner, const QString& title, const QString& filter, const QString& folder);
// Empty: `vacio`; a file that is not there: "No se encuentra el nombre de fichero indicado".
bool ficheroExit(QLineEdit* edit, const QString& vacio);

} // namespace ficheros
