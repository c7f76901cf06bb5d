/*
 * Lists the ewes covered between two dates. The summary shows each ewe once; the detailed form
 * shows every covering. Calcula walks the coverings in ewe order, keeps those inside the dates,
 * and fills aOvejas or aLineas according to the report type. Listado reads the same combo to
 * choose which list to print, so both calls follow the same choice.
 */
#include "mating/FrmCubLstOvejas.h"

#include "mating/ListadosCub.h"
#include "common/Helpers.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QComboBox>

TFrmCubLstOvejas::TFrmCubLstOvejas(QWidget* parent) : ReportDialog(parent) { CreateForm(true); }

void TFrmCubLstOvejas::CreateForm(bool lFull)
{
    if (lFull) SetCaption(QStringLiteral("Listado de cubriciones por ovejas"), QStringLiteral("Listado de cubriciones por oveja"));
    ReportDialog::CreateForm(lFull);
    oDbfCub = AddTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"), QStringLiteral("Cubricio.Ind"));
    AddDateRange(QStringLiteral("Cubrición desde:"), QStringLiteral("Hasta la fecha:"));
    oTipo = AddCombo(QStringLiteral("Tipo de listado:"), {QStringLiteral("Resumido"), QStringLiteral("Detallado")},
                     QStringLiteral("RD"));
    oTipo->setObjectName(QStringLiteral("oTipo"));
    EndLayout();
}

QString TFrmCubLstOvejas::Titulo() const { return QStringLiteral("Cubriciones por oveja"); }

// Index 1 is "Detallado"; index 0 gives the summary.
bool TFrmCubLstOvejas::detallado() const { return oTipo->currentIndex() == 1; }

bool TFrmCubLstOvejas::Calcula(ZtPrnSection&)
{
    aLineas.clear();
    aOvejas.clear();
    xbase::WorkArea& area = oDbfCub->workArea();
    oDbfCub->setOrder(QStringLiteral("Madre"));
    const mating::CoveringFields f(area);
    const mating::AnimalText animal(this);
    reports::Seleccion sel;
    // The date test is a filter, not a stop. In ewe order the dates are unsorted, so the whole
    // table is walked.
    sel.bFor = [this, &area, fecha = f.fecha] { return EnFechas(area.getDate(fecha)); };
    if (detallado())
        return Recorre(area, ClaveTexto(QString()), sel, [&] { aLineas.push_back(mating::coveringLine(area, f, animal)); });
    // A ewe's coverings follow each other: the first inside the dates lists her.
    std::string madre;
    return Recorre(area, ClaveTexto(QString()), sel, [&] {
        std::string m = area.getString(f.madre);
        // The isEmpty test always lists the first ewe, whatever her code. After that, a ewe is
        // added only when the code changes: E1, E1, E2 gives E1 and E2.
        if (!aOvejas.isEmpty() && m == madre) return;
        aOvejas << SETTEXTO(m).trimmed();
        madre = std::move(m);
    });
}

void TFrmCubLstOvejas::Listado(ZtPrnEngine& prn)
{
    if (detallado()) {
        if (aLineas.empty()) prn.CancelPrint(mating::kSinCubriciones);
        mating::printCoveringLines(prn, cTitulo, aCab,
                                   {QStringLiteral("Fecha"), QStringLiteral("Cordero"), QStringLiteral("Oveja"),
                                    QStringLiteral("Tipo")},
                                   aLineas, QStringLiteral(" ovejas"));
        return;
    }
    if (aOvejas.isEmpty()) prn.CancelPrint(mating::kSinCubriciones);
    // The summary prints with a margin of 10 and ewe columns 26 wide, and ends with the count of
    // ewes listed.
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab);
    mating::sixToALine(prn, aOvejas, 26);
    prn.ColRaya();
    prn.PrintLinea(QStringLiteral("Total ") + QString::number(aOvejas.size()) + QStringLiteral(" ovejas."));
    prn.ClosePrint();
}

void MNUCUBLSTOVEJAS(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmCubLstOvejas>(QStringLiteral("TFrmCubLstOvejas"), parent, false, mating::coveringListTables());
}
