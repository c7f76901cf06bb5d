/*
 * Counts the lamb records of the lambing table into a TResultadoParidera and prints the result as
 * a summary block and three boxed tables. The constructor looks up field positions once, Suma adds
 * one record, and Cierra fills the total row and the lambing count; Cierra must run after the last
 * Suma. GETRESULTADOPARIDERA drives a report's walk through that sequence, and
 * PRNRESULTADOPARIDERA fills the derived columns and prints. The dialogs run Calcula (position,
 * count, keep the result in oRes) and then Listado prints oRes. The provisional-number dialog
 * reads the whole table in blocks when the user sets no bounds.
 */
#include "reports/reproduction/ResultadoParidera.h"

#include "common/Codigos.h"
#include "common/Procesando.h"
#include "common/TablaLeida.h"
#include "kit/DbfDataSet.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QLineEdit>

#include <tuple>

namespace {

// Row indexes of aDat: records whose sire marks insemination, natural mating, and their sum.
enum { kIns = 0, kNat = 1, kTot = 2 };
// Columns 0 to 4 are counted by Suma; columns 5 to 8 are only filled by PRNRESULTADOPARIDERA just
// before it prints them.
enum { kAbortos = 0, kSimples = 1, kDobles = 2, kTriples = 3, kOtros = 4, kPctAbortos = 5, kNacidos = 6, kProlif = 7,
       kPartos = 8 };

// A zero divisor gives 0, so an empty result prints zeros rather than infinities or NaN.
double divide(double a, double b) { return b == 0 ? 0 : a / b; }

} // namespace

// Field positions are resolved once here, so each Suma reads by index instead of looking fields up
// by name.
TResultadoParidera::TResultadoParidera(xbase::WorkArea& area)
    : fPadre(area.fieldIndexOrThrow("Padre")), fCrias(area.fieldIndexOrThrow("NCrias")),
      fSexo(area.fieldIndexOrThrow("Sexo")), fParto(area.fieldIndexOrThrow("FechaParto")),
      fBaja(area.fieldIndexOrThrow("FechaBaja")), fMotivos(area.fieldIndexOrThrow("Motivos")),
      fCarne(area.fieldIndexOrThrow("FechaCarne")), fMadre(area.fieldIndexOrThrow("Madre"))
{
}

void TResultadoParidera::Suma(xbase::WorkArea& area)
{
    Suma(area.getString(fPadre), area.getNumber(fCrias), area.getString(fSexo), area.getString(fMotivos),
         area.getDate(fParto), area.getDate(fBaja), area.getDate(fCarne));
}

void TResultadoParidera::Suma(std::string_view sire, double nCrias, std::string_view sexo, std::string_view motivos,
                              xbase::Date fechaParto, xbase::Date fechaBaja, xbase::Date fechaCarne)
{
    TResultadoParidera& r = *this;
    // A sire code starting "IA" or "IC" (e.g. "IA0412") counts as insemination; any other code,
    // blank included, counts as natural mating.
    const int fila = sire.starts_with("IA") || sire.starts_with("IC") ? kIns : kNat;
    const int crias = int(nCrias);
    // The litter size picks the column: 0 or less is an abortion, 1 to 3 map straight onto
    // kSimples..kTriples (e.g. 2 → kDobles), and 4 or more go to kOtros.
    const int columna = crias <= 0 ? kAbortos : crias <= 3 ? crias : kOtros;
    // Each lamb record adds one, so a twin lambing adds 2 to kDobles; Cierra divides by litter
    // size to count lambings.
    r.aDat[fila][columna] += 1;
    // An abortion record stops here: no lamb, sex or leaving is counted.
    if (crias <= 0) return;

    r.nNacidos += 1;
    // Only a sex starting with 'H' is female; anything else, blank included, counts as male.
    const bool hembra = sexo.starts_with('H');
    (hembra ? r.nHembras : r.nMachos) += 1;
    // The reasons are matched as substrings.
    const MayusculasOem motivo(motivos);
    const bool cebo = motivo.contiene("VENDIDO CEBO");
    const bool venta = motivo.contiene("VENTA") || motivo.contiene("VENDIDO");
    const bool reposicion = motivo.contiene("REPOSICION");
    // Only the first matching case counts. An equal birth and leaving date means born dead, before
    // any reason. "VENDIDO CEBO" is tested before plain sales because it also contains "VENDIDO".
    // A lamb matching none of these is in no leaving row.
    if (fechaParto == fechaBaja) (hembra ? r.nHemNm : r.nMacNm) += 1;
    else if (cebo) (hembra ? r.nHemCebo : r.nMacCebo) += 1;
    else if (venta) (hembra ? r.nHemVen : r.nMacVen) += 1;
    else if (motivo.contiene("MUERT")) (hembra ? r.nHemMue : r.nMacMue) += 1;
    else if (reposicion) (hembra ? r.nHemRep : r.nMacRep) += 1;

    // Without a meat date the lamb adds nothing to the mean days.
    if (fechaCarne.empty()) return;
    // The destination row comes from the reasons alone (fattening 2, sale 0, replacement 1), so a
    // born-dead lamb with a meat date and a sale reason is still averaged; dead or unmatched lambs
    // are not.
    const int destino = cebo ? 2 : venta ? 0 : reposicion ? 1 : -1;
    if (destino < 0) return;
    // Larger litters fold into the triplet column: 5 lambs → min(5,3)−1 = 2.
    const int camada = std::min(crias, 3) - 1;
    r.aMedias[destino][camada] += 1;
    // The day differences are summed beside their count, and the mean is taken at print time.
    r.aMedias[destino][camada + 3] += fechaCarne - fechaParto;
}

void TResultadoParidera::Cierra()
{
    TResultadoParidera& r = *this;
    // Only the counted columns 0 to 4 are totalled here.
    for (int c = kAbortos; c <= kOtros; ++c) r.aDat[kTot][c] = r.aDat[kIns][c] + r.aDat[kNat][c];
    // Every litter of four or more is counted as four lambs a lambing, as it always was.
    const auto& t = r.aDat[kTot];
    // The records are divided by litter size in floating point, so 6 twin records give 3 lambings,
    // while 5 give 2.5.
    r.nPartos = t[kSimples] + t[kDobles] / 2 + t[kTriples] / 3 + t[kOtros] / 4;
}

std::optional<TResultadoParidera> GETRESULTADOPARIDERA(xbase::WorkArea& area, const reports::Recorrido& recorre,
                                                       const std::function<bool(const QString&)>& bMother)
{
    // The callback adds each record the walk stops on; a false return from the walk means it was
    // cancelled, and no result is given.
    TResultadoParidera r(area);
    const int madre = r.fMadre;
    if (!recorre([&] {
            // The mother's code goes through SETTEXTO before the filter; with no filter every
            // record counts.
            if (!bMother || bMother(SETTEXTO(area.getString(madre)))) r.Suma(area);
        }))
        return std::nullopt;
    r.Cierra();
    return r;
}

// Takes the result by non-const reference because it writes columns 5 to 8 of aDat before printing
// them.
void PRNRESULTADOPARIDERA(ZtPrnEngine& prn, TResultadoParidera& r)
{
    auto cell = [&](const QString& text) { prn.ColPrintStr(text); };
    // Numbers are printed right-aligned, then the alignment goes back to left for the next text
    // cell.
    auto number = [&](double value, int decimals = 0) {
        prn.Right();
        prn.ColPrintCifra(value, decimals);
        prn.Left();
    };
    auto& t = r.aDat[kTot];
    const double abortos = t[kAbortos];

    prn.nMargen = 40;
    prn.SetCols({35, 13, 4, 25, 13});
    prn.IncRow(2);
    prn.ColLinea();
    cell(QStringLiteral("Número de partos:"));
    number(r.nPartos);
    prn.ColLinea();
    cell(QStringLiteral("Número de abortos:"));
    number(abortos);
    cell(QString());
    cell(QStringLiteral("% de abortos:"));
    // Abortions as a share of all pregnancies: 3 abortions and 27 lambings give 3·100/30 = 10.00.
    number(divide(abortos * 100, r.nPartos + abortos), 2);
    prn.IncRow(2);
    prn.ColLinea();
    cell(QStringLiteral("Nacimientos:"));
    cell(QString());
    cell(QString());
    cell(QStringLiteral("Machos:"));
    number(r.nMachos);
    prn.ColLinea();
    cell(QStringLiteral("  Simples:"));
    number(t[kSimples]);
    cell(QString());
    cell(QStringLiteral("Hembras:"));
    number(r.nHembras);
    prn.ColLinea();
    cell(QStringLiteral("  Dobles:"));
    number(t[kDobles]);
    prn.ColLinea();
    cell(QStringLiteral("  Triples:"));
    number(t[kTriples]);
    cell(QString());
    cell(QStringLiteral("Total nacidos:"));
    number(r.nNacidos);
    prn.ColLinea();
    cell(QStringLiteral("  Otro tipo:"));
    number(t[kOtros]);
    cell(QString());
    cell(QStringLiteral("Prolificidad:"));
    // Lambs born per lambing: 54 born over 30 lambings gives 1.80.
    number(divide(r.nNacidos, r.nPartos), 2);
    prn.IncRow(2);

    auto heading = [&](const QStringList& titles) {
        prn.ColLinea();
        // Bold returns the previous state, which is restored after the titles.
        const bool bold = prn.Bold(true);
        for (const QString& title : titles) {
            prn.Center();
            cell(title);
        }
        prn.Left();
        prn.Bold(bold);
    };

    // The three tables are boxed; the flag is cleared at the end of the function.
    prn.lRecuadro = true;
    prn.SetCols({25, 17, 17, 17, 16});
    heading({QStringLiteral(" Bajas"), QStringLiteral("Machos "), QStringLiteral("Hembras "), QStringLiteral("Total "),
             QStringLiteral("% ")});
    const std::pair<QString, std::pair<double, double>> bajas[] = {
        {QStringLiteral(" Nac. muertos"), {r.nMacNm, r.nHemNm}},
        {QStringLiteral(" Muertos"), {r.nMacMue, r.nHemMue}},
        {QStringLiteral(" Vendidos"), {r.nMacVen, r.nHemVen}},
        {QStringLiteral(" Vendidos cebo"), {r.nMacCebo, r.nHemCebo}},
        {QStringLiteral(" Recría"), {r.nMacRep, r.nHemRep}},
    };
    // The running sums of males and females over the leaving rows feed the Total row.
    double machos = 0, hembras = 0;
    auto filaBajas = [&](const QString& label, double m, double h) {
        prn.ColLinea();
        cell(label);
        number(m);
        number(h);
        number(m + h);
        // Each leaving is shown as a percentage of all lambs born, not of that row's total.
        number(divide((m + h) * 100, r.nNacidos), 2);
    };
    for (const auto& [label, mh] : bajas) {
        filaBajas(label, mh.first, mh.second);
        machos += mh.first;
        hembras += mh.second;
    }
    filaBajas(QStringLiteral(" Total"), machos, hembras);
    prn.IncRow(2);

    for (int c = kIns; c <= kTot; ++c) {
        auto& d = r.aDat[c];
        // Lambs born per mating row, abortions excluded.
        d[kNacidos] = d[kSimples] + d[kDobles] + d[kTriples] + d[kOtros];
        // The total row takes nPartos from Cierra; the other rows use the same per-litter division
        // on their own counts.
        d[kPartos] = c == kTot ? r.nPartos : d[kSimples] + d[kDobles] / 2 + d[kTriples] / 3 + d[kOtros] / 4;
        d[kPctAbortos] = divide(d[kAbortos] * 100, d[kPartos] + d[kAbortos]);
        d[kProlif] = divide(d[kNacidos], d[kPartos]);
    }
    prn.nMargen = 30;
    prn.SetCols({42, 25, 25, 25});
    heading({QString(), QStringLiteral("Inseminación "), QStringLiteral("M. Natural "), QStringLiteral("Total ")});
    const std::pair<QString, std::pair<int, int>> filas[] = {
        {QStringLiteral("Abortos"), {kAbortos, 0}},        {QStringLiteral("% Abortos"), {kPctAbortos, 2}},
        {QStringLiteral("Partos simples"), {kSimples, 0}}, {QStringLiteral("Mellizos"), {kDobles, 0}},
        {QStringLiteral("Trillizos"), {kTriples, 0}},      {QStringLiteral("Otros"), {kOtros, 0}},
        {QStringLiteral("Total partos"), {kPartos, 0}},    {QStringLiteral("Suma nacidos"), {kNacidos, 0}},
        {QStringLiteral("Prolificidad"), {kProlif, 2}},
    };
    for (const auto& [label, at] : filas) {
        prn.ColLinea();
        cell(QStringLiteral("  ") + label);
        for (int c = kIns; c <= kTot; ++c) {
            prn.Right();
            prn.ColPrintCifra(r.aDat[c][at.first], at.second, QStringLiteral(" "));
            prn.Left();
        }
    }
    prn.IncRow(2);

    prn.nMargen = 42;
    prn.SetCols({39, 17, 17, 17});
    heading({QStringLiteral(" Medias días carne"), QStringLiteral("Simples"), QStringLiteral("Dobles"),
             QStringLiteral("Triples")});
    const QString medias[] = {QStringLiteral("  Ventas"), QStringLiteral("  Reposición"), QStringLiteral("  Cebo")};
    for (int f = 0; f < 3; ++f) {
        prn.ColLinea();
        cell(medias[f]);
        prn.Right();
        // Mean days to the meat date; a cell with no lambs prints 0.
        for (int c = 0; c < 3; ++c) prn.ColPrintNum(divide(r.aMedias[f][c + 3], r.aMedias[f][c]));
        prn.Left();
    }
    prn.lRecuadro = false;
}

// --- dialogs

bool TFrmLstResBase::Calcula(ZtPrnSection&)
{
    // Posiciona sets the order and gives the start key and selection; Madres may narrow the
    // mothers.
    xbase::WorkArea& area = oDbfPartos->workArea();
    const auto [desde, sel] = Posiciona(area);
    std::optional<TResultadoParidera> res = GETRESULTADOPARIDERA(area, RecorridoDe(area, desde, sel), Madres());
    // A cancelled walk returns false and leaves the previous oRes untouched.
    if (!res) return false;
    oRes = *res;
    return true;
}

// Even an empty result is printed: its table of zeros is the answer.
void TFrmLstResBase::Listado(ZtPrnEngine& prn)
{
    prn.AbrePrint(cTitulo, aCab);
    PRNRESULTADOPARIDERA(prn, oRes);
    prn.ClosePrint();
}

TFrmLstResNum::TFrmLstResNum(QWidget* parent) : TFrmLstResBase(parent) { CreateForm(true); }

void TFrmLstResNum::CreateForm(bool lFull)
{
    // The caption is set only on the full form.
    if (lFull) SetCaption(QStringLiteral("Resultado de la paridera por número provisional"));
    ReportDialog::CreateForm(lFull);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    std::tie(oNumDesde, oNumHasta) = AddNumProvRange();
    EndLayout();
}

void TFrmLstResNum::Cabecera(QStringList& lines)
{
    CabeceraNumProv(lines, oNumDesde, oNumHasta);
}

std::pair<std::string, reports::Seleccion> TFrmLstResNum::Posiciona(xbase::WorkArea& area)
{
    return PosicionaNumProv(area, oNumDesde, oNumHasta);
}

TFrmLstResFecha::TFrmLstResFecha(QWidget* parent) : TFrmLstResBase(parent) { CreateForm(true); }

void TFrmLstResFecha::CreateForm(bool lFull)
{
    if (lFull) SetCaption(QStringLiteral("Resultado de la paridera por fecha"));
    ReportDialog::CreateForm(lFull);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    AddFlockBand();
    AddProvinceBand();
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    EndLayout();
}

std::pair<std::string, reports::Seleccion> TFrmLstResFecha::Posiciona(xbase::WorkArea& area)
{
    // Scans run in the order of the Parto_Madre tag, from the key of the start date.
    area.setOrder("Parto_Madre");
    return {ClaveDesde(dDesde), SeleccionPartos(area)};
}

std::function<bool(const QString&)> TFrmLstResFecha::Madres()
{
    const QString prov = cProvincia();
    // With no province chosen, no mother filter is applied; otherwise the province is captured by
    // value for the filter.
    if (prov.isEmpty()) return {};
    return [this, prov](const QString& madre) { return FiltroProvincia(prov, madre); };
}

bool TFrmLstResNum::Calcula(ZtPrnSection& seccion)
{
    // The whole table from the first number (no bounds, no flock): the count does not depend on
    // the order, so the table is read once in large blocks and taken in the tag's order.
    xbase::WorkArea& area = oDbfPartos->workArea();
    const auto [desde, sel] = Posiciona(area);
    // Any bound or condition (a start key other than "!", a while or a for condition) goes back to
    // the ordinary walk.
    if (desde != "!" || sel.bWhile || sel.bFor) return TFrmLstResBase::Calcula(seccion);
    TResultadoParidera r(area);
    enum { Padre, Crias, Sexo, Motivos, Parto, Baja, Carne };
    // The enum above must list the fields in the same order as this vector, since
    // t.str/number/date read by that position.
    const TablaLeida t(area, {r.fPadre, r.fCrias, r.fSexo, r.fMotivos, r.fParto, r.fBaja, r.fCarne});
    ProgressRef scr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    // Records are taken in the order of the area's current tag.
    for (uint32_t rec : t.orden(area)) {
        scr->Avanza();
        // Cancelling closes the progress window and leaves oRes as it was.
        if (scr->lCancelar()) {
            scr->Close();
            return false;
        }
        r.Suma(t.str(rec, Padre), t.number(rec, Crias), t.str(rec, Sexo), t.str(rec, Motivos), t.date(rec, Parto),
               t.date(rec, Baja), t.date(rec, Carne));
    }
    scr->Close();
    r.Cierra();
    oRes = r;
    return true;
}

void MNULSTRESNUM(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstResNum>(QStringLiteral("TFrmLstResNum"), parent, false, {"PARTOS"});
}

void MNULSTRESFECHA(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstResFecha>(QStringLiteral("TFrmLstResFecha"), parent, false, {"PARTOS"});
}
