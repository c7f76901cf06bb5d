/*
 * TDbfModel shows a data set's visible records as grid rows, one column per configured field,
 * without moving the data set while reading cells. ensureRows lazily fetches the record numbers
 * once and builds a reverse table from record to row. rowTexts caches each row's display texts,
 * and data and headerData answer the view from these caches. setColumns and refresh reset the
 * model, drop the caches and then reselect the data set's current record through showCurrent.
 * attachView passes the view's row changes back into the data set, and the following_ flag keeps
 * showCurrent's own selection from echoing back.
 */
#include "kit/DbfModel.h"

#include "kit/FrozenColumn.h"
#include "kit/GridHeading.h"

#include "kit/DbfDataSet.h"
#include "xbase/error.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace kit {

TDbfModel::TDbfModel(TDbfDataSet* dataSet, QObject* parent) : QAbstractTableModel(parent), dataSet_(dataSet)
{
    if (dataSet) {
        // Both signals rebuild the rows, so opening and closing need no call from the screen.
        connect(dataSet, &TDbfDataSet::opened, this, &TDbfModel::refresh);
        connect(dataSet, &TDbfDataSet::closed, this, &TDbfModel::refresh);
    }
}

void TDbfModel::setColumns(const QList<Column>& columns)
{
    beginResetModel();
    columns_ = columns;
    texts_.clear();
    endResetModel();
    if (view_) showCurrent();
}

void TDbfModel::addColumn(const QString& header, const QString& field, int width, Qt::Alignment alignment)
{
    auto columns = columns_;
    columns.append(Column{header, field, width, alignment});
    setColumns(columns);
}

void TDbfModel::ensureRows() const
{
    if (built_) return;
    // built_ is set before the open check, so a closed data set counts as zero rows until the next
    // refresh.
    built_ = true;
    rows_.clear();
    rowOfRecord_.clear();
    if (!dataSet_ || !dataSet_->isOpen()) return;
    rows_ = dataSet_->visibleRecords();
    uint32_t highest = 0;
    for (uint32_t r : rows_) highest = std::max(highest, r);
    // The table is indexed by record number: rows {7, 3} give 8 entries, with entry 7 holding row
    // 0, entry 3 holding row 1, and every other entry -1.
    rowOfRecord_.assign(size_t(highest) + 1, -1);
    for (size_t i = 0; i < rows_.size(); ++i) rowOfRecord_[rows_[i]] = int(i);
}

int TDbfModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    ensureRows();
    return int(rows_.size());
}

int TDbfModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

const QStringList& TDbfModel::rowTexts(int row) const
{
    // The cache is keyed by row and emptied by setColumns and refresh, since both the rows and the
    // columns decide its texts.
    auto it = texts_.find(row);
    if (it != texts_.end()) return *it;
    // Rows leave the cache all at once: a view asks again for what it shows.
    if (texts_.size() > 4096) texts_.clear();
    QStringList texts;
    try {
        dataSet_->withRecord(rows_[size_t(row)], [&] {
            // Texts are gathered in column order, so the list's positions match the column indexes
            // used by data().
            for (const Column& column : columns_) texts << dataSet_->displayText(column.field);
        });
    } catch (const xbase::Error& e) {
        // A column naming no field is the screen's mistake; a grid cannot stop the paint.
        qWarning("%s", e.what());
    }
    while (texts.size() < columns_.size()) texts << QString();
    return *texts_.insert(row, texts);
}

QVariant TDbfModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columns_.size()) return QVariant();
    ensureRows();
    // The open check comes after ensureRows, because rows_ may still hold records from before a
    // close that has not yet been refreshed.
    if (index.row() >= int(rows_.size()) || !dataSet_ || !dataSet_->isOpen()) return QVariant();
    switch (role) {
    case Qt::DisplayRole: return rowTexts(index.row()).at(index.column());
    case Qt::TextAlignmentRole: return int(columns_[index.column()].alignment);
    case Qt::ForegroundRole: {
        // The callback gets model coordinates, so it can ask recordAt(row) for the record behind
        // the cell.
        const QColor c = cellColour_ ? cellColour_(index.row(), index.column()) : QColor();
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default: return QVariant();
    }
}

QVariant TDbfModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return QVariant();
    const Column& column = columns_[section];
    switch (role) {
    case Qt::DisplayRole: return column.header;
    case Qt::TextAlignmentRole: return int(column.alignment);
    default: return QVariant();
    }
}

Qt::ItemFlags TDbfModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void TDbfModel::refresh()
{
    beginResetModel();
    // Clearing built_ makes the next rowCount, data or lookup rebuild the rows from the data set.
    built_ = false;
    rows_.clear();
    rowOfRecord_.clear();
    texts_.clear();
    endResetModel();
    if (view_) showCurrent();
}

uint32_t TDbfModel::recordAt(int row) const
{
    ensureRows();
    // Record numbers start above 0 here, so 0 safely stands for "no row", and setCurrentRow relies
    // on that.
    return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)] : 0;
}

int TDbfModel::rowOf(uint32_t recno) const
{
    ensureRows();
    return recno < rowOfRecord_.size() ? rowOfRecord_[recno] : -1;
}

int TDbfModel::currentRow() const
{
    // At eof there is no current record, so nothing is selected.
    if (!dataSet_ || !dataSet_->isOpen() || dataSet_->eof()) return -1;
    return rowOf(dataSet_->recNo());
}

bool TDbfModel::setCurrentRow(int row)
{
    const uint32_t recno = recordAt(row);
    if (recno == 0 || !dataSet_ || !dataSet_->isOpen()) return false;
    return dataSet_->goTo(recno);
}

void TDbfModel::attachView(QTableView* view, bool frozenFirstColumn)
{
    view_ = view;
    view->setModel(this);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Widths are applied again on every model reset, because setColumns may have replaced the
    // columns; a width of 0 leaves the view's default.
    auto applyWidths = [this] {
        if (!view_) return;
        for (int c = 0; c < columns_.size(); ++c)
            if (columns_[c].width > 0)
                view_->setColumnWidth(c, headingFitWidth(view_->horizontalHeader(), columns_[c].header, columns_[c].width));
    };
    applyWidths();
    // The view is the connection's context, so the connection ends when the view is destroyed.
    connect(this, &QAbstractItemModel::modelReset, view, applyWidths);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Only moves made by the user reach the data set; showCurrent's own selection is
                // skipped through following_.
                if (!following_ && current.isValid()) setCurrentRow(current.row());
            });
    if (frozenFirstColumn) freezeFirstColumn(view);
    showCurrent();
}

void TDbfModel::showCurrent()
{
    if (!view_) return;
    const int row = currentRow();
    // setCurrentIndex below fires currentRowChanged synchronously, and the flag stops that from
    // calling goTo on the record just shown.
    following_ = true;
    if (row >= 0) {
        const QModelIndex index = this->index(row, 0);
        view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view_->scrollTo(index);
    } else {
        view_->selectionModel()->clearSelection();
    }
    following_ = false;
}

} // namespace kit
