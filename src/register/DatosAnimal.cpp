/*
 * Reads an animal's register data and lamb history from the xBase tables. leeRegistro tries the
 * registers in the order a letter string gives, either through open data sets or through
 * RegistrosLeidos, which reads each register once into a TablaPorCodigo. Both paths fill
 * DatosRegistro through the same deGenealogico and deAuxiliar, each over a small field reader. The
 * data-set paths keep each table's position with SavedPosition, so screens browsing those tables
 * are not moved. addPartos and addParto fold lamb records into per-date rows, which ordenaPartos
 * sorts and resumenPartos totals; escribe wraps the few writes.
 */
#include "register/DatosAnimal.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/TablaPorCodigo.h"
#include "kit/Settings.h"
#include "kit/DbfDataSet.h"
#include "register/Campos.h"
#include "xbase/error.h"
#include "xbase/workarea.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <optional>

namespace registro {

namespace {

bool standsOn(kit::TDbfDataSet* ds, const QString& codigo)
{
    // A seek result alone is not taken as a hit: the record reached must carry exactly the code. A
    // null or closed set answers false.
    return ds && ds->isOpen() && ds->seek(kit::DbfKey(codigo)) && ds->getString(QStringLiteral("Identific")) == codigo;
}

xbase::Date fechaCampo(const kit::TDbfDataSet& ds, const char* field)
{
    const QString name = QLatin1String(field);
    return ds.hasField(name) ? ds.getDate(name) : xbase::Date();
}

} // namespace

// Blanks are trimmed, then the code is padded or cut to kAnchoCodigo; with a width of 10, " AB12"
// becomes "AB12" followed by six blanks.
QString padded(const QString& codigo) { return codigo.trimmed().leftJustified(kAnchoCodigo, QLatin1Char(' '), true); }

QString identProduccion(const kit::TDbfDataSet& produc) { return produc.getString(QStringLiteral("Ident")); }

kit::TDbfDataSet* dataSetDe(const QObject* screen, const char* name)
{
    if (!screen) return nullptr;
    const QString wanted = QLatin1String(name);
    // findChildren searches the whole child tree, and the first match in its order wins.
    for (kit::TDbfDataSet* ds : screen->findChildren<kit::TDbfDataSet*>())
        if (ds->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return ds;
    return nullptr;
}

std::pair<QString, QString> padresDe(const QString& codigo, kit::TDbfDataSet* genealo, kit::TDbfDataSet* bajas)
{
    for (kit::TDbfDataSet* ds : {genealo, bajas}) {
        // An empty code or a missing register is skipped, so a code found nowhere gives a pair of
        // empty strings.
        if (!ds || !ds->isOpen() || codigo.trimmed().isEmpty()) continue;
        // Puts the data set back on its record when this iteration ends, whether the code was
        // found or not.
        kit::TDbfDataSet::SavedPosition keep(*ds);
        // Returned as {mother, father}, the order callers unpack.
        if (standsOn(ds, padded(codigo))) return {campoTexto(*ds, "Madre"), campoTexto(*ds, "Padre")};
    }
    return {};
}

DatosRegistro leeRegistro(const QString& codigo, kit::TDbfDataSet* genealo, kit::TDbfDataSet* bajas,
                          kit::TDbfDataSet* auxiliar)
{
    return leeRegistro(codigo, QStringLiteral("GBA"), genealo, bajas, auxiliar);
}

namespace {

// The fields of a genealogy or culled record and of an auxiliary one that a DatosRegistro
// takes, read through `campos` (texto, numero, fecha by field name; a missing field is empty).
template <class Campos>
void deGenealogico(DatosRegistro& d, const char* letter, const Campos& c)
{
    // cFile takes the letter of the register read. A field the reader lacks comes back empty or 0,
    // so older table editions still fill the rest.
    d.cFile = QLatin1String(letter);
    d.dNace = c.fecha("Nacimiento");
    d.dBaja = c.fecha("FBaja");
    d.nPuntos = c.numero("Puntos");
    d.cBolo = c.texto("Bolo");
    d.cGenotipo = c.texto("Genotipo");
    d.cSexo = c.texto("Sexo");
    d.cPadre = c.texto("Padre");
    d.cMadre = c.texto("Madre");
    d.nRtroNac = c.numero("RNac");
    d.nRtroDef = c.numero("RDef");
    d.cTipoNac = c.texto("Tipo_Nac");
}

template <class Campos>
void deAuxiliar(DatosRegistro& d, const Campos& c)
{
    // The auxiliary register gives no parents, culling date or registration numbers, so those keep
    // their defaults. Its FechaI lands in dNace, and the sex is always "H".
    d.cFile = QStringLiteral("A");
    d.dNace = c.fecha("FechaI");
    d.nPuntos = c.numero("Puntos");
    d.cBolo = c.texto("Bolo");
    d.cGenotipo = c.texto("Genotipo");
    d.cSexo = QStringLiteral("H");
}

// The fields of the record a data set stands on.
struct CamposDataSet {
    const kit::TDbfDataSet& ds;
    QString texto(const char* f) const { return campoTexto(ds, f); }
    double numero(const char* f) const { return campoNumero(ds, f); }
    xbase::Date fecha(const char* f) const { return fechaCampo(ds, f); }
};

// CamposLeidos::indice counts on this order. Every field deGenealogico reads must be listed here,
// or its lookup index is -1.
const std::vector<const char*> kCamposGenealogico{"Identific", "Nacimiento", "FBaja", "Puntos", "Bolo", "Genotipo",
                                                  "Sexo", "Padre", "Madre", "RNac", "RDef", "Tipo_Nac"};
const std::vector<const char*> kCamposAuxiliar{"Codigo", "FechaI", "Puntos", "Bolo", "Genotipo"};

// The fields of a record of a register read once.
struct CamposLeidos {
    const TablaPorCodigo& t;
    const std::vector<const char*>& nombres;
    uint32_t recno;
    // A linear search by name: in the genealogy list "Puntos" gives 3.
    int indice(const char* f) const
    {
        for (size_t i = 0; i < nombres.size(); ++i)
            if (std::strcmp(nombres[i], f) == 0) return int(i);
        return -1;
    }
    // Trimmed like campoTexto, so both reading paths give the same strings.
    QString texto(const char* f) const { return SETTEXTO(t.str(recno, indice(f))).trimmed(); }
    double numero(const char* f) const { return t.number(recno, indice(f)); }
    xbase::Date fecha(const char* f) const { return t.date(recno, indice(f)); }
};

} // namespace

DatosRegistro leeRegistro(const QString& codigo, const QString& orden, kit::TDbfDataSet* genealo,
                          kit::TDbfDataSet* bajas, kit::TDbfDataSet* auxiliar)
{
    DatosRegistro d;
    const QString code = padded(codigo);
    // An empty code returns the blank DatosRegistro (cFile " ") without touching any table.
    if (code.trimmed().isEmpty()) return d;
    auto genealogico = [&](kit::TDbfDataSet* ds, const char* letter) {
        if (!ds || !ds->isOpen()) return false;
        kit::TDbfDataSet::SavedPosition keep(*ds);
        if (!standsOn(ds, code)) return false;
        deGenealogico(d, letter, CamposDataSet{*ds});
        return true;
    };
    auto fundacion = [&] {
        if (!auxiliar || !auxiliar->isOpen()) return false;
        kit::TDbfDataSet::SavedPosition keep(*auxiliar);
        // The auxiliary register is keyed on Codigo, so the match is checked on that field against
        // the padded code.
        if (!auxiliar->seek(kit::DbfKey(code)) || auxiliar->getString(QStringLiteral("Codigo")) != code) return false;
        deAuxiliar(d, CamposDataSet{*auxiliar});
        return true;
    };
    // The first register that has the code fills the result and ends the search. Letters other
    // than G, B and A are ignored, so with "GA" the culled animals are never looked at.
    for (const QChar letra : orden) {
        const bool hallado = letra == u'G'   ? genealogico(genealo, "G")
                             : letra == u'B' ? genealogico(bajas, "B")
                             : letra == u'A' ? fundacion()
                                             : false;
        if (hallado) break;
    }
    return d;
}

RegistrosLeidos::RegistrosLeidos(kit::TDbfDataSet* genealo, kit::TDbfDataSet* bajas, kit::TDbfDataSet* auxiliar)
{
    auto lee = [](kit::TDbfDataSet* ds, const char* tag, const std::vector<const char*>& campos) {
        // A null or closed data set leaves its member null, which leeRegistro reads as a register
        // without the animal.
        return ds && ds->isOpen() ? std::make_unique<TablaPorCodigo>(ds->workArea(), tag, campos) : nullptr;
    };
    genealo_ = lee(genealo, "Identific", kCamposGenealogico);
    bajas_ = lee(bajas, "Identific", kCamposGenealogico);
    auxiliar_ = lee(auxiliar, "Codigo", kCamposAuxiliar);
}

RegistrosLeidos::~RegistrosLeidos() = default;

DatosRegistro leeRegistro(const QString& codigo, const QString& orden, const RegistrosLeidos& registros)
{
    DatosRegistro d;
    const QString code = padded(codigo);
    if (code.trimmed().isEmpty()) return d;
    // The first record of the code in the tag's order, as a seek finds it.
    auto primero = [&](const std::unique_ptr<TablaPorCodigo>& t) -> std::optional<uint32_t> {
        if (!t) return std::nullopt;
        // de gives the record numbers stored under the code, in tag order, so front() is the one a
        // seek would land on.
        const std::span<const uint32_t> r = t->de(code);
        if (r.empty()) return std::nullopt;
        return r.front();
    };
    for (const QChar letra : orden) {
        if (letra == u'G' || letra == u'B') {
            const auto& t = letra == u'G' ? registros.genealo_ : registros.bajas_;
            if (const auto r = primero(t)) {
                deGenealogico(d, letra == u'G' ? "G" : "B", CamposLeidos{*t, kCamposGenealogico, *r});
                break;
            }
        } else if (letra == u'A') {
            if (const auto r = primero(registros.auxiliar_)) {
                deAuxiliar(d, CamposLeidos{*registros.auxiliar_, kCamposAuxiliar, *r});
                break;
            }
        }
    }
    return d;
}

void addPartos(kit::TDbfDataSet& nacimien, const QString& madre, std::vector<FilaParto>& filas)
{
    // Padded the same way as the tag keys, so the seek and the Madre comparison match the stored
    // values.
    const QString code = padded(madre);
    if (!nacimien.isOpen() || code.trimmed().isEmpty()) return;
    kit::TDbfDataSet::SavedPosition keep(nacimien);
    const QString madreField = QStringLiteral("Madre");
    // Checked once before the walk. In tables without these fields, no record counts as gone or as
    // having a meat date.
    const bool conBaja = nacimien.hasField(QStringLiteral("FechaBaja"));
    const bool conCarne = nacimien.hasField(QStringLiteral("FechaCarne"));
    // Walks forward from the mother's first record while Madre still equals the code, which relies
    // on nacimien being in its Madre order. A failed seek skips the walk entirely.
    for (bool at = nacimien.seek(kit::DbfKey(code)); at && !nacimien.eof() && nacimien.getString(madreField) == code;
         nacimien.skip()) {
        addParto(filas, nacimien.getDate(QStringLiteral("FechaParto")), nacimien.getNumber(QStringLiteral("NCrias")),
                 campoNumero(nacimien, "Puntos"), conBaja && !nacimien.getDate(QStringLiteral("FechaBaja")).empty(),
                 conCarne && !nacimien.getDate(QStringLiteral("FechaCarne")).empty());
    }
}

void addParto(std::vector<FilaParto>& filas, xbase::Date fecha, double nCrias, double nPuntos, bool baja, bool carne)
{
    // Rows are matched by date alone, so records of one lambing date merge, even across calls.
    auto row = std::find_if(filas.begin(), filas.end(), [&](const FilaParto& f) { return f.fecha == fecha; });
    if (row == filas.end()) {
        // A new row starts with no lambs and takes the points of the record that opened it; later
        // records of the same date do not change them.
        filas.push_back({fecha, 0, nPuntos});
        row = filas.end() - 1;
    }
    // Counts records, not litter size: two records of one date, each with NCRIAS 2, give nCrias 2
    // for that row. A record with NCRIAS 0 still opens a row.
    if (nCrias > 0) ++row->nCrias;
    if (baja) ++row->nBajas;
    if (carne) ++row->nCarne;
}

void ordenaPartos(std::vector<FilaParto>& filas)
{
    // A stable sort, so rows of equal date stay in the order they were added.
    std::stable_sort(filas.begin(), filas.end(), [](const FilaParto& a, const FilaParto& b) { return a.fecha < b.fecha; });
}

ResumenPartos resumenPartos(const std::vector<FilaParto>& filas)
{
    ResumenPartos r;
    // Each row is one lambing: rows with 2 and 1 lambs give nPartos 2, nCrias 3 and a mean of 1.5.
    r.nPartos = int(filas.size());
    for (const FilaParto& f : filas) r.nCrias += f.nCrias;
    return r;
}

TGanaderia leeGanaderia(const QString& sigla)
{
    TGanaderia g;
    g.cSigla = sigla.left(2);
    const QString path = kit::localPath(QStringLiteral("ganaderi.dat"));
    // Only the first two characters form the farm code. An empty code or a missing table returns
    // the blank record with the code kept.
    if (g.cSigla.trimmed().isEmpty() || !QFileInfo::exists(path)) return g;
    try {
        auto area = xbase::WorkArea::open(path.toStdString(), {true, true, "GANADERI"});
        auto text = [&](const char* field) {
            // A field the table lacks reads as empty, as campoTexto does for data sets.
            return area->fieldIndex(field) < 0 ? QString() : SETTEXTO(area->getString(field)).trimmed();
        };
        // A full scan from the top that stops at the first record whose SIGLA matches.
        for (area->goTop(); !area->eof(); area->skip(1)) {
            if (text("SIGLA") != g.cSigla) continue;
            g.lEncontrada = true;
            g.cGanadero = text("GANADERO");
            g.cDireccion = text("DIRECCION");
            g.cPoblacion = text("POBLACION");
            // The postcode and the province code are joined by four blanks into one line.
            g.cProvincia = text("CPOSTAL") + QStringLiteral("    ") + text("CPROVINCIA");
            g.cTelefono = text("TELEFONO");
            g.cExplotacion = text("EXPLOTAC");
            g.cNucleo = text("NUCLEO");
            g.cNumExplot = text("NUMEXPLOT");
            g.cNombreProvincia = text("PROVINCIA");
            break;
        }
    } catch (const std::exception&) {
        // A farm table that cannot be read leaves the card's farm blank, as a missing farm does.
    }
    return g;
}

double edadAnnos(xbase::Date desde, xbase::Date hasta)
{
    // Either date empty gives 0. Otherwise the days between are divided by 365, so 730 days give
    // 2.0; leap days are not allowed for.
    if (desde.empty() || hasta.empty()) return 0.0;
    return double(hasta - desde) / 365.0;
}

double edadRegistro(const DatosRegistro& registro, xbase::Date hoy)
{
    if (!registro.enRegistro()) return 0.0;
    // A culled animal's age stops at its culling date; others are aged to hoy.
    return edadAnnos(registro.dNace, registro.cFile == u"B" ? registro.dBaja : hoy);
}

bool escribe(kit::TDbfDataSet& ds, const QString& fallo, const std::function<bool()>& change)
{
    try {
        // Only xbase::Error is handled here; any other exception passes to the caller.
        return change();
    } catch (const xbase::Error& e) {
        try {
            // Drops the half-done record edit before unlocking, so the set is back in browse
            // state.
            if (ds.state() != kit::TDbfDataSet::State::Browse) ds.cancel();
            ds.unlock();
        } catch (const xbase::Error&) {
            // The table refuses every write now; the user hears of it below.
        }
        // Shown once both cleanup steps have been tried: fallo first, then the table's error text.
        ERROR(fallo + common::tableErrorText(e));
        return false;
    }
}

} // namespace registro
