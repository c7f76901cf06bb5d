/*
 * Works out the lambing interval for one flock or, on the server with no flock chosen, for every
 * flock in the flocks table. For each flock it finds the ewes at the start and end of the chosen
 * range from the genealogy, auxiliary, leaving and crossbreed registers, the distinct lambings in
 * the range, and the ewes with no lambing in the last 365 days. From these it derives the days
 * between lambings and the lambings per ewe per year. Calcula(ZtPrnSection) lists the flocks, may
 * preload treatments and lactations, and calls Calcula(flock, res) for each flock, which in turn
 * asks NoParida about each ewe. Cabecera sets nDias and lTodas. Calcula uses nDias, and Listado
 * uses lTodas to choose a one-flock sheet or a per-flock table.
 */
#include "reports/reproduction/FrmLstResIntervalo.h"

#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/TablaPorCodigo.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "shell/Modos.h"
#include "shell/ServerSets.h"
#include "xbase/workarea.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include <set>
#include <utility>

TFrmLstResIntervalo::TFrmLstResIntervalo(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Intervalo de partos"));
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfTrat = AddTable(QStringLiteral("oDbfTrat"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    // The crossbreed table is only added off the server with lCruce on. Otherwise oDbfCruce stays
    // null when it is handed to TRegistrosPropios.
    if (kit::AppData().lCruce() && !shell::ESSERVER())
        oDbfCruce = AddTable(QStringLiteral("oDbfCruce"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    RegistrosServidor();
    AddFlockBand();
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
    AddTexto(QStringLiteral("Las ovejas del Registro Auxiliar se tomán a partir de los 6 meses de su inscripción"));
    AddTexto(QStringLiteral("En Genealogías se consideran las ovejas mayores de un año"));
    AddTexto(QStringLiteral("El número de ovejas corresponde a la media de ovejas al inicio y final del periodo"));
    EndLayout();
}

void TFrmLstResIntervalo::FormInitialize()
{
    ReportDialog::FormInitialize();
    // The start defaults to a year before today. The end field is left as it is.
    oDesde->setText(kit::dateToText(kit::today().addDays(-365)));
    // The association's lactations, where the association keeps them.
    if (shell::ESSERVER())
        for (const char* name : {"Produc.dbf", "Produc.dat"}) {
            const QFileInfo file(shell::serverFile(QString::fromLatin1(name)));
            if (!file.exists()) continue;
            oProducServidor_ = shell::NEWDATASETSERVER(this, file.path(), file.fileName(),
                                                       file.completeBaseName() + QStringLiteral(".ind"));
            break;
        }
}

bool TFrmLstResIntervalo::CriteriosOk()
{
    // Only a missing date is refused here. The order of the two dates is not checked.
    if (kit::textToDate(oDesde->text()).empty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha inicial"));
        oDesde->setFocus();
        return false;
    }
    if (kit::textToDate(oHasta->text()).empty()) {
        ERROR(QStringLiteral("Ha de indicar la fecha final"));
        oHasta->setFocus();
        return false;
    }
    return true;
}

void TFrmLstResIntervalo::Cabecera(QStringList& cab)
{
    ReportDialog::Cabecera(cab);
    // The interval in days, used both in the header and in the days-between-lambings formula.
    nDias = dHasta - dDesde;
    // The per-flock table is used only on the server with no flock chosen.
    lTodas = shell::ESSERVER() && cGanaderia().isEmpty();
    if (lTodas) cab << QStringLiteral("Días del intervalo estudiado: ") + QString::number(nDias);
}

bool TFrmLstResIntervalo::NoParida(const QString& oveja)
{
    // A ewe with a leaving treatment never counts as not lambed. The preloaded table is used when
    // there is one.
    if (oTratLeidos_ ? TratBaja(*oTratLeidos_, oveja) : TratBaja(*oDbfTrat, oveja)) return false;
    kit::TDbfDataSet* produc = shell::ESSERVER() ? oProducServidor_ : oDbfProduc;
    // Padded to 10 characters to match the stored mother and Ident keys.
    const std::string clave = padTo(oveja, 10).toStdString();
    // Her lambings were seen in the flock's walk.
    if (aParidas_.count(clave)) return false;
    if (oProducLeida_) {
        // Field 1 of each preloaded lactation is its lambing date. One date inside the check
        // window is enough to count her as lambed.
        for (const uint32_t r : oProducLeida_->de(oveja))
            if (const xbase::Date d = oProducLeida_->date(r, 1); d >= dInicio && d <= dFinal) return false;
        return true;
    }
    if (xbase::WorkArea* p = openArea(produc)) {
        TDbfLookup lac(*p);
        // Seeks the first lactation on Ident, then walks forward while the Ident still equals the
        // padded key.
        if (lac.find("Identific", "Ident", oveja, 10)) {
            const int ident = p->fieldIndexOrThrow("Ident");
            const int fecha = p->fieldIndexOrThrow("Fech_Parto");
            for (; !p->eof() && p->getString(ident) == clave; p->skip()) {
                const xbase::Date d = p->getDate(fecha);
                if (d >= dInicio && d <= dFinal) return false;
            }
        }
    }
    // With no lactation table, or no lactation in the window, the ewe counts as not lambed.
    return true;
}

bool TFrmLstResIntervalo::Calcula(const QString& flock, Resultado& res)
{
    // Resets every counter, since the caller may reuse the same Resultado.
    res = {};
    res.cGanaderia = flock;
    const std::string prefijo = GETTEXTO(flock);
    // Lambings: each mother and date once.
    xbase::WorkArea& partos = oDbfPartos->workArea();
    partos.setOrder("Madre");
    const int madre = partos.fieldIndexOrThrow("Madre");
    const int fecha = partos.fieldIndexOrThrow("FechaParto");
    // Keyed on mother and day, so twins of one lambing count once. A ewe with twins on one day and
    // a single lamb later counts 2.
    std::set<std::pair<std::string, int>> lambings;
    aParidas_.clear();
    reports::Seleccion sel;
    sel.bWhile = [&] { return partos.getString(madre).starts_with(prefijo); };
    // The scan starts at the flock prefix, and bWhile ends it after the flock's last mother.
    partos.seek(prefijo, true);
    const bool completo = reports::CAMINA(partos, sel, oScr.get(), [&] {
        const xbase::Date d = partos.getDate(fecha);
        // Two windows are checked. The chosen range counts lambings, and the 365 days up to today
        // mark ewes as lambed for NoParida.
        if (!d.empty() && d >= dDesde && d <= dHasta) lambings.insert({partos.getString(madre), d.julian()});
        if (d >= dInicio && d <= dFinal) aParidas_.insert(partos.getString(madre));
    });
    if (!completo) return false;
    res.nPartos = double(lambings.size());

    // A genealogy ewe counts once she is a year old at the date in question, and an auxiliary one
    // 180 days after her inscription.
    const xbase::Date finGen = dHasta.addDays(-365), iniGen = dDesde.addDays(-365);
    const xbase::Date finAux = dHasta.addDays(-180), iniAux = dDesde.addDays(-180);
    // True only when the date is filled in and not after the limit.
    auto enFecha = [](xbase::Date d, xbase::Date limite) { return !d.empty() && d <= limite; };
    const TRegistrosPropios registros{oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfCruce};
    return RECORREPROPIAS(registros, flock, false, [&](QChar fichero, TDbfLookup& r) {
        oScr->Avanza();
        if (oScr->lCancelar()) return false;
        bool alFinal = false, alInicio = false, pruebaN = false;
        // Genealogy: females only, by birth date. An age limit met at dHasta also makes her a
        // candidate for the not-lambed count.
        if (fichero == u'G') {
            if (r.text("Sexo") != u"H") return true;
            const xbase::Date nac = r.date("Nacimiento");
            alFinal = enFecha(nac, finGen);
            alInicio = enFecha(nac, iniGen);
            pruebaN = alFinal;
        } else if (fichero == u'A') {
            const xbase::Date ins = r.date("FechaI");
            alFinal = enFecha(ins, finAux);
            alInicio = enFecha(ins, iniAux);
            pruebaN = alFinal;
        } else if (fichero == u'B') {
            if (r.text("Sexo") == u"M") return true;
            const xbase::Date nac = r.date("Nacimiento");
            const xbase::Date baja = r.date("FBaja");
            const bool auxiliar = r.text("Tipo_Nac").isEmpty();
            alFinal = enFecha(nac, auxiliar ? finAux : finGen) && !baja.empty() && baja > dHasta;
            alInicio = enFecha(nac, auxiliar ? iniAux : iniGen) && !baja.empty() && baja >= dDesde;
        } else {
            if (r.text("Sexo") != u"H") return true;
            const xbase::Date nac = r.date("Nacimiento");
            const xbase::Date baja = r.date("FechaBaja");
            alFinal = !nac.empty() && nac < finGen && baja.empty();
            alInicio = !nac.empty() && nac < iniGen && (baja.empty() || baja >= dDesde);
            pruebaN = alFinal;
        }
        if (alFinal) res.nFinal += 1;
        if (alInicio) res.nInicio += 1;
        // The auxiliary register keys its ewes by Codigo; the other registers use Identific.
        if (pruebaN && NoParida(r.text(fichero == u'A' ? "Codigo" : "Identific"))) res.nNoParidas += 1;
        return true;
    });
}

bool TFrmLstResIntervalo::Calcula(ZtPrnSection&)
{
    // The not-lambed check always covers the 365 days up to today, whatever range was chosen.
    dFinal = kit::today();
    dInicio = dFinal.addDays(-365);
    aRes.clear();
    QStringList flocks;
    // Off the server, the farm's own code is used. On the server, the chosen flock is used, or
    // else every non-blank SIGLA in the flocks table.
    if (!shell::ESSERVER()) {
        flocks << kit::AppData().cSigla();
    } else if (!cGanaderia().isEmpty()) {
        flocks << cGanaderia();
    } else if (xbase::WorkArea* gan = openArea(findChild<kit::TDbfDataSet*>(QStringLiteral("oDbfGanaderia")))) {
        TDbfLookup keep(*gan);
        for (gan->goTop(); !gan->eof(); gan->skip()) {
            const QString sigla = SETTEXTO(gan->getString("SIGLA")).trimmed();
            if (!sigla.isEmpty()) flocks << sigla;
        }
    }
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    const CierraProceso cierra(oScr);
    // Over several flocks the treatments and lactations are read once, not sought ewe by ewe.
    const auto suelta = qScopeGuard([this] {
        oTratLeidos_.reset();
        oProducLeida_.reset();
    });
    // Preloading only happens for more than one flock.
    if (flocks.size() > 1) {
        if (openArea(oDbfTrat))
            oTratLeidos_ = std::make_shared<const TablaPorCodigo>(oDbfTrat->workArea(), "Identific",
                                                                  std::vector<const char*>{"Ident", "Tratamien"});
        if (kit::TDbfDataSet* produc = shell::ESSERVER() ? oProducServidor_ : oDbfProduc; openArea(produc))
            oProducLeida_ = LEELACTACIONES(*produc);
    }
    for (const QString& flock : flocks) {
        Resultado res;
        if (!Calcula(flock, res)) return false;
        // With 101 ewes at the start and 100 at the end, nOvejas is 100.5, which is printed with
        // one decimal.
        res.nOvejas = (res.nInicio + res.nFinal) / 2;
        // Days divided by lambings per ewe. For 365 days, 120 lambings and 100 ewes, that is 365 /
        // 1.2 ≈ 304.2 days, and 365 / 304.2 gives 1.2 lambings per ewe per year. Zero lambings or
        // ewes give 0 for both.
        res.nDiasEntre = res.nPartos > 0 && res.nOvejas > 0 ? nDias / (res.nPartos / res.nOvejas) : 0;
        res.nPartosAno = res.nDiasEntre > 0 ? 365 / res.nDiasEntre : 0;
        aRes.push_back(res);
    }
    return true;
}

void TFrmLstResIntervalo::Listado(ZtPrnEngine& prn)
{
    if (!lTodas) {
        // With no result, every figure prints as 0.
        const Resultado r = aRes.empty() ? Resultado{} : aRes.front();
        prn.nMargen = 40;
        prn.AbrePrint(cTitulo, aCab);
        prn.SetCols({45, 13});
        prn.IncRow(2);
        auto linea = [&](const QString& texto, double valor, int decimales) {
            prn.ColLinea();
            prn.ColPrintStr(texto);
            prn.Right();
            // A figure of the sheet shows its 0.
            prn.ColPrintStr(prnNumText(valor, decimales));
            prn.Left();
        };
        // Half a ewe shows.
        linea(QStringLiteral("Ovejas al inicio:"), r.nInicio, 0);
        linea(QStringLiteral("Ovejas al final:"), r.nFinal, 0);
        linea(QStringLiteral("Número de ovejas:"), r.nOvejas, r.nOvejas == int(r.nOvejas) ? 0 : 1);
        linea(QStringLiteral("Ovejas no paridas:"), r.nNoParidas, 0);
        linea(QStringLiteral("Días del intervalo estudiado:"), nDias, 0);
        linea(QStringLiteral("Número de partos:"), r.nPartos, 0);
        linea(QStringLiteral("Días entre partos:"), r.nDiasEntre, 0);
        linea(QStringLiteral("Partos por oveja y año:"), r.nPartosAno, 2);
        prn.ClosePrint();
        return;
    }
    prn.nMargen = 10;
    prn.SetCols({21, 22, 22, 22, 35, 22});
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Ganaderia"), QStringLiteral("Nº Ovejas"), QStringLiteral("No paridas"),
                                        QStringLiteral("Nº Partos"), QStringLiteral("Dias entre partos"), QStringLiteral("Partos O/A")},
                                       {PrnLeft, PrnRight, PrnRight, PrnRight, PrnRight, PrnRight}));
    for (const Resultado& r : aRes) {
        // Flocks with no lambing in the range are left out of the table.
        if (r.nPartos <= 0) continue;
        prn.ColLinea();
        prn.ColPrintStr(r.cGanaderia);
        prn.Right();
        prn.ColPrintNum(r.nOvejas, r.nOvejas == int(r.nOvejas) ? 0 : 1);
        // Not-lambed ewes, lambings and days between lambings fill the next three columns.
        prn.ColPrintNum({r.nNoParidas, r.nPartos, r.nDiasEntre});
        prn.ColPrintNum(r.nPartosAno, 2);
        prn.Left();
    }
    prn.ColRaya();
    prn.ClosePrint();
}

void MNULSTRESINTERVALO(QWidget* parent)
{
    // Nothing opens unless these association registers are present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat"), QStringLiteral("produc.dat")})) return;
    // Opens the dialog with "PARTO", "TRAT" and "OTRAS" passed to MUESTRAREPORT.
    reports::MUESTRAREPORT<TFrmLstResIntervalo>(QStringLiteral("TFrmLstResIntervalo"), parent, false, {"PARTO", "TRAT", "OTRAS"});
}
