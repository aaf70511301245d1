#pragma once
// The position block table apart from its widgets: each block has a position, an M code and
// the number of a speed block; block b lies in grid row b + 1. A restricted table has 8
// blocks of which only blocks 0 and 1 are shown and edited.

#include <string>

#include "position_tables/table_editor.h"

namespace tavrin {

// The captions of key "2801" on: the window, the labels Panel3D1(0) to (2), the buttons
// Command3D1(0) to (3) and Command3D2(0) to (2), the Enter button Command3D3, the headings of
// columns 0 to 3 (a run that ends with key "2816" or the end of the file), and key "0003"
// for the close button Command3D2(3).
struct PositionBlockCaptions {
  std::string window;
  std::string labels[3];
  std::string buttons1[4];
  std::string buttons2[4];
  std::string enter;
  std::string headings[4];
};

class PositionBlockEditor : public TableEditor {
 public:
  PositionBlockEditor(App& app, TableView& view);

  void load() override;
  const PositionBlockCaptions& captions() const { return captions_; }
  PositionTableShared& shared();
  bool limited() { return shared().BlockTableLimited == 1; }

  bool CheckEntryRange() override;
  void InsertBlockRow() { run([this] { rowOperation(true); }); }
  void DeleteBlockRow() { run([this] { rowOperation(false); }); }

  // The position file (*.pos) and the printout.
  void LoadPositionFile();
  void SavePositionFile();
  void PrintPositionData(const std::string& fileName);
  void openFile() override { LoadPositionFile(); }
  void saveFile() override { SavePositionFile(); }
  void printFile(const std::string& fileName) override { PrintPositionData(fileName); }

  int PositionHeadingExtended = 0;

 protected:
  void readAll() override;
  void writeAll() override;
  int rowNumberOffset() const override { return 1; }
  int& currentColumnVariable() override { return shared().CurrentGridCol; }
  int readEntry(int column) const override { return column; }
  int writeEntry(int column) const override { return column + 3; }
  void moveRow(int keyCode) override;
  int verifyFirstRow() override;
  int verifyLastRow() override;
  std::string verifyListItem(int row, const std::vector<int>& columns) override;
  // The blank blocks 2 to 7 of the restricted table are written as 0.
  bool writesBlankAsZero(int row) override { return limited() && row > 2; }
  void beforeWritingAll() override;
  void afterWritingAll() override;
  int rowOperationLastRow(int row) override;
  void afterRowOperation(int row, int lastRow) override;

 private:
  PositionBlockCaptions captions_;
};

}  // namespace tavrin
