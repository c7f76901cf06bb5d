/*
 * Compares the milk of ewes born of insemination with that of ewes born of natural mating. Calcula
 * walks produc.dat ewe by ewe and sums each ewe's lactations that started in the lambing range and
 * that ESTASECA reports as dry. It keeps a ewe only if genealo.dat or bajas.dat holds her with a
 * birth date in the birth range, and she counts as inseminated when that record has a father and
 * mating "I". Each kept ewe's figures become means per lactation in aOvejas. Listado prints
 * aOvejas ewe by ewe (detailed type) and as three summary rows.
 */
#include "reports/reproduction/FrmGenLstIns.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// True when the date lies within the bounds; an empty bound leaves that side open. An empty date
// passes only when both bounds are empty. Example: with a range from 01/01/2020 and no end,
// 15/03/2021 passes but an empty date does not.
bool enVentana(xbase::Date d, xbase::Date desde, xbase::Date hasta)
{
    if (d.empty()) return desde.empty() && hasta.empty();
    return (desde.empty() || d >= desde) && (hasta.empty() || d <= hasta);
}

// "De la fecha de", "Desde la fecha de ... hasta", "Hasta la fecha de" + what + the date.
void lineaFechas(QStringList& cab, const QString& que, xbase::Date desde, xbase::Date hasta)
{
    // Equal bounds print a single date, and two empty bounds add no line at all.
    if (!desde.empty() && desde == hasta)
        cab << QStringLiteral("De la fecha de ") + que + QLatin1Char(' ') + DTOC2(desde);
    else if (!desde.empty() && !hasta.empty())
        cab << QStringLiteral("Desde la fecha de ") + que + QLatin1Char(' ') + DTOC2(desde) + QStringLiteral(" hasta ") + DTOC2(hasta);
    else if (!desde.empty())
        cab << QStringLiteral("Desde la fecha de ") + que + QLatin1Char(' ') + DTOC2(desde);
    else if (!hasta.empty())
        cab << QStringLiteral("Hasta la fecha de ") + que + QLatin1Char(' ') + DTOC2(hasta);
}

} // namespace

TFrmGenLstIns::TFrmGenLstIns(QWidget* parent) : ReportDialog(parent)
{
    lFechasHoy = false;
    SetCaption(QStringLiteral("Informe de inseminación"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    oDbfRControl = AddTable(QStringLiteral("oDbfRControl"), QStringLiteral("rcontrol.dat"), QStringLiteral("rcontrol.ind"));
    std::tie(oNacDesde, oNacHasta) =
        AddDateRange(QStringLiteral("Desde la fecha de nacimiento:"), QStringLiteral("Hasta la fecha de nacimiento:"));
    oNacDesde->setObjectName(QStringLiteral("oNacDesde"));
    oNacHasta->setObjectName(QStringLiteral("oNacHasta"));
    QLineEdit* desde = nullptr;
    QLineEdit* hasta = nullptr;
    std::tie(desde, hasta) = AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    // The lambing dates are the report's own range.
    oDesde = desde;
    oHasta = hasta;
    desde->setObjectName(QStringLiteral("oDesde"));
    hasta->setObjectName(QStringLiteral("oHasta"));
    oTipo = AddCombo(QStringLiteral("Tipo de informe a mostrar:"), {QStringLiteral("Resumido"), QStringLiteral("Detallado")},
                     QStringLiteral("RD"), 100);
    oTipo->setObjectName(QStringLiteral("oTipo"));
    EndLayout();
}

void TFrmGenLstIns::Cabecera(QStringList& cab)
{
    lineaFechas(cab, QStringLiteral("nacimiento"), kit::textToDate(oNacDesde->text()), kit::textToDate(oNacHasta->text()));
    lineaFechas(cab, QStringLiteral("parto"), dDesde, dHasta);
}

bool TFrmGenLstIns::Calcula(ZtPrnSection&)
{
    aOvejas.clear();
    const xbase::Date nacDesde = kit::textToDate(oNacDesde->text()), nacHasta = kit::textToDate(oNacHasta->text());
    NoticeRef aviso = AVISO(QStringLiteral("Calculando totales"));
    xbase::WorkArea& produc = oDbfProduc->workArea();
    // This order puts each ewe's lactations next to each other. The outer loop takes one such
    // group per pass, and the inner loop leaves the table on the next ewe's first record.
    produc.setOrder("Identific");
    const int fIdent = produc.fieldIndexOrThrow("Ident"), fParto = produc.fieldIndexOrThrow("Fech_Parto"),
              fDias = produc.fieldIndexOrThrow("Lac_T_Dias"), fLitros = produc.fieldIndexOrThrow("Lact_Real"),
              fLitros120 = produc.fieldIndexOrThrow("Orden_120D");
    produc.goTop();
    while (!produc.eof()) {
        const std::string ident = produc.getString(fIdent);
        const QString codigo = SETTEXTO(ident).trimmed();
        Oveja o{codigo};
        // The group is matched on the stored field as read, untrimmed, so it holds exactly the
        // records with the same raw value.
        for (; !produc.eof() && produc.getString(fIdent) == ident; produc.skip()) {
            const xbase::Date parto = produc.getDate(fParto);
            if (!enVentana(parto, dDesde, dHasta)) continue;
            // The produc position is saved and restored around ESTASECA, so the group walk goes on
            // from this lactation.
            const auto posicion = produc.savePosition();
            const bool seca = ESTASECA(codigo, parto, *oDbfRControl);
            produc.restorePosition(posicion);
            if (!seca) continue;
            o.nLactaciones += 1;
            o.nDias += produc.getNumber(fDias);
            o.nLitros += produc.getNumber(fLitros);
            o.nLitros120 += produc.getNumber(fLitros120);
        }
        // A ewe with no dry lactation in range, or with a blank code, is dropped. Her records are
        // already passed, so the outer loop resumes on the next ewe.
        if (o.nLactaciones == 0 || codigo.isEmpty()) continue;
        bool hallada = false;
        // genealo.dat is searched before bajas.dat, and the first table that holds the code
        // decides alone. A table that cannot be opened is passed over, and a ewe found in neither
        // table is not listed.
        for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfBajas}) {
            xbase::WorkArea* a = openArea(ds);
            if (!a) continue;
            TDbfLookup l(*a);
            if (!l.find("Identific", "Identific", codigo, 10)) continue;
            // An empty birth date passes only when no birth bounds are typed (see enVentana).
            hallada = enVentana(l.date("Nacimiento"), nacDesde, nacHasta);
            o.lInseminada = !l.text("Padre").isEmpty() && l.text("Cubricion") == u"I";
            break;
        }
        if (!hallada) continue;
        // The sums become means per lactation while nLactaciones stays the count. Example: 2
        // lactations of 300 and 340 litres give nLitros 320.
        o.nDias /= o.nLactaciones;
        o.nLitros /= o.nLactaciones;
        o.nLitros120 /= o.nLactaciones;
        aOvejas.push_back(o);
    }
    ARESTORE(aviso);
    return true;
}

void TFrmGenLstIns::Listado(ZtPrnEngine& prn)
{
    if (aOvejas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas con las condiciones indicadas"));
    prn.AbrePrint(cTitulo, aCab);
    const std::vector<int> derecha{PrnLeft, PrnRight, PrnRight, PrnRight, PrnRight, PrnRight};
    // The detailed type prints one table of ewes for insemination, then one for natural mating
    // under its own title bar. Both types then print the summary.
    if (oTipo->currentIndex() == 1) {
        prn.nMargen = 31;
        prn.SetCols({26, 20, 20, 20, 20});
        for (bool inseminadas : {true, false}) {
            if (!inseminadas) {
                prn.IncRow();
                prn.SetCols({130});
                prn.ColLinea();
                const bool b = prn.Bold(true);
                prn.ColPrintStr(QStringLiteral("M. Natural"));
                prn.Bold(b);
                prn.ColRaya();
                prn.SetCols({26, 20, 20, 20, 20});
            }
            reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("Controles"), QStringLiteral("Días"), QStringLiteral("Litros"),
                                  QStringLiteral("L. 120 Días")},
                                 derecha)(prn);
            for (const Oveja& o : aOvejas) {
                if (o.lInseminada != inseminadas) continue;
                prn.ColLinea();
                prn.ColPrintStr(o.cCodigo);
                prn.Right();
                prn.ColPrint({PrnValue::cifra(o.nLactaciones, 0), PrnValue::cifra(o.nDias, 2), PrnValue::cifra(o.nLitros, 2),
                              PrnValue::cifra(o.nLitros120, 2)});
                prn.Left();
            }
        }
        prn.IncRow(2);
    }
    prn.nMargen = 14;
    prn.SetCols({20, 20, 20, 20, 20, 20});
    reports::SubCabecera({QString(), QStringLiteral("Nº ovejas"), QStringLiteral("Controles"), QStringLiteral("Días"),
                          QStringLiteral("Litros"), QStringLiteral("L. 120 Días")},
                         derecha)(prn);
    // Each row averages the ewes' per-lactation means, so every ewe weighs the same whatever her
    // number of lactations; ewes with means of 300 and 500 litres give 400. The Controles column
    // is the mean number of lactations per ewe. A group with no ewes prints zeros rather than
    // dividing by zero.
    auto fila = [&](const QString& texto, int origen) {   // 1 insemination, 0 natural mating, -1 all
        double n = 0, lac = 0, dias = 0, litros = 0, l120 = 0;
        for (const Oveja& o : aOvejas) {
            if (origen >= 0 && o.lInseminada != (origen == 1)) continue;
            n += 1;
            lac += o.nLactaciones;
            dias += o.nDias;
            litros += o.nLitros;
            l120 += o.nLitros120;
        }
        prn.ColLinea();
        prn.ColPrintStr(texto);
        prn.Right();
        prn.ColPrintCifra(n, 0);
        for (double v : {lac, dias, litros, l120}) prn.ColPrintCifra(n ? v / n : 0, 2);
        prn.Left();
    };
    fila(QStringLiteral("Inseminadas"), 1);
    fila(QStringLiteral("M. Natural"), 0);
    fila(QStringLiteral("Media total"), -1);
    prn.ClosePrint();
}

void MNUGENLSTINS(QWidget* parent)
{
    // Nothing is shown unless the association's register files are present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("bajas.dat"), QStringLiteral("produc.dat")})) return;
    reports::MUESTRAREPORT<TFrmGenLstIns>(QStringLiteral("TFrmGenLstIns"), parent, false, {"RCONTROL"});
}
