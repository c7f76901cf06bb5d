/*
 * Lists a ewe's offspring born between two lambing dates in two tables. The first holds registered
 * animals from the genealogy and culled registers, the second her lamb records from the lambing
 * table. OvejaExit and CriteriosOk make sure the dates are given and in range and that the ewe
 * exists in a register and is not a male. Calcula adds temporary tags keyed on mother plus date,
 * so that one seek reaches the ewe's first record from the start date. It fills aHijos and aCrias
 * and sorts each by date, then Listado prints a table for each list that is not empty.
 */
#include "reports/reproduction/FrmNacProcDescendencia.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/LeeAnimal.h"
#include "common/MsgBox.h"
#include "common/TempTags.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "xbase/workarea.h"

#include <QLineEdit>
#include <QPushButton>

TFrmNacProcDescendencia::TFrmNacProcDescendencia(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Descendencia de una oveja"));
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    RegistrosServidor();
    AddDateRange(QStringLiteral("Paridera de fecha:"), QStringLiteral("Hasta la fecha:"));
    oOveja = AddEdit(QStringLiteral("Código de la oveja:"), 110, 10);
    oOveja->setObjectName(QStringLiteral("oOveja"));
    LEEANIMALBOLO(oOveja, oAceptar);
    EndLayout();
    checks().check(oOveja, [this](QWidget* next) { return OvejaExit(next); });
}

bool TFrmNacProcDescendencia::OvejaExit(QWidget* next)
{
    // Each open register is put on its first tag before the search, whatever order an earlier step
    // left it in.
    for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfBajas, oDbfAuxiliar})
        if (ds->isOpen()) ds->workArea().setOrder(1);
    // When AnimalExit returns no result the field passes. A null table means the code was found in
    // none of the three registers.
    const std::optional<kit::TDbfDataSet*> found = AnimalExit(oOveja, next, {oDbfGenealo, oDbfBajas, oDbfAuxiliar});
    if (!found) return true;
    if (!*found) {
        ERROR(QStringLiteral("Código de oveja no encontrada"));
        return false;
    }
    // The auxiliary register holds only ewes.
    if (*found != oDbfAuxiliar && (*found)->workArea().getString("Sexo").starts_with('M')) {
        ERROR(QStringLiteral("El animal indicado es un macho"));
        return false;
    }
    return true;
}

bool TFrmNacProcDescendencia::CriteriosOk()
{
    for (QLineEdit* fecha : {oDesde, oHasta})
        if (fecha->text().trimmed().isEmpty() || kit::textToDate(fecha->text()).empty()) {
            ERROR(QStringLiteral("Ha de indicar la fecha solicitada"));
            fecha->setFocus();
            return false;
        }
    if (!FechaExit(oDesde) || !HastaExit(oDesde, oHasta, oAceptar)) return false;
    if (!OvejaExit(oAceptar)) {
        oOveja->setFocus();
        return false;
    }
    return true;
}

void TFrmNacProcDescendencia::Cabecera(QStringList& lines)
{
    lines << QStringLiteral("Oveja: ") + oOveja->text().trimmed();
    ReportDialog::Cabecera(lines);
}

bool TFrmNacProcDescendencia::Calcula(ZtPrnSection&)
{
    {
        NoticeRef aviso = AVISO(QStringLiteral("Creando índice temporal"));
        // Not "Madre": the lambing table has a tag of that name on the mother alone, which an
        // order asked by name would take, listing her lambs in the order they were entered.
        const QString tag = QStringLiteral("MadreFecha");
        // The key is the 10-character mother code followed by the date as YYYYMMDD. For ewe "A12"
        // the walk starts at "A12" plus 7 spaces plus the dDesde date.
        for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfBajas})
            if (ds->isOpen()) ADDTEMPTAG(*ds, tag, QStringLiteral("Madre+Dtos(Nacimiento)"));
        ADDTEMPTAG(*oDbfPartos, tag, QStringLiteral("Madre+Dtos(FechaParto)"));
        ARESTORE(aviso);
    }
    // leftJustified with truncation gives exactly 10 characters, matching the key's mother part.
    const std::string madre = GETTEXTO(oOveja->text().trimmed().leftJustified(10, QLatin1Char(' '), true));
    const std::string desde = madre + dDesde.dtos();
    // Every record of the ewe between the two dates, in her tag's order; false when cancelled.
    auto walk = [&](xbase::WorkArea& a, const char* fecha, const std::function<void()>& take) {
        const int f = a.fieldIndexOrThrow(fecha), m = a.fieldIndexOrThrow("Madre");
        auto suya = [&] { return QString::fromStdString(a.getString(m)).trimmed() == QString::fromStdString(madre).trimmed(); };
        return Recorre(a, desde, {[&] { return suya() && a.getDate(f) <= dHasta; }, {}}, take);
    };
    aHijos.clear();
    aCrias.clear();
    for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfBajas}) {
        if (!ds->isOpen()) continue;
        xbase::WorkArea& a = ds->workArea();
        const bool completo = walk(a, "Nacimiento", [&] {
            aHijos.push_back({SETTEXTO(a.getString("Identific")).trimmed(), a.getDate("Nacimiento"),
                              SETTEXTO(a.getString("Sexo")).trimmed(), SETTEXTO(a.getString("Padre")).trimmed()});
        });
        // The first tag is restored after each walk, also a cancelled one, before the early
        // return.
        a.setOrder(1);
        if (!completo) return false;
    }
    xbase::WorkArea& p = oDbfPartos->workArea();
    const bool completo = walk(p, "FechaParto", [&] {
        aCrias.push_back({SETTEXTO(p.getString("NumProv")).trimmed(), p.getDate("FechaParto"),
                          SETTEXTO(p.getString("Sexo")).trimmed(), SETTEXTO(p.getString("Padre")).trimmed(),
                          SETTEXTO(p.getString("Motivos")).trimmed(), SETTEXTO(p.getString("NumDef")).trimmed()});
    });
    p.setOrder(1);
    if (!completo) return false;
    // The list mixes genealogy and culled records, so both are sorted stably by date and then by
    // code. Two lambs of one date appear in code order.
    reports::ASORTSTABLE(aHijos, [](const Registrado& r) { return r.dNacimiento.dtos() + r.cIdentific.toStdString(); });
    reports::ASORTSTABLE(aCrias, [](const Cordero& c) { return c.dParto.dtos() + c.cNumProv.toStdString(); });
    // With nothing in either list the report stops here and the focus goes back to the ewe.
    if (aHijos.empty() && aCrias.empty()) {
        ERROR(QStringLiteral("No hay datos de descendencia"));
        oOveja->setFocus();
        return false;
    }
    return true;
}

void TFrmNacProcDescendencia::Listado(ZtPrnEngine& prn)
{
    // Only a sex starting with 'M' prints "Macho"; anything else, blank included, prints "Hembra".
    auto sexo = [](const QString& s) { return s.startsWith(QLatin1Char('M')) ? QStringLiteral("Macho") : QStringLiteral("Hembra"); };
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab);
    if (!aHijos.empty()) {
        prn.SetCols({25, 14, 14, 25});
        reports::SubCabecera({QStringLiteral("Animal"), QStringLiteral("F.Nacim."), QStringLiteral("Sexo"),
                              QStringLiteral("Padre")})(prn);
        for (const Registrado& r : aHijos) {
            prn.ColLinea();
            prn.ColPrintStr(r.cIdentific);
            prn.ColPrintDate(r.dNacimiento);
            prn.ColPrintStr(sexo(r.cSexo));
            prn.ColPrintStr(r.cPadre);
        }
    }
    if (!aCrias.empty()) {
        // Two blank rows separate the tables only when both are printed.
        if (!aHijos.empty()) prn.IncRow(2);
        prn.SetCols({25, 14, 14, 25, 25, 25});
        reports::SubCabecera({QStringLiteral("Cordero"), QStringLiteral("F.Nacim."), QStringLiteral("Sexo"),
                              QStringLiteral("Padre"), QStringLiteral("Motivo baja"), QString()})(prn);
        for (const Cordero& c : aCrias) {
            prn.ColLinea();
            prn.ColPrintStr(c.cNumProv);
            prn.ColPrintDate(c.dParto);
            prn.ColPrintStr(sexo(c.cSexo));
            prn.ColPrintStr(c.cPadre);
            prn.ColPrintStr(c.cMotivos);
            prn.ColPrintStr(c.cNumDef);
        }
    }
    prn.ClosePrint();
    // The focus goes back to the ewe's field, ready for the next query.
    oOveja->setFocus();
}

void MNUNACPROCDESCENDENCIA(QWidget* parent)
{
    // The association's registers come from its import: made empty here, they would hide that
    // they are missing.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"),
                                      QStringLiteral("bajas.dat")}))
        return;
    reports::MUESTRAREPORT<TFrmNacProcDescendencia>(QStringLiteral("TFrmNacProcDescendencia"), parent, true, {"PARTO"});
}
