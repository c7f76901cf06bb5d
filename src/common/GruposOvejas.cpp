/*
 * Queries over a farm's animal registers and their events, each selecting records by an animal's
 * code. RECORREPROPIAS walks the farm's own animals through up to four registers, either one
 * register after another or merged in key order. HEMBRASPROPIAS and MACHOSPROPIOS build code lists
 * on top of it. walkAnimal underlies the per-animal checks on lambings, treatments, lactations and
 * milk controls. Lactation figures come either from the data sets or from TablaPorCodigo tables
 * that LEELACTACIONES and LEECONTROLES read once, and sumaLactacion adds them up the same way for
 * both.
 */
#include "common/GruposOvejas.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/TablaPorCodigo.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/Cp1252.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Codes are converted to the index keys' encoding so they can be compared with the keys byte by
// byte.
std::string oem(const QString& text) { return kit::toOem(text); }

// Walks the records of one animal on a tag whose key begins with her code (and, when given,
// from the date on); `visit` returns false to stop.
template <class Visit>
void walkAnimal(kit::TDbfDataSet& dataSet, const char* tag, const QString& codigo, xbase::Date desde, Visit visit)
{
    if (!dataSet.isOpen()) return;
    TDbfLookup look(dataSet);
    xbase::WorkArea& area = look.area();
    // A data set without the tag visits nothing.
    if (!area.setOrder(tag)) return;
    // The code is padded to the full code width, so the prefix test below matches the whole code
    // field rather than any code that merely begins with it.
    const std::string code = oem(padTo(codigo, kAnchoCodigo));
    // The date is appended as dtos text, and the soft seek lands on the first key at or after it.
    area.seek(desde.empty() ? code : code + desde.dtos(), true);
    for (; !area.eof(); area.skip()) {
        // The first key not starting with her code ends the walk.
        if (area.currentKey().compare(0, code.size(), code) != 0) break;
        if (!visit(look)) break;
    }
}

bool startsUpper(const QString& text, const QString& prefix)
{
    // Only the text is upper-cased, so the prefix must already be in upper case.
    return text.left(prefix.size()).toUpper() == prefix;
}

} // namespace

bool RECORREPROPIAS(const TRegistrosPropios& registros, const QString& sigla, bool fundir, const VisitaPropia& visita)
{
    const std::string prefijo = oem(sigla);
    struct Cursor {
        QChar letra;
        std::unique_ptr<TDbfLookup> look;
    };
    std::vector<Cursor> cursores;
    // The letters G, A, B, O give both the order of the unmerged walk and the winner of a tie.
    const std::pair<char, kit::TDbfDataSet*> todos[] = {
        {'G', registros.genealo}, {'A', registros.auxiliar}, {'B', registros.bajas}, {'O', registros.otras}};
    for (const auto& [letra, ds] : todos) {
        if (!ds || !ds->isOpen()) continue;
        auto look = std::make_unique<TDbfLookup>(*ds);
        // A register without its tag is left out of the walk.
        if (!look->area().setOrder(letra == 'A' ? "Codigo" : "Identific")) continue;
        look->area().seek(prefijo, true);
        cursores.push_back({QChar::fromLatin1(letra), std::move(look)});
    }
    auto dentro = [&](Cursor& c) {
        xbase::WorkArea& a = c.look->area();
        // A cursor stays in range while its key begins with the farm's code.
        return !a.eof() && a.currentKey().compare(0, prefijo.size(), prefijo) == 0;
    };
    if (!fundir) {
        for (Cursor& c : cursores)
            for (; dentro(c); c.look->area().skip())
                if (!visita(c.letra, *c.look)) return false;
        return true;
    }
    for (;;) {
        // The first register wins a tie: the registers are in the order of their letters.
        Cursor* menor = nullptr;
        for (Cursor& c : cursores)
            if (dentro(c) && (!menor || c.look->area().currentKey() < menor->look->area().currentKey())) menor = &c;
        if (!menor) return true;
        // A false from visita stops every register, and the walk returns false.
        if (!visita(menor->letra, *menor->look)) return false;
        menor->look->area().skip();
    }
}

QStringList HEMBRASPROPIAS(const TRegistrosHembras& registros, const TFiltroHembras& filtro)
{
    const xbase::Date hoy = kit::today();
    // Both limits let an animal with no birth date pass. With nDiasEdadMinima 30, one born 20 days
    // ago fails. dNacidasAntes requires a birth strictly before it.
    const std::function<bool(xbase::Date)> edadOk = [&](xbase::Date nacimiento) {
        if (filtro.nDiasEdadMinima > 0 && !nacimiento.empty() && hoy - nacimiento < filtro.nDiasEdadMinima)
            return false;
        return filtro.dNacidasAntes.empty() || nacimiento.empty() || nacimiento < filtro.dNacidasAntes;
    };
    QStringList out;
    // The removals register is never walked, and the others register only when lCruce is set.
    const TRegistrosPropios propios{registros.genealo, registros.auxiliar, nullptr,
                                    kit::AppData().lCruce() ? registros.otras : nullptr};
    RECORREPROPIAS(propios, kit::AppData().cSigla(), filtro.lFundir, [&](QChar fichero, TDbfLookup& r) {
        if (fichero == u'A') {
            // Auxiliary records skip the sex test, and their age is checked on FechaI only when
            // lEdadAuxiliar is set.
            if (filtro.lEdadAuxiliar && !edadOk(r.date("FechaI"))) return true;
            const QString codigo = r.text("Codigo");
            // Checking only the last code is enough, because the merged walk puts a repeated code
            // right after itself.
            if (!codigo.isEmpty() && (!filtro.lFundir || out.isEmpty() || out.back() != codigo)) out << codigo;
            return true;
        }
        const QString sexo = r.text("Sexo");
        // With lSoloMarcadas only "H" passes; otherwise only "M" is left out, so a blank sex
        // passes.
        if (filtro.lSoloMarcadas ? sexo != u"H" : sexo == u"M") return true;
        // An animal in the others register with a removal date is no longer in the farm.
        if (fichero == u'O' && !r.date("FechaBaja").empty()) return true;
        if (!edadOk(r.date("Nacimiento"))) return true;
        // Merged, a ewe in two registers is named once.
        const QString codigo = r.text("Identific");
        if (!codigo.isEmpty() && (!filtro.lFundir || out.isEmpty() || out.back() != codigo)) out << codigo;
        return true;
    });
    return out;
}

QStringList MACHOSPROPIOS(const TRegistrosHembras& registros)
{
    QStringList out;
    const TRegistrosPropios propios{registros.genealo, nullptr, nullptr,
                                    kit::AppData().lCruce() ? registros.otras : nullptr};
    RECORREPROPIAS(propios, kit::AppData().cSigla(), false, [&](QChar fichero, TDbfLookup& r) {
        if (r.text("Sexo") != u"M") return true;
        if (fichero == u'O' && !r.date("FechaBaja").empty()) return true;
        const QString codigo = r.text("Identific");
        if (!codigo.isEmpty()) out << codigo;
        return true;
    });
    return out;
}

QStringList MADRESPARTOS(kit::TDbfDataSet& nacimien)
{
    QStringList out;
    if (!nacimien.isOpen()) return out;
    TDbfLookup look(nacimien);
    xbase::WorkArea& area = look.area();
    if (!area.setOrder("Madre")) return out;
    // Blank codes sort first; the first mother is the first key above them.
    area.seek(std::string(1, '!'), true);
    for (; !area.eof(); area.skip()) {
        const QString madre = look.text("Madre");
        if (madre.isEmpty()) continue;
        // Her records are adjacent on the tag, so each mother is listed once.
        if (out.isEmpty() || out.back() != madre) out << madre;
    }
    return out;
}

bool TRATAMIENTOBAJA4(kit::TDbfDataSet& tratamie, const QString& oveja)
{
    bool baja = false;
    walkAnimal(tratamie, "Identific", oveja, {}, [&](TDbfLookup& t) {
        // The walk stops at her first treatment whose text begins with BAJA in any case.
        baja = startsUpper(t.text("Tratamien"), QStringLiteral("BAJA"));
        return !baja;
    });
    return baja;
}

bool TratBaja(kit::TDbfDataSet& tratamie, const QString& oveja)
{
    bool baja = false;
    walkAnimal(tratamie, "Identific", oveja, {}, [&](TDbfLookup& t) {
        baja = TRATAMIENTOBAJA(t.text("Tratamien"));
        return !baja;
    });
    return baja;
}

bool TratBaja(const TablaPorCodigo& tratamie, const QString& oveja)
{
    for (const uint32_t t : tratamie.de(oveja)) {
        std::string_view texto = tratamie.str(t, 1);
        while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
        if (TRATAMIENTOBAJA(kit::fromOem(texto))) return true;
    }
    return false;
}

bool PARIDADESDE(kit::TDbfDataSet& nacimien, kit::TDbfDataSet* produc, const QString& oveja, xbase::Date desde,
                 bool abortosComoPartos)
{
    bool parida = false;
    walkAnimal(nacimien, "Madre", oveja, {}, [&](TDbfLookup& n) {
        const xbase::Date fecha = n.date("FechaParto");
        // A birth counts when it is dated on or after desde and has at least one lamb; with
        // abortosComoPartos a 0-lamb record counts too.
        parida = !fecha.empty() && fecha >= desde && (n.number("NCrias") > 0 || abortosComoPartos);
        return !parida;
    });
    // The lactations are consulted only when no lambing was found.
    if (parida || !produc) return parida;
    // Lactations are keyed by ewe and lambing date: the first one from the date on tells.
    walkAnimal(*produc, "Identific", oveja, desde, [&](TDbfLookup& p) {
        parida = !p.date("Fech_Parto").empty() && p.date("Fech_Parto") >= desde;
        return !parida;
    });
    return parida;
}

bool CAMADADESTETADA(kit::TDbfDataSet& nacimien, const QString& oveja, xbase::Date partoDesde, xbase::Date partoHasta,
                     xbase::Date bajaDesde, xbase::Date bajaHasta, const TNodrizas& nodrizas, const TReglaDestete& regla)
{
    const QString codigo = padTo(oveja, kAnchoCodigo);
    if (nodrizas.aNodrizas.contains(codigo)) return false;
    // n counts her lambs still with her. It starts from NCrias of her first lambing in range and
    // drops for each lamb that has gone; an abortion starts it at -1.
    int n = -1;
    bool aborto = false;
    bool primero = true;
    // One day before the window: with no departure found, the window test at the end fails.
    xbase::Date ultimo = bajaDesde.addDays(-1);
    walkAnimal(nacimien, "Madre", oveja, {}, [&](TDbfLookup& r) {
        const xbase::Date parto = r.date("FechaParto");
        if (parto.empty() || parto < partoDesde || parto > partoHasta) return true;
        if (primero) {
            primero = false;
            const int crias = int(r.number("NCrias"));
            aborto = crias == 0;
            n = aborto ? -1 : crias;
        }
        // With lApartaReposicion, a replacement lamb neither counts as gone nor moves the date.
        if (regla.lApartaReposicion && startsUpper(r.text("Motivos"), QStringLiteral("REPOS"))) return true;
        // A lamb suckled elsewhere counts as gone on its lambing date.
        if (startsUpper(r.text("Comentario"), QStringLiteral("AMAMANTA"))) {
            --n;
            ultimo = std::max(ultimo, parto);
        } else {
            const xbase::Date baja = r.date("FechaBaja");
            // A reason without a date yet: gone all the same, with no date to offer.
            if (!r.text("Motivos").isEmpty() && (baja.empty() || baja <= bajaHasta)) {
                --n;
                if (!baja.empty()) ultimo = std::max(ultimo, baja);
            }
        }
        return true;
    });
    // A departure recorded for her as a nurse can also set the latest date.
    for (const auto& [nodriza, baja] : nodrizas.aBajas)
        if (nodriza == codigo && baja <= bajaHasta) ultimo = std::max(ultimo, baja);
    // For example, NCrias 2 with both lambs gone gives n 0, which is weaned. An abortion gives -1,
    // which is weaned under the default rule. With lCuentaNegativa any n at or below 0 is weaned.
    const bool destetada = regla.lCuentaNegativa ? n <= 0 : (n == 0 || (n < 0 && aborto));
    // Her last departure must fall inside the removal window.
    return destetada && bajaDesde <= ultimo && ultimo <= bajaHasta;
}

QStringList MADRESAORDENO(kit::TDbfDataSet& nacimien, xbase::Date partoDesde, xbase::Date partoHasta,
                          xbase::Date bajaDesde, xbase::Date bajaHasta)
{
    QStringList out;
    // The nurse data is gathered once and shared by every mother's check.
    const TNodrizas nodrizas = GETAMAMANTA(nacimien, partoDesde, partoHasta, bajaDesde, bajaHasta);
    for (const QString& madre : MADRESPARTOS(nacimien))
        if (CAMADADESTETADA(nacimien, madre, partoDesde, partoHasta, bajaDesde, bajaHasta, nodrizas)) out << madre;
    return out;
}

QStringList OVEJASENORDENO(const TRegistrosHembras& registros, kit::TDbfDataSet& nacimien, kit::TDbfDataSet& rcontrol)
{
    // Two years of history, ending today.
    constexpr int kDiasHistoria = 730;
    const xbase::Date hoy = kit::today();
    const xbase::Date desde = hoy.addDays(-kDiasHistoria);
    const TNodrizas nodrizas = GETAMAMANTA(nacimien, desde, hoy, desde, hoy);
    QStringList out;
    for (const QString& oveja : HEMBRASPROPIAS(registros, {})) {
        const TLactacionesControl l = LACTACIONESCONTROL(rcontrol, oveja, desde);
        // She counts as dry with no control record at all, or with a lactation after desde that
        // has a drying-off date.
        const bool seca = !l.lAlguna || l.lSecadaDesde;
        // A ewe in milk, or one whose litter was weaned within the two years, is in milking.
        if (!seca || CAMADADESTETADA(nacimien, oveja, desde, hoy, desde, hoy, nodrizas)) out << oveja;
    }
    return out;
}

xbase::Date ULTIMOPARTO(kit::TDbfDataSet& nacimien, kit::TDbfDataSet* produc, const QString& oveja)
{
    xbase::Date ultimo;
    walkAnimal(nacimien, "Madre", oveja, {}, [&](TDbfLookup& n) {
        // Takes the latest lambing date from the births, and then from the lactations when produc
        // is given.
        ultimo = std::max(ultimo, n.date("FechaParto"));
        return true;
    });
    if (produc)
        walkAnimal(*produc, "Identific", oveja, {}, [&](TDbfLookup& p) {
            ultimo = std::max(ultimo, p.date("Fech_Parto"));
            return true;
        });
    return ultimo;
}

namespace {

// The fields of a lactation read for her figures, in this order (the code first).
const char* const kCamposLactacion[] = {"Ident", "Fech_Parto", "N_Crias", "Lac_T_Dias", "Lact_Real", "Orden_120D", "Grasa", "Proteinas"};
// These values index kCamposLactacion. LEELACTACIONES builds its table from that list in this
// order, so they are also that table's column numbers.
enum CampoLactacion { kIdent, kFechParto, kNCrias, kDias, kLitros, kLitros120, kGrasa, kProteinas };

// Adds one lactation to her figures; `numero` reads a number field of it (a CampoLactacion).
template <class Numero>
void sumaLactacion(TLactacionesOveja& r, xbase::Date parto, Numero numero)
{
    ++r.nLactaciones;
    r.nCrias += numero(kNCrias);
    r.nDias += numero(kDias);
    const double litros = numero(kLitros);
    r.nLitros += litros;
    r.nLitros120 += numero(kLitros120);
    // Fat and protein are summed only where they are above 0 and counted apart, so an average can
    // use only the lactations that carry them.
    if (const double grasa = numero(kGrasa); grasa > 0) {
        r.nGrasa += grasa;
        ++r.nConGrasa;
    }
    if (const double prot = numero(kProteinas); prot > 0) {
        r.nProteinas += prot;
        ++r.nConProteinas;
    }
    // The tag orders her lactations by lambing date: the last one read is the newest.
    r.dUltimoParto = parto;
    r.nLitrosUltima = litros;
}

} // namespace

TLactacionesOveja LACTACIONESOVEJA(kit::TDbfDataSet& produc, const QString& oveja, kit::TDbfDataSet* rcontrol)
{
    TLactacionesOveja r;
    walkAnimal(produc, "Identific", oveja, {}, [&](TDbfLookup& p) {
        const xbase::Date parto = p.date("Fech_Parto");
        // With controls given, only dried-off lactations are added.
        if (rcontrol && !ESTASECA(oveja, parto, *rcontrol)) return true;
        sumaLactacion(r, parto, [&](int campo) { return p.number(kCamposLactacion[campo]); });
        return true;
    });
    return r;
}

std::unique_ptr<TablaPorCodigo> LEELACTACIONES(kit::TDbfDataSet& produc)
{
    if (!produc.isOpen()) return nullptr;
    // The columns follow kCamposLactacion, so number(p, campo) reads the field that the
    // CampoLactacion names.
    return std::make_unique<TablaPorCodigo>(produc.workArea(), "Identific",
                                            std::vector<const char*>(std::begin(kCamposLactacion), std::end(kCamposLactacion)));
}

std::unique_ptr<TablaPorCodigo> LEECONTROLES(kit::TDbfDataSet& rcontrol)
{
    if (!rcontrol.isOpen()) return nullptr;
    // Column 1 is the lambing date and column 2 the drying-off date, as the lambda seca reads
    // them.
    return std::make_unique<TablaPorCodigo>(rcontrol.workArea(), "Identific", std::vector<const char*>{"Identific", "FParto", "Secado"});
}

TLactacionesOveja LACTACIONESOVEJA(const TablaPorCodigo* produc, const QString& oveja, const TablaPorCodigo* rcontrol)
{
    TLactacionesOveja r;
    if (!produc) return r;
    // Dried off: her first milk-recording record of the lambing date has a drying-off date (ESTASECA).
    const std::span<const uint32_t> controles = rcontrol ? rcontrol->de(oveja) : std::span<const uint32_t>();
    auto seca = [&](xbase::Date parto) {
        for (const uint32_t c : controles)
            if (rcontrol->date(c, 1) == parto) return !rcontrol->date(c, 2).empty();
        return false;
    };
    for (const uint32_t p : produc->de(oveja)) {
        const xbase::Date parto = produc->date(p, kFechParto);
        // Same filter as the data-set version above.
        if (rcontrol && !seca(parto)) continue;
        sumaLactacion(r, parto, [&](int campo) { return produc->number(p, campo); });
    }
    return r;
}

TLactacionesControl LACTACIONESCONTROL(kit::TDbfDataSet& rcontrol, const QString& oveja, xbase::Date desde)
{
    TLactacionesControl r;
    walkAnimal(rcontrol, "Identific", oveja, {}, [&](TDbfLookup& c) {
        r.lAlguna = true;
        // Only a lambing strictly after desde counts, and the first dried one ends the walk.
        if (c.date("FParto") > desde && !c.date("Secado").empty()) r.lSecadaDesde = true;
        return !r.lSecadaDesde;
    });
    return r;
}

bool CRIAPRESENTE(kit::TDbfDataSet& nacimien, const QString& oveja, xbase::Date desde, xbase::Date hasta,
                  const QString& amamanta, bool lReposicion)
{
    bool cria = false;
    walkAnimal(nacimien, "Madre", oveja, {}, [&](TDbfLookup& r) {
        const xbase::Date parto = r.date("FechaParto");
        // A lamb is with her when it has no removal date, or, with lReposicion, when it left as a
        // replacement.
        const bool conElla = r.date("FechaBaja").empty() ||
                             (lReposicion && startsUpper(r.text("Motivos").trimmed(), QStringLiteral("REPOS")));
        // An empty hasta sets no upper limit. A lamb whose comment begins with amamanta, compared
        // in upper case, does not count.
        cria = !parto.empty() && parto >= desde && (hasta.empty() || parto <= hasta) && conElla &&
               !startsUpper(r.text("Comentario"), amamanta);
        return !cria;
    });
    return cria;
}

bool PRENADARECIENTE(kit::TDbfDataSet& tratamie, const QString& oveja, xbase::Date desde, int dias)
{
    const xbase::Date hoy = kit::today();
    bool prenada = false;
    // The key seek starts at desde, so treatments before it are not visited.
    walkAnimal(tratamie, "Identific", oveja, desde, [&](TDbfLookup& t) {
        // Pregnant means a treatment starting with PREÑADA, recorded fewer than dias days before
        // today.
        prenada = hoy - t.date("Fecha") < dias && ESPUPPER(t.text("Tratamien").left(7)) == u"PREÑADA";
        return !prenada;
    });
    return prenada;
}
