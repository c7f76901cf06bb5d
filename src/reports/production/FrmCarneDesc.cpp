/*
 * Meat version of the daughters report. The constructor opens the two genetic-value registers
 * before AddOveja adds the shared registers and the code field. Titulo words the heading by sex,
 * and Listado prints one line per daughter collected by Calcula, with her meat figures from
 * TValorGenetico. MNUCARBEDESC opens the report only when all five registers are present.
 */
#include "reports/production/FrmCarneDesc.h"

#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "register/ValorGenetico.h"

TFrmCarneDesc::TFrmCarneDesc(QWidget* parent) : TFrmDescendencia(parent)
{
    SetCaption(QStringLiteral("Descendencia de una oveja"));
    setProperty("helpTopic", QString());
    ReportDialog::CreateForm(true);
    oDbfVGCarne = AddTable(QStringLiteral("oDbfVGCarne"), QStringLiteral("VGCarne.dat"), QStringLiteral("VGCarne.ind"));
    oDbfVGLeche = AddTable(QStringLiteral("oDbfVGLeche"), QStringLiteral("VGLeche.dat"), QStringLiteral("VGLeche.ind"));
    AddOveja();
    EndLayout();
    lSinOcultar = true;
}

QString TFrmCarneDesc::Titulo(const QString& sexo) const
{
    return QStringLiteral("DESCENDENCIA ") + (sexo == u"M" ? QStringLiteral("DEL MACHO") : QStringLiteral("DE LA HEMBRA"));
}

void TFrmCarneDesc::Listado(ZtPrnEngine& prn)
{
    // An empty daughter list cancels printing with this message.
    if (aHijas.empty()) prn.CancelPrint(QStringLiteral("No hay descendencia de la oveja indicada"));
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("Partos"), QStringLiteral("V. G."),
                                        QStringLiteral("*"), QStringLiteral("Decil"), QStringLiteral("Precisión")},
                                       {PrnLeft, PrnRight, PrnRight, PrnCenter, PrnRight, PrnRight}));
    // One width per heading: code, lambings, genetic value, stars, decile and precision.
    prn.SetCols({26, 11, 11, 6, 11, 16});
    TValorGenetico vg;
    // Tied to this dialog before GetDatos is called for each daughter.
    vg.New(this);
    for (const Hija& h : aHijas) {
        // No type: the meat evaluation.
        vg.GetDatos(h.cCodigo, QString());
        prn.ColLinea();
        prn.ColPrintStr(h.cCodigo);
        prn.Right();
        prn.ColPrintNum(vg.nPartos);
        prn.ColPrintNum(vg.nVg, 2);
        prn.Center();
        prn.ColPrintNum(vg.nEstrellas);
        prn.Right();
        prn.ColPrintNum(vg.nDecil);
        // Precision is printed with three decimals and the genetic value with two.
        prn.ColPrintNum(vg.nPrecision, 3);
        prn.Left();
    }
    prn.ColRaya();
    // The total counts every daughter listed, since no row is skipped.
    prn.PrintLinea(QStringLiteral("Total ") + QString::number(aHijas.size()) + QStringLiteral(" ovejas"));
    prn.ClosePrint();
}

void MNUCARBEDESC(QWidget* parent)
{
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat"),
                                      QStringLiteral("VGCarne.dat"), QStringLiteral("VGLeche.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmCarneDesc>(QStringLiteral("TFrmCarneDesc"), parent);
}
