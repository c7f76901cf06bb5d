/*
 * Counts the coverings between two dates, grouped either by date and flock or by flock alone.
 * Calcula chooses normal or ganaderias from the report type. Both build a temporary index on the
 * coverings, filter by flock, ram and province, and fill aFilas with per-row counts kept by
 * Cuenta. Listado prints one line per row plus a total line. The temporary indexes last across
 * runs of the dialog, tracked by lIndFecha and lIndGanad. They are dropped, and the flags cleared,
 * when the dialog closes or finishes.
 */
#include "mating/FrmCubResumen.h"

#include "mating/ListadosCub.h"
#include "common/Helpers.h"
#include "common/DbfLookup.h"
#include "common/TempTags.h"
#include "kit/DbfDataSet.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Counts of a group of coverings; the rams are counted as they change, the walk being in ram
// order inside a group.
struct Cuenta {
    std::string padre;
    void suma(TFrmCubResumen::Fila& fila, const std::string& p, char tipo)
    {
        // A row's first covering always counts a ram, and so does each change of ram. This relies
        // on ram order: a ram seen again after another would be counted twice.
        if (fila.nOvejas == 0 || p != padre) ++fila.nMachos;
        padre = p;
        // Types other than M, C and I, including an empty type, add only to nOvejas. nOvejas
        // counts each covering, not each distinct ewe.
        if (tipo == 'M') ++fila.nNatural;
        else if (tipo == 'C') ++fila.nCervical;
        else if (tipo == 'I') ++fila.nIntra;
        ++fila.nOvejas;
    }
};

} // namespace

TFrmCubResumen::TFrmCubResumen(QWidget* parent) : ReportDialog(parent) { CreateForm(true); }

void TFrmCubResumen::CreateForm(bool lFull)
{
    if (lFull) SetCaption(QStringLiteral("Resumen de cubriciones por fecha"), QStringLiteral("Resumen de cubriciones"));
    ReportDialog::CreateForm(lFull);
    oDbfCub = AddTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"), QStringLiteral("Cubricio.Ind"));
    AddFlockBand();
    AddDateRange(QStringLiteral("Cubrición desde:"), QStringLiteral("Hasta la fecha:"));
    // Outside the server editions only the flock band and the dates are added. oMacho and oTipo
    // stay null, which porGanaderia and macho read as the normal report with no ram.
    if (shell::ESSERVER()) {
        AddProvinceBand();
        // Opened on the association's folder as the dialog starts.
        oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("Genealo.ind"),
                               true, false);
        oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"),
                                QStringLiteral("Fundacio.ind"), true, false);
        oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("Bajas.ind"), true, false);
        RegistrosServidor();
        oMacho = AddCodigo(QStringLiteral("Sólo macho:"), QStringLiteral("oMacho"), Lector::Macho);
        oTipo = AddCombo(QStringLiteral("Tipo de informe:"), {QStringLiteral("Normal"), QStringLiteral("Por ganadería")},
                         QStringLiteral("NP"));
        oTipo->setObjectName(QStringLiteral("oTipo"));
    }
    EndLayout();
}

// The null check is needed because the combo exists only in server editions.
bool TFrmCubResumen::porGanaderia() const { return oTipo && oTipo->currentIndex() == 1; }

QString TFrmCubResumen::macho() const { return oMacho ? oMacho->text().trimmed() : QString(); }

QString TFrmCubResumen::Titulo() const { return QStringLiteral("Resumen de cubriciones"); }

// Outside the server editions Empresa returns an empty string.
QString TFrmCubResumen::Empresa() const { return shell::ESSERVER() ? ReportDialog::Empresa() : QString(); }

void TFrmCubResumen::Cabecera(QStringList& lines)
{
    ReportDialog::Cabecera(lines);
    // The ram line is added after the base header lines, and only when a ram is chosen.
    if (!macho().isEmpty()) lines << QStringLiteral("Sólo del macho: ") + macho();
}

bool TFrmCubResumen::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    return porGanaderia() ? ganaderias() : normal();
}

void TFrmCubResumen::ordena(const QString& tag, const QString& clave, bool& hecho)
{
    // Built once; a later run finds it (built again only when the table changed meanwhile).
    NoticeRef aviso;
    // The notice shows only on the first build in the dialog's life, or after quitaTags has
    // cleared the flag.
    if (!hecho) aviso = AVISO(QStringLiteral("Ordenando datos"));
    ADDTEMPTAG(*oDbfCub, tag, clave);
    if (aviso) ARESTORE(aviso);
    hecho = true;
}

bool TFrmCubResumen::normal()
{
    xbase::WorkArea& area = oDbfCub->workArea();
    // The key sorts by date, then by flock (the first two characters of the ewe code), then by
    // ram. This is the order that the row grouping and Cuenta need.
    ordena(QStringLiteral("Fecha"), QStringLiteral("dtos(fecha)+left( madre, 2)+padre"), lIndFecha);
    const mating::CoveringFields f(area);
    // The chosen ram is padded to 10 characters so it can compare equal to the whole ram field.
    const std::string ram = GETTEXTO(padTo(macho(), 10));
    const bool conMacho = !macho().isEmpty();
    const QString prov = cProvincia();
    reports::Seleccion sel;
    if (const xbase::Date hasta = dHasta; !hasta.empty())
        sel.bWhile = [&area, hasta, fecha = f.fecha] { return area.getDate(fecha) <= hasta; };
    // FiltroGanaderia may return an empty function; in that case every flock passes.
    sel.bFor = [&, flock = FiltroGanaderia(area)] {
        if (flock && !flock()) return false;
        if (conMacho && area.getString(f.padre) != ram) return false;
        return prov.isEmpty() || FiltroProvincia(prov, SETTEXTO(area.getString(f.madre)));
    };
    Cuenta cuenta;
    std::string grupo;
    return Recorre(area, ClaveDesde(dDesde), sel, [&] {
        const xbase::Date fecha = area.getDate(f.fecha);
        const std::string madre = area.getString(f.madre);
        // A row is one date plus one flock. Example: coverings on day 1 in flocks AB and CD, then
        // day 2 in AB, give three rows. Only the first and third have lPrimera set, so each date
        // prints once.
        const std::string clave = fecha.dtos() + madre.substr(0, 2);
        if (aFilas.empty() || clave != grupo) {
            const bool primera = aFilas.empty() || aFilas.back().dFecha != fecha;
            aFilas.push_back({fecha, primera, SETTEXTO(madre.substr(0, 2))});
            grupo = clave;
        }
        const std::string tipo = area.getString(f.tipo);
        // An empty type is passed as a blank, so it counts only toward the ewes.
        cuenta.suma(aFilas.back(), area.getString(f.padre), tipo.empty() ? ' ' : tipo[0]);
    });
}

bool TFrmCubResumen::ganaderias()
{
    xbase::WorkArea& area = oDbfCub->workArea();
    // This key sorts by flock first, so each flock's coverings sit together in date order.
    ordena(QStringLiteral("Ganaderia"), QStringLiteral("left( madre, 2) + dtos(fecha)"), lIndGanad);
    const mating::CoveringFields f(area);
    const std::string ram = GETTEXTO(padTo(macho(), 10));
    const bool conMacho = !macho().isEmpty();
    const QString prov = cProvincia();
    const std::string solo = GETTEXTO(cGanaderia());
    const std::string desde = ClaveDesde(dDesde);
    const xbase::Date hasta = dHasta;
    mating::WalkProgress progreso(*this, cTitulo, QStringLiteral("Obteniendo datos"));
    // Flock by flock: a seek to its first covering of the dates, a walk to the last, and a
    // seek past the flock's keys to the next one.
    area.seek(solo.empty() ? std::string("!") : solo, true);
    // Each pass of the loop handles one flock. When a single flock is chosen, the loop stops at
    // the first covering of any other flock.
    while (!area.eof()) {
        const std::string gan = area.getString(f.madre).substr(0, 2);
        if (!solo.empty() && gan != solo) break;
        const std::string siguiente = gan + "\xFF";
        // A flock outside the province is skipped whole by seeking past all its keys.
        if (!prov.isEmpty() && !FiltroProvincia(prov, SETTEXTO(gan))) {
            area.seek(siguiente, true);
            continue;
        }
        Fila fila{{}, true, SETTEXTO(gan)};
        Cuenta cuenta;
        std::vector<std::string> machos;
        // The inner walk starts at the flock's first covering on or after the start date. It ends
        // at the flock's last covering, or at the first one past the end date.
        for (area.seek(gan + desde, true);
             !area.eof() && area.getString(f.madre).starts_with(gan) && (hasta.empty() || area.getDate(f.fecha) <= hasta);
             area.skip()) {
            // A false step makes Calcula return false, leaving aFilas only partly filled.
            if (!progreso.step()) return false;
            const std::string padre = area.getString(f.padre);
            if (conMacho && padre != ram) continue;
            // Not in ram order here: each ram is counted once from the list.
            if (std::find(machos.begin(), machos.end(), padre) == machos.end()) machos.push_back(padre);
            const std::string tipo = area.getString(f.tipo);
            cuenta.suma(fila, padre, tipo.empty() ? ' ' : tipo[0]);
        }
        // Ram order does not hold here, so the size of the distinct list replaces the count Cuenta
        // kept.
        fila.nMachos = int(machos.size());
        // A flock with no coverings passing the filters gives no row.
        if (fila.nOvejas > 0) aFilas.push_back(fila);
        area.seek(siguiente, true);
    }
    return true;
}

void TFrmCubResumen::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(mating::kSinCubriciones);
    const bool fechas = !porGanaderia();
    // The Machos column appears only when no single ram is chosen. With one ram chosen, every row
    // would show 1.
    const bool machos = macho().isEmpty();
    QStringList titulos;
    std::vector<int> alineacion;
    std::vector<double> anchos;
    if (fechas) {
        titulos << QStringLiteral("Fecha");
        alineacion.push_back(PrnLeft);
        anchos.push_back(18);
    }
    titulos << QStringLiteral("Gan.");
    alineacion.push_back(PrnLeft);
    anchos.push_back(10);
    if (machos) titulos << QStringLiteral("Machos");
    titulos << QStringLiteral("M.Natural") << QStringLiteral("Cervical") << QStringLiteral("Intraut.") << QStringLiteral("Ovejas");
    // Every column after Gan. is right-aligned and 20 wide. Both lists are sized from titulos, so
    // any column added there gets these defaults.
    alineacion.resize(size_t(titulos.size()), PrnRight);
    anchos.resize(size_t(titulos.size()), 20);

    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab, reports::SubCabecera(titulos, alineacion));
    prn.SetCols(anchos);
    // A default Fila, with all counts at zero, collects the totals.
    Fila total;
    auto cuentas = [&](const Fila& r) {
        prn.Right();
        if (machos) prn.ColPrintNum(r.nMachos);
        prn.ColPrint({PrnValue::cifra0(r.nNatural), PrnValue::cifra0(r.nCervical), PrnValue::cifra0(r.nIntra),
                      PrnValue::cifra0(r.nOvejas)});
        prn.Left();
    };
    for (const Fila& r : aFilas) {
        prn.ColLinea();
        if (fechas) {
            if (r.lPrimera) prn.ColPrintDate(r.dFecha);
            else prn.ColPrintStr(QString());
        }
        prn.ColPrintStr(r.cGan);
        cuentas(r);
        // The ram total adds each row's count, so a ram that appears in several rows is counted
        // once per row.
        total.nMachos += r.nMachos;
        total.nNatural += r.nNatural;
        total.nCervical += r.nCervical;
        total.nIntra += r.nIntra;
        total.nOvejas += r.nOvejas;
    }
    prn.ColRaya();
    prn.ColLineaCierre();
    // The by-flock report has no date column, so its total line starts at Gan.
    if (fechas) prn.ColPrintStr(QStringLiteral("TOTAL"));
    // The Gan. column of the total line shows the number of rows; in the by-flock report that is
    // the number of flocks.
    prn.ColPrintCifra(double(aFilas.size()));
    cuentas(total);
    prn.ClosePrint();
}

// The tags are dropped only from an open table, but the flags are cleared either way. The next run
// therefore rebuilds the index and shows its notice.
void TFrmCubResumen::quitaTags()
{
    if (oDbfCub && oDbfCub->isOpen()) DROPTEMPTAGS(*oDbfCub);
    lIndFecha = lIndGanad = false;
}

void TFrmCubResumen::closeEvent(QCloseEvent* e)
{
    ReportDialog::closeEvent(e);
    // If the close is refused, the tags stay for the next run.
    if (e->isAccepted()) quitaTags();
}

void TFrmCubResumen::done(int r)
{
    // The tags are dropped before the base class finishes the dialog.
    quitaTags();
    ReportDialog::done(r);
}

void MNUCUBRESUMEN(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmCubResumen>(QStringLiteral("TFrmCubResumen"), parent, false, {"CUB"});
}
