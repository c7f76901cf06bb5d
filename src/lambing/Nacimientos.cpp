/*
 * Helpers over the births table that several lambing screens share: duplicate checks on the
 * definitive number, the litter-size recount of one lambing, copying a lambing's shared data to
 * its siblings, the read-only lamb display, mother completion and the next number of a year
 * series. The recount is split so that one loop, recount, decides the counts while its callers
 * supply the record list and the write: TESTNUMCRIAS goes through the data set's edit and update,
 * TESTNUMEROCRIAS through a work area with record locks. SETHERMANOS ends by calling TESTNUMCRIAS,
 * so a change of mother or date is followed by a recount at the new lambing. The searches over a
 * data set hold a SavedPosition, and TESTNUMEROCRIAS restores its area by hand.
 */
#include "lambing/Nacimientos.h"

#include "common/Codigos.h"
#include "common/Cubriciones.h"
#include "common/DbfLookup.h"
#include "common/Gestacion.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "common/RedFile.h"
#include "common/Tablas.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "xbase/error.h"
#include "xbase/workarea.h"
#include "xbase/workspace.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <vector>

namespace {

namespace FILE_LOCAL {
const QString kMadre = QStringLiteral("Madre");
} // namespace FILE_LOCAL
// Field and tag names of the births table, as passed to setOrder and to the field getters and
// setters below.
const QString kFechaParto = QStringLiteral("FechaParto");
const QString kNCrias = QStringLiteral("NCrias");
const QString kParto_Madre = QStringLiteral("Parto_Madre");

// The key prefix of one lambing on the tag Parto_Madre.
QString lambingKey(xbase::Date fecha, const QString& madre)
{
    // The eight-character DTOS form of the date followed by the trimmed mother padded to 10, so
    // every record of one mother on one date shares this prefix under the tag Parto_Madre.
    return QString::fromStdString(fecha.dtos()) + padTo(madre.trimmed(), 10);
}

void reportRecountFailure() { ERROR(QStringLiteral("Se ha producido un error actualizando el número de crías")); }

// The recount over the records of one lambing given in `records` as {record number, litter
// size}; `write` sets one record's litter size (false: it could not).
bool recount(const std::vector<std::pair<uint32_t, int>>& records, const std::function<bool(uint32_t, int)>& write)
{
    // Only non-zero litter sizes are counted; a 0 marks an abortion and is neither counted nor
    // rewritten.
    int count = 0;
    for (const auto& r : records)
        if (r.second != 0) ++count;
    // More than 9 counted records is reported but capped, since the litter size is a single digit;
    // e.g. 11 records each get 9.
    if (count > 9) {
        ERROR(QStringLiteral("Número de crías: ") + QString::number(count));
        count = 9;
    }
    // Records already at the count are left alone, so a recount of an unchanged lambing writes
    // nothing; e.g. sizes {2, 2, 0, 1} count 3 and rewrite the three non-zero records.
    for (const auto& [recno, nCrias] : records) {
        if (nCrias == 0 || nCrias == count) continue;
        // The first refused write ends the loop: the records after it keep their old size.
        if (!write(recno, count)) {
            reportRecountFailure();
            return false;
        }
    }
    return true;
}

} // namespace

// Scopes the tag NumDef to the padded code, so any record in scope other than skipRecno is a
// duplicate. An empty code passes without a search.
bool TESTNUMDEFPREVIO(kit::TDbfDataSet& births, const QString& code, uint32_t skipRecno)
{
    const QString key = code.trimmed();
    if (key.isEmpty()) return true;
    kit::TDbfDataSet::SavedPosition keep(births);
    births.setOrder(QStringLiteral("NumDef"));
    births.setScope(kit::DbfKey(padTo(key, 10)));
    // The body either passes over the edited record or reports at once, so at most one notice is
    // given.
    for (births.goTop(); !births.eof(); births.skip()) {
        if (births.recNo() == skipRecno) continue;
        ERROR(QStringLiteral("La identificación ya figura indicada en nacimientos"));
        return false;
    }
    return true;
}

// The records are all gathered before any write, so the goTo of each write cannot disturb the
// scan.
bool TESTNUMCRIAS(kit::TDbfDataSet& births, const QString& madre, xbase::Date fecha)
{
    kit::TDbfDataSet::SavedPosition keep(births);
    births.setOrder(kParto_Madre);
    births.setScope(kit::DbfKey(lambingKey(fecha, madre)));
    std::vector<std::pair<uint32_t, int>> records;
    for (births.goTop(); !births.eof(); births.skip())
        records.emplace_back(births.recNo(), int(births.getNumber(kNCrias)));
    return recount(records, [&](uint32_t recno, int count) {
        try {
            // A record that cannot be reached or put into edit counts as a refused write; an
            // engine error cancels the pending edit, so the data set is back in browse before
            // recount reports.
            if (!births.goTo(recno) || !births.edit()) return false;
            births.putNumber(kNCrias, count);
            births.update();
            return true;
        } catch (const xbase::Error&) {
            if (births.state() != kit::TDbfDataSet::State::Browse) births.cancel();
            return false;
        }
    });
}

bool TESTNUMEROCRIAS(xbase::WorkArea& births, const QString& madre, xbase::Date fecha)
{
    const xbase::WorkArea::Position at = births.savePosition();
    // A missing NCrias field throws here, before the order or scope is changed.
    const int nCrias = births.fieldIndexOrThrow("NCrias");
    births.setOrder("Parto_Madre");
    const std::string key = lambingKey(fecha, madre).toStdString();
    // Both scope bounds are the same key, limiting the scan to one mother on one date.
    births.setScope(xbase::Value::ofString(key), xbase::Value::ofString(key));
    std::vector<std::pair<uint32_t, int>> records;
    for (births.goTop(); !births.eof(); births.skip()) records.emplace_back(births.recNo(), int(births.getNumber(nCrias)));
    const bool ok = recount(records, [&](uint32_t recno, int count) {
        if (!births.goTo(recno)) return false;
        // A lock the caller already holds is used and left in place; only a lock taken here is
        // released, on success and on failure.
        const bool held = births.recordLocked();
        // When the lock cannot be had through redRetry, the write counts as refused and recount
        // reports it.
        if (!held && !redRetry([&] { return births.lockRecord(); }, QStringLiteral("El registro se está editando")))
            return false;
        try {
            births.putNumber(nCrias, count);
            births.commit();
        } catch (const xbase::Error&) {
            if (!held) births.unlockRecord();
            return false;
        }
        if (!held) births.unlockRecord();
        return true;
    });
    births.restorePosition(at);
    return ok;
}

bool TESTNUMEROCRIAS(const QString& madre, xbase::Date fecha)
{
    // Works on whichever work area the workspace has selected; with none selected it returns false
    // without a message.
    xbase::WorkArea* area = xbase::Workspace::instance().selected();
    if (!area) return false;
    return TESTNUMEROCRIAS(*area, madre, fecha);
}

// The new values are read from the current record before the position moves; the siblings are then
// sought under the old date and mother, which they still carry.
bool SETHERMANOS(kit::TDbfDataSet& births, xbase::Date fechaAnterior, const QString& madreAnterior)
{
    const xbase::Date fecha = births.getDate(kFechaParto);
    const QString madre = births.getString(FILE_LOCAL::kMadre);
    const QString padre = births.getString(QStringLiteral("Padre"));
    const double puntos = births.getNumber(QStringLiteral("Puntos"));
    const uint32_t current = births.recNo();
    bool ok = true;
    {
        kit::TDbfDataSet::SavedPosition keep(births);
        births.setOrder(kParto_Madre);
        births.setScope(kit::DbfKey(lambingKey(fechaAnterior, madreAnterior)));
        // A record already equal in date, mother, father and score is passed over; one that
        // differs is rewritten, which takes it out of the old group when the date or mother
        // changed.
        auto differs = [&] {
            return births.getDate(kFechaParto) != fecha || births.getString(FILE_LOCAL::kMadre) != madre ||
                   births.getString(QStringLiteral("Padre")) != padre ||
                   births.getNumber(QStringLiteral("Puntos")) != puntos;
        };
        // A written record may leave the group (its key changes): the search starts again from
        // the group's first record after every write.
        for (;;) {
            // Each rewritten record no longer differs, so every pass reaches one fewer candidate
            // and the loop ends on a pass that reaches eof.
            births.goTop();
            while (!births.eof() && !differs()) births.skip();
            if (births.eof()) break;
            try {
                // A refused edit is thrown as an Error so it takes the same cancel-and-report path
                // as an engine failure.
                if (!births.edit()) throw xbase::Error("registro bloqueado");
                births.putDate(kFechaParto, fecha);
                births.putString(FILE_LOCAL::kMadre, madre);
                births.putString(QStringLiteral("Padre"), padre);
                births.putNumber(QStringLiteral("Puntos"), puntos);
                births.update();
            } catch (const xbase::Error&) {
                if (births.state() != kit::TDbfDataSet::State::Browse) births.cancel();
                ERROR(QStringLiteral("No se ha podido sincronizar los datos de los hermanos"));
                ok = false;
                break;
            }
        }
    }
    // The current record's key may have changed with the edit that called this: its place in
    // the order is found again by its number.
    births.goTo(current);
    // After a failed copy no recount is made and the caller gets false.
    if (!ok) return false;
    return TESTNUMCRIAS(births, madre, fecha);
}

namespace lambing {

// Every field passes through shown or date, which give empty text when on is false, so one call
// both fills and clears the labels.
void showLamb(const LambLabels& l, const kit::TDbfDataSet& p, bool on)
{
    auto shown = [&](const char* f) { return on ? p.getString(QLatin1String(f)).trimmed() : QString(); };
    auto date = [&](const char* f) {
        const xbase::Date d = on ? p.getDate(QLatin1String(f)) : xbase::Date();
        return kit::dateTextOrEmpty(d);
    };
    l.numProv->setText(shown("NumProv"));
    l.sexo->setText(TXTSEXO(shown("Sexo")));
    l.fechaParto->setText(date("FechaParto"));
    l.madre->setText(shown("Madre"));
    l.padre->setText(shown("Padre"));
    l.nCrias->setText(on ? QString::number(int(p.getNumber(QStringLiteral("NCrias")))) : QString());
    l.comentario->setText(shown("Comentario"));
    l.fechaBaja->setText(date("FechaBaja"));
    l.motivos->setText(shown("Motivos"));
    l.numDef->setText(shown("NumDef"));
    l.codSana->setText(shown("CodSana"));
    l.igp->setText(on ? SAYIGP(shown("EstadoIgp")) : QString());
    const QString descl = date("FechaDescl");
    l.fechaDescl->setText(descl);
    // The disqualification date and its caption are shown only when the date is set.
    l.lblFechaDescl->setVisible(!descl.isEmpty());
    l.fechaDescl->setVisible(!descl.isEmpty());
    l.fechaCarne->setText(date("FechaCarne"));
    // A score of 0 is shown blank, like a missing one.
    const int puntos = on ? int(p.getNumber(QStringLiteral("Puntos"))) : 0;
    l.puntos->setText(puntos == 0 ? QString() : QString::number(puntos));
}

int comentarioPorInicio(const QString& text)
{
    // The trimmed text, uppercased, is matched against the beginning of each keyword in list
    // order; the first match wins, so a prefix shared by two keywords picks the earlier one. The
    // result is a 1-based place.
    const QString typed = ESPUPPER(text.trimmed());
    if (typed.isEmpty()) return 0;
    const QStringList keywords = COMENTARIOS(ListaComentarios::Corta);
    for (int i = 0; i < keywords.size(); ++i)
        if (keywords[i].startsWith(typed)) return i + 1;
    return 0;
}

bool litterSizeGiven(const QLineEdit* nCrias)
{
    const QString t = nCrias->text().trimmed();
    // Exactly one digit after trimming: "3" and " 3 " count, "12" and an empty field do not.
    return t.size() == 1 && t[0] >= u'0' && t[0] <= u'9';
}

QString completaMadre(const TDbfRegistros& registros, QLineEdit* madre, bool conOrigen)
{
    // An empty field is left untouched and gives an empty code, with no lookup.
    if (madre->text().trimmed().isEmpty()) return QString();
    // The expansion reads the edit after SEEK4NUMHEMBRA; the result is written back so the field
    // shows the full code.
    SEEK4NUMHEMBRA(registros, madre);
    const QString code = conOrigen ? EXPSIGLAPARTOS(madre->text()) : EXPSIGLA(madre->text());
    madre->setText(code);
    return code;
}

bool avisosNumDef(const TDbfRegistros& registros, const QString& code, bool todos, const QString& auxiliar)
{
    const struct {
        kit::TDbfDataSet* register_;
        const char* tag;
        QString name;
    } registers[] = {{registros.oDbfGenealo, "Identific", QStringLiteral("Genealogías")},
                     {registros.oDbfAuxiliar, "Codigo", auxiliar},
                     {registros.oDbfBajas, "Identific", QStringLiteral("Bajas")}};
    bool any = false;
    for (const auto& r : registers) {
        // A register whose area cannot be opened is passed over without a notice.
        if (!openArea(r.register_)) continue;
        if (TDbfLookup(*r.register_).find(r.tag, r.tag, code, 10)) {
            ERROR(QStringLiteral("La identificación ya figura en ") + r.name);
            if (!todos) return true;
            any = true;
        }
    }
    // The non-registered ewes are looked at only when AppData's lCruce is set; their notice
    // depends on whether the found record has a FechaBaja.
    if (kit::AppData().lCruce() && openArea(registros.oDbfOtras)) {
        TDbfLookup otras(*registros.oDbfOtras);
        if (otras.find("Identific", "Identific", code, 10)) {
            ERROR(otras.date("FechaBaja").empty()
                      ? QStringLiteral("La identificación ya figura en ovejas no inscritas")
                      : QStringLiteral("La identificación ya figura de baja en ovejas no inscritas"));
            any = true;
        }
    }
    return any;
}

QString nextSeriesNumber(xbase::WorkArea& births, xbase::Date lambingDate, QChar letter)
{
    // Two-digit year plus the letter: year 2007 with 'A' gives "07A".
    const QString prefix = QString::number(lambingDate.year() % 100).rightJustified(2, QLatin1Char('0')) + letter;
    TDbfLookup look(births);
    births.setOrder("NumProv");
    // Past every number of the series, then one back: the highest of them, if any.
    births.seek(prefix.toStdString() + '\xFF', true);
    // When nothing sorts after the series the seek ends at eof, so the last record of the table is
    // taken; otherwise the record one back.
    if (births.eof()) births.goBottom();
    else births.skip(-1);
    // An empty table or a step before the first record leaves no candidate; a candidate of another
    // series fails the prefix test, e.g. a "07M" record when "07A" has none, giving "07A001".
    if (!births.eof() && !births.bof()) {
        const QString last = look.text("NumProv");
        if (last.startsWith(prefix)) return SIGUESERIE(last);
    }
    return prefix + QStringLiteral("001");
}

QString nextSeriesNumber(kit::TDbfDataSet& births, xbase::Date lambingDate, QChar letter)
{
    return nextSeriesNumber(births.workArea(), lambingDate, letter);
}

FatherProposal proposeFather(xbase::WorkArea& coverings, const QString& madre, xbase::Date parto)
{
    // The earliest covering of the window is chosen (EligeCubricion::Primera); only its ram and
    // the covered-elsewhere flag are passed on.
    const TCubricionVentana cub = CUBRICIONVENTANA(coverings, madre, parto, EligeCubricion::Primera);
    return {cub.cPadre, cub.lCubiertaOtraFecha};
}

FatherProposal proposeFather(kit::TDbfDataSet& coverings, const QString& madre, xbase::Date parto)
{
    return proposeFather(coverings.workArea(), madre, parto);
}

} // namespace lambing
