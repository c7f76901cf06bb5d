#include "common/RegistroVisto.h"

#include "common/MsgBox.h"

#include "xbase/filename.h"

#include <QFileInfo>
#include <QHash>

namespace common {

namespace {

const QString kRegistro = QStringLiteral("Otro usuario ha cambiado este registro mientras lo editaba.");

QString conservados(const QStringList& campos)
{
    return QStringLiteral("Se conservan los cambios del otro usuario en: ") + campos.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

} // namespace

QStringList identidadDe(const kit::TDbfDataSet& ds)
{
    // What tells a record from every other live record of its table, by the table's file name
    // (the same table opened from any folder is the same table). Each list was checked against
    // every screen and import that adds records to the table: no two records they let be live at
    // once share these fields. Where two live records may differ in any one field alone, every
    // field is the record (an empty list), as for a table not named here.
    static const QHash<QString, QStringList> identidades{
        // A lamb: its mother, its lambing date and its provisional number. The lambing entries
        // (by number, by mother, by date), the twins' entry and the lambing edit refuse a number
        // the mother already has in that month ("Nacimiento ya anotado..."); the reader imports
        // of both models and the births import skip a lamb so numbered ("ya anotado"); dead lambs
        // and abortions, from screens and imports alike, take the next number of their series.
        // Twins share mother and date and differ in their number.
        {QStringLiteral("nacimien"), {QStringLiteral("Madre"), QStringLiteral("FechaParto"), QStringLiteral("NumProv")}},
        // A non-registered ewe: her code. Her entry refuses a code already in this register or in
        // the association's, and her import skips it ("ya figura en Otras").
        {QStringLiteral("otras"), {QStringLiteral("Identific")}},
        // Coverings: every field. The covering entry writes the end date of an insemination
        // without looking at the ewe's coverings of that day, so a second ram, or the same ram
        // with another type or note, gives a ewe two coverings of one date that differ in one of
        // Padre, Tipo or Observa alone; the covering edit lets a covering share its ewe and date
        // with another; the group coverings, the reader imports and the insemination import add
        // others beside them.
        {QStringLiteral("cubricio"), {}},
        // Treatments: every field. The treatment entry and edit, the group treatments, the sponges
        // of an insemination and the births file's treatments refuse the same text for the animal
        // and day, but the reader imports of both models refuse the same code, not the same text:
        // a treatment typed on a screen (no code, no hour) and the same text read later by the
        // reader (its code and hour) are two live records of one ewe, day and treatment, told apart
        // only by fields an older table may not have.
        {QStringLiteral("tratamie"), {}},
        // Special transponders: every field. A new one is refused only beside a live one of the
        // bolus or one of its header; the edit changes the header without looking, so a bolus may
        // hold a withdrawn transponder and a live one of the same header, told apart by Baja.
        {QStringLiteral("otrasbolos"), {}},
        // The farm registers: every field. Their entries refuse nothing but a missing species,
        // date or content, so one day holds any number of entries of a species, alike in all
        // but one field; numbering the sheets gives them Hoja and Linea.
        {QStringLiteral("libroalimentacion"), {}},
        {QStringLiteral("libroaltasbajas"), {}},
        {QStringLiteral("libroaltasbajaslotes"), {}},
        {QStringLiteral("libromedicamentos"), {}},
        {QStringLiteral("libropiensos"), {}},
        {QStringLiteral("libroentregas"), {}},
    };
    const QString fichero = QString::fromStdString(xbase::normalizeSeparators(ds.cName.toStdString()));
    const auto it = identidades.constFind(QFileInfo(fichero).completeBaseName().toLower());
    // Elsewhere any field the other user changed may be what makes it this record, so nothing of
    // theirs is merged with this user's edit: the empty list, every field.
    return it != identidades.constEnd() ? *it : QStringList();
}

bool sustituyeLosSuyos(const QString& cambio, const QStringList& kept, const QStringList& choques)
{
    QStringList lines{cambio};
    if (!kept.isEmpty()) lines << conservados(kept);
    lines << QStringLiteral("Los dos han cambiado: ") + choques.join(QStringLiteral(", ")) + QLatin1Char('.')
          << QStringLiteral("¿Sustituir los datos del otro usuario por los suyos?");
    return MSGSINO(lines.join(QLatin1Char('\n')));
}

void avisaConservados(const QString& cambio, const QStringList& kept)
{
    MSGAVISO(QStringList{cambio, QStringLiteral("Se han grabado sus cambios. ") + conservados(kept)});
}

bool grabaVisto(kit::TDbfDataSet& ds, const kit::SeenRecord& seen)
{
    const kit::TDbfDataSet::OthersChange otro = ds.othersChange(seen, identidadDe(ds));
    if (otro.deleted) {
        ds.cancel();
        ERROR(otro.replaced ? QStringLiteral("Otro usuario ha borrado este registro mientras lo editaba y ha puesto otro en "
                                             "su lugar: no se han grabado los cambios")
                            : QStringLiteral("Otro usuario ha borrado este registro mientras lo editaba: no se han grabado los cambios"));
        return false;
    }
    if (!otro.clashes.isEmpty() && !sustituyeLosSuyos(kRegistro, otro.kept, otro.clashes)) ds.keepStored(otro.clashes);
    ds.update();
    // Told once the record is let go: the other user may be waiting for it.
    if (otro.clashes.isEmpty() && !otro.kept.isEmpty()) avisaConservados(kRegistro, otro.kept);
    return true;
}

} // namespace common
