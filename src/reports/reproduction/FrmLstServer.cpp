/*
 * Builds per-flock tallies of lamb fates and lambing scores from the lambing table, and prints
 * them as one flock's sheet, as a line per flock with a total, or beside the lambing-season result
 * in the general report. Each report's Calcula fills aVentas or aCalificaciones through
 * RecorreMadres. Both maps are keyed by the first two characters of the mother's code.
 * RecorreMadres either seeks the chosen flock's mothers in the table or walks a copy of the whole
 * table read once. Listado then prints only from those maps. The whole-table read can be kept in
 * oLeidos between two walks and dropped by the second.
 */
#include "reports/reproduction/FrmLstServer.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/Procesando.h"
#include "common/TablaLeida.h"
#include "kit/DbfDataSet.h"
#include "printing/ZtPrnExcel.h"
#include "xbase/workarea.h"

#include <QLabel>
#include <QLineEdit>

#include <numeric>
#include <set>
#include <utility>

// --- fates

TVentasGanaderia::Destino TVentasGanaderia::DESTINO(const QString& motivos, xbase::Date fechaParto, xbase::Date fechaBaja)
{
    // A lamb with no leaving date has no fate yet; this is checked before any reason, and the
    // reasons are then matched as uppercased substrings.
    if (fechaBaja.empty()) return SinBaja;
    const QString m = motivos.toUpper();
    // Checked first, so any reason containing an abortion gives no fate, whatever else it says.
    if (m.contains(u"ABORTO")) return Ninguno;
    // Born dead: no fate at all.
    if (m.contains(u"MUERT")) return fechaBaja == fechaParto ? Ninguno : Muerte;
    // Must come before the plain VENDIDO test, which it contains: swapped, every IGP sale would
    // count as an ordinary sale.
    if (m.contains(u"VENDIDO I.G.P.")) return IGP;
    if (m.contains(u"VENDIDO")) return Venta;
    if (m.contains(u"REPOSICION")) return Reposicion;
    // Any other reason, or none, gives no fate, and the callers then skip the record.
    return Ninguno;
}

// Adds another flock's figures element by element: five fate counts, but days and dated lambs only
// for the four fates that have a leaving date.
void TVentasGanaderia::Suma(const TVentasGanaderia& o)
{
    for (size_t i = 0; i < aNum.size(); ++i) aNum[i] += o.aNum[i];
    for (size_t i = 0; i < aDias.size(); ++i) {
        aDias[i] += o.aDias[i];
        aConDias[i] += o.aConDias[i];
    }
    nTotal += o.nTotal;
}

// Adds another flock's scores into this one, for the total line.
void TCalificacionesGanaderia::Suma(const TCalificacionesGanaderia& o)
{
    for (size_t i = 0; i < aPuntos.size(); ++i) aPuntos[i] += o.aPuntos[i];
    nSinCalificar += o.nSinCalificar;
    nPartos += o.nPartos;
}

// --- the dialogs' base

TFrmLstServerBase::TFrmLstServerBase(QWidget* parent, const QString& caption) : ReportDialog(parent)
{
    lFechasHoy = false;
    SetCaption(caption);
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    AddFlockBand();
    oLabelGan->setText(QStringLiteral("Sólo en ganadería:"));
    // The flock is its two-letter code, the same two characters the walks take from the start of
    // the mother's code.
    oGanaderia->setMaxLength(2);
    AddDateRange(QStringLiteral("Parto desde:"), QStringLiteral("Parto hasta:"));
    EndLayout();
}

void TFrmLstServerBase::Cabecera(QStringList& cab)
{
    const QString flock = cGanaderia();
    // A chosen flock adds its own header line before the dialog's usual criteria.
    if (!flock.isEmpty()) CABLST(4, cab, flock, flock, QStringLiteral("ganadería"), oTxtGanaderia->text());
    ReportDialog::Cabecera(cab);
}

QString TFrmLstServerBase::NombreGanaderia(const QString& flock)
{
    // A line per flock: a flock missing from the flock tables (or tables not there) leaves its
    // name blank without a word.
    for (const char* name : {"oDbfGanaderia", "oDbfGanBaja"}) {
        xbase::WorkArea* a = openArea(findChild<kit::TDbfDataSet*>(QLatin1String(name)));
        if (!a) continue;
        TDbfLookup l(*a);
        // The current flocks' table is tried before the table of flocks that left, so a code found
        // in both takes the first table's name.
        if (l.find("Sigla", "SIGLA", flock, 2)) return l.text("GANADERO");
    }
    return QString();
}

// The lambing table read into memory once, with the six fields the walks use. The enum indexes the
// columns in the order the field list gives them, so the two must change together. orden is taken
// while the area is already in mother order.
struct TFrmLstServerBase::Leidos {
    enum { Madre, Parto, Motivos, Baja, Carne, Puntos };
    explicit Leidos(xbase::WorkArea& a)
        : t(a, {a.fieldIndexOrThrow("Madre"), a.fieldIndexOrThrow("FechaParto"), a.fieldIndexOrThrow("Motivos"),
                a.fieldIndexOrThrow("FechaBaja"), a.fieldIndexOrThrow("FechaCarne"), a.fieldIndexOrThrow("Puntos")}),
          orden(t.ordenCompleto(a))
    {
    }
    TablaLeida t;
    std::vector<uint32_t> orden;
};

bool TFrmLstServerBase::RecorreMadres(const std::function<void(const Cordero&)>& accept, bool guarda)
{
    xbase::WorkArea& area = oDbfPartos->workArea();
    area.setOrder("Madre");
    const std::string flock = GETTEXTO(cGanaderia());
    if (flock.empty()) {
        // With guarda, a kept read is reused, or the new one is kept. Without it, any kept read is
        // taken out of oLeidos, so it serves this walk and is then released.
        std::shared_ptr<Leidos> leidos = guarda ? oLeidos : std::exchange(oLeidos, nullptr);
        if (!leidos) leidos = std::make_shared<Leidos>(area);
        if (guarda) oLeidos = leidos;
        const TablaLeida& t = leidos->t;
        ProgressRef scr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
        for (uint32_t r : leidos->orden) {
            scr->Avanza();
            if (scr->lCancelar()) {
                scr->Close();
                return false;
            }
            const xbase::Date parto = t.date(r, Leidos::Parto);
            // Only the date filter applies here, so every flock's mothers come through.
            if (!EnFechas(parto)) continue;
            accept({t.str(r, Leidos::Madre), t.str(r, Leidos::Motivos), parto, t.date(r, Leidos::Baja),
                    t.date(r, Leidos::Carne), t.number(r, Leidos::Puntos)});
        }
        scr->Close();
        return true;
    }
    // One flock: the mother order is sought from the flock code, and the walk ends at the first
    // mother whose code does not start with it; records outside the dates are skipped.
    const int madre = area.fieldIndexOrThrow("Madre");
    const int fecha = area.fieldIndexOrThrow("FechaParto");
    const int motivos = area.fieldIndexOrThrow("Motivos"), baja = area.fieldIndexOrThrow("FechaBaja"),
              carne = area.fieldIndexOrThrow("FechaCarne"), puntos = area.fieldIndexOrThrow("Puntos");
    reports::Seleccion sel;
    sel.bWhile = [&area, flock, madre] { return area.getString(madre).starts_with(flock); };
    sel.bFor = [this, &area, fecha] { return EnFechas(area.getDate(fecha)); };
    return Recorre(area, flock, sel, [&] {
        // The Cordero's views point into these local strings, so accept must copy anything it
        // keeps beyond the call.
        const std::string m = area.getString(madre), mot = area.getString(motivos);
        accept({m, mot, area.getDate(fecha), area.getDate(baja), area.getDate(carne), area.getNumber(puntos)});
    });
}

bool TFrmLstServerBase::GetVentas(bool guarda)
{
    aVentas.clear();
    // With one flock, the lambs not yet gone count in the total. Over every flock they are counted
    // under their fate but left out of each flock's total, and so out of its percentages.
    const bool conSinBaja = !cGanaderia().isEmpty();
    return RecorreMadres(
        [&](const Cordero& a) {
            // Only reasons that can have a fate are made screen texts.
            const auto destino = a.baja.empty() ? TVentasGanaderia::SinBaja
                                                : TVentasGanaderia::DESTINO(SETTEXTO(a.motivos), a.parto, a.baja);
            if (destino == TVentasGanaderia::Ninguno) return;
            // The map key is the flock code, the mother code's first two characters.
            TVentasGanaderia& v = aVentas[SETTEXTO(a.madre).left(2)];
            v.aNum[destino] += 1;
            if (destino == TVentasGanaderia::SinBaja) {
                if (conSinBaja) v.nTotal += 1;
                return;
            }
            v.nTotal += 1;
            // SinBaja has returned above, so destino is below 4 and fits aDias. A lamb without a
            // meat date counts in its fate but not in that fate's mean days.
            if (!a.carne.empty()) {
                // Adds the days between the two dates: lambed on the 1st and a meat date on the
                // 31st of the same month adds 30.
                v.aDias[destino] += a.carne - a.parto;
                v.aConDias[destino] += 1;
            }
        },
        guarda);
}

bool TFrmLstServerBase::GetCalificaciones(bool guarda)
{
    aCalificaciones.clear();
    // The lambs of one mother come together in this order: her first record of a date is the
    // lambing.
    std::string madreActual;
    std::set<int> fechas;
    return RecorreMadres(
        [&](const Cordero& a) {
            // A new mother starts an empty set of dates; this relies on RecorreMadres giving each
            // mother's records together.
            if (a.madre != madreActual) {
                madreActual = a.madre;
                fechas.clear();
            }
            // Twins share a date, so only one record of a date counts: three lambs on two dates
            // give two lambings.
            if (!fechas.insert(a.parto.julian()).second) return;
            TCalificacionesGanaderia& c = aCalificaciones[SETTEXTO(a.madre).left(2)];
            c.nPartos += 1;
            // The score is truncated, so 7.6 counts as 7; a score of 0, a negative score or one
            // above 9 counts as unscored.
            const int p = int(a.puntos);
            if (p >= 1 && p <= 9) c.aPuntos[size_t(p - 1)] += 1;
            else c.nSinCalificar += 1;
        },
        guarda);
}

void TFrmLstServerBase::PrnVentas(ZtPrnEngine& prn, const TVentasGanaderia& v)
{
    prn.SetCols({25, 18, 15, 15});
    reports::SubCabecera({QStringLiteral("Motivo"), QStringLiteral("Corderos"), QStringLiteral("%"), QStringLiteral("Días")},
                         {PrnLeft, PrnRight, PrnRight, PrnRight})(prn);
    const QStringList motivos{QStringLiteral("Vendido I.G.P.:"), QStringLiteral("Vendido:"), QStringLiteral("Muertes:"),
                              QStringLiteral("Reposición:"), QStringLiteral("Sin dar baja:")};
    // The fifth row, the lambs not yet gone, has no days, because aDias holds only four fates, so
    // its column prints 0.
    for (int i = 0; i < 5; ++i) {
        prn.ColLinea();
        prn.ColPrintStr(motivos[i]);
        prn.Right();
        prn.ColPrintStr({NTRIM(v.aNum[size_t(i)], 0), NTRIMPORCENTAJE(v.aNum[size_t(i)], v.nTotal),
                         NTRIM(i < 4 ? v.Media(i) : 0, 0)});
        prn.Left();
    }
    prn.ColRaya();
    prn.ColLinea();
    const bool b = prn.Bold(true);
    prn.ColPrintStr(QStringLiteral("Total"));
    prn.Right();
    prn.ColPrintCifra(v.nTotal, 0);
    prn.Left();
    prn.Bold(b);
}

void TFrmLstServerBase::PrnCalificaciones(ZtPrnEngine& prn, const TCalificacionesGanaderia& c)
{
    prn.SetCols({14, 15, 15});
    reports::SubCabecera({QStringLiteral("Puntos"), QStringLiteral("Número"), QStringLiteral("%")},
                         {PrnLeft, PrnRight, PrnRight})(prn);
    auto linea = [&](const QString& texto, double n) {
        prn.ColLinea();
        prn.ColPrintStr(texto);
        prn.Right();
        prn.ColPrintStr({NTRIM(n, 0), NTRIMPORCENTAJE(n, c.nPartos)});
        prn.Left();
    };
    for (int p = 1; p <= 9; ++p) linea(QString::number(p), c.aPuntos[size_t(p - 1)]);
    prn.ColRaya();
    // Scored lambings are all lambings less the unscored ones.
    linea(QStringLiteral("Clf."), c.Calificados());
    prn.IncRow();
    linea(QStringLiteral("S/C"), c.nSinCalificar);
    prn.ColRaya();
    prn.ColLinea();
    prn.ColPrintStr(QStringLiteral("Total"));
    prn.Right();
    prn.ColPrintCifra(c.nPartos, 0);
    prn.Left();
}

// --- fates per flock

TFrmLstServerVentas::TFrmLstServerVentas(QWidget* parent)
    : TFrmLstServerBase(parent, QStringLiteral("Informe de ventas / bajas por ganadería"))
{
}

void TFrmLstServerVentas::Listado(ZtPrnEngine& prn)
{
    const QString flock = cGanaderia();
    if (!flock.isEmpty()) {
        // A flock with no records gets empty figures, so the print is cancelled with the no-data
        // message instead of printing a sheet of zeros.
        const TVentasGanaderia v = aVentas.count(flock) ? aVentas[flock] : TVentasGanaderia{};
        if (v.nTotal <= 0) prn.CancelPrint(reports::kSinDatos);
        prn.nMargen = 10;
        prn.AbrePrint(cTitulo, aCab);
        prn.IncRow();
        PrnVentas(prn, v);
        prn.ClosePrint();
        return;
    }
    TVentasGanaderia total;
    // Flocks whose total is zero are left out of the total, as they are out of the lines below.
    for (const auto& [f, v] : aVentas)
        if (v.nTotal > 0) total.Suma(v);
    if (total.nTotal <= 0) prn.CancelPrint(reports::kSinOvejas);
    // Two columns for code and name, three for each of the four fates (count, percentage, mean
    // days) and one for the total: fifteen widths. The lambs not yet gone have no column here.
    prn.SetCols({10, 60, 15, 10, 10, 15, 10, 10, 15, 10, 10, 15, 10, 10, 15});
    QStringList titulos{QStringLiteral("Sg."), QStringLiteral("Ganadería")};
    std::vector<int> alineacion{PrnLeft, PrnLeft};
    for (const char* t : {"V. IGP", "Ventas", "Muertes", "Reposic."}) {
        titulos << QString::fromUtf8(t) << QStringLiteral("%") << QStringLiteral("Días");
        alineacion.insert(alineacion.end(), {PrnRight, PrnRight, PrnRight});
    }
    titulos << QStringLiteral("Total");
    alineacion.push_back(PrnRight);
    prn.AbrePrint(cTitulo, aCab, reports::SubCabecera(titulos, alineacion));
    auto linea = [&](const QString& sigla, const QString& nombre, const TVentasGanaderia& v) {
        prn.ColLinea();
        prn.ColPrintStr({sigla, nombre});
        prn.Right();
        for (int i = 0; i < 4; ++i)
            prn.ColPrintStr({NTRIM(v.aNum[size_t(i)], 0), NTRIMPORCENTAJE(v.aNum[size_t(i)], v.nTotal), NTRIM(v.Media(i), 0)});
        prn.ColPrintCifra(v.nTotal, 0);
        prn.Left();
    };
    for (const auto& [f, v] : aVentas)
        if (v.nTotal > 0) linea(f, NombreGanaderia(f), v);
    prn.ColRaya();
    const bool b = prn.Bold(true);
    linea(QStringLiteral("TOTAL"), QString(), total);
    prn.Bold(b);
    prn.ClosePrint();
}

// --- scores per flock

TFrmLstServerCalificaciones::TFrmLstServerCalificaciones(QWidget* parent)
    : TFrmLstServerBase(parent, QStringLiteral("Informe de calificaciones"))
{
}

void TFrmLstServerCalificaciones::Listado(ZtPrnEngine& prn)
{
    const QString flock = cGanaderia();
    if (!flock.isEmpty()) {
        const TCalificacionesGanaderia c = aCalificaciones.count(flock) ? aCalificaciones[flock] : TCalificacionesGanaderia{};
        if (c.nPartos <= 0) prn.CancelPrint(QStringLiteral("No hay datos de calificación"));
        prn.nMargen = 10;
        prn.AbrePrint(cTitulo, aCab);
        prn.IncRow();
        PrnCalificaciones(prn, c);
        prn.ClosePrint();
        return;
    }
    TCalificacionesGanaderia total;
    // Every flock is summed, and a flock with no lambings adds nothing.
    for (const auto& [f, c] : aCalificaciones) total.Suma(c);
    if (total.nPartos <= 0) prn.CancelPrint(reports::kSinOvejas);
    prn.SetFontSize(9);
    // Code and name, then eighteen narrow columns for the nine scores' counts and percentages,
    // then scored, unscored and the unscored percentage.
    std::vector<double> datos{10, 43};
    for (int i = 0; i < 18; ++i) datos.push_back(7);
    datos.insert(datos.end(), {10, 10, 7});
    // Each score's title stands over its count and its percentage, the gap between them included;
    // the titles keep the data's gaps, so that each stands over its own columns.
    std::vector<double> cabecera{10, 43};
    for (int i = 0; i < 9; ++i) cabecera.push_back(7 + prn.nSepCol + 7);
    cabecera.insert(cabecera.end(), {10, 10, 7});
    prn.SetCols(datos);
    // The widths are captured by value, so the header code holds its own copies whenever the
    // engine runs it. The header code sets the header widths and restores the data widths, so the
    // rows that follow line up.
    prn.AbrePrint(cTitulo, aCab, [datos, cabecera](ZtPrnEngine& p) {
        // A sheet's cells cannot span two columns: there the count and the percentage of
        // each score have titles of their own.
        const bool hoja = dynamic_cast<ZtPrnSheetBase*>(&p);
        QStringList titulos{QStringLiteral("Sg."), QStringLiteral("Ganadería")};
        std::vector<int> alineacion{PrnLeft, PrnLeft};
        for (int i = 1; i <= 9; ++i) {
            if (hoja) {
                titulos << QStringLiteral("Ptos %1").arg(i) << QStringLiteral("%");
                alineacion.insert(alineacion.end(), {PrnRight, PrnRight});
            } else {
                titulos << QStringLiteral("Ptos %1 %").arg(i);
                alineacion.push_back(PrnCenter);
            }
        }
        titulos << QStringLiteral("Clf") << QStringLiteral("S/C") << QStringLiteral("%");
        alineacion.insert(alineacion.end(), {PrnRight, PrnRight, PrnRight});
        if (!hoja) p.SetCols(cabecera);
        reports::SubCabecera(titulos, alineacion)(p);
        p.SetCols(datos);
    });
    // Flock lines show percentages with two decimals; the total line shows them with none.
    auto linea = [&](const QString& sigla, const QString& nombre, const TCalificacionesGanaderia& c, int decimales) {
        prn.ColLinea();
        prn.ColPrintStr({sigla, nombre});
        prn.Right();
        for (double n : c.aPuntos) prn.ColPrintStr({NTRIM(n, 0), NTRIMPORCENTAJE(n, c.nPartos, decimales)});
        prn.ColPrintStr({NTRIM(c.Calificados(), 0), NTRIM(c.nSinCalificar, 0), NTRIMPORCENTAJE(c.nSinCalificar, c.nPartos, decimales)});
        prn.Left();
    };
    for (const auto& [f, c] : aCalificaciones)
        if (c.nPartos > 0) linea(f, NombreGanaderia(f), c, 2);
    prn.ColRaya();
    const bool b = prn.Bold(true);
    linea(QStringLiteral("TOTAL"), QString(), total, 0);
    prn.Bold(b);
    prn.ClosePrint();
}

// --- general report

TFrmLstServerInfGeneral::TFrmLstServerInfGeneral(QWidget* parent) : TFrmLstServerBase(parent, QStringLiteral("Informe general"))
{
    // With this false, Apaisado never asks for landscape, so the general report is portrait for
    // one flock or for all.
    lApaisadoTodas = false;
}

bool TFrmLstServerInfGeneral::Calcula(ZtPrnSection&)
{
    xbase::WorkArea& area = oDbfPartos->workArea();
    // The lambing-season result walks the lambings in this order from the start date; the scores
    // and fates walks set mother order themselves afterwards.
    area.setOrder("Parto_Madre");
    std::optional<TResultadoParidera> res = GETRESULTADOPARIDERA(area, RecorridoDe(area, ClaveDesde(dDesde), SeleccionPartos(area)));
    // No result (the walk was cancelled) stops the report.
    if (!res) return false;
    oRes = *res;
    // The scores walk keeps the table read and the fates walk takes and releases it. A cancelled
    // scores walk skips the fates walk, so the reset drops a read still kept.
    const bool ok = GetCalificaciones(true) && GetVentas();
    oLeidos.reset();
    return ok;
}

void TFrmLstServerInfGeneral::Listado(ZtPrnEngine& prn)
{
    prn.AbrePrint(cTitulo, aCab);
    PRNRESULTADOPARIDERA(prn, oRes);
    TCalificacionesGanaderia calificaciones;
    for (const auto& [f, c] : aCalificaciones) calificaciones.Suma(c);
    TVentasGanaderia ventas;
    for (const auto& [f, v] : aVentas) ventas.Suma(v);
    // Every fate counts here, the lambs not yet gone too.
    ventas.nTotal = std::accumulate(ventas.aNum.begin(), ventas.aNum.end(), 0.0);
    prn.IncRow(5);
    // The row where the scores begin, so the fates can start beside them.
    const double fila = prn.nRow;
    prn.nMargen = 10;
    if (calificaciones.nPartos > 0) PrnCalificaciones(prn, calificaciones);
    if (ventas.nTotal > 0) {
        // A sheet has no side-by-side placing, so there the fates go two rows below the scores.
        if (dynamic_cast<ZtPrnSheetBase*>(&prn)) {
            prn.IncRow(2);
        } else {
            // Beside the scores, from the same row.
            prn.nRow = fila;
            prn.nMargen = 90;
        }
        PrnVentas(prn, ventas);
    }
    prn.ClosePrint();
}

void MNULSTSERVERVENTAS(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstServerVentas>(QStringLiteral("TFrmLstServerVentas"), parent, false, {"PARTOS"});
}

void MNULSTSERVERCALIFICACIONES(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstServerCalificaciones>(QStringLiteral("TFrmLstServerCalificaciones"), parent, false, {"PARTOS"});
}

void MNULSTSERVERINFGENERAL(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstServerInfGeneral>(QStringLiteral("TFrmLstServerInfGeneral"), parent, false, {"PARTOS"});
}
