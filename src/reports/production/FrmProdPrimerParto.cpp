/*
 * Lists each own ewe whose first recorded lactation began before the chosen date and is still in
 * milk recording on it. Calcula reads the date and calls GetDatos only when the date, or the size
 * or modification time of produc.dat or rcontrol.dat, has changed. GetDatos walks produc.dat in
 * code order and keeps the first lactation of each ewe. It then asks SecadoOK whether rcontrol.dat
 * has her still undried on that date. aDat holds only each ewe's code and record number, so
 * Listado rereads every row by record number and looks up her birth date for the age column.
 */
#include "reports/production/FrmProdPrimerParto.h"

#include "common/DbfLookup.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "register/DatosAnimal.h"
#include "reports/production/ControlLechero.h"
#include "xbase/workarea.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The same message is passed to both date checks, the one set up in the constructor and the one in
// CriteriosOk.
const QString kSinFecha = QStringLiteral("Ha de indicar la fecha a la que se emiten los datos");

} // namespace

TFrmProdPrimerParto::TFrmProdPrimerParto(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Ovejas en control lechero de primer parto"));
    ReportDialog::CreateForm(true);
    lSoloPropia = true;
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    oDbfCtrl = AddTable(QStringLiteral("oDbfCtrl"), QStringLiteral("rcontrol.dat"), QStringLiteral("rcontrol.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    RegistrosServidor({QStringLiteral("PRODUC")});
    oFecha = AddEdit(QStringLiteral("Situación a fecha:"), 90);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    EndLayout();
    control_lechero::CompruebaFecha(checks(), oFecha, kSinFecha);
}

void TFrmProdPrimerParto::FormInitialize()
{
    ReportDialog::FormInitialize();
    GETFECHA(oFecha, oAceptar);
    // The date starts at today, so by default the report shows the situation now.
    oFecha->setText(kit::dateToText(kit::today()));
}

bool TFrmProdPrimerParto::CriteriosOk()
{
    return control_lechero::FechaObligadaAlEmitir(checks(), oFecha, kSinFecha);
}

void TFrmProdPrimerParto::Cabecera(QStringList& lines)
{
    lines << QStringLiteral("Ovejas en control lechero de primer parto el: ") + DTOC2(kit::textToDate(oFecha->text()));
}

TFrmProdPrimerParto::Sello TFrmProdPrimerParto::SelloTablas() const
{
    // The stamp is the size and last-modified time of each table file, so rewriting either table
    // makes it differ and Calcula selects again.
    const QFileInfo produc(QString::fromStdString(oDbfProduc->workArea().path()));
    const QFileInfo ctrl(QString::fromStdString(oDbfCtrl->workArea().path()));
    return {produc.size(), ctrl.size(), produc.lastModified(), ctrl.lastModified()};
}

bool TFrmProdPrimerParto::SecadoOK(xbase::WorkArea& ctrl, const std::string& oveja, xbase::Date parto) const
{
    const int fIdent = ctrl.fieldIndexOrThrow("IDENTIFIC"), fParto = ctrl.fieldIndexOrThrow("FPARTO"),
              fSecado = ctrl.fieldIndexOrThrow("SECADO");
    // This relies on ctrl being in code order (GetDatos sets "Identific"). The seek then lands on
    // the ewe's first record, and the loop stops at the first record of another ewe.
    for (ctrl.seek(oveja); !ctrl.eof() && ctrl.getString(fIdent) == oveja; ctrl.skip()) {
        if (ctrl.getDate(fParto) != parto) continue;
        const xbase::Date secado = ctrl.getDate(fSecado);
        // A lactation dried off after dFecha counts as in milk, but one dried off on dFecha itself
        // does not, because that date is not later. If no record of hers has that lambing date,
        // the loop ends and the result is false.
        if (secado.empty() || secado > dFecha) return true;
    }
    return false;
}

bool TFrmProdPrimerParto::GetDatos()
{
    aDat.clear();
    TDbfLookup produc(*oDbfProduc);
    TDbfLookup ctrl(*oDbfCtrl);
    xbase::WorkArea& area = produc.area();
    // Both tables are put in code order: the walk below relies on each ewe's lactations coming
    // together, and SecadoOK relies on rcontrol's order.
    area.setOrder("Identific");
    ctrl.area().setOrder("Identific");
    const int fIdent = area.fieldIndexOrThrow("Ident"), fParto = area.fieldIndexOrThrow("Fech_Parto");
    // Only codes starting with the flock's prefix are read. The soft seek starts the walk at the
    // first key at or after the prefix, and CAMINA stops once bWhile fails.
    const std::string prefijo = GETTEXTO(kit::AppData().cSigla());
    reports::Seleccion sel;
    sel.bWhile = [&] { return area.getString(fIdent).starts_with(prefijo); };
    std::string anterior;
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos de ovejas"));
    area.seek(prefijo, true);
    const bool completo = reports::CAMINA(area, sel, oScr.get(), [&] {
        // Her lactations come in lambing order: the first is her first lactation.
        std::string oveja = area.getString(fIdent);
        // Only the first record of each ewe is tested. Her later lactations are skipped even when
        // the first fails the test, so she never shows for a later lactation.
        if (oveja == anterior) return;
        anterior = oveja;
        const xbase::Date parto = area.getDate(fParto);
        // The lambing must fall strictly before the date, so a lambing on dFecha itself is left
        // out.
        if (parto < dFecha && SecadoOK(ctrl.area(), oveja, parto))
            aDat.push_back({SETTEXTO(oveja).trimmed(), area.recNo()});
    });
    oScr->Close();
    oScr.reset();
    return completo;
}

bool TFrmProdPrimerParto::Calcula(ZtPrnSection&)
{
    dFecha = kit::textToDate(oFecha->text());
    const Sello sello = SelloTablas();
    // When the date is the same and both tables are unchanged, aDat is reused as it stands.
    if (dFecha == dFechaPrev && sello == oSello) return true;
    // This is cleared before selecting because a cancelled GetDatos leaves aDat partial. That
    // partial list must not be taken as valid on the next run, so the date and stamp are stored
    // only after a complete walk.
    dFechaPrev = {};
    if (!GetDatos()) return false;
    dFechaPrev = dFecha;
    oSello = sello;
    return true;
}

xbase::Date TFrmProdPrimerParto::Nacimiento(const QString& oveja)
{
    // The sources are tried in order of preference. A table that cannot be opened is skipped, and
    // the first one that has the code (key length 10) gives the date; in fundacio.dat that is the
    // FechaI field.
    for (auto [ds, tag, campo] : {std::tuple{oDbfGenealo, "Identific", "Nacimiento"}, std::tuple{oDbfAuxiliar, "Codigo", "FechaI"},
                                  std::tuple{oDbfBajas, "Identific", "Nacimiento"}}) {
        if (!openArea(ds)) continue;
        TDbfLookup look(*ds);
        if (look.find(tag, tag, oveja, 10)) return look.date(campo);
    }
    return {};
}

void TFrmProdPrimerParto::Listado(ZtPrnEngine& prn)
{
    if (aDat.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas en primer parto en la fecha indicada"));
    prn.nMargen = 10;
    const QStringList arriba{QStringLiteral("Código"), QStringLiteral("Fecha"), QStringLiteral("Edad"), QString(),
                             QStringLiteral("Prod."), QStringLiteral("Acum."), QStringLiteral("%"), QStringLiteral("%"),
                             QStringLiteral("%"), QString()};
    const QStringList abajo{QStringLiteral("Oveja"), QStringLiteral("Parto"), QStringLiteral("Parto"), QStringLiteral("Crías"),
                            QStringLiteral("Días"), QStringLiteral("Litros"), QStringLiteral("Grasa"), QStringLiteral("Prot."),
                            QStringLiteral("Extracto"), QStringLiteral("Células")};
    // Two bold header rows are printed and the bold setting is restored afterwards. From the third
    // column on, the titles are right-aligned to sit over the numbers.
    prn.AbrePrint(cTitulo, aCab, [arriba, abajo](ZtPrnEngine& p) {
        const bool bold = p.Bold(true);
        for (const QStringList& fila : {arriba, abajo}) {
            p.ColLinea();
            for (int i = 0; i < fila.size(); ++i) {
                if (i >= 2) p.Right();
                p.ColPrintStr(fila[i]);
                p.Left();
            }
        }
        p.Bold(bold);
        p.ColRaya();
    });
    // There are ten widths, one for each header column.
    prn.SetCols({26, 14, 10, 12, 12, 13, 14, 14, 14, 14});
    TDbfLookup produc(*oDbfProduc);
    xbase::WorkArea& area = produc.area();
    for (const Dato& d : aDat) {
        // A record number that can no longer be reached is skipped and prints no line.
        if (!area.goTo(d.nRecno)) continue;
        const xbase::Date parto = produc.date("Fech_Parto");
        prn.ColLinea();
        prn.ColPrintStr(d.cOveja);
        prn.ColPrintStr(DTOC2(parto));
        prn.Right();
        // The age in years at lambing is printed with two decimals, using the birth date from
        // Nacimiento.
        prn.ColPrintCifra(registro::edadAnnos(Nacimiento(d.cOveja), parto), 2);
        prn.ColPrintNum(produc.number("N_Crias"));
        prn.ColPrintNum(produc.number("Lac_T_Dias"));
        prn.ColPrintNum(produc.number("Lact_Real"));
        prn.ColPrintNum(produc.number("Grasa"), 2);
        prn.ColPrintNum(produc.number("Proteinas"), 2);
        prn.ColPrintNum(produc.number("Extracto"), 2);
        prn.ColPrintNum(produc.number("Celulas"));
        prn.Left();
    }
    prn.ColRaya();
    prn.PrintLinea(QString::number(aDat.size()) + QStringLiteral(" ovejas relacionadas"));
    prn.ClosePrint();
}

void MNUPRODPRIMERPARTO(QWidget*)
{
    // Its window belongs to the main one, whatever entry opened it.
    reports::MUESTRAREPORT<TFrmProdPrimerParto>(QStringLiteral("TFrmProdPrimerParto"), nullptr, false, {"PRODUC", "RCONTROL"});
}
