/*
 * Groups the lambing records into litters. leeParaCamadas reads the mother, lambing date, litter
 * size, provisional number and meat date of every record once. recorreCamadas then walks the
 * records in the area's current order, cutting a group wherever the mother or the date changes.
 * Each group is handed over with the records that follow it, so a test can compare a litter with
 * later ones. columnasCorderos gives the column layout of the lamb lists.
 */
#include "checks/Partos.h"

#include "checks/FrmTest.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

namespace checks {

// Throws as soon as one field is missing, so a run on a table of the wrong shape stops before any
// reading.
CamposParto::CamposParto(xbase::WorkArea& a)
    : NumProv(a.fieldIndexOrThrow("NumProv")), FechaParto(a.fieldIndexOrThrow("FechaParto")),
      Padre(a.fieldIndexOrThrow("Padre")), Madre(a.fieldIndexOrThrow("Madre")), NCrias(a.fieldIndexOrThrow("NCrias")),
      FechaBaja(a.fieldIndexOrThrow("FechaBaja")), Motivos(a.fieldIndexOrThrow("Motivos")),
      NumDef(a.fieldIndexOrThrow("NumDef")), FechaCarne(a.fieldIndexOrThrow("FechaCarne"))
{
}

namespace {
const QStringList kCabCorderos{QStringLiteral("Madre"),   QStringLiteral("F.Parto"), QStringLiteral("Crías"),
                               QStringLiteral("Cordero"), QStringLiteral("Cordero"), QStringLiteral("Cordero"),
                               QStringLiteral("Cordero"), QStringLiteral("Cordero")};
} // namespace

void columnasCorderos(std::vector<double>& anchos, QStringList& titulos, std::vector<int>& alinea)
{
    // Eight widths for the eight heads; only the first three columns get an alignment.
    anchos = {28, 18, 8, 16, 16, 16, 16, 16};
    titulos = kCabCorderos;
    alinea = {PrnLeft, PrnLeft, PrnCenter};
}

TablaLeida leeParaCamadas(xbase::WorkArea& a, const CamposParto& f)
{
    return TablaLeida(a, {f.Madre, f.FechaParto, f.NCrias, f.NumProv, f.FechaCarne});
}

QStringList Camada::numeros() const
{
    QStringList out;
    for (size_t i = 0; i < registros.size(); ++i) out << numero(i);
    return out;
}

Camada leeCamada(const TablaLeida& t, std::span<const uint32_t> resto)
{
    Camada c;
    c.t = &t;
    const std::string_view madre = t.str(resto[0], cMadre);
    c.fecha = t.date(resto[0], cFecha);
    c.n = int(t.number(resto[0], cNCrias));
    // resto must not be empty, because resto[0] is read first. Its first record always joins the
    // group, so callers always advance. Example: (M1,d1,2),(M1,d1,3),(M2,d1,1) gives a group of
    // two with n 2 and nDistinto true.
    size_t i = 0;
    for (; i < resto.size() && t.str(resto[i], cMadre) == madre && t.date(resto[i], cFecha) == c.fecha; ++i)
        c.nDistinto |= int(t.number(resto[i], cNCrias)) != c.n;
    c.registros = resto.first(i);
    return c;
}

bool mismaMadre(const TablaLeida& t, uint32_t r1, uint32_t r2)
{
    // Two records count as the same mother when the stored bytes match or their shown texts do.
    return t.str(r1, cMadre) == t.str(r2, cMadre) || texto(t, r1, cMadre) == texto(t, r2, cMadre);
}

bool recorreCamadas(xbase::WorkArea& a, const TablaLeida& t, const std::function<bool()>& sigue,
                    const std::function<void(const Camada&, std::span<const uint32_t>)>& camada)
{
    const std::vector<uint32_t> orden = t.orden(a);
    const std::span<const uint32_t> todo(orden);
    // at advances by the group's size, which is at least one, so the loop ends. sigue is asked
    // before each group, and a false stops the walk, which then returns false.
    for (size_t at = 0; at < todo.size();) {
        if (!sigue()) return false;
        const Camada c = leeCamada(t, todo.subspan(at));
        at += c.registros.size();
        camada(c, todo.subspan(at));
    }
    return true;
}

} // namespace checks
