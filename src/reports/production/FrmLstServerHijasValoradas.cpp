/*
 * Counts, for each flock marked PROLIFIC and HAYCONTROL in the server's flock table, the animals
 * in the genealogy and culled registers whose covering is "I" and whose earliest lambing as a
 * mother falls between the two dates. Calcula builds a temporary order on the lambings by mother
 * and then date, so the first lambing found for a mother is her earliest. For each flock,
 * ContarHijas walks both registers by the flock's two-letter prefix and calls ComprobarParto on
 * each candidate. Flocks with at least one such animal go into aFilas, which Listado prints with
 * totals. The server tables open only in server mode; otherwise Calcula finds no flock table and
 * returns an empty list.
 */
#include "reports/production/FrmLstServerHijasValoradas.h"

#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/TempTags.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString kDesdeVacia = QStringLiteral("Ha de indicar desde que fecha se realiza el informe");
const QString kHastaVacia = QStringLiteral("Ha de indicar hasta que fecha se realiza el informe");
// The lambings by mother and date, for as long as a run lasts.
const QString kTagPartos = QStringLiteral("MadreFecha");
} // namespace

TFrmLstServerHijasValoradas::TFrmLstServerHijasValoradas(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Hijas de Inseminación valoradas por primera vez"));
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    AddDateRange(QStringLiteral("1er parto desde:"), QStringLiteral("Hasta la fecha:"));
    EndLayout();
    checks().check(oDesde, [this](QWidget* next) { return DesdeVacio(next); });
    checks().check(oHasta, [this](QWidget* next) { return HastaVacio(next); }).skipToward(oDesde);
}

// An empty or unreadable date first goes through FechaExit, so that check's own handling comes
// first; the empty-date message is shown only if FechaExit passes. Either way, focus stays on the
// field.
bool TFrmLstServerHijasValoradas::DesdeVacio(QWidget*)
{
    if (oDesde->text().trimmed().isEmpty() || kit::textToDate(oDesde->text()).empty()) {
        if (!FechaExit(oDesde)) return false;
        ERROR(kDesdeVacia);
        return false;
    }
    return FechaExit(oDesde);
}

bool TFrmLstServerHijasValoradas::HastaVacio(QWidget* next)
{
    if (oHasta->text().trimmed().isEmpty() || kit::textToDate(oHasta->text()).empty()) {
        if (!FechaExit(oHasta)) return false;
        ERROR(kHastaVacia);
        return false;
    }
    // With a valid end date, HastaExit checks it against the start date.
    return HastaExit(oDesde, oHasta, next);
}

void TFrmLstServerHijasValoradas::FormInitialize()
{
    ReportDialog::FormInitialize();
    if (!shell::ESSERVER()) return;
    const QString folder = LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina"));
    auto abre = [&](const char* member, const QString& file, const QString& index) -> kit::TDbfDataSet* {
        // A missing server file leaves the table null; Calcula returns early without the flock
        // table, and ContarHijas skips missing registers.
        if (!QFile::exists(shell::serverFile(file))) return nullptr;
        kit::TDbfDataSet* ds = shell::NEWDATASETSERVER(this, folder, file, index);
        ds->setObjectName(QLatin1String(member));
        return ds;
    };
    oDbfGanaderia = abre("oDbfGanaderia", QStringLiteral("Ganaderi.dbf"), QStringLiteral("Ganaderi.ind"));
    oDbfGenealo = abre("oDbfGenealo", QStringLiteral("Genealo.dbf"), QStringLiteral("Genealo.ind"));
    oDbfBajas = abre("oDbfBajas", QStringLiteral("Bajas.dbf"), QStringLiteral("Bajas.ind"));
}

bool TFrmLstServerHijasValoradas::CriteriosOk()
{
    // Both dates are checked again before the run. Field checks are paused while focus moves back,
    // so the move doesn't set off the field's own exit check.
    for (auto [fecha, mensaje] : {std::pair{oDesde, kDesdeVacia}, std::pair{oHasta, kHastaVacia}})
        if (kit::textToDate(fecha->text()).empty()) {
            ERROR(mensaje);
            kit::PauseChecks pause(checks());
            fecha->setFocus();
            return false;
        }
    return true;
}

bool TFrmLstServerHijasValoradas::ComprobarParto(const QString& codigo)
{
    // Seeks the padded code in the MadreFecha order. The record reached must carry exactly this
    // mother, and because the order adds the date, it is her earliest lambing. The period includes
    // both ends.
    xbase::WorkArea& p = oDbfPartos->workArea();
    const std::string madre = GETTEXTO(padTo(codigo, 10));
    p.seek(madre, true);
    if (p.eof() || p.getString("Madre") != madre) return false;
    const xbase::Date parto = p.getDate("FechaParto");
    return dIni <= parto && parto <= dFin;
}

int TFrmLstServerHijasValoradas::ContarHijas(const QString& sigla)
{
    int n = 0;
    // Only the first two characters of the flock's code are used as the animal-code prefix.
    const std::string prefijo = GETTEXTO(sigla.left(2));
    for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfBajas}) {
        xbase::WorkArea* area = openArea(ds);
        if (!area) continue;
        const int codigo = area->fieldIndexOrThrow("Identific");
        const int cubricion = area->fieldIndexOrThrow("Cubricion");
        area->setOrder("Identific");
        area->seek(prefijo, true);
        for (; !area->eof() && area->getString(codigo).starts_with(prefijo); area->skip()) {
            if (oScr) {
                oScr->Avanza();
                // A cancel returns -1, which Calcula takes as the end of the whole run.
                if (oScr->lCancelar()) return -1;
            }
            if (area->getString(cubricion) == "I" && ComprobarParto(SETTEXTO(area->getString(codigo)))) ++n;
        }
    }
    return n;
}

bool TFrmLstServerHijasValoradas::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    dIni = kit::textToDate(oDesde->text());
    dFin = kit::textToDate(oHasta->text());
    xbase::WorkArea* ganaderias = openArea(oDbfGanaderia);
    // Without the flock or lambings table, the list stays empty and Listado cancels the print with
    // its message.
    if (!ganaderias || !openArea(oDbfPartos)) return true;
    {
        NoticeRef aviso = AVISO(QStringLiteral("Ordenando datos"));
        ADDTEMPTAG(*oDbfPartos, kTagPartos, QStringLiteral("Madre+dtos(fechaParto)"));
        ARESTORE(aviso);
    }
    // Drops the temporary order on every exit from Calcula, a cancelled run included.
    struct Quita {
        kit::TDbfDataSet* partos;
        ~Quita() { DROPTEMPTAGS(*partos); }
    } quita{oDbfPartos};
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    bool cancelado = false;
    TDbfLookup g(*ganaderias);
    ganaderias->setOrder(1);
    for (ganaderias->goTop(); !ganaderias->eof(); ganaderias->skip()) {
        if (g.text("PROLIFIC") != u"S" || g.text("HAYCONTROL") != u"S") continue;
        const QString sigla = g.text("SIGLA");
        const int n = ContarHijas(sigla);
        if (n < 0) {
            cancelado = true;
            break;
        }
        // Only flocks with at least one daughter are listed.
        if (n > 0) aFilas.push_back({sigla, g.text("GANADERO"), n});
    }
    oScr->Close();
    oScr.reset();
    return !cancelado;
}

void TFrmLstServerHijasValoradas::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No se encontraron hijas en las fechas indicadas"));
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Sg."), QStringLiteral("Ganadería"), QStringLiteral("Hijas")},
                                       {PrnLeft, PrnLeft, PrnRight}));
    // The flock code, name and count columns; the count column is right-aligned.
    prn.SetCols({10, 50, 20});
    int total = 0;
    for (const Fila& f : aFilas) {
        prn.ColLinea();
        prn.ColPrintStr({f.cSigla, f.cGanadero});
        prn.Right();
        prn.ColPrintNum(f.nHijas);
        prn.Left();
        total += f.nHijas;
    }
    prn.ColRaya();
    prn.ColLineaCierre();
    // The closing line gives the number of flocks listed and the sum of their daughters.
    prn.ColPrintStr({QString(), QStringLiteral("Total ") + QString::number(aFilas.size()) + QStringLiteral(" ganaderías")});
    prn.Right();
    prn.ColPrintNum(total);
    prn.Left();
    prn.ClosePrint();
}

void MNULSTSERVERHIJASVALORADAS(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstServerHijasValoradas>(QStringLiteral("TFrmLstServerHijasValoradas"), parent);
}
