/*
 * Lists the farm's live animals within a code range, optionally only one sex or only one C.E.A.
 * Calcula walks the genealogy, auxiliary and other registers as the filters allow. It drops
 * animals that fail a filter or have a leaving treatment, orders the rest through TListaVivas, and
 * keeps those within the range in aFilas. Listado prints one line per kept animal through
 * LINEAVIVAS and counts the males for the total. Cabecera states the code range and the chosen
 * C.E.A.
 */
#include "reports/herdbook/FrmGenLstVivas.h"
#include "reports/herdbook/CampoCea.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "common/Procesando.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "reports/herdbook/ListaVivas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmGenLstVivas::TFrmGenLstVivas(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de ovejas vivas"));
    ReportDialog::CreateForm(true);
    lSoloPropia = true;
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    // Only for their columns (ear tag, maedi, the C.E.A.'s name): left blank without them.
    oDbfSanas = AddTableOpcional(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oDbfMaedi = AddTableOpcional(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
    // The treatments table is required, because every candidate is checked against it for a
    // leaving treatment.
    oDbfTrata = AddTable(QStringLiteral("oDbfTrata"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    oDbfCeas = AddTableOpcional(QStringLiteral("oDbfCeas"), QStringLiteral("ceas.dat"), QStringLiteral("ceas.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    RegistrosServidor();
    oOvejaDesde = AddCodigo(QStringLiteral("Desde la oveja:"), QStringLiteral("oOvejaDesde"));
    oOvejaHasta = AddCodigo(QStringLiteral("Hasta la oveja"), QStringLiteral("oOvejaHasta"));
    oSexo = AddCombo(QStringLiteral("Con sexo:"), {QStringLiteral("Todas"), QStringLiteral("Machos"), QStringLiteral("Hembras")},
                     QStringLiteral("TMH"), 110);
    oSexo->setObjectName(QStringLiteral("oSexo"));
    // The empty first entry means no C.E.A. filter.
    oCea = AddCombo(QStringLiteral("Sólo con C.E.A:"), QStringList{QString()} + kit::AppData().aCeas(), QString(), 150);
    oCea->setObjectName(QStringLiteral("oCea"));
    // The label returned here is passed to CABECERACEA to name the chosen C.E.A. in the header.
    oTxtCea = NOMBRECEA(oCea, oDbfCeas);
    EndLayout();
}

void TFrmGenLstVivas::Cabecera(QStringList& lines)
{
    CABLST(4, lines, oOvejaDesde->text().trimmed(), oOvejaHasta->text().trimmed(), QStringLiteral("oveja"));
    CABECERACEA(oCea, oTxtCea, lines);
}

bool TFrmGenLstVivas::Calcula(ZtPrnSection& seccion)
{
    aFilas.clear();
    // The combo index maps to a sex code: 0 gives an empty code (no filter), 1 gives "M", 2 gives
    // "H". QStringList::value gives an empty string for an index out of range.
    const QString sexo = QStringList{QString(), QStringLiteral("M"), QStringLiteral("H")}.value(oSexo->currentIndex());
    const QString cea = oCea->currentText().trimmed();
    reports::TListaVivas lista(seccion);
    NoticeRef aviso = AVISO(QStringLiteral("Ordenando..."));
    // Auxiliary records have no sex test, so they are read unless only males are asked for, and
    // all of them appear under "Hembras".
    const bool auxiliares = sexo != u"M";
    // The C.E.A. is not tested for the other register, so that register is read only when no
    // C.E.A. is chosen.
    const bool otras = kit::AppData().lCruce() && cea.isEmpty();
    const TRegistrosPropios registros{oDbfGenealo, auxiliares ? oDbfAuxiliar : nullptr, nullptr, otras ? oDbfOtras : nullptr};
    const bool ok = RecorrePropias(registros, false, [&](QChar fichero, TDbfLookup& r) {
        if (fichero == u'O' && !r.date("FechaBaja").empty()) return;
        if (fichero != u'A' && !sexo.isEmpty() && r.text("Sexo") != sexo) return;
        if (fichero != u'O' && !cea.isEmpty() && r.text("Cea") != cea) return;
        const QString codigo = r.text(fichero == u'A' ? "Codigo" : "Identific");
        // The leaving check runs after the cheaper filters, only on records that passed them.
        if (TratBaja(*oDbfTrata, codigo)) return;
        lista.Anade(codigo, fichero);
    });
    if (!ok) return false;
    // The list must be indexed before Recorre walks it in code order within the range.
    lista.Indexa();
    lista.Recorre(oOvejaDesde->text(), oOvejaHasta->text(),
                  [&](const QString& codigo, QChar fichero) { aFilas.emplace_back(codigo, fichero); });
    ARESTORE(aviso);
    return true;
}

void TFrmGenLstVivas::Listado(ZtPrnEngine& prn)
{
    // With no animals the print is cancelled with this message.
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas vivas en la ganadería"));
    prn.nMargen = 0;
    prn.SetFontSize(7.5);
    prn.AbrePrint(cTitulo, aCab, reports::SubCabeceraVivas());
    prn.SetCols({19, 11, 4, 5.1, 19, 21, 4, 25, 24, 12, 8});
    const reports::TLineaVivas datos{oDbfGenealo, oDbfAuxiliar, oDbfOtras, oDbfSanas, oDbfMaedi,
                                     kit::AppData().lShowCrotal(), false};
    int machos = 0;
    for (const auto& [codigo, fichero] : aFilas)
        if (reports::LINEAVIVAS(prn, datos, codigo, fichero)) ++machos;
    prn.ColRaya();
    prn.PrintLinea(TOTALLSTOVEJAS(machos, int(aFilas.size()) - machos));
    prn.ClosePrint();
}

void MNUGENLSTVIVAS(QWidget* parent)
{
    // The dialog opens only when these association registers are present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmGenLstVivas>(QStringLiteral("TFrmGenLstVivas"), parent, false, {"OTRAS", "TRAT"});
}
