/*
 * Lists the farm's own records of the auxiliary register. Calcula copies each record's code, date,
 * score and two register numbers into aFilas. Listado prints them with the date as text, the
 * numbers right-aligned, and a total count of rows.
 */
#include "reports/herdbook/FrmGenLstFun.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"

TFrmGenLstFun::TFrmGenLstFun(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado fichero Fundacional-Auxiliar"));
    ReportDialog::CreateForm(true);
    lSoloPropia = true;
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    RegistrosServidor();
    EndLayout();
}

bool TFrmGenLstFun::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    // Only the auxiliary register is passed in, so the register letter is not needed.
    return RecorrePropias({.auxiliar = oDbfAuxiliar}, false, [&](QChar, TDbfLookup& r) {
        aFilas.push_back({r.text("Codigo"), r.date("FechaI"), r.number("Puntos"), r.number("RtroAux"), r.number("RtroFund")});
    });
}

void TFrmGenLstFun::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas en el fichero de Fundacional-Auxiliar"));
    prn.nMargen = 20;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Código"), QStringLiteral("Fecha N."), QStringLiteral("Ptos"),
                                        QStringLiteral("R. Auxiliar"), QStringLiteral("Fundacional")},
                                       {PrnLeft, PrnLeft, PrnRight, PrnRight, PrnRight}));
    prn.SetCols({26, 15, 9, 22, 22});
    // A register number of 0 is none.
    auto registro = [](double n) { return n == 0 ? QString() : QString::number(n, 'f', 0); };
    for (const Fila& f : aFilas) {
        prn.ColLinea();
        prn.ColPrintStr(QStringList{f.cCodigo, DTOC2(f.dFechaI)});
        prn.Right();
        prn.ColPrintNum(f.nPuntos);
        // The register numbers are printed without decimals, so 1234.0 shows as "1234" and 0 shows
        // as blank.
        prn.ColPrintStr(QStringList{registro(f.nRtroAux), registro(f.nRtroFund)});
        prn.Left();
    }
    prn.ColRaya();
    // The total gives only the row count, with no split into males and females.
    prn.PrintLinea(QStringLiteral("Total %1 ovejas.").arg(aFilas.size()));
    prn.ClosePrint();
}

void MNUGENLSTFUN(QWidget* parent)
{
    // The report runs only when the auxiliary register file is present.
    if (!associationRegistersPresent({QStringLiteral("fundacio.dat")})) return;
    reports::EJECUTAREPORT<TFrmGenLstFun>(QStringLiteral("TFrmGenLstFun"), parent);
}
