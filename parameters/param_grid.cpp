/*
 * A fixed-width table model: row 0 holds headings and rows from 1 hold data, with per-column
 * widths and alignments, per-row heights, a cursor (row_, col_), the far corner of a selection
 * (rowSel_, colSel_) and a top row. Each cursor move ends in cursorChanged(), and row-count and
 * cell-text changes are reported through the observer callbacks, so a view can follow the model
 * without polling.
 */
#include "parameters/param_grid.h"

#include <algorithm>

#include "platform/failure.h"

namespace tavrin {

// Every column starts 960 wide with default alignment until the owner sets its own values.
ParamGrid::ParamGrid(int rows)
    : widths_(kColumns, 960),
      align_(kColumns, CellAlign::Default),
      headingAlign_(kColumns, CellAlign::Default) {
  setRows(rows);
}

void ParamGrid::setRows(int n) {
  // Two rows at least, the heading row and one data row, so that n - 1 is always a valid data row;
  // setRows(0) gives 2 rows.
  n = std::max(n, 2);
  // Growing keeps the existing text and adds rows of kColumns empty cells; shrinking drops rows
  // from the end.
  cells_.resize(n, std::vector<std::string>(kColumns));
  heights_.resize(n, kDefaultRowHeight);
  // After shrinking, the cursor, the selection and the top row are pulled back inside the grid.
  row_ = std::min(row_, n - 1);
  rowSel_ = std::min(rowSel_, n - 1);
  topRow_ = std::min(topRow_, n - 1);
  if (observer.rowsChanged) observer.rowsChanged();
  cursorChanged();
}

void ParamGrid::check(int r, int c) const {
  if (r < 0 || r >= rows() || c < 0 || c >= kColumns)
    throw RuntimeFailure(kSubscriptOutOfRange, "grid cell outside the grid");
}

void ParamGrid::setRow(int r) {
  // Row 0 is the heading row and can never hold the cursor. Setting the row collapses the
  // selection to the cursor's cell.
  if (r < 1 || r >= rows()) throw RuntimeFailure(kSubscriptOutOfRange, "grid row outside the grid");
  row_ = rowSel_ = r;
  colSel_ = col_;
  cursorChanged();
}

void ParamGrid::setCol(int c) {
  if (c < 0 || c >= kColumns) throw RuntimeFailure(kSubscriptOutOfRange, "grid column outside the grid");
  col_ = colSel_ = c;
  rowSel_ = row_;
  cursorChanged();
}

// Extends the selection along the cursor's row, for example from column 1 to column 4.
void ParamGrid::setColSel(int c) {
  check(row_, c);
  colSel_ = c;
  cursorChanged();
}

void ParamGrid::setTopRow(int r) {
  // Rows 1 to rows() - 1 are always a valid range because setRows keeps at least two rows;
  // setTopRow(-8) gives 1.
  topRow_ = std::clamp(r, 1, rows() - 1);
  cursorChanged();
}

const std::string& ParamGrid::text(int r, int c) const {
  check(r, c);
  return cells_[r][c];
}

void ParamGrid::setText(int r, int c, std::string t) {
  check(r, c);
  // Setting a cell to its current text notifies nobody, so cellChanged reports only real changes.
  if (cells_[r][c] == t) return;
  cells_[r][c] = std::move(t);
  if (observer.cellChanged) observer.cellChanged(r, c);
}

}  // namespace tavrin
