#pragma once
// A grid over rows of texts that a screen works out itself (lactations, evaluations, treatments
// of one animal...), as opposed to TDbfModel, which follows a data set.
//
// The screen sets the columns once, then hands over the rows whenever the shown record
// changes and picks the row to select (usually the last). A cell may carry its own text
// colour; colours go with the rows and are dropped by setRows. The selected row is the
// view's current row: rowChanged tells the screen when the user (or setCurrentRow) moves
// it, rowActivated when a row is double-clicked or Enter is pressed on it.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTableView>

#include <functional>

#include <vector>

namespace kit {

struct TArrayColumn {
    QString header;
    int width = 0; // pixels; 0 leaves the view's default
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class TArrayModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TArrayModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setColumns(std::vector<TArrayColumn> columns);
    const std::vector<TArrayColumn>& columns() const { return columns_; }
    // A picture the column's cells draw by their text (a mark column); an invalid one draws none.
    using Picture = std::function<QVariant(const QString& text)>;
    void setColumnPicture(int column, Picture picture);
    // Replaces every row (and forgets the cell colours). A row shorter than the columns shows
    // blanks in the missing cells.
    void setRows(std::vector<QStringList> rows);
    const std::vector<QStringList>& rows() const { return rows_; }
    QString cell(int row, int column) const;
    // Changes one cell's text in place (the selection stays).
    void setCell(int row, int column, const QString& text);

    // Text colour of one cell; an invalid colour gives the cell back the view's own.
    void setCellColor(int row, int column, const QColor& colour);
    QColor cellColor(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

    std::vector<TArrayColumn> columns_;
    std::vector<QStringList> rows_;
    QHash<quint64, QColor> colours_;
    QHash<int, Picture> pictures_;
};

class TArrayBrowse : public QTableView {
    Q_OBJECT
public:
    explicit TArrayBrowse(QWidget* parent = nullptr);

    TArrayModel& arrayModel() const { return *model_; }

    void setColumns(std::vector<TArrayColumn> columns);
    // New rows; no row is selected until setCurrentRow.
    void setRows(std::vector<QStringList> rows);
    const std::vector<QStringList>& rows() const { return model_->rows(); }
    int rowCount() const { return model_->rowCount(); }
    QString cell(int row, int column) const { return model_->cell(row, column); }
    void setCell(int row, int column, const QString& text) { model_->setCell(row, column, text); }
    void setCellColor(int row, int column, const QColor& colour) { model_->setCellColor(row, column, colour); }
    QColor cellColor(int row, int column) const { return model_->cellColor(row, column); }

    // The first column stays in place while the others scroll sideways.
    void setFrozenFirstColumn();

    // The selected row, -1 when none.
    int currentRow() const;
    // Selects the row and scrolls to it; a row outside the rows clears the selection.
    void setCurrentRow(int row);
    // The texts of the selected row (empty when none).
    QStringList currentTexts() const;

signals:
    void rowChanged(int row);
    void rowActivated(int row);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void applyWidths();
    TArrayModel* model_;
};

} // namespace kit
