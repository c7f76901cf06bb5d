/*
 * Builds DBF field lists for two kinds of table: the ones the program creates itself, and the ones
 * delivered by the association. Each catalog is a static array that pairs a key with a function,
 * and that function builds a fresh field vector every time it is looked up. ESTRUCTURA scans the
 * first catalog in order and returns the fields of the first entry that matches, using
 * catalogKeyMatches (prefix or exact, ignoring case). ESTRUCTURAASOCIACION upper-cases the key and
 * compares it exactly with the second catalog's keys. Either lookup returns an empty vector for an
 * unknown key.
 */
#include "shell/Estructura.h"

#include <array>

namespace {

// Shorthand builders for character, numeric and date fields. A date is always 8 wide with no
// decimals, and N has zero decimals unless told otherwise, so N("Grasa", 5, 2) is a 5-wide field
// with 2 decimals.
CampoDef C(const char* name, int width) { return {name, 'C', width, 0}; }
CampoDef N(const char* name, int width, int decimals = 0) { return {name, 'N', width, decimals}; }
CampoDef D(const char* name) { return {name, 'D', 8, 0}; }

// The RControl structure has three leading fields, then eight measures of ten fields each, then
// SECADO, for 84 fields in all. The measures are grouped by measure, not by control: FCTRL1 to
// FCTRL9 and FCTRLA come first, then all ten LITROS fields, and so on.
std::vector<CampoDef> estructuraRControl()
{
    // Ten controls per lactation; the tenth is numbered A so that every name keeps one
    // character of suffix.
    static constexpr std::array<char, 10> suffixes{'1', '2', '3', '4', '5', '6', '7', '8', '9', 'A'};
    std::vector<CampoDef> fields{C("Identific", 10), D("FPARTO"), N("NCRIAS", 1)};
    // Captures fields by reference and appends base+suffix for each of the ten suffixes, all with
    // the same type, width and decimals. For example, each("GRASA", 'N', 5, 2) adds GRASA1 to
    // GRASA9 and GRASAA, each 5 wide with 2 decimals. The order of the calls below fixes the order
    // of the groups in the table.
    auto each = [&](const char* base, char type, int width, int decimals) {
        for (char s : suffixes)
            fields.push_back({std::string(base) + s, type, width, decimals});
    };
    each("FCTRL", 'D', 8, 0);
    each("LITROS", 'N', 4, 0);
    each("GRASA", 'N', 5, 2);
    each("PROTEINAS", 'N', 5, 2);
    each("HORAS", 'N', 2, 0);
    each("EXTRACTO", 'N', 5, 2);
    each("CELULAS", 'N', 5, 0);
    each("TURNO", 'C', 1, 0);
    fields.push_back(D("SECADO"));
    return fields;
}

// One entry of the created tables' catalog. The fields member is a plain function pointer, so the
// captureless lambdas below and estructuraRControl can both be stored in it. It is called on every
// lookup, so each caller receives its own vector.
struct Estructura {
    const char* key;
    bool exact;  // LibroCenso and Otras are prefixes of other keys
    std::vector<CampoDef> (*fields)();
};

// Order of creation and upgrade; also the order in which a key is tested.
const std::array<Estructura, 15>& estructuras()
{
    // Order matters because matching is by prefix and the first match wins. LibroCenso is exact,
    // so LIBROCENSOLOTES passes it and reaches its own entry, and Otras is exact, so OTRASBOLOS is
    // not caught. Parto is a prefix entry, so PARTOS finds it.
    static const std::array<Estructura, 15> list{{
        {"Anotar", false, [] { return std::vector<CampoDef>{C("Ident", 10), C("Notas", 4)}; }},
        {"Cub", false,
         [] {
             return std::vector<CampoDef>{C("Padre", 10), C("Madre", 10), D("Fecha"), C("Tipo", 1),
                                          C("Observa", 1)};
         }},
        {"LibroAlimentacion", false,
         [] {
             return std::vector<CampoDef>{C("Version", 1), C("Tipo", 1),   D("Fecha"),
                                          C("Naturaleza", 20), N("Cantidad", 6), C("Documento", 15),
                                          N("Hoja", 4),    N("Linea", 2)};
         }},
        {"LibroCenso", true,
         [] {
             return std::vector<CampoDef>{C("Version", 1),    C("Tipo", 1),     D("Fecha"),
                                          C("Motivo", 2),     C("Documento", 19), N("Cantidad", 3),
                                          N("Hoja", 4),       N("Linea", 2)};
         }},
        {"LibroEntregas", false,
         [] {
             return std::vector<CampoDef>{D("Fecha"),          N("Cantidad", 7, 1), C("Naturaleza", 1),
                                          C("Matricula", 8),   C("Documento", 15),  N("Hoja", 4),
                                          N("Linea", 2)};
         }},
        {"LibroMedicamentos", false,
         [] {
             return std::vector<CampoDef>{C("Version", 1),    C("Tipo", 1),       D("Fecha"),
                                          C("Documento", 20), C("Producto", 20), N("Hoja", 4),
                                          N("Linea", 2)};
         }},
        {"LibroPiensos", false,
         [] {
             return std::vector<CampoDef>{C("Version", 1),    C("Tipo", 1),       D("Fecha"),
                                          C("Documento", 15), C("Producto", 20), N("Hoja", 4),
                                          N("Linea", 2)};
         }},
        {"LibroCensoLotes", false,
         [] {
             return std::vector<CampoDef>{C("Tipo", 1),     D("Fecha"),   C("Motivo", 2),
                                          C("Documento", 19), N("Cantidad", 3), N("Hoja", 4),
                                          N("Linea", 2)};
         }},
        {"Parto", false,
         [] {
             return std::vector<CampoDef>{
                 C("NumProv", 6),     C("Sexo", 1),      D("FechaParto"), C("Padre", 10),
                 C("Madre", 10),      C("Comentario", 20), N("NCrias", 1),  D("FechaBaja"),
                 C("Motivos", 20),    C("NumDef", 10),   C("EstadoIgp", 1), D("FechaDescl"),
                 C("CodSana", 8),     D("FechaCarne"),   N("Puntos", 1),    C("CIE", 16)};
         }},
        {"Otras", true,
         [] {
             return std::vector<CampoDef>{C("Identific", 10), C("Sexo", 1),        D("Nacimiento"),
                                          C("Tipo_Nac", 1),   C("MotivoDesc", 1),  C("Maedi", 1),
                                          C("Genotipo", 7),   C("CodSana", 14),    C("Bolo", 16),
                                          C("Bolo2", 16),     D("FechaBaja")};
         }},
        {"OtrasBolos", false, [] { return std::vector<CampoDef>{C("Bolo", 16), C("Cabecera", 7)}; }},
        {"RControl", false, estructuraRControl},
        {"TblBolos", false, [] { return std::vector<CampoDef>{C("Raiz", 6), C("Cabecera", 7)}; }},
        {"Trat", false,
         [] {
             return std::vector<CampoDef>{C("Ident", 10), D("Fecha"), C("Hora", 4), C("codigo", 2),
                                          C("Tratamien", 20)};
         }},
        {"Voltras", false, [] { return std::vector<CampoDef>{C("Numero", 6), D("Fecha")}; }},
    }};
    // A function-local static, built once on the first call; every later call returns the same
    // array.
    return list;
}

// GENEALO's 27 fields. They are kept in a named function because BAJAS reuses them, so any change
// here also changes BAJAS.
std::vector<CampoDef> genealoFields()
{
    return {C("Identific", 10), C("Sexo", 1),       D("Nacimiento"),  C("Tipo_nac", 1),
            C("Madre", 10),     C("Padre", 10),     C("Bolo", 16),    N("Puntos", 3),
            N("Estrellas", 1),  C("Genotipo", 7),   C("Cubricion", 1), C("Cea", 14),
            D("Filovi"),        C("FiloviPte", 1),  D("Analisis"),    D("Sangrado"),
            C("Paternidad", 1), D("FechaPater"),    N("RNac", 6),     D("FRNac"),
            N("RDef", 6),       D("FRDef"),         N("RMer", 6),     D("FRGen"),
            N("ValorGenet", 10, 5), N("AnnoVG", 4), C("IndicePed", 1)};
}

// Has no exact flag, because association keys are only ever compared exactly.
struct EstructuraAsociacion {
    const char* key;
    std::vector<CampoDef> (*fields)();
};

// The keys must be written in upper case: ESTRUCTURAASOCIACION upper-cases the key it receives
// before comparing, so a lower-case key here could never be found. The 18 keys are distinct, so
// their order does not change any result.
const std::array<EstructuraAsociacion, 18>& estructurasAsociacion()
{
    static const std::array<EstructuraAsociacion, 18> list{{
        {"GANADERI",
         [] {
             return std::vector<CampoDef>{
                 C("SIGLA", 2),      C("GANADERO", 40),  C("CIF", 12),        C("DIRECCION", 40),
                 C("POBLACION", 30), C("PROVINCIA", 20), C("CPROVINCIA", 2),  C("CPOSTAL", 5),
                 C("TELEFONO", 15),  C("EXPLOTAC", 30),  C("NUMEXPLOT", 10),  C("NUCLEO", 10),
                 C("CODEXPLOT", 14), C("OTROSCODEX", 70), C("PROLIFIC", 1),   C("HAYCONTROL", 1)};
         }},
        {"GENEALO", genealoFields},
        {"AUXILIAR",
         [] {
             return std::vector<CampoDef>{
                 C("Codigo", 10),    D("FechaI"),      C("Bolo", 16),      N("Puntos", 3),
                 N("Estrellas", 1),  C("Genotipo", 7), C("Cea", 14),       D("Filovi"),
                 C("FiloviPte", 1),  D("Analisis"),    D("Sangrado"),      N("RtroFund", 6),
                 N("RtroAux", 6),    N("ValorGenet", 10, 5)};
         }},
        {"BAJAS",
         [] {
             // BAJAS is GENEALO's 27 fields followed by FBaja and MBaja, 29 in all, so the shared
             // fields keep the same positions in both tables.
             auto fields = genealoFields();
             fields.push_back(D("FBaja"));
             fields.push_back(C("MBaja", 1));
             return fields;
         }},
        {"PRODUC",
         [] {
             return std::vector<CampoDef>{
                 C("Ident", 10),        D("Fech_Parto"),      N("N_Crias", 1),    N("Lac_T_Dias", 3),
                 N("Lact_Real", 4),     N("Produccion", 4),   N("Grasa", 5, 2),   N("Proteinas", 5, 2),
                 N("Extracto", 5, 2),   N("Celulas", 5),      N("Orden_120D", 6, 2), N("Fijo_A6", 4),
                 N("KgGrasa", 6, 2),    N("KgProt", 6, 2),    N("KgExtrac", 6, 2), C("Bolo", 16),
                 N("Estrellas", 1)};
         }},
        {"EQUIVALE",
         [] { return std::vector<CampoDef>{C("Bolo", 16), C("Identific", 10), C("Cabecera", 7)}; }},
        {"SANAS", [] { return std::vector<CampoDef>{C("Identific", 10), C("CodSana", 14)}; }},
        // The year of a test is text: the tag key joins it to the animal's code.
        {"MAEDI",
         [] { return std::vector<CampoDef>{C("Identific", 10), C("Anno", 4), C("Maedi", 1)}; }},
        {"OVIS", [] { return std::vector<CampoDef>{C("Identific", 10), C("Anno", 4)}; }},
        {"AGALAXIA", [] { return std::vector<CampoDef>{C("Identific", 10), C("Anno", 4)}; }},
        {"GENOMICA", [] { return std::vector<CampoDef>{C("Identific", 10)}; }},
        {"PREMIOS", [] { return std::vector<CampoDef>{C("Identific", 10), C("Premio", 30)}; }},
        {"TBLMACHO", [] { return std::vector<CampoDef>{C("Codigo", 10), C("Macho", 10)}; }},
        {"VGLECHE",
         [] {
             return std::vector<CampoDef>{
                 C("Identific", 10), D("Fecha"),         C("Rebano", 2),     N("Global", 8, 2),
                 N("Estrellas", 1),  N("EstrellasR", 1), N("DecilR", 2),     N("Precision", 5, 2),
                 N("Partos", 4),     N("HParidas", 4),   N("HParLact", 4),   N("LactHijas", 5),
                 N("NRebanos", 3),   N("IndLeche", 8, 2), N("IndProt", 8, 2), N("IndUbre", 8, 2),
                 N("IndCorp", 8, 2), C("Inv", 1)};
         }},
        {"VGCARNE",
         [] {
             return std::vector<CampoDef>{
                 C("Identific", 10), D("Fecha"),         C("Rebano", 2),     N("Global", 8, 2),
                 N("Estrellas", 1),  N("EstrellasR", 1), N("Decil", 2),      N("DecilR", 2),
                 N("Precision", 5, 2), N("Partos", 4)};
         }},
        {"UBRES",
         [] {
             return std::vector<CampoDef>{
                 C("Identific", 10), D("Fecha"),          N("Horas", 2),      C("Turno", 1),
                 C("Veedor", 20),    N("ProfUbre", 1),    N("Insercion", 1),  N("Vertical", 1),
                 N("Tamano", 1),     N("Forma", 1),       N("Estatura", 1),   N("AnchoGrupa", 1),
                 N("Aplomos", 1),    N("ProfTalon", 1),   N("CalGlobal", 1)};
         }},
        {"CEAS", [] { return std::vector<CampoDef>{C("Sigla", 2), C("Cea", 14), C("Nombre", 40)}; }},
        {"CMSUSPENSAS", [] { return std::vector<CampoDef>{C("Identific", 10)}; }},
    }};
    return list;
}

}  // namespace

namespace shell {

// Only the bytes a to z change; digits, punctuation and any non-ASCII bytes are copied as they
// are, so "Parto_2" becomes "PARTO_2".
std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// Both sides are upper-cased before comparing. With exact false, key "partos" against word "Parto"
// gives "PARTOS".starts_with("PARTO"), which is true. With exact true, "LibroCensoLotes" against
// "LibroCenso" is false. Note the direction: the key must begin with the word, so key "PARTO" does
// not match the word "PARTOS".
bool catalogKeyMatches(std::string_view key, std::string_view word, bool exact)
{
    const std::string k = upperAscii(key);
    const std::string w = upperAscii(word);
    return exact ? k == w : k.starts_with(w);
}

}  // namespace shell

// Returns the first entry in catalog order that matches. For example, "librocensolotes" skips the
// exact LibroCenso entry and gets LibroCensoLotes's eight fields. A key with no match, including
// an association key such as GENEALO, returns an empty vector.
std::vector<CampoDef> ESTRUCTURA(std::string_view key)
{
    for (const auto& e : estructuras())
        if (shell::catalogKeyMatches(key, e.key, e.exact)) return e.fields();
    return {};
}

// Takes the names from the same array that ESTRUCTURA scans, so both follow the same order. It
// returns all 15 keys, spelled as in the catalog.
std::vector<std::string> ARRAYESTRUCTURAS()
{
    std::vector<std::string> keys;
    for (const auto& e : estructuras()) keys.emplace_back(e.key);
    return keys;
}

// A fixed list of six names, spelled with the same mixed case as the ESTRUCTURA catalog.
std::vector<std::string> ARRAYLIBROS()
{
    return {"LibroAlimentacion", "LibroCenso", "LibroEntregas", "LibroMedicamentos", "LibroPiensos",
            "LibroCensoLotes"};
}

// Fixed list of 33 names in mixed case, with "Genomica" not fully upper case. It includes keys
// that ESTRUCTURA does not know, such as IDENTNOT and NOTAS.
std::vector<std::string> ARRAYREINDEXAR()
{
    return {"AGALAXIA",          "AUXILIAR",        "BAJAS",        "CEAS",          "CMSUSPENSAS",
            "CUB",               "EQUIVALE",        "GENEALO",      "Genomica",      "IDENTNOT",
            "LibroAlimentacion", "LibroCenso",      "LibroEntregas", "LibroMedicamentos",
            "LibroCensoLotes",   "LibroPiensos",    "MAEDI",        "OVIS",          "NOTAS",
            "OTRAS",             "OTRASBOLOS",      "PARTOS",       "PREMIOS",       "PRODUC",
            "RCONTROL",          "SANAS",           "TBLBOLOS",     "TBLMACHO",      "TRAT",
            "VOLTRAS",           "VGCARNE",         "VGLECHE",      "UBRES"};
}

// The same list as ARRAYREINDEXAR without CUB, IDENTNOT, NOTAS, PARTOS and TRAT, leaving 28 names.
std::vector<std::string> ARRAYREINDEXARZOLTA()
{
    return {"AGALAXIA",          "AUXILIAR",      "BAJAS",         "CEAS",
            "CMSUSPENSAS",       "EQUIVALE",      "GENEALO",       "Genomica",
            "LibroAlimentacion", "LibroCenso",    "LibroEntregas", "LibroMedicamentos",
            "LibroPiensos",      "LibroCensoLotes", "MAEDI",       "OVIS",
            "OTRAS",             "OTRASBOLOS",    "PREMIOS",       "PRODUC",
            "RCONTROL",          "SANAS",         "TBLBOLOS",      "TBLMACHO",
            "VOLTRAS",           "VGCARNE",       "VGLECHE",       "UBRES"};
}

// The key is upper-cased once and then compared exactly. So "genealo" finds GENEALO, but
// "GENEALOGIA" and "GENEAL" both return an empty vector.
std::vector<CampoDef> ESTRUCTURAASOCIACION(std::string_view key)
{
    const std::string k = shell::upperAscii(key);
    for (const auto& e : estructurasAsociacion())
        if (k == e.key) return e.fields();
    return {};
}
