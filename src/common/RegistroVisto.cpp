#include "common/RegistroVisto.h"

#include "common/MsgBox.h"

namespace common {

namespace {

const QString kRegistro = QStringLiteral("Otro usuario ha cambiado este registro mientras lo editaba.");

QString conservados(const QStringList& campos)
{
    return QStringLiteral("Se conservan los cambios del otro usuario en: ") + campos.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

} // namespace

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
    const kit::TDbfDataSet::OthersChange otro = ds.othersChange(seen);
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
