/*
 * Works out each flock ewe's milk in one two-digit year and prints or charts the averages.
 * CARRERASLECHE walks produc.dat in index order from the flock prefix, groups consecutive
 * lactation records of one ewe whose last control falls in the year, and hands the dried-off ones,
 * summed, to a callback as one TCarreraLeche. The year and dried-off test comes from produc.dat's
 * UltimoCtrl when present, else from rcontrol.dat. TFrmProdMedias collects the runs in Calcula and
 * prints a row per ewe plus a first-lambing/rest summary in Listado. TFrmProdMediasGraf calls the
 * walk once per year for five years and charts the mean litres; both share TFrmProdMediasBase's
 * year field and two tables.
 */
#include "reports/production/FrmProdMedias.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "printing/Grafico.h"
#include "xbase/workarea.h"

#include <QIntValidator>
#include <QLineEdit>

#include <cmath>

namespace {

// A zero count yields 0, so an empty group in the summary prints 0 instead of dividing by zero.
double cociente(double suma, double n) { return n != 0 ? suma / n : 0; }

// The year of the lactation's last control as a number, C2 or N2; -1 when it is not one.
int ultimoControl(xbase::WorkArea& area, int campo)
{
    // Numeric fields hold the year directly; character ones are trimmed and parsed, so a blank or
    // non-numeric value gives -1.
    if (area.fields()[size_t(campo)].type == 'N') return int(area.getNumber(campo));
    bool ok = false;
    const int yy = QString::fromStdString(area.getString(campo)).trimmed().toInt(&ok);
    return ok ? yy : -1;
}

// What a lactation's milk-recording record says: dried off or not, and the year (two digits) of
// its last control, -1 without record or control.
struct TRegistroControl {
    bool lSeca = false;
    int nAnno = -1;
};

TRegistroControl registroControl(kit::TDbfDataSet& rcontrol, const QString& codigo, xbase::Date fechaParto)
{
    TRegistroControl r;
    TDbfLookup look(rcontrol);
    xbase::WorkArea& area = look.area();
    const QString buscado = padTo(codigo, 10);
    // No record for the code leaves the default: not dried and year -1, which no year matches.
    if (!look.find("Identific", "Identific", buscado, 10)) return r;
    // Walks the code's records in index order and uses the first whose lambing date equals
    // fechaParto; when none matches the default is returned.
    for (; !area.eof() && padTo(look.text("Identific"), 10) == buscado; area.skip()) {
        if (look.date("FPARTO") != fechaParto) continue;
        r.lSeca = !look.date("SECADO").empty();
        xbase::Date ultimo;
        // The last control is the latest date among FCtrl fields 1 to 10; fields absent from the
        // table are skipped and empty dates ignored.
        for (int n = 1; n <= 10; ++n) {
            const int campo = area.fieldIndex(("FCtrl" + GETCODCTRLINT(n)).toStdString());
            if (campo < 0) continue;
            const xbase::Date d = area.getDate(campo);
            if (!d.empty() && (ultimo.empty() || d > ultimo)) ultimo = d;
        }
        // Only two digits are kept, matching the year the callers pass, e.g. 2023 gives 23.
        if (!ultimo.empty()) r.nAnno = ultimo.year() % 100;
        return r;
    }
    return r;
}

} // namespace

bool CARRERASLECHE(kit::TDbfDataSet& produc, kit::TDbfDataSet& rcontrol, const QString& prefijo, int yy,
                   const std::function<void(const TCarreraLeche&)>& carrera, const std::function<bool()>& avanza)
{
    xbase::WorkArea& area = produc.workArea();
    // fieldIndex gives a negative index when produc.dat has no UltimoCtrl, and the lactacion
    // lambda then asks rcontrol.dat instead.
    const int fUltimo = area.fieldIndex("UltimoCtrl");
    // The prefix seek, the starts_with stop and the grouping of consecutive records rely on order
    // 1 keeping each ewe's records together.
    area.setOrder(1);
    const int fIdent = area.fieldIndexOrThrow("Ident"), fParto = area.fieldIndexOrThrow("Fech_Parto"),
              fDias = area.fieldIndexOrThrow("Lac_T_Dias"), fLitros = area.fieldIndexOrThrow("Lact_Real"),
              f120 = area.fieldIndexOrThrow("Orden_120D"), fGrasa = area.fieldIndexOrThrow("Grasa"),
              fProt = area.fieldIndexOrThrow("Proteinas");
    const std::string sigla = GETTEXTO(prefijo);
    // The record's year and whether it counts (dried off; asked only in the year wanted).
    auto lactacion = [&](const std::string& ident) {
        if (fUltimo < 0) return registroControl(rcontrol, SETTEXTO(ident).trimmed(), area.getDate(fParto));
        TRegistroControl l;
        l.nAnno = ultimoControl(area, fUltimo);
        // ESTASECA is asked only when the year matches, sparing a lookup for records of other
        // years, whose lSeca stays false.
        l.lSeca = l.nAnno == yy && ESTASECA(SETTEXTO(ident).trimmed(), area.getDate(fParto), rcontrol);
        return l;
    };
    // The ewe of the record before, in index order.
    std::string anterior;
    // A soft seek lands on the first ident at or after the flock prefix; the loop stops at the
    // first ident outside it.
    area.seek(sigla, true);
    while (!area.eof()) {
        const std::string ident = area.getString(fIdent);
        if (!ident.starts_with(sigla)) break;
        // The progress callback is optional; when it returns false the walk stops and reports
        // cancellation.
        if (avanza && !avanza()) return false;
        // Records outside the year or not dried are passed over, but their ident still becomes
        // anterior, so an earlier lactation of the same ewe marks the later run as not her first
        // lambing.
        if (const TRegistroControl l = lactacion(ident); l.nAnno != yy || !l.lSeca) {
            anterior = ident;
            area.skip();
            continue;
        }
        TCarreraLeche c;
        c.cOveja = SETTEXTO(ident).trimmed();
        // True only when the record just before belongs to another ewe, e.g. a ewe with one
        // earlier record from a previous year gets false.
        c.lPrimerParto = anterior != ident;
        // Takes consecutive records of the same ewe while their year matches; a record of another
        // year ends the run and the outer loop picks it up. Records of the year not yet dried stay
        // in the run but add nothing.
        for (; !area.eof() && area.getString(fIdent) == ident; area.skip()) {
            const TRegistroControl l = lactacion(ident);
            if (l.nAnno != yy) break;
            anterior = ident;
            if (!l.lSeca) continue;
            ++c.n;
            c.nDias += area.getNumber(fDias);
            c.nLitros += area.getNumber(fLitros);
            // Zero 120-day litres are not counted, so nCon120 can be below n: lactations with 200
            // and 0 give nLitros120 200 and nCon120 1.
            if (const double l120 = area.getNumber(f120); l120 != 0) {
                c.nLitros120 += l120;
                ++c.nCon120;
            }
            // Fat and protein count only when positive, each with its own count for its average.
            if (const double g = area.getNumber(fGrasa); g > 0) {
                c.nGrasa += g;
                ++c.nConGrasa;
            }
            if (const double p = area.getNumber(fProt); p > 0) {
                c.nProt += p;
                ++c.nConProt;
            }
        }
        // The first record of the run passed the outer test, so every run delivered has n of at
        // least 1 and the later divisions by n are defined.
        carrera(c);
    }
    return true;
}

// --- the dialogs

TFrmProdMediasBase::TFrmProdMediasBase(QWidget* parent, const QString& caption, const QString& help,
                                       const QString& label)
    : ReportDialog(parent)
{
    SetCaption(caption, help);
    ReportDialog::CreateForm(true);
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    oDbfRcontrol = AddTable(QStringLiteral("oDbfRcontrol"), QStringLiteral("rcontrol.dat"), QStringLiteral("rcontrol.ind"));
    oAnno = AddEdit(label, 45, 4);
    oAnno->setObjectName(QStringLiteral("oAnno"));
    oAnno->setValidator(new QIntValidator(0, 9999, oAnno));
}

void TFrmProdMediasBase::FormInitialize()
{
    ReportDialog::FormInitialize();
    // The year starts on the current one.
    oAnno->setText(QString::number(kit::today().year()));
}

bool TFrmProdMediasBase::CriteriosOk()
{
    // An empty year keeps the dialog open with focus on the field, with the PauseChecks object
    // held while the focus moves.
    if (!oAnno->text().trimmed().isEmpty()) return true;
    kit::PauseChecks pause(checks());
    oAnno->setFocus();
    return false;
}

// --- "Medias de producción"

TFrmProdMedias::TFrmProdMedias(QWidget* parent)
    : TFrmProdMediasBase(parent, QStringLiteral("Medias de la ganadería"), QStringLiteral("Medias de producción"),
                         QStringLiteral("Año a calcular:"))
{
    EndLayout();
}

QString TFrmProdMedias::Titulo() const { return QStringLiteral("MEDIAS DEL AÑO ") + oAnno->text().trimmed(); }

bool TFrmProdMedias::Calcula(ZtPrnSection&)
{
    aCarreras.clear();
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    // The four-digit year is cut to the two digits the walk compares, e.g. 2024 gives 24.
    const bool completo = CARRERASLECHE(
        *oDbfProduc, *oDbfRcontrol, kit::AppData().cSigla(), oAnno->text().trimmed().toInt() % 100,
        [this](const TCarreraLeche& c) { aCarreras.push_back(c); },
        [this] {
            // Each produc.dat record read advances the progress screen; cancelling there makes the
            // walk, and so Calcula, return false.
            oScr->Avanza();
            return !oScr->lCancelar();
        });
    oScr->Close();
    oScr.reset();
    return completo;
}

void TFrmProdMedias::Listado(ZtPrnEngine& prn)
{
    if (aCarreras.empty()) prn.CancelPrint(QStringLiteral("No hay datos de producciones en el ejercicio indicado"));
    const std::vector<double> anchos{26, 14, 14, 14, 14, 14, 14, 14, 14};
    const PrnBlock cabecera = [anchos](ZtPrnEngine& p) {
        const bool bold = p.Bold(true);
        // The two groups centred over their three columns.
        const double grupo = 3 * 14 + 2 * p.nSepCol;
        p.SetCols({26, grupo, grupo});
        p.ColLinea();
        p.ColPrintStr(QString());
        p.Center();
        p.ColPrintStr({QStringLiteral("Primer parto"), QStringLiteral("Resto partos")});
        p.Left();
        p.SetCols(anchos);
        p.ColLinea();
        p.ColPrintStr(QStringLiteral("Nº oveja"));
        p.Right();
        p.ColPrintStr({QStringLiteral("Días"), QStringLiteral("Litros"), QStringLiteral("120 días"), QStringLiteral("Días"),
                       QStringLiteral("Litros"), QStringLiteral("120 días"), QStringLiteral("Grasa"), QStringLiteral("Prot.")});
        p.Left();
        p.Bold(bold);
        p.ColRaya();
    };
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab, cabecera);
    prn.SetCols(anchos);
    // First lambings alone in the year, and the other runs.
    int f = 0, f120 = 0, r = 0, r120 = 0, conGrasa = 0, conProt = 0;
    double fDias = 0, fLitros = 0, f120Suma = 0, rDias = 0, rLitros = 0, r120Suma = 0, grasa = 0, prot = 0;
    for (const TCarreraLeche& c : aCarreras) {
        prn.ColLinea();
        prn.ColPrintStr(c.cOveja);
        prn.Right();
        // First-lambing runs print their totals in the first group; the others print per-lactation
        // means in the second group.
        if (c.Primera()) {
            prn.ColPrintNum({c.nDias, c.nLitros, c.nLitros120, 0, 0, 0});
            ++f;
            fDias += c.nDias;
            fLitros += c.nLitros;
            f120Suma += c.nLitros120;
            // f120 counts only ewes with a 120-day figure, so the summary's 120-day mean ignores
            // the others.
            if (c.nLitros120 != 0) ++f120;
        } else {
            prn.ColPrintNum({0, 0, 0, c.nDias / c.n, c.nLitros / c.n, c.nLitros120 / c.n});
            ++r;
            // The rest group averages the per-ewe means, e.g. ewes with means of 250 and 350 days
            // give 300.
            rDias += c.nDias / c.n;
            rLitros += c.nLitros / c.n;
            if (c.nCon120 > 0) {
                // Each ewe's 120-day mean divides by nCon120, the lactations that had a figure:
                // 300 over 2 gives 150.
                r120Suma += c.nLitros120 / c.nCon120;
                ++r120;
            }
        }
        prn.ColPrintNum({c.Grasa(), c.Prot()}, 2);
        prn.Left();
        // Ewes without any fat or protein figure are left out of those averages.
        if (c.nConGrasa > 0) {
            grasa += c.Grasa();
            ++conGrasa;
        }
        if (c.nConProt > 0) {
            prot += c.Prot();
            ++conProt;
        }
    }
    prn.ColRaya();
    // The summary table, on a page of its own when it no longer fits.
    if (!prn.CabenLineas(9)) {
        prn.bSubCab = {};
        prn.SaltaPagina();
    } else {
        prn.IncRow();
    }
    prn.IncRow();
    prn.nMargen = 20;
    prn.SetCols({40, 14, 14, 14, 14, 14, 14});
    const bool bold = prn.Bold(true);
    prn.ColLinea();
    prn.Right();
    prn.ColPrintStr({QString(), QStringLiteral("Ovejas"), QStringLiteral("Días"), QStringLiteral("Litros"),
                     QStringLiteral("A 120 D"), QStringLiteral("Grasa"), QStringLiteral("Prot.")});
    prn.Left();
    prn.Bold(bold);
    prn.ColRaya();
    // Days and litres are rounded to whole numbers; cierre opens the row with ColLineaCierre
    // instead of a plain ColLinea.
    auto linea = [&prn](const QString& texto, double n, double dias, double litros, double l120, bool cierre = false) {
        if (cierre) prn.ColLineaCierre();
        else prn.ColLinea();
        prn.ColPrintStr(texto);
        prn.Right();
        prn.ColPrintNum({n, std::round(dias), std::round(litros), std::round(l120)});
        prn.Left();
    };
    linea(QStringLiteral("Primer parto"), f, cociente(fDias, f), cociente(fLitros, f), cociente(f120Suma, f120));
    linea(QStringLiteral("Resto partos"), r, cociente(rDias, r), cociente(rLitros, r), cociente(r120Suma, r120));
    prn.ColRaya();
    // TOTAL pools both groups weighted by ewe count, e.g. 2 ewes with 500 days in all and 3 whose
    // means add to 900 give 1400 / 5 = 280.
    linea(QStringLiteral("TOTAL"), f + r, cociente(fDias + rDias, f + r), cociente(fLitros + rLitros, f + r),
          cociente(f120Suma + r120Suma, f120 + r120), true);
    // Fat and protein fill the two columns linea left free, on the TOTAL line only.
    prn.Right();
    prn.ColPrintNum({cociente(grasa, conGrasa), cociente(prot, conProt)}, 2);
    prn.Left();
    prn.ClosePrint();
}

// --- "Evolución media de producción"

TFrmProdMediasGraf::TFrmProdMediasGraf(QWidget* parent)
    : TFrmProdMediasBase(parent, QStringLiteral("Evolución media de producción"),
                         QStringLiteral("Evolución medias producción"), QStringLiteral("Hasta el año:"))
{
    // Aceptar draws the chart: no print or spreadsheet buttons.
    lSoloVista = true;
    EndLayout();
}

double TFrmProdMediasGraf::GetLitros(int yy)
{
    // Mean litres per ewe in year yy: a first-lambing run adds its total, any other its
    // per-lactation mean; with no ewes the result is 0. No progress callback is passed, so this
    // walk cannot be cancelled.
    double primeras = 0, resto = 0;
    int n = 0;
    CARRERASLECHE(*oDbfProduc, *oDbfRcontrol, kit::AppData().cSigla(), yy, [&](const TCarreraLeche& c) {
        if (c.Primera()) primeras += c.nLitros;
        else resto += c.nLitros / c.n;
        ++n;
    });
    return cociente(primeras + resto, n);
}

bool TFrmProdMediasGraf::Calcula(ZtPrnSection&)
{
    aLitros.clear();
    aAnnos.clear();
    NoticeRef aviso = AVISO(QStringLiteral("Obteniendo datos"));
    const int hasta = oAnno->text().trimmed().toInt();
    // Five years ending at the chosen one; the double modulo keeps the two-digit year
    // non-negative, so a chosen year of 3 starts at -1, which gives 99.
    for (int anno = hasta - 4; anno <= hasta; ++anno) {
        const int yy = ((anno % 100) + 100) % 100;
        // Each chart point is rounded to whole litres and labelled with its zero-padded two-digit
        // year.
        aLitros.push_back(std::round(GetLitros(yy)));
        aAnnos << QString::number(yy).rightJustified(2, QLatin1Char('0'));
    }
    ARESTORE(aviso);
    return true;
}

void TFrmProdMediasGraf::Emite(const QVariant&, ZtPrnSection&)
{
    // One series, Litros, with one point per label in aAnnos.
    GRAFICO(QStringLiteral("Evolución media producción ") + kit::AppData().cSigla(), {QStringLiteral("Litros")}, {aLitros},
            aAnnos);
}

void MNUPRODMEDIAS(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmProdMedias>(QStringLiteral("TFrmProdMedias"), parent, false, {"PRODUC", "RCONTROL"});
}

void MNUPRODMEDIASGRAF(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmProdMediasGraf>(QStringLiteral("TFrmProdMediasGraf"), parent, false, {"PRODUC", "RCONTROL"});
}
