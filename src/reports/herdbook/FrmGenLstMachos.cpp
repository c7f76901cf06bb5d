/*
 * Lists the farm's male genealogy animals with the genetic values of their sire, their dam and
 * their own. Calcula walks the genealogy register, keeps each record whose sex is "M" as a Fila,
 * and only after the walk looks up the three values through oValGen. Listado prints one ten-column
 * line per Fila in the order they were gathered, followed by a total. Listado reads the aFilas
 * that Calcula built, so Calcula must run first on each run.
 */
#include "reports/herdbook/FrmGenLstMachos.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"


TFrmGenLstMachos::TFrmGenLstMachos(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Machos por explotación"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("Fundacio.dat"), QStringLiteral("Fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("Bajas.dat"), QStringLiteral("Bajas.ind"));
    oDbfVgCarne = AddTable(QStringLiteral("oDbfVgCarne"), QStringLiteral("VGCarne.dat"), QStringLiteral("VGCarne.ind"));
    oDbfVgLeche = AddTable(QStringLiteral("oDbfVgLeche"), QStringLiteral("VgLeche.dat"), QStringLiteral("VgLeche.ind"));
    RegistrosServidor();
    AddTexto(QStringLiteral("Emite un listado de los machos vivos existentes en el fichero de genealogías de la explotación"));
    EndLayout();
    oValGen.New(this);
}

bool TFrmGenLstMachos::Calcula(ZtPrnSection&)
{
    // Cleared so that a second run of the dialog does not append to the rows of the first.
    aFilas.clear();
    // Only the genealogy table is handed to the walk, so the auxiliary table opened in the
    // constructor is not read here.
    const bool ok = RecorrePropias({.genealo = oDbfGenealo}, false, [&](QChar, TDbfLookup& r) {
        if (r.text("Sexo") == u"M") aFilas.push_back({FILAGENEALOGIA(r)});
    });
    // When the walk returns false, the report stops before any genetic value is looked up.
    if (!ok) return false;
    // The values are sought once the walk has left the register.
    const QString tipo = kit::AppData().lCarne() ? QStringLiteral("C") : QStringLiteral("L");
    // An empty code, such as an unknown parent, gives 0 without a lookup, so that column prints
    // zero.
    auto valor = [&](const QString& codigo) { return codigo.isEmpty() ? 0.0 : oValGen.GetDatos(codigo, tipo).nVg; };
    for (Fila& f : aFilas) {
        f.nVgPadre = valor(f.oMacho.cPadre);
        f.nVgMadre = valor(f.oMacho.cMadre);
        f.nVg = valor(f.oMacho.cCodigo);
    }
    return true;
}

void TFrmGenLstMachos::Listado(ZtPrnEngine& prn)
{
    // With no rows the print is cancelled with this message.
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No existen machos en la explotación"));
    prn.nMargen = 0;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Codigo"), QStringLiteral("Fecha N."), QStringLiteral("T"),
                                        QStringLiteral("Ptos"), QStringLiteral("Padre"), QStringLiteral("V.G."),
                                        QStringLiteral("Madre"), QStringLiteral("V G."), QStringLiteral("Genotipo"),
                                        QStringLiteral("I.P.")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnRight, PrnLeft, PrnRight, PrnLeft, PrnRight,
                                        PrnLeft, PrnRight}));
    // There are ten widths, one for each sub-header column and in the same order.
    prn.SetCols({27.3, 14.7, 2.5, 7.6, 27.3, 10.7, 27.3, 10.7, 16.2, 10.7});
    for (const Fila& f : aFilas) {
        const TFilaGenealogia& m = f.oMacho;
        prn.ColLinea();
        prn.ColPrintStr(m.cCodigo);
        prn.ColPrintDate(m.dNacimiento);
        prn.ColPrintStr(m.cTipo);
        // The alignment switches to right for each numeric column and back to left for the next
        // text column.
        prn.Right();
        prn.ColPrintNum(m.nPuntos);
        prn.Left();
        prn.ColPrintStr(m.cPadre);
        prn.Right();
        // The genetic values print with two decimals; the points at the line above print with the
        // default.
        prn.ColPrintNum(f.nVgPadre, 2);
        prn.Left();
        prn.ColPrintStr(m.cMadre);
        prn.Right();
        prn.ColPrintNum(f.nVgMadre, 2);
        prn.Left();
        prn.ColPrintStr(m.cGenotipo);
        prn.Right();
        prn.ColPrintNum(f.nVg, 2);
        prn.Left();
    }
    prn.ColRaya();
    // The total is the number of rows, which is one per male found.
    prn.PrintLinea(QStringLiteral("Total %1 machos.").arg(aFilas.size()));
    prn.ClosePrint();
}

void MNUGENLSTMACHOS(QWidget* parent)
{
    // The dialog opens only when these association registers are present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("Fundacio.dat"), QStringLiteral("Bajas.dat"),
                                      QStringLiteral("VGCarne.dat"), QStringLiteral("VgLeche.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmGenLstMachos>(QStringLiteral("TFrmGenLstMachos"), parent);
}
