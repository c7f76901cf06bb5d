/*
 * Merges the genealogy, auxiliary and culled registers into one sequence ordered by code. navegar
 * asks each open register for one candidate code through candidato, keeps the smallest for forward
 * moves and the largest for backward ones, and then either settles the data sets around the winner
 * or restores them. Record screens reach it through moverRegistros; the other screens reach it
 * through NAVEGARDATOS, which reads and writes the screen's cCodigo property. hstAdd and hstBack
 * keep a separate newest-first list of viewed codes in the application data slot aHstGen.
 */
#include "register/Navegacion.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "shell/RecordScreen.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <array>
#include <string>

namespace registro {

namespace {

constexpr int kMaxHistoria = 10;

struct Registro {
    kit::TDbfDataSet* ds;
    const char* campo;
    QChar area;
};

// Codes are compared in the stores' byte form, padded or cut to kAnchoCodigo, so a short code such
// as "12" is compared as "12" followed by spaces against the index keys.
std::string clave(const QString& codigo) { return GETTEXTO(codigo.leftJustified(kAnchoCodigo, QLatin1Char(' '), true)); }

// An empty string also counts as blank.
bool enBlanco(const std::string& code) { return code.find_first_not_of(' ') == std::string::npos; }

// The one code a register proposes for the move; `igualVale` lets a later register offer the
// shown code itself, so an animal in two registers is visited in each of them.
std::optional<std::string> candidato(const Registro& r, Movimiento m, const std::string& actual, bool igualVale)
{
    kit::TDbfDataSet& ds = *r.ds;
    const QString campo = QLatin1String(r.campo);
    auto code = [&] { return ds.getRaw(campo); };
    switch (m) {
    case Movimiento::Inicio:
        // Blank codes sort first and are no animal.
        ds.seek(kit::DbfKey::raw("!"), true);
        if (ds.eof()) return std::nullopt;
        return code();
    case Movimiento::Final:
        ds.goBottom();
        if (ds.eof() || enBlanco(code())) return std::nullopt;
        return code();
    case Movimiento::Siguiente:
        ds.seek(kit::DbfKey::raw(actual), true);
        // Without igualVale the seek may stop on the shown code itself, so the walk skips past it;
        // with igualVale the seek result is kept and may equal actual.
        if (!igualVale)
            while (!ds.eof() && code() <= actual) ds.skip();
        if (ds.eof()) return std::nullopt;
        return code();
    case Movimiento::Anterior:
        ds.seek(kit::DbfKey::raw(actual), true);
        // A seek past every key leaves the cursor at the end; starting from the bottom lets the
        // backward walk find the last code below actual.
        if (ds.eof()) ds.goBottom();
        while (!ds.eof() && !ds.bof() && code() >= actual) ds.skip(-1);
        // The walk may run off the top or stop on a blank code, and either case means no animal.
        if (ds.eof() || ds.bof() || code() >= actual || enBlanco(code())) return std::nullopt;
        return code();
    }
    return std::nullopt;
}

} // namespace

Registros registrosNav(const QObject* screen)
{
    const TDbfRegistros r = registrosDe(screen);
    return {r.oDbfGenealo, r.oDbfAuxiliar, r.oDbfBajas};
}

std::optional<Ficha> navegar(const Registros& registros, Movimiento movimiento, const QString& codigo, QChar area)
{
    const std::array<Registro, 3> orden{{{registros.genealo, "Identific", u'G'},
                                         {registros.auxiliar, "Codigo", u'A'},
                                         {registros.bajas, "Identific", u'B'}}};
    const std::string actual = clave(codigo);
    const bool menor = movimiento == Movimiento::Inicio || movimiento == Movimiento::Siguiente;
    int shown = -1;
    // With a null area no register matches, shown stays -1, and no register may offer the shown
    // code again.
    for (int i = 0; i < 3; ++i)
        if (orden[size_t(i)].area == area) shown = i;

    std::array<std::optional<kit::TDbfDataSet::Position>, 3> before;
    std::optional<std::string> best;
    int bestAt = -1;
    for (int i = 0; i < 3; ++i) {
        const Registro& r = orden[size_t(i)];
        if (!r.ds || !r.ds->isOpen()) continue;
        before[size_t(i)] = r.ds->savePosition();
        // Example: "A1" is shown from genealogy and is also in auxiliary. On Siguiente, genealogy
        // proposes the next code above "A1", but auxiliary may propose "A1" itself, which wins, so
        // the ewe is then visited in auxiliary.
        const bool igualVale = movimiento == Movimiento::Siguiente && shown >= 0 && i > shown;
        const std::optional<std::string> c = candidato(r, movimiento, actual, igualVale);
        if (!c) continue;
        // The strict comparison keeps the earlier register on equal codes, so ties go to genealogy
        // first, then auxiliary, then culled.
        if (!best || (menor ? *c < *best : *c > *best)) {
            best = c;
            bestAt = i;
        }
    }
    // Forward moves leave every register on its first code not smaller than the one found
    // already; backward moves and the last step stand below it or at the end.
    const bool settled = movimiento == Movimiento::Inicio || movimiento == Movimiento::Siguiente;
    for (int i = 0; i < 3; ++i) {
        const Registro& r = orden[size_t(i)];
        if (!before[size_t(i)]) continue;
        // When nothing is found, each register goes back to where it stood before candidato moved
        // it.
        if (!best) r.ds->restorePosition(*before[size_t(i)]);
        else if (!settled) r.ds->seek(kit::DbfKey::raw(*best), true);
    }
    if (!best) return std::nullopt;
    return Ficha{SETTEXTO(*best), orden[size_t(bestAt)].area};
}

Movimiento movimientoDe(shell::RecordMove move)
{
    switch (move) {
    case shell::RecordMove::First: return Movimiento::Inicio;
    case shell::RecordMove::Previous: return Movimiento::Anterior;
    case shell::RecordMove::Next: return Movimiento::Siguiente;
    case shell::RecordMove::Last: return Movimiento::Final;
    }
    // Reached only for a value outside the four named steps.
    return Movimiento::Inicio;
}

bool moverRegistros(const QObject* screen, shell::RecordMove move, QString& codigo)
{
    const std::optional<Ficha> f = navegar(registrosNav(screen), movimientoDe(move), codigo);
    if (!f) return false;
    codigo = f->codigo;
    return true;
}

QString mensajeFinal(Movimiento movimiento)
{
    return movimiento == Movimiento::Anterior || movimiento == Movimiento::Inicio
               ? QStringLiteral("Alcanzado el inicio del fichero")
               : QStringLiteral("Alcanzado el final del fichero");
}

void hstAdd(const QString& codigo)
{
    // A blank code is never recorded. An entry already first is left as it is, and one further
    // down is moved to the front, so each code appears once; the oldest entries beyond
    // kMaxHistoria (10) are cut before the list is stored.
    if (codigo.trimmed().isEmpty()) return;
    const QString code = codigo.leftJustified(kAnchoCodigo, QLatin1Char(' '), true);
    QStringList lista = kit::AppData().aHstGen();
    const int at = lista.indexOf(code);
    if (at == 0) return;
    if (at > 0) lista.removeAt(at);
    lista.prepend(code);
    while (lista.size() > kMaxHistoria) lista.removeLast();
    kit::AppData().set(QStringLiteral("aHstGen"), lista);
}

QString hstBack(const QString& mostrado)
{
    QStringList lista = kit::AppData().aHstGen();
    const QString shown = mostrado.leftJustified(kAnchoCodigo, QLatin1Char(' '), true);
    // Example: with list [C, B, A] and C shown, C is dropped, [B, A] is stored and B is returned.
    // With B shown, the list is kept and nothing is returned.
    if (lista.size() < 2 || lista[1].trimmed().isEmpty() || lista[1] == shown) return QString();
    lista.removeFirst();
    kit::AppData().set(QStringLiteral("aHstGen"), lista);
    return lista.first();
}

} // namespace registro

QString NAVEGARDATOS(QObject* screen, const QString& accion)
{
    using registro::Movimiento;
    const QString actual = screen->property("cCodigo").toString();
    // Only the first letter counts, in either case; an empty or unknown action returns the shown
    // code and changes nothing.
    const QChar letra = accion.isEmpty() ? QChar() : accion.at(0).toUpper();
    Movimiento m;
    switch (letra.unicode()) {
    case u'I': m = Movimiento::Inicio; break;
    case u'S': m = Movimiento::Siguiente; break;
    case u'A': m = Movimiento::Anterior; break;
    case u'F': m = Movimiento::Final; break;
    default: return actual;
    }
    const std::optional<registro::Ficha> f = registro::navegar(registro::registrosNav(screen), m, actual);
    if (!f) {
        // First and last stay silent at the ends; only the single steps tell the user.
        if (m == Movimiento::Siguiente || m == Movimiento::Anterior) ERROR(registro::mensajeFinal(m));
        return actual;
    }
    screen->setProperty("cCodigo", f->codigo);
    return f->codigo;
}
