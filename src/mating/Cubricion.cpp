/*
 * Covering helpers shared by the mating screens: the three-month period check, the dates a period
 * is stored on, appending one covering record, key-to-position mappings for the type and note
 * lists, field checks on leaving a field, and the group natural mating of one ewe. CUBREOVEJA
 * drives the group path: it sets the coverings data set on the tag Madre, steps through the period
 * every kPasoMonta days, asks PS_YACUB whether each date is already covered and appends through
 * mating::appendCovering, setting the caller's order back at the end. PS_YACUB seeks on
 * coveringKey, the ewe-plus-DTOS key that tag holds.
 */
#include "mating/Cubricion.h"

#include "common/Codigos.h"
#include "common/DbfLookup.h"
#include "common/FechaCtrl.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/Tablas.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/Form.h"
#include "xbase/error.h"

#include <QLineEdit>

#include <cstdlib>

namespace {

constexpr int kPasoMonta = 15;      // days between the records of one natural mating
constexpr int kDiasYaCubierta = 10; // a covering this close to a date already covers it
// The span in calendar months a period may cover before Test warns.
constexpr int kMesesMaximo = 3;

const QString kMadre = QStringLiteral("Madre");

} // namespace

// The present pair is taken as already checked, so Test warns only after the user changes one of
// the dates.
void TTestDiasCubricion::New(QLineEdit* editIni, QLineEdit* editFin)
{
    oEditIni = editIni;
    oEditFin = editFin;
    dIni = kit::textToDate(editIni->text());
    dFin = kit::textToDate(editFin->text());
}

bool TTestDiasCubricion::Test()
{
    const xbase::Date ini = oEditIni ? kit::textToDate(oEditIni->text()) : xbase::Date();
    const xbase::Date fin = oEditFin ? kit::textToDate(oEditFin->text()) : xbase::Date();
    // An unchanged pair passes without a new warning.
    if (ini == dIni && fin == dFin) return true;
    // Each non-empty date becomes the checked value even while the other is empty, so the pair
    // counts as changed again only after a new edit.
    if (!ini.empty()) dIni = ini;
    if (!fin.empty()) dFin = fin;
    if (ini.empty() || fin.empty()) return true;
    // The end is compared with the start moved on kMesesMaximo months by SALTAMES; an end on that
    // date passes, only a later one warns.
    if (SALTAMES(ini, kMesesMaximo) < fin) {
        MSGAVISO(QStringLiteral("Se exceden los tres meses entre las fechas de cubrición"));
        return false;
    }
    return true;
}

namespace mating {

std::vector<xbase::Date> coveringDates(QChar tipo, xbase::Date desde, xbase::Date hasta)
{
    std::vector<xbase::Date> out;
    // No start gives no dates, whatever the type.
    if (desde.empty()) return out;
    if (tipo == u'M') {
        // Steps of 15 days from the start: a 40-day period gives days 0, 15 and 30, and the end is
        // included only when it lies a multiple of 15 days after the start.
        for (xbase::Date d = desde; d <= hasta; d = d.addDays(kPasoMonta)) out.push_back(d);
        return out;
    }
    out.push_back(desde);
    // Other types store the start, plus the end when it is later; an end before the start is
    // dropped.
    if (hasta > desde) out.push_back(hasta);
    return out;
}

QString coveringKey(const QString& madre, xbase::Date fecha)
{
    // The ewe padded to 10, then DTOS, as the tag Madre holds it, so one ewe's coverings sort by
    // date.
    return padTo(madre, 10) + QString::fromStdString(fecha.dtos());
}

bool appendCovering(kit::TDbfDataSet& cub, const QString& padre, const QString& madre, xbase::Date fecha,
                    const QString& tipo, const QString& observa)
{
    // A locked file (append false) and an engine error both end as false after a message; on an
    // error mid-write the pending record is cancelled first.
    try {
        if (!cub.append()) {
            ERROR(QStringLiteral("No se ha podido grabar la cubrición: el fichero está bloqueado por otro usuario"));
            return false;
        }
        cub.putString(QStringLiteral("Padre"), padre);
        cub.putString(kMadre, madre);
        cub.putDate(QStringLiteral("Fecha"), fecha);
        cub.putString(QStringLiteral("Tipo"), tipo);
        cub.putString(QStringLiteral("Observa"), observa);
        cub.update();
    } catch (const xbase::Error& e) {
        if (cub.state() != kit::TDbfDataSet::State::Browse) cub.cancel();
        ERROR(QStringLiteral("No se ha podido grabar la cubrición: ") + common::tableErrorText(e));
        return false;
    }
    return true;
}

QStringList notaItems()
{
    QStringList items = CUBNOTA();
    // The blank item goes last, at kNotaEnBlanco when CUBNOTA gives six notes.
    items << QString();
    return items;
}

// Stored 1-based: position 0 becomes "1", the blank at 6 becomes "7".
QString observa(int notaIndex) { return QString::number(notaIndex + 1); }

int tipoPorTecla(int key)
{
    if (key >= Qt::Key_1 && key <= Qt::Key_3) return key - Qt::Key_1;
    switch (key) {
    case Qt::Key_M: return 0;
    case Qt::Key_C: return 1;
    case Qt::Key_I: return 2;
    default: return -1;
    }
}

bool teclaTipo(kit::TForm* form, QComboBox* tipo, int key)
{
    // Any key but Esc is passed on with its position, -1 for a key that has none.
    if (key != Qt::Key_Escape) return form->chooseAndMoveOn(tipo, tipoPorTecla(key));
    form->close();
    return true;
}

int notaPorTecla(int key, const QStringList& items)
{
    if (key >= Qt::Key_1 && key <= Qt::Key_6) return key - Qt::Key_1;
    if (key == Qt::Key_Space) return kNotaEnBlanco;
    if (key != Qt::Key_S && key != Qt::Key_E && key != Qt::Key_D) return -1;
    // The letter comes from the key's offset from Key_A, Qt's letter keys being consecutive; the
    // first note beginning with it, in either case, is chosen.
    const QChar initial = QChar(u'A' + (key - Qt::Key_A));
    for (int n = 0; n < kNotaEnBlanco && n < items.size(); ++n)
        if (items[n].startsWith(initial, Qt::CaseInsensitive)) return n;
    return -1;
}

} // namespace mating

bool PS_YACUB(const QString& madre, xbase::Date fecha, kit::TDbfDataSet& cub)
{
    // SavedPosition brings position and order back on every return.
    kit::TDbfDataSet::SavedPosition keep(cub);
    cub.setOrder(kMadre);
    const QString ewe = padTo(madre, 10);
    // An exact covering on the date counts; otherwise the soft seek leaves the data set on the
    // next key, her next covering if she has one.
    if (cub.seek(kit::DbfKey(mating::coveringKey(madre, fecha)), true)) return true;
    auto near = [&] {
        // A neighbour counts when it is the same ewe (padded code compared) and lies at most
        // kDiasYaCubierta days either side: 10 days counts, 11 does not.
        return !cub.eof() && !cub.bof() && cub.getString(kMadre) == ewe &&
               std::abs(cub.getDate(QStringLiteral("Fecha")) - fecha) <= kDiasYaCubierta;
    };
    // The ewe's next covering, then her previous one.
    if (near()) return true;
    // At eof there is no next record, so the table's last record is the candidate previous
    // covering.
    if (cub.eof()) cub.goBottom();
    else cub.skip(-1);
    return near();
}

bool CUBREOVEJA(const QString& madre, const TCubreMacho& macho, kit::TDbfDataSet& cub, bool* fallo)
{
    // The caller's order is saved by hand and set back after the loop.
    const int order = cub.order();
    cub.setOrder(kMadre);
    bool wrote = false;
    if (fallo) *fallo = false;
    // The end is excluded, unlike in coveringDates: a 30-day period writes days 0 and 15 only. An
    // empty start writes nothing.
    for (xbase::Date d = macho.dDesde; !d.empty() && d < macho.dHasta; d = d.addDays(kPasoMonta)) {
        // Dates written earlier in this loop are 15 days apart, more than kDiasYaCubierta, so they
        // never block each other.
        if (PS_YACUB(madre, d, cub)) continue;
        if (mating::appendCovering(cub, macho.cPadre, madre, d, QStringLiteral("M"), QString())) {
            wrote = true;
        } else {
            // appendCovering has already told the user; wrote stays true when earlier dates were
            // written.
            if (fallo) *fallo = true;
            break;
        }
    }
    cub.setOrder(order);
    return wrote;
}

namespace mating {

bool fechaCubricion(QLineEdit* fecha, const QString& falta)
{
    // A malformed date is reported before a blank one.
    if (!EDITFECHA(fecha)) {
        ERROR(fechaIncorrecta(fecha));
        return false;
    }
    if (fecha->text().trimmed().isEmpty()) {
        ERROR(falta);
        return false;
    }
    return true;
}

bool madreCubricion(const QObject* form, QLineEdit* madre, QString& codigo)
{
    if (madre->text().trimmed().isEmpty()) {
        ERROR(QStringLiteral("Ha de indicar el código de la oveja"));
        return false;
    }
    // The registers the number is looked up in come from the form through registrosDe; the
    // expanded code is written back and returned.
    SEEK4NUMHEMBRA(registrosDe(form), madre);
    codigo = EXPSIGLA(madre->text());
    madre->setText(codigo);
    return true;
}

} // namespace mating
