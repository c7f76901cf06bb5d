/*
 * The table catalog: it maps a short key to a table's data file, index file, index tags and
 * display name. FILEDAT upper-cases the key, copies the first matching entry (matched as in
 * catalogKeyMatches) into a TFileDat, and always attaches ESTRUCTURA's fields for the same key,
 * which are empty for tables the program does not create. GetFileDat and GetFileInd normalise the
 * stored names for opening. indexBaseName reuses FILEDAT and strips the extension from the raw
 * index name.
 */
#include "shell/FileDat.h"

#include <array>

namespace {

// A catalog row with the key word, its exact flag, the file names as written, the display name,
// and the tags in creation order.
struct Entrada {
    const char* key;
    bool exact;
    const char* fileDat;
    const char* fileInd;
    const char* msg;
    std::vector<TagInfo> tags;
};

// The four official registers kept with version and species share their tags.
std::vector<TagInfo> tagsLibro()
{
    // A fresh pair of tags is built for each of the four entries that use it. The key expressions
    // are stored as text and passed on unchanged.
    return {{"Tipo", "Version+Tipo+Dtos( Fecha )", "Fecha"},
            {"Hoja", "Version+Tipo+Str(Hoja, 4)+Str(Linea, 2)+Dtos( Fecha )", "Hoja"}};
}

namespace FILE_LOCAL {
// In the order the key is tested: the first entry whose word begins the key wins, so a longer
// word that shares a beginning with an earlier one needs the earlier one to be exact.
const std::vector<Entrada>& catalogo()
{
    // Built once and scanned in order. LIBROCENSO is exact, so LIBROCENSOLOTES reaches its own
    // files, and OTRAS is exact, so OTRASBOLOS does too. PARTO is a prefix entry, so PARTOS opens
    // Nacimien.dat. ANOTAR and IDENTNOT write their data file name with different case, but
    // GetFileDat upper-cases both to IDENTNOT.DAT.
    static const std::vector<Entrada> list{
        {"AGALAXIA", false, "Agalaxia.dat", "Agalaxia.ind", "Agalaxia",
         {{"Identific", "Identific+anno", "Oveja"}}},
        {"ANOTAR", false, "IdentNot.dat", "IdentNot.ind", "Anotaciones", {{"Ident", "Ident", "Oveja"}}},
        {"AUXILIAR", false, "Fundacio.dat", "Fundacio.ind", "Auxiliar",
         {{"Codigo", "Codigo", "Oveja"}, {"Bolo", "Bolo", "Transponder"}}},
        {"BAJAS", false, "Bajas.dat", "Bajas.ind", "Bajas",
         {{"Identific", "Identific", "Oveja"}, {"Bolo", "Bolo", "Transponder"}}},
        {"CEAS", false, "Ceas.dat", "Ceas.ind", "Ceas", {{"Sigla", "Sigla+Cea", "Sigla"}}},
        {"CMSUSPENSAS", false, "CmSuspensas.dat", "CmSuspensas.Ind", "Hembras de C.M. suspensas",
         {{"Identific", "Identific", "Oveja"}}},
        {"CUB", false, "Cubricio.dat", "Cubricio.Ind", "Cubriciones",
         {{"Padre", "Padre+Madre", "Macho y oveja"},
          {"Madre", "Madre+Dtos( Fecha )", "Oveja y fecha de cubrición"}}},
        {"EQUIVALE", false, "Equivale.dat", "Equivale.ind", "Bolos duplicados", {{"Bolo", "Bolo", "Bolos"}}},
        {"GENEALO", false, "Genealo.dat", "Genealo.ind", "Genealogías",
         {{"Identific", "Identific", "Oveja"}, {"Bolo", "Bolo", "Transponder"}}},
        {"GENOMICA", false, "Genomica.dat", "Genomica.ind", "Genómica", {{"Identific", "Identific", "Oveja"}}},
        // Same files as ANOTAR; only the tag's name differs, and every user takes the first tag.
        {"IDENTNOT", false, "Identnot.dat", "IdentNot.ind", "Anotaciones", {{"Identific", "Ident", "Oveja"}}},
        {"LIBROALIMENTACION", false, "LibroAlimentacion.dat", "LibroAlimentacion.ind", "Libro Alimentación",
         tagsLibro()},
        {"LIBROCENSO", true, "LibroAltasBajas.dat", "LibroAltasBajas.ind", "Libro de altas y bajas",
         tagsLibro()},
        {"LIBROCENSOLOTES", false, "LibroAltasBajasLotes.dat", "LibroAltasBajasLotes.ind",
         "Libro de altas y bajas por lotes",
         {{"Tipo", "Tipo+Dtos( Fecha )", "Fecha"},
          {"Hoja", "Tipo+Str(Hoja, 4)+Str(Linea, 2)+Dtos( Fecha )", "Hoja"}}},
        {"LIBROMEDICAMENTOS", false, "LibroMedicamentos.dat", "LibroMedicamentos.ind", "Libro Medicamentos",
         tagsLibro()},
        {"LIBROPIENSOS", false, "LibroPiensos.dat", "LibroPiensos.ind", "Libro Piensos Medicamentosos",
         tagsLibro()},
        {"LIBROENTREGAS", false, "LibroEntregas.dat", "LibroEntregas.ind", "Libro entregas de leche",
         {{"Fecha", "Fecha", "Fecha"}, {"Hoja", "Str(Hoja, 4)+Str(Linea, 2)+Dtos( Fecha )", "Hoja"}}},
        {"MAEDI", false, "Maedi.dat", "Maedi.ind", "Maedi", {{"Identific", "Identific+anno", "Oveja"}}},
        {"NOTAS", false, "Notas.dat", "Notas.ind", "Notas",
         {{"Indice", "DbtIndice(dbt_indice+dbt_orden)", "Notas"}}},
        {"OVIS", false, "Ovis.dat", "Ovis.ind", "B. Ovis", {{"Identific", "Identific+anno", "Oveja"}}},
        {"OTRAS", true, "Otras.dat", "Otras.ind", "Ovejas no inscritas",
         {{"Identific", "Identific", "Oveja"},
          {"Bolo", "Bolo", "Transponder"},
          {"CodSana", "CodSana", "Código de saneamiento"}}},
        {"OTRASBOLOS", false, "OtrasBolos.dat", "OtrasBolos.ind", "Reidentificación ovejas no inscritas",
         {{"Bolo", "Bolo", "Transponder"}}},
        {"PARTO", false, "Nacimien.dat", "Nacimien.ind", "Nacimientos",
         {{"Parto_Madre", "dtos(fechaparto)+madre+numprov", "Fecha de parto"},
          {"NumProv", "numprov", "Número provisional"},
          {"NumDef", "numdef", "Número definitivo"},
          {"Madre", "Madre", "Código de la madre"}}},
        {"PREMIOS", false, "Premios.dat", "Premios.ind", "Premios", {{"Identific", "Identific", "Oveja"}}},
        {"PRODUC", false, "Produc.dat", "Produc.ind", "Producciones",
         {{"Identific", "Ident+Dtos( Fech_Parto)", "Oveja"}}},
        {"RCONTROL", false, "RControl.dat", "RControl.ind", "Controles", {{"Identific", "Identific", "Oveja"}}},
        {"SANAS", false, "Saneadas.dat", "Saneadas.ind", "Saneamiento",
         {{"Identific", "Identific", "Oveja"}, {"CodSana", "CodSana", "Código de saneamiento"}}},
        {"TBLBOLOS", false, "TblBolos.dat", "TblBolos.ind", "Tabla de bolos", {{"Raiz", "Raiz", "Raiz"}}},
        {"TBLMACHO", false, "TblMacho.dat", "TblMacho.ind", "Tabla de machos para inseminadores",
         {{"Codigo", "Codigo", "Macho"}}},
        {"TRAT", false, "Tratamie.dat", "Tratamie.ind", "Tratamientos",
         {{"Identific", "Ident+Dtos(fecha)", "Oveja y tratamientos"},
          {"Tratamiento", "Tratamien+Dtos(fecha)", "Tratamientos"}}},
        {"UBRES", false, "Ubres.dat", "Ubres.ind", "Morfología",
         {{"Identific", "Identific", "Oveja"}, {"Fecha", "Dtos(Fecha)+Identific", "Fecha"}}},
        {"VOLTRAS", false, "Voltras.dat", "Voltras.ind", "Volantes de traslado",
         {{"Numero", "Numero", "Número de volante"}, {"Fecha", "Fecha", "Fecha de traslado"}}},
        {"VGCARNE", false, "VgCarne.Dat", "VgCarne.ind", "Valoración genética carne",
         {{"Identific", "Identific+Dtos( Fecha)", "Identificación"}}},
        {"VGLECHE", false, "VgLeche.Dat", "VgLeche.ind", "Valoración genética de leche",
         {{"Identific", "Identific+Dtos( Fecha)", "Identificación"}}},
    };
    return list;
}
} // namespace FILE_LOCAL

// An empty name stays empty, whatever the extension. If the name contains no dot, the extension is
// appended; any dot at all prevents this. The result is then upper-cased, so "Notas" becomes
// "NOTAS.DAT" and "Cubricio.Ind" becomes "CUBRICIO.IND".
std::string withExtension(const std::string& name, const char* extension)
{
    if (name.empty()) return {};
    return shell::upperAscii(name.find('.') == std::string::npos ? name + extension : name);
}

}  // namespace

// Returns "" when the key was not found, because cFileDat is then empty.
std::string TFileDat::GetFileDat() const { return withExtension(cFileDat, ".DAT"); }

std::string TFileDat::GetFileInd() const { return withExtension(cFileInd, ".IND"); }

// cAlias holds the upper-cased key even when no entry matches. In that case the file names, tags
// and message stay empty.
TFileDat FILEDAT(std::string_view key)
{
    TFileDat entry;
    entry.cAlias = shell::upperAscii(key);
    for (const auto& e : FILE_LOCAL::catalogo()) {
        if (!shell::catalogKeyMatches(entry.cAlias, e.key, e.exact)) continue;
        entry.cFileDat = e.fileDat;
        entry.cFileInd = e.fileInd;
        entry.aIndices = e.tags;
        entry.cMsg = e.msg;
        break;
    }
    // Runs whether or not a catalog entry matched, and passes the upper-cased alias, so a catalog
    // key such as AGALAXIA gets files and tags but an empty structure.
    entry.aEstruct = ESTRUCTURA(entry.cAlias);
    return entry;
}

std::string indexBaseName(std::string_view key)
{
    // Uses the raw cFileInd, not GetFileInd, so the case is kept: CUB gives "Cubricio". A name
    // without a dot comes back whole, because rfind returns npos. An unknown key gives "".
    const std::string file = FILEDAT(key).cFileInd;
    return file.substr(0, file.rfind('.'));
}
