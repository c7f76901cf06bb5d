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
    // By the table's file name: the same table opened from any folder is the same table.
    static const QHash<QString, QStringList> identidades{
        {QStringLiteral("nacimien"), {QStringLiteral("Madre"), QStringLiteral("FechaParto"), QStringLiteral("NumProv")}},
        {QStringLiteral("cubricio"), {QStringLiteral("Madre"), QStringLiteral("Fecha")}},
        {QStringLiteral("tratamie"), {QStringLiteral("Ident"), QStringLiteral("Fecha")}},
        {QStringLiteral("otras"), {QStringLiteral("Identific")}},
        {QStringLiteral("otrasbolos"), {QStringLiteral("Bolo")}},
        {QStringLiteral("libroalimentacion"), {QStringLiteral("Tipo"), QStringLiteral("Fecha")}},
        {QStringLiteral("libroaltasbajas"), {QStringLiteral("Tipo"), QStringLiteral("Fecha")}},
        {QStringLiteral("libroaltasbajaslotes"), {QStringLiteral("Tipo"), QStringLiteral("Fecha")}},
        {QStringLiteral("libromedicamentos"), {QStringLiteral("Tipo"), QStringLiteral("Fecha")}},
        {QStringLiteral("libropiensos"), {QStringLiteral("Tipo"), QStringLiteral("Fecha")}},
        {QStringLiteral("libroentregas"), {QStringLiteral("Fecha")}},
    };
    const QString fichero = QString::fromStdString(xbase::normalizeSeparators(ds.cName.toStdString()));
    const auto it = identidades.constFind(QFileInfo(fichero).completeBaseName().toLower());
    if (it != identidades.constEnd()) return *it;
    // A table not named above: any field the other user changed may be what makes it this
    // record, so nothing of theirs is merged with this user's edit.
    QStringList todos;
    for (const xbase::FieldDef& f : ds.fields()) todos << QString::fromStdString(f.name);
    return todos;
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
        ERROR(QStringLiteral("Otro usuario ha borrado este registro mientras lo editaba: no se han grabado los cambios"));
        return false;
    }
    if (!otro.clashes.isEmpty() && !sustituyeLosSuyos(kRegistro, otro.kept, otro.clashes)) ds.keepStored(otro.clashes);
    ds.update();
    // Told once the record is let go: the other user may be waiting for it.
    if (otro.clashes.isEmpty() && !otro.kept.isEmpty()) avisaConservados(kRegistro, otro.kept);
    return true;
}

} // namespace common
