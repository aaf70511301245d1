#pragma once
// The parameter grid as a headless model with the semantics the editor relies on: a fixed
// heading row and a fixed first column, a current cell, a selection from the current cell to
// (rowSel, colSel), a top visible row, cell texts in code page 932, column widths and
// alignments, and row heights. Setting the current row or column collapses the selection
// onto the current cell, as a flexible grid does. A view attaches through the observer.
// The parameter editor uses six columns and keeps at least one row below the headings; the
// table windows choose their own column count and may shrink to the heading row alone.

#include <functional>
#include <string>
#include <vector>

namespace tavrin {

enum class CellAlign { Default, Left, Right, Center };

class ParamGrid {
 public:
  static constexpr int kColumns = 6;
  static constexpr int kDefaultRowHeight = 240;  // twips

  explicit ParamGrid(int rows = 150, int columns = kColumns, int minimumRows = 2);

  int rows() const { return static_cast<int>(cells_.size()); }
  int columns() const { return columns_; }
  // Rows beyond the old count start empty; the rows kept keep their texts. At least the
  // minimum number of rows given at construction remains.
  void setRows(int n);

  int row() const { return row_; }
  int col() const { return col_; }
  int rowSel() const { return rowSel_; }
  int colSel() const { return colSel_; }
  // A row or column outside the grid (or a fixed one) is a failure (number 9).
  void setRow(int r);
  void setCol(int c);
  void setColSel(int c);

  int topRow() const { return topRow_; }
  // Kept within the rows below the headings (1 .. rows - 1; 1 when there are none).
  void setTopRow(int r);

  const std::string& text(int r, int c) const;
  void setText(int r, int c, std::string t);
  const std::string& cell() const { return text(row_, col_); }
  void setCell(std::string t) { setText(row_, col_, std::move(t)); }

  int colWidth(int c) const { return widths_.at(c); }
  void setColWidth(int c, int twips) { widths_.at(c) = twips; }
  CellAlign colAlignment(int c) const { return align_.at(c); }
  void setColAlignment(int c, CellAlign a) { align_.at(c) = a; }
  CellAlign headingAlignment(int c) const { return headingAlign_.at(c); }
  void setHeadingAlignment(int c, CellAlign a) { headingAlign_.at(c) = a; }
  int rowHeight(int r) const { return heights_.at(r); }
  void setRowHeight(int r, int twips) { heights_.at(r) = twips; }

  // What a view needs to hear. Any of them may be empty.
  struct Observer {
    std::function<void(int row, int col)> cellChanged;
    std::function<void()> rowsChanged;
    std::function<void()> cursorChanged;  // current cell, selection or top row
  };
  Observer observer;

 private:
  void check(int r, int c) const;
  void cursorChanged() const {
    if (observer.cursorChanged) observer.cursorChanged();
  }

  std::vector<std::vector<std::string>> cells_;
  std::vector<int> heights_;
  std::vector<int> widths_;
  std::vector<CellAlign> align_;
  std::vector<CellAlign> headingAlign_;
  int columns_;
  int minimumRows_;
  int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1, topRow_ = 1;
};

}  // namespace tavrin
