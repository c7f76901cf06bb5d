/*
 * Prints the ewes milk-recorded on one control date, control by control, under the flock's
 * official heading. Calcula walks the control register once and, for each chosen control whose
 * date field equals the typed date, appends the ewe to that control's list in aCtrl. Listado
 * prints each chosen control through PrintControl and ends with a table of ewe counts for controls
 * 1 to 10 and their total. PrintControl sets dFechaCtrl, nHorasCtrl and cTurnoCtrl before SubCab
 * prints the flock heading from them. The flock heading is printed only once per run, before the
 * first control that has ewes, because lCabGan is cleared after it.
 */
#include "reports/production/FrmProdCtrlEmitir.h"

#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "register/DatosAnimal.h"
#include "reports/production/ControlLechero.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <numeric>

using control_lechero::campo;

namespace {

const QString kTodos = QStringLiteral("Todos");

// Column widths of a control's block. Control 1 has two ewes per line, each with code, lambing
// date, lambs and litres, plus an 8-wide gap column after the first ewe: 9 columns in all. Any
// other control has four ewes of code and litres: 8 columns. PrintControl and SubCab must print
// their cells in this same order.
std::vector<double> columnas(int n)
{
    if (n == 1) return {29, 18, 9, 20, 8, 29, 18, 9, 20};
    return {28, 13, 28, 13, 28, 13, 28, 13};
}

// Indexed by control number minus one in SubCab. value() gives an empty string past the tenth
// entry.
const QStringList kOrdinal{QStringLiteral("primer"), QStringLiteral("segundo"), QStringLiteral("tercer"),
                           QStringLiteral("cuarto"), QStringLiteral("quinto"),  QStringLiteral("sexto"),
                           QStringLiteral("séptimo"), QStringLiteral("octavo"), QStringLiteral("noveno"),
                           QStringLiteral("décimo")};

} // namespace

TFrmProdCtrlEmitir::TFrmProdCtrlEmitir(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Emitir control por fecha"));
    ReportDialog::CreateForm(true);
    lSoloPropia = true;
    oDbfCtrl = AddTable(QStringLiteral("oDbfCtrl"), QStringLiteral("rcontrol.dat"), QStringLiteral("rcontrol.ind"));
    oFecha = AddEdit(QStringLiteral("Fecha de control:"), 90);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    QStringList items;
    for (int n = 1; n <= 10; ++n) items << QString::number(n);
    items << kTodos;
    // Keys 1 to 6 and T; "7" to "10" are chosen from the list.
    oControl = AddCombo(QStringLiteral("Control número:"), items,
                        QStringLiteral("123456") + QString(4, QChar(0xFFFF)) + QStringLiteral("T"), 80);
    oControl->setObjectName(QStringLiteral("oControl"));
    // Index 10 is the eleventh item, kTodos, so every control is chosen by default.
    oControl->setCurrentIndex(10);
    EndLayout();
    control_lechero::CompruebaFecha(checks(), oFecha, QStringLiteral("La fecha no puede quedar en blanco"));
}

void TFrmProdCtrlEmitir::FormInitialize()
{
    ReportDialog::FormInitialize();
    GETFECHA(oFecha, oAceptar);
    oFecha->setText(kit::dateToText(kit::today()));
}

bool TFrmProdCtrlEmitir::CriteriosOk()
{
    return control_lechero::FechaObligadaAlEmitir(checks(), oFecha, QStringLiteral("La fecha no puede quedar en blanco"));
}

void TFrmProdCtrlEmitir::Cabecera(QStringList& lines) { lines.clear(); }

std::vector<int> TFrmProdCtrlEmitir::Elegidos() const
{
    if (oControl->currentText() != kTodos) return {oControl->currentIndex() + 1};
    std::vector<int> todos(10);
    std::iota(todos.begin(), todos.end(), 1);
    return todos;
}

bool TFrmProdCtrlEmitir::Calcula(ZtPrnSection&)
{
    // Each list is emptied, so a second run does not add its ewes to the ones from the first.
    for (auto& c : aCtrl) c.clear();
    const xbase::Date fecha = kit::textToDate(oFecha->text());
    xbase::WorkArea& area = oDbfCtrl->workArea();
    // Code order, so every control's list comes out sorted by ewe code. On the server the flock's
    // records are also contiguous, which the while-condition relies on.
    area.setOrder("Identific");
    struct Campos {
        int n, fecha, litros, horas, turno;
    };
    // The four field indexes of each chosen control are resolved once, before the walk, instead of
    // once per record.
    std::vector<Campos> campos;
    for (int n : Elegidos())
        campos.push_back({n, area.fieldIndexOrThrow(campo("FCTRL", n).toStdString()),
                          area.fieldIndexOrThrow(campo("LITROS", n).toStdString()),
                          area.fieldIndexOrThrow(campo("HORAS", n).toStdString()),
                          area.fieldIndexOrThrow(campo("TURNO", n).toStdString())});
    const int fIdent = area.fieldIndexOrThrow("IDENTIFIC"), fParto = area.fieldIndexOrThrow("FPARTO"),
              fCrias = area.fieldIndexOrThrow("NCRIAS");
    // The server folder holds every flock's controls: the heading's flock only.
    const std::string prefijo = shell::ESSERVER() ? GETTEXTO(kit::AppData().cSigla()) : std::string();
    reports::Seleccion sel;
    // The walk is cut off as soon as an identifier no longer starts with the flock's prefix.
    if (!prefijo.empty()) sel.bWhile = [&] { return area.getString(fIdent).starts_with(prefijo); };
    // One pass gathers the ewes of every chosen control.
    return Recorre(area, prefijo, sel, [&] {
        for (const Campos& c : campos) {
            // One record can land in several lists when more than one of its chosen control dates
            // equals the typed date.
            if (area.getDate(c.fecha) != fecha) continue;
            aCtrl[size_t(c.n - 1)].push_back({SETTEXTO(area.getString(fIdent)).trimmed(), area.getDate(fParto),
                                              area.getNumber(fCrias), area.getNumber(c.litros), area.getNumber(c.horas),
                                              SETTEXTO(area.getString(c.turno)).trimmed()});
        }
    });
}

void TFrmProdCtrlEmitir::Listado(ZtPrnEngine& prn)
{
    lCabGan = true;
    prn.nMargen = 0;
    prn.AbrePrint(cTitulo, {});
    // Controls that were not chosen, or that have no ewes, stay at 0 in the summary.
    std::array<int, 10> cuentas{};
    for (int n : Elegidos()) {
        // Columns are set before each block, because their layout depends on n.
        prn.SetCols(columnas(n));
        cuentas[size_t(n - 1)] = PrintControl(prn, n);
    }
    const int total = std::accumulate(cuentas.begin(), cuentas.end(), 0);
    if (total == 0) prn.CancelPrint(QStringLiteral("No hay controles que cumplan la selección"));
    prn.nMargen = 10;
    // 16 for the label, ten 11-wide columns for the controls, and 12 for the total: the 12 cells
    // printed below.
    std::vector<double> anchos{16};
    anchos.insert(anchos.end(), 10, 11);
    anchos.push_back(12);
    prn.SetCols(anchos);
    if (!prn.CabenLineas(5)) prn.SaltaPagina();
    else prn.IncRow(2);
    prn.ColLinea();
    const bool bold = prn.Bold(true);
    prn.ColPrintStr(QStringLiteral("Resumen"));
    prn.Right();
    for (int n = 1; n <= 10; ++n) prn.ColPrintStr(QString::number(n) + QStringLiteral("º"));
    prn.ColPrintStr(QStringLiteral("Total"));
    prn.Left();
    prn.Bold(bold);
    prn.ColRaya();
    prn.ColLineaCierre();
    prn.ColPrintStr(QStringLiteral("Ovejas"));
    prn.Right();
    // All ten counts are printed, whichever controls were chosen.
    for (int c : cuentas) prn.ColPrintNum(c);
    prn.ColPrintCifra(total);
    prn.Left();
    prn.ColRaya();
    prn.ClosePrint();
}

int TFrmProdCtrlEmitir::PrintControl(ZtPrnEngine& prn, int n)
{
    dFechaCtrl = {};
    nHorasCtrl = 0;
    cTurnoCtrl.clear();
    // Two ewes per line for the first control, four for the others, matching columnas(n).
    const int porLinea = n == 1 ? 2 : 4;
    const std::vector<Oveja>& ovejas = aCtrl[size_t(n - 1)];
    // Returns before printing anything, so an empty control leaves lCabGan set for the next one.
    if (ovejas.empty()) return 0;
    if (!prn.CabenLineas(5)) prn.SaltaPagina();
    dFechaCtrl = kit::textToDate(oFecha->text());
    // The control's hours and turn are taken from its first ewe, in code order.
    nHorasCtrl = ovejas.front().nHoras;
    cTurnoCtrl = ovejas.front().cTurno;
    if (lCabGan) {
        SubCab(prn, 0, n);
        lCabGan = false;
    }
    SubCab(prn, n, n);
    // Repeats this block's heading on each new page. It is cleared at the end so the next block or
    // the summary does not inherit it.
    prn.bSubCab = [this, n](ZtPrnEngine& p) { SubCab(p, n, n); };
    int i = 0;
    for (const Oveja& o : ovejas) {
        if (i % porLinea == 0) prn.ColLinea();
        prn.ColPrintStr(o.cCodigo);
        if (n == 1) prn.ColPrintStr(DTOC2(o.dParto));
        prn.Right();
        if (n == 1) prn.ColPrintNum(o.nCrias);
        prn.ColPrintNum(o.nLitros);
        prn.Left();
        // The gap cell after the first ewe of a control-1 line.
        if (n == 1 && i % porLinea == 0) prn.ColPrintStr(QString());
        ++i;
    }
    // The rest of the last line, empty.
    const int celdas = n == 1 ? 4 : 2;
    // Empty cells for the missing ewes of the last line. Control 2 with 6 ewes gives (4 − 2) % 4 =
    // 2 groups of 2 cells. Control 1 with 3 ewes gives 1 group of 4. An exact multiple gives 0.
    for (int resto = (porLinea - i % porLinea) % porLinea; resto > 0; --resto)
        for (int c = 0; c < celdas; ++c) prn.ColPrintStr(QString());
    prn.ColRaya();
    prn.PrintLinea(QStringLiteral("Total ") + QString::number(i) + (i > 1 ? QStringLiteral(" ovejas") : QStringLiteral(" oveja")));
    prn.bSubCab = {};
    return i;
}

void TFrmProdCtrlEmitir::SubCab(ZtPrnEngine& prn, int cabecera, int n)
{
    // Cabecera 0 prints the flock heading on its own three columns.
    if (cabecera == 0) {
        const registro::TGanaderia g = registro::leeGanaderia(kit::AppData().cSigla());
        prn.SetCols({60, 40, 40});
        prn.ColLinea();
        const bool bold = prn.Bold(true);
        prn.ColPrintStr(QStringLiteral("CONTROL LECHERO OFICIAL"));
        prn.Bold(bold);
        prn.ColPrintStr(QStringLiteral("Núcleo: ") + g.cNucleo);
        prn.ColPrintStr(QStringLiteral("Explotación: ") + g.cNumExplot);
        // A half-row gap before the address lines.
        prn.nRow += prn.AltoFila() / 2.0;
        prn.ColLinea();
        prn.ColPrintStr(QStringLiteral("Ganadería: ") + g.cSigla);
        prn.ColLinea();
        prn.ColPrintStr(QStringLiteral("Población: ") + g.cPoblacion);
        prn.ColPrintStr(QString());
        prn.ColPrintStr(QStringLiteral("Provincia: ") + g.cNombreProvincia);
        prn.ColLinea();
        prn.ColPrintStr(QStringLiteral("Fecha control: ") + DTOC2(dFechaCtrl));
        prn.ColPrintStr(QStringLiteral("Horas: ") + NTRIM0(nHorasCtrl) + QStringLiteral("  ") + TXTTURNO(cTurnoCtrl));
        prn.IncRow();
        // Puts back the columns of control n, which the caller had set before the flock heading
        // replaced them.
        prn.SetCols(columnas(n));
        return;
    }
    prn.ColLinea();
    const bool bold = prn.Bold(true);
    // The title of the block over its columns, read whole.
    const PrnText kind = prn.SetTextKind(PrnText::ColumnTitle);
    prn.ColPrintStr(QStringLiteral("Ovejas en ") + kOrdinal.value(cabecera - 1) + QStringLiteral(" control"));
    prn.SetTextKind(kind);
    prn.Bold(bold);
    prn.ColLinea();
    // Same grouping as columnas: two groups with a gap cell after the first for control 1, four
    // groups otherwise.
    const int grupos = cabecera == 1 ? 2 : 4;
    for (int g = 0; g < grupos; ++g) {
        prn.ColPrintStr(QStringLiteral("Oveja"));
        if (cabecera == 1) prn.ColPrintStr(QStringLiteral("F.Parto"));
        prn.Right();
        if (cabecera == 1) prn.ColPrintStr(QStringLiteral("Crías"));
        prn.ColPrintStr(cabecera == 1 ? QStringLiteral("Producción") : QStringLiteral("Produc."));
        prn.Left();
        if (cabecera == 1 && g == 0) prn.ColPrintStr(QString());
    }
    prn.ColRaya();
}

void MNUPRODCTRLEMITIR(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmProdCtrlEmitir>(QStringLiteral("TFrmProdCtrlEmitir"), parent, false, {"RCONTROL"});
}
