/*
 * Summarises inseminations over a date range in two dialogs built on TFrmLstInsResBase:
 * TFrmLstInsRes for a farm (lServidor false) and TFrmLstInsResINS for the association's server.
 * Calcula walks the coverings by date up to an effective end and asks ItemInfIns for each
 * covering's outcome. It folds the coverings into rows keyed by date, flock, type and sire, and on
 * the server also by ewe, and keeps every covering in aCubriciones. The hooks Acepta, NuevaFila,
 * CuentaOveja and Completa add what only the server needs; Lotes then decides which batches count,
 * and the rows are sorted into key order. Listado filters the rows and prints one section per
 * summary through Seccion, whose heading oCabSeccion the page header repeats on each page.
 */
#include "reports/reproduction/FrmLstInsRes.h"

#include "common/Codigos.h"
#include "common/FechaCtrl.h"
#include "common/MsgBox.h"
#include "common/Pickers.h"
#include "common/Procesando.h"
#include "common/TablaLeida.h"
#include "common/TablaPorCodigo.h"
#include "common/Tablas.h"
#include "common/TempTags.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/Settings.h"
#include "printing/ZtPrnUi.h"
#include "shell/ServerSets.h"
#include "shell/Modos.h"
#include "xbase/error.h"
#include "xbase/fieldcodec.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace {

namespace FILE_LOCAL {
// Only n == 1 takes the singular, so 0 takes the plural: plural(0, "Macho", "Machos") gives "0
// Machos".
QString plural(int n, const QString& singular, const QString& plural)
{
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? singular : plural);
}
} // namespace FILE_LOCAL

QString porcentaje(double n) { return NTRIM0(n, 2); }

// Text columns, then the figures right-aligned.
std::vector<int> alineacion(int textos, int cifras)
{
    // For example, alineacion(2, 4) gives left, left, then four right-aligned columns. This
    // matches key cells followed by figures.
    std::vector<int> a(size_t(textos), PrnLeft);
    a.insert(a.end(), size_t(cifras), PrnRight);
    return a;
}

// The text made for the last key asked, made again only for another key.
template <class K>
struct Ultimo {
    // Caches the text for one key. It pays off because rows arrive sorted, so the same date, flock
    // or type repeats over many rows in a row.
    std::optional<K> clave;
    QString texto;
    template <class F>
    const QString& de(const K& k, F hacer)
    {
        // An empty optional never equals a key, so the first call always builds the text.
        if (clave != k) {
            clave = k;
            texto = hacer();
        }
        return texto;
    }
};

// Whether two rows are of the same batch: flock, date and type.
bool mismoLote(const TFrmLstInsResBase::Fila& a, const TFrmLstInsResBase::Fila& b)
{
    // Sire and ewe are ignored here. One batch spans every sire used on that flock, day and type.
    return a.dFecha == b.dFecha && a.cGanadero == b.cGanadero && a.cTipo == b.cTipo;
}
} // namespace

// --- classes

int CLASEEDAD(xbase::Date nacimiento, xbase::Date cubricion)
{
    // Gives -1 when the birth date is unknown; those ewes are left out of the age tables. Gives 0
    // when the covering date is missing or comes before birth. Otherwise the result is full years
    // at the covering, capped at 9. For example, a covering three calendar years after birth but a
    // day before the birthday gives 3 - 1 = 2.
    if (nacimiento.empty() || cubricion.empty() || cubricion < nacimiento) return nacimiento.empty() ? -1 : 0;
    int anos = cubricion.year() - nacimiento.year();
    if (cubricion.month() < nacimiento.month() || (cubricion.month() == nacimiento.month() && cubricion.day() < nacimiento.day()))
        --anos;
    return std::min(anos, 9);
}

QString TXTCLASEEDAD(int clase)
{
    // Class 3 gives "De 3 a 4 años". A negative class gives an empty text.
    if (clase == 0) return QStringLiteral("Menores de 1 año");
    if (clase >= 9) return QStringLiteral("Más de 9 años");
    if (clase > 0) return QStringLiteral("De %1 a %2 años").arg(clase).arg(clase + 1);
    return QString();
}

int CLASELOTE(int ovejas)
{
    // The boundaries are 49 → 0, 50 → 1, 75 → 2, 100 → 3, 125 → 4, 150 → 4 and 151 → 5. The upper
    // bound of class 4 is inclusive and the others exclusive, as the texts in TXTCLASELOTE say.
    return ovejas < 50 ? 0 : ovejas < 75 ? 1 : ovejas < 100 ? 2 : ovejas < 125 ? 3 : ovejas <= 150 ? 4 : 5;
}

QString TXTCLASELOTE(int clase)
{
    static const char* textos[] = {"Menores de 50", "De 50 a 74", "De 75 a 99", "De 100 a 124", "De 125 a 150", "Más de 150"};
    // A class outside 0–5 gives an empty text.
    return clase >= 0 && clase < 6 ? QString::fromUtf8(textos[clase]) : QString();
}

int CLASEFERTILIDAD(double porcentaje)
{
    // Rates below 0.01 return -1, and Fertilidad leaves them uncounted. Otherwise the class is the
    // tens digit: 35.5 → 3 and 100 → min(9, 10) = 9. So 90 up to 100 share the last class.
    if (porcentaje < 0.01) return -1;
    return std::min(9, int(porcentaje / 10));
}

// --- the figures

void TFrmLstInsResBase::Cifras::Suma(const Fila& f, bool servidor)
{
    // On the server, Lotes gives nValidas every ewe of a batch that lambed. Here nPeriodo takes
    // that count and nValidas takes it minus the not valid. For example, a row of 10 with 2 not
    // valid gives period 10 and valid 8. On the farm, Lotes has already taken off the not valid,
    // so nValidas is added as it is. nLotes counts rows with lLote set.
    nIns += f.nOvejas;
    nPartos += f.nParidas;
    if (servidor) {
        nPeriodo += f.nValidas;
        nNoValidas += f.nNoValidas;
        nValidas += f.nValidas - f.nNoValidas;
        nLotes += f.lLote ? 1 : 0;
    } else {
        nValidas += f.nValidas;
    }
}

void TFrmLstInsResBase::Cifras::Suma(const Cifras& c)
{
    nIns += c.nIns;
    nPeriodo += c.nPeriodo;
    nNoValidas += c.nNoValidas;
    nValidas += c.nValidas;
    nPartos += c.nPartos;
    nLotes += c.nLotes;
}

// --- what both dialogs share

TFrmLstInsResBase::TFrmLstInsResBase(QWidget* parent, bool servidor) : ReportDialog(parent), lServidor(servidor)
{
    lFechasHoy = false;
}

// Opens the registers both dialogs read under fixed object names. The INS dialog looks three of
// them up again by role in RegistrosFicha and PorMacho.
void TFrmLstInsResBase::CreateTables()
{
    oDbfCub = AddTable(QStringLiteral("oDbfCub"), QStringLiteral("cubricio.dat"), QStringLiteral("cubricio.ind"));
    oDbfPartos = AddTable(QStringLiteral("oDbfPartos"), QStringLiteral("nacimien.dat"), QStringLiteral("nacimien.ind"));
    oDbfGenealo = AddTable(QStringLiteral("oDbfGenealo"), QStringLiteral("genealo.dat"), QStringLiteral("genealo.ind"));
    oDbfBajas = AddTable(QStringLiteral("oDbfBajas"), QStringLiteral("bajas.dat"), QStringLiteral("bajas.ind"));
    oDbfTrat = AddTable(QStringLiteral("oDbfTrat"), QStringLiteral("tratamie.dat"), QStringLiteral("tratamie.ind"));
    oDbfAuxiliar = AddTable(QStringLiteral("oDbfAuxiliar"), QStringLiteral("fundacio.dat"), QStringLiteral("fundacio.ind"));
}

QComboBox* TFrmLstInsResBase::AddSiNo(const QString& label, bool si)
{
    // Index 0 is "Si" and index 1 is "No". The label AddCombo has just added is kept on the combo,
    // so Visible can hide the pair together.
    QComboBox* combo = AddCombo(label, {QStringLiteral("Si"), QStringLiteral("No")}, QStringLiteral("SN"), 60);
    combo->setCurrentIndex(si ? 0 : 1);
    combo->setProperty("etiqueta", QVariant::fromValue<QObject*>(aLabels.back()));
    return combo;
}

void TFrmLstInsResBase::Visible(QComboBox* combo, bool visible)
{
    combo->setVisible(visible);
    if (auto* label = qobject_cast<QLabel*>(combo->property("etiqueta").value<QObject*>())) label->setVisible(visible);
}

void TFrmLstInsResBase::AddFiltros(const QString& desde, const QString& hasta)
{
    AddDateRange(desde, hasta);
    oMacho = AddCodigo(QStringLiteral("Sólo del macho:"), QStringLiteral("oMacho"), Lector::Macho);
    oResMacho = AddSiNo(QStringLiteral("Emitir resumen:"));
    oResMacho->setObjectName(QStringLiteral("oResMacho"));
    oTipo = AddCombo(QStringLiteral("Sólo con inseminación:"),
                     {QStringLiteral(" "), QStringLiteral("Monta natural"), QStringLiteral("Cervical"), QStringLiteral("Intrauterina")},
                     QStringLiteral(" MCI"));
    oTipo->setObjectName(QStringLiteral("oTipo"));
    oResTipo = AddSiNo(QStringLiteral("Emitir resumen:"));
    oResTipo->setObjectName(QStringLiteral("oResTipo"));
    // The summary of sires is offered only while no sire is given, that of types while no
    // type is.
    connect(oMacho, &QLineEdit::textChanged, this, [this](const QString& t) { Visible(oResMacho, t.trimmed().isEmpty()); });
    connect(oTipo, &QComboBox::currentIndexChanged, this, [this](int i) {
        Visible(oResTipo, i <= 0);
        // A type chosen by its letter moves on to Aceptar.
        if (i > 0 && oTipo->hasFocus()) oAceptar->setFocus();
    });
}

void TFrmLstInsResBase::FormInitialize()
{
    ReportDialog::FormInitialize();
    // By default the range runs from a year ago to 137 days ago, the same margin Calcula uses when
    // no end date is given.
    oDesde->setText(kit::dateToText(kit::today().addDays(-365)));
    oHasta->setText(kit::dateToText(kit::today().addDays(-137)));
}

// Uses the same " MCI" mapping as the type combo: index 0 or -1 gives an empty type, meaning any.
QString TFrmLstInsResBase::Tipo() const { return QStringLiteral(" MCI").mid(std::max(0, oTipo->currentIndex()), 1).trimmed(); }

QString TFrmLstInsResBase::Macho() const { return oMacho->text().trimmed().toUpper(); }

// A null or hidden combo counts as "No". So once a sire, type or flock filter has hidden a
// summary's combo, that summary is skipped even if the combo still says Si.
bool TFrmLstInsResBase::Si(const QComboBox* combo) { return combo && !combo->isHidden() && combo->currentIndex() == 0; }

void TFrmLstInsResBase::Cabecera(QStringList& lines)
{
    CABLST(1, lines, dDesde, dHasta);
    if (!Macho().isEmpty()) lines << QStringLiteral("Sólo del macho: ") + Macho();
    if (!Tipo().isEmpty()) lines << QStringLiteral("Con tipo de inseminación: ") + CUBTIPO(Tipo());
}

// Drops rows of another type or sire. Outside the server it also keeps only rows of the farm's own
// flock, the first two letters of its sigla in upper case.
bool TFrmLstInsResBase::FiltraFila(const Fila& f) const
{
    if (!Tipo().isEmpty() && f.cTipo != Tipo()) return false;
    if (!Macho().isEmpty() && f.cMacho != Macho()) return false;
    return lServidor || f.cGanadero == kit::AppData().cSigla().left(2).toUpper();
}

namespace {

// About how many coverings fall on the dates asked, from the dates of the first and the last
// in the area's date order, as if they were spread evenly between them.
uint64_t CubricionesEnRango(xbase::WorkArea& cub, int fFecha, xbase::Date desde, xbase::Date hasta)
{
    // Reads the first and last covering in the area's order. This assumes that order runs by date,
    // as the temporary tag in Calcula makes it.
    cub.goTop();
    if (cub.eof()) return 0;
    const xbase::Date primera = cub.getDate(fFecha);
    cub.goBottom();
    const xbase::Date ultima = cub.getDate(fFecha);
    // When an end date is missing, the whole record count is returned as the estimate.
    if (primera.empty() || ultima.empty()) return cub.recCount();
    const xbase::Date ini = std::max(primera, desde.empty() ? primera : desde), fin = std::min(ultima, hasta);
    if (fin < ini) return 0;
    // For example, 1000 coverings whose first and last dates lie 101 days apart, with 50 of those
    // days asked for, give 1000 * 50 / 101 = 495. The estimate only sizes reservations and the
    // register reads.
    return cub.recCount() * uint64_t(fin - ini + 1) / uint64_t(ultima - primera + 1);
}

} // namespace

bool TFrmLstInsResBase::Calcula(ZtPrnSection&)
{
    // aFilas is emptied first, so a walk that stops early leaves no rows from an earlier run.
    aFilas.clear();
    aCubriciones.clear();
    aLotesConParto.clear();
    {
        NoticeRef aviso = AVISO(QStringLiteral("Ordenando cubriciones"));
        // The temporary tag orders the coverings by date, then sire, then ewe. bWhile depends on
        // that order to stop. The Ultimo caches depend on it because the same sire repeats in a
        // row.
        ADDTEMPTAG(*oDbfCub, QStringLiteral("Fecha"), QStringLiteral("Dtos(Fecha)+Padre+Madre"));
        ARESTORE(aviso);
    }
    // Every covering listed has had its chance to lamb.
    dHastaEfectivo = dHasta.empty() ? kit::today().addDays(-137) : dHasta;
    xbase::WorkArea& cub = oDbfCub->workArea();
    const int fFecha = cub.fieldIndexOrThrow("Fecha"), fPadre = cub.fieldIndexOrThrow("Padre"),
              fMadre = cub.fieldIndexOrThrow("Madre"), fTipo = cub.fieldIndexOrThrow("Tipo"),
              fObserva = cub.fieldIndexOrThrow("Observa");
    oItem.SetDbf(this);
    // The estimate is stored for CuentaOveja's register read and is also passed to the item.
    const uint64_t previstas = nCubricionesPrevistas = CubricionesEnRango(cub, fFecha, dDesde, dHastaEfectivo);
    oItem.Previstas(previstas);
    std::vector<Fila> filas;
    std::unordered_map<std::string, size_t> indice;
    // The server's rows are nearly one a covering.
    if (lServidor) {
        filas.reserve(previstas);
        indice.reserve(previstas);
        aCubriciones.reserve(previstas);
    }
    reports::Seleccion sel;
    // The walk ends at the first covering past the effective end date.
    sel.bWhile = [&] { return cub.getDate(fFecha) <= dHastaEfectivo; };
    // The coverings come by date and sire: the type and the sire's code as read before.
    Ultimo<std::string> tipoLeido, machoLeido;
    const bool completo = Recorre(cub, ClaveDesde(dDesde), sel, [&] {
        const xbase::Date fecha = cub.getDate(fFecha);
        const QString madre = SETTEXTO(cub.getString(fMadre)).trimmed().toUpper();
        const std::string tipoCrudo = cub.getString(fTipo);
        const QString tipo = tipoLeido.de(tipoCrudo, [&] { return SETTEXTO(tipoCrudo).trimmed().toUpper(); });
        // A covering Acepta turns down is neither counted nor given to ItemInfIns.
        if (!Acepta(fecha, madre, tipo)) return;
        const std::string machoCrudo = cub.getString(fPadre);
        const QString macho = machoLeido.de(machoCrudo, [&] { return SETTEXTO(machoCrudo).trimmed().toUpper(); });
        // The flock is the first two letters of the ewe's code. The batch key is the date, the
        // flock padded to 2 and the type padded to 1. The row key adds the sire padded to 10, and
        // on the server the ewe as well, so server rows are one per ewe and sire.
        const QString ganadero = madre.left(2);
        const std::string lote = fecha.dtos() + GETTEXTO(ganadero.leftJustified(2)) + GETTEXTO(tipo.leftJustified(1));
        std::string clave = lote + GETTEXTO(macho.leftJustified(10));
        if (lServidor) clave += GETTEXTO(madre.leftJustified(10));
        oItem.Get(fecha, macho, madre, SETTEXTO(cub.getString(fObserva)));
        // try_emplace stores filas.size() for a new key, which is the index the row gets from the
        // push_back below. A new row takes its class and the NuevaFila fields from the item of its
        // first covering.
        auto [it, nueva] = indice.try_emplace(clave, filas.size());
        if (nueva) {
            Fila f;
            f.dFecha = fecha;
            f.cGanadero = ganadero;
            f.cMacho = macho;
            f.cMadre = madre;
            f.cTipo = tipo;
            f.nClase = CLASEDIASPARTO(fecha, oItem.dPartoPrevio);
            NuevaFila(f);
            filas.push_back(std::move(f));
        }
        Fila& f = filas[it->second];
        ++f.nOvejas;
        const bool valido = oItem.EsValido();
        // Only a valid covering can count as a lambing, so nParidas never includes an invalid
        // covering.
        if (!valido) ++f.nNoValidas;
        else if (oItem.lParto) ++f.nParidas;
        CuentaOveja(f, madre);
        // Each covering keeps its own days class and the index of its row. lFiltra is filled in
        // once the rows are complete.
        aCubriciones.push_back({lote, CLASEDIASPARTO(fecha, oItem.dPartoPrevio), valido, oItem.lParto, it->second});
    });
    // Recorre returns false when the walk did not finish. Calcula then returns at once, with
    // aFilas still empty.
    if (!completo) return false;
    aFilas = std::move(filas);
    // Completa runs before Lotes because a row it marks lBorrada must not make its batch count.
    if (!Completa()) return false;
    Lotes();
    // lFiltra is set here, while nFila still indexes aFilas in walk order. The sort below moves
    // the rows and drops deleted ones, after which nFila no longer matches aFilas.
    for (Cubricion& c : aCubriciones) c.lFiltra = !aFilas[c.nFila].lBorrada && FiltraFila(aFilas[c.nFila]);

    // The rows in the order of the working table's key, date, flock, type, sire and ewe as
    // stored (ties in the order met), each text as its field holds it.
    std::vector<std::pair<std::string, size_t>> orden;
    orden.reserve(aFilas.size());
    for (size_t i = 0; i < aFilas.size(); ++i) {
        const Fila& f = aFilas[i];
        if (f.lBorrada) continue;
        // With truncate set, every part has a fixed width: for example, sire "AB12" becomes "AB12"
        // plus six spaces. So text order equals the field-by-field order.
        orden.emplace_back(f.dFecha.dtos() + GETTEXTO(f.cGanadero.leftJustified(2, u' ', true)) +
                               GETTEXTO(f.cTipo.leftJustified(1, u' ', true)) + GETTEXTO(f.cMacho.leftJustified(10, u' ', true)) +
                               GETTEXTO(f.cMadre.leftJustified(10, u' ', true)),
                           i);
    }
    // Pairs compare the key first and then the index, so rows with equal keys keep the order in
    // which they were met.
    std::sort(orden.begin(), orden.end());
    // Province and inseminator are cut to two characters and trimmed, the way a two-character
    // field would hold them.
    auto comoCampo = [](const QString& s, int ancho) { return s.left(ancho).trimmed(); };
    std::vector<Fila> ordenadas;
    ordenadas.reserve(orden.size());
    for (const auto& [clave, i] : orden) {
        Fila f = std::move(aFilas[i]);
        f.cProvincia = comoCampo(f.cProvincia, 2);
        f.cInsemina = comoCampo(f.cInsemina, 2);
        ordenadas.push_back(std::move(f));
    }
    aFilas = std::move(ordenadas);
    return true;
}

// A batch (date, flock, type) counts for the rate only when one of its ewes lambed.
void TFrmLstInsResBase::Lotes()
{
    // Batch key: date, flock padded to 2, type padded to 1. It matches the lote part of the keys
    // built in Calcula and stored in aCubriciones.
    auto lote = [](const Fila& f) { return f.dFecha.dtos() + GETTEXTO(f.cGanadero.leftJustified(2)) + GETTEXTO(f.cTipo.leftJustified(1)); };
    // A row of the batch of the row before has its answer.
    const Fila* previa = nullptr;
    // Records each batch with at least one live row that lambed. A row of the same batch as the
    // last one recorded is skipped because its batch is already in the set.
    for (const Fila& f : aFilas)
        if (f.nParidas > 0 && !f.lBorrada && (!previa || !mismoLote(f, *previa))) {
            aLotesConParto.insert(lote(f));
            previa = &f;
        }
    previa = nullptr;
    bool conParto = false;
    for (Fila& f : aFilas) {
        // The set is looked up only when the batch changes from the row before, so a run of one
        // batch is looked up once.
        if (!previa || !mismoLote(f, *previa)) conParto = aLotesConParto.count(lote(f)) > 0;
        previa = &f;
        if (conParto) {
            // When the batch lambed, the server keeps every ewe here and Suma takes off the not
            // valid later. The farm takes them off now.
            f.nValidas = lServidor ? f.nOvejas : f.nOvejas - f.nNoValidas;
        } else {
            f.nValidas = 0;
            // A batch with no lambing adds nothing to valid or, on the server, to not valid. Its
            // ewes still count as inseminated.
            if (lServidor) f.nNoValidas = 0;
        }
    }
}

void TFrmLstInsResBase::Seccion(ZtPrnEngine& prn, int lineas, const std::function<void(ZtPrnEngine&)>& cabecera)
{
    // The heading is cleared first, so a page break taken here does not repeat the previous
    // section's heading.
    oCabSeccion = nullptr;
    if (prn.nRow > 0) {
        // The section needs its lines plus 8 rows of room, or it starts on a new page. Otherwise
        // it is separated from the one before by two rows.
        if (!prn.CabenLineas(lineas + 8)) prn.SaltaPagina();
        else prn.IncRow(2);
    }
    oCabSeccion = cabecera;
    // On a new page the page header prints it.
    if (prn.nRow > 0) cabecera(prn);
}

// --- the farm's summary

TFrmLstInsRes::TFrmLstInsRes(QWidget* parent) : TFrmLstInsResBase(parent, false)
{
    SetCaption(QStringLiteral("Resumen de inseminaciones"));
    ReportDialog::CreateForm(true);
    CreateTables();
    AddFiltros(QStringLiteral("Cubrición desde la fecha:"), QStringLiteral("Cubrición hasta la fecha:"));
    EndLayout();
}

void TFrmLstInsRes::Listado(ZtPrnEngine& prn)
{
    const QString tipo = Tipo(), macho = Macho();
    std::vector<const Fila*> filas;
    for (const Fila& f : aFilas)
        if (FiltraFila(f)) filas.push_back(&f);
    std::set<std::string> lotesValidos;
    for (const Fila* f : filas)
        if (f->nValidas > 0) lotesValidos.insert(f->dFecha.dtos() + GETTEXTO(f->cGanadero + f->cTipo));
    if (lotesValidos.empty()) prn.CancelPrint(reports::kNoExistenDatos);

    prn.nMargen = 10;
    // At each new page the header prints the heading of the section in progress, when there is
    // one.
    prn.AbrePrint(cTitulo, aCab, [this](ZtPrnEngine& p) {
        if (oCabSeccion) oCabSeccion(p);
    });
    const QStringList cifras{QStringLiteral("Insemin."), QStringLiteral("Válidas"), QStringLiteral("Partos"), QStringLiteral("%")};
    auto titulo = [](ZtPrnEngine& p, const QString& texto) {
        const bool b = p.Bold(true);
        p.PrintLinea(texto);
        p.Bold(b);
    };
    auto linea = [&](const QStringList& claves, const Cifras& c) {
        prn.ColLinea();
        prn.ColPrintStr(claves);
        prn.Right();
        prn.ColPrintNum({c.nIns, c.nValidas, c.nPartos});
        prn.ColPrintStr(porcentaje(c.Porcentaje()));
        prn.Left();
    };
    auto seccion = [&](const QString& texto, const QStringList& claves, const std::vector<double>& anchos, int lineas) {
        Seccion(prn, lineas, [=, this](ZtPrnEngine& p) {
            p.SetCols({190});
            titulo(p, texto);
            p.SetCols(anchos);
            reports::SubCabecera(claves + cifras, alineacion(int(claves.size()), 4))(p);
        });
    };

    // By date.
    std::map<std::string, Cifras> porFecha;
    // Keys are YYYYMMDD text, so the map gives the dates in calendar order.
    for (const Fila* f : filas) porFecha[f->dFecha.dtos()].Suma(*f, false);
    seccion(QStringLiteral("RESUMEN POR FECHA EN EL PERIODO INDICADO"), {QStringLiteral("Fecha")}, {16, 14, 14, 14, 14},
            int(porFecha.size()) + 2);
    Cifras total;
    for (const auto& [fecha, c] : porFecha) {
        linea({DTOC2(xbase::Date::fromDtos(fecha))}, c);
        total.Suma(c);
    }
    prn.ColRaya();
    linea({QString::number(porFecha.size()) + QStringLiteral(" Fechas")}, total);

    // By row.
    QStringList claves{QStringLiteral("Fecha")};
    std::vector<double> anchos{16};
    // The sire and type columns appear only when no single sire or type was chosen.
    if (macho.isEmpty()) {
        claves << QStringLiteral("Macho");
        anchos.push_back(26);
    }
    if (tipo.isEmpty()) {
        claves << QStringLiteral("Tipo");
        anchos.push_back(26);
    }
    for (int i = 0; i < 4; ++i) anchos.push_back(14);
    seccion(QStringLiteral("RESUMEN DE INSEMINACIONES"), claves, anchos, int(filas.size()) + 2);
    total = {};
    for (const Fila* f : filas) {
        QStringList c{DTOC2(f->dFecha)};
        if (macho.isEmpty()) c << f->cMacho;
        if (tipo.isEmpty()) c << CUBTIPO(f->cTipo);
        Cifras cf;
        cf.Suma(*f, false);
        linea(c, cf);
        total.Suma(cf);
    }
    prn.ColRaya();
    // Empty cells pad the footer to the number of key columns, so its figures line up under the
    // others.
    QStringList pie{QString::number(lotesValidos.size()) + QStringLiteral(" Cubr.")};
    while (pie.size() < claves.size()) pie << QString();
    linea(pie, total);

    // By sire and type.
    if (macho.isEmpty() && Si(oResMacho)) {
        std::map<std::pair<QString, QString>, Cifras> porMacho;
        std::set<QString> machos;
        for (const Fila* f : filas) {
            // The map key (sire, type) gives one line per sire and type, with sires in code order.
            // The footer counts distinct sires, not lines.
            porMacho[{f->cMacho, f->cTipo}].Suma(*f, false);
            machos.insert(f->cMacho);
        }
        seccion(QStringLiteral("RESUMEN POR MACHO EN EL PERIODO INDICADO"), {QStringLiteral("Macho"), QStringLiteral("Tipo")},
                {26, 26, 14, 14, 14, 14}, int(porMacho.size()) + 2);
        total = {};
        for (const auto& [k, c] : porMacho) {
            linea({k.first, CUBTIPO(k.second)}, c);
            total.Suma(c);
        }
        prn.ColRaya();
        linea({QString::number(machos.size()) + QStringLiteral(" Machos"), QString()}, total);
    }

    // By type.
    if (tipo.isEmpty() && Si(oResTipo)) {
        std::map<QString, Cifras> porTipo;
        for (const Fila* f : filas) porTipo[f->cTipo].Suma(*f, false);
        seccion(QStringLiteral("RESUMEN POR TIPO DE INSEMINACION EN EL PERIODO INDICADO"), {QStringLiteral("Tipo")},
                {26, 14, 14, 14, 14}, int(porTipo.size()) + 2);
        for (const auto& [t, c] : porTipo) linea({CUBTIPO(t)}, c);
    }

    // By the days since the ewe's last lambing: the coverings themselves, with the validity of
    // their batch.
    std::array<Cifras, kClasesDiasParto> clases{};
    for (const Cubricion& c : aCubriciones) {
        if (!c.lFiltra) continue;
        Cifras& k = clases[size_t(c.nClase)];
        k.nIns += 1;
        if (c.lValido && aLotesConParto.count(c.cLote)) {
            k.nValidas += 1;
            if (c.lParto) k.nPartos += 1;
        }
    }
    Seccion(prn, kClasesDiasParto + 3, [=, this](ZtPrnEngine& p) {
        p.SetCols({190});
        titulo(p, QStringLiteral("RESUMEN DE OVEJAS PARIDAS SEGÚN DÍAS ÚLTIMO PARTO"));
        p.SetCols({46, 34, 25, 11, 42});
        reports::SubCabecera({QStringLiteral("Días último parto-cubrición"), QStringLiteral("Ovejas inseminadas"),
                              QStringLiteral("Ovejas válidas"), QStringLiteral("Partos"), QStringLiteral("% éxito (Partos / Válidas)")},
                             alineacion(1, 4))(p);
    });
    total = {};
    for (int i = 0; i < kClasesDiasParto; ++i) {
        linea({TXTDIASPARTO(i)}, clases[size_t(i)]);
        total.Suma(clases[size_t(i)]);
    }
    prn.ColRaya();
    linea({QStringLiteral("Totales")}, total);
    // The heading is cleared before closing, so nothing repeats it afterwards.
    oCabSeccion = nullptr;
    prn.ClosePrint();
}

void MNULSTINSRES(QWidget* parent)
{
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")})) return;
    reports::MUESTRAREPORT<TFrmLstInsRes>(QStringLiteral("TFrmLstInsRes"), parent, false, {"PARTO", "CUB", "TRAT"});
}

// --- the association's summary

namespace {

// The agenda's work code of a covering type.
QString trabajoDe(const QString& tipo)
{
    if (tipo == u"M") return QStringLiteral("03");
    if (tipo == u"C") return QStringLiteral("01");
    if (tipo == u"I") return QStringLiteral("02");
    return QString();
}

// Flock, YYYYMMDD date, type, with no padding. Within the INS dialog it keys batches for the
// inseminator cache, the valid-batch count and the flock fertility table.
QString claveLote(const TFrmLstInsResBase::Fila& f) { return f.cGanadero + f.dFecha.dtos().c_str() + f.cTipo; }

// The fields a ewe's card takes of each register she may be in (genealogies, culled animals,
// auxiliary register, in the order they are asked), the code first: her birth date, how she
// was conceived and her kind of birth, where the register has them.
const std::array<std::vector<const char*>, 3> kCamposFicha{{
    {"Identific", "Nacimiento", "Cubricion", "Tipo_Nac"},
    {"Identific", "Nacimiento", "Cubricion", "Tipo_Nac"},
    {"Codigo", "FechaI"},
}};

} // namespace

TFrmLstInsResINS::TFrmLstInsResINS(QWidget* parent) : TFrmLstInsResBase(parent, true)
{
    SetCaption(QStringLiteral("Resumen de inseminaciones"));
    ReportDialog::CreateForm(true);
    cZolta = QStringLiteral("ZOLTA");
    CreateTables();
    // Both evaluation tables are optional; their absence does not stop the dialog.
    oDbfVgLeche = AddTableOpcional(QStringLiteral("oDbfVgLeche"), QStringLiteral("VgLeche.dat"), QStringLiteral("VgLeche.ind"));
    oDbfVgCarne = AddTableOpcional(QStringLiteral("oDbfVgCarne"), QStringLiteral("VGCarne.dat"), QStringLiteral("VGCarne.ind"));
    RegistrosServidor({QStringLiteral("VGCARNE"), QStringLiteral("VGLECHE")});
    AddFlockBand();
    oLabelGan->setText(QStringLiteral("Sólo de la ganadería:"));
    oGanaderia->setMaxLength(2);
    oResGan = AddSiNo(QStringLiteral("Emitir resumen:"));
    oResGan->setObjectName(QStringLiteral("oResGan"));
    AddFiltros(QStringLiteral("Cubrición desde:"), QStringLiteral("Cubrición hasta:"));
    oModoResumen = AddSiNo(QStringLiteral("Sólo modo resumen:"));
    oModoResumen->setObjectName(QStringLiteral("oModoResumen"));
    oElegir = AddBoton(QStringLiteral("Elegir inseminaciones"));
    oElegir->setObjectName(QStringLiteral("oElegir"));
    connect(oElegir, &QPushButton::clicked, this, [this] { ElegirClick(); });
    AddProvinceBand();
    oLabelProv->setText(QStringLiteral("Sólo de la provincia:"));
    oResProv = AddSiNo(QStringLiteral("Emitir resumen:"));
    oResProv->setObjectName(QStringLiteral("oResProv"));
    oInseminador = AddEdit(QStringLiteral("Sólo inseminador:"), 40, 2);
    oInseminador->setObjectName(QStringLiteral("oInseminador"));
    Mayusculas(oInseminador);
    oTxtInseminador = new QLabel(oInseminador->parentWidget());
    oTxtInseminador->setObjectName(QStringLiteral("oTxtInseminador"));
    // The inseminator's name is shown to the right of the code field and set by InseminadorExit.
    oTxtInseminador->setGeometry(oInseminador->x() + 70, oInseminador->y() + 3, 200, 16);
    oResIns = AddSiNo(QStringLiteral("Emitir resumen:"));
    oResIns->setObjectName(QStringLiteral("oResIns"));
    // Ordering by result starts at No; every other summary combo starts at Si.
    oOrdenar = AddSiNo(QStringLiteral("Ordenar por resultado:"), false);
    oOrdenar->setObjectName(QStringLiteral("oOrdenar"));
    oResTipoOveja = AddSiNo(QStringLiteral("Resumen tipo oveja::"));
    oResTipoOveja->setObjectName(QStringLiteral("oResTipoOveja"));
    AddTexto(QStringLiteral("Emitir resumen de:"), 1)->setObjectName(QStringLiteral("oLabelResumenes"));
    oFertMacho = AddSiNo(QStringLiteral("Fertilidad por macho:"));
    oFertMacho->setObjectName(QStringLiteral("oFertMacho"));
    oFertGan = AddSiNo(QStringLiteral("Fertilidad ganaderia:"));
    oFertGan->setObjectName(QStringLiteral("oFertGan"));
    oEstacion = AddSiNo(QStringLiteral("Estacionalidad:"));
    oEstacion->setObjectName(QStringLiteral("oEstacion"));
    oDiasParto = AddSiNo(QStringLiteral("Por días desde último parto:"));
    oDiasParto->setObjectName(QStringLiteral("oDiasParto"));
    EndLayout();
    // The inseminator code is checked when the field is left.
    checks().check(oInseminador, [this](QWidget* next) { return InseminadorExit(next); });
    // A flock chosen leaves out the province and the summary of flocks.
    connect(oGanaderia, &QLineEdit::textChanged, this, [this](const QString& t) {
        const bool vacia = t.trimmed().isEmpty();
        if (!vacia) oProv->clear();
        Visible(oResGan, vacia);
    });
    connect(oProv, &QLineEdit::textChanged, this, [this](const QString& t) { Visible(oResProv, t.trimmed().isEmpty()); });
    connect(oInseminador, &QLineEdit::textChanged, this, [this](const QString& t) { Visible(oResIns, t.trimmed().isEmpty()); });
}

void TFrmLstInsResINS::FormInitialize()
{
    TFrmLstInsResBase::FormInitialize();
    // The evaluation kind is C on a meat server and L otherwise. Both the evaluations and the
    // ewes' values are read with it.
    cTipoVg = shell::SERVERCARNE() ? QStringLiteral("C") : QStringLiteral("L");
    // A folder without the inseminators' table knows no inseminator.
    if (shell::ESSERVER() && QFile::exists(shell::serverFile(QStringLiteral("Controla.dbf")))) {
        oDbfVet = shell::NEWDATASETSERVER(this, LOADCNFPRG(QStringLiteral("PathZolta"), QStringLiteral("Insemina")),
                                          QStringLiteral("Controla.dbf"));
        oDbfVet->setObjectName(QStringLiteral("oDbfVet"));
        LEEVETERINARIO(oInseminador);
    }
    oValGen.New(this);
}

void TFrmLstInsResINS::ElegirClick()
{
    // A selection belongs to the dates it was made for. Changing either date discards it before
    // choosing again, and the dates are remembered after.
    if (oDesde->text() != cDesdeEventos || oHasta->text() != cHastaEventos) aSelectIns.clear();
    SELECTINSEMINACIONES(this, aSelectIns, oDesde, oHasta);
    cDesdeEventos = oDesde->text();
    cHastaEventos = oHasta->text();
}

// Scans the inseminators' table from the top, comparing codes trimmed and in upper case. Without
// the table or its Codigo field it returns false, so any code typed is then refused.
bool TFrmLstInsResINS::InseminadorExiste(const QString& codigo, QString* nombre)
{
    if (!oDbfVet || !oDbfVet->isOpen()) return false;
    xbase::WorkArea& a = oDbfVet->workArea();
    const int fCodigo = a.fieldIndex("Codigo"), fNombre = a.fieldIndex("Nombre");
    if (fCodigo < 0) return false;
    // On a match the name is passed back only when asked for and when the table has a Nombre
    // field.
    for (a.goTop(); !a.eof(); a.skip())
        if (SETTEXTO(a.getString(fCodigo)).trimmed().toUpper() == codigo) {
            if (nombre && fNombre >= 0) *nombre = SETTEXTO(a.getString(fNombre)).trimmed();
            return true;
        }
    return false;
}

bool TFrmLstInsResINS::InseminadorExit(QWidget* next)
{
    // Leaving the field for its lookup button skips the check.
    if (kit::isLookupButton(oInseminador, next)) return true;
    const QString codigo = oInseminador->text().trimmed().toUpper();
    QString nombre;
    if (!codigo.isEmpty() && !InseminadorExiste(codigo, &nombre)) {
        oTxtInseminador->clear();
        ERROR(QStringLiteral("Código de inseminador inexistente"));
        return false;
    }
    // An empty code clears the name shown, since nombre stays empty.
    oTxtInseminador->setText(nombre);
    return true;
}

// Checks the agenda path and the inseminator, and opens the agenda once, keeping it for later
// runs. It then rebuilds the chosen events and resets every per-run cache the hooks fill during
// Calcula.
bool TFrmLstInsResINS::CriteriosOk()
{
    cPathAgenda = LOADCNFPRG(QStringLiteral("PathAgenda"), QStringLiteral("Insemina")).trimmed();
    if (cPathAgenda.isEmpty()) {
        ERROR(QStringLiteral("No está configurada la ruta a la agenda (PathAgenda)"));
        return false;
    }
    const QString codigo = oInseminador->text().trimmed().toUpper();
    if (!codigo.isEmpty() && !InseminadorExiste(codigo)) {
        ERROR(QStringLiteral("Código de inseminador inexistente"));
        kit::PauseChecks pause(checks());
        oInseminador->setFocus();
        return false;
    }
    // A missing agenda file raises FileMissing, reported as a settings problem. oDbfAgenda stays
    // null, so the next run tries again.
    if (!oDbfAgenda) {
        try {
            oDbfAgenda = shell::NEWDATASETSERVER(this, cPathAgenda, QStringLiteral("Agenda.dat"), QStringLiteral("Agenda.ind"));
        } catch (const xbase::FileMissing&) {
            // The setting names a folder the agenda is not in: the setting is what to mend.
            ERROR(QStringLiteral("No se encuentra la agenda (Agenda.dat) en la carpeta de la ruta a la agenda (PathAgenda) "
                                 "de la configuración"));
            return false;
        }
        oDbfAgenda->setObjectName(QStringLiteral("oDbfAgenda"));
        oDbfAgenda->setOrder(QStringLiteral("Evento"));
    }
    // The events chosen belong to the dates they were chosen for.
    if (oDesde->text() != cDesdeEventos || oHasta->text() != cHastaEventos) aSelectIns.clear();
    aEventos.clear();
    // Only rows marked "S" count as chosen. Each becomes date (YYYYMMDD), flock and type in upper
    // case, the same form Acepta builds from a covering.
    for (const QStringList& e : aSelectIns)
        if (e.size() >= 4 && e[0] == u"S")
            aEventos.insert(GETTEXTO(kit::textToDate(e[1]).dtos().c_str() + e[2].trimmed().toUpper() + e[3].trimmed().toUpper()));
    aFichas.clear();
    aFichaFila.clear();
    // The register tables and ewe cards from a previous run are dropped, so the registers are read
    // again for this one.
    aRegistrosLeidos = {};
    lRegistrosVistos = false;
    cSoloGanaderia = cGanaderia();
    aVgOvejas.clear();
    lRegistrosVg = false;
    // Every ewe covered is looked up: the evaluations are read once for the run.
    oValGen.LeeEvaluaciones(cTipoVg);
    return true;
}

bool TFrmLstInsResINS::Acepta(xbase::Date fecha, const QString& madre, const QString& tipo)
{
    // Another flock's covering would be judged only to be left out of every row printed.
    if (!cSoloGanaderia.isEmpty() && madre.left(2) != cSoloGanaderia) return false;
    // With no events chosen, every covering of the flock filter passes.
    return aEventos.empty() || aEventos.count(GETTEXTO(fecha.dtos().c_str() + madre.left(2) + tipo));
}

// Copies what the first covering of a new row left in oItem. Only live lambs are counted, split by
// sex "M" and the rest.
void TFrmLstInsResINS::NuevaFila(Fila& f)
{
    f.lLote = oItem.lLote;
    f.nRepMachos = oItem.nRepMachos;
    f.nRepHembras = oItem.nRepHembras;
    for (const ItemInfIns::Cordero& c : oItem.aCorderos)
        if (!c.lMuerto) (c.cSexo == u"M" ? f.nCordMacho : f.nCordHembra) += 1;
}

void TFrmLstInsResINS::CuentaOveja(Fila& f, const QString& madre)
{
    // Each ewe is judged once per run: -1 for no evaluation, 1 for an evaluation with stars, 0 for
    // one without.
    auto [it, nueva] = aVgOvejas.try_emplace(madre, -1);
    if (nueva) {
        // The evaluations' registers are loaded on the first ewe met, sized by the estimated
        // number of coverings.
        if (!lRegistrosVg) {
            lRegistrosVg = true;
            oValGen.LeeRegistros(nCubricionesPrevistas);
        }
        // A ewe whose value text is empty keeps -1 and counts as "No Vg". A ewe with nEstrellas 0
        // counts as Vg-.
        const TValorGenetico& vg = oValGen.GetDatos(madre, cTipoVg);
        if (!vg.cVg.isEmpty()) it->second = vg.nEstrellas > 0 ? 1 : 0;
    }
    if (it->second < 0) ++f.nNoVg;
    else if (it->second > 0) ++f.nVgMas;
    else ++f.nVgMenos;
}

// The agenda read whole: its keys in the tag's order with their records, and each record's
// work and inseminator.
struct TFrmLstInsResINS::AgendaLeida {
    // Pairs each key text with its record number, sorted for lower_bound. The table holds the
    // Trabajo and Controla fields by record.
    std::vector<std::pair<std::string, uint32_t>> claves;
    std::unique_ptr<TablaLeida> tabla;
};

void TFrmLstInsResINS::LeeAgendaSiCompensa()
{
    // With aAgenda left empty, Inseminador seeks in the agenda itself.
    aAgenda.reset();
    if (!oDbfAgenda || !oDbfAgenda->isOpen()) return;
    xbase::WorkArea& a = oDbfAgenda->workArea();
    // Each batch is sought once; a filtered agenda keeps its own walk.
    if (a.hasFilter() || !TablaPorCodigo::Compensa(aFilas.size(), a.recCount())) return;
    // Reads the agenda whole only when it has no filter and TablaPorCodigo::Compensa accepts the
    // number of rows against the agenda's size.
    auto agenda = std::make_shared<AgendaLeida>();
    agenda->tabla = std::make_unique<TablaLeida>(a, std::vector<int>{a.fieldIndexOrThrow("Trabajo"), a.fieldIndexOrThrow("Controla")});
    a.forEachKeyText([&](uint32_t r, std::string_view clave) {
        agenda->claves.emplace_back(std::string(clave), r);
        return true;
    });
    // A descending tag walks another way than the seek does.
    if (!std::is_sorted(agenda->claves.begin(), agenda->claves.end())) return;
    // The keys were checked as ascending, so lower_bound finds the same entries the seek would.
    aAgenda = std::move(agenda);
}

QString TFrmLstInsResINS::Inseminador(const QString& flock, xbase::Date fecha, const QString& tipo)
{
    if (!oDbfAgenda || !oDbfAgenda->isOpen()) return QString();
    // The key is the flock padded to 2 followed by the date as YYYYMMDD. Every agenda key starting
    // with it belongs to that flock and day.
    const std::string clave = GETTEXTO(flock.leftJustified(2)) + fecha.dtos();
    const QString trabajo = trabajoDe(tipo);
    // The inseminator of the first entry of the flock and day for the covering's work.
    auto suyo = [&](std::string_view trabajoLeido, std::string_view controla) {
        return SETTEXTO(trabajoLeido).trimmed() == trabajo ? std::optional(SETTEXTO(controla).trimmed().toUpper()) : std::nullopt;
    };
    if (aAgenda) {
        const TablaLeida& t = *aAgenda->tabla;
        // lower_bound gives the first key not below the prefix. The loop then walks while keys
        // still start with it.
        auto it = std::lower_bound(aAgenda->claves.begin(), aAgenda->claves.end(), clave,
                                   [](const auto& k, const std::string& c) { return k.first < c; });
        for (; it != aAgenda->claves.end() && it->first.starts_with(clave); ++it) {
            // Entries whose record number lies beyond the read table, or whose record is deleted,
            // are passed over.
            if (it->second > t.size() || t.borrado(it->second)) continue;
            if (auto c = suyo(t.str(it->second, 0), t.str(it->second, 1))) return *c;
        }
        return QString();
    }
    xbase::WorkArea& a = oDbfAgenda->workArea();
    const int fTrabajo = a.fieldIndexOrThrow("Trabajo"), fControla = a.fieldIndexOrThrow("Controla");
    // Without the read agenda, the key is sought and the tag walked record by record under the
    // same prefix rule.
    a.seek(clave, true);
    for (; !a.eof() && a.currentKey().starts_with(clave); a.skip())
        if (auto c = suyo(a.getString(fTrabajo), a.getString(fControla))) return *c;
    return QString();
}

// Fills province and inseminator for the rows in walk order. A row of the same batch as the row
// before copies both. A row of the same flock reuses the province. The inseminator is cached by
// batch key, so a batch whose rows are not consecutive still asks the agenda once. Rows outside
// the province or inseminator filters become lBorrada, and are left out of Lotes and of the sorted
// rows.
bool TFrmLstInsResINS::Completa()
{
    const QString provincia = cProvincia();
    const QString inseminador = oInseminador->text().trimmed().toUpper();
    std::map<QString, QString> inseminadores;
    LeeAgendaSiCompensa();
    const Fila* previa = nullptr;
    for (Fila& f : aFilas) {
        if (previa && mismoLote(f, *previa)) {
            f.cProvincia = previa->cProvincia;
            f.cInsemina = previa->cInsemina;
        } else {
            f.cProvincia = previa && previa->cGanadero == f.cGanadero ? previa->cProvincia : ProvinciaGanaderia(f.cGanadero);
            const QString lote = claveLote(f);
            auto it = inseminadores.find(lote);
            if (it == inseminadores.end()) it = inseminadores.emplace(lote, Inseminador(f.cGanadero, f.dFecha, f.cTipo)).first;
            f.cInsemina = it->second;
        }
        previa = &f;
        f.lBorrada = (!provincia.isEmpty() && f.cProvincia != provincia) || (!inseminador.isEmpty() && f.cInsemina != inseminador);
    }
    return true;
}

bool TFrmLstInsResINS::FiltraFila(const Fila& f) const
{
    const QString flock = cGanaderia();
    // Adds the flock filter to the base's type, sire and own-flock checks.
    return TFrmLstInsResBase::FiltraFila(f) && (flock.isEmpty() || f.cGanadero == flock);
}

std::array<kit::TDbfDataSet*, 3> TFrmLstInsResINS::RegistrosFicha() const { return {oDbfGenealo, oDbfBajas, oDbfAuxiliar}; }

void TFrmLstInsResINS::LeeRegistrosSiCompensa()
{
    // The decision is taken once per run; CriteriosOk clears the flag.
    if (lRegistrosVistos) return;
    lRegistrosVistos = true;
    // Every row's ewe may be asked for: a long period reads the registers whole, once, a short
    // one seeks each ewe.
    const auto registros = RegistrosFicha();
    // A register is read whole only when it is open and Compensa accepts the row count against its
    // size. Registers not read this way are sought ewe by ewe in RegistroFicha.
    for (size_t i = 0; i < registros.size(); ++i)
        if (kit::TDbfDataSet* ds = registros[i]; ds && ds->isOpen() && TablaPorCodigo::Compensa(aFilas.size(), ds->workArea().recCount()))
            aRegistrosLeidos[i] = TablaPorCodigo::Leida(*ds, kCamposFicha[i]);
}

// Returns the fields of kCamposFicha[registro] in their order, code first. Returns nullopt when
// the ewe is not in that register.
std::optional<std::vector<std::string>> TFrmLstInsResINS::RegistroFicha(size_t registro, const QString& madre)
{
    const std::vector<const char*>& campos = kCamposFicha[registro];
    std::vector<std::string> valores;
    if (const auto& t = aRegistrosLeidos[registro]) {
        const auto r = t->de(madre);
        if (r.empty()) return std::nullopt;
        // When a code appears more than once, the first record read is used.
        for (size_t i = 0; i < campos.size(); ++i) valores.emplace_back(t->str(r.front(), int(i)));
        return valores;
    }
    kit::TDbfDataSet* ds = RegistrosFicha()[registro];
    // The seek uses the code padded to 10. A field the register lacks gives an empty text.
    if (!ds || !ds->isOpen() || !ds->seek(kit::DbfKey(madre.leftJustified(10)))) return std::nullopt;
    xbase::WorkArea& a = ds->workArea();
    for (const char* campo : campos) {
        const int f = a.fieldIndex(campo);
        valores.push_back(f < 0 ? std::string() : a.getString(f));
    }
    return valores;
}

// Each ewe's card is built once and kept. Genealogies give the birth date, whether she is an IA
// daughter ('I' in Cubricion) and the registered flag. Culled animals give the same, but only a
// non-blank Tipo_Nac keeps the stored birth date and marks her registered; otherwise the date goes
// through FECHAESTNAC. The auxiliary register gives only a birth date, through FECHAESTNAC. A ewe
// found in none keeps the default card.
const TFrmLstInsResINS::Ficha& TFrmLstInsResINS::FichaOveja(const QString& madre)
{
    auto it = aFichas.find(madre);
    if (it != aFichas.end()) return it->second;
    LeeRegistrosSiCompensa();
    Ficha f;
    auto conTipo = [](const std::string& tipo) { return tipo.find_first_not_of(' ') != std::string::npos; };
    if (const auto g = RegistroFicha(0, madre)) {
        f.dNacimiento = xbase::codec::decodeDate((*g)[1]);
        f.lHijaIA = (*g)[2].find('I') != std::string::npos;
        f.lRegistrada = true;
    } else if (const auto b = RegistroFicha(1, madre)) {
        const bool tipo = conTipo((*b)[3]);
        const xbase::Date nacimiento = xbase::codec::decodeDate((*b)[1]);
        f.dNacimiento = tipo ? nacimiento : FECHAESTNAC(madre, nacimiento);
        f.lHijaIA = (*b)[2].find('I') != std::string::npos;
        f.lRegistrada = tipo;
    } else if (const auto x = RegistroFicha(2, madre)) {
        f.dNacimiento = FECHAESTNAC(madre, xbase::codec::decodeDate((*x)[1]));
    }
    return aFichas.emplace(madre, f).first->second;
}

const TFrmLstInsResINS::Ficha& TFrmLstInsResINS::FichaDe(const Fila& f)
{
    // The row's index comes from its address, so f must be an element of aFilas itself.
    const size_t fila = size_t(&f - aFilas.data());
    // The per-row cache is rebuilt whenever aFilas has changed size.
    if (aFichaFila.size() != aFilas.size()) aFichaFila.assign(aFilas.size(), nullptr);
    const Ficha*& ficha = aFichaFila[fila];
    if (!ficha) ficha = &FichaOveja(f.cMadre);
    return *ficha;
}

// Looks the flock up in the active flocks and then in the culled ones, by object name. The first
// table that has it wins, and a culled flock's name is put in parentheses. An unknown flock is
// cached with an empty name.
QString TFrmLstInsResINS::NombreGanaderia(const QString& flock)
{
    auto it = aNombres.find(flock);
    if (it != aNombres.end()) return it->second;
    QString nombre;
    for (const char* member : {"oDbfGanaderia", "oDbfGanBaja"}) {
        auto* ds = findChild<kit::TDbfDataSet*>(QLatin1String(member));
        if (!ds || !ds->isOpen() || !nombre.isEmpty()) continue;
        xbase::WorkArea& a = ds->workArea();
        // Each table is scanned from the top, comparing SIGLA trimmed and in upper case.
        for (a.goTop(); !a.eof(); a.skip())
            if (SETTEXTO(a.getString("SIGLA")).trimmed().toUpper() == flock) {
                nombre = SETTEXTO(a.getString("GANADERO")).trimmed();
                if (QLatin1String(member) == QLatin1String("oDbfGanBaja")) nombre = QLatin1Char('(') + nombre + QLatin1Char(')');
                break;
            }
    }
    return aNombres.emplace(flock, nombre).first->second;
}

void TFrmLstInsResINS::Resumen(ZtPrnEngine& prn, const QString& titulo, const QStringList& claves,
                               const std::vector<double>& anchos, std::vector<Linea> lineas, bool lotes,
                               const QString& total, bool ordenar)
{
    if (lineas.empty()) return;
    // Sorts by 100 minus the rate, written as fixed-width text. A rate of 75 gives " 25.00" and 40
    // gives " 60.00", so 75 prints first. The stable sort keeps the order of equal rates.
    if (ordenar && Si(oOrdenar))
        reports::ASORTSTABLE(lineas, [](const Linea& l) { return QString::asprintf("%6.2f", 100 - l.second.Porcentaje()); });
    QStringList titulos = claves;
    titulos << QStringLiteral("Insemin.") << QStringLiteral("Periodo") << QStringLiteral("No válidas") << QStringLiteral("Válidas")
            << QStringLiteral("Partos") << QStringLiteral("%");
    std::vector<double> cols = anchos;
    // Six figure columns: five 12 wide and the percentage 10 wide. The batch columns are added
    // only when asked for.
    for (int i = 0; i < 6; ++i) cols.push_back(i == 5 ? 10 : 12);
    if (lotes) {
        titulos << QStringLiteral("Lotes") << QStringLiteral("% Lote");
        cols.push_back(10);
        cols.push_back(10);
    }
    // Each section's heading is its bold title on a full-width line, then the column titles.
    Seccion(prn, int(lineas.size()) + 2, [=](ZtPrnEngine& p) {
        p.SetCols({190});
        const bool b = p.Bold(true);
        p.PrintLinea(titulo);
        p.Bold(b);
        p.SetCols(cols, 2);
        reports::SubCabecera(titulos, alineacion(int(claves.size()), int(titulos.size() - claves.size())))(p);
    });
    auto fila = [&](const QStringList& k, const Cifras& c) {
        prn.ColLinea();
        prn.ColPrintStr(k);
        prn.Right();
        prn.ColPrintNum({c.nIns, c.nPeriodo, c.nNoValidas, c.nValidas, c.nPartos});
        const bool b = prn.Bold(true);
        prn.ColPrintStr(porcentaje(c.Porcentaje()));
        prn.Bold(b);
        if (lotes) {
            prn.ColPrintNum(c.nLotes);
            prn.ColPrintStr(porcentaje(c.PorcentajeLote()));
        }
        prn.Left();
    };
    Cifras suma;
    for (const Linea& l : lineas) {
        fila(l.first, l.second);
        suma.Suma(l.second);
    }
    // A null total means no rule and no footer. PorEdad's last table passes QString() for that,
    // while "Total" and the others print a footer.
    if (total.isNull()) return;
    prn.ColRaya();
    QStringList pie{total};
    while (pie.size() < claves.size()) pie << QString();
    fila(pie, suma);
}

// One line for each run of rows with the same batch and sire. After Calcula's sort, all rows of a
// sire within a batch come together. Key columns appear only for a dimension not filtered to one
// value. The Vg columns appear only when one flock is chosen and neither sire nor type is.
void TFrmLstInsResINS::Detalle(ZtPrnEngine& prn)
{
    const bool conGanaderia = cGanaderia().isEmpty(), conMacho = Macho().isEmpty(), conTipo = Tipo().isEmpty();
    const bool conVg = conMacho && conTipo && !conGanaderia;
    QStringList titulos{QStringLiteral("Fecha")};
    std::vector<double> cols{13};
    auto columna = [&](const QString& titulo, double ancho) {
        titulos << titulo;
        cols.push_back(ancho);
    };
    if (conGanaderia) columna(QStringLiteral("Ganadería"), 40);
    if (conMacho) columna(QStringLiteral("Macho"), 20);
    if (conTipo) columna(QStringLiteral("Tipo"), 18);
    const int textos = int(titulos.size());
    titulos << QStringLiteral("Insemin.");
    if (conVg) titulos << QStringLiteral("Vg+") << QStringLiteral("Vg-") << QStringLiteral("No Vg");
    // Every figure column is 11 wide.
    titulos << QStringLiteral("Periodo") << QStringLiteral("Excluid.") << QStringLiteral("Válidas") << QStringLiteral("Partos")
            << QStringLiteral("%");
    while (cols.size() < size_t(titulos.size())) cols.push_back(11);
    struct Suma {
        Cifras c;
        double vgMas = 0, vgMenos = 0, noVg = 0;
    };
    std::vector<std::pair<QStringList, Suma>> lineas;
    std::set<QString> lotesValidos;
    const Fila* anterior = nullptr;      // the last row added to a line
    const Fila* ultimoValido = nullptr;  // the last row of a valid batch counted
    Ultimo<xbase::Date> fecha;
    Ultimo<QString> ganaderia, tipo;
    int leidas = 0;
    // The cancel check runs at rows 0, 4096, 8192 and so on, which keeps polling cheap.
    for (const Fila* fila : aFiltradas) {
        const Fila& f = *fila;
        // The rows are gathered before the first is printed: the window's Cancel is heard here
        // too, from the first row on.
        if (leidas++ % 4096 == 0 && ztPrnUi().printingCancelled()) prn.CancelPrint();
        if (!anterior || !mismoLote(f, *anterior) || f.cMacho != anterior->cMacho) {
            // Date, flock label and type texts are cached, so the flock's name is looked up only
            // when the flock changes.
            QStringList k{fecha.de(f.dFecha, [&] { return DTOC2(f.dFecha); })};
            if (conGanaderia)
                k << ganaderia.de(f.cGanadero, [&] { return f.cGanadero + QLatin1Char(' ') + NombreGanaderia(f.cGanadero); });
            if (conMacho) k << f.cMacho;
            if (conTipo) k << tipo.de(f.cTipo, [&] { return CUBTIPO(f.cTipo); });
            lineas.push_back({k, {}});
        }
        anterior = &f;
        Suma& s = lineas.back().second;
        s.c.Suma(f, true);
        s.vgMas += f.nVgMas;
        s.vgMenos += f.nVgMenos;
        s.noVg += f.nNoVg;
        // A batch counts once, when a row has valid ewes left after taking off the not valid. On
        // the server nValidas holds every ewe of a batch that lambed, so the difference is what
        // Suma calls valid.
        if (f.nValidas - f.nNoValidas > 0 && (!ultimoValido || !mismoLote(f, *ultimoValido))) {
            lotesValidos.insert(claveLote(f));
            ultimoValido = &f;
        }
    }
    // The detail has no title line; its heading is only the column titles.
    Seccion(prn, int(lineas.size()) + 2, [=](ZtPrnEngine& p) {
        p.SetCols(cols, 2);
        reports::SubCabecera(titulos, alineacion(textos, int(titulos.size()) - textos))(p);
    });
    auto fila = [&](const QStringList& k, const Suma& s) {
        prn.ColLinea();
        prn.ColPrintStr(k);
        prn.Right();
        prn.ColPrintNum(s.c.nIns);
        if (conVg) prn.ColPrintNum({s.vgMas, s.vgMenos, s.noVg});
        prn.ColPrintNum({s.c.nPeriodo, s.c.nNoValidas, s.c.nValidas, s.c.nPartos});
        prn.ColPrintStr(porcentaje(s.c.Porcentaje()));
        prn.Left();
    };
    Suma total;
    for (const auto& [k, s] : lineas) {
        fila(k, s);
        total.c.Suma(s.c);
        total.vgMas += s.vgMas;
        total.vgMenos += s.vgMenos;
        total.noVg += s.noVg;
    }
    prn.ColRaya();
    QStringList pie{QString::number(lotesValidos.size()) + QStringLiteral(" Cubr.")};
    while (pie.size() < textos) pie << QString();
    fila(pie, total);
}

void TFrmLstInsResINS::PorMacho(ZtPrnEngine& prn)
{
    std::map<std::pair<QString, QString>, Cifras> porMacho;
    const Fila* previa = nullptr;
    Cifras* suya = nullptr;
    for (const Fila* fila : aFiltradas) {
        const Fila& f = *fila;
        // A new (sire, type) entry is looked up only when the pair changes from the row before.
        if (!previa || f.cMacho != previa->cMacho || f.cTipo != previa->cTipo) suya = &porMacho[{f.cMacho, f.cTipo}];
        previa = &f;
        suya->Suma(f, true);
    }
    if (porMacho.empty()) return;
    // The sires' offspring in the association's registers, in one pass over each.
    struct Desc {
        int machos = 0, hembras = 0;
    };
    std::unordered_map<QString, Desc> desc;
    // Only the sires being printed get a count of offspring.
    for (const auto& [k, c] : porMacho) desc[k.first];
    // Counted by the sire as stored, each stored sire read as text once.
    std::unordered_map<std::string, Desc> porPadre;
    for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfBajas}) {
        if (!ds || !ds->isOpen()) continue;
        xbase::WorkArea& a = ds->workArea();
        const TablaLeida t(a, {a.fieldIndexOrThrow("Padre"), a.fieldIndexOrThrow("Sexo")});
        for (uint32_t r = 1; r <= t.size(); ++r) {
            if (t.borrado(r)) continue;
            // The stored sire text, padding included, keys the count. Sex "M" counts as male, and
            // any other value as female.
            Desc& d = porPadre[std::string(t.str(r, 0))];
            (t.str(r, 1) == "M" ? d.machos : d.hembras) += 1;
        }
    }
    for (const auto& [padre, cuenta] : porPadre) {
        // Each distinct stored sire is trimmed once and matched to a printed sire. Sires not
        // printed are dropped.
        auto it = desc.find(SETTEXTO(padre).trimmed());
        if (it == desc.end()) continue;
        it->second.machos += cuenta.machos;
        it->second.hembras += cuenta.hembras;
    }
    // Points come from the first register where the sire is found; a sire in neither gets 0.
    auto puntos = [&](const QString& macho) {
        for (kit::TDbfDataSet* ds : {oDbfGenealo, oDbfBajas})
            if (ds && ds->isOpen() && ds->seek(kit::DbfKey(macho.leftJustified(10)))) return ds->getNumber(QStringLiteral("Puntos"));
        return 0.0;
    };
    std::vector<Linea> lineas;
    int cervicales = 0, otras = 0;
    std::set<QString> machos, origen;
    for (const auto& [k, c] : porMacho) {
        const Desc& d = desc[k.first];
        // C counts as cervical; every other type counts in "otras", which the closing text calls
        // intrauterine.
        lineas.push_back({{k.first, NTRIM0(puntos(k.first)), CUBTIPO(k.second), NTRIM0(d.machos + d.hembras), NTRIM0(d.machos),
                           NTRIM0(d.hembras)},
                          c});
        (k.second == u"C" ? cervicales : otras) += 1;
        machos.insert(k.first);
        // Origin flocks are the two characters after the first two of the sire's code, counted
        // once each.
        origen.insert(k.first.mid(2, 2));
    }
    Resumen(prn, QStringLiteral("RESUMEN POR MACHO EN EL PERIODO INDICADO"),
            {QStringLiteral("Macho"), QStringLiteral("Pts"), QStringLiteral("Tipo"), QStringLiteral("Desc."), QStringLiteral("D.M"),
             QStringLiteral("D.H")},
            {20, 6, 16, 8, 7, 7}, lineas, true, QString::number(lineas.size()) + QStringLiteral(" Cubriciones"));
    QString texto = QStringLiteral("Cubriciones: ") + FILE_LOCAL::plural(cervicales, QStringLiteral("Cervical"), QStringLiteral("Cervicales"));
    // The intrauterine part is written only when there is at least one.
    if (otras > 0) texto += QStringLiteral(" y ") + FILE_LOCAL::plural(otras, QStringLiteral("Intrauterina"), QStringLiteral("Intrauterinas"));
    texto += QStringLiteral(", por ") + FILE_LOCAL::plural(int(machos.size()), QStringLiteral("Macho"), QStringLiteral("Machos")) +
             QStringLiteral(" de ") + FILE_LOCAL::plural(int(origen.size()), QStringLiteral("Ganadería"), QStringLiteral("Ganaderías")) +
             QLatin1Char('.');
    prn.PrintLinea(texto);
}

// One line per batch. The map key is flock, type and YYYYMMDD date, so lines print by flock, then
// type, then date, unless ordering by result. The replacement columns round replacements over live
// lambs: 3 of 8 females gives round(37.5) = 38, and no lambs gives 0.
void TFrmLstInsResINS::PorGanaderia(ZtPrnEngine& prn)
{
    struct Lote {
        QString cGanadero, cTipo;
        xbase::Date dFecha;
        Cifras c;
        double vgMas = 0, vgMenos = 0, noVg = 0, repH = 0, repM = 0, cordH = 0, cordM = 0;
    };
    std::map<QString, Lote> lotes;
    const Fila* previa = nullptr;
    Lote* suyo = nullptr;
    for (const Fila* fila : aFiltradas) {
        const Fila& f = *fila;
        // Rows of a batch are consecutive after the sort, so the lookup is repeated only when the
        // batch changes.
        if (!previa || !mismoLote(f, *previa)) suyo = &lotes[f.cGanadero + f.cTipo + f.dFecha.dtos().c_str()];
        previa = &f;
        Lote& l = *suyo;
        l.cGanadero = f.cGanadero;
        l.cTipo = f.cTipo;
        l.dFecha = f.dFecha;
        l.c.Suma(f, true);
        l.vgMas += f.nVgMas;
        l.vgMenos += f.nVgMenos;
        l.noVg += f.nNoVg;
        l.repH += f.nRepHembras;
        l.repM += f.nRepMachos;
        l.cordH += f.nCordHembra;
        l.cordM += f.nCordMacho;
    }
    if (lotes.empty()) return;
    std::vector<const Lote*> orden;
    for (const auto& [k, l] : lotes) orden.push_back(&l);
    if (Si(oOrdenar))
        reports::ASORTSTABLE(orden, [](const Lote* l) { return QString::asprintf("%6.2f", 100 - l->c.Porcentaje()); });
    const QStringList titulos{QStringLiteral("Sg"),     QStringLiteral("Tipo"),    QStringLiteral("Fecha"),   QStringLiteral("Insem"),
                              QStringLiteral("Vg+"),    QStringLiteral("Vg-"),     QStringLiteral("No Vg"),   QStringLiteral("Periodo"),
                              QStringLiteral("No válid"), QStringLiteral("Válidas"), QStringLiteral("Partos"), QStringLiteral("%"),
                              QStringLiteral("Lotes"),  QStringLiteral("% Lote"),  QStringLiteral("% R.H"),   QStringLiteral("% R.M")};
    const std::vector<double> cols{5, 13, 13, 9, 8, 8, 8, 9, 9, 9, 9, 9, 8, 9, 8, 8};
    Seccion(prn, int(orden.size()) + 4, [=](ZtPrnEngine& p) {
        p.SetCols({190});
        const bool b = p.Bold(true);
        p.PrintLinea(QStringLiteral("RESUMEN POR GANADERIA EN EL PERIODO INDICADO"));
        p.Bold(b);
        p.SetCols(cols, 2);
        reports::SubCabecera(titulos, alineacion(3, 13))(p);
    });
    auto redondo = [](double parte, double total) { return total == 0 ? 0.0 : std::round(parte * 100 / total); };
    Lote total;
    std::set<QString> ganaderias;
    int cervicales = 0, intrauterinas = 0;
    for (const Lote* l : orden) {
        prn.ColLinea();
        prn.ColPrintStr({l->cGanadero, CUBTIPO(l->cTipo), DTOC2(l->dFecha)});
        prn.Right();
        prn.ColPrintNum({l->c.nIns, l->vgMas, l->vgMenos, l->noVg, l->c.nPeriodo, l->c.nNoValidas, l->c.nValidas, l->c.nPartos});
        const bool b = prn.Bold(true);
        prn.ColPrintStr(porcentaje(l->c.Porcentaje()));
        prn.Bold(b);
        prn.ColPrintNum(l->c.nLotes);
        prn.ColPrintStr(porcentaje(l->c.PorcentajeLote()));
        prn.ColPrintNum({redondo(l->repH, l->cordH), redondo(l->repM, l->cordM)});
        prn.Left();
        total.c.Suma(l->c);
        total.vgMas += l->vgMas;
        total.vgMenos += l->vgMenos;
        total.noVg += l->noVg;
        ganaderias.insert(l->cGanadero);
        if (l->cTipo == u"C") ++cervicales;
        else if (l->cTipo == u"I") ++intrauterinas;
    }
    prn.ColRaya();
    prn.ColLineaCierre();
    prn.ColPrintStr({QString(), QString::number(orden.size()) + QStringLiteral(" Lotes"), QString()});
    prn.Right();
    prn.ColPrintNum({total.c.nIns, total.vgMas, total.vgMenos, total.noVg, total.c.nPeriodo, total.c.nNoValidas, total.c.nValidas,
                     total.c.nPartos});
    prn.ColPrintStr(porcentaje(total.c.Porcentaje()));
    prn.ColPrintNum(total.c.nLotes);
    prn.ColPrintStr(porcentaje(total.c.PorcentajeLote()));
    prn.Left();
    // The average is ewes inseminated per batch. orden is not empty here, since an empty map
    // returned earlier.
    prn.PrintLinea(QStringLiteral("Media animales:  ") + NTRIM(total.c.nIns / double(orden.size()), 2));
    prn.PrintLinea(FILE_LOCAL::plural(int(ganaderias.size()), QStringLiteral("Ganadería"), QStringLiteral("Ganaderías")) +
                   QStringLiteral(". Lotes: ") + FILE_LOCAL::plural(cervicales, QStringLiteral("Cervical"), QStringLiteral("Cervicales")) +
                   QStringLiteral(" y ") + FILE_LOCAL::plural(intrauterinas, QStringLiteral("Intrauterina"), QStringLiteral("Intrauterinas")) +
                   QLatin1Char('.'));
}

// Same table as the farm's, but built from rows by their first covering's class, clamped into
// range. Valid is nValidas minus nNoValidas, as Suma takes it on the server.
void TFrmLstInsResINS::PorDiasParto(ZtPrnEngine& prn)
{
    std::array<Cifras, kClasesDiasParto> clases{};
    for (const Fila* f : aFiltradas) {
        Cifras& c = clases[size_t(std::clamp(f->nClase, 0, kClasesDiasParto - 1))];
        c.nIns += f->nOvejas;
        c.nValidas += f->nValidas - f->nNoValidas;
        c.nPartos += f->nParidas;
    }
    Seccion(prn, kClasesDiasParto + 3, [](ZtPrnEngine& p) {
        p.SetCols({190});
        const bool b = p.Bold(true);
        p.PrintLinea(QStringLiteral("RESUMEN DE OVEJAS PARIDAS SEGÚN DÍAS ÚLTIMO PARTO"));
        p.Bold(b);
        p.SetCols({32, 37, 37, 20, 35});
        reports::SubCabecera({QStringLiteral("Días último parto-cubrición"), QStringLiteral("Número de ovejas inseminadas"),
                              QStringLiteral("Número de ovejas válidas"), QStringLiteral("Partos"),
                              QStringLiteral("% éxito (Partos / Válidas)")},
                             alineacion(1, 4))(p);
    });
    auto fila = [&](const QString& texto, const Cifras& c) {
        prn.ColLinea();
        prn.ColPrintStr(texto);
        prn.Right();
        prn.ColPrintNum({c.nIns, c.nValidas, c.nPartos});
        prn.ColPrintStr(porcentaje(c.Porcentaje()));
        prn.Left();
    };
    Cifras total;
    for (int i = 0; i < kClasesDiasParto; ++i) {
        fila(TXTDIASPARTO(i), clases[size_t(i)]);
        total.Suma(clases[size_t(i)]);
    }
    prn.ColRaya();
    fila(QStringLiteral("Totales"), total);
}

void TFrmLstInsResINS::Fertilidad(ZtPrnEngine& prn, const QString& titulo, const std::vector<double>& tasas)
{
    std::vector<double> cuenta(10, 0.0);
    // Each rate adds one to its tens class; rates below 0.01 are left out. For example, 35.5
    // counts in "30 y 40%".
    for (double t : tasas)
        if (const int c = CLASEFERTILIDAD(t); c >= 0) cuenta[size_t(c)] += 1;
    const std::vector<double> cols(10, 15);
    // The title, the two rows of column titles and the rule make up the repeated heading; the
    // counts are one line below it.
    Seccion(prn, 4, [=](ZtPrnEngine& p) {
        p.SetCols({190});
        const bool b = p.Bold(true);
        p.PrintLinea(titulo);
        p.SetCols(cols, 2);
        p.ColLinea();
        p.Center();
        p.ColPrintStr(QStringLiteral("Menos"));
        for (int i = 0; i < 8; ++i) p.ColPrintStr(QStringLiteral("Entre"));
        p.ColPrintStr(QStringLiteral("Más"));
        p.ColLinea();
        p.ColPrintStr({QStringLiteral("del 10%"), QStringLiteral("10 y 20%"), QStringLiteral("20 y 30%"), QStringLiteral("30 y 40%"),
                       QStringLiteral("40 y 50%"), QStringLiteral("50 y 60%"), QStringLiteral("60 y 70%"), QStringLiteral("70 y 80%"),
                       QStringLiteral("80 y 90%"), QStringLiteral("del 90%")});
        p.Left();
        p.Bold(b);
        p.ColRaya();
    });
    prn.ColLinea();
    prn.Center();
    for (double n : cuenta) prn.ColPrintCifra(n);
    prn.Left();
}

void TFrmLstInsResINS::PorEdad(ZtPrnEngine& prn, bool soloRegistradas)
{
    std::array<Cifras, 10> intra{}, cerv{};
    for (const Fila* fila : aFiltradas) {
        const Fila& f = *fila;
        const Ficha& ficha = FichaDe(f);
        if (soloRegistradas && !ficha.lRegistrada) continue;
        // Rows of cervical type go to one table, and all other types to the intrauterine one. A
        // ewe with no known birth date is skipped. When soloRegistradas is set, so is any ewe
        // whose card is not registered.
        const int clase = CLASEEDAD(ficha.dNacimiento, f.dFecha);
        if (clase < 0) continue;
        (f.cTipo == u"C" ? cerv : intra)[size_t(clase)].Suma(f, true);
    }
    const QString titulo = QStringLiteral("RESUMEN POR EDAD DE LA OVEJA EN EL PERIODO INDICADO") +
                           (soloRegistradas ? QStringLiteral(" (GENEALOGIAS)") : QString());
    auto tabla = [&](const std::array<Cifras, 10>& clases, const QString& tipo) {
        std::vector<Linea> lineas;
        for (int i = 0; i < 10; ++i) lineas.push_back({{TXTCLASEEDAD(i)}, clases[size_t(i)]});
        // Both tables share the section title. Each has its own footer, "Total Intrauterina" or
        // "Total Cervical".
        Resumen(prn, titulo, {QStringLiteral("Edad")}, {30}, lineas, false, QStringLiteral("Total ") + tipo, false);
    };
    tabla(intra, QStringLiteral("Intrauterina"));
    tabla(cerv, QStringLiteral("Cervical"));
    Cifras ti, tc, ambos;
    for (int i = 0; i < 10; ++i) {
        ti.Suma(intra[size_t(i)]);
        tc.Suma(cerv[size_t(i)]);
    }
    ambos.Suma(ti);
    ambos.Suma(tc);
    // The closing table repeats the two totals and their sum, with no footer of its own.
    Resumen(prn, titulo, {QStringLiteral("Edad")}, {30},
            {{{QStringLiteral("Total Intrauterina")}, ti}, {{QStringLiteral("Total Cervical")}, tc}, {{QStringLiteral("Total")}, ambos}},
            false, QString(), false);
}

void TFrmLstInsResINS::Listado(ZtPrnEngine& prn)
{
    // The rows the report shows; every summary takes them from here.
    aFiltradas.clear();
    for (const Fila& f : aFilas)
        if (FiltraFila(f)) aFiltradas.push_back(&f);
    // aFiltradas points into aFilas, so it stays valid only while aFilas is unchanged.
    const std::vector<const Fila*>& filas = aFiltradas;
    if (filas.empty()) prn.CancelPrint(reports::kNoExistenDatos);
    prn.SetFontSize(7.5);
    prn.nMargen = 0;
    oCabSeccion = nullptr;
    prn.AbrePrint(cTitulo, aCab, [this](ZtPrnEngine& p) {
        if (oCabSeccion) oCabSeccion(p);
    });
    const QString tipo = Tipo(), macho = Macho(), flock = cGanaderia(), prov = cProvincia();
    const QString inseminador = oInseminador->text().trimmed();
    // The card cache starts empty for each print.
    aFichaFila.assign(aFilas.size(), nullptr);
    // The detail is left out only in summary mode.
    if (!Si(oModoResumen)) Detalle(prn);

    // `igual` tells two rows of the same key: a row like the one before adds to its line
    // without making the key again.
    auto agrupa = [&](const std::function<QStringList(const Fila&)>& clave, const std::function<bool(const Fila&, const Fila&)>& igual,
                      bool soloIA = false) {
        std::map<QStringList, Cifras> m;
        const Fila* previa = nullptr;
        Cifras* linea = nullptr;
        for (const Fila* f : filas) {
            // With soloIA, only cervical and intrauterine rows count.
            if (soloIA && f->cTipo != u"C" && f->cTipo != u"I") continue;
            if (!previa || !igual(*f, *previa)) linea = &m[clave(*f)];
            previa = f;
            linea->Suma(*f, true);
        }
        // Lines come out in the order of their key lists.
        std::vector<Linea> lineas(m.begin(), m.end());
        return lineas;
    };
    if (macho.isEmpty() && Si(oResMacho)) PorMacho(prn);
    // The type summary needs no type filter and its combo set to Si; the province, inseminator and
    // flock summaries follow the same rule.
    if (tipo.isEmpty() && Si(oResTipo))
        Resumen(prn, QStringLiteral("RESUMEN POR TIPO DE INSEMINACION EN EL PERIODO INDICADO"), {QStringLiteral("Tipo")}, {30},
                agrupa([](const Fila& f) { return QStringList{CUBTIPO(f.cTipo)}; },
                       [](const Fila& a, const Fila& b) { return a.cTipo == b.cTipo; }),
                false, QStringLiteral("Total"));
    if (Si(oDiasParto)) PorDiasParto(prn);
    if (flock.isEmpty() && Si(oResGan)) PorGanaderia(prn);
    if (prov.isEmpty() && Si(oResProv))
        Resumen(prn, QStringLiteral("RESUMEN POR PROVINCIA EN EL PERIODO INDICADO"), {QStringLiteral("Provincia"), QStringLiteral("Tipo")},
                {18, 20},
                agrupa([](const Fila& f) { return QStringList{f.cProvincia, CUBTIPO(f.cTipo)}; },
                       [](const Fila& a, const Fila& b) { return a.cTipo == b.cTipo && a.cProvincia == b.cProvincia; }),
                false,
                QStringLiteral("Total"));
    if (inseminador.isEmpty() && Si(oResIns))
        Resumen(prn, QStringLiteral("RESUMEN POR INSEMINADOR EN EL PERIODO INDICADO"), {QStringLiteral("Inseminador"), QStringLiteral("Tipo")},
                {18, 20},
                agrupa([](const Fila& f) { return QStringList{f.cInsemina, CUBTIPO(f.cTipo)}; },
                       [](const Fila& a, const Fila& b) { return a.cTipo == b.cTipo && a.cInsemina == b.cInsemina; }),
                false,
                QStringLiteral("Total"));
    if (Si(oResTipoOveja))
        Resumen(prn, QStringLiteral("RESUMEN POR TIPO DE OVEJA EN EL PERIODO INDICADO"), {QStringLiteral("Oveja"), QStringLiteral("Tipo")},
                {26, 20}, agrupa([this](const Fila& f) {
                    // Ewes are split by whether their card marks them as daughters of
                    // insemination. Ewes found in no register fall with natural mating.
                    return QStringList{FichaDe(f).lHijaIA ? QStringLiteral("Hijas de insem.") : QStringLiteral("Hijas de M.N."),
                                       CUBTIPO(f.cTipo)};
                }, [this](const Fila& a, const Fila& b) { return a.cTipo == b.cTipo && FichaDe(a).lHijaIA == FichaDe(b).lHijaIA; },
                       true),
                false, QStringLiteral("Total"));
    if (Si(oEstacion)) {
        std::array<Cifras, 6> periodos{};
        for (const Fila* f : filas) {
            const int mes = f->dFecha.month();
            // Each row counts in its quarter and in its half year. Month 5 gives (5 - 1) / 3 = 1,
            // the second quarter, and 4 + (5 - 1) / 6 = 4, the first half.
            periodos[size_t((mes - 1) / 3)].Suma(*f, true);
            periodos[size_t(4 + (mes - 1) / 6)].Suma(*f, true);
        }
        const QStringList textos{QStringLiteral("Primer trimestre"), QStringLiteral("Segundo trimestre"), QStringLiteral("Tercer trimestre"),
                                 QStringLiteral("Cuarto trimestre"), QStringLiteral("Primer semestre"), QStringLiteral("Segundo semestre")};
        std::vector<Linea> lineas;
        for (int i = 0; i < 6; ++i) lineas.push_back({{textos[i]}, periodos[size_t(i)]});
        Resumen(prn, QStringLiteral("RESUMEN POR ESTACIONALIDAD EN EL PERIODO INDICADO"), {QStringLiteral("Periodo del año")}, {30},
                lineas, true, QString(), false);
    }
    if (Si(oFertMacho)) {
        std::map<QString, Cifras> m;
        // One rate per sire, over all its types.
        for (const Fila* f : filas) m[f->cMacho].Suma(*f, true);
        std::vector<double> tasas;
        for (const auto& [k, c] : m) tasas.push_back(c.Porcentaje());
        Fertilidad(prn, QStringLiteral("RESUMEN POR FERTILIDAD MEDIA DE LOS MACHOS EN EL PERIODO INDICADO"), tasas);
    }
    if (Si(oFertGan)) {
        std::map<QString, Cifras> m;
        const Fila* previa = nullptr;
        Cifras* lote = nullptr;
        for (const Fila* f : filas) {
            // One rate per batch of flock, date and type.
            if (!previa || !mismoLote(*f, *previa)) lote = &m[claveLote(*f)];
            previa = f;
            lote->Suma(*f, true);
        }
        std::vector<double> tasas;
        for (const auto& [k, c] : m) tasas.push_back(c.Porcentaje());
        Fertilidad(prn, QStringLiteral("RESUMEN POR FERTILIDAD MEDIA DE LAS GANADERIAS EN EL PERIODO INDICADO"), tasas);
    }
    // Both age tables always print: all ewes first, then only those the genealogies register.
    PorEdad(prn, false);
    PorEdad(prn, true);
    {
        // Batches of one flock and date, by their number of ewes.
        std::map<QString, std::pair<int, Cifras>> lotes;
        const Fila* previa = nullptr;
        std::pair<int, Cifras>* lote = nullptr;
        // Batches here are by flock and date, with types merged. first counts rows, and on the
        // server each row is one ewe under one sire.
        for (const Fila* f : filas) {
            if (!previa || previa->dFecha != f->dFecha || previa->cGanadero != f->cGanadero)
                lote = &lotes[f->cGanadero + f->dFecha.dtos().c_str()];
            previa = f;
            auto& l = *lote;
            ++l.first;
            l.second.Suma(*f, true);
        }
        std::array<std::pair<int, Cifras>, 6> clases{};
        for (const auto& [k, l] : lotes) {
            // For example, a batch of 80 rows falls in class 2, "De 75 a 99".
            auto& c = clases[size_t(CLASELOTE(l.first))];
            ++c.first;
            c.second.Suma(l.second);
        }
        std::vector<Linea> lineas;
        for (int i = 0; i < 6; ++i) lineas.push_back({{TXTCLASELOTE(i), NTRIM0(clases[size_t(i)].first)}, clases[size_t(i)].second});
        Resumen(prn, QStringLiteral("RESUMEN DE INSEMINACIONES POR LOTES"), {QStringLiteral("Ovejas por lote"), QStringLiteral("Lotes")},
                {26, 10}, lineas, false, QStringLiteral("Total"), false);
    }
    oCabSeccion = nullptr;
    prn.ClosePrint();
}

void MNULSTINSRESINS(QWidget* parent)
{
    if (!associationRegistersPresent({QStringLiteral("genealo.dat"), QStringLiteral("fundacio.dat"), QStringLiteral("bajas.dat")})) return;
    reports::MUESTRAREPORT<TFrmLstInsResINS>(QStringLiteral("TFrmLstInsResINS"), parent, false, {"PARTO", "CUB", "TRAT"});
}
