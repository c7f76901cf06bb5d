/*
 * Finds a ewe in the genealogy, auxiliary, culled and non-registered registers to tell her state
 * and age, and reads which of her lactations were dried off. It also gives the production listings
 * their order, range and "Ovejas a mostrar:" controls. The registers are tried in that fixed
 * order, and the first one that has her decides. Each lookup leaves its register on the found
 * record, which the caller reads straight after.
 */
#include "reports/production/LstProdBase.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Positions the register on the code; the lookup restores nothing, the reports own the areas.
bool busca(kit::TDbfDataSet* registro, const char* campo, const QString& codigo)
{
    // A null or closed register counts as not found, so callers may pass nullptr. A seek alone
    // does not count as a find: the stored code, trimmed, must equal the code asked for.
    if (!registro || !registro->isOpen()) return false;
    xbase::WorkArea& area = registro->workArea();
    area.setOrder(1);
    return area.seek(GETTEXTO(padTo(codigo, kAnchoCodigo))) && SETTEXTO(area.getString(campo)).trimmed() == codigo.trimmed();
}

} // namespace

QChar ESTADOOVEJA(const QString& codigo, kit::TDbfDataSet* genealo, kit::TDbfDataSet* auxiliar,
                  kit::TDbfDataSet* bajas, kit::TDbfDataSet* otras)
{
    // A ewe in both the culled register and the others is 'M', because the culled register is
    // tried first; a ewe only among the others is 'M' only when she has a leaving date.
    if (busca(genealo, "Identific", codigo) || busca(auxiliar, "Codigo", codigo)) return QLatin1Char('V');
    if (busca(bajas, "Identific", codigo)) return QLatin1Char('M');
    if (busca(otras, "Identific", codigo))
        return otras->workArea().getDate("FechaBaja").empty() ? QLatin1Char('V') : QLatin1Char('M');
    return QLatin1Char('D');
}

TEdadOveja EDADOVEJA(const QString& codigo, kit::TDbfDataSet* genealo, kit::TDbfDataSet* auxiliar,
                     kit::TDbfDataSet* bajas)
{
    const xbase::Date hoy = kit::today();
    if (busca(genealo, "Identific", codigo))
        return EDADREGISTRO(QLatin1Char('G'), genealo->workArea().getDate("Nacimiento"), {}, hoy);
    if (busca(auxiliar, "Codigo", codigo))
        return EDADREGISTRO(QLatin1Char('A'), auxiliar->workArea().getDate("FechaI"), {}, hoy);
    if (busca(bajas, "Identific", codigo))
        return EDADREGISTRO(QLatin1Char('B'), bajas->workArea().getDate("Nacimiento"), bajas->workArea().getDate("FBaja"),
                            hoy);
    return {};
}

// For 'A' the date is her entry, and dNacimiento stays empty. For 'B' the age ends at her leaving:
// born and culled 400 days apart gives 400 whatever today is, and no leaving date gives 0.
TEdadOveja EDADREGISTRO(QChar registro, xbase::Date nace, xbase::Date baja, xbase::Date hoy)
{
    TEdadOveja e;
    e.cRegistro = registro;
    if (registro == QLatin1Char('A')) {
        if (!nace.empty()) e.nDias = hoy - nace;
        return e;
    }
    e.dNacimiento = nace;
    if (nace.empty()) return e;
    if (registro == QLatin1Char('G')) e.nDias = hoy - nace;
    else if (!baja.empty()) e.nDias = baja - nace;
    return e;
}

QChar ESTADOREGISTRO(QChar registro)
{
    if (registro == QLatin1Char('G') || registro == QLatin1Char('A')) return QLatin1Char('V');
    return registro == QLatin1Char('B') ? QLatin1Char('M') : QLatin1Char('D');
}

std::map<xbase::Date, bool> LACTACIONESSECAS(const QString& codigo, kit::TDbfDataSet& rcontrol)
{
    std::map<xbase::Date, bool> out;
    TDbfLookup look(rcontrol);
    xbase::WorkArea& area = look.area();
    const QString wanted = padTo(codigo, kAnchoCodigo);
    // Records of one code must lie together in the order find uses, since the walk stops at the
    // first record of another code. emplace keeps the first record of each lambing date and
    // ignores later ones.
    if (!look.find("Identific", "Identific", wanted, kAnchoCodigo)) return out;
    const int fIdent = area.fieldIndexOrThrow("Identific"), fParto = area.fieldIndexOrThrow("FParto"),
              fSecado = area.fieldIndexOrThrow("Secado");
    const std::string clave = GETTEXTO(wanted);
    for (; !area.eof() && area.getString(fIdent) == clave; area.skip())
        out.emplace(area.getDate(fParto), !area.getDate(fSecado).empty());
    return out;
}

TFrmLstProdBase::TFrmLstProdBase(QWidget* parent) : ReportDialog(parent) {}

void TFrmLstProdBase::AddOrdenYRango(const QStringList& ordenes, int inicial)
{
    oOrden = AddCombo(QStringLiteral("Listado ordenado por:"), ordenes, QStringLiteral("MP"));
    oOrden->setObjectName(QStringLiteral("oOrden"));
    oOrden->setCurrentIndex(inicial);
    oOvejaDesde = AddCodigo(QStringLiteral("Desde la oveja:"), QStringLiteral("oOvejaDesde"));
    oOvejaHasta = AddCodigo(QStringLiteral("Hasta la oveja:"), QStringLiteral("oOvejaHasta"));
}

void TFrmLstProdBase::AddMostrar()
{
    oMostrar = AddCombo(QStringLiteral("Ovejas a mostrar:"),
                        {QStringLiteral("Vivas"), QStringLiteral("Muertas"), QStringLiteral("Todas")}, QStringLiteral("VMT"));
    oMostrar->setObjectName(QStringLiteral("oMostrar"));
}

QChar TFrmLstProdBase::Estado(const QString& codigo)
{
    return ESTADOOVEJA(codigo, oDbfGenealo, oDbfAuxiliar, oDbfBajas);
}

// Only "Todas" shows 'D', the ewes found in no register.
bool TFrmLstProdBase::MuestraEstado(QChar estado) const
{
    switch (oMostrar->currentIndex()) {
    case 0: return estado == QLatin1Char('V');
    case 1: return estado == QLatin1Char('M');
    default: return true;
    }
}

// With flock ABC and both ends empty, the range runs from ABC to ABCZZZZZZZZ; a typed end is kept
// as typed.
void TFrmLstProdBase::Rango()
{
    cDesde = oOvejaDesde->text().trimmed();
    cHasta = oOvejaHasta->text().trimmed();
    if (const QString flock = cGanaderia(); !flock.isEmpty()) {
        if (cDesde.isEmpty()) cDesde = flock;
        if (cHasta.isEmpty()) cHasta = flock + QStringLiteral("ZZZZZZZZ");
    }
}

void TFrmLstProdBase::CabeceraMostrar(QStringList& lines) const
{
    if (oMostrar->currentIndex() == 1) lines << QStringLiteral("Ovejas Muertas");
    else if (oMostrar->currentIndex() == 2) lines << QStringLiteral("Todas las ovejas");
}
