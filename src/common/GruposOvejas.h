#pragma once
// The groups of ewes that batch work acts on (group coverings, group treatments, pre-lists):
// the farm's own females and the tests on a ewe's lambing, milk-recording and treatment
// records that put her in a group or leave her out. Every test reads the open data sets it is
// given and leaves them as they were (order, filter, record).

#include "common/Codigos.h"
#include "xbase/date.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDbfLookup;
class TablaPorCodigo;
namespace kit { class TDbfDataSet; }

// The registers a walk of the farm's own animals reads, each found by a prefix seek on its code
// tag and named by a letter: 'G' genealogies (tag Identific), 'A' the auxiliary register (tag
// Codigo), 'B' leavings (tag Identific), 'O' non-registered ewes (tag Identific). A missing or
// closed one is passed over.
struct TRegistrosPropios {
    kit::TDbfDataSet* genealo = nullptr;
    kit::TDbfDataSet* auxiliar = nullptr;
    kit::TDbfDataSet* bajas = nullptr;
    kit::TDbfDataSet* otras = nullptr;
};

// Called on each record with its register's letter and the lookup standing on it (free to read,
// not to move); false stops the walk.
using VisitaPropia = std::function<bool(QChar fichero, TDbfLookup& registro)>;

// Every record whose code begins with `sigla` (the farm's cSigla as a rule; every code when
// empty): register after register in the order G, A, B, O, each in code order; or merged
// (`fundir`), one code order over them all with equal codes in the order G, A, B, O. Each
// register is left as it was (order, filter, record). False when the visit stopped it.
bool RECORREPROPIAS(const TRegistrosPropios& registros, const QString& sigla, bool fundir, const VisitaPropia& visita);

// The registers the farm's females are read from; a missing one is passed over.
struct TRegistrosHembras {
    kit::TDbfDataSet* genealo = nullptr;  // genealogy, males left out
    kit::TDbfDataSet* auxiliar = nullptr; // auxiliary register: every record is a female
    kit::TDbfDataSet* otras = nullptr;    // non-registered ewes, read only with crossbreeding on
};

struct TFiltroHembras {
    // Merged: one code order over the registers, each code once. Otherwise register after
    // register, so a ewe in two registers comes twice.
    bool lFundir = false;
    // Genealogy and non-registered animals younger than this many days are left out (0: none).
    int nDiasEdadMinima = 0;
    // Animals born on or after this date are left out (empty: none).
    xbase::Date dNacidasAntes;
    // Genealogy and non-registered animals only when marked "H"; otherwise every one not
    // marked "M" (a blank sex counts as a female).
    bool lSoloMarcadas = false;
    // The two age rules apply to the auxiliary register too, on its entry date (FechaI);
    // otherwise every one of its ewes is taken.
    bool lEdadAuxiliar = false;
};

// The own flock's females (codes beginning with the farm's code), in code order.
QStringList HEMBRASPROPIAS(const TRegistrosHembras& registros, const TFiltroHembras& filtro);

// The own flock's males: the genealogy animals marked "M", then, with crossbreeding, the
// non-registered ones without leaving date; each register in code order.
QStringList MACHOSPROPIOS(const TRegistrosHembras& registros);

// The mothers of the lambing table in code order, from the first non-blank code, each once.
QStringList MADRESPARTOS(kit::TDbfDataSet& nacimien);

// True when one of the animal's treatments (any date) is a leaving ("BAJA").
bool TRATAMIENTOBAJA4(kit::TDbfDataSet& tratamie, const QString& oveja);
// True when one of the animal's treatments (any date) records that it left the flock: a death,
// a leaving or a disappearance (TRATAMIENTOBAJA).
bool TratBaja(kit::TDbfDataSet& tratamie, const QString& oveja);
// The same on the treatments read once (the fields Ident and Tratamien, in that order, by the
// tag Identific).
bool TratBaja(const TablaPorCodigo& tratamie, const QString& oveja);

// True when the ewe lambed on or after the date: a lamb record with litter size above 0 (or an
// abortion too, when abortions count as lambings), or a lactation of produc.dat (may be null).
bool PARIDADESDE(kit::TDbfDataSet& nacimien, kit::TDbfDataSet* produc, const QString& oveja, xbase::Date desde,
                 bool abortosComoPartos);
// Her latest lambing date: the newest of her lamb records (abortions too) and of her
// lactations in produc.dat (may be null); empty when she has none.
xbase::Date ULTIMOPARTO(kit::TDbfDataSet& nacimien, kit::TDbfDataSet* produc, const QString& oveja);

struct TReglaDestete {
    // Lambs that left for replacement (reason beginning "REPOS") are left aside: they neither
    // count as gone nor give a date.
    bool lApartaReposicion = false;
    // Weaned once the count of her lambs still with her is 0 or below (two lambings in the
    // window take it below 0 without an abortion); otherwise exactly 0, or below 0 after an
    // abortion.
    bool lCuentaNegativa = false;
};

// The weaned-litter rule: every lamb of her lambing in [partoDesde, partoHasta] fostered out
// or gone with a leaving reason (or her lambing an abortion), and the last of those events
// inside [bajaDesde, bajaHasta]. A lamb gone offers its leaving date when it has one not after
// bajaHasta; one with a reason and no date yet has gone all the same and offers none. Never for
// a ewe still nursing a foster lamb (the nursing list of GETAMAMANTA); her freed foster lambs
// count as events.
bool CAMADADESTETADA(kit::TDbfDataSet& nacimien, const QString& oveja, xbase::Date partoDesde, xbase::Date partoHasta,
                     xbase::Date bajaDesde, xbase::Date bajaHasta, const TNodrizas& nodrizas,
                     const TReglaDestete& regla = {});

// Mothers to milking: the mothers of the lambing table, in code order, whose litter of
// [partoDesde, partoHasta] is weaned with the leaving window [bajaDesde, bajaHasta]
// (CAMADADESTETADA, the foster lists of GETAMAMANTA over the same windows). The pre-list, the
// group treatment and the group covering take their ewes from here.
QStringList MADRESAORDENO(kit::TDbfDataSet& nacimien, xbase::Date partoDesde, xbase::Date partoHasta,
                          xbase::Date bajaDesde, xbase::Date bajaHasta);

// Ewes in milk: the farm's females (HEMBRASPROPIAS, register after register) less those dry by
// their milk recordings (none at all, or a lactation of the last 730 days dried off) whose
// litter of the last 730 days is not weaned either (CAMADADESTETADA, both windows those days).
// The group treatment and the group covering take their ewes from here.
QStringList OVEJASENORDENO(const TRegistrosHembras& registros, kit::TDbfDataSet& nacimien, kit::TDbfDataSet& rcontrol);

// The ewe's milk-recording lactations: whether she has any, and whether one that began after
// the date was dried off.
struct TLactacionesControl {
    bool lAlguna = false;
    bool lSecadaDesde = false;
};
TLactacionesControl LACTACIONESCONTROL(kit::TDbfDataSet& rcontrol, const QString& oveja, xbase::Date desde);

// A ewe's lactation figures from produc.dat: every lactation, or with the milk-recording table
// only the finished ones (dried off, ESTASECA).
struct TLactacionesOveja {
    int nLactaciones = 0;
    double nCrias = 0;     // N_Crias
    double nDias = 0;      // Lac_T_Dias
    double nLitros = 0;    // Lact_Real
    double nLitros120 = 0; // Orden_120D
    double nGrasa = 0;     // Grasa summed over the lactations that have it
    int nConGrasa = 0;
    double nProteinas = 0; // Proteinas likewise
    int nConProteinas = 0;
    xbase::Date dUltimoParto; // the newest lactation's lambing date, and its litres
    double nLitrosUltima = 0;

    // Litres per lactation; 0 without lactations.
    double Media() const { return nLactaciones ? nLitros / nLactaciones : 0; }
    double MediaGrasa() const { return nConGrasa ? nGrasa / nConGrasa : 0; }
    double MediaProteinas() const { return nConProteinas ? nProteinas / nConProteinas : 0; }
};
TLactacionesOveja LACTACIONESOVEJA(kit::TDbfDataSet& produc, const QString& oveja, kit::TDbfDataSet* rcontrol = nullptr);
// The same for many ewes: produc.dat, and the milk-recording table when given, read once
// (nullptr when the data set is closed), then each ewe's figures from them.
std::unique_ptr<TablaPorCodigo> LEELACTACIONES(kit::TDbfDataSet& produc);
std::unique_ptr<TablaPorCodigo> LEECONTROLES(kit::TDbfDataSet& rcontrol);
TLactacionesOveja LACTACIONESOVEJA(const TablaPorCodigo* produc, const QString& oveja, const TablaPorCodigo* rcontrol = nullptr);

// True when one of her lamb records born in [desde, hasta] (an empty end: no end) has no
// leaving date and a comment not beginning with `amamanta` (any case), the text that marks a
// lamb fostered out: she has a lamb at foot. With `lReposicion` a lamb that left for
// replacement (reason beginning "REPOS") is still counted with her.
bool CRIAPRESENTE(kit::TDbfDataSet& nacimien, const QString& oveja, xbase::Date desde, xbase::Date hasta,
                  const QString& amamanta, bool lReposicion = false);

// True when a treatment dated from `desde` on and less than `dias` days before today is a
// pregnancy diagnosis (its text begins "PREÑADA", any case).
bool PRENADARECIENTE(kit::TDbfDataSet& tratamie, const QString& oveja, xbase::Date desde, int dias);
