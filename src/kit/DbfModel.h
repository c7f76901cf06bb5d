#pragma once
// A grid's model over a data set: one row per record that the data set shows (its order,
// scope and filter), one column per field or calculated name, each cell the data set's
// display text. The rows are worked out when first asked for and kept until refresh(), which
// the screen calls after it writes or changes the order, scope or filter. Opening and
// closing the data set refresh by themselves.
//
// Reading a cell never moves the data set; selecting a row in an attached view does.

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <QColor>

#include <cstdint>
#include <functional>
#include <vector>

class QTableView;

namespace kit {

class TDbfDataSet;

class TDbfModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString header;
        QString field;  // a field of the data set, or one of its calculated names
        int width = 0;  // pixels; 0 leaves the view's default
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit TDbfModel(TDbfDataSet* dataSet, QObject* parent = nullptr);

    TDbfDataSet* dataSet() const { return dataSet_; }
    void setColumns(const QList<Column>& columns);
    void addColumn(const QString& header, const QString& field, int width = 0,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    const QList<Column>& columns() const { return columns_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The text colour of a cell, asked as the grid paints; an invalid colour leaves the view's.
    using CellColour = std::function<QColor(int row, int column)>;
    void setCellColour(CellColour colour) { cellColour_ = std::move(colour); }

    // Works the rows out again at the next use; the attached view keeps showing the data
    // set's current record.
    void refresh();

    uint32_t recordAt(int row) const;  // 0 outside the rows
    int rowOf(uint32_t recno) const;   // -1 when the record is not shown
    // The row of the data set's current record (-1 when it is not shown).
    int currentRow() const;
    // Moves the data set to the row's record; false outside the rows.
    bool setCurrentRow(int row);

    // Shows the model in the view with the columns' widths, one whole row selectable at a
    // time, and keeps the data set on the selected row; with frozenFirstColumn the first
    // column stays in place while the others scroll sideways.
    void attachView(QTableView* view, bool frozenFirstColumn = false);
    // Selects the data set's current record in the attached view (after a seek or skip).
    void showCurrent();

private:
    void ensureRows() const;
    const QStringList& rowTexts(int row) const;

    QPointer<TDbfDataSet> dataSet_;
    QList<Column> columns_;
    QPointer<QTableView> view_;
    CellColour cellColour_;
    bool following_ = false;  // the view is being moved to the data set's record

    mutable bool built_ = false;
    mutable std::vector<uint32_t> rows_;
    mutable std::vector<int> rowOfRecord_;
    mutable QHash<int, QStringList> texts_;
};

} // namespace kit
