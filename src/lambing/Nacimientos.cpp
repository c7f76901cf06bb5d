#include "lambing/Nacimientos.h"

#include "common/Cubriciones.h"
#include "common/DbfLookup.h"
#include "common/Gestacion.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/DbfDataSet.h"


bool TESTNUMDEFPREVIO(kit::TDbfDataSet& births, const QString& code)
{
    const QString key = code.trimmed();
    if (key.isEmpty()) return true;
    kit::TDbfDataSet::SavedPosition keep(births);
    births.setOrder(QStringLiteral("NumDef"));
    if (!births.seek(kit::DbfKey(key.leftJustified(10, QLatin1Char(' '), true)))) return true;
    ERROR(QStringLiteral("La identificación ya figura indicada en nacimientos"));
    return false;
}

namespace lambing {

QString nextSeriesNumber(kit::TDbfDataSet& births, xbase::Date lambingDate, QChar letter)
{
    const QString prefix = QString::number(lambingDate.year() % 100).rightJustified(2, QLatin1Char('0')) + letter;
    kit::TDbfDataSet::SavedPosition keep(births);
    births.setOrder(QStringLiteral("NumProv"));
    // Past every number of the series, then one back: the highest of them, if any.
    births.seek(kit::DbfKey::raw(prefix.toStdString() + '\xFF'), true);
    if (births.eof()) births.goBottom();
    else births.skip(-1);
    if (!births.eof() && !births.bof()) {
        const QString last = births.getString(QStringLiteral("NumProv")).trimmed();
        if (last.startsWith(prefix)) return SIGUESERIE(last);
    }
    return prefix + QStringLiteral("001");
}

FatherProposal proposeFather(kit::TDbfDataSet& coverings, const QString& madre, xbase::Date parto)
{
    const TCubricionVentana cub = CUBRICIONVENTANA(coverings, madre, parto, EligeCubricion::Primera);
    return {cub.cPadre, cub.lCubiertaOtraFecha};
}

} // namespace lambing
