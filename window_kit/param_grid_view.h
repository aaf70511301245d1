#pragma once
// Shows a ParamGrid in a Qt table view: row 0 as the column headings, the number column in
// the colours of a fixed column, the selection and the top row as the grid holds them.
// Clicks and double clicks are passed on with the grid's current cell already moved.

#include <QAbstractTableModel>
#include <QTableView>
#include <functional>

#include "window_kit/param_grid.h"

namespace tavrin {

class ParamGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  ParamGridModel(ParamGrid& grid, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void cellChanged(int row, int col);
  void rowsChanged();

 private:
  ParamGrid& grid_;
};

class ParamGridView : public QTableView {
  Q_OBJECT

 public:
  ParamGridView(ParamGrid& grid, QWidget* parent = nullptr);
  ParamGrid& grid() { return grid_; }
  // Brings the selection and the top row in line with the grid.
  void syncFromGrid();
  // Takes the grid's column widths and row heights.
  void applySizes();
  // Draws one grid row now (no event processing) when it is in view.
  void drawRowNow(int row);

  std::function<void()> onClick;
  std::function<void()> onDoubleClick;

 private:
  ParamGrid& grid_;
  ParamGridModel* model_;
  bool syncing_ = false;
};

// Twips to pixels at 15 twips per pixel, rounded.
int TwipsToPixels(int twips);

}  // namespace tavrin
