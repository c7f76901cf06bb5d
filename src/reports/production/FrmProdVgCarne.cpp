/*
 * Lists each animal from the base class's rows that has a meat evaluation in VGCarne.dat, with its
 * newest values as read by oValGen. Picking the "Sólo Garvenza" option makes Prepara load the
 * Garvenza threshold and open the suspended-ewe table. Listado then keeps only the rows
 * PASAGARVENZA accepts and closes that table when it finishes. Listado filters all rows first and
 * prints afterwards, seeking each kept row again before printing it.
 */
#include "reports/production/FrmProdVgCarne.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"

#include <QComboBox>

namespace {
// Prepara compares this text with the selected option, so both uses must stay the same string.
const QString kGarvenza = QStringLiteral("Sólo Garvenza");
}

TFrmProdVgCarne::TFrmProdVgCarne(QWidget* parent) : TFrmListaValoracion(parent)
{
    SetCaption(QStringLiteral("Listado de valoración genética carne"), QStringLiteral("Listado de valor genético carne"));
    ReportDialog::CreateForm(true);
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("Fundacio.dat"), QStringLiteral("Fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfMaedi = AddTable(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
    oDbfVGCarne = AddTable(QStringLiteral("oDbfVGCarne"), QStringLiteral("VGCarne.dat"), QStringLiteral("VGCarne.ind"));
    oDbfVGLeche = AddTable(QStringLiteral("oDbfVGLeche"), QStringLiteral("VGLeche.dat"), QStringLiteral("VGLeche.ind"));
    // The crotal tables are added only when this setting is on; otherwise oDbfSanas and oDbfOtras
    // are not added here.
    lShowCrotal = kit::AppData().lShowCrotal();
    if (lShowCrotal) {
        oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
        oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    }
    // kGarvenza has to be among these options for Prepara to find it.
    AddCriterios({QStringLiteral("Todas"), QStringLiteral("Sin Maedi"), QStringLiteral("Sin Defecto"),
                  QStringLiteral("Sin Maedi ni Defecto"), QStringLiteral("Sólo con Maedi"), kGarvenza});
    EndLayout();
    oValGen.New(this);
}

bool TFrmProdVgCarne::SeekCarne(const QString& codigo)
{
    const QString clave = padTo(codigo, 10);
    // The table must be open. A soft seek can land on the next code, so the found record's code
    // must equal the padded key.
    if (!oDbfVGCarne->isOpen() || !oDbfVGCarne->seek(kit::DbfKey(clave), true) ||
        oDbfVGCarne->getString(QStringLiteral("Identific")) != clave)
        return false;
    oValGen.GetDatos(clave, QStringLiteral("C"));
    // The result comes from GoLastVg, which leaves oValGen on the newest meat evaluation whose
    // fields Valor, PartosValor and Listado read.
    return oValGen.GoLastVg(clave, QStringLiteral("C"));
}

bool TFrmProdVgCarne::TieneDefecto(TDbfLookup& registro, const QString&)
{
    const double puntos = registro.number("Puntos");
    // For example, 73.5 points is a defect, while 74 is not, and neither is 0 (no score).
    return puntos < 74 && puntos != 0;
}

void TFrmProdVgCarne::Prepara()
{
    lGarvenza = Mostrar() == kGarvenza;
    // The threshold and table are loaded only while the table pointer is null. Listado deletes the
    // table at the end of each run, so every Garvenza run reads both again.
    if (lGarvenza && !oDbfCmSuspensas) {
        oGarvenza = UMBRALGARVENZA();
        oDbfCmSuspensas = openTable(this, QStringLiteral("CmSuspensas.dat"), QStringLiteral("CmSuspensas.Ind"));
    }
}

bool TFrmProdVgCarne::Suspensa(const QString& codigo)
{
    xbase::WorkArea* area = openArea(oDbfCmSuspensas);
    // When the table cannot be opened, no ewe counts as suspended.
    if (!area) return false;
    TDbfLookup suspensas(*area);
    return suspensas.find("Identific", "Identific", codigo, 10);
}

void TFrmProdVgCarne::Listado(ZtPrnEngine& prn)
{
    // The suspended ewes are read for this run only, however it ends.
    struct Cierra {
        // Holds a reference to the member so that the table is deleted and the pointer reset on
        // every exit from Listado.
        kit::TDbfDataSet*& ds;
        ~Cierra()
        {
            delete ds;
            ds = nullptr;
        }
    } cierra{oDbfCmSuspensas};
    // These are pointers into aFilas, so aFilas must not change while filas is in use.
    std::vector<const Fila*> filas;
    for (const Fila& f : aFilas) {
        if (!SeekCarne(f.cCodigo)) continue;
        // Suspensa is called only on Garvenza runs. The other values passed come from oValGen as
        // SeekCarne just left it.
        if (lGarvenza && !PASAGARVENZA(oGarvenza, f.lMaedi, f.nGlobal, oValGen.nPartos, oValGen.nEstrellas, Suspensa(f.cCodigo)))
            continue;
        filas.push_back(&f);
    }
    if (filas.empty()) prn.CancelPrint(QStringLiteral("No hay datos de valoración genética"));
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("Reb."), QStringLiteral("Fecha"),
                                        QStringLiteral("Global"), QStringLiteral("*"), QStringLiteral("Decil"),
                                        QStringLiteral("Precisión"), QStringLiteral("Partos"), QString(), QString()},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnRight, PrnCenter, PrnCenter, PrnRight, PrnRight}));
    prn.SetCols({28, 8, 14, 12, 5, 10, 16, 14, 10, 24});
    const TDbfRegistros registros = registrosDe(this);
    for (const Fila* f : filas) {
        // Seeks again to put VGCarne.dat and oValGen back on this row, because the filter pass
        // left them on the last row it checked.
        SeekCarne(f->cCodigo);
        prn.ColLinea();
        // The first column shows the crotal instead of the code when that setting is on, followed
        // by the herd.
        prn.ColPrintStr({lShowCrotal ? GETCROTALSANEAMIENTO(f->cCodigo, registros) : f->cCodigo,
                         oDbfVGCarne->getString(QStringLiteral("Rebano")).trimmed()});
        prn.ColPrintDate(oDbfVGCarne->getDate(QStringLiteral("Fecha")));
        prn.Right();
        prn.ColPrintNum(oValGen.nVg, 2);
        prn.Center();
        prn.ColPrintNum({double(oValGen.nEstrellas), oValGen.nDecil});
        prn.Right();
        prn.ColPrintNum(oValGen.nPrecision, 3);
        prn.ColPrintNum(oValGen.nPartos);
        prn.Left();
        prn.ColPrintStr({f->lMaedi ? QStringLiteral("Maedi") : QString(), SAYDEFECTO(f->nDefecto, 2)});
    }
    prn.ColRaya();
    // For example, 7 rows print "Total   7 Ovejas".
    prn.PrintLinea(QStringLiteral("Total") + QString::number(filas.size()).rightJustified(4) + QStringLiteral(" Ovejas"));
    prn.ClosePrint();
}

void MNUPRODVGCARNE(QWidget* parent)
{
    // If the association registers are not present, the report does not open.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("Fundacio.dat"), QStringLiteral("bajas.dat"),
                                      QStringLiteral("maedi.dat"), QStringLiteral("VGCarne.dat"), QStringLiteral("VGLeche.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmProdVgCarne>(QStringLiteral("TFrmProdVgCarne"), parent);
}
