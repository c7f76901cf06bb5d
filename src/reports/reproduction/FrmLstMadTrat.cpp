/*
 * Lists the treatments in a date range for one flock, optionally for one treatment, keeping only
 * ewes that meet the production, lambing, star and Maedi filters, in a summary or a detailed
 * layout. Calcula reads the whole treatment file once, packs the matching records into one string
 * and orders them by date and code. It then judges each distinct ewe once through LeeOveja, using
 * lactations and genetic evaluations loaded for the whole run and released when Calcula ends.
 * Listado prints the surviving rows in that order, looking each ewe's figures up by her code.
 */
#include "reports/reproduction/FrmLstMadTrat.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/GruposOvejas.h"
#include "common/MsgBox.h"
#include "common/LeeTabla.h"
#include "common/Procesando.h"
#include "common/TablaPorCodigo.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "shell/Modos.h"
#include "shell/TablasTxt.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>

#include <set>
#include <tuple>
#include <unordered_map>

namespace {

// Each record of the animal on a tag whose key begins with her code; `visit` returns false to
// stop. The table is left as it was.
void deLaOveja(kit::TDbfDataSet* ds, const char* tag, const QString& oveja, const std::function<bool(TDbfLookup&)>& visit)
{
    // A missing or closed table, or a tag that cannot be set, means nothing is visited.
    if (!ds || !ds->isOpen()) return;
    TDbfLookup look(*ds);
    xbase::WorkArea& area = look.area();
    if (!area.setOrder(tag)) return;
    const std::string code = GETTEXTO(padTo(oveja, 10));
    // Each key's start is compared with the padded code, so the walk covers every key that begins
    // with her 10-character code and stops at the first one that does not.
    area.seek(code, true);
    for (; !area.eof() && area.currentKey().compare(0, code.size(), code) == 0; area.skip())
        if (!visit(look)) return;
}

bool carne() { return kit::AppData().lCarne(); }

} // namespace

TFrmLstMadTrat::TFrmLstMadTrat(QWidget* parent) : ReportDialog(parent)
{
    SetCaption(QStringLiteral("Listados de tratamientos y producciones"));
    ReportDialog::CreateForm(true);
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfProduc = AddTable(QStringLiteral("oDbfProduc"), QStringLiteral("produc.dat"), QStringLiteral("produc.ind"));
    oDbfTrata = AddTable(QStringLiteral("oDbfTrata"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfVgLeche = AddTableOpcional(QStringLiteral("oDbfVgLeche"), QStringLiteral("VgLeche.dat"), QStringLiteral("VgLeche.ind"));
    oDbfVgCarne = AddTableOpcional(QStringLiteral("oDbfVgCarne"), QStringLiteral("VGCarne.dat"), QStringLiteral("VGCarne.ind"));
    oDbfMaedi = AddTable(QStringLiteral("oDbfMaedi"), QStringLiteral("maedi.dat"), QStringLiteral("maedi.ind"));
    oDbfSanas = AddTableOpcional(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    RegistrosServidor({QStringLiteral("MAEDI"), QStringLiteral("PRODUC"), QStringLiteral("VGCARNE"), QStringLiteral("VGLECHE")});
    // The server folder holds every flock's treatments: the list is of one flock.
    AddFlockBand();
    AddDateRange(QStringLiteral("Tratamiento desde:"), QStringLiteral("Tratamiento hasta:"));
    oTratamiento = AddCombo(QStringLiteral("Tratamiento:"), QStringList{QString()} + CARGATABLAS(), QString(), 180);
    oTratamiento->setObjectName(QStringLiteral("oTratamiento"));
    // One validator admits only digits in the three numeric fields, so none can be negative; an
    // empty field reads as 0.
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    oProdDesde = AddEdit(QStringLiteral("Producción desde:"), 45, 3);
    oProdHasta = AddEdit(QStringLiteral("Producción hasta:"), 45, 3);
    oEstrellas = AddEdit(QStringLiteral("Mínimo estrellas:"), 25, 1);
    for (QLineEdit* e : {oProdDesde, oProdHasta, oEstrellas}) e->setValidator(digitos);
    oProdDesde->setObjectName(QStringLiteral("oProdDesde"));
    oProdHasta->setObjectName(QStringLiteral("oProdHasta"));
    oEstrellas->setObjectName(QStringLiteral("oEstrellas"));
    // The defaults 0 and 999 are the range that Cabecera treats as no production filter.
    oProdDesde->setText(QStringLiteral("0"));
    oProdHasta->setText(QStringLiteral("999"));
    oEstrellas->setText(QStringLiteral("0"));
    std::tie(oPartoDesde, oPartoHasta) = AddDateRange(QStringLiteral("Parto desde:"), QStringLiteral("Parto hasta:"));
    oPartoDesde->setObjectName(QStringLiteral("oPartoDesde"));
    oPartoHasta->setObjectName(QStringLiteral("oPartoHasta"));
    // Beside each lambing date, past the date's own button.
    oSeisMeses = new QPushButton(QStringLiteral("-6 meses"), oBevel1);
    oTresMeses = new QPushButton(QStringLiteral("-3 meses"), oBevel1);
    oSeisMeses->setObjectName(QStringLiteral("oSeisMeses"));
    oTresMeses->setObjectName(QStringLiteral("oTresMeses"));
    // Each button starts 35 pixels past its date field; FormInitialize moves it further right if
    // the field's lookup buttons reach it.
    for (auto [boton, edit] : {std::pair{oSeisMeses, oPartoDesde}, std::pair{oTresMeses, oPartoHasta}})
        boton->setGeometry(edit->x() + edit->width() + 35, edit->y(), 70, 21);
    // The -6 meses button fills the lower lambing date and the -3 meses button the upper one, each
    // counted back from today.
    connect(oSeisMeses, &QPushButton::clicked, this,
            [this] { oPartoDesde->setText(kit::dateToText(SALTAMES(kit::today(), -6))); });
    connect(oTresMeses, &QPushButton::clicked, this,
            [this] { oPartoHasta->setText(kit::dateToText(SALTAMES(kit::today(), -3))); });
    oTipo = AddCombo(QStringLiteral("Tipo de listado:"), {QStringLiteral("Resumido"), QStringLiteral("Detallado")},
                     QStringLiteral("RD"));
    oTipo->setObjectName(QStringLiteral("oTipo"));
    // The detailed listing is the default.
    oTipo->setCurrentIndex(1);
    oMaedi = AddCombo(QStringLiteral("Indicar Maedi:"), {QStringLiteral("Todas"), QStringLiteral("Si"), QStringLiteral("No")},
                      QStringLiteral("TSN"));
    oMaedi->setObjectName(QStringLiteral("oMaedi"));
    EndLayout();
    // Values above 3 are refused when the field is checked; CriteriosOk repeats the test before a
    // run.
    checks().check(oEstrellas, [this](QWidget*) {
        if (oEstrellas->text().toInt() <= 3) return true;
        ERROR(QStringLiteral("Indique un valor entre 0 y 3"));
        return false;
    });
}

void TFrmLstMadTrat::FormInitialize()
{
    ReportDialog::FormInitialize();
    // The lambing dates start empty: no lambing filter unless asked for.
    oPartoDesde->clear();
    oPartoHasta->clear();
    // Each button's left edge is kept at least 5 pixels right of every lookup button's right edge,
    // measured in the panel's coordinates.
    for (auto [boton, edit] : {std::pair{oSeisMeses, oPartoDesde}, std::pair{oTresMeses, oPartoHasta}})
        for (QWidget* b : kit::lookupButtons(edit))
            if (const int right = b->mapTo(oBevel1, QPoint(b->width(), 0)).x(); boton->x() < right + 5)
                boton->move(right + 5, boton->y());
    if (carne()) {
        // A meat flock has no milk production to filter on.
        for (QLineEdit* e : {oProdDesde, oProdHasta}) {
            e->setEnabled(false);
            e->setStyleSheet(QStringLiteral("background: lightgray"));
        }
    }
}

bool TFrmLstMadTrat::CriteriosOk()
{
    // Focus goes back to the field with the field checks paused while it moves.
    if (oEstrellas->text().toInt() > 3) {
        ERROR(QStringLiteral("Indique un valor entre 0 y 3"));
        kit::PauseChecks pause(checks());
        oEstrellas->setFocus();
        return false;
    }
    return true;
}

QString TFrmLstMadTrat::PrefijoGanaderia() const
{
    // Outside server mode there is no code prefix. In server mode it is the chosen flock, or the
    // application's own code when none is chosen, so a server run always covers a single flock.
    if (!shell::ESSERVER()) return QString();
    const QString flock = cGanaderia();
    return flock.isEmpty() ? kit::AppData().cSigla() : flock;
}

QString TFrmLstMadTrat::Empresa() const
{
    if (!shell::ESSERVER()) return ReportDialog::Empresa();
    // The heading names the flock listed: the band's, else the farm's.
    return cGanaderia().isEmpty() ? QString() : oTxtGanaderia->text();
}

void TFrmLstMadTrat::Cabecera(QStringList& lines)
{
    CABLST(1, lines, dDesde, dHasta);
    if (const QString t = oTratamiento->currentText().trimmed(); !t.isEmpty())
        lines << QStringLiteral("Con tratamiento:  ") + t;
    // An empty upper bound reads as 999; the production line appears only for milk flocks and only
    // when the range is not 0 to 999.
    const int desde = oProdDesde->text().toInt(), hasta = oProdHasta->text().trimmed().isEmpty() ? 999 : oProdHasta->text().toInt();
    if (!carne() && (desde != 0 || hasta != 999))
        lines << QStringLiteral("Producción entre ") + QString::number(desde) + QStringLiteral(" y ") + QString::number(hasta) +
                     QStringLiteral(" litros");
    if (const int n = oEstrellas->text().toInt(); n > 0) lines << QStringLiteral("Mínimo de estrellas: ") + QString::number(n);
    const xbase::Date pd = kit::dateOf(oPartoDesde), ph = kit::dateOf(oPartoHasta);
    if (!pd.empty() && !ph.empty())
        lines << QStringLiteral("Con parto desde:  ") + DTOC2(pd) + QStringLiteral(" hasta: ") + DTOC2(ph);
    else if (!pd.empty()) lines << QStringLiteral("Con parto desde:  ") + DTOC2(pd);
    else if (!ph.empty()) lines << QStringLiteral("Con parto hasta:  ") + DTOC2(ph);
    // Index 1 asks for ewes with Maedi and index 2 for ewes without.
    if (oMaedi->currentIndex() > 0)
        lines << QStringLiteral("Ovejas ") + (oMaedi->currentIndex() == 1 ? QStringLiteral("con Maedi") : QStringLiteral("sin Maedi"));
}

std::pair<double, double> TFrmLstMadTrat::GetProduc(const QString& oveja)
{
    if (!carne()) {
        // The lactations preloaded by Calcula are used when present; otherwise her records are
        // read from the production table. The pair holds the mean and the number of lactations.
        const TLactacionesOveja l = oLactaciones_ ? LACTACIONESOVEJA(oLactaciones_.get(), oveja) : LACTACIONESOVEJA(*oDbfProduc, oveja);
        return {l.Media(), double(l.nLactaciones)};
    }
    // For meat, the pair holds the lambing records with live young and the distinct lambing dates.
    // Records on day 10 with 2 young, day 10 with 0 and day 40 with 1 give 2 and 2.
    double vivos = 0;
    std::set<xbase::Date> partos;
    deLaOveja(oDbfPartos, "Madre", oveja, [&](TDbfLookup& r) {
        if (r.number("NCrias") > 0) ++vivos;
        partos.insert(r.date("FechaParto"));
        return true;
    });
    return {vivos, double(partos.size())};
}

TFrmLstMadTrat::Oveja TFrmLstMadTrat::LeeOveja(const QString& oveja)
{
    // The filters are tested in turn, and the first one that fails returns her with lCumple false;
    // produc is filled whether or not she passes.
    Oveja o;
    o.produc = GetProduc(oveja);
    if (!carne()) {
        const double desde = oProdDesde->text().toDouble();
        const double hasta = oProdHasta->text().trimmed().isEmpty() ? 999 : oProdHasta->text().toDouble();
        // For milk, the mean must lie within the range, with both bounds included.
        if (o.produc.first < desde || o.produc.first > hasta) return o;
    }
    const xbase::Date pd = kit::dateOf(oPartoDesde), ph = kit::dateOf(oPartoHasta);
    if (!pd.empty() || !ph.empty()) {
        bool parida = false;
        // A lambing date passes when it is set and inside the bounds, and an empty bound leaves
        // that side open. The lactation records are tried first, and the lambings table only when
        // none of them matches; each walk stops at its first hit.
        auto enRango = [&](xbase::Date f) { return !f.empty() && (pd.empty() || f >= pd) && (ph.empty() || f <= ph); };
        deLaOveja(oDbfProduc, "Identific", oveja, [&](TDbfLookup& p) { return !(parida = enRango(p.date("Fech_Parto"))); });
        if (!parida)
            deLaOveja(oDbfPartos, "Madre", oveja, [&](TDbfLookup& r) { return !(parida = enRango(r.date("FechaParto"))); });
        if (!parida) return o;
    }
    oValGen.GetDatos(oveja, carne() ? QStringLiteral("C") : QStringLiteral("L"));
    // A ewe below the minimum star count fails; the star text is kept only for a ewe that reaches
    // this step.
    if (oValGen.nEstrellas < oEstrellas->text().toInt()) return o;
    o.cEstrellas = oValGen.cEstrellas;
    if (const int maedi = oMaedi->currentIndex(); maedi > 0) {
        bool conMaedi = false;
        // Any record of hers in the Maedi table counts as Maedi: index 1 needs such a record and
        // index 2 needs none.
        deLaOveja(oDbfMaedi, "Identific", oveja, [&](TDbfLookup&) { return !(conMaedi = true); });
        if (conMaedi != (maedi == 1)) return o;
    }
    o.lCumple = true;
    return o;
}

bool TFrmLstMadTrat::Calcula(ZtPrnSection&)
{
    aFilas.clear();
    aOvejas.clear();
    // Genetic values are started fresh for this run, and the guard below clears them again.
    oValGen.New(this);
    xbase::WorkArea& area = oDbfTrata->workArea();
    xbase::DbfTable& tabla = area.table();
    const int fIdent = area.fieldIndexOrThrow("Ident"), fFecha = area.fieldIndexOrThrow("Fecha"),
              fTrat = area.fieldIndexOrThrow("Tratamien");
    const QString elegido = oTratamiento->currentText().trimmed().toUpper();
    const std::string prefijo = GETTEXTO(PrefijoGanaderia());

    // The period's treatments in the order "Dtos( Fecha) + Ident" (equal keys in record
    // order), from the lower date on and up to the upper date. The records are read from
    // the file in runs and ordered here: a walk in that order over the table would read them
    // one by one, all over the file.
    NoticeRef aviso = AVISO(QStringLiteral("Ordenando tratamientos"));
    // Each kept record adds to one string its date as 8 Dtos characters, its raw code and its raw
    // treatment text, and its offset is stored. With a code 10 wide and a text 30 wide, each entry
    // takes 48 characters and its key is the first 18.
    const size_t anchoIdent = tabla.field(fIdent).width, anchoTrat = tabla.field(fTrat).width;
    const size_t anchoClave = 8 + anchoIdent;
    struct Tratamiento {
        uint32_t texto;   // where its key (date and code) and text begin in `textos`
        xbase::Date fecha;
    };
    std::vector<Tratamiento> leidos;
    std::string textos;
    LEETABLA(tabla, [&](const char* reg, uint32_t) {
        // A blank date's key lies below the first printable one, where an open start begins.
        const xbase::Date fecha = tabla.getDate(reg, fFecha);
        // Records without a date or outside the range are left out; an empty upper date leaves the
        // range open above.
        if (fecha.empty() || fecha < dDesde || (!dHasta.empty() && fecha > dHasta)) return;
        const std::string_view codigo = tabla.rawField(reg, fIdent), texto = tabla.rawField(reg, fTrat);
        // The flock prefix and the chosen treatment are matched on the start of the code and of
        // the text; the treatment match ignores case.
        if (!prefijo.empty() && !codigo.starts_with(prefijo)) return;
        if (!elegido.isEmpty() && !SETTEXTO(texto).toUpper().startsWith(elegido)) return;
        leidos.push_back({uint32_t(textos.size()), fecha});
        textos.append(fecha.dtos()).append(codigo).append(texto);
    });
    auto claveDe = [&](uint32_t t) { return std::string_view(textos).substr(leidos[t].texto, anchoClave); };
    std::vector<uint32_t> enOrden(leidos.size());
    for (uint32_t t = 0; t < enOrden.size(); ++t) enOrden[t] = t;
    // Keys of equal width compare as text, date first and then code; stable_sort keeps equal keys
    // in the order the file gave them.
    std::stable_sort(enOrden.begin(), enOrden.end(), [&](uint32_t a, uint32_t b) { return claveDe(a) < claveDe(b); });
    ARESTORE(aviso);

    // Each ewe read once, in code order: her records in the other tables are then read in
    // the order of their indexes.
    std::vector<const std::pair<const QString, Oveja>*> ovejas(leidos.size());
    {
        // Each raw code maps to one entry of aOvejas; codes that are equal once trimmed share that
        // entry, so every ewe is judged once however many treatments she has.
        std::unordered_map<std::string_view, const std::pair<const QString, Oveja>*> codigos;
        for (uint32_t t = 0; t < leidos.size(); ++t) {
            const std::string_view codigo = std::string_view(textos).substr(leidos[t].texto + 8, anchoIdent);
            auto [it, nueva] = codigos.try_emplace(codigo);
            if (nueva) it->second = &*aOvejas.try_emplace(SETTEXTO(codigo).trimmed()).first;
            ovejas[t] = it->second;
        }
    }
    ProgressRef scr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    // The evaluations and lactations of every ewe are read once, not sought ewe by ewe.
    oValGen.LeeEvaluaciones(carne() ? QStringLiteral("C") : QStringLiteral("L"));
    if (!carne() && oDbfProduc) oLactaciones_ = LEELACTACIONES(*oDbfProduc);
    const auto suelta = qScopeGuard([this] {
        oLactaciones_.reset();
        oValGen.New();
    });
    for (auto& [oveja, datos] : aOvejas) {
        scr->Avanza();
        // Cancelling closes the progress window and returns false, leaving aFilas empty.
        if (scr->lCancelar()) {
            scr->Close();
            return false;
        }
        datos = LeeOveja(oveja);
    }
    scr->Close();
    // Rows are built in the sorted order, only for ewes that passed; the treatment text is taken
    // from after the key and trimmed.
    for (const uint32_t t : enOrden)
        if (ovejas[t]->second.lCumple)
            aFilas.push_back({ovejas[t]->first, leidos[t].fecha,
                              SETTEXTO(std::string_view(textos).substr(leidos[t].texto + anchoClave, anchoTrat)).trimmed()});
    return true;
}

void TFrmLstMadTrat::Listado(ZtPrnEngine& prn)
{
    if (aFilas.empty()) prn.CancelPrint(reports::kSinOvejas);
    const bool crotal = kit::AppData().lShowCrotal();
    const TDbfRegistros registros = registrosDe(this);
    // With ear tags shown, each code is replaced by the result of GETCROTALSANEAMIENTO for the
    // registers.
    auto identifica = [&](const QString& oveja) { return crotal ? GETCROTALSANEAMIENTO(oveja, registros) : oveja; };
    prn.nMargen = 10;
    // The summary prints only codes, in six columns, one per treatment row, so a ewe treated twice
    // appears twice.
    if (oTipo->currentIndex() == 0) {
        const QString o = QStringLiteral("Oveja");
        prn.AbrePrint(cTitulo, aCab, reports::SubCabecera({o, o, o, o, o, o}));
        prn.SetCols({26, 26, 26, 26, 26, 26});
        reports::TCodigosPorLinea linea(prn);
        for (const Fila& f : aFilas) linea.Imprime(identifica(f.cOveja));
    } else {
        prn.AbrePrint(cTitulo, aCab,
                      reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("Fecha"), QStringLiteral("Tratamiento"),
                                            QStringLiteral("Partos"), carne() ? QStringLiteral("Crías") : QStringLiteral("Media P."),
                                            QStringLiteral("Estr.")},
                                           {PrnLeft, PrnLeft, PrnLeft, PrnRight, PrnRight, PrnLeft}));
        // Partos takes the pair's second value and the next column takes its first: the lactation
        // mean for milk, or the records with live young for meat.
        prn.SetCols({28, 14, 35, 13, carne() ? 10.0 : 15.0, 9});
        for (const Fila& f : aFilas) {
            const Oveja& o = aOvejas.at(f.cOveja);
            prn.ColLinea();
            prn.ColPrintStr(identifica(f.cOveja));
            prn.ColPrintDate(f.dFecha);
            prn.ColPrintStr(f.cTratamiento);
            prn.Right();
            prn.ColPrintNum(o.produc.second);
            prn.ColPrintNum(o.produc.first);
            prn.Left();
            prn.ColPrintStr(o.cEstrellas);
        }
    }
    prn.ColRaya();
    // The total counts treatment rows, not ewes.
    prn.PrintLinea(QStringLiteral("Número total de tratamientos ") + QString::number(aFilas.size()));
    prn.ClosePrint();
}

void MNULSTMADTRAT(QWidget* parent)
{
    // Nothing is shown unless these register files are present.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat"), QStringLiteral("produc.dat"), QStringLiteral("maedi.dat")})) return;
    reports::MUESTRAREPORT<TFrmLstMadTrat>(QStringLiteral("TFrmLstMadTrat"), parent, false, {"PARTO", "TRAT", "OTRAS"});
}
