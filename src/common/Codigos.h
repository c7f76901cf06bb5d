#pragma once
// Animal codes, electronic identifications and health ear tags: completing what the user types,
// showing identifications in their printed forms, finding an animal's identification or ear tag,
// and the domain checks several screens share (lambing interval, sex and status of a typed
// animal, provisional-number year, udder scores). None of these functions keeps state.
//
// An animal code has 10 characters: the farm's code (slot cSigla), the origin farm's code and a
// six-character number. Data sets passed in may be null or closed where a function says the
// table is optional; every function leaves the data sets it reads where they were.

#include "common/Tablas.h"
#include "xbase/date.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The width of an animal code.
inline constexpr int kAnchoCodigo = 10;

class QLineEdit;
class QObject;
class QWidget;
namespace kit { class TDbfDataSet; }
namespace xbase { class WorkArea; }

// The register data sets of a screen that the identification lookups read. A screen names its
// data sets by their member names (setObjectName("oDbfGenealo")) and passes registrosDe(this),
// or fills the members itself. A null member is a table the screen does not have.
struct TDbfRegistros {
    kit::TDbfDataSet* oDbfGenealo = nullptr;  // genealo.dat, tags Identific and Bolo
    kit::TDbfDataSet* oDbfAuxiliar = nullptr; // fundacio.dat (code field Codigo), tags Codigo and Bolo
    kit::TDbfDataSet* oDbfBajas = nullptr;    // bajas.dat, tags Identific and Bolo
    kit::TDbfDataSet* oDbfOtras = nullptr;    // otras.dat, tags Identific, Bolo and CodSana
    kit::TDbfDataSet* oDbfSanas = nullptr;    // saneadas.dat, tags Identific and CodSana
    kit::TDbfDataSet* oDbfEquivale = nullptr; // equivale.dat, tag Bolo
    kit::TDbfDataSet* oDbfTblBolos = nullptr; // tblbolos.dat, tag Raiz
    kit::TDbfDataSet* oDbfBolos = nullptr;    // the server folder's identifications (order 1 = code)
};
// The data sets of that name among the form's children.
TDbfRegistros registrosDe(const QObject* form);

// --- codes typed by the user

// The full code, upper case, trailing blanks removed; empty for an empty text.
QString EXPSIGLA(const QString& typed);
// The same, with the origin flock of most ewes (setting GanOrigen) in a typed number's code.
QString EXPSIGLAPARTOS(const QString& typed);

// --- identifications and ear tags

// First 6 characters, a blank, the rest.
QString SAYBOLO(const QString& bolo);
// The printed grouping of a health ear tag (measured without its trailing blanks).
QString SAYCROTAL(const QString& crotal);
// The electronic ear-tag form of an identification beginning "072408", else empty.
QString boloCrotalElectronico(const QString& bolo);

// The animal's health ear tag from saneadas.dat without blanks; empty when not found.
QString SEEKSAYCROTAL(kit::TDbfDataSet* sanas, const QString& codigo);
// The identification's display form (two blanks after the sixth character) and "+" when the
// animal has more than one record in equivale.dat from the data set's position on.
QString SEEKSAYBOLO(kit::TDbfDataSet& equivale, const QString& codigo, const QString& bolo);
// Each animal's bolus keys in equivale.dat, read once and again whenever the table's file has
// changed. A screen that shows SEEKSAYBOLO at every step keeps one: the table, which the
// association's other programs share as it is, has no tag on the animal code, and counting
// would otherwise walk it from the animal's bolus to its end.
class BolosPorAnimal {
public:
    // SEEKSAYBOLO of the animal with the table where a soft seek on `bolo` in bolus order
    // leaves it.
    QString sayBolo(kit::TDbfDataSet& equivale, const QString& codigo, const QString& bolo);

private:
    void leer(xbase::WorkArea& area);
    QHash<QString, QStringList> bolos_;
    bool leido_ = false;
    std::int64_t fecha_ = 0;   // the file's time, in its clock's ticks
    std::uintmax_t tamano_ = 0;
};

// The health ear tag to print for an animal (see the .cpp for the order of the sources).
QString GETCROTALSANEAMIENTO(const QString& codigo, const TDbfRegistros& registros);
// The ear tag to print or export for a non-registered ewe's stored health code: a whole tag
// ("ES" and the digits, or "ESP" and the number as older files keep it) as it is, a bare number
// with "ESP" in front; empty for an empty code.
QString CROTALOTRAS(const QString& codSana);
// The electronic ear-tag form of the animal's identification, else its health ear tag.
QString GETBOLOCROTAL(const QString& codigo, const TDbfRegistros& registros);
// The animal's identification in the server folder's identification table.
QString SEEKBOLOSERVER(const TDbfRegistros& registros, const QString& codigo);
// The same as "ES" + the identification from its fifth character.
QString SEEKBOLOCROTALSERVER(const TDbfRegistros& registros, const QString& codigo);
// The full identification written to reader files: its 7-character header and the identification.
QString SETCODBOLO(kit::TDbfDataSet* tblBolos, const QString& bolo, kit::TDbfDataSet* equivale = nullptr);

// Completes a 3- or 4-digit number in the edit with the own farm's animal whose code holds it
// (a pick list when several do). SEEK4NUMHEMBRA looks at females only.
void SEEK4NUM(const TDbfRegistros& registros, QLineEdit* edit);
void SEEK4NUMHEMBRA(const TDbfRegistros& registros, QLineEdit* edit);

// --- checks

// Warns when the typed animal contradicts the expected sex ("H" or "M"), has left the flock or is
// in no register; true when it said something.
bool TESTSEXO(const QString& codigo, const QString& sexo, kit::TDbfDataSet* genealo,
              kit::TDbfDataSet* auxiliar, kit::TDbfDataSet* bajas, kit::TDbfDataSet* otras);
// A ram's field left with a code in it: the code expanded in place (EXPSIGLA), then looked at for
// a male (TESTSEXO, a warning only).
void expandeMacho(QLineEdit* padre, kit::TDbfDataSet* genealo, kit::TDbfDataSet* auxiliar, kit::TDbfDataSet* bajas,
                  kit::TDbfDataSet* otras);
// True when a lambing must be refused: another lambing of the mother less than 137 days away, or
// (new lambing) one on the same date. When editing, the reference is the lambing the data set is on.
bool PARTOPREV(const QString& madre, xbase::Date fecha, int nCrias, kit::TDbfDataSet& nacimien, bool nuevo);
// True when the ewe's milk-recording record of that lambing has a drying-off date.
bool ESTASECA(const QString& codigo, xbase::Date fechaParto, kit::TDbfDataSet& rcontrol);
// Whether a provisional number fits the lambing's year (mode 0 none, 1 one digit, 2 two);
// on a mismatch the user decides.
bool ANNONUMPROVOK(const QString& numProv, xbase::Date fechaParto, int modo);
// A value within its range (no upper bound when none is given).
bool VALOROK(double valor, double minimo, std::optional<double> maximo = std::nullopt);
// False when one of the animal's udder-score records, from the data set's record on, is out of range.
bool VALORMORFO(kit::TDbfDataSet& ubres);

// --- foster ewes

// The foster ewes of live lambs born between the dates ("AMAMANTA:" comments), in lambing order.
QStringList GETNODRIZA(kit::TDbfDataSet& nacimien, xbase::Date desde, xbase::Date hasta);
struct TNodrizas {
    QStringList aNodrizas;                            // of lambs not gone within the leaving range
    std::vector<std::pair<QString, xbase::Date>> aBajas; // {foster ewe, leaving date} within it
};
TNodrizas GETAMAMANTA(kit::TDbfDataSet& nacimien, xbase::Date desde, xbase::Date hasta,
                      xbase::Date bajaDesde, xbase::Date bajaHasta);

// --- dates and totals

// The estimated birth date of an animal coded with a dot and a year digit (positions 5 and 6).
xbase::Date FECHAESTNAC(const QString& codigo, xbase::Date fecha);
QString TOTALLSTOVEJAS(int machos, int hembras);
QString TOTALLSTCORD(int machos, int hembras);

// --- lamb leavings

// A modal pick list of lambs; the chosen row (1-based), 0 for none.
int ELIGECORDEROPORNUMERO(QWidget* owner, const QString& title, const std::vector<QStringList>& rows,
                          const QStringList& headers);
// The clickable comment shortcuts on the panel, each putting its comment into the edit.
void SETBEVELCOMENTARIO(QWidget* panel, QLineEdit* comentario, bool conReposicion = false);
void SETCOMENTARIO(QLineEdit* comentario, int number);
