/*
 * Overrides TFrmListaValoracion's hooks with milk-evaluation answers per animal: her newest
 * VGLeche.dat evaluation, its global value and lambings, whether she has a defect, her sanitation
 * code and which code field keys the list. SeekLeche moves VGLeche.dat onto a record, and Valor,
 * PartosValor and the Listado row loop then read that record's fields, so each read must follow a
 * successful seek of the same animal. Listado prints the gathered rows in landscape, seeking each
 * again. MNUPRODLSTVG opens the dialog only when all six registers exist.
 */
#include "reports/production/FrmProdLstVg.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "register/ValorGenetico.h"

#include <QComboBox>

TFrmProdLstVg::TFrmProdLstVg(QWidget* parent) : TFrmListaValoracion(parent)
{
    SetCaption(QStringLiteral("Listado de valoración genética leche de ovejas vivas"));
    ReportDialog::CreateForm(true);
    // Opens the six .dat/.ind pairs the list reads, then the five-choice criteria combo and the
    // list type, whose index 1 (Saneamiento) switches the code key in ClaveCodigo.
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("Fundacio.dat"), QStringLiteral("Fundacio.ind"));
    oDbfMaedi = AddTable(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
    oDbfUbres = AddTable(QStringLiteral("oDbfUbres"), QStringLiteral("ubres.dat"), QStringLiteral("ubres.ind"));
    oDbfVGLeche = AddTable(QStringLiteral("oDbfVGLeche"), QStringLiteral("VGLeche.dat"), QStringLiteral("VGLeche.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    AddCriterios({QStringLiteral("Todas"), QStringLiteral("Sin Maedi"), QStringLiteral("Sin Defecto"),
                  QStringLiteral("Sin Maedi ni Defecto"), QStringLiteral("Sólo con Maedi")});
    oTipo = AddCombo(QStringLiteral("Tipo de listado para:"), {QStringLiteral("Ganadero"), QStringLiteral("Saneamiento")},
                     QStringLiteral("GS"), 130);
    oTipo->setObjectName(QStringLiteral("oTipo"));
    EndLayout();
}

bool TFrmProdLstVg::SeekLeche(const QString& codigo)
{
    TValorGenetico vg;
    vg.oDbfVgLeche = oDbfVGLeche;
    // The code is padded to the 10-character index key before the search.
    return vg.GoLastVg(padTo(codigo, 10), QStringLiteral("L"));
}

double TFrmProdLstVg::Valor() { return oDbfVGLeche->getNumber(QStringLiteral("Global")); }

double TFrmProdLstVg::PartosValor() { return oDbfVGLeche->getNumber(QStringLiteral("Partos")); }

bool TFrmProdLstVg::TieneDefecto(TDbfLookup& registro, const QString& codigo)
{
    // A score under 74 is a defect on its own, but 0 counts as no score: 70 returns true at once,
    // while 0 and 80 go on to the udder record.
    const double puntos = registro.number("Puntos");
    if (puntos < 74 && puntos != 0) return true;
    xbase::WorkArea* area = openArea(oDbfUbres);
    // With no udder record the animal has no defect; otherwise VALORMORFO judges the record the
    // seek left current.
    if (!area || !oDbfUbres->seek(kit::DbfKey(padTo(codigo, 10)))) return false;
    return !VALORMORFO(*oDbfUbres);
}

QString TFrmProdLstVg::CodSana(const QString& codigo) { return SEEKSAYCROTAL(oDbfSanas, codigo); }

QString TFrmProdLstVg::ClaveCodigo() const
{
    // Index 1 is Saneamiento: rows are keyed by the sanitation code instead of Identific.
    return oTipo->currentIndex() == 1 ? QStringLiteral("CodSana") : QStringLiteral("Identific");
}

bool TFrmProdLstVg::CriteriosOk()
{
    if (kit::AppData().cSigla().trimmed().isEmpty()) {
        ERROR(QStringLiteral("Ha de indicar la ganadería a listar"));
        return false;
    }
    return true;
}

void TFrmProdLstVg::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay datos de valoración genética"));
    prn.nMargen = 10;
    // Fourteen alignments, one per heading and per width in SetCols; the three lists must keep the
    // same length and order.
    const std::vector<int> alineacion{PrnLeft,  PrnLeft,  PrnLeft,  PrnRight, PrnCenter, PrnCenter, PrnRight,
                                      PrnRight, PrnRight, PrnRight, PrnRight, PrnRight,  PrnLeft,   PrnLeft};
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("Crotal"), QStringLiteral("Fecha"),
                                        QStringLiteral("Global"), QStringLiteral("*"), QStringLiteral("Decil"),
                                        QStringLiteral("Prec."), QStringLiteral("Partos"), QStringLiteral("I.Leche"),
                                        QStringLiteral("I. %P."), QStringLiteral("I.Ubre"), QStringLiteral("I.Morf."),
                                        QString(), QString()},
                                       alineacion));
    prn.SetCols({26, 28, 14, 12, 5, 10, 10, 11, 10, 9, 10, 13, 10, 23});
    kit::TDbfDataSet& v = *oDbfVGLeche;
    auto numero = [&](const char* campo) { return v.getNumber(QString::fromLatin1(campo)); };
    for (const Fila& f : aFilas) {
        // Values are read from the current VGLeche.dat record, so each row seeks its evaluation
        // again; a code with none prints no line.
        if (!SeekLeche(f.cCodigo)) continue;
        prn.ColLinea();
        prn.ColPrintStr({f.cCodigo, f.cCodSana});
        prn.ColPrintDate(v.getDate(QStringLiteral("Fecha")));
        prn.Right();
        prn.ColPrintNum(numero("Global"), 2);
        prn.Center();
        // The star count from GETESTRELLASVG is drawn as that many asterisks.
        prn.ColPrintStr(QString(GETESTRELLASVG(numero("Estrellas"), numero("EstrellasR")), QLatin1Char('*')));
        prn.ColPrintNum(numero("DecilR"));
        prn.Right();
        prn.ColPrintNum(numero("Precision"), 3);
        prn.ColPrintNum(numero("Partos"));
        prn.ColPrintNum(numero("IndLeche"));
        prn.ColPrintNum({numero("IndProt"), numero("IndUbre"), numero("IndCorp")}, 2);
        prn.Left();
        prn.ColPrintStr({f.lMaedi ? QStringLiteral("Maedi") : QString(), SAYDEFECTO(f.nDefecto, 2)});
    }
    prn.ColRaya();
    // The total is the size of aFilas, right-justified in four characters.
    prn.PrintLinea(QStringLiteral("Total") + QString::number(aFilas.size()).rightJustified(4) + QStringLiteral(" Ovejas"));
    prn.ClosePrint();
}

void MNUPRODLSTVG(QWidget* parent)
{
    // Returns without showing the dialog when any of the six registers is absent.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("Fundacio.dat"), QStringLiteral("maedi.dat"),
                                      QStringLiteral("ubres.dat"), QStringLiteral("VGLeche.dat"), QStringLiteral("saneadas.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmProdLstVg>(QStringLiteral("TFrmProdLstVg"), parent);
}
