/*
 * Lists lambings of the farm's own ewes that fall on or after a chosen date, are more than 100
 * days old and have no lactation in produc.dat. Calcula takes the ewe list from the genealogy and
 * auxiliary registers and skips every ewe that TratBaja flags in tratamie.dat. For each remaining
 * ewe it walks her lambing records and looks each lambing date up in produc.dat. Listado prints
 * the rows gathered in aFilas, one per lambing.
 */
#include "reports/production/FrmProdSinCtrl.h"

#include "common/DbfLookup.h"
#include "common/FechaCtrl.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "reports/production/ControlLechero.h"
#include "xbase/workarea.h"

#include <QLineEdit>
#include <QPushButton>

#include <set>

namespace {

namespace FILE_LOCAL {
// The same message is passed to the check in the constructor and to the one in CriteriosOk.
const QString kSinFecha = QStringLiteral("Ha de indicar la fecha de parto");
} // namespace FILE_LOCAL

} // namespace

TFrmProdSinCtrl::TFrmProdSinCtrl(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de ovejas paridas que no llegan a control"),
               QStringLiteral("Listado de partos no controlados"));
    ReportDialog::CreateForm(true);
    lSoloPropia = true;
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    oDbfTrata = AddTable(QStringLiteral("oDbfTrata"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    RegistrosServidor({QStringLiteral("PRODUC")});
    oFecha = AddEdit(QStringLiteral("Ovejas paridas desde:"), 90);
    oFecha->setObjectName(QStringLiteral("oFecha"));
    EndLayout();
    control_lechero::CompruebaFecha(checks(), oFecha, FILE_LOCAL::kSinFecha);
}

void TFrmProdSinCtrl::FormInitialize()
{
    ReportDialog::FormInitialize();
    GETFECHA(oFecha, oAceptar);
}

bool TFrmProdSinCtrl::CriteriosOk()
{
    return control_lechero::FechaObligadaAlEmitir(checks(), oFecha, FILE_LOCAL::kSinFecha);
}

void TFrmProdSinCtrl::Cabecera(QStringList& lines)
{
    lines << QStringLiteral("Ovejas paridas no controladas desde: ") + DTOC2(kit::textToDate(oFecha->text()));
}

bool TFrmProdSinCtrl::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    const xbase::Date desde = kit::textToDate(oFecha->text());
    const xbase::Date hoy = kit::today();
    TFiltroHembras filtro;
    filtro.lFundir = true;
    // Ewes younger than 365 days are left out of the list.
    filtro.nDiasEdadMinima = 365;
    const QStringList ovejas = HEMBRASPROPIAS({oDbfGenealo, oDbfAuxiliar, nullptr}, filtro);
    TDbfLookup partos(*oDbfPartos);
    TDbfLookup produc(*oDbfProduc);
    xbase::WorkArea& p = partos.area();
    xbase::WorkArea& l = produc.area();
    // Lambings are ordered by mother and lactations by code. Each ewe's lambings then come
    // together, and a lactation can be found by her code and the lambing date.
    p.setOrder("Madre");
    l.setOrder("Identific");
    const int fMadre = p.fieldIndexOrThrow("Madre"), fFecha = p.fieldIndexOrThrow("FechaParto"),
              fCrias = p.fieldIndexOrThrow("NCrias"), fBaja = p.fieldIndexOrThrow("FechaBaja");
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    for (const QString& oveja : ovejas) {
        oScr->Avanza();
        // Cancelling closes the progress window and returns false, leaving aFilas partly filled.
        if (oScr->lCancelar()) {
            oScr->Close();
            oScr.reset();
            return false;
        }
        if (TratBaja(*oDbfTrata, oveja)) continue;
        // The code is padded to 10 so it matches the mother key in nacimien.dat and the start of
        // the lactation key.
        const std::string codigo = GETTEXTO(padTo(oveja, 10));
        // Several records can share one lambing date, and only the first record for each date
        // makes a row.
        std::set<xbase::Date> vistas;
        for (p.seek(codigo, true); !p.eof() && p.getString(fMadre) == codigo; p.skip()) {
            const xbase::Date parto = p.getDate(fFecha);
            // For example, a lambing exactly 100 days before today is skipped, while one 101 days
            // before is listed. Lambings before the chosen date are skipped as well.
            if (parto < desde || hoy - parto <= 100 || !vistas.insert(parto).second) continue;
            // This is an exact seek on the padded code followed by the lambing date, so any
            // lactation for that lambing drops it.
            if (l.seek(codigo + parto.dtos())) continue;
            // The lamb count, leaving date and reasons come from the first record of that date.
            aFilas.push_back({oveja, p.getNumber(fCrias), parto, p.getDate(fBaja), partos.text("Motivos")});
        }
    }
    oScr->Close();
    oScr.reset();
    return true;
}

void TFrmProdSinCtrl::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(reports::kSinOvejas);
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("Tipo"), QStringLiteral("F. Parto"),
                                        QStringLiteral("F. Baja"), QStringLiteral("Motivo")},
                                       {PrnLeft, PrnCenter}));
    // The five widths follow the five header titles.
    prn.SetCols({26, 10, 18, 18, 40});
    for (const Fila& f : aFilas) {
        prn.ColLinea();
        prn.ColPrintStr(f.cOveja);
        prn.Center();
        prn.ColPrintCifra(f.nCrias);
        prn.Left();
        prn.ColPrintStr(DTOC2(f.dParto));
        prn.ColPrintStr(DTOC2(f.dBaja));
        prn.ColPrintStr(f.cMotivos);
    }
    prn.ColRaya();
    prn.PrintLinea(QString::number(aFilas.size()) + QStringLiteral(" partos relacionados"));
    prn.ClosePrint();
}

void MNUPRODSINCTRL(QWidget* parent)
{
    // The window opens with the given parent.
    reports::MUESTRAREPORT<TFrmProdSinCtrl>(QStringLiteral("TFrmProdSinCtrl"), parent, false, {"PARTO", "PRODUC", "TRAT"});
}
