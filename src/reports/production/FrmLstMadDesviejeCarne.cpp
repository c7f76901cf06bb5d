/*
 * Lists the ewes of a mother-code range that have few lambings. For each register in turn, it
 * takes the codes in range, counts lambings and lambs from the lamb records through GetPartos,
 * keeps ewes not above the limit and adds their age in years. Genealogy females come first, then
 * the whole auxiliary register. In crossbreeding flocks only, the females still present in the
 * other-animals register follow, and all rows are then sorted by code. Calcula fills aFilas behind
 * a progress screen and Listado prints it, so Calcula must run first.
 */
#include "reports/production/FrmLstMadDesviejeCarne.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/Procesando.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "register/DatosAnimal.h"
#include "reports/production/Madres.h"
#include "xbase/workarea.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

TFrmLstMadDesviejeCarne::TFrmLstMadDesviejeCarne(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de desvieje"), QStringLiteral("Listado de desvieje de madres"));
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    oMadreDesde = AddCodigo(QStringLiteral("Desde la madre:"), QStringLiteral("oMadreDesde"), Lector::Hembra);
    oMadreHasta = AddCodigo(QStringLiteral("Hasta la madre:"), QStringLiteral("oMadreHasta"), Lector::Hembra);
    oPartos = AddEdit(QStringLiteral("Con menos de:"), 35, 3);
    oPartos->setObjectName(QStringLiteral("oPartos"));
    oPartos->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // The default is 2; an empty field reads as 0, which means no limit.
    oPartos->setText(QStringLiteral("2"));
    auto* partos = new QLabel(QStringLiteral("partos"), oBevel1);
    partos->move(oPartos->x() + oPartos->width() + 6, oPartos->y() + 3);
    partos->adjustSize();
    EndLayout();
    // The mother order is set here once, and again in GetPartos before each ewe's lookup.
    oDbfPartos->workArea().setOrder("Madre");
}

int TFrmLstMadDesviejeCarne::Limite() const { return oPartos->text().trimmed().toInt(); }

void TFrmLstMadDesviejeCarne::Cabecera(QStringList& lines)
{
    CABLST(4, lines, oMadreDesde->text().trimmed(), oMadreHasta->text().trimmed(), QStringLiteral("oveja"));
    // Only a non-zero limit adds a line.
    if (Limite() != 0) lines << QStringLiteral("Con menor de ") + QString::number(Limite()) + QStringLiteral(" partos");
}

int TFrmLstMadDesviejeCarne::GetPartos(const QString& oveja, int& crias)
{
    // Lamb records are read by mother, so the order is set on every call.
    oDbfPartos->workArea().setOrder("Madre");
    std::vector<registro::FilaParto> partos;
    registro::addPartos(*oDbfPartos, oveja, partos);
    const registro::ResumenPartos r = registro::resumenPartos(partos);
    // The lamb count comes back through crias, and the lambing count is the return value.
    crias = r.nCrias;
    return r.nPartos;
}

bool TFrmLstMadDesviejeCarne::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    const int limite = Limite();
    const madres::RangoCodigos rango = madres::rangoCodigos(oMadreDesde->text(), oMadreHasta->text());
    const xbase::Date hoy = kit::today();
    // The progress screen is passed to CAMINA for each register and closed after the walks,
    // whatever their outcome.
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo ovejas"));
    // One register after another, each from the lower code in its code order.
    auto registro = [&](kit::TDbfDataSet* ds, const char* tag, const char* campo, const char* fecha,
                        const std::function<bool(xbase::WorkArea&)>& vale) {
        // A register that isn't open is skipped and counts as fully walked.
        if (!ds || !ds->isOpen()) return true;
        xbase::WorkArea& area = ds->workArea();
        area.setOrder(tag);
        const int fCodigo = area.fieldIndexOrThrow(campo), fFecha = area.fieldIndexOrThrow(fecha);
        reports::Seleccion sel;
        sel.bWhile = [&] { return rango.dentro(area.getString(fCodigo)); };
        sel.bFor = [&] { return vale(area); };
        // Each walk starts at the lower code in the register's code order and stops at the first
        // code outside the range.
        area.seek(rango.desde, true);
        return reports::CAMINA(area, sel, oScr.get(), [&] {
            Fila f;
            f.cCodigo = SETTEXTO(area.getString(fCodigo)).trimmed();
            f.nPartos = GetPartos(f.cCodigo, f.nCrias);
            // The limit keeps ewes with up to that many lambings: with 2, a ewe with 2 stays and
            // one with 3 goes, and 0 keeps all. Lambings are counted before age, so a dropped ewe
            // costs no date read.
            if (limite != 0 && f.nPartos > limite) return;
            f.nEdad = registro::edadAnnos(area.getDate(fFecha), hoy);
            aFilas.push_back(f);
        });
    };
    auto hembra = [](xbase::WorkArea& a) { return a.getString("Sexo").starts_with('H'); };
    // The chain stops at the first walk that doesn't finish. The other-animals register is walked
    // only in a crossbreeding flock, and then only for females with no leaving date.
    const bool completo =
        registro(oDbfGenealo, "Identific", "Identific", "Nacimiento", hembra) &&
        registro(oDbfAuxiliar, "Codigo", "Codigo", "FechaI", [](xbase::WorkArea&) { return true; }) &&
        (!kit::AppData().lCruce() || registro(oDbfOtras, "Identific", "Identific", "Nacimiento", [&](xbase::WorkArea& a) {
             return hembra(a) && a.getDate("FechaBaja").empty();
         }));
    oScr->Close();
    oScr.reset();
    if (!completo) return false;
    // A stable sort by code merges the registers' rows, and equal codes keep register order.
    reports::ASORTSTABLE(aFilas, [](const Fila& f) { return f.cCodigo; });
    return true;
}

void TFrmLstMadDesviejeCarne::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(QStringLiteral("No hay ovejas con estas condiciones"));
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    prn.nMargen = 10;
    prn.AbrePrint(cTitulo, aCab,
                  madres::SubCabecera2({QStringLiteral("Código"), QStringLiteral("Edad")},
                                       {QStringLiteral("Oveja"), QStringLiteral("Años"), QStringLiteral("Partos"),
                                        QStringLiteral("Crías"), QStringLiteral("Índice")},
                                       {PrnLeft, PrnRight, PrnRight, PrnRight, PrnRight}));
    prn.SetCols({28, 11, 11, 11, 11});
    for (const Fila& f : aFilas) {
        prn.ColLinea();
        prn.ColPrintStr(crotal ? GETCROTALSANEAMIENTO(f.cCodigo, registros) : f.cCodigo);
        prn.Right();
        prn.ColPrintNum(f.nEdad, 2);
        prn.ColPrintNum(f.nPartos);
        prn.ColPrintNum(f.nCrias);
        prn.ColPrintNum(f.Indice(), 2);
        prn.Left();
    }
    prn.ColRaya();
    // The total counts every row kept.
    prn.PrintLinea(QStringLiteral("Total ") + QString::number(aFilas.size()) + QStringLiteral(" Ovejas"));
    prn.ClosePrint();
}

void MNULSTMADDESVIEJECARNE(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmLstMadDesviejeCarne>(QStringLiteral("TFrmLstMadDesviejeCarne"), parent, false,
                                                    {"PARTO", "OTRAS"});
}
