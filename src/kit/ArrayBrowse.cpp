/*
 * Shows an in-memory table of text rows as a read-only grid with single-row selection. TArrayModel
 * owns the column descriptions, the rows, per-cell colours and per-column picture functions, and
 * answers the view's data and header queries from them. TArrayBrowse installs one such model and
 * sizes columns from their headers. It turns selection changes, double clicks and plain Enter into
 * rowChanged and rowActivated signals carrying a row number. setCell and setCellColor ignore
 * positions outside the current rows and columns, so both must be set first.
 */
#include "kit/ArrayBrowse.h"

#include "kit/FrozenColumn.h"
#include "kit/GridHeading.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace kit {

// The reset tells attached views to drop everything. Pictures are kept, so they stay tied to
// column indexes across column changes.
void TArrayModel::setColumns(std::vector<TArrayColumn> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    endResetModel();
}

// Colours are keyed by row and column position, so they go with the rows they belonged to.
void TArrayModel::setRows(std::vector<QStringList> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    colours_.clear();
    endResetModel();
}

// Out-of-range rows give an empty string; a row shorter than the columns gives an empty string for
// the missing cells through QStringList::value.
QString TArrayModel::cell(int row, int column) const
{
    if (row < 0 || size_t(row) >= rows_.size()) return QString();
    return rows_[size_t(row)].value(column);
}

void TArrayModel::setColumnPicture(int column, Picture picture) { pictures_.insert(column, std::move(picture)); }

// Short rows are padded with empty strings up to the column. Decoration is signalled too, because
// a column's picture is computed from the cell text.
void TArrayModel::setCell(int row, int column, const QString& text)
{
    if (row < 0 || size_t(row) >= rows_.size() || column < 0 || size_t(column) >= columns_.size()) return;
    QStringList& r = rows_[size_t(row)];
    while (r.size() <= column) r << QString();
    r[column] = text;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::DecorationRole});
}

// An invalid colour removes the cell's entry, so data() returns no ForegroundRole and the view's
// default colour applies.
void TArrayModel::setCellColor(int row, int column, const QColor& colour)
{
    if (row < 0 || size_t(row) >= rows_.size() || column < 0 || size_t(column) >= columns_.size()) return;
    if (colour.isValid()) colours_.insert(key(row, column), colour);
    else colours_.remove(key(row, column));
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::ForegroundRole});
}

QColor TArrayModel::cellColor(int row, int column) const { return colours_.value(key(row, column)); }

int TArrayModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int TArrayModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant TArrayModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole: return cell(index.row(), index.column());
    case Qt::TextAlignmentRole: return QVariant::fromValue(columns_[size_t(index.column())].alignment);
    case Qt::ForegroundRole: {
        const QColor c = cellColor(index.row(), index.column());
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::DecorationRole: {
        const auto picture = pictures_.constFind(index.column());
        return picture != pictures_.cend() ? (*picture)(cell(index.row(), index.column())) : QVariant();
    }
    default: return {};
    }
}

QVariant TArrayModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= columns_.size()) return {};
    if (role == Qt::DisplayRole) return columns_[size_t(section)].header;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(columns_[size_t(section)].alignment);
    return {};
}

// Cells can be selected but never edited.
Qt::ItemFlags TArrayModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// The model is created as the view's child, so Qt deletes it with the view.
TArrayBrowse::TArrayBrowse(QWidget* parent) : QTableView(parent), model_(new TArrayModel(this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(18);
    // rowChanged carries -1 when the current index becomes invalid.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit rowChanged(current.isValid() ? current.row() : -1); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        if (at.isValid()) emit rowActivated(at.row());
    });
}

// Columns with a width of 0 or less keep the header's default width. Others get the width
// headingFitWidth gives for the header text and the requested width.
void TArrayBrowse::applyWidths()
{
    const auto& columns = model_->columns();
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].width > 0)
            setColumnWidth(int(c), headingFitWidth(horizontalHeader(), columns[c].header, columns[c].width));
}

void TArrayBrowse::changeEvent(QEvent* e)
{
    QTableView::changeEvent(e);
    // Widths are refitted when the font changes, since the fitted width depends on the header's
    // font.
    if (e->type() == QEvent::FontChange) applyWidths();
}

void TArrayBrowse::setColumns(std::vector<TArrayColumn> columns)
{
    model_->setColumns(std::move(columns));
    applyWidths();
}

void TArrayBrowse::setRows(std::vector<QStringList> rows)
{
    // Read before the reset, because the current index is gone afterwards.
    const bool hadRow = currentRow() >= 0;
    model_->setRows(std::move(rows));
    // A reset model leaves no current row without saying so.
    if (hadRow) emit rowChanged(-1);
}

int TArrayBrowse::currentRow() const
{
    const QModelIndex at = selectionModel()->currentIndex();
    return at.isValid() ? at.row() : -1;
}

void TArrayBrowse::setCurrentRow(int row)
{
    if (row < 0 || row >= model_->rowCount()) {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
        return;
    }
    const QModelIndex at = model_->index(row, 0);
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at);
}

QStringList TArrayBrowse::currentTexts() const
{
    const int row = currentRow();
    // Returns a copy of the row's texts, which may hold fewer items than there are columns.
    return row < 0 ? QStringList() : model_->rows()[size_t(row)];
}

void TArrayBrowse::setFrozenFirstColumn() { freezeFirstColumn(this); }

void TArrayBrowse::keyPressEvent(QKeyEvent* e)
{
    // Only a plain Return or Enter with a current row activates it. With modifiers, or with no
    // row, the key goes to QTableView.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier
        && currentRow() >= 0) {
        emit rowActivated(currentRow());
        return;
    }
    QTableView::keyPressEvent(e);
}

} // namespace kit
