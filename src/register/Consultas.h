#pragma once
// What the register's one-animal consultations (the production screens, the controls, the sire
// cards, the record viewer) build alike: the window, the opening of their tables, and the band
// over the production screens.

#include "register/DatosAnimal.h"

#include <QString>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

namespace registro {

// A top-level window with a title bar only, the screens' 10-point font, its class name as object
// name and its help topic.
void preparaVentana(QWidget* form, const char* clase, const char* titulo, const char* ayuda);

// Opens a screen's tables on its data source, each under the screen's member name (shared
// lookups find the tables by it). The consultations write nothing but the note marker, so their
// tables open read-only and the notes table writable.
class TAbreTablas {
public:
    explicit TAbreTablas(kit::TCdxDataSource* source) : source_(source) {}
    kit::TDbfDataSet* operator()(const char* member, const char* file, const char* index) const;
    // IdentNot.dat as oDbfAnotar.
    kit::TDbfDataSet* Anotar() const;

private:
    kit::TCdxDataSource* source_;
};

// A caption and its value in a row of a group; the value named and at least `ancho` wide.
QLabel* parDato(QWidget* group, QHBoxLayout* row, const char* caption, const char* name, int ancho);

// The band over the production screens: the ewe's code, stars, genotype, transponder, status,
// birth (or registration) date and the marks of notes and maedi.
struct TCabeceraOveja {
    QLabel* oCodigo = nullptr;
    QLabel* oEstrellas = nullptr;
    QLabel* oGenotipo = nullptr;
    QLabel* oBolo = nullptr;
    QLabel* oEstado = nullptr;
    QLabel* oLblNace = nullptr;
    QLabel* oNace = nullptr;
    QLabel* oNotas = nullptr;
    QLabel* oMaedi = nullptr;

    // Builds the band ("oCabecera") on the form under the bars, the maedi mark at the cell given;
    // the grid, for the labels of the screen's own.
    QGridLayout* CreaCabecera(QWidget* form, QVBoxLayout* body, int filaMaedi, int columnaMaedi);
    // Everything but the stars, from the registers' record of the code.
    void MuestraCabecera(const QString& codigo, const DatosRegistro& r, kit::TDbfDataSet& anotar,
                         kit::TDbfDataSet& maedi);
};

} // namespace registro
