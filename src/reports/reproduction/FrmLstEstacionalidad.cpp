/*
 * Counts the lambings of each mother by calendar month. For one flock it gives either a total
 * line, or one line per ewe followed by the total. In the server modes with no flock typed it
 * gives one total line per flock code plus a grand total. Cabecera copies the dialog's choices
 * into members. Calcula adds temporary tags keyed on the mother's code without its first two
 * characters and fills aLineas and aTotal through GetDatos, which walks each ewe's lambings,
 * filters them and counts one per distinct date. Listado turns each line into month, quarter or
 * semester columns with Agrupar.
 */
#include "reports/reproduction/FrmLstEstacionalidad.h"

#include "common/DbfLookup.h"
#include "common/Gestacion.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/Form.h"
#include "shell/Modos.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <numeric>
#include <set>

namespace {

// Name of the temporary tag that Calcula adds to the lambings and matings tables, on the mother's
// code from its third character on.
const QString kIdUnico = QStringLiteral("IdUnico");

} // namespace

TFrmLstEstacionalidad::TFrmLstEstacionalidad(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Informe de estacionalidad"));
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfCub = AddTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"), QStringLiteral("cubricio.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    RegistrosServidor();
    AddFlockBand();
    // One digit with its up-down buttons, in the place of an edit.
    QLineEdit* sitio = AddEdit(QStringLiteral("Mínimo nº de partos:"), 45, 1);
    // The spin box takes the geometry of the edit laid out for it, and that placeholder is then
    // deleted, so the layout keeps its spacing. It allows 0 to 9 and starts at 4.
    oMinPartos = new QSpinBox(sitio->parentWidget());
    oMinPartos->setObjectName(QStringLiteral("oMinPartos"));
    oMinPartos->setRange(0, 9);
    oMinPartos->setValue(4);
    oMinPartos->setGeometry(sitio->geometry());
    delete sitio;
    const QStringList siNo{QStringLiteral("Si"), QStringLiteral("No")};
    oAbortos = AddCombo(QStringLiteral("Incluir abortos:"), siNo, QStringLiteral("SN"), 60);
    oMuertos = AddCombo(QStringLiteral("Incluir muertes:"), siNo, QStringLiteral("SN"), 60);
    oEstado = AddCombo(QStringLiteral("Estado animales:"),
                       {QStringLiteral("Todos"), QStringLiteral("Vivos"), QStringLiteral("Muertos")}, QStringLiteral("TVM"), 120);
    oMostrar = AddCombo(QStringLiteral("Ovejas a mostrar:"),
                        {QStringLiteral("Todas"), QStringLiteral("Con esponja"), QStringLiteral("Sin esponja")},
                        QStringLiteral("TCS"), 120);
    oAgrupar = AddCombo(QStringLiteral("Agrupar datos por:"),
                        {QStringLiteral("Mes"), QStringLiteral("Trimestre"), QStringLiteral("Semestre")}, QStringLiteral("MTS"), 120);
    oTipo = AddCombo(QStringLiteral("Tipo de informe:"), {QStringLiteral("Resumido"), QStringLiteral("Detallado")},
                     QStringLiteral("RD"), 120);
    // The labels of the type and landscape combos are taken right after each combo is added, so
    // Visibles can hide them together with their combos.
    oLabelTipo_ = aLabels.back();
    oApaisado = AddCombo(QStringLiteral("Imprimir apaisado:"), siNo, QStringLiteral("SN"), 60);
    oLabelApaisado_ = aLabels.back();
    // Landscape starts on No.
    oApaisado->setCurrentIndex(1);
    for (auto [w, name] : {std::pair<QWidget*, const char*>{oAbortos, "oAbortos"}, {oMuertos, "oMuertos"}, {oEstado, "oEstado"},
                           {oMostrar, "oMostrar"}, {oAgrupar, "oAgrupar"}, {oTipo, "oTipo"}, {oApaisado, "oApaisado"}})
        w->setObjectName(QLatin1String(name));
    EndLayout();
    // Changing the grouping or the flock can change which choices apply, so both re-run Visibles.
    connect(oAgrupar, &QComboBox::currentIndexChanged, this, [this] { Visibles(); });
    connect(oGanaderia, &QLineEdit::textChanged, this, [this] { Visibles(); });
}

void TFrmLstEstacionalidad::FormInitialize()
{
    ReportDialog::FormInitialize();
    Visibles();
}

void TFrmLstEstacionalidad::changeEvent(QEvent* e)
{
    ReportDialog::changeEvent(e);
    // Visibility is worked out again each time the dialog becomes active, so it follows any change
    // made while another window was active.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Visibles();
}

// The type is asked outside the server modes, and in them only for one flock; the landscape
// choice whenever the months are listed: every flock's totals are the ones that may need the
// wider columns, and their warning sends the user to it.
void TFrmLstEstacionalidad::Visibles()
{
    const bool unaGanaderia = !shell::ESSERVER() || !cGanaderia().isEmpty();
    auto muestra = [](QComboBox* combo, QLabel* label, bool on) {
        combo->setVisible(on);
        label->setVisible(on);
    };
    muestra(oTipo, oLabelTipo_, unaGanaderia);
    muestra(oApaisado, oLabelApaisado_, oAgrupar->currentIndex() == 0);
}

bool TFrmLstEstacionalidad::Apaisado() const
{
    // A hidden choice counts as No, so only monthly grouping can print landscape.
    return oApaisado->isVisibleTo(const_cast<TFrmLstEstacionalidad*>(this)) && oApaisado->currentIndex() == 0;
}

void TFrmLstEstacionalidad::Cabecera(QStringList& cab)
{
    // Calcula and Listado read these members rather than the widgets, so they hold the choices of
    // the last Cabecera call.
    nMinPartos = oMinPartos->value();
    nAgrupar = oAgrupar->currentIndex() + 1;
    lAbortos = oAbortos->currentIndex() == 0;
    lMuertos = oMuertos->currentIndex() == 0;
    // A hidden type, which happens for every flock in server mode, counts as summary.
    lResumido = !oTipo->isVisibleTo(this) || oTipo->currentIndex() == 0;
    // The letter Estado returns must be one of these: index 0 accepts all three letters, 1 only G
    // or A, 2 only B.
    static const QString estados[] = {QStringLiteral("GAB"), QStringLiteral("GA"), QStringLiteral("B")};
    cEstado = estados[oEstado->currentIndex()];
    // 0 keeps all lambings, 1 only those Esponja accepts, 2 only those it rejects.
    bMostrar = oMostrar->currentIndex();
    if (shell::ESSERVER() && !cGanaderia().isEmpty())
        cab << QStringLiteral("Sólo ganadería: ") + cGanaderia() + QStringLiteral("  ") + oTxtGanaderia->text();
    QString inc;
    if (lAbortos && lMuertos) inc = QStringLiteral("Incluyendo abortos y muertos");
    else if (lAbortos) inc = QStringLiteral("Incluyendo abortos");
    else if (lMuertos) inc = QStringLiteral("Incluyendo muertos");
    else inc = QStringLiteral("No incluyendo abortos ni muertos");
    cab << QStringLiteral("Mínimo nº de partos: ") + QString::number(nMinPartos) + QStringLiteral("  ") + inc;
    if (oEstado->currentIndex() > 0) cab << QStringLiteral("Estado de los animales ") + oEstado->currentText();
}

QString TFrmLstEstacionalidad::Estado(const QString& codigo)
{
    QString estado;
    // The string stays empty unless the callback runs, and GetDatos skips a ewe whose state is
    // empty.
    BUSCAREGISTROS(oDbfGenealo, oDbfAuxiliar, oDbfBajas, codigo, [&](TDbfLookup&, char letra) { estado = QChar(letra); });
    return estado;
}

bool TFrmLstEstacionalidad::Esponja(const std::string& id, xbase::Date parto)
{
    xbase::WorkArea& cub = oDbfCub->workArea();
    const int madre = cub.fieldIndexOrThrow("Madre");
    const int fecha = cub.fieldIndexOrThrow("Fecha");
    // A mating counts when its date fits a gestation between kGestacionMin and kGestacionMax days
    // that ends at this lambing.
    const xbase::Date desde = parto.addDays(-kGestacionMax), hasta = parto.addDays(-kGestacionMin);
    // This needs the kIdUnico order on the matings table that Calcula sets. Seeking the id lands
    // on the ewe's first mating, and the walk stops at the first mating whose code, less its first
    // two characters, differs. Codes shorter than two characters compare as empty instead of
    // failing in substr.
    for (cub.seek(id, true); !cub.eof() && cub.getString(madre).substr(std::min<size_t>(2, cub.getString(madre).size())) == id;
         cub.skip()) {
        const xbase::Date d = cub.getDate(fecha);
        if (d >= desde && d <= hasta) return true;
    }
    return false;
}

bool TFrmLstEstacionalidad::GetDatos(const QString& flock, Meses& total, std::vector<Linea>* ovejas)
{
    xbase::WorkArea& partos = oDbfPartos->workArea();
    // In kIdUnico order the key begins with the flock code. Seeking it lands on the flock's first
    // ewe, and the loop ends at the first ewe of another code.
    partos.setOrder(kIdUnico.toStdString());
    const int fMadre = partos.fieldIndexOrThrow("Madre");
    const int fFecha = partos.fieldIndexOrThrow("FechaParto");
    const int fCrias = partos.fieldIndexOrThrow("NCrias");
    const int fBaja = partos.fieldIndexOrThrow("FechaBaja");
    const std::string x = GETTEXTO(flock);
    auto id = [&] {
        const std::string m = partos.getString(fMadre);
        return m.size() > 2 ? m.substr(2) : std::string();
    };
    struct Registro {
        xbase::Date fecha, baja;
        int crias;
    };
    partos.seek(x, true);
    while (!partos.eof()) {
        const std::string oveja = id();
        if (oveja.substr(0, 2) != x) break;
        // Her records come together: the label is her code on the first, her current code the
        // one of her latest lambing. The walk leaves the table on the next ewe.
        const QString rotulo = SETTEXTO(partos.getString(fMadre)).trimmed();
        QString actual = rotulo;
        xbase::Date ultima;
        std::vector<Registro> registros;
        for (; !partos.eof() && id() == oveja; partos.skip()) {
            oScr->Avanza();
            // A cancel in the progress window returns false, and Calcula stops with it.
            if (oScr->lCancelar()) return false;
            Registro r{partos.getDate(fFecha), partos.getDate(fBaja), int(partos.getNumber(fCrias))};
            if (ultima.empty() || r.fecha > ultima) {
                ultima = r.fecha;
                actual = SETTEXTO(partos.getString(fMadre)).trimmed();
            }
            registros.push_back(r);
        }
        const QString estado = Estado(actual);
        // A ewe whose state is not among the chosen letters is skipped; her records are already
        // passed.
        if (estado.isEmpty() || !cEstado.contains(estado)) continue;
        std::set<int> fechas;
        for (const Registro& r : registros) {
            if (r.fecha.empty()) continue;
            // Abortions are lambings with no lambs. Deaths are lambings whose lamb count is
            // positive and whose death date equals the lambing date. Each is left out unless its
            // choice is Si.
            if (r.crias == 0 && !lAbortos) continue;
            if (r.crias > 0 && r.fecha == r.baja && !lMuertos) continue;
            if (bMostrar != 0 && (Esponja(oveja, r.fecha) != (bMostrar == 1))) continue;
            // Dates go into a set, so two records of one ewe on the same day count once.
            fechas.insert(r.fecha.julian());
        }
        // The minimum applies to distinct dates, and a ewe with no dates is left out even when the
        // minimum is 0.
        if (int(fechas.size()) < nMinPartos || fechas.empty()) continue;
        Linea linea{rotulo, {}};
        // Each date adds one to its month; lambings on 10/03/2020 and 02/03/2021 give March 2.
        for (int j : fechas) linea.aMeses[size_t(xbase::Date::fromJulian(j).month() - 1)] += 1;
        for (size_t m = 0; m < 12; ++m) total[m] += linea.aMeses[m];
        if (ovejas) ovejas->push_back(linea);
    }
    return true;
}

QStringList TFrmLstEstacionalidad::Agrupar(const Linea& linea) const
{
    const Meses& m = linea.aMeses;
    const double total = std::accumulate(m.begin(), m.end(), 0.0);
    // A line with no lambings yields an empty list, which Listado neither prints nor counts as
    // data.
    if (total == 0) return {};
    QStringList out{linea.cRotulo};
    auto suma = [&](int desde, int n) { return std::accumulate(m.begin() + desde, m.begin() + desde + n, 0.0); };
    if (nAgrupar == 1) {
        for (double v : m) out << NTRIM(v, 0);
    } else {
        // Quarters take 3 months and semesters 6, and each is followed by its share of the line's
        // total. Example: 3 lambings in January to March and 1 in October, by quarter, give 3, 75,
        // 0, 0, 0, 0, 1, 25 and a total of 4.
        const int n = nAgrupar == 2 ? 3 : 6;
        for (int desde = 0; desde < 12; desde += n) {
            const double v = suma(desde, n);
            out << NTRIM(v, 0) << NTRIM(v * 100 / total, 2);
        }
    }
    out << NTRIM(total, 0);
    return out;
}

bool TFrmLstEstacionalidad::Calcula(ZtPrnSection&)
{
    // The temporary tags are added on every call. Only the first call is announced with a notice,
    // and lIndTmp records that it has happened.
    if (!lIndTmp) {
        NoticeRef aviso = AVISO(QStringLiteral("Creando índice temporal"));
        ADDTEMPTAG(*oDbfPartos, kIdUnico, QStringLiteral("SubStr( Madre, 3)"));
        ADDTEMPTAG(*oDbfCub, kIdUnico, QStringLiteral("SubStr( Madre, 3)"));
        ARESTORE(aviso);
        lIndTmp = true;
    } else {
        ADDTEMPTAG(*oDbfPartos, kIdUnico, QStringLiteral("SubStr( Madre, 3)"));
        ADDTEMPTAG(*oDbfCub, kIdUnico, QStringLiteral("SubStr( Madre, 3)"));
    }
    // Esponja relies on this order of the matings table.
    oDbfCub->workArea().setOrder(kIdUnico.toStdString());
    aLineas.clear();
    aTotal = {};
    lDetalle = false;
    oScr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    // CierraProceso closes the progress window on every return, including a cancel.
    const CierraProceso cierra(oScr);
    xbase::WorkArea& partos = oDbfPartos->workArea();
    const bool todas = shell::ESSERVER() && cGanaderia().isEmpty();
    if (!todas) {
        const QString flock = shell::ESSERVER() ? cGanaderia() : kit::AppData().cSigla();
        Meses total{};
        // For one flock, the detailed type lists the ewes and then appends the flock's total as
        // the last line, which Listado sets off with a rule. The summary type has the total line
        // alone.
        lDetalle = !lResumido;
        if (!GetDatos(flock, total, lDetalle ? &aLineas : nullptr)) return false;
        aLineas.push_back({flock, total});
        aTotal = total;
    } else {
        // Every flock code the mothers' codes begin with, in code order.
        const int fMadre = partos.fieldIndexOrThrow("Madre");
        partos.setOrder("Madre");
        // Seeking "!" starts at the first code that does not begin with a space or a control
        // character, since "!" follows the space in ASCII.
        partos.seek(std::string("!"), true);
        while (!partos.eof()) {
            const QString flock = SETTEXTO(partos.getString(fMadre)).left(2);
            Meses total{};
            // GetDatos leaves the table in kIdUnico order, so the loop sets the Madre order again
            // before seeking the next code.
            if (!GetDatos(flock, total, nullptr)) return false;
            aLineas.push_back({flock, total});
            for (size_t m = 0; m < 12; ++m) aTotal[m] += total[m];
            // On to the first mother of the next flock code.
            partos.setOrder("Madre");
            std::string siguiente = GETTEXTO(flock);
            if (siguiente.empty()) break;
            // Raising the code's last character jumps past every mother of that code; after "AB"
            // the seek lands on the first code from "AC" on. An empty code ends the walk instead
            // of seeking the same place again.
            siguiente.back() = char(siguiente.back() + 1);
            partos.seek(siguiente, true);
        }
    }
    // The table is left in Madre order on return.
    partos.setOrder("Madre");
    return true;
}

void TFrmLstEstacionalidad::Listado(ZtPrnEngine& prn)
{
    std::vector<QStringList> filas;
    for (const Linea& l : aLineas) filas.push_back(Agrupar(l));
    if (std::all_of(filas.begin(), filas.end(), [](const QStringList& f) { return f.isEmpty(); }))
        prn.CancelPrint(reports::kSinDatos);
    const bool apaisado = Apaisado();
    // The first column is 24 wide only for per-ewe lines; flock codes take 10.
    std::vector<double> cols{lResumido || !lDetalle ? 10.0 : 24.0};
    QStringList titulos{lDetalle ? QStringLiteral("Oveja") : QStringLiteral("Sigla")};
    if (nAgrupar == 1) {
        prn.nMargen = 0;
        // The thirteen monthly columns are 15 wide each in landscape, 9 for per-ewe lines, and 10
        // otherwise. The total column is 2 wider than the months.
        const double ancho = apaisado ? 15 : lDetalle ? 9 : 10;
        for (int i = 0; i < 12; ++i) cols.push_back(ancho);
        cols.push_back(ancho + 2);
        titulos << QStringLiteral("Ene") << QStringLiteral("Feb") << QStringLiteral("Mar") << QStringLiteral("Abr")
                << QStringLiteral("May") << QStringLiteral("Jun") << QStringLiteral("Jul") << QStringLiteral("Ago")
                << QStringLiteral("Sep") << QStringLiteral("Oct") << QStringLiteral("Nov") << QStringLiteral("Dic")
                << QStringLiteral("Tot");
    } else if (nAgrupar == 2) {
        prn.nMargen = 4;
        cols.insert(cols.end(), {20, 11, 20, 11, 20, 11, 20, 11, 20});
        titulos << QStringLiteral("Primer Tr.") << QStringLiteral("%") << QStringLiteral("Segundo Tr.") << QStringLiteral("%")
                << QStringLiteral("Tercer Tr.") << QStringLiteral("%") << QStringLiteral("Cuarto Tr.") << QStringLiteral("%")
                << QStringLiteral("Total");
    } else {
        prn.nMargen = 10;
        cols.insert(cols.end(), {35, 11, 35, 11, 35});
        titulos << QStringLiteral("Primer semestre") << QStringLiteral("%") << QStringLiteral("Segundo semestre")
                << QStringLiteral("%") << QStringLiteral("Total partos");
    }
    std::vector<int> alineacion(size_t(titulos.size()), PrnRight);
    alineacion[0] = PrnLeft;
    // By quarter the columns fill the page: they stand closer.
    prn.SetCols(cols, nAgrupar == 2 ? 1 : -1);
    prn.AbrePrint(cTitulo, aCab, reports::SubCabecera(titulos, alineacion));
    auto linea = [&](const QStringList& celdas) {
        if (celdas.isEmpty()) return;
        prn.ColLinea();
        prn.ColPrintStr(celdas.first());
        prn.Right();
        prn.ColPrintStr(celdas.mid(1));
        prn.Left();
    };
    const bool todas = shell::ESSERVER() && cGanaderia().isEmpty();
    for (size_t i = 0; i < filas.size(); ++i) {
        // In detail the last line is the flock total, set off by a rule.
        if (lDetalle && i + 1 == filas.size()) prn.ColRaya();
        linea(filas[i]);
    }
    if (todas) {
        // In portrait a monthly total above 9999 does not fit its column. The user is warned once,
        // and the report still prints.
        if (nAgrupar == 1 && !apaisado)
            for (double v : aTotal)
                if (v > 9999) {
                    ERROR(QStringLiteral("Valor excesivo en totales. Emita el informe en modo apaisado."));
                    break;
                }
        prn.ColRaya();
        linea(Agrupar({QStringLiteral("Total"), aTotal}));
    }
    prn.ClosePrint();
}

void MNULSTESTACIONALIDAD(QWidget* parent)
{
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")})) return;
    // The report is parented to the main form; the caller's parent is not used.
    reports::MUESTRAREPORT<TFrmLstEstacionalidad>(QStringLiteral("TFrmLstEstacionalidad"), kit::mainForm(), false, {"PARTO", "CUB"});
    (void)parent;
}
