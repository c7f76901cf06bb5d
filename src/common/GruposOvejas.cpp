#include "common/GruposOvejas.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/Cp1252.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kCodigo = 10;

std::string oem(const QString& text) { return kit::toOem(text); }

// Walks the records of one animal on a tag whose key begins with her code (and, when given,
// from the date on); `visit` returns false to stop.
template <class Visit>
void walkAnimal(kit::TDbfDataSet& dataSet, const char* tag, const QString& codigo, xbase::Date desde, Visit visit)
{
    if (!dataSet.isOpen()) return;
    TDbfLookup look(dataSet);
    xbase::WorkArea& area = look.area();
    if (!area.setOrder(tag)) return;
    const std::string code = oem(padTo(codigo, kCodigo));
    area.seek(desde.empty() ? code : code + desde.dtos(), true);
    for (; !area.eof(); area.skip()) {
        if (area.currentKey().compare(0, code.size(), code) != 0) break;
        if (!visit(look)) break;
    }
}

bool startsUpper(const QString& text, const QString& prefix)
{
    return text.left(prefix.size()).toUpper() == prefix;
}

} // namespace

namespace {

enum class Sexo { Todos, NoMacho, Hembra, Macho };

// Reads one register's codes of the farm, in code order: only its part of the tag is read.
void codigosPropios(QStringList& out, kit::TDbfDataSet* ds, const char* campo, Sexo sexo, bool conBaja,
                    const std::function<bool(xbase::Date)>& edadOk)
{
    if (!ds || !ds->isOpen()) return;
    const std::string prefijo = oem(kit::AppData().cSigla());
    TDbfLookup look(*ds);
    xbase::WorkArea& area = look.area();
    if (!area.setOrder(campo)) return;
    area.seek(prefijo, true);
    for (; !area.eof(); area.skip()) {
        if (area.currentKey().compare(0, prefijo.size(), prefijo) != 0) break;
        if (sexo != Sexo::Todos) {
            const QString s = look.text("Sexo");
            if (sexo == Sexo::NoMacho && s == u"M") continue;
            if (sexo == Sexo::Hembra && s != u"H") continue;
            if (sexo == Sexo::Macho && s != u"M") continue;
        }
        if (conBaja && !look.date("FechaBaja").empty()) continue;
        if (edadOk && !edadOk(look.date("Nacimiento"))) continue;
        const QString codigo = look.text(campo);
        if (!codigo.isEmpty()) out << codigo;
    }
}

} // namespace

QStringList HEMBRASPROPIAS(const TRegistrosHembras& registros, const TFiltroHembras& filtro)
{
    const xbase::Date hoy = kit::today();
    const std::function<bool(xbase::Date)> edadOk = [&](xbase::Date nacimiento) {
        if (filtro.nDiasEdadMinima > 0 && !nacimiento.empty() && hoy - nacimiento < filtro.nDiasEdadMinima)
            return false;
        return filtro.dNacidasAntes.empty() || nacimiento.empty() || nacimiento < filtro.dNacidasAntes;
    };
    const Sexo sexo = filtro.lSoloMarcadas ? Sexo::Hembra : Sexo::NoMacho;
    QStringList out;
    codigosPropios(out, registros.genealo, "Identific", sexo, false, edadOk);
    codigosPropios(out, registros.auxiliar, "Codigo", Sexo::Todos, false, {});
    if (kit::AppData().lCruce()) codigosPropios(out, registros.otras, "Identific", sexo, true, edadOk);
    if (filtro.lFundir) {
        // Stable: the registers are each in code order already, and a code kept once.
        std::stable_sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }
    return out;
}

QStringList MACHOSPROPIOS(const TRegistrosHembras& registros)
{
    QStringList out;
    codigosPropios(out, registros.genealo, "Identific", Sexo::Macho, false, {});
    if (kit::AppData().lCruce()) codigosPropios(out, registros.otras, "Identific", Sexo::Macho, true, {});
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
        if (out.isEmpty() || out.back() != madre) out << madre;
    }
    return out;
}

bool TRATAMIENTOBAJA4(kit::TDbfDataSet& tratamie, const QString& oveja)
{
    bool baja = false;
    walkAnimal(tratamie, "Identific", oveja, {}, [&](TDbfLookup& t) {
        baja = startsUpper(t.text("Tratamien"), QStringLiteral("BAJA"));
        return !baja;
    });
    return baja;
}

bool PARIDADESDE(kit::TDbfDataSet& nacimien, kit::TDbfDataSet* produc, const QString& oveja, xbase::Date desde,
                 bool abortosComoPartos)
{
    bool parida = false;
    walkAnimal(nacimien, "Madre", oveja, {}, [&](TDbfLookup& n) {
        const xbase::Date fecha = n.date("FechaParto");
        parida = !fecha.empty() && fecha >= desde && (n.number("NCrias") > 0 || abortosComoPartos);
        return !parida;
    });
    if (parida || !produc) return parida;
    // Lactations are keyed by ewe and lambing date: the first one from the date on tells.
    walkAnimal(*produc, "Identific", oveja, desde, [&](TDbfLookup& p) {
        parida = !p.date("Fech_Parto").empty() && p.date("Fech_Parto") >= desde;
        return !parida;
    });
    return parida;
}

bool CAMADADESTETADA(kit::TDbfDataSet& nacimien, const QString& oveja, xbase::Date partoDesde, xbase::Date partoHasta,
                     xbase::Date bajaDesde, xbase::Date bajaHasta, const TNodrizas& nodrizas, bool lBajaSinFecha)
{
    const QString codigo = padTo(oveja, kCodigo);
    if (nodrizas.aNodrizas.contains(codigo)) return false;
    int n = -1;
    bool aborto = false;
    bool primero = true;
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
        if (startsUpper(r.text("Comentario"), QStringLiteral("AMAMANTA"))) {
            --n;
            ultimo = std::max(ultimo, parto);
        } else {
            const xbase::Date baja = r.date("FechaBaja");
            if (!r.text("Motivos").isEmpty() && (baja.empty() ? lBajaSinFecha : baja <= bajaHasta)) {
                --n;
                if (!baja.empty()) ultimo = std::max(ultimo, baja);
            }
        }
        return true;
    });
    for (const auto& [nodriza, baja] : nodrizas.aBajas)
        if (nodriza == codigo && baja <= bajaHasta) ultimo = std::max(ultimo, baja);
    return (n == 0 || (n < 0 && aborto)) && bajaDesde <= ultimo && ultimo <= bajaHasta;
}

TLactacionesControl LACTACIONESCONTROL(kit::TDbfDataSet& rcontrol, const QString& oveja, xbase::Date desde)
{
    TLactacionesControl r;
    walkAnimal(rcontrol, "Identific", oveja, {}, [&](TDbfLookup& c) {
        r.lAlguna = true;
        if (c.date("FParto") > desde && !c.date("Secado").empty()) r.lSecadaDesde = true;
        return !r.lSecadaDesde;
    });
    return r;
}

bool CRIAPRESENTE(kit::TDbfDataSet& nacimien, const QString& oveja, xbase::Date desde, xbase::Date hasta,
                  const QString& amamanta)
{
    bool cria = false;
    walkAnimal(nacimien, "Madre", oveja, {}, [&](TDbfLookup& r) {
        const xbase::Date parto = r.date("FechaParto");
        cria = !parto.empty() && parto >= desde && (hasta.empty() || parto <= hasta) && r.date("FechaBaja").empty() &&
               !startsUpper(r.text("Comentario"), amamanta);
        return !cria;
    });
    return cria;
}

bool PRENADARECIENTE(kit::TDbfDataSet& tratamie, const QString& oveja, xbase::Date desde, int dias)
{
    const xbase::Date hoy = kit::today();
    bool prenada = false;
    walkAnimal(tratamie, "Identific", oveja, desde, [&](TDbfLookup& t) {
        prenada = hoy - t.date("Fecha") < dias && ESPUPPER(t.text("Tratamien").left(7)) == u"PREÑADA";
        return !prenada;
    });
    return prenada;
}
