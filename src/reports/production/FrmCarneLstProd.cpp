/*
 * Lists meat-scheme ewes by their production. Calcula creates a temporary table, and Cargar walks
 * the lambing register grouped by mother, writing one row for each mother with a lambing in the
 * date window. Calcula then indexes the table by the chosen order. Listado walks that index,
 * filters by lambs per lambing, genetic value and Maedi, and prints. CriteriosOk reads the numeric
 * bounds that Cabecera echoes in the header. oValGen is tied to the dialog in FormInitialize,
 * loaded with the meat evaluations during Cargar and cleared afterwards.
 */
#include "reports/production/FrmCarneLstProd.h"
#include "reports/production/Madres.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "register/DatosAnimal.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScopeGuard>

#include <cmath>
#include <map>
#include <memory>

namespace {

// One key per order entry: mother by the last 5 characters of Ident, production, lambings
// descending through 1000 - Partos, then lambs; the last three end with the production index.
const QStringList kClaves{QStringLiteral("Right( Ident, 5)"), QStringLiteral("IndProd"),
                          QStringLiteral("Str(1000 - Partos, 3) + Str( IndProd, 5)"),
                          QStringLiteral("IndCrias + Str( IndProd, 5)")};

// A comma is taken as the decimal point, so "1,50" reads 1.5.
double decimal(const QLineEdit* edit) { return edit->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(); }

QLineEdit* mascara(QLineEdit* edit, const QString& patron, const QString& inicial)
{
    // The validator is parented to the edit, which deletes it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), edit));
    edit->setText(inicial);
    return edit;
}

// Higher production gives a lower index, so an ascending index lists the best producers first;
// 1.75 gives 825. The small epsilon stops 1.15 * 100 (114.999…) from flooring to 114.
int indice(double crias) { return 1000 - int(std::floor(crias * 100 + 1e-9)); }

} // namespace

TFrmCarneLstProd::TFrmCarneLstProd(QWidget* parent) : TFrmLstProdBase(parent)
{
    lFechasHoy = false;
    SetCaption(QStringLiteral("Listado de producciones"));
    setProperty("helpTopic", QString());
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfVgCarne = AddTable(QStringLiteral("oDbfVgCarne"), QStringLiteral("VgCarne.dat"), QStringLiteral("VgCarne.ind"));
    oDbfVgLeche = AddTable(QStringLiteral("oDbfVgLeche"), QStringLiteral("VgLeche.dat"), QStringLiteral("VgLeche.ind"));
    oDbfMaedi = AddTable(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
    RegistrosServidor({QStringLiteral("MAEDI"), QStringLiteral("VGCARNE"), QStringLiteral("VGLECHE")});
    AddFlockBand();
    // The last argument preselects entry 1, "Producción".
    AddOrdenYRango({QStringLiteral("Madre"), QStringLiteral("Producción"), QStringLiteral("Número partos"),
                    QStringLiteral("Número crías")},
                   1);
    AddDateRange(QStringLiteral("Parto desde:"), QStringLiteral("Parto hasta:"));
    // One optional digit and at most two decimals, so "2,5" is accepted and "12" is refused.
    const QString crias = QStringLiteral("\\d?([.,]\\d{0,2})?");
    oCriasDesde = mascara(AddEdit(QStringLiteral("Crías / parto mayor a:"), 45, 4), crias, QStringLiteral("0,00"));
    oCriasDesde->setObjectName(QStringLiteral("oCriasDesde"));
    oCriasHasta = mascara(AddEdit(QStringLiteral("Crías / parto inferior a:"), 45, 4), crias, QStringLiteral("9,99"));
    oCriasHasta->setObjectName(QStringLiteral("oCriasHasta"));
    // Up to three digits with an optional minus sign.
    const QString vg = QStringLiteral("-?\\d{0,3}");
    oVgDesde = mascara(AddEdit(QStringLiteral("Valor genético mayor a:"), 45, 4), vg, QStringLiteral("0"));
    oVgDesde->setObjectName(QStringLiteral("oVgDesde"));
    oVgHasta = mascara(AddEdit(QStringLiteral("e inferior a:"), 45, 4), vg, QStringLiteral("999"));
    oVgHasta->setObjectName(QStringLiteral("oVgHasta"));
    oMaedi = AddCombo(QStringLiteral("Indicar Maedi:"), {QStringLiteral("Todas"), QStringLiteral("Si"), QStringLiteral("No")},
                      QStringLiteral("TSN"));
    oMaedi->setObjectName(QStringLiteral("oMaedi"));
    AddMostrar();
    EndLayout();
}

void TFrmCarneLstProd::FormInitialize()
{
    TFrmLstProdBase::FormInitialize();
    oValGen.New(this);
}

QChar TFrmCarneLstProd::Estado(const QString& codigo)
{
    return ESTADOOVEJA(codigo, oDbfGenealo, oDbfAuxiliar, oDbfBajas, oDbfOtras);
}

bool TFrmCarneLstProd::EnMaedi(const QString& codigo)
{
    // Without an open Maedi register no ewe counts as having Maedi.
    if (!oDbfMaedi || !oDbfMaedi->isOpen()) return false;
    xbase::WorkArea& a = oDbfMaedi->workArea();
    a.setOrder(1);
    return a.seek(GETTEXTO(padTo(codigo, 10)));
}

bool TFrmCarneLstProd::CriteriosOk()
{
    nCriasDesde = decimal(oCriasDesde);
    nCriasHasta = decimal(oCriasHasta);
    // Unlike the lambs bounds, no comma is replaced here; the mask allows only whole numbers.
    nVgDesde = oVgDesde->text().trimmed().toDouble();
    nVgHasta = oVgHasta->text().trimmed().toDouble();
    Rango();
    return true;
}

void TFrmCarneLstProd::Cabecera(QStringList& lines)
{
    CABLST(4, lines, oOvejaDesde->text().trimmed(), oOvejaHasta->text().trimmed(), QStringLiteral("oveja"));
    // The defaults 0 and 9.99 (and 0 and 999 below) mean "no bound", so header lines appear only
    // for bounds the user changed.
    const bool criasDesde = nCriasDesde != 0, criasHasta = nCriasHasta != 9.99;
    if (criasDesde && criasHasta)
        lines << QStringLiteral("Media crías / parto mayor a ") + NTRIM(nCriasDesde, 2) + QStringLiteral(" e inferior a ") +
                     NTRIM(nCriasHasta, 2);
    else if (criasDesde) lines << QStringLiteral("Media crías / parto mayor a ") + NTRIM(nCriasDesde, 2);
    else if (criasHasta) lines << QStringLiteral("Media crías / parto inferior a ") + NTRIM(nCriasHasta, 2);
    const bool vgDesde = nVgDesde != 0, vgHasta = nVgHasta != 999;
    if (vgDesde && vgHasta)
        lines << QStringLiteral("V. G. mayor de ") + NTRIM(nVgDesde) + QStringLiteral(" e inferior a ") + NTRIM(nVgHasta);
    else if (vgDesde) lines << QStringLiteral("V. G. mayor de ") + NTRIM(nVgDesde);
    else if (vgHasta) lines << QStringLiteral("V. G. inferior a ") + NTRIM(nVgHasta);
    if (oMaedi->currentIndex() == 1) lines << QStringLiteral("Ovejas con Maedi");
    else if (oMaedi->currentIndex() == 2) lines << QStringLiteral("Ovejas sin Maedi");
    CabeceraMostrar(lines);
}

bool TFrmCarneLstProd::Cargar(xbase::WorkArea& t)
{
    xbase::WorkArea& area = oDbfPartos->workArea();
    // Ordering by Madre makes each mother's records contiguous, which the grouping loop below
    // depends on.
    area.setOrder("Madre");
    const int fMadre = area.fieldIndexOrThrow("Madre"), fParto = area.fieldIndexOrThrow("FechaParto"),
              fCrias = area.fieldIndexOrThrow("NCrias"), fBaja = area.fieldIndexOrThrow("FechaBaja"),
              fMotivos = area.fieldIndexOrThrow("Motivos");
    // An empty cHasta leaves no upper limit on the mother code.
    const std::string tope = cHasta.isEmpty() ? std::string() : GETTEXTO(padTo(cHasta, 10));
    const xbase::Date hoy = kit::today();
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    // The registers and meat evaluations of every mother read once, not sought one by one.
    const registro::RegistrosLeidos registros(oDbfGenealo, oDbfBajas, oDbfAuxiliar);
    oValGen.LeeEvaluaciones(QStringLiteral("C"));
    // Clears the loaded evaluations on every way out of Cargar, cancel included.
    const auto olvida = qScopeGuard([this] { oValGen.New(); });
    area.seek(ClaveTexto(cDesde), true);
    bool completo = true;
    while (!area.eof()) {
        const std::string madre = area.getString(fMadre);
        // Because the area is ordered by mother, the first code past the limit ends the whole
        // walk.
        if (!tope.empty() && madre > tope) break;
        oScr->Avanza();
        if (oScr->lCancelar()) {
            // A cancelled walk returns false, and Calcula then drops the table.
            completo = false;
            break;
        }
        // Her records: the lambs of each lambing date, the sold ones' days to sale.
        std::map<xbase::Date, int> partos;
        bool enVentana = false;
        double diasVenta = 0;
        int vendidos = 0;
        // Consumes every record of this mother, so the outer loop resumes on the next mother.
        for (; !area.eof() && area.getString(fMadre) == madre; area.skip()) {
            const xbase::Date parto = area.getDate(fParto);
            // One lambing inside the date window admits the mother, but all her lambings are
            // counted.
            enVentana |= EnFechas(parto);
            // Creating the entry before the lamb test makes a lambing with no live lamb still
            // count as a lambing.
            int& crias = partos[parto];
            if (area.getNumber(fCrias) <= 0) continue;
            ++crias;
            const xbase::Date baja = area.getDate(fBaja);
            // A lamb counts as sold when it has a leaving date and its motives start with
            // "VENDIDO" in any case; its days from birth to leaving are summed.
            if (!baja.empty() && SETTEXTO(area.getString(fMotivos)).left(7).toUpper() == QLatin1String("VENDIDO")) {
                diasVenta += baja - parto;
                ++vendidos;
            }
        }
        const QString codigo = SETTEXTO(madre).trimmed();
        if (codigo.isEmpty() || !enVentana) continue;
        // Her state and age from the registers read once. A male of the genealogy or culled
        // register (his meat value may be a pedigree index from the record the register stands
        // on) and an animal in no register are sought as before.
        const registro::DatosRegistro r = registro::leeRegistro(codigo, QStringLiteral("GAB"), registros);
        TEdadOveja e;
        if (!r.enRegistro() || (r.cFile != u"A" && r.cSexo == u"M")) {
            if (!MuestraEstado(Estado(codigo))) continue;
            e = EDADOVEJA(codigo, oDbfGenealo, oDbfAuxiliar, oDbfBajas);
        } else {
            if (!MuestraEstado(ESTADOREGISTRO(r.cFile.at(0)))) continue;
            e = EDADREGISTRO(r.cFile.at(0), r.dNace, r.dBaja, hoy);
        }
        // A non-registered ewe: from her birth to her leaving, or to today.
        if (e.cRegistro.isNull() && oDbfOtras && oDbfOtras->isOpen()) {
            xbase::WorkArea& o = oDbfOtras->workArea();
            o.setOrder(1);
            if (o.seek(GETTEXTO(padTo(codigo, 10)))) {
                e.dNacimiento = o.getDate("Nacimiento");
                const xbase::Date fin = o.getDate("FechaBaja").empty() ? hoy : o.getDate("FechaBaja");
                if (!e.dNacimiento.empty()) e.nDias = fin - e.dNacimiento;
            }
        }
        // Days become years, so 730 days give 2.0; an animal without a known age is skipped on the
        // next line.
        const double edad = e.nDias / 365.0;
        if (edad <= 0) continue;
        const int nPartos = int(partos.size());
        int nCrias = 0;
        for (const auto& p : partos) nCrias += p.second;
        // The map is ordered by date, so its first and last keys are her first and last lambing;
        // it is never empty, because the inner loop ran at least once.
        const xbase::Date primero = partos.begin()->first, ultimo = partos.rbegin()->first;
        // Her age at her first lambing; the auxiliary register gives no birth.
        double primer = 0;
        if (!e.dNacimiento.empty() && !primero.empty()) primer = std::max(0.0, (primero - e.dNacimiento) / 365.0);
        // The mean gap between lambings: three lambings with 730 days between the first and the
        // last give 365.
        double intervalo = nPartos > 1 ? double(ultimo - primero) / (nPartos - 1) : 0;
        // A negative or implausibly large gap is stored as 0.
        if (intervalo < 0 || intervalo > 99999) intervalo = 0;
        const double produccion = double(nCrias) / nPartos;
        oValGen.GetDatos(codigo, QStringLiteral("C"));
        // A figure too wide for the listing (a birth typed a century early, a sale years late)
        // leaves her row out, said so, and the listing goes on.
        madres::anadeFila(t, codigo, [&] {
            t.putString("IDENT", GETTEXTO(codigo));
            t.putNumber("EDAD", edad);
            t.putNumber("PRIMER", primer);
            t.putNumber("PARTOS", nPartos);
            t.putNumber("CRIAS", nCrias);
            t.putNumber("PRODUCCION", produccion);
            t.putNumber("INTERVALO", intervalo);
            t.putNumber("INDPROD", indice(produccion));
            t.putString("INDCRIAS",
                        nCrias > 0 ? QString::number(10000 - nCrias).rightJustified(4).toStdString() : std::string("ZZZZ"));
            // The mean days to sale over sold lambs only; 0 when none was sold.
            t.putNumber("DIASCRIAS", vendidos > 0 ? diasVenta / vendidos : 0);
            t.putNumber("VG", oValGen.nVg);
            t.putNumber("ESTRELLAS", oValGen.nEstrellas);
        });
    }
    oScr->Close();
    oScr.reset();
    return completo;
}

bool TFrmCarneLstProd::Calcula(ZtPrnSection& seccion)
{
    oTabla = std::make_unique<reports::TTmpTabla>(
        seccion, std::vector<xbase::FieldDef>{{"IDENT", 'C', 10, 0},      {"EDAD", 'N', 5, 2},   {"PRIMER", 'N', 5, 2},
                                              {"PARTOS", 'N', 3, 0},      {"CRIAS", 'N', 4, 0},  {"PRODUCCION", 'N', 6, 2},
                                              {"INTERVALO", 'N', 5, 0},   {"INDPROD", 'N', 5, 0}, {"INDCRIAS", 'C', 4, 0},
                                              {"DIASCRIAS", 'N', 6, 2},   {"VG", 'N', 4, 0},     {"ESTRELLAS", 'N', 1, 0}},
        QStringLiteral("Tmp"));
    // A failed or cancelled load discards the partial table, and no listing follows.
    if (!Cargar(oTabla->area())) {
        oTabla.reset();
        return false;
    }
    // An order index without a key falls back to the production key.
    oTabla->Indexa(kClaves.value(oOrden->currentIndex(), kClaves[1]));
    return true;
}

void TFrmCarneLstProd::Listado(ZtPrnEngine& prn)
{
    // The Maedi column appears only when "Todas" is chosen, since otherwise every row shown has
    // the same value.
    const bool conMaedi = oMaedi->currentIndex() == 0;
    std::vector<double> anchos{26, 13, 11, 11, 11, 11, 16, 11, 16, 6};
    QStringList primera{QStringLiteral("Código"), QStringLiteral("Edad"), QStringLiteral("Primer"), QString(), QString(),
                        QString(), QStringLiteral("Intervalo"), QString(), QStringLiteral("Días Vta.")};
    QStringList segunda{QStringLiteral("Oveja"), QStringLiteral("Años"),  QStringLiteral("Parto"),  QStringLiteral("Partos"),
                        QStringLiteral("Crías"), QStringLiteral("Media"), QStringLiteral("Partos"), QStringLiteral("V.G."),
                        QStringLiteral("Cordero"), QStringLiteral("Est")};
    if (conMaedi) {
        anchos.push_back(11);
        segunda << QStringLiteral("Maedi");
    }
    // The two heading lines are copied into the block, which runs at each page head.
    const PrnBlock cabecera = [primera, segunda](ZtPrnEngine& p) {
        const bool bold = p.Bold(true);
        for (const QStringList& linea : {primera, segunda}) {
            p.ColLinea();
            p.ColPrintStr(linea);
        }
        p.Bold(bold);
        p.ColRaya();
    };
    // "Producción" walks its index over the range of lambs per lambing; the other orders
    // filter on the stored figure.
    const bool porProduccion = oOrden->currentIndex() == 1;
    // The bounds swap because the index falls as production rises: 0,00 to 9,99 gives indices 1 to
    // 1000. The walk skips rows below indDesde and stops past indHasta.
    const int indDesde = indice(nCriasHasta), indHasta = indice(nCriasDesde);
    const bool criasDesde = nCriasDesde != 0, criasHasta = nCriasHasta != 9.99;
    const bool crotal = kit::AppData().lShowCrotal();
    xbase::WorkArea& t = oTabla->area();
    int n = 0;
    for (t.goTop(); !t.eof(); t.skip()) {
        const double produccion = t.getNumber("PRODUCCION");
        if (porProduccion) {
            const int ind = int(t.getNumber("INDPROD"));
            if (ind < indDesde) continue;
            if (ind > indHasta) break;
        } else if ((criasDesde && produccion < nCriasDesde) || (criasHasta && produccion > nCriasHasta)) {
            continue;
        }
        const double vg = t.getNumber("VG");
        // The genetic-value bounds always apply and are inclusive.
        if (vg < nVgDesde || vg > nVgHasta) continue;
        const QString codigo = SETTEXTO(t.getString("IDENT")).trimmed();
        const bool maedi = EnMaedi(codigo);
        if ((oMaedi->currentIndex() == 1 && !maedi) || (oMaedi->currentIndex() == 2 && maedi)) continue;
        // Printing opens at the first row that passes, so with no rows only the cancel below runs.
        if (n++ == 0) {
            prn.nMargen = 5;
            prn.AbrePrint(cTitulo, aCab, cabecera);
            prn.SetCols(anchos);
        }
        prn.ColLinea();
        // With the ear-tag option set, the sanitation tag is printed instead of the code.
        prn.ColPrintStr(crotal ? GETCROTALSANEAMIENTO(codigo, registrosDe(this)) : codigo);
        prn.Right();
        prn.ColPrintNum({t.getNumber("EDAD"), t.getNumber("PRIMER")}, 2);
        prn.Center();
        prn.ColPrintNum({t.getNumber("PARTOS"), t.getNumber("CRIAS")});
        prn.Right();
        prn.ColPrintNum(produccion, 2);
        prn.ColPrintNum({t.getNumber("INTERVALO"), vg});
        prn.ColPrintNum(t.getNumber("DIASCRIAS"), 2);
        prn.Left();
        // The star count is printed as asterisks, so 3 gives "***".
        prn.ColPrintStr(QString(int(t.getNumber("ESTRELLAS")), QLatin1Char('*')));
        if (conMaedi) prn.ColPrintStr(maedi ? QStringLiteral("Maedi") : QString());
    }
    if (n == 0) prn.CancelPrint(QStringLiteral("No hay datos de producciones"));
    prn.ColRaya();
    double ancho = 0;
    for (double a : anchos) ancho += a;
    // A single column as wide as all the columns plus their separators carries the total line; the
    // widths are restored afterwards. With 11 columns there are 10 separators.
    prn.SetCols({ancho + prn.nSepCol * double(anchos.size() - 1)});
    prn.ColLinea();
    prn.ColPrintStr(QStringLiteral("Total ") + QString::number(n) + QStringLiteral(" Ovejas"));
    prn.SetCols(anchos);
    prn.ClosePrint();
}

void MNUCARNELSTPROD(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmCarneLstProd>(QStringLiteral("TFrmCarneLstProd"), parent, false,
                                             {"PARTO", "GENEALO", "AUXILIAR", "BAJAS", "VGCARNE", "VGLECHE", "MAEDI"});
}
