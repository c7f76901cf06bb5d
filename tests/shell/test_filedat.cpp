/*
 * Pins the catalog FILEDAT builds for a key: the upper-cased alias, data and index file names,
 * display message, index tags with their expressions, and the structure that only created tables
 * carry. tagsText flattens a tag list to one line, so a whole entry compares at once. KeyLookup
 * checks which entry a key reaches under the prefix rule and the exact entries. EveryEntry fixes
 * the names and tags of the entries it lists. FileNamesForOpening checks how GetFileDat and
 * GetFileInd upper-case names and add a default extension when the name has no dot.
 */
#include "shell/FileDat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "Tag: expression (description); ..." so that a whole tag list reads as one line.
std::string tagsText(const std::vector<TagInfo>& tags)
{
    // A tag named "Padre" with key "Padre+Madre" and description "Macho y oveja" becomes "Padre:
    // Padre+Madre (Macho y oveja)"; tags are joined with "; ", and an empty list gives "".
    std::string out;
    for (const auto& t : tags) {
        if (!out.empty()) out += "; ";
        out += t.name + ": " + t.key + " (" + t.description + ")";
    }
    return out;
}

}  // namespace

// Which entry a key finds: words are prefixes of the key, except the two exact entries, and the
// first entry in catalog order wins.
TEST(FileDat, KeyLookup)
{
    // An empty fileDat, zero tags and a null firstTag together mean the key finds no entry.
    struct Case {
        const char* key;
        const char* alias;
        const char* fileDat;
        const char* fileInd;
        size_t tags;
        const char* firstTag;
    } cases[] = {
        {"Partos", "PARTOS", "Nacimien.dat", "Nacimien.ind", 4, "Parto_Madre"},
        {"PARTO2", "PARTO2", "Nacimien.dat", "Nacimien.ind", 4, "Parto_Madre"},
        {"parto", "PARTO", "Nacimien.dat", "Nacimien.ind", 4, "Parto_Madre"},
        {"CUB", "CUB", "Cubricio.dat", "Cubricio.Ind", 2, "Padre"},
        {"CUBRICION", "CUBRICION", "Cubricio.dat", "Cubricio.Ind", 2, "Padre"},
        {"cub", "CUB", "Cubricio.dat", "Cubricio.Ind", 2, "Padre"},
        {"OTRAS", "OTRAS", "Otras.dat", "Otras.ind", 3, "Identific"},
        {"otras", "OTRAS", "Otras.dat", "Otras.ind", 3, "Identific"},
        {"OTRASX", "OTRASX", "", "", 0, nullptr},
        {"OTRASBOLOS", "OTRASBOLOS", "OtrasBolos.dat", "OtrasBolos.ind", 1, "Bolo"},
        {"OtrasBolos", "OTRASBOLOS", "OtrasBolos.dat", "OtrasBolos.ind", 1, "Bolo"},
        {"LIBROCENSO", "LIBROCENSO", "LibroAltasBajas.dat", "LibroAltasBajas.ind", 2, "Tipo"},
        {"LibroCenso", "LIBROCENSO", "LibroAltasBajas.dat", "LibroAltasBajas.ind", 2, "Tipo"},
        {"LIBROCENSO2", "LIBROCENSO2", "", "", 0, nullptr},
        {"LIBROCENSOLOTES", "LIBROCENSOLOTES", "LibroAltasBajasLotes.dat", "LibroAltasBajasLotes.ind", 2, "Tipo"},
        {"LibroCensoLotes", "LIBROCENSOLOTES", "LibroAltasBajasLotes.dat", "LibroAltasBajasLotes.ind", 2, "Tipo"},
        {"XYZ", "XYZ", "", "", 0, nullptr},
        {"", "", "", "", 0, nullptr},
        {"PART", "PART", "", "", 0, nullptr},  // shorter than the word: no match
        {"Genomica", "GENOMICA", "Genomica.dat", "Genomica.ind", 1, "Identific"},
        {"GENEALOGIA", "GENEALOGIA", "Genealo.dat", "Genealo.ind", 2, "Identific"},
        {"ANOTAR", "ANOTAR", "IdentNot.dat", "IdentNot.ind", 1, "Ident"},
        {"IDENTNOT", "IDENTNOT", "Identnot.dat", "IdentNot.ind", 1, "Identific"},
        {"Trat", "TRAT", "Tratamie.dat", "Tratamie.ind", 2, "Identific"},
        {"vgcarne", "VGCARNE", "VgCarne.Dat", "VgCarne.ind", 1, "Identific"},
        {"CMSUSPENSAS", "CMSUSPENSAS", "CmSuspensas.dat", "CmSuspensas.Ind", 1, "Identific"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // "CUBRICION" reaches Cubricio.dat because it begins with the word "CUB", and "GENEALOGIA"
        // reaches Genealo.dat through "GENEALO". "OTRASX" and "LIBROCENSO2" find nothing even
        // though they begin with "OTRAS" and "LIBROCENSO", which marks those two as exact entries.
        // "LIBROCENSOLOTES" still reaches its own entry.
        const TFileDat f = FILEDAT(c.key);
        // "otras" gives "OTRAS" and "XYZ" gives "XYZ": the alias is the key upper-cased, whether
        // or not an entry matches.
        EXPECT_EQ(f.cAlias, c.alias);
        EXPECT_EQ(f.cFileDat, c.fileDat);
        EXPECT_EQ(f.cFileInd, c.fileInd);
        // The assert ends a case with the wrong tag count before front() could read an empty list.
        ASSERT_EQ(f.aIndices.size(), c.tags);
        if (c.firstTag)
            EXPECT_EQ(f.aIndices.front().name, c.firstTag);
        else
            EXPECT_EQ(f.cMsg, "");
    }
}

// Every entry in full: display name and tags with their expressions exactly as the index files
// are built from them.
TEST(FileDat, EveryEntry)
{
    // tags holds the expected tagsText line, so expressions must match character for character,
    // including the spaces inside "Dtos( Fecha )".
    struct Case {
        const char* key;
        const char* fileDat;
        const char* fileInd;
        const char* msg;
        const char* tags;
    } cases[] = {
        {"AGALAXIA", "Agalaxia.dat", "Agalaxia.ind", "Agalaxia", "Identific: Identific+anno (Oveja)"},
        {"ANOTAR", "IdentNot.dat", "IdentNot.ind", "Anotaciones", "Ident: Ident (Oveja)"},
        {"AUXILIAR", "Fundacio.dat", "Fundacio.ind", "Auxiliar",
         "Codigo: Codigo (Oveja); Bolo: Bolo (Transponder)"},
        {"BAJAS", "Bajas.dat", "Bajas.ind", "Bajas", "Identific: Identific (Oveja); Bolo: Bolo (Transponder)"},
        {"CEAS", "Ceas.dat", "Ceas.ind", "Ceas", "Sigla: Sigla+Cea (Sigla)"},
        {"CMSUSPENSAS", "CmSuspensas.dat", "CmSuspensas.Ind", "Hembras de C.M. suspensas",
         "Identific: Identific (Oveja)"},
        {"CUB", "Cubricio.dat", "Cubricio.Ind", "Cubriciones",
         "Padre: Padre+Madre (Macho y oveja); Madre: Madre+Dtos( Fecha ) (Oveja y fecha de cubrición)"},
        {"EQUIVALE", "Equivale.dat", "Equivale.ind", "Bolos duplicados", "Bolo: Bolo (Bolos)"},
        {"GENEALO", "Genealo.dat", "Genealo.ind", "Genealogías",
         "Identific: Identific (Oveja); Bolo: Bolo (Transponder)"},
        {"GENOMICA", "Genomica.dat", "Genomica.ind", "Genómica", "Identific: Identific (Oveja)"},
        {"IDENTNOT", "Identnot.dat", "IdentNot.ind", "Anotaciones", "Identific: Ident (Oveja)"},
        {"LIBROALIMENTACION", "LibroAlimentacion.dat", "LibroAlimentacion.ind", "Libro Alimentación",
         "Tipo: Version+Tipo+Dtos( Fecha ) (Fecha); "
         "Hoja: Version+Tipo+Str(Hoja, 4)+Str(Linea, 2)+Dtos( Fecha ) (Hoja)"},
        {"LIBROCENSO", "LibroAltasBajas.dat", "LibroAltasBajas.ind", "Libro de altas y bajas",
         "Tipo: Version+Tipo+Dtos( Fecha ) (Fecha); "
         "Hoja: Version+Tipo+Str(Hoja, 4)+Str(Linea, 2)+Dtos( Fecha ) (Hoja)"},
        {"LIBROCENSOLOTES", "LibroAltasBajasLotes.dat", "LibroAltasBajasLotes.ind",
         "Libro de altas y bajas por lotes",
         "Tipo: Tipo+Dtos( Fecha ) (Fecha); Hoja: Tipo+Str(Hoja, 4)+Str(Linea, 2)+Dtos( Fecha ) (Hoja)"},
        {"LIBROMEDICAMENTOS", "LibroMedicamentos.dat", "LibroMedicamentos.ind", "Libro Medicamentos",
         "Tipo: Version+Tipo+Dtos( Fecha ) (Fecha); "
         "Hoja: Version+Tipo+Str(Hoja, 4)+Str(Linea, 2)+Dtos( Fecha ) (Hoja)"},
        {"LIBROPIENSOS", "LibroPiensos.dat", "LibroPiensos.ind", "Libro Piensos Medicamentosos",
         "Tipo: Version+Tipo+Dtos( Fecha ) (Fecha); "
         "Hoja: Version+Tipo+Str(Hoja, 4)+Str(Linea, 2)+Dtos( Fecha ) (Hoja)"},
        {"LIBROENTREGAS", "LibroEntregas.dat", "LibroEntregas.ind", "Libro entregas de leche",
         "Fecha: Fecha (Fecha); Hoja: Str(Hoja, 4)+Str(Linea, 2)+Dtos( Fecha ) (Hoja)"},
        {"MAEDI", "Maedi.dat", "Maedi.ind", "Maedi", "Identific: Identific+anno (Oveja)"},
        {"NOTAS", "Notas.dat", "Notas.ind", "Notas", "Indice: DbtIndice(dbt_indice+dbt_orden) (Notas)"},
        {"OVIS", "Ovis.dat", "Ovis.ind", "B. Ovis", "Identific: Identific+anno (Oveja)"},
        {"OTRAS", "Otras.dat", "Otras.ind", "Ovejas no inscritas",
         "Identific: Identific (Oveja); Bolo: Bolo (Transponder); CodSana: CodSana (Código de saneamiento)"},
        {"OTRASBOLOS", "OtrasBolos.dat", "OtrasBolos.ind", "Reidentificación ovejas no inscritas",
         "Bolo: Bolo (Transponder)"},
        {"PARTO", "Nacimien.dat", "Nacimien.ind", "Nacimientos",
         "Parto_Madre: dtos(fechaparto)+madre+numprov (Fecha de parto); NumProv: numprov (Número provisional); "
         "NumDef: numdef (Número definitivo); Madre: Madre (Código de la madre)"},
        {"PREMIOS", "Premios.dat", "Premios.ind", "Premios", "Identific: Identific (Oveja)"},
        {"PRODUC", "Produc.dat", "Produc.ind", "Producciones", "Identific: Ident+Dtos( Fech_Parto) (Oveja)"},
        {"RCONTROL", "RControl.dat", "RControl.ind", "Controles", "Identific: Identific (Oveja)"},
        {"SANAS", "Saneadas.dat", "Saneadas.ind", "Saneamiento",
         "Identific: Identific (Oveja); CodSana: CodSana (Código de saneamiento)"},
        {"TBLBOLOS", "TblBolos.dat", "TblBolos.ind", "Tabla de bolos", "Raiz: Raiz (Raiz)"},
        {"TBLMACHO", "TblMacho.dat", "TblMacho.ind", "Tabla de machos para inseminadores",
         "Codigo: Codigo (Macho)"},
        {"TRAT", "Tratamie.dat", "Tratamie.ind", "Tratamientos",
         "Identific: Ident+Dtos(fecha) (Oveja y tratamientos); Tratamiento: Tratamien+Dtos(fecha) (Tratamientos)"},
        {"UBRES", "Ubres.dat", "Ubres.ind", "Morfología",
         "Identific: Identific (Oveja); Fecha: Dtos(Fecha)+Identific (Fecha)"},
        {"VOLTRAS", "Voltras.dat", "Voltras.ind", "Volantes de traslado",
         "Numero: Numero (Número de volante); Fecha: Fecha (Fecha de traslado)"},
        {"VGCARNE", "VgCarne.Dat", "VgCarne.ind", "Valoración genética carne",
         "Identific: Identific+Dtos( Fecha) (Identificación)"},
        {"VGLECHE", "VgLeche.Dat", "VgLeche.ind", "Valoración genética de leche",
         "Identific: Identific+Dtos( Fecha) (Identificación)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const TFileDat f = FILEDAT(c.key);
        // The register tags start with Version+Tipo, except in LIBROCENSOLOTES, whose structure
        // has no Version field, and LIBROENTREGAS, which keys on date, sheet and line only.
        EXPECT_EQ(f.cFileDat, c.fileDat);
        EXPECT_EQ(f.cFileInd, c.fileInd);
        EXPECT_EQ(f.cMsg, c.msg);
        // "ANOTAR" and "IDENTNOT" both show "Anotaciones" and key on Ident, but spell their data
        // file "IdentNot.dat" and "Identnot.dat" and name their tag "Ident" and "Identific";
        // GetFileDat upper-cases both to IDENTNOT.DAT.
        EXPECT_EQ(tagsText(f.aIndices), c.tags);
    }
}

// Only the tables the program creates carry a structure; keys that reach them through the
// prefix rule get it too, since MAKEFILES and the reindex lists spell them differently.
TEST(FileDat, StructureOnlyForCreatedTables)
{
    // The keys "PARTOS", "Parto" and "CUBRICION" reach the PARTO and CUB entries and carry their
    // 16- and 5-field structures.
    EXPECT_EQ(FILEDAT("PARTOS").aEstruct.size(), 16u);
    EXPECT_EQ(FILEDAT("Parto").aEstruct.front().name, "NumProv");
    EXPECT_EQ(FILEDAT("CUBRICION").aEstruct.size(), 5u);
    EXPECT_EQ(FILEDAT("LibroCensoLotes").aEstruct.front().name, "Tipo");
    EXPECT_EQ(FILEDAT("LibroCenso").aEstruct.front().name, "Version");
    EXPECT_EQ(FILEDAT("OTRAS").aEstruct.size(), 11u);
    EXPECT_EQ(FILEDAT("OTRASBOLOS").aEstruct.size(), 2u);
    // Association tables and notes have catalog entries but no structure, and keys with no entry
    // get none either.
    for (const char* key : {"GENEALO", "AUXILIAR", "BAJAS", "NOTAS", "IDENTNOT", "VGLECHE", "XYZ", "OTRASX"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(FILEDAT(key).aEstruct.empty());
    }
}

TEST(FileDat, FileNamesForOpening)
{
    struct Case {
        const char* fileDat;
        const char* fileInd;
        const char* dat;
        const char* ind;
    } cases[] = {
        {"Nacimien.dat", "Nacimien.ind", "NACIMIEN.DAT", "NACIMIEN.IND"},
        {"VgCarne.Dat", "CmSuspensas.Ind", "VGCARNE.DAT", "CMSUSPENSAS.IND"},
        {"Genealo", "Genealo", "GENEALO.DAT", "GENEALO.IND"},  // no dot: default extension
        {"Genealo.dbf", "genealo.cdx", "GENEALO.DBF", "GENEALO.CDX"},  // another extension stays
        {"datos.x/tabla", "", "DATOS.X/TABLA", ""},  // any dot counts
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileDat);
        // Only the two names are set on a default TFileDat, so the results depend on nothing from
        // the catalog.
        TFileDat f;
        f.cFileDat = c.fileDat;
        f.cFileInd = c.fileInd;
        // "Genealo" has no dot, so it becomes "GENEALO.DAT" and "GENEALO.IND", while "Genealo.dbf"
        // keeps its own extension; an empty name stays empty, with no extension added.
        EXPECT_EQ(f.GetFileDat(), c.dat);
        EXPECT_EQ(f.GetFileInd(), c.ind);
    }
    // The catalog's "LibroEntregas.dat" and "LibroEntregas.ind" come back upper-cased.
    EXPECT_EQ(FILEDAT("LibroEntregas").GetFileDat(), "LIBROENTREGAS.DAT");
    EXPECT_EQ(FILEDAT("LibroEntregas").GetFileInd(), "LIBROENTREGAS.IND");
    // An unknown key has an empty data name, so GetFileDat gives "" rather than a bare extension.
    EXPECT_EQ(FILEDAT("XYZ").GetFileDat(), "");
}
