/*
 * Keeps an in-memory copy of each animal register's code column and of the fields a scan asks for.
 * This lets a scan look up thousands of codes by binary search over sorted vectors instead of
 * seeking each one. The constructor reads a register only if it is open, has no filter, and its
 * code tag is exactly the stored code field. Any other register keeps a null slot and is searched
 * through TBuscaRegistro as before. Busca and BuscaMismoAnimal return a Hallado (register plus
 * record, or record 0 when the data set found it). date and text then read the asked field either
 * from the copy or through TBuscaRegistro.
 */
#include "checks/RegistrosLeidos.h"

#include "checks/FrmTest.h"
#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <algorithm>

namespace checks {

namespace {

// Auxiliar keeps its code in "Codigo"; every other register keeps it in "Identific".
const char* campoCodigo(Registro r) { return r == Registro::Auxiliar ? "Codigo" : "Identific"; }

// Only ASCII a–z are raised; accented and other bytes pass through unchanged.
std::string mayusculas(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// Trims spaces only, not tabs or other whitespace.
std::string_view recortado(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The register's code tag (the one Busca sets by name) holds the code field as stored, every
// record, ascending: its first key equal to a code is the lowest record holding it.
bool tagEsElCodigo(xbase::WorkArea& a, Registro r)
{
    // Tag names are compared uppercased and cut to their first ten characters.
    const std::string nombre = mayusculas(campoCodigo(r)).substr(0, 10);
    const int campo = a.fieldIndex(campoCodigo(r));
    // Busca pads the sought code to kAnchoCodigo and compares it byte for byte, so the stored
    // field must have exactly that width.
    if (campo < 0 || a.fields()[size_t(campo)].width != kAnchoCodigo) return false;
    // Only the first tag whose name matches decides the answer; any later tag with the same name
    // is ignored.
    for (const xbase::TagSpec& spec : a.tagSpecs()) {
        if (mayusculas(spec.name).substr(0, 10) != nombre) continue;
        // The key must be the bare field name, with no FOR condition, ascending and not unique.
        // With any other key, tag order or membership could differ from the sorted in-memory list.
        return mayusculas(recortado(spec.key)) == mayusculas(campoCodigo(r)) && recortado(spec.forCondition).empty() &&
               !spec.descending && !spec.unique;
    }
    return false;
}

// By text, each text's lowest record first (they come in record order).
void ordena(std::vector<std::pair<std::string_view, uint32_t>>& v)
{
    // A stable sort keeps equal texts in record order, so the first entry of each run is its
    // lowest record. For example, ("B",5),("A",3),("B",1) becomes ("A",3),("B",5),("B",1) only if
    // the input was not in record order, which is why the input must already be in record order.
    std::stable_sort(v.begin(), v.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
}

// Returns 0 when the key is absent; record numbers start at 1, so 0 never names a record. For v =
// {("A",3),("B",1),("B",5)} and clave "B", lower_bound lands on ("B",1) and the result is 1.
uint32_t primero(const std::vector<std::pair<std::string_view, uint32_t>>& v, std::string_view clave)
{
    const auto it = std::lower_bound(v.begin(), v.end(), clave, [](const auto& x, std::string_view k) { return x.first < k; });
    return it != v.end() && it->first == clave ? it->second : 0;
}

} // namespace

RegistrosLeidos::RegistrosLeidos(TBuscaRegistro& registros, std::vector<const char*> campos, bool mismoAnimal)
    : registros_(registros), campos_(std::move(campos))
{
    for (Registro r : TBuscaRegistro::kOrden) {
        kit::TDbfDataSet* ds = registros_.dataSet(r);
        if (!ds) continue;
        xbase::WorkArea& a = ds->workArea();
        if (a.hasFilter() || !tagEsElCodigo(a, r)) continue;
        auto l = std::make_unique<Leido>();
        // Column 0 of the copy is always the code; the asked fields take columns from 1 on.
        std::vector<int> fields{a.fieldIndex(campoCodigo(r))};
        for (const char* c : campos_) {
            const int f = a.fieldIndex(c);
            // For example, campos {"Sexo","FBaja"} on a register without FBaja give columna {1,-1}
            // and fields {code, Sexo}.
            l->columna.push_back(f < 0 ? -1 : int(fields.size()));
            if (f >= 0) fields.push_back(f);
        }
        l->t = std::make_unique<TablaLeida>(a, std::move(fields));
        l->porCodigo.reserve(l->t->size());
        // Records are read from 1 to size() in order, skipping deleted ones. The views stored here
        // point into t, which lives in the same Leido.
        for (uint32_t rec = 1; rec <= l->t->size(); ++rec)
            if (!l->t->borrado(rec)) l->porCodigo.push_back({l->t->str(rec, 0), rec});
        if (mismoAnimal) {
            // porNumero is copied before porCodigo is sorted, so it is still in record order when
            // it gets its own stable sort.
            l->porNumero = l->porCodigo;
            // Dropping the first two characters makes a code like "XY1234" match any "..1234".
            for (auto& n : l->porNumero) n.first.remove_prefix(2);
            ordena(l->porNumero);
        }
        ordena(l->porCodigo);
        leidos_[size_t(r)] = std::move(l);
    }
}

RegistrosLeidos::~RegistrosLeidos() = default;

RegistrosLeidos::Leido* RegistrosLeidos::leido(Registro r) const { return leidos_[size_t(r)].get(); }

RegistrosLeidos::Hallado RegistrosLeidos::Busca(const QString& codigo, std::initializer_list<Registro> orden)
{
    const QString limpio = codigo.trimmed();
    // A blank code is found in no register.
    if (limpio.isEmpty()) return {};
    // Padded to the stored width so it compares equal to the space-padded text in porCodigo.
    const std::string clave = GETTEXTO(padTo(limpio, kAnchoCodigo));
    for (Registro r : orden) {
        if (Leido* l = leido(r)) {
            if (const uint32_t rec = primero(l->porCodigo, clave)) return {r, rec};
        } else if (registros_.dataSet(r) && registros_.Busca(codigo, {r}) == r) {
            return {r, 0};
        }
    }
    return {};
}

RegistrosLeidos::Hallado RegistrosLeidos::BuscaMismoAnimal(const QString& codigo, std::initializer_list<Registro> orden)
{
    const QString numero = codigo.trimmed().mid(2);
    if (numero.isEmpty()) return {};
    // Padded to kAnchoCodigo - 2, the width of a stored code after its first two characters are
    // dropped.
    const std::string clave = GETTEXTO(padTo(numero, kAnchoCodigo - 2));
    for (Registro r : orden) {
        if (Leido* l = leido(r)) {
            // porNumero stays empty unless the constructor got mismoAnimal, so without it nothing
            // read in memory is found here.
            if (const uint32_t rec = primero(l->porNumero, clave)) return {r, rec};
        } else if (registros_.dataSet(r) && registros_.BuscaMismoAnimal(codigo, {r}) == r) {
            return {r, 0};
        }
    }
    return {};
}

bool RegistrosLeidos::EsMacho(const QString& codigo, int sexo)
{
    const Hallado h = Busca(codigo, {Registro::Genealo, Registro::Bajas, Registro::Auxiliar, Registro::Otras});
    // A match in Auxiliar never counts as male, whatever its sex field says.
    return h && h.registro != Registro::Auxiliar && text(h, sexo) == u"M";
}

xbase::Date RegistrosLeidos::date(const Hallado& h, int campo) const
{
    if (!h) return {};
    if (const Leido* l = leido(h.registro)) {
        // A column of -1 means the register lacks the field, so the lookup goes on to the data set
        // below.
        if (const int c = l->columna[size_t(campo)]; c >= 0) return l->t->date(h.recno, c);
        registros_.dataSet(h.registro)->workArea().fieldIndexOrThrow(campos_[size_t(campo)]);
    }
    // Used for registers left null and for fields the register copy lacks; both read through
    // TBuscaRegistro.
    return registros_.date(h.registro, campos_[size_t(campo)]);
}

QString RegistrosLeidos::text(const Hallado& h, int campo) const
{
    if (!h) return {};
    if (const Leido* l = leido(h.registro)) {
        if (const int c = l->columna[size_t(campo)]; c >= 0) return texto(*l->t, h.recno, c);
        registros_.dataSet(h.registro)->workArea().fieldIndexOrThrow(campos_[size_t(campo)]);
    }
    return registros_.text(h.registro, campos_[size_t(campo)]);
}

} // namespace checks
