/*
 * Lists the lambs of a range of lambing dates that have no leaving date, optionally for one flock,
 * sorted by date, mother or provisional number, with their age in days. CreateForm builds the
 * dialog and sets oDbfPartos and oOrden, which both later steps read. Calcula walks the lambing
 * table and fills aCrias with record numbers in print order. Listado then goes back to each of
 * those records by number, prints one line per lamb, and adds a totals line from TCuentaCorderos.
 */
#include "reports/reproduction/FrmLstNacVivos.h"

#include "common/Codigos.h"
#include "common/CuentaCorderos.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "xbase/workarea.h"

#include <QComboBox>

TFrmLstNacVivos::TFrmLstNacVivos(QWidget* parent) : ReportDialog(parent) { CreateForm(true); }

void TFrmLstNacVivos::CreateForm(bool lFull)
{
    if (lFull) SetCaption(QStringLiteral("Listado de lechazos vivos"));
    ReportDialog::CreateForm(lFull);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    AddFlockBand();
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    oOrden = AddCombo(QStringLiteral("Ordenar listado por:"),
                      {QStringLiteral("Fecha"), QStringLiteral("Madre"), QStringLiteral("Nº Provisional")}, QStringLiteral("FMN"));
    oOrden->setObjectName(QStringLiteral("oOrden"));
    EndLayout();
}

bool TFrmLstNacVivos::Calcula(ZtPrnSection& seccion)
{
    xbase::WorkArea& area = oDbfPartos->workArea();
    // Recorre starts from ClaveDesde(dDesde) in this order. The order it yields is the print order
    // for "Fecha" and the tie order for the other two choices.
    area.setOrder("Parto_Madre");
    reports::Seleccion sel = SeleccionPartos(area);
    const int baja = area.fieldIndexOrThrow("FechaBaja");
    // Wraps the selection's own filter, which is moved in and may be empty, so that only records
    // with a blank FechaBaja pass on top of it.
    sel.bFor = [&area, baja, flock = std::move(sel.bFor)] { return area.getDate(baja).empty() && (!flock || flock()); };
    // Cleared here so that a second run does not add to the list of the first.
    aCrias.clear();
    const int orden = oOrden->currentIndex();
    // For "Fecha" the scan order is already the print order, so record numbers are kept as they
    // come.
    if (orden == 0)
        return Recorre(area, ClaveDesde(dDesde), sel, [&] { aCrias.push_back(area.recNo()); });

    // By mother or number: the lambs go through a table ordered on that key; the scan's date
    // order settles the ties, so a mother's lambs come in the order of their lambing dates.
    reports::TTmpTabla tmp(seccion, {{"Orden", 'C', 10, 0}, {"Recno", 'N', 10, 0}});
    xbase::WorkArea& t = tmp.area();
    // Choice 1 sorts on Madre and choice 2 on NumProv. That text fills the 10-character Orden
    // column of the temporary table.
    const int campo = area.fieldIndexOrThrow(orden == 1 ? "Madre" : "NumProv");
    const bool ok = Recorre(area, ClaveDesde(dDesde), sel, [&] {
        t.append();
        t.putString(0, area.getString(campo));
        t.putNumber(1, area.recNo());
    });
    // A cancelled walk stops here, before the temporary table is indexed or read.
    if (!ok) return false;
    tmp.Indexa(QStringLiteral("orden"));
    // Read in the index order of Orden. The stored Recno is turned back into a record number.
    for (; !t.eof(); t.skip()) aCrias.push_back(uint32_t(t.getNumber(1)));
    return true;
}

void TFrmLstNacVivos::Listado(ZtPrnEngine& prn)
{
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    prn.nMargen = 0;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Núm."), QStringLiteral("F.Parto"), QStringLiteral("Sexo"),
                                        QStringLiteral("Madre"), QStringLiteral("Padre"), QStringLiteral("T"),
                                        QStringLiteral("Comentario"), QStringLiteral("Edad")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnCenter, PrnLeft, PrnRight}));
    // With crotal shown, the mother and father columns grow from 26 to 28 each, and the number and
    // sex columns shrink by one each.
    if (crotal) prn.SetCols({13, 15, 13, 28, 28, 8, 50, 9});
    else prn.SetCols({14, 15, 14, 26, 26, 8, 50, 9});
    xbase::WorkArea& area = oDbfPartos->workArea();
    const xbase::Date hoy = kit::today();
    TCuentaCorderos cuenta;
    for (uint32_t recno : aCrias) {
        area.goTo(recno);
        auto text = [&](const char* field) { return SETTEXTO(area.getString(field)).trimmed(); };
        auto animal = [&](const char* field) {
            const QString code = text(field);
            return crotal ? GETCROTALSANEAMIENTO(code, registros) : code;
        };
        // Any sex text that starts with 'M' prints as Macho. Anything else, including blank,
        // prints as Hembra.
        const bool macho = text("Sexo").startsWith(QLatin1Char('M'));
        const xbase::Date parto = area.getDate("FechaParto");
        const double crias = area.getNumber("NCrias");
        // Each row's NCrias and sex go into the running totals that are printed under the final
        // rule.
        cuenta.Suma(crias, macho);
        // Days from lambing to today. A lamb born ten days ago gives 10; one born today gives 0,
        // which prints as a blank cell below.
        const int edad = hoy - parto;
        prn.ColLinea();
        prn.ColPrintStr(text("NumProv"));
        prn.ColPrintDate(parto);
        prn.ColPrintStr(macho ? QStringLiteral("Macho") : QStringLiteral("Hembra"));
        prn.ColPrintStr(animal("Madre"));
        prn.ColPrintStr(animal("Padre"));
        prn.Center();
        // A zero NCrias leaves the T column blank instead of printing 0.
        if (crias == 0) prn.ColPrintStr(QString());
        else prn.ColPrintNum(crias);
        prn.Left();
        prn.ColPrintStr(text("Comentario"));
        prn.Right();
        if (edad == 0) prn.ColPrintStr(QString());
        else prn.ColPrintNum(double(edad));
        prn.Left();
    }
    // With no lambs the print is cancelled with the kSinCorderos message.
    if (aCrias.empty()) prn.CancelPrint(reports::kSinCorderos);
    prn.ColRaya();
    prn.PrintLinea(cuenta.Total());
    prn.ClosePrint();
}

// Menu entry: shows this dialog with "PARTOS" passed to MUESTRAREPORT.
void MNULSTNACVIVOS(QWidget* parent) { reports::MUESTRAREPORT<TFrmLstNacVivos>(QStringLiteral("TFrmLstNacVivos"), parent, false, {"PARTOS"}); }
