#pragma once
// What the production screens and the sire cards read alike: an animal's register record
// (genealogy, then culled animals, then the auxiliary register), a mother's lambings grouped by
// date, and the breeder farm of an animal from the farm table; and how the register's few
// writers meet a table that cannot be written.

#include "xbase/date.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QObject;
class TablaPorCodigo;
namespace kit { class TDbfDataSet; }

namespace registro {

// An animal code as the tables key it: 10 characters, blank-padded.
QString padded(const QString& codigo);
// The animal code of a record of the productions table (field Ident), as stored.
QString identProduccion(const kit::TDbfDataSet& produc);

// The screen's data set of that member name (any case), or nullptr.
kit::TDbfDataSet* dataSetDe(const QObject* screen, const char* name);

// The animal as the first register that has it gives it.
struct DatosRegistro {
    QString cFile = QStringLiteral(" "); // "G", "B", "A", or " " when in none
    xbase::Date dNace;                   // birth date; registration date for the auxiliary register
    xbase::Date dBaja;                   // culling date (culled animals)
    double nPuntos = 0;
    QString cBolo;
    QString cGenotipo;
    QString cSexo; // "M" / "H" as stored; "H" for the auxiliary register
    QString cPadre;
    QString cMadre;
    double nRtroNac = 0;
    double nRtroDef = 0;
    QString cTipoNac;
    bool enRegistro() const { return cFile != u" "; }
};

// The registers given (a null or closed data set stays empty) read once, for a report that looks
// up many animals: see leeRegistro below.
class RegistrosLeidos {
public:
    RegistrosLeidos(kit::TDbfDataSet* genealo, kit::TDbfDataSet* bajas, kit::TDbfDataSet* auxiliar);
    ~RegistrosLeidos();
    RegistrosLeidos(const RegistrosLeidos&) = delete;
    RegistrosLeidos& operator=(const RegistrosLeidos&) = delete;

private:
    friend DatosRegistro leeRegistro(const QString&, const QString&, const RegistrosLeidos&);
    std::unique_ptr<TablaPorCodigo> genealo_, bajas_, auxiliar_;
};

// Looks the code up in the registers that are given (a null data set is skipped); each data set
// is left where it was.
DatosRegistro leeRegistro(const QString& codigo, kit::TDbfDataSet* genealo, kit::TDbfDataSet* bajas,
                          kit::TDbfDataSet* auxiliar);
// The same in the registers that `orden` names, in its order: "G" genealogy, "B" culled
// animals, "A" auxiliary register ("GBA" is the call above; "GA" passes the culled ones over).
DatosRegistro leeRegistro(const QString& codigo, const QString& orden, kit::TDbfDataSet* genealo,
                          kit::TDbfDataSet* bajas, kit::TDbfDataSet* auxiliar);
// The same in the registers read once (the record a seek of the code would find in each).
DatosRegistro leeRegistro(const QString& codigo, const QString& orden, const RegistrosLeidos& registros);

// The parents of an animal from the genealogy register, else the culled animals: {mother,
// father}, empty when the animal is in neither.
std::pair<QString, QString> padresDe(const QString& codigo, kit::TDbfDataSet* genealo, kit::TDbfDataSet* bajas);

// One lambing of a mother: the records of one date.
struct FilaParto {
    xbase::Date fecha;
    int nCrias = 0;
    double nPuntos = 0; // the points of the first record of the date
    int nBajas = 0;     // records with a leaving date
    int nCarne = 0;     // records with a meat (10 kg) date
};

// Adds the code's lambings from nacimien.dat (ordered by its tag "Madre") to the rows: a row per
// date, shared with rows already there; one lamb per record whose NCRIAS is above 0. The data
// set is left where it was.
void addPartos(kit::TDbfDataSet& nacimien, const QString& madre, std::vector<FilaParto>& filas);
// One lamb record added to the rows by the same rule (its date, litter size and points, whether
// it left and whether it has a meat date), for a caller that already walks the mother's records.
void addParto(std::vector<FilaParto>& filas, xbase::Date fecha, double nCrias, double nPuntos, bool baja = false,
              bool carne = false);
// The rows by date, oldest first; rows of one date keep their order.
void ordenaPartos(std::vector<FilaParto>& filas);

struct ResumenPartos {
    int nPartos = 0;
    int nCrias = 0;
    double media() const { return nPartos > 0 ? double(nCrias) / nPartos : 0.0; }
};
ResumenPartos resumenPartos(const std::vector<FilaParto>& filas);

// The breeder farm of ganaderi.dat, found by its two-letter code (the table has no index and
// few records, so it is read through).
struct TGanaderia {
    QString cSigla;
    QString cGanadero, cDireccion, cPoblacion, cProvincia, cTelefono, cExplotacion;
    // The official milk recording's heading: the nucleus, the holding number and the province's name.
    QString cNucleo, cNumExplot, cNombreProvincia;
    bool lEncontrada = false;
};
// Every field blank, the code kept, when the farm or the table is missing.
TGanaderia leeGanaderia(const QString& sigla);

// The age in years between two dates (days / 365); 0 when either date is empty.
double edadAnnos(xbase::Date desde, xbase::Date hasta);
// The age of an animal as its register gives it: at `hoy`, or for a culled animal at its
// culling date; 0 when it is in no register or its date is empty.
double edadRegistro(const DatosRegistro& registro, xbase::Date hoy);

// Runs a change of the data set's table. When the table cannot be written (a full disk), the
// half-done change of the record is dropped, the user is told `fallo` + the reason, and the
// answer is false; otherwise the change's own answer.
bool escribe(kit::TDbfDataSet& ds, const QString& fallo, const std::function<bool()>& change);

} // namespace registro
