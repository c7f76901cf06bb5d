#pragma once
// The rules every covering screen shares: the warning on a covering period longer than three
// months, the dates one covering period is stored on, and the natural matings of a ewe given
// in a group (one every 15 days, none within 10 days of another covering of hers).
//
// The coverings table cubricio.dat is read through its tag "Madre" (ewe + DTOS(date)), so the
// coverings of one ewe follow each other in date order.

#include "xbase/date.h"

#include <QChar>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QLineEdit;
class QObject;
namespace kit {
class TDbfDataSet;
class TForm;
} // namespace kit

// Watches the two date edits of a covering period and warns, once per change of the pair,
// when the end lies more than three calendar months after the start.
class TTestDiasCubricion {
public:
    QPointer<QLineEdit> oEditIni;
    QPointer<QLineEdit> oEditFin;
    xbase::Date dIni;
    xbase::Date dFin;

    // Takes the edits and their present dates as the pair already checked.
    void New(QLineEdit* editIni, QLineEdit* editFin);
    // False after the warning; every caller goes on all the same.
    bool Test();
};

namespace mating {

// The dates a covering period of one ewe is stored on: natural mating ("M") every 15 days from
// the start up to the end (the end itself only when it falls on a step); an insemination the
// start, and the end too when it is later.
std::vector<xbase::Date> coveringDates(QChar tipo, xbase::Date desde, xbase::Date hasta);

// One covering record appended (the data set reuses deleted slots when it was opened so). False,
// after telling the user, when it could not be written.
bool appendCovering(kit::TDbfDataSet& cub, const QString& padre, const QString& madre, xbase::Date fecha,
                    const QString& tipo, const QString& observa);

// The key of a ewe's covering on a day in the tag "Madre".
QString coveringKey(const QString& madre, xbase::Date fecha);

// The note list of the covering screens: the notes of CUBNOTA and a blank item after them.
constexpr int kNotaEnBlanco = 6; // the blank item's list position
QStringList notaItems();
// A note's list position as stored in Observa: "0" none, "1" to "6" the notes, "7" the blank.
QString observa(int notaIndex);
// The list position a key selects: in the type list 1-3 or M, C, I; in the note list 1-6, the
// initials S, E, D, and the blank item for the space bar. -1 for any other key.
int tipoPorTecla(int key);
int notaPorTecla(int key, const QStringList& items);
// A key typed on the form's type list: Esc closes the form, a type key chooses and moves on.
// False for any other key.
bool teclaTipo(kit::TForm* form, QComboBox* tipo, int key);

// What the covering entry and the covering edit check alike on leaving a field; each check
// tells the user and refuses the field (false).
// A date: "Fecha incorrecta", then `falta` when it is blank.
bool fechaCubricion(QLineEdit* fecha, const QString& falta);
// The ewe: required; a number typed is looked up among the females of the form's registers, then
// her code is expanded in place and given in `codigo`.
bool madreCubricion(const QObject* form, QLineEdit* madre, QString& codigo);

} // namespace mating

// The ram and period of a group natural mating.
struct TCubreMacho {
    QString cPadre;
    xbase::Date dDesde;
    xbase::Date dHasta;
};

// Writes the natural matings of one ewe for the period (its end never written, so a period
// ending on its start writes nothing), leaving out each date within 10 days of another covering
// of hers. True when at least one record was written. The data set's order comes back as it was.
// A record that could not be written ends the ewe's period, after telling the user; `fallo`,
// when given, says so.
bool CUBREOVEJA(const QString& madre, const TCubreMacho& macho, kit::TDbfDataSet& cub, bool* fallo = nullptr);
// True when the ewe has a covering at most 10 days away from the date. Position and order kept.
bool PS_YACUB(const QString& madre, xbase::Date fecha, kit::TDbfDataSet& cub);
