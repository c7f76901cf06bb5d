/*
 * Pins, field by field, the layouts ESTRUCTURA gives for the tables the program creates and the
 * layouts ESTRUCTURAASOCIACION gives for tables from the association, together with the key lists
 * ARRAYESTRUCTURAS, ARRAYLIBROS, ARRAYREINDEXAR and ARRAYREINDEXARZOLTA in their exact order.
 * structureText flattens a layout to one string, so a whole table compares and prints as a single
 * line. ESTRUCTURA lookups are checked to ignore case and to follow FILEDAT's prefix rule. The
 * Lists test ties both sources together: each reindex key must reach its own data file through
 * FILEDAT, and each created table's catalog entry must carry the same layout ESTRUCTURA returns.
 */
#include "shell/Estructura.h"
#include "shell/FileDat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// "Name T width decimals, ..." so that a whole structure reads as one line.
std::string structureText(const std::vector<CampoDef>& fields)
{
    // For example, {"Ident",'C',10,0} and {"Notas",'C',4,0} give "Ident C 10 0, Notas C 4 0"; the
    // separator goes only between fields, so an empty layout gives "".
    std::string out;
    for (const auto& f : fields) {
        if (!out.empty()) out += ", ";
        out += f.name + " " + f.type + " " + std::to_string(f.width) + " " + std::to_string(f.decimals);
    }
    return out;
}

}  // namespace

// The tables the program creates: a field out of place, a width off by one or a lost decimal
// would change the files every farm has, and the upgrade would rewrite them.
TEST(Estructura, CreatedTables)
{
    // The keys also serve as the expected ARRAYESTRUCTURAS list, so their spelling and case must
    // match that list, not just find the right structure.
    struct Case {
        const char* key;
        const char* fields;
    } cases[] = {
        {"Anotar", "Ident C 10 0, Notas C 4 0"},
        {"Cub", "Padre C 10 0, Madre C 10 0, Fecha D 8 0, Tipo C 1 0, Observa C 1 0"},
        {"LibroAlimentacion",
         "Version C 1 0, Tipo C 1 0, Fecha D 8 0, Naturaleza C 20 0, Cantidad N 6 0, Documento C 15 0, "
         "Hoja N 4 0, Linea N 2 0"},
        {"LibroCenso",
         "Version C 1 0, Tipo C 1 0, Fecha D 8 0, Motivo C 2 0, Documento C 19 0, Cantidad N 3 0, "
         "Hoja N 4 0, Linea N 2 0"},
        {"LibroEntregas",
         "Fecha D 8 0, Cantidad N 7 1, Naturaleza C 1 0, Matricula C 8 0, Documento C 15 0, Hoja N 4 0, "
         "Linea N 2 0"},
        {"LibroMedicamentos",
         "Version C 1 0, Tipo C 1 0, Fecha D 8 0, Documento C 20 0, Producto C 20 0, Hoja N 4 0, "
         "Linea N 2 0"},
        {"LibroPiensos",
         "Version C 1 0, Tipo C 1 0, Fecha D 8 0, Documento C 15 0, Producto C 20 0, Hoja N 4 0, "
         "Linea N 2 0"},
        {"LibroCensoLotes",
         "Tipo C 1 0, Fecha D 8 0, Motivo C 2 0, Documento C 19 0, Cantidad N 3 0, Hoja N 4 0, Linea N 2 0"},
        {"Parto",
         "NumProv C 6 0, Sexo C 1 0, FechaParto D 8 0, Padre C 10 0, Madre C 10 0, Comentario C 20 0, "
         "NCrias N 1 0, FechaBaja D 8 0, Motivos C 20 0, NumDef C 10 0, EstadoIgp C 1 0, FechaDescl D 8 0, "
         "CodSana C 8 0, FechaCarne D 8 0, Puntos N 1 0, CIE C 16 0"},
        {"Otras",
         "Identific C 10 0, Sexo C 1 0, Nacimiento D 8 0, Tipo_Nac C 1 0, MotivoDesc C 1 0, Maedi C 1 0, "
         "Genotipo C 7 0, CodSana C 14 0, Bolo C 16 0, Bolo2 C 16 0, FechaBaja D 8 0"},
        {"OtrasBolos", "Bolo C 16 0, Cabecera C 7 0"},
        {"RControl",
         "Identific C 10 0, FPARTO D 8 0, NCRIAS N 1 0, "
         "FCTRL1 D 8 0, FCTRL2 D 8 0, FCTRL3 D 8 0, FCTRL4 D 8 0, FCTRL5 D 8 0, "
         "FCTRL6 D 8 0, FCTRL7 D 8 0, FCTRL8 D 8 0, FCTRL9 D 8 0, FCTRLA D 8 0, "
         "LITROS1 N 4 0, LITROS2 N 4 0, LITROS3 N 4 0, LITROS4 N 4 0, LITROS5 N 4 0, "
         "LITROS6 N 4 0, LITROS7 N 4 0, LITROS8 N 4 0, LITROS9 N 4 0, LITROSA N 4 0, "
         "GRASA1 N 5 2, GRASA2 N 5 2, GRASA3 N 5 2, GRASA4 N 5 2, GRASA5 N 5 2, "
         "GRASA6 N 5 2, GRASA7 N 5 2, GRASA8 N 5 2, GRASA9 N 5 2, GRASAA N 5 2, "
         "PROTEINAS1 N 5 2, PROTEINAS2 N 5 2, PROTEINAS3 N 5 2, PROTEINAS4 N 5 2, PROTEINAS5 N 5 2, "
         "PROTEINAS6 N 5 2, PROTEINAS7 N 5 2, PROTEINAS8 N 5 2, PROTEINAS9 N 5 2, PROTEINASA N 5 2, "
         "HORAS1 N 2 0, HORAS2 N 2 0, HORAS3 N 2 0, HORAS4 N 2 0, HORAS5 N 2 0, "
         "HORAS6 N 2 0, HORAS7 N 2 0, HORAS8 N 2 0, HORAS9 N 2 0, HORASA N 2 0, "
         "EXTRACTO1 N 5 2, EXTRACTO2 N 5 2, EXTRACTO3 N 5 2, EXTRACTO4 N 5 2, EXTRACTO5 N 5 2, "
         "EXTRACTO6 N 5 2, EXTRACTO7 N 5 2, EXTRACTO8 N 5 2, EXTRACTO9 N 5 2, EXTRACTOA N 5 2, "
         "CELULAS1 N 5 0, CELULAS2 N 5 0, CELULAS3 N 5 0, CELULAS4 N 5 0, CELULAS5 N 5 0, "
         "CELULAS6 N 5 0, CELULAS7 N 5 0, CELULAS8 N 5 0, CELULAS9 N 5 0, CELULASA N 5 0, "
         "TURNO1 C 1 0, TURNO2 C 1 0, TURNO3 C 1 0, TURNO4 C 1 0, TURNO5 C 1 0, "
         "TURNO6 C 1 0, TURNO7 C 1 0, TURNO8 C 1 0, TURNO9 C 1 0, TURNOA C 1 0, "
         "SECADO D 8 0"},
        {"TblBolos", "Raiz C 6 0, Cabecera C 7 0"},
        {"Trat", "Ident C 10 0, Fecha D 8 0, Hora C 4 0, codigo C 2 0, Tratamien C 20 0"},
        {"Voltras", "Numero C 6 0, Fecha D 8 0"},
    };
    std::vector<std::string> keys;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Comparing the flattened text makes a failure print the whole layout; LibroEntregas, for
        // instance, must keep "Cantidad N 7 1", width 7 with one decimal.
        EXPECT_EQ(structureText(ESTRUCTURA(c.key)), c.fields);
        keys.push_back(c.key);
    }
    // The cases above are in creation order.
    EXPECT_EQ(ARRAYESTRUCTURAS(), keys);
}

// The same lookup rule as the catalog: FILEDAT passes on the keys of the reindex lists
// (PARTOS) and of the registers (LibroCenso next to LibroCensoLotes) unchanged.
TEST(Estructura, KeyLookup)
{
    // count is the expected number of fields; a count of zero with a null firstField means the key
    // finds no structure.
    struct Case {
        const char* key;
        const char* firstField;  // nullptr: no structure
        size_t count;
    } cases[] = {
        {"PARTOS", "NumProv", 16},    {"parto", "NumProv", 16},       {"CUBRICION", "Padre", 5},
        {"LIBROCENSO", "Version", 8}, {"LibroCensoLotes", "Tipo", 7}, {"LIBROCENSO2", nullptr, 0},
        {"OTRAS", "Identific", 11},   {"OtrasBolos", "Bolo", 2},      {"OTRASX", nullptr, 0},
        {"TRATAMIENTOS", "Ident", 5}, {"rcontrol", "Identific", 84},  {"IDENTNOT", nullptr, 0},
        {"GENEALO", nullptr, 0},      {"", nullptr, 0},               {"PART", nullptr, 0},
    };
    // "rcontrol" expects 84 fields: Identific, FPARTO, NCRIAS and SECADO, plus ten each of the
    // eight control columns FCTRL through TURNO, giving 4 + 80. "LIBROCENSO" reaches LibroCenso's
    // 8 fields, while "LibroCensoLotes" reaches its own 7 fields starting at Tipo.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto fields = ESTRUCTURA(c.key);
        // The assert ends a case with the wrong count, so front() is never read from an empty
        // result.
        ASSERT_EQ(fields.size(), c.count);
        if (c.firstField) {
            EXPECT_EQ(fields.front().name, c.firstField);
        }
    }
}

TEST(Estructura, Lists)
{
    // The comparison is order-sensitive, and ARRAYLIBROS puts LibroCensoLotes last.
    EXPECT_EQ(ARRAYLIBROS(), (std::vector<std::string>{"LibroAlimentacion", "LibroCenso", "LibroEntregas",
                                                       "LibroMedicamentos", "LibroPiensos", "LibroCensoLotes"}));

    const std::vector<std::string> full{
        "AGALAXIA",      "AUXILIAR",          "BAJAS",           "CEAS",         "CMSUSPENSAS",
        "CUB",           "EQUIVALE",          "GENEALO",         "Genomica",     "IDENTNOT",
        "LibroAlimentacion", "LibroCenso",    "LibroEntregas",   "LibroMedicamentos",
        "LibroCensoLotes", "LibroPiensos",    "MAEDI",           "OVIS",         "NOTAS",
        "OTRAS",         "OTRASBOLOS",        "PARTOS",          "PREMIOS",      "PRODUC",
        "RCONTROL",      "SANAS",             "TBLBOLOS",        "TBLMACHO",     "TRAT",
        "VOLTRAS",       "VGCARNE",           "VGLECHE",         "UBRES"};
    EXPECT_EQ(ARRAYREINDEXAR(), full);

    // This is the full list without CUB, IDENTNOT, NOTAS, PARTOS and TRAT, 28 of 33 keys, with
    // LibroPiensos ahead of LibroCensoLotes where the full list has them the other way round.
    const std::vector<std::string> association{
        "AGALAXIA",      "AUXILIAR",          "BAJAS",           "CEAS",         "CMSUSPENSAS",
        "EQUIVALE",      "GENEALO",           "Genomica",        "LibroAlimentacion", "LibroCenso",
        "LibroEntregas", "LibroMedicamentos", "LibroPiensos",    "LibroCensoLotes", "MAEDI",
        "OVIS",          "OTRAS",             "OTRASBOLOS",      "PREMIOS",      "PRODUC",
        "RCONTROL",      "SANAS",             "TBLBOLOS",        "TBLMACHO",     "VOLTRAS",
        "VGCARNE",       "VGLECHE",           "UBRES"};
    EXPECT_EQ(ARRAYREINDEXARZOLTA(), association);

    // Every key a maintenance process walks must find its own catalog entry; a key that fell
    // through to a neighbour would rebuild the wrong table twice and skip its own.
    std::set<std::string> files;
    for (const auto& key : full) {
        SCOPED_TRACE(key);
        const TFileDat f = FILEDAT(key);
        EXPECT_FALSE(f.cFileDat.empty());
        EXPECT_FALSE(f.aIndices.empty());
        // The set collapses equal names, so the size check below fails if two keys open the same
        // upper-cased data file.
        files.insert(f.GetFileDat());
    }
    EXPECT_EQ(files.size(), full.size());
    // Keys come with ARRAYESTRUCTURAS' spellings, such as "Parto" and "Anotar", and reach their
    // catalog entries through FILEDAT's lookup.
    for (const auto& key : ARRAYESTRUCTURAS()) {
        SCOPED_TRACE(key);
        const TFileDat f = FILEDAT(key);
        EXPECT_FALSE(f.cFileDat.empty());
        EXPECT_FALSE(f.aEstruct.empty());
        // The catalog's copy must equal ESTRUCTURA's layout field for field, so changing a layout
        // in only one of the two places fails here.
        EXPECT_EQ(f.aEstruct, ESTRUCTURA(key));
    }
}

// Tables delivered by the association: the program depends on the names and order of their
// fields and on the widths of their codes, dates and identifications.
TEST(Estructura, AssociationTables)
{
    struct Case {
        const char* key;
        const char* names;            // every field, in order
        // Each CampoDef here is compared whole, so type, width and decimals all count; the other
        // fields are checked only by name and position.
        std::vector<CampoDef> fixed;  // the fields whose type and width the program relies on
    } cases[] = {
        {"GANADERI",
         "SIGLA GANADERO CIF DIRECCION POBLACION PROVINCIA CPROVINCIA CPOSTAL TELEFONO EXPLOTAC NUMEXPLOT "
         "NUCLEO CODEXPLOT OTROSCODEX PROLIFIC HAYCONTROL",
         {{"SIGLA", 'C', 2, 0}, {"CODEXPLOT", 'C', 14, 0}, {"OTROSCODEX", 'C', 70, 0}}},
        {"Genealo",
         "Identific Sexo Nacimiento Tipo_nac Madre Padre Bolo Puntos Estrellas Genotipo Cubricion Cea Filovi "
         "FiloviPte Analisis Sangrado Paternidad FechaPater RNac FRNac RDef FRDef RMer FRGen ValorGenet AnnoVG "
         "IndicePed",
         {{"Identific", 'C', 10, 0},
          {"Sexo", 'C', 1, 0},
          {"Nacimiento", 'D', 8, 0},
          {"Tipo_nac", 'C', 1, 0},
          {"Madre", 'C', 10, 0},
          {"Padre", 'C', 10, 0},
          {"Bolo", 'C', 16, 0},
          {"Cea", 'C', 14, 0},
          {"FechaPater", 'D', 8, 0}}},
        {"AUXILIAR",
         "Codigo FechaI Bolo Puntos Estrellas Genotipo Cea Filovi FiloviPte Analisis Sangrado RtroFund RtroAux "
         "ValorGenet",
         {{"Codigo", 'C', 10, 0}, {"FechaI", 'D', 8, 0}, {"Bolo", 'C', 16, 0}, {"Cea", 'C', 14, 0}}},
        {"BAJAS",
         "Identific Sexo Nacimiento Tipo_nac Madre Padre Bolo Puntos Estrellas Genotipo Cubricion Cea Filovi "
         "FiloviPte Analisis Sangrado Paternidad FechaPater RNac FRNac RDef FRDef RMer FRGen ValorGenet AnnoVG "
         "IndicePed FBaja MBaja",
         {{"Identific", 'C', 10, 0}, {"Bolo", 'C', 16, 0}, {"FBaja", 'D', 8, 0}, {"MBaja", 'C', 1, 0}}},
        {"PRODUC",
         "Ident Fech_Parto N_Crias Lac_T_Dias Lact_Real Produccion Grasa Proteinas Extracto Celulas Orden_120D "
         "Fijo_A6 KgGrasa KgProt KgExtrac Bolo Estrellas",
         {{"Ident", 'C', 10, 0}, {"Fech_Parto", 'D', 8, 0}}},
        {"EQUIVALE", "Bolo Identific Cabecera",
         {{"Bolo", 'C', 16, 0}, {"Identific", 'C', 10, 0}, {"Cabecera", 'C', 7, 0}}},
        {"SANAS", "Identific CodSana", {{"Identific", 'C', 10, 0}, {"CodSana", 'C', 14, 0}}},
        {"MAEDI", "Identific Anno Maedi", {{"Identific", 'C', 10, 0}, {"Anno", 'C', 4, 0}}},
        {"OVIS", "Identific Anno", {{"Identific", 'C', 10, 0}, {"Anno", 'C', 4, 0}}},
        {"agalaxia", "Identific Anno", {{"Identific", 'C', 10, 0}, {"Anno", 'C', 4, 0}}},
        {"GENOMICA", "Identific", {{"Identific", 'C', 10, 0}}},
        {"PREMIOS", "Identific Premio", {{"Identific", 'C', 10, 0}}},
        {"TBLMACHO", "Codigo Macho", {{"Codigo", 'C', 10, 0}, {"Macho", 'C', 10, 0}}},
        {"VGLECHE",
         "Identific Fecha Rebano Global Estrellas EstrellasR DecilR Precision Partos HParidas HParLact LactHijas "
         "NRebanos IndLeche IndProt IndUbre IndCorp Inv",
         {{"Identific", 'C', 10, 0}, {"Fecha", 'D', 8, 0}}},
        {"VGCARNE", "Identific Fecha Rebano Global Estrellas EstrellasR Decil DecilR Precision Partos",
         {{"Identific", 'C', 10, 0}, {"Fecha", 'D', 8, 0}}},
        {"UBRES",
         "Identific Fecha Horas Turno Veedor ProfUbre Insercion Vertical Tamano Forma Estatura AnchoGrupa "
         "Aplomos ProfTalon CalGlobal",
         {{"Identific", 'C', 10, 0}, {"Fecha", 'D', 8, 0}}},
        {"CEAS", "Sigla Cea Nombre", {{"Sigla", 'C', 2, 0}, {"Cea", 'C', 14, 0}}},
        {"CMSUSPENSAS", "Identific", {{"Identific", 'C', 10, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // This lookup ignores case: "agalaxia", "Genealo" and "GENOMICA" all find their tables.
        const auto fields = ESTRUCTURAASOCIACION(c.key);
        std::string names;
        for (const auto& f : fields) {
            if (!names.empty()) names += " ";
            names += f.name;
            // A table made from this structure must be writable: room for the digits and point.
            if (f.decimals > 0) {
                // For example, N 5 2 passes because 5 > 3, while N 3 2 would fail.
                EXPECT_GT(f.width, f.decimals + 1) << f.name;
            }
        }
        // Names are joined with single spaces, so one extra, missing or moved field changes the
        // string.
        EXPECT_EQ(names, c.names);
        for (const auto& want : c.fixed) {
            auto it = std::find_if(fields.begin(), fields.end(),
                                   [&](const CampoDef& f) { return f.name == want.name; });
            // Asserting first keeps the end iterator from being dereferenced below.
            ASSERT_NE(it, fields.end()) << want.name;
            EXPECT_EQ(*it, want) << want.name;
        }
    }
    // The tables the program creates are not described twice, and unknown keys find nothing.
    for (const char* key : {"CUB", "RCONTROL", "TBLBOLOS", "PARTO", "GENEALOGIA", "XYZ"}) {
        SCOPED_TRACE(key);
        // "GENEALOGIA" finds nothing even though it begins with "GENEALO", so this lookup does not
        // use the catalog's prefix rule, and created tables such as "PARTO" come only from
        // ESTRUCTURA.
        EXPECT_TRUE(ESTRUCTURAASOCIACION(key).empty());
    }
}
