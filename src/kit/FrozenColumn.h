#pragma once
// The first column of a grid kept in place while the others scroll sideways: a second view over
// the same model and selection lies over the grid's left edge and shows that column only.

class QTableView;

namespace kit {

// Idempotent; the grid keeps its own keys, selection and signals.
void freezeFirstColumn(QTableView* view);
// The view that holds the frozen column, or nullptr when the grid has none.
QTableView* frozenColumnView(const QTableView* view);

} // namespace kit
