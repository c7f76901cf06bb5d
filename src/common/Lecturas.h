#pragma once
// The readings files the handheld readers leave: one record per line, "[P|...]" or "P|...",
// the kind letter first, fields separated by "|". The readings import, the treatments by groups
// and the companion product's import read them through these functions, so that a field means
// the same everywhere.

#include "xbase/date.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace lecturas {

constexpr int kBoloWidth = 16;
constexpr int kIdentificacionWidth = 23; // 7-character header + transponder
// Readings older than this many days are asked about: a reader whose clock was wrong gives
// far-off dates.
constexpr int kDiasFechaAntigua = 60;

// The kind letter of a readings line ('P' lambing, 'C' covering, 'T' treatment, 'L' plain reading)
// and the line as the per-kind files keep it: without the kind prefix and without any "]".
struct LineaLector {
    QChar kind;
    QString record;
};
std::optional<LineaLector> splitReadingsLine(const QString& line);

// The fields of a record line, numbered from 0 here (field 1 of the file is index 0).
QStringList fields(const QString& record);
// A field, empty when the record has no such field.
QString field(const QStringList& fields, int number);

// The transponder of the first field: its last 16 characters, so that a 23-character
// identification gives its transponder.
QString bolo(const QString& field);

// Dates of the files: yyyymmdd for reader models 0, 1 (and none), ddmmyyyy for the others.
bool dateIsYmd(const QString& moviDef);
xbase::Date parseDate(const QString& text, const QString& moviDef);
QString formatDate(xbase::Date date, const QString& moviDef);

// A lamb as the reader gives it: its field (provisional number or 23-character identification)
// and its sex.
struct CriaLector {
    QString campo;
    bool macho = false;
};

struct PartoLector {
    std::vector<CriaLector> crias; // live lambs, at most 3
    int muertos = 0;
    int puntos = 0;
    bool conPuntos = false;        // the record has the points field
    bool aborto() const { return crias.empty() && muertos == 0; }
};
PartoLector parseParto(QStringList fields);
// The dead-lamb letter: U one, D two, T three, anything else none.
int deadLambs(const QString& letter);

// The lamb's provisional number: the last 6 characters of a 23-character identification, else
// the field with the year digits the setting NumProv asks for in front (0 or empty none, 1 the
// last digit, any other the last two).
QString numProv(const QString& campo, xbase::Date parto, const QString& numProvSetting);
// The transponder of a lamb given by its identification; empty otherwise.
QString cie(const QString& campo);

struct CubricionLector {
    QString macho;       // the ram's code in the reader
    QString tipo;        // "01" natural mating, "02" cervical, "03" intrauterine
    QString tratamiento; // optional treatment code
    QString observa;     // optional observation code
};
CubricionLector parseCubricion(const QStringList& fields);
// "M", "C" or "I" for the reader's type, empty for any other.
QString coveringTypeLetter(const QString& tipo);

// A treatment record that names a lamb's leaving instead.
struct BajaLector {
    QString numero;  // the lamb number: the last 6 characters of the transponder field
    xbase::Date fecha;
    int puntos = 0;
    QString motivo;  // "1" to "4", or empty when the leaving dialog's reason applies
};
std::optional<BajaLector> lambLeaving(const QStringList& fields, const QString& moviDef);

} // namespace lecturas
