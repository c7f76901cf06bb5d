/*
 * Builds reports on male lambs from a range of lambing dates, on top of the insemination tables.
 * The shared base opens those tables, offers the range (by default from today less the longest
 * gestation to today less the shortest), and picks the flock code, the code to show and the Filovi
 * mark. One report walks the coverings that could give lambings in the range, keeps each live male
 * lamb and ranks them by the mean of sire and dam genetic values. The other walks the male
 * lambings of the flock's mothers, filters the mothers by genetic value and lambings, and adds
 * each mother's litter and leaving figures and her covering.
 */
#include "reports/reproduction/FrmLstInsMachos.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Gestacion.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <map>
#include <set>

TFrmLstInsMachosBase::TFrmLstInsMachosBase(QWidget* parent, const QString& caption) : TFrmLstInsTablas(parent)
{
    SetCaption(caption);
    cZolta = QStringLiteral("ZOLTA");
    ReportDialog::CreateForm(true);
    AbreTablasInseminacion();
    AddDateRange(QStringLiteral("Desde la fecha de parto:"), QStringLiteral("Hasta la fecha de parto:"));
}

void TFrmLstInsMachosBase::FormInitialize()
{
    ReportDialog::FormInitialize();
    // Lambing dates from today less kGestacionMax to today less kGestacionMin, as the initial
    // range.
    oDesde->setText(kit::dateToText(kit::today().addDays(-kGestacionMax)));
    oHasta->setText(kit::dateToText(kit::today().addDays(-kGestacionMin)));
    IniciaValoresInseminacion();
}

bool TFrmLstInsMachosBase::CriteriosOk()
{
    return FECHASCUBRICIONOK(*this, oDesde, oHasta);
}

void TFrmLstInsMachosBase::Cabecera(QStringList& cab)
{
    cab << QStringLiteral("Paridera desde ") + DTOC2(dDesde) + QStringLiteral(" hasta ") + DTOC2(dHasta);
}

// In server mode the flock comes from cGanaderia, otherwise from the application's own code.
QString TFrmLstInsMachosBase::Ganaderia() const { return shell::ESSERVER() ? cGanaderia() : kit::AppData().cSigla(); }

QString TFrmLstInsMachosBase::Muestra(const QString& codigo)
{
    return lShowCrotal ? GETCROTALSANEAMIENTO(codigo, registrosDe(this)) : codigo;
}

QString TFrmLstInsMachosBase::Filovi(const QString& codigo)
{
    // A single space keeps the one-character column filled when no register record has a Filovi
    // date. Any record with one gives "F".
    QString filovi = QStringLiteral(" ");
    BUSCAREGISTROS(oDbfGenealo, oDbfAuxiliar, oDbfBajas, codigo, [&](TDbfLookup& l, char) {
        if (!l.date("Filovi").empty()) filovi = QStringLiteral("F");
    });
    return filovi;
}

// --- male lambs to bleed

TFrmLstInsMachosASangrar::TFrmLstInsMachosASangrar(QWidget* parent)
    : TFrmLstInsMachosBase(parent, QStringLiteral("Listado de machos a sangrar"))
{
    // The fourth argument pairs each entry with a code by position: the blank entry means any
    // type, then M, C and I.
    oTipo = AddCombo(QStringLiteral("Tipo de inseminación:"),
                     {QString(), QStringLiteral("Monta natural"), QStringLiteral("Cervical"), QStringLiteral("Intrauterina")},
                     QStringLiteral(" MCI"));
    oTipo->setObjectName(QStringLiteral("oTipo"));
    EndLayout();
}

bool TFrmLstInsMachosASangrar::Calcula(ZtPrnSection&)
{
    // The covering and lambing orders are built once per dialog; later runs reuse them.
    if (!lInd_) {
        OrdenaCubricionesPartos();
        lInd_ = true;
    }
    // The index picks one character of " MCI": index 2 gives "C", index 0 gives a space that trims
    // to empty, meaning any type. max(0, …) covers an index of -1 when nothing is selected.
    const QString tipo = QStringLiteral(" MCI").mid(std::max(0, oTipo->currentIndex()), 1).trimmed();
    const QString flock = Ganaderia();
    // The file stamps of both tables are part of the criteria, so cached rows are reused only
    // while neither table has changed.
    Criterios criterios{dDesde, dHasta, tipo, flock, SELLOFICHERO(QString::fromStdString(oDbfCub->workArea().path())),
                        SELLOFICHERO(QString::fromStdString(oDbfPartos->workArea().path()))};
    // The same question on unchanged tables: the rows of the last run.
    const QString sinDatos = QStringLiteral("No existen inseminaciones en el día indicado");
    // A repeat of the same question repeats its empty-result message too.
    if (aGetDatPrevio && *aGetDatPrevio == criterios) {
        if (aDatos.empty()) ERROR(sinDatos);
        return !aDatos.empty();
    }
    // The cache is cleared before the walk, so a cancelled run cannot leave stale rows marked as
    // current.
    aGetDatPrevio.reset();
    aDatos.clear();
    // Both tables in the orders the walk needs (a tag already built is taken back as it is).
    ADDTEMPTAG(*oDbfCub, QStringLiteral("Fecha"), QStringLiteral("Dtos(Fecha)+Padre+Madre"));
    ADDTEMPTAG(*oDbfPartos, QStringLiteral("MadreFecha"), QStringLiteral("Madre+Dtos(FechaParto)"));
    oItem.SetDbf(this);
    xbase::WorkArea& cub = oDbfCub->workArea();
    xbase::WorkArea& partos = oDbfPartos->workArea();
    const int fFecha = cub.fieldIndexOrThrow("Fecha"), fPadre = cub.fieldIndexOrThrow("Padre"),
              fMadre = cub.fieldIndexOrThrow("Madre"), fTipo = cub.fieldIndexOrThrow("Tipo"),
              fObserva = cub.fieldIndexOrThrow("Observa");
    // Coverings from dDesde less the longest gestation to dHasta less the shortest are the ones
    // that can give a lambing inside the range.
    const xbase::Date desde = dDesde.addDays(-kGestacionMax), hasta = dHasta.addDays(-kGestacionMin);
    const std::string gan = GETTEXTO(flock);
    reports::Seleccion sel;
    sel.bWhile = [&] { return cub.getDate(fFecha) <= hasta; };
    sel.bFor = [&] {
        return (tipo.isEmpty() || SETTEXTO(cub.getString(fTipo)).trimmed() == tipo) &&
               (gan.empty() || cub.getString(fMadre).starts_with(gan));
    };
    struct Cub {
        xbase::Date fecha;
        QString padre, madre, observa;
    };
    std::vector<Cub> cubriciones;
    std::vector<Fila> filas;
    const bool completo = Recorre(cub, desde.dtos(), sel, [&] {
        cubriciones.push_back({cub.getDate(fFecha), SETTEXTO(cub.getString(fPadre)).trimmed(), SETTEXTO(cub.getString(fMadre)).trimmed(),
                               SETTEXTO(cub.getString(fObserva)).trimmed()});
    });
    // On cancel, aDatos is already empty and nothing is cached.
    if (!completo) return false;
    // By sire.
    std::stable_sort(cubriciones.begin(), cubriciones.end(), [](const Cub& a, const Cub& b) { return a.padre < b.padre; });
    const int pMadre = partos.fieldIndexOrThrow("Madre"), pFecha = partos.fieldIndexOrThrow("FechaParto"),
              pNum = partos.fieldIndexOrThrow("NumProv"), pBaja = partos.fieldIndexOrThrow("FechaBaja");
    for (const Cub& c : cubriciones) {
        oItem.Get(c.fecha, c.padre, c.madre, c.observa);
        if (!oItem.cTexto.isEmpty() || oItem.aCorderos.empty()) continue;
        bool madreLeida = false;
        double vgMadre = 0, vgPadre = 0;
        QString estrellas, filovi;
        for (const ItemInfIns::Cordero& l : oItem.aCorderos) {
            if (l.cSexo != u"M" || l.lMuerto) continue;
            // Still alive: his record of that mother and lambing has no leaving date.
            const std::string clave = GETTEXTO(padTo(c.madre, 10)) + oItem.dFParto.dtos();
            bool vivo = false;
            for (partos.seek(clave, true);
                 !partos.eof() && partos.getString(pMadre) == GETTEXTO(padTo(c.madre, 10)) && partos.getDate(pFecha) == oItem.dFParto;
                 partos.skip())
                if (SETTEXTO(partos.getString(pNum)).trimmed() == l.cNumero && partos.getDate(pBaja).empty()) vivo = true;
            if (!vivo) continue;
            // Genetic values are read at most once per covering, and only when it has a live male.
            if (!madreLeida) {
                oValGen.GetDatos(c.madre, cTipo);
                vgMadre = oValGen.nVg;
                estrellas = oValGen.cEstrellas;
                filovi = Filovi(c.madre);
                // oValGen is reused for the sire, so the mother's value, stars and Filovi mark
                // must be copied out first. A covering with no sire gets 0.
                vgPadre = c.padre.isEmpty() ? 0 : oValGen.GetDatos(c.padre, cTipo).nVg;
                madreLeida = true;
            }
            // IPE is the mean of both values: a mother at 0.60 and a sire at 1.40 give 1.00.
            filas.push_back({c.madre, c.padre, l.cNumero, oItem.dFParto, vgMadre, vgPadre, (vgPadre + vgMadre) / 2, estrellas, filovi});
        }
    }
    // Highest IPE first. Being stable, ties keep the sire order.
    std::stable_sort(filas.begin(), filas.end(), [](const Fila& a, const Fila& b) { return a.nIpe > b.nIpe; });
    aDatos = std::move(filas);
    aGetDatPrevio = criterios;
    if (aDatos.empty()) {
        ERROR(sinDatos);
        return false;
    }
    return true;
}

void TFrmLstInsMachosASangrar::Listado(ZtPrnEngine& prn)
{
    const double ancho = lShowCrotal ? 28 : 26;
    prn.nMargen = 10;
    prn.SetCols({14, 14, ancho, 3, 5, 11, ancho, 11, 11});
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Cordero"), QStringLiteral("F.Parto"), QStringLiteral("Madre"), QStringLiteral("F"),
                                        QStringLiteral("*"), QStringLiteral("V.G."), QStringLiteral("Padre"), QStringLiteral("V.G."),
                                        QStringLiteral("I.P.E.")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnRight, PrnLeft, PrnRight, PrnRight}));
    for (const Fila& f : aDatos) {
        prn.ColLinea();
        prn.ColPrintStr({f.cCordero, DTOC2(f.dFechaParto), Muestra(f.cMadre), f.cFilovi, f.cEstrellas});
        prn.Right();
        prn.ColPrintCifra(f.nVgMadre, 2);
        prn.Left();
        prn.ColPrintStr(Muestra(f.cPadre));
        prn.Right();
        prn.ColPrint({PrnValue::cifra(f.nVgPadre, 2), PrnValue::cifra(f.nIpe, 2)});
        prn.Left();
    }
    prn.ColRaya();
    prn.ColLineaCierre();
    prn.ColPrintStr(QString::number(aDatos.size()) + QStringLiteral(" machos"));
    prn.ClosePrint();
}

// --- mothers of male lambs

TFrmLstInsMadresConMachos::TFrmLstInsMadresConMachos(QWidget* parent)
    : TFrmLstInsMachosBase(parent, QStringLiteral("Listado de madres con corderos machos"))
{
    oMinVg = AddEdit(QStringLiteral("Valor genético mayor a: "), 60, 7);
    oMinVg->setObjectName(QStringLiteral("oMinVg"));
    // Up to three whole digits and two decimals, with an optional minus and either comma or dot,
    // so "-12,5" is accepted.
    oMinVg->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,3}([.,]\\d{0,2})?")), oMinVg));
    oMinPartos = AddEdit(QStringLiteral("Núm. de partos mínimo:"), 30, 2);
    oMinPartos->setObjectName(QStringLiteral("oMinPartos"));
    oMinPartos->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), oMinPartos));
    oMinVg->setText(QStringLiteral("0"));
    oMinPartos->setText(QStringLiteral("0"));
    EndLayout();
}

void TFrmLstInsMadresConMachos::Madre(TItemMadesConMachos& item)
{
    xbase::WorkArea& partos = oDbfPartos->workArea();
    const std::string madre = GETTEXTO(padTo(item.cMadre, 10));
    // Madre runs inside Calcula's walk over this same table, so the position is saved and
    // restored. Without that the outer walk would resume from this mother's last record.
    const auto posicion = partos.savePosition();
    std::map<int, int> vivos;   // live lamb records per lambing date
    double dias = 0, bajas = 0;
    for (partos.seek(madre, true); !partos.eof() && partos.getString("Madre") == madre; partos.skip()) {
        const xbase::Date fecha = partos.getDate("FechaParto"), baja = partos.getDate("FechaBaja");
        // A record counts as stillborn when it has no offspring or left on the lambing day itself.
        // Such records add no live lamb.
        const bool nacioMuerto = int(partos.getNumber("NCrias")) == 0 || (!baja.empty() && baja == fecha);
        if (!nacioMuerto) vivos[fecha.julian()] += 1;
        if (!baja.empty()) {
            dias += baja - fecha;
            bajas += 1;
        }
    }
    partos.restorePosition(posicion);
    // Lambings are the distinct dates with at least one live lamb record. A date where all lambs
    // were stillborn does not count.
    item.nPartos = double(vivos.size());
    const int camada = vivos.count(item.dFechaParto.julian()) ? vivos[item.dFechaParto.julian()] : 0;
    // The live lambs of this lambing give the type: 1 S, 2 D, 3 T, 4 or more C, none a space.
    item.cTipoNac = camada <= 0 ? QStringLiteral(" ") : camada == 1 ? QStringLiteral("S") : camada == 2 ? QStringLiteral("D")
                  : camada == 3                     ? QStringLiteral("T")
                                                    : QStringLiteral("C");
    // Mean days from lambing to leaving over every record with a leaving date (stillborn ones add
    // 0 days). Two records leaving after 30 and 40 days give 35; no leavings give 0.
    item.nRetirada = bajas ? dias / bajas : 0;
    // Her first covering of the window that gave this lambing.
    xbase::WorkArea& cub = oDbfCub->workArea();
    const auto posCub = cub.savePosition();
    const xbase::Date desde = item.dFechaParto.addDays(-kGestacionMax), hasta = item.dFechaParto.addDays(-kGestacionMin);
    // Needs the covering table in Madre order, set by Calcula. The soft seek lands on the first
    // covering at or after the window's start.
    for (cub.seek(madre + desde.dtos(), true); !cub.eof() && cub.getString("Madre") == madre; cub.skip()) {
        // Only the first covering inside the window is used. When none falls inside it, cPadre and
        // cTipoCub keep the values the item was built with.
        if (cub.getDate("Fecha") > hasta) break;
        item.cPadre = SETTEXTO(cub.getString("Padre")).trimmed();
        const QString t = SETTEXTO(cub.getString("Tipo")).trimmed();
        item.cTipoCub = t == u"C" || t == u"I" ? QStringLiteral("IA") : t == u"M" ? QStringLiteral("MN") : QString();
        break;
    }
    cub.restorePosition(posCub);
}

bool TFrmLstInsMadresConMachos::Calcula(ZtPrnSection&)
{
    if (!lInd_) {
        NoticeRef aviso = AVISO(QStringLiteral("Ordenando partos"));
        ADDTEMPTAG(*oDbfPartos, QStringLiteral("MadreFecha"), QStringLiteral("Madre+Dtos(FechaParto)"));
        ARESTORE(aviso);
        lInd_ = true;
    }
    // Madre relies on both orders set here, for its own seeks on each row.
    oDbfCub->workArea().setOrder("Madre");
    xbase::WorkArea& partos = oDbfPartos->workArea();
    partos.setOrder("MadreFecha");
    aDatos.clear();
    const double minVg = oMinVg->text().trimmed().replace(u',', u'.').toDouble();
    // An empty field converts to 0, which filters nothing.
    const double minPartos = oMinPartos->text().trimmed().toDouble();
    // Unlike Ganaderia(), an empty flock falls back to the application's code even in server mode.
    const QString flock = cGanaderia().isEmpty() ? kit::AppData().cSigla() : cGanaderia();
    const std::string gan = GETTEXTO(flock);
    reports::Seleccion sel;
    // In MadreFecha order the flock's mothers lie together from the seek on `gan`, so the walk
    // ends at the first mother of another flock.
    sel.bWhile = [&] { return partos.getString("Madre").starts_with(gan); };
    sel.bFor = [&] {
        const xbase::Date d = partos.getDate("FechaParto");
        // An abortion is stored with a sex too, but it is no lamb.
        return partos.getString("Sexo") == "M" && partos.getNumber("NCrias") > 0 && d >= dDesde && d <= dHasta;
    };
    std::vector<TItemMadesConMachos> filas;
    const bool completo = Recorre(partos, gan, sel, [&] {
        const QString madre = SETTEXTO(partos.getString("Madre")).trimmed();
        oValGen.GetDatos(madre, cTipo);
        // Mothers below either minimum are skipped for each male lambing they have.
        if (oValGen.nVg < minVg || oValGen.nPartos < minPartos) return;
        TItemMadesConMachos item(madre, SETTEXTO(partos.getString("NumProv")).trimmed(), partos.getDate("FechaParto"));
        item.nVG = oValGen.nVg;
        item.cEstrellas = oValGen.cEstrellas;
        Madre(item);
        filas.push_back(item);
    });
    if (!completo) return false;
    if (filas.empty()) {
        ERROR(QStringLiteral("No existen partos de machos en las fechas indicadas"));
        return false;
    }
    // Rows end by mother, then by provisional number. Stable sorting keeps date order within equal
    // keys.
    std::stable_sort(filas.begin(), filas.end(), [](const TItemMadesConMachos& a, const TItemMadesConMachos& b) {
        return a.cMadre != b.cMadre ? a.cMadre < b.cMadre : a.cNumProv < b.cNumProv;
    });
    aDatos = std::move(filas);
    return true;
}

void TFrmLstInsMadresConMachos::Listado(ZtPrnEngine& prn)
{
    const double ancho = lShowCrotal ? 28 : 25;
    prn.nMargen = 10;
    prn.SetCols({ancho, 14, 14, 3, 5, 11, 5, ancho, 7, 14});
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Madre"), QStringLiteral("Cordero"), QStringLiteral("F.Parto"), QStringLiteral("T"),
                                        QStringLiteral("NP"), QStringLiteral("V.G."), QStringLiteral("*"), QStringLiteral("Padre"),
                                        QStringLiteral("Cub"), QStringLiteral("Retirada")},
                                       {PrnLeft, PrnLeft, PrnLeft, PrnLeft, PrnRight, PrnRight, PrnLeft, PrnLeft, PrnLeft, PrnRight}));
    for (const TItemMadesConMachos& f : aDatos) {
        prn.ColLinea();
        prn.ColPrintStr({Muestra(f.cMadre), f.cNumProv, DTOC2(f.dFechaParto), f.cTipoNac});
        prn.Right();
        prn.ColPrint({PrnValue::cifra(f.nPartos, 0), PrnValue::cifra(f.nVG, 2)});
        prn.Left();
        prn.ColPrintStr({f.cEstrellas, f.cPadre.isEmpty() ? QString() : Muestra(f.cPadre), f.cTipoCub});
        prn.Right();
        prn.ColPrintCifra(f.nRetirada, 2);
        prn.Left();
    }
    prn.ColRaya();
    prn.ColLineaCierre();
    prn.ColPrintStr(QString::number(aDatos.size()) + QStringLiteral(" madres con corderos machos"));
    prn.ClosePrint();
}

void MNULSTINSMACHOSASANGRAR(QWidget* parent)
{
    // Without the association's genealogy, foundation and leaving registers the report does not
    // open.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")})) return;
    reports::MUESTRAREPORT<TFrmLstInsMachosASangrar>(QStringLiteral("TFrmLstInsMachosASangrar"), parent, false, {"PARTO", "CUB", "TRAT"});
}

void MNULSTINSMADRESCONMACHOS(QWidget* parent)
{
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")})) return;
    reports::MUESTRAREPORT<TFrmLstInsMadresConMachos>(QStringLiteral("TFrmLstInsMadresConMachos"), parent, false, {"PARTO", "CUB", "TRAT"});
}
