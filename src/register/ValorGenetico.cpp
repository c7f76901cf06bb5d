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

// The year of a register value, stored as text by some editions and as a number by others;
// a blank field or a zero is no year.
QString annoRegistro(const kit::TDbfDataSet& ds)
{
    const QString name = QStringLiteral("AnnoVG");
    if (!ds.hasField(name)) return QString();
    const QString anno = QString::fromLatin1(ds.getRaw(name)).trimmed();
    for (const QChar c : anno)
        if (c != u'0' && c != u'.') return anno;
    return QString();
}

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
    ds.seek(kit::DbfKey(codigo), true);
    std::optional<uint32_t> best;
    xbase::Date bestDate;
    for (; !ds.eof() && ds.getString(QStringLiteral("Identific")) == codigo; ds.skip()) {
        const xbase::Date d = ds.getDate(QStringLiteral("Fecha"));
        if (!best || d > bestDate) {
            best = ds.recNo();
            bestDate = d;
        }
    }
    return best;
}

kit::TDbfDataSet* findByName(const QObject* screen, const char* name) { return registro::dataSetDe(screen, name); }

} // namespace

int GETESTRELLASVG(double estrellas, double estrellasR)
{
    if (estrellas == 3) return 3;
    if (estrellasR == 3) return 2;
    return int(estrellasR);
}

TValorGenetico& TValorGenetico::New(const QObject* screen)
{
    if (screen) {
        oDbfGenealo = findByName(screen, "oDbfGenealo");
        oDbfAuxiliar = findByName(screen, "oDbfAuxiliar");
        oDbfBajas = findByName(screen, "oDbfBajas");
        oDbfVgCarne = findByName(screen, "oDbfVgCarne");
        oDbfVgLeche = findByName(screen, "oDbfVgLeche");
    }
    leidas_.reset();
    leidasDe_ = nullptr;
    return *this;
}

namespace {
// The fields of an evaluation GetVg reads, in this order.
enum CampoVg { kIdentific, kFecha, kGlobal, kEstrellas, kEstrellasR, kDecilR, kPartos, kPrecision };
} // namespace

TValorGenetico& TValorGenetico::LeeEvaluaciones(const QString& tipo)
{
    kit::TDbfDataSet* ds = tipo.startsWith(QLatin1Char('L')) ? oDbfVgLeche.data() : oDbfVgCarne.data();
    leidas_.reset();
    leidasDe_ = nullptr;
    if (!usable(ds)) return *this;
    leidas_ = std::make_shared<const TablaPorCodigo>(
        ds->workArea(), "Identific",
        std::vector<const char*>{"Identific", "Fecha", "Global", "Estrellas", "EstrellasR", "DecilR", "Partos", "Precision"});
    leidasDe_ = ds;
    return *this;
}

bool TValorGenetico::vgLeida(const QString& codigo)
{
    const TablaPorCodigo& t = *leidas_;
    // The newest: among records of one date the one first in the tag's order, as newest() does.
    std::optional<uint32_t> best;
    xbase::Date bestDate;
    for (const uint32_t r : t.de(codigo)) {
        const xbase::Date d = t.date(r, kFecha);
        if (!best || d > bestDate) {
            best = r;
            bestDate = d;
        }
    }
    if (!best) return false;
    const double global = t.number(*best, kGlobal);
    if (global == 0) return true;
    tomaVg(global, bestDate, t.number(*best, kEstrellas), t.number(*best, kEstrellasR), t.number(*best, kDecilR),
           t.number(*best, kPartos), t.number(*best, kPrecision));
    return true;
}

void TValorGenetico::tomaVg(double global, xbase::Date fecha, double estrellasG, double estrellasR, double decil,
                            double partos, double precision)
{
    cVg = NTRIM(global, 2);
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
    if (codigo.trimmed().isEmpty()) return *this;
    const QString code = codigo.leftJustified(kAnchoCodigo, QLatin1Char(' '));

    if (tipo.startsWith(QLatin1Char('L'))) {
        if (GetVg(code, oDbfVgLeche)) return *this;
        lAntiguo = true;
        if (estaEn(oDbfGenealo, code)) {
            registroGenealogico(*oDbfGenealo, tipo);
        } else if (estaEn(oDbfAuxiliar, code)) {
            GetLeche(*oDbfAuxiliar);
        } else if (estaEn(oDbfBajas, code)) {
            registroGenealogico(*oDbfBajas, tipo);
        } else {
            // The caller's records stay where they were.
            auto lookIn = [&](kit::TDbfDataSet* ds, bool genealogico) {
                if (!usable(ds)) return false;
                kit::TDbfDataSet::SavedPosition keep(*ds);
                if (!ds->seek(kit::DbfKey(code)) || codigoDe(*ds) != code) return false;
                if (genealogico) registroGenealogico(*ds, tipo);
                else GetLeche(*ds);
                return true;
            };
            if (!lookIn(oDbfGenealo, true) && !lookIn(oDbfAuxiliar, false)) lookIn(oDbfBajas, true);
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
    if (macho(oDbfGenealo)) indicePedigri(*oDbfGenealo, tipo);
    else if (macho(oDbfBajas)) indicePedigri(*oDbfBajas, tipo);
    return *this;
}

void TValorGenetico::registroGenealogico(kit::TDbfDataSet& registro, const QString& tipo)
{
    GetLeche(registro);
    if (registro.getString(QStringLiteral("Sexo")) == u"M" &&
        (annoRegistro(registro).isEmpty() || campoTexto(registro, "IndicePed") == u"I"))
        indicePedigri(registro, tipo);
}

void TValorGenetico::indicePedigri(kit::TDbfDataSet& registro, const QString& tipo)
{
    // A natural-mating sire is not known for sure: only an insemination names the father.
    const QString padre = campoTexto(registro, "Cubricion") == u"I" ? campoTexto(registro, "Padre") : QString();
    GetIndPed(padre, campoTexto(registro, "Madre"), tipo);
}

bool TValorGenetico::GetVg(const QString& codigo, kit::TDbfDataSet* evaluaciones)
{
    if (!usable(evaluaciones)) return false;
    if (leidas_ && evaluaciones == leidasDe_) return vgLeida(codigo);
    const std::optional<uint32_t> recno = newest(*evaluaciones, codigo);
    if (!recno) return false;
    evaluaciones->goTo(*recno);
    const double global = evaluaciones->getNumber(QStringLiteral("Global"));
    // A newest evaluation without a value hides every older one and the register's.
    if (global == 0) return true;
    tomaVg(global, evaluaciones->getDate(QStringLiteral("Fecha")), evaluaciones->getNumber(QStringLiteral("Estrellas")),
           evaluaciones->getNumber(QStringLiteral("EstrellasR")), campoNumero(*evaluaciones, "DecilR"),
           campoNumero(*evaluaciones, "Partos"), campoNumero(*evaluaciones, "Precision"));
    return true;
}

bool TValorGenetico::GetLeche(kit::TDbfDataSet& registro)
{
    const QString anno = annoRegistro(registro);
    const double valor = campoNumero(registro, "ValorGenet");
    if (!anno.isEmpty()) {
        cVg = NTRIM(valor, 2);
        cAnnoVg = anno.rightJustified(2, QLatin1Char('0'));
    }
    cIndPed = campoTexto(registro, "IndicePed");
    nVg = valor;
    nEstrellas = int(campoNumero(registro, "Estrellas"));
    cEstrellas = estrellas(nEstrellas);
    cMge = NTRIM0(campoNumero(registro, "Mge"), 2);
    return true;
}

bool TValorGenetico::GoLastVg(const QString& codigo, const QString& tipo)
{
    kit::TDbfDataSet* ds = tipo.startsWith(QLatin1Char('L')) ? oDbfVgLeche.data() : oDbfVgCarne.data();
    if (!usable(ds)) return false;
    const std::optional<uint32_t> recno = newest(*ds, codigo);
    if (recno) ds->goTo(*recno);
    return recno.has_value();
}

TValorGenetico& TValorGenetico::GetIndPed(const QString& padre, const QString& madre, const QString& tipo)
{
    cAnnoVg.clear();
    cIndPed.clear();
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
        TValorGenetico padreOMadre;
        padreOMadre.oDbfGenealo = oDbfGenealo;
        padreOMadre.oDbfAuxiliar = oDbfAuxiliar;
        padreOMadre.oDbfBajas = oDbfBajas;
        padreOMadre.oDbfVgCarne = oDbfVgCarne;
        padreOMadre.oDbfVgLeche = oDbfVgLeche;
        padreOMadre.leidas_ = leidas_;
        padreOMadre.leidasDe_ = leidasDe_;
        padreOMadre.lIndPed = false;
        padreOMadre.GetDatos(codigo, tipo);
        if (!padreOMadre.lAntiguo) v = {padreOMadre.nVg, padreOMadre.cVg};
        return v;
    };
    const Valor p = padre.isEmpty() ? Valor{} : valorDe(padre);
    const Valor m = valorDe(madre);
    if (p.c.isEmpty() && m.c.isEmpty()) {
        nVg = 0;
        cVg.clear();
        return *this;
    }
    nVg = (p.n + m.n) / 2;
    cVg = NTRIM(nVg, 2);
    lIP = true;
    cIndPed = QStringLiteral("I");
    return *this;
}
