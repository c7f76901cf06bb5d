/*
 * Prints three lists of lambs from the lambing table: the sales of a season with each lamb's age,
 * the leavings between two leaving dates, and the leavings of a season with the days to the meat
 * date. The shared base builds the dialog, walks the season in Parto_Madre order and keeps the
 * record numbers of the lambs that pass the filters. The sales list and the season list then
 * revisit those records to print them. The leaving-date list instead builds a temporary date order
 * and hands its walk to LSTCORDEXT. Fila and two small helpers print the columns and the total
 * line that the lists share.
 */
#include "reports/reproduction/LstBajas.h"

#include "common/Codigos.h"
#include "common/CuentaCorderos.h"
#include "common/Tablas.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "reports/reproduction/LstCordExt.h"
#include "xbase/workarea.h"

#include <QComboBox>

#include <cmath>

// Compares the trimmed, upper-cased texts by prefix. A blank item keeps any lamb that has a reason
// and drops those without one. "VENDIDO I.G.P." accepts both spellings, with and without dots.
// "VENDIDO" accepts sales but rejects reasons that continue with " I", so a lamb marked "Vendido
// IGP" passes the first item and fails the second.
bool FiltroMotivo(const QString& cMotivo, const QString& motivos)
{
    const QString m = motivos.trimmed().toUpper();
    const QString item = cMotivo.trimmed().toUpper();
    if (item.isEmpty()) return !m.isEmpty();
    if (item == u"VENDIDO I.G.P.") return m.startsWith(u"VENDIDO IGP") || m.startsWith(u"VENDIDO I.G.P.");
    if (item == u"VENDIDO") return m.startsWith(u"VENDIDO") && !m.startsWith(u"VENDIDO I");
    return m.startsWith(item);
}

// --- shared

void TFrmLstBajBase::Comienza(const QString& caption, const QString& desde, const QString& hasta, bool motivo)
{
    SetCaption(caption);
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    AddDateRange(desde, hasta);
    // The combo exists only when motivo is true; Motivo treats a null oMotivo as no filter at all.
    if (motivo) {
        oMotivo = AddCombo(QStringLiteral("Sólo con motivo de baja:"), QStringList{QString()} + MOTIVOBAJA(),
                           QStringLiteral(" M\u0001\u0001RA"));
        oMotivo->setObjectName(QStringLiteral("oMotivo"));
    }
    EndLayout();
}

bool TFrmLstBajBase::Motivo(xbase::WorkArea& area) const
{
    // The record's Motivos, as the screen shows it through SETTEXTO, goes through FiltroMotivo
    // with the chosen item.
    return !oMotivo || FiltroMotivo(oMotivo->currentText(), SETTEXTO(area.getString("Motivos")));
}

bool TFrmLstBajBase::Paridera(const std::function<bool(xbase::WorkArea&)>& mas)
{
    xbase::WorkArea& area = oDbfPartos->workArea();
    area.setOrder("Parto_Madre");
    reports::Seleccion sel = SeleccionPartos(area);
    // This assignment replaces any for block that SeleccionPartos set and keeps the rest of its
    // selection. The reason test runs first, and `mas`, when given, runs only on records that pass
    // it.
    sel.bFor = [this, &area, mas] { return Motivo(area) && (!mas || mas(area)); };
    // Cleared on every run, so printing the same dialog twice does not keep the lambs of the
    // previous run. The result is whatever Recorre returns.
    aCrias.clear();
    return Recorre(area, ClaveDesde(dDesde), sel, [&] { aCrias.push_back(area.recNo()); });
}

namespace {

// One row's common columns: number, date, sex, mother and father.
struct Fila {
    // Every field is read at the area's current record, so callers move the area with goTo before
    // each row.
    xbase::WorkArea& area;
    bool crotal;
    TDbfRegistros registros;
    QString text(const char* field) const { return SETTEXTO(area.getString(field)).trimmed(); }
    QString animal(const char* field) const
    {
        const QString code = text(field);
        // When lShowCrotal is on, the stored code goes through GETCROTALSANEAMIENTO with the
        // form's registers; otherwise it prints as stored.
        return crotal ? GETCROTALSANEAMIENTO(code, registros) : code;
    }
    bool macho() const { return text("Sexo").startsWith(QLatin1Char('M')); }
    void cuenta(TCuentaCorderos& c) const { c.Suma(area.getNumber("NCrias"), macho()); }
    void litter(ZtPrnEngine& prn) const
    {
        const double crias = area.getNumber("NCrias");
        prn.Center();
        if (crias == 0) prn.ColPrintStr(QString());
        else prn.ColPrintNum(crias);
        prn.Left();
    }
};

void rightNum0(ZtPrnEngine& prn, double n)
{
    // A zero prints as an empty cell. Alignment returns to left so that the following cells are
    // not right-aligned.
    prn.Right();
    if (n == 0) prn.ColPrintStr(QString());
    else prn.ColPrintNum(n);
    prn.Left();
}

// The total line with a mean in the last column, on the line of the count.
void totalConMedia(ZtPrnEngine& prn, const TCuentaCorderos& cuenta, double media)
{
    prn.ColRaya();
    prn.PrintLinea(cuenta.Total());
    // Setting nCol to the column count puts the mean in the last column, on the same line as the
    // total. The mean is rounded to whole days, and a zero mean leaves the cell blank.
    prn.nCol = int(prn.aCols.size());
    rightNum0(prn, std::round(media));
}

} // namespace

// --- sales of a season

TFrmLstBajVenta::TFrmLstBajVenta(QWidget* parent) : TFrmLstBajBase(parent)
{
    Comienza(QStringLiteral("Listado de ventas de una paridera"), QStringLiteral("Desde la fecha de parto:"),
             QStringLiteral("Hasta la fecha de parto:"), false);
}

bool TFrmLstBajVenta::Calcula(ZtPrnSection&)
{
    // This list has no reason combo, so this for block is the only filter: reasons beginning with
    // VENTA or VENDIDO, which includes IGP sales.
    return Paridera([](xbase::WorkArea& area) {
        const QString m = SETTEXTO(area.getString("Motivos")).trimmed().toUpper();
        return m.startsWith(u"VENTA") || m.startsWith(u"VENDIDO");
    });
}

void TFrmLstBajVenta::Listado(ZtPrnEngine& prn)
{
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({"Núm.", "F.Parto", "Sexo", "Madre", "Padre", "T", "Comentario", "F. Venta", "Edad"},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnCenter, PrnLeft, PrnLeft, PrnRight}));
    prn.SetFontSize(7.5);
    prn.SetCols({10, 11, 10, 21, 19, 2, 35, 11, 10});
    xbase::WorkArea& area = oDbfPartos->workArea();
    const Fila f{area, kit::AppData().lShowCrotal(), registrosDe(this)};
    TCuentaCorderos cuenta;
    double edades = 0;
    for (uint32_t recno : aCrias) {
        area.goTo(recno);
        f.cuenta(cuenta);
        const xbase::Date parto = area.getDate("FechaParto"), venta = area.getDate("FechaBaja");
        // Age in days from birth to sale, or 0 with no sale date. For example, a lamb born on the
        // 1st and sold on the 31st of the same month is 30. Lambs without a sale date still count
        // in the mean's divisor.
        const int edad = venta.empty() ? 0 : venta - parto;
        edades += edad;
        prn.ColLinea();
        prn.ColPrintStr(f.text("NumProv"));
        prn.ColPrintDate(parto);
        prn.ColPrintStr(f.macho() ? QStringLiteral("Macho") : QStringLiteral("Hembra"));
        prn.ColPrintStr(f.animal("Madre"));
        prn.ColPrintStr(f.animal("Padre"));
        f.litter(prn);
        prn.ColPrintStr(f.text("Comentario"));
        prn.ColPrintDate(venta);
        rightNum0(prn, edad);
    }
    // An empty list is cancelled before the mean is taken, because the mean divides by the number
    // of lambs.
    if (aCrias.empty()) prn.CancelPrint(reports::kSinCorderos);
    totalConMedia(prn, cuenta, edades / double(aCrias.size()));
    prn.ClosePrint();
}

// --- leavings by leaving date

TFrmLstBajFecha::TFrmLstBajFecha(QWidget* parent) : TFrmLstBajBase(parent)
{
    Comienza(QStringLiteral("Listado de lechazos por fecha de baja"), QStringLiteral("Desde la fecha de baja:"),
             QStringLiteral("Hasta la fecha de baja:"), true);
}

void TFrmLstBajFecha::Listado(ZtPrnEngine& prn)
{
    xbase::WorkArea& area = oDbfPartos->workArea();
    {
        NoticeRef aviso = AVISO(QStringLiteral("Obteniendo datos"));
        // Builds a temporary index keyed on the leaving date as Dtos text. The notice shown
        // meanwhile is removed by ARESTORE.
        ADDTEMPTAG(*oDbfPartos, QStringLiteral("FechaBaja"), QStringLiteral("Dtos(FechaBaja)"));
        ARESTORE(aviso);
    }
    // The order is wanted for this run only: the next one builds it on the table as it is then.
    struct Quita {
        kit::TDbfDataSet& partos;
        ~Quita()
        {
            DROPTEMPTAGS(partos);
            partos.workArea().setOrder("Parto_Madre");
        }
    } quita{*oDbfPartos};
    reports::Seleccion sel;
    const xbase::Date hasta = dHasta;
    const int baja = area.fieldIndexOrThrow("FechaBaja");
    // The order ascends by leaving date, so the walk stops at the first lamb past the end date. An
    // open end date reads to the end of the table.
    if (!hasta.empty()) sel.bWhile = [&area, hasta, baja] { return area.getDate(baja) <= hasta; };
    sel.bFor = [this, &area] { return Motivo(area); };
    // An open start begins past the lambs that never left, whose leaving date is empty.
    LSTCORDEXT(prn, cTitulo, aCab, area, RecorridoDe(area, ClaveDesde(dDesde), sel), QStringLiteral("Normal"), *this);
}

// --- leavings of a season

TFrmLstBajBajas::TFrmLstBajBajas(QWidget* parent) : TFrmLstBajBase(parent)
{
    Comienza(QStringLiteral("Listado de bajas de una paridera"), QStringLiteral("Desde la fecha de parto:"),
             QStringLiteral("Hasta la fecha de parto:"), true);
}

// The season is filtered only by the reason combo.
bool TFrmLstBajBajas::Calcula(ZtPrnSection&) { return Paridera(); }

void TFrmLstBajBajas::Listado(ZtPrnEngine& prn)
{
    const bool crotal = kit::AppData().lShowCrotal();
    prn.nMargen = 0;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({"Núm.", "F.Parto", "S", "Madre", "Padre", "T", "F.Baja", "Causa baja",
                                        "Comentario", "Nº Def.", "D 10K"},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnCenter, PrnLeft, PrnLeft,
                                        PrnLeft, PrnLeft, PrnRight}));
    prn.SetFontSize(7.5);
    // Eleven widths for the eleven headers; the mother's column widens by one when tags replace
    // the codes.
    prn.SetCols({10, 11, 2, crotal ? 20.0 : 19.0, 19, 2, 10, 21, 35, 18, 7});
    xbase::WorkArea& area = oDbfPartos->workArea();
    const Fila f{area, crotal, registrosDe(this)};
    TCuentaCorderos cuenta;
    int nDias = 0;
    double dias = 0;
    for (uint32_t recno : aCrias) {
        area.goTo(recno);
        f.cuenta(cuenta);
        const xbase::Date parto = area.getDate("FechaParto"), carne = area.getDate("FechaCarne");
        // Days from birth to the meat date, never negative. For example, a lamb born on the 1st
        // with a meat date on the 31st gives 30. Only positive values enter the mean, so lambs
        // without a meat date do not lower it.
        const int d10k = carne.empty() ? 0 : std::max(0, carne - parto);
        if (d10k > 0) {
            dias += d10k;
            ++nDias;
        }
        prn.ColLinea();
        prn.ColPrintStr(f.text("NumProv"));
        prn.ColPrintDate(parto);
        prn.ColPrintStr(f.text("Sexo").left(1));
        prn.ColPrintStr(f.animal("Madre"));
        prn.ColPrintStr(f.animal("Padre"));
        f.litter(prn);
        prn.ColPrintDate(area.getDate("FechaBaja"));
        prn.ColPrintStr(f.text("Motivos"));
        prn.ColPrintStr(f.text("Comentario"));
        prn.ColPrintStr(f.text("NumDef"));
        rightNum0(prn, d10k);
    }
    if (aCrias.empty()) prn.CancelPrint(reports::kSinCorderos);
    totalConMedia(prn, cuenta, nDias ? dias / nDias : 0);
    prn.ClosePrint();
}

void MNULSTBAJVENTA(QWidget* parent)
{
    // Each of the three menu functions opens its dialog through MUESTRAREPORT under its class
    // name, with the same other arguments.
    reports::MUESTRAREPORT<TFrmLstBajVenta>(QStringLiteral("TFrmLstBajVenta"), parent, false, {"PARTO"});
}
void MNULSTBAJFECHA(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstBajFecha>(QStringLiteral("TFrmLstBajFecha"), parent, false, {"PARTO"});
}
void MNULSTBAJBAJAS(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstBajBajas>(QStringLiteral("TFrmLstBajBajas"), parent, false, {"PARTO"});
}
