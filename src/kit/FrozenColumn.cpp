/*
 * Lays a second table view over a grid's first column and keeps the two aligned and scrolling
 * together. freezeFirstColumn builds the overlay over the same model and selection model, names it
 * so frozenColumnView finds it again, and connects header, model, scroll-bar and click signals. A
 * FrozenFollower, a child of the grid, re-places the overlay when the grid or its viewport is
 * resized, shown or laid out again. Single row-height changes travel through the vertical header's
 * sectionResized; place copies every row height at once.
 */
#include "kit/FrozenColumn.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

namespace kit {

namespace {

// The object name that marks the overlay: frozenColumnView looks for it among the grid's direct
// children, and freezeFirstColumn makes no second overlay when it finds one.
constexpr const char* kFrozenName = "oFrozenColumn";

// Keeps the overlay on the grid's first column as the grid resizes or its model changes.
class FrozenFollower : public QObject {
public:
    // Parented to the grid, so it is deleted with it; both the grid and its viewport are watched
    // because the overlay's height follows the viewport's.
    FrozenFollower(QTableView* grid, QTableView* frozen) : QObject(grid), grid_(grid), frozen_(frozen)
    {
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }

    void place()
    {
        // Either view may already be gone when an event or a signal arrives; the QPointer fields
        // turn null then.
        if (!grid_ || !frozen_) return;
        const int frameWidth = grid_->frameWidth();
        const int headerWidth = grid_->verticalHeader()->isVisible() ? grid_->verticalHeader()->width() : 0;
        // Row for row beside the grid: the same heading height and the same row heights, the
        // default ones included (later resizes of one row follow through sectionResized).
        QHeaderView* rows = grid_->verticalHeader();
        QHeaderView* frozenRows = frozen_->verticalHeader();
        frozenRows->setMinimumSectionSize(rows->minimumSectionSize());
        frozenRows->setDefaultSectionSize(rows->defaultSectionSize());
        for (int r = 0; r < rows->count(); ++r)
            if (const int h = rows->sectionSize(r); frozenRows->sectionSize(r) != h) frozenRows->resizeSection(r, h);
        const int headingHeight = grid_->horizontalHeader()->isVisible() ? grid_->horizontalHeader()->height() : 0;
        frozen_->horizontalHeader()->setFixedHeight(headingHeight);
        frozen_->horizontalHeader()->setVisible(headingHeight > 0);
        // Inside the frame and past the row heading, as tall as the viewport plus the column
        // heading: with a frame of 1 and a row heading 30 wide, the overlay starts at x 31, y 1.
        frozen_->setGeometry(frameWidth + headerWidth, frameWidth, grid_->columnWidth(0),
                             grid_->viewport()->height() + headingHeight);
        // Done on every call, since columns inserted after the overlay was made come in shown.
        for (int c = 1; c < grid_->model()->columnCount(); ++c) frozen_->setColumnHidden(c, true);
        frozen_->setColumnWidth(0, grid_->columnWidth(0));
        // A model with no columns leaves nothing to show.
        frozen_->setVisible(grid_->model()->columnCount() > 0);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest) place();
        // Returns false so the grid and its viewport still handle every event themselves.
        return false;
    }

private:
    QPointer<QTableView> grid_;
    QPointer<QTableView> frozen_;
};

} // namespace

QTableView* frozenColumnView(const QTableView* view)
{
    return view ? view->findChild<QTableView*>(QLatin1String(kFrozenName), Qt::FindDirectChildrenOnly) : nullptr;
}

void freezeFirstColumn(QTableView* view)
{
    // No grid, no model or an overlay already there: nothing is done, so a second call changes
    // nothing.
    if (!view || !view->model() || frozenColumnView(view)) return;
    auto* frozen = new QTableView(view);
    frozen->setObjectName(QLatin1String(kFrozenName));
    frozen->setModel(view->model());
    // Sharing the selection model makes a row selected in either view selected in both.
    frozen->setSelectionModel(view->selectionModel());
    frozen->setFocusPolicy(Qt::NoFocus);
    frozen->verticalHeader()->hide();
    frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setSelectionBehavior(view->selectionBehavior());
    frozen->setSelectionMode(view->selectionMode());
    frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozen->setVerticalScrollMode(view->verticalScrollMode());
    frozen->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    // The grid's cells are drawn under the overlay, so the overlay is the one seen over the first
    // column.
    view->viewport()->stackUnder(frozen);
    auto* follower = new FrozenFollower(view, frozen);
    // A width change of any grid column, the first included, places the overlay again; the lambdas
    // have the overlay as context, so they are disconnected when it goes.
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionResized, frozen, [follower] { follower->place(); });
    QObject::connect(view->verticalHeader(), &QHeaderView::sectionResized, frozen,
                     [frozen](int section, int, int size) { frozen->setRowHeight(section, size); });
    QObject::connect(view->model(), &QAbstractItemModel::modelReset, frozen, [follower] { follower->place(); });
    QObject::connect(view->model(), &QAbstractItemModel::columnsInserted, frozen, [follower] { follower->place(); });
    // Both views scroll as one, whichever the wheel or the keys moved.
    QObject::connect(frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, view->verticalScrollBar(),
                     &QAbstractSlider::setValue);
    // setValue with the value a bar already holds emits nothing, so the two connections do not
    // call each other without end.
    QObject::connect(view->verticalScrollBar(), &QAbstractSlider::valueChanged, frozen->verticalScrollBar(),
                     &QAbstractSlider::setValue);
    // A click on the frozen cell selects the row in the grid and gives it the focus.
    QObject::connect(frozen, &QAbstractItemView::pressed, view, [view] { view->setFocus(); });
    // Forwarded as the grid's own doubleClicked signal, so whatever listens to the grid also hears
    // double-clicks on the frozen column.
    QObject::connect(frozen, &QAbstractItemView::doubleClicked, view, &QAbstractItemView::doubleClicked);
    // Placed at once, since no resize or show event may come before the overlay is seen.
    follower->place();
}

} // namespace kit
