/*
 * Lists milk-control entries in a date range whose somatic cell count is at least a threshold, for
 * every ewe or only those found in the genealogy or auxiliary register. Each ewe also gets her
 * average lactation and, optionally, her official ear tag. Calcula walks the control table in code
 * order, reads each record's ten control slots, and closes a ewe when the code changes. GetMedia
 * averages her dried lactations from the production table. Listado prints one line per control,
 * with code, tag and average on her first line only.
 */
#include "reports/production/FrmProdCelulas.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/Helpers.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "reports/production/ControlLechero.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

using control_lechero::campo;

TFrmProdCelulas::TFrmProdCelulas(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listado de células somáticas"), QStringLiteral("Listado de células"));
    ReportDialog::CreateForm(true);
    oDbfCtrl = AddTable(QStringLiteral("oDbfCtrl"), QStringLiteral("rcontrol.dat"), QStringLiteral("rcontrol.ind"));
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfSanas = AddTable(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    RegistrosServidor({QStringLiteral("PRODUC")});
    AddDateRange(QStringLiteral("Desde la fecha de control:"), QStringLiteral("Hasta la fecha de control:"));
    oCelulas = AddEdit(QStringLiteral("Nº de células superiores a:"), 60, 6);
    oCelulas->setObjectName(QStringLiteral("oCelulas"));
    // Up to two digits, an optional dot and up to three digits, such as "12.500", which Umbral
    // reads as 12500.
    oCelulas->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}\\.?[0-9]{0,3}")), oCelulas));
    oCelulas->setAlignment(Qt::AlignRight);
    oCelulas->setText(QStringLiteral("0"));
    oListar = AddCombo(QStringLiteral("Ovejas a listar:"), {QStringLiteral("Todas"), QStringLiteral("Vivas")}, QStringLiteral("TV"), 90);
    oListar->setObjectName(QStringLiteral("oListar"));
    oListar->setCurrentIndex(1);
    oCrotal = AddCombo(QStringLiteral("Mostrar crotal oficial:"), {QStringLiteral("Si"), QStringLiteral("No")}, QStringLiteral("SN"), 90);
    oCrotal->setObjectName(QStringLiteral("oCrotal"));
    oCrotal->setCurrentIndex(kit::AppData().lShowCrotal() ? 0 : 1);
    oOrden = AddCombo(QStringLiteral("Ordenar los datos por:"), {QStringLiteral("Código Zolta"), QStringLiteral("Crotal oficial")},
                      QString(), 130);
    oOrden->setObjectName(QStringLiteral("oOrden"));
    // The last label added, kept so CrotalChange can enable and disable it together with oOrden.
    oLabelOrden = aLabels.back();
    EndLayout();
    connect(oCrotal, &QComboBox::currentIndexChanged, this, [this] { CrotalChange(); });
    // Called once here so the initial ear-tag choice already sets the order combo's state.
    CrotalChange();
}

void TFrmProdCelulas::FormInitialize()
{
    ReportDialog::FormInitialize();
    // The date range starts empty on each opening.
    oDesde->clear();
    oHasta->clear();
}

bool TFrmProdCelulas::ConCrotal() const { return oCrotal->currentIndex() == 0; }

void TFrmProdCelulas::CrotalChange()
{
    // Without the ear tag the ewes go in code order.
    oLabelOrden->setEnabled(ConCrotal());
    oOrden->setEnabled(ConCrotal());
    if (!ConCrotal()) oOrden->setCurrentIndex(0);
}

// "12.500" becomes "12500" and then 12500. An empty or unreadable text gives 0, and Cabecera then
// prints no threshold line.
int TFrmProdCelulas::Umbral() const { return oCelulas->text().remove(QLatin1Char('.')).trimmed().toInt(); }

void TFrmProdCelulas::Cabecera(QStringList& lines)
{
    const QString desde = oDesde->text().trimmed(), hasta = oHasta->text().trimmed();
    // Which header line appears depends on the parsed dates, but the line prints the typed texts.
    const bool conDesde = !dDesde.empty(), conHasta = !dHasta.empty();
    if (conDesde && conHasta) lines << QStringLiteral("Controles desde: ") + desde + QStringLiteral(" hasta ") + hasta;
    else if (conDesde) lines << QStringLiteral("Controles desde: ") + desde;
    else if (conHasta) lines << QStringLiteral("Controles hasta: ") + hasta;
    if (const int n = Umbral(); n > 0) lines << QStringLiteral("Número de células superior a: ") + QString::number(n);
}

// Averages Lact_Real over the ewe's lactations whose calving date is dried. Given a list, a
// calving date missing from it counts as not dried; without a list, ESTASECA decides. For example,
// dried lactations of 300 and 200 give 250, and none gives 0.
double TFrmProdCelulas::GetMedia(const QString& oveja, const std::vector<Secado>* secados)
{
    auto seca = [&](xbase::Date parto) {
        if (!secados) return ESTASECA(oveja, parto, *oDbfCtrl);
        for (const Secado& s : *secados)
            if (s.dParto == parto) return s.lSeca;
        return false;
    };
    TDbfLookup produc(*oDbfProduc);
    xbase::WorkArea& area = produc.area();
    area.setOrder("Identific");
    // The code is padded to 10 and converted to its stored form. The walk stops at the first
    // record whose Ident differs.
    const std::string codigo = GETTEXTO(padTo(oveja, 10));
    const int fIdent = area.fieldIndexOrThrow("Ident");
    double litros = 0;
    int secas = 0;
    for (area.seek(codigo, true); !area.eof() && area.getString(fIdent) == codigo; area.skip()) {
        if (!seca(produc.date("Fech_Parto"))) continue;
        litros += produc.number("Lact_Real");
        ++secas;
    }
    return secas ? litros / secas : 0;
}

bool TFrmProdCelulas::Calcula(ZtPrnSection&)
{
    aOvejas.clear();
    const int umbral = Umbral();
    const bool vivas = oListar->currentIndex() == 1;
    const bool crotal = ConCrotal();
    const TDbfRegistros registros = registrosDe(this);
    xbase::WorkArea& area = oDbfCtrl->workArea();
    // Only when the order was set and its key is literally IDENTIFIC do one ewe's records come
    // together, which the closing on a code change relies on.
    const bool porCodigo = area.setOrder("Identific") && QString::fromStdString(area.orderKey()).trimmed().toUpper() == u"IDENTIFIC";
    const int fIdent = area.fieldIndexOrThrow("IDENTIFIC");
    const int fParto = area.fieldIndex("FPARTO"), fSecado = area.fieldIndex("SECADO");
    // The lactations of the ewe walked, from her own records: where the tag's key is the code
    // itself, the records ESTASECA would seek are those just walked.
    const bool secadosPropios = porCodigo && fParto >= 0 && fSecado >= 0;
    std::vector<Secado> secados;
    struct Campos {
        int fecha, celulas, litros;
    };
    std::vector<Campos> campos;
    // Each record holds ten controls, each with a date, a cell count and litres, whose field names
    // come from campo with the slot number.
    for (int n = 1; n <= 10; ++n)
        campos.push_back({area.fieldIndexOrThrow(campo("FCTRL", n).toStdString()),
                          area.fieldIndexOrThrow(campo("CELULAS", n).toStdString()),
                          area.fieldIndexOrThrow(campo("LITROS", n).toStdString())});
    auto enRegistro = [&](const QString& oveja) {
        // The ewe counts as registered if found by Identific in genealogy or by Codigo in the
        // auxiliary table. A table that fails to open is skipped.
        for (auto [ds, tag] : {std::pair{oDbfGenealo, "Identific"}, std::pair{oDbfAuxiliar, "Codigo"}}) {
            if (!openArea(ds)) continue;
            TDbfLookup look(*ds);
            if (look.find(tag, tag, oveja, 10)) return true;
        }
        return false;
    };
    // Her records come together: a ewe is closed when the next code begins.
    std::string actual;
    Oveja oveja;
    bool omitida = false;
    auto cierra = [&] {
        if (oveja.aControles.empty()) return;
        std::stable_sort(oveja.aControles.begin(), oveja.aControles.end(),
                         [](const Control& a, const Control& b) { return a.dFecha < b.dFecha; });
        // A code stored with blanks before it or in another width is sought as ESTASECA does.
        const bool propios = secadosPropios && GETTEXTO(padTo(oveja.cOveja, 10)) == actual;
        oveja.nMedia = GetMedia(oveja.cOveja, propios ? &secados : nullptr);
        if (crotal) oveja.cCrotal = GETCROTALSANEAMIENTO(oveja.cOveja, registros);
        aOvejas.push_back(std::move(oveja));
    };
    // With an empty key the whole table is walked. When the walk is not completed, Calcula returns
    // false and the pending ewe is never closed.
    const bool completo = Recorre(area, ClaveTexto(QString()), {}, [&] {
        if (std::string codigo = area.getString(fIdent); codigo != actual) {
            cierra();
            actual = std::move(codigo);
            oveja = Oveja{SETTEXTO(actual).trimmed(), {}, 0, {}};
            // Omitted ewes still have their lactations gathered, but they add no controls, so
            // cierra drops them.
            omitida = vivas && !enRegistro(oveja.cOveja);
            secados.clear();
        }
        // Each record adds one lactation: its calving date, dried when the drying date is not
        // empty.
        if (secadosPropios) secados.push_back({area.getDate(fParto), !area.getDate(fSecado).empty()});
        if (omitida) return;
        for (const Campos& c : campos) {
            const xbase::Date fecha = area.getDate(c.fecha);
            // A control without a date is no control.
            if (fecha.empty() || !EnFechas(fecha)) continue;
            const double celulas = area.getNumber(c.celulas);
            // With a threshold of 12500, a count of 12500 is kept and 12499 is skipped.
            if (celulas < umbral) continue;
            oveja.aControles.push_back({fecha, celulas, area.getNumber(c.litros)});
        }
    });
    if (!completo) return false;
    // The last ewe has no following code to close her, so she is closed here.
    cierra();
    if (crotal && oOrden->currentIndex() == 1)
        reports::ASORTSTABLE(aOvejas, [](const Oveja& o) { return o.cCrotal; });
    return true;
}

void TFrmProdCelulas::Listado(ZtPrnEngine& prn)
{
    // An empty result calls CancelPrint with this message before any columns are set.
    if (aOvejas.empty()) prn.CancelPrint(QStringLiteral("No hay controles que cumplan la selección"));
    const bool crotal = ConCrotal();
    prn.nMargen = 10;
    QStringList titulos{QStringLiteral("Oveja")};
    std::vector<int> alineacion{PrnLeft};
    std::vector<double> anchos{26};
    if (crotal) {
        titulos << QStringLiteral("Crotal");
        alineacion.push_back(PrnLeft);
        anchos.push_back(29);
    }
    titulos << QStringLiteral("F. control") << QStringLiteral("Células") << QStringLiteral("Litros") << QStringLiteral("Lact. Media");
    alineacion.insert(alineacion.end(), {PrnLeft, PrnRight, PrnRight, PrnRight});
    // Widths run parallel to the titles: six columns with the ear tag (26, 29, 18, 16, 16, 22),
    // five without.
    anchos.insert(anchos.end(), {18, 16, 16, 22});
    prn.AbrePrint(cTitulo, aCab, reports::SubCabecera(titulos, alineacion));
    prn.SetCols(anchos);
    for (const Oveja& o : aOvejas) {
        bool primera = true;
        for (const Control& c : o.aControles) {
            prn.ColLinea();
            prn.ColPrintStr(primera ? o.cOveja : QString());
            if (crotal) prn.ColPrintStr(primera ? o.cCrotal : QString());
            prn.ColPrintStr(DTOC2(c.dFecha));
            prn.Right();
            prn.ColPrintCifra(c.nCelulas);
            prn.ColPrintCifra(c.nLitros);
            // The average is printed once per ewe, on her first control line. Her other lines
            // leave that column blank.
            if (primera) prn.ColPrintNum(o.nMedia);
            prn.Left();
            primera = false;
        }
    }
    prn.ColRaya();
    // Counts ewes, not control lines.
    prn.PrintLinea(QString::number(aOvejas.size()) + QStringLiteral("  ovejas relacionadas"));
    prn.ClosePrint();
}

void MNUPRODCELULAS(QWidget* parent)
{
    reports::MUESTRAREPORT<TFrmProdCelulas>(QStringLiteral("TFrmProdCelulas"), parent, false, {"RCONTROL", "PRODUC"});
}
