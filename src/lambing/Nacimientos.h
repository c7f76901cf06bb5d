#pragma once
// Searches over the births table that several lambing screens share.

#include "xbase/date.h"

#include <QString>

#include <cstdint>

class QLabel;
class QLineEdit;
struct TDbfRegistros;
namespace kit { class TDbfDataSet; }
namespace xbase { class WorkArea; }

// False, after telling the user, when another lamb already holds the definitive number
// (sought on the tag NumDef). `skipRecno`, when given, is the record being edited: its own
// number is no duplicate. The data set's position and order are kept.
bool TESTNUMDEFPREVIO(kit::TDbfDataSet& births, const QString& code, uint32_t skipRecno = 0);

// The litter-size recount of one lambing (the mother's records of that date): every record
// that is no abortion gets the number of such records, at most 9 ("Número de crías: " n when
// there are more). Through the data set's edits; a refused write is reported with "Se ha
// producido un error actualizando el número de crías" and ends the recount (false).
bool TESTNUMCRIAS(kit::TDbfDataSet& births, const QString& madre, xbase::Date fecha);
// The same on a work area (the selected one when none is given), each record locked with the
// shared-file retry rule; a lock that cannot be had is reported as above.
bool TESTNUMEROCRIAS(xbase::WorkArea& births, const QString& madre, xbase::Date fecha);
bool TESTNUMEROCRIAS(const QString& madre, xbase::Date fecha);

// Copies the current record's lambing date, mother, father and mother's score to the other
// records of the old mother on the old date, then recounts the litter at the current record's
// mother and date. A write that fails is reported ("No se ha podido sincronizar los datos de
// los hermanos") and ends the copy (false). Position and order are kept.
bool SETHERMANOS(kit::TDbfDataSet& births, xbase::Date fechaAnterior, const QString& madreAnterior);

namespace lambing {

// The read-only display of one lamb that the lamb screens share.
struct LambLabels {
    QLabel *numProv, *sexo, *fechaParto, *madre, *padre, *nCrias, *comentario, *fechaBaja, *motivos, *numDef,
        *codSana, *igp, *lblFechaDescl, *fechaDescl, *fechaCarne, *puntos;
};
// Shows the record the data set stands on; with `on` false every label is emptied (the
// disqualification date and its caption hidden).
void showLamb(const LambLabels& labels, const kit::TDbfDataSet& births, bool on);

// Comment codes of a lamb (the keywords' places in the comment table).
enum ComentarioCode {
    kSinCodigo = 0, kMuerto = 1, kVendidoIgp = 2, kVendido = 3, kBaja = 4, kAmamantadora = 5,
    kAmamanta = 6, kReposicion = 7, kBajaSin10Kg = 8, kVendidoCebo = 9
};

// The comment code of a lamb's typed comment: the place (1 to 8) of the first keyword of the
// short comment list that begins with the text, 0 for none or an empty text.
int comentarioPorInicio(const QString& text);

// Whether the litter-size field holds one digit (0 an abortion); an emptied field is no litter
// size and must never be read as 0.
bool litterSizeGiven(const QLineEdit* nCrias);

// Completes the mother's code typed in the edit (a 3- or 4-digit number looked up among the
// farm's females, then the farm's code put before it, with the usual origin flock when
// `conOrigen`) and returns it; empty for an empty field.
QString completaMadre(const TDbfRegistros& registros, QLineEdit* madre, bool conOrigen = false);

// The notices for a definitive number already used in the genealogy, auxiliary or culled
// register or (crossbreeding) among the non-registered ewes. `todos`: every register is looked
// at; else the first notice ends the look. True when any notice was given. `auxiliar` is the
// auxiliary register's name in its notice (the replacement screen calls it "Auxiliar").
bool avisosNumDef(const TDbfRegistros& registros, const QString& code, bool todos,
                  const QString& auxiliar = QStringLiteral("Fundacional"));

// The next number of a series that a year keeps apart from the running numbers: the last two
// digits of the lambing year, the series letter ("A" abortions, "M" deaths) and a counter.
// The highest number of the series in the whole table plus one, or yy + letter + "001".
// One seek on the tag NumProv; position and order are kept.
QString nextSeriesNumber(kit::TDbfDataSet& births, xbase::Date lambingDate, QChar letter);
// The same over a work area the caller opened (the imports hold their tables exclusively).
QString nextSeriesNumber(xbase::WorkArea& births, xbase::Date lambingDate, QChar letter);

// The father a lambing of `madre` on `parto` is proposed: the ram of her earliest covering in
// the gestation window (137 to 155 days before, both included), sought on the coverings' tag
// Madre. `coveredElsewhen` tells an empty proposal of a ewe covered only on other dates from
// one with no covering at all. The data set's position and order are kept.
struct FatherProposal {
    QString padre; // trimmed; empty when no covering of the window
    bool coveredElsewhen = false;
};
FatherProposal proposeFather(kit::TDbfDataSet& coverings, const QString& madre, xbase::Date parto);
FatherProposal proposeFather(xbase::WorkArea& coverings, const QString& madre, xbase::Date parto);

} // namespace lambing
