/*
 * Lists the meat mothers that lambed in a period, with a summary of their whole breeding life,
 * their genetic value and their stars, optionally filtered by the Garvenza rule. It plugs into
 * TFrmRelacionMadres. Campos gives the work table's fields, Cargar fills the table in one pass
 * over the lambing table, and Pasa, LeeFila and ProduccionMadre each read one row of it. Calcula
 * loads the Garvenza thresholds into fields before the base run, so Pasa can apply them.
 * Production figures and bounds are handled in hundredths of lambs per lambing.
 */
#include "reports/production/FrmLstMadProdCarne.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "register/DatosAnimal.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <memory>

// Sets only the caption and nEscala. The tables and controls are left to whichever constructor
// delegates here.
TFrmLstMadProdCarne::TFrmLstMadProdCarne(QWidget* parent, const QString& caption, const QString& help)
    : TFrmRelacionMadres(parent, caption, help)
{
    nEscala = 100;
}

// Adds the suspended-ewes table, which only the Garvenza check reads. The production bounds
// default to 0,00 and 9,99 lambs per lambing, and the Garvenza combo starts on "No".
TFrmLstMadProdCarne::TFrmLstMadProdCarne(QWidget* parent)
    : TFrmLstMadProdCarne(parent, QStringLiteral("Relación de madres con producción"),
                          QStringLiteral("Listado de madres y producción"))
{
    Tablas();
    oDbfCmSuspensas = AddTable(QStringLiteral("oDbfCmSuspensas"), QStringLiteral("CmSuspensas.dat"), QStringLiteral("CmSuspensas.Ind"));
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    CriteriosProduccion(QStringLiteral("Crías / parto mayor a:"), QStringLiteral("Crías / parto inferior a:"), QString(),
                        QStringLiteral("0,00"), QStringLiteral("9,99"));
    CriterioOrden();
    CriteriosValor();
    oGarvenza = AddCombo(QStringLiteral("Mostrar sólo Garvenza:"), {QStringLiteral("Si"), QStringLiteral("No")},
                         QStringLiteral("SN"));
    oGarvenza->setObjectName(QStringLiteral("oGarvenza"));
    oGarvenza->setCurrentIndex(1);
    EndLayout();
}

std::vector<xbase::FieldDef> TFrmLstMadProdCarne::Campos() const
{
    return {{"IDENT", 'C', 10, 0},  {"EDAD", 'N', 5, 2},       {"PRIMER", 'N', 5, 2},   {"PARTOS", 'N', 3, 0},
            {"CRIAS", 'N', 4, 0},   {"PRODUCCION", 'N', 6, 2}, {"INTERVALO", 'N', 5, 0}, {"IndPROD", 'N', 5, 0},
            {"VG", 'N', 3, 0},      {"ESTRELLAS", 'N', 1, 0}};
}

// A dialog without the combo is never Garvenza-only.
bool TFrmLstMadProdCarne::SoloGarvenza() const { return oGarvenza && oGarvenza->currentIndex() == 0; }

bool TFrmLstMadProdCarne::ColumnaMaedi() const { return oMaedi && oMaedi->currentIndex() == 0; }

// Copies the configured thresholds into the fields that EvaluarGarvenza reads for each row.
void TFrmLstMadProdCarne::CargaGarvenza()
{
    const TUmbralGarvenza u = UMBRALGARVENZA();
    nGarvenzaPartos = u.nPartos;
    nGarvenzaVg = u.nVg;
    nGarvenzaEstrellas = u.nEstrellas;
    cGarvenzaMaedi = u.cMaedi;
}

void TFrmLstMadProdCarne::Cabecera(QStringList& lines)
{
    // An open end is today, in the header as in the scan.
    if (dHasta.empty()) dHasta = kit::today();
    TFrmRelacionMadres::Cabecera(lines);
    // The Garvenza line is appended after the base header lines.
    if (oGarvenza && SoloGarvenza()) lines << QStringLiteral("Sólo ovejas de Garvenza");
}

void TFrmLstMadProdCarne::CabeceraProduccion(QStringList& lines, long mayor, long inferior) const
{
    // The bounds arrive in hundredths and are printed divided by 100, so 150 shows as one and a
    // half with two decimals. The values 0 and 999 are the open defaults and are left out of the
    // line.
    const QString m = NTRIM(mayor / 100.0, 2), i = NTRIM(inferior / 100.0, 2);
    if (mayor != 0 && inferior != 999)
        lines << QStringLiteral("Media crías / parto mayor a ") + m + QStringLiteral(" e inferior a ") + i;
    else if (mayor != 0) lines << QStringLiteral("Media crías / parto mayor a ") + m;
    else if (inferior != 999) lines << QStringLiteral("Media crías / parto inferior a ") + i;
}

bool TFrmLstMadProdCarne::Calcula(ZtPrnSection& seccion)
{
    // Cleared on each run so that a Maedi rule from an earlier Garvenza run does not linger. The
    // thresholds are reloaded only when the filter is on.
    cGarvenzaMaedi.clear();
    if (SoloGarvenza()) CargaGarvenza();
    lMaediFila = ColumnaMaedi();
    return TFrmRelacionMadres::Calcula(seccion);
}

bool TFrmLstMadProdCarne::Cargar(xbase::Date desde, xbase::Date hasta, xbase::WorkArea& tmp)
{
    const xbase::Date hoy = kit::today();
    if (hasta.empty()) hasta = hoy;
    xbase::WorkArea& area = oDbfPartos->workArea();
    area.setOrder("Madre");
    const int fMadre = area.fieldIndexOrThrow("Madre");
    // The registers and evaluations of every mother read once, not sought one by one.
    const registro::RegistrosLeidos registros(oDbfGenealo, nullptr, oDbfAuxiliar);
    // Loads the meat evaluations once. The guard's deleter calls New on oVg however Cargar
    // returns, so the evaluations do not outlive the scan.
    oVg.LeeEvaluaciones(QStringLiteral("C"));
    const std::unique_ptr<TValorGenetico, void (*)(TValorGenetico*)> olvida(&oVg, [](TValorGenetico* v) { v->New(); });
    auto carga = [&](const std::string& madre, const std::vector<registro::FilaParto>& partos) {
        const QString oveja = SETTEXTO(madre).trimmed();
        const registro::DatosRegistro r = registro::leeRegistro(oveja, QStringLiteral("GA"), registros);
        // Only animals found in the registers get a row.
        if (!r.enRegistro()) return;
        if (r.dNace.empty()) {
            // Her age cannot be known: said, not guessed.
            ERROR(QStringLiteral("Error en datos de la oveja: ") + oveja);
            return;
        }
        const double edad = registro::edadRegistro(r, hoy);
        // Ages of zero or less are dropped.
        if (edad <= 0) return;
        const registro::ResumenPartos resumen = registro::resumenPartos(partos);
        // Only animals whose register file is "G" get an age at first lambing; for the rest,
        // PRIMER is left unwritten.
        const double base = r.cFile == u"G" ? edad : 0;
        // The lambings arrive sorted and non-empty, because cierra calls carga only after finding
        // at least one in the period and sorting them.
        const xbase::Date primero = partos.front().fecha, ultimo = partos.back().fecha;
        oVg.GetDatos(oveja, QStringLiteral("C"));
        madres::anadeFila(tmp, oveja, [&] {
            tmp.putString("IDENT", madre);
            tmp.putNumber("EDAD", edad);
            // Age at first lambing is her age today minus the years since that lambing. A ewe aged
            // 5.00 who first lambed 3.20 years ago gets 1.80.
            if (base != 0) tmp.putNumber("PRIMER", base - registro::edadAnnos(primero, hoy));
            tmp.putNumber("PARTOS", resumen.nPartos);
            tmp.putNumber("CRIAS", resumen.nCrias);
            if (resumen.nPartos > 0) {
                tmp.putNumber("PRODUCCION", resumen.media());
                // In whole hundredths: a bound typed as 2,29 is 229 and must not let 2,30 by.
                tmp.putNumber("IndPROD", 1000 - (resumen.nCrias * 100) / resumen.nPartos);
            }
            // Mean days between lambings. First and last lambings 730 days apart, with 3 lambings,
            // give 365. With a single lambing the field stays empty.
            if (resumen.nPartos > 1) tmp.putNumber("INTERVALO", double(ultimo - primero) / (resumen.nPartos - 1));
            tmp.putNumber("VG", oVg.nVg);
            tmp.putNumber("ESTRELLAS", oVg.nEstrellas);
        });
    };
    const int fParto = area.fieldIndexOrThrow("FechaParto"), fCrias = area.fieldIndexOrThrow("NCrias"),
              fPuntos = area.fieldIndexOrThrow("Puntos");
    // A mother's records follow each other: her lambings gather as they are read, each record
    // once, and she is summed up when the next mother begins.
    std::string madre;
    std::vector<registro::FilaParto> partos;
    // Keeps a mother only if at least one dated lambing falls in the period; an empty start has no
    // lower bound. Her whole history, not just the period, is then summed.
    auto cierra = [&] {
        const bool enPeriodo = std::any_of(partos.begin(), partos.end(), [&](const registro::FilaParto& p) {
            return !p.fecha.empty() && (desde.empty() || p.fecha >= desde) && p.fecha <= hasta;
        });
        if (enPeriodo) {
            registro::ordenaPartos(partos);
            carga(madre, partos);
        }
        partos.clear();
    };
    reports::Seleccion sel;
    // Each record from "!" on, in Madre order, is visited once, and a change of code closes the
    // previous mother.
    const bool completo = Recorre(area, std::string("!"), sel, [&] {
        if (area.getString(fMadre) != madre) {
            if (!madre.empty()) cierra();
            madre = area.getString(fMadre);
        }
        registro::addParto(partos, area.getDate(fParto), area.getNumber(fCrias), area.getNumber(fPuntos));
    });
    if (!completo) return false;
    // The last mother has no following code to close her, so she is closed here. A cancelled scan
    // returns before this point and adds nothing for her.
    if (!madre.empty()) cierra();
    return true;
}

bool TFrmLstMadProdCarne::EnSuspensas(const QString& codigo)
{
    // With the table absent or closed, the Garvenza check sees no suspension.
    if (!oDbfCmSuspensas || !oDbfCmSuspensas->isOpen()) return false;
    TDbfLookup look(*oDbfCmSuspensas);
    return look.find("Identific", "Identific", codigo, 10);
}

bool TFrmLstMadProdCarne::EvaluarGarvenza(xbase::WorkArea& tmp)
{
    const QString codigo = SETTEXTO(tmp.getString("IDENT")).trimmed();
    TUmbralGarvenza u;
    u.cMaedi = cGarvenzaMaedi;
    u.nVg = nGarvenzaVg;
    u.nPartos = nGarvenzaPartos;
    u.nEstrellas = nGarvenzaEstrellas;
    // The Maedi table is consulted only when the rule setting starts with C or S; otherwise false
    // is passed.
    const bool maedi = (u.cMaedi.startsWith(u'C') || u.cMaedi.startsWith(u'S')) && ConMaedi(codigo);
    return PASAGARVENZA(u, maedi, tmp.getNumber("VG"), tmp.getNumber("PARTOS"), int(tmp.getNumber("ESTRELLAS")),
                        EnSuspensas(codigo));
}

// With the filter off, every row passes.
bool TFrmLstMadProdCarne::Pasa(xbase::WorkArea& tmp) { return !SoloGarvenza() || EvaluarGarvenza(tmp); }

// Fills only this list's own columns of the row.
TFrmRelacionMadres::Fila TFrmLstMadProdCarne::LeeFila(xbase::WorkArea& tmp)
{
    Fila f;
    f.nPrimer = tmp.getNumber("PRIMER");
    f.nProduccion = tmp.getNumber("PRODUCCION");
    f.nIntervalo = tmp.getNumber("INTERVALO");
    return f;
}

// Brings the mean back to hundredths to match the bounds: 2.33 lambs per lambing gives 233.
long TFrmLstMadProdCarne::ProduccionMadre(xbase::WorkArea& tmp) const { return std::lround(tmp.getNumber("PRODUCCION") * 100); }

void TFrmLstMadProdCarne::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay datos de producciones"));
    const bool crotal = kit::AppData().lShowCrotal();
    const bool maedi = ColumnaMaedi();
    const TDbfRegistros registros = registrosDe(this);
    prn.nMargen = 5;
    QStringList linea1{QStringLiteral("Código"), QStringLiteral("Edad"), QStringLiteral("Primer"), QString(), QString(),
                       QString(), QStringLiteral("Intervalo")};
    QStringList linea2{QStringLiteral("Oveja"), QStringLiteral("Años"), QStringLiteral("Parto"), QStringLiteral("Partos"),
                       QStringLiteral("Crías"), QStringLiteral("Media"), QStringLiteral("Partos"), QStringLiteral("V.G."),
                       QStringLiteral("Est")};
    std::vector<double> anchos{28, 13, 11, 11, 11, 11, 16, 11, 6};
    // The Maedi column and its width are added only when ColumnaMaedi is on.
    if (maedi) {
        linea2 << QStringLiteral("Maedi");
        anchos.push_back(11);
    }
    prn.AbrePrint(cTitulo, aCab,
                  madres::SubCabecera2(linea1, linea2,
                                       {PrnLeft, PrnRight, PrnRight, PrnCenter, PrnCenter, PrnRight, PrnRight, PrnRight,
                                        PrnLeft, PrnLeft}));
    prn.SetCols(anchos);
    for (const Fila& f : aFilas) {
        prn.ColLinea();
        prn.ColPrintStr(crotal ? GETCROTALSANEAMIENTO(f.cIdent, registros) : f.cIdent);
        prn.Right();
        prn.ColPrintNum({f.nEdad, f.nPrimer}, 2);
        prn.Center();
        prn.ColPrintNum({f.nPartos, f.nCrias});
        prn.Right();
        prn.ColPrintNum(f.nProduccion, 2);
        prn.ColPrintNum({f.nIntervalo, f.nVg});
        prn.Left();
        // Stars print as that many asterisks.
        prn.ColPrintStr(QString(f.nEstrellas, u'*'));
        if (maedi) prn.ColPrintStr(f.lMaedi ? QStringLiteral("Maedi") : QString());
    }
    prn.ColRaya();
    prn.PrintLinea(madres::totalOvejas(int(aFilas.size())));
    prn.ClosePrint();
}

void MNULSTMADPRODCARNE(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstMadProdCarne>(QStringLiteral("TFrmLstMadProdCarne"), parent, false,
                                                {"PARTO", "OTRAS"});
}
