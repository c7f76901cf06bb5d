/*
 * Classifies a ewe's covering by her lambing records. A lambing counts when it falls 137 to 155
 * days after the covering date, and its sire, its lamb count, her leaving the flock in that span,
 * and late or early lambings up to 230 days decide the flags, the text and the lambs that Get
 * fills. SetDbf must come first: it finds the tables among the form's children by name, drops
 * every cache and sets the orders the seeks need. Each ewe's lambing records are cached per padded
 * code. Once enough ewes are sought, the lambing, culled and treatment tables are read whole into
 * TablaPorCodigo, and seeks stop.
 */
#include "reports/reproduction/ItemInfIns.h"

#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/TablaPorCodigo.h"
#include "common/Tablas.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/FieldChecks.h"
#include "kit/Form.h"
#include "xbase/workarea.h"

#include <QLineEdit>
#include <QObject>

#include <algorithm>
#include <array>
#include <cctype>

namespace {

constexpr int kVentanaIni = 137;
constexpr int kVentanaFin = 155;
constexpr int kTardio = 230;

std::string upper(std::string s)
{
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Only spaces are trimmed, at both ends; other blank characters stay.
std::string sinBlancos(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

// A lamb whose reasons say it died ("MUERTO AL NACER", "muerta"...).
bool muerto(std::string_view motivos)
{
    constexpr std::string_view palabra = "MUERT";
    for (size_t i = 0; i + palabra.size() <= motivos.size(); ++i) {
        size_t j = 0;
        while (j < palabra.size() && std::toupper(static_cast<unsigned char>(motivos[i + j])) == palabra[j]) ++j;
        if (j == palabra.size()) return true;
    }
    return false;
}

std::string codigo10(const QString& codigo)
{
    // Trimmed, uppercased, then padded or cut to 10 characters: "a12" becomes "A12" plus 7 spaces.
    std::string s = GETTEXTO(codigo.trimmed().toUpper());
    s.resize(10, ' ');
    return s;
}

kit::TDbfDataSet* hijo(const QObject* form, std::initializer_list<const char*> nombres)
{
    // findChildren searches at any depth. The first child in its order whose name equals any of
    // the names, ignoring case, is returned.
    if (!form) return nullptr;
    for (auto* ds : form->findChildren<kit::TDbfDataSet*>())
        for (const char* n : nombres)
            if (ds->objectName().compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return ds;
    return nullptr;
}

bool abierto(const QPointer<kit::TDbfDataSet>& ds) { return ds && ds->isOpen(); }

} // namespace

ItemInfIns& ItemInfIns::SetDbf(const QObject* form)
{
    oDbfParto = hijo(form, {"oDbfPartos", "oDbfParto"});
    oDbfCub = hijo(form, {"oDbfCub"});
    oDbfTrat = hijo(form, {"oDbfTrat"});
    oDbfBajas = hijo(form, {"oDbfBajas"});
    // The cached records and snapshots belong to the tables found before. partos_ points into
    // leidos_, so it is cleared along with it.
    leidos_.clear();
    partos_ = nullptr;
    partosLeidos_.reset();
    bajasLeidas_.reset();
    tratLeidos_.reset();
    tablasLeidas_ = false;
    previstas_ = 0;
    if (abierto(oDbfTrat)) oDbfTrat->setOrder(QStringLiteral("Identific"));
    if (abierto(oDbfBajas)) oDbfBajas->setOrder(QStringLiteral("Identific"));
    // Any order whose key starts with MADRE is kept, because leePartos only seeks the ewe's code
    // and then sorts her records by date itself.
    if (abierto(oDbfParto) && !upper(oDbfParto->workArea().orderKey()).starts_with("MADRE"))
        oDbfParto->setOrder(QStringLiteral("Madre"));
    return *this;
}

void ItemInfIns::reset()
{
    cOveja.clear();
    cObserva.clear();
    lNotas = lParto = lLote = lPartoMacho = false;
    lValido = true;
    dFParto = {};
    dPartoPrevio = {};
    aCorderos.clear();
    cTexto.clear();
    nRepMachos = nRepHembras = 0;
}

bool ItemInfIns::HayNota() const
{
    const QString nota = cObserva.trimmed();
    return nota != u"6" && nota.toDouble() > 0;
}

void ItemInfIns::leeTablasSiCompensa()
{
    // The tables are read once the ewes sought (or those the caller expects) are enough: on
    // 20 flocks a month of coverings still seeks (reading would cost it more), years read.
    if (tablasLeidas_ || !abierto(oDbfParto)) return;
    xbase::WorkArea& a = oDbfParto->workArea();
    // Compensa weighs the larger of the ewes sought so far and previstas_ against the record
    // count. The flag is set first, so the whole tables are read at most once per SetDbf. The
    // culled and treatment tables are read only when they are open.
    if (!TablaPorCodigo::Compensa(std::max<uint64_t>(leidos_.size(), previstas_), a.recCount())) return;
    tablasLeidas_ = true;
    partosLeidos_ = TablaPorCodigo::Leida(
        *oDbfParto, {"Madre", "FechaParto", "NCrias", "Padre", "NumProv", "NumDef", "Sexo", "Motivos"});
    if (abierto(oDbfBajas)) bajasLeidas_ = TablaPorCodigo::Leida(*oDbfBajas, {"Identific", "FBaja"});
    if (abierto(oDbfTrat)) tratLeidos_ = TablaPorCodigo::Leida(*oDbfTrat, {"Ident", "Fecha", "Tratamien"});
}

void ItemInfIns::leePartos(const std::string& madre)
{
    // A ewe already sought keeps her cached vector. partos_ points to it even with the table
    // closed, when it stays empty, and std::map nodes keep their address through later inserts.
    auto [it, nueva] = leidos_.try_emplace(madre);
    std::vector<Registro>& partos = it->second;
    partos_ = &partos;
    if (!nueva || !abierto(oDbfParto)) return;
    leeTablasSiCompensa();
    if (partosLeidos_) {
        const TablaPorCodigo& t = *partosLeidos_;
        // The column numbers follow the field list given to Leida: 1 FechaParto, 2 NCrias, 3
        // Padre, 4 NumProv, 5 NumDef, 6 Sexo, 7 Motivos.
        const auto suyos = t.deGuardado(madre);
        partos.reserve(suyos.size());
        for (const uint32_t r : suyos)
            partos.push_back({t.date(r, 1), int(t.number(r, 2)), sinBlancos(std::string(t.str(r, 3))),
                               sinBlancos(std::string(t.str(r, 4))), sinBlancos(std::string(t.str(r, 5))),
                               sinBlancos(std::string(t.str(r, 6))), muerto(t.str(r, 7))});
    } else {
        xbase::WorkArea& a = oDbfParto->workArea();
        // The field indexes are looked up again only when the lambing table's work area changes.
        if (&a != areaPartos_) {
            areaPartos_ = &a;
            fFecha_ = a.fieldIndexOrThrow("FechaParto");
            fCrias_ = a.fieldIndexOrThrow("NCrias");
            fPadre_ = a.fieldIndexOrThrow("Padre");
            fMadre_ = a.fieldIndexOrThrow("Madre");
            fNumProv_ = a.fieldIndexOrThrow("NumProv");
            fNumDef_ = a.fieldIndexOrThrow("NumDef");
            fSexo_ = a.fieldIndexOrThrow("Sexo");
            fMotivos_ = a.fieldIndexOrThrow("Motivos");
        }
        // A soft seek on the padded code; the walk stops at the first record of another mother.
        a.seek(madre, true);
        for (; !a.eof() && a.getString(fMadre_) == madre; a.skip())
            partos.push_back({a.getDate(fFecha_), int(a.getNumber(fCrias_)), sinBlancos(a.getString(fPadre_)),
                               sinBlancos(a.getString(fNumProv_)), sinBlancos(a.getString(fNumDef_)),
                               sinBlancos(a.getString(fSexo_)), muerto(a.getString(fMotivos_))});
    }
    // The order the walk below needs, whatever Madre order the caller keeps: by date, the
    // records of one date as they were written.
    auto antes = [](const Registro& x, const Registro& y) { return x.fecha < y.fecha; };
    // The sort runs only when the records are out of date order, and keeps the written order
    // within one date.
    if (!std::is_sorted(partos.begin(), partos.end(), antes)) std::stable_sort(partos.begin(), partos.end(), antes);
}

xbase::Date ItemInfIns::PrimerPartoTras(xbase::Date fecha) const
{
    // Gives the earliest lambing strictly after fecha, or an empty date when there is none or no
    // ewe has been sought.
    xbase::Date post;
    if (!partos_) return post;
    for (const Registro& r : *partos_)
        if (r.fecha > fecha && (post.empty() || r.fecha < post)) post = r.fecha;
    return post;
}

bool ItemInfIns::Muerta(xbase::Date fecha)
{
    const std::string codigo = codigo10(cOveja);
    // The leaving window runs from the covering to 155 days after, both ends included.
    const xbase::Date fin = fecha.addDays(kVentanaFin);
    auto bajaEnVentana = [&](xbase::Date baja) { return !baja.empty() && fecha <= baja && baja <= fin; };
    // A treatment on the days of the window that took the ewe out of the flock; true ends the walk.
    auto tratamientoDeBaja = [&](xbase::Date d, std::string_view texto) {
        return d >= fecha && TRATAMIENTOBAJA(SETTEXTO(texto));
    };
    if (bajasLeidas_) {
        const auto r = bajasLeidas_->deGuardado(codigo);
        // Only the ewe's first culled record is checked.
        if (!r.empty() && bajaEnVentana(bajasLeidas_->date(r.front(), 1))) return true;
    } else if (abierto(oDbfBajas)) {
        xbase::WorkArea& b = oDbfBajas->workArea();
        if (b.seek(codigo) && bajaEnVentana(b.getDate("FBaja"))) return true;
    }
    if (tratLeidos_) {
        // The ewe's treatments by date, as the tag holds them.
        for (const uint32_t r : tratLeidos_->deGuardado(codigo)) {
            const xbase::Date d = tratLeidos_->date(r, 1);
            // The break relies on date order. Treatments before the covering are skipped by the
            // date test in tratamientoDeBaja on this path, and by the seek on the other.
            if (d > fin) break;
            if (tratamientoDeBaja(d, tratLeidos_->str(r, 2))) return true;
        }
    } else if (abierto(oDbfTrat)) {
        xbase::WorkArea& t = oDbfTrat->workArea();
        const int ident = t.fieldIndexOrThrow("Ident"), fTrat = t.fieldIndexOrThrow("Fecha"),
                  texto = t.fieldIndexOrThrow("Tratamien");
        // A soft seek on the code plus the covering date as YYYYMMDD lands on her first treatment
        // on or after it.
        t.seek(codigo + fecha.dtos(), true);
        for (; !t.eof() && t.getString(ident) == codigo; t.skip()) {
            const xbase::Date d = t.getDate(fTrat);
            if (d > fin) break;
            if (tratamientoDeBaja(d, t.getString(texto))) return true;
        }
    }
    return false;
}

ItemInfIns& ItemInfIns::Get(xbase::Date fecha, const QString& padre, const QString& madre, const QString& observa)
{
    reset();
    cOveja = madre.trimmed().toUpper();
    cObserva = observa;
    lNotas = HayNota();
    leePartos(codigo10(cOveja));
    const std::string macho = sinBlancos(GETTEXTO(padre.trimmed().toUpper()));
    // Example: a covering on day D gives the window from D+137 to D+155.
    const xbase::Date ini = fecha.addDays(kVentanaIni), fin = fecha.addDays(kVentanaFin);
    auto enVentana = [&](const Registro& r) { return ini <= r.fecha && r.fecha <= fin; };

    bool hayVentana = false;
    for (const Registro& r : *partos_) {
        // Records are in date order, so the last dated record before the covering, the latest,
        // ends up as the previous lambing.
        if (!r.fecha.empty() && r.fecha < fecha) dPartoPrevio = r.fecha;
        if (enVentana(r)) {
            hayVentana = true;
            // Set only for the same sire with at least one lamb inside the window.
            if (r.padre == macho && r.crias > 0) lPartoMacho = true;
        }
    }
    // Asked at most once per covering: it costs two seeks.
    int muerta = -1;
    auto esMuerta = [&] {
        if (muerta < 0) muerta = Muerta(fecha) ? 1 : 0;
        return muerta == 1;
    };

    // No lambing in the window and the ewe left in it: the covering is marked invalid.
    if (!hayVentana && esMuerta()) {
        lValido = false;
        cTexto = QStringLiteral("Oveja muerta antes del parto");
        return *this;
    }
    for (const Registro& r : *partos_) {
        if (!enVentana(r)) continue;
        // An empty lambing in the window from any sire, with the ewe gone, is tested before the
        // sire match; this text ends with a period.
        if (r.crias == 0 && esMuerta()) {
            lValido = false;
            cTexto = QStringLiteral("Oveja muerta antes del parto.");
            return *this;
        }
        if (r.padre != macho) continue;
        dFParto = r.fecha;
        // The same sire with no lambs counts as an abortion: it stays in the lot and the walk
        // ends.
        if (r.crias == 0) {
            lLote = true;
            cTexto = QStringLiteral("Aborto posterior a la inseminación");
            return *this;
        }
        lParto = true;
        Cordero c;
        c.cSexo = SETTEXTO(r.sexo);
        // With a definitive number, it is shown without its first two characters and counted as a
        // register male when the sex is "M", otherwise as a female. Without one, the provisional
        // number is shown.
        if (r.numDef.empty()) {
            c.cNumero = SETTEXTO(r.numProv);
        } else {
            c.cNumero = SETTEXTO(r.numDef).mid(2).trimmed();
            if (r.sexo == "M") ++nRepMachos;
            else ++nRepHembras;
        }
        c.lMuerto = r.muerto;
        aCorderos.push_back(std::move(c));
    }
    if (!aCorderos.empty()) {
        lLote = true;
        return *this;
    }
    // Late and early lambings are looked for only once more than 137 days have passed since the
    // covering. A late one lies from D+155 to before D+230: at D+170 the text says 15 days, and
    // the covering is invalid when HayNota holds.
    if (kit::today() - fecha > kVentanaIni) {
        for (const Registro& r : *partos_)
            if (fin <= r.fecha && r.fecha < fecha.addDays(kTardio)) {
                dFParto = r.fecha;
                if (HayNota()) lValido = false;
                else lLote = true;
                cTexto = QStringLiteral("Parto posterior a inseminación ") + NTRIM(r.fecha - fin) + QStringLiteral(" días");
                return *this;
            }
        // An early record lies after the covering and up to D+137. The day count is r.fecha minus
        // ini, so a lambing at D+100 gives -37.
        for (const Registro& r : *partos_)
            if (fecha < r.fecha && r.fecha <= ini) {
                lValido = false;
                dFParto = r.fecha;
                cTexto = (r.crias == 0 ? QStringLiteral("Aborto anterior a inseminación ") : QStringLiteral("Parto anterior a inseminación ")) +
                         NTRIM(r.fecha - ini) + QStringLiteral(" días");
                return *this;
            }
    }
    lNotas = HayNota();
    return *this;
}

int CLASEDIASPARTO(xbase::Date cubricion, xbase::Date partoPrevio)
{
    // Class 5 when either date is empty. Example: a covering 75 days after the previous lambing
    // gives class 1.
    if (partoPrevio.empty() || cubricion.empty()) return 5;
    const int dias = cubricion - partoPrevio;
    return dias <= 60 ? 0 : dias <= 90 ? 1 : dias <= 120 ? 2 : dias <= 150 ? 3 : 4;
}

QString TXTDIASPARTO(int clase)
{
    static const std::array<const char*, kClasesDiasParto> textos{
        "De 0 a 60 días", "De 61 a 90 días", "De 91 a 120 días", "De 121 a 150 días", "Después de 150 días",
        "Sin parto previo"};
    // A class outside 0 to kClasesDiasParto-1 gives an empty text.
    return clase >= 0 && clase < kClasesDiasParto ? QString::fromUtf8(textos[size_t(clase)]) : QString();
}

bool FECHASCUBRICIONOK(kit::TForm& form, QLineEdit* desde, QLineEdit* hasta)
{
    // Only the first empty date is reported, and the focus moves to it with field checks paused.
    for (auto [edit, texto] : {std::pair{desde, "Ha de indicar la fecha inicial de cubrición"},
                               std::pair{hasta, "Ha de indicar la fecha final de cubrición"}})
        if (kit::textToDate(edit->text()).empty()) {
            ERROR(QString::fromUtf8(texto));
            kit::PauseChecks pause(form.checks());
            edit->setFocus();
            return false;
        }
    return true;
}
