/*
 * Holds the row type shared by the herd-book listings, together with the genealogy-register
 * listing itself. FILAGENEALOGIA copies one record into a TFilaGenealogia and reads the leaving
 * date only when the table has an FBaja field, so the same function serves both the genealogy and
 * the leavings registers. The dialog's Calcula gathers the farm's genealogy records, and Listado
 * prints them with a sex word and a closing male and female count.
 */
#include "reports/herdbook/FrmGenLstGen.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"

TFilaGenealogia FILAGENEALOGIA(TDbfLookup& r)
{
    TFilaGenealogia f;
    f.cCodigo = r.text("Identific");
    f.dNacimiento = r.date("Nacimiento");
    f.cTipo = r.text("Tipo_Nac");
    f.nPuntos = r.number("Puntos");
    f.cPadre = r.text("Padre");
    f.cMadre = r.text("Madre");
    f.cSexo = r.text("Sexo");
    f.cGenotipo = r.text("Genotipo");
    // In a table without FBaja, fieldIndex is negative and dBaja keeps its default value.
    if (r.area().fieldIndex("FBaja") >= 0) f.dBaja = r.date("FBaja");
    return f;
}

QString SEXOGENEALOGIA(const QString& sexo) { return ASELECT({QStringLiteral("Macho"), QStringLiteral("Hembra")}, sexo); }

QString TOTALGENEALOGIAS(int machos, int hembras)
{
    // For example, 3 males and 5 females give "Total 8 ovejas.  3 Machos y 5 Hembras."
    return QStringLiteral("Total %1 ovejas.  %2 Machos y %3 Hembras.").arg(machos + hembras).arg(machos).arg(hembras);
}

TFrmGenLstGen::TFrmGenLstGen(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de genealogías"));
    ReportDialog::CreateForm(true);
    lSoloPropia = true;
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    RegistrosServidor();
    EndLayout();
}

bool TFrmGenLstGen::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    // Only the genealogy register is passed in, so the register letter is ignored.
    return RecorrePropias({.genealo = oDbfGenealo}, false,
                          [&](QChar, TDbfLookup& r) { aFilas.push_back(FILAGENEALOGIA(r)); });
}

void TFrmGenLstGen::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas en el fichero de genealogías"));
    prn.nMargen = 20;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Código"), QStringLiteral("Fecha N."), QStringLiteral("T."),
                                        QStringLiteral("Ptos"), QStringLiteral("Padre"), QStringLiteral("Madre"),
                                        QStringLiteral("Sexo")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnRight}));
    prn.SetCols({26, 15, 5, 9, 26, 26, 13});
    int machos = 0;
    for (const TFilaGenealogia& f : aFilas) {
        // Any sex other than "M" is counted as a female in the total.
        if (f.lMacho()) ++machos;
        prn.ColLinea();
        prn.ColPrintStr(QStringList{f.cCodigo, DTOC2(f.dNacimiento), f.cTipo});
        prn.Right();
        prn.ColPrintNum(f.nPuntos);
        prn.Left();
        prn.ColPrintStr(QStringList{f.cPadre, f.cMadre, SEXOGENEALOGIA(f.cSexo)});
    }
    prn.ColRaya();
    prn.PrintLinea(TOTALGENEALOGIAS(machos, int(aFilas.size()) - machos));
    prn.ClosePrint();
}

void MNUGENLSTGEN(QWidget* parent)
{
    // The report runs only when the genealogy file is present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat")})) return;
    reports::EJECUTAREPORT<TFrmGenLstGen>(QStringLiteral("TFrmGenLstGen"), parent);
}
