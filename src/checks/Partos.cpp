#include "checks/Partos.h"

#include "checks/FrmTest.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

namespace checks {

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
    anchos = {28, 18, 8, 16, 16, 16, 16, 16};
    titulos = kCabCorderos;
    alinea = {PrnLeft, PrnLeft, PrnCenter};
}

Camada leeCamada(xbase::WorkArea& a, const CamposParto& f)
{
    Camada c;
    const std::string madre = a.getString(f.Madre);
    c.madre = SETTEXTO(madre).trimmed();
    c.fecha = a.getDate(f.FechaParto);
    c.n = int(a.getNumber(f.NCrias));
    for (; !a.eof() && a.getString(f.Madre) == madre && a.getDate(f.FechaParto) == c.fecha; a.skip()) {
        c.nDistinto |= int(a.getNumber(f.NCrias)) != c.n;
        c.numeros << texto(a, f.NumProv);
        c.carne.push_back(a.getDate(f.FechaCarne));
    }
    return c;
}

bool recorreCamadas(xbase::WorkArea& a, const CamposParto& f, const std::function<bool()>& sigue,
                    const std::function<void(const Camada&)>& camada)
{
    for (a.seek("!", true); !a.eof();) {
        if (!sigue()) return false;
        camada(leeCamada(a, f));
    }
    return true;
}

} // namespace checks
