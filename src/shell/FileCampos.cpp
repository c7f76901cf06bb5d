/*
 * Installs display conversions on a DBF data set so that coded fields are shown as text. Each
 * Conversion reads one field from the data set and formats it, mostly through helpers from the
 * common headers. The catalog groups these conversions under one or more keys, with an exact flag
 * per group. FILECAMPOS takes the first group whose keys match, using catalogKeyMatches. For each
 * field in that group it installs a display hook that calls the conversion with the field name,
 * then stops, so later groups never apply.
 */
#include "shell/FileCampos.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "shell/Estructura.h"

#include <functional>
#include <vector>

namespace {

using Conversion = std::function<QString(kit::TDbfDataSet&, const QString& field)>;

// Trims whitespace from both ends of the field text, so a padded DBF character field such as "M "
// compares equal to a one-letter code.
QString texto(kit::TDbfDataSet& ds, const QString& f) { return ds.getString(f).trimmed(); }

const Conversion crotal = [](kit::TDbfDataSet& ds, const QString& f) { return SAYCROTAL(ds.getString(f)); };
const Conversion bolo = [](kit::TDbfDataSet& ds, const QString& f) { return SAYBOLO(ds.getString(f)); };
// Only a trimmed value of exactly "M" gives Macho; every other value, including an empty field,
// shows Hembra.
const Conversion sexo = [](kit::TDbfDataSet& ds, const QString& f) {
    return texto(ds, f) == u"M" ? QStringLiteral("Macho") : QStringLiteral("Hembra");
};
const Conversion sexoCodigo = [](kit::TDbfDataSet& ds, const QString& f) { return TXTSEXO(texto(ds, f)); };
const Conversion fecha = [](kit::TDbfDataSet& ds, const QString& f) { return DTOC2(ds.getDate(f)); };
const Conversion tipoParto = [](kit::TDbfDataSet& ds, const QString& f) { return TIPOPARTO(texto(ds, f)); };
const Conversion descOtras = [](kit::TDbfDataSet& ds, const QString& f) { return ATXTDESCOTRAS(texto(ds, f)); };
const Conversion siNo = [](kit::TDbfDataSet& ds, const QString& f) { return ASELECT(ASINO(), texto(ds, f)); };
// Shows one " *" per unit of the number, with negatives clamped to zero. The int() conversion
// truncates, so 3 shows " * * *" and 2.7 shows " * *".
const Conversion estrellas = [](kit::TDbfDataSet& ds, const QString& f) {
    return QStringLiteral(" *").repeated(std::max(0, int(ds.getNumber(f))));
};
const Conversion numero = [](kit::TDbfDataSet& ds, const QString& f) { return NTRIM(ds.getNumber(f)); };
const Conversion numero0 = [](kit::TDbfDataSet& ds, const QString& f) { return NTRIM0(ds.getNumber(f)); };
const Conversion decimales5 = [](kit::TDbfDataSet& ds, const QString& f) { return NTRIM(ds.getNumber(f), 5); };
const Conversion igp = [](kit::TDbfDataSet& ds, const QString& f) { return SAYIGP(texto(ds, f)); };
// The data set already gives table text as screen text.
const Conversion pantalla = [](kit::TDbfDataSet& ds, const QString& f) { return texto(ds, f); };
const Conversion cubTipo = [](kit::TDbfDataSet& ds, const QString& f) { return CUBTIPO(texto(ds, f)); };
const Conversion cubNota = [](kit::TDbfDataSet& ds, const QString& f) { return CUBNOTA(texto(ds, f)); };

// Points at one of the namespace-scope Conversion objects above, which live for the whole run.
// FILECAMPOS copies the object itself into each hook it installs.
struct Campo {
    const char* field;
    const Conversion* conversion;
};

// Several keys can share one conversion list, as GENEALO and BAJAS do. The exact flag applies to
// every key of the entry.
struct Campos {
    std::vector<const char*> keys;
    bool exact;
    std::vector<Campo> campos;
};

const std::vector<Campos>& catalogo()
{
    // Only the first matching entry applies. OTRAS is exact, so OTRASBOLOS matches nothing and
    // gets no conversions. The word here is PARTOS, so key "PARTO" does not match it, because the
    // key must begin with the word.
    static const std::vector<Campos> list = {
        {{"OTRAS"}, true,
         {{"CodSana", &crotal}, {"Bolo", &bolo}, {"Sexo", &sexo}, {"Nacimiento", &fecha}, {"Tipo_nac", &tipoParto},
          {"MotivoDesc", &descOtras}, {"Maedi", &siNo}}},
        {{"GENEALO", "BAJAS"}, false,
         {{"Bolo", &bolo}, {"Estrellas", &estrellas}, {"Sexo", &sexo}, {"Tipo_nac", &tipoParto},
          {"Nacimiento", &fecha}, {"FRNac", &fecha}, {"FRDef", &fecha}, {"FRGen", &fecha}, {"Puntos", &numero},
          {"Rnac", &numero0}, {"RMer", &numero0}, {"RDef", &numero0}, {"ValorGenet", &decimales5}}},
        {{"AUXILIAR"}, false,
         {{"Bolo", &bolo}, {"Estrellas", &estrellas}, {"FechaI", &fecha}, {"Puntos", &numero},
          {"RtroFund", &numero0}, {"RtroAux", &numero0}, {"ValorGenet", &decimales5}}},
        {{"RCONTROL"}, false, {{"FParto", &fecha}, {"Secado", &fecha}, {"nCrias", &numero}}},
        {{"PRODUC"}, false, {{"Bolo", &bolo}, {"Estrellas", &estrellas}}},
        {{"PARTOS"}, false,
         {{"Sexo", &sexoCodigo}, {"NCrias", &numero0}, {"Puntos", &numero0}, {"FechaParto", &fecha},
          {"FechaBaja", &fecha}, {"FechaDescl", &fecha}, {"FechaCarne", &fecha}, {"EstadoIgp", &igp},
          {"Comentario", &pantalla}}},
        {{"CUB"}, false, {{"Fecha", &fecha}, {"Tipo", &cubTipo}, {"Observa", &cubNota}}},
        {{"TRAT"}, false, {{"Fecha", &fecha}, {"Tratamien", &pantalla}}},
    };
    return list;
}

} // namespace

void FILECAMPOS(std::string_view key, kit::TDbfDataSet& dataSet)
{
    for (const Campos& entry : catalogo()) {
        bool matches = false;
        // Once a key of the entry has matched, the || short-circuits the remaining checks.
        for (const char* word : entry.keys) matches = matches || shell::catalogKeyMatches(key, word, entry.exact);
        if (!matches)
            continue;
        for (const Campo& c : entry.campos) {
            // The field names are ASCII literals, so reading them as Latin-1 gives the same text.
            const QString field = QLatin1String(c.field);
            // A table of an older structure may lack a field; it keeps its plain text.
            if (dataSet.isOpen() && !dataSet.hasField(field))
                continue;
            // The hook captures a copy of the conversion and the field name, so it does not depend
            // on this loop or the catalog entry. On a data set that is not open, the field check
            // above is skipped and every conversion is installed.
            const Conversion conversion = *c.conversion;
            dataSet.setDisplay(field, [conversion, field](kit::TDbfDataSet& ds) { return conversion(ds, field); });
        }
        // Stops after the first matching entry, even if a later entry would also match. A key with
        // no match leaves the data set unchanged.
        return;
    }
}
