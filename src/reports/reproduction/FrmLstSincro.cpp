/*
 * Reports ewes given a synchronisation treatment and what followed: each ewe's treatments,
 * lambings, abortions or withdrawal, plus a summary per synchronisation date. Calcula reads the
 * treatments file in one pass and sorts it by ewe number and date. It picks the records that start
 * an entry through the virtual Empieza, gathers that ewe's later treatments, and adds her births
 * via GETPARTOSSINCRO. It then feeds the dated events to AcumulaResumen, which fills aResumen.
 * Listado prints aOvejasSincro and then the summary. TFrmLstServerSincro reuses the same walk,
 * adding a flock band and a treatment choice that change which records may start an entry.
 */
#include "reports/reproduction/FrmLstSincro.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/LeeTabla.h"
#include "common/Procesando.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "shell/TablasTxt.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <set>

namespace {

// Treatments are gathered this many days past the upper date, outcomes this many.
constexpr int kDiasTratamientos = 120;
// A lambing counted at 171 days after a treatment on the upper date, plus the 25 implant days
// AcumulaResumen allows, reaches 196 days, within these 210.
constexpr int kDiasResultados = 210;

// The number of an animal code: its characters 6 to 10.
std::string numeroDe(const std::string& ident) { return ident.size() > 5 ? ident.substr(5, 5) : std::string(); }

// A synchronisation text is one whose first six characters, in upper case, are SINCRO, ESPONJ or
// IMPLAN; texts shorter than six never match.
bool esSincronizacion(const QString& texto)
{
    const QString t = texto.left(6).toUpper();
    return t == u"SINCRO" || t == u"ESPONJ" || t == u"IMPLAN";
}

} // namespace

// Unlike esSincronizacion, the sponge case needs the full ESPONJA prefix; the base dialog uses
// this test to choose which treatments start an entry.
bool ESESPONJA(const QString& tratamiento)
{
    const QString t = tratamiento.toUpper();
    return t.startsWith(QStringLiteral("SINCRO")) || t.startsWith(QStringLiteral("IMPLAN")) ||
           t.startsWith(QStringLiteral("ESPONJA"));
}

bool GETPARTOSSINCRO(const QString& oveja, kit::TDbfDataSet& partos, xbase::Date desde, xbase::Date hasta,
                     TEventosSincro& eventos)
{
    // The result tells whether any birth or abortion was added, not whether events holds any.
    const size_t antes = eventos.size();
    if (partos.isOpen()) {
        TDbfLookup look(partos);
        xbase::WorkArea& area = look.area();
        if (area.setOrder("Madre")) {
            // Births are keyed by the mother's code padded to 10 characters; the loop stays on
            // keys that begin with it.
            const std::string code = GETTEXTO(padTo(oveja, 10));
            std::set<xbase::Date> partosVistos;
            for (area.seek(code, true); !area.eof() && area.currentKey().compare(0, code.size(), code) == 0; area.skip()) {
                const xbase::Date fecha = look.date("FechaParto");
                if (fecha.empty() || fecha < desde || fecha > hasta) continue;
                // Each record without young counts as an abortion. Births are merged per date, so
                // two records on one date give a single Parto.
                if (look.number("NCrias") == 0) eventos.push_back({fecha, QStringLiteral("Aborto")});
                else if (partosVistos.insert(fecha).second) eventos.push_back({fecha, QStringLiteral("Parto")});
            }
        }
    }
    // The sort runs even when the births file is closed. Being stable, it keeps same-date events
    // in the order they were added, so treatments come before births.
    std::stable_sort(eventos.begin(), eventos.end(), [](const auto& a, const auto& b) { return a.dFecha < b.dFecha; });
    return eventos.size() > antes;
}

void AcumulaResumen(const TEventosSincro& eventos, TResumenesSincro& aResumen)
{
    // Events before the first synchronisation are ignored. Each synchronisation opens or reopens
    // the row for its date, so ewes synchronised on the same day share one row.
    TResumenSincro* fila = nullptr;
    xbase::Date sincro;
    // Once a birth or abortion is counted, resultado stops later withdrawals from counting; a new
    // synchronisation does not reset it.
    bool implante = false, resultado = false;
    for (const TEventoSincro& e : eventos) {
        const QString texto = ESPUPPER(e.cTexto);
        if (esSincronizacion(texto)) {
            sincro = e.dFecha;
            fila = &aResumen[sincro];
            ++fila->nSincro;
            implante = texto.startsWith(QStringLiteral("IMPLAN"));
        }
        if (!fila) continue;
        // An implant keeps the ewe 25 days longer before she is covered.
        const int dias = (e.dFecha - sincro) - (implante ? 25 : 0);
        // Example: a sponge on day 0 and a Parto on day 160 gives dias 160 and counts. After an
        // implant the same Parto gives 135 and does not, while one on day 180 gives 155 and does.
        if (texto.startsWith(QStringLiteral("PARTO")) && dias >= 152 && dias <= 171) {
            ++fila->nPartos;
            resultado = true;
        } else if (texto.startsWith(QStringLiteral("ABORTO")) && dias >= 50 && dias <= 171) {
            ++fila->nAbortos;
            resultado = true;
        } else if (!resultado && (texto.startsWith(QStringLiteral("BAJA")) || texto.startsWith(QStringLiteral("MUER")))) {
            ++fila->nBajas;
        } else if (!implante && texto.startsWith(QStringLiteral("PREÑADA")) && e.dFecha - sincro >= 40 &&
                   e.dFecha - sincro <= 140) {
            // A pregnancy check counts on raw days, 40 to 140 after the synchronisation, and never
            // after an implant.
            ++fila->nPrenadas;
        }
    }
}

// --- the dialogs

TFrmLstSincro::TFrmLstSincro(QWidget* parent) : ReportDialog(parent)
{
    // The plain dialog builds its form without the flock band and closes the layout at once.
    Comienza(false);
    EndLayout();
}

// This overload builds nothing, so TFrmLstServerSincro can call Comienza(true) and add its own
// field before EndLayout.
TFrmLstSincro::TFrmLstSincro(QWidget* parent, Servidor) : ReportDialog(parent) {}

void TFrmLstSincro::Comienza(bool servidor)
{
    SetCaption(QStringLiteral("Informe de sincronizaciones"));
    ReportDialog::CreateForm(true);
    oDbfTrata = AddTable(QStringLiteral("oDbfTrata"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfOtras = AddTable(QStringLiteral("oDbfOtras"), QStringLiteral("otras.dat"), QStringLiteral("otras.ind"));
    oDbfSanas = AddTableOpcional(QStringLiteral("oDbfSanas"), QStringLiteral("saneadas.dat"), QStringLiteral("saneadas.ind"));
    if (servidor) {
        RegistrosServidor();
        AddFlockBand();
        oLabelGan->setText(QStringLiteral("Sólo en ganadería:"));
        oTxtGanaderia->setText(QStringLiteral("[ Ganaderia ]"));
    }
    AddDateRange(QStringLiteral("Tratamiento desde:"), QStringLiteral("Hasta:"));
    oOvejaDesde = AddCodigo(QStringLiteral("Desde la oveja:"), QStringLiteral("oOvejaDesde"), Lector::Hembra);
    oOvejaHasta = AddCodigo(QStringLiteral("Hasta la oveja"), QStringLiteral("oOvejaHasta"), Lector::Hembra);
}

void TFrmLstSincro::Cabecera(QStringList& lines)
{
    CABLST(1, lines, dDesde, dHasta);
    CABLST(4, lines, oOvejaDesde->text().trimmed(), oOvejaHasta->text().trimmed(), QStringLiteral("oveja"));
}

// The ewe code is ignored here; only the treatment text decides.
bool TFrmLstSincro::Empieza(const QString&, const QString& tratamiento) const { return ESESPONJA(tratamiento); }

bool TFrmLstSincro::Calcula(ZtPrnSection&)
{
    aOvejasSincro.clear();
    aResumen.clear();
    // With no upper date, today bounds the search; treatments are gathered up to 120 days and
    // outcomes up to 210 days beyond it.
    const xbase::Date tope = dHasta.empty() ? kit::today() : dHasta;
    const xbase::Date hastaTrat = tope.addDays(kDiasTratamientos), hastaRes = tope.addDays(kDiasResultados);
    xbase::WorkArea& area = oDbfTrata->workArea();
    xbase::DbfTable& tabla = area.table();
    const int fIdent = area.fieldIndexOrThrow("Ident"), fFecha = area.fieldIndexOrThrow("Fecha"),
              fTrat = area.fieldIndexOrThrow("Tratamien");
    const std::string desdeNum = numeroDe(GETTEXTO(padTo(oOvejaDesde->text().trimmed(), 10)));
    const QString hastaOveja = oOvejaHasta->text().trimmed();
    const std::string hastaNum = numeroDe(GETTEXTO(padTo(hastaOveja, 10)));
    // Without a lower ewe the start key is "!", below any key of printable characters. With one,
    // it is her number followed by the lower date in dtos form.
    std::string desde = "!";
    if (!oOvejaDesde->text().trimmed().isEmpty()) desde = desdeNum + (dDesde.empty() ? std::string() : dDesde.dtos());

    // The treatments in the order "IdentFecha": the code without flock, origin and first digit,
    // then the date (equal keys in record order). The records are read from the file in runs
    // and ordered here: a walk in that order over the table would read them one by one, all
    // over the file. Only those from the lower date on are kept (a ewe's treatments come in
    // date order within her number, so none before it starts or joins an entry), each as its
    // key, code and text side by side.
    NoticeRef aviso = AVISO(QStringLiteral("Ordenando tratamientos"));
    const size_t anchoIdent = tabla.field(fIdent).width, anchoTrat = tabla.field(fTrat).width;
    // Key width is the code from its sixth character on, then the 8-character dtos date; a
    // 10-character code gives 5 + 8 = 13.
    const size_t anchoClave = (anchoIdent > 5 ? anchoIdent - 5 : 0) + 8;
    struct Tratamiento {
        uint32_t texto;   // where its key, code and text begin in `textos`
        xbase::Date fecha;
    };
    std::vector<Tratamiento> leidos;
    std::string textos;
    LEETABLA(tabla, [&](const char* reg, uint32_t) {
        const xbase::Date fecha = tabla.getDate(reg, fFecha);
        if (!dDesde.empty() && fecha < dDesde) return;
        const std::string_view codigo = tabla.rawField(reg, fIdent);
        leidos.push_back({uint32_t(textos.size()), fecha});
        // Each record appends key, full code and treatment text back to back to one string; the
        // sort then moves only indices into leidos.
        textos.append(codigo.substr(std::min<size_t>(5, codigo.size()))).append(fecha.dtos());
        textos.append(codigo).append(tabla.rawField(reg, fTrat));
    });
    auto clave = [&](uint32_t t) { return std::string_view(textos).substr(leidos[t].texto, anchoClave); };
    std::vector<uint32_t> enOrden(leidos.size());
    for (uint32_t t = 0; t < enOrden.size(); ++t) enOrden[t] = t;
    std::stable_sort(enOrden.begin(), enOrden.end(), [&](uint32_t a, uint32_t b) { return clave(a) < clave(b); });
    ARESTORE(aviso);
    auto ident = [&](uint32_t t) { return std::string_view(textos).substr(leidos[t].texto + anchoClave, anchoIdent); };
    auto trat = [&](uint32_t t) {
        return std::string_view(textos).substr(leidos[t].texto + anchoClave + anchoIdent, anchoTrat);
    };
    // With a code of 5 characters or fewer every number is empty, so all records share one number.
    auto numero = [&](uint32_t t) { return anchoIdent > 5 ? ident(t).substr(5, 5) : std::string_view(); };

    // The records already gathered into a ewe's entry start none of their own.
    std::vector<bool> reunidos(enOrden.size(), false);
    ProgressRef scr = PROCESANDO(this, cTitulo, QStringLiteral("Obteniendo datos"));
    for (size_t i = 0; i < enOrden.size(); ++i) {
        scr->Avanza();
        if (scr->lCancelar()) {
            scr->Close();
            return false;
        }
        const uint32_t t = enOrden[i];
        // From the lower ewe's key on (or from the first printable key).
        if (clave(t).substr(0, desde.size()) < desde) continue;
        // Keys start with the number, so once a number passes the upper ewe's, no later record can
        // qualify.
        if (!hastaOveja.isEmpty() && numero(t) > hastaNum) break;
        // A record already gathered, outside the date range, or refused by Empieza starts no
        // entry; in the server dialog Empieza also checks the flock and the chosen treatment.
        if (reunidos[i] || !EnFechas(leidos[t].fecha) ||
            !Empieza(SETTEXTO(ident(t)), SETTEXTO(trat(t)).trimmed()))
            continue;
        Oveja o{SETTEXTO(ident(t)).trimmed(), {}};
        // Her treatments from this one on up to the limit; other ewes of the same number may
        // come between them. The order is by date within a number: the gathering ends at the
        // limit.
        for (size_t j = i; j < enOrden.size(); ++j) {
            const uint32_t u = enOrden[j];
            // Gathering stops at the first record of another number or past hastaTrat. Records of
            // the same number but another code are stepped over without ending it.
            if (numero(u) != numero(t) || leidos[u].fecha > hastaTrat) break;
            if (ident(u) != ident(t)) continue;
            o.aEventos.push_back({leidos[u].fecha, SETTEXTO(trat(u)).trimmed()});
            reunidos[j] = true;
        }
        // Births and abortions are taken from the lower date to hastaRes. Only when none is found
        // is a withdrawal before hastaRes appended, after the sorted events.
        if (!GETPARTOSSINCRO(o.cOveja, *oDbfPartos, dDesde, hastaRes, o.aEventos) && oDbfBajas->isOpen()) {
            TDbfLookup look(*oDbfBajas);
            if (look.find("Identific", "Identific", o.cOveja, 10)) {
                const xbase::Date baja = look.date("FBaja");
                if (!baja.empty() && baja < hastaRes) o.aEventos.push_back({baja, QStringLiteral("Baja")});
            }
        }
        // Each ewe adds to the row of every synchronisation date among her events.
        AcumulaResumen(o.aEventos, aResumen);
        aOvejasSincro.push_back(std::move(o));
    }
    scr->Close();
    return true;
}

void TFrmLstSincro::Listado(ZtPrnEngine& prn)
{
    // An empty result cancels the print with kSinOvejas.
    if (aOvejasSincro.empty()) prn.CancelPrint(reports::kSinOvejas);
    const TDbfRegistros registros = registrosDe(this);
    prn.nMargen = 0;
    prn.AbrePrint(cTitulo, aCab,
                  reports::SubCabecera({QStringLiteral("Oveja"), QStringLiteral("Fecha"), QStringLiteral("Tratamiento"),
                                        QStringLiteral("Crotal")}));
    prn.SetCols({26, 15, 30, 30});
    for (const Oveja& o : aOvejasSincro) {
        bool primera = true;
        for (const TEventoSincro& e : o.aEventos) {
            prn.ColLinea();
            // The code and ear tag go only on the ewe's first event line.
            prn.ColPrintStr(primera ? o.cOveja : QString());
            prn.ColPrintDate(e.dFecha);
            prn.ColPrintStr(e.cTexto);
            prn.ColPrintStr(primera ? GETCROTALSANEAMIENTO(o.cOveja, registros) : QString());
            primera = false;
        }
        // Half a row separates one ewe from the next.
        prn.nRow += prn.AltoFila() / 2.0;
    }
    prn.ColRaya();

    // The summary on a page of its own.
    prn.nMargen = 5;
    prn.bSubCab = reports::SubCabecera(
        {QStringLiteral("Fecha"), QStringLiteral("Sincron."), QStringLiteral("Preñadas"), QStringLiteral("% Pr."),
         QStringLiteral("Partos"), QStringLiteral("Abortos"), QStringLiteral("Bajas"), QStringLiteral("% partos")},
        {PrnLeft, PrnRight, PrnRight, PrnRight, PrnRight, PrnRight, PrnRight, PrnRight});
    prn.SetCols({15, 20, 20, 20, 20, 20, 20, 20});
    prn.SaltaPagina();
    // A total of 0 or less gives 0 % instead of dividing.
    auto porcentaje = [](double parte, double total) { return total > 0 ? parte * 100 / total : 0.0; };
    auto fila = [&](const TResumenSincro& r) {
        prn.Right();
        prn.ColPrintNum(r.nSincro);
        prn.ColPrintNum(r.nPrenadas);
        prn.ColPrintNum(porcentaje(r.nPrenadas, r.nSincro), 2);
        prn.ColPrintNum(r.nPartos);
        prn.ColPrintNum(r.nAbortos);
        prn.ColPrintNum(r.nBajas);
        // The lambing percentage counts births and abortions over synchronised ewes less
        // withdrawals: 10 synchronised, 2 withdrawn, 6 births and 1 abortion give 7 / 8 = 87.50.
        prn.ColPrintNum(porcentaje(r.nPartos + r.nAbortos, r.nSincro - r.nBajas), 2);
        prn.Left();
    };
    // The total row sums only the dates printed above and recomputes the percentages from those
    // sums.
    TResumenSincro total;
    for (const auto& [fecha, r] : aResumen) {
        // A date with a single ewe is no batch.
        if (r.nSincro <= 1) continue;
        prn.ColLinea();
        prn.ColPrintDate(fecha);
        fila(r);
        total.nSincro += r.nSincro;
        total.nPrenadas += r.nPrenadas;
        total.nPartos += r.nPartos;
        total.nAbortos += r.nAbortos;
        total.nBajas += r.nBajas;
    }
    prn.ColRaya();
    prn.ColLineaCierre();
    prn.ColPrintStr(QStringLiteral("Total"));
    fila(total);
    prn.ClosePrint();
}

// --- the server's dialog

TFrmLstServerSincro::TFrmLstServerSincro(QWidget* parent) : TFrmLstSincro(parent, Servidor{})
{
    Comienza(true);
    // The first item is blank, meaning any synchronisation treatment; the rest come from
    // CARGATABLAS.
    oTratamiento = AddCombo(QStringLiteral("Tratamiento:"), QStringList{QString()} + CARGATABLAS(), QString(), 180);
    oTratamiento->setObjectName(QStringLiteral("oTratamiento"));
    EndLayout();
}

void TFrmLstServerSincro::Cabecera(QStringList& lines)
{
    CABLST(4, lines, cGanaderia(), cGanaderia(), QStringLiteral("ganadería"));
    CABLST(1, lines, dDesde, dHasta);
    const QString t = oTratamiento->currentText().trimmed();
    CABLST(7, lines, t, t, QStringLiteral("tratamiento"));
    CABLST(4, lines, oOvejaDesde->text().trimmed(), oOvejaHasta->text().trimmed(), QStringLiteral("oveja"));
}

bool TFrmLstServerSincro::Empieza(const QString& ident, const QString& tratamiento) const
{
    // Codes start with the flock, so only the chosen flock's ewes start entries. With an empty
    // flock field every code passes, since QString::startsWith is true for an empty string.
    if (!ident.startsWith(cGanaderia())) return false;
    const QString elegido = oTratamiento->currentText().trimmed().toUpper();
    // A blank choice falls back to the six-character synchronisation test, not to ESESPONJA.
    if (elegido.isEmpty()) return esSincronizacion(tratamiento);
    // The stored texts are cut at 20 characters: the chosen one begins with the record's. An
    // empty text matches none.
    return !tratamiento.isEmpty() && elegido.startsWith(tratamiento.toUpper());
}

void MNULSTSINCRO(QWidget* parent)
{
    // Each report opens only when associationRegistersPresent accepts the three register files.
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")})) return;
    reports::MUESTRAREPORT<TFrmLstSincro>(QStringLiteral("TFrmLstSincro"), parent, false, {"PARTO", "TRAT", "OTRAS"});
}
void MNULSTSERVERSINCRO(QWidget* parent)
{
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")})) return;
    reports::MUESTRAREPORT<TFrmLstServerSincro>(QStringLiteral("TFrmLstServerSincro"), parent, false, {"PARTO", "TRAT", "OTRAS"});
}
