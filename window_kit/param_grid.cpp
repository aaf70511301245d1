/*
 * Keeps the grid's cells, row heights, and per-column widths and alignments in vectors. It clamps
 * the cursor and top row whenever the row count changes, and rejects access outside the grid with
 * a subscript failure. Each change calls the observer's matching callback if it is set.
 */
#include "window_kit/param_grid.h"

#include <algorithm>

#include "platform/failure.h"

namespace tavrin {

ParamGrid::ParamGrid(int rows, int columns, int minimumRows)
    : widths_(columns, 960),
      align_(columns, CellAlign::Default),
      headingAlign_(columns, CellAlign::Default),
      columns_(columns),
      minimumRows_(std::max(minimumRows, 1)) {
  // minimumRows_ is at least 1, so the heading row always survives setRows.
  setRows(rows);
}

void ParamGrid::setRows(int n) {
  n = std::max(n, minimumRows_);
  // Resizing keeps the existing rows and appends rows of columns_ empty cells.
  cells_.resize(n, std::vector<std::string>(columns_));
  heights_.resize(n, kDefaultRowHeight);
  // With the heading row alone there is no row to stand on: row 1 then names no cell.
  row_ = std::max(1, std::min(row_, n - 1));
  rowSel_ = std::max(1, std::min(rowSel_, n - 1));
  topRow_ = std::max(1, std::min(topRow_, n - 1));
  // Rows are announced before the cursor, so a view resets its model before it syncs the
  // selection.
  if (observer.rowsChanged) observer.rowsChanged();
  cursorChanged();
}

void ParamGrid::check(int r, int c) const {
  if (r < 0 || r >= rows() || c < 0 || c >= columns_)
    throw RuntimeFailure(kSubscriptOutOfRange, "grid cell outside the grid");
}

void ParamGrid::setRow(int r) {
  if (r < 1 || r >= rows()) throw RuntimeFailure(kSubscriptOutOfRange, "grid row outside the grid");
  row_ = rowSel_ = r;
  colSel_ = col_;
  cursorChanged();
}

void ParamGrid::setCol(int c) {
  if (c < 0 || c >= columns_) throw RuntimeFailure(kSubscriptOutOfRange, "grid column outside the grid");
  col_ = colSel_ = c;
  rowSel_ = row_;
  cursorChanged();
}

void ParamGrid::setColSel(int c) {
  // The column is checked against the current row, which this call does not change.
  check(row_, c);
  colSel_ = c;
  cursorChanged();
}

void ParamGrid::setTopRow(int r) {
  topRow_ = std::max(1, std::min(r, rows() - 1));
  cursorChanged();
}

const std::string& ParamGrid::text(int r, int c) const {
  check(r, c);
  return cells_[r][c];
}

void ParamGrid::setText(int r, int c, std::string t) {
  check(r, c);
  // Writing an equal text returns early, so the view is not told of a change.
  if (cells_[r][c] == t) return;
  cells_[r][c] = std::move(t);
  if (observer.cellChanged) observer.cellChanged(r, c);
}

}  // namespace tavrin
