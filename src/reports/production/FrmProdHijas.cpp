/*
 * Lists the flock's artificial-insemination daughters registered in a period and counts registered
 * ewes, AI daughters and milk-recorded AI daughters. Calcula first walks the genealogy (alive) and
 * culled registers, passing each record to SetArea, which fills the 3×3 aCuentas table and, for AI
 * daughters registered in the period, adds a row with her earliest dried-off lactation. A second
 * walk over the auxiliary register adds only to the registered-ewes row. Listado prints the rows,
 * the mean age at the first control, and the count table.
 */
#include "reports/production/FrmProdHijas.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "xbase/workarea.h"

#include <QLineEdit>

namespace {

// Row indexes of aCuentas.
enum { kInscritas, kHijasIA, kControladas };
// Column indexes of aCuentas.
enum { kTotal, kVivas, kPeriodo };

} // namespace

TFrmProdHijas::TFrmProdHijas(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Hijas de inseminación artificial"), QStringLiteral("Listado de hijas de inseminación"));
    ReportDialog::CreateForm(true);
    cGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    cBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfCtrl = AddTable(QStringLiteral("oDbfCtrl"), QStringLiteral("rcontrol.dat"), QStringLiteral("rcontrol.ind"));
    RegistrosServidor();
    AddDateRange(QStringLiteral("Inscritas desde:"), QStringLiteral("Inscritas hasta:"));
    EndLayout();
}

bool TFrmProdHijas::CriteriosOk()
{
    const std::pair<QLineEdit*, QString> fechas[] = {
        {oDesde, QStringLiteral("Ha de indicar la fecha inicial de inscripción de las ovejas")},
        {oHasta, QStringLiteral("Ha de indicar la fecha final de inscripción de las ovejas")}};
    // The first empty date stops the check and takes the focus, so only one message is shown.
    for (const auto& [edit, mensaje] : fechas) {
        if (!kit::textToDate(edit->text()).empty()) continue;
        ERROR(mensaje);
        kit::PauseChecks pause(checks());
        edit->setFocus();
        return false;
    }
    return true;
}

// Reads every control record with her identifier, padded to 10 characters as the field holds it.
// The first one with a SECADO date makes her dried off.
bool TFrmProdHijas::EstaSeca(const QString& oveja)
{
    TDbfLookup ctrl(*oDbfCtrl);
    xbase::WorkArea& area = ctrl.area();
    area.setOrder("Identific");
    const std::string codigo = GETTEXTO(padTo(oveja, 10));
    const int fIdent = area.fieldIndexOrThrow("IDENTIFIC"), fSecado = area.fieldIndexOrThrow("SECADO");
    for (area.seek(codigo); !area.eof() && area.getString(fIdent) == codigo; area.skip())
        if (!area.getDate(fSecado).empty()) return true;
    return false;
}

// Keeps the dried-off record with the earliest lambing date, and its first control date. Equal
// dates keep the record read first, because the comparison is strict. The pair is returned as
// first control, then lambing.
std::pair<xbase::Date, xbase::Date> TFrmProdHijas::PrimeraSeca(const QString& oveja)
{
    TDbfLookup ctrl(*oDbfCtrl);
    xbase::WorkArea& area = ctrl.area();
    area.setOrder("Identific");
    const std::string codigo = GETTEXTO(padTo(oveja, 10));
    const int fIdent = area.fieldIndexOrThrow("IDENTIFIC"), fSecado = area.fieldIndexOrThrow("SECADO"),
              fParto = area.fieldIndexOrThrow("FPARTO"), fCtrl1 = area.fieldIndexOrThrow("FCTRL1");
    xbase::Date parto, ctrl1;
    for (area.seek(codigo); !area.eof() && area.getString(fIdent) == codigo; area.skip()) {
        if (area.getDate(fSecado).empty()) continue;
        if (const xbase::Date p = area.getDate(fParto); parto.empty() || p < parto) {
            parto = p;
            ctrl1 = area.getDate(fCtrl1);
        }
    }
    return {ctrl1, parto};
}

void TFrmProdHijas::SetArea(QChar fichero, TDbfLookup& r)
{
    // Records from the genealogy register ('G') are the living ones.
    lGenealo = fichero == u'G';
    const QString sexo = r.text("Sexo");
    if (sexo == u"M") return;
    // An empty FRNac never counts as inside the period.
    const bool enPeriodo = EnFechas(r.date("FRNac")) && !r.date("FRNac").empty();
    // The total and alive columns count only sex "H". The period column counts any record that is
    // not male.
    if (sexo == u"H") {
        ++aCuentas[kInscritas][kTotal];
        if (lGenealo) ++aCuentas[kInscritas][kVivas];
    }
    if (enPeriodo) ++aCuentas[kInscritas][kPeriodo];
    const QString padre = r.text("Padre");
    // An AI daughter needs Cubricion "I" and a father code that starts with "IA".
    if (r.text("Cubricion") != u"I" || !padre.startsWith(QStringLiteral("IA"))) return;
    auto cuenta = [&](int fila) {
        ++aCuentas[fila][kTotal];
        if (lGenealo) ++aCuentas[fila][kVivas];
        if (enPeriodo) ++aCuentas[fila][kPeriodo];
    };
    cuenta(kHijasIA);
    const QString oveja = r.text("Identific");
    if (enPeriodo) {
        // lBaja is set when the record comes from the culled register.
        Fila f{oveja, r.date("Nacimiento"), padre, r.text("Madre"), !lGenealo, {}, 0};
        const auto [ctrl1, parto] = PrimeraSeca(oveja);
        if (!parto.empty()) {
            f.dCtrl1 = ctrl1;
            // Without a birth date her age is 0.
            f.nMeses = f.dNacimiento.empty() ? 0 : double(parto - f.dNacimiento) / 30.0;
            ++nControladas;
            nSumaMeses += f.nMeses;
        }
        aFilas.push_back(f);
    }
    // The controlled row counts every AI daughter with a dried-off lactation, whether or not she
    // is in the period.
    if (EstaSeca(oveja)) cuenta(kControladas);
}

bool TFrmProdHijas::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    // Everything is reset so that a repeated run starts from zero.
    aCuentas = {};
    nControladas = 0;
    nSumaMeses = 0;
    if (!RecorrePropias({cGenealo, nullptr, cBajas, nullptr}, true, [&](QChar fichero, TDbfLookup& r) { SetArea(fichero, r); }))
        return false;
    // The auxiliary register's ewes, alive, in the period when entered strictly inside it.
    return RecorrePropias({nullptr, oDbfAuxiliar, nullptr, nullptr}, false, [&](QChar, TDbfLookup& r) {
        ++aCuentas[kInscritas][kTotal];
        ++aCuentas[kInscritas][kVivas];
        const xbase::Date entrada = r.date("FechaI");
        // Both bounds are strict, so a ewe entered on exactly dDesde is left out. An empty bound
        // leaves that side open.
        if (!entrada.empty() && (dDesde.empty() || entrada > dDesde) && (dHasta.empty() || entrada < dHasta))
            ++aCuentas[kInscritas][kPeriodo];
    });
}

void TFrmProdHijas::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(reports::kSinCorderos);
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("F. Nacim."), QStringLiteral("Padre"),
                                        QStringLiteral("Madre"), QStringLiteral("Baja"), QStringLiteral("1ª Lact."),
                                        QStringLiteral("Meses")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnCenter, PrnLeft, PrnRight}));
    prn.SetCols({26, 16, 26, 26, 10, 14, 14});
    for (const Fila& f : aFilas) {
        prn.ColLinea();
        prn.ColPrintStr(f.cOveja);
        prn.ColPrintStr(DTOC2(f.dNacimiento));
        prn.ColPrintStr(f.cPadre);
        prn.ColPrintStr(f.cMadre);
        prn.Center();
        prn.ColPrintStr(f.lBaja ? QStringLiteral("Si") : QString());
        prn.Left();
        prn.ColPrintStr(DTOC2(f.dCtrl1));
        prn.Right();
        prn.ColPrintStr(NUM(f.nMeses, 5));
        prn.Left();
    }
    prn.ColRaya();
    // The page heading is dropped so the count table does not repeat the column titles.
    prn.bSubCab = {};
    if (!prn.CabenLineas(2)) prn.SaltaPagina();
    else prn.IncRow();
    // Printed only when some listed daughter has a dried-off lactation: 3 daughters totalling 45
    // months give 15.00.
    if (nControladas > 0)
        prn.PrintLinea(QString::number(nControladas) + QStringLiteral(" ovejas controladas. Media de edad 1er control: ") +
                       DEC(nSumaMeses / nControladas, 6, 2));
    if (!prn.CabenLineas(6)) prn.SaltaPagina();
    else prn.IncRow();
    prn.nMargen = 20;
    prn.SetCols({60, 15, 15, 15});
    prn.ColLinea();
    const bool bold = prn.Bold(true);
    prn.ColPrintStr(QStringLiteral("Número de ovejas"));
    prn.Right();
    prn.ColPrint({QStringLiteral("Total"), QStringLiteral("Vivas"), QStringLiteral("Periodo")});
    prn.Left();
    prn.Bold(bold);
    prn.ColRaya();
    const QString filas[] = {QStringLiteral("Inscritas en la ganadería:"), QStringLiteral("Inscritas hijas de I.A.:"),
                             QStringLiteral("Controladas hijas de I.A.:")};
    for (int i = 0; i < 3; ++i) {
        prn.ColLinea();
        prn.ColPrintStr(filas[i]);
        prn.Right();
        // Each row prints total, alive and period in that order.
        for (int n : aCuentas[size_t(i)]) prn.ColPrintNum(n);
        prn.Left();
    }
    prn.ColRaya();
    prn.ClosePrint();
}

void MNUPRODHIJAS(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmProdHijas>(QStringLiteral("TFrmProdHijas"), parent, false, {"RCONTROL"});
}
