/*
 * Tracks a form's data sets so they close together: a dialog's finish calls closeAll, data sets
 * enter and leave the list through join and leave, and openTable makes and opens one on this
 * source.
 */
#include "kit/CdxDataSource.h"

#include "kit/DbfDataSet.h"
#include "kit/MessageService.h"
#include "xbase/firstfailure.h"

#include <QDialog>

namespace kit {

TCdxDataSource::TCdxDataSource(QObject* form) : QObject(form)
{
    // QDialog::finished comes from every way a form ends (buttons, Esc, the window's close),
    // and not from a close that the form's own handler refused.
    if (auto* dialog = qobject_cast<QDialog*>(form))
        connect(dialog, &QDialog::finished, this, &TCdxDataSource::closeAll);
}

TCdxDataSource::~TCdxDataSource() = default;

bool TCdxDataSource::closeAll() noexcept
{
    // A copy is walked, so a data set leaving the list while others close cannot upset the loop.
    const auto sets = aDataSets;
    xbase::FirstFailure failure;
    for (const auto& ds : sets)
        if (ds) failure.run([&ds] { ds->close(); });
    return tellFailure(failure.first());
}

TDbfDataSet* TCdxDataSource::openTable(const QString& member, const QString& file, const QString& index,
                                       bool readOnly)
{
    auto* ds = new TDbfDataSet(this);
    ds->setObjectName(member);
    ds->cName = file;
    ds->lReadOnly = readOnly;
    ds->lReuseDel = !readOnly;
    ds->OnOpen = [index](TDbfDataSet& d) { d.aIdxFiles = {index}; };
    // openNew deletes the data set if opening throws.
    return openNew(ds);
}

TCdxDataSource* TCdxDataSource::firstOf(const QObject* form)
{
    return form ? form->findChild<TCdxDataSource*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TCdxDataSource::join(TDbfDataSet* dataSet)
{
    // A data set already on the list is not added again, since open joins once more.
    for (const auto& ds : aDataSets)
        if (ds == dataSet) return;
    aDataSets.append(dataSet);
}

void TCdxDataSource::leave(TDbfDataSet* dataSet) { aDataSets.removeAll(dataSet); }

} // namespace kit
