/*
 * Computes the values a reader display shows for each farm animal, reading them from the farm's
 * tables. The constructor opens the tables and sets their starting orders. recorre walks one
 * register, turns each record into a TAnimalEquiv and hands it to a visit. That visit usually
 * calls item(), which calls only the value functions that necesidades marked as needed by the
 * layout. Lambing rows, milk-recording rows and the genetic value are cached for the last code
 * asked. The Maedi-style lists, the farm's holding codes and the Garvenza threshold are read once
 * for the object's life. The per-code lookups move the cursors of the tables they read; recorre
 * puts its own cursor back after each visit.
 */
#include "reader/ValoresEquiv.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/EquivaleCnf.h"
#include "common/Gestacion.h"
#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/CdxDataSource.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/Settings.h"
#include "register/DatosAnimal.h"
#include "xbase/workarea.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace reader {

namespace {

constexpr double kDiasHembraAdulta = 547.5;
constexpr int kDiasAuxiliarAdulta = 365;
// The most control columns read per milk-recording record; reading stops earlier at the first
// suffix with no FCtrl column.
constexpr int kControles = 10;
// cea cuts OTROSCODEX into this many slices, each this many characters wide.
constexpr int kSlicesCea = 5;
constexpr int kAnchoCea = 14;

// Pads to kAnchoCodigo characters and cuts longer codes, so a key compares equal to the stored
// fixed-width field whether or not the caller's code was already padded.
QString pad(const QString& codigo) { return codigo.leftJustified(kAnchoCodigo, u' ', true); }

// A column the table lacks reads as empty, so tables that are missing optional columns give blank
// values instead of failing.
QString texto(const kit::TDbfDataSet& ds, const char* campo)
{
    const QString name = QLatin1String(campo);
    return ds.hasField(name) ? ds.getString(name).trimmed() : QString();
}

xbase::Date fecha(const kit::TDbfDataSet& ds, const char* campo)
{
    const QString name = QLatin1String(campo);
    return ds.hasField(name) ? ds.getDate(name) : xbase::Date();
}

namespace FILE_LOCAL {
// Kept raw and untrimmed, so the transponder keeps its stored width.
QString bolo(const kit::TDbfDataSet& ds, const char* campo)
{
    const QString name = QLatin1String(campo);
    if (!ds.hasField(name)) return QString();
    return QString::fromLatin1(QByteArray::fromStdString(ds.getRaw(name)));
}
} // namespace FILE_LOCAL

// An empty date is never inside the range, and an empty bound leaves that side open. For example,
// with desde empty and hasta 31/12, any non-empty date up to 31/12 passes.
bool dentro(xbase::Date d, xbase::Date desde, xbase::Date hasta)
{
    return !d.empty() && (desde.empty() || d >= desde) && (hasta.empty() || d <= hasta);
}

// Visits the records of a data set whose key under the tag begins with the code. The data
// sets read so are the object's own and nobody walks them, so they are left where the visit
// ends (putting them back would cost a read per animal).
void porCodigo(kit::TDbfDataSet* ds, const char* tag, const char* campo, const QString& codigo,
               const std::function<bool(kit::TDbfDataSet&)>& visita)
{
    if (!ds || !ds->isOpen() || codigo.trimmed().isEmpty()) return;
    // The order is changed only when it differs, because several values walk the same table for
    // each animal.
    if (ds->orderName().compare(QLatin1String(tag), Qt::CaseInsensitive) != 0) ds->setOrder(QLatin1String(tag));
    const QString clave = pad(codigo);
    // Stops at the first key that differs from the padded code, or when the visit returns false.
    for (ds->seek(clave); !ds->eof() && ds->getString(QLatin1String(campo)) == clave; ds->skip())
        if (!visita(*ds)) break;
}

// Visits the records of the animal dated from `desde` to `hasta` in a data set whose tag keys
// the code and the date (DTOS).
void porCodigoFecha(kit::TDbfDataSet* ds, const char* tag, const char* campo, const char* campoFecha,
                    const QString& codigo, xbase::Date desde, xbase::Date hasta,
                    const std::function<void(kit::TDbfDataSet&)>& visita)
{
    // An empty `desde` visits nothing, so a value whose start date was left blank on the screen
    // comes out as "none".
    if (!ds || !ds->isOpen() || codigo.trimmed().isEmpty() || desde.empty()) return;
    if (ds->orderName().compare(QLatin1String(tag), Qt::CaseInsensitive) != 0) ds->setOrder(QLatin1String(tag));
    const QString clave = pad(codigo);
    // A soft seek on code plus DTOS lands on the animal's first record dated on or after `desde`.
    for (ds->seek(clave + QString::fromStdString(desde.dtos()), true);
         !ds->eof() && ds->getString(QLatin1String(campo)) == clave; ds->skip()) {
        const xbase::Date d = ds->getDate(QLatin1String(campoFecha));
        // Within one code the tag runs in date order, so the first record after `hasta` ends the
        // walk. An empty `hasta` walks to the animal's last record.
        if (!hasta.empty() && d > hasta) break;
        visita(*ds);
    }
}

// The stored treatment name as the screens show it, upper case without accents.
QString nombreTratamiento(const kit::TDbfDataSet& ds)
{
    return ESPUPPER(SETTEXTO(ds.getRaw(QStringLiteral("Tratamien")))).trimmed();
}

} // namespace

TValoresEquiv::TValoresEquiv(QObject* parent) : QObject(parent)
{
    // The object name, together with the member names passed to openNamed, is what lets the
    // genetic value find these data sets by name.
    setObjectName(QStringLiteral("TValoresEquiv"));
    lCarne = kit::AppData().lCarne();
    oDbfGenealo = openNamed(this, "oDbfGenealo", QStringLiteral("genealo.dat"));
    oDbfAuxiliar = openNamed(this, "oDbfAuxiliar", QStringLiteral("fundacio.dat"));
    oDbfBajas = openNamed(this, "oDbfBajas", QStringLiteral("bajas.dat"));
    // oDbfOtras stays null unless cross-breeding is on, and recorre('O') then visits nothing.
    if (kit::AppData().lCruce()) oDbfOtras = openNamed(this, "oDbfOtras", QStringLiteral("otras.dat"));
    oDbfEquivale = openNamed(this, "oDbfEquivale", QStringLiteral("equivale.dat"));
    oDbfTblBolos = openNamed(this, "oDbfTblBolos", QStringLiteral("tblbolos.dat"));
    oDbfParto = openNamed(this, "oDbfParto", QStringLiteral("nacimien.dat"));
    oDbfCub = openNamed(this, "oDbfCub", QStringLiteral("cubricio.dat"));
    oDbfTrata = openNamed(this, "oDbfTrata", QStringLiteral("tratamie.dat"));
    oDbfProduc = openNamed(this, "oDbfProduc", QStringLiteral("produc.dat"));
    oDbfRControl = openNamed(this, "oDbfRControl", QStringLiteral("rcontrol.dat"));
    oDbfMaedi = openNamed(this, "oDbfMaedi", QStringLiteral("maedi.dat"));
    oDbfOvis = openNamed(this, "oDbfOvis", QStringLiteral("ovis.dat"));
    oDbfAgalaxia = openNamed(this, "oDbfAgalaxia", QStringLiteral("agalaxia.dat"));
    oDbfGenomica = openNamed(this, "oDbfGenomica", QStringLiteral("genomica.dat"));
    oDbfSuspensas = openNamed(this, "oDbfSuspensas", QStringLiteral("cmsuspensas.dat"));
    oDbfSanas = openNamed(this, "oDbfSanas", QStringLiteral("saneadas.dat"));
    oDbfVgCarne = openNamed(this, "oDbfVgCarne", QStringLiteral("vgcarne.dat"));
    oDbfVgLeche = openNamed(this, "oDbfVgLeche", QStringLiteral("vgleche.dat"));
    // The starting orders that leeGenealo and the other readers expect. Later lookups may change
    // them again.
    if (oDbfGenealo) oDbfGenealo->setOrder(QStringLiteral("Identific"));
    if (oDbfAuxiliar) oDbfAuxiliar->setOrder(QStringLiteral("Codigo"));
    if (oDbfBajas) oDbfBajas->setOrder(QStringLiteral("Identific"));
    if (oDbfSanas) oDbfSanas->setOrder(QStringLiteral("Identific"));
    oVg_.New(this);
}

// ---------------------------------------------------------------------------------------------
// The animals

TAnimalEquiv TValoresEquiv::leeGenealo()
{
    // Reads the record the data set currently stands on. The data set must be open and positioned.
    const kit::TDbfDataSet& ds = *oDbfGenealo;
    TAnimalEquiv a;
    a.cFichero = u'G';
    a.cCodigo = pad(texto(ds, "Identific"));
    a.cSexo = texto(ds, "Sexo");
    a.dNace = fecha(ds, "Nacimiento");
    a.cMadre = texto(ds, "Madre");
    a.cBolo = FILE_LOCAL::bolo(ds, "Bolo");
    a.cCubricion = texto(ds, "Cubricion");
    a.cPaternidad = texto(ds, "Paternidad");
    a.cGenotipo = texto(ds, "Genotipo");
    a.cCea = texto(ds, "Cea");
    a.lFilovi = !fecha(ds, "Filovi").empty();
    a.cFiloviPte = texto(ds, "FiloviPte");
    return a;
}

TAnimalEquiv TValoresEquiv::leeAuxiliar()
{
    const kit::TDbfDataSet& ds = *oDbfAuxiliar;
    TAnimalEquiv a;
    a.cFichero = u'A';
    a.cCodigo = pad(texto(ds, "Codigo"));
    // The auxiliary register has no sex column, so every auxiliary animal is a female. Its date is
    // the registration date. Mother, mating and paternity stay empty.
    a.cSexo = QStringLiteral("H");
    a.dNace = fecha(ds, "FechaI");
    a.cBolo = FILE_LOCAL::bolo(ds, "Bolo");
    a.cGenotipo = texto(ds, "Genotipo");
    a.cCea = texto(ds, "Cea");
    a.lFilovi = !fecha(ds, "Filovi").empty();
    a.cFiloviPte = texto(ds, "FiloviPte");
    return a;
}

TAnimalEquiv TValoresEquiv::leeOtras()
{
    // Only non-registered ewes carry a culling date, a second transponder, their own Maedi flag
    // and a health code.
    const kit::TDbfDataSet& ds = *oDbfOtras;
    TAnimalEquiv a;
    a.cFichero = u'O';
    a.cCodigo = pad(texto(ds, "Identific"));
    a.cSexo = texto(ds, "Sexo");
    a.dNace = fecha(ds, "Nacimiento");
    a.dBaja = fecha(ds, "FechaBaja");
    a.cBolo = FILE_LOCAL::bolo(ds, "Bolo");
    a.cBolo2 = FILE_LOCAL::bolo(ds, "Bolo2");
    a.cGenotipo = texto(ds, "Genotipo");
    a.cMaedi = texto(ds, "Maedi");
    a.cCodSana = texto(ds, "CodSana");
    return a;
}

TAnimalEquiv TValoresEquiv::busca(const QString& codigo)
{
    TAnimalEquiv a;
    a.cCodigo = pad(codigo);
    // The genealogy is tried first, so a code found in both registers comes from the genealogy.
    for (auto [ds, tag] : {std::pair{oDbfGenealo, "Identific"}, std::pair{oDbfAuxiliar, "Codigo"}}) {
        if (!ds || !ds->isOpen()) continue;
        // The position is saved and restored so that a recorre walking this same data set keeps
        // its place.
        const auto pos = ds->savePosition();
        ds->setOrder(QLatin1String(tag));
        const bool found = ds->seek(a.cCodigo);
        if (found) a = ds == oDbfGenealo ? leeGenealo() : leeAuxiliar();
        ds->restorePosition(pos);
        if (found) return a;
    }
    // When the code is in neither register, the result holds only the padded code, with cFichero '
    // '.
    return a;
}

void TValoresEquiv::recorre(QChar fichero, bool soloPropios, const std::function<void(const TAnimalEquiv&)>& visita)
{
    // Any letter other than 'G' or 'A' selects the non-registered table.
    kit::TDbfDataSet* ds = fichero == u'G' ? oDbfGenealo : fichero == u'A' ? oDbfAuxiliar : oDbfOtras;
    if (!ds || !ds->isOpen()) return;
    const char* campo = fichero == u'A' ? "Codigo" : "Identific";
    ds->setOrder(QLatin1String(campo));
    // With an empty farm sigla, even `soloPropios` walks the whole register.
    const QString sigla = soloPropios ? kit::AppData().cSigla() : QString();
    if (sigla.isEmpty()) ds->goTop();
    else ds->seek(sigla, true);
    for (; !ds->eof(); ds->skip()) {
        if (!sigla.isEmpty() && !ds->getString(QLatin1String(campo)).startsWith(sigla)) break;
        const TAnimalEquiv a = fichero == u'G' ? leeGenealo() : fichero == u'A' ? leeAuxiliar() : leeOtras();
        // The visit may seek on this same data set (busca, padresDe), so the cursor is put back
        // before skip.
        const auto pos = ds->savePosition();
        visita(a);
        ds->restorePosition(pos);
    }
}

// ---------------------------------------------------------------------------------------------
// The values

const std::vector<TValoresEquiv::FilaNac>& TValoresEquiv::nacimientos(const QString& codigo)
{
    // The rows are cached for the last code asked, so several values of one animal cost a single
    // read. The cache is keyed by the text exactly as passed.
    if (!nacLeido_ || nacCodigo_ != codigo) {
        nac_.clear();
        // Reads the lambing records in which the animal is the mother.
        porCodigo(oDbfParto, "Madre", "Madre", codigo, [&](kit::TDbfDataSet& ds) {
            nac_.push_back({ds.getDate(QStringLiteral("FechaParto")), int(ds.getNumber(QStringLiteral("NCrias"))),
                            ds.getNumber(QStringLiteral("Puntos"))});
            return true;
        });
        nacCodigo_ = codigo;
        nacLeido_ = true;
    }
    return nac_;
}

const std::vector<TValoresEquiv::RegistroControl>& TValoresEquiv::registrosControl(const QString& codigo)
{
    if (!ctrlLeido_ || ctrlCodigo_ != codigo) {
        ctrl_.clear();
        porCodigo(oDbfRControl, "Identific", "Identific", codigo, [&](kit::TDbfDataSet& ds) {
            RegistroControl r;
            r.dParto = fecha(ds, "FParto");
            r.lSeca = !fecha(ds, "Secado").empty();
            for (int i = 1; i <= kControles; ++i) {
                const QString suf = GETCODCTRLINT(i);
                const QString campoFecha = QStringLiteral("FCtrl") + suf;
                // Stops at the first control suffix the table has no date column for.
                if (!ds.hasField(campoFecha)) break;
                r.aControles.push_back({ds.getDate(campoFecha), ds.getNumber(QStringLiteral("Celulas") + suf)});
            }
            ctrl_.push_back(std::move(r));
            return true;
        });
        ctrlCodigo_ = codigo;
        ctrlLeido_ = true;
    }
    return ctrl_;
}

bool TValoresEquiv::enTabla(kit::TDbfDataSet* ds, const QString& codigo)
{
    if (!ds || !ds->isOpen()) return false;
    // The lists of animals (Maedi, B. Ovis, genomics...) are short: read once, asked of every animal.
    auto it = listas_.find(ds);
    // The first question about a table loads every code in it. Later changes to that table are not
    // seen for the rest of this object's life.
    if (it == listas_.end()) {
        QSet<QString> codigos;
        for (ds->goTop(); !ds->eof(); ds->skip()) codigos.insert(ds->getString(QStringLiteral("Identific")));
        it = listas_.insert(ds, codigos);
    }
    return it->contains(pad(codigo));
}

bool TValoresEquiv::inseminada(const TAnimalEquiv& a)
{
    // With no first insemination date given, or no mating table, the answer is false.
    if (p.dInsem1.empty() || !oDbfCub) return false;
    auto tipo = [&](xbase::Date d) -> std::optional<bool> {
        oDbfCub->setOrder(QStringLiteral("Madre"));
        std::optional<bool> r;
        // The match needs a mating record on exactly that date. When one is found, its Tipo "C" or
        // "I" decides the answer.
        if (oDbfCub->seek(pad(a.cCodigo) + QString::fromStdString(d.dtos()))) {
            const QString t = texto(*oDbfCub, "Tipo");
            r = t == u"C" || t == u"I";
        }
        return r;
    };
    // A record found on the first date decides even when it says no. The second date is tried only
    // when the first date has no record. Example: a record on dInsem1 with Tipo "N" gives false,
    // whatever is recorded on dInsem2.
    if (const auto r = tipo(p.dInsem1)) return *r;
    if (!p.dInsem2.empty())
        if (const auto r = tipo(p.dInsem2)) return *r;
    return false;
}

QString TValoresEquiv::ecografia(const TAnimalEquiv& a)
{
    if (a.esMacho() || (p.dEco1.empty() && p.dEco2.empty())) return QStringLiteral(" ");
    // When only one scan date is given, it serves as both days.
    const xbase::Date d1 = p.dEco1.empty() ? p.dEco2 : p.dEco1;
    const xbase::Date d2 = p.dEco2.empty() ? p.dEco1 : p.dEco2;
    bool prenada = false;
    bool vacia1 = false, vacia2 = false;
    // A "PREÑA" treatment on either day rules out "E". "E" needs a "VACIA" on both days. Example:
    // only dEco1 set, with one VACIA that day: d1 == d2, both flags are set, and the result is
    // "E".
    for (const xbase::Date dia : {d1, d2}) {
        porCodigoFecha(oDbfTrata, "Identific", "Ident", "Fecha", a.cCodigo, dia, dia, [&](kit::TDbfDataSet& ds) {
            const QString nombre = nombreTratamiento(ds).left(5);
            if (nombre == u"PREÑA") prenada = true;
            if (nombre == u"VACIA") {
                if (dia == d1) vacia1 = true;
                if (dia == d2) vacia2 = true;
            }
        });
    }
    return !prenada && vacia1 && vacia2 ? QStringLiteral("E") : QStringLiteral(" ");
}

bool TValoresEquiv::hijaMadreMaedi(const TAnimalEquiv& a)
{
    QString madre = a.cMadre;
    // Auxiliary and non-registered animals carry no mother, so she is taken as the first of the
    // pair padresDe returns.
    if (madre.isEmpty()) madre = registro::padresDe(a.cCodigo, oDbfGenealo, oDbfBajas).first;
    return !madre.trimmed().isEmpty() && enTabla(oDbfMaedi, madre);
}

// Only genealogy animals carry a mating type.
bool TValoresEquiv::hijaIa(const TAnimalEquiv& a) const { return a.cFichero == u'G' && a.cCubricion == u"I"; }

QString TValoresEquiv::minPuntos(const TAnimalEquiv& a)
{
    bool nor = false;
    // Without a start date nothing is checked. Example: nMinPuntos 3 and a lambing inside the
    // range scored 2 gives "NOR".
    if (!p.dParto1.empty())
        for (const FilaNac& f : nacimientos(a.cCodigo))
            nor = nor || (dentro(f.fecha, p.dParto1, p.dParto2) && f.nPuntos < p.nMinPuntos);
    return nor ? QStringLiteral("NOR") : QStringLiteral("   ");
}

bool TValoresEquiv::maedi(const TAnimalEquiv& a)
{
    // A non-registered ewe carries her own flag. Every other animal is looked up in the Maedi
    // list.
    if (a.cFichero == u'O') return a.cMaedi == u"S";
    return enTabla(oDbfMaedi, a.cCodigo);
}

double TValoresEquiv::lecheMedia(const QString& codigo)
{
    if (!oDbfRControl || !oDbfProduc) return 0;
    // The lactations dried off, as ESTASECA finds them (the first control record of a lambing
    // date decides), read in one pass over the animal's records.
    QHash<int32_t, bool> secas;
    // A lambing date's first record sets its flag. Later records with the same date are ignored.
    for (const RegistroControl& r : registrosControl(codigo))
        if (!secas.contains(r.dParto.julian())) secas.insert(r.dParto.julian(), r.lSeca);
    double suma = 0;
    int n = 0;
    if (!secas.isEmpty())
        porCodigo(oDbfProduc, "Identific", "Ident", codigo, [&](kit::TDbfDataSet& ds) {
            // Dates missing from the map read as false, so only dried-off lactations count.
            // Example: two dried lactations of 200 and 300 give 250, and none gives 0.
            if (secas.value(ds.getDate(QStringLiteral("Fech_Parto")).julian())) {
                suma += ds.getNumber(QStringLiteral("Lact_Real"));
                ++n;
            }
            return true;
        });
    return n > 0 ? suma / n : 0;
}

QString TValoresEquiv::noPare(const TAnimalEquiv& a, xbase::Date desde)
{
    const xbase::Date hoy = kit::today();
    bool cuenta = false;
    // Only adult females count: auxiliary animals past 365 days since registration, and genealogy
    // or non-registered non-males past 547.5 days since birth. Every other case gives " ".
    if (a.cFichero == u'A') cuenta = !a.dNace.empty() && hoy - a.dNace > kDiasAuxiliarAdulta;
    else if (a.cFichero == u'G' || a.cFichero == u'O')
        cuenta = !a.esMacho() && !a.dNace.empty() && double(hoy - a.dNace) > kDiasHembraAdulta;
    if (!cuenta || desde.empty()) return QStringLiteral(" ");
    bool pario = false;
    porCodigo(oDbfProduc, "Identific", "Ident", a.cCodigo, [&](kit::TDbfDataSet& ds) {
        // The walk stops at the first production record lambed on or after `desde`. Records before
        // it only leave the flag false.
        pario = ds.getDate(QStringLiteral("Fech_Parto")) >= desde;
        return !pario;
    });
    // The lambing records are checked only when production shows no lambing. "N" means neither
    // table has one since `desde`.
    if (!pario)
        for (const FilaNac& f : nacimientos(a.cCodigo)) pario = pario || f.fecha >= desde;
    return pario ? QStringLiteral(" ") : QStringLiteral("N");
}

TPartos TValoresEquiv::partos(const QString& codigo)
{
    TPartos r;
    if (!oDbfParto) return r;
    // A copy is sorted, because the cached rows are shared with the other values.
    std::vector<FilaNac> filas = nacimientos(codigo);
    std::stable_sort(filas.begin(), filas.end(), [](const FilaNac& x, const FilaNac& y) { return x.fecha < y.fecha; });
    std::vector<xbase::Date> contadas;
    for (const FilaNac& f : filas) {
        // Each record of a live birth is one lamb.
        if (f.nCrias <= 0 || f.fecha.empty()) continue;
        ++r.nCrias;
        if (r.dUltimo.empty() || f.fecha > r.dUltimo) r.dUltimo = f.fecha;
        if (!MISMOPARTO(contadas, f.fecha)) contadas.push_back(f.fecha);
    }
    r.nPartos = int(contadas.size());
    return r;
}

QString TValoresEquiv::tratamiento(const QString& codigo)
{
    // Matching is by prefix on the upper-case, unaccented name. An empty choice matches any
    // treatment but still gives three spaces, because its left(3) is empty.
    const QString elegido = ESPUPPER(p.cTrat.trimmed());
    bool hay = false;
    porCodigoFecha(oDbfTrata, "Identific", "Ident", "Fecha", codigo, p.dTrat1, p.dTrat2, [&](kit::TDbfDataSet& ds) {
        hay = hay || nombreTratamiento(ds).startsWith(elegido);
    });
    return hay ? elegido.left(3).leftJustified(3) : QStringLiteral("   ");
}

bool TValoresEquiv::celulasAltas(const QString& codigo)
{
    // With both dates empty there is no check. With one date empty, that side of the range is
    // open.
    if (p.dCel1.empty() && p.dCel2.empty()) return false;
    for (const RegistroControl& r : registrosControl(codigo))
        for (const Control& c : r.aControles)
            if (dentro(c.fecha, p.dCel1, p.dCel2) && c.nCelulas > p.nCelulas) return true;
    return false;
}

int TValoresEquiv::celulasRecientes(const QString& codigo)
{
    xbase::Date fechaKept;
    double kept = 0;
    for (const RegistroControl& r : registrosControl(codigo))
        for (const Control& c : r.aControles) {
            // An empty control date ends that record, so later columns of the same lactation are
            // not read.
            if (c.fecha.empty()) break;
            // A control replaces the kept count only when it is not older and its count is higher.
            // Example: (1 Mar, 500) then (1 Apr, 300) keeps 500. The result is truncated to an
            // int, and 0 when nothing qualifies.
            if (c.fecha >= fechaKept && c.nCelulas > kept) {
                fechaKept = c.fecha;
                kept = c.nCelulas;
            }
        }
    return int(kept);
}

const TValorGenetico& TValoresEquiv::vg(const QString& codigo)
{
    if (!vgLeido_ || vgCodigo_ != codigo) {
        // The farm's type chooses between the meat values ("C") and the milk values ("L").
        oVg_.GetDatos(pad(codigo), lCarne ? QStringLiteral("C") : QStringLiteral("L"));
        vgCodigo_ = codigo;
        vgLeido_ = true;
    }
    // The reference is to the single cached value, and the next call for another code overwrites
    // it. Copy it before asking about a second animal.
    return oVg_;
}

QString TValoresEquiv::garvenza(const TAnimalEquiv& a)
{
    // Males show "-" and auxiliary animals " ", and no threshold or genetic value is read for
    // them.
    if (a.esMacho()) return QStringLiteral("-");
    if (a.cFichero == u'A') return QStringLiteral(" ");
    // The threshold is read on first use and kept for the object's life.
    if (!garvenza_) garvenza_ = UMBRALGARVENZA();
    const TValorGenetico& v = vg(a.cCodigo);
    return PASAGARVENZA(*garvenza_, maedi(a), v.nVg, v.nPartos, v.nEstrellas, enTabla(oDbfSuspensas, a.cCodigo))
               ? QStringLiteral("T")
               : QStringLiteral(" ");
}

bool TValoresEquiv::mayor(const TAnimalEquiv& a) const
{
    // A zero or negative age turns the check off. Example: nEdad 5 and 2000 days since birth gives
    // 5.48 years, so the animal is older.
    if (p.nEdad <= 0 || a.dNace.empty() || (a.cFichero != u'G' && a.cFichero != u'O')) return false;
    return double(kit::today() - a.dNace) / 365.0 > p.nEdad;
}

bool TValoresEquiv::sangrarGenomica(const TAnimalEquiv& a)
{
    // An animal already in the genomics list never needs sampling.
    if (enTabla(oDbfGenomica, a.cCodigo)) return false;
    return SANGRARGENOMICA(p.oGenomica, false, vg(a.cCodigo).nPrecision, a.dNace, kit::today());
}

int TValoresEquiv::cea(const TAnimalEquiv& a)
{
    // Non-registered ewes are always placed at the first holding.
    if (a.cFichero == u'O') return 1;
    if (!ceas_) {
        // The list is set before reading, so a missing or unreadable farm table leaves it empty
        // and is not tried again.
        ceas_ = QStringList();
        const QString path = kit::localPath(QStringLiteral("ganaderi.dat"));
        if (QFileInfo::exists(path)) {
            try {
                auto area = xbase::WorkArea::open(path.toStdString(), {true, true, "GANCEA"});
                const QString sigla = kit::AppData().cSigla();
                for (area->goTop(); !area->eof(); area->skip()) {
                    // Only the first row whose SIGLA is the farm's sigla is used. It gives
                    // CODEXPLOT and then the five OTROSCODEX slices, six entries in all.
                    if (SETTEXTO(area->getString("SIGLA")).trimmed() != sigla) continue;
                    *ceas_ << SETTEXTO(area->getString("CODEXPLOT")).trimmed();
                    const QString otros = SETTEXTO(area->getString("OTROSCODEX"));
                    for (int i = 0; i < kSlicesCea; ++i) *ceas_ << otros.mid(i * kAnchoCea, kAnchoCea).trimmed();
                    break;
                }
            } catch (const std::exception&) {
                // A farm table that cannot be read gives no holding positions.
            }
        }
    }
    const QString propio = a.cCea.trimmed();
    if (propio.isEmpty()) return 0;
    // CODEXPLOT gives 1 and the first extra holding gives 2. A code not in the list gives -1 + 1 =
    // 0, and an animal with no code of its own also gives 0.
    return int(ceas_->indexOf(propio)) + 1;
}

QString TValoresEquiv::sangreLetra(const TAnimalEquiv& a) const
{
    // Any pending code at all gives "Z". The extended form tells the codes apart.
    return a.cFiloviPte.isEmpty() ? QStringLiteral(" ") : QStringLiteral("Z");
}

QString TValoresEquiv::sangreExtendida(const TAnimalEquiv& a) const
{
    // Auxiliary animals follow the letter rule. Non-registered animals and animals not found show
    // " ".
    if (a.cFichero == u'A') return sangreLetra(a);
    if (a.cFichero != u'G') return QStringLiteral(" ");
    if (a.cFiloviPte == u"S") return QStringLiteral("Z");
    if (a.cFiloviPte == u"L" || a.cFiloviPte == u"A") return QStringLiteral("L");
    return QStringLiteral(" ");
}

QString TValoresEquiv::crotal(const TAnimalEquiv& a)
{
    // Non-registered ewes carry their own health code. The others are looked up in the health
    // table.
    QString c = a.cFichero == u'O' ? a.cCodSana.trimmed() : SEEKSAYCROTAL(oDbfSanas, a.cCodigo).trimmed();
    c.remove(u' ');
    // Example: "ES 0123 456789" loses its spaces to become "ES0123456789", then keeps "23456789".
    // Shorter tags are padded to 8.
    return c.right(8).leftJustified(8);
}

QList<xbase::Date> TValoresEquiv::fechasLactacion(const QString& codigo)
{
    QList<xbase::Date> fechas;
    // Dates come in the index order of the production table, and each date is kept once.
    porCodigo(oDbfProduc, "Identific", "Ident", codigo, [&](kit::TDbfDataSet& ds) {
        const xbase::Date d = ds.getDate(QStringLiteral("Fech_Parto"));
        if (!d.empty() && !fechas.contains(d)) fechas << d;
        return true;
    });
    return fechas;
}

QList<xbase::Date> TValoresEquiv::fechasParto(const QString& codigo)
{
    QList<xbase::Date> fechas;
    for (const FilaNac& f : nacimientos(codigo))
        if (!f.fecha.empty() && !fechas.contains(f.fecha)) fechas << f.fecha;
    return fechas;
}

TExpEquivItem TValoresEquiv::item(const TAnimalEquiv& a, const TExpEquivGetItem& need, bool letras)
{
    TExpEquivItem it;
    it.New(a.cCodigo);
    it.cBolo = a.cBolo;
    it.dNacimiento = a.dNace;
    // These fields are filled whatever the layout needs. The others are filled only when `need`
    // asks for them.
    it.cSexo = a.cSexo.isEmpty() ? QStringLiteral(" ") : a.cSexo;
    it.cHijaIa = hijaIa(a) ? QStringLiteral("I") : QStringLiteral(" ");
    it.cFilovi = a.lFilovi ? QStringLiteral("F") : QStringLiteral(" ");
    it.cSangrar = letras ? sangreLetra(a) : sangreExtendida(a);
    it.cPaternidad = a.cPaternidad.isEmpty() ? QStringLiteral(" ") : a.cPaternidad;
    it.cGenotipo = a.cGenotipo;
    if (need.lEdad) it.cEdad = mayor(a) ? QStringLiteral("V") : QStringLiteral(" ");
    // One partos() call serves all three needs.
    if (need.lPartos || need.lCrias || need.lUltimoParto) {
        const TPartos pt = partos(a.cCodigo);
        it.nPartos = pt.nPartos;
        it.nCrias = pt.nCrias;
        it.dUltimoParto = pt.dUltimo;
    }
    if (need.lNoPare) it.cNoPare = noPare(a, p.dNoPare);
    if (need.lLeche) it.nLeche = lecheMedia(a.cCodigo);
    // One genetic-value read serves both the stars and the value with its date.
    if (need.lEstrellas || need.lVgCarne) {
        const TValorGenetico& v = vg(a.cCodigo);
        it.nEstrellas = v.nEstrellas;
        it.nVg = v.nVg;
        it.dFechaVg = v.dFecha;
    }
    if (need.lCea) it.nCea = cea(a);
    if (need.lInseminada) it.lInseminada = inseminada(a);
    if (need.lEco) it.cEcografia = ecografia(a);
    if (need.lMaedi) it.lMaedi = maedi(a);
    if (need.lOvis) it.lOvis = enTabla(oDbfOvis, a.cCodigo);
    if (need.lAgalaxia) it.lAgalaxia = enTabla(oDbfAgalaxia, a.cCodigo);
    if (need.lGarvenza) it.cGarvenza = garvenza(a);
    if (need.lTrat) it.cTratamiento = tratamiento(a.cCodigo);
    if (need.lMinPtos) it.cMinPuntos = minPuntos(a);
    if (need.lCelulas) it.cCelulas = celulasAltas(a.cCodigo) ? QStringLiteral("S") : QStringLiteral(" ");
    if (need.lNumCelulas) it.nNumCelulas = celulasRecientes(a.cCodigo);
    if (need.lGenomica) it.cGenomica = sangrarGenomica(a) ? QStringLiteral("G") : QStringLiteral(" ");
    if (need.lHijaMadreMaedi) it.cHijaMadreMaedi = hijaMadreMaedi(a) ? QStringLiteral("H") : QStringLiteral(" ");
    return it;
}

QString TValoresEquiv::textoLetras(const TAnimalEquiv& a, const QString& formato, int lenCod, bool conCrotal)
{
    // The letter format takes its needs from the format letters alone, with no extended options.
    const TExpEquivItem it = item(a, necesidades(formato), true);
    // Without the ear tag, the code part is the last `lenCod` characters of the padded code.
    // Example: lenCod 4 and "ABC1234567" give "4567".
    QString t = conCrotal ? crotal(a) : pad(a.cCodigo).right(lenCod);
    for (const QChar c : formato) t += valorCodigo(it, QString(c), true);
    return t;
}

TExpEquivGetItem necesidades(const QString& formato, const QStringList& opciones)
{
    // A need is set by its letter in the format or by its code in the extended options. Example:
    // formato "MP" with options {"LE"} sets Maedi, lambings and milk.
    auto hay = [&](const char* letra, const char* codigo = nullptr) {
        return formato.contains(QLatin1String(letra)) || (codigo && opciones.contains(QLatin1String(codigo)));
    };
    TExpEquivGetItem n;
    n.lAgalaxia = hay("K");
    n.lCea = hay("X");
    n.lCelulas = hay("S");
    // Lamb count, recent cell count and last lambing have no letter of their own and come only
    // from the options.
    n.lCrias = opciones.contains(QStringLiteral("NC"));
    n.lEco = hay("E");
    n.lEdad = hay("V", "VJ");
    n.lEstrellas = hay("*", "**");
    n.lGenomica = hay("W", "SG");
    n.lGenotipo = hay("G", "GN");
    n.lHijaMadreMaedi = hay("H");
    n.lInseminada = hay("A");
    n.lLeche = hay("L", "LE");
    n.lMaedi = hay("M", "MD");
    n.lMinPtos = hay("J");
    n.lNoPare = hay("N", "SP");
    n.lNumCelulas = opciones.contains(QStringLiteral("CE"));
    n.lOvis = hay("O");
    n.lPartos = hay("P", "NP");
    n.lGarvenza = hay("T");
    n.lTrat = hay("R");
    n.lUltimoParto = opciones.contains(QStringLiteral("UP"));
    n.lVgCarne = hay("C", "AV") || opciones.contains(QStringLiteral("VG"));
    return n;
}

} // namespace reader
