#include "lambing/Nacimientos.h"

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

QString nextSeriesNumber(xbase::WorkArea& births, xbase::Date lambingDate, QChar letter)
{
    const QString prefix = QString::number(lambingDate.year() % 100).rightJustified(2, QLatin1Char('0')) + letter;
    TDbfLookup look(births);
    births.setOrder("NumProv");
    // Past every number of the series, then one back: the highest of them, if any.
    births.seek(prefix.toStdString() + '\xFF', true);
    if (births.eof()) births.goBottom();
    else births.skip(-1);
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
    FatherProposal found;
    TDbfLookup look(coverings);
    coverings.setOrder("Madre");
    // The coverings of a ewe come in date order: the first at or after the window's start is
    // the earliest that can be the father, if it is not past the window's end.
    const std::string key = GETTEXTO(padTo(madre, 10));
    const xbase::Date desde = parto.addDays(-kGestacionMax);
    const xbase::Date hasta = parto.addDays(-kGestacionMin);
    coverings.seek(key + desde.dtos(), true);
    if (!coverings.eof() && coverings.getString("Madre") == key && coverings.getDate("Fecha") <= hasta) {
        found.padre = look.text("Padre");
        return found;
    }
    found.coveredElsewhen = coverings.seek(key);
    return found;
}

FatherProposal proposeFather(kit::TDbfDataSet& coverings, const QString& madre, xbase::Date parto)
{
    return proposeFather(coverings.workArea(), madre, parto);
}

} // namespace lambing
