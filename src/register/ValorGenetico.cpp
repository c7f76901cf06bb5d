/*
 * Finds an animal's genetic value for milk or meat. GetDatos first looks in the evaluation file of
 * that type, taking the newest record by date through GetVg, and only when none exists falls back
 * to the value kept in the animal registers; there a male may get a pedigree index from his
 * parents' evaluations through GetIndPed. Each lookup runs against either the live data sets or
 * in-memory tables read beforehand by LeeRegistros and LeeEvaluaciones, and Campos hides which of
 * the two a record comes from. New binds the data sets of a screen and drops those tables, so it
 * has to come before the Lee calls.
 */
#include "register/ValorGenetico.h"

#include "common/Codigos.h"
#include "register/DatosAnimal.h"

#include "common/Helpers.h"
#include "common/TablaPorCodigo.h"
#include "kit/DbfDataSet.h"
#include "register/Campos.h"

#include <QObject>

#include <optional>

namespace {

bool usable(const kit::TDbfDataSet* ds) { return ds && ds->isOpen(); }

using registro::campoNumero;
using registro::campoTexto;

// The fields a register record gives GetDatos, its code first (Identific, or Codigo in the
// auxiliary register).
constexpr std::array<const char*, 9> kCamposRegistro{"AnnoVG", "ValorGenet", "IndicePed", "Estrellas", "Mge",
                                                     "Sexo",   "Cubricion",  "Padre",     "Madre"};

// A negative count gives no stars.
QString estrellas(int n) { return QString(std::max(0, n), QLatin1Char('*')); }

QString codigoDe(const kit::TDbfDataSet& ds)
{
    return ds.hasField(QStringLiteral("Identific")) ? ds.getString(QStringLiteral("Identific"))
                                                    : ds.getString(QStringLiteral("Codigo"));
}

// True when the data set stands on a record of the code.
bool estaEn(const kit::TDbfDataSet* ds, const QString& codigo)
{
    return usable(ds) && !ds->eof() && codigoDe(*ds) == codigo;
}

// The newest evaluation of the code: the records of one code follow each other in date order
// under the tag, so the walk ends at the first record of another code. Among records of one
// date the one stored first wins (strictly newer dates replace it).
std::optional<uint32_t> newest(kit::TDbfDataSet& ds, const QString& codigo)
{
    // This is a soft seek: the walk starts at the first key not below the code and stops at once
    // if that key belongs to another animal. The data set is left past the code's records, so
    // callers move to the returned record themselves.
    ds.seek(kit::DbfKey(codigo), true);
    std::optional<uint32_t> best;
    xbase::Date bestDate;
    for (; !ds.eof() && ds.getString(QStringLiteral("Identific")) == codigo; ds.skip()) {
        const xbase::Date d = ds.getDate(QStringLiteral("Fecha"));
        // Example: records with dates d1, d2, d2, where d1 is before d2, give the first d2 record.
        if (!best || d > bestDate) {
            best = ds.recNo();
            bestDate = d;
        }
    }
    return best;
}

kit::TDbfDataSet* findByName(const QObject* screen, const char* name) { return registro::dataSetDe(screen, name); }

} // namespace

int TValorGenetico::Campos::columna(const char* campo) const
{
    // Columns count from 1 because a table read by LeeRegistros holds the code in column 0. The
    // match ignores case, and a field outside the list gives -1.
    for (size_t i = 0; i < kCamposRegistro.size(); ++i)
        if (qstricmp(kCamposRegistro[i], campo) == 0) return int(i) + 1;
    return -1;
}

bool TValorGenetico::Campos::tiene(const char* campo) const
{
    // A record from a data set answers from its own fields; a record from a read table answers
    // only for the columns that were read.
    if (ds_) return ds_->hasField(QLatin1String(campo));
    const int c = columna(campo);
    return c >= 0 && tabla_->tiene(c);
}

std::string TValorGenetico::Campos::crudo(const char* campo) const
{
    if (!tiene(campo)) return std::string();
    return ds_ ? ds_->getRaw(QLatin1String(campo)) : std::string(tabla_->str(recno_, columna(campo)));
}

QString TValorGenetico::Campos::texto(const char* campo) const
{
    if (ds_) return campoTexto(*ds_, campo);
    return tiene(campo) ? SETTEXTO(tabla_->str(recno_, columna(campo))).trimmed() : QString();
}

double TValorGenetico::Campos::numero(const char* campo) const
{
    if (ds_) return campoNumero(*ds_, campo);
    // A missing field reads as 0 here, and as empty text in texto and crudo.
    return tiene(campo) ? tabla_->number(recno_, columna(campo)) : 0.0;
}

namespace {

// The year of a register value, stored as text by some editions and as a number by others;
// a blank field or a zero is no year.
QString annoRegistro(const std::string& crudo)
{
    const QString anno = QString::fromLatin1(crudo).trimmed();
    // Example: "0", "0.0" and blanks give no year, while "19" and "05" are kept.
    for (const QChar c : anno)
        if (c != u'0' && c != u'.') return anno;
    return QString();
}

} // namespace

int GETESTRELLASVG(double estrellas, double estrellasR)
{
    // Genealogy stars of 3 win; otherwise regional stars of 3 give 2; otherwise the regional stars
    // are truncated. Example: (2, 3) gives 2, and (1, 1.7) gives 1.
    if (estrellas == 3) return 3;
    if (estrellasR == 3) return 2;
    return int(estrellasR);
}

TValorGenetico& TValorGenetico::New(const QObject* screen)
{
    // A null screen keeps the data sets already set.
    if (screen) {
        oDbfGenealo = findByName(screen, "oDbfGenealo");
        oDbfAuxiliar = findByName(screen, "oDbfAuxiliar");
        oDbfBajas = findByName(screen, "oDbfBajas");
        oDbfVgCarne = findByName(screen, "oDbfVgCarne");
        oDbfVgLeche = findByName(screen, "oDbfVgLeche");
    }
    // The cached tables may mirror the data sets of another screen, so they are dropped here.
    leidas_.reset();
    leidasDe_ = nullptr;
    registrosLeidos_ = {};
    return *this;
}

TValorGenetico& TValorGenetico::LeeRegistros(uint64_t animales)
{
    const std::array<std::pair<kit::TDbfDataSet*, const char*>, 3> registros{
        {{oDbfGenealo, "Identific"}, {oDbfAuxiliar, "Codigo"}, {oDbfBajas, "Identific"}}};
    for (size_t i = 0; i < registros.size(); ++i) {
        const auto [ds, codigo] = registros[i];
        registrosLeidos_[i].reset();
        // A register is read whole only when TablaPorCodigo::Compensa accepts the number of
        // animals against its record count; otherwise lookups seek the data set.
        if (!usable(ds) || !TablaPorCodigo::Compensa(animales, ds->workArea().recCount())) continue;
        // The code field goes first, which is why Campos::columna adds 1.
        std::vector<const char*> campos{codigo};
        campos.insert(campos.end(), kCamposRegistro.begin(), kCamposRegistro.end());
        registrosLeidos_[i] = TablaPorCodigo::Leida(*ds, campos);
    }
    return *this;
}

namespace {
// The fields of an evaluation GetVg reads, in this order.
enum CampoVg { kIdentific, kFecha, kGlobal, kEstrellas, kEstrellasR, kDecilR, kPartos, kPrecision };
} // namespace

TValorGenetico& TValorGenetico::LeeEvaluaciones(const QString& tipo)
{
    // Only a type starting with 'L' is milk; any other type selects meat.
    kit::TDbfDataSet* ds = tipo.startsWith(QLatin1Char('L')) ? oDbfVgLeche.data() : oDbfVgCarne.data();
    leidas_.reset();
    leidasDe_ = nullptr;
    if (!usable(ds)) return *this;
    leidas_ = std::make_shared<const TablaPorCodigo>(
        ds->workArea(), "Identific",
        std::vector<const char*>{"Identific", "Fecha", "Global", "Estrellas", "EstrellasR", "DecilR", "Partos", "Precision"});
    // leidasDe_ ties the table to this data set, so GetVg uses the table only for the same
    // evaluation file.
    leidasDe_ = ds;
    return *this;
}

bool TValorGenetico::vgLeida(const QString& codigo)
{
    const TablaPorCodigo& t = *leidas_;
    // The newest: among records of one date the one first in the tag's order, as newest() does.
    std::optional<uint32_t> best;
    xbase::Date bestDate;
    // t.de gives the code's records in the order of the tag.
    for (const uint32_t r : t.de(codigo)) {
        const xbase::Date d = t.date(r, kFecha);
        if (!best || d > bestDate) {
            best = r;
            bestDate = d;
        }
    }
    if (!best) return false;
    const double global = t.number(*best, kGlobal);
    // As in GetVg, an empty newest evaluation still counts as found and leaves the fields reset.
    if (global == 0) return true;
    tomaVg(global, bestDate, t.number(*best, kEstrellas), t.number(*best, kEstrellasR), t.number(*best, kDecilR),
           t.number(*best, kPartos), t.number(*best, kPrecision));
    return true;
}

void TValorGenetico::tomaVg(double global, xbase::Date fecha, double estrellasG, double estrellasR, double decil,
                            double partos, double precision)
{
    cVg = NTRIM(global, 2);
    // The year shown is the last two characters of the date's text.
    cAnnoVg = QString::fromStdString(fecha.toText()).right(2).trimmed();
    nEstrellas = GETESTRELLASVG(estrellasG, estrellasR);
    cEstrellas = estrellas(nEstrellas);
    nDecil = decil;
    nVg = global;
    nPartos = partos;
    nPrecision = precision;
    dFecha = fecha;
}

void TValorGenetico::reset()
{
    lAntiguo = false;
    lIP = false;
    cVg.clear();
    cAnnoVg.clear();
    cIndPed.clear();
    cMge.clear();
    cEstrellas.clear();
    nVg = 0;
    nEstrellas = 0;
    nPartos = 0;
    nDecil = 0;
    nPrecision = 0;
    // A caller that reads the date beside a register value or a pedigree index must not see
    // the previous animal's evaluation date.
    dFecha = xbase::Date();
}

TValorGenetico& TValorGenetico::GetDatos(const QString& codigo, const QString& tipo)
{
    cTipo = tipo;
    reset();
    // A blank code leaves every field reset and lAntiguo false.
    if (codigo.trimmed().isEmpty()) return *this;
    // The code is padded but not cut, so it matches the register and evaluation codes as they are
    // stored.
    const QString code = codigo.leftJustified(kAnchoCodigo, QLatin1Char(' '));

    if (tipo.startsWith(QLatin1Char('L'))) {
        // Any newest milk evaluation, even one without a value, ends the search; lAntiguo marks
        // every value that comes from a register instead.
        if (GetVg(code, oDbfVgLeche)) return *this;
        lAntiguo = true;
        // Records the screen already stands on are read first without moving anything, and the
        // auxiliary register gives no pedigree index.
        if (estaEn(oDbfGenealo, code)) {
            registroGenealogico(Campos(*oDbfGenealo), tipo);
        } else if (estaEn(oDbfAuxiliar, code)) {
            GetLeche(*oDbfAuxiliar);
        } else if (estaEn(oDbfBajas, code)) {
            registroGenealogico(Campos(*oDbfBajas), tipo);
        } else {
            // The caller's records stay where they were.
            auto lookIn = [&](size_t registro, kit::TDbfDataSet* ds, bool genealogico) {
                auto toma = [&](const Campos& campos) {
                    if (genealogico) registroGenealogico(campos, tipo);
                    else tomaLeche(campos);
                    return true;
                };
                // A register read whole is searched in memory, and a code the table lacks is not
                // looked up in the data set.
                if (const auto& leido = registrosLeidos_[registro]) {
                    const auto r = leido->de(code);
                    return !r.empty() && toma(Campos(*leido, r.front()));
                }
                if (!usable(ds)) return false;
                // Restores the caller's position when the lambda returns, whether or not the code
                // was found.
                kit::TDbfDataSet::SavedPosition keep(*ds);
                if (!ds->seek(kit::DbfKey(code)) || codigoDe(*ds) != code) return false;
                return toma(Campos(*ds));
            };
            // The registers are tried in the order genealogy, auxiliary, culled, stopping at the
            // first that has the code.
            if (!lookIn(0, oDbfGenealo, true) && !lookIn(1, oDbfAuxiliar, false)) lookIn(2, oDbfBajas, true);
        }
        return *this;
    }

    if (GetVg(code, oDbfVgCarne)) return *this;
    lAntiguo = true;
    // Meat values never come from the registers; only the record the screen stands on may
    // give a male its pedigree index.
    auto macho = [&](kit::TDbfDataSet* ds) {
        return estaEn(ds, code) && ds->getString(QStringLiteral("Sexo")) == u"M";
    };
    if (macho(oDbfGenealo)) indicePedigri(Campos(*oDbfGenealo), tipo);
    else if (macho(oDbfBajas)) indicePedigri(Campos(*oDbfBajas), tipo);
    return *this;
}

void TValorGenetico::registroGenealogico(const Campos& registro, const QString& tipo)
{
    tomaLeche(registro);
    // A male gets a pedigree index when the register has no year for his value or already marks it
    // as a pedigree index ("I"); GetIndPed then overwrites the register value.
    if (registro.texto("Sexo") == u"M" && (annoRegistro(registro.crudo("AnnoVG")).isEmpty() || registro.texto("IndicePed") == u"I"))
        indicePedigri(registro, tipo);
}

void TValorGenetico::indicePedigri(const Campos& registro, const QString& tipo)
{
    // A natural-mating sire is not known for sure: only an insemination names the father.
    const QString padre = registro.texto("Cubricion") == u"I" ? registro.texto("Padre") : QString();
    GetIndPed(padre, registro.texto("Madre"), tipo);
}

bool TValorGenetico::GetVg(const QString& codigo, kit::TDbfDataSet* evaluaciones)
{
    if (!usable(evaluaciones)) return false;
    // The read tables are used only when they mirror this very data set.
    if (leidas_ && evaluaciones == leidasDe_) return vgLeida(codigo);
    const std::optional<uint32_t> recno = newest(*evaluaciones, codigo);
    if (!recno) return false;
    // newest leaves the cursor past the code's records, and this puts it back on the record
    // chosen.
    evaluaciones->goTo(*recno);
    const double global = evaluaciones->getNumber(QStringLiteral("Global"));
    // A newest evaluation without a value hides every older one and the register's.
    if (global == 0) return true;
    tomaVg(global, evaluaciones->getDate(QStringLiteral("Fecha")), evaluaciones->getNumber(QStringLiteral("Estrellas")),
           evaluaciones->getNumber(QStringLiteral("EstrellasR")), campoNumero(*evaluaciones, "DecilR"),
           campoNumero(*evaluaciones, "Partos"), campoNumero(*evaluaciones, "Precision"));
    return true;
}

bool TValorGenetico::GetLeche(kit::TDbfDataSet& registro) { return tomaLeche(Campos(registro)); }

bool TValorGenetico::tomaLeche(const Campos& registro)
{
    const QString anno = annoRegistro(registro.crudo("AnnoVG"));
    // nVg takes the register value even without a year; cVg and cAnnoVg stay empty in that case.
    const double valor = registro.numero("ValorGenet");
    if (!anno.isEmpty()) {
        cVg = NTRIM(valor, 2);
        // Example: year "5" is shown as "05".
        cAnnoVg = anno.rightJustified(2, QLatin1Char('0'));
    }
    cIndPed = registro.texto("IndicePed");
    nVg = valor;
    nEstrellas = int(registro.numero("Estrellas"));
    cEstrellas = estrellas(nEstrellas);
    cMge = NTRIM0(registro.numero("Mge"), 2);
    return true;
}

bool TValorGenetico::GoLastVg(const QString& codigo, const QString& tipo)
{
    kit::TDbfDataSet* ds = tipo.startsWith(QLatin1Char('L')) ? oDbfVgLeche.data() : oDbfVgCarne.data();
    if (!usable(ds)) return false;
    const std::optional<uint32_t> recno = newest(*ds, codigo);
    // When nothing is found, the data set stays where the walk in newest ended.
    if (recno) ds->goTo(*recno);
    return recno.has_value();
}

TValorGenetico& TValorGenetico::GetIndPed(const QString& padre, const QString& madre, const QString& tipo)
{
    cAnnoVg.clear();
    cIndPed.clear();
    // valorDe below turns lIndPed off for the parents, so a parent's own register-based pedigree
    // index clears its value instead of nesting another pedigree lookup.
    if (!lIndPed) {
        // A parent's own pedigree index never counts.
        nVg = 0;
        cVg.clear();
        return *this;
    }
    struct Valor {
        double n = 0;
        QString c;
    };
    auto valorDe = [&](const QString& codigo) {
        Valor v;
        // A separate object for the parent shares the data sets and read tables, so the parent's
        // lookup leaves this animal's fields untouched.
        TValorGenetico padreOMadre;
        padreOMadre.oDbfGenealo = oDbfGenealo;
        padreOMadre.oDbfAuxiliar = oDbfAuxiliar;
        padreOMadre.oDbfBajas = oDbfBajas;
        padreOMadre.oDbfVgCarne = oDbfVgCarne;
        padreOMadre.oDbfVgLeche = oDbfVgLeche;
        padreOMadre.leidas_ = leidas_;
        padreOMadre.leidasDe_ = leidasDe_;
        padreOMadre.registrosLeidos_ = registrosLeidos_;
        padreOMadre.lIndPed = false;
        padreOMadre.GetDatos(codigo, tipo);
        // Only a value from an evaluation file counts; a parent whose value came from a register
        // gives nothing.
        if (!padreOMadre.lAntiguo) v = {padreOMadre.nVg, padreOMadre.cVg};
        return v;
    };
    // An empty father, as with natural mating, is not looked up.
    const Valor p = padre.isEmpty() ? Valor{} : valorDe(padre);
    const Valor m = valorDe(madre);
    if (p.c.isEmpty() && m.c.isEmpty()) {
        nVg = 0;
        cVg.clear();
        return *this;
    }
    // Example: a father at 104.6 and a mother at 98.2 give 101.4, marked as a pedigree index by
    // lIP and by cIndPed "I".
    nVg = (p.n + m.n) / 2;
    cVg = NTRIM(nVg, 2);
    lIP = true;
    cIndPed = QStringLiteral("I");
    return *this;
}
