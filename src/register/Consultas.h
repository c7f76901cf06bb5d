#pragma once
// What the register's one-animal consultations (the production screens, the controls, the sire
// cards, the record viewer) build alike: the window, the opening of their tables, and the band
// over the production screens.

#include "register/DatosAnimal.h"

#include <QObject>
#include <QString>

#include <functional>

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

// The launchers' way to a screen: the open screen of the class, else a new one made by `crea` on
// the parent (the main form when none), deleted when it closes; nullptr, after telling the user,
// when one of its tables will not open. `nueva` says whether it was made now.
QWidget* abreConsulta(const char* clase, const std::function<QWidget*(QWidget*)>& crea, QWidget* parent, bool& nueva);
template <class Screen>
Screen* abreConsulta(const char* clase, QWidget* parent = nullptr, bool* nueva = nullptr)
{
    bool made = false;
    QWidget* form = abreConsulta(clase, [](QWidget* p) -> QWidget* { return new Screen(p); }, parent, made);
    if (nueva) *nueva = made;
    return qobject_cast<Screen*>(form);
}
// Shows the screen in front of the others, active.
void alFrente(QWidget* form);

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
    // The three registers, in that order: genealo.dat, Fundacio.dat, Bajas.dat.
    void Registros(kit::TDbfDataSet*& genealo, kit::TDbfDataSet*& auxiliar, kit::TDbfDataSet*& bajas) const;

private:
    kit::TCdxDataSource* source_;
};

// Value boxes as wide as the longest transponder and health ear tag they can show.
void anchoBolo(QLabel* label);
void anchoCrotal(QLabel* label);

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
