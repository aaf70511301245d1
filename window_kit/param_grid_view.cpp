/*
 * Adapts a ParamGrid to a QTableView. Grid row 0 becomes the horizontal header, and grid rows 1
 * onward become table rows 0 onward, so every row index shifts by one between grid and view. The
 * view hooks the grid's observer to forward cell changes, and to reset the model and resize after
 * row-count changes. syncFromGrid copies the grid's selection and top row into the view. Clicks
 * move the grid's cursor before calling the window's callbacks, and scrolling sets the grid's top
 * row unless the scroll came from syncFromGrid.
 */
#include "window_kit/param_grid_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>

#include "core/child_window.h"
#include "platform/desktop.h"

namespace tavrin {

// Adding 7 before dividing rounds to the nearest pixel: 22 twips gives 29/15 = 1, 23 gives 2, and
// the default row height 240 gives 16.
int TwipsToPixels(int twips) { return (twips + 7) / 15; }

namespace {
Qt::Alignment ToQt(CellAlign a) {
  switch (a) {
    case CellAlign::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case CellAlign::Right: return kNumberAlignment;
    case CellAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case CellAlign::Default: break;
  }
  // Default falls through to the same alignment as Left.
  return Qt::AlignLeft | Qt::AlignVCenter;
}
}  // namespace

ParamGridModel::ParamGridModel(ParamGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

// The heading row is not a table row, so a grid holding only its headings shows zero rows.
int ParamGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.rows() - 1; }

int ParamGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.columns(); }

QVariant ParamGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  switch (role) {
    case Qt::DisplayRole: return Ui(grid_.text(index.row() + 1, index.column()));
    case Qt::TextAlignmentRole: return QVariant::fromValue(ToQt(grid_.colAlignment(index.column())));
    case Qt::BackgroundRole:
      // Column 0 takes the button colour, like a fixed column.
      if (index.column() == 0) return QPalette().button();
      return {};
    default: return {};
  }
}

QVariant ParamGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::DisplayRole) return Ui(grid_.text(0, section));
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ToQt(grid_.headingAlignment(section)));
  return {};
}

void ParamGridModel::cellChanged(int row, int col) {
  if (row == 0) {
    emit headerDataChanged(Qt::Horizontal, col, col);
    return;
  }
  QModelIndex i = index(row - 1, col);
  emit dataChanged(i, i, {Qt::DisplayRole});
}

void ParamGridModel::rowsChanged() {
  // Nothing lies between begin and end: the reset only makes attached views re-read the row count
  // after the grid has been resized.
  beginResetModel();
  endResetModel();
}

ParamGridView::ParamGridView(ParamGrid& grid, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(new ParamGridModel(grid, this)) {
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Clicks select nothing in the view; the highlighted range comes only from syncFromGrid.
  setSelectionMode(QAbstractItemView::NoSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setMinimumSectionSize(1);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  // Selected cells keep their colours when the focus is elsewhere, as in a grid control.
  QPalette p = palette();
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);

  grid_.observer.cellChanged = [this](int r, int c) { model_->cellChanged(r, c); };
  grid_.observer.rowsChanged = [this] {
    model_->rowsChanged();
    applySizes();
  };
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    // Scrolling is per item, so scroll value v means grid row v + 1 is on top. The syncing_ check
    // stops syncFromGrid's own setValue from feeding back into the grid.
    if (!syncing_) grid_.setTopRow(value + 1);
  });
  connect(this, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // setRow comes before setCol because setCol collapses the selection onto row_. This way both
    // the current cell and the selection end on the clicked cell.
    grid_.setRow(index.row() + 1);
    grid_.setCol(index.column());
    if (onClick) onClick();
  });
  connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
    if (onDoubleClick) onDoubleClick();
  });
  applySizes();
}

void ParamGridView::applySizes() {
  // The max keeps every size at least one pixel, since 0 to 7 twips round to 0.
  for (int c = 0; c < grid_.columns(); ++c) setColumnWidth(c, std::max(1, TwipsToPixels(grid_.colWidth(c))));
  horizontalHeader()->setFixedHeight(std::max(1, TwipsToPixels(grid_.rowHeight(0))));
  // Grid row r sizes table row r - 1, because the header height above comes from grid row 0.
  for (int r = 1; r < grid_.rows(); ++r) setRowHeight(r - 1, std::max(1, TwipsToPixels(grid_.rowHeight(r))));
}

void ParamGridView::syncFromGrid() {
  syncing_ = true;
  QItemSelection selection;
  const int r0 = std::min(grid_.row(), grid_.rowSel()), r1 = std::max(grid_.row(), grid_.rowSel());
  const int c0 = std::min(grid_.col(), grid_.colSel()), c1 = std::max(grid_.col(), grid_.colSel());
  // A selection of one cell adds nothing, so ClearAndSelect removes the highlight. For example,
  // row 3, rowSel 5 and col 2 highlight table rows 2 to 4 in column 2.
  if (r0 != r1 || c0 != c1) selection.select(model_->index(r0 - 1, c0), model_->index(r1 - 1, c1));
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  verticalScrollBar()->setValue(grid_.topRow() - 1);
  syncing_ = false;
}

void ParamGridView::drawRowNow(int row) {
  QRect rect = visualRect(model_->index(row - 1, 0));
  // Grid row 0 maps to an invalid index and is skipped, as is any row scrolled out of view.
  if (!rect.isValid() || !viewport()->rect().intersects(rect)) return;
  // The repaint spans the whole viewport width and runs at once, without the event loop.
  viewport()->repaint(QRect(0, rect.top(), viewport()->width(), rect.height()));
}

}  // namespace tavrin
